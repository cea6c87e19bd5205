"""The records route of the indicator module: the reference series and the
trades, order books, derivatives ticks and cross-sections that indicators of
those input kinds read, through `Indicator.update` keywords and `compute`
columns, and the errors their conversion raises."""

import math

import numpy as np
import pandas as pd
import pytest

from tarsel_plenko import indicators

NAN = math.nan


def stream(name, params, bars):
    ind = indicators.Indicator(name, params)
    return [ind.update(**bar) for bar in bars]


def same(a, b):
    return np.array_equal(np.asarray(a, dtype=np.float64).view(np.int64), np.asarray(b, dtype=np.float64).view(np.int64))


def as_column(values):
    return np.array([NAN if v is None else v for v in values])


# ---- the reference series ---------------------------------------------------------------------


def test_a_pair_member_takes_the_reference_keyword_with_the_candle_defaulted():
    assert indicators.Indicator("Beta", [20]).update(close=101.5, reference=4120.0) is None
    beta = indicators.Indicator("Beta", [3])
    got = [beta.update(close=2.0 * y + 1, reference=y) for y in (1.0, 3.0, 2.0, 5.0)]
    assert got == [None, None, pytest.approx(2.0, rel=1e-12), pytest.approx(2.0, rel=1e-12)]
    # numbers of any real type
    assert indicators.Indicator("EstimatedLeverageRatio", []).update(close=3, reference=np.float32(2.0)) == 1.5


def test_a_candle_member_given_no_candle_yields_nothing_and_keeps_its_state():
    bars = [(i, 10.0 + i, 12.0 + i, 9.0 + i, 11.0 + i, 100.0) for i in range(20)]
    a, b = indicators.Indicator("Atr", [5]), indicators.Indicator("Atr", [5])
    for i, bar in enumerate(bars):
        if i == 7:
            assert a.update(reference=3.0) is None  # no candle: prices NaN
            assert a.update() is None
        assert a.update(*bar) == b.update(*bar)


@pytest.mark.parametrize("bad", ["4120", b"1", 1j, [1.0], {"x": 1}])
def test_a_reference_that_is_not_a_real_number_raises_type_error(bad):
    with pytest.raises(TypeError, match="reference must be a real number"):
        indicators.Indicator("Beta", [3]).update(close=1.0, reference=bad)


def pair_bars(count=60, seed=4):
    rng = np.random.default_rng(seed)
    close = 100 + np.cumsum(rng.normal(0, 1, count))
    reference = 50 + np.cumsum(rng.normal(0, 1, count)) + 0.3 * close
    return close, reference


@pytest.mark.parametrize("name", ["Beta", "KalmanHedgeRatio", "SpreadBollingerBands", "RelativeStrengthAB"])
def test_compute_reads_the_reference_column_and_nan_is_an_absent_reference(name):
    close, reference = pair_bars()
    reference[[3, 17, 18, 40]] = NAN
    params = indicators.describe(name)["typical_params"][:1] + indicators.describe(name)["typical_params"][1:]
    params = [5, *params[1:]] if name != "KalmanHedgeRatio" else params
    out = indicators.compute(name, params, {"close": close, "reference": reference})
    ind = indicators.Indicator(name, params)
    want = [ind.update(close=c, reference=None if math.isnan(r) else r) for c, r in zip(close, reference)]
    assert out["has_value"].tolist() == [w is not None for w in want]
    assert same(out["value"], as_column(want))
    # a NaN or absent reference changes nothing: the same as leaving those bars out
    keep = ~np.isnan(reference)
    kept = indicators.compute(name, params, {"close": close[keep], "reference": reference[keep]})
    assert same(out["value"][keep], kept["value"])
    assert not out["has_value"][~keep].any()


