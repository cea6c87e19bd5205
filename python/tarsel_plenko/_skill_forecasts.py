"""The forecasts a skill report scores, at each evaluation time t and
horizon h, each from bars up to t only:

- the analogs: the share of the k analogs whose return over h bars was up
  (the probability), their median return (the call) and their mean;
- climatology: the share of every h-bar move completed by t that went up,
  and their mean (the past drift);
- k random past windows, drawn from the windows the analogs were chosen
  from: their share up and their median;
- momentum: the return over the h bars ending at t (the call), and as its
  probability the share of past h-bar moves that went up after a move of
  the same sign (climatology until there is one).
"""

from __future__ import annotations

import numpy as np

from ._skill_scores import Forecaster

FORECASTERS = ("analogs", "climatology", "random", "momentum")


def forward_moves(prices: np.ndarray, h: int) -> tuple[np.ndarray, np.ndarray]:
    """Return and up flag of every completed h-bar move, indexed by its
    start s (s + h < len(prices))."""
    ret = prices[h:] / prices[:-h] - 1.0 if prices.shape[0] > h else np.empty(0)
    return ret, (ret > 0).astype(np.int64)


def analog_returns(prices: np.ndarray, ends: np.ndarray, h: int) -> np.ndarray:
    """Forward returns over h bars of windows ending at ``ends`` (any
    shape; -1 marks no window and gives NaN)."""
    out = np.full(ends.shape, np.nan)
    ok = ends >= 0
    e = ends[ok]
    out[ok] = prices[e + h] / prices[e] - 1.0
    return out


def climatology(prices: np.ndarray, t: np.ndarray, h: int) -> tuple[np.ndarray, np.ndarray]:
    """(share up, mean return) of the h-bar moves starting at 0 .. t - h."""
    ret, up = forward_moves(prices, h)
    last = t - h  # the last move complete by t
    count = (last + 1).astype(np.float64)
    ups = np.cumsum(up)[last]
    total = np.cumsum(ret)[last]
    return ups / count, total / count


def momentum(prices: np.ndarray, t: np.ndarray, h: int, fallback: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
    """(probability, return over the h bars ending at t): the probability is
    the share of moves s .. s + h complete by t (h <= s <= t - h) that went
    up among those whose preceding h-bar move had the same sign (up: above
    0) as the one ending at t; ``fallback`` where there is none."""
    past = prices[t] / prices[t - h] - 1.0
    ret, up = forward_moves(prices, h)
    n = prices.shape[0]
    s = np.arange(h, n - h)
    before_up = (prices[s] / prices[s - h] - 1.0) > 0
    after_up = up[s]
    # Cumulative counts over s (index s - h), one leading zero.
    seen_up = np.concatenate(([0], np.cumsum(before_up)))
    went_up_after_up = np.concatenate(([0], np.cumsum(before_up & (after_up == 1))))
    went_up_after_down = np.concatenate(([0], np.cumsum(~before_up & (after_up == 1))))
    upto = np.clip(t - h - h + 1, 0, s.shape[0])  # moves with h <= s <= t - h
    n_up = seen_up[upto]
    n_down = upto - n_up
    is_up = past > 0
    hits = np.where(is_up, went_up_after_up[upto], went_up_after_down[upto]).astype(np.float64)
    cases = np.where(is_up, n_up, n_down).astype(np.float64)
    with np.errstate(invalid="ignore", divide="ignore"):
        prob = np.where(cases > 0, hits / np.maximum(cases, 1.0), fallback)
    return prob, past


def random_windows(rng: np.random.Generator, eligible: np.ndarray, window_ends: np.ndarray, k: int) -> np.ndarray:
    """For each time, the ends of k distinct windows drawn uniformly from
    the first ``eligible`` windows (-1 rows where there are fewer than k)."""
    out = np.full((eligible.shape[0], k), -1, dtype=np.int64)
    for i, e in enumerate(eligible):
        if e >= k:
            out[i] = window_ends[rng.choice(int(e), size=k, replace=False)]
    return out


def forecasters_at(prices: np.ndarray, t: np.ndarray, h: int, k: int, analog_ends: np.ndarray,
                   random_ends: np.ndarray) -> tuple[list[Forecaster], dict[str, np.ndarray]]:
    """The four forecasters at times ``t`` (each with k analogs and k
    random windows), and their numbers by name for the report's table."""
    clim_prob, drift = climatology(prices, t, h)
    mom_prob, mom_ret = momentum(prices, t, h, clim_prob)
    return forecasters_from(analog_returns(prices, analog_ends, h), analog_returns(prices, random_ends, h),
                            clim_prob, drift, mom_prob, mom_ret, k)


def forecasters_from(a: np.ndarray, r: np.ndarray, clim_prob: np.ndarray, drift: np.ndarray, mom_prob: np.ndarray,
                     mom_ret: np.ndarray, k: int) -> tuple[list[Forecaster], dict[str, np.ndarray]]:
    """The four forecasters from the analogs' and the random windows'
    forward returns (times × k) and the climatology and momentum numbers,
    wherever they came from (one history or several symbols)."""
    a_share = np.mean(a > 0, axis=1)
    a_median = np.median(a, axis=1)
    r_share = np.mean(r > 0, axis=1)
    r_median = np.median(r, axis=1)
    forecasters = [
        Forecaster("analogs", a_share, a_median, k),
        Forecaster("climatology", clim_prob, drift),
        Forecaster("random", r_share, r_median, k),
        Forecaster("momentum", mom_prob, mom_ret),
    ]
    columns = {
        "analogs_share_up": a_share,
        "analogs_median": a_median,
        "analogs_mean": np.mean(a, axis=1),
        "climatology_share_up": clim_prob,
        "climatology_drift": drift,
        "random_share_up": r_share,
        "random_median": r_median,
        "momentum_prob": mom_prob,
        "momentum_return": mom_ret,
    }
    return forecasters, columns
