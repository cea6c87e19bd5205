"""What indicators.compute takes: DataFrames with a DatetimeIndex and
headers in any case, a Series or 1-D array as the close, only the columns
the member reads, columns= names, as_frame=True; and arrays it refuses,
each with the column named."""

import subprocess
import sys

import numpy as np
import pandas as pd
import pytest

from tarsel_plenko import indicators

DAY = 86_400_000


def bars(count=60, seed=5):
    """Candles four hours apart (several to a day), times in milliseconds."""
    rng = np.random.default_rng(seed)
    close = 100 + np.cumsum(rng.normal(0, 1, count))
    open_ = close + rng.normal(0, 0.5, count)
    return {
        "time": 1_600_000_000_000 + np.arange(count, dtype=np.int64) * 4 * 3_600_000,
        "open": open_,
        "high": np.maximum(open_, close) + rng.uniform(0, 1, count),
        "low": np.minimum(open_, close) - rng.uniform(0, 1, count),
        "close": close,
        "volume": rng.uniform(1e3, 1e4, count),
    }


def same(a, b):
    assert list(a) == list(b)
    for k in a:
        assert np.array_equal(a[k], b[k], equal_nan=a[k].dtype != bool), k


def frame(data, **rename):
    df = pd.DataFrame({rename.get(k, k): v for k, v in data.items() if k != "time"})
    df.index = pd.DatetimeIndex(data["time"].astype("datetime64[ms]"))
    return df


# --- pandas and numpy habits ----------------------------------------------


def test_datetime_index_serves_as_the_times():
    data = bars()
    want = indicators.compute("SessionHighLow", [0], data)
    same(indicators.compute("SessionHighLow", [0], frame(data)), want)
    zoned = frame(data)
    zoned.index = zoned.index.tz_localize("UTC").tz_convert("America/New_York")
    same(indicators.compute("SessionHighLow", [0], zoned), want)
    # the offset moves the day boundary, so the times really are read
    assert not np.array_equal(indicators.compute("SessionHighLow", [300], data)["high"], want["high"], equal_nan=True)


def test_time_columns_as_datetimes_naive_zoned_or_milliseconds():
    data = bars()
    want = indicators.compute("SessionHighLow", [0], data)
    stamps = pd.Series(data["time"].astype("datetime64[ms]"))
    for times in (
        stamps,
        stamps.dt.tz_localize("UTC").dt.tz_convert("Asia/Tokyo"),
        data["time"].astype(np.float64),
        data["time"].astype("datetime64[ms]").astype("datetime64[ns]"),
        list(stamps.dt.tz_localize("UTC").dt.tz_convert("Europe/Berlin")),
        np.array(stamps.dt.strftime("%Y-%m-%dT%H:%M:%S")),  # ISO text, naive = UTC
        list(stamps.dt.tz_localize("UTC").dt.tz_convert("Asia/Kolkata").map(lambda t: t.isoformat())),
    ):
        same(indicators.compute("SessionHighLow", [0], dict(data, time=times)), want)
    df = pd.DataFrame({k: v for k, v in data.items() if k != "time"})
    df["Date"] = stamps
    same(indicators.compute("SessionHighLow", [0], df), want)


def test_headers_in_any_case_and_columns_mapping():
    data = bars()
    want = indicators.compute("Obv", [], data)
    titled = frame(data, open="Open", high="HIGH", low="Low", close="Close", volume="Volume")
    same(indicators.compute("Obv", [], titled), want)
    mapped = frame(data, close="Adj Close", volume="Shares")
    mapped["close"] = 0.0  # present, but the mapping names the other column
    same(indicators.compute("Obv", [], mapped, columns={"close": "Adj Close", "volume": "Shares"}), want)
    with pytest.raises(ValueError, match="columns= maps 'close' to 'Last', which the DataFrame does not have"):
        indicators.compute("Obv", [], mapped, columns={"close": "Last"})
    with pytest.raises(ValueError, match="columns= keys must be among"):
        indicators.compute("Obv", [], mapped, columns={"adj_close": "Adj Close"})


def test_two_columns_equal_but_for_case_are_refused():
    df = frame(bars())
    df["Close"] = df["close"] * 2
    with pytest.raises(ValueError, match="has columns 'close' and 'Close', equal but for case"):
        indicators.compute("Sma", [3], df)


def test_series_or_array_is_the_close_of_a_close_member():
    data = bars()
    want = indicators.compute("Sma", [5], {"close": data["close"]})
    same(indicators.compute("Sma", [5], data["close"]), want)
    same(indicators.compute("Sma", [5], list(data["close"])), want)
    series = pd.Series(data["close"], index=pd.date_range("2024-01-01", periods=len(data["close"])))
    same(indicators.compute("Sma", [5], series), want)
    out = indicators.compute("Sma", [5], series, as_frame=True)
    assert out.index.equals(series.index)
    with pytest.raises(ValueError, match=r"Atr reads open, high, low, close; a single series is taken as the close"):
        indicators.compute("Atr", [14], series)


