"""Find the stretches of a price history that looked most like its latest one.

    tarsel-plenko                                  # match, on the shipped ORCL daily history
    tarsel-plenko match --csv my.csv --window 30 --metric dtw --plot analogs.png
    tarsel-plenko --csv my.csv --json | jq '.matches[0]'
    tarsel-plenko evaluate --csv my.csv --plot skill.png   # do the analogs forecast anything?
    tarsel-plenko --version

`match` (the default subcommand) indexes every window of the history (an
AnalogIndex), searches for the most recent window and prints the best
matches with the return that followed each; --json prints the same as JSON
(its schema: `tarsel-plenko match --json-schema`), --plot draws them.
Errors are one line on stderr (exit status 1, 2 for a bad command line); a
closed output pipe ends the program quietly.
"""

from __future__ import annotations

import argparse
import json
import math
import os
import sys
from importlib import resources
from pathlib import Path
from typing import Any

from ._cli_args import positive
from ._cli_history import UNIT_NAMES, HistoryError, date_text, iso_text, read_history

PROG = "tarsel-plenko"
HORIZONS = (5, 10, 20)
DEFAULT_FEATURES = [{"kind": "indicator", "name": "ZScore", "params": [20]}]
SHIPPED = "orcl-daily.csv"
JSON_FORMAT = "tarsel-plenko match 1"
EXIT_ERROR, EXIT_USAGE, EXIT_PIPE, EXIT_INTERRUPT = 1, 2, 141, 130


class CliError(Exception):
    """A problem with the user's input, reported as one line."""


class UsageError(Exception):
    """A bad command line, reported as one line."""


class Parser(argparse.ArgumentParser):
    """argparse with its errors as one line (no usage block)."""

    def error(self, message: str) -> Any:
        raise UsageError(message)


def version_text() -> str:
    from . import __version__

    return f"{PROG} {__version__}"


# ---- the command line ----------------------------------------------------------


def add_match_arguments(p: argparse.ArgumentParser) -> None:
    p.add_argument(
        "--csv",
        metavar="FILE",
        help="history with a header: a time column (time, date, datetime or timestamp) and open, high, low, "
        "close[, volume], in any case; times are ISO dates or date-times (UTC unless they carry an offset) "
        "or epoch numbers (default: the shipped ORCL daily history)",
    )
    p.add_argument(
        "--time-unit",
        choices=sorted(UNIT_NAMES),
        help="the unit of epoch-number times; by default decided once per file by magnitude: the largest "
        "below 1e11 is seconds, below 1e14 milliseconds, below 1e17 microseconds, else nanoseconds",
    )
    p.add_argument("--window", type=positive, default=20, help="bars per fingerprint window (default 20)")
    p.add_argument("--k", type=positive, default=10, help="how many matches to show (default 10)")
    p.add_argument("--metric", choices=["cosine", "euclid", "dtw"], default="cosine", help="default cosine")
    p.add_argument(
        "--normalize",
        choices=["none", "z_score", "min_max", "window"],
        default="none",
        help="default none; window compares each window's shape whatever its price level",
    )
    p.add_argument(
        "--features",
        type=feature_list,
        default=DEFAULT_FEATURES,
        metavar="JSON",
        help='feature list, e.g. \'[{"kind":"price","field":"close"},{"kind":"indicator","name":"Sma","params":[20]}]\' '
        "(default: ZScore(20) of the close, the close's place in its last 20 bars)",
    )
    p.add_argument(
        "--plot",
        metavar="FILE",
        help="also draw the query, its matches and what followed them to FILE (PNG, SVG, PDF by extension; "
        "needs matplotlib: pip install 'tarsel_plenko[plot]')",
    )
    p.add_argument("--json", action="store_true", help="print the result as JSON (see --json-schema)")
    p.add_argument(
        "--json-schema", action="store_true", help="print the JSON Schema of the --json output and exit"
    )


MATCH_HELP = (
    "Index every window of a daily (or any) OHLCV history, match its most recent window and show the most "
    "similar earlier windows with the returns over the next " + ", ".join(map(str, HORIZONS)) + " bars. "
    "Matches closer than one window to the query, or to a better match already shown, are skipped, so every "
    "window shown is distinct from the others and from the query (the engine ranks every window as usual; "
    "only what is shown is filtered); a line says so when fewer than --k remain."
)

# name -> (how to add its arguments, how to run it, one-line help); `evaluate`
# joins `match` here.
SUBCOMMANDS: dict[str, tuple[Any, Any, str]] = {}


