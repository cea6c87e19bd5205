"""What one analog search found: the matches and what followed them."""

from __future__ import annotations

from typing import Any

import numpy as np

from ._bars import TimeKind, ticks_to_times

STATS = ("count", "mean", "median", "std", "share_up", "q10", "q90")


def forward_returns(prices: np.ndarray, ends: np.ndarray, h: int) -> np.ndarray:
    """prices[end + h] / prices[end] - 1 for each end; NaN where the history
    ends first."""
    out = np.full(ends.shape[0], np.nan)
    ok = ends + h < prices.shape[0]
    at = ends[ok]
    out[ok] = prices[at + h] / prices[at] - 1.0
    return out


def describe_returns(r: np.ndarray) -> list[float]:
    """count, mean, median, standard deviation (divisor n - 1), share above
    zero and the 10 % and 90 % quantiles (linear interpolation), NaN left
    out; as pandas computes them."""
    r = r[~np.isnan(r)]
    n = r.shape[0]
    if n == 0:
        return [0.0] + [np.nan] * 6
    q10, q90 = np.quantile(r, [0.1, 0.9])
    std = float(np.std(r, ddof=1)) if n > 1 else np.nan
    return [float(n), float(np.mean(r)), float(np.median(r)), std, float(np.mean(r > 0)), float(q10), float(q90)]


class AnalogResult:
    """The result of ``AnalogIndex.search``.

    - ``matches``: a DataFrame in rank order (index ``rank`` from 1): ``end``
      and ``start`` (times in the input's type and time zone), ``end_pos``
      and ``start_pos`` (bar positions in the fitted data), ``similarity``,
      ``label`` and ``ret_{h}`` per horizon (the price ``h`` bars after
      ``end`` over the price at ``end``, minus 1; NaN where the history ends
      first).
    - ``summary``: per horizon the count, mean, median, standard deviation,
      share above zero and 10 / 90 % quantiles of the matches' returns
      (``summary["matches"]``) beside the same figures for every window the
      search could have chosen (``summary["history"]``: the drift the
      matches should beat).
    - ``query``: the query window's ``start``, ``end`` and price ``path``.
    - ``plot()``: the query beside its matches, and their forward paths.
    """

    def __init__(
        self,
        *,
        core: Any,
        kind: TimeKind,
        ticks: np.ndarray,
        prices: np.ndarray,
        price: str,
        horizons: tuple[int, ...],
        window_index: np.ndarray,
        similarity: np.ndarray,
        end_pos: np.ndarray,
        start_pos: np.ndarray,
        labels: list[str | None],
        eligible: int,
        query: dict[str, Any],
    ) -> None:
        self._core = core
        self._kind = kind
        self._ticks = ticks
        self._prices = prices
        self.price = price
        self.horizons = horizons
        self._window_index = window_index
        self._similarity = similarity
        self._end = end_pos
        self._start = start_pos
        self._labels = labels
        self._eligible = eligible
        self._query = query
        self._matches: Any = None
        self._summary: Any = None

    def __len__(self) -> int:
        return int(self._end.shape[0])

    @property
    def matches(self) -> Any:
        if self._matches is None:
            import pandas as pd

            data: dict[str, Any] = {
                "end": ticks_to_times(self._ticks[self._end], self._kind),
                "start": ticks_to_times(self._ticks[self._start], self._kind),
                "end_pos": self._end.copy(),
                "start_pos": self._start.copy(),
                "similarity": self._similarity.copy(),
                "label": pd.array(self._labels, dtype=object),
            }
            for h in self.horizons:
                data[f"ret_{h}"] = forward_returns(self._prices, self._end, h)
            self._matches = pd.DataFrame(data, index=pd.RangeIndex(1, len(self) + 1, name="rank"))
        return self._matches

    @property
    def summary(self) -> Any:
        if self._summary is None:
            import pandas as pd

            n = self._eligible
            ends = np.empty(n, dtype=np.int64)
            starts = np.empty(n, dtype=np.int64)
            self._core.positions(ends, starts)
            rows = []
            for h in self.horizons:
                rows.append(describe_returns(forward_returns(self._prices, self._end, h))
                            + describe_returns(forward_returns(self._prices, ends, h)))
            columns = pd.MultiIndex.from_product([("matches", "history"), STATS])
            summary = pd.DataFrame(rows, index=pd.Index(self.horizons, name="horizon"), columns=columns)
            self._summary = summary.astype({("matches", "count"): "int64", ("history", "count"): "int64"})
        return self._summary

    @property
    def query(self) -> dict[str, Any]:
        """``start`` and ``end`` of the query window (the input's time type)
        and ``path``, its prices."""
        times = ticks_to_times(np.array([self._query["start"], self._query["end"]], dtype=np.int64), self._kind)
        return {"start": times[0], "end": times[1], "path": self._query["path"].copy()}

    def paths(self) -> tuple[list[np.ndarray], list[np.ndarray]]:
        """Each match's window prices and its forward prices (from its end
        to the longest horizon, shorter where the history ends)."""
        longest = max(self.horizons, default=0)
        windows = [self._prices[s : e + 1] for s, e in zip(self._start, self._end)]
        forward = [self._prices[e : e + longest + 1] for e in self._end]
        return windows, forward

    def plot(self, *, title: str | None = None) -> Any:
        """The query window beside its matches rescaled to the query's last
        price, and the matches' forward paths as a fan (10-90 %) with their
        median; returns the matplotlib Figure (needs the ``plot`` extra:
        ``pip install 'tarsel_plenko[plot]'``)."""
        from ._analog_plot import plot_result

        return plot_result(self, title=title)

    def __repr__(self) -> str:
        return f"AnalogResult({len(self)} matches)\n{self.matches!r}"

    def _repr_html_(self) -> str:
        return self.matches._repr_html_()