def test_compute_of_a_pair_member_ignores_the_candle_columns_and_takes_a_dataframe():
    close, reference = pair_bars()
    frame = pd.DataFrame({"time": np.arange(60), "open": close * 5, "high": close - 100.0, "low": close,
                          "close": close, "volume": -1.0, "reference": reference})
    bare = indicators.compute("PearsonCorrelation", [10], {"close": close, "reference": reference})
    full = indicators.compute("PearsonCorrelation", [10], frame)
    assert same(bare["value"], full["value"]) and full["has_value"].sum() == 51


def test_compute_of_a_pair_member_needs_both_columns():
    close, reference = pair_bars()
    with pytest.raises(ValueError, match="data has no 'reference' column, which Beta reads"):
        indicators.compute("Beta", [5], {"close": close})
    with pytest.raises(ValueError, match="data has no 'close' column"):
        indicators.compute("Beta", [5], {"reference": reference})
    with pytest.raises(ValueError, match="'reference' has 59 rows, 'close' has 60"):
        indicators.compute("Beta", [5], {"close": close, "reference": reference[1:]})


# ---- trades, books, ticks, cross-sections ------------------------------------------------------


def test_records_as_tuples_or_dicts_read_the_same():
    trades = [(100.0, 2.0, False), (99.5, 3.0, True)]
    as_dicts = [{"price": p, "size": s, "is_sell": b} for p, s, b in trades]
    for name, params in [("TradeImbalance", [3]), ("CumulativeVolumeDelta", [])]:
        assert stream(name, params, [{"trades": trades}] * 3) == stream(name, params, [{"trades": as_dicts}] * 3)
    book = {"bids": [(99.0, 1.0), (98.0, 4.0)], "asks": [(101.0, 2.0)]}
    as_dicts = {"asks": [{"quantity": 2.0, "price": 101.0}],
                "bids": [{"price": 99.0, "quantity": 1.0}, {"price": 98.0, "quantity": 4.0}]}
    assert stream("DepthSlope", [], [{"order_book": book}]) == stream("DepthSlope", [], [{"order_book": as_dicts}])
    assert stream("OrderBookImbalanceFull", [], [{"order_book": book}]) == [(5 - 2) / 7]


def test_cross_section_flags_default_to_false_and_accept_numpy_bools():
    entries = [{"change": 1.0, "volume": 1.0}, {"change": 1.0, "volume": 1.0, "above_ma": True},
               {"change": -1.0, "volume": 1.0, "above_ma": np.bool_(True), "bullish": np.bool_(False)}]
    assert stream("PercentAboveMa", [], [{"cross_section": entries}]) == [pytest.approx(200 / 3)]
    assert stream("BullishPercentIndex", [], [{"cross_section": entries}]) == [0.0]


def test_a_derivatives_field_left_out_reads_nan():
    tick = {"mark_price": 101.0, "index_price": 100.0}
    assert stream("FundingBasis", [], [{"derivatives": tick}]) == [pytest.approx(0.01)]
    assert stream("FundingRate", [], [{"derivatives": tick}]) == [None]  # its field is NaN: no input


