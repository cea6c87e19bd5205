"""The bars an analog index holds, in arrays with room to grow, so that
appending a bar costs the same however long the history is."""

from __future__ import annotations

from typing import Any

import numpy as np

from ._bars import Bars, TimeKind


def _room(n: int) -> int:
    return n + n // 16 + 64


class History:
    """Ticks and price columns of every bar fitted or appended. Views handed
    out earlier stay valid (growing moves to new arrays, never writes below
    the length a view was taken at)."""

    def __init__(self, ticks: np.ndarray, columns: dict[str, np.ndarray], kind: TimeKind) -> None:
        n = int(ticks.shape[0])
        self.kind = kind
        self.n = n
        self._ticks = np.empty(_room(n), dtype=np.int64)
        self._ticks[:n] = ticks
        self._cols: dict[str, np.ndarray] = {}
        for name, arr in columns.items():
            buf = np.empty(_room(n), dtype=np.float64)
            buf[:n] = arr
            self._cols[name] = buf

    @staticmethod
    def of(bars: Bars) -> History:
        return History(bars.ticks, bars.columns, bars.kind)

    @property
    def ticks(self) -> np.ndarray:
        return self._ticks[: self.n]

    @property
    def names(self) -> tuple[str, ...]:
        return tuple(self._cols)

    def column(self, name: str) -> np.ndarray:
        return self._cols[name][: self.n]

    def last_tick(self) -> int | None:
        return int(self._ticks[self.n - 1]) if self.n else None

    def _grow(self, need: int) -> None:
        if need <= self._ticks.shape[0]:
            return
        cap = max(need, self._ticks.shape[0] * 3 // 2 + 64)
        ticks = np.empty(cap, dtype=np.int64)
        ticks[: self.n] = self._ticks[: self.n]
        self._ticks = ticks
        for name, old in self._cols.items():
            buf = np.empty(cap, dtype=np.float64)
            buf[: self.n] = old[: self.n]
            self._cols[name] = buf

    def push(self, tick: int, prices: dict[str, float]) -> None:
        """One bar; columns it lacks read NaN."""
        n = self.n
        self._grow(n + 1)
        self._ticks[n] = tick
        for name, buf in self._cols.items():
            buf[n] = prices.get(name, np.nan)
        self.n = n + 1

    def extend(self, bars: Bars) -> None:
        n, m = self.n, len(bars)
        self._grow(n + m)
        self._ticks[n : n + m] = bars.ticks
        for name, buf in self._cols.items():
            col: Any = bars.columns.get(name)
            buf[n : n + m] = np.nan if col is None else col
        self.n = n + m
