"""The volume family: hand-worked cumulative lines, the order of operations
of the smoothed members (checked bit for bit against plain re-computations),
exact zero tests on windowed sums after traded volume has left the window,
the zero-volume fallbacks, trading days of SessionVwap, the constructor
texts, and agreement with TA-Lib on the recorded histories.

TA-Lib counterparts (1e-9 relative plus 1e-9·S, S the largest |total| for
the cumulative lines and 100 for Mfi):
  - Adl and AD from the first bar;
  - Obv and OBV − volume[0] (TA-Lib starts its total at the first volume),
    exactly where the recorded volumes are integral;
  - Mfi(n) and MFI(n) from index n, masking the n bars from any bar whose
    typical price changed by 0 < |Δtp| ≤ 1e-12·|tp| (TA-Lib counts such a
    change as none) and bars whose window has no flow (TA-Lib 0, here 50);
  - ChaikinOscillator(f, s) and ADOSC(f, s) from index 20·s (TA-Lib seeds
    both averages with the first AD value; the difference decays).
AdOscillator is Williams' A/D minus its mean and has no TA-Lib counterpart
(ADOSC is ChaikinOscillator)."""

import math
from fractions import Fraction

import numpy as np
import pytest
import talib

from tarsel_plenko import indicators

from conftest import HISTORIES, MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, load_history

DAY = 86_400_000
HOUR = 3_600_000
I64_MAX = 2**63 - 1
I64_MIN = -(2**63)


# ---- helpers ------------------------------------------------------------------

def bar(c, v=1.0, h=None, l=None, o=None, t=0):
    """A valid candle (time, open, high, low, close, volume); high and low
    default to the extremes of open and close."""
    o = c if o is None else o
    h = max(o, c) if h is None else h
    l = min(o, c) if l is None else l
    return (t, o, h, l, c, v)


def feed(name, params, bars):
    """(value, fields) for every bar of a fresh indicator (value None = nothing)."""
    ind = indicators.Indicator(name, params)
    out = []
    for b in bars:
        v = ind.update(*b)
        out.append((v, ind.fields))
    return out


def values(name, params, bars):
    return [v for v, _ in feed(name, params, bars)]


def bars_of(data, count=None):
    n = len(data["close"]) if count is None else count
    return [(int(data["time"][i]), float(data["open"][i]), float(data["high"][i]), float(data["low"][i]),
             float(data["close"][i]), float(data["volume"][i])) for i in range(n)]


def fma(a, b, c):
    """Correctly rounded a*b + c."""
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def tp(b):
    return (b[2] + b[3] + b[4]) / 3.0


def mfm(b):
    _, o, h, l, c, v = b
    return 0.0 if h == l else ((c - l) - (h - c)) / (h - l)


class Ema:
    """Mean-seeded exponential average with fma(alpha, x, beta*value)."""

    def __init__(self, n):
        self.n, self.alpha = n, 2.0 / (n + 1.0)
        self.beta = 1.0 - self.alpha
        self.total, self.count, self.value = 0.0, 0, None

    def update(self, x):
        if self.value is None:
            self.total = self.total + x
            self.count += 1
            if self.count == self.n:
                self.value = self.total / self.n
        else:
            self.value = fma(self.alpha, x, self.beta * self.value)
        return self.value


@pytest.fixture(scope="module")
def spy():
    return load_history("spy-daily.csv")


@pytest.fixture(scope="module")
def orcl():
    return load_history("orcl-daily.csv")


# ---- constructor checks -----------------------------------------------------------

M = MAX_PERIOD + 1


