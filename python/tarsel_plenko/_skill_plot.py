"""The picture of a skill report: calibration, following the call, and the
score table."""

from __future__ import annotations

from typing import Any

import numpy as np

from ._analog_plot import _figure_class


def _calibration(ax: Any, report: Any) -> None:
    ax.plot([0, 1], [0, 1], color="grey", linewidth=0.8, linestyle=":", label="perfectly calibrated")
    cal = report.calibration()
    for h in report.horizons:
        c = cal[(cal["horizon"] == h) & (cal["count"] > 0)]
        line = ax.plot(c["predicted"], c["realized"], marker="o", linewidth=1.4, label=f"h = {h}")[0]
        for x, y, n in zip(c["predicted"], c["realized"], c["count"]):
            ax.annotate(str(int(n)), (x, y), textcoords="offset points", xytext=(3, 3), fontsize=6.5,
                        color=line.get_color())
    ax.set_xlim(0, 1)
    ax.set_ylim(0, 1)
    ax.set_xlabel("analogs' share up (predicted probability)")
    ax.set_ylabel("realized frequency of up moves")
    ax.set_title("calibration (numbers: evaluation times per bin)")
    ax.legend(loc="upper left", fontsize=8)


def _following(ax: Any, report: Any) -> None:
    growth = report.following()
    x = growth.index
    ax.plot(x, growth["buy_and_hold"], color="black", linewidth=1.6, label="buy and hold")
    for h in report.horizons:
        ax.plot(x, growth[f"follow_{h}"], linewidth=1.1, label=f"follow the h = {h} call")
    ax.set_yscale("log")
    ax.set_ylabel("growth of 1 (log scale)")
    ax.set_title(f"following the sign of the analogs' median, every {report.step} bar(s), gross of costs")
    ax.legend(loc="upper left", fontsize=8)
    for label in ax.get_xticklabels():
        label.set_rotation(20)


def _table(ax: Any, report: Any) -> None:
    ax.axis("off")
    frame = report.to_frame()
    comp = report.comparisons
    heads = ["h", "forecaster", "n", "n_eff", "Brier skill", f"{report.level:.0%} interval", "hit rate",
             "spread", "Spearman", "vs analogs p (Holm)"]
    rows = []
    for h in report.horizons:
        for f in report.forecaster_names:
            r = frame.loc[(h, f)]
            if f == "analogs":
                p = comp.loc[(h, "brier_skill", "climatology"), "p"]
                versus = f"primary p {p:.3f}"
            else:
                ps = comp.loc[(h, slice(None), f)]
                ps = ps.loc[ps["role"] == "secondary", "p_holm"].to_numpy()
                versus = "min " + (f"{np.nanmin(ps):.3f}" if np.isfinite(ps).any() else "n/a")
            rows.append([str(h), f, str(int(r["n"])), f"{r['n_eff']:.0f}", f"{r['brier_skill']:+.4f}",
                         f"[{r['brier_skill_low']:+.4f}, {r['brier_skill_high']:+.4f}]", f"{r['hit_rate']:.3f}",
                         _pct(r["spread"]), _num(r["spearman"]), versus])
    table = ax.table(cellText=rows, colLabels=heads, loc="center", cellLoc="right", colLoc="right")
    table.auto_set_font_size(False)
    table.set_fontsize(7.5)
    table.scale(1.0, 1.15)
    table.auto_set_column_width(list(range(len(heads))))
    for (row, _), cell in table.get_celld().items():
        if row > 0 and rows[row - 1][1] == "analogs":
            cell.set_text_props(fontweight="bold")
    used = (f"{report.evaluated} evaluation times" if report.symbols is None else
            f"{len(report.symbols)} symbols, {report.evaluated} evaluation times, {report.queries} queries")
    ax.set_title(f"scores over {used}: Brier skill (fair, against climatology) is the primary score; p of the "
                 "baselines: smallest Holm-adjusted p of the analogs against them", fontsize=9)


def _pct(x: float) -> str:
    return "n/a" if not np.isfinite(x) else f"{x * 100:+.2f}%"


def _num(x: float) -> str:
    return "n/a" if not np.isfinite(x) else f"{x:+.3f}"


def plot_report(report: Any, *, title: str | None = None) -> Any:
    Figure = _figure_class()
    fig = Figure(figsize=(13, 9.5), layout="constrained")
    grid = fig.add_gridspec(2, 2, height_ratios=(1.0, 0.9), width_ratios=(1.0, 1.5))
    _calibration(fig.add_subplot(grid[0, 0]), report)
    _following(fig.add_subplot(grid[0, 1]), report)
    _table(fig.add_subplot(grid[1, :]), report)
    if title:
        fig.suptitle(title)
    return fig
