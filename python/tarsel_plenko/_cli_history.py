"""The command line's history reader: a CSV file of bars with a header.

The time column may be called time, date, datetime or timestamp (any case);
its cells are ISO dates or date-times (UTC unless they carry an offset) or
epoch numbers. Epoch numbers are read in one unit for the whole file: the
one given, else the one their magnitude implies (the largest |t| below 1e11
is seconds, below 1e14 milliseconds, below 1e17 microseconds, else
nanoseconds). Price headers are open, high, low, close and an optional
volume, in any case."""

from __future__ import annotations

import csv
import datetime as dt
from dataclasses import dataclass
from decimal import Decimal, InvalidOperation
from pathlib import Path

TIME_HEADERS = ("time", "date", "datetime", "timestamp")
PRICE_HEADERS = ("open", "high", "low", "close")
UNIT_NAMES = {"s": "seconds", "ms": "milliseconds", "us": "microseconds", "ns": "nanoseconds"}
_MS_PER_UNIT = {"s": Decimal(1000), "ms": Decimal(1), "us": Decimal("0.001"), "ns": Decimal("0.000001")}
_EPOCH = dt.datetime(1970, 1, 1, tzinfo=dt.timezone.utc)
# Times the analog index can hold (pandas' nanosecond datetimes), whole years.
_EARLIEST_MS = -9_183_024_000_000  # 1679-01-01
_LATEST_MS = 9_183_110_399_999  # 2260-12-31


class HistoryError(Exception):
    """A problem with the file, worded for one line."""


@dataclass
class History:
    """Bars as columns: times in milliseconds since the epoch (UTC), prices
    as floats (volume 0.0 when the file has none); `time_unit` is the epoch
    unit the file's numbers were read in, None for ISO times."""

    time_ms: list[int]
    open: list[float]
    high: list[float]
    low: list[float]
    close: list[float]
    volume: list[float]
    time_unit: str | None
    unit_from_magnitude: bool

    def __len__(self) -> int:
        return len(self.time_ms)


def unit_of_magnitude(largest: Decimal) -> str:
    if largest < Decimal("1e11"):
        return "s"
    if largest < Decimal("1e14"):
        return "ms"
    if largest < Decimal("1e17"):
        return "us"
    return "ns"


def iso_ms(text: str) -> int:
    """Milliseconds since the epoch of an ISO date or date-time (UTC unless
    it carries an offset)."""
    try:
        when = dt.datetime.fromisoformat(text.replace("Z", "+00:00"))
    except ValueError:
        raise ValueError(f"not a time: {text!r}") from None
    if when.tzinfo is None:
        when = when.replace(tzinfo=dt.timezone.utc)
    delta = when - _EPOCH
    return (delta.days * 86_400 + delta.seconds) * 1000 + delta.microseconds // 1000


def _epoch_number(text: str) -> Decimal | None:
    try:
        value = Decimal(text)
    except InvalidOperation:
        return None
    return value if value.is_finite() else None


def _header_positions(header: list[str], label: str) -> dict[str, int]:
    names = [h.strip().lower() for h in header]
    where: dict[str, int] = {}
    for i, name in enumerate(names):
        key = "time" if name in TIME_HEADERS else name
        if key in ("time", *PRICE_HEADERS, "volume"):
            if key in where:
                raise HistoryError(f"{label}: two {key} columns ({header[where[key]]!r} and {header[i]!r}); keep one")
            where[key] = i
    if "time" not in where:
        raise HistoryError(f"{label}: no time column: name one time, date, datetime or timestamp "
                           f"(header: {','.join(header)})")
    missing = [c for c in PRICE_HEADERS if c not in where]
    if missing:
        raise HistoryError(f"{label}: missing column {missing[0]!r} (header: {','.join(header)})")
    return where


