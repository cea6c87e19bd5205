"""The walk-forward skill report over six recorded daily histories at once
(AMZN, GOOG, NVDA, ORCL, SPY, YHOO from tests/data): every symbol's window at
each of their joint times asks the past windows of all six.

    python docs/skill_universe.py [--plot FILE]

Features close and Sma(10), window 20, normalize window, cosine, k 20,
horizons 5, 10 and 20, step 5, seed 0.
"""

import argparse
from pathlib import Path

import pandas as pd

from tarsel_plenko import evaluate

DATA = Path(__file__).resolve().parents[1] / "tests" / "data"
SPEC = {"features": ["close", ("Sma", [10])], "window": 20, "normalize": "window", "metric": "cosine"}
NAMES = ("amzn", "goog", "nvda", "orcl", "spy", "yhoo")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--plot", help="write the report's picture to this file")
    args = parser.parse_args()
    data = {n.upper(): pd.read_csv(DATA / f"{n}-daily.csv") for n in NAMES}
    report = evaluate(SPEC, data, step=5, time_unit="ms")
    print(report)
    if args.plot:
        import matplotlib

        matplotlib.use("Agg")
        report.plot(title="six recorded daily histories").savefig(args.plot, dpi=90)


if __name__ == "__main__":
    main()
