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

    @property
    def label(self):
        return f"{self.name}({', '.join(f'{p:g}' for p in self.params)})"
