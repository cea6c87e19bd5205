"""The batch path (`compute`, `compute_many`) checks the bars a block at a
time and runs each indicator over the runs of accepted bars in its own loop;
it must give bit for bit what the streaming object gives bar by bar, for
every registered name, including on bars an indicator must reject and bars
it rejects itself.

The history is the shipped ORCL daily record with bad bars spliced in: inside
the warm-up, back to back, and later on (one for every candle check: a NaN
close, high below low, high below open or close, low above open or close,
infinite prices, a negative, NaN or infinite volume; a volume of -0.0 that
passes; a zero close; a flat stretch). Indicators that read a reference
series or per-bar records get them beside the candles (synthetic records with
absent, empty and non-finite ones spliced in), the streaming object the same
records as keywords."""

import math
import pathlib

import numpy as np
import pytest

import tarsel_plenko
from tarsel_plenko import indicators

from synthetic_records import DERIVATIVES_FIELDS, synthetic_records

DATA = pathlib.Path(tarsel_plenko.__file__).parent / "data" / "orcl-daily.csv"
BARS = 1500
COLUMNS = ("time", "open", "high", "low", "close", "volume")

NAMES = indicators.names()
CLOSE_NAMES = [n for n in NAMES if indicators.describe(n)["input"] == "close"]
# The record lists each kind reads beside the candles (the pair kind reads a reference column).
RECORD_LISTS = {
    "pair": (),
    "derivatives": ("derivatives",),
    "trades": ("trades",),
    "trades_and_book": ("trades", "order_book"),
    "order_book": ("order_book",),
    "cross_section": ("cross_section",),
}


def load(n):
    raw = np.genfromtxt(DATA, delimiter=",", names=True, dtype=None, encoding="ascii")[-n:]
    out = {"time": np.ascontiguousarray(raw["time"].astype(np.int64))}
    for key in COLUMNS[1:]:
        out[key] = np.ascontiguousarray(raw[key].astype(np.float64))
    return out


def splice(data, at, **values):
    """Inserts one bar before position `at`: a copy of the bar there, with `values` replacing columns."""
    out = {}
    for key, col in data.items():
        new = values.get(key, col[at])
        out[key] = np.insert(col, at, np.asarray(new, dtype=col.dtype))
    return out


def with_bad_bars(data):
    nan, inf = math.nan, math.inf
    bad = [
        (3, {"close": nan}),
        (5, {"high": 1.0, "low": 2.0}),  # high below low
        (6, {"close": nan}),  # back to back with the next one
        (7, {"open": inf}),
        (9, {"high": 0.5}),  # high below open and close
        (11, {"low": 1e6}),  # low above open and close
        (13, {"high": inf}),  # every comparison holds; only the finiteness check rejects it
        (15, {"low": -inf}),
        (40, {"volume": -1.0}),
        (41, {"volume": nan}),
        (42, {"volume": inf}),
        (43, {"volume": -0.0}),  # not below 0: accepted
        (300, {"close": nan}),
        (301, {"high": 0.5, "low": 0.75}),
        (700, {"open": 0.0, "high": 0.0, "low": 0.0, "close": 0.0}),  # a valid candle a log rejects
        (1100, {"close": -inf}),
    ]
    # Later positions first, so every position refers to the original bars.
    for at, values in sorted(bad, key=lambda b: -b[0]):
        data = splice(data, at, **values)
    # A flat stretch: 30 copies of one bar (degenerate windows).
    flat = 900
    for _ in range(30):
        data = splice(data, flat)
    # Times stay strictly increasing for the calendar members.
    data["time"] = data["time"][0] + np.arange(data["time"].size, dtype=np.int64) * 86_400_000
    return data


@pytest.fixture(scope="module")
def history():
    return with_bad_bars(load(BARS))


def with_records(data):
    """The candles with a reference column and per-bar records, bad ones spliced in."""
    n = data["close"].size
    rec = synthetic_records(n, seed=21)
    out = dict(data)
    reference = np.asarray(rec["close"]) * 40.0
    for at, v in ((4, math.nan), (5, math.inf), (60, 0.0), (61, -5.0), (400, math.nan)):
        reference[at] = v
    out["reference"] = reference
    trades, books, ticks, crosses = (list(rec[k]) for k in ("trades", "order_book", "derivatives", "cross_section"))
    for at in (3, 9, 10, 500):
        trades[at], books[at], ticks[at], crosses[at] = None, None, None, None
    for at in (11, 501):
        trades[at], crosses[at] = [], []
        books[at] = {"bids": [], "asks": []}
    trades[12] = trades[12] + [(math.nan, 3.0, True), (101.0, math.inf, False), (0.0, 0.0, False)]
    books[13] = {"bids": books[13]["bids"], "asks": []}
    ticks[14] = dict(ticks[14], funding_rate=math.nan)
    ticks[15] = {k: v for k, v in ticks[15].items() if k != "mark_price"}  # a field left out
    out.update(trades=trades, order_book=books, derivatives=ticks, cross_section=crosses)
    return out


