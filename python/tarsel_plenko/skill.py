"""Does it work? A walk-forward skill report for analog forecasts.

>>> from tarsel_plenko import evaluate
>>> report = evaluate(["close", ("Sma", [10])], df)       # doctest: +SKIP
>>> print(report)                # the primary score per horizon, with its interval
>>> report.to_frame()            # every score of the analogs and the baselines
>>> report.comparisons           # analogs against each baseline, Holm-adjusted
>>> report.plot()                # calibration, following the call, the score table

At every evaluation time t the window ending at t is the query and only
windows whose outcomes were complete by t may answer it: each forecast is
the one an ``AnalogIndex`` fitted on the bars up to t would give when
searched with ``before=t``. See ``evaluate`` for the scores.
"""

from __future__ import annotations

from collections.abc import Mapping
from typing import Any

import numpy as np

from ._bars import ticks_to_times, to_tick
from ._skill_forecasts import FORECASTERS, forecasters_at, random_windows
from ._skill_report import HorizonScores, SkillReport, score_horizon
from ._skill_universe import evaluate_universe, is_universe
from ._skill_walk import OK, default_start, query_limit, walk
from .analog import AnalogIndex, _horizons, _whole

__all__ = ["SkillReport", "evaluate"]

REFUSED_NORMALIZATIONS = ("z_score", "min_max")


def _index_of(spec_or_index: Any) -> AnalogIndex:
    """A fresh, unfitted index of the specification: a fitted index's
    statistics would carry later bars into earlier forecasts."""
    from .universe import UniverseIndex

    if isinstance(spec_or_index, (AnalogIndex, UniverseIndex)):
        spec = spec_or_index.spec
    elif isinstance(spec_or_index, Mapping):
        spec = dict(spec_or_index)
        unknown = sorted(set(spec) - {"features", "window", "normalize", "metric"})
        if unknown or "features" not in spec or "window" not in spec:
            raise ValueError(
                "evaluate: a specification is a mapping with 'features' and 'window' (and optionally "
                f"'normalize', 'metric'); got keys {sorted(spec)}"
            )
    else:
        raise TypeError(
            "evaluate: give an AnalogIndex or its specification (a mapping with 'features', 'window', "
            f"'normalize', 'metric'), not {type(spec_or_index).__name__}"
        )
    normalize = spec.get("normalize", "window")
    if normalize in REFUSED_NORMALIZATIONS:
        raise ValueError(
            f"evaluate: normalize={normalize!r} rescales every window by statistics over the whole history, so "
            "early forecasts would see later bars; evaluate with 'window' or 'none'"
        )
    return AnalogIndex(spec["features"], spec["window"], normalize, spec.get("metric", "cosine"))


def _prices(index: AnalogIndex, price: str) -> np.ndarray:
    h = index._fitted()
    if price not in h.names:
        raise ValueError(f"price {price!r} is not a column of the data (columns: {', '.join(h.names)})")
    p = h.column(price)
    bad = np.flatnonzero(~(np.isfinite(p) & (p > 0)))
    if bad.size:
        i = int(bad[0])
        raise ValueError(f"evaluate: returns need positive finite prices; row {i} has {price} = {float(p[i])!r}")
    return p


