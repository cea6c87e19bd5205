"""The walk-forward of a skill report over several symbols.

The evaluation times run over the union of the symbols' bar times. At each
one, every symbol whose window ends there is a query (a row), answered by
the windows of every symbol whose horizons ended by then: exactly what a
``UniverseIndex`` fitted on the bars up to that time and searched with
``symbol=`` and ``before=`` gives. One universe index is fitted on all the
bars: under normalization none or window a fingerprint depends only on the
bars up to its window's end, so each search limited by ``before`` sees the
fingerprints the truncated index would hold, bit for bit.

Which windows a query may see is also worked out here, from the windows'
bar positions alone (the same rules as the shard's), for the random
baseline's draws and the ``eligible`` column.
"""

from __future__ import annotations

from dataclasses import dataclass
from typing import Any

import numpy as np

from ._skill_walk import NO_WINDOW, OK, TOO_FEW, Walk
from .analog import _NO_LIMIT


@dataclass
class Symbol:
    """What the walk needs of one symbol: bar times, prices, and the first
    and last bar of each window (oldest first)."""

    name: str
    ticks: np.ndarray
    prices: np.ndarray
    ends: np.ndarray
    starts: np.ndarray

    @property
    def n(self) -> int:
        return int(self.ticks.shape[0])

    def last_bar_by(self, tick: np.ndarray) -> np.ndarray:
        """Position of the last bar at or before each time (-1 if none)."""
        return np.searchsorted(self.ticks, tick, side="right").astype(np.int64) - 1


@dataclass
class Pools:
    """Per row and symbol, the windows a query may see: the first ``upto``
    windows less those in [lo, hi) (other symbols' windows overlapping the
    query in time, when concurrent ones are left out)."""

    upto: np.ndarray  # int64 (rows, symbols)
    lo: np.ndarray
    hi: np.ndarray

    @property
    def sizes(self) -> np.ndarray:
        return self.upto - (self.hi - self.lo)

    def draw(self, rng: np.random.Generator, row: int, k: int, symbols: list[Symbol]) -> tuple[np.ndarray, np.ndarray]:
        """k distinct windows drawn uniformly from the row's pool (symbols in
        name order, each one's windows oldest first): their symbols and end
        positions. With one symbol this is the one-history draw, bit for bit."""
        sizes = self.sizes[row]
        pick = rng.choice(int(sizes.sum()), size=k, replace=False)
        bounds = np.cumsum(sizes)
        which = np.searchsorted(bounds, pick, side="right")
        local = pick - (bounds[which] - sizes[which])
        local = np.where(local >= self.lo[row, which], local + (self.hi[row, which] - self.lo[row, which]), local)
        ends = np.array([symbols[s].ends[j] for s, j in zip(which, local)], dtype=np.int64)
        return which.astype(np.int64), ends


def pools_at(symbols: list[Symbol], query: np.ndarray, pos: np.ndarray, tick: np.ndarray, span_start: np.ndarray,
             exclude: int, longest: int, concurrent: bool) -> Pools:
    """The windows each row (symbol ``query``, its bar ``pos`` at time
    ``tick``, its window starting at time ``span_start``) may see, by the
    search's rules: windows whose horizons end by the row's time; of the
    query's own symbol only those ending at least ``exclude`` bars before
    it; with ``concurrent``, other symbols' windows overlapping the query's
    window in time left out."""
    rows, count = query.shape[0], len(symbols)
    upto = np.zeros((rows, count), dtype=np.int64)
    lo = np.zeros((rows, count), dtype=np.int64)
    hi = np.zeros((rows, count), dtype=np.int64)
    for j, s in enumerate(symbols):
        limit = s.last_bar_by(tick) - longest
        own = query == j
        if exclude > 0:
            limit = np.where(own, np.minimum(limit, pos - exclude), limit)
        upto[:, j] = np.searchsorted(s.ends, limit, side="right")
        if concurrent and s.ends.size:
            end_ticks = s.ticks[s.ends]
            start_ticks = s.ticks[s.starts]
            first = np.minimum(np.searchsorted(end_ticks, span_start, side="left"), upto[:, j])
            past = np.maximum(np.minimum(np.searchsorted(start_ticks, tick, side="right"), upto[:, j]), first)
            lo[:, j] = np.where(own, 0, first)
            hi[:, j] = np.where(own, 0, past)
    return Pools(upto, lo, hi)


