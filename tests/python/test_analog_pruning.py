"""AnalogIndex searches prune candidates that cannot be among the best they
keep; what they return must be what a full scan gives: the test module's
JSON engine with pruning off ranks every window, and the expected hits are
that ranking's head (exclude=0) or its distinct-episode walk (exclusion),
similarity for similarity, bit for bit."""

import json

import numpy as np
import pytest

import _plenko_testing as hooks
from conftest import load_history
from tarsel_plenko import AnalogIndex


def full_ranking(h, window, normalize, metric):
    spec = {"features": [{"kind": "price", "field": "close"}], "window": window, "normalize": normalize,
            "metric": metric}
    history = [[int(t), o, hi, lo, c, v] for t, o, hi, lo, c, v in
               zip(h["time"], h["open"], h["high"], h["low"], h["close"], h["volume"])]
    hooks.set_pruning(False)
    try:
        out = hooks.run_commands(json.dumps(spec), [json.dumps({"cmd": "index", "history": history}),
                                                    json.dumps({"cmd": "match", "current": history[-window:],
                                                                "k": len(history)})])
    finally:
        hooks.set_pruning(True)
    matches = json.loads(out[1])["matches"]
    pos = {int(t): i for i, t in enumerate(h["time"])}
    return [pos[m["ts"]] for m in matches], np.array([m["similarity"] for m in matches])


def distinct(ends, sims, k, spacing, last_end):
    kept = []
    for e, s in zip(ends, sims):
        if e > last_end or any(abs(e - x) < spacing for x, _ in kept):
            continue
        kept.append((e, s))
        if len(kept) == k:
            break
    return kept


@pytest.mark.parametrize("metric, normalize, window", [("dtw", "none", 24), ("dtw", "z_score", 9),
                                                       ("dtw", "min_max", 40), ("euclid", "none", 20),
                                                       ("cosine", "z_score", 16)])
def test_pruned_searches_return_the_full_scans_hits(metric, normalize, window):
    h = load_history("spy-daily.csv")
    ends, sims = full_ranking(h, window, normalize, metric)
    index = AnalogIndex(["close"], window, normalize, metric).fit(h)
    last = len(h["time"]) - 1
    for k in [1, 2, 10, 37]:
        got = index.search(k=k, exclude=0, horizons=()).matches
        assert got["end_pos"].tolist() == ends[:k]
        assert np.array_equal(got["similarity"].to_numpy().view(np.int64), sims[:k].view(np.int64))
        for exclude in [window, 3 * window]:
            got = index.search(k=k, exclude=exclude, horizons=()).matches
            want = distinct(ends, sims, k, exclude, last - exclude)
            assert got["end_pos"].tolist() == [e for e, _ in want]
            assert np.array_equal(got["similarity"].to_numpy().view(np.int64),
                                  np.array([s for _, s in want]).view(np.int64))
