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

``describe`` and ``catalogue`` say what every indicator takes and yields.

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

import functools
from collections.abc import Mapping, Sequence
from typing import Any

from . import _indicators as _native
from ._catalogue import catalogue
from ._indicators import Indicator
from ._record_kinds import DERIVATIVES_FIELDS, RECORD_LISTS

__all__ = ["DERIVATIVES_FIELDS", "Indicator", "catalogue", "compute", "compute_many", "describe", "names"]

def names() -> list[str]:
    """Every indicator name the library accepts, aliases included, sorted."""
    return _native.names()


def describe(name: str) -> dict[str, Any]:
    """What ``name`` is, as a dict:

    - ``name``, ``family``, ``aliases`` (other names that build it);
    - ``input``: "close", "candle", "pair", ...; ``columns``: the columns
      ``compute`` reads for it (``time`` and ``volume`` only where it reads
      them; ``close`` and ``reference`` for "pair"; the record lists for the
      record kinds, "trades_and_book" reading ``order_book`` and ``close``
      only when given, "derivatives" its ``derivatives`` ticks or the field
      columns of ``DERIVATIVES_FIELDS``);
    - ``parameters``: one dict per positional parameter, in order: ``name``
      ("period", "multiplier", "fast period"), ``symbol`` (the letter the
      warm-up formula and the definition use, or ""), ``reader`` ("usize",
      "f64", "i32", "u32"), ``typical``, ``constraint`` (the accepted values
      in words, "1 to 16,777,216", "in (0, 1]", "≥ 1, below slow period"),
      and the same bounds as numbers (``low``, ``low_open``, ``high``,
      ``high_open``) with the further ``rule`` in words;
    - ``params`` and ``typical_params``: the readers and the typical values
      alone;
    - ``fields``: named outputs (empty for a single value);
    - ``warmup``: the 1-based bar of the first value on valid input, as a
      formula in the symbols ("2n − 1", "max(e, a)");
    - ``first_value``: "at_warmup" when the first value arrives exactly at
      that bar, "not_before_warmup" / "not_before_bar_2" when it also waits
      for the data (a new date, a pivot);
    - ``definition``: one line.

    An alias describes its target. ``catalogue()`` has every indicator in one
    DataFrame."""
    return _native.describe(name)


@functools.lru_cache(maxsize=1024)
def _compute_info(name: str) -> dict[str, Any]:
    """What the batch functions need of describe(name), kept per name (the
    table is fixed)."""
    d = _native.describe(name)
    return {"name": d["name"], "input": d["input"], "columns": tuple(d["columns"]), "fields": tuple(d["fields"])}


def _read_bars(data: Any, infos: Sequence[dict[str, Any]], columns: Mapping[str, Any] | None) -> Any:
    """The bar columns every described member reads, strictly checked."""
    from ._columns import read_compute_input

    needs: dict[str, str] = {}
    for info in infos:
        for col in info["columns"]:
            needs.setdefault(col, info["name"])
    optional = ("volume",) if any(info["input"] == "candle" for info in infos) else ()
    return read_compute_input(data, needs, columns, optional)


def _outputs(np: Any, info: dict[str, Any], n: int) -> tuple[Any, Any, tuple[Any, ...]]:
    return np.empty(n, dtype=np.float64), np.zeros(n, dtype=np.bool_), tuple(np.empty(n) for _ in info["fields"])


def _result(info: dict[str, Any], value: Any, has_value: Any, fields: tuple[Any, ...], index: Any, as_frame: bool) -> Any:
    out: dict[str, Any] = {"value": value}
    for field, arr in zip(info["fields"], fields):
        out[field] = arr
    if as_frame:
        import pandas as pd

        index = index if index is not None else pd.RangeIndex(value.shape[0])
        if info["fields"]:
            del out["value"]  # the first field: the named outputs say it all
        return pd.DataFrame(out, index=index)
    out["has_value"] = has_value
    return out


def _native_columns(bars: Any) -> tuple[Any, ...]:
    return bars.time, bars.open, bars.high, bars.low, bars.close, bars.volume


