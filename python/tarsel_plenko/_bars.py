"""Bars in: DataFrames and mappings of arrays (or of scalars, for one bar)
turned into the columns the engine reads, with times kept as the caller
gave them.

Times live in two forms. The *ticks* keep the caller's resolution and are
what every comparison uses: nanoseconds since the epoch (UTC) for datetimes,
the integers themselves for integer times. The engine gets milliseconds
since the epoch (UTC), which calendar-based indicators read.
"""

from __future__ import annotations

import datetime as _dt
import math
from collections.abc import Mapping
from dataclasses import dataclass
from typing import Any

import numpy as np

PRICE_COLUMNS = ("open", "high", "low", "close", "volume")
TIME_COLUMNS = ("time", "date")
# Integer time units and how many of them make a millisecond (or the reverse).
_UNITS = {"s": (1000, 1), "ms": (1, 1), "us": (1, 1000), "ns": (1, 1_000_000)}
_NS_PER = {"s": 1_000_000_000, "ms": 1_000_000, "us": 1_000, "ns": 1}


@dataclass(frozen=True)
class TimeKind:
    """How the caller writes times: datetimes (in time zone `tz`, None for
    naive times, taken as UTC) or integers in `unit`."""

    datetime: bool
    tz: Any = None
    unit: str = "ms"

    def describe(self) -> dict[str, Any]:
        return {"kind": "datetime" if self.datetime else "int", "tz": _tz_name(self.tz), "unit": self.unit}

    @staticmethod
    def from_description(d: Mapping[str, Any]) -> TimeKind:
        if d["kind"] == "datetime":
            return TimeKind(True, d.get("tz"), "ns")
        return TimeKind(False, None, d["unit"])


def _tz_name(tz: Any) -> str | None:
    if tz is None:
        return None
    key = getattr(tz, "key", None) or getattr(tz, "zone", None)
    return str(key) if key else str(tz)


@dataclass
class Bars:
    """A run of bars: ticks and engine milliseconds (int64), the price
    columns present (float64), how times are written."""

    ticks: np.ndarray
    ms: np.ndarray
    columns: dict[str, np.ndarray]
    kind: TimeKind

    def __len__(self) -> int:
        return int(self.ticks.shape[0])

    def native_args(self) -> tuple[Any, ...]:
        """(time, open, high, low, close, volume) for the native module;
        columns nothing reads stand in with the close."""
        close = self.columns["close"]
        return (
            self.ms,
            self.columns.get("open", close),
            self.columns.get("high", close),
            self.columns.get("low", close),
            close,
            self.columns.get("volume"),
        )


# ---- time conversion ---------------------------------------------------------------


def ms_of(ticks: np.ndarray, kind: TimeKind) -> np.ndarray:
    """Engine milliseconds (floor) of ticks."""
    if kind.datetime:
        return np.floor_divide(ticks, 1_000_000)
    mul, div = _UNITS[kind.unit]
    if mul != 1:
        return ticks * mul
    return ticks if div == 1 else np.floor_divide(ticks, div)


def time_text(tick: int, kind: TimeKind) -> str:
    """One tick as the caller would write it, for messages."""
    if kind.datetime:
        import pandas as pd

        ts = pd.Timestamp(int(tick), unit="ns", tz="UTC")
        ts = ts.tz_convert(kind.tz) if kind.tz is not None else ts.tz_localize(None)
        return str(ts)
    return str(int(tick))


def ticks_to_times(ticks: np.ndarray, kind: TimeKind) -> Any:
    """Ticks as the caller's type: a datetime64 array in the caller's time
    zone (a pandas DatetimeIndex), or the integers."""
    if not kind.datetime:
        return np.asarray(ticks, dtype=np.int64)
    import pandas as pd

    idx = pd.DatetimeIndex(np.asarray(ticks, dtype=np.int64).view("datetime64[ns]"))
    return idx.tz_localize("UTC").tz_convert(kind.tz) if kind.tz is not None else idx