def evaluate(
    spec_or_index: Any,
    data: Any,
    horizons: Any = (5, 10, 20),
    k: int = 20,
    step: int = 1,
    start: Any = None,
    seed: int = 0,
    *,
    exclude: int | None = None,
    price: str = "close",
    boot: int = 1000,
    level: float = 0.95,
    time_unit: str | None = None,
    exclude_concurrent: bool = True,
) -> SkillReport:
    """Walks forward through ``data`` asking the analogs what follows, and
    scores their answers against what did, beside three baselines.

    ``spec_or_index``: an ``AnalogIndex`` or a ``UniverseIndex`` (only its
    specification is used: a fitted index holds statistics of later bars) or
    a mapping with
    ``features``, ``window``, ``normalize`` and ``metric`` as
    ``AnalogIndex`` takes them. Normalization must be ``"window"`` or
    ``"none"``: ``z_score`` and ``min_max`` rescale by statistics over the
    whole history and are refused. ``data``: bars as ``AnalogIndex.fit``
    takes them, or several symbols as ``UniverseIndex.fit`` takes them (a
    mapping symbol -> bars, or a long DataFrame with a ``symbol`` column).

    **Walk-forward.** Evaluation times run every ``step`` bars from
    ``start`` (a time like the data's; by default the first bar at which at
    least 50·k windows are eligible) to the last bar with an outcome. At
    time t the query is the window ending at t; only windows whose horizons
    all end by t, and that end at least ``exclude`` bars before t (default
    max(window, longest horizon), as in ``AnalogIndex.search``), are
    eligible, and the k best distinct episodes among them are the analogs.
    Each time's analogs equal those of an ``AnalogIndex`` fitted on the bars
    up to t and searched with ``before=t``, to the last bit. Times with
    fewer than k analogs, or at which no window ends, are skipped and
    counted.

    **Forecasts** per horizon h: the share of analogs whose h-bar return was
    up (above 0) as the probability of an up move, their median return as
    the call (up when above 0), and their mean. Baselines from the same
    bars: climatology (the share of all past h-bar moves that went up, the
    past drift as the call), k random eligible windows (``seed``), and
    momentum (the return over the h bars ending at t as the call, the past
    frequency of up moves after a move of that sign as the probability).

    **Scores.** The primary score, per horizon: the Brier skill of the
    analogs' share up against climatology, 1 - BS / BS_climatology, with
    the fair Brier score of a k-member ensemble (the squared error less the
    share's own sampling noise, so that a random draw of k windows scores 0
    in expectation; ``brier_skill_raw`` keeps the share as it is). Beside
    it: hit rate of the call, mean return after up and down calls, Spearman
    correlation of the call and the outcome; every forecaster scored alike.

    **Intervals** (``level``): a paired stationary block bootstrap over
    evaluation times (``boot`` replicates, mean block length at least
    ⌈h/step⌉, seeded by ``seed``: the same call gives the same numbers), the
    same draws for every forecaster. ``comparisons`` gives the analogs
    minus each baseline on each score with a bootstrap p-value, Holm-adjusted
    across all the secondary comparisons; the primary one is left
    unadjusted. Overlapping outcomes make neighbouring times alike: the
    report states the effective sample size n·step/h.

    **Several symbols.** The evaluation times run every ``step`` bars of the
    union of the symbols' bar times from ``start`` (by default the first
    time some symbol's window has 50·k eligible windows). At each time every
    symbol whose window ends there is a query, answered by the windows of
    all symbols whose horizons ended by then (a window's horizons end with
    its own symbol's bars), as a ``UniverseIndex`` fitted on the bars up to
    that time and searched with ``symbol=`` and ``before=`` would answer it,
    to the last bit: within the query's own symbol ``exclude`` applies as
    for one history, and with ``exclude_concurrent`` (the default) other
    symbols' windows overlapping the query's window in time are left out.
    The random baseline draws from the same windows. Climatology and
    momentum are each symbol's own past (not pooled): the baselines a user
    of one symbol would have had, and the same numbers as one history of it.
    Every query is scored as one row; the bootstrap resamples blocks of
    evaluation times, the same blocks for all symbols, so the rows of one
    time (correlated across symbols) are always drawn together, and the
    mean block length counts times. ``n_eff`` counts rows, so it overstates
    the information when symbols move together. Following the call takes
    the equal-weighted mean over the symbols at each time. With one symbol
    the report is the one-history report, bit for bit.
    """
    index = _index_of(spec_or_index)
    hs = _horizons(horizons)
    if not hs:
        raise ValueError("evaluate: give at least one horizon")
    k = _whole(k, "k", 1)
    step = _whole(step, "step", 1)
    seed = _whole(seed, "seed", 0)
    boot = _whole(boot, "boot", 0)
    if not 0.0 < float(level) < 1.0:
        raise ValueError(f"level must lie between 0 and 1, got {level!r}")
    longest, shortest = max(hs), min(hs)
    exclude = max(index.window, longest) if exclude is None else _whole(exclude, "exclude", 0)

    if is_universe(data):
        return evaluate_universe(index.spec, data, hs, k, step, start, seed, exclude, price, boot, float(level),
                                 time_unit, bool(exclude_concurrent))
    index.fit(data, time_unit=time_unit)
    prices = _prices(index, price)
    hist = index._fitted()
    core = index._core
    n_bars = hist.n
    count = len(index)
    window_ends = np.empty(count, dtype=np.int64)
    core.positions(window_ends, np.empty(count, dtype=np.int64))

    last = n_bars - 1 - shortest
    if start is None:
        first = default_start(window_ends, k, exclude, longest)
        if first is None:
            most = int(np.searchsorted(window_ends, query_limit(np.array([last]), exclude, longest)[0], side="right"))
            raise ValueError(
                f"evaluate: {n_bars} bars never give 50·k = {50 * k} eligible windows at once (at most {most}); "
                "lower k, or give start= to begin earlier"
            )
    else:
        first = int(np.searchsorted(hist.ticks, to_tick(start, hist.kind, "start"), side="left"))
    times = np.arange(first, last + 1, step, dtype=np.int64)
    if times.size == 0:
        raise ValueError(
            f"evaluate: no evaluation time: the first would be bar {first} but the last bar with an outcome "
            f"{shortest} bars later is bar {last}"
        )

    w = walk(core, window_ends, times, k, exclude, longest)
    ok = w.status == OK
    rng = np.random.default_rng([seed, 1])
    random_ends = random_windows(rng, np.where(ok, w.eligible, 0), window_ends, k)

    table: dict[str, Any] = {"position": times, "analogs": w.found, "eligible": w.eligible}
    scores: dict[int, HorizonScores] = {}
    for h in hs:
        # Forecasts wherever the analogs answered; scores where the outcome
        # is known too.
        rows = np.flatnonzero(ok & (times >= h))
        t = times[rows]
        forecasters, columns = forecasters_at(prices, t, h, k, w.ends[rows], random_ends[rows])
        realized = np.full(t.shape[0], np.nan)
        known = t + h <= n_bars - 1
        realized[known] = prices[t[known] + h] / prices[t[known]] - 1.0
        for name, values in {"realized": realized, **columns}.items():
            col = np.full(times.shape[0], np.nan)
            col[rows] = values
            table[f"{name}_{h}"] = col
        scored = [f.subset(known) for f in forecasters]
        scores[h] = score_horizon(h, step, scored, realized[known], boot, level,
                                  np.random.default_rng([seed, 2, h]))

    follow = np.full(times.shape[0], np.nan)
    ahead = times + step <= n_bars - 1
    follow[ahead] = prices[times[ahead] + step] / prices[times[ahead]] - 1.0
    table[f"next_{step}"] = follow

    return SkillReport(
        spec=index.spec,
        horizons=hs,
        k=k,
        step=step,
        seed=seed,
        exclude=exclude,
        boot=boot,
        level=float(level),
        price=price,
        times=ticks_to_times(hist.ticks[times], hist.kind),
        table=table,
        walk=w,
        scores=scores,
        skipped={
            "fewer than k analogs": int(np.count_nonzero(w.status == 1)),
            "no window ends there": int(np.count_nonzero(w.status == 2)),
        },
        forecaster_names=FORECASTERS,
    )