def read_history(path: Path, label: str, time_unit: str | None = None) -> History:
    try:
        with path.open(newline="", encoding="utf-8-sig") as f:
            reader = csv.reader(f)
            header = next(reader, None)
            if header is None:
                raise HistoryError(f"{label}: the file is empty")
            where = _header_positions(header, label)
            rows = [(n, row) for n, row in enumerate(reader, start=2) if row and any(c.strip() for c in row)]
    except OSError as e:
        raise HistoryError(f"cannot read {label}: {e.strerror or e}") from None
    except UnicodeDecodeError:
        raise HistoryError(f"{label}: not a UTF-8 text file") from None
    except csv.Error as e:
        raise HistoryError(f"{label}: not a CSV file: {e}") from None

    def cell(line: int, row: list[str], name: str) -> str:
        i = where[name]
        if i >= len(row) or not row[i].strip():
            raise HistoryError(f"{label} line {line}: no value in column {header[i].strip()!r}")
        return row[i].strip()

    times = _read_times([(line, cell(line, row, "time")) for line, row in rows], label, time_unit)
    prices: dict[str, list[float]] = {}
    for name in (*PRICE_HEADERS, "volume"):
        if name not in where:
            prices[name] = [0.0] * len(rows)
            continue
        column = []
        for line, row in rows:
            text = cell(line, row, name)
            try:
                v = float(text)
            except ValueError:
                raise HistoryError(f"{label} line {line}: bad number {text!r} in column {name!r}") from None
            if v != v or v in (float("inf"), float("-inf")):
                raise HistoryError(f"{label} line {line}: column {name!r} must be a finite number, got {text!r}")
            column.append(v)
        prices[name] = column
    ms, unit, by_magnitude = times
    for (line, row), t in zip(rows, ms):
        if not _EARLIEST_MS <= t <= _LATEST_MS:
            read_as = f" read as epoch {UNIT_NAMES[unit]}" if unit else ""
            raise HistoryError(f"{label} line {line}: time {cell(line, row, 'time')!r}{read_as} falls outside "
                               "the years 1679 to 2260" + ("; is --time-unit right?" if unit else ""))
    for i in range(1, len(ms)):
        if ms[i] <= ms[i - 1]:
            raise HistoryError(f"{label} line {rows[i][0]}: times must increase from row to row "
                               f"({_short(ms[i])} is not after {_short(ms[i - 1])})")
    return History(ms, prices["open"], prices["high"], prices["low"], prices["close"], prices["volume"],
                   unit, by_magnitude)


def _read_times(cells: list[tuple[int, str]], label: str, time_unit: str | None) -> tuple[list[int], str | None, bool]:
    if not cells:
        return [], time_unit, False
    first_line, first = cells[0]
    if _epoch_number(first) is None:
        if time_unit is not None:
            raise HistoryError(f"{label} line {first_line}: --time-unit {time_unit} is for epoch numbers, "
                               f"but the time is {first!r}")
        out = []
        for line, text in cells:
            try:
                out.append(iso_ms(text))
            except ValueError as e:
                raise HistoryError(f"{label} line {line}: {e}") from None
        return out, None, False
    numbers = []
    for line, text in cells:
        v = _epoch_number(text)
        if v is None:
            raise HistoryError(f"{label} line {line}: time {text!r} is not an epoch number like line {first_line}'s")
        numbers.append(v)
    unit = time_unit or unit_of_magnitude(max(abs(v) for v in numbers))
    scale = _MS_PER_UNIT[unit]
    return [int((v * scale).to_integral_value(rounding="ROUND_FLOOR")) for v in numbers], unit, time_unit is None


def _short(ms: int) -> str:
    return date_text(ms)


def date_text(ms: int) -> str:
    """An ISO date, with the time of day when it is not midnight UTC."""
    when = _EPOCH + dt.timedelta(milliseconds=ms)
    if when.time() == dt.time(0):
        return when.strftime("%Y-%m-%d")
    if when.second == 0 and when.microsecond == 0:
        return when.strftime("%Y-%m-%d %H:%M")
    if when.microsecond == 0:
        return when.strftime("%Y-%m-%d %H:%M:%S")
    return when.strftime("%Y-%m-%d %H:%M:%S.%f")[:-3]


def iso_text(ms: int) -> str:
    """ISO 8601 in UTC for machine-readable output: 2014-12-31T00:00:00Z,
    with milliseconds when there are any."""
    when = _EPOCH + dt.timedelta(milliseconds=ms)
    text = when.strftime("%Y-%m-%dT%H:%M:%S")
    if when.microsecond:
        text += f".{when.microsecond // 1000:03d}"
    return text + "Z"
