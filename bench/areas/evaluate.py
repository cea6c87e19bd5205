"""The walk-forward skill report against a plain numpy walk-forward of the
same rule.

Rows (one run; ratios against the numpy walk timed in the same run):

- daily: the recorded SPY history (about 20 years, 5,241 bars), close and
  Sma(10), window 20, normalize window, cosine, k = 20, horizons 5, 10, 20,
  step 1. ``evaluate`` end to end (fit, walk, forecasts, scores; bootstrap
  off, then with its default 1,000 replicates).
- minute: --bars bars (default 1,000,000: the ORCL history tiled, see
  clock.candles), the same specification, step 60.

The numpy walk takes the index's own fingerprints and norms (so features
are not part of its time) and, per evaluation time, scores every eligible
fingerprint with one matrix-vector product, rounds as the engine does,
ranks the best by similarity then end, keeps k distinct episodes (ends at
least ``exclude`` bars apart) and takes the median forward return per
horizon. It is timed on --sample evaluation times spread over the walk and
its time per query scaled to the whole walk; its analogs are compared with
the report's (share of times with the same k windows).

    python bench/run.py evaluate [--bars N] [--sample S]
"""

import argparse
import time

import numpy as np

from clock import candles, DATA_DIR
from tarsel_plenko import AnalogIndex, evaluate

FEATURES = ["close", ("Sma", [10])]
WINDOW, K, HORIZONS = 20, 20, (5, 10, 20)


def load_spy():
    import csv

    with (DATA_DIR / "spy-daily.csv").open() as f:
        rows = list(csv.DictReader(f))
    return {k: np.array([float(r[k]) for r in rows]) for k in ("open", "high", "low", "close", "volume")} | {
        "time": np.arange(len(rows), dtype=np.int64) * 86_400_000}


def fingerprints(data):
    index = AnalogIndex(FEATURES, WINDOW, "window", "cosine").fit(data)
    core = index._core
    rows, stats, norms, count = core.sizes()
    fps = np.empty(count * core.dim)
    root = np.empty(norms)
    positions = np.empty(rows, dtype=np.int64)
    core.export(np.empty(rows * core.width), positions, np.empty(stats * 4), root, fps)
    ends = np.empty(count, dtype=np.int64)
    core.positions(ends, np.empty(count, dtype=np.int64))
    return fps.reshape(count, core.dim), root, ends


def numpy_walk(fps, root, ends, prices, times, limits, exclude):
    """Analog window ends (rows, K) and median forecasts per horizon, one
    evaluation time at a time."""
    out = np.full((times.size, K), -1, dtype=np.int64)
    medians = np.full((times.size, len(HORIZONS)), np.nan)
    need_cap = K + (K - 1) * 2 * max(exclude - 1, 0)
    for r, (t, limit) in enumerate(zip(times, limits)):
        at = np.searchsorted(ends, t)
        e = np.searchsorted(ends, limit, side="right")
        if at >= ends.size or ends[at] != t or e < K:
            continue
        q = fps[at]
        den = root[at] * root[:e]
        cos = np.divide(fps[:e] @ q, den, out=np.zeros(e), where=den != 0)
        sim = np.round((cos + 1.0) * 0.5, 8)
        need = min(e, need_cap)
        best = np.argpartition(-sim, need - 1)[:need] if need < e else np.arange(e)
        best = best[np.lexsort((ends[best], -sim[best]))]
        kept = []
        for i in best:
            if all(abs(ends[i] - ends[j]) >= exclude for j in kept):
                kept.append(i)
                if len(kept) == K:
                    break
        out[r, : len(kept)] = ends[kept]
        kept_ends = ends[kept]
        for c, h in enumerate(HORIZONS):
            medians[r, c] = np.median(prices[kept_ends + h] / prices[kept_ends] - 1.0)
    return out


def row(name, data, step, sample):
    prices = data["close"]
    t0 = time.perf_counter()
    report = evaluate({"features": FEATURES, "window": WINDOW, "normalize": "window"}, data,
                      horizons=HORIZONS, k=K, step=step, boot=0)
    ours = time.perf_counter() - t0
    t0 = time.perf_counter()
    evaluate({"features": FEATURES, "window": WINDOW, "normalize": "window"}, data, horizons=HORIZONS, k=K,
             step=step)
    ours_boot = time.perf_counter() - t0

    w = report._walk
    fps, root, ends = fingerprints(data)
    exclude = report.exclude
    limits = np.minimum(w.times - max(HORIZONS), w.times - exclude)
    asked = np.flatnonzero(w.status == 0)
    pick = asked[np.linspace(0, asked.size - 1, min(sample, asked.size)).astype(np.int64)]
    t0 = time.perf_counter()
    theirs = numpy_walk(fps, root, ends, prices, w.times[pick], limits[pick], exclude)
    per_query = (time.perf_counter() - t0) / pick.size
    peer = per_query * asked.size
    same = np.mean([set(theirs[j]) == set(w.ends[r]) for j, r in enumerate(pick)])
    print(f"| {name} | {len(prices):,} | {step} | {asked.size:,} | {ours:.2f} | {ours_boot:.2f} | {peer:.1f} "
          f"| {peer / ours:.0f}x | {same:.1%} of {pick.size} |")


def main(argv):
    ap = argparse.ArgumentParser(prog="run.py evaluate")
    ap.add_argument("--bars", type=int, default=1_000_000)
    ap.add_argument("--sample", type=int, default=300)
    args = ap.parse_args(argv)
    print("| history | bars | step | queries | evaluate s (no bootstrap) | evaluate s (1,000 boot) "
          "| numpy walk s (scaled) | ratio | same analogs |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---|")
    row("SPY daily", load_spy(), 1, args.sample)
    row(f"ORCL tiled, {args.bars:,} bars", candles(args.bars), 60, args.sample)