@pytest.mark.parametrize(
    "name, params, text",
    [
        *[(name, [M], MAX_PERIOD_TEXT) for name in (
            "RollingVwap", "ChaikinMoneyFlow", "Mfi", "TwiggsMoneyFlow", "ForceIndex", "EaseOfMovement", "VolumeRsi",
            "Vzo", "Tsv", "DemandIndex", "BetterVolume", "Equivolume", "CandleVolume")],
        # each period in parameter order, then the relation between them
        ("ChaikinOscillator", [M, 3], MAX_PERIOD_TEXT),
        ("ChaikinOscillator", [3, M], MAX_PERIOD_TEXT),
        ("ChaikinOscillator", [10, 10], "invalid period: Chaikin Oscillator needs fast < slow"),
        ("ChaikinOscillator", [11, 10], "invalid period: Chaikin Oscillator needs fast < slow"),
        ("Kvo", [M, 3], MAX_PERIOD_TEXT),
        ("Kvo", [55, 34], "invalid period: KVO needs fast < slow"),
        ("VolumeOscillator", [5, M], MAX_PERIOD_TEXT),
        ("VolumeOscillator", [5, 5], "invalid period: VolumeOscillator needs fast < slow"),
        ("VolumeWeightedMacd", [26, 12, M], MAX_PERIOD_TEXT),
        ("VolumeWeightedMacd", [26, 12, 9], "invalid period: fast period must be strictly less than slow period"),
        ("VolumeWeightedMacd", [12, 12, 9], "invalid period: fast period must be strictly less than slow period"),
        ("TradeVolumeIndex", [-0.01],
         "invalid parameter: trade volume index min_tick must be finite and non-negative"),
        ("TradeVolumeIndex", [-math.inf], "parameter #0 must be finite"),
        ("Mfi", [0], "parameter #0 must be a positive integer, got 0"),
        ("SessionVwap", [1.5], "parameter #0 must be an i32, got 1.5"),
    ],
)
def test_constructor_errors(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


@pytest.mark.parametrize("name, params", [("TradeVolumeIndex", [0.0]), ("ChaikinOscillator", [1, MAX_PERIOD]),
                                          ("VolumeWeightedMacd", [1, 2, MAX_PERIOD]), ("SessionVwap", [-2**31])])
def test_constructor_bounds_that_build(name, params):
    assert indicators.Indicator(name, params).name == name


@pytest.mark.parametrize(
    "name, params, warmup",
    [("Obv", [], 1), ("Wad", [], 2), ("AdOscillator", [], 14), ("RollingVwap", [5], 5), ("Mfi", [5], 6),
     ("ChaikinOscillator", [3, 10], 10), ("Kvo", [3, 10], 11), ("VolumeOscillator", [3, 10], 10),
     ("VolumeWeightedMacd", [3, 10, 4], 13), ("VolumeWeightedMacd", [3, 10, 1], 10), ("DemandIndex", [5], 6),
     ("BetterVolume", [5], 5), ("TradeVolumeIndex", [0], 2), ("Tsv", [5], 6)],
)
def test_first_value_on_recorded_candles(name, params, warmup, orcl):
    got = values(name, params, bars_of(orcl, 60))
    assert indicators.Indicator(name, params).warmup_period == warmup
    assert next(i for i, v in enumerate(got) if v is not None) + 1 == warmup


# ---- cumulative lines ---------------------------------------------------------------

CUMULATIVE_CASES = [
    # closes 10, 11, 11, 10 with volumes 5, 6, 7, 8
    ("Obv", [], [bar(10, 5), bar(11, 6), bar(11, 7), bar(10, 8)], [0.0, 6.0, 6.0, -2.0]),
    # MFM: (1 - 3)/4 = -0.5; a candle without range adds nothing; (4 - 0)/4 = 1
    ("Adl", [], [bar(2, 10, h=5, l=1), bar(7, 100), bar(5, 3, h=5, l=1)], [-5.0, -5.0, -2.0]),
    # rise 10 -> 12 with low 11: + 12 - 10 (pc below the low); fall to 9 with high 13: + 9 - 13;
    # equal close adds 0; rise 9 -> 10 with low 8: + 10 - 8
    ("Wad", [], [bar(10), bar(12, l=11, h=12), bar(9, h=13, l=9), bar(9), bar(10, l=8, h=10)],
     [None, 2.0, -2.0, -2.0, 0.0]),
    # 100 * (12 - 10)/10 = 20; a previous close of 0 adds nothing; then 3 * (2 - 0) / 0 is skipped too
    ("VolumePriceTrend", [], [bar(10, 7), bar(12, 100), bar(6, 4), bar(0, 3), bar(2, 3)],
     [0.0, 20.0, 20.0 + 4 * (6 - 12) / 12, 20.0 + 4 * (6 - 12) / 12 - 3.0, 20.0 + 4 * (6 - 12) / 12 - 3.0]),
    # volume falls on bars 2 and 4 only
    ("Nvi", [], [bar(10, 5), bar(11, 4), bar(22, 4), bar(11, 9), bar(12.1, 1)],
     [1000.0, 1100.0, 1100.0, 1100.0, 1100.0 + 1100.0 * (12.1 - 11) / 11]),
    ("Pvi", [], [bar(10, 5), bar(11, 4), bar(22, 4), bar(11, 9), bar(12.1, 1)],
     [1000.0, 1000.0, 1000.0, 500.0, 500.0]),
    # tick 0.5: +0.3 is no decisive move (direction still 0), +1 sets +1, a -0.2 keeps +1, -0.6 sets -1
    ("TradeVolumeIndex", [0.5], [bar(10), bar(10.3, 7), bar(11.3, 2), bar(11.1, 3), bar(10.5, 4)],
     [None, 0.0, 2.0, 5.0, 1.0]),
    # tick 0: every change decides
    ("TradeVolumeIndex", [0.0], [bar(10), bar(10.5, 7), bar(10.5, 2), bar(10.25, 3)], [None, 7.0, 9.0, 6.0]),
    ("IntradayIntensity", [], [bar(3, 2, h=5, l=1), bar(4, 9)], [2 * (6 - 5 - 1) / 4, 0.0]),
    ("IntradayIntensity", [], [bar(5, 2, h=5, l=1)], [2 * (10 - 5 - 1) / 4]),
    ("MarketFacilitationIndex", [], [bar(3, 2, h=5, l=1), bar(3, 0, h=5, l=1), bar(3, 8, h=5, l=1)],
     [2.0, None, 0.5]),
]


@pytest.mark.parametrize("name, params, bars, want", CUMULATIVE_CASES,
                         ids=[f"{c[0]}-{i}" for i, c in enumerate(CUMULATIVE_CASES)])
def test_per_candle_and_cumulative_members(name, params, bars, want):
    assert values(name, params, bars) == want


def test_ad_oscillator_counts_the_first_total_in_its_mean(orcl):
    bars = bars_of(orcl, 200)
    wad = values("Wad", [], bars)
    totals = [0.0] + wad[1:]  # the first candle's total is 0
    got = values("AdOscillator", [], bars)
    assert got[:13] == [None] * 13
    for i in range(13, len(bars)):
        window = totals[i - 13:i + 1]
        assert got[i] == pytest.approx(totals[i] - math.fsum(window) / 14, rel=1e-12, abs=1e-9)


# ---- volume-weighted prices ----------------------------------------------------------

def test_vwap_waits_for_volume_and_anchored_vwap_is_the_same():
    bars = [bar(10, 0), bar(20, 0, h=23, l=17), bar(30, 1, h=33, l=27), bar(40, 3)]
    want = [None, None, 30.0, (30.0 + 120.0) / 4]
    assert values("Vwap", [], bars) == want
    assert values("AnchoredVwap", [], bars) == want


def test_session_vwap_restarts_on_each_trading_day():
    bars = [bar(10, 1, t=1 * HOUR), bar(20, 3, t=20 * HOUR),      # day 0
            bar(30, 0, t=DAY + HOUR), bar(40, 2, t=DAY + 2 * HOUR),  # day 1 opens with no volume
            bar(50, 1, t=3 * DAY)]
    assert values("SessionVwap", [0], bars) == [10.0, 17.5, None, 40.0, 50.0]


@pytest.mark.parametrize(
    "offset, want",
    [
        (0, [10.0, 15.0, 30.0]),        # 22:00 and 23:00 share a UTC date, 02:00 opens the next
        (120, [10.0, 15.0, 20.0]),      # two hours ahead: all three on the next local date
        (-90, [10.0, 15.0, 30.0]),      # 02:00 is 00:30 of the next date
        (-150, [10.0, 15.0, 20.0]),     # 02:00 is 23:30 of the same date
    ],
)
def test_session_vwap_offset_moves_the_day_boundary(offset, want):
    bars = [bar(10, 1, t=22 * HOUR), bar(20, 1, t=23 * HOUR), bar(30, 1, t=DAY + 2 * HOUR)]
    assert values("SessionVwap", [offset], bars) == want


def test_session_vwap_before_the_epoch_and_at_the_ends_of_time():
    # -1 ms is 1969-12-31, 0 ms is 1970-01-01
    assert values("SessionVwap", [0], [bar(10, 1, t=-1), bar(20, 1, t=0)]) == [10.0, 20.0]
    assert values("SessionVwap", [0], [bar(10, 1, t=-DAY + 1), bar(20, 1, t=-1)]) == [10.0, 15.0]
    far = [bar(10, 1, t=I64_MAX - 1), bar(20, 1, t=I64_MAX), bar(40, 1, t=I64_MIN)]
    for offset in (2**31 - 1, -(2**31), 0):
        assert values("SessionVwap", [offset], far) == [10.0, 15.0, 40.0]


def test_rolling_vwap_and_chaikin_money_flow_follow_the_window(orcl):
    bars = bars_of(orcl, 400)
    n = 9
    vwap = values("RollingVwap", [n], bars)
    cmf = values("ChaikinMoneyFlow", [n], bars)
    assert vwap[:n - 1] == [None] * (n - 1) and cmf[:n - 1] == [None] * (n - 1)
    for i in range(n - 1, len(bars)):
        w = bars[i - n + 1:i + 1]
        volume = math.fsum(b[5] for b in w)
        assert vwap[i] == pytest.approx(math.fsum(tp(b) * b[5] for b in w) / volume, rel=1e-12)
        assert cmf[i] == pytest.approx(math.fsum(mfm(b) * b[5] for b in w) / volume, rel=1e-9, abs=1e-12)


# ---- exact zero tests after volume has left the window -----------------------------------

def fractional_then_quiet(data, quiet=40):
    """Recorded candles with fractional volumes, then flat candles without volume: a carried sum keeps a
    residue after the last traded volume has left the window."""
    bars = [(t, o, h, l, c, v * 0.37 + 0.1) for t, o, h, l, c, v in bars_of(data, 300)]
    last = bars[-1][4]
    return bars + [bar(last, 0.0)] * quiet


@pytest.mark.parametrize(
    "name, params, want",
    [("RollingVwap", [14], None), ("ChaikinMoneyFlow", [14], 0.0), ("VolumeOscillator", [5, 14], 0.0),
     ("Mfi", [14], 50.0), ("Mfi", [2], 50.0), ("DemandIndex", [14], "repeat"), ("Equivolume", [14], 0.0),
     ("VolumeWeightedMacd", [3, 14, 4], 0.0)],
)
def test_windows_without_volume_are_exactly_empty(name, params, want, spy):
    bars = fractional_then_quiet(spy)
    out = feed(name, params, bars)
    tail = out[-20:]
    if name == "Equivolume":
        assert all(f["width"] == 0.0 for _, f in tail)
    elif name == "VolumeWeightedMacd":
        # no volume: both averages are plain means of the same flat closes (a ratio of residues otherwise)
        assert all(abs(f["macd"]) <= 1e-12 * bars[-1][4] for _, f in tail)
    elif want == "repeat":
        assert len({v for v, _ in out[-30:]}) == 1
    else:
        assert [v for v, _ in tail] == [want] * 20


def test_volume_oscillator_with_an_empty_fast_window_is_minus_100():
    bars = [bar(10, 3.3)] * 4 + [bar(10, 0.0)] * 5
    got = values("VolumeOscillator", [2, 5], bars)
    assert got[4] == pytest.approx(100 * (1.65 - 2.64) / 2.64, rel=1e-12)
    assert got[5:8] == [pytest.approx(-100.0, rel=1e-15)] * 3
    assert got[8] == 0.0  # the slow window holds no volume either


@pytest.mark.parametrize("history", HISTORIES)
@pytest.mark.parametrize("n", [2, 14])
def test_mfi_stays_within_0_and_100(history, n):
    out = indicators.compute("Mfi", [n], load_history(history))
    got = out["value"][out["has_value"].astype(bool)]
    assert got.min() >= 0.0 and got.max() <= 100.0


# ---- zero volume ------------------------------------------------------------------------

# Every member on candles that move but never trade: the fallback each one states.
QUIET = [bar(10 + (i % 3) - 0.5 * (i % 5), 0.0, h=15 + i % 4, l=5 - i % 2) for i in range(30)]
ZERO_VOLUME = [
    ("Obv", [], 0.0), ("Adl", [], 0.0), ("VolumePriceTrend", [], 0.0), ("Nvi", [], 1000.0), ("Pvi", [], 1000.0),
    ("IntradayIntensity", [], 0.0), ("MarketFacilitationIndex", [], None), ("Vwap", [], None),
    ("AnchoredVwap", [], None), ("SessionVwap", [0], None), ("RollingVwap", [5], None),
    ("ChaikinMoneyFlow", [5], 0.0), ("ChaikinOscillator", [3, 5], 0.0), ("Mfi", [5], 50.0),
    ("TwiggsMoneyFlow", [5], 0.0), ("ForceIndex", [5], 0.0), ("EaseOfMovement", [5], 0.0), ("VolumeRsi", [5], 50.0),
    ("Vzo", [5], 0.0), ("Tsv", [5], 0.0), ("Kvo", [3, 5], 0.0), ("VolumeOscillator", [3, 5], 0.0),
    ("DemandIndex", [5], 0.0), ("BetterVolume", [5], 0.0), ("TradeVolumeIndex", [0], 0.0),
]


@pytest.mark.parametrize("name, params, want", ZERO_VOLUME, ids=[c[0] for c in ZERO_VOLUME])
def test_zero_volume_fallbacks(name, params, want):
    got = values(name, params, QUIET)
    assert got[-10:] == [want] * 10


@pytest.mark.parametrize("name", ["Equivolume", "CandleVolume"])
def test_box_width_without_volume_is_zero(name):
    out = feed(name, [5], QUIET)
    assert {f["width"] for _, f in out[4:]} == {0.0}


def test_volume_weighted_macd_without_volume_uses_plain_means():
    closes = [10 + (i % 7) * 0.5 for i in range(30)]
    a = feed("VolumeWeightedMacd", [3, 5, 4], [bar(c, 0.0) for c in closes])
    sma = lambda n, i: sum(closes[i - n + 1:i + 1]) / n
    for i in range(7, 30):
        assert a[i][1]["macd"] == pytest.approx(sma(3, i) - sma(5, i), abs=1e-12)


# ---- order of operations, bit for bit ------------------------------------------------------------

def twiggs_ref(bars, n, plain_wilder=False):
    out, ad_s, v_s, seed, prev = [], None, None, [], None
    for b in bars:
        _, o, h, l, c, v = b
        if prev is None:
            prev = c
            out.append(None)
            continue
        th, tl = max(h, prev), min(l, prev)
        ad = (2.0 * c - th - tl) * v / (th - tl) if th - tl > 0 else 0.0
        prev = c
        if ad_s is None:
            seed.append((ad, v))
            if len(seed) < n:
                out.append(None)
                continue
            ad_s = sum((p[0] for p in seed[1:]), seed[0][0]) / n
            v_s = sum((p[1] for p in seed[1:]), seed[0][1]) / n
        elif plain_wilder:
            ad_s, v_s = (ad + (n - 1.0) * ad_s) / n, (v + (n - 1.0) * v_s) / n
        else:
            ad_s, v_s = ad_s + (ad - ad_s) / n, v_s + (v - v_s) / n
        out.append(0.0 if v_s == 0.0 else ad_s / v_s)
    return out


def volume_rsi_ref(bars, n):
    out, prev, g, l, seed = [], None, None, None, []
    for b in bars:
        v = b[5]
        if prev is None:
            prev = v
            out.append(None)
            continue
        d, prev = v - prev, v
        gain, loss = (d if d > 0 else 0.0), (-d if d < 0 else 0.0)
        if g is None:
            seed.append((gain, loss))
            if len(seed) < n:
                out.append(None)
                continue
            g = sum((p[0] for p in seed[1:]), seed[0][0]) / n
            l = sum((p[1] for p in seed[1:]), seed[0][1]) / n
        else:
            g, l = (gain + (n - 1.0) * g) / n, (loss + (n - 1.0) * l) / n
        out.append(50.0 if g + l == 0.0 else 100.0 * g / (g + l))
    return out


def vzo_ref(bars, n):
    out, prev, sv, va = [], None, Ema(n), Ema(n)
    for b in bars:
        c, v = b[4], b[5]
        if prev is None:
            prev = c
            out.append(None)
            continue
        s = v if c > prev else (-v if c < prev else 0.0)
        prev = c
        a, b_ = sv.update(s), va.update(v)
        out.append(None if a is None else (0.0 if b_ == 0.0 else 100.0 * a / b_))
    return out


def force_ref(bars, n):
    out, prev, e = [], None, Ema(n)
    for b in bars:
        if prev is None:
            out.append(None)
        else:
            out.append(e.update((b[4] - prev) * b[5]))
        prev = b[4]
    return out


def kvo_ref(bars, fast, slow):
    out, prev, f, s = [], None, Ema(fast), Ema(slow)
    trend, cm = 0.0, 0.0
    for b in bars:
        _, o, h, l, c, v = b
        dm, t = h - l, h + l + c
        if prev is None:
            prev = (dm, t)
            out.append(None)
            continue
        new_trend = 1.0 if t > prev[1] else (-1.0 if t < prev[1] else trend)
        cm = cm + dm if (new_trend == trend and trend != 0.0) else prev[0] + dm
        vf = 0.0 if cm == 0.0 else new_trend * v * abs(2.0 * (dm / cm - 1.0)) * 100.0
        prev, trend = (dm, t), new_trend
        if not math.isfinite(vf):
            out.append(None)
            continue
        a, b_ = f.update(vf), s.update(vf)
        out.append(None if a is None or b_ is None else a - b_)
    return out


def tsv_ref(bars, n):
    out, prev, ring, total = [], None, [], 0.0
    for b in bars:
        if prev is None:
            prev = b[4]
            out.append(None)
            continue
        term = (b[4] - prev) * b[5]
        prev = b[4]
        if len(ring) == n:
            total = term + (total - ring.pop(0))
        else:
            total = term + total
        ring.append(term)
        out.append(total if len(ring) == n else None)
    return out


@pytest.mark.parametrize(
    "name, params, ref",
    [
        ("TwiggsMoneyFlow", [7], lambda b: twiggs_ref(b, 7)),
        ("TwiggsMoneyFlow", [1], lambda b: twiggs_ref(b, 1)),
        ("VolumeRsi", [5], lambda b: volume_rsi_ref(b, 5)),
        ("Vzo", [6], lambda b: vzo_ref(b, 6)),
        ("ForceIndex", [4], lambda b: force_ref(b, 4)),
        ("Kvo", [3, 8], lambda b: kvo_ref(b, 3, 8)),
        ("Tsv", [3], lambda b: tsv_ref(b, 3)),  # 400 bars: far past any re-summing cadence
    ],
)
def test_smoothed_members_bit_for_bit(name, params, ref, orcl):
    bars = bars_of(orcl, 400)
    assert values(name, params, bars) == ref(bars)


def test_twiggs_incremental_form_is_what_is_computed(orcl):
    # the two Wilder forms differ in the last bits somewhere; ours is s + (x - s)/n
    bars = bars_of(orcl, 400)
    assert twiggs_ref(bars, 7) != twiggs_ref(bars, 7, plain_wilder=True)


def test_tsv_carries_its_sum_without_resumming():
    # 0.1 in and out of a 2-term window leaves residue that a re-sum would remove
    bars = [bar(1.0), bar(1.1, 1.0), bar(1.3, 1.0), bar(1.6, 1.0)] + [bar(1.6, 0.0)] * 70
    got = values("Tsv", [2], bars)
    assert got == tsv_ref(bars, 2)
    assert got[-1] == tsv_ref(bars, 2)[-1]


def test_kvo_skips_a_non_finite_volume_force():
    # a volume force of 1e308 * 2 * 100 overflows: that bar yields nothing, its dm, t and trend still count
    bars = [bar(10 + (i % 4) * 0.5 - (i % 3) * 0.25, 1000.0 + i, h=12 + i % 3, l=8 - i % 2) for i in range(20)]
    bars[10] = bar(11, 1e308, h=13, l=8)
    got = values("Kvo", [2, 4], bars)
    assert got == kvo_ref(bars, 2, 4)
    assert got[10] is None and all(v is not None and math.isfinite(v) for v in got[11:])


# ---- demand index ------------------------------------------------------------------------

def demand_ref(bars, n):
    out, prev, vols, ranges, value = [], None, [], [], 0.0
    buy, sell = Ema(n), Ema(n)
    for b in bars:
        _, o, h, l, c, v = b
        price = (h + l + 2.0 * c) / 4.0
        vols = (vols + [v])[-n:]
        if prev is None:
            prev = (h, l, price)
            out.append(None)
            continue
        ranges = (ranges + [max(h, prev[0]) - min(l, prev[1])])[-n:]
        pprice = prev[2]
        prev = (h, l, price)
        if len(ranges) < n:
            out.append(None)
            continue
        if price == 0 or pprice == 0 or not any(ranges) or not any(vols):
            out.append(value)
            continue
        pc = (price - pprice) / min(price, pprice)
        x = min(abs(pc) * 3.0 * price / (math.fsum(ranges) / n), 88.0)
        rv = v / (math.fsum(vols) / n)
        bp, sp = (rv, rv / math.exp(x)) if pc > 0 else (rv / math.exp(x), rv)
        B = buy.update(bp) if math.isfinite(bp) else buy.value
        S = sell.update(sp) if math.isfinite(sp) else sell.value
        B = bp if B is None else B
        S = sp if S is None else S
        value = (1 - S / B) * 100 if B > S else ((-(1 - B / S) * 100) if B < S else 0.0)
        out.append(value)
    return out


def test_demand_index_against_a_plain_recomputation(orcl):
    bars = bars_of(orcl, 300)
    got, want = values("DemandIndex", [5], bars), demand_ref(bars, 5)
    assert got[:5] == [None] * 5
    assert got[5:] == pytest.approx(want[5:], rel=1e-9, abs=1e-9)


def test_demand_index_repeats_on_a_degenerate_bar():
    bars = [bar(10 + i % 3, 100.0 + i, h=12 + i % 3, l=9) for i in range(8)]
    # a zero price (high + low + 2 close = 0): the previous value again
    zero = bar(0.0, 50.0, h=1.0, l=-1.0)
    got = values("DemandIndex", [3], bars + [zero])
    assert got[-1] == got[-2] and got[-2] is not None
    # before any value was computed the repeated value is 0
    assert values("DemandIndex", [2], [bar(5, 0.0), bar(6, 0.0), bar(7, 0.0)]) == [None, None, 0.0]


def test_demand_index_caps_the_exponent():
    # a huge jump in price: x far above 88 is capped, the damped pressure stays finite
    bars = [bar(1.0, 10.0, h=1.01, l=0.99), bar(1.0, 10.0, h=1.01, l=0.99), bar(1e6, 10.0, h=1e6, l=1e6 - 1)]
    got = values("DemandIndex", [2], bars)
    assert got[-1] == pytest.approx(demand_ref(bars, 2)[-1], rel=1e-12)
    assert math.isfinite(got[-1]) and 0.0 < got[-1] <= 100.0


# ---- better volume, equivolume --------------------------------------------------------------------

@pytest.mark.parametrize(
    "last, want",
    [
        (bar(11, 50.0, h=12, l=9), 3.0),         # range·volume 150 above 40; volume/range 16.7 below 20: climax up
        (bar(9, 50.0, h=12, l=9, o=11), -3.0),    # the same, close below open
        (bar(10, 50.0, h=10.5, l=9.5), 4.0),       # range·volume 50 above 40 and volume/range 50 above 20
        (bar(10, 30.0, h=10.5, l=9.5), 2.0),       # range·volume 30: churn alone
        (bar(10, 1.0, h=10.5, l=9.5), 1.0),        # volume below the lowest earlier 4
        (bar(10, 8.0, h=10.5, l=9.5), 0.0),
        (bar(10, 1000.0), 0.0),                    # no range: never churn, range·volume 0 is not above 40
        (bar(10, 1.0), 1.0),
    ],
)
def test_better_volume_classes(last, want):
    earlier = [bar(10, 4.0, h=11, l=10), bar(10, 20.0, h=11, l=10), bar(10, 10.0, h=11, l=10), bar(10, 10.0, h=14, l=10)]
    # earlier: volumes 4, 20, 10, 10; range·volume 4, 20, 10, 40; volume/range 4, 20, 10, 2.5
    got = values("BetterVolume", [5], earlier + [last])
    assert got == [None] * 4 + [want]


def test_better_volume_compares_with_no_earlier_candle_never():
    assert values("BetterVolume", [1], [bar(10, 5.0, h=11, l=9), bar(10, 0.0, h=20, l=1)]) == [0.0, 0.0]
    # earlier candles without range: churn has nothing to beat
    earlier = [bar(10, 4.0), bar(10, 5.0)]
    assert values("BetterVolume", [3], earlier + [bar(10, 4.5, h=10.5, l=9.5)]) == [None, None, 3.0]


def test_equivolume_and_candle_volume_fields():
    bars = [bar(10, 2.0, h=11, l=9), bar(12, 6.0, h=13, l=10, o=11), bar(9, 4.0, h=11, l=8, o=10)]
    out = feed("Equivolume", [2], bars)
    assert out[0][0] is None
    assert out[1] == (3.0, {"height": 3.0, "width": 1.5})
    assert out[2] == (3.0, {"height": 3.0, "width": 0.8})
    out = feed("CandleVolume", [2], bars)
    assert out[1] == (1.0, {"body": 1.0, "width": 1.5})
    assert out[2] == (-1.0, {"body": -1.0, "width": 0.8})


def test_volume_weighted_macd_fields(orcl):
    bars = bars_of(orcl, 120)
    out = feed("VolumeWeightedMacd", [4, 9, 5], bars)
    fast, slow = values("Vwma", [4], bars), values("Vwma", [9], bars)
    signal = Ema(5)
    for i in range(8, len(bars)):
        macd = fast[i] - slow[i]
        s = signal.update(macd)
        v, f = out[i]
        if s is None:
            assert v is None
            continue
        assert (v, f) == (macd, {"macd": macd, "signal": s, "histogram": macd - s})


def test_ease_of_movement_hand_worked():
    # mids 10, 11, 10.5; ranges 2, 4, 1; the zero-volume bar contributes 0
    bars = [bar(10, 1.0, h=11, l=9), bar(11, 2e8, h=13, l=9), bar(10.5, 0.0, h=11, l=10), bar(11, 1e8, h=12, l=10)]
    # emv: (11 - 10)·4·1e8/2e8 = 2; 0; (11 - 10.5)·2·1e8/1e8 = 1
    assert values("EaseOfMovement", [2], bars) == [None, None, 1.0, 0.5]


def test_mfi_hand_worked():
    # tps 10, 11, 10, 10, 12; flows tp·volume 22, 20, 10 (equal: none), 24
    bars = [bar(10, 1.0), bar(11, 2.0), bar(10, 2.0), bar(10, 1.0), bar(12, 2.0)]
    assert values("Mfi", [2], bars) == [None, None, 100 - 100 / (1 + 22 / 20), 0.0, 100.0]
    assert values("Mfi", [1], [bar(10, 1.0), bar(10, 5.0)]) == [None, 50.0]


# ---- agreement with TA-Lib ----------------------------------------------------------------

def close_enough(ours, peer, scale):
    return np.abs(ours - peer) <= 1e-9 * np.abs(peer) + 1e-9 * scale


@pytest.mark.parametrize("history", HISTORIES)
def test_agrees_with_talib(history):
    d = load_history(history)
    h, l, c, v = d["high"], d["low"], d["close"], d["volume"]
    adl = indicators.compute("Adl", [], d)["value"]
    assert np.all(close_enough(adl, talib.AD(h, l, c, v), np.max(np.abs(adl))))
    obv, peer_obv = indicators.compute("Obv", [], d)["value"], talib.OBV(c, v) - v[0]
    if np.all(v == np.trunc(v)):
        assert np.array_equal(obv, peer_obv)
    else:
        assert np.all(close_enough(obv, peer_obv, np.max(np.abs(obv))))
    for fast, slow in ((3, 10), (2, 5)):
        ours = indicators.compute("ChaikinOscillator", [fast, slow], d)["value"][20 * slow:]
        peer = talib.ADOSC(h, l, c, v, fast, slow)[20 * slow:]
        assert np.all(close_enough(ours, peer, np.max(np.abs(adl))))
    typical = (h + l + c) / 3.0
    change = np.abs(np.diff(typical, prepend=typical[0]))
    tiny = np.nonzero((change > 0) & (change <= 1e-12 * np.abs(typical)))[0]
    for n in (2, 14, 30):
        ours = indicators.compute("Mfi", [n], d)["value"]
        peer = talib.MFI(h, l, c, v, n)
        keep = np.ones(len(c), bool)
        keep[:n] = False
        for i in tiny:
            keep[i:i + n] = False
        keep &= ~((ours == 50.0) & (peer == 0.0))  # no flow in the window
        assert keep.sum() > len(c) // 2
        assert np.all(close_enough(ours[keep], peer[keep], 100.0)), history
