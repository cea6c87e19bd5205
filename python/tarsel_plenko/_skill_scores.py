"""Scores of a skill report: how well each forecaster's probability of an
up move and its point forecast did against what happened.

Every score is written as a function of per-time weights, so that one code
path gives the estimate (every weight 1) and each bootstrap replicate (the
weights are how often the replicate drew each time): the resample is never
materialized, and the paired comparisons see the same draws.
"""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np

MEASURES = ("brier_skill", "brier_skill_raw", "hit_rate", "mean_if_up", "mean_if_down", "spread", "spearman")


@dataclass
class Forecaster:
    """One forecaster's forecasts at the scored times: ``prob`` of an up
    move (return above 0), ``point`` its forecast return (its sign is the
    call), ``members`` the ensemble size when ``prob`` is the share of that
    many members up (None for a frequency over many past moves)."""

    name: str
    prob: np.ndarray
    point: np.ndarray
    members: int | None = None

    def subset(self, rows: np.ndarray) -> Forecaster:
        return Forecaster(self.name, self.prob[rows], self.point[rows], self.members)

    def brier(self, up: np.ndarray) -> np.ndarray:
        """Per-time Brier score (prob - outcome)², less, for an ensemble of
        m members with i of them up, the sampling term i(m - i) / (m²(m - 1)):
        the fair score, whose expectation is the Brier score of the
        probability the members are drawn from. Without it a share of k
        members pays about p(1 - p)/k for its sampling noise alone, and even
        analogs drawn at random would look worse than climatology."""
        raw = self.brier_raw(up)
        m = self.members
        if m is None or m < 2:
            return raw
        i = self.prob * m
        return raw - i * (m - i) / (m * m * (m - 1.0))

    def brier_raw(self, up: np.ndarray) -> np.ndarray:
        d = self.prob - up
        return d * d


def average_ranks(x: np.ndarray) -> np.ndarray:
    """Ranks 1 .. n, ties sharing the mean of their places (as pandas and
    Spearman's coefficient use them)."""
    n = x.shape[0]
    order = np.argsort(x, kind="stable")
    xs = x[order]
    starts = np.flatnonzero(np.concatenate(([True], xs[1:] != xs[:-1]))) if n else np.empty(0, dtype=np.int64)
    sizes = np.diff(np.append(starts, n))
    ranks = np.empty(n)
    ranks[order] = np.repeat(starts + (sizes + 1) / 2.0, sizes)
    return ranks


def _ratio(num: np.ndarray, den: np.ndarray) -> np.ndarray:
    with np.errstate(invalid="ignore", divide="ignore"):
        return np.where(den > 0, num / np.where(den > 0, den, 1.0), np.nan)


def score(weights: np.ndarray, forecasters: list[Forecaster], realized: np.ndarray,
          reference: str = "climatology") -> dict[str, dict[str, np.ndarray]]:
    """Every measure of every forecaster under each row of ``weights``
    (replicates × times). Brier skill scores are 1 - (weighted mean Brier) /
    (the reference's): ``brier_skill`` with the fair score, ``brier_skill_raw``
    with the share taken as it is. ``hit_rate``: how often the call
    (point > 0) agreed with the outcome (return > 0); ``mean_if_up`` /
    ``mean_if_down``: the mean return after an up / a down call, ``spread``
    their difference; ``spearman``: the correlation of the ranks of the point
    forecast and of the return. The ranks are those of the whole sample: with
    every weight 1 this is Spearman's coefficient; a replicate weighs the
    same ranks (the usual bootstrap of a rank correlation, which keeps every
    measure a weighted sum and the replicates cheap)."""
    up = (realized > 0).astype(np.float64)
    n = realized.shape[0]
    centre = (n + 1) / 2.0
    rr = average_ranks(realized) - centre
    columns = [rr, rr * rr]
    for f in forecasters:
        call = (f.point > 0).astype(np.float64)
        rf = average_ranks(f.point) - centre
        columns += [f.brier(up), f.brier_raw(up), (call == up).astype(np.float64), realized * call, call,
                    realized * (1.0 - call), 1.0 - call, rf, rf * rf, rf * rr]
    sums = weights @ np.column_stack(columns)
    total = weights.sum(axis=1)
    per = 10
    ref = [f.name for f in forecasters].index(reference)
    ref_brier = sums[:, 2 + per * ref]
    mean_r = sums[:, 0] / total
    var_r = sums[:, 1] / total - mean_r * mean_r
    out: dict[str, dict[str, np.ndarray]] = {}
    for j, f in enumerate(forecasters):
        s = sums[:, 2 + per * j : 2 + per * (j + 1)]
        mean_up = _ratio(s[:, 3], s[:, 4])
        mean_down = _ratio(s[:, 5], s[:, 6])
        mean_f = s[:, 7] / total
        var_f = s[:, 8] / total - mean_f * mean_f
        cov = s[:, 9] / total - mean_f * mean_r
        out[f.name] = {
            "brier_skill": 1.0 - _ratio(s[:, 0], ref_brier),
            "brier_skill_raw": 1.0 - _ratio(s[:, 1], ref_brier),
            "hit_rate": s[:, 2] / total,
            "mean_if_up": mean_up,
            "mean_if_down": mean_down,
            "spread": mean_up - mean_down,
            "spearman": _ratio(cov, np.sqrt(np.maximum(var_f, 0.0) * np.maximum(var_r, 0.0))),
        }
    return out


