"""The walk-forward of a skill report: at each evaluation time the window
ending there is the query, and only windows whose outcomes were known by
then may answer it.

One index is fitted on the whole history. Under normalization none or
window a fingerprint depends only on the bars up to its window's end (the
indicators run forward), so the fingerprints ending at or before t are the
ones an index fitted on the bars up to t would hold, bit for bit, and each
query limited to them ranks exactly as that index would. Many queries go to
the engine at once: it scores each stretch of stored fingerprints for every
query that may see it while the stretch is in cache.
"""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np

# Queries per native call: enough to share each scan widely, few enough that
# the per-query best lists (k plus the windows exclusion may pass over) stay
# small.
CHUNK = 512

OK, TOO_FEW, NO_WINDOW = 0, 1, 2


@dataclass
class Walk:
    """Per evaluation time (rows): the bar position, what happened and the
    analogs (positions of their windows' last bars, best first; -1 past the
    number found)."""

    times: np.ndarray  # int64 bar positions
    status: np.ndarray  # int8: OK, TOO_FEW (fewer than k analogs), NO_WINDOW (no window ends there)
    eligible: np.ndarray  # int64: windows the query could see (before exclusion)
    ends: np.ndarray  # int64 (n, k)
    starts: np.ndarray  # int64 (n, k)
    similarity: np.ndarray  # float64 (n, k), NaN past the number found
    found: np.ndarray  # int64: analogs found


def query_limit(t: np.ndarray, exclude: int, longest: int) -> np.ndarray:
    """The last window end a query at t may use, as ``AnalogIndex.search``
    computes it for the last window of bars up to t with ``before`` = t:
    outcomes complete by t, and (exclude > 0) nothing within ``exclude``
    bars of the query."""
    limit = t - longest
    if exclude > 0:
        limit = np.minimum(limit, t - exclude)
    return limit


def default_start(window_ends: np.ndarray, k: int, exclude: int, longest: int) -> int | None:
    """The first bar at which a window ends and at least 50·k windows are
    eligible; None when the history never gets there."""
    if window_ends.size == 0:
        return None
    eligible = np.searchsorted(window_ends, query_limit(window_ends, exclude, longest), side="right")
    enough = np.flatnonzero(eligible >= 50 * k)
    return int(window_ends[enough[0]]) if enough.size else None


def walk(core: object, window_ends: np.ndarray, times: np.ndarray, k: int, exclude: int, longest: int) -> Walk:
    """Searches at every bar position in ``times`` (ascending) with the
    stored window ending there, limited as ``query_limit`` says; ``core`` is
    a fitted index's native core and ``window_ends`` the last bar of each of
    its windows."""
    n = times.shape[0]
    limit = query_limit(times, exclude, longest)
    eligible = np.searchsorted(window_ends, limit, side="right").astype(np.int64)
    at = np.searchsorted(window_ends, times)
    has_window = (at < window_ends.shape[0]) & (window_ends[np.minimum(at, window_ends.shape[0] - 1)] == times)
    ends = np.full((n, k), -1, dtype=np.int64)
    starts = np.full((n, k), -1, dtype=np.int64)
    sims = np.full((n, k), np.nan)
    found = np.zeros(n, dtype=np.int64)
    # Queries nothing could answer are not sent.
    asked = np.flatnonzero(has_window & (eligible >= k))
    for lo in range(0, asked.shape[0], CHUNK):
        rows = asked[lo : lo + CHUNK]
        q = rows.shape[0]
        out_index = np.empty(q * k, dtype=np.int64)
        out_sim = np.empty(q * k, dtype=np.float64)
        out_end = np.empty(q * k, dtype=np.int64)
        out_start = np.empty(q * k, dtype=np.int64)
        out_count = np.empty(q, dtype=np.int64)
        core.search(  # type: ignore[attr-defined]
            np.empty(0, dtype=np.float64), at[rows].astype(np.int64), limit[rows].astype(np.int64), k, exclude,
            out_index, out_sim, out_end, out_start, out_count,
        )
        got = np.arange(k)[None, :] < out_count[:, None]
        ends[rows] = np.where(got, out_end.reshape(q, k), -1)
        starts[rows] = np.where(got, out_start.reshape(q, k), -1)
        sims[rows] = np.where(got, out_sim.reshape(q, k), np.nan)
        found[rows] = out_count
    status = np.where(has_window, np.where(found >= k, OK, TOO_FEW), NO_WINDOW).astype(np.int8)
    return Walk(times=times, status=status, eligible=eligible, ends=ends, starts=starts, similarity=sims,
                found=found)
