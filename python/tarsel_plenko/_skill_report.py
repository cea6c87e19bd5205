"""The skill report: the scores of one walk-forward, their intervals, the
comparisons with the baselines, and the tables and pictures made of them."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any

import numpy as np

from ._skill_scores import (
    MEASURES,
    Forecaster,
    block_length,
    bootstrap_p,
    holm,
    percentile_interval,
    score,
    stationary_weights,
)

PRIMARY = ("brier_skill", "climatology")
BASELINES = ("climatology", "random", "momentum")
COMPARED = ("brier_skill", "hit_rate", "spread", "spearman")
# Replicate weights are held (replicates x times) at most this many at once.
_CELLS = 2_000_000


@dataclass
class HorizonScores:
    """Scores at one horizon: estimates and intervals of every measure of
    every forecaster, and the bootstrap draws they came from."""

    h: int
    n: int
    n_eff: float
    block: int
    estimate: dict[str, dict[str, float]]
    interval: dict[str, dict[str, tuple[float, float]]]
    draws: dict[str, dict[str, np.ndarray]] = field(repr=False)
    times: int = 0  # distinct evaluation times among the n scored rows


def score_horizon(h: int, step: int, forecasters: list[Forecaster], realized: np.ndarray, boot: int, level: float,
                  rng: np.random.Generator, time_of_row: np.ndarray | None = None,
                  n_times: int | None = None) -> HorizonScores:
    """Scores the forecasters at one horizon. The bootstrap resamples
    evaluation times; ``time_of_row`` maps each scored row to its time when
    several rows share one (several symbols), so that they are drawn
    together."""
    n = realized.shape[0]
    if time_of_row is None:
        time_of_row, n_times = np.arange(n), n
    assert n_times is not None
    names = [f.name for f in forecasters]
    if n == 0:
        nan = {m: np.nan for m in MEASURES}
        return HorizonScores(h, 0, 0.0, 0, {f: dict(nan) for f in names},
                             {f: {m: (np.nan, np.nan) for m in MEASURES} for f in names},
                             {f: {m: np.empty(0) for m in MEASURES} for f in names})
    point = score(np.ones((1, n)), forecasters, realized)
    estimate = {f: {m: float(v[0]) for m, v in point[f].items()} for f in names}
    block = block_length(h, step, n_times)
    draws: dict[str, dict[str, list[np.ndarray]]] = {f: {m: [] for m in MEASURES} for f in names}
    per = max(1, _CELLS // max(n, n_times))
    done = 0
    while done < boot:
        b = min(per, boot - done)
        weights = stationary_weights(rng, b, n_times, block)[:, time_of_row]
        got = score(weights, forecasters, realized)
        for f in names:
            for m in MEASURES:
                draws[f][m].append(got[f][m])
        done += b
    stacked = {f: {m: np.concatenate(v) if v else np.empty(0) for m, v in d.items()} for f, d in draws.items()}
    interval = {f: {m: percentile_interval(stacked[f][m], level) for m in MEASURES} for f in names}
    n_eff = n * min(1.0, step / h)
    return HorizonScores(h, n, n_eff, block, estimate, interval, stacked, n_times)


def comparison_rows(scores: dict[int, HorizonScores], level: float) -> list[dict[str, Any]]:
    """The analogs minus each baseline, per horizon and measure; the
    secondary ones Holm-adjusted together."""
    rows = []
    for h, s in scores.items():
        for base in BASELINES:
            for m in COMPARED:
                est = s.estimate["analogs"][m] - s.estimate[base][m]
                d = s.draws["analogs"][m] - s.draws[base][m] if s.n else np.empty(0)
                lo, hi = percentile_interval(d, level)
                rows.append({
                    "horizon": h, "measure": m, "baseline": base, "role": "primary" if (m, base) == PRIMARY else
                    "secondary", "analogs": s.estimate["analogs"][m], "baseline_value": s.estimate[base][m],
                    "difference": est, "low": lo, "high": hi, "p": bootstrap_p(d),
                })
    secondary = [r for r in rows if r["role"] == "secondary"]
    adjusted = holm(np.array([r["p"] for r in secondary], dtype=np.float64))
    for r, a in zip(secondary, adjusted):
        r["p_holm"] = float(a)
    for r in rows:
        if r["role"] == "primary":
            r["p_holm"] = r["p"]  # declared in advance: not adjusted
    return rows


class SkillReport:
    """What ``evaluate`` found. ``print(report)`` gives the primary score per
    horizon with its interval and what was skipped; ``to_frame()`` every
    score; ``comparisons`` the analogs against each baseline;
    ``forecasts`` every evaluation time's forecasts and outcome;
    ``calibration()``, ``following()`` and ``plot()`` the pictures' data
    and the pictures."""

    def __init__(self, *, spec: dict[str, Any], horizons: tuple[int, ...], k: int, step: int, seed: int,
                 exclude: int, boot: int, level: float, price: str, times: Any, table: dict[str, Any], walk: Any,
                 scores: dict[int, HorizonScores], skipped: dict[str, int],
                 forecaster_names: tuple[str, ...], symbols: tuple[str, ...] | None = None,
                 row_time: np.ndarray | None = None, evaluation_times: int | None = None,
                 analog_symbols: np.ndarray | None = None, concurrent: bool | None = None) -> None:
        self.spec = spec
        self.horizons = horizons
        self.k = k
        self.step = step
        self.seed = seed
        self.exclude = exclude
        self.boot = boot
        self.level = level
        self.price = price
        self.skipped = skipped
        self.forecaster_names = forecaster_names
        self._times = times
        self._table = table
        self._walk = walk
        self._scores = scores
        self._comparisons: Any = None
        # Several symbols: one row per (evaluation time, symbol); row_time
        # numbers each row's time. One history: one row per time.
        self.symbols = symbols
        self.exclude_concurrent = concurrent
        rows = int(walk.times.shape[0])
        self._row_time = np.arange(rows, dtype=np.int64) if row_time is None else row_time
        self._evaluation_times = rows if evaluation_times is None else evaluation_times
        self._analog_symbols = analog_symbols

    # ---- the numbers ---------------------------------------------------------------

    @property
    def evaluated(self) -> int:
        """Evaluation times, skipped ones included."""
        return self._evaluation_times

    @property
    def queries(self) -> int:
        """Queries asked, skipped ones included: one per evaluation time, or
        with several symbols one per symbol with a bar at each time."""
        return int(self._walk.times.shape[0])

    @property
    def n_symbols(self) -> int:
        """Symbols walked through (1 for one history)."""
        return 1 if self.symbols is None else len(self.symbols)

    @property
    def n_times(self) -> dict[int, int]:
        """Distinct evaluation times scored per horizon (the bootstrap's
        units: with several symbols, all the rows of one time are drawn
        together)."""
        return {h: s.times for h, s in self._scores.items()}

    @property
    def n(self) -> dict[int, int]:
        """Scored times per horizon."""
        return {h: s.n for h, s in self._scores.items()}

    @property
    def n_eff(self) -> dict[int, float]:
        """Effective sample size per horizon, about n·step/h: outcomes of
        neighbouring times overlap."""
        return {h: s.n_eff for h, s in self._scores.items()}

    @property
    def block_length(self) -> dict[int, int]:
        """Mean block length of the bootstrap per horizon."""
        return {h: s.block for h, s in self._scores.items()}

    @property
    def analog_positions(self) -> np.ndarray:
        """(times × k) bar positions of each time's analogs' last bars, best
        first; -1 where fewer were found."""
        return self._walk.ends.copy()

    @property
    def analog_symbols(self) -> np.ndarray | None:
        """With several symbols, (rows × k) the symbol of each row's analogs
        (None where fewer were found); None for one history."""
        if self.symbols is None or self._analog_symbols is None:
            return None
        names = np.array([*self.symbols, None], dtype=object)
        return names[self._analog_symbols]

    @property
    def analog_similarity(self) -> np.ndarray:
        """(times × k) the analogs' similarities; NaN where fewer were found."""
        return self._walk.similarity.copy()

    @property
    def forecasts(self) -> Any:
        """One row per evaluation time (indexed by time; with several symbols
        one per symbol with a bar then, in a ``symbol`` column, the query's
        rows in name order): ``position`` (bar of its symbol),
        ``analogs`` found, ``eligible`` windows, and per horizon h the
        ``realized_h`` return, ``analogs_share_up_h``, ``analogs_median_h``,
        ``analogs_mean_h``, ``climatology_share_up_h``,
        ``climatology_drift_h``, ``random_share_up_h``, ``random_median_h``,
        ``momentum_prob_h``, ``momentum_return_h``; ``next_{step}`` is the
        return to the next evaluation time. Skipped times hold NaN."""
        import pandas as pd

        frame = pd.DataFrame(self._table, index=self._times)
        frame.index.name = "time"
        return frame

    def to_frame(self) -> Any:
        """Every score of every forecaster: rows (horizon, forecaster), columns
        ``n`` (scored queries), ``n_eff``, ``symbols``, ``times`` (distinct
        evaluation times among the n), then each measure with its interval (``_low``,
        ``_high``): ``brier_skill`` (the primary score, fair Brier skill
        against climatology), ``brier_skill_raw``, ``hit_rate``,
        ``mean_if_up``, ``mean_if_down``, ``spread``, ``spearman``."""
        import pandas as pd

        records, keys = [], []
        for h, s in self._scores.items():
            for f in self.forecaster_names:
                rec: dict[str, float] = {"n": s.n, "n_eff": s.n_eff, "symbols": self.n_symbols, "times": s.times}
                for m in MEASURES:
                    rec[m] = s.estimate[f][m]
                    rec[f"{m}_low"], rec[f"{m}_high"] = s.interval[f][m]
                records.append(rec)
                keys.append((h, f))
        frame = pd.DataFrame(records, index=pd.MultiIndex.from_tuples(keys, names=["horizon", "forecaster"]))
        return frame.astype({"n": "int64", "symbols": "int64", "times": "int64"})

    @property
    def comparisons(self) -> Any:
        """The analogs minus each baseline on ``brier_skill``, ``hit_rate``,
        ``spread`` and ``spearman`` per horizon: the estimates, the
        difference with its interval, its two-sided bootstrap p-value and
        ``p_holm``, Holm-adjusted across every secondary comparison. The rows
        with role ``primary`` (Brier skill against climatology) are the
        declared primary score and are not adjusted."""
        if self._comparisons is None:
            import pandas as pd

            rows = comparison_rows(self._scores, self.level)
            self._comparisons = pd.DataFrame(rows).set_index(["horizon", "measure", "baseline"])
        return self._comparisons

    def calibration(self, horizon: int | None = None, bins: int = 10) -> Any:
        """Predicted share up (the analogs' share, in ``bins`` equal bins
        [low, high), 1 in the last) against the realized frequency of up
        moves, with counts; one horizon or all of them."""
        import pandas as pd

        hs = self.horizons if horizon is None else (self._horizon(horizon),)
        frames = []
        for h in hs:
            p = np.asarray(self._table[f"analogs_share_up_{h}"])
            r = np.asarray(self._table[f"realized_{h}"])
            ok = np.isfinite(p) & np.isfinite(r)
            p, up = p[ok], (r[ok] > 0).astype(np.float64)
            # A share on an edge (i/k often is) opens its bin, whatever the
            # rounding of i/k · bins.
            which = np.minimum(np.floor(p * bins + 1e-9).astype(np.int64), bins - 1)
            count = np.bincount(which, minlength=bins)
            with np.errstate(invalid="ignore", divide="ignore"):
                predicted = np.bincount(which, weights=p, minlength=bins) / count
                realized = np.bincount(which, weights=up, minlength=bins) / count
            edges = np.arange(bins + 1) / bins
            frames.append(pd.DataFrame({
                "horizon": h, "low": edges[:-1], "high": edges[1:], "predicted": predicted,
                "realized": realized, "count": count,
            }))
        return pd.concat(frames, ignore_index=True)

    def following(self) -> Any:
        """Growth of 1 from following the analogs' call at each horizon: the
        sign of their median return at each evaluation time applied to the
        return to the next one (``step`` bars; holdings never overlap; flat at
        skipped times; gross of costs), beside buy-and-hold over the same
        times. With several symbols each time's return is the equal-weighted
        mean over the symbols with a return to the next time."""
        import pandas as pd

        nxt = np.asarray(self._table[f"next_{self.step}"])
        ok = np.isfinite(nxt)
        times = self._row_time
        count = np.bincount(times, weights=ok.astype(np.float64), minlength=self._evaluation_times)
        has = count > 0

        def growth(per_row: np.ndarray) -> np.ndarray:
            total = np.bincount(times, weights=np.where(ok, per_row, 0.0), minlength=self._evaluation_times)
            mean = total[has] / count[has]
            step = np.ones(count.shape[0])
            step[has] = 1.0 + mean
            return np.cumprod(step[np.unique(times)])

        out = {"buy_and_hold": growth(nxt)}
        for h in self.horizons:
            call = np.nan_to_num(np.sign(np.asarray(self._table[f"analogs_median_{h}"])))
            out[f"follow_{h}"] = growth(call * np.where(ok, nxt, 0.0))
        _, first = np.unique(times, return_index=True)
        frame = pd.DataFrame(out, index=self._times[first])
        frame.index.name = "time"
        return frame

    def _horizon(self, h: int) -> int:
        if h not in self._scores:
            raise ValueError(f"horizon {h} is not one of the report's ({', '.join(map(str, self.horizons))})")
        return h

    # ---- pictures and text -----------------------------------------------------------

    def plot(self, *, title: str | None = None) -> Any:
        """Calibration (predicted share up against realized frequency, with
        counts), growth from following the call against buy-and-hold, and the
        score table; returns the matplotlib Figure (needs the ``plot`` extra:
        ``pip install 'tarsel_plenko[plot]'``)."""
        from ._skill_plot import plot_report

        return plot_report(self, title=title)

    def summary_lines(self) -> list[str]:
        spec = self.spec
        feats = ", ".join(_feature_text(f) for f in spec["features"])
        pct = f"{self.level:.0%}"
        lines = [
            f"Walk-forward skill of analog forecasts: features {feats}; window {spec['window']}; "
            f"normalize {spec['normalize']}; metric {spec['metric']}; k {self.k}; exclude {self.exclude}",
            (f"{self.evaluated} evaluation times every {self.step} bar(s)" if self.symbols is None else
             f"{len(self.symbols)} symbols, {self.evaluated} evaluation times every {self.step} bar(s) of their "
             f"joint times, {self.queries} queries (concurrent windows "
             f"{'left out' if self.exclude_concurrent else 'kept'}; bootstrap blocks of times shared by all symbols)")
            + "; skipped: " + ", ".join(f"{v} {name}" for name, v in self.skipped.items()),
            f"Primary score: Brier skill of the analogs' share up against climatology (fair for {self.k} members; "
            f"0 = no better, 1 = perfect); {pct} intervals from {self.boot} paired stationary block bootstrap "
            f"replicates (seed {self.seed})",
            "",
        ]
        frame = self.to_frame()
        comp = self.comparisons
        head = (f"{'horizon':>7} {'n':>6} {'n_eff':>7} {'brier skill':>12} {pct + ' interval':>20} {'p':>6}   "
                f"{'hit rate':>8} {'spearman':>8}  {'random':>8} {'momentum':>8}")
        lines.append(head)
        for h in self.horizons:
            a = frame.loc[(h, "analogs")]
            c = comp.loc[(h, "brier_skill", "climatology")]
            lines.append(
                f"{h:>7} {int(a['n']):>6} {a['n_eff']:>7.0f} {a['brier_skill']:>12.4f} "
                f"{'[' + _num(a['brier_skill_low']) + ', ' + _num(a['brier_skill_high']) + ']':>20} "
                f"{_num(c['p'], 3):>6}   {a['hit_rate']:>8.3f} {a['spearman']:>8.3f}  "
                f"{frame.loc[(h, 'random'), 'brier_skill']:>8.4f} {frame.loc[(h, 'momentum'), 'brier_skill']:>8.4f}"
            )
        sig = comp[(comp["role"] == "secondary") & (comp["p_holm"] < 1.0 - self.level)]
        lines.append("")
        if len(sig):
            lines.append(f"Secondary comparisons significant after Holm at {1.0 - self.level:.0%}:")
            for (h, m, b), r in sig.iterrows():
                lines.append(f"  h={h} {m}: analogs {r['analogs']:.4f} vs {b} {r['baseline_value']:.4f} "
                             f"(p_holm {r['p_holm']:.3f})")
        else:
            lines.append(f"No secondary comparison is significant after Holm at {1.0 - self.level:.0%}.")
        return lines

    def __str__(self) -> str:
        return "\n".join(self.summary_lines())

    def __repr__(self) -> str:
        many = "" if self.symbols is None else f", symbols={len(self.symbols)}"
        return f"SkillReport(horizons={self.horizons}, k={self.k}, step={self.step}{many}, n={self.n})"


def _num(x: float, digits: int = 4) -> str:
    return "nan" if not np.isfinite(x) else f"{x:.{digits}f}"


def _feature_text(f: dict[str, Any]) -> str:
    if f.get("kind") == "price":
        return str(f.get("field"))
    params = ",".join(format(p, "g") for p in f.get("params", []))
    return f"{f.get('name')}({params})" + (f".{f['field']}" if f.get("field") else "")
