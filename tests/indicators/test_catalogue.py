"""The catalogue (describe, catalogue(), docs/indicators.md) against the built
indicators: every row carries its parameters' names, accepted values and
warm-up formula; the formula gives each indicator's warm-up; the accepted
values are what the factory accepts; the bar columns are what the member
reads; and the generated page is current."""

import importlib.util
import math
import re
from fractions import Fraction

import numpy as np
import pytest

from conftest import MAX_PERIOD, REPO
from tarsel_plenko import indicators

ROWS = [n for n in indicators.names() if indicators.describe(n)["name"] == n]
DESCRIBED = {n: indicators.describe(n) for n in ROWS}
PARAMETERISED = [n for n in ROWS if DESCRIBED[n]["params"]]
CANDLE_ROWS = [n for n in ROWS if DESCRIBED[n]["input"] == "candle"]


# --- the warm-up formula grammar -----------------------------------------

_TOKEN = re.compile(r"\s*(?:(\d+(?:\.\d+)?)|([^\W\d]\w*)|(\S))")
_FUNCTIONS = {"max", "min", "round"}


def _tokens(text):
    out, pos = [], 0
    text = text.rstrip()
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        pos = m.end()
        number, word, op = m.groups()
        if number is not None:
            out.append(("num", Fraction(number)))
        elif word is not None:
            out.append(("fn" if word in _FUNCTIONS else "sym", word))
        else:
            out.append(("op", {"-": "−", "*": "·", "×": "·"}.get(op, op)))
    return out


class _Formula:
    """Recursive descent over + − · /, implicit products (2n), ( ), ⌊ ⌋, ⌈ ⌉,
    √, max, min and round (halves away from zero), exact in fractions."""

    def __init__(self, text, values):
        self.text, self.values, self.toks, self.i = text, values, _tokens(text), 0

    def peek(self):
        return self.toks[self.i] if self.i < len(self.toks) else ("end", None)

    def take(self, want=None):
        tok = self.peek()
        if want is not None and tok != want:
            raise ValueError(f"{self.text!r}: expected {want[1]!r}, got {tok[1]!r}")
        self.i += 1
        return tok

    def expr(self):
        v = self.term()
        while self.peek() in (("op", "+"), ("op", "−")):
            op = self.take()[1]
            v = v + self.term() if op == "+" else v - self.term()
        return v

    def term(self):
        after_number = self.peek()[0] == "num"
        v = self.factor()
        while True:
            tok = self.peek()
            if tok in (("op", "·"), ("op", "/")):
                self.take()
                after_number = self.peek()[0] == "num"
                v = v * self.factor() if tok[1] == "·" else v / self.factor()
            elif after_number and (tok[0] in ("sym", "fn") or tok in (("op", "("), ("op", "√"), ("op", "⌊"))):
                after_number = False
                v = v * self.factor()  # 2n, 2(n − 1)
            else:
                return v

    def factor(self):
        kind, val = self.take()
        if kind == "num":
            return val
        if kind == "sym":
            if val not in self.values:
                raise ValueError(f"{self.text!r}: unknown symbol {val!r}")
            return Fraction(self.values[val])
        if kind == "fn":
            self.take(("op", "("))
            args = [self.expr()]
            while self.peek() == ("op", ","):
                self.take()
                args.append(self.expr())
            self.take(("op", ")"))
            if val == "round":
                return Fraction(math.floor(abs(args[0]) + Fraction(1, 2))) * (1 if args[0] >= 0 else -1)
            return max(args) if val == "max" else min(args)
        closing = {"(": ")", "⌊": "⌋", "⌈": "⌉"}
        if val in closing:
            v = self.expr()
            self.take(("op", closing[val]))
            return {"(": v, "⌊": Fraction(math.floor(v)), "⌈": Fraction(math.ceil(v))}[val]
        if val == "√":
            return Fraction(math.sqrt(self.factor()))
        if val == "−":
            return -self.factor()
        raise ValueError(f"{self.text!r}: unexpected {val!r}")