@dataclass
class Rows:
    """One row per (evaluation time, symbol with a bar then), times
    ascending, symbols in name order within a time."""

    time: np.ndarray  # int64: index into the evaluation times
    symbol: np.ndarray  # int64: index into the symbols
    pos: np.ndarray  # int64: the bar position in the symbol
    window: np.ndarray  # int64: the window ending there, -1 if none


def rows_at(symbols: list[Symbol], ticks: np.ndarray) -> Rows:
    parts = []
    for j, s in enumerate(symbols):
        at = np.searchsorted(s.ticks, ticks)
        bar = (at < s.n) & (s.ticks[np.minimum(at, max(s.n - 1, 0))] == ticks) if s.n else np.zeros(ticks.shape, bool)
        t = np.flatnonzero(bar)
        p = at[t].astype(np.int64)
        w = np.searchsorted(s.ends, p)
        has = (w < s.ends.size) & (s.ends[np.minimum(w, max(s.ends.size - 1, 0))] == p) if s.ends.size else \
            np.zeros(p.shape, bool)
        parts.append((t, np.full(t.shape, j, dtype=np.int64), p, np.where(has, w, -1)))
    time = np.concatenate([p[0] for p in parts]).astype(np.int64)
    order = np.lexsort((np.concatenate([p[1] for p in parts]), time))
    return Rows(time[order], np.concatenate([p[1] for p in parts])[order], np.concatenate([p[2] for p in parts])[order],
                np.concatenate([p[3] for p in parts])[order].astype(np.int64))


def span_starts(symbols: list[Symbol], rows: Rows) -> np.ndarray:
    """The time of the first bar of each row's query window (0 without one)."""
    out = np.zeros(rows.pos.shape[0], dtype=np.int64)
    has = rows.window >= 0
    for j, s in enumerate(symbols):
        mine = has & (rows.symbol == j)
        out[mine] = s.ticks[s.starts[rows.window[mine]]]
    return out


def default_start(symbols: list[Symbol], union: np.ndarray, k: int, exclude: int, longest: int,
                  concurrent: bool) -> int | None:
    """The first time (index into ``union``) at which some symbol's window
    ends with at least 50·k windows eligible to answer it; None when there is
    none. Looked for a stretch of times at a time, so that a late start
    costs no more than the times before it."""
    stretch = 256
    for lo in range(0, union.shape[0], stretch):
        ticks = union[lo : lo + stretch]
        rows = rows_at(symbols, ticks)
        pools = pools_at(symbols, rows.symbol, rows.pos, ticks[rows.time], span_starts(symbols, rows), exclude,
                         longest, concurrent)
        enough = np.flatnonzero((rows.window >= 0) & (pools.sizes.sum(axis=1) >= 50 * k))
        if enough.size:
            return lo + int(rows.time[enough[0]])
    return None


def walk_universe(index: Any, symbols: list[Symbol], union: np.ndarray, rows: Rows, k: int, exclude: int,
                  hs: tuple[int, ...], concurrent: bool, price: str) -> tuple[Walk, np.ndarray, Pools]:
    """Searches every row with a window whose pool holds at least k windows,
    through the universe index's own search; returns the walk (rows as
    times), the analogs' symbols (rows × k, -1 past the number found) and
    the pools."""
    from .universe import _merge

    longest = max(hs)
    n = rows.time.shape[0]
    tick = union[rows.time]
    has = rows.window >= 0
    pools = pools_at(symbols, rows.symbol, rows.pos, tick, span_starts(symbols, rows), exclude, longest, concurrent)
    eligible = pools.sizes.sum(axis=1)
    ends = np.full((n, k), -1, dtype=np.int64)
    which = np.full((n, k), -1, dtype=np.int64)
    starts = np.full((n, k), -1, dtype=np.int64)
    sims = np.full((n, k), np.nan)
    found = np.zeros(n, dtype=np.int64)
    runner = index._fitted()
    ids = {s.name: j for j, s in enumerate(symbols)}
    for r in np.flatnonzero(has & (eligible >= k)):
        name = symbols[rows.symbol[r]].name
        shard = index._shard_of(name)
        own = runner.call("own_query", name, int(tick[r]), None, price, only=[shard])[0]
        query = {
            "values": own["values"], "k": k, "spacing": exclude, "symbol": name,
            "own_last_end": own["last_pos"] - exclude if exclude > 0 else _NO_LIMIT,
            "before": int(tick[r]), "longest": longest, "concurrent": concurrent,
            "span": (own["start"], own["end"]), "price": price, "horizons": hs,
        }
        hits = _merge(runner.call("search", query), k)
        m = len(hits["symbol"])
        found[r] = m
        which[r, :m] = [ids[x] for x in hits["symbol"]]
        ends[r, :m] = hits["end_pos"]
        starts[r, :m] = hits["start_pos"]
        sims[r, :m] = hits["similarity"]
    status = np.where(has, np.where(found >= k, OK, TOO_FEW), NO_WINDOW).astype(np.int8)
    walk = Walk(times=rows.pos, status=status, eligible=eligible, ends=ends, starts=starts, similarity=sims,
                found=found)
    return walk, which, pools


