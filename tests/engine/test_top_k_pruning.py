"""The top k of a match are found while scanning, and candidates that
provably cannot enter them are abandoned (dtw) or never rounded (cosine,
euclid). The response must be the full scan's, byte for byte: on many random
indexes full of ties, flat windows, huge values whose distances overflow,
and the NaN and infinities that overflowing statistics make; for every k
from 1 to past the number of fingerprints; on one thread and on several
sharing their bound. The full scan is the same engine with pruning off."""

import json
import random

import pytest

import _plenko_testing as hooks

FIELDS = ["open", "high", "low", "close", "volume"]


@pytest.fixture
def engine():
    """run(spec, commands, threads, prune) on the test module's engine."""

    def run(spec, commands, threads, prune):
        hooks.set_worker_threads(threads)
        hooks.set_pruning(prune)
        try:
            return hooks.run_commands(json.dumps(spec), commands)
        finally:
            hooks.set_pruning(True)

    yield run
    hooks.set_worker_threads(0)


def value(rng, kind):
    if kind == "ties":
        return float(rng.randint(0, 3))
    if kind == "walk":
        return rng.gauss(0.0, 1.0)
    # mostly small values, now and then one whose square or sum overflows
    r = rng.random()
    if r < 0.03:
        return rng.choice([1e308, -1e308, 1.7e308, -1.7e308])
    if r < 0.06:
        return rng.choice([1e200, -1e200, 5e-324, -5e-324, 1e-200])
    return float(rng.randint(-2, 2))


def history(rng, n, width, kind):
    rows, last = [], [0.0] * width
    for _ in range(n):
        if rng.random() < 0.15:
            row = last  # a flat stretch: the same row again
        elif kind == "walk":
            row = [a + value(rng, kind) for a in last]
        else:
            row = [value(rng, kind) for _ in range(width)]
        rows.append(row)
        last = row
    return rows


def candles(rows, times):
    return [[t] + list(r) + [0.0] * (5 - len(r)) for t, r in zip(times, rows)]


def cases():
    rng = random.Random(2024)
    out = []
    for metric in ["dtw", "euclid", "cosine"]:
        for i in range(14):
            kind = ["ties", "walk", "wild"][i % 3]
            normalize = ["none", "z_score", "min_max"][(i // 3) % 3]
            width = rng.randint(1, 3)
            window = rng.choice([1, 2, 3, 4, 5, 8]) if metric == "dtw" else rng.randint(1, 6)
            n = rng.choice([20, 45, 90, 260])
            out.append((metric, kind, normalize, width, window, n, rng.randint(0, 1 << 30)))
    return out


@pytest.mark.parametrize("metric, kind, normalize, width, window, n, seed", cases())
def test_pruned_scan_answers_as_the_full_scan(engine, metric, kind, normalize, width, window, n, seed):
    rng = random.Random(seed)
    rows = history(rng, n + window - 1, width, kind)
    # Few distinct times: equal similarities rank by time, then index.
    times = sorted(rng.randint(0, n // 3) for _ in rows) if rng.random() < 0.5 else list(range(len(rows)))
    spec = {"features": [{"kind": "price", "field": f} for f in FIELDS[:width]], "window": window,
            "normalize": normalize, "metric": metric}
    queries = [rows[-window:], history(rng, window, width, kind), rows[n // 2 : n // 2 + window]]
    ks = list(range(1, n + 3)) if n <= 90 else list(range(1, 25)) + [n // 2, n - 1, n, n + 1, 10**6]
    commands = [json.dumps({"cmd": "index", "history": candles(rows, times)})]
    for q in queries:
        current = candles(q, range(len(q)))
        commands += [json.dumps({"cmd": "match", "current": current, "k": k}) for k in ks]
    full = engine(spec, commands, 1, False)
    assert json.loads(full[0]) == {"indexed": n, "ok": True}
    assert all('"matches"' in r for r in full[1:]), full[1]
    for threads in [1, 3]:
        assert engine(spec, commands, threads, True) == full, threads


@pytest.mark.parametrize("kind, normalize, window", [("ties", "none", 8), ("walk", "z_score", 12),
                                                     ("wild", "none", 9), ("walk", "min_max", 16)])
def test_long_dtw_scans_score_the_likely_best_first_yet_answer_as_the_full_scan(engine, kind, normalize, window):
    # Stores long enough that each participant first scores the groups
    # holding its k closest fingerprints by a rough estimate, then the rest
    # in order: the answer must not depend on that order.
    rng = random.Random(window)
    rows = history(rng, 2200 + window - 1, 1, kind)
    times = sorted(rng.randint(0, 700) for _ in rows) if kind == "ties" else list(range(len(rows)))
    spec = {"features": [{"kind": "price", "field": "close"}], "window": window, "normalize": normalize,
            "metric": "dtw"}
    queries = [rows[-window:], rows[300 : 300 + window], history(rng, window, 1, kind)]
    commands = [json.dumps({"cmd": "index", "history": candles([[0.0] * 3 + r for r in rows], times)})]
    for q in queries:
        current = candles([[0.0] * 3 + r for r in q], range(len(q)))
        commands += [json.dumps({"cmd": "match", "current": current, "k": k}) for k in [1, 2, 3, 5, 10, 17]]
    full = engine(spec, commands, 1, False)
    assert all('"matches"' in r for r in full[1:]), full[1]
    for threads in [1, 2, 3]:
        assert engine(spec, commands, threads, True) == full, threads


def test_scans_are_pruned_and_counted():
    # A long random walk: most dtw candidates are abandoned early, yet the
    # top 10 are the full scan's; cosine and euclid finish every candidate.
    rng = random.Random(7)
    rows = history(rng, 3000, 1, "walk")
    commands = [json.dumps({"cmd": "index", "history": candles(rows, range(len(rows)))}),
                json.dumps({"cmd": "match", "current": candles(rows[-16:], range(16)), "k": 10})]
    spec = {"features": [{"kind": "price", "field": "open"}], "window": 16, "metric": "dtw"}
    hooks.set_worker_threads(1)
    try:
        before = hooks.scan_tally()
        pruned = hooks.run_commands(json.dumps(spec), commands)
        after = hooks.scan_tally()
        hooks.set_pruning(False)
        full = hooks.run_commands(json.dumps(spec), commands)
        unpruned = hooks.scan_tally()
    finally:
        hooks.set_pruning(True)
        hooks.set_worker_threads(0)
    assert pruned == full
    scanned, finished = after[0] - before[0], after[1] - before[1]
    assert scanned == 3000 - 15
    assert finished < scanned // 2, (finished, scanned)
    assert unpruned[0] - after[0] == unpruned[1] - after[1] == scanned