def build_parser() -> Parser:
    p = Parser(
        prog=PROG,
        description="Chart-pattern analogs from the command line. `match` is the default subcommand: "
        f"`{PROG} --csv FILE` is `{PROG} match --csv FILE`. " + MATCH_HELP,
    )
    p.add_argument("--version", action="version", version=version_text())
    sub = p.add_subparsers(dest="command", metavar="{" + ",".join(SUBCOMMANDS) + "}")
    for name, (add_arguments, _, summary) in SUBCOMMANDS.items():
        child = sub.add_parser(name, help=summary, description=MATCH_HELP if name == "match" else summary)
        add_arguments(child)
    return p


def feature_list(text: str) -> list:
    try:
        value = json.loads(text)
    except json.JSONDecodeError as e:
        raise argparse.ArgumentTypeError(f"not valid JSON: {e}") from None
    if not isinstance(value, list) or not value:
        raise argparse.ArgumentTypeError("must be a non-empty JSON list of features")
    return value


# ---- match -------------------------------------------------------------------


def load(args: argparse.Namespace) -> tuple[str, Any]:
    try:
        if args.csv:
            return args.csv, read_history(Path(args.csv), args.csv, args.time_unit)
        label = f"{SHIPPED} (shipped)"
        with resources.as_file(resources.files("tarsel_plenko") / "data" / SHIPPED) as path:
            return label, read_history(path, label, args.time_unit)
    except HistoryError as e:
        raise CliError(str(e)) from None


def percent(x: float | None) -> str:
    return "—" if x is None or not math.isfinite(x) else f"{x * 100:+.2f}%"


def feature_text(f: dict) -> str:
    if f.get("kind") == "price":
        return str(f.get("field"))
    name = f"{f.get('name')}({','.join(format(p, 'g') for p in f.get('params', []))})"
    return name + (f".{f['field']}" if f.get("field") else "")


def number_or_none(x: float) -> float | None:
    return float(x) if math.isfinite(x) else None


def search(args: argparse.Namespace) -> dict[str, Any]:
    """Runs the match and returns it as the --json document."""
    import numpy as np

    from .analog import AnalogIndex

    label, history = load(args)
    if len(history) == 0:
        raise CliError(f"{label}: no bars after the header")
    bars = {
        "time": np.array(history.time_ms, dtype=np.int64).astype("datetime64[ms]"),
        "open": np.array(history.open),
        "high": np.array(history.high),
        "low": np.array(history.low),
        "close": np.array(history.close),
        "volume": np.array(history.volume),
    }
    try:
        index = AnalogIndex(args.features, args.window, args.normalize, args.metric).fit(bars)
    except ValueError as e:
        raise CliError(str(e)) from None
    if len(index) == 0:
        raise CliError(
            f"history too short: {len(history)} bars give no window of {args.window} bars with every feature "
            "warmed up"
        )
    # Matches at least one window from the query and from each other.
    result = index.search(k=args.k, exclude=args.window, horizons=HORIZONS)
    matches = result.matches
    if matches.empty:
        raise CliError(
            f"history too short: no window of {args.window} bars ends at least one window before the latest one"
        )
    ms = history.time_ms
    query_end = len(history) - 1
    rows = []
    for m in matches.itertuples():
        rows.append({
            "rank": int(m.Index),
            "start": iso_text(ms[m.start_pos]),
            "end": iso_text(ms[m.end_pos]),
            "start_pos": int(m.start_pos),
            "end_pos": int(m.end_pos),
            "similarity": number_or_none(m.similarity),
            "returns": {str(h): number_or_none(getattr(m, f"ret_{h}")) for h in HORIZONS},
        })
    average = {}
    for h in HORIZONS:
        finite = [r for r in matches[f"ret_{h}"] if math.isfinite(r)]
        average[str(h)] = sum(finite) / len(finite) if finite else None
    note = None
    if len(rows) < args.k:
        note = (
            f"only {len(rows)} of the {args.k} matches asked for: no other window of {args.window} bars ends "
            f"at least {args.window} bars from the query and from a better match"
        )
    plot = None
    if args.plot:
        try:
            figure = result.plot(title=f"{label}: window {args.window}, metric {args.metric}")
            figure.savefig(args.plot)
        except ImportError as e:
            raise CliError(f"--plot: {e}") from None
        except (OSError, ValueError) as e:
            raise CliError(f"--plot: cannot write {args.plot}: {e}") from None
        plot = args.plot
    return {
        "format": JSON_FORMAT,
        "source": {
            "file": label,
            "bars": len(history),
            "first": iso_text(ms[0]),
            "last": iso_text(ms[-1]),
            "time_unit": history.time_unit,
        },
        "spec": {"features": index.features, "window": args.window, "metric": args.metric,
                 "normalize": args.normalize},
        "indexed": len(index),
        "k": args.k,
        "exclude": args.window,
        "horizons": list(HORIZONS),
        "query": {
            "start": iso_text(ms[query_end - args.window + 1]),
            "end": iso_text(ms[query_end]),
            "start_pos": query_end - args.window + 1,
            "end_pos": query_end,
        },
        "matches": rows,
        "average": average,
        "note": note,
        "plot": plot,
    }


