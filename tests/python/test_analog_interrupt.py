"""Ctrl-C during AnalogIndex.fit and search: KeyboardInterrupt within a
fraction of a second (the search's workers stop on a shared flag), and the
index answers as it did before."""

import numpy as np

from conftest import LATENCY, interrupted
from tarsel_plenko import AnalogIndex


def walk(n, seed):
    rng = np.random.default_rng(seed)
    close = 100.0 + np.cumsum(rng.normal(size=n))
    return {"time": np.arange(n, dtype=np.int64) * 60_000, "close": close}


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