def compute(
    name: str,
    params: Sequence[float],
    data: Any,
    *,
    columns: Mapping[str, Any] | None = None,
    as_frame: bool = False,
) -> Any:
    """Runs one fresh indicator over a whole history.

    ``data`` is one of:

    - a pandas DataFrame: columns ``open``, ``high``, ``low``, ``close``,
      ``volume`` in any case (``Close`` and ``close`` together are an
      error), times from a DatetimeIndex (naive = UTC, zoned ones converted)
      or else a ``time`` (or ``date``, ``datetime``, ``timestamp``) column;
    - a mapping of such columns (numpy arrays, lists, Series);
    - one pandas Series or 1-D array, taken as the close, for a member that
      reads only the close.

    Only the columns the member reads are needed (``describe(name)
    ["columns"]``): the close alone for close members; open, high, low and
    close for candle members, with ``volume`` and the times only for those
    that read them. A member that reads the volume fails without a
    ``volume`` column (pass zeros to mean no volume); a given volume is
    checked like the engine checks a candle (finite, not negative), read or
    not. ``columns={"close": "Adj Close"}`` names a column for any of
    ``time``, ``open``, ``high``, ``low``, ``close``, ``volume``, and of the
    record kinds' columns below (``reference``, ``trades``, ``order_book``,
    ``derivatives``, ``cross_section`` and the ``DERIVATIVES_FIELDS``).

    Prices may be floats of any width or integers up to 2**53; NaN bars are
    skipped by the indicator. 2-D arrays, masked values, pandas NA,
    booleans, complex numbers and datetimes as prices raise ``ValueError``
    or ``TypeError`` naming the column. Times are datetimes, their ISO text,
    or integer milliseconds since the epoch (whole floats within the 64-bit
    range accepted).

    Indicators of the other input kinds read other columns (found the same
    way: any case, ``columns=``), and the bar count is the common length of
    the columns given:

    - "pair": ``close`` and ``reference`` (NaN where the reference is
      absent), both checked as prices are; the candle columns are ignored;
    - "trades": ``trades``, one list of trades per bar (``None`` or ``[]``:
      no trades);
    - "trades_and_book": ``trades``, and ``order_book`` and ``close`` when
      given (the close is the reference price without a two-sided book);
    - "order_book": ``order_book``, one book per bar (``None``: absent;
      ``{"bids": [], "asks": []}`` is an empty book, which is present);
    - "derivatives": ``derivatives``, one tick dict per bar (``None``:
      absent), or float columns named after ``DERIVATIVES_FIELDS`` (fields
      without a column read NaN; a row whose given fields are all NaN is an
      absent tick; the columns are checked as prices are);
    - "cross_section": ``cross_section``, one list of entry dicts per bar
      (``None``: absent; ``[]`` is an empty cross-section, which is present).

    Records are converted bar by bar, the one place where ``compute`` does
    Python work per bar. A missing column the indicator needs raises
    ``ValueError``; a bad record raises ``TypeError`` or ``ValueError`` as
    for ``Indicator.update``, naming the record (``data['trades'][12]``).

    Returns a dict of float64 arrays: ``"value"`` and one per named output,
    NaN where the bar gave no value, plus ``"has_value"``, a bool array (an
    indicator may yield NaN on purpose, so NaN alone does not mean "none").
    With ``as_frame=True``, a DataFrame on the input's index (a RangeIndex
    for arrays and mappings): the column ``value`` for a single-valued
    member, else one column per named output (the value is the first);
    NaN where there is no value.

    The work on candles and float columns runs without the interpreter lock,
    so several threads (or a Dask scheduler) can compute at once; converting
    per-bar records holds it.
    """
    import numpy as np

    info = _compute_info(name)
    params = list(params)
    if info["input"] in RECORD_LISTS:
        return _compute_records(np, info, params, _read_records(data, info, columns), as_frame)
    bars = _read_bars(data, [info], columns)
    value, has_value, fields = _outputs(np, info, bars.close.shape[0])
    _native._compute(name, params, *_native_columns(bars), value, has_value, fields)
    return _result(info, value, has_value, fields, bars.index, as_frame)


def _read_records(data: Any, info: dict[str, Any], columns: Mapping[str, Any] | None) -> Any:
    from ._record_columns import read_record_input

    return read_record_input(data, info, columns)


def _compute_records(np: Any, info: dict[str, Any], params: list[float], bars: Any, as_frame: bool) -> Any:
    value, has_value, fields = _outputs(np, info, bars.n)
    _native._compute_records(info["name"], params, bars.n, bars.floats, bars.records, value, has_value, fields)
    return _result(info, value, has_value, fields, bars.index, as_frame)


Request = tuple[str, Sequence[float]]


def compute_many(
    requests: Sequence[Request] | Mapping[str, Request],
    data: Any,
    *,
    columns: Mapping[str, Any] | None = None,
    as_frame: bool = False,
) -> list[Any] | dict[str, Any]:
    """Runs several fresh indicators over one history, as a feature set needs.

    ``requests`` lists ``(name, params)`` pairs, or maps labels to them;
    ``data``, ``columns`` and ``as_frame`` are as for :func:`compute` (the
    columns needed are those any of the indicators reads). The result is one
    :func:`compute` result per request: a list in request order, or a dict
    under the same labels. Every request is checked (names, parameters, the
    columns each needs) before any bar is run.

    The history is read once: a block of bars is checked for the close and
    candle kinds once, for every indicator, and each indicator then runs
    over that block while it is still in the processor's cache. Indicators
    of the other input kinds (a reference series, records) read their own
    columns, one after another, as ``compute`` reads them; all the columns
    read must have one length. The results have the same bits as separate
    ``compute`` calls.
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
        described.append((name, list(params), _compute_info(name)))
    if not described:  # nothing to run: no column is needed, so none is read
        return {} if labelled else []
    # The close and candle kinds run together over the bars; the record kinds
    # each read their own columns, as compute reads them. Every input is read
    # (and refused) before any indicator runs.
    candle_infos = [info for _, _, info in described if info["input"] not in RECORD_LISTS]
    bars = _read_bars(data, candle_infos, columns) if candle_infos else None
    record_bars = {i: _read_records(data, info, columns) for i, (_, _, info) in enumerate(described)
                   if info["input"] in RECORD_LISTS}
    counts = {info["name"]: bars.close.shape[0] for info in candle_infos} if bars is not None else {}
    counts.update({described[i][2]["name"]: rb.n for i, rb in record_bars.items()})
    if len(set(counts.values())) > 1:
        raise ValueError("the requests read columns of different lengths: "
                         + ", ".join(f"{n} rows for {who}" for who, n in counts.items()))
    jobs = []
    batched = []
    results: list[Any] = []
    for i, (name, params, info) in enumerate(described):
        if i in record_bars:
            results.append(_compute_records(np, info, params, record_bars[i], as_frame))
            continue
        value, has_value, fields = _outputs(np, info, bars.close.shape[0])
        jobs.append((name, params, value, has_value, fields))
        batched.append((i, info, value, has_value, fields))
        results.append(None)  # filled in once the batch has run
    if jobs:
        _native._compute_many(jobs, *_native_columns(bars))
    for i, info, value, has_value, fields in batched:
        results[i] = _result(info, value, has_value, fields, bars.index, as_frame)
    if labelled:
        return dict(zip(requests.keys(), results))
    return results