def evaluate(text, values):
    f = _Formula(text, values)
    v = f.expr()
    if f.peek()[0] != "end":
        raise ValueError(f"{text!r}: unexpected {f.peek()[1]!r}")
    return v


def formula_symbols(text):
    return {v for k, v in _tokens(text) if k == "sym"}


def test_formula_grammar():
    cases = [
        ("2n − 1", {"n": 5}, 9),
        ("n + ⌊(n − 1)/2⌋", {"n": 6}, 8),
        ("n + max(1, round(√n)) − 1", {"n": 12}, 14),  # √12 = 3.46 -> 3
        ("max(r1 + s1, r2 + s2) + signal − 1", {"r1": 1, "s1": 9, "r2": 5, "s2": 1, "signal": 3}, 12),
        ("⌈n/4⌉ · 2", {"n": 5}, 4),
        ("round(2.5) + min(k, 1)", {"k": 7}, 4),
    ]
    for text, values, want in cases:
        assert evaluate(text, values) == want, text
    for bad in ("2n +", "max(n", "n m", "x + 1"):
        with pytest.raises(ValueError):
            evaluate(bad, {"n": 1, "m": 2})


# --- every row carries the catalogue's data ------------------------------


@pytest.mark.parametrize("name", ROWS)
def test_row_has_names_formula_and_definition(name):
    """Fails for a row registered without its catalogue data (see
    indicators/core/indicator_row.hpp)."""
    d = DESCRIBED[name]
    params = d["parameters"]
    assert [p["reader"] for p in params] == d["params"]
    assert [p["typical"] for p in params] == d["typical_params"][: len(params)]
    assert all(p["name"].strip() for p in params), f"{name}: a parameter has no name"
    symbols = [p["symbol"] for p in params if p["symbol"]]
    assert len(symbols) == len(set(symbols)), f"{name}: symbols repeat: {symbols}"
    assert d["warmup"], f"{name}: no warm-up formula"
    assert formula_symbols(d["warmup"]) <= set(symbols), f"{name}: {d['warmup']!r} uses unknown symbols"
    assert d["definition"].strip()
    assert all(p["constraint"] for p in params)


def _variants(d):
    """The typical list, then each integer parameter moved up, then all doubled."""
    typical = list(d["typical_params"])
    yield typical
    for i, reader in enumerate(d["params"]):
        if reader == "usize":
            for v in (typical[i] + 1, typical[i] * 2, typical[i] + 7):
                yield [*typical[:i], v, *typical[i + 1:]]
    yield [v * 2 if r == "usize" else v for v, r in zip(typical, d["params"])]


@pytest.mark.parametrize("name", ROWS)
def test_warmup_formula_gives_the_indicators_warmup(name):
    d = DESCRIBED[name]
    built = 0
    for params in _variants(d):
        try:
            ind = indicators.Indicator(name, params)
        except ValueError:
            continue  # a variant may break a rule between parameters
        built += 1
        values = {p["symbol"]: v for p, v in zip(d["parameters"], params) if p["symbol"]}
        assert evaluate(d["warmup"], values) == ind.warmup_period, (name, params)
    assert built >= 1


# --- the accepted values are the factory's -------------------------------

_READER_RANGE = {"usize": (1, math.inf), "i32": (-(2**31), 2**31 - 1), "u32": (0, 2**32 - 1), "f64": (-math.inf, math.inf)}
# Building at the largest window allocates it; the bound is checked from outside only.
_TOO_BIG_TO_BUILD = 1 << 20


def _integer_probes(p, reader):
    lo_r, hi_r = _READER_RANGE[reader]
    lo, hi = p["low"], p["high"]
    if math.isfinite(lo):
        lo = math.floor(lo) + 1 if p["low_open"] else math.ceil(lo)
    if math.isfinite(hi):
        hi = math.ceil(hi) - 1 if p["high_open"] else math.floor(hi)
    lo, hi = max(lo, lo_r), min(hi, hi_r)
    yield lo - 1, False
    if not p["rule"]:
        yield lo, True
    if hi != math.inf:
        yield hi + 1, False
        if not p["rule"] and hi < _TOO_BIG_TO_BUILD:
            yield hi, True
    elif not p["rule"]:
        yield MAX_PERIOD + 1, True  # no upper limit: beyond the longest window (rings grow as they fill)


