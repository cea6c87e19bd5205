"""Universe statistics merged without rounding: each shard sends, per
dimension, the exact sum of its values as an integer in units of 2^-1074
(and its NaN and infinity counts); the totals are added as Python integers
and divided once, correctly rounded (Python's int / int is). Round one gives
the mean, round two the sum of squared deviations from it: no split of the
symbols into shards can change a bit."""

from __future__ import annotations

import math
from typing import Any

import numpy as np

from ._universe import LIMBS

SCALE_BITS = 1074  # the limbs count units of 2^-1074, the smallest subnormal


def new_limbs(dim: int) -> tuple[np.ndarray, np.ndarray]:
    """Buffers a shard writes one round's sums into."""
    return np.zeros(dim * LIMBS, dtype=np.int64), np.zeros(dim * 3, dtype=np.int64)


def totals(limbs: np.ndarray) -> list[int]:
    """Each dimension's two's-complement limbs as a Python integer."""
    rows = np.ascontiguousarray(limbs, dtype="<i8").reshape(-1, LIMBS)
    return [int.from_bytes(row.tobytes(), "little", signed=True) for row in rows]


def _special(nan: int, pos: int, neg: int) -> float | None:
    """What NaN and infinite terms make of a sum, as sequential addition would."""
    if nan or (pos and neg):
        return math.nan
    if pos:
        return math.inf
    if neg:
        return -math.inf
    return None


def merged_quotients(parts: list[tuple[np.ndarray, np.ndarray]], count: int) -> np.ndarray:
    """Σ over shards / count per dimension, rounded once."""
    dim = parts[0][1].shape[0] // 3
    total = [0] * dim
    specials = np.zeros((dim, 3), dtype=np.int64)
    for limbs, spec in parts:
        for j, v in enumerate(totals(limbs)):
            total[j] += v
        specials += np.asarray(spec, dtype=np.int64).reshape(dim, 3)
    out = np.empty(dim, dtype=np.float64)
    denominator = count << SCALE_BITS
    for j in range(dim):
        s = _special(*(int(x) for x in specials[j]))
        out[j] = s if s is not None else total[j] / denominator
    return out


def universe_stats(round_one: list[dict[str, Any]], round_two: list[tuple[np.ndarray, np.ndarray]],
                   mean: np.ndarray) -> np.ndarray:
    """(dim, 4) rows of mean, standard deviation (divisor N), min, max, as
    the native shard reads them; all zeros without a window."""
    count = sum(int(p["windows"]) for p in round_one)
    dim = mean.shape[0]
    stats = np.zeros((dim, 4), dtype=np.float64)
    if count == 0:
        return stats
    variance = merged_quotients(round_two, count)
    lo = np.full(dim, np.inf)
    hi = np.full(dim, -np.inf)
    for p in round_one:
        if int(p["windows"]) == 0:
            continue
        # A NaN never becomes the minimum or maximum.
        lo = np.where(p["min"] < lo, p["min"], lo)
        hi = np.where(p["max"] > hi, p["max"], hi)
    stats[:, 0] = mean
    stats[:, 1] = np.sqrt(variance)
    stats[:, 2] = lo
    stats[:, 3] = hi
    return stats


def universe_mean(round_one: list[dict[str, Any]]) -> np.ndarray:
    count = sum(int(p["windows"]) for p in round_one)
    dim = round_one[0]["min"].shape[0]
    if count == 0:
        return np.zeros(dim, dtype=np.float64)
    return merged_quotients([(p["limbs"], p["specials"]) for p in round_one], count)
