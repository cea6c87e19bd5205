"""Analog search across a universe of symbols, in this process or on a Dask
cluster.

>>> from tarsel_plenko import UniverseIndex
>>> index = UniverseIndex(["close", ("Sma", [20])], window=20).fit(frames)   # doctest: +SKIP
>>> result = index.search(symbol="AAPL", k=10)                              # doctest: +SKIP
>>> result.matches      # the best episodes of every symbol, with a symbol column
>>> result.summary      # their returns beside every eligible window's

One symbol is one history: windows never cross from one symbol into the
next. Results do not depend on how the symbols are split into shards or on
how many workers hold them, to the last bit.
"""

from __future__ import annotations

import difflib
import threading
import warnings
from collections.abc import Iterable
from typing import Any

import numpy as np

from ._bars import PRICE_COLUMNS, TimeKind, check_increasing, read_bars, to_tick
from ._features import METRICS, NORMALIZATIONS, Feature, check_choice, check_window, parse_features
from ._universe import UniverseCore
from ._universe_exact import universe_mean, universe_stats
from ._universe_result import UniverseResult
from ._universe_runners import DaskShards, LocalShards, ShardLost
from ._universe_shard import Shard, build
from ._universe_sources import ParquetFiles, read_symbol, sources_of, split_into_shards
from .analog import _NO_LIMIT, _horizons, _is_scalar_time, _whole

__all__ = ["UniverseIndex", "UniverseResult"]

FORMAT = "tarsel_plenko.UniverseIndex"
VERSION = 1
_BATCH = 32  # symbols fitted per native call in this process (the progress bar's step)


def _total_order(sim: float) -> int:
    """The ranking key of a similarity: larger is better, NaN by sign."""
    bits = int(np.float64(sim).view(np.int64))
    return bits ^ 0x7FFFFFFFFFFFFFFF if bits < 0 else bits


def _progress(total: int, enabled: bool, what: str) -> Any:
    if not enabled:
        return None
    try:
        from tqdm.auto import tqdm
    except ImportError:
        return None
    return tqdm(total=total, desc=what, unit="symbol")


def _size_of(source: Any) -> int:
    if isinstance(source, ParquetFiles):
        import os

        return sum(os.path.getsize(f) for f in source.files)
    try:
        return len(source) if not isinstance(source, dict) else len(next(iter(source.values())))
    except (TypeError, StopIteration):
        return 1


def _shard_label(i: int, names: list[str]) -> str:
    if not names:
        return f"shard {i}"
    return f"shard {i} ({names[0]})" if len(names) == 1 else f"shard {i} ({names[0]} .. {names[-1]})"


