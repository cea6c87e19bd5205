"""What AnalogIndex accepts: features and choices checked at construction,
bars as DataFrames or arrays with times in any usual form, and the errors,
in the user's words, for everything else."""

import numpy as np
import pandas as pd
import pytest

from tarsel_plenko import AnalogIndex


# ---- construction ----------------------------------------------------------------


@pytest.mark.parametrize(
    "features, window, kw, message",
    [
        (["clsoe"], 10, {}, "feature 0: unknown indicator 'clsoe'; closest: close"),
        ([("Smaa", [20])], 10, {}, "feature 0: unknown indicator 'Smaa'; closest: Sma, Smma"),
        (["close", ("sma", [20])], 10, {}, "feature 1: unknown indicator 'sma'; closest: Sma"),
        ([("Sma", [20, 3])], 10, {}, "feature 0: Sma takes 1 parameter (usize), got 2: [20, 3]; for example [20]"),
        ([("BollingerBands", [20])], 10, {}, "feature 0: BollingerBands takes 2 parameters (usize, f64), got 1: [20]"),
        ([("BollingerBands", [20, 2], "uper")], 10, {},
         "feature 0: BollingerBands has no field 'uper'; its fields are upper, middle, lower"),
        ([("Sma", [20], "upper")], 10, {}, "feature 0: Sma reports a single value and has no field 'upper'"),
        ([("Sma", [0])], 10, {}, "feature 0: invalid parameters for indicator Sma: parameter #0"),
        ([{"kind": "price", "field": "adj_close"}], 10, {}, "feature 0: a price feature reads one of open, high"),
        ([{"kind": "indicator", "name": "Sma", "param": [3]}], 10, {}, "feature 0: unknown key 'param'"),
        ([{"kind": "Indicator", "name": "Sma"}], 10, {}, "feature 0: kind must be one of indicator, price"),
        ([], 10, {}, "features is empty"),
        (["close"], 0, {}, "window must be at least 1, got 0"),
        (["close", "open"], 2049, {}, "2 features x window 2049 = 4098 values per fingerprint exceeds 4096"),
        (["close"], 10, {"normalize": "zscore"},
         "unknown normalization 'zscore' (did you mean 'z_score'?); choose one of none, z_score, min_max, window"),
        (["close"], 10, {"metric": "cos"}, "unknown metric 'cos' (did you mean 'cosine'?)"),
    ],
)  # fmt: skip
def test_construction_names_the_fault(features, window, kw, message):
    with pytest.raises(ValueError) as info:
        AnalogIndex(features, window, **kw)
    assert str(info.value).startswith(message)


@pytest.mark.parametrize(
    "kind, what",
    [("pair", "a second price series"), ("trades", "trades"), ("trades_and_book", "trades and an order book"),
     ("order_book", "order-book snapshots"), ("derivatives", "derivatives-market data"),
     ("cross_section", "market breadth")],
)  # fmt: skip
def test_inputs_never_supplied_are_refused_at_construction(monkeypatch, kind, what):
    # The library reports each indicator's input kind; one that reads more
    # than candles is refused by that kind alone.
    from tarsel_plenko import indicators

    real = indicators.describe
    monkeypatch.setattr(indicators, "describe", lambda n: dict(real(n), input=kind) if n == "Sma" else real(n))
    with pytest.raises(ValueError) as info:
        AnalogIndex(["close", ("Sma", [5])], 5)
    assert str(info.value) == f"feature 1: Sma reads {what}, which an AnalogIndex never supplies (it feeds price bars only)"
    assert AnalogIndex([("Ema", [5])], 5).features == [{"kind": "indicator", "name": "Ema", "params": [5.0]}]


def test_shorthands_become_specification_features():
    index = AnalogIndex(["Close", ("Sma", 20), ("BollingerBands", [20, 2], "upper")], 16)
    assert index.spec == {
        "features": [
            {"kind": "price", "field": "close"},
            {"kind": "indicator", "name": "Sma", "params": [20.0]},
            {"kind": "indicator", "name": "BollingerBands", "params": [20.0, 2.0], "field": "upper"},
        ],
        "window": 16,
        "normalize": "window",
        "metric": "cosine",
    }
    # The longest warm-up (Sma(20), BollingerBands(20, ...)) + window - 1.
    assert index.bars_needed == 20 + 16 - 1


# ---- bars in --------------------------------------------------------------------------


def frame(h, n=300, **kw):
    return pd.DataFrame({k: h[k][:n] for k in ("open", "high", "low", "close", "volume")},
                        index=pd.DatetimeIndex(pd.to_datetime(h["time"][:n], unit="ms"), **kw))


