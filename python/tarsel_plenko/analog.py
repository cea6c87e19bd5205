"""Analog search: which stretches of history looked like now, and what
happened after them.

>>> from tarsel_plenko import AnalogIndex
>>> index = AnalogIndex(["close", ("Sma", [20])], window=20).fit(df)   # doctest: +SKIP
>>> result = index.search(k=10)                                          # doctest: +SKIP
>>> result.matches      # the best distinct episodes and their forward returns
>>> result.summary      # their returns beside every window's: the drift to beat
>>> result.plot()       # the query, the matches and their forward fan

The index runs on the same engine as the JSON class ``Plenko`` (the same
features, windows, normalizations, metrics and ranking), fed from numpy
arrays with no text in between. With ``exclude=0`` and one of the JSON
engine's normalizations its similarities and their order equal ``Plenko``'s
``match`` to the last bit.
"""

from __future__ import annotations

import threading
import warnings
from collections.abc import Iterable, Mapping
from typing import Any

import numpy as np

from ._analog import AnalogCore
from ._bars import (
    PRICE_COLUMNS,
    TimeKind,
    check_increasing,
    is_one_bar,
    ms_of,
    read_bars,
    read_one_bar,
    ticks_to_times,
    time_text,
    to_tick,
)
from ._analog_result import AnalogResult
from ._features import METRICS, NORMALIZATIONS, Feature, check_choice, check_window, parse_features
from ._history import History

__all__ = ["AnalogIndex", "AnalogResult"]

_NO_LIMIT = np.iinfo(np.int64).max // 2


def _whole(value: Any, what: str, least: int) -> int:
    if isinstance(value, bool) or not hasattr(value, "__index__"):
        raise ValueError(f"{what} must be a whole number, got {value!r}")
    v = int(value)
    if v < least:
        raise ValueError(f"{what} must be at least {least}, got {v}")
    return v


def _horizons(horizons: Any) -> tuple[int, ...]:
    if isinstance(horizons, (int, np.integer)) and not isinstance(horizons, bool):
        horizons = (horizons,)
    out = tuple(dict.fromkeys(_whole(h, "a horizon", 1) for h in horizons))
    return out


