"""The contract every registered indicator keeps, checked over every row of
the factory's table with its typical parameters on recorded market data:

- on valid input the first value arrives exactly at bar `warmup_period`;
- a bar with a NaN close, or (for candle indicators) an invalid candle,
  inserted anywhere yields nothing and changes no later value or field;
- the named outputs keep their names and order, and stay as they were
  after a bar that yields nothing;
- two evaluators built from the same arguments are independent.

Indicators that read more than the candle (a reference series, trades,
order books, derivatives ticks, cross-sections) are run twice: with candles
alone, as the engine feeds them, where they yield nothing, and with their
records: the ORCL closes with the SPY closes as the reference, joined on
time, and the synthetic records of tests/synthetic_records.py (one trade per
bar). With records, the same contract holds, an absent record (or a bar
without trades) being the input they must ignore.

New families are covered as soon as their rows are registered; that the batch
path gives what the streaming object gives is checked in test_batch.py."""

import csv
import json
import math
from pathlib import Path

import numpy as np
import pytest

from tarsel_plenko import Plenko, indicators

from conftest import DATA_DIR
from synthetic_records import synthetic_records

# Inputs the engine never supplies: with candle-only bars these yield nothing.
NEVER_IN_ENGINE = {"pair", "derivatives", "order_book", "cross_section"}
# Trade-fed indicators receive every bar (possibly with no trades), so an
# inserted bar is an input to them, not a rejected one.
EVERY_BAR = {"trades", "trades_and_book"}

ROWS = [n for n in indicators.names() if indicators.describe(n)["name"] == n]  # aliases are tested via targets
CANDLE_ROWS = [n for n in ROWS if indicators.describe(n)["input"] == "candle"]
# Rows for which a bar with a NaN close is a rejected input.
NAN_REJECTING_ROWS = [n for n in ROWS if indicators.describe(n)["input"] not in EVERY_BAR]
# Rows fed from the reference column or the record lists.
RECORD_KINDS = NEVER_IN_ENGINE | EVERY_BAR
RECORD_ROWS = [n for n in ROWS if indicators.describe(n)["input"] in RECORD_KINDS]
# The record lists each kind reads (the pair kind reads the reference column).
RECORD_LISTS = {
    "pair": (),
    "derivatives": ("derivatives",),
    "trades": ("trades",),
    "trades_and_book": ("trades", "order_book"),
    "order_book": ("order_book",),
    "cross_section": ("cross_section",),
}


def rows_or_skip(rows):
    return rows or [pytest.param(None, marks=pytest.mark.skip(reason="no such indicator registered"))]


def load(name):
    path = DATA_DIR / name
    if not path.exists():
        pytest.fail(f"recorded history {path} is missing")
    with path.open() as f:
        rows = list(csv.DictReader(f))
    out = {"time": np.array([int(r["time"]) for r in rows], dtype=np.int64)}
    for key in ("open", "high", "low", "close", "volume"):
        out[key] = np.array([float(r[key]) for r in rows], dtype=np.float64)
    return out


@pytest.fixture(scope="module")
def history():
    return load("goog-daily.csv")


@pytest.fixture(scope="module")
def short_history():
    return load("solusdt-hourly.csv")


@pytest.fixture(scope="module")
def pair_history():
    """The ORCL closes with the SPY closes as the reference, on the days both traded."""
    orcl, spy = load("orcl-daily.csv"), load("spy-daily.csv")
    common, oi, si = np.intersect1d(orcl["time"], spy["time"], return_indices=True)
    return {"time": common, "close": orcl["close"][oi], "reference": spy["close"][si]}


@pytest.fixture(scope="module")
def records_history():
    return synthetic_records(2000)


def fed(kind, pair_history, records_history):
    """The columns a record-reading kind is computed from."""
    if kind == "pair":
        return dict(pair_history)
    # Trades run long enough for VPIN's buckets to fill; the other records need fewer bars.
    count = len(records_history["close"]) if kind in EVERY_BAR else 500
    data = {"close": np.asarray(records_history["close"][:count])}
    for key in RECORD_LISTS[kind]:
        data[key] = list(records_history[key][:count])
    return data