def text_of(doc: dict[str, Any], ms_of: Any) -> str:
    """The --json document as the table people read."""
    src, spec = doc["source"], doc["spec"]
    unit = src["time_unit"]
    times = f"; epoch {UNIT_NAMES[unit]}" if unit else ""
    lines = [
        f"{src['file']}: {src['bars']} bars, {date_text(ms_of(src['first']))} .. {date_text(ms_of(src['last']))}"
        + times,
        f"features {', '.join(feature_text(f) for f in spec['features'])}; window {spec['window']}; "
        f"metric {spec['metric']}; normalize {spec['normalize']}; {doc['indexed']} windows indexed",
        f"query: the window ending {date_text(ms_of(doc['query']['end']))}; matches at least {doc['exclude']} bars "
        "from it and from each other",
        "",
    ]
    heads = ["#", "window end", "similarity"] + [f"+{h} bars" for h in doc["horizons"]]
    rows = []
    for m in doc["matches"]:
        sim = "n/a" if m["similarity"] is None else f"{m['similarity']:.8f}"
        rows.append([str(m["rank"]), date_text(ms_of(m["end"])), sim]
                    + [percent(m["returns"][str(h)]) for h in doc["horizons"]])
    rows.append(["", "average", ""] + [percent(doc["average"][str(h)]) for h in doc["horizons"]])
    widths = [max(len(r[c]) for r in [heads] + rows) for c in range(len(heads))]
    align = [str.rjust, str.ljust, str.rjust] + [str.rjust] * len(doc["horizons"])
    for r in [heads] + rows:
        lines.append("  ".join(a(cell, w) for a, cell, w in zip(align, r, widths)).rstrip())
    if doc["note"]:
        lines += ["", doc["note"]]
    if doc["plot"]:
        lines += ["", f"plot written to {doc['plot']}"]
    return "\n".join(lines)


def json_schema_text() -> str:
    return (resources.files("tarsel_plenko") / "data" / "match-output.schema.json").read_text(encoding="utf-8")


def run_match(args: argparse.Namespace) -> str:
    if args.json_schema:
        return json_schema_text().rstrip("\n")
    doc = search(args)
    if args.json:
        return json.dumps(doc, indent=2, ensure_ascii=False)
    from ._cli_history import iso_ms

    return text_of(doc, lambda text: iso_ms(text))


SUBCOMMANDS["match"] = (
    add_match_arguments,
    run_match,
    "find the windows most like the latest one (the default subcommand)",
)


def add_evaluate_arguments(p: argparse.ArgumentParser) -> None:
    from ._skill_cli import add_arguments

    add_arguments(p)


def run_evaluate(args: argparse.Namespace) -> str:
    from ._skill_cli import EvaluateError, run

    try:
        return run(args)
    except EvaluateError as e:
        raise CliError(str(e)) from None


SUBCOMMANDS["evaluate"] = (
    add_evaluate_arguments,
    run_evaluate,
    "score the analogs' forecasts walking forward through the history (the skill report)",
)


# ---- entry point -----------------------------------------------------------------


def with_default_subcommand(argv: list[str]) -> list[str]:
    """`tarsel-plenko --csv F` is `tarsel-plenko match --csv F`; the
    top-level --help and --version stay the program's."""
    if argv and (argv[0] in SUBCOMMANDS or argv[0] in ("-h", "--help", "--version")):
        return argv
    return ["match", *argv]


def fail(message: str, status: int) -> int:
    print(f"{PROG}: error: {message}", file=sys.stderr)
    return status


def main(argv: list[str] | None = None) -> int:
    args_in = list(sys.argv[1:] if argv is None else argv)
    try:
        try:
            args = build_parser().parse_args(with_default_subcommand(args_in))
        except UsageError as e:
            return fail(str(e), EXIT_USAGE)
        _, run_command, _ = SUBCOMMANDS[args.command]
        try:
            text = run_command(args)
        except CliError as e:
            return fail(str(e), EXIT_ERROR)
        except MemoryError:
            return fail("out of memory", EXIT_ERROR)
        except Exception as e:  # a fault of ours: still one line, with what it was
            return fail(f"internal error: {type(e).__name__}: {e}", EXIT_ERROR)
        sys.stdout.write(text + "\n")
        sys.stdout.flush()
        return 0
    except BrokenPipeError:
        # The reader went away (`| head`): stop quietly, and keep the
        # interpreter's final flush from complaining about it.
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())
        return EXIT_PIPE
    except KeyboardInterrupt:
        return fail("interrupted", EXIT_INTERRUPT)


if __name__ == "__main__":
    sys.exit(main())
