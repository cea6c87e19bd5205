"""The one clock of the benchmarks: CPU time of this process (the machine may
be shared), median of R runs, and the data every indicator case reads."""

import csv
import statistics
import time
from pathlib import Path

import numpy as np

DATA_DIR = Path(__file__).resolve().parents[1] / "tests" / "data"


def cpu_median(repeat, fn):
    """Median CPU seconds of `repeat` calls of fn()."""
    times = []
    for _ in range(repeat):
        t0 = time.process_time()
        fn()
        times.append(time.process_time() - t0)
    return statistics.median(times)


def wall_best(repeat, fn):
    """Best wall-clock seconds of `repeat` calls of fn() (for multi-threaded work)."""
    best = float("inf")
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best


def candles(bars, history="orcl-daily.csv"):
    """A recorded history tiled to `bars` bars: each copy scaled by a random
    factor and jittered so the series never repeats exactly; daily times."""
    with (DATA_DIR / history).open() as f:
        rows = list(csv.DictReader(f))
    base = {k: np.array([float(r[k]) for r in rows], dtype=np.float64) for k in ("open", "high", "low", "close", "volume")}
    size = base["close"].size
    rng = np.random.default_rng(20240601)
    copies = -(-bars // size)
    factor = np.repeat(rng.uniform(0.5, 2.0, copies), size) * (1.0 + rng.normal(0.0, 1e-4, copies * size))
    out = {k: np.ascontiguousarray((np.tile(v, copies) * factor)[:bars]) for k, v in base.items() if k != "volume"}
    # jitter can break high >= max(open, close) >= low by an ulp: restore the candle
    out["high"] = np.maximum.reduce([out["high"], out["open"], out["close"]])
    out["low"] = np.minimum.reduce([out["low"], out["open"], out["close"]])
    out["volume"] = np.ascontiguousarray(np.tile(base["volume"], copies)[:bars])
    out["time"] = np.arange(bars, dtype=np.int64) * 86_400_000
    return out