@pytest.mark.parametrize(
    "kwargs, error, text",
    [
        ({"trades": 5}, TypeError, "trades must be a sequence of trades, got int"),
        ({"trades": "abc"}, TypeError, "trades must be a sequence of trades, got str"),
        ({"trades": [5]}, TypeError, "trades[0] must be a tuple or a dict, got int"),
        ({"trades": [(1.0, 2.0)]}, ValueError, "trades[0] must hold 3 items (price, size, is_sell), got 2"),
        ({"trades": [(1.0, 2.0, 1)]}, TypeError, "trades[0].is_sell must be a bool, got int"),
        ({"trades": [(1.0, "2", False)]}, TypeError, "trades[0].size must be a real number, got str"),
        ({"trades": [(1.0, 2.0, False), {"price": 1.0, "size": 2.0}]}, ValueError, "trades[1] is missing 'is_sell'"),
        ({"trades": [{"price": 1.0, "size": 2.0, "is_sell": False, "side": "b"}]}, ValueError,
         "trades[0] has an unknown key 'side' (known: price, size, is_sell)"),
        ({"order_book": [(1.0, 2.0)]}, TypeError, "order_book must be a dict with 'bids' and 'asks', got list"),
        ({"order_book": {"bids": []}}, ValueError, "order_book is missing 'asks'"),
        ({"order_book": {"bids": [], "asks": [], "mid": 1.0}}, ValueError, "order_book has an unknown key 'mid'"),
        ({"order_book": {"bids": [(1.0,)], "asks": []}}, ValueError, "order_book['bids'][0] must hold 2 items"),
        ({"order_book": {"bids": [], "asks": [{"price": 1.0}]}}, ValueError,
         "order_book['asks'][0] is missing 'quantity'"),
        ({"order_book": {"bids": None, "asks": []}}, TypeError, "order_book['bids'] must be a sequence of levels"),
        ({"derivatives": [1.0] * 11}, TypeError, "derivatives must be a dict of derivatives fields, got list"),
        ({"derivatives": {"funding": 1.0}}, ValueError, "derivatives has an unknown key 'funding'"),
        ({"derivatives": {"funding_rate": None}}, TypeError,
         "derivatives['funding_rate'] must be a real number, got NoneType"),
        ({"cross_section": [(1.0, 2.0)]}, TypeError, "cross_section[0] must be a dict, got tuple"),
        ({"cross_section": [{"change": 1.0}]}, ValueError, "cross_section[0] is missing 'volume'"),
        ({"cross_section": [{"change": 1.0, "volume": 1.0, "new_high": 1}]}, TypeError,
         "cross_section[0]['new_high'] must be a bool, got int"),
        ({"cross_section": {"change": 1.0}}, TypeError, "cross_section must be a sequence of dicts, got dict"),
        ({"reference": "1"}, TypeError, "reference must be a real number, got str"),
    ],
)
def test_conversion_errors_name_the_record(kwargs, error, text):
    name = {"trades": "CumulativeVolumeDelta", "order_book": "QuotedSpread", "derivatives": "FundingRate",
            "cross_section": "TickIndex", "reference": "Beta"}[next(iter(kwargs))]
    ind = indicators.Indicator(name, indicators.describe(name)["typical_params"])
    with pytest.raises(error) as info:
        ind.update(**kwargs)
    assert str(info.value).startswith(text)


def test_a_refused_record_leaves_the_indicator_as_it_was():
    a, b = indicators.Indicator("CumulativeVolumeDelta", []), indicators.Indicator("CumulativeVolumeDelta", [])
    a.update(trades=[(1.0, 2.0, False)])
    with pytest.raises(TypeError):
        a.update(trades=[(1.0, 5.0, False), (1.0, 1.0, "sell")])
    b.update(trades=[(1.0, 2.0, False)])
    assert a.update(trades=[(1.0, 1.0, True)]) == b.update(trades=[(1.0, 1.0, True)]) == 1.0


def test_an_unknown_keyword_raises_type_error():
    with pytest.raises(TypeError):
        indicators.Indicator("Beta", [3]).update(close=1.0, referance=2.0)


# ---- compute with per-bar records --------------------------------------------------------------


def test_compute_record_lists_absent_and_empty():
    trades = [[(100.0, 1.0, False)], None, [], [(100.0, 2.0, True), (100.0, 4.0, False)]]
    out = indicators.compute("CumulativeVolumeDelta", [], {"trades": trades})
    assert out["has_value"].tolist() == [True, False, False, True]  # [] is the same as None
    assert out["value"][3] == 3.0
    crosses = [None, [], [{"change": 1.0, "volume": 1.0}]]
    out = indicators.compute("AdvanceDeclineRatio", [], {"cross_section": crosses})
    assert out["has_value"].tolist() == [False, True, True]  # [] is an empty cross-section: present
    assert out["value"][1:].tolist() == [0.0, 1.0]
    books = [None, {"bids": [], "asks": []}]
    out = indicators.compute("QuotedSpread", [], {"order_book": books})
    assert out["has_value"].tolist() == [False, True] and out["value"][1] == 0.0