def _real_probes(p):
    for bound, is_open, outward in ((p["low"], p["low_open"], -math.inf), (p["high"], p["high_open"], math.inf)):
        if math.isinf(bound):
            if not p["rule"]:
                yield math.copysign(1e300, outward), True
            continue
        inward = -outward
        if is_open:
            yield bound, False
            if not p["rule"]:
                yield math.nextafter(bound, inward), True
        else:
            yield math.nextafter(bound, outward), False
            if not p["rule"]:
                yield bound, True


def _accepts(name, params):
    try:
        indicators.Indicator(name, params)
        return True
    except ValueError:
        return False


@pytest.mark.parametrize("name", PARAMETERISED)
def test_stated_bounds_are_the_factorys(name):
    """Each parameter, the others typical: a value just beyond a bound is
    refused and the bound itself accepted (unless a rule between parameters
    may also refuse it)."""
    d = DESCRIBED[name]
    typical = list(d["typical_params"])
    assert _accepts(name, typical)
    for i, p in enumerate(d["parameters"]):
        probes = _real_probes(p) if p["reader"] == "f64" else _integer_probes(p, p["reader"])
        for value, accepted in probes:
            params = [*typical[:i], value, *typical[i + 1:]]
            assert _accepts(name, params) == accepted, f"{name} {p['name']} = {value!r}: {p['constraint']}"


CONSTRAINT_TEXTS = [
    ("Sma", 0, "1 to 16,777,216"),
    ("Frama", 0, "2 to 16,777,216, even"),
    ("Alma", 1, "in [0, 1]"),
    ("Alma", 2, "> 0"),
    ("BollingerBands", 1, "any number"),
    ("SarExt", 2, "at most long af max"),
    ("EwmaVolatility", 0, "in (0, 1)"),
    ("Kama", 1, "≥ 1, below slow period"),
    ("Jma", 2, "1 to 4"),
    ("SessionVwap", 0, "−2,147,483,648 to 2,147,483,647"),
    ("TurnOfMonth", 0, "0 to 4,294,967,295, not both 0"),
    ("Mama", 0, "in (0, 1], at least slow limit"),
    ("TradeVolumeIndex", 0, "≥ 0"),
]


def test_constraint_texts():
    got = [(n, i, DESCRIBED[n]["parameters"][i]["constraint"]) for n, i, _ in CONSTRAINT_TEXTS]
    assert got == CONSTRAINT_TEXTS


# --- the bar columns are the ones the member reads -----------------------


def _run(name, bars):
    out = indicators.compute(name, DESCRIBED[name]["typical_params"], bars)
    return out


def _differs(a, b):
    return any(not np.array_equal(a[k], b[k], equal_nan=a[k].dtype != bool) for k in a)


@pytest.mark.parametrize("name", CANDLE_ROWS)
def test_columns_name_volume_and_time_exactly_when_read(name, orcl):
    """Reversing the volume changes the output of a member that reads it and
    of no other; so does moving the bar times (later by 5 h per bar, and
    packed four to a day) for members that read the time."""
    columns = DESCRIBED[name]["columns"]
    assert columns[columns.index("open"):][:4] == ["open", "high", "low", "close"]
    base = _run(name, orcl)
    steps = np.arange(len(orcl["time"]), dtype=np.int64)
    reversed_volume = {**orcl, "volume": orcl["volume"][::-1].copy()}
    later = {**orcl, "time": orcl["time"] + steps * 5 * 3_600_000}
    packed = {**orcl, "time": orcl["time"][0] + steps * 6 * 3_600_000}
    assert _differs(base, _run(name, reversed_volume)) == ("volume" in columns)
    moved = _differs(base, _run(name, later)) or _differs(base, _run(name, packed))
    assert moved == ("time" in columns)


