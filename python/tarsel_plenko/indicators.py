"""Streaming technical indicators, usable without the matching engine.

>>> from tarsel_plenko import indicators
>>> sma = indicators.Indicator("Sma", [3])
>>> [sma.update(0, c, c, c, c) for c in (1.0, 2.0, 3.0)]
[None, None, 2.0]

``compute`` runs a whole history at once, ``compute_many`` several
indicators over one history (reading it once)::

    out = indicators.compute("Sma", [14], {"close": closes})
    out["value"], out["has_value"]
    sma, bands = indicators.compute_many([("Sma", [14]), ("BollingerBands", [20, 2])], frame)

Parameters are positional numbers, exactly as in an engine feature; bad
parameters raise ``ValueError`` with the factory's text, for example
"invalid parameters for indicator Sma: missing parameter #0".

Some indicators read more than the candle (``describe(name)["input"]``):

- "pair": the close and a second series, the reference (a benchmark or the
  other leg of a pair): ``Indicator("Beta", [20]).update(close=101.5,
  reference=4120.0)``; ``compute`` reads a ``reference`` column beside
  ``close`` (NaN where absent);
- "trades": the bar's trades, ``trades=[(price, size, is_sell), ...]``
  oldest first (or dicts with those keys);
- "trades_and_book": the trades and the mid of ``order_book`` (the close
  when the book is absent or one-sided);
- "order_book": ``order_book={"bids": [...], "asks": [...]}``, levels
  ``(price, quantity)`` (or dicts) best first;
- "derivatives": ``derivatives={"funding_rate": ..., "mark_price": ...}``
  (the eleven fields of ``DERIVATIVES_FIELDS``; a field left out reads NaN);
- "cross_section": ``cross_section=[{"change": ..., "volume": ...,
  "new_high": False, ...}, ...]``, one dict per instrument.

A wrong type raises ``TypeError`` (a number that is not a real number, a flag
that is not a bool, a record that is neither a sequence nor a dict); a bad
value or a missing member raises ``ValueError`` (a tuple of the wrong length,
an unknown key, a dict without a required key). Numbers pass as given.
"""

from __future__ import annotations

from collections.abc import Mapping, Sequence
from typing import Any

from . import _indicators as _native
from ._indicators import Indicator

__all__ = ["DERIVATIVES_FIELDS", "Indicator", "compute", "compute_many", "describe", "names"]

_PRICE_COLUMNS = ("open", "high", "low", "close")

#: The fields of a derivatives tick, in their fixed order.
DERIVATIVES_FIELDS = (
    "funding_rate",
    "mark_price",
    "index_price",
    "future_price",
    "open_interest",
    "long_side",
    "short_side",
    "taker_buy_volume",
    "taker_sell_volume",
    "long_liquidations",
    "short_liquidations",
)

# The input kinds fed from the reference column or the record lists rather
# than from candles, and the per-bar record lists each one reads.
_RECORD_LISTS = {
    "pair": (),
    "derivatives": ("derivatives",),
    "trades": ("trades",),
    "trades_and_book": ("trades", "order_book"),
    "order_book": ("order_book",),
    "cross_section": ("cross_section",),
}


def names() -> list[str]:
    """Every indicator name the library accepts, aliases included, sorted."""
    return _native.names()


def describe(name: str) -> dict[str, Any]:
    """What ``name`` is: its family, the input it reads, its parameter readers
    in order ("usize", "f64", "i32", "u32"), its field names, a typical
    parameter list, a one-line definition and `first_value`: "at_warmup" when
    the first value arrives exactly at bar `warmup_period` on valid input, or
    "not_before_warmup" / "not_before_bar_2" when it also waits for the data
    (a new date, a pivot). An alias describes its target."""
    return _native.describe(name)


def _column(data: Any, key: str) -> Any:
    try:
        return data[key]
    except (KeyError, IndexError):
        return None


def _has(data: Any, key: str) -> bool:
    try:
        return key in data
    except TypeError:
        return False


def _float_column(np: Any, data: Any, key: str) -> Any:
    return np.ascontiguousarray(np.asarray(_column(data, key), dtype=np.float64).reshape(-1))


def _time_column(np: Any, data: Any) -> Any:
    raw = np.asarray(_column(data, "time"))
    if raw.dtype.kind == "M":  # datetime64: milliseconds since the epoch
        raw = raw.astype("datetime64[ms]").astype(np.int64)
    elif raw.dtype.kind not in "iu":
        if raw.dtype.kind == "f" and not np.all(np.isfinite(raw)):
            raise ValueError("time must hold integer milliseconds")
        if raw.size and not np.all(raw == np.trunc(raw)):
            raise ValueError("time must hold integer milliseconds")
    # No copy when the column already is contiguous int64.
    return np.ascontiguousarray(np.asarray(raw, dtype=np.int64).reshape(-1))


