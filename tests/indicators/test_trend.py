"""The trend family: hand-worked values for the directional system, the
filters, the parabolic systems, every stop state machine and the swing and
line-break trackers; the exact rules for degenerate windows; the window
extremes against a brute-force scan on tie-rich data; every constructor
check's text; and agreement with TA-Lib on the recorded histories.

TA-Lib seeds Wilder's sums with n − 1 values where these seed with n, and the
gap decays geometrically, so the directional members are compared once it
has died out (from bar 25·n, ADX from 2n + 25·n, ADXR from 3n + 25·n). Aroon
and its oscillator agree from their first value; so do ElderRay and TtmTrend
built from TA-Lib's EMA, SMA and MEDPRICE."""

import math
import resource

import numpy as np
import pytest
import talib
from numpy.lib.stride_tricks import sliding_window_view

from tarsel_plenko import indicators

from conftest import (HISTORIES, MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, load_history,
                      same_bits)

MULT_TEXT = "multiplier must be greater than zero"
BIG = float(2 ** 53)


def run(name, params, rows):
    """rows: (high, low, close) candles (open = close, volume 0) or plain closes.
    Returns (value, fields) per bar."""
    ind = indicators.Indicator(name, params)
    out = []
    for r in rows:
        h, l, c = (r, r, r) if isinstance(r, (int, float)) else r
        v = ind.update(0, float(c), float(h), float(l), float(c), 0.0)
        out.append((v, dict(ind.fields) if v is not None else None))
    return out


def values(name, params, rows):
    return [v for v, _ in run(name, params, rows)]


def close_enough(ours, theirs, scale):
    return np.abs(ours - theirs) <= 1e-9 * np.abs(theirs) + 1e-9 * scale


# ---- constructor checks ------------------------------------------------------

SAR_EXT_OK = [0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2]


def sar_ext(**changes):
    keys = ["start", "offset", "long_init", "long_step", "long_max", "short_init", "short_step", "short_max"]
    params = dict(zip(keys, SAR_EXT_OK))
    params.update(changes)
    return [params[k] for k in keys]