def _datetime_ticks(values: Any) -> tuple[np.ndarray, Any]:
    """(ns ticks, tz) of datetime-like values: naive ones are UTC."""
    import pandas as pd

    idx = pd.DatetimeIndex(values)
    tz = idx.tz
    if tz is not None:
        idx = idx.tz_convert("UTC").tz_localize(None)
    return np.asarray(idx.as_unit("ns").asi8, dtype=np.int64), tz


def _ns_of(value: Any, what: str) -> int:
    """Nanoseconds since the epoch (UTC) of a datetime-like value; naive
    values are UTC. (A Timestamp's `value` is exactly that, zoned or not.)"""
    import pandas as pd

    try:
        ts = value if isinstance(value, pd.Timestamp) else pd.Timestamp(value)
    except (ValueError, TypeError, OverflowError) as e:
        raise ValueError(f"{what}: not a time: {value!r}") from e
    if ts is pd.NaT:
        raise ValueError(f"{what}: not a time: {value!r}")
    return int(ts.value)


def to_tick(value: Any, kind: TimeKind, what: str) -> int:
    """One time given by the caller (before=, at=, a label's time) as a tick
    of an index whose times are of `kind`."""
    is_number = isinstance(value, (int, float, np.integer, np.floating)) and not isinstance(value, (bool, np.bool_))
    if kind.datetime:
        if is_number or isinstance(value, (bool, np.bool_)):
            raise ValueError(f"{what} must be a time like the index's (a datetime), got {value!r}")
        return _ns_of(value, what)
    if is_number and float(value).is_integer():
        return int(value)
    if is_number or isinstance(value, (bool, np.bool_)):
        raise ValueError(f"{what} must be an integer time in {kind.unit}, got {value!r}")
    return _ns_of(value, what) // _NS_PER[kind.unit]


# ---- reading a run of bars ---------------------------------------------------------


def _lower_keys(names: Any, what: str) -> dict[str, Any]:
    """Lower-cased name -> the caller's name; two names equal but for case
    are refused."""
    out: dict[str, Any] = {}
    for name in names:
        if not isinstance(name, str):
            continue
        low = name.lower()
        if low in out and out[low] != name:
            raise ValueError(f"{what} has two columns named {out[low]!r} and {name!r}; keep one")
        out[low] = name
    return out


def _time_values(data: Any, names: dict[str, Any], is_frame: bool, what: str) -> Any:
    if is_frame:
        import pandas as pd

        if isinstance(data.index, pd.DatetimeIndex):
            return data.index
    for col in TIME_COLUMNS:
        if col in names:
            return data[names[col]]
    where = "a DatetimeIndex or a 'time' or 'date' column" if is_frame else "a 'time' or 'date' key"
    raise ValueError(f"{what} has no times: give {where}")


