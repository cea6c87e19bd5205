"""The walk-forward skill report on every recorded history in tests/data:
the primary score (fair Brier skill of the analogs' share up against
climatology) per horizon with its 95% interval, and one calibration picture.

    python docs/skill_histories.py [--plot docs/skill-spy.png]

Features close and Sma(10), window 20, normalize window, cosine, horizons 5,
10 and 20, step 1, seed 0. k = 20 where the history reaches 50·k eligible
windows; shorter histories take the largest k that does (at least 3), and
the shortest start at their middle bar with k = 5.
"""

import argparse
import csv
from pathlib import Path

import numpy as np

from tarsel_plenko import evaluate

DATA = Path(__file__).resolve().parents[1] / "tests" / "data"
SPEC = {"features": ["close", ("Sma", [10])], "window": 20, "normalize": "window", "metric": "cosine"}


def load(path):
    with path.open() as f:
        rows = list(csv.DictReader(f))
    out = {k: np.array([float(r[k]) for r in rows]) for k in ("open", "high", "low", "close", "volume")}
    out["time"] = np.array([int(r["time"]) for r in rows], dtype=np.int64)
    return out


def report_of(data):
    for k in (20, 15, 10, 5, 3):
        try:
            return k, evaluate(SPEC, data, k=k)
        except ValueError as e:
            if "never give 50·k" not in str(e):
                raise
    # Too short for 50·k windows at any k: k = 5 from the middle on.
    return 5, evaluate(SPEC, data, k=5, start=int(data["time"][data["time"].size // 2]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--plot", default=None, help="write the SPY report's picture here")
    args = ap.parse_args()
    print("| history | bars | k | times | h=5 Brier skill [95%] | h=10 | h=20 | hit rate h=20 |")
    print("|---|---:|---:|---:|---|---|---|---:|")
    for path in sorted(DATA.glob("*.csv")):
        data = load(path)
        k, rep = report_of(data)
        f = rep.to_frame()
        cells = []
        for h in (5, 10, 20):
            a = f.loc[(h, "analogs")]
            cells.append(f"{a['brier_skill']:+.3f} [{a['brier_skill_low']:+.3f}, {a['brier_skill_high']:+.3f}]")
        print(f"| {path.stem} | {data['close'].size:,} | {k} | {rep.evaluated:,} | " + " | ".join(cells)
              + f" | {f.loc[(20, 'analogs'), 'hit_rate']:.3f} |")
        if args.plot and path.stem == "spy-daily":
            import matplotlib

            matplotlib.use("Agg")
            rep.plot(title="SPY daily: close, Sma(10), window 20, k 20").savefig(args.plot, dpi=80)


if __name__ == "__main__":
    main()