def test_times_only_for_members_that_read_them():
    data = bars()
    untimed = {k: v for k, v in data.items() if k != "time"}
    same(indicators.compute("Atr", [5], untimed), indicators.compute("Atr", [5], data))
    with pytest.raises(ValueError, match="SessionHighLow reads the bar times: give a DatetimeIndex or a 'time' column"):
        indicators.compute("SessionHighLow", [0], untimed)
    # a time column a member does not read is not even looked at
    same(indicators.compute("Atr", [5], dict(data, time=["not a time"] * len(data["close"]))),
         indicators.compute("Atr", [5], data))


def test_missing_volume_fails_for_members_that_read_it():
    data = bars()
    no_volume = {k: v for k, v in data.items() if k != "volume"}
    for name, params in (("Obv", []), ("Evwma", [10]), ("SessionVwap", [0])):
        with pytest.raises(ValueError, match=f"{name} reads the volume, and data has no 'volume' column"):
            indicators.compute(name, params, no_volume)
        zeros = indicators.compute(name, params, dict(data, volume=np.zeros(len(data["close"]))))
        assert not np.array_equal(zeros["value"], indicators.compute(name, params, data)["value"], equal_nan=True)
    same(indicators.compute("Atr", [5], no_volume), indicators.compute("Atr", [5], dict(data, volume=0.0 * data["volume"])))


def test_missing_price_columns_are_named():
    data = bars()
    for missing in ("open", "high", "low"):
        partial = {k: v for k, v in data.items() if k != missing}
        with pytest.raises(ValueError, match=f"data has no '{missing}' column, which Atr reads"):
            indicators.compute("Atr", [5], partial)
    with pytest.raises(ValueError, match="data has no 'close' column, which Sma reads"):
        indicators.compute("Sma", [3], {"open": np.ones(3)})


def test_as_frame_on_the_input_index():
    data = bars()
    df = frame(data)
    out = indicators.compute("BollingerBands", [10, 2], df, as_frame=True)
    plain = indicators.compute("BollingerBands", [10, 2], data)
    assert isinstance(out, pd.DataFrame) and out.index.equals(df.index)
    assert list(out.columns) == ["upper", "middle", "lower", "stddev"]
    for col in out.columns:
        assert np.array_equal(out[col].to_numpy(), plain[col], equal_nan=True)
    assert np.array_equal(out["upper"].to_numpy(), plain["value"], equal_nan=True)
    assert out["upper"].isna().sum() == 9 and not plain["has_value"][:9].any()
    ranged = indicators.compute("Sma", [3], {"close": [1.0, 2.0, 3.0, 4.0]}, as_frame=True)
    assert ranged.index.equals(pd.RangeIndex(4)) and ranged["value"].tolist()[2:] == [2.0, 3.0]


