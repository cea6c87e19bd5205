"""Features of an analog index: the shorthands users write, checked against
the indicator library before anything is built, so a mistake fails at once
with what was meant."""

from __future__ import annotations

import difflib
import math
from collections.abc import Mapping, Sequence
from dataclasses import dataclass
from typing import Any

from . import indicators

PRICE_FIELDS = ("open", "high", "low", "close", "volume")
KINDS = ("indicator", "price", "microstructure")
NORMALIZATIONS = ("none", "z_score", "min_max", "window")
METRICS = ("cosine", "euclid", "dtw")
MAX_DIM = 4096

# Inputs an analog index never supplies: it feeds candles only.
NEVER_SUPPLIED = {
    "pair": "a second price series",
    "derivatives": "derivatives-market data",
    "trades": "trades",
    "trades_and_book": "trades and an order book",
    "order_book": "order-book snapshots",
    "cross_section": "market breadth",
}


@dataclass(frozen=True)
class Feature:
    kind: str  # "indicator", "price" or "microstructure"
    name: str  # the price field of a price feature
    params: tuple[float, ...] = ()
    field: str | None = None
    reads: tuple[str, ...] = ()  # price columns this feature reads

    def spec(self) -> dict[str, Any]:
        """The feature as the JSON specification writes it."""
        if self.kind == "price":
            return {"kind": "price", "field": self.name}
        out: dict[str, Any] = {"kind": self.kind, "name": self.name, "params": list(self.params)}
        if self.field is not None:
            out["field"] = self.field
        return out

    def native(self) -> tuple[str, str, tuple[float, ...], str | None]:
        return (self.kind, self.name, self.params, self.field)

    def label(self) -> str:
        """"close", "Sma(20)", "BollingerBands(20,2).upper"."""
        if self.kind == "price":
            return self.name
        text = f"{self.name}({','.join(format(p, 'g') for p in self.params)})"
        return f"{text}.{self.field}" if self.field else text


def _closest(name: str) -> str:
    known = indicators.names()
    same_case = [n for n in known if n.lower() == name.lower()]
    near = same_case + [
        n for n in difflib.get_close_matches(name, list(known) + list(PRICE_FIELDS), n=4, cutoff=0.6)
        if n not in same_case
    ]
    return f"; closest: {', '.join(near[:4])}" if near else ""


def _params(raw: Any, where: str) -> tuple[float, ...]:
    if isinstance(raw, (int, float)) and not isinstance(raw, bool):
        raw = [raw]
    if isinstance(raw, (str, bytes)) or not isinstance(raw, Sequence) and not hasattr(raw, "__iter__"):
        raise ValueError(f"{where}: params must be a list of numbers, got {raw!r}")
    out = []
    for p in raw:
        if isinstance(p, bool) or not isinstance(p, (int, float)) and not hasattr(p, "__float__"):
            raise ValueError(f"{where}: params must be numbers, got {p!r}")
        v = float(p)
        if not math.isfinite(v):
            raise ValueError(f"{where}: params must be finite numbers, got {p!r}")
        out.append(v)
    return tuple(out)


def _price(field: Any, where: str) -> Feature:
    if not isinstance(field, str) or field not in PRICE_FIELDS:
        raise ValueError(f"{where}: a price feature reads one of {', '.join(PRICE_FIELDS)}, got {field!r}")
    return Feature("price", field, reads=(field,))


def _columns_read(info: Mapping[str, Any]) -> tuple[str, ...]:
    """The price columns the member reads (the catalogue's bar columns; an
    index always has times)."""
    return tuple(c for c in info["columns"] if c != "time")