def returns_of(symbols: list[Symbol], which: np.ndarray, ends: np.ndarray, h: int) -> np.ndarray:
    """Forward returns over h bars of the windows (symbol ``which``, ending
    at ``ends``); NaN where -1."""
    out = np.full(ends.shape, np.nan)
    for j, s in enumerate(symbols):
        ok = (which == j) & (ends >= 0)
        e = ends[ok]
        out[ok] = s.prices[e + h] / s.prices[e] - 1.0
    return out


def is_universe(data: Any) -> bool:
    """Several symbols: a DataFrame with a ``symbol`` column, or a mapping
    whose values are bars (a mapping of arrays is one history)."""
    from collections.abc import Mapping

    from ._bars import _is_frame

    if _is_frame(data):
        return any(str(c).lower() == "symbol" for c in data.columns)
    if isinstance(data, Mapping) and len(data) > 0:
        return all(_is_frame(v) or isinstance(v, Mapping) for v in data.values())
    return False


def evaluate_universe(spec: dict[str, Any], data: Any, hs: tuple[int, ...], k: int, step: int, start: Any,
                      seed: int, exclude: int, price: str, boot: int, level: float, time_unit: str | None,
                      concurrent: bool) -> Any:
    """``evaluate`` over several symbols (see its docstring)."""
    from ._bars import ticks_to_times, to_tick
    from ._skill_forecasts import FORECASTERS, climatology, forecasters_from, momentum
    from ._skill_report import HorizonScores, SkillReport, score_horizon
    from .universe import UniverseIndex

    index: Any = UniverseIndex(spec["features"], spec["window"], spec["normalize"], spec["metric"])
    index.fit(data, progress=False, time_unit=time_unit)
    runner = index._fitted()
    symbols = []
    for name in index.symbols:
        got = runner.call("bars_and_windows", name, price, only=[index._shard_of(name)])[0]
        p = got["price"]
        bad = np.flatnonzero(~(np.isfinite(p) & (p > 0)))
        if bad.size:
            i = int(bad[0])
            what = f"has {price} = {float(p[i])!r}" if price in index._symbols[name]["columns"] else \
                f"has no column {price!r}"
            raise ValueError(f"evaluate: returns need positive finite prices; symbol {name!r} row {i} {what}")
        symbols.append(Symbol(name, got["ticks"], p, got["ends"], got["starts"]))
    kind = index._kind
    union = np.unique(np.concatenate([s.ticks for s in symbols]))
    longest, shortest = max(hs), min(hs)

    # The last time with an outcome for some symbol.
    outcome_ticks = [s.ticks[s.n - 1 - shortest] for s in symbols if s.n - 1 - shortest >= 0]
    last = int(np.searchsorted(union, max(outcome_ticks), side="right")) - 1 if outcome_ticks else -1
    if start is None:
        first = default_start(symbols, union, k, exclude, longest, concurrent)
        if first is None:
            raise ValueError(
                f"evaluate: {len(symbols)} symbols with {sum(s.n for s in symbols)} bars never give 50·k = {50 * k} "
                "eligible windows at once; lower k, or give start= to begin earlier"
            )
    else:
        first = int(np.searchsorted(union, to_tick(start, kind, "start"), side="left"))
    eval_ticks = union[np.arange(first, last + 1, step, dtype=np.int64)] if last >= first else union[:0]
    if eval_ticks.size == 0:
        raise ValueError(
            f"evaluate: no evaluation time: the first would be time {first} of the symbols' {union.size} bar times "
            f"but the last with an outcome {shortest} bars later is time {last}"
        )

    rows = rows_at(symbols, eval_ticks)
    w, which, pools = walk_universe(index, symbols, eval_ticks, rows, k, exclude, hs, concurrent, price)
    ok = w.status == OK
    rng = np.random.default_rng([seed, 1])
    random_which = np.full((rows.pos.shape[0], k), -1, dtype=np.int64)
    random_ends = np.full((rows.pos.shape[0], k), -1, dtype=np.int64)
    for r in np.flatnonzero(ok):
        random_which[r], random_ends[r] = pools.draw(rng, int(r), k, symbols)
    n_bars = np.array([s.n for s in symbols], dtype=np.int64)[rows.symbol]

    names = np.array([s.name for s in symbols], dtype=object)
    table: dict[str, Any] = {"symbol": names[rows.symbol], "position": rows.pos, "analogs": w.found,
                             "eligible": w.eligible}
    scores: dict[int, HorizonScores] = {}
    for h in hs:
        sel = np.flatnonzero(ok & (rows.pos >= h))
        t = rows.pos[sel]
        clim_prob, drift = np.empty(sel.shape[0]), np.empty(sel.shape[0])
        mom_prob, mom_ret = np.empty(sel.shape[0]), np.empty(sel.shape[0])
        for j, s in enumerate(symbols):
            mine = rows.symbol[sel] == j
            if mine.any():
                clim_prob[mine], drift[mine] = climatology(s.prices, t[mine], h)
                mom_prob[mine], mom_ret[mine] = momentum(s.prices, t[mine], h, clim_prob[mine])
        forecasters, columns = forecasters_from(
            returns_of(symbols, which[sel], w.ends[sel], h), returns_of(symbols, random_which[sel], random_ends[sel], h),
            clim_prob, drift, mom_prob, mom_ret, k)
        realized = np.full(t.shape[0], np.nan)
        known = t + h <= n_bars[sel] - 1
        realized[known] = returns_of(symbols, rows.symbol[sel][known, None], t[known, None], h)[:, 0]
        for name, values in {"realized": realized, **columns}.items():
            col = np.full(rows.pos.shape[0], np.nan)
            col[sel] = values
            table[f"{name}_{h}"] = col
        scored = [f.subset(known) for f in forecasters]
        # The bootstrap draws evaluation times: every symbol's row at a time
        # goes with it, so the cross-section at one time stays together.
        _, time_of_row = np.unique(rows.time[sel][known], return_inverse=True)
        n_times = int(time_of_row.max()) + 1 if time_of_row.size else 0
        scores[h] = score_horizon(h, step, scored, realized[known], boot, level, np.random.default_rng([seed, 2, h]),
                                  time_of_row=time_of_row.astype(np.int64), n_times=n_times)

    # The return to the next evaluation time: at the symbol's last bar by then.
    follow = np.full(rows.pos.shape[0], np.nan)
    nxt = np.flatnonzero(first + rows.time * step + step <= union.size - 1)
    next_tick = union[first + rows.time[nxt] * step + step]
    for j, s in enumerate(symbols):
        mine = nxt[rows.symbol[nxt] == j]
        at = s.last_bar_by(next_tick[rows.symbol[nxt] == j])
        follow[mine] = s.prices[at] / s.prices[rows.pos[mine]] - 1.0
    table[f"next_{step}"] = follow

    return SkillReport(
        spec=index.spec, horizons=hs, k=k, step=step, seed=seed, exclude=exclude, boot=boot, level=level,
        price=price, times=ticks_to_times(eval_ticks[rows.time], kind), table=table, walk=w, scores=scores,
        skipped={
            "fewer than k analogs": int(np.count_nonzero(w.status == TOO_FEW)),
            "no window ends there": int(np.count_nonzero(w.status == NO_WINDOW)),
        },
        forecaster_names=FORECASTERS, symbols=tuple(s.name for s in symbols), row_time=rows.time,
        evaluation_times=int(eval_ticks.size), analog_symbols=which, concurrent=concurrent,
    )
