"""The bars `indicators.compute` reads, checked strictly: what the caller
handed in (a DataFrame, a mapping of arrays, or one series of closes) turned
into contiguous float64 prices and int64 millisecond times, each column
refused with a message naming it when it cannot mean what the member needs.

Accepted: floats of any width, integers exactly representable as float64
(|v| ≤ 2^53), and NaN (the indicators skip such bars). Refused: more than
one dimension, masked or missing (pandas NA) values, booleans, complex
numbers, datetimes or text as prices. Times are datetimes or their ISO
text (naive = UTC, zoned ones converted) or integer milliseconds since the
epoch."""

from __future__ import annotations

from collections.abc import Mapping
from dataclasses import dataclass
from typing import Any

import numpy as np

from ._record_kinds import RECORD_COLUMNS

BAR_COLUMNS = ("time", "open", "high", "low", "close", "volume")
TIME_NAMES = ("time", "date", "datetime", "timestamp")
_EXACT_INTEGER = 2**53
_INT64_MIN = -(2**63)


@dataclass
class ComputeInput:
    """Columns for the native batch call; `index` labels the output rows
    (the caller's index for a DataFrame or Series, else None)."""

    time: np.ndarray | None
    open: np.ndarray
    high: np.ndarray
    low: np.ndarray
    close: np.ndarray
    volume: np.ndarray | None
    index: Any


def _is_pandas(obj: Any, kind: str) -> bool:
    return type(obj).__name__ == kind and type(obj).__module__.startswith("pandas")


def _first_true(mask: np.ndarray) -> int:
    return int(np.flatnonzero(mask)[0])


def _pandas_values(values: Any, column: str) -> Any:
    """A pandas Series or Index as numpy, refusing missing values (pd.NA)
    of the nullable dtypes; datetimes keep their time zone as pandas does."""
    dtype = values.dtype
    if isinstance(dtype, np.dtype):
        return values.to_numpy()
    if getattr(dtype, "kind", None) == "M":  # zoned datetimes: pandas keeps the zone
        return values
    if hasattr(dtype, "na_value"):  # a nullable (extension) dtype
        isna = np.asarray(values.isna())
        if isna.any():
            raise ValueError(f"column {column!r} has a missing value (pandas NA) at row {_first_true(isna)}")
        kind = getattr(dtype, "kind", "O")
        if kind == "b":
            raise TypeError(f"column {column!r} holds booleans; expected numbers")
        if kind in "iuf":
            numpy_dtype = getattr(dtype, "numpy_dtype", None)
            return values.to_numpy(dtype=numpy_dtype) if numpy_dtype is not None else values.to_numpy()
        return values.to_numpy(dtype=object)
    return values.to_numpy()


def _array(values: Any, column: str) -> Any:
    """One column as a 1-D numpy array (or a pandas datetime array), with
    the checks every column shares."""
    # A bare pandas array (pd.array(..., dtype="Float64")) too: numpy would
    # read its missing values as NaN.
    bare = type(values).__module__.startswith("pandas") and hasattr(values, "isna") and hasattr(values, "dtype")
    if bare or _is_pandas(values, "Series") or _is_pandas(values, "Index") or _is_pandas(values, "DatetimeIndex"):
        values = _pandas_values(values, column)
        if not isinstance(values, np.ndarray):
            return values
    if isinstance(values, np.ma.MaskedArray):
        mask = np.ma.getmaskarray(values)
        if mask.any():
            raise ValueError(f"column {column!r} is masked at row {_first_true(mask.reshape(-1))}; fill or drop it")
        values = values.data
    arr = np.asarray(values)
    if arr.ndim != 1:
        raise ValueError(f"column {column!r} must be one-dimensional, got an array of shape {arr.shape}")
    if arr.dtype.kind == "O":
        arr = _object_array(arr, column)
    return arr


def _object_array(arr: np.ndarray, column: str) -> np.ndarray:
    """Python objects: numbers become float64 or int64, datetimes stay
    objects for the time reader; None and pd.NA are missing values."""
    for i, v in enumerate(arr):
        if v is None or type(v).__name__ in ("NAType", "NaTType"):
            raise ValueError(f"column {column!r} has a missing value ({v}) at row {i}")
    if arr.size and all(isinstance(v, (int, np.integer)) and not isinstance(v, (bool, np.bool_)) for v in arr):
        try:
            return arr.astype(np.int64)
        except OverflowError:
            raise ValueError(f"column {column!r} holds an integer beyond 64 bits") from None
    if any(isinstance(v, (bool, np.bool_)) for v in arr):
        raise TypeError(f"column {column!r} holds booleans; expected numbers")
    if any(isinstance(v, (complex, np.complexfloating)) for v in arr):
        raise TypeError(f"column {column!r} holds complex numbers; expected real numbers")
    return arr


