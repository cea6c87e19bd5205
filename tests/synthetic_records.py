"""Synthetic per-bar records for the indicators that read more than the candle:
trades, order books, derivatives ticks and market cross-sections, seeded so
that every run sees the same values.

Every bar carries exactly one trade (the trade-driven warm-ups count trades,
so the first value arrives at bar `warmup_period`), a two-sided book of five
levels about the close, a complete derivatives tick and a cross-section of
twenty instruments. Records are plain Python objects in the forms the
indicator module accepts: trades as (price, size, is_sell) tuples, book
levels as (price, quantity) tuples, ticks and entries as dicts."""

import math
import random

DERIVATIVES_FIELDS = (
    "funding_rate",
    "mark_price",
    "index_price",
    "future_price",
    "open_interest",
    "long_side",
    "short_side",
    "taker_buy_volume",
    "taker_sell_volume",
    "long_liquidations",
    "short_liquidations",
)


def synthetic_records(count, seed=7, instruments=20, levels=5):
    """A dict of per-bar lists: close, trades, order_book, derivatives, cross_section."""
    rng = random.Random(seed)
    close = 100.0
    interest = 5.0e6
    out = {"close": [], "trades": [], "order_book": [], "derivatives": [], "cross_section": []}
    for i in range(count):
        close *= math.exp(rng.gauss(0.0, 0.01))
        half_spread = close * rng.uniform(0.0002, 0.001)
        bid, ask = close - half_spread, close + half_spread
        out["close"].append(close)

        # After a while some trades have no size (illiquidity skips them).
        size = 0.0 if i > 150 and rng.random() < 0.05 else round(rng.expovariate(1 / 40.0), 3) + 0.001
        sell = rng.random() < 0.5
        price = bid if sell else ask
        out["trades"].append([(price, size, sell)])

        step = half_spread * 0.5
        bids = [(bid - k * step, rng.uniform(1.0, 50.0)) for k in range(levels)]
        asks = [(ask + k * step, rng.uniform(1.0, 50.0)) for k in range(levels)]
        out["order_book"].append({"bids": bids, "asks": asks})

        interest *= math.exp(rng.gauss(0.0, 0.02))
        mark = close * (1 + rng.gauss(0.0, 0.0005))
        out["derivatives"].append(
            {
                "funding_rate": rng.gauss(0.0001, 0.0002),
                "mark_price": mark,
                "index_price": close,
                "future_price": close * (1 + rng.uniform(0.0, 0.01)),
                "open_interest": interest,
                "long_side": rng.uniform(0.3, 0.7),
                "short_side": rng.uniform(0.3, 0.7),
                "taker_buy_volume": rng.uniform(100.0, 1000.0),
                "taker_sell_volume": rng.uniform(100.0, 1000.0),
                "long_liquidations": rng.choice((0.0, rng.uniform(0.0, 5e4))),
                "short_liquidations": rng.choice((0.0, rng.uniform(0.0, 5e4))),
            }
        )

        bias = rng.gauss(0.0, 0.3)
        entries = []
        for _ in range(instruments):
            change = round(rng.gauss(bias, 1.0), 1)  # some exactly 0: neither advancing nor declining
            entries.append(
                {
                    "change": change,
                    "volume": rng.uniform(0.0, 2e5),
                    "new_high": rng.random() < 0.1,
                    "new_low": rng.random() < 0.1,
                    "above_ma": rng.random() < 0.5 + bias / 4,
                    "bullish": rng.random() < 0.5,
                }
            )
        out["cross_section"].append(entries)
    return out


def derivatives_columns(records):
    """The derivatives ticks as one float list per field (the column form)."""
    return {f: [tick[f] for tick in records["derivatives"]] for f in DERIVATIVES_FIELDS}
