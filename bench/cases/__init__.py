"""Indicator case tables, one module per family.

Each module defines CASES, a list of `Case`: the indicator and parameters run
through `indicators.compute` over the whole history, and either a peer (a
label and a function of the data dict, timed in the same run) or a floor of
bars per second that the family's issue sets, or both."""

from dataclasses import dataclass
from typing import Callable, Optional


@dataclass(frozen=True)
class Case:
    name: str
    params: list
    peer: Optional[str] = None                 # e.g. "TA-Lib RSI"
    peer_fn: Optional[Callable] = None         # fn(data) -> anything
    min_rate: Optional[float] = None           # bars per second the case must reach
    max_ratio: Optional[float] = None          # ours / peer the case must stay within
    bars: Optional[int] = None                 # a shorter history for slow members
    # Members that read more than the candle: the data dict the case runs on,
    # made once from the candles (a reference column, per-bar records); and
    # the unit the rate counts when it is not bars (trades, entries), with
    # how many of them one bar holds.
    data_fn: Optional[Callable] = None         # fn(candles) -> data
    unit: str = "bars"
    per_bar: float = 1.0

    @property
    def label(self):
        return f"{self.name}({', '.join(f'{p:g}' for p in self.params)})"