def test_pandas_is_imported_only_when_needed():
    code = (
        "import sys\n"
        "from tarsel_plenko import indicators\n"
        "indicators.compute('Sma', [2], {'close': [1.0, 2.0, 3.0]})\n"
        "print('pandas' in sys.modules)\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == "False"


# --- strict arrays ----------------------------------------------------------


def _masked(values, at):
    mask = np.zeros(len(values), dtype=bool)
    mask[at] = True
    return np.ma.MaskedArray(values, mask=mask)


N = 6
CLOSE = np.arange(1.0, N + 1)

REFUSED_CLOSES = [
    ("2-D", np.ones((N, 2)), ValueError, "column 'close' must be one-dimensional, got an array of shape (6, 2)"),
    ("masked", _masked(CLOSE, 2), ValueError, "column 'close' is masked at row 2"),
    ("complex", CLOSE + 1j, TypeError, "column 'close' holds complex numbers"),
    ("bool", CLOSE > 2, TypeError, "column 'close' holds booleans"),
    ("datetime", CLOSE.astype("datetime64[D]"), TypeError, "column 'close' holds datetimes"),
    ("zoned datetime", pd.Series(pd.date_range("2024", periods=N, tz="UTC")), TypeError, "column 'close' holds datetimes"),
    ("text", np.array(["1"] * N), TypeError, "column 'close' holds <U1 values"),
    ("pandas NA", pd.Series([1.0, None, 3, 4, 5, 6], dtype="Float64"), ValueError,
     "column 'close' has a missing value (pandas NA) at row 1"),
    ("NA object", np.array([1.0, 2.0, pd.NA, 4, 5, 6], dtype=object), ValueError,
     "column 'close' has a missing value (<NA>) at row 2"),
    ("nullable bool", pd.Series([True] * N, dtype="boolean"), TypeError, "column 'close' holds booleans"),
    ("object complex", np.array([1.0, 2j, 3, 4, 5, 6], dtype=object), TypeError, "column 'close' holds complex"),
    ("big int", np.array([1, 2, 2**53 + 1, 4, 5, 6], dtype=np.int64), ValueError,
     "column 'close' has 9007199254740993 at row 2, beyond 2**53"),
]


@pytest.mark.parametrize("label, close, exc, text", REFUSED_CLOSES, ids=[c[0] for c in REFUSED_CLOSES])
def test_refused_price_columns(label, close, exc, text):
    with pytest.raises(exc) as info:
        indicators.compute("Sma", [2], {"close": close})
    assert text in str(info.value)


def test_a_refused_column_is_named_whichever_it_is():
    data = bars(N)
    for col in ("open", "high", "low", "volume"):
        with pytest.raises(TypeError, match=f"column '{col}' holds booleans"):
            indicators.compute("Obv", [], dict(data, **{col: np.ones(N, dtype=bool)}))


def test_accepted_number_types_convert_exactly():
    want = indicators.compute("Sma", [2], {"close": CLOSE})
    for close in (
        CLOSE.astype(np.float32),
        CLOSE.astype(np.int64),
        CLOSE.astype(np.uint8),
        [int(c) for c in CLOSE],
        _masked(CLOSE, []),  # masked array without a masked value
        pd.Series(CLOSE, dtype="Int64"),
        pd.Series(CLOSE, dtype="Float32"),
    ):
        same(indicators.compute("Sma", [2], {"close": close}), want)
    exact = indicators.compute("Sma", [1], {"close": np.array([2**53, -(2**53)], dtype=np.int64)})
    assert exact["value"].tolist() == [2.0**53, -(2.0**53)]
    thirds = np.array([1 / 3, 2 / 3], dtype=np.float32)
    assert indicators.compute("Sma", [1], thirds)["value"].tolist() == thirds.astype(np.float64).tolist()


REFUSED_TIMES = [
    ("fraction", lambda t: t + 0.5, ValueError, "column 'time' has 1600000000000.5 at row 0; times are whole"),
    ("NaN", lambda t: np.where(np.arange(N) == 3, np.nan, t.astype(float)), ValueError,
     "column 'time' has nan at row 3"),
    ("beyond int64", lambda t: np.where(np.arange(N) == 1, 1e19, t.astype(float)), ValueError,
     "column 'time' has 1e+19 at row 1; times are whole milliseconds within the 64-bit range"),
    ("2**63 exactly", lambda t: np.where(np.arange(N) == 1, 2.0**63, t.astype(float)), ValueError,
     "within the 64-bit range"),
    ("uint64 beyond int64", lambda t: np.where(np.arange(N) == 2, 2**63, t).astype(np.uint64), ValueError,
     "column 'time' has 9223372036854775808 at row 2, beyond the 64-bit time range"),
    ("bool", lambda t: t > 0, TypeError, "column 'time' holds booleans"),
    ("complex", lambda t: t + 0j, TypeError, "column 'time' holds complex numbers"),
    ("NaT", lambda t: np.where(np.arange(N) == 4, np.datetime64("NaT"), t.astype("datetime64[ms]")), ValueError,
     "column 'time' has no time (NaT) at row 4"),
    ("2-D", lambda t: np.stack([t, t], axis=1), ValueError, "column 'time' must be one-dimensional"),
    ("masked", lambda t: _masked(t, 5), ValueError, "column 'time' is masked at row 5"),
    ("pandas NA", lambda t: pd.Series(t, dtype="Int64").where(np.arange(N) != 1), ValueError,
     "column 'time' has a missing value (pandas NA) at row 1"),
    ("text", lambda t: np.array(["noon"] * N), TypeError, "column 'time' holds values that are neither datetimes"),
]


@pytest.mark.parametrize("label, make, exc, text", REFUSED_TIMES, ids=[c[0] for c in REFUSED_TIMES])
def test_refused_time_columns(label, make, exc, text):
    data = bars(N)
    with pytest.raises(exc) as info:
        indicators.compute("SessionHighLow", [0], dict(data, time=make(data["time"])))
    assert text in str(info.value)


def test_zoned_datetimes_floor_to_utc_milliseconds():
    data = bars(N)
    stamps = pd.Series(pd.to_datetime(data["time"], unit="ms") + pd.Timedelta(microseconds=999))
    zoned = stamps.dt.tz_localize("UTC").dt.tz_convert("America/Chicago")
    same(indicators.compute("SessionHighLow", [0], dict(data, time=zoned)),
         indicators.compute("SessionHighLow", [0], data))