def _read_times(raw: Any, time_unit: str | None, kind: TimeKind | None, what: str) -> tuple[np.ndarray, TimeKind]:
    """Ticks of the time column, of `kind` when the index already has one."""
    # pandas datetimes (possibly with a time zone) are read as they are: as
    # a numpy array a zoned column would become one object per row.
    if str(getattr(raw, "dtype", "")).startswith("datetime64"):
        arr = raw
        is_datetime = True
    else:
        arr = np.asarray(raw)
        if arr.ndim != 1:
            arr = arr.reshape(-1)
        is_datetime = arr.dtype.kind in "MUS" or (arr.dtype == object and arr.size > 0 and not _all_integers(arr))
    if is_datetime:
        try:
            ticks, tz = _datetime_ticks(arr)
        except (ValueError, TypeError) as e:
            raise ValueError(f"{what}: times cannot be read as dates: {e}") from None
        nat = np.flatnonzero(ticks == np.iinfo(np.int64).min)
        if nat.size:
            raise ValueError(f"{what}: row {int(nat[0])} has no time (NaT); drop it first")
        got = TimeKind(True, tz, "ns")
        if kind is not None and not kind.datetime:
            # The index counts integers: bring datetimes to its unit.
            return np.floor_divide(ticks, _NS_PER[kind.unit]), kind
        if kind is not None:
            return ticks, kind
        return ticks, got
    if arr.dtype.kind == "f":
        if not np.all(np.isfinite(arr)) or not np.all(arr == np.trunc(arr)):
            bad = int(np.flatnonzero(~np.isfinite(arr) | (arr != np.trunc(arr)))[0])
            raise ValueError(f"{what}: row {bad} has time {float(arr[bad])!r}; integer times must be whole numbers")
        arr = arr.astype(np.int64)
    elif arr.dtype.kind == "O":
        arr = arr.astype(np.int64)
    elif arr.dtype.kind not in "iu":
        raise ValueError(f"{what}: times of type {arr.dtype} are neither datetimes nor integers")
    ticks = np.ascontiguousarray(arr, dtype=np.int64)
    if kind is not None and kind.datetime:
        unit = time_unit or "ms"
        if unit not in _NS_PER:
            raise ValueError(f"time_unit must be one of s, ms, us, ns, got {unit!r}")
        return ticks * _NS_PER[unit], kind
    unit = time_unit or (kind.unit if kind is not None else "ms")
    if unit not in _UNITS:
        raise ValueError(f"time_unit must be one of s, ms, us, ns, got {unit!r}")
    if kind is not None and unit != kind.unit:
        ticks = ticks * _NS_PER[unit] // _NS_PER[kind.unit]
        return ticks, kind
    return ticks, TimeKind(False, None, unit)


def _all_integers(arr: np.ndarray) -> bool:
    return all(isinstance(v, (int, np.integer)) and not isinstance(v, bool) for v in arr[:64])


def check_increasing(ticks: np.ndarray, kind: TimeKind, what: str, after: int | None = None) -> None:
    """Times strictly increase (and follow `after`, the last time held)."""
    if ticks.size == 0:
        return
    if after is not None and ticks[0] <= after:
        raise ValueError(
            f"{what}: row 0 ({time_text(ticks[0], kind)}) is not newer than the last bar of the index "
            f"({time_text(after, kind)}); append only newer bars (revising the last bar is not supported)"
        )
    bad = np.flatnonzero(ticks[1:] <= ticks[:-1])
    if bad.size:
        i = int(bad[0]) + 1
        raise ValueError(
            f"{what}: times must strictly increase, but row {i} ({time_text(ticks[i], kind)}) is not after "
            f"row {i - 1} ({time_text(ticks[i - 1], kind)}); sort and drop duplicates first"
        )


def _float_column(values: Any, name: str, what: str) -> np.ndarray:
    try:
        arr = np.asarray(values, dtype=np.float64)
    except (ValueError, TypeError):
        raise ValueError(f"{what}: column {name!r} is not numeric") from None
    return np.ascontiguousarray(arr.reshape(-1))


