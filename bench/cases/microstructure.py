"""Microstructure members: derivatives ticks as float columns, trades, books
and cross-sections as per-bar record lists (their conversion is part of the
time), all synthetic and seeded."""

import numpy as np

from cases import Case

DERIVATIVES_FIELDS = (
    "funding_rate", "mark_price", "index_price", "future_price", "open_interest", "long_side",
    "short_side", "taker_buy_volume", "taker_sell_volume", "long_liquidations", "short_liquidations",
)
TRADES_PER_BAR = 10
LEVELS = 10
ENTRIES = 50

_CACHE = {}


def cached(fn):
    def make(data):
        key = (fn.__name__, data["close"].size)
        if key not in _CACHE:
            _CACHE[key] = fn(data)
        return _CACHE[key]
    return make


@cached
def ticks(data):
    n = data["close"].size
    rng = np.random.default_rng(1)
    mark = data["close"] * (1 + rng.normal(0, 5e-4, n))
    cols = {f: rng.uniform(0.3, 0.7, n) for f in DERIVATIVES_FIELDS}
    cols.update(funding_rate=rng.normal(1e-4, 2e-4, n), mark_price=mark, index_price=data["close"].copy(),
                future_price=data["close"] * 1.003, open_interest=5e6 * np.exp(np.cumsum(rng.normal(0, 0.01, n))))
    return {k: np.ascontiguousarray(v) for k, v in cols.items()}


@cached
def trades(data):
    n = data["close"].size
    rng = np.random.default_rng(2)
    prices = (data["close"][:, None] * (1 + rng.normal(0, 1e-4, (n, TRADES_PER_BAR)))).tolist()
    sizes = rng.exponential(40.0, (n, TRADES_PER_BAR)).tolist()
    sells = (rng.random((n, TRADES_PER_BAR)) < 0.5).tolist()
    return {"trades": [list(zip(p, s, b)) for p, s, b in zip(prices, sizes, sells)], "close": data["close"]}


@cached
def books(data):
    n = data["close"].size
    rng = np.random.default_rng(3)
    step = np.arange(LEVELS) * 0.01
    bid = (data["close"][:, None] - 0.01 - step).tolist()
    ask = (data["close"][:, None] + 0.01 + step).tolist()
    bq = rng.uniform(1, 50, (n, LEVELS)).tolist()
    aq = rng.uniform(1, 50, (n, LEVELS)).tolist()
    return {"order_book": [{"bids": list(zip(b, q)), "asks": list(zip(a, r))} for b, q, a, r in zip(bid, bq, ask, aq)]}


@cached
def crosses(data):
    n = data["close"].size
    rng = np.random.default_rng(4)
    change = np.round(rng.normal(0, 1, (n, ENTRIES)), 1).tolist()
    volume = rng.uniform(0, 2e5, (n, ENTRIES)).tolist()
    flags = (rng.random((n, ENTRIES, 4)) < 0.3).tolist()
    keys = ("new_high", "new_low", "above_ma", "bullish")
    return {"cross_section": [
        [{"change": c, "volume": v, **dict(zip(keys, f))} for c, v, f in zip(cs, vs, fs)]
        for cs, vs, fs in zip(change, volume, flags)
    ]}


def derivatives(name, params):
    return Case(name, params, data_fn=ticks, min_rate=20e6)


CASES = [
    derivatives("FundingRate", []),
    derivatives("FundingRateMean", [21]),
    derivatives("FundingRateZScore", [21]),
    derivatives("FundingBasis", []),
    derivatives("OiToVolumeRatio", []),
    derivatives("OIWeighted", []),
    derivatives("OpenInterestMomentum", [24]),
    derivatives("OIPriceDivergence", [24]),
    derivatives("LiquidationFeatures", []),
    Case("TradeImbalance", [50], data_fn=trades, bars=100_000, unit="trades", per_bar=TRADES_PER_BAR, min_rate=2e6),
    Case("Vpin", [1000, 50], data_fn=trades, bars=100_000, unit="trades", per_bar=TRADES_PER_BAR, min_rate=2e6),
    Case("KylesLambda", [50], data_fn=trades, bars=100_000, unit="trades", per_bar=TRADES_PER_BAR),
    Case("Microprice", [], data_fn=books, bars=100_000, unit="books"),
    Case("OrderFlowImbalance", [20], data_fn=books, bars=100_000, unit="books"),
    Case("AdvanceDecline", [], data_fn=crosses, bars=40_000, unit="entries", per_bar=ENTRIES, min_rate=1e6),
    Case("McClellanOscillator", [], data_fn=crosses, bars=40_000, unit="entries", per_bar=ENTRIES, min_rate=1e6),
    Case("Trin", [], data_fn=crosses, bars=40_000, unit="entries", per_bar=ENTRIES, min_rate=1e6),
]