def _columns(np: Any, data: Any, described: list[dict[str, Any]]) -> tuple[Any, ...]:
    """The native argument columns (time, open, high, low, close, volume) for
    indicators of the described input kinds; raises ValueError naming the
    first missing column and the indicator that needs it."""
    if not _has(data, "close"):
        raise ValueError("data has no 'close' column")
    close = _float_column(np, data, "close")
    # Only the close kind makes do with the close alone.
    needy = next((info for info in described if info["input"] != "close"), None)
    prices = {"close": close}
    for key in ("open", "high", "low"):
        if _has(data, key):
            prices[key] = _float_column(np, data, key)
        elif needy is None:
            prices[key] = close
        else:
            raise ValueError(f"data has no {key!r} column (needed by {needy['name']})")
    if _has(data, "time"):
        time = _time_column(np, data)
    elif needy is None:
        time = None
    else:
        raise ValueError(f"data has no 'time' column (needed by {needy['name']})")
    volume = _float_column(np, data, "volume") if _has(data, "volume") else None

    n = close.shape[0]
    for key, col in (*prices.items(), ("time", time), ("volume", volume)):
        if col is not None and col.shape[0] != n:
            raise ValueError(f"column {key!r} has {col.shape[0]} rows, 'close' has {n}")
    return time, prices["open"], prices["high"], prices["low"], close, volume


def _outputs(np: Any, info: dict[str, Any], n: int) -> tuple[Any, Any, tuple[Any, ...]]:
    return np.empty(n, dtype=np.float64), np.zeros(n, dtype=np.bool_), tuple(np.empty(n) for _ in info["fields"])


def _result(info: dict[str, Any], value: Any, has_value: Any, fields: tuple[Any, ...]) -> dict[str, Any]:
    out: dict[str, Any] = {"value": value}
    for field, arr in zip(info["fields"], fields):
        out[field] = arr
    out["has_value"] = has_value
    return out


def compute(name: str, params: Sequence[float], data: Mapping[str, Any] | Any) -> dict[str, Any]:
    """Runs one fresh indicator over a whole history.

    ``data`` is a mapping of arrays or a pandas DataFrame with the columns
    ``time`` (integer milliseconds, or datetime64), ``open``, ``high``,
    ``low``, ``close`` and optionally ``volume`` (0.0 when absent). For an
    indicator that reads only the close, ``close`` alone suffices.

    Indicators of the other input kinds read other columns, and the bar count
    is the common length of the columns given:

    - "pair": ``close`` and ``reference`` (NaN where the reference is
      absent); the candle columns are ignored;
    - "trades": ``trades``, one list of trades per bar (``None`` or ``[]``:
      no trades);
    - "trades_and_book": ``trades``, and ``order_book`` and ``close`` when
      given (the close is the reference price without a two-sided book);
    - "order_book": ``order_book``, one book per bar (``None``: absent;
      ``{"bids": [], "asks": []}`` is an empty book, which is present);
    - "derivatives": ``derivatives``, one tick dict per bar (``None``:
      absent), or float columns named after ``DERIVATIVES_FIELDS`` (fields
      without a column read NaN; a row whose given fields are all NaN is an
      absent tick);
    - "cross_section": ``cross_section``, one list of entry dicts per bar
      (``None``: absent; ``[]`` is an empty cross-section, which is present).

    Records are converted bar by bar, the one place where ``compute`` does
    Python work per bar. A missing column the indicator needs raises
    ``ValueError``; a bad record raises ``TypeError`` or ``ValueError`` as
    for ``Indicator.update``, naming the record (``data['trades'][12]``).

    Returns a dict of float64 arrays: ``"value"`` and one per named output,
    NaN where the bar gave no value, plus ``"has_value"``, a bool array (an
    indicator may yield NaN on purpose, so NaN alone does not mean "none").

    The work on candles and float columns runs without the interpreter lock,
    so several threads (or a Dask scheduler) can compute at once; converting
    per-bar records holds it.
    """
    import numpy as np

    info = describe(name)
    params = list(params)
    if info["input"] in _RECORD_LISTS:
        return _compute_from_records(np, info, params, data)
    columns = _columns(np, data, [info])
    value, has_value, fields = _outputs(np, info, columns[4].shape[0])
    _native._compute(name, params, *columns, value, has_value, fields)
    return _result(info, value, has_value, fields)


def _record_list(data: Any, key: str, name: str) -> list[Any]:
    col = _column(data, key)
    if isinstance(col, (str, bytes, Mapping)) or not hasattr(col, "__iter__"):
        raise TypeError(f"data[{key!r}] must hold one record per bar (needed by {name})")
    return list(col)


