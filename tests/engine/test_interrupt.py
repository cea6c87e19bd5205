"""Ctrl-C during long work: the pending signal handlers run within tens of
milliseconds on the calling thread (the scoring workers stop on a shared
flag), what they raise propagates, and the engine keeps its previous index
and labels. The signal comes from another process a moment after the call
starts; the work would otherwise run for seconds."""

import json
import random
import signal

import pytest

from conftest import LATENCY, interrupted
from tarsel_plenko import Plenko


class Stopped(Exception):
    pass


def walk(n, seed=1):
    rng = random.Random(seed)
    p, out = 100.0, []
    for t in range(n):
        p += rng.gauss(0.0, 1.0)
        out.append([t, p, p + 1.0, p - 1.0, p, 1000.0])
    return out


def raise_stopped(signum, frame):
    raise Stopped(signum)


SLOW_FEATURE = {"kind": "indicator", "name": "SampleEntropy", "params": [2000, 2, 0.2]}


@pytest.mark.parametrize("handler, expected", [(signal.default_int_handler, KeyboardInterrupt),
                                               (raise_stopped, Stopped)])
def test_index_stops_on_sigint_and_keeps_the_previous_index_and_labels(handler, expected):
    spec = {"features": [{"kind": "price", "field": "close"}, SLOW_FEATURE], "window": 3, "metric": "euclid"}
    engine = Plenko(json.dumps(spec))
    small, big = walk(2100, seed=2), walk(6000)
    assert json.loads(engine.command(json.dumps({"cmd": "index", "history": small}))) == {"indexed": 99,
                                                                                         "ok": True}
    engine.command(json.dumps({"cmd": "label", "ts": 2099, "label": "last"}))
    match = json.dumps({"cmd": "match", "current": small, "k": 3})
    before = engine.command(match)
    assert '"label":"last"' in before

    raised, latency = interrupted(lambda: engine.command(json.dumps({"cmd": "index", "history": big})),
                                  handler=handler)
    assert type(raised) is expected
    assert latency < LATENCY, latency
    assert engine.command(match) == before
    # and the engine still works
    assert json.loads(engine.command(json.dumps({"cmd": "index", "history": small})))["indexed"] == 99


@pytest.mark.parametrize("metric", ["dtw", "euclid"])
def test_long_match_stops_on_sigint(metric):
    # dtw with a window of thousands: each candidate is a W x W matrix, and
    # the workers stop too. Under euclid the slow part is the query's own
    # indicators, fed on the calling thread. (A match never changes the
    # engine's state.)
    if metric == "dtw":
        features, window, history, current = [{"kind": "price", "field": "close"}], 4096, walk(6000), walk(4096, 3)
    else:
        features, window, history, current = [SLOW_FEATURE], 3, walk(2050), walk(6000)
    engine = Plenko(json.dumps({"features": features, "window": window, "metric": metric}))
    assert '"indexed"' in engine.command(json.dumps({"cmd": "index", "history": history}))
    raised, latency = interrupted(lambda: engine.command(json.dumps({"cmd": "match", "current": current,
                                                                     "k": 5})))
    assert isinstance(raised, KeyboardInterrupt)
    assert latency < LATENCY, latency
