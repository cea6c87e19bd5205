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
"""

from __future__ import annotations

from collections.abc import Mapping, Sequence
from typing import Any

from . import _indicators as _native
from ._indicators import Indicator

__all__ = ["Indicator", "compute", "compute_many", "describe", "names"]

_PRICE_COLUMNS = ("open", "high", "low", "close")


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

    Returns a dict of float64 arrays: ``"value"`` and one per named output,
    NaN where the bar gave no value, plus ``"has_value"``, a bool array (an
    indicator may yield NaN on purpose, so NaN alone does not mean "none").

    The work runs without the interpreter lock, so several threads (or a
    Dask scheduler) can compute at once.
    """
    import numpy as np

    info = describe(name)
    params = list(params)
    columns = _columns(np, data, [info])
    value, has_value, fields = _outputs(np, info, columns[4].shape[0])
    _native._compute(name, params, *columns, value, has_value, fields)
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
    over that block while it is still in the processor's cache. The results
    have the same bits as separate ``compute`` calls.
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
    columns = _columns(np, data, [info for _, _, info in described])
    n = columns[4].shape[0]
    jobs = []
    results = []
    for name, params, info in described:
        value, has_value, fields = _outputs(np, info, n)
        jobs.append((name, params, value, has_value, fields))
        results.append(_result(info, value, has_value, fields))
    _native._compute_many(jobs, *columns)
    if labelled:
        return dict(zip(requests.keys(), results))
    return results
