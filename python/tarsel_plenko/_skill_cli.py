"""``tarsel-plenko evaluate``: the walk-forward skill report from the command
line.

    tarsel-plenko evaluate                                # the shipped ORCL daily history
    tarsel-plenko evaluate --csv spy.csv --k 20 --plot skill.png
    tarsel-plenko evaluate --csv bars.csv --features '["close", ["Sma", [10]]]' --window 20 --step 5
"""

from __future__ import annotations

import argparse
import json
import sys
from importlib import resources
from typing import Any

DEFAULT_FEATURES: list[Any] = ["close", ["Sma", [10]]]


class EvaluateError(Exception):
    """A problem with the user's input, reported as one line."""


def _positive(text: str) -> int:
    try:
        n = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not an integer: {text!r}") from None
    if n < 1:
        raise argparse.ArgumentTypeError(f"must be at least 1: {text}")
    return n


def _whole(text: str) -> int:
    try:
        n = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not an integer: {text!r}") from None
    if n < 0:
        raise argparse.ArgumentTypeError(f"must be at least 0: {text}")
    return n


def _horizons(text: str) -> tuple[int, ...]:
    return tuple(_positive(part.strip()) for part in text.split(",") if part.strip())


def _features(text: str) -> list[Any]:
    try:
        value = json.loads(text)
    except json.JSONDecodeError as e:
        raise argparse.ArgumentTypeError(f"not valid JSON: {e}") from None
    if not isinstance(value, list) or not value:
        raise argparse.ArgumentTypeError("must be a non-empty JSON list of features")
    # JSON has no tuples: ["Sma", [10]] is the shorthand ("Sma", [10]).
    return [tuple(f) if isinstance(f, list) else f for f in value]


def parse_args(argv: list[str] | None) -> argparse.Namespace:
    p = argparse.ArgumentParser(
        prog="tarsel-plenko evaluate",
        description=(
            "Walk forward through a history asking the analogs what follows each window, and score their "
            "answers against what did, beside climatology, random windows and momentum. No forecast sees a "
            "bar after its time."
        ),
    )
    p.add_argument("--csv", metavar="FILE",
                   help="history with header time,open,high,low,close[,volume]; time in milliseconds since the "
                   "Unix epoch (UTC) or an ISO date/time (default: the shipped ORCL daily history)")
    p.add_argument("--features", type=_features, default=DEFAULT_FEATURES, metavar="JSON",
                   help='features as AnalogIndex takes them, e.g. \'["close", ["Sma", [10]]]\' (the default)')
    p.add_argument("--window", type=_positive, default=20, help="bars per window (default 20)")
    p.add_argument("--normalize", choices=["window", "none"], default="window", help="default window")
    p.add_argument("--metric", choices=["cosine", "euclid", "dtw"], default="cosine", help="default cosine")
    p.add_argument("--k", type=_positive, default=20, help="analogs per forecast (default 20)")
    p.add_argument("--horizons", type=_horizons, default=(5, 10, 20), metavar="H,H,...",
                   help="bars ahead (default 5,10,20)")
    p.add_argument("--step", type=_positive, default=1, help="bars between evaluation times (default 1)")
    p.add_argument("--start", metavar="TIME",
                   help="first evaluation time (default: the first bar with 50·k eligible windows)")
    p.add_argument("--seed", type=_whole, default=0, help="seed of the random baseline and the bootstrap")
    p.add_argument("--boot", type=_whole, default=1000, help="bootstrap replicates (default 1000)")
    p.add_argument("--scores", metavar="FILE", help="also write every score (report.to_frame()) as CSV to FILE")
    p.add_argument("--plot", metavar="FILE",
                   help="also draw calibration, following the call and the score table to FILE (PNG, SVG, PDF "
                   "by extension; needs matplotlib: pip install 'tarsel_plenko[plot]')")
    return p.parse_args(argv)


def read_csv(path: Any, label: str) -> Any:
    """The bars of a CSV file as a DataFrame with a DatetimeIndex."""
    import pandas as pd

    try:
        frame = pd.read_csv(path)
    except FileNotFoundError:
        raise EvaluateError(f"cannot read {label}: no such file") from None
    except (OSError, UnicodeDecodeError, pd.errors.ParserError, pd.errors.EmptyDataError) as e:
        raise EvaluateError(f"cannot read {label}: {e}") from None
    frame.columns = [str(c).strip().lower() for c in frame.columns]
    if "time" not in frame.columns:
        raise EvaluateError(f"{label}: no 'time' column (header: {','.join(frame.columns)})")
    raw = frame.pop("time")
    try:
        if pd.api.types.is_integer_dtype(raw):
            times = pd.to_datetime(raw, unit="ms")
        else:
            times = pd.to_datetime(raw, utc=True, format="ISO8601").dt.tz_localize(None)
    except (ValueError, TypeError) as e:
        raise EvaluateError(f"{label}: unreadable time: {e}") from None
    frame.index = pd.DatetimeIndex(times, name="time")
    return frame


def run(args: argparse.Namespace) -> str:
    from .skill import evaluate

    if args.csv:
        label = args.csv
        bars = read_csv(args.csv, label)
    else:
        label = "orcl-daily.csv (shipped)"
        with resources.as_file(resources.files("tarsel_plenko") / "data" / "orcl-daily.csv") as path:
            bars = read_csv(path, label)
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


def main(argv: list[str] | None = None) -> int:
    args = parse_args(argv)
    try:
        print(run(args))
    except EvaluateError as e:
        print(f"tarsel-plenko evaluate: error: {e}", file=sys.stderr)
        return 1
    return 0
