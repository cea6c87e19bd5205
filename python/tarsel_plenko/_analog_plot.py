"""The picture of an analog search: the query window with its matches laid
over it, and what followed the matches."""

from __future__ import annotations

from typing import Any

import numpy as np


def _figure_class() -> Any:
    try:
        from matplotlib.figure import Figure
    except ImportError:
        raise ImportError("plotting needs matplotlib: pip install 'tarsel_plenko[plot]'") from None
    return Figure


def _when(t: Any) -> str:
    if hasattr(t, "strftime"):
        midnight = getattr(t, "hour", 0) == 0 and getattr(t, "minute", 0) == 0 and getattr(t, "second", 0) == 0
        return t.strftime("%Y-%m-%d" if midnight else "%Y-%m-%d %H:%M")
    return str(t)


def plot_result(result: Any, *, title: str | None = None) -> Any:
    """Two panels sharing the price axis. Left: the query's prices (bars
    before its end on the x axis) and each match's window, scaled so that its
    last price equals the query's. Right: each match's prices after its end
    on the same scale, the 10-90 % band across them and their median."""
    Figure = _figure_class()
    from matplotlib.ticker import MaxNLocator

    fig = Figure(figsize=(11, 4.8), layout="constrained")
    left, right = fig.subplots(1, 2, sharey=True, width_ratios=(3, 2))
    query = result.query
    path = np.asarray(query["path"], dtype=np.float64)
    anchor = path[-1]
    windows, forward = result.paths()

    for n, w in enumerate(windows):
        x = np.arange(-(len(w) - 1), 1)
        left.plot(x, w * (anchor / w[-1]), color="tab:blue", alpha=0.35, linewidth=1,
                  label="matches" if n == 0 else None)
    left.plot(np.arange(-(len(path) - 1), 1), path, color="black", linewidth=2.2, label="query")
    left.set_title(f"query ending {_when(query['end'])} and its {len(windows)} matches")
    left.set_xlabel("bars before the window's end")
    left.set_ylabel(f"{result.price} (matches scaled to the query's last price)")
    left.legend(loc="best")

    longest = max((len(f) for f in forward), default=0)
    scaled = np.full((len(forward), longest), np.nan)
    for n, f in enumerate(forward):
        scaled[n, : len(f)] = f * (anchor / f[0])
        right.plot(np.arange(len(f)), scaled[n, : len(f)], color="tab:blue", alpha=0.3, linewidth=1)
    if len(forward) and longest:
        x = np.arange(longest)
        has = ~np.all(np.isnan(scaled), axis=0)
        lo = np.full(longest, np.nan)
        hi = np.full(longest, np.nan)
        mid = np.full(longest, np.nan)
        lo[has], mid[has], hi[has] = np.nanquantile(scaled[:, has], [0.1, 0.5, 0.9], axis=0)
        right.fill_between(x, lo, hi, color="tab:orange", alpha=0.25, label="10-90 %")
        right.plot(x, mid, color="tab:orange", linewidth=2.2, label="median")
        right.legend(loc="best")
    right.axhline(anchor, color="black", linewidth=0.8, linestyle=":")
    right.set_title("after the matches")
    for ax in (left, right):
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    right.set_xlabel("bars after the window's end")
    if title:
        fig.suptitle(title)
    return fig