CONSTRUCTOR_ERRORS = [
    # every period: the MAX_PERIOD bound, in parameter order
    ("Adx", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("Adxr", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("Aroon", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("Alligator", [13, MAX_PERIOD + 1, 5], MAX_PERIOD_TEXT),
    ("GatorOscillator", [13, 8, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("PolarizedFractalEfficiency", [10, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("ChandeKrollStop", [10, 1, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("ThreeLineBreak", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    # the bound comes before the member's own minimum
    ("Rwi", [1e20], MAX_PERIOD_TEXT),
    ("Rwi", [1], "invalid period: RWI requires period >= 2"),
    ("ChoppinessIndex", [1], "invalid period: choppiness index needs period >= 2"),
    ("KaseDevStop", [1, 2], "invalid period: Kase DevStop period must be >= 2"),
    ("NewPriceLines", [1], "invalid period: new price lines count must be >= 2"),
    # Psar: any factor not above 0, then af max below af start
    ("Psar", [0, 0.02, 0.2], MULT_TEXT),
    ("Psar", [0.02, 0, 0.2], MULT_TEXT),
    ("Psar", [0.02, 0.02, -0.2], MULT_TEXT),
    ("Psar", [0.3, 0, 0.2], MULT_TEXT),  # a zero step is reported before af max < af start
    ("Psar", [0.02, 0.02, 0.01], "invalid period: af_start must be <= af_max"),
    # SarExt: start and offset, then the long side, then the short side
    ("SarExt", sar_ext(offset=-0.1), MULT_TEXT),
    ("SarExt", sar_ext(offset=-0.1, long_init=0.5), MULT_TEXT),
    ("SarExt", sar_ext(long_step=0), MULT_TEXT),
    ("SarExt", sar_ext(long_max=-1), MULT_TEXT),
    ("SarExt", sar_ext(long_init=0.3), "invalid period: acceleration init must be <= max"),
    ("SarExt", sar_ext(long_init=0.3, short_step=0), "invalid period: acceleration init must be <= max"),
    ("SarExt", sar_ext(short_step=0), MULT_TEXT),
    ("SarExt", sar_ext(short_max=0), MULT_TEXT),
    ("SarExt", sar_ext(short_init=0.25), "invalid period: acceleration init must be <= max"),
    ("SarExt", SAR_EXT_OK[:7], "missing parameter #7"),
    ("Nrtr", [0], "invalid parameter: NRTR percentage must be in (0, 100)"),
    ("Nrtr", [100], "invalid parameter: NRTR percentage must be in (0, 100)"),
    ("Nrtr", [-5], "invalid parameter: NRTR percentage must be in (0, 100)"),
    ("ZigZag", [0], "invalid period: ZigZag threshold must be a finite fraction in (0, 1)"),
    ("ZigZag", [1], "invalid period: ZigZag threshold must be a finite fraction in (0, 1)"),
    ("ZigZag", [-0.1], "invalid period: ZigZag threshold must be a finite fraction in (0, 1)"),
    ("PercentageTrailingStop", [0], MULT_TEXT),
    ("StepTrailingStop", [-1], MULT_TEXT),
    ("RenkoTrailingStop", [0], MULT_TEXT),
    # the readers run first
    ("Alligator", [13, 0, 5], "parameter #1 must be a positive integer, got 0"),
    ("ZigZag", [math.nan], "parameter #0 must be finite"),
]


@pytest.mark.parametrize("name, params, text", CONSTRUCTOR_ERRORS)
def test_constructor_errors(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


@pytest.mark.parametrize(
    "name, params",
    [
        ("Rwi", [2]),
        ("ChoppinessIndex", [2]),
        ("KaseDevStop", [2, 1]),
        ("NewPriceLines", [2]),
        ("Psar", [0.2, 0.5, 0.2]),  # af start equal to af max; a step above the maximum
        ("SarExt", sar_ext(start=-3, offset=0, long_init=0.2, short_init=0)),
        ("Nrtr", [99.9]),
        ("ZigZag", [0.999]),
        ("PercentageTrailingStop", [250]),  # no upper bound
        ("Adx", [MAX_PERIOD]),
    ],
)
def test_boundary_parameters_build(name, params):
    indicators.Indicator(name, params)


WARMUPS = [
    ("PlusDm", [14], 15), ("MinusDi", [1], 2), ("Dx", [5], 6),
    ("Adx", [14], 28), ("Adx", [1], 2), ("Adxr", [14], 41), ("Adxr", [1], 2),
    ("Aroon", [14], 15), ("AroonOscillator", [3], 4), ("Vortex", [14], 15),
    ("Rwi", [14], 14), ("ChoppinessIndex", [14], 14), ("VerticalHorizontalFilter", [28], 29),
    ("PolarizedFractalEfficiency", [10, 5], 15), ("TtmTrend", [6], 6), ("ElderRay", [13], 13),
    ("Alligator", [5, 8, 13], 13), ("GatorOscillator", [13, 21, 5], 21),
    ("Psar", [0.02, 0.02, 0.2], 2), ("SarExt", SAR_EXT_OK, 2),
    ("SuperTrend", [10, 3], 10), ("AtrTrailingStop", [14, 3], 14), ("AtrRatchet", [7, 3, 0.1], 7),
    ("ChandelierExit", [22, 3], 22), ("ChandeKrollStop", [10, 1, 9], 18), ("ChandeKrollStop", [1, 1, 1], 1),
    ("KaseDevStop", [20, 2], 21), ("ElderSafeZone", [10, 2], 11), ("VoltyStop", [14, 3], 14),
    ("YoyoExit", [14, 2], 14), ("ModifiedMaStop", [20], 20), ("DonchianStop", [20], 20),
    ("HiLoActivator", [3], 4), ("Nrtr", [2], 1), ("PercentageTrailingStop", [5], 1),
    ("StepTrailingStop", [1], 1), ("RenkoTrailingStop", [1], 1), ("TimeBasedStop", [20], 1),
    ("ZigZag", [0.05], 2), ("NewPriceLines", [8], 2), ("ThreeLineBreak", [3], 2),
    # the largest windows do not wrap
    ("Adxr", [MAX_PERIOD], 3 * MAX_PERIOD - 1),
    ("ChandeKrollStop", [MAX_PERIOD, 1, MAX_PERIOD], 2 * MAX_PERIOD - 1),
]


@pytest.mark.parametrize("name, params, warmup", WARMUPS)
def test_warmup_lengths(name, params, warmup):
    assert indicators.Indicator(name, params).warmup_period == warmup


@pytest.mark.parametrize("name, params", [(n, p) for n, p, w in WARMUPS if w < 50 and w > 2])
def test_first_value_at_the_warmup_for_other_lengths(name, params, spy):
    out = indicators.compute(name, params, spy)
    warmup = indicators.Indicator(name, params).warmup_period
    assert not out["has_value"][: warmup - 1].any()
    assert out["has_value"][warmup - 1:].all()


def virtual_kb():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[0]) * resource.getpagesize() // 1024


def test_the_largest_windows_allocate_nothing_up_front():
    # A window of 2^24 entries would cost hundreds of megabytes per member;
    # storage grows with the inputs instead.
    before = virtual_kb()
    keep = []
    for name, params in [("Aroon", [MAX_PERIOD]), ("ChandeKrollStop", [MAX_PERIOD, 1, MAX_PERIOD]),
                         ("Rwi", [MAX_PERIOD]), ("VerticalHorizontalFilter", [MAX_PERIOD]),
                         ("ThreeLineBreak", [MAX_PERIOD]), ("KaseDevStop", [MAX_PERIOD, 1]),
                         ("PolarizedFractalEfficiency", [MAX_PERIOD, MAX_PERIOD]), ("Vortex", [MAX_PERIOD])]:
        ind = indicators.Indicator(name, params)
        for i in range(100):
            ind.update(0, 10.0 + i, 11.0 + i, 9.0 + i, 10.0 + i, 1.0)
        keep.append(ind)
    assert virtual_kb() - before < 64 * 1024


# ---- the directional system ---------------------------------------------------

# (high, low, close). With n = 2:
#   bar 2: up 1, down −0.5 → +DM 1, −DM 0, TR 2.5
#   bar 3: up −0.5, down 1.5 → +DM 0, −DM 1.5, TR 3.5; sums 1, 1.5, 6
#          +DI 100/6, −DI 25, DX 100·(25 − 100/6)/(25 + 100/6) = 20
#   bar 4: +DM 1.5, −DM 0, TR 4 (|low − prev close| = 1 < |high − prev close| = 4)
#          sums S − S/2 + x: 2, 0.75, 7 → +DI 200/7, −DI 75/7, DX 100·125/275; ADX (20 + DX)/2
#   bar 5: +DM −DM 0, TR 1.5: sums 1, 0.375, 5 → +DI 20, −DI 7.5, DX 100·12.5/27.5
#          ADX (DX + ADX)/2; ADXR the midpoint of the ADX of bars 5 and 4
DM_BARS = [(10, 8, 9), (11, 8.5, 10), (10.5, 7, 8), (12, 9, 11.5), (11.5, 10, 10.5)]
DX3 = 20.0
DX4 = 100 * (200 / 7 - 75 / 7) / (200 / 7 + 75 / 7)
DX5 = 100 * 12.5 / 27.5
ADX4 = (DX3 + DX4) / 2
ADX5 = (DX5 + ADX4) / 2

DIRECTIONAL = [
    ("PlusDm", [2], [None, None, 1.0, 2.0, 1.0]),
    ("MinusDm", [2], [None, None, 1.5, 0.75, 0.375]),
    ("PlusDi", [2], [None, None, 100 / 6, 200 / 7, 20.0]),
    ("MinusDi", [2], [None, None, 25.0, 75 / 7, 7.5]),
    ("Dx", [2], [None, None, DX3, DX4, DX5]),
    ("Adx", [2], [None, None, None, 200 / 7, 20.0]),
    ("Adxr", [2], [None, None, None, None, (ADX5 + ADX4) / 2]),
    # n = 1: each sum is the bar's own term (S − S/1 + x)
    ("PlusDm", [1], [None, 1.0, 0.0, 1.5, 0.0]),
    ("MinusDi", [1], [None, 0.0, 100 * 1.5 / 3.5, 0.0, 0.0]),
]


@pytest.mark.parametrize("name, params, expected", DIRECTIONAL)
def test_directional_values(name, params, expected):
    got = values(name, params, DM_BARS)
    assert [g is None for g in got] == [e is None for e in expected]
    for g, e in zip(got, expected):
        if e is not None:
            assert g == pytest.approx(e, rel=1e-14, abs=1e-14)


def test_adx_fields():
    got = run("Adx", [2], DM_BARS)
    assert got[3][1] == pytest.approx({"plus_di": 200 / 7, "minus_di": 75 / 7, "adx": ADX4}, rel=1e-14)
    assert got[4][1] == pytest.approx({"plus_di": 20.0, "minus_di": 7.5, "adx": ADX5}, rel=1e-14)


def test_adx_14_yields_from_bar_28(goog):
    out = indicators.compute("Adx", [14], goog)
    assert not out["has_value"][:27].any() and out["has_value"][27:].all()
    assert same_bits(out["value"][27:], out["plus_di"][27:])


def test_equal_moves_give_no_directional_movement():
    # up = down = 1 on bar 2, then equal inside moves: +DM = −DM = 0 throughout
    bars = [(10, 8, 9), (11, 7, 9), (10.5, 7.5, 9), (10, 8, 9)]
    assert values("PlusDm", [1], bars)[1:] == [0.0, 0.0, 0.0]
    assert values("MinusDm", [1], bars)[1:] == [0.0, 0.0, 0.0]
    # DI 0 over a non-zero range; DX 0 when both are 0
    assert values("Dx", [1], bars)[1:] == [0.0, 0.0, 0.0]


def test_flat_candles_give_zero_indices_not_nan():
    flat = [(5, 5, 5)] * 8
    for name in ("PlusDi", "MinusDi", "Dx", "Adx", "Adxr"):
        got = [v for v in values(name, [2], flat) if v is not None]
        assert got and all(v == 0.0 for v in got), name


# ---- trend-presence filters -----------------------------------------------------

def test_aroon_takes_the_latest_of_tied_extremes():
    # n = 3 over 4 candles: highs 5, 7, 7, 6 (latest 7 at position 2);
    # lows 1, 0, 2, 0 (latest 0 at position 3)
    bars = [(5, 1, 3), (7, 0, 3), (7, 2, 3), (6, 0, 3)]
    got = run("Aroon", [3], bars)
    assert [v for v, _ in got[:3]] == [None] * 3
    assert got[3][1] == {"up": 100 * 2 / 3, "down": 100.0}
    assert values("AroonOscillator", [3], bars)[3] == 100 * 2 / 3 - 100.0


def tie_rich_candles(n, seed):
    """Integer random walk with small ranges: many equal highs and lows."""
    rng = np.random.default_rng(seed)
    close = 100 + np.cumsum(rng.integers(-2, 3, n)).astype(float)
    high = close + rng.integers(0, 3, n)
    low = close - rng.integers(0, 3, n)
    return {"time": np.arange(n, dtype=np.int64), "open": close.copy(), "high": high, "low": low,
            "close": close, "volume": np.zeros(n)}


def latest_position(windows, pick):
    # position of the latest occurrence of the extreme, 0 = oldest
    flipped = windows[:, ::-1]
    return windows.shape[1] - 1 - pick(flipped, axis=1)


@pytest.mark.parametrize("n", [1, 3, 14, 50])
@pytest.mark.parametrize("data", ["ties", "goog"])
def test_window_extremes_match_a_brute_force_scan(n, data, goog):
    d = tie_rich_candles(3000, n) if data == "ties" else goog
    h, l = d["high"], d["low"]
    # Aroon over n + 1 candles
    out = indicators.compute("Aroon", [n], d)
    hw, lw = sliding_window_view(h, n + 1), sliding_window_view(l, n + 1)
    assert np.array_equal(out["up"][n:], 100.0 * latest_position(hw, np.argmax) / n)
    assert np.array_equal(out["down"][n:], 100.0 * latest_position(lw, np.argmin) / n)
    # DonchianStop, ChandelierExit and ChandeKrollStop over n candles
    hmax, lmin = sliding_window_view(h, n).max(axis=1), sliding_window_view(l, n).min(axis=1)
    stop = indicators.compute("DonchianStop", [n], d)
    assert np.array_equal(stop["stop_long"][n - 1:], lmin) and np.array_equal(stop["stop_short"][n - 1:], hmax)
    atr = indicators.compute("Atr", [n], d)["value"][n - 1:]
    ce = indicators.compute("ChandelierExit", [n, 2.5], d)
    assert np.array_equal(ce["long_stop"][n - 1:], hmax - 2.5 * atr)
    assert np.array_equal(ce["short_stop"][n - 1:], lmin + 2.5 * atr)
    q = 4
    ck = indicators.compute("ChandeKrollStop", [n, 1.5, q], d)
    assert np.array_equal(ck["stop_short"][n + q - 2:], sliding_window_view(hmax - 1.5 * atr, q).max(axis=1))
    assert np.array_equal(ck["stop_long"][n + q - 2:], sliding_window_view(lmin + 1.5 * atr, q).min(axis=1))


@pytest.mark.parametrize("n", [2, 7, 30])
def test_vhf_and_choppiness_on_integer_data_match_a_direct_computation(n):
    # On integer prices every running sum is exact, so the direct formula
    # over each window is what the members must give.
    d = tie_rich_candles(2000, 100 + n)
    c, h, l = d["close"], d["high"], d["low"]
    got = indicators.compute("VerticalHorizontalFilter", [n], d)["value"][n:]
    cw = sliding_window_view(c, n + 1)
    path = np.abs(np.diff(cw, axis=1)).sum(axis=1)
    span = cw.max(axis=1) - cw.min(axis=1)
    expected = np.where(path == 0, 0.0, span / np.where(path == 0, 1, path))
    assert np.array_equal(got, expected)
    tr = np.concatenate([[h[0] - l[0]], np.maximum.reduce([h[1:] - l[1:], np.abs(h[1:] - c[:-1]),
                                                          np.abs(l[1:] - c[:-1])])])
    ci = indicators.compute("ChoppinessIndex", [n], d)["value"][n - 1:]
    sums = sliding_window_view(tr, n).sum(axis=1)
    hl = sliding_window_view(h, n).max(axis=1) - sliding_window_view(l, n).min(axis=1)
    for got_v, s, r in zip(ci, sums, hl):
        want = 100.0 if r == 0 else 100 * math.log10(s / r) / math.log10(n)
        assert got_v == pytest.approx(want, rel=1e-15, abs=0)


def test_vortex_values():
    # n = 2: bars 2 and 3 each give VM+ 3, VM− 1, TR 2
    got = run("Vortex", [2], [(10, 8, 9), (11, 9, 10), (12, 10, 11)])
    assert got[1][0] is None
    assert got[2][1] == {"plus": 1.5, "minus": 0.5}


def carried_sum(terms, n):
    """The running window sum x + (sum − oldest), as the members carry it."""
    s, out = 0.0, []
    for i, x in enumerate(terms):
        s = x + (s - terms[i - n]) if i >= n else x + s
        out.append(s)
    return out


def test_vortex_on_a_window_without_range_is_zero_not_residue_over_residue():
    # Point candles 1, 2.3, 1.3 then flat: the true ranges 1.3 and 1 leave
    # the window but the carried sums keep rounding residue; VM+ and VM− equal
    # TR here, so residue over residue would read as 1.
    closes = [1.0, 2.3, 1.3, 1.3, 1.3, 1.3]
    trs = [abs(b - a) for a, b in zip(closes, closes[1:])]
    assert carried_sum(trs, 2)[-1] != 0.0  # the fixture does leave residue
    got = run("Vortex", [2], closes)
    assert got[-1][1] == {"plus": 0.0, "minus": 0.0}
    assert got[2][1] == {"plus": 1.0, "minus": 1.0}


def test_a_sum_rounded_to_zero_with_a_range_left_is_added_again():
    # The big gap into 2^53 and back is summed with a range of 1, which
    # rounds away; when the gap leaves, the carried sum is 0 although the
    # window still holds the range of 1 (bar 4).
    bars = [(0, 0, 0), (BIG, BIG, BIG), (0, 0, 0), (1, 0.5, 1), (1, 1, 1), (1, 1, 1)]
    trs = [0.0, BIG, BIG, 1.0, 0.0, 0.0]
    assert carried_sum(trs, 3)[-1] == 0.0
    assert values("ChoppinessIndex", [3], bars)[-1] == 100 * math.log10(1 / 0.5) / math.log10(3)
    closes = [BIG, 0, 1, 1]
    assert carried_sum([BIG, 1.0, 0.0], 2)[-1] == 0.0
    assert values("VerticalHorizontalFilter", [2], closes) == [None, None, 1.0, 1.0]


RWI_BARS = [(10, 9, 9.5), (11, 9.5, 10.5), (12, 10, 11)]  # true ranges 1, 1.5, 2


def test_rwi_lookbacks_end_at_the_oldest_of_k_candles():
    # n = 3 at bar 3: k = 2 compares with bar 2 (ATR_2 = (2 + 1.5)/2),
    # k = 3 with bar 1 (ATR_3 = 4.5/3)
    d2 = (3.5 / 2) * math.sqrt(2)
    d3 = (4.5 / 3) * math.sqrt(3)
    got = run("Rwi", [3], RWI_BARS)
    assert got[1][0] is None
    assert got[2][1] == {"high": max((12 - 9.5) / d2, (12 - 9) / d3), "low": max((11 - 10) / d2, (10 - 10) / d3)}
    # n = 2 from bar 2: ranges 1.5 (bar 2) + 1 (bar 1, high − low)
    d = (2.5 / 2) * math.sqrt(2)
    assert run("Rwi", [2], RWI_BARS)[1][1] == {"high": (11 - 9) / d, "low": (10 - 9.5) / d}


def test_rwi_skips_zero_divisors():
    assert run("Rwi", [3], [(5, 5, 5)] * 4)[3][1] == {"high": 0.0, "low": 0.0}


def test_choppiness_index():
    # ranges 2 and 2 over a span of 3
    assert values("ChoppinessIndex", [2], [(10, 8, 9), (11, 9, 10)])[1] == 100 * math.log10(4 / 3) / math.log10(2)
    # a flat window is the sideways extreme
    assert values("ChoppinessIndex", [2], [(5, 5, 5)] * 3) == [None, 100.0, 100.0]


def test_vertical_horizontal_filter():
    assert values("VerticalHorizontalFilter", [2], [1, 3, 2, 2, 2, 2]) == [None, None, 2 / 3, 1.0, 0.0, 0.0]


def pfe_raw(closes, n):
    change = closes[-1] - closes[-1 - n]
    path = 0.0
    for a, b in zip(closes[-1 - n:], closes[-n:]):
        path = math.sqrt((b - a) * (b - a) + 1.0) + path
    sign = (change > 0) - (change < 0)
    return 100.0 * sign * math.sqrt(change * change + n * n) / path


def test_polarized_fractal_efficiency():
    closes = [1.0, 2.0, 4.0, 3.0, 5.0]
    # smoothing 1: the raw ratio itself. Bar 3: change 3 over steps 1 and 2;
    # bar 4: change 1 over steps 2 and −1
    got = values("PolarizedFractalEfficiency", [2, 1], closes)
    assert got[:2] == [None, None]
    assert got[2] == 100 * math.sqrt(13) / (math.sqrt(2) + math.sqrt(5))
    assert got[3] == pytest.approx(100 * math.sqrt(5) / (math.sqrt(5) + math.sqrt(2)), rel=1e-15)
    assert values("PolarizedFractalEfficiency", [2, 1], [4.0, 2.0, 1.0])[2] == pytest.approx(
        -100 * math.sqrt(13) / (math.sqrt(5) + math.sqrt(2)), rel=1e-15)
    assert values("PolarizedFractalEfficiency", [2, 1], [3.0, 5.0, 3.0])[2] == 0.0
    # smoothing 2: the mean of the first two raw values, then the EMA
    got = values("PolarizedFractalEfficiency", [2, 2], closes)
    r3, r4, r5 = (pfe_raw(closes[:t], 2) for t in (3, 4, 5))
    assert got[:3] == [None, None, None]
    assert got[3] == pytest.approx((r3 + r4) / 2, rel=1e-15)
    assert got[4] == pytest.approx(r5 * (2 / 3) + got[3] / 3, rel=1e-15)


def test_polarized_fractal_efficiency_is_clamped_to_100():
    closes = [1.0, 1.4, 1.8]  # a straight line whose ratio rounds above 100
    assert pfe_raw(closes, 2) > 100.0
    assert values("PolarizedFractalEfficiency", [2, 1], closes)[2] == 100.0
    falling = [-c for c in closes]
    assert pfe_raw(falling, 2) < -100.0
    assert values("PolarizedFractalEfficiency", [2, 1], falling)[2] == -100.0


def test_ttm_trend():
    # midpoints 9, 11, 10, 10.5: averages 10, 10.5, 10.25; a close on the average is −1
    bars = [(10, 8, 9), (12, 10, 11.5), (11, 9, 10.4), (11, 10, 10.25)]
    assert values("TtmTrend", [2], bars) == [None, 1.0, -1.0, -1.0]


def test_elder_ray_is_high_and_low_less_our_ema(orcl):
    out = indicators.compute("ElderRay", [13], orcl)
    ema = indicators.compute("Ema", [13], orcl)["value"]
    assert np.array_equal(out["has_value"], indicators.compute("Ema", [13], orcl)["has_value"])
    assert same_bits(out["bull_power"][12:], orcl["high"][12:] - ema[12:])
    assert same_bits(out["bear_power"][12:], orcl["low"][12:] - ema[12:])


@pytest.mark.parametrize("lengths", [[13, 8, 5], [5, 8, 13], [3, 3, 1]])
def test_alligator_lines_are_smma_of_the_midpoint(lengths, goog):
    mid = (goog["high"] + goog["low"]) * 0.5
    out = indicators.compute("Alligator", lengths, goog)
    gator = indicators.compute("GatorOscillator", lengths, goog)
    start = max(lengths) - 1
    assert not out["has_value"][:start].any() and out["has_value"][start:].all()
    lines = {}
    for field, n in zip(["jaw", "teeth", "lips"], lengths):
        lines[field] = indicators.compute("Smma", [n], {"close": mid})["value"][start:]
        assert same_bits(out[field][start:], lines[field]), field
    assert same_bits(gator["upper"][start:], np.abs(lines["jaw"] - lines["teeth"]))
    assert same_bits(gator["lower"][start:], -np.abs(lines["teeth"] - lines["lips"]))


# ---- parabolic systems ----------------------------------------------------------

def test_psar_reversal_and_clamps():
    bars = [(10, 9, 9.5), (11, 10, 10.5), (10.5, 8.5, 9), (9.5, 8, 8.5), (9, 7.5, 8)]
    # bar 2: long, SAR = previous low 9, EP 11
    # bar 3: 9 + 0.02·2 = 9.04 clamped to the low of bar 1 (9); low 8.5 ≤ 9
    #        turns short at max(EP 11, prev high 11, high 10.5) = 11, EP 8.5
    # bar 4: 11 − 0.02·2.5 = 10.95 raised to the high of bar 2 (11); new low: EP 8, AF 0.04
    # bar 5: 11 + 0.04·(8 − 11) = 10.88, above both previous highs
    assert values("Psar", [0.02, 0.02, 0.2], bars) == [None, 9.0, 11.0, 11.0, 11.0 + 0.04 * (8 - 11.0)]


def test_psar_starts_short_when_the_second_candle_moves_down():
    assert values("Psar", [0.02, 0.02, 0.2], [(10, 9, 9.5), (9.8, 8, 8.5)]) == [None, 10.0]


def test_psar_tests_no_reversal_on_the_second_candle():
    # long by the move (up 2 > down 1) although the low is under the SAR
    bars = [(10, 9, 9.5), (12, 8, 11), (12.5, 11, 12)]
    got = values("Psar", [0.02, 0.02, 0.2], bars)
    assert got[1] == 9.0
    assert got[2] == min(9.0 + 0.02 * (12 - 9.0), 8.0, 9.0)  # still long: clamped to the two lows


def test_psar_in_a_rising_market():
    bars = [(10 + i, 9 + i, 9.5 + i) for i in range(40)]
    got = values("Psar", [0.02, 0.02, 0.2], bars)
    sar = got[1:]
    assert sar[0] == 9.0 and sar[1] == 9.0  # bar 3 clamps to the first low
    af = 0.04
    for t in range(2, len(sar)):
        # t is bar t + 2; EP is the previous high, AF rose with every new high
        ep = 10 + t
        expected = sar[t - 1] + af * (ep - sar[t - 1])
        lows = bars[t][1], bars[t - 1][1]
        assert sar[t] == min(expected, *lows)
        assert sar[t] <= min(lows)
        af = min(af + 0.02, 0.2)


def test_sar_ext_offsets_negates_and_starts():
    bars = [(10, 9, 9.5), (11, 10, 10.5), (10.5, 8.5, 9), (9.5, 8, 8.5)]
    got = values("SarExt", sar_ext(offset=0.1), bars)
    turned = 11.0 * (1 + 0.1)
    assert got[:3] == [None, 9.0, -turned]
    assert got[3] == -max(turned + 0.02 * (8.5 - turned), 10.5, 11.0)
    # a fixed start: positive is long at that level, negative short at its magnitude
    assert values("SarExt", sar_ext(start=5), bars[:2]) == [None, 5.0]
    assert values("SarExt", sar_ext(start=-20), bars[:2]) == [None, -20.0]
    # the start's side takes EP from candle 2: short at 20 with EP 10, AF 0.02
    assert values("SarExt", sar_ext(start=-20), bars[:3])[2] == -(20 + 0.02 * (10 - 20.0))


def test_sar_ext_uses_each_sides_factors():
    bars = [(10, 9, 9.5), (11, 10, 10.5), (12, 11, 11.5), (11.5, 8, 8.5), (9, 7, 7.5)]
    bars.append((8, 6.5, 7))
    params = sar_ext(long_init=0.1, long_step=0.1, long_max=0.3, short_init=0.05, short_step=0.01, short_max=0.1)
    got = values("SarExt", params, bars)
    # long: 9 + 0.1·(11 − 9) = 9.2 clamped to 9 (bar 1); new high 12 → AF 0.2
    assert got[2] == 9.0
    # bar 4: 9 + 0.2·(12 − 9) = 9.6; low 8 turns short at 12, AF 0.05
    assert got[3] == -12.0
    # bar 5: 12 + 0.05·(8 − 12) = 11.8 is raised to the high of bar 3; the
    # new low 7 moves AF by the short step to 0.05 + 0.01
    assert got[4] == -12.0
    assert got[5] == -(12 + (0.05 + 0.01) * (7 - 12.0))


# ---- volatility stops -----------------------------------------------------------

def fields_seq(name, params, bars, keys):
    return [None if f is None else tuple(f[k] for k in keys) for _, f in run(name, params, bars)]


def test_super_trend():
    bars = [(10, 8, 9), (10, 9, 9.5), (9, 6, 6.5), (8, 6, 7), (11, 9, 10.5)]
    # n = 1, multiplier 1, ATR = TR: bands 11/7, 10.5/8.5, kept 10.5/8.5 (close
    # 6.5 turns −1), upper 9 and lower reset to 5 after the close under 8.5,
    # then a close above 9 turns +1 with the lower band risen to 6
    assert fields_seq("SuperTrend", [1, 1], bars, ["value", "direction"]) == [
        (7.0, 1.0), (8.5, 1.0), (10.5, -1.0), (9.0, -1.0), (6.0, 1.0)]


def test_super_trend_tests_the_turn_on_its_first_value():
    # lower band 9 − 0.1·2 = 8.8 is above the close 8
    assert fields_seq("SuperTrend", [1, 0.1], [(10, 8, 8)], ["value", "direction"]) == [(9 + 0.1 * 2, -1.0)]


def test_atr_trailing_stop():
    bars = [(10, 8, 9), (11, 9, 10.5), (10.75, 10, 10.25), (10, 8, 8.5), (9, 8, 8.25), (9.5, 9, 9.5)]
    # d = TR: 2, 2, 0.75, 2.25, 1, 1.25
    assert values("AtrTrailingStop", [1, 1], bars) == [7.0, 8.5, 9.5, 10.75, 9.25, 8.25]


def test_atr_ratchet():
    bars = [(10, 8, 9), (10, 9, 9.5), (9, 7, 7.25), (8, 7, 7.5)]
    # ATR 2, 1, 2.5, 1 with n = 1; the stop moves 0.5·ATR a bar
    assert fields_seq("AtrRatchet", [1, 1, 0.5], bars, ["value", "direction"]) == [
        (7.0, 1.0), (7.5, 1.0), (9.75, -1.0), (9.25, -1.0)]


def test_kase_dev_stop():
    bars = [(10, 9, 9.5), (11, 10, 10.5), (12, 10, 11.5), (12.5, 11, 12), (12, 9, 9.5), (10, 8, 8.5),
            (9, 7, 7.5), (8.5, 6.5, 7)]
    # two-bar ranges 2, 2, 2.5, 3.5, 4, 3, 2.5 (n = 2): d = mean + sd = 2, 2.5,
    # 3.5, 4, 4, 3. Long from the highest high of the run (12, then 12.5);
    # the close on the stop (8.5) keeps the side, the close under it (7.5)
    # starts a short run at that candle's low 7 + 4; then the run's low 6.5 + 3
    assert fields_seq("KaseDevStop", [2, 1], bars, ["value", "direction"]) == [
        None, None, (10.0, 1.0), (10.0, 1.0), (9.0, 1.0), (8.5, 1.0), (11.0, -1.0), (9.5, -1.0)]


def recentred_variances(xs, n):
    """Population variances of the last n values from sums about a shift
    moved to the window mean every n values, without any special case for
    a flat window: what rounding alone leaves."""
    window, k, s1, s2, count, out = [], None, 0.0, 0.0, 0, []
    for x in xs:
        if len(window) == n:
            v = window.pop(0)
            s1, s2 = s1 - (v - k), s2 - (v - k) * (v - k)
        window.append(x)
        k = x if k is None else k
        s1, s2 = s1 + (x - k), s2 + (x - k) * (x - k)
        count += 1
        if count == n:
            k = sum(window) / len(window)
            s1 = sum(v - k for v in window)
            s2 = sum((v - k) * (v - k) for v in window)
            count = 0
        out.append(s2 / n - (s1 / n) ** 2 if len(window) == n else None)
    return out


def test_kase_dev_stop_deviation_is_zero_on_equal_ranges():
    # With every low at 0 the two-bar ranges are the larger of two highs:
    # 0.1, 0.2, 1.1, 1.1, 1.1. At bar 6 the window of 3 holds only 1.1, but
    # the sums recentred at bar 4 still carry the departed 0.1 and 0.2 as
    # rounding residue, posing as a spread; d must be the range itself.
    bars = [(h, 0.0, h / 2) for h in (0.1, 0.1, 0.2, 1.1, 1.1, 1.1)]
    ranges = [max(a[0], b[0]) for a, b in zip(bars, bars[1:])]
    assert recentred_variances(ranges, 3)[4] != 0.0
    got = run("KaseDevStop", [3, 5], bars)
    assert got[5][1] == {"value": 1.1 - 1.1, "direction": 1.0}


def test_elder_safe_zone():
    bars = [(10, 9, 9.5), (10.5, 8.5, 10), (11, 9, 10.5), (11.5, 10, 11), (11, 8, 8.5), (10, 7.5, 8)]
    # n = 2, multiplier 1. Bar 3: downs [0.5, 0] average 0.5 → 8.5 − 0.5 = 8.
    # Bar 4: no downside penetration → 9 − 0, risen to 9. Bar 5: stop 9 above
    # the close: short afresh at 11.5 + mean upside 0.5 = 12. Bar 6: 11 + 0,
    # lowered to 11.
    assert fields_seq("ElderSafeZone", [2, 1], bars, ["value", "direction"]) == [
        None, None, (8.0, 1.0), (9.0, 1.0), (12.0, -1.0), (11.0, -1.0)]


def test_elder_safe_zone_tests_the_turn_on_its_first_value():
    # n = 2, multiplier 1. Downs [1, 0]: the stop 8 − 1 sits under the close.
    calm = [(10, 9, 9.5), (10.5, 8, 9), (10, 9, 9.5)]
    assert fields_seq("ElderSafeZone", [2, 1], calm, ["value", "direction"])[2] == (7.0, 1.0)
    # Downs [1, 3]: the stop 8 − 2 is above the close 5.5, so the first value
    # is already short, afresh at the previous high 10.5 + mean upside 0.5.
    drop = [(10, 9, 9.5), (10.5, 8, 9), (9, 5, 5.5)]
    assert fields_seq("ElderSafeZone", [2, 1], drop, ["value", "direction"])[2] == (11.0, -1.0)


def test_volty_stop():
    bars = [(10, 8, 9), (11, 9, 10.5), (10.75, 10, 10.25), (10, 8, 8.5), (9, 8, 8.25)]
    # n = 1, multiplier 1: highest close of the run less the ATR, only rising;
    # the close 8.5 under 9.75 turns short at 8.5 + 2.25, then 8.25 + 1
    assert values("VoltyStop", [1, 1], bars) == [7.0, 8.5, 9.75, 10.75, 9.25]


def test_yoyo_exit_follows_the_close(spy):
    got = indicators.compute("YoyoExit", [14, 2.5], spy)
    atr = indicators.compute("Atr", [14], spy)["value"]
    assert same_bits(got["value"][13:], spy["close"][13:] - 2.5 * atr[13:])


def test_modified_ma_stop():
    # n = 2: Smma 11 (close 12 above: +1), 9.5 (close 8 below: −1), 9.5
    # (close on it: keeps −1), 10.75 (close 12 above: +1)
    closes = [10, 12, 8, 9.5, 12]
    assert fields_seq("ModifiedMaStop", [2], closes, ["value", "direction"]) == [
        None, (11.0, 1.0), (9.5, -1.0), (9.5, -1.0), (10.75, 1.0)]
    # the first value may already turn
    assert fields_seq("ModifiedMaStop", [2], [12, 10], ["value", "direction"])[1] == (11.0, -1.0)


def test_modified_ma_stop_value_is_the_smma_of_the_closes(goog):
    got = indicators.compute("ModifiedMaStop", [20], goog)
    assert same_bits(got["value"][19:], indicators.compute("Smma", [20], goog)["value"][19:])


def test_hi_lo_activator():
    bars = [(10, 8, 9), (12, 10, 11), (13, 11, 12), (12, 10, 11), (11, 9, 10), (11, 10, 10.5)]
    # averages (H, L): (11, 9) stored on bar 2, then (12.5, 10.5), (12.5, 10.5), (11.5, 9.5)
    assert values("HiLoActivator", [2], bars) == [None, None, 9.0, 10.5, 12.5, 11.5]
    # inside the bands before any signal: down, the high average
    assert values("HiLoActivator", [1], [(10, 8, 9), (11, 7, 9)]) == [None, 10.0]


# ---- percentage, step and brick stops -------------------------------------------

def test_nrtr():
    k = 10 / 100
    got = fields_seq("Nrtr", [10], [100, 110, 95, 90, 105], ["value", "direction"])
    assert got == [((1 - k) * 100, 1.0), ((1 - k) * 110, 1.0), ((1 + k) * 95, -1.0), ((1 + k) * 90, -1.0),
                   ((1 - k) * 105, 1.0)]


def test_nrtr_rejects_invalid_candles_although_it_reads_only_the_close():
    ind = indicators.Indicator("Nrtr", [10])
    assert ind.update(0, 100.0, 100.0, 100.0, 100.0, 0.0) == 90.0
    assert ind.update(0, 100.0, 99.0, 101.0, 100.0, 0.0) is None  # high below low
    assert ind.update(0, 110.0, 110.0, 110.0, 110.0, -1.0) is None  # negative volume
    assert ind.update(0, 110.0, 110.0, 110.0, 110.0, 0.0) == 99.0


STOPS = [
    ("PercentageTrailingStop", [10], [100, 110, 95], [90.0, 99.0, 104.5]),
    # short: the stop only falls; a close above it turns long afresh
    ("PercentageTrailingStop", [10], [100, 80, 85, 70, 80, 100], [90.0, 88.0, 88.0, 77.0, 72.0, 90.0]),
    # a negative close: the offset is taken from |close|
    ("PercentageTrailingStop", [50], [-10], [-15.0]),
    ("StepTrailingStop", [1], [10.5, 12.3, 11.9, 10.2, 9.1, 11.6], [9.0, 11.0, 11.0, 12.0, 11.0, 10.0]),
    ("StepTrailingStop", [0.5], [10.25, 10.9], [9.5, 10.0]),
    ("RenkoTrailingStop", [10], [100, 125, 105, 96, 80, 97], [90.0, 110.0, 115.0, 115.0, 95.0, 87.0]),
    ("TimeBasedStop", [4], [1, 2, 3, 4, 5, 6], [0.25, 0.5, 0.75, 1.0, 1.0, 1.0]),
    ("TimeBasedStop", [3], [1, 2, 3], [1 / 3, 2 / 3, 1.0]),
]


@pytest.mark.parametrize("name, params, closes, expected", STOPS)
def test_close_stops(name, params, closes, expected):
    assert values(name, params, closes) == expected


# ---- swing and line-break trackers ---------------------------------------------

def test_zig_zag():
    bars = [(100, 95, 97), (105, 100, 102), (110, 104, 108), (108, 99, 100), (100, 97, 98), (107, 100, 106)]
    got = run("ZigZag", [0.1], bars)
    # the top 110 is confirmed by the low 99 ≤ 0.9·110; the down run extends
    # to 97 and the high 107 ≥ 1.1·97 confirms the bottom
    assert [v for v, _ in got] == [None, None, None, 110.0, None, 97.0]
    assert got[3][1] == {"swing": 110.0, "direction": -1.0}
    assert got[5][1] == {"swing": 97.0, "direction": 1.0}


def test_zig_zag_yields_only_on_pivots(spy):
    out = indicators.compute("ZigZag", [0.05], spy)
    has = out["has_value"]
    assert 10 < has.sum() < len(has) / 5
    # pivots alternate between tops and bottoms
    directions = out["direction"][has]
    assert np.all(directions[1:] == -directions[:-1])


NEW_PRICE_LINES = [
    ([1, 2, 3, 4, 4, 3, 2, 1, 2], [None, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0, 0.0]),
    ([1, 2, 3, 4, 5, 6], [None, 0.0, 0.0, -1.0, -1.0, -1.0]),
    ([5, 4, 3, 2, 2, 1], [None, 0.0, 0.0, 1.0, 0.0, 0.0]),
]


@pytest.mark.parametrize("closes, expected", NEW_PRICE_LINES)
def test_new_price_lines(closes, expected):
    assert values("NewPriceLines", [3], closes) == expected


THREE_LINE_BREAK = [
    # a repeated first close draws nothing; up lines; a dip inside the kept
    # ends draws nothing; a close under the lowest kept end (11, with 10
    # dropped) reverses down; a close over the highest (13) reverses up
    ([10, 10, 11, 12, 13, 12.5, 11.5, 9.5, 10, 14], [None, None, 1.0, 1.0, 1.0, 1.0, 1.0, -1.0, -1.0, 1.0]),
    ([10, 9, 9.5, 8, 10.5], [None, -1.0, -1.0, -1.0, 1.0]),
]


@pytest.mark.parametrize("closes, expected", THREE_LINE_BREAK)
def test_three_line_break(closes, expected):
    assert values("ThreeLineBreak", [3], closes) == expected


def test_one_line_break_reverses_on_any_close_beyond_the_last_end():
    assert values("ThreeLineBreak", [1], [10, 11, 10.5, 12]) == [None, 1.0, -1.0, 1.0]


# ---- agreement with TA-Lib ------------------------------------------------------

DM_PEERS = [("PlusDm", talib.PLUS_DM, "price"), ("MinusDm", talib.MINUS_DM, "price"),
            ("PlusDi", talib.PLUS_DI, "index"), ("MinusDi", talib.MINUS_DI, "index"), ("Dx", talib.DX, "index")]
PEER_CASES = [(f, n) for f in HISTORIES for n in (14, 5) if f != "btcusd-monthly.csv" or n == 5]


def scale_of(kind, d):
    return 100.0 if kind == "index" else float(np.median(np.abs(d["close"])))


@pytest.mark.parametrize("file, n", PEER_CASES)
@pytest.mark.parametrize("name, peer, kind", DM_PEERS)
def test_directional_members_agree_with_talib(file, n, name, peer, kind):
    d = load_history(file)
    h, l, c = d["high"], d["low"], d["close"]
    ours = indicators.compute(name, [n], d)
    theirs = peer(h, l, n) if kind == "price" else peer(h, l, c, n)
    assert ours["has_value"][n:].all() and not ours["has_value"][:n].any()
    start = 25 * n
    assert len(c) > start + 20
    assert np.all(close_enough(ours["value"][start:], theirs[start:], scale_of(kind, d)))


@pytest.mark.parametrize("file, n", PEER_CASES)
def test_adx_and_adxr_agree_with_talib(file, n):
    d = load_history(file)
    h, l, c = d["high"], d["low"], d["close"]
    adx = indicators.compute("Adx", [n], d)
    adxr = indicators.compute("Adxr", [n], d)["value"]
    # bars whose directional system is degenerate: no range (then both DI
    # are 0) or no movement
    mask = indicators.compute("PlusDi", [n], d)["value"] + indicators.compute("MinusDi", [n], d)["value"] != 0
    start = 2 * n + 25 * n
    keep = mask[start:]
    assert keep.mean() > 0.99
    assert np.all(close_enough(adx["adx"][start:][keep], talib.ADX(h, l, c, n)[start:][keep], 100.0))
    start = 3 * n + 25 * n
    keep = mask[start:]
    assert np.all(close_enough(adxr[start:][keep], talib.ADXR(h, l, c, n)[start:][keep], 100.0))


@pytest.mark.parametrize("file", HISTORIES)
@pytest.mark.parametrize("n", [14, 25, 3])
def test_aroon_agrees_with_talib(file, n):
    d = load_history(file)
    ours = indicators.compute("Aroon", [n], d)
    down, up = talib.AROON(d["high"], d["low"], n)
    assert np.array_equal(ours["has_value"], ~np.isnan(up))
    assert np.all(close_enough(ours["up"][n:], up[n:], 100.0))
    assert np.all(close_enough(ours["down"][n:], down[n:], 100.0))
    osc = indicators.compute("AroonOscillator", [n], d)["value"]
    assert np.all(close_enough(osc[n:], talib.AROONOSC(d["high"], d["low"], n)[n:], 100.0))


@pytest.mark.parametrize("file", HISTORIES)
@pytest.mark.parametrize("n", [13, 2])
def test_elder_ray_agrees_with_talib_ema(file, n):
    d = load_history(file)
    ours = indicators.compute("ElderRay", [n], d)
    ema = talib.EMA(d["close"], n)
    assert np.array_equal(ours["has_value"], ~np.isnan(ema))
    scale = float(np.median(np.abs(d["close"])))
    assert np.all(close_enough(ours["bull_power"][n - 1:], d["high"][n - 1:] - ema[n - 1:], scale))
    assert np.all(close_enough(ours["bear_power"][n - 1:], d["low"][n - 1:] - ema[n - 1:], scale))


@pytest.mark.parametrize("file", HISTORIES)
@pytest.mark.parametrize("n", [6, 20])
def test_ttm_trend_agrees_with_talib_sma_of_medprice(file, n):
    d = load_history(file)
    ours = indicators.compute("TtmTrend", [n], d)
    sma = talib.SMA(talib.MEDPRICE(d["high"], d["low"]), n)
    assert np.array_equal(ours["has_value"], ~np.isnan(sma))
    c = d["close"][n - 1:]
    s = sma[n - 1:]
    decided = np.abs(c - s) > 1e-12 * np.abs(c)  # the two averages may differ in the last bit
    assert decided.mean() > 0.95
    assert np.array_equal(ours["value"][n - 1:][decided], np.where(c > s, 1.0, -1.0)[decided])