def test_columns_of_close_members_and_examples():
    assert DESCRIBED["Sma"]["columns"] == ["close"]
    assert DESCRIBED["Atr"]["columns"] == ["open", "high", "low", "close"]
    assert DESCRIBED["Obv"]["columns"] == ["open", "high", "low", "close", "volume"]
    assert DESCRIBED["SessionVwap"]["columns"] == ["time", "open", "high", "low", "close", "volume"]
    assert DESCRIBED["TurnOfMonth"]["columns"] == ["time", "open", "high", "low", "close"]


# --- describe, catalogue() and the generated page ------------------------


def test_describe_reports_the_parameters():
    d = indicators.describe("BollingerBands")
    assert d["aliases"] == ["Bollinger"]
    assert indicators.describe("Bollinger") == d
    assert d["input"] == "close" and d["warmup"] == "n" and d["first_value"] == "at_warmup"
    assert d["fields"] == ["upper", "middle", "lower", "stddev"]
    period, multiplier = d["parameters"]
    assert (period["name"], period["symbol"], period["reader"], period["typical"]) == ("period", "n", "usize", 20.0)
    assert (period["low"], period["high"], period["rule"]) == (1.0, float(MAX_PERIOD), "")
    assert (multiplier["name"], multiplier["symbol"], multiplier["reader"]) == ("multiplier", "k", "f64")
    macd = indicators.describe("Macd")
    assert macd["name"] == "MacdIndicator"
    assert [p["name"] for p in macd["parameters"]] == ["fast period", "slow period", "signal period"]
    assert indicators.catalogue().loc["MacdIndicator", "parameters"] == ("fast period", "slow period", "signal period")
    assert macd["warmup"] == "slow + signal − 1"


def test_catalogue_frame():
    cat = indicators.catalogue()
    assert list(cat.index) == ROWS
    assert cat.index.name == "name"
    assert list(cat.columns) == [
        "family", "aliases", "input", "columns", "parameters", "symbols", "readers", "typical",
        "constraints", "fields", "warmup", "first_value", "definition",
    ]
    row = cat.loc["Keltner"]
    assert row.parameters == ("EMA length e", "ATR length a", "multiplier k")
    assert row.readers == ("usize", "usize", "f64")
    assert row.typical == tuple(DESCRIBED["Keltner"]["typical_params"])
    assert row.warmup == "max(e, a)"
    assert row.fields == ("upper", "middle", "lower")
    assert cat.loc["MacdIndicator", "aliases"] == ("Macd",)
    for name in ROWS:
        d = DESCRIBED[name]
        assert cat.loc[name, "constraints"] == tuple(p["constraint"] for p in d["parameters"])
        assert cat.loc[name, "family"] == d["family"]
    assert cat.groupby("family").size().sum() == len(ROWS)


def _docs_module():
    path = REPO / "docs" / "indicators_md.py"
    spec = importlib.util.spec_from_file_location("indicators_md", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_docs_page_is_current():
    page = REPO / "docs" / "indicators.md"
    assert page.exists(), "docs/indicators.md is missing: run python docs/indicators_md.py"
    expected = _docs_module().render()
    assert page.read_text(encoding="utf-8") == expected, (
        "docs/indicators.md is stale: run PYTHONPATH=build/dev/stage python docs/indicators_md.py"
    )


def test_docs_page_has_a_section_per_family_and_a_row_per_indicator():
    docs = _docs_module()
    text = docs.render()
    sections = re.split(r"^## ", text, flags=re.M)[1:]
    families = sorted({d["family"] for d in DESCRIBED.values()})
    assert [s.splitlines()[0] for s in sections] == [docs.family_title(f) for f in families]
    assert docs.family_title("moving_averages") == "Moving averages"
    rows = re.findall(r"^\| `(\w+)`", text, flags=re.M)
    assert sorted(rows) == ROWS
    assert "| `Sma` | period n (20; 1 to 16,777,216) | close | – | n | plain mean of the last n closes |" in text
