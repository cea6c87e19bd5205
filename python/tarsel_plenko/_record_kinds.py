"""The input kinds `indicators.compute` feeds from a reference column or
per-bar record lists instead of candles, and the names of those columns.
Plain constants (no numpy), so `indicators` can export them at import."""

from __future__ import annotations

#: The fields of a derivatives tick, in their fixed order.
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

# Each record kind and the per-bar record lists it reads (the pair kind
# reads float columns only: the close and the reference).
RECORD_LISTS = {
    "pair": (),
    "derivatives": ("derivatives",),
    "trades": ("trades",),
    "trades_and_book": ("trades", "order_book"),
    "order_book": ("order_book",),
    "cross_section": ("cross_section",),
}

# The column names beyond the candle's that `columns=` may map.
RECORD_COLUMNS = ("reference", "trades", "order_book", "derivatives", "cross_section", *DERIVATIVES_FIELDS)