def _indicator(kind: str, name: Any, params: Any, field: Any, where: str) -> Feature:
    if not isinstance(name, str) or not name:
        raise ValueError(f"{where}: the indicator name must be a non-empty string, got {name!r}")
    try:
        info = indicators.describe(name)
    except ValueError:
        raise ValueError(f"{where}: unknown indicator {name!r}{_closest(name)}") from None
    values = _params(params, where)
    readers = info["params"]
    if len(values) != len(readers):
        typical = ", ".join(format(p, "g") for p in info["typical_params"])
        raise ValueError(
            f"{where}: {name} takes {len(readers)} parameter{'s' if len(readers) != 1 else ''} "
            f"({', '.join(readers) or 'none'}), got {len(values)}: [{', '.join(format(v, 'g') for v in values)}]; "
            f"for example [{typical}]"
        )
    if field is not None:
        if not isinstance(field, str):
            raise ValueError(f"{where}: field must be a string, got {field!r}")
        fields = info["fields"]
        if not fields:
            raise ValueError(f"{where}: {name} reports a single value and has no field {field!r}")
        if field not in fields:
            raise ValueError(f"{where}: {name} has no field {field!r}; its fields are {', '.join(fields)}")
    if info["input"] in NEVER_SUPPLIED:
        raise ValueError(
            f"{where}: {name} reads {NEVER_SUPPLIED[info['input']]}, which an AnalogIndex never supplies "
            "(it feeds price bars only)"
        )
    try:  # the parameters' own rules (a period of 0 and the like)
        indicators.Indicator(name, list(values))
    except ValueError as e:
        raise ValueError(f"{where}: {e}") from None
    return Feature(kind, name, values, field, _columns_read(info))


_DICT_KEYS = {"kind", "name", "params", "field"}


def parse_feature(raw: Any, number: int) -> Feature:
    """One feature: "close", ("Sma", [20]), ("BollingerBands", [20, 2],
    "upper") or a specification dict."""
    where = f"feature {number}"
    if isinstance(raw, str):
        if raw.lower() in PRICE_FIELDS:
            return _price(raw.lower(), where)
        return _indicator("indicator", raw, (), None, where)
    if isinstance(raw, Mapping):
        unknown = set(raw) - _DICT_KEYS
        if unknown:
            raise ValueError(f"{where}: unknown key {sorted(map(str, unknown))[0]!r} (keys: kind, name, params, field)")
        kind = raw.get("kind")
        if kind not in KINDS:
            raise ValueError(f"{where}: kind must be one of {', '.join(KINDS)}, got {kind!r}")
        if kind == "price":
            return _price(raw.get("field"), where)
        return _indicator(kind, raw.get("name"), raw.get("params", ()), raw.get("field"), where)
    if isinstance(raw, (tuple, list)) and 1 <= len(raw) <= 3:
        name = raw[0]
        params = raw[1] if len(raw) > 1 else ()
        field = raw[2] if len(raw) > 2 else None
        return _indicator("indicator", name, params, field, where)
    raise ValueError(
        f"{where}: write a feature as a price field (\"close\"), (name, params), (name, params, field) or a "
        f"specification dict, got {raw!r}"
    )


def parse_features(features: Any) -> list[Feature]:
    if isinstance(features, (str, Mapping)):
        features = [features]
    try:
        items = list(features)
    except TypeError:
        raise ValueError(f"features must be a list, got {features!r}") from None
    if not items:
        raise ValueError("features is empty: give at least one feature")
    return [parse_feature(f, i) for i, f in enumerate(items)]


def check_choice(value: Any, choices: tuple[str, ...], what: str) -> str:
    if value not in choices:
        near = difflib.get_close_matches(str(value), choices, n=1)
        hint = f" (did you mean {near[0]!r}?)" if near else ""
        raise ValueError(f"unknown {what} {value!r}{hint}; choose one of {', '.join(choices)}")
    return value


def check_window(window: Any, width: int) -> int:
    if isinstance(window, bool) or not isinstance(window, int) and not hasattr(window, "__index__"):
        raise ValueError(f"window must be a whole number of bars, got {window!r}")
    w = int(window)
    if w < 1:
        raise ValueError(f"window must be at least 1, got {w}")
    if width * w > MAX_DIM:
        raise ValueError(f"{width} features x window {w} = {width * w} values per fingerprint exceeds {MAX_DIM}")
    return w