# ---- the bootstrap ---------------------------------------------------------------


def block_length(h: int, step: int, n: int) -> int:
    """Mean block length of the stationary bootstrap: at least the number of
    evaluation times one outcome spans (⌈h / step⌉), and at least ⌈n^(1/3)⌉,
    the order that balances the bias and variance of block resampling."""
    return max(-(-h // step), int(np.ceil(n ** (1.0 / 3.0) - 1e-9)), 1)


def stationary_weights(rng: np.random.Generator, replicates: int, n: int, mean_block: int) -> np.ndarray:
    """How often each of n times is drawn in each of ``replicates``
    stationary-bootstrap resamples (Politis and Romano): blocks of
    geometric length (mean ``mean_block``) start at uniform times and run on,
    wrapping around, until n times are drawn. Returns replicates × n float
    weights. Each block is added as +1 at its start and -1 past its end,
    summed along the times, so no resample is written out."""
    p = 1.0 / mean_block
    m = -(-2 * n // mean_block) + 16
    lengths = np.minimum(rng.geometric(p, size=(replicates, m)), n)
    while True:
        short = lengths.sum(axis=1) < n
        if not short.any():
            break
        lengths = np.concatenate((lengths, np.minimum(rng.geometric(p, size=(replicates, m)), n)), axis=1)
    begins = rng.integers(0, n, size=lengths.shape)
    before = np.cumsum(lengths, axis=1) - lengths
    lengths = np.clip(n - before, 0, lengths)  # the last block ends at the n-th draw; later ones are empty
    ends = begins + lengths
    wraps = ends > n
    row = (np.arange(replicates) * (n + 1))[:, None]
    at = np.concatenate([(begins + row).ravel(), (np.minimum(ends, n) + row).ravel(),
                         (row + np.zeros_like(begins))[wraps], (ends - n + row)[wraps]])
    step = np.concatenate([np.ones(lengths.size), -np.ones(lengths.size), np.ones(int(wraps.sum())),
                           -np.ones(int(wraps.sum()))])
    delta = np.bincount(at, weights=step, minlength=replicates * (n + 1)).reshape(replicates, n + 1)
    return np.cumsum(delta[:, :n], axis=1)


def percentile_interval(draws: np.ndarray, level: float) -> tuple[float, float]:
    d = draws[np.isfinite(draws)]
    if d.size == 0:
        return (np.nan, np.nan)
    lo, hi = np.quantile(d, [(1.0 - level) / 2.0, (1.0 + level) / 2.0])
    return (float(lo), float(hi))


def bootstrap_p(draws: np.ndarray) -> float:
    """Two-sided p-value of "no difference": twice the smaller share of
    replicates on either side of 0 (with the usual +1), the smallest level
    whose percentile interval leaves 0 out."""
    d = draws[np.isfinite(draws)]
    if d.size == 0:
        return np.nan
    below = (1.0 + np.count_nonzero(d <= 0.0)) / (d.size + 1.0)
    above = (1.0 + np.count_nonzero(d >= 0.0)) / (d.size + 1.0)
    return float(min(1.0, 2.0 * min(below, above)))


def holm(p: np.ndarray) -> np.ndarray:
    """Holm's step-down adjustment of a family of p-values (NaN left out of
    the family and kept NaN)."""
    p = np.asarray(p, dtype=np.float64)
    out = np.full(p.shape, np.nan)
    ok = np.flatnonzero(np.isfinite(p))
    m = ok.size
    if m == 0:
        return out
    order = ok[np.argsort(p[ok], kind="stable")]
    scaled = np.minimum(1.0, (m - np.arange(m)) * p[order])
    out[order] = np.maximum.accumulate(scaled)
    return out