@pytest.fixture(scope="module")
def records_history(history):
    return with_records(history)


def records_of(kind, data, i):
    """The update keywords of bar i for a kind that reads records."""
    if kind == "pair":
        r = float(data["reference"][i])
        return {"reference": None if math.isnan(r) else r}
    return {key: data[key][i] for key in RECORD_LISTS[kind]}


def streamed(name, params, data, close_only):
    """Values, has-value flags and field columns from one Indicator fed bar by bar."""
    ind = indicators.Indicator(name, params)
    n = data["close"].size
    kind = indicators.describe(name)["input"]
    fields = indicators.describe(name)["fields"]
    value = np.full(n, math.nan)
    has = np.zeros(n, dtype=bool)
    cols = {f: np.full(n, math.nan) for f in fields}
    for i in range(n):
        if close_only:
            c = float(data["close"][i])
            v = ind.update(0, c, c, c, c)
        elif kind in RECORD_LISTS and "reference" in data:
            v = ind.update(int(data["time"][i]), *(float(data[k][i]) for k in COLUMNS[1:]),
                           **records_of(kind, data, i))
        else:
            v = ind.update(int(data["time"][i]), *(float(data[k][i]) for k in COLUMNS[1:]))
        if v is None:
            continue
        value[i] = v
        has[i] = True
        got = ind.fields
        assert list(got) == fields
        for f in fields:
            cols[f][i] = got[f]
    return value, has, cols


def bits(a):
    return np.asarray(a, dtype=np.float64).view(np.uint64)


def assert_same(out, expected, fields):
    value, has, cols = expected
    assert np.array_equal(out["has_value"], has)
    yielded = np.flatnonzero(has)
    idle = np.flatnonzero(~has)
    for key, want in (("value", value), *((f, cols[f]) for f in fields)):
        got = out[key]
        mismatch = yielded[bits(got[yielded]) != bits(want[yielded])]
        assert mismatch.size == 0, f"{key} differs first at bar {mismatch[:1]}: {got[mismatch[:1]]} vs {want[mismatch[:1]]}"
        assert np.all(np.isnan(got[idle])), f"{key} holds a number on a bar that yielded nothing"


@pytest.mark.parametrize("name", NAMES)
def test_batch_equals_streaming_over_candles_with_bad_bars(name, history, records_history):
    d = indicators.describe(name)
    params = d["typical_params"]
    if d["input"] in RECORD_LISTS:
        history = records_history
    out = indicators.compute(name, params, history)
    assert_same(out, streamed(name, params, history, close_only=False), d["fields"])


DERIVATIVES_NAMES = [n for n in NAMES if indicators.describe(n)["input"] == "derivatives"]


@pytest.mark.parametrize("name", DERIVATIVES_NAMES)
def test_batch_from_derivatives_columns_equals_streaming(name, records_history):
    # The ticks as one float column per field: a missing field reads NaN, a
    # row whose fields are all NaN is an absent tick.
    d = indicators.describe(name)
    ticks = records_history["derivatives"]
    columns = {f: np.array([math.nan if t is None else t.get(f, math.nan) for t in ticks]) for f in DERIVATIVES_FIELDS}
    out = indicators.compute(name, d["typical_params"], columns)
    assert_same(out, streamed(name, d["typical_params"], records_history, close_only=False), d["fields"])


@pytest.mark.parametrize("name", CLOSE_NAMES)
def test_batch_equals_streaming_from_closes_alone(name, history):
    # No time, open, high, low or volume columns: the batch reads time 0,
    # volume 0.0 and the close for every price, like a bare streaming update.
    d = indicators.describe(name)
    params = d["typical_params"]
    out = indicators.compute(name, params, {"close": history["close"]})
    assert_same(out, streamed(name, params, history, close_only=True), d["fields"])


def test_compute_many_equals_compute_for_every_name(records_history):
    # One batch over every name (the bars checked once per block for all of
    # them; the reference and record kinds each over their own columns)
    # gives each name's compute() bits, under the labels or in order.
    requests = {name: (name, indicators.describe(name)["typical_params"]) for name in NAMES}
    together = indicators.compute_many(requests, records_history)
    assert list(together) == NAMES
    for name, (_, params) in requests.items():
        alone = indicators.compute(name, params, records_history)
        assert list(together[name]) == list(alone)
        for key, want in alone.items():
            got = together[name][key]
            assert got.dtype == want.dtype
            assert np.array_equal(bits(got) if want.dtype == np.float64 else got,
                                  bits(want) if want.dtype == np.float64 else want), (name, key)
    in_order = indicators.compute_many(list(requests.values())[:3], records_history)
    assert [list(r) for r in in_order] == [list(together[n]) for n in NAMES[:3]]


