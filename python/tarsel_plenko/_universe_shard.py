"""One shard of a universe index: several symbols' bars and windows, where
they are built (in this process or on a Dask worker).

A shard answers the owner's few questions (exact sums for the statistics,
the query window of one of its symbols, its best matches, the returns every
eligible window saw) with plain data. Every change returns the shard and is
idempotent (bars already held are not added twice, statistics are set, not
moved), so that Dask may run a task again after a worker is lost and get the
same shard. It pickles as its state, or, unchanged since it was loaded, as
the directory it was loaded from.
"""

from __future__ import annotations

import json
import os
import threading
from pathlib import Path
from typing import Any

import numpy as np

from ._analog_result import forward_returns
from ._bars import PRICE_COLUMNS, Bars, TimeKind, ms_of
from ._features import parse_features
from ._history import History
from ._universe import UniverseCore, set_threads
from ._universe_exact import new_limbs
from ._universe_sources import read_symbol

SHARD_FORMAT = "tarsel_plenko.UniverseShard"
SHARD_VERSION = 1

_threads_lock = threading.Lock()
_threads_set = False


def size_threads_to_worker() -> None:
    """On a Dask worker, the engine scores with as many threads as the worker
    has (once per process, before any native work of this package there)."""
    global _threads_set
    if _threads_set:
        return
    with _threads_lock:
        if _threads_set:
            return
        try:
            from distributed import get_worker

            worker = get_worker()
        except (ImportError, ValueError):
            _threads_set = True
            return
        state = getattr(worker, "state", worker)
        set_threads(int(getattr(state, "nthreads", 0) or 0))
        _threads_set = True


def _native_features(spec: dict[str, Any]) -> list[Any]:
    return [f.native() for f in parse_features(spec["features"])]