def absent(kind):
    """Column values of a bar whose record is absent for `kind`."""
    if kind == "pair":
        return {"reference": math.nan}
    return {key: None for key in RECORD_LISTS[kind]}


def update_kwargs(data, i):
    """Indicator.update keywords of bar i of record columns."""
    kw = {}
    for key, col in data.items():
        if key == "time":
            continue
        v = col[i]
        if key == "reference" and math.isnan(v):
            v = None
        kw[key] = float(v) if isinstance(v, np.floating) else v
    return kw


def insert_bar(data, at, **values):
    out = {}
    for key, col in data.items():
        if key in values:
            new = values[key]
        else:
            new = col[at] if at < len(col) else col[-1]
        if isinstance(col, list):
            out[key] = col[:at] + [new] + col[at:]
        else:
            out[key] = np.insert(col, at, new)
    return out


def same(a, b):
    """Bit-for-bit equality of two float64 arrays (NaN payloads included)."""
    return np.array_equal(np.asarray(a).view(np.int64), np.asarray(b).view(np.int64))


def same_outputs(x, y, keys):
    return all(same(x[k], y[k]) for k in keys if k != "has_value") and np.array_equal(x["has_value"], y["has_value"])


def row_params(name):
    return indicators.describe(name)["typical_params"]


@pytest.fixture(params=rows_or_skip(ROWS))
def name(request):
    return request.param


def test_typical_parameters_build(name):
    ind = indicators.Indicator(name, row_params(name))
    assert ind.warmup_period >= 1
    assert list(ind.field_names) == indicators.describe(name)["fields"]


def candles_with_absent_records(kind, data):
    """Candle columns plus the record columns of `kind`, absent on every bar."""
    n = len(data["close"])
    out = dict(data)
    out.update({k: [v] * n if v is None else np.full(n, v) for k, v in absent(kind).items()})
    return out


def test_first_value_arrives_exactly_at_warmup(name, history, short_history, pair_history, records_history):
    d = indicators.describe(name)
    runs = [(history, False), (short_history, False)]
    if d["input"] in RECORD_KINDS:
        # Candles alone, as the engine gives them (no value), then the records.
        runs = [(candles_with_absent_records(d["input"], data), True) for data in (history, short_history)]
        runs.append((fed(d["input"], pair_history, records_history), False))
    for data, engine_like in runs:
        out = indicators.compute(name, d["typical_params"], data)
        has = out["has_value"]
        if engine_like:
            assert not has.any()
            continue
        warmup = indicators.Indicator(name, d["typical_params"]).warmup_period
        first = int(np.argmax(has)) + 1 if has.any() else None
        if warmup > len(has):
            assert first is None
        elif d["first_value"] == "not_before_warmup":
            # the row says its first value also depends on the data
            assert first is None or first >= warmup
        elif d["first_value"] == "not_before_bar_2":
            assert first is None or first >= 2
        else:
            assert d["first_value"] == "at_warmup"
            assert first == warmup