def price_column(values: Any, column: str) -> np.ndarray:
    """A price or volume column as contiguous float64."""
    arr = _array(values, column)
    if not isinstance(arr, np.ndarray) or arr.dtype.kind in "Mm":
        raise TypeError(f"column {column!r} holds datetimes; expected prices (numbers)")
    kind = arr.dtype.kind
    if kind == "b":
        raise TypeError(f"column {column!r} holds booleans; expected numbers")
    if kind == "c":
        raise TypeError(f"column {column!r} holds complex numbers; expected real numbers")
    if kind in "iu":
        big = (arr > _EXACT_INTEGER) | (arr < -_EXACT_INTEGER) if kind == "i" else arr > _EXACT_INTEGER
        if big.any():
            i = _first_true(big)
            raise ValueError(
                f"column {column!r} has {int(arr[i])} at row {i}, beyond 2**53: not exact as a float64 price"
            )
    elif kind == "O":
        try:
            arr = arr.astype(np.float64)
        except (TypeError, ValueError):
            raise TypeError(f"column {column!r} holds values that are not numbers") from None
    elif kind != "f":
        raise TypeError(f"column {column!r} holds {arr.dtype} values; expected numbers")
    return np.ascontiguousarray(arr, dtype=np.float64)


def time_column(values: Any, column: str) -> np.ndarray:
    """Times as int64 milliseconds since the epoch (UTC): datetimes (naive
    ones are UTC, zoned ones converted; floored to the millisecond) or
    integer milliseconds (whole floats within the int64 range accepted)."""
    arr = _array(values, column)
    if not isinstance(arr, np.ndarray) or arr.dtype.kind in "MOUS":
        return _datetime_ms(arr, column)  # datetimes, or their ISO text
    kind = arr.dtype.kind
    if kind in "bc" or kind not in "iuf":
        what = {"b": "booleans", "c": "complex numbers"}.get(kind, f"{arr.dtype} values")
        raise TypeError(f"column {column!r} holds {what}; expected datetimes or integer milliseconds")
    if kind == "u":
        over = arr > np.iinfo(np.int64).max
        if over.any():
            raise ValueError(f"column {column!r} has {int(arr[_first_true(over)])} at row {_first_true(over)}, "
                             "beyond the 64-bit time range")
    if kind == "f":
        bad = ~np.isfinite(arr) | (arr != np.trunc(arr)) | (arr < _INT64_MIN) | (arr >= 2.0**63)
        if bad.any():
            i = _first_true(bad)
            raise ValueError(
                f"column {column!r} has {float(arr[i])!r} at row {i}; times are whole milliseconds within "
                "the 64-bit range"
            )
    return np.ascontiguousarray(arr, dtype=np.int64)


def _datetime_ms(values: Any, column: str) -> np.ndarray:
    import pandas as pd

    try:
        idx = pd.DatetimeIndex(values)
    except (TypeError, ValueError) as e:
        raise TypeError(f"column {column!r} holds values that are neither datetimes nor integers: {e}") from None
    if idx.tz is not None:
        idx = idx.tz_convert("UTC").tz_localize(None)
    nat = np.asarray(idx.isna())
    if nat.any():
        raise ValueError(f"column {column!r} has no time (NaT) at row {_first_true(nat)}")
    ns = np.asarray(idx.as_unit("ns").asi8, dtype=np.int64)
    return np.ascontiguousarray(np.floor_divide(ns, 1_000_000))


def _lookup(names: Any, wanted: str, columns: Mapping[str, Any], what: str) -> Any:
    """The caller's key for one of our column names: the `columns=` mapping
    first, then a name equal to it but for case (two such are an error)."""
    if wanted in columns:
        key = columns[wanted]
        if key not in names:
            raise ValueError(f"columns= maps {wanted!r} to {key!r}, which {what} does not have")
        return key
    found = [n for n in names if isinstance(n, str) and n.lower() == wanted]
    if len(found) > 1:
        raise ValueError(f"{what} has columns {found[0]!r} and {found[1]!r}, equal but for case; keep one")
    return found[0] if found else None