class Shard:
    def __init__(self, spec: dict[str, Any], required: tuple[str, ...], finite_if_present: tuple[str, ...]) -> None:
        self.spec = spec
        self.required = required
        self.finite_if_present = finite_if_present
        self._core = UniverseCore(_native_features(spec), spec["window"], spec["normalize"], spec["metric"])
        self._names: list[str] = []
        self._ids: dict[str, int] = {}
        self._hist: list[History] = []
        self.kind: TimeKind | None = None
        self._loaded_from: str | None = None  # while unchanged since load
        self._lock = threading.RLock()

    # ---- building ------------------------------------------------------------------

    def fit(self, sources: dict[str, Any], time_unit: str | None) -> Shard:
        """Reads and fits the symbols (replacing those held)."""
        size_threads_to_worker()
        read: list[tuple[str, Bars]] = []
        for symbol, source in sources.items():
            bars = read_symbol(symbol, source, self.required, self.finite_if_present, time_unit)
            if self.kind is None:
                self.kind = bars.kind
            elif bars.kind.describe() != self.kind.describe():
                first = next(iter(self._names), read[0][0] if read else symbol)
                raise ValueError(
                    f"symbol {symbol!r} has times of another kind ({bars.kind.describe()}) than symbol {first!r} "
                    f"({self.kind.describe()}); give every symbol the same kind of times"
                )
            read.append((symbol, bars))
        return self.fit_bars(dict(read))

    def fit_bars(self, read: dict[str, Bars]) -> Shard:
        """Fits symbols from bars already read (replacing those held)."""
        with self._lock:
            items = []
            next_id = len(self._names)
            for symbol, bars in read.items():
                sid = self._ids.get(symbol)
                if sid is None:
                    sid = next_id
                    next_id += 1
                items.append((symbol, sid, bars))
            self._core.fit([(sid, bars.ticks, *bars.native_args()) for _, sid, bars in items])
            for symbol, sid, bars in items:
                history = History.of(bars)
                if sid == len(self._names):
                    self._names.append(symbol)
                    self._ids[symbol] = sid
                    self._hist.append(history)
                else:
                    self._hist[sid] = history
            self._loaded_from = None
        return self

    def append(self, bars_by_symbol: dict[str, Bars]) -> Shard:
        """Newer bars per symbol; bars not newer than a symbol's last are
        taken as already held (a task run again adds nothing twice). Symbols
        not held are fitted."""
        size_threads_to_worker()
        with self._lock:
            new = {}
            for symbol, bars in bars_by_symbol.items():
                sid = self._ids.get(symbol)
                if sid is None:
                    new[symbol] = bars
                    continue
                h = self._hist[sid]
                last = h.last_tick()
                keep = bars.ticks > last if last is not None else np.ones(len(bars), dtype=bool)
                if not keep.any():
                    continue
                fresh = Bars(bars.ticks[keep], bars.ms[keep], {c: v[keep] for c, v in bars.columns.items()}, bars.kind)
                self._replay(sid)
                self._core.append(sid, fresh.ticks, *fresh.native_args())
                h.extend(fresh)
                self._loaded_from = None
            if new:
                if self.kind is None:
                    self.kind = next(iter(new.values())).kind
                self.fit_bars(dict(sorted(new.items())))
        return self

    def _replay(self, sid: int) -> None:
        if self._core.needs_replay(sid):
            h = self._hist[sid]
            self._core.replay(sid, ms_of(h.ticks, h.kind), *_price_args(h))

    # ---- statistics ----------------------------------------------------------------

    def sums(self) -> dict[str, Any]:
        size_threads_to_worker()
        dim = self._core.dim
        limbs, specials = new_limbs(dim)
        lo = np.empty(dim)
        hi = np.empty(dim)
        windows = self._core.sums(limbs, specials, lo, hi)
        return {"windows": windows, "limbs": limbs, "specials": specials, "min": lo, "max": hi}

    def square_sums(self, mean: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
        size_threads_to_worker()
        limbs, specials = new_limbs(self._core.dim)
        self._core.square_sums(np.ascontiguousarray(mean, dtype=np.float64), limbs, specials)
        return limbs, specials

    def set_stats(self, stats: np.ndarray) -> Shard:
        size_threads_to_worker()
        with self._lock:
            current = self.stats()
            if self._core.stale or current.tobytes() != np.ascontiguousarray(stats).tobytes():
                self._core.set_stats(np.ascontiguousarray(stats, dtype=np.float64).reshape(-1))
                self._loaded_from = None
        return self

    def stats(self) -> np.ndarray:
        dim = self._core.dim
        n = dim if self.spec["normalize"] in ("z_score", "min_max") else 0
        out = np.empty(n * 4, dtype=np.float64)
        self._core.stats(out)
        return out.reshape(n, 4)

    # ---- what it holds -------------------------------------------------------------

    def info(self) -> dict[str, Any]:
        """Per symbol: bars, windows, first and last time, price columns."""
        symbols = {}
        for sid, name in enumerate(self._names):
            rows, windows, bars = self._core.sizes(sid)
            h = self._hist[sid]
            symbols[name] = {
                "bars": bars,
                "windows": windows,
                "first": int(h.ticks[0]) if h.n else None,
                "last": h.last_tick(),
                "columns": h.names,
            }
        return {"kind": None if self.kind is None else self.kind.describe(), "symbols": symbols,
                "bytes": self.nbytes()}

    def nbytes(self) -> int:
        """Memory the shard's arrays take (bars, rows, fingerprints, norms)."""
        total = 0
        dim = self._core.dim
        for sid, h in enumerate(self._hist):
            rows, windows, bars = self._core.sizes(sid)
            total += bars * 8 * (2 + len(h.names)) + rows * 8 * (self._core.width + 1) + windows * 8 * (dim + 1)
        return total

    def __sizeof__(self) -> int:  # what Dask counts for placement and spilling
        return self.nbytes()

    def ending_at(self, symbol: str, ticks: np.ndarray) -> np.ndarray:
        """The end position of the window ending at each time; -1 where none."""
        sid = self._ids[symbol]
        h = self._hist[sid]
        pos = np.searchsorted(h.ticks, ticks)
        exact = (pos < h.n) & (h.ticks[np.minimum(pos, max(h.n - 1, 0))] == ticks) if h.n else np.zeros(len(ticks), bool)
        positions = np.where(exact, pos, -1).astype(np.int64)
        windows = np.empty(len(ticks), dtype=np.int64)
        self._core.ending_at(sid, positions, windows)
        return np.where(windows >= 0, positions, -1)

    def bars_and_windows(self, symbol: str, price: str) -> dict[str, np.ndarray]:
        """A symbol's bar times, ``price`` column (NaN if it has none) and
        the first and last bar position of every window, oldest first (what
        a walk-forward over the universe needs to know beside the searches)."""
        sid = self._ids[symbol]
        h = self._hist[sid]
        _, windows, _ = self._core.sizes(sid)
        ends = np.empty(windows, dtype=np.int64)
        starts = np.empty(windows, dtype=np.int64)
        if windows:
            self._core.end_positions(sid, ends, starts)
        col = h.column(price).copy() if price in h.names else np.full(h.n, np.nan)
        return {"ticks": h.ticks.copy(), "price": col, "ends": ends, "starts": starts}

    def own_query(self, symbol: str, at: int | None, recent_ticks: np.ndarray | None, price: str) -> dict[str, Any]:
        """The query's place in its own symbol: with `recent_ticks`, where
        its last bar falls; otherwise the stored window ending at `at` (or
        the last one), its values and prices."""
        sid = self._ids[symbol]
        h = self._hist[sid]
        if recent_ticks is not None:
            t_last = int(recent_ticks[-1])
            newer = int(np.count_nonzero(recent_ticks > h.ticks[-1])) if h.n else len(recent_ticks)
            behind = int(np.searchsorted(h.ticks, t_last, side="right"))
            return {"last_pos": h.n - 1 + newer if newer else behind - 1}
        rows, windows, bars = self._core.sizes(sid)
        if windows == 0:
            raise ValueError(
                f"symbol {symbol!r} holds no window: its {bars} bars give none of {self.spec['window']} bars with "
                f"every feature warmed up (bars_needed = {self._core.bars_needed})"
            )
        if at is None:
            n = windows - 1
        else:
            found = self.ending_at(symbol, np.array([at], dtype=np.int64))
            if found[0] < 0:
                raise KeyError(f"no stored window of {symbol!r} ends at that time")
            out = np.empty(1, dtype=np.int64)
            self._core.ending_at(sid, found, out)
            n = int(out[0])
        ends = np.empty(n + 1, dtype=np.int64)
        starts = np.empty(n + 1, dtype=np.int64)
        self._core.end_positions(sid, ends, starts)
        end_pos, start_pos = int(ends[n]), int(starts[n])
        values = np.empty(self._core.dim, dtype=np.float64)
        self._core.fingerprint(sid, n, values)
        col = h.column(price) if price in h.names else np.full(h.n, np.nan)
        return {"values": values, "last_pos": end_pos, "end": int(h.ticks[end_pos]), "start": int(h.ticks[start_pos]),
                "path": col[start_pos : end_pos + 1].copy()}

    # ---- search --------------------------------------------------------------------

    def search(self, q: dict[str, Any]) -> dict[str, Any]:
        """The shard's best q["k"] distinct episodes with their returns and
        paths, and each symbol's eligible windows (for the summary)."""
        size_threads_to_worker()
        k = int(q["k"])
        n_sym = len(self._names)
        order = sorted(range(n_sym), key=self._names.__getitem__)
        ranks = np.empty(n_sym, dtype=np.int64)
        ranks[order] = np.arange(n_sym, dtype=np.int64)
        own = self._ids.get(q["symbol"], -1) if q["symbol"] is not None else -1
        outs = [np.empty(k, dtype=np.int64), np.empty(k, dtype=np.int64), np.empty(k, dtype=np.float64)]
        outs += [np.empty(k, dtype=np.int64) for _ in range(4)]
        eligible = np.empty(n_sym * 3, dtype=np.int64)
        found = self._core.search(
            np.ascontiguousarray(q["values"], dtype=np.float64), k, q["spacing"], ranks, own, q["own_last_end"],
            q["before"], q["longest"], q["concurrent"], q["span"][0], q["span"][1], *outs, eligible,
        )
        sym, win, sim, end, start, end_t, start_t = (o[:found] for o in outs)
        price, horizons = q["price"], q["horizons"]
        longest = max(horizons, default=0)
        returns = np.empty((found, len(horizons)))
        windows, forward = [], []
        for i in range(found):
            h = self._hist[int(sym[i])]
            col = h.column(price)
            e = np.array([end[i]], dtype=np.int64)
            for c, hz in enumerate(horizons):
                returns[i, c] = forward_returns(col, e, hz)[0]
            windows.append(col[start[i] : end[i] + 1].copy())
            forward.append(col[end[i] : end[i] + longest + 1].copy())
        return {
            "symbol": [self._names[int(s)] for s in sym],
            "similarity": sim.copy(),
            "end_pos": end.copy(),
            "start_pos": start.copy(),
            "end": end_t.copy(),
            "start": start_t.copy(),
            "returns": returns,
            "windows": windows,
            "forward": forward,
            "eligible": {self._names[i]: tuple(int(x) for x in eligible[3 * i : 3 * i + 3]) for i in range(n_sym)},
        }

    def history_returns(self, eligible: dict[str, tuple[int, int, int]], horizons: tuple[int, ...],
                        price: str) -> list[np.ndarray]:
        """Per horizon, the sorted returns of every eligible window (NaN
        left out)."""
        per: list[list[np.ndarray]] = [[] for _ in horizons]
        for name, (upto, lo, hi) in eligible.items():
            sid = self._ids[name]
            ends = np.empty(upto, dtype=np.int64)
            starts = np.empty(upto, dtype=np.int64)
            self._core.end_positions(sid, ends, starts)
            if hi > lo:
                ends = np.concatenate([ends[:lo], ends[hi:]])
            col = self._hist[sid].column(price)
            for c, hz in enumerate(horizons):
                per[c].append(forward_returns(col, ends, hz))
        out = []
        for parts in per:
            r = np.concatenate(parts) if parts else np.empty(0)
            out.append(np.sort(r[~np.isnan(r)]))
        return out

    # ---- persistence ---------------------------------------------------------------

    def save(self, path: str) -> str:
        """Writes the shard to the directory `path` (on the machine the shard
        is on): one set of .npy files per symbol and a manifest, written last."""
        from . import __version__

        directory = Path(path)
        directory.mkdir(parents=True, exist_ok=True)
        (directory / "manifest.json").unlink(missing_ok=True)
        with self._lock:
            symbols = []
            for sid, name in enumerate(self._names):
                rows, windows, bars = self._core.sizes(sid)
                h = self._hist[sid]
                width, dim = self._core.width, self._core.dim
                cols = np.empty(rows * width)
                pos = np.empty(rows, dtype=np.int64)
                norms = np.empty(windows if self.spec["metric"] == "cosine" else 0)
                fps = np.empty(windows * dim)
                self._core.export(sid, cols, pos, norms, fps)
                sub = directory / f"s{sid:06d}"
                sub.mkdir(exist_ok=True)
                np.save(sub / "times.npy", h.ticks, allow_pickle=False)
                for c in h.names:
                    np.save(sub / f"{c}.npy", h.column(c), allow_pickle=False)
                np.save(sub / "rows.npy", cols.reshape(width, rows), allow_pickle=False)
                np.save(sub / "positions.npy", pos, allow_pickle=False)
                np.save(sub / "norms.npy", norms, allow_pickle=False)
                np.save(sub / "fingerprints.npy", fps.reshape(windows, dim), allow_pickle=False)
                symbols.append({"symbol": name, "dir": sub.name, "columns": list(h.names), "bars": bars,
                                "rows": rows, "windows": windows})
            np.save(directory / "stats.npy", self.stats(), allow_pickle=False)
            manifest = {
                "format": SHARD_FORMAT,
                "version": SHARD_VERSION,
                "library": __version__,
                "spec": self.spec,
                "required": list(self.required),
                "finite_if_present": list(self.finite_if_present),
                "time": None if self.kind is None else self.kind.describe(),
                "symbols": symbols,
            }
            tmp = directory / "manifest.json.tmp"
            tmp.write_text(json.dumps(manifest, indent=1))
            os.replace(tmp, directory / "manifest.json")
        return str(directory)

    @classmethod
    def load(cls, path: str) -> Shard:
        """A shard written by save(); fingerprints memory-mapped read-only."""
        size_threads_to_worker()
        directory = Path(path)
        try:
            manifest = json.loads((directory / "manifest.json").read_text())
        except FileNotFoundError:
            raise ValueError(f"{directory} holds no saved universe shard (manifest.json is missing)") from None
        if manifest.get("format") != SHARD_FORMAT:
            raise ValueError(f"{directory / 'manifest.json'} is not a universe shard manifest")
        if manifest.get("version") != SHARD_VERSION:
            raise ValueError(f"{directory} was saved in shard format version {manifest.get('version')}; this "
                             f"library reads version {SHARD_VERSION}")
        shard = cls(manifest["spec"], tuple(manifest["required"]), tuple(manifest["finite_if_present"]))
        shard.kind = None if manifest["time"] is None else TimeKind.from_description(manifest["time"])
        for sid, entry in enumerate(manifest["symbols"]):
            sub = directory / entry["dir"]
            ticks = _load(sub, "times")
            cols = {c: _load(sub, c) for c in entry["columns"] if c in PRICE_COLUMNS}
            history = History(ticks, cols, shard.kind)
            fps = _load(sub, "fingerprints", mmap=int(entry["windows"]) > 0)
            shard._core.restore(
                sid, np.ascontiguousarray(ticks, dtype=np.int64),
                np.ascontiguousarray(_load(sub, "rows"), dtype=np.float64).reshape(-1),
                np.ascontiguousarray(_load(sub, "positions"), dtype=np.int64),
                np.ascontiguousarray(_load(sub, "norms"), dtype=np.float64),
                fps.reshape(-1),
            )
            shard._names.append(entry["symbol"])
            shard._ids[entry["symbol"]] = sid
            shard._hist.append(history)
        shard._core.restore_stats(np.ascontiguousarray(_load(directory, "stats"), dtype=np.float64).reshape(-1))
        shard._loaded_from = str(directory.resolve())
        return shard

    def __reduce__(self) -> Any:
        # Unchanged since loaded: the directory is the shard (mapped again
        # wherever it lands). Otherwise its state, as arrays.
        if self._loaded_from is not None:
            return (Shard.load, (self._loaded_from,))
        return (_from_state, (self._state(),))

    def _state(self) -> dict[str, Any]:
        with self._lock:
            symbols = []
            for sid, name in enumerate(self._names):
                rows, windows, bars = self._core.sizes(sid)
                cols = np.empty(rows * self._core.width)
                pos = np.empty(rows, dtype=np.int64)
                norms = np.empty(windows if self.spec["metric"] == "cosine" else 0)
                fps = np.empty(windows * self._core.dim)
                if not self._core.stale:
                    self._core.export(sid, cols, pos, norms, fps)
                    stale = False
                else:
                    stale = True
                h = self._hist[sid]
                symbols.append({"symbol": name, "ticks": h.ticks.copy(),
                                "columns": {c: h.column(c).copy() for c in h.names},
                                "rows": cols, "positions": pos, "norms": norms, "fingerprints": fps, "stale": stale})
            return {"spec": self.spec, "required": self.required, "finite_if_present": self.finite_if_present,
                    "kind": None if self.kind is None else self.kind.describe(), "symbols": symbols,
                    "stats": self.stats(), "stale": self._core.stale}


def _from_state(state: dict[str, Any]) -> Shard:
    shard = Shard(state["spec"], tuple(state["required"]), tuple(state["finite_if_present"]))
    shard.kind = None if state["kind"] is None else TimeKind.from_description(state["kind"])
    if state["stale"]:
        # Windows not yet cut with the universe's statistics: fitted again
        # from the bars (the owner sets the statistics next).
        kind = shard.kind
        shard.fit_bars({s["symbol"]: Bars(s["ticks"], ms_of(s["ticks"], kind), s["columns"], kind)
                        for s in state["symbols"]})
        return shard
    for sid, s in enumerate(state["symbols"]):
        shard._core.restore(sid, s["ticks"], s["rows"], s["positions"], s["norms"], s["fingerprints"])
        shard._names.append(s["symbol"])
        shard._ids[s["symbol"]] = sid
        shard._hist.append(History(s["ticks"], s["columns"], shard.kind))
    shard._core.restore_stats(np.ascontiguousarray(state["stats"], dtype=np.float64).reshape(-1))
    return shard


def _load(directory: Path, name: str, mmap: bool = False) -> np.ndarray:
    file = directory / f"{name}.npy"
    if not file.exists():
        raise ValueError(f"{directory} is not a complete saved universe shard: {file.name} is missing")
    return np.load(file, mmap_mode="r" if mmap else None, allow_pickle=False)


def _price_args(h: History) -> tuple[Any, ...]:
    close = h.column("close")
    cols = h.names
    return (
        h.column("open") if "open" in cols else close,
        h.column("high") if "high" in cols else close,
        h.column("low") if "low" in cols else close,
        close,
        h.column("volume") if "volume" in cols else None,
    )


# ---- the tasks a Dask worker runs (module functions, so they pickle by name) ---------


def build(spec: dict[str, Any], required: tuple[str, ...], finite_if_present: tuple[str, ...],
          sources: dict[str, Any], time_unit: str | None) -> Shard:
    return Shard(spec, required, finite_if_present).fit(sources, time_unit)


def call(shard: Shard, method: str, *args: Any) -> Any:
    return getattr(shard, method)(*args)


def change(shard: Shard, method: str, *args: Any) -> Shard:
    getattr(shard, method)(*args)
    return shard