def check_insertions(name, data, bad_values):
    d = indicators.describe(name)
    params = d["typical_params"]
    keys = ["value", *d["fields"], "has_value"]
    base = indicators.compute(name, params, data)
    n = len(data["close"])
    warmup = indicators.Indicator(name, params).warmup_period
    positions = sorted({0, 1, min(warmup - 1, n), min(warmup, n), n // 2, n})
    for at in positions:
        modified = indicators.compute(name, params, insert_bar(data, at, **bad_values))
        assert not modified["has_value"][at], f"the inserted bar at {at} yielded a value"
        kept = {k: np.delete(modified[k], at) for k in keys}
        assert same_outputs(kept, base, keys), f"a bar inserted at {at} changed later outputs"


@pytest.mark.parametrize("row", rows_or_skip([n for n in NAN_REJECTING_ROWS if n not in RECORD_ROWS]))
def test_nan_close_changes_nothing(row, short_history):
    check_insertions(row, short_history, {"close": math.nan})


@pytest.mark.parametrize("row", rows_or_skip(RECORD_ROWS))
def test_records_rows_yield_their_first_value_and_ignore_absent_records(row, pair_history, records_history):
    kind = indicators.describe(row)["input"]
    data = fed(kind, pair_history, records_history)
    out = indicators.compute(row, indicators.describe(row)["typical_params"], data)
    assert out["has_value"].any(), "the records never gave a value"
    check_insertions(row, data, absent(kind))
    if kind == "pair":
        check_insertions(row, data, {"close": math.nan})
        check_insertions(row, data, {"reference": math.inf})
    if kind == "trades":
        check_insertions(row, data, {"trades": []})
    if kind == "trades_and_book":
        check_insertions(row, data, {"trades": []})
        # without a two-sided book the close is the reference price: a NaN one is no input
        check_insertions(row, data, {"order_book": None, "close": math.nan})


@pytest.mark.parametrize("row", rows_or_skip(RECORD_ROWS))
def test_records_rows_never_yield_inside_the_engine(row):
    # A feature of kind "microstructure" is built like an indicator; the
    # engine supplies no records, so no candle ever has a feature row.
    d = indicators.describe(row)
    spec = {"features": [{"kind": "microstructure", "name": row, "params": d["typical_params"]}]}
    history = load("orcl-daily.csv")
    candles = [[int(t), *(float(history[k][i]) for k in ("open", "high", "low", "close", "volume"))]
               for i, t in enumerate(history["time"][:400])]
    p = Plenko(json.dumps(spec))
    assert json.loads(p.command(json.dumps({"cmd": "index", "history": candles}))) == {"indexed": 0, "ok": True}


@pytest.mark.parametrize(
    "bad",
    [
        {"high": 1.0, "low": 2.0},  # high below low
        {"volume": -1.0},
        {"open": math.inf},
        {"volume": math.nan},
    ],
    ids=["high_below_low", "negative_volume", "infinite_open", "nan_volume"],
)
@pytest.mark.parametrize("row", rows_or_skip(CANDLE_ROWS))
def test_invalid_candle_changes_nothing_for_candle_indicators(row, short_history, bad):
    check_insertions(row, short_history, bad)


def stream(ind, data, start=0, stop=None):
    out = []
    stop = len(data["close"]) if stop is None else stop
    records = "open" not in data
    for i in range(start, stop):
        if records:
            v = ind.update(**update_kwargs(data, i))
        else:
            v = ind.update(int(data["time"][i]), float(data["open"][i]), float(data["high"][i]),
                           float(data["low"][i]), float(data["close"][i]), float(data["volume"][i]))
        out.append((v, ind.fields))
    return out


def contract_data(name, short_history, pair_history, records_history, count=600):
    """The bars a row is streamed over: candles, or its records."""
    kind = indicators.describe(name)["input"]
    if kind not in RECORD_KINDS:
        return short_history, {"close": math.nan}
    data = fed(kind, pair_history, records_history)
    if kind in EVERY_BAR:
        count = len(data["close"])  # long enough for the slowest first value (VPIN's buckets)
    return {k: v[:count] for k, v in data.items()}, absent(kind)


def test_fields_keep_names_and_order(name, short_history, pair_history, records_history):
    d = indicators.describe(name)
    ind = indicators.Indicator(name, d["typical_params"])
    names_before = ind.field_names
    data, bad = contract_data(name, short_history, pair_history, records_history)
    data = insert_bar(data, min(ind.warmup_period + 3, len(data["close"])), **bad)
    last = {}
    for v, fields in stream(ind, data):
        if v is None:
            # repr compares NaN fields (an absent level) as equal
            assert repr(fields) == repr(last), "fields changed on a bar that yielded nothing"
        else:
            assert list(fields) == d["fields"]
            last = fields
    assert ind.field_names == names_before


def test_two_evaluators_are_independent(name, short_history, pair_history, records_history):
    params = row_params(name)
    a, b = indicators.Indicator(name, params), indicators.Indicator(name, params)
    short_history, _ = contract_data(name, short_history, pair_history, records_history)
    n = len(short_history["close"])
    run_a = stream(a, short_history)
    # b starts only after a has consumed the whole history, then is fed
    # interleaved with a third evaluator on shifted data.
    c = indicators.Indicator(name, params)
    run_b, run_c = [], []
    for i in range(n):
        run_b += stream(b, short_history, i, i + 1)
        run_c += stream(c, short_history, (i + 7) % n, (i + 7) % n + 1)
    assert repr(run_b) == repr(run_a)
