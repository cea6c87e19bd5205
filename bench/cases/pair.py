"""Pair members over the ORCL closes with the SPY closes as the reference,
both tiled to the history length."""

import talib

from cases import Case
from clock import candles

_REFERENCE = {}


def with_reference(data):
    n = data["close"].size
    if n not in _REFERENCE:
        _REFERENCE[n] = candles(n, "spy-daily.csv")["close"]
    return {"close": data["close"], "reference": _REFERENCE[n]}


def pair(name, params, *peer, **kw):
    return Case(name, params, *peer, data_fn=with_reference, **kw)


CASES = [
    pair("PearsonCorrelation", [30], "TA-Lib CORREL", lambda d: talib.CORREL(d["close"], d["reference"], 30),
         max_ratio=2.0),
    # the O(1) co-moment members and the Kalman filter
    pair("Beta", [20], min_rate=20e6),
    pair("Alpha", [20, 0.0], min_rate=20e6),
    pair("TreynorRatio", [20, 0.0], min_rate=20e6),
    pair("BetaNeutralSpread", [20], min_rate=20e6),
    pair("PairwiseBeta", [20], min_rate=20e6),
    pair("PairSpreadZScore", [30, 20], min_rate=20e6),
    pair("RollingCorrelation", [20], min_rate=20e6),
    pair("RollingCovariance", [20], min_rate=20e6),
    pair("InformationRatio", [20], min_rate=20e6),
    pair("SpreadBollingerBands", [20, 2.0], min_rate=20e6),
    pair("KalmanHedgeRatio", [0.0001, 1.0], min_rate=20e6),
    # O(n) to O(n·L) per bar
    pair("KendallTau", [30], min_rate=1e6),
    pair("SpearmanCorrelation", [30], min_rate=1e6),
    pair("LeadLagCrossCorrelation", [20, 5], min_rate=1e6),
    # fits and scans over the whole window on every bar
    pair("Cointegration", [100, 2], min_rate=1e5, bars=200_000),
    pair("GrangerCausality", [100, 2], min_rate=1e5, bars=200_000),
    pair("SpreadHurst", [100], min_rate=1e5, bars=200_000),
    pair("HasbrouckInformationShare", [100], min_rate=1e5, bars=200_000),
]