def test_compute_derivatives_from_columns_or_ticks():
    ticks = [{"funding_rate": 0.001 * i, "mark_price": 100.0 + i} for i in range(6)]
    ticks[2] = None
    from_ticks = indicators.compute("FundingRateMean", [2], {"derivatives": ticks})
    columns = {"funding_rate": as_column([None if t is None else t["funding_rate"] for t in ticks]),
               "mark_price": as_column([None if t is None else t["mark_price"] for t in ticks])}
    from_columns = indicators.compute("FundingRateMean", [2], columns)
    assert same(from_ticks["value"], from_columns["value"])
    assert from_ticks["has_value"].tolist() == [False, True, False, True, True, True]
    # a row whose given fields are all NaN is an absent tick; a NaN beside a number is a tick with a NaN
    out = indicators.compute("OIWeighted", [], {"open_interest": [1.0, NAN, NAN], "mark_price": [5.0, NAN, 7.0]})
    assert out["has_value"].tolist() == [True, False, False]
    with pytest.raises(ValueError, match="both a 'derivatives' column and field columns"):
        indicators.compute("FundingRate", [], {"derivatives": ticks, "funding_rate": columns["funding_rate"]})
    with pytest.raises(ValueError, match="no 'derivatives' column and no derivatives field columns"):
        indicators.compute("FundingRate", [], {"close": [1.0]})


def test_compute_trades_and_book_fall_back_to_the_close():
    trades = [[(101.0, 1.0, False)]] * 3
    books = [{"bids": [(99.0, 1.0)], "asks": [(101.0, 1.0)]}, None, None]
    with_close = indicators.compute("EffectiveSpread", [], {"trades": trades, "order_book": books,
                                                           "close": [0.0, 100.0, NAN]})
    assert with_close["has_value"].tolist() == [True, True, False]
    assert with_close["value"][:2].tolist() == [pytest.approx(200 / 100 * 100), pytest.approx(200.0)]
    no_close = indicators.compute("EffectiveSpread", [], {"trades": trades, "order_book": books})
    assert no_close["has_value"].tolist() == [True, False, False]  # the close reads NaN


def test_compute_record_errors():
    with pytest.raises(ValueError, match="data has no 'trades' column, which Vpin reads"):
        indicators.compute("Vpin", [10.0, 2], {"close": [1.0, 2.0]})
    with pytest.raises(ValueError, match="data has no 'cross_section' column"):
        indicators.compute("Trin", [], {})
    with pytest.raises(TypeError, match="data\\['trades'\\] must hold one record per bar"):
        indicators.compute("Vpin", [10.0, 2], {"trades": "abc"})
    with pytest.raises(ValueError, match="'order_book' has 1 rows, 'trades' has 2"):
        indicators.compute("EffectiveSpread", [], {"trades": [[], []], "order_book": [None]})
    with pytest.raises(TypeError, match=r"data\['trades'\]\[1\]\[0\].is_sell must be a bool, got str"):
        indicators.compute("Vpin", [10.0, 2], {"trades": [[], [(1.0, 2.0, "sell")]]})


def test_compute_takes_records_from_a_dataframe():
    frame = pd.DataFrame({
        "trades": [[(100.0, 1.0, False)], None, [(99.0, 2.0, True)]],
        "close": [100.0, 100.0, 99.5],
    })
    out = indicators.compute("SignedVolume", [], frame)
    assert out["has_value"].tolist() == [True, False, True] and out["value"][2] == -2.0


