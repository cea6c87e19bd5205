from collections.abc import Mapping, Sequence
from typing import Any, TypedDict

import numpy as np
import pandas as pd
import numpy.typing as npt

__all__ = ["DERIVATIVES_FIELDS", "Indicator", "catalogue", "compute", "compute_many", "describe", "names"]

DERIVATIVES_FIELDS: tuple[str, ...]

# A trade: (price, size, is_sell) or a dict with those keys; is_sell is a bool.
Trade = tuple[float, float, bool] | Mapping[str, float | bool]
# A book level: (price, quantity) or a dict with those keys; best level first.
BookLevel = tuple[float, float] | Mapping[str, float]

class OrderBook(TypedDict):
    bids: Sequence[BookLevel]
    asks: Sequence[BookLevel]

class CrossSectionEntry(TypedDict, total=False):
    change: float  # required
    volume: float  # required
    new_high: bool
    new_low: bool
    above_ma: bool
    bullish: bool

class Indicator:
    """A streaming indicator built by name from positional parameters."""

    def __init__(self, name: str, params: Sequence[float]) -> None: ...
    def update(
        self,
        time: int = 0,
        open: float = ...,
        high: float = ...,
        low: float = ...,
        close: float = ...,
        volume: float = 0.0,
        *,
        reference: float | None = None,
        trades: Sequence[Trade] | None = (),
        order_book: OrderBook | Mapping[str, Sequence[BookLevel]] | None = None,
        derivatives: Mapping[str, float] | None = None,
        cross_section: Sequence[CrossSectionEntry | Mapping[str, float | bool]] | None = None,
    ) -> float | None:
        """Feeds one bar; the prices default to NaN, the time to 0 and the volume to 0.0.
        `reference` is read by the "pair" kind, `trades` by "trades" and
        "trades_and_book", `order_book` by "order_book" and "trades_and_book",
        `derivatives` by "derivatives" (fields of DERIVATIVES_FIELDS, missing
        ones NaN) and `cross_section` by "cross_section". TypeError for a
        wrong type, ValueError for a missing member or an unknown key."""
    @property
    def fields(self) -> dict[str, float]: ...
    @property
    def field_names(self) -> tuple[str, ...]: ...
    @property
    def warmup_period(self) -> int: ...
    @property
    def name(self) -> str: ...

def names() -> list[str]: ...
def describe(name: str) -> dict[str, Any]: ...
def catalogue() -> pd.DataFrame: ...
def compute(
    name: str,
    params: Sequence[float],
    data: Any,
    *,
    columns: Mapping[str, Any] | None = None,
    as_frame: bool = False,
) -> Any: ...

Request = tuple[str, Sequence[float]]

def compute_many(
    requests: Sequence[Request] | Mapping[str, Request],
    data: Any,
    *,
    columns: Mapping[str, Any] | None = None,
    as_frame: bool = False,
) -> list[Any] | dict[str, Any]: ...
