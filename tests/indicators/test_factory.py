"""The factory: exact name lookup, aliases, the four parameter readers and
their messages, and the read-everything-then-construct order."""

import math

import pytest

import _plenko_testing as native
from tarsel_plenko import indicators

NAN = float("nan")
INF = float("inf")
REGISTERED = set(indicators.names())


def read(reader, params, index=0, name="Foo"):
    return native._read_param(reader, params, index, name)


def read_error(reader, params, index=0, name="Foo"):
    with pytest.raises(ValueError) as info:
        native._read_param(reader, params, index, name)
    return str(info.value)


# ---- readers: accepted values ---------------------------------------------

@pytest.mark.parametrize(
    "reader, params, index, value",
    [
        ("f64", [1.5], 0, 1.5),
        ("f64", [1.0, -0.0], 1, -0.0),
        ("f64", [1.7976931348623157e308], 0, 1.7976931348623157e308),
        ("usize", [14], 0, 14),
        ("usize", [14.0, 99, 7], 0, 14),
        ("usize", [1.0000000000000002], 0, 1),  # within one epsilon of 1
        ("usize", [16777217], 0, 16777217),
        ("usize", [1e20], 0, 2**64 - 1),  # saturates at the largest count
        ("usize", [1.7976931348623157e308], 0, 2**64 - 1),
        ("i32", [-2147483648], 0, -2147483648),
        ("i32", [2147483647], 0, 2147483647),
        ("i32", [-7.0], 0, -7),
        ("i32", [-0.0], 0, 0),
        ("u32", [4294967295], 0, 4294967295),
        ("u32", [0], 0, 0),
    ],
)
def test_reader_accepts(reader, params, index, value):
    got = read(reader, params, index)
    assert got == value and type(got) is type(value)
    if reader == "f64":
        assert math.copysign(1.0, got) == math.copysign(1.0, value)


# ---- readers: messages ----------------------------------------------------

@pytest.mark.parametrize(
    "reader, params, index, message",
    [
        ("f64", [], 0, "missing parameter #0"),
        ("f64", [1, 2], 2, "missing parameter #2"),
        ("f64", [NAN], 0, "parameter #0 must be finite"),
        ("f64", [1, -INF], 1, "parameter #1 must be finite"),
        # integer readers apply the float reader first
        ("usize", [], 0, "missing parameter #0"),
        ("usize", [INF], 0, "parameter #0 must be finite"),
        ("i32", [NAN], 0, "parameter #0 must be finite"),
        ("u32", [3], 1, "missing parameter #1"),
        ("usize", [0], 0, "parameter #0 must be a positive integer, got 0"),
        ("usize", [-0.0], 0, "parameter #0 must be a positive integer, got -0"),
        ("usize", [2.5], 0, "parameter #0 must be a positive integer, got 2.5"),
        ("usize", [-3], 0, "parameter #0 must be a positive integer, got -3"),
        ("usize", [0.1], 0, "parameter #0 must be a positive integer, got 0.1"),
        ("usize", [3.0000000000000004], 0, "parameter #0 must be a positive integer, got 3.0000000000000004"),
        ("usize", [-1e20], 0, "parameter #0 must be a positive integer, got -100000000000000000000"),
        ("usize", [1, 2, 1e-7], 2, "parameter #2 must be a positive integer, got 0.0000001"),
        ("usize", [123456789012.25], 0, "parameter #0 must be a positive integer, got 123456789012.25"),
        ("i32", [2147483648], 0, "parameter #0 must be an i32, got 2147483648"),
        ("i32", [-2147483649], 0, "parameter #0 must be an i32, got -2147483649"),
        ("i32", [-0.5], 0, "parameter #0 must be an i32, got -0.5"),
        ("i32", [1e20], 0, "parameter #0 must be an i32, got 100000000000000000000"),
        ("u32", [-1], 0, "parameter #0 must be a u32, got -1"),
        ("u32", [4294967296], 0, "parameter #0 must be a u32, got 4294967296"),
        ("u32", [0.75], 0, "parameter #0 must be a u32, got 0.75"),
    ],
)
def test_reader_messages(reader, params, index, message):
    assert read_error(reader, params, index, "Foo") == f"invalid parameters for indicator Foo: {message}"


# ---- read order -----------------------------------------------------------

@pytest.mark.parametrize(
    "readers, params, message",
    [
        # every read succeeds: only then does the constructor run
        (["usize", "f64"], [5, 1.5], "invalid period: probe constructor ran"),
        # a later bad parameter is reported before any constructor check
        (["usize", "f64"], [5, INF], "parameter #1 must be finite"),
        (["f64", "f64", "u32"], [1, 2], "missing parameter #2"),
        # the first failing read wins; later ones are not examined
        (["usize", "usize"], [0, 5], "parameter #0 must be a positive integer, got 0"),
        (["usize", "i32"], [2.5, NAN], "parameter #0 must be a positive integer, got 2.5"),
        ([], [], "invalid period: probe constructor ran"),
    ],
)
def test_every_parameter_is_read_before_the_constructor(readers, params, message):
    assert native._probe_build(readers, params) == f"invalid parameters for indicator Probe: {message}"


# ---- lookup ---------------------------------------------------------------

