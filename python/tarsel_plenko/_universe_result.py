"""What one universe search found: the matches across symbols and what
followed them."""

from __future__ import annotations

from collections.abc import Callable
from typing import Any

import numpy as np

from ._analog_result import STATS, describe_returns
from ._bars import TimeKind, ticks_to_times


class UniverseResult:
    """The result of ``UniverseIndex.search``.

    - ``matches``: a DataFrame in rank order (index ``rank`` from 1):
      ``symbol``, ``end`` and ``start`` (times in the input's type and time
      zone), ``end_pos`` and ``start_pos`` (bar positions in that symbol's
      history), ``similarity``, ``label`` and ``ret_{h}`` per horizon (the
      price ``h`` bars after ``end`` over the price at ``end``, minus 1; NaN
      where the symbol's history ends first).
    - ``summary``: per horizon the count, mean, median, standard deviation,
      share above zero and 10 / 90 % quantiles of the matches' returns
      (``summary["matches"]``) beside the same figures for every window of
      every symbol the search could have chosen (``summary["history"]``: the
      drift the matches should beat; computed on first use, by the shards).
    - ``query``: the query window's ``symbol``, ``start``, ``end`` and price
      ``path``.
    - ``plot()``: the query beside its matches, and their forward paths.
    """

    def __init__(self, *, kind: TimeKind, price: str, horizons: tuple[int, ...], hits: dict[str, Any],
                 labels: list[str | None], query: dict[str, Any],
                 history: Callable[[], list[np.ndarray]]) -> None:
        self._kind = kind
        self.price = price
        self.horizons = horizons
        self._hits = hits
        self._labels = labels
        self._query = query
        self._history = history
        self._matches: Any = None
        self._summary: Any = None

    def __len__(self) -> int:
        return len(self._hits["symbol"])

    @property
    def matches(self) -> Any:
        if self._matches is None:
            import pandas as pd

            h = self._hits
            data: dict[str, Any] = {
                "symbol": pd.array(h["symbol"], dtype=object),
                "end": ticks_to_times(np.asarray(h["end"], dtype=np.int64), self._kind),
                "start": ticks_to_times(np.asarray(h["start"], dtype=np.int64), self._kind),
                "end_pos": np.asarray(h["end_pos"], dtype=np.int64),
                "start_pos": np.asarray(h["start_pos"], dtype=np.int64),
                "similarity": np.asarray(h["similarity"], dtype=np.float64),
                "label": pd.array(self._labels, dtype=object),
            }
            returns = np.asarray(h["returns"], dtype=np.float64).reshape(len(self), len(self.horizons))
            for c, hz in enumerate(self.horizons):
                data[f"ret_{hz}"] = returns[:, c]
            self._matches = pd.DataFrame(data, index=pd.RangeIndex(1, len(self) + 1, name="rank"))
        return self._matches

    @property
    def summary(self) -> Any:
        if self._summary is None:
            import pandas as pd

            history = self._history()
            returns = np.asarray(self._hits["returns"], dtype=np.float64).reshape(len(self), len(self.horizons))
            rows = [describe_returns(returns[:, c]) + describe_returns(history[c]) for c in range(len(self.horizons))]
            columns = pd.MultiIndex.from_product([("matches", "history"), STATS])
            summary = pd.DataFrame(rows, index=pd.Index(self.horizons, name="horizon"), columns=columns)
            self._summary = summary.astype({("matches", "count"): "int64", ("history", "count"): "int64"})
        return self._summary

    @property
    def query(self) -> dict[str, Any]:
        """``symbol``, ``start`` and ``end`` of the query window (the input's
        time type) and ``path``, its prices."""
        times = ticks_to_times(np.array([self._query["start"], self._query["end"]], dtype=np.int64), self._kind)
        return {"symbol": self._query["symbol"], "start": times[0], "end": times[1],
                "path": np.asarray(self._query["path"]).copy()}

    def paths(self) -> tuple[list[np.ndarray], list[np.ndarray]]:
        """Each match's window prices and its forward prices (from its end to
        the longest horizon, shorter where its history ends)."""
        return [w.copy() for w in self._hits["windows"]], [f.copy() for f in self._hits["forward"]]

    def plot(self, *, title: str | None = None) -> Any:
        """The query window beside its matches rescaled to the query's last
        price, and the matches' forward paths as a fan (10-90 %) with their
        median; returns the matplotlib Figure (needs the ``plot`` extra)."""
        from ._analog_plot import plot_result

        return plot_result(self, title=title)

    def __repr__(self) -> str:
        return f"UniverseResult({len(self)} matches)\n{self.matches!r}"

    def _repr_html_(self) -> str:
        return self.matches._repr_html_()