def test_compute_many_mixes_candle_and_record_kinds():
    # A close member and pair and trades members over one dict: each gets what
    # compute gives it alone; a record member's missing column is named before
    # anything runs.
    rng = np.random.default_rng(8)
    close = 100 + np.cumsum(rng.normal(0, 1, 80))
    data = {"close": close, "reference": 50 + 0.5 * close + rng.normal(0, 0.2, 80),
            "trades": [[(c, 1.0 + i % 3, i % 2 == 0)] for i, c in enumerate(close)]}
    requests = {"sma": ("Sma", [5]), "beta": ("Beta", [10]), "flow": ("TradeImbalance", [7])}
    together = indicators.compute_many(requests, data)
    for label, (name, params) in requests.items():
        alone = indicators.compute(name, params, data)
        assert same(together[label]["value"], alone["value"]), label
        assert together[label]["has_value"].tolist() == alone["has_value"].tolist()
    assert together["beta"]["has_value"].sum() == 71
    with pytest.raises(ValueError, match="data has no 'reference' column, which Beta reads"):
        indicators.compute_many([("Sma", [5]), ("Beta", [10])], {"close": close})


# ---- the record kinds read their columns as the candle kinds do -----------------------------------


def test_describe_names_the_columns_of_each_record_kind():
    want = {
        "Beta": ["close", "reference"],
        "EstimatedLeverageRatio": ["close", "reference"],
        "Vpin": ["trades"],
        "EffectiveSpread": ["trades", "order_book", "close"],
        "QuotedSpread": ["order_book"],
        "FundingRate": ["derivatives"],
        "Trin": ["cross_section"],
    }
    assert {name: indicators.describe(name)["columns"] for name in want} == want
    cat = indicators.catalogue()
    assert cat.loc["KalmanHedgeRatio", "columns"] == ("close", "reference")
    assert cat.loc["Vpin", ["parameters", "warmup", "first_value"]].tolist() == [
        ("bucket volume V", "buckets n"), "1", "not_before_warmup"]
    assert cat.loc["Cointegration", ["parameters", "constraints", "warmup"]].tolist() == [
        ("period n", "ADF lags p"), ("6 to 16,777,216, at least 2·ADF lags + 4", "1 to 4,095, at most (period − 4)/2"), "n"]


def test_pair_columns_any_case_mapped_on_the_frame_index():
    close, reference = pair_bars()
    want = indicators.compute("Beta", [5], {"close": close, "reference": reference})
    days = pd.date_range("2024-01-01", periods=60, freq="D")
    frame = pd.DataFrame({"Close": close, "SPY": reference, "Volume": 1.0}, index=days)
    got = indicators.compute("Beta", [5], frame, columns={"reference": "SPY"})
    assert same(got["value"], want["value"]) and got["has_value"].tolist() == want["has_value"].tolist()
    framed = indicators.compute("Beta", [5], frame, columns={"reference": "SPY"}, as_frame=True)
    assert list(framed.columns) == ["value"] and framed.index.equals(days)
    assert same(framed["value"], want["value"])
    upper = indicators.compute("Beta", [5], {"CLOSE": close, "Reference": reference})
    assert same(upper["value"], want["value"])
    with pytest.raises(ValueError, match="columns 'reference' and 'Reference', equal but for case"):
        indicators.compute("Beta", [5], {"close": close, "reference": reference, "Reference": reference})
    with pytest.raises(ValueError, match="columns= maps 'reference' to 'QQQ', which the DataFrame does not have"):
        indicators.compute("Beta", [5], frame, columns={"reference": "QQQ"})
    with pytest.raises(ValueError, match="Beta reads close, reference; a single series is taken as the close"):
        indicators.compute("Beta", [5], pd.Series(close))