@pytest.mark.parametrize("name", ["sma", "SMA", "Sma ", " Sma", "", "S", "X" * 27, "Sm\u00e1", "NoSuchIndicator"])
def test_unknown_names_are_reported_exactly_as_passed(name):
    with pytest.raises(ValueError) as info:
        indicators.Indicator(name, [14])
    assert str(info.value) == f"unknown indicator type: {name}"
    with pytest.raises(ValueError) as info:
        indicators.describe(name)
    assert str(info.value) == f"unknown indicator type: {name}"


def test_empty_name_text_ends_with_the_blank():
    with pytest.raises(ValueError) as info:
        indicators.Indicator("", [])
    assert str(info.value) == "unknown indicator type: "


@pytest.mark.parametrize("alias, target", [("Macd", "MacdIndicator"), ("Bollinger", "BollingerBands")])
def test_alias_exists_exactly_when_its_target_does(alias, target):
    names = indicators.names()
    assert (alias in names) == (target in names)
    if target not in names:
        with pytest.raises(ValueError, match=f"^unknown indicator type: {alias}$"):
            indicators.Indicator(alias, [12, 26, 9])
    else:
        ind = indicators.Indicator(alias, indicators.describe(target)["typical_params"])
        assert ind.name == target
        assert indicators.describe(alias) == indicators.describe(target)


def test_names_are_sorted_unique_and_within_the_name_lengths():
    names = indicators.names()
    assert names == sorted(names)
    assert len(names) == len(set(names))
    assert all(2 <= len(n.encode()) <= 26 for n in names)


def test_describe_reports_the_row():
    for name in indicators.names():
        d = indicators.describe(name)
        assert set(d) == {
            "name", "family", "aliases", "input", "columns", "parameters", "params", "fields", "typical_params",
            "warmup", "first_value", "definition",
        }
        assert d["first_value"] in {"at_warmup", "not_before_warmup", "not_before_bar_2"}
        assert d["input"] in {
            "close", "candle", "pair", "derivatives", "trades", "trades_and_book", "order_book", "cross_section",
        }
        assert set(d["params"]) <= {"f64", "usize", "i32", "u32"}
        assert d["family"] and d["definition"]
        assert len(d["typical_params"]) >= len(d["params"])


# ---- the factory's own table of examples, for the rows that are registered --

def need(*names):
    missing = [n for n in names if n not in REGISTERED]
    if missing:
        pytest.skip(f"not registered yet: {', '.join(missing)}")


@pytest.mark.parametrize(
    "name, params, text",
    [
        ("Sma", [], "invalid parameters for indicator Sma: missing parameter #0"),
        ("Sma", [0], "invalid parameters for indicator Sma: parameter #0 must be a positive integer, got 0"),
        ("Sma", [2.5], "invalid parameters for indicator Sma: parameter #0 must be a positive integer, got 2.5"),
        ("Sma", [-3], "invalid parameters for indicator Sma: parameter #0 must be a positive integer, got -3"),
        ("Sma", [16777217], "invalid parameters for indicator Sma: invalid period: period exceeds the maximum "
                            "supported window length (see MAX_PERIOD)"),
        ("Sma", [1e20], "invalid parameters for indicator Sma: invalid period: period exceeds the maximum "
                        "supported window length (see MAX_PERIOD)"),
        ("Apo", [0, 5], "invalid parameters for indicator Apo: parameter #0 must be a positive integer, got 0"),
        ("Apo", [5], "invalid parameters for indicator Apo: missing parameter #1"),
        ("Macd", [0, 26, 9],
         "invalid parameters for indicator MacdIndicator: parameter #0 must be a positive integer, got 0"),
        ("SessionVwap", [2147483648],
         "invalid parameters for indicator SessionVwap: parameter #0 must be an i32, got 2147483648"),
        ("TurnOfMonth", [-1, 3, 0],
         "invalid parameters for indicator TurnOfMonth: parameter #0 must be a u32, got -1"),
    ],
)
def test_factory_error_examples(name, params, text):
    need("MacdIndicator" if name == "Macd" else name)
    with pytest.raises(ValueError) as info:
        indicators.Indicator(name, params)
    assert str(info.value) == text


@pytest.mark.parametrize(
    "name, params",
    [("Sma", [14]), ("Sma", [14, 99, 7]), ("Sma", [16777216]), ("SessionVwap", [-2147483648])],
)
def test_factory_builds_examples(name, params):
    need(name)
    assert indicators.Indicator(name, params).name == name


def test_extra_parameters_are_ignored():
    need("Sma")
    a, b = indicators.Indicator("Sma", [3]), indicators.Indicator("Sma", [3, 99, 7])
    closes = [1.0, 2.0, 4.0, 8.0, 16.0]
    assert [a.update(0, c, c, c, c) for c in closes] == [b.update(0, c, c, c, c) for c in closes]


@pytest.mark.parametrize("params", [[4294967295, 3, 0], [0, 3, 0]])
def test_u32_reader_bounds_pass_through_the_factory(params):
    need("TurnOfMonth")
    try:
        indicators.Indicator("TurnOfMonth", params)
    except ValueError as e:  # a constructor check may still object, but not the reader
        assert "must be a u32" not in str(e)
