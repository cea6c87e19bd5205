"""The columns `indicators.compute` reads for the record kinds: the close and
the reference of a pair member, the derivatives fields as float columns, and
the per-bar record lists (trades, order books, derivatives ticks,
cross-sections). Found as the candle columns are (any case, `columns=`
names), the float ones converted as strictly as prices; the records stay
Python objects for the native conversion, which checks them one by one."""

from __future__ import annotations

from collections.abc import Mapping
from dataclasses import dataclass
from typing import Any

import numpy as np

from ._columns import column_keys, open_table, price_column
from ._record_kinds import DERIVATIVES_FIELDS, RECORD_LISTS


@dataclass
class RecordInput:
    """The bar count, the float columns and the record lists of one member,
    by our column names; `index` labels the output rows (as ComputeInput's)."""

    n: int
    floats: dict[str, np.ndarray]
    records: dict[str, list[Any]]
    index: Any


def _record_list(values: Any, key: str, name: str) -> list[Any]:
    if isinstance(values, (str, bytes, Mapping)) or not hasattr(values, "__iter__"):
        raise TypeError(f"data[{key!r}] must hold one record per bar (needed by {name})")
    return list(values)


def read_record_input(data: Any, info: Mapping[str, Any], columns: Mapping[str, Any] | None) -> RecordInput:
    """The columns the record-kind member `info` (its compute info) reads
    from `data`; raises for a missing, unconvertible or ragged one."""
    columns = column_keys(columns)
    name, kind = info["name"], info["input"]
    lists = RECORD_LISTS[kind]
    required = ["close", "reference"] if kind == "pair" else list(lists[:1])
    reads = ["derivatives"] if kind == "derivatives" else required
    opened = open_table(data, reads, dict.fromkeys(reads, name))
    floats: dict[str, np.ndarray] = {}
    records: dict[str, list[Any]] = {}

    def read_float(col: str, key: Any) -> None:
        floats[col] = price_column(opened.table[key], col)

    def read_list(col: str, key: Any) -> None:
        records[col] = _record_list(opened.table[key], col, name)

    if kind == "derivatives":
        given = {f: k for f in DERIVATIVES_FIELDS if (k := opened.key(f, columns)) is not None}
        ticks = opened.key("derivatives", columns)
        if ticks is not None and given:
            raise ValueError(
                f"{opened.what} has both a 'derivatives' column and field columns {list(given)}; give one form"
            )
        if not given and ticks is None:
            raise ValueError(
                f"{opened.what} has no 'derivatives' column and no derivatives field columns "
                f"({', '.join(DERIVATIVES_FIELDS)}), which {name} reads"
            )
        for f, key in given.items():
            read_float(f, key)
        if ticks is not None:
            read_list("derivatives", ticks)
    else:
        for col in required:
            key = opened.key(col, columns)
            if key is None:
                raise opened.missing(col, name)
            (read_float if col in ("close", "reference") else read_list)(col, key)
        for col in lists[1:]:  # the book beside the trades: read when given
            key = opened.key(col, columns)
            if key is not None:
                read_list(col, key)
        if kind == "trades_and_book":  # the close: the reference price without a two-sided book
            key = opened.key("close", columns)
            if key is not None:
                read_float("close", key)

    lengths = {k: int(v.shape[0]) for k, v in floats.items()}
    lengths.update({k: len(v) for k, v in records.items()})
    first = next(iter(lengths))
    n = lengths[first]
    for key, length in lengths.items():
        if length != n:
            raise ValueError(f"column {key!r} has {length} rows, {first!r} has {n}")
    return RecordInput(n, floats, records, opened.index)
