"""Ctrl-C during the long calls of AnalogIndex and UniverseIndex (fit,
append, search): KeyboardInterrupt within a fraction of a second (workers
stop on a shared flag), and the index answers as it did before. An
interrupted append appends nothing; the next append carries on as if it had
never been tried."""

import numpy as np

from conftest import LATENCY, interrupted
from tarsel_plenko import AnalogIndex, UniverseIndex


def walk(n, seed, start=0):
    rng = np.random.default_rng(seed)
    close = 100.0 + np.cumsum(rng.normal(size=n))
    return {"time": (start + np.arange(n, dtype=np.int64)) * 60_000, "close": close}


def part(bars, begin, end):
    return {name: column[begin:end] for name, column in bars.items()}


SLOW = ["close", ("SampleEntropy", [2000, 2, 0.2])]  # seconds for a few thousand bars


def test_fit_and_search_stop_on_sigint_and_keep_the_index():
    index = AnalogIndex(["close", ("SampleEntropy", [2000, 2, 0.2])], 3, metric="euclid").fit(walk(2100, 1))
    before = index.search(k=3).matches

    raised, latency = interrupted(lambda: index.fit(walk(6000, 2)))
    assert isinstance(raised, KeyboardInterrupt)
    assert latency < LATENCY, latency
    after = index.search(k=3).matches
    assert after.equals(before)

    # A dtw search over windows of thousands of bars, on every core.
    long = AnalogIndex(["close"], 4096, normalize="none", metric="dtw").fit(walk(6000, 3))
    raised, latency = interrupted(lambda: long.search(walk(4096, 4), k=5, exclude=0))
    assert isinstance(raised, KeyboardInterrupt)
    assert latency < LATENCY, latency


def test_interrupted_append_appends_nothing_and_the_next_one_carries_on():
    history = walk(8200, 5)
    index = AnalogIndex(SLOW, 3, metric="euclid").fit(part(history, 0, 2100))
    before, windows = index.search(k=3).matches, len(index)

    raised, latency = interrupted(lambda: index.append(part(history, 2100, 8100)))
    assert isinstance(raised, KeyboardInterrupt)
    assert latency < LATENCY, latency
    assert len(index) == windows and index.search(k=3).matches.equals(before)

    # The indicators were part fed: the next append starts them again from
    # the history, so the windows are those of one uninterrupted fit.
    index.append(part(history, 2100, 2160))
    index.append({"time": history["time"][2160], "close": history["close"][2160]})
    whole = AnalogIndex(SLOW, 3, metric="euclid").fit(part(history, 0, 2161))
    assert len(index) == len(whole)
    assert index.search(k=5).matches.equals(whole.search(k=5).matches)


def test_universe_fit_and_append_stop_on_sigint_and_keep_the_index():
    history = {s: walk(8200, seed) for s, seed in [("A", 6), ("B", 7)]}
    first = {s: part(h, 0, 2100) for s, h in history.items()}
    universe = UniverseIndex(SLOW, 3, metric="euclid").fit(first, progress=False)
    before = universe.search(symbol="A", k=3).matches

    # A refit: the symbols' indicators run on the worker pool.
    fresh = {s: walk(6000, seed) for s, seed in [("A", 8), ("B", 9), ("C", 10)]}
    raised, latency = interrupted(lambda: universe.fit(fresh, progress=False))
    assert isinstance(raised, KeyboardInterrupt)
    assert latency < LATENCY, latency
    assert universe.symbols == ["A", "B"] and universe.search(symbol="A", k=3).matches.equals(before)

    raised, latency = interrupted(lambda: universe.append({s: part(h, 2100, 8100) for s, h in history.items()}))
    assert isinstance(raised, KeyboardInterrupt)
    assert latency < LATENCY, latency
    assert universe.bars == 2 * 2100 and universe.search(symbol="A", k=3).matches.equals(before)

    universe.append({s: part(h, 2100, 2160) for s, h in history.items()})
    whole = UniverseIndex(SLOW, 3, metric="euclid").fit({s: part(h, 0, 2160) for s, h in history.items()},
                                                         progress=False)
    assert universe.bars == whole.bars
    assert universe.search(symbol="B", k=5).matches.equals(whole.search(symbol="B", k=5).matches)