def long_history():
    """Three recorded histories back to back, longer than two blocks of the
    batch loop, with bad bars at and around the block edges (8192 bars)."""
    parts = [load(5000), with_bad_bars(load(BARS)), load(5000), load(5000), load(5000)]
    data = {k: np.concatenate([p[k] for p in parts]) for k in COLUMNS}
    for at in (8190, 8191, 8192, 16383, 16384, 16385, 16400):
        data["close"][at] = math.nan if at % 2 else data["close"][at]
        if at % 2 == 0:
            data["high"][at] = data["low"][at] - 1.0
    data["time"] = data["time"][0] + np.arange(data["time"].size, dtype=np.int64) * 86_400_000
    return data


# Members with their own batch loop, and a few that run through update.
ACROSS_BLOCKS = [
    ("Sma", [20]), ("Ema", [20]), ("Wma", [20]), ("Trima", [20]), ("T3", [5, 0.7]), ("Dema", [20]),
    ("StdDev", [20]), ("Variance", [20]), ("LinearRegression", [14]), ("BollingerBands", [20, 2]),
    ("Atr", [14]), ("Natr", [14]), ("TrueRange", []), ("MidPrice", [14]), ("MidPoint", [14]),
    ("MidPoint", [300]), ("MidPoint", [1]), ("MidPoint", [2]), ("MidPoint", [1500]), ("MidPrice", [1]),
    ("MidPrice", [300]), ("Sma", [1]), ("Kama", [10, 2, 30]), ("Vwma", [20]), ("MacdIndicator", [12, 26, 9]),
    ("MacdIndicator", [2, 3, 2]), ("Stochastic", [14, 3]), ("Stochastic", [1, 1]), ("Stochastic", [64, 5]),
    ("Stochastic", [65, 3]), ("WilliamsR", [14]), ("WilliamsR", [2]), ("WilliamsR", [300]), ("Aroon", [14]),
    ("Aroon", [1]), ("Aroon", [63]), ("Aroon", [64]), ("AroonOscillator", [14]), ("AroonOscillator", [25]),
    ("Adx", [14]), ("Adx", [1]), ("PlusDm", [14]), ("MinusDm", [3]), ("PlusDi", [14]), ("MinusDi", [2]),
    ("Dx", [14]), ("Obv", []), ("Adl", []),
]


@pytest.mark.parametrize("name, params", ACROSS_BLOCKS)
def test_batch_equals_streaming_across_blocks(name, params):
    if name not in NAMES:
        pytest.fail(f"{name} is not registered")
    data = long_history()
    d = indicators.describe(name)
    out = indicators.compute(name, params, data)
    assert_same(out, streamed(name, params, data, close_only=False), d["fields"])


@pytest.mark.parametrize("name, params", [("Stochastic", [5, 2]), ("WilliamsR", [4]), ("MidPrice", [3]),
                                          ("MidPoint", [3]), ("MidPrice", [21]), ("MidPoint", [2]),
                                          ("WilliamsR", [21]), ("Stochastic", [16, 2]), ("Stochastic", [1, 1]), ("Aroon", [4]),
                                          ("AroonOscillator", [3]), ("Obv", []), ("Adl", [])])
def test_window_scans_keep_the_signed_zeros_of_streaming(name, params):
    # Among equal extremes +0.0 and -0.0 differ in bits, and the members
    # differ in which one holds a window's extreme (the oldest or the
    # newest): the batch loops that scan windows in vector lanes must agree
    # with the bar-by-bar update on every such window. The running totals
    # add terms of either zero without a branch, and flat candles at ±0.
    # Longer than two blocks of the batch loop, so that windows reach back
    # across a block edge into what the member holds.
    rng = np.random.default_rng(11)
    n = 20000
    # Ones rare enough that windows of 16 to 21 bars often have a zero
    # for an extreme.
    low = rng.choice([-1.0, -0.0, 0.0], n, p=[0.05, 0.475, 0.475])
    high = rng.choice([-0.0, 0.0, 1.0], n, p=[0.475, 0.475, 0.05])
    close = np.where(rng.random(n) < 0.5, low, high)
    data = {"time": np.arange(n, dtype=np.int64) * 60_000, "open": close.copy(), "high": high, "low": low,
            "close": close, "volume": np.ones(n)}
    out = indicators.compute(name, params, data)
    assert out["has_value"].sum() > n // 2
    assert_same(out, streamed(name, params, data, close_only=False), indicators.describe(name)["fields"])


def test_the_history_exercises_both_outcomes(history):
    # Guards the fixture: every kind of row sees yielding and idle bars.
    for name in ("Sma", "Atr"):
        if name not in NAMES:
            continue
        out = indicators.compute(name, [14], history)
        assert out["has_value"].any() and not out["has_value"].all()
    assert np.isnan(history["close"]).sum() == 3
