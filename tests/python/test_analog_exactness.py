"""AnalogIndex against the JSON engine: with exclude=0 the ranking is the
engine's own, similarity for similarity, bit for bit, on every recorded
history under every metric and normalization the JSON engine knows."""

import json

import numpy as np
import pytest

from conftest import HISTORIES, load_history
from tarsel_plenko import AnalogIndex, Plenko

FEATURES = [
    {"kind": "price", "field": "close"},
    {"kind": "indicator", "name": "Sma", "params": [10]},
    {"kind": "indicator", "name": "BollingerBands", "params": [20, 2], "field": "upper"},
    {"kind": "indicator", "name": "Atr", "params": [14]},
]
WINDOW = 12


def candles(h, lo=0, hi=None):
    hi = len(h["time"]) if hi is None else hi
    cols = [h[k] for k in ("open", "high", "low", "close", "volume")]
    return [[int(h["time"][i])] + [float(c[i]) for c in cols] for i in range(lo, hi)]


def engine_ranking(spec, h, current):
    p = Plenko(json.dumps(spec))
    indexed = json.loads(p.command(json.dumps({"cmd": "index", "history": candles(h)})))["indexed"]
    out = json.loads(p.command(json.dumps({"cmd": "match", "current": current, "k": max(indexed, 1)})))
    return [m["ts"] for m in out["matches"]], np.array([m["similarity"] for m in out["matches"]], dtype=np.float64)


def assert_same_ranking(result, ts, sims, h):
    m = result.matches
    assert len(m) == len(ts)
    assert h["time"][m["end_pos"].to_numpy()].tolist() == ts
    assert np.array_equal(m["similarity"].to_numpy().view(np.int64), sims.view(np.int64))


@pytest.mark.parametrize("normalize", ["none", "z_score", "min_max"])
@pytest.mark.parametrize("metric", ["cosine", "euclid", "dtw"])
@pytest.mark.parametrize("name", HISTORIES)
def test_stored_query_ranks_as_the_engine_matches_the_history(name, metric, normalize):
    h = load_history(name)
    spec = {"features": FEATURES, "window": WINDOW, "normalize": normalize, "metric": metric}
    index = AnalogIndex(FEATURES, WINDOW, normalize, metric).fit(h)
    ts, sims = engine_ranking(spec, h, candles(h))
    assert len(ts) == len(index) > 0
    assert_same_ranking(index.search(k=len(index), exclude=0), ts, sims, h)


@pytest.mark.parametrize("normalize", ["none", "z_score", "min_max"])
@pytest.mark.parametrize("metric", ["cosine", "euclid", "dtw"])
def test_recent_query_ranks_as_the_engine_matches_the_same_bars(metric, normalize):
    # The query starts its indicators cold on the last 120 bars, as a match
    # command does; a tie at the top or anywhere else falls the same way.
    h = load_history("goog-daily.csv")
    spec = {"features": FEATURES, "window": WINDOW, "normalize": normalize, "metric": metric}
    index = AnalogIndex(FEATURES, WINDOW, normalize, metric).fit(h)
    tail = {k: v[-120:] for k, v in h.items()}
    ts, sims = engine_ranking(spec, h, candles(h, len(h["time"]) - 120))
    assert_same_ranking(index.search(tail, k=len(index), exclude=0), ts, sims, h)