def column_keys(columns: Mapping[str, Any] | None) -> dict[str, Any]:
    """The `columns=` mapping, its keys checked against the names compute
    reads (the candle's, the reference, the record lists, the derivatives
    fields)."""
    columns = dict(columns or {})
    known = (*BAR_COLUMNS, *RECORD_COLUMNS)
    unknown = [k for k in columns if k not in known]
    if unknown:
        raise ValueError(f"columns= keys must be among {', '.join(known)}; got {', '.join(map(repr, unknown))}")
    return columns


@dataclass
class Table:
    """The caller's data as columns by their own names; `what` names it in
    messages ("the DataFrame", "data")."""

    table: Any
    names: list[Any]
    index: Any
    what: str

    def key(self, wanted: str, columns: Mapping[str, Any]) -> Any:
        """The caller's key for our column `wanted`, or None."""
        return _lookup(self.names, wanted, columns, self.what)

    def missing(self, col: str, reader: str) -> ValueError:
        have = ", ".join(repr(n) for n in self.names[:12]) or "none"
        return ValueError(f"{self.what} has no {col!r} column, which {reader} reads (columns given: {have})")


def open_table(data: Any, reads: list[str], needs: Mapping[str, str]) -> Table:
    """`data` as a Table: a DataFrame, a mapping, or one series taken as the
    close (refused when a member reads more than the close)."""
    if _is_pandas(data, "DataFrame"):
        return Table(data, list(data.columns), data.index, "the DataFrame")
    if isinstance(data, Mapping):
        return Table(data, list(data.keys()), None, "data")
    index = None
    if _is_pandas(data, "Series"):
        index = data.index
    elif not (isinstance(data, (np.ndarray, list, tuple)) or _is_pandas(data, "Index")):
        raise TypeError(
            f"data must be a pandas DataFrame, a mapping of columns, or one series of closes; "
            f"got {type(data).__name__}"
        )
    others = [c for c in reads if c != "close"]
    if others:
        raise ValueError(
            f"{needs[others[0]]} reads {', '.join(reads)}; a single series is taken as the close: "
            "pass a DataFrame or a mapping"
        )
    if isinstance(data, np.ndarray) and data.ndim != 1:
        raise ValueError(f"a single series of closes must be one-dimensional, got an array of shape {data.shape}")
    return Table({"close": data}, ["close"], index, "data")


def read_compute_input(
    data: Any,
    needs: Mapping[str, str],
    columns: Mapping[str, Any] | None,
    optional: tuple[str, ...] = (),
) -> ComputeInput:
    """The columns of `data` that `needs` names (column -> a member that
    reads it, for messages), and the `optional` ones when present (a
    candle's volume is checked like the engine checks it, read or not); the
    prices nothing reads stand in with the close."""
    columns = column_keys(columns)
    reads = [c for c in BAR_COLUMNS if c in needs]
    opened = open_table(data, reads, needs)
    table, names, index, what = opened.table, opened.names, opened.index, opened.what

    keys: dict[str, Any] = {}
    for col in reads:
        if col == "time":
            continue
        key = _lookup(names, col, columns, what)
        if key is None:
            if col == "volume":
                raise ValueError(
                    f"{needs[col]} reads the volume, and {what} has no 'volume' column "
                    "(to mean no volume, pass a column of zeros)"
                )
            raise opened.missing(col, needs[col])
        keys[col] = key
    for col in optional:
        if col not in keys:
            key = _lookup(names, col, columns, what)
            if key is not None:
                keys[col] = key
    prices = {col: price_column(table[key], col) for col, key in keys.items()}

    time = None
    if "time" in needs:
        key = None
        if "time" in columns:
            key = _lookup(names, "time", columns, what)
        elif index is not None and _is_pandas(index, "DatetimeIndex"):
            time = time_column(index, "index")
        else:
            for candidate in TIME_NAMES:
                key = _lookup(names, candidate, columns, what)
                if key is not None:
                    break
            if key is None:
                raise ValueError(
                    f"{needs['time']} reads the bar times: give a DatetimeIndex or a 'time' column "
                    "(datetimes, or integer milliseconds since the epoch)"
                )
        if time is None:
            time = time_column(table[key], "time")

    close = prices["close"]
    n = close.shape[0]
    for col, arr in (*prices.items(), ("time", time)):
        if arr is not None and arr.shape[0] != n:
            raise ValueError(f"column {col!r} has {arr.shape[0]} rows, 'close' has {n}")
    return ComputeInput(
        time=time,
        open=prices.get("open", close),
        high=prices.get("high", close),
        low=prices.get("low", close),
        close=close,
        volume=prices.get("volume"),
        index=index,
    )