class AnalogIndex:
    """Every window of a price history as a fingerprint, searchable for the
    windows most like a query, with what followed each.

    ``AnalogIndex(features, window, normalize="window", metric="cosine")``

    ``features``: a list of price fields (``"close"``, ``"volume"`` ...),
    indicators as ``(name, params)`` or ``(name, params, field)`` tuples
    (``("Sma", [20])``, ``("BollingerBands", [20, 2], "upper")``), or the JSON
    specification's feature dicts. ``window``: bars per fingerprint (bars on
    which every feature has a value). ``normalize``:

    - ``"window"`` (default): each feature's values z-normalized within each
      window (mean 0, standard deviation 1; a feature whose values in the
      window are all equal becomes zeros), so matching compares shapes
      whatever the price level;
    - ``"z_score"`` / ``"min_max"``: each (feature, position) rescaled by
      statistics over every window of the index (they include later bars);
    - ``"none"``: values as they are.

    ``metric``: ``"cosine"``, ``"euclid"`` (1 / (1 + distance)) or ``"dtw"``.
    Similarities are rounded to 8 decimals; larger is more alike.

    Everything is checked here: an unknown indicator (with the closest
    names), a parameter count or value the indicator refuses, a field it
    does not report, an input the index never supplies (pair, trades, order
    book, derivatives, breadth), an unknown normalization or metric all
    raise ``ValueError``.

    An instance may be used from any thread: native work runs without the
    interpreter lock, searches side by side, changes one at a time.
    """

    def __init__(self, features: Any, window: int, normalize: str = "window", metric: str = "cosine") -> None:
        feats = parse_features(features)
        self._features: list[Feature] = feats
        self._window = check_window(window, len(feats))
        self._normalize = check_choice(normalize, NORMALIZATIONS, "normalization")
        self._metric = check_choice(metric, METRICS, "metric")
        reads = {c for f in feats for c in f.reads}
        self._required = tuple(c for c in PRICE_COLUMNS if c in reads or c == "close")
        # Candle indicators check the volume when there is one.
        self._finite_if_present = ("volume",) if any("open" in f.reads for f in feats) else ()
        self._core = self._new_core()
        self._history: History | None = None
        self._labels: dict[int, str] = {}
        self._lock = threading.RLock()

    def _new_core(self) -> AnalogCore:
        try:
            return AnalogCore([f.native() for f in self._features], self._window, self._normalize, self._metric)
        except ValueError as e:  # anything the checks above let through
            raise ValueError(str(e)) from None

    # ---- what it is ------------------------------------------------------------------

    @property
    def features(self) -> list[dict[str, Any]]:
        """The features as the JSON specification writes them."""
        return [f.spec() for f in self._features]

    @property
    def window(self) -> int:
        return self._window

    @property
    def normalize(self) -> str:
        return self._normalize

    @property
    def metric(self) -> str:
        return self._metric

    @property
    def spec(self) -> dict[str, Any]:
        """The specification (JSON-ready; ``Plenko`` accepts it unless the
        normalization is ``"window"``)."""
        return {"features": self.features, "window": self._window, "normalize": self._normalize, "metric": self._metric}

    @property
    def bars_needed(self) -> int:
        """The fewest bars a ``recent`` query needs: the longest warm-up of
        the features + window - 1 (more when an indicator also waits for the
        data or skips bars)."""
        return int(self._core.bars_needed)

    @property
    def bars(self) -> int:
        """Bars fitted and appended."""
        return 0 if self._history is None else self._history.n

    def __len__(self) -> int:
        """Stored windows."""
        return int(self._core.count)

    def __repr__(self) -> str:
        feats = ", ".join(f.label() for f in self._features)
        state = "not fitted" if self._history is None else f"{self.bars} bars, {len(self)} windows"
        return f"AnalogIndex([{feats}], window={self._window}, normalize={self._normalize!r}, metric={self._metric!r}; {state})"

    def __reduce__(self) -> Any:
        raise TypeError("cannot pickle an AnalogIndex; use save() and AnalogIndex.load()")

    # ---- bars in -----------------------------------------------------------------------

    def fit(self, data: Any, *, time_unit: str | None = None) -> AnalogIndex:
        """Indexes every window of ``data``, replacing what the index held
        (labels included); returns ``self``.

        ``data``: a DataFrame (times from a DatetimeIndex, else a ``time`` or
        ``date`` column; naive times are UTC, zoned ones converted) or a
        mapping of arrays; column names in any case; ``volume`` optional
        unless a feature reads it. Integer times are milliseconds since the
        epoch unless ``time_unit`` ("s", "ms", "us", "ns") says otherwise.
        Times must strictly increase and every column a feature reads must be
        finite, else ``ValueError`` names the first offending row.
        """
        bars = read_bars(data, self._required, time_unit=time_unit, what="fit data",
                         finite_if_present=self._finite_if_present)
        history = History.of(bars)
        core = self._new_core()
        core.fit(ms_of(history.ticks, bars.kind), *self._price_args(history))
        with self._lock:
            self._core = core
            self._history = history
            self._labels = {}
        return self

    def _price_args(self, h: History) -> tuple[Any, ...]:
        close = h.column("close")
        cols = h.names
        return (
            h.column("open") if "open" in cols else close,
            h.column("high") if "high" in cols else close,
            h.column("low") if "low" in cols else close,
            close,
            h.column("volume") if "volume" in cols else None,
        )

    def _fitted(self) -> History:
        if self._history is None:
            raise ValueError("the index is empty: call fit(data) first")
        return self._history

    def _replay(self, h: History) -> None:
        """A loaded index's indicators are fed its history once, before the
        first append."""
        if self._core.needs_replay:
            self._core.replay(ms_of(h.ticks, h.kind), *self._price_args(h))

    def append(self, data: Any, *, time_unit: str | None = None) -> AnalogIndex:
        """Adds bars newer than the last one, the indicators carrying on from
        their state; returns ``self``.

        ``data``: one bar as a mapping of scalars (``{"time": t, "close": c,
        ...}``, the cheap road for a live feed: O(features + dimension) under
        normalization none or window), or a DataFrame / mapping of arrays as
        for ``fit``. A bar not newer than the last raises ``ValueError`` and
        nothing is appended (revising a partial last bar is not supported).
        Under z_score or min_max the statistics move with every new window;
        the next search brings them up to date in one extra pass.
        """
        with self._lock:
            h = self._fitted()
            if is_one_bar(data):
                tick, prices = read_one_bar(data, self._required, h.kind, time_unit, "append data")
                last = h.last_tick()
                if last is not None and tick <= last:
                    raise ValueError(
                        f"append data: the bar at {time_text(tick, h.kind)} is not newer than the last bar of the "
                        f"index ({time_text(last, h.kind)}); append only newer bars (revising the last bar is not "
                        "supported)"
                    )
                vol = prices.get("volume", 0.0)
                if self._finite_if_present and "volume" in prices and not np.isfinite(vol):
                    raise ValueError(f"append data: volume = {vol!r}; every column a feature reads must be finite")
                close = prices["close"]
                self._replay(h)
                self._core.append_one(
                    int(ms_of(np.int64(tick), h.kind)),
                    prices.get("open", close),
                    prices.get("high", close),
                    prices.get("low", close),
                    close,
                    vol,
                )
                h.push(tick, prices)
                return self
            bars = read_bars(data, self._required, time_unit=time_unit, kind=h.kind, what="append data",
                             finite_if_present=self._finite_if_present)
            check_increasing(bars.ticks, h.kind, "append data", after=h.last_tick())
            if len(bars) == 0:
                return self
            self._replay(h)
            self._core.append(*bars.native_args())
            h.extend(bars)
        return self

    # ---- labels ------------------------------------------------------------------------

    def label(self, times: Any, labels: Any) -> AnalogIndex:
        """Attaches labels to the windows ending at ``times`` (a time or a
        sequence; ``labels`` a text or one per time; ``None`` removes a
        label). Labels appear in ``.matches``. A time at which no stored
        window ends raises ``KeyError`` and nothing is labelled."""
        with self._lock:
            h = self._fitted()
            many = not isinstance(times, (str, bytes)) and isinstance(times, Iterable) and not _is_scalar_time(times)
            times_list = list(times) if many else [times]
            if isinstance(labels, str) or labels is None or not isinstance(labels, Iterable):
                texts = [labels] * len(times_list)
            else:
                texts = list(labels)
                if len(texts) != len(times_list):
                    raise ValueError(f"{len(times_list)} times but {len(texts)} labels")
            ticks = h.ticks
            found = []
            for t, text in zip(times_list, texts):
                tick = to_tick(t, h.kind, "label time")
                pos = int(np.searchsorted(ticks, tick))
                n = self._core.ending_at(pos) if pos < ticks.shape[0] and ticks[pos] == tick else None
                if n is None:
                    raise KeyError(f"no stored window ends at {t!r}")
                found.append((n, None if text is None else str(text)))
            for n, text in found:
                if text is None:
                    self._labels.pop(n, None)
                else:
                    self._labels[n] = text
        return self

    @property
    def labels(self) -> Any:
        """The labels as a Series indexed by window end time."""
        import pandas as pd

        with self._lock:
            h = self._fitted()
            items = sorted(self._labels.items())
            ends = [self._core.window_bars(n)[1] for n, _ in items]
            index = ticks_to_times(h.ticks[np.asarray(ends, dtype=np.int64)], h.kind) if items else []
            return pd.Series([t for _, t in items], index=index, dtype=object, name="label")

    # ---- search ------------------------------------------------------------------------

    def search(
        self,
        recent: Any = None,
        k: int = 10,
        exclude: int | None = None,
        horizons: Any = (5, 10, 20),
        before: Any = None,
        at: Any = None,
        price: str = "close",
        *,
        time_unit: str | None = None,
    ) -> AnalogResult:
        """The ``k`` stored windows most like the query, best first, as
        distinct episodes, with the returns that followed them.

        The query: with ``recent`` (bars as for ``fit``, possibly newer than
        the index, at least ``bars_needed`` of them) the fingerprint of its
        last window, its indicators started cold on those bars (recursive
        indicators such as ``Ema`` started cold differ from the warmed-up
        index, so give more bars than the minimum for a closer query);
        without it the stored fingerprint of the last window, or of the
        window ending at ``at``.

        Filters, in order: ``before`` keeps only windows whose horizons all
        end at or before that time (free of look-ahead under normalization
        none or window; under z_score or min_max the statistics include later
        bars, and a warning says so). Then ``exclude`` (default
        max(window, max(horizons))): a window ending fewer than ``exclude``
        bars from a better match already kept is dropped, and so is every
        window ending after the bar ``exclude`` bars before the query's last
        bar; so the outcomes of two matches never overlap, nor a match's with
        the query. ``exclude=0`` returns the engine's own ranking. Fewer than
        ``k`` distinct episodes give fewer rows.

        ``horizons``: bars after a window's end at which its return is read;
        ``price``: the column those returns are read from.
        """
        k = _whole(k, "k", 1)
        horizons = _horizons(horizons)
        longest = max(horizons, default=0)
        exclude = max(self._window, longest) if exclude is None else _whole(exclude, "exclude", 0)
        if recent is not None and at is not None:
            raise ValueError("give recent or at, not both")
        with self._lock:
            h = self._fitted()
            core = self._core
            if price not in h.names:
                raise ValueError(f"price {price!r} is not a column of the fitted data (columns: {', '.join(h.names)})")
            n_bars = h.n
            ticks = h.ticks
            prices = h.column(price)
            labels = dict(self._labels)
            count = int(core.count)

        stored = -1
        raw = np.empty(0, dtype=np.float64)
        if recent is not None:
            q = self._recent_query(recent, h, ticks, n_bars, time_unit, price)
            raw = q.pop("raw")
        else:
            if count == 0:
                raise ValueError(
                    f"the index holds no window: its {n_bars} bars give none of {self._window} bars with every "
                    f"feature warmed up (bars_needed = {self.bars_needed})"
                )
            if at is None:
                stored = count - 1
            else:
                tick = to_tick(at, h.kind, "at")
                pos = int(np.searchsorted(ticks, tick))
                found = core.ending_at(pos) if pos < n_bars and ticks[pos] == tick else None
                if found is None:
                    raise KeyError(f"no stored window ends at {at!r}")
                stored = int(found)
            start_pos, end_pos = core.window_bars(stored)
            q = {
                "last_pos": end_pos,
                "end": ticks[end_pos],
                "start": ticks[start_pos],
                "path": prices[start_pos : end_pos + 1].copy(),
            }

        last_end = q["last_pos"] - exclude if exclude > 0 else _NO_LIMIT
        if before is not None:
            if self._normalize in ("z_score", "min_max"):
                warnings.warn(
                    f"before= under normalize={self._normalize!r}: the statistics that rescale every window "
                    "include bars after `before`, so this search is not free of look-ahead; use 'window' or 'none'",
                    stacklevel=2,
                )
            cutoff = int(np.searchsorted(ticks, to_tick(before, h.kind, "before"), side="right")) - 1 - longest
            last_end = min(last_end, cutoff)

        out_index = np.empty(k, dtype=np.int64)
        out_sim = np.empty(k, dtype=np.float64)
        out_end = np.empty(k, dtype=np.int64)
        out_start = np.empty(k, dtype=np.int64)
        out_count = np.empty(1, dtype=np.int64)
        core.search(raw, np.array([stored], dtype=np.int64), np.array([last_end], dtype=np.int64), k, exclude,
                    out_index, out_sim, out_end, out_start, out_count)
        found = int(out_count[0])
        return AnalogResult(
            core=core,
            kind=h.kind,
            ticks=ticks,
            prices=prices,
            price=price,
            horizons=horizons,
            window_index=out_index[:found],
            similarity=out_sim[:found],
            end_pos=out_end[:found],
            start_pos=out_start[:found],
            labels=[labels.get(int(n)) for n in out_index[:found]],
            eligible=int(core.ending_through(last_end)),
            query=q,
        )

    def _recent_query(
        self, recent: Any, h: History, ticks: np.ndarray, n_bars: int, time_unit: str | None, price: str
    ) -> dict[str, Any]:
        bars = read_bars(recent, self._required, time_unit=time_unit, kind=h.kind, what="recent",
                         finite_if_present=self._finite_if_present)
        need = self.bars_needed
        if len(bars) < need:
            raise ValueError(
                f"recent has {len(bars)} bars; a query needs at least bars_needed = {need} (the longest warm-up of "
                f"the features + window {self._window} - 1)"
            )
        raw = np.empty(self._core.dim, dtype=np.float64)
        usable, first, last = self._core.raw_query(*bars.native_args(), raw)
        if first < 0:
            raise ValueError(
                f"recent gives {usable} bars on which every feature has a value; a window needs {self._window}: "
                "give more bars"
            )
        # The query's last bar as a position of the index: the bar it
        # coincides with, or past the end by the bars newer than the index.
        t_last = int(bars.ticks[-1])
        behind = int(np.searchsorted(ticks, t_last, side="right"))
        newer = int(np.count_nonzero(bars.ticks > ticks[-1])) if n_bars else len(bars)
        last_pos = n_bars - 1 + newer if newer else behind - 1
        col = bars.columns.get(price)
        path = col[first : last + 1].copy() if col is not None else np.full(last - first + 1, np.nan)
        return {"raw": raw, "last_pos": last_pos, "end": bars.ticks[last], "start": bars.ticks[first], "path": path}

    # ---- persistence -------------------------------------------------------------------

    def save(self, path: Any) -> None:
        """Writes the index to the directory ``path``: the specification,
        times, bars, labels, statistics and fingerprints as ``.npy`` files
        and a small versioned manifest (no pickle)."""
        from ._analog_store import save

        with self._lock:
            save(self, path)

    @classmethod
    def load(cls, path: Any) -> AnalogIndex:
        """An index saved by ``save``; its fingerprints are memory-mapped and
        searches give the same results to the last bit. Appending works too
        (the indicators are fed the saved bars once, before the first
        append)."""
        from ._analog_store import load

        return load(cls, path)


def _is_scalar_time(value: Any) -> bool:
    return np.ndim(value) == 0