@pytest.mark.parametrize(
    "column, values, error, text",
    [
        ("reference", [True] * 6, TypeError, "column 'reference' holds booleans"),
        ("reference", [1.0, None, 2.0, 3.0, 4.0, 5.0], ValueError, "column 'reference' has a missing value"),
        ("reference", np.ones((6, 2)), ValueError, "column 'reference' must be one-dimensional"),
        ("close", pd.Series([1.0, None, 2.0, 3.0, 4.0, 5.0], dtype="Float64"), ValueError,
         "column 'close' has a missing value \\(pandas NA\\) at row 1"),
        ("reference", np.array([2**53 + 1] * 6, dtype=np.int64), ValueError, "beyond 2\\*\\*53"),
        # a bare pandas array as well: numpy alone would read its NA as NaN
        ("reference", pd.array([1.0, None, 2.0, 3.0, 4.0, 5.0], dtype="Float64"), ValueError,
         "column 'reference' has a missing value \\(pandas NA\\) at row 1"),
    ],
)
def test_pair_columns_are_converted_as_strictly_as_prices(column, values, error, text):
    data = {"close": np.arange(1.0, 7.0), "reference": np.arange(2.0, 8.0)}
    data[column] = values
    with pytest.raises(error, match=text):
        indicators.compute("Beta", [3], data)


def test_derivatives_field_columns_any_case_mapped_and_strict():
    rates = np.array([0.001, 0.002, NAN, 0.004])
    want = indicators.compute("FundingRateMean", [2], {"funding_rate": rates})
    frame = pd.DataFrame({"Funding_Rate": rates})
    assert same(indicators.compute("FundingRateMean", [2], frame)["value"], want["value"])
    mapped = indicators.compute("FundingRateMean", [2], {"fr": rates}, columns={"funding_rate": "fr"}, as_frame=True)
    assert same(mapped["value"], want["value"]) and isinstance(mapped.index, pd.RangeIndex)
    with pytest.raises(TypeError, match="column 'mark_price' holds values that are not numbers"):
        indicators.compute("OIWeighted", [], {"open_interest": [1.0, 2.0], "mark_price": np.array(["a", "b"], dtype=object)})
    with pytest.raises(TypeError, match="column 'funding_rate' holds complex numbers"):
        indicators.compute("FundingRate", [], {"funding_rate": np.array([1j, 2j])})


def test_record_lists_any_case_mapped_and_as_a_frame():
    trades = [[(100.0, 1.0, False)], None, [(99.0, 2.0, True)]]
    want = indicators.compute("SignedVolume", [], {"trades": trades})
    assert same(indicators.compute("SignedVolume", [], {"Trades": trades})["value"], want["value"])
    assert same(indicators.compute("SignedVolume", [], {"fills": trades}, columns={"trades": "fills"})["value"],
                want["value"])
    ticks = [{"long_liquidations": 3.0, "short_liquidations": 1.0}, None]
    days = pd.date_range("2024-03-01", periods=2, freq="h", tz="UTC")
    framed = indicators.compute("LiquidationFeatures", [], pd.DataFrame({"derivatives": ticks}, index=days),
                                as_frame=True)
    assert list(framed.columns) == ["long", "short", "net", "total", "imbalance"] and framed.index.equals(days)
    assert framed.iloc[0].tolist() == [3.0, 1.0, 2.0, 4.0, 0.5] and framed.iloc[1].isna().all()
    with pytest.raises(ValueError, match="columns= keys must be among"):
        indicators.compute("SignedVolume", [], {"trades": trades}, columns={"fills": "trades"})


def test_compute_many_of_record_kinds_takes_the_habits_and_one_length():
    close, reference = pair_bars()
    frame = pd.DataFrame({"Adj Close": close, "SPY": reference})
    mapping = {"close": "Adj Close", "reference": "SPY"}
    sma, beta = indicators.compute_many([("Sma", [5]), ("Beta", [5])], frame, columns=mapping, as_frame=True)
    assert same(sma["value"], indicators.compute("Sma", [5], close)["value"])
    assert same(beta["value"], indicators.compute("Beta", [5], {"close": close, "reference": reference})["value"])
    assert indicators.compute_many([], frame) == [] and indicators.compute_many({}, frame) == {}
    with pytest.raises(ValueError, match="different lengths: 60 rows for Sma, 59 rows for SignedVolume"):
        indicators.compute_many([("Sma", [5]), ("SignedVolume", [])], {"close": close, "trades": [None] * 59})