def read_bars(
    data: Any,
    required: tuple[str, ...],
    *,
    time_unit: str | None = None,
    kind: TimeKind | None = None,
    what: str = "data",
    finite_if_present: tuple[str, ...] = (),
) -> Bars:
    """The bars of a DataFrame or a mapping of arrays. `required` columns
    must be present and finite, `finite_if_present` ones finite when given;
    the other price columns are kept when present. With `kind` (an index's)
    times are brought to that kind."""
    is_frame = _is_frame(data)
    if not is_frame and not isinstance(data, Mapping):
        raise TypeError(f"{what} must be a pandas DataFrame or a mapping of arrays, got {type(data).__name__}")
    names = _lower_keys(data.columns if is_frame else data.keys(), what)
    ticks, got_kind = _read_times(_time_values(data, names, is_frame, what), time_unit, kind, what)
    missing = [c for c in required if c not in names]
    if missing:
        have = ", ".join(c for c in PRICE_COLUMNS if c in names) or "none"
        lack = ", ".join(repr(c) for c in missing)
        raise ValueError(
            f"{what} has no {lack} column{'s' if len(missing) > 1 else ''}, which the features read "
            f"(price columns given: {have})"
        )
    columns = {col: _float_column(data[names[col]], col, what) for col in PRICE_COLUMNS if col in names}
    n = ticks.shape[0]
    for col, arr in columns.items():
        if arr.shape[0] != n:
            raise ValueError(f"{what}: column {col!r} has {arr.shape[0]} rows, the times {n}")
    check_increasing(ticks, got_kind, what)
    for col in dict.fromkeys(required + tuple(c for c in finite_if_present if c in columns)):
        arr = columns[col]
        finite = np.isfinite(arr)
        if not finite.all():
            i = int(np.flatnonzero(~finite)[0])
            raise ValueError(
                f"{what}: row {i} ({time_text(ticks[i], got_kind)}) has {col} = {float(arr[i])!r}; every column a "
                "feature reads must be finite (drop or fill such rows first)"
            )
    return Bars(ticks, ms_of(ticks, got_kind), columns, got_kind)


def _is_frame(data: Any) -> bool:
    return type(data).__name__ == "DataFrame" and hasattr(data, "columns") and hasattr(data, "index")


_SCALARS = (int, float, str, np.generic, _dt.date)  # datetimes and Timestamps are dates


def is_one_bar(data: Any) -> bool:
    """A mapping whose values are all scalars: one bar."""
    if not isinstance(data, Mapping) or _is_frame(data):
        return False
    return all(isinstance(v, _SCALARS) or np.ndim(v) == 0 for v in data.values())


def read_one_bar(
    data: Mapping[str, Any], required: tuple[str, ...], kind: TimeKind, time_unit: str | None, what: str
) -> tuple[int, dict[str, float]]:
    """(tick, prices) of one bar given as a mapping of scalars, cheaply."""
    names = {k.lower(): k for k in data if isinstance(k, str)}
    key = names.get("time") or names.get("date")
    if key is None:
        raise ValueError(f"{what} has no 'time' or 'date' key")
    t = data[key]
    if kind.datetime and isinstance(t, _dt.datetime) and hasattr(t, "value"):
        tick = int(t.value)  # a pandas Timestamp: nanoseconds since the epoch, UTC
    elif not kind.datetime and isinstance(t, (int, np.integer)) and not isinstance(t, bool) and time_unit is None:
        tick = int(t)
    elif not kind.datetime and time_unit is not None and isinstance(t, (int, np.integer)):
        if time_unit not in _NS_PER:
            raise ValueError(f"time_unit must be one of s, ms, us, ns, got {time_unit!r}")
        tick = int(t) * _NS_PER[time_unit] // _NS_PER[kind.unit]
    elif kind.datetime and isinstance(t, (int, np.integer)) and not isinstance(t, bool):
        unit = time_unit or "ms"
        if unit not in _NS_PER:
            raise ValueError(f"time_unit must be one of s, ms, us, ns, got {unit!r}")
        tick = int(t) * _NS_PER[unit]
    else:
        tick = to_tick(t, kind, f"{what}: time")
    prices: dict[str, float] = {}
    for col in PRICE_COLUMNS:
        k = names.get(col)
        if k is None:
            if col in required:
                raise ValueError(f"{what} has no {col!r} value, which the features read")
            continue
        try:
            v = float(data[k])
        except (TypeError, ValueError):
            raise ValueError(f"{what}: {col} is not a number: {data[k]!r}") from None
        if col in required and not math.isfinite(v):
            raise ValueError(f"{what}: {col} = {v!r}; every column a feature reads must be finite")
        prices[col] = v
    return tick, prices