def _record_inputs(np: Any, info: dict[str, Any], data: Any) -> tuple[int, dict[str, Any], dict[str, list[Any]]]:
    """The bar count, float columns and per-bar record lists an indicator of
    a record kind reads from ``data``; raises for a missing or ragged one."""
    name, kind = info["name"], info["input"]
    columns: dict[str, Any] = {}
    records: dict[str, list[Any]] = {}

    def need(key: str) -> None:
        if not _has(data, key):
            raise ValueError(f"data has no {key!r} column (needed by {name})")

    if kind == "pair":
        need("close")
        need("reference")
        columns["close"] = _float_column(np, data, "close")
        columns["reference"] = _float_column(np, data, "reference")
    elif kind == "derivatives":
        tick_columns = [f for f in DERIVATIVES_FIELDS if _has(data, f)]
        if _has(data, "derivatives") and tick_columns:
            raise ValueError(f"data has both a 'derivatives' column and field columns {tick_columns}; give one form")
        if tick_columns:
            for f in tick_columns:
                columns[f] = _float_column(np, data, f)
        else:
            if not _has(data, "derivatives"):
                raise ValueError(
                    f"data has no 'derivatives' column and no derivatives field columns (needed by {name})"
                )
            records["derivatives"] = _record_list(data, "derivatives", name)
    else:
        lists = _RECORD_LISTS[kind]
        need(lists[0])
        for key in lists:
            if _has(data, key):
                records[key] = _record_list(data, key, name)
        if kind == "trades_and_book" and _has(data, "close"):
            columns["close"] = _float_column(np, data, "close")

    lengths = {k: int(v.shape[0]) for k, v in columns.items()}
    lengths.update({k: len(v) for k, v in records.items()})
    first = next(iter(lengths))
    n = lengths[first]
    for key, length in lengths.items():
        if length != n:
            raise ValueError(f"column {key!r} has {length} rows, {first!r} has {n}")
    return n, columns, records


def _compute_from_records(np: Any, info: dict[str, Any], params: list[float], data: Any) -> dict[str, Any]:
    n, columns, records = _record_inputs(np, info, data)
    value, has_value, fields = _outputs(np, info, n)
    _native._compute_records(info["name"], params, n, columns, records, value, has_value, fields)
    return _result(info, value, has_value, fields)


Request = tuple[str, Sequence[float]]


def compute_many(
    requests: Sequence[Request] | Mapping[str, Request], data: Mapping[str, Any] | Any
) -> list[dict[str, Any]] | dict[str, dict[str, Any]]:
    """Runs several fresh indicators over one history, as a feature set needs.

    ``requests`` lists ``(name, params)`` pairs, or maps labels to them;
    ``data`` is as for :func:`compute`. The result is one :func:`compute`
    dict per request: a list in request order, or a dict under the same
    labels. Every request is checked (names, parameters, the columns each
    needs) before any bar is run.

    The history is read once: a block of bars is checked for the close and
    candle kinds once, for every indicator, and each indicator then runs
    over that block while it is still in the processor's cache. Indicators
    of the other input kinds (a reference series, records) read their own
    columns, one after another, as ``compute`` reads them. The results have
    the same bits as separate ``compute`` calls.
    """
    import numpy as np

    labelled = isinstance(requests, Mapping)
    pairs = list(requests.values()) if labelled else list(requests)
    described = []
    for request in pairs:
        try:
            name, params = request
        except (TypeError, ValueError):
            raise TypeError(f"a request is a (name, params) pair, got {request!r}") from None
        described.append((name, list(params), describe(name)))
    # The candle kinds run together over the candles; the record kinds each
    # read their own columns, as compute runs them.
    candle_kinds = [info for _, _, info in described if info["input"] not in _RECORD_LISTS]
    columns = _columns(np, data, candle_kinds) if candle_kinds else None
    inputs = {i: _record_inputs(np, info, data) for i, (_, _, info) in enumerate(described)
              if info["input"] in _RECORD_LISTS}
    jobs = []
    results = []
    for i, (name, params, info) in enumerate(described):
        if i in inputs:
            n, record_columns, records = inputs[i]
            value, has_value, fields = _outputs(np, info, n)
            _native._compute_records(name, params, n, record_columns, records, value, has_value, fields)
        else:
            value, has_value, fields = _outputs(np, info, columns[4].shape[0])
            jobs.append((name, params, value, has_value, fields))
        results.append(_result(info, value, has_value, fields))
    if jobs:
        _native._compute_many(jobs, *columns)
    if labelled:
        return dict(zip(requests.keys(), results))
    return results

