"""``tarsel-plenko evaluate``: the walk-forward skill report from the command
line (a subcommand beside ``match``; see ``__main__``).

    tarsel-plenko evaluate                                # the shipped ORCL daily history
    tarsel-plenko evaluate --csv spy.csv --k 20 --plot skill.png
    tarsel-plenko evaluate --csv bars.csv --features '["close", ["Sma", [10]]]' --window 20 --step 5
"""

from __future__ import annotations

import argparse
import json
from importlib import resources
from pathlib import Path
from typing import Any

from ._cli_args import positive, whole
from ._cli_history import UNIT_NAMES, HistoryError, read_history

DEFAULT_FEATURES: list[Any] = ["close", ["Sma", [10]]]


class EvaluateError(Exception):
    """A problem with the user's input, reported as one line."""


def _horizons(text: str) -> tuple[int, ...]:
    return tuple(positive(part.strip()) for part in text.split(",") if part.strip())


def _features(text: str) -> list[Any]:
    try:
        value = json.loads(text)
    except json.JSONDecodeError as e:
        raise argparse.ArgumentTypeError(f"not valid JSON: {e}") from None
    if not isinstance(value, list) or not value:
        raise argparse.ArgumentTypeError("must be a non-empty JSON list of features")
    # JSON has no tuples: ["Sma", [10]] is the shorthand ("Sma", [10]).
    return [tuple(f) if isinstance(f, list) else f for f in value]


DESCRIPTION = (
    "Walk forward through a history asking the analogs what follows each window, and score their "
    "answers against what did, beside climatology, random windows and momentum. No forecast sees a "
    "bar after its time."
)


def add_arguments(p: argparse.ArgumentParser) -> None:
    p.description = DESCRIPTION
    p.add_argument("--csv", metavar="FILE",
                   help="history with a header: a time column (time, date, datetime or timestamp) and open, high, "
                   "low, close[, volume], in any case, as for match (default: the shipped ORCL daily history)")
    p.add_argument("--time-unit", choices=sorted(UNIT_NAMES),
                   help="the unit of epoch-number times (default: decided once per file by magnitude, as for match)")
    p.add_argument("--features", type=_features, default=DEFAULT_FEATURES, metavar="JSON",
                   help='features as AnalogIndex takes them, e.g. \'["close", ["Sma", [10]]]\' (the default)')
    p.add_argument("--window", type=positive, default=20, help="bars per window (default 20)")
    p.add_argument("--normalize", choices=["window", "none"], default="window", help="default window")
    p.add_argument("--metric", choices=["cosine", "euclid", "dtw"], default="cosine", help="default cosine")
    p.add_argument("--k", type=positive, default=20, help="analogs per forecast (default 20)")
    p.add_argument("--horizons", type=_horizons, default=(5, 10, 20), metavar="H,H,...",
                   help="bars ahead (default 5,10,20)")
    p.add_argument("--step", type=positive, default=1, help="bars between evaluation times (default 1)")
    p.add_argument("--start", metavar="TIME",
                   help="first evaluation time (default: the first bar with 50·k eligible windows)")
    p.add_argument("--seed", type=whole, default=0, help="seed of the random baseline and the bootstrap")
    p.add_argument("--boot", type=whole, default=1000, help="bootstrap replicates (default 1000)")
    p.add_argument("--scores", metavar="FILE", help="also write every score (report.to_frame()) as CSV to FILE")
    p.add_argument("--plot", metavar="FILE",
                   help="also draw calibration, following the call and the score table to FILE (PNG, SVG, PDF "
                   "by extension; needs matplotlib: pip install 'tarsel_plenko[plot]')")


def read_bars(args: argparse.Namespace) -> tuple[str, Any]:
    """The label and the bars of --csv (or the shipped history) as a DataFrame
    with a DatetimeIndex, read by the same rules as the match subcommand."""
    import pandas as pd

    try:
        if args.csv:
            label, history = args.csv, read_history(Path(args.csv), args.csv, args.time_unit)
        else:
            label = "orcl-daily.csv (shipped)"
            with resources.as_file(resources.files("tarsel_plenko") / "data" / "orcl-daily.csv") as path:
                history = read_history(path, label, args.time_unit)
    except HistoryError as e:
        raise EvaluateError(str(e)) from None
    frame = pd.DataFrame(
        {"open": history.open, "high": history.high, "low": history.low, "close": history.close,
         "volume": history.volume},
        index=pd.DatetimeIndex(pd.to_datetime(history.time_ms, unit="ms"), name="time"),
    )
    return label, frame


def run(args: argparse.Namespace) -> str:
    from .skill import evaluate

    label, bars = read_bars(args)
    if len(bars) == 0:
        raise EvaluateError(f"{label}: no bars after the header")
    spec = {"features": args.features, "window": args.window, "normalize": args.normalize, "metric": args.metric}
    try:
        report = evaluate(spec, bars, horizons=args.horizons, k=args.k, step=args.step, start=args.start,
                          seed=args.seed, boot=args.boot)
    except ValueError as e:
        raise EvaluateError(f"{label}: {e}") from None
    first, last = bars.index[0], bars.index[-1]
    lines = [f"{label}: {len(bars)} bars, {first:%Y-%m-%d} .. {last:%Y-%m-%d}", *report.summary_lines()]
    if args.scores:
        try:
            report.to_frame().to_csv(args.scores)
        except OSError as e:
            raise EvaluateError(f"--scores: cannot write {args.scores}: {e}") from None
        lines += ["", f"scores written to {args.scores}"]
    if args.plot:
        try:
            report.plot(title=f"{label}: walk-forward skill of the analogs").savefig(args.plot)
        except ImportError as e:
            raise EvaluateError(f"--plot: {e}") from None
        except (OSError, ValueError) as e:
            raise EvaluateError(f"--plot: cannot write {args.plot}: {e}") from None
        lines += ["", f"plot written to {args.plot}"]
    return "\n".join(lines)