def test_every_time_form_gives_the_same_matches_in_its_own_type(orcl):
    n = 300
    ms = orcl["time"][:n]
    prices = {k: orcl[k][:n] for k in ("open", "high", "low", "close", "volume")}
    naive = frame(orcl, n)
    zoned = naive.tz_localize("UTC").tz_convert("America/New_York")
    forms = {
        "int ms": dict(prices, time=ms),
        "int s": (dict(prices, TIME=ms // 1000), {"time_unit": "s"}),
        "datetime64 column": pd.DataFrame(dict(prices, Date=ms.astype("datetime64[ms]"))),
        "naive index": naive,
        "zoned index": zoned,
        "index wins over a column": naive.assign(time=np.arange(n)),
        "upper-case columns": naive.rename(columns=str.upper),
        "ISO text": dict(prices, time=np.datetime_as_string(ms.astype("datetime64[ms]"))),
    }
    features = ["close", ("Atr", [14]), ("Ema", [10])]
    results = {}
    for name, data in forms.items():
        data, kw = data if isinstance(data, tuple) else (data, {})
        index = AnalogIndex(features, 10).fit(data, **kw)
        results[name] = index.search(k=5).matches
    base = results["int ms"]
    for name, m in results.items():
        assert m["end_pos"].tolist() == base["end_pos"].tolist(), name
        assert m["similarity"].tolist() == base["similarity"].tolist(), name
    assert base["end"].dtype == np.int64 and base["end"].iloc[0] == ms[base["end_pos"].iloc[0]]
    assert results["int s"]["end"].iloc[0] == ms[base["end_pos"].iloc[0]] // 1000
    assert results["naive index"]["end"].dt.tz is None
    assert str(results["zoned index"]["end"].dt.tz) == "America/New_York"
    assert results["zoned index"]["end"].iloc[0] == zoned.index[base["end_pos"].iloc[0]]
    assert results["zoned index"]["start"].iloc[0] == zoned.index[base["start_pos"].iloc[0]]


def test_volume_is_optional_unless_a_feature_reads_it():
    n = 60
    data = {"time": np.arange(n), "close": np.linspace(10.0, 20.0, n)}
    assert len(AnalogIndex(["close", ("Sma", [5])], 5).fit(data)) == n - 4 - 4
    with pytest.raises(ValueError, match="has no 'volume' column, which the features read"):
        AnalogIndex(["volume"], 5).fit(data)
    with pytest.raises(ValueError, match="has no 'open', 'high', 'low' columns, which the features read "
                                         r"\(price columns given: close\)"):
        AnalogIndex([("Atr", [3])], 5).fit(data)
    # the catalogue says which candle members read the volume, whatever their family or wording
    candles = data | {"open": data["close"], "high": data["close"] + 1, "low": data["close"] - 1}
    assert len(AnalogIndex([("Wad", [])], 5).fit(candles)) > 0
    for feature in (("Obv", []), ("TdPressure", [5])):
        with pytest.raises(ValueError, match="has no 'volume' column, which the features read"):
            AnalogIndex([feature], 5).fit(candles)


@pytest.mark.parametrize(
    "make, message",
    [
        (lambda d: d | {"time": np.array([0, 1, 2, 2, 4])}, "row 3 (2) is not after row 2 (2); sort and drop"),
        (lambda d: d | {"close": np.array([1.0, 2.0, np.nan, 4.0, 5.0])},
         "fit data: row 2 (2) has close = nan; every column a feature reads must be finite"),
        (lambda d: d | {"close": np.array([1.0, 2.0, 3.0, np.inf, 5.0])}, "row 3 (3) has close = inf"),
        (lambda d: {"close": d["close"]}, "fit data has no times: give a 'time' or 'date' key"),
        (lambda d: d | {"close": np.arange(4.0)}, "column 'close' has 4 rows, the times 5"),
        (lambda d: d | {"Close": d["close"]}, "two columns named 'close' and 'Close'"),
        (lambda d: d | {"time": np.array([0.0, 1.0, 2.5, 3.0, 4.0])}, "row 2 has time 2.5; integer times must be whole"),
        (lambda d: d | {"close": np.array(["a", "b", "c", "d", "e"])}, "column 'close' is not numeric"),
        (lambda d: [1, 2, 3], "fit data must be a pandas DataFrame or a mapping of arrays"),
    ],
)  # fmt: skip
def test_bad_bars_are_refused_naming_the_row(make, message):
    data = {"time": np.arange(5), "close": np.arange(1.0, 6.0)}
    with pytest.raises((ValueError, TypeError)) as info:
        AnalogIndex(["close"], 2).fit(make(data))
    assert message in str(info.value)


def test_a_dataframe_error_names_the_row_and_its_time(orcl):
    df = frame(orcl, 50)
    df.iloc[7, df.columns.get_loc("low")] = np.nan
    with pytest.raises(ValueError, match=r"row 7 \(1995-01-12 00:00:00\) has low = nan"):
        AnalogIndex([("Atr", [3])], 5).fit(df)
    # A column no feature reads may hold anything.
    assert len(AnalogIndex(["close"], 5).fit(df)) == 46
    df = frame(orcl, 50).reset_index(drop=True)
    with pytest.raises(ValueError, match="give a DatetimeIndex or a 'time' or 'date' column"):
        AnalogIndex(["close"], 5).fit(df)


def test_search_arguments_are_checked(orcl):
    index = AnalogIndex(["close", ("Sma", [20])], 10).fit(frame(orcl))
    short = frame(orcl).iloc[-28:]
    with pytest.raises(ValueError, match="recent has 28 bars; a query needs at least bars_needed = 29"):
        index.search(short)
    assert len(index.search(frame(orcl).iloc[-29:], k=3)) == 3
    for kw, message in [
        ({"k": 0}, "k must be at least 1, got 0"),
        ({"exclude": -1}, "exclude must be at least 0"),
        ({"horizons": (5, 0)}, "a horizon must be at least 1"),
        ({"price": "adj_close"}, "price 'adj_close' is not a column of the fitted data"),
        ({"recent": short, "at": short.index[-1]}, "give recent or at, not both"),
        ({"before": 5}, "before must be a time like the index's (a datetime), got 5"),
    ]:
        with pytest.raises(ValueError) as info:
            index.search(**kw)
        assert message in str(info.value), kw
    with pytest.raises(ValueError, match="call fit"):
        AnalogIndex(["close"], 3).search()