class UniverseIndex:
    """Every window of every symbol's history as a fingerprint, searchable
    across the universe for the windows most like a query.

    ``UniverseIndex(features, window, normalize="window", metric="cosine")``
    takes what ``AnalogIndex`` takes. Under ``"z_score"`` and ``"min_max"``
    the statistics are the universe's (every window of every symbol), merged
    exactly across shards.

    ``fit(data)``: a mapping symbol -> bars (DataFrames or mappings of
    arrays, as ``AnalogIndex.fit`` reads them), a long DataFrame with a
    ``symbol`` column, or the path of a Parquet dataset partitioned by
    symbol (``<path>/symbol=<name>/*.parquet``). With ``client=`` (a
    ``dask.distributed.Client``) each shard is built on a worker, which reads
    its own Parquet partitions, and stays there.

    An instance may be used from any thread; changes run one at a time.
    """

    def __init__(self, features: Any, window: int, normalize: str = "window", metric: str = "cosine") -> None:
        feats = parse_features(features)
        self._features: list[Feature] = feats
        self._window = check_window(window, len(feats))
        self._normalize = check_choice(normalize, NORMALIZATIONS, "normalization")
        self._metric = check_choice(metric, METRICS, "metric")
        reads = {c for f in feats for c in f.reads}
        self._required = tuple(c for c in PRICE_COLUMNS if c in reads or c == "close")
        self._finite_if_present = ("volume",) if any("open" in f.reads for f in feats) else ()
        try:
            self._probe = UniverseCore([f.native() for f in feats], self._window, self._normalize, self._metric)
        except ValueError as e:
            raise ValueError(str(e)) from None
        self._shards: LocalShards | DaskShards | None = None
        self._symbols: dict[str, dict[str, Any]] = {}
        self._kind: TimeKind | None = None
        self._stats: np.ndarray | None = None
        self._stale = False
        self._labels: dict[str, dict[int, str]] = {}
        self._lock = threading.RLock()

    # ---- what it is ----------------------------------------------------------------

    @property
    def features(self) -> list[dict[str, Any]]:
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
        return {"features": self.features, "window": self._window, "normalize": self._normalize, "metric": self._metric}

    @property
    def bars_needed(self) -> int:
        """The fewest bars a ``recent`` query needs: the longest warm-up of
        the features + window - 1."""
        return int(self._probe.bars_needed)

    @property
    def symbols(self) -> list[str]:
        """The symbols held, in name order."""
        return sorted(self._symbols)

    @property
    def shards(self) -> int:
        return 0 if self._shards is None else len(self._shards)

    @property
    def distributed(self) -> bool:
        """Whether the shards live on a Dask cluster."""
        return self._shards is not None and self._shards.distributed

    @property
    def bars(self) -> int:
        return sum(int(s["bars"]) for s in self._symbols.values())

    def __len__(self) -> int:
        """Stored windows, over every symbol."""
        return sum(int(s["windows"]) for s in self._symbols.values())

    def symbol_info(self) -> Any:
        """Per symbol: its shard, bars, windows, first and last time."""
        import pandas as pd

        from ._bars import ticks_to_times

        names = self.symbols
        rows = [self._symbols[n] for n in names]
        kind = self._kind or TimeKind(False)
        first = [r["first"] if r["first"] is not None else 0 for r in rows]
        last = [r["last"] if r["last"] is not None else 0 for r in rows]
        return pd.DataFrame({
            "shard": [r["shard"] for r in rows], "bars": [r["bars"] for r in rows],
            "windows": [r["windows"] for r in rows],
            "first": ticks_to_times(np.asarray(first, dtype=np.int64), kind),
            "last": ticks_to_times(np.asarray(last, dtype=np.int64), kind),
        }, index=pd.Index(names, name="symbol"))

    def __repr__(self) -> str:
        feats = ", ".join(f.label() for f in self._features)
        where = "" if self._shards is None else (" on a Dask cluster" if self.distributed else " in this process")
        state = ("not fitted" if self._shards is None else
                 f"{len(self._symbols)} symbols, {self.bars} bars, {len(self)} windows in {self.shards} shards{where}")
        return (f"UniverseIndex([{feats}], window={self._window}, normalize={self._normalize!r}, "
                f"metric={self._metric!r}; {state})")

    def __reduce__(self) -> Any:
        raise TypeError("cannot pickle a UniverseIndex; use save() and UniverseIndex.load()")

    # ---- building ------------------------------------------------------------------

    def fit(self, data: Any, *, client: Any = None, shards: int | None = None, progress: bool = True,
            time_unit: str | None = None, retries: int = 2) -> UniverseIndex:
        """Indexes every window of every symbol, replacing what the index
        held (labels included); returns ``self``.

        ``data``: a mapping symbol -> bars, a long DataFrame with a
        ``symbol`` column, or a Parquet dataset path partitioned by symbol.
        Each symbol's bars are read and checked as ``AnalogIndex.fit`` reads
        them (errors name the symbol). ``shards``: how many groups the
        symbols are split into (default: one in this process, two per worker
        thread on a cluster); the results do not depend on it.

        ``client``: a ``dask.distributed.Client``. Each shard is built by a
        task on a worker (reading its own Parquet files; other data is
        scattered to the workers first) and kept there; a task that fails or
        whose worker dies is run again (``retries``, and Dask's own
        rescheduling), giving the same shard. If a shard cannot be built,
        ``fit`` raises and the index keeps what it held before.

        ``progress``: a progress bar over the symbols (when tqdm is installed).
        """
        sources = sources_of(data)
        sizes = {s: _size_of(src) for s, src in sources.items()}
        if client is None:
            count = 1 if shards is None else _whole(shards, "shards", 1)
        else:
            threads = sum(client.nthreads().values()) if hasattr(client, "nthreads") else 1
            count = 2 * max(1, threads) if shards is None else _whole(shards, "shards", 1)
        groups = split_into_shards(sizes, count)
        spec = self.spec
        bar = _progress(len(sources), progress, "fit")
        try:
            if client is None:
                runner: LocalShards | DaskShards = self._fit_here(groups, sources, time_unit, bar)
            else:
                runner = self._fit_on(client, groups, sources, time_unit, bar, retries, spec)
        finally:
            if bar is not None:
                bar.close()
        try:
            infos = runner.call("info")
            symbols, kind = self._gather_info(infos)
            stats = self._fresh_stats(runner) if self._uses_stats() else None
        except Exception:
            runner.release()
            raise
        with self._lock:
            old = self._shards
            self._shards = runner
            self._symbols = symbols
            self._kind = kind
            self._stats = stats
            self._stale = False
            self._labels = {}
        if old is not None:
            old.release()
        return self

    def _uses_stats(self) -> bool:
        return self._normalize in ("z_score", "min_max")

    def _fit_here(self, groups: list[list[str]], sources: dict[str, Any], time_unit: str | None,
                  bar: Any) -> LocalShards:
        shards = []
        for names in groups:
            shard = Shard(self.spec, self._required, self._finite_if_present)
            for i in range(0, len(names), _BATCH):
                batch = names[i : i + _BATCH]
                shard.fit({s: sources[s] for s in batch}, time_unit)
                if bar is not None:
                    bar.update(len(batch))
            shards.append(shard)
        return LocalShards(shards)

    def _fit_on(self, client: Any, groups: list[list[str]], sources: dict[str, Any], time_unit: str | None,
                bar: Any, retries: int, spec: dict[str, Any]) -> DaskShards:
        import uuid

        from distributed import as_completed

        token = uuid.uuid4().hex
        futures = []
        scattered = []
        labels = [_shard_label(i, names) for i, names in enumerate(groups)]
        try:
            for i, names in enumerate(groups):
                part = {s: sources[s] for s in names}
                # Parquet files are read by the worker; anything else is sent
                # to the workers once, not through every task.
                in_memory = {s: v for s, v in part.items() if not isinstance(v, ParquetFiles)}
                if in_memory:
                    sent = client.scatter(in_memory, hash=False)
                    scattered.extend(sent.values())
                    part = {s: sent.get(s, v) for s, v in part.items()}
                futures.append(client.submit(build, spec, self._required, self._finite_if_present, part, time_unit,
                                             key=f"tarsel-universe-build-{token}-{i}", retries=retries, pure=False))
            runner = DaskShards(client, futures, labels, retries)
            if bar is not None:
                sizes = {f.key: len(g) for f, g in zip(futures, groups)}
                for done in as_completed(futures):
                    bar.update(sizes[done.key])
            runner.wait(dict(enumerate(futures)))
            return runner
        except BaseException as e:
            client.cancel(futures + scattered)
            if isinstance(e, ShardLost):
                raise RuntimeError(f"fit failed, the index is unchanged: {e}") from e.__cause__
            raise

    def _gather_info(self, infos: list[dict[str, Any]]) -> tuple[dict[str, dict[str, Any]], TimeKind | None]:
        symbols: dict[str, dict[str, Any]] = {}
        kind_desc = None
        first_symbol = None
        for i, info in enumerate(infos):
            if info["kind"] is not None:
                some = next(iter(info["symbols"]))
                if kind_desc is None:
                    kind_desc, first_symbol = info["kind"], some
                elif info["kind"] != kind_desc:
                    raise ValueError(
                        f"symbol {some!r} has times of another kind ({info['kind']}) than symbol {first_symbol!r} "
                        f"({kind_desc}); give every symbol the same kind of times"
                    )
            for name, s in info["symbols"].items():
                symbols[name] = {**s, "shard": i}
        return symbols, None if kind_desc is None else TimeKind.from_description(kind_desc)

    def _fresh_stats(self, runner: LocalShards | DaskShards) -> np.ndarray:
        """The universe's statistics in two exact rounds, set on every shard."""
        round_one = runner.call("sums")
        mean = universe_mean(round_one)
        round_two = runner.call("square_sums", mean)
        stats = universe_stats(round_one, round_two, mean)
        runner.change("set_stats", stats)
        self._probe.set_stats(stats.reshape(-1))
        return stats

    def _fitted(self) -> LocalShards | DaskShards:
        if self._shards is None:
            raise ValueError("the index is empty: call fit(data) first")
        return self._shards

    def _shard_of(self, symbol: Any) -> int:
        info = self._symbols.get(symbol) if isinstance(symbol, str) else None
        if info is None:
            near = difflib.get_close_matches(str(symbol), list(self._symbols), n=3, cutoff=0.6)
            hint = f"; closest: {', '.join(near)}" if near else ""
            raise KeyError(f"no symbol {symbol!r} in the index{hint}")
        return int(info["shard"])

    def _refresh(self) -> None:
        if self._stale and self._shards is not None:
            self._stats = self._fresh_stats(self._shards)
            self._stale = False

    def append(self, data: Any, *, time_unit: str | None = None) -> UniverseIndex:
        """Adds newer bars for any symbols (data as for ``fit``); a symbol
        not yet held is added. Each symbol's indicators carry on from their
        state. A bar not newer than its symbol's last raises ``ValueError``
        and nothing is appended. Under z_score or min_max the universe's
        statistics move; the next search brings them up to date."""
        sources = sources_of(data)
        with self._lock:
            runner = self._fitted()
            kind = self._kind
            by_shard: dict[int, dict[str, Any]] = {}
            loads = {i: 0 for i in range(len(runner))}
            for name, info in self._symbols.items():
                loads[int(info["shard"])] += int(info["bars"])
            for name, src in sources.items():
                bars = read_symbol(name, src, self._required, self._finite_if_present, time_unit, kind)
                if name in self._symbols:
                    check_increasing(bars.ticks, bars.kind, f"symbol {name!r}", after=self._symbols[name]["last"])
                    target = int(self._symbols[name]["shard"])
                else:
                    if kind is None:
                        kind = bars.kind
                    # A new symbol joins the lightest shard.
                    target = min(loads, key=lambda i: (loads[i], i))
                loads[target] += len(bars)
                by_shard.setdefault(target, {})[name] = bars
            if not by_shard:
                return self
            only = sorted(by_shard)
            try:
                runner.change_each("append", [(by_shard[i],) for i in only], only)
            except BaseException:
                # Interrupted part way (Ctrl-C): each symbol was appended
                # whole or not at all; learn which, then let it propagate.
                if not runner.distributed:
                    self._learn_appended(runner, only, kind)
                raise
            self._learn_appended(runner, only, kind)
        return self

    def _learn_appended(self, runner: LocalShards | DaskShards, only: list[int], kind: TimeKind | None) -> None:
        for i, info in zip(only, runner.call("info", only=only)):
            for name, s in info["symbols"].items():
                self._symbols[name] = {**s, "shard": i}
        if self._kind is None:
            self._kind = kind
        if self._uses_stats():
            self._stale = True

    # ---- labels --------------------------------------------------------------------

    def label(self, symbol: str, times: Any, labels: Any) -> UniverseIndex:
        """Attaches labels to the windows of ``symbol`` ending at ``times``
        (a time or a sequence; ``labels`` a text or one per time; ``None``
        removes a label). A time at which no window of the symbol ends raises
        ``KeyError`` and nothing is labelled."""
        with self._lock:
            runner = self._fitted()
            shard = self._shard_of(symbol)
            kind = self._kind or TimeKind(False)
            many = not isinstance(times, (str, bytes)) and isinstance(times, Iterable) and not _is_scalar_time(times)
            times_list = list(times) if many else [times]
            if isinstance(labels, str) or labels is None or not isinstance(labels, Iterable):
                texts = [labels] * len(times_list)
            else:
                texts = list(labels)
                if len(texts) != len(times_list):
                    raise ValueError(f"{len(times_list)} times but {len(texts)} labels")
            ticks = np.array([to_tick(t, kind, "label time") for t in times_list], dtype=np.int64)
            ends = runner.call("ending_at", symbol, ticks, only=[shard])[0]
            for t, e in zip(times_list, ends):
                if e < 0:
                    raise KeyError(f"no stored window of {symbol!r} ends at {t!r}")
            mine = self._labels.setdefault(symbol, {})
            for e, text in zip(ends, texts):
                if text is None:
                    mine.pop(int(e), None)
                else:
                    mine[int(e)] = str(text)
        return self

    # ---- search --------------------------------------------------------------------

    def search(
        self,
        recent: Any = None,
        symbol: str | None = None,
        k: int = 10,
        exclude: int | None = None,
        horizons: Any = (5, 10, 20),
        before: Any = None,
        exclude_concurrent: bool = True,
        at: Any = None,
        price: str = "close",
        *,
        time_unit: str | None = None,
    ) -> UniverseResult:
        """The ``k`` windows across the universe most like the query, best
        first, as distinct episodes, with the returns that followed them.

        The query: ``symbol``'s stored last window (or the one ending at
        ``at``), or with ``recent`` the fingerprint of those bars' last
        window, its indicators started cold (``symbol`` then names whose
        bars they are, for the exclusion). Filters, as in
        ``AnalogIndex.search``: ``before`` keeps windows whose horizons all
        end by then; ``exclude`` (default max(window, max(horizons))) applies
        within a symbol: a window ending fewer than ``exclude`` bars from a
        better match of the same symbol is dropped, and so is every window of
        the query's own symbol ending after the bar ``exclude`` bars before
        the query's last. ``exclude_concurrent`` also drops other symbols'
        windows that overlap the query's time span (co-movement, not
        history). Ties rank by end time, then symbol name, then position.
        """
        k = _whole(k, "k", 1)
        horizons = _horizons(horizons)
        longest = max(horizons, default=0)
        exclude = max(self._window, longest) if exclude is None else _whole(exclude, "exclude", 0)
        if recent is None and symbol is None:
            raise ValueError("give symbol= (its last stored window is the query) or recent= (bars to query with)")
        if recent is not None and at is not None:
            raise ValueError("give recent or at, not both")
        with self._lock:
            runner = self._fitted()
            if symbol is not None:
                shard = self._shard_of(symbol)
            lacking = [n for n, s in self._symbols.items() if price not in s["columns"]]
            if lacking:
                raise ValueError(f"price {price!r} is not a column of symbol {sorted(lacking)[0]!r}")
            self._refresh()
            kind = self._kind or TimeKind(False)
            labels = {s: dict(v) for s, v in self._labels.items()}

        if recent is None:
            at_tick = None if at is None else to_tick(at, kind, "at")
            own = runner.call("own_query", symbol, at_tick, None, price, only=[shard])[0]
            values, last_pos = own["values"], own["last_pos"]
            span, path = (own["start"], own["end"]), own["path"]
        else:
            bars = read_bars(recent, self._required, time_unit=time_unit, kind=self._kind, what="recent",
                             finite_if_present=self._finite_if_present)
            need = self.bars_needed
            if len(bars) < need:
                raise ValueError(
                    f"recent has {len(bars)} bars; a query needs at least bars_needed = {need} (the longest warm-up "
                    f"of the features + window {self._window} - 1)"
                )
            values = np.empty(self._probe.dim, dtype=np.float64)
            usable, first, last = self._probe.raw_query(*bars.native_args(), values)
            if first < 0:
                raise ValueError(f"recent gives {usable} bars on which every feature has a value; a window needs "
                                 f"{self._window}: give more bars")
            self._probe.normalize(values)
            span = (int(bars.ticks[first]), int(bars.ticks[last]))
            col = bars.columns.get(price)
            path = col[first : last + 1].copy() if col is not None else np.full(last - first + 1, np.nan)
            last_pos = 0
            if symbol is not None:
                last_pos = runner.call("own_query", symbol, None, bars.ticks, price, only=[shard])[0]["last_pos"]

        before_tick = None
        if before is not None:
            if self._uses_stats():
                warnings.warn(
                    f"before= under normalize={self._normalize!r}: the statistics that rescale every window "
                    "include bars after `before`, so this search is not free of look-ahead; use 'window' or 'none'",
                    stacklevel=2,
                )
            before_tick = to_tick(before, kind, "before")
        query = {
            "values": values, "k": k, "spacing": exclude, "symbol": symbol,
            "own_last_end": last_pos - exclude if exclude > 0 else _NO_LIMIT,
            "before": before_tick, "longest": longest, "concurrent": bool(exclude_concurrent),
            "span": span, "price": price, "horizons": horizons,
        }
        answers = runner.call("search", query)
        hits = _merge(answers, k)
        eligible = [a["eligible"] for a in answers]

        def history() -> list[np.ndarray]:
            parts = runner.call_each("history_returns", [(e, horizons, price) for e in eligible],
                                     list(range(len(eligible))))
            return [np.sort(np.concatenate([p[c] for p in parts])) for c in range(len(horizons))]

        return UniverseResult(
            kind=kind, price=price, horizons=horizons, hits=hits,
            labels=[labels.get(s, {}).get(int(e)) for s, e in zip(hits["symbol"], hits["end_pos"])],
            query={"symbol": symbol, "start": span[0], "end": span[1], "path": path},
            history=history,
        )

    # ---- persistence ---------------------------------------------------------------

    def save(self, path: Any) -> None:
        """Writes the index to the directory ``path``: one directory per
        shard (``.npy`` files per symbol: bars, feature rows, fingerprints)
        and a versioned manifest (no pickle), written last. On a cluster each
        worker writes its own shards, so ``path`` must be reachable from
        every worker."""
        import json
        import os
        from pathlib import Path

        from . import __version__

        with self._lock:
            runner = self._fitted()
            self._refresh()
            directory = Path(path).resolve()
            directory.mkdir(parents=True, exist_ok=True)
            (directory / "universe.json").unlink(missing_ok=True)
            dirs = [f"shard-{i:04d}" for i in range(len(runner))]
            runner.call_each("save", [(str(directory / d),) for d in dirs], list(range(len(runner))))
            manifest = {
                "format": FORMAT,
                "version": VERSION,
                "library": __version__,
                "spec": self.spec,
                "time": None if self._kind is None else self._kind.describe(),
                "shards": dirs,
                "labels": {s: [[int(e), t] for e, t in sorted(v.items())] for s, v in self._labels.items() if v},
            }
            tmp = directory / "universe.json.tmp"
            tmp.write_text(json.dumps(manifest, indent=1))
            os.replace(tmp, directory / "universe.json")

    @classmethod
    def load(cls, path: Any, *, client: Any = None, retries: int = 2) -> UniverseIndex:
        """An index written by ``save``; fingerprints are memory-mapped and
        searches give the same results to the last bit. With ``client`` each
        shard is loaded on a worker (from the same path) and kept there."""
        import json
        from pathlib import Path

        directory = Path(path).resolve()
        try:
            manifest = json.loads((directory / "universe.json").read_text())
        except FileNotFoundError:
            raise ValueError(f"{directory} holds no saved UniverseIndex (universe.json is missing)") from None
        if manifest.get("format") != FORMAT:
            raise ValueError(f"{directory / 'universe.json'} is not a UniverseIndex manifest")
        if manifest.get("version") != VERSION:
            raise ValueError(f"{directory} was saved in format version {manifest.get('version')}; this library "
                             f"reads version {VERSION}")
        spec = manifest["spec"]
        index = cls(spec["features"], spec["window"], spec["normalize"], spec["metric"])
        dirs = [str(directory / d) for d in manifest["shards"]]
        if client is None:
            runner: LocalShards | DaskShards = LocalShards([Shard.load(d) for d in dirs])
        else:
            import uuid

            token = uuid.uuid4().hex
            futures = [client.submit(Shard.load, d, key=f"tarsel-universe-load-{token}-{i}", retries=retries,
                                     pure=False) for i, d in enumerate(dirs)]
            runner = DaskShards(client, futures, [f"shard {i} ({d})" for i, d in enumerate(dirs)], retries)
            try:
                runner.wait(dict(enumerate(futures)))
            except ShardLost as e:
                runner.release()
                raise RuntimeError(f"load failed: {e}") from e.__cause__
        infos = runner.call("info")
        index._symbols, index._kind = index._gather_info(infos)
        if index._kind is None and manifest["time"] is not None:
            index._kind = TimeKind.from_description(manifest["time"])
        if index._uses_stats():
            stats = runner.call("stats", only=[0])[0]
            index._stats = stats
            index._probe.set_stats(np.ascontiguousarray(stats).reshape(-1))
        index._shards = runner
        index._labels = {s: {int(e): str(t) for e, t in items} for s, items in manifest["labels"].items()}
        return index


def _merge(answers: list[dict[str, Any]], k: int) -> dict[str, Any]:
    """The universe's best k from each shard's best k, under the full
    ranking key: similarity, end time, symbol, end position."""
    rows = []
    for a in answers:
        for j in range(len(a["symbol"])):
            key = (-_total_order(a["similarity"][j]), int(a["end"][j]), a["symbol"][j], int(a["end_pos"][j]))
            rows.append((key, a, j))
    rows.sort(key=lambda r: r[0])
    rows = rows[:k]
    out: dict[str, Any] = {}
    for name in ("symbol", "similarity", "end_pos", "start_pos", "end", "start", "returns", "windows", "forward"):
        out[name] = [r[1][name][r[2]] for r in rows]
    out["similarity"] = np.asarray(out["similarity"], dtype=np.float64)
    return out
