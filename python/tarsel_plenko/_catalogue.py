"""The indicator catalogue as one table: every registered indicator with its
parameters (names, typical values, accepted values), input, fields, warm-up
formula and definition. ``indicators.catalogue()`` returns it; the script
docs/indicators_md.py renders docs/indicators.md from it."""

from __future__ import annotations

from typing import Any

from . import _indicators as _native

COLUMNS = (
    "family",
    "aliases",
    "input",
    "columns",
    "parameters",
    "symbols",
    "readers",
    "typical",
    "constraints",
    "fields",
    "warmup",
    "first_value",
    "definition",
)


def parameter_label(param: dict[str, Any]) -> str:
    """'period n', 'multiplier k', 'fast period', 'jaw': the name, then the
    symbol the warm-up formula and the definition use, unless the name
    already holds it as a word."""
    name, symbol = param["name"], param["symbol"]
    return name if not symbol or symbol in name.split() else f"{name} {symbol}"


def records() -> list[dict[str, Any]]:
    """One plain dict per registered indicator (aliases fold into their
    target), sorted by name; the rows of ``catalogue()``."""
    out = []
    for name in _native.names():
        d = _native.describe(name)
        if d["name"] != name:
            continue
        params = d["parameters"]
        out.append(
            {
                "name": name,
                "family": d["family"],
                "aliases": tuple(d["aliases"]),
                "input": d["input"],
                "columns": tuple(d["columns"]),
                "parameters": tuple(parameter_label(p) for p in params),
                "symbols": tuple(p["symbol"] for p in params),
                "readers": tuple(p["reader"] for p in params),
                "typical": tuple(p["typical"] for p in params),
                "constraints": tuple(p["constraint"] for p in params),
                "fields": tuple(d["fields"]),
                "warmup": d["warmup"],
                "first_value": d["first_value"],
                "definition": d["definition"],
            }
        )
    return out


def catalogue() -> Any:
    """Every indicator as a pandas DataFrame indexed by name.

    Columns: ``family``; ``aliases`` (other names that build it); ``input``
    ("close", "candle", "pair", ...); ``columns`` (the bar columns
    ``compute`` reads for it); ``parameters`` (names as the family tables
    word them, with the symbol the warm-up formula uses: "period n");
    ``symbols``; ``readers`` ("usize", "f64", "i32", "u32"); ``typical``
    (a typical parameter list); ``constraints`` (the values each parameter
    accepts, in words); ``fields`` (named outputs, empty for a single
    value); ``warmup`` (the 1-based bar of the first value on valid input,
    as a formula in the symbols); ``first_value`` ("at_warmup", or
    "not_before_warmup" / "not_before_bar_2" when the first value also
    waits for the data); ``definition`` (one line). Sequence-valued cells
    are tuples, in parameter order.

    >>> cat = indicators.catalogue()
    >>> cat.loc["BollingerBands", ["parameters", "typical", "warmup"]].tolist()
    [('period n', 'multiplier k'), (20.0, 2.0), 'n']
    >>> cat[cat.family == "volume"].index[:3].tolist()
    ['AdOscillator', 'Adl', 'AnchoredVwap']
    """
    import pandas as pd

    rows = records()
    frame = pd.DataFrame(rows, columns=("name", *COLUMNS))
    return frame.set_index("name")
