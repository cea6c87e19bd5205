"""The DeMark family: hand-built close sequences through the setup and
countdown counters (completion, saturation, equal closes, direction changes,
the bar-8 rule), the wave count, the setup-derived levels with their NaN
fields, the oscillators on flat and quiet stretches, the projections, the
truth table of the one-bar patterns, the constructor texts, and plain
re-computations of the counters and oscillators on recorded histories."""

import math

import numpy as np
import pytest

from tarsel_plenko import indicators

from conftest import MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, load_history

COUNT_MAX = 2**64 - 1


# ---- helpers ------------------------------------------------------------------

def bar(c, h=None, l=None, o=None, v=1.0, t=0):
    """A valid candle (time, open, high, low, close, volume); the range defaults to close ± 0.25."""
    o = c if o is None else o
    h = max(o, c) + 0.25 if h is None else h
    l = min(o, c) - 0.25 if l is None else l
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


def same(a, b):
    """Equal lists where NaN equals NaN and -0.0 differs from 0.0."""
    return repr(a) == repr(b)


@pytest.fixture(scope="module")
def orcl():
    return bars_of(load_history("orcl-daily.csv"), 1500)


@pytest.fixture(scope="module")
def solusdt():
    return bars_of(load_history("solusdt-hourly.csv"))


# ---- plain re-computations ---------------------------------------------------------

def countdown_ref(bars, a, L, b, M, combo=False):
    """(setup, countdown, direction) per bar, None during warm-up, straight from the definition."""
    out, B, S, direction, counts, bar8 = [], 0, 0, 0, {1: 0, -1: 0}, None
    m = max(a, b)
    for i, (_, o, h, l, c, v) in enumerate(bars):
        if i < m:
            out.append(None)
            continue
        ca = bars[i - a][4]
        if c < ca:
            B, S = min(B + 1, L), 0
        elif c > ca:
            S, B = min(S + 1, L), 0
        else:
            B = S = 0
        new = 1 if B == L else (-1 if S == L else direction)
        if new != direction:
            direction, counts, bar8 = new, {1: 0, -1: 0}, None
        if direction:
            _, _, hb, lb, _, _ = bars[i - b]
            _, _, h1, l1, c1, _ = bars[i - 1]
            cnt = counts[direction]
            if combo:
                ok = (c < c1 and c <= lb and l <= l1) if direction == 1 else (c > c1 and c >= hb and h >= h1)
                ok = ok and cnt < M
            else:
                reach = cnt + 1 < M or bar8 is None or (l <= bar8 if direction == 1 else h >= bar8)
                ok = cnt < M and reach and (c <= lb if direction == 1 else c >= hb)
            if ok:
                counts[direction] = cnt + 1
                if not combo and M >= 6 and cnt + 1 == M - 5:
                    bar8 = c
        setup = float(B) if B > 0 else (-float(S) if S else 0.0)
        cd = float(counts[direction]) * direction if direction else 0.0
        out.append((setup, cd + 0.0, float(direction)))
    return out


def window_oscillator_ref(name, bars, n):
    out = []
    for i in range(len(bars)):
        if name == "TdDeMarker":
            if i < n:
                out.append(None)
                continue
            ups = downs = 0.0
            for j in range(i - n + 1, i + 1):
                ups += max(bars[j][2] - bars[j - 1][2], 0.0)
                downs += max(bars[j - 1][3] - bars[j][3], 0.0)
            both = ups / n + downs / n
            out.append(0.5 if both == 0.0 else (ups / n) / both)
        elif name == "TdPressure":
            if i < n - 1:
                out.append(None)
                continue
            ps = vs = 0.0
            for _, o, h, l, c, v in bars[i - n + 1:i + 1]:
                ps += ((c - o) / (h - l)) * v if h - l > 0 else 0.0
                vs += v
            out.append(0.0 if vs / n == 0.0 else ((ps / n) * 100.0) / (vs / n))
        else:  # TdRei
            if i < n + 7:
                out.append(None)
                continue
            ws = us = 0.0
            for j in range(i - n + 1, i + 1):
                H, L = bars[j][2], bars[j][3]
                hk = lambda k: bars[j - k][2]
                lk = lambda k: bars[j - k][3]
                ck = lambda k: bars[j - k][4]
                cond_a = (H >= lk(5) or H >= lk(6)) and (L <= hk(5) or L <= hk(6))
                cond_b = (hk(2) >= ck(7) or hk(2) >= ck(8)) and (lk(2) <= ck(7) or lk(2) <= ck(8))
                ws += (H - hk(2)) + (L - lk(2)) if cond_a or cond_b else 0.0
                us += abs(H - hk(2)) + abs(L - lk(2))
            out.append(0.0 if us == 0.0 else max(-100.0, min(100.0, (100.0 * ws) / us)))
    return out


# ---- constructor checks -------------------------------------------------------------

M = MAX_PERIOD + 1


@pytest.mark.parametrize(
    "name, params, text",
    [
        *[(name, [M], MAX_PERIOD_TEXT) for name in ("TdDWave", "TdDeMarker", "TdPressure", "TdRei")],
        ("TdMovingAverage", [5, 5], "invalid period: TD moving average ST1 period must be strictly less than ST2"),
        ("TdMovingAverage", [13, 5], "invalid period: TD moving average ST1 period must be strictly less than ST2"),
        # the relation is checked before the bound
        ("TdMovingAverage", [M + 1, M], "invalid period: TD moving average ST1 period must be strictly less than ST2"),
        ("TdMovingAverage", [M, M + 1], MAX_PERIOD_TEXT),
        ("TdMovingAverage", [5, M], MAX_PERIOD_TEXT),
        ("TdSetup", [0, 9], "parameter #0 must be a positive integer, got 0"),
        ("TdSequential", [4, 9, 2, 0.5], "parameter #3 must be a positive integer, got 0.5"),
        ("TdCombo", [4, 9, 2], "missing parameter #3"),
    ],
)
def test_constructor_errors(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("TdSetup", [M, 9], M + 1),                          # no upper bound on lookbacks
        ("TdSetup", [1e30, 9], COUNT_MAX),                   # the lookback saturates, so does the warm-up
        ("TdLines", [COUNT_MAX, 2], COUNT_MAX),
        ("TdRiskLevel", [4, 1e30], 5),
        ("TdCountdown", [3, 9, 1e30, 13], COUNT_MAX),
        ("TdCombo", [1e30, 9, 2, 13], COUNT_MAX),
        ("TdSequential", [2, 9, 7, 1e30], 8),
        ("TdRei", [MAX_PERIOD], MAX_PERIOD + 8),
        ("TdMovingAverage", [MAX_PERIOD - 1, MAX_PERIOD], MAX_PERIOD),
    ],
)
def test_unbounded_lookbacks_build_and_never_fill(name, params, warmup, orcl):
    ind = indicators.Indicator(name, params)
    assert ind.warmup_period == warmup
    if warmup > 100:
        assert all(ind.update(*b) is None for b in orcl[:100])


# ---- setup and countdown ----------------------------------------------------------------

def test_setup_counts_saturate_and_reset_on_an_equal_close():
    closes = [30.0 - i for i in range(14)]
    assert values("TdSetup", [4, 9], [bar(c) for c in closes]) == [None] * 4 + [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0,
                                                                              8.0, 9.0, 9.0]
    # a close equal to the close four bars earlier, then higher closes
    more = closes + [closes[-4], 40.0, 41.0]
    assert values("TdSetup", [4, 9], [bar(c) for c in more])[-3:] == [0.0, -1.0, -2.0]
    assert values("TdSetup", [1, 3], [bar(c) for c in (5, 6, 7, 8, 9, 8)]) == [None, -1.0, -2.0, -3.0, -3.0, 1.0]


# One hand-built run with a = 1, L = 2, b = 1, M = 13 (ranges close ± 0.25): two lower closes complete the buy
# setup, each close at or below the previous low counts, an equal close resets the setup, a rally holds the count
# at 12 until a bar reaches the bar-8 close, and two higher closes flip the direction.
RUN = [100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 91, 90, 89, 88, 87, 95, 94.5, 90, 89, 92, 93, 94]
RUN_WANT = [  # (setup, countdown, direction)
    None,                  # 100
    (1.0, 0.0, 0.0),       # 99: B = 1
    (2.0, 1.0, 1.0),       # 98: B = L: buy; 98 <= 98.75 counts 1
    (2.0, 2.0, 1.0),       # 97: B stays at L; the repeated setup changes nothing
    (2.0, 3.0, 1.0), (2.0, 4.0, 1.0), (2.0, 5.0, 1.0), (2.0, 6.0, 1.0), (2.0, 7.0, 1.0),
    (2.0, 8.0, 1.0),       # 91: countdown bar 8, its close remembered
    (0.0, 8.0, 1.0),       # 91 again: the equal close resets the setup; 91 > 90.75 does not count
    (1.0, 9.0, 1.0),       # 90
    (2.0, 10.0, 1.0),      # 89
    (2.0, 11.0, 1.0),      # 88
    (2.0, 12.0, 1.0),      # 87
    (-1.0, 12.0, 1.0),     # 95: one higher close is no sell setup
    (1.0, 12.0, 1.0),      # 94.5 <= 94.75, but its low 94.25 is above the bar-8 close 91: held at 12
    (2.0, 13.0, 1.0),      # 90 <= 94.25 and its low 89.75 reaches 91: 13
    (2.0, 13.0, 1.0),      # 89: stays at M
    (-1.0, 13.0, 1.0),     # 92
    (-2.0, -1.0, -1.0),    # 93: sell setup: the direction flips, the counts restart; 93 >= 92.25 counts 1
    (-2.0, -2.0, -1.0),    # 94
]


def closes_to_bars(closes):
    return [bar(c) for c in closes]


def test_the_hand_built_run_through_setup_countdown_and_sequential():
    bars = closes_to_bars(RUN)
    out = feed("TdSequential", [1, 2, 1, 13], bars)
    got = [None if v is None else (f["setup"], f["countdown"], f["direction"]) for v, f in out]
    assert got == RUN_WANT
    assert countdown_ref(bars, 1, 2, 1, 13) == RUN_WANT
    assert [v for v, _ in out] == [None if w is None else w[0] for w in RUN_WANT]
    assert values("TdCountdown", [1, 2, 1, 13], bars) == [None if w is None else w[1] for w in RUN_WANT]
    assert values("TdSetup", [1, 2], bars) == [None if w is None else w[0] for w in RUN_WANT]


@pytest.mark.parametrize(
    "closes, m, want",
    [
        # M = 5: the "bar 8" would be countdown bar 0, which never exists, so the fifth bar needs no check
        ([100, 99, 98, 97, 96, 95, 105, 104.5], 5, [1.0, 2.0, 3.0, 4.0, 4.0, 5.0]),
        ([100, 99, 98, 97, 96, 95, 105, 104.5], 1, [1.0, 1.0, 1.0, 1.0, 1.0, 1.0]),
        # M = 6: countdown bar 1 (close 98) is remembered; 104.5's low 104.25 does not reach it, 97's does
        ([100, 99, 98, 97, 96, 95, 94, 105, 104.5, 97], 6, [1.0, 2.0, 3.0, 4.0, 5.0, 5.0, 5.0, 6.0]),
    ],
)
def test_the_bar_8_rule_needs_m_of_6_or_more(closes, m, want):
    got = values("TdCountdown", [1, 2, 1, m], closes_to_bars(closes))
    assert got[2:] == want
    assert got == [None if r is None else r[1] for r in countdown_ref(closes_to_bars(closes), 1, 2, 1, m)]


def test_a_zero_sell_count_is_positive_zero():
    # the sell setup completes on the third candle, whose close 12 stays below the previous high 15: the sell
    # countdown is 0, reported as +0.0, never -0.0
    bars = [bar(10), bar(11, h=15), bar(12)]
    for name in ("TdCountdown", "TdCombo"):
        assert same(values(name, [1, 2, 1, 13], bars), [None, 0.0, 0.0])
    _, fields = feed("TdSequential", [1, 2, 1, 13], bars)[-1]
    assert same(fields, {"setup": -2.0, "countdown": 0.0, "direction": -1.0})


def test_a_longer_countdown_lookback_delays_the_setup():
    # b > a: nothing until max(a, b) candles precede, so the setup starts counting later than TdSetup's
    bars = closes_to_bars([20, 19, 18, 17, 16, 15])
    assert values("TdSetup", [1, 9], bars) == [None, 1.0, 2.0, 3.0, 4.0, 5.0]
    assert values("TdSequential", [1, 9, 3, 13], bars) == [None, None, None, 1.0, 2.0, 3.0]
    assert indicators.Indicator("TdCombo", [1, 9, 3, 13]).warmup_period == 4


@pytest.mark.parametrize("a, L, b, M", [(4, 9, 2, 13), (1, 2, 1, 13), (2, 3, 5, 6), (3, 4, 1, 5), (1, 1, 2, 1)])
def test_counters_follow_their_definition_on_recorded_candles(a, L, b, M, orcl):
    want = countdown_ref(orcl, a, L, b, M)
    out = feed("TdSequential", [a, L, b, M], orcl)
    assert same([None if v is None else (f["setup"], f["countdown"], f["direction"]) for v, f in out], want)
    assert same(values("TdCountdown", [a, L, b, M], orcl), [None if w is None else w[1] for w in want])
    combo = countdown_ref(orcl, a, L, b, M, combo=True)
    assert same(values("TdCombo", [a, L, b, M], orcl), [None if w is None else w[1] for w in combo])
    # the recorded run counts in both directions
    counts = {w[1] for w in want if w}
    assert max(counts) > 0 and min(counts) < 0


def test_combo_counts_against_the_previous_candle():
    # L = 1: the third candle's lower close sets the buy direction at once; b = 2
    bars = [bar(10), bar(9), bar(8), bar(7.9, l=7.8), bar(7.7), bar(7.7), bar(7.6, l=7.55)]
    # combo: 8 counts (below 9, at or below 9.75, low 7.75 <= 8.75); 7.9 not (low 7.8 above 7.75); 7.7 counts;
    # the equal close 7.7 not (not below the previous close); 7.6 not (above the low 7.45 two back)
    assert values("TdCombo", [1, 1, 2, 13], bars) == [None, None, 1.0, 1.0, 2.0, 2.0, 2.0]
    # the sequential countdown only needs the close at or below the low two back
    assert values("TdCountdown", [1, 1, 2, 13], bars) == [None, None, 1.0, 2.0, 3.0, 4.0, 4.0]


# ---- wave count -----------------------------------------------------------------------

def zig(highs):
    return [bar(h - 0.25, h=h, l=h - 0.5) for h in highs]


def test_d_wave_counts_to_8_and_wraps():
    got = values("TdDWave", [1], zig([1, 3] * 7))
    # each candle from the third confirms the opposite swing of the one before
    assert got == [None, None, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 1.0, 2.0, 3.0, 4.0]


@pytest.mark.parametrize(
    "highs, want",
    [
        ([1, 3, 3, 1, 0.5], [None] * 5),                      # equal highs: neither is a swing high
        ([1, 3, 2.9, 1, 0.5], [None, None, 1.0, 1.0, 1.0]),
        ([1, 3, 2, 4, 2, 5, 2], [None, None, 1.0, 2.0, 3.0, 4.0, 5.0]),
    ],
)
def test_d_wave_needs_strict_swings(highs, want):
    assert values("TdDWave", [1], zig(highs)) == want


def test_d_wave_second_swing_in_the_same_direction_keeps_the_wave():
    # swing high at the second candle, neither at the third, swing high again at the fourth
    bars = [bar(0.5, h=1, l=0), bar(2, h=3, l=1), bar(1.5, h=2, l=1.2), bar(2, h=2.5, l=1), bar(0.5, h=1, l=0.2)]
    assert values("TdDWave", [1], bars) == [None, None, 1.0, 1.0, 1.0]


def test_d_wave_outside_candle_is_no_swing():
    # the middle candle has both the highest high and the lowest low
    bars = [bar(5, h=6, l=4), bar(5, h=9, l=1), bar(5, h=6, l=4)]
    assert values("TdDWave", [1], bars) == [None, None, None]


# ---- lines and risk levels ----------------------------------------------------------------

def test_td_lines_follow_the_run_after_it_reaches_l():
    bars = [bar(10), bar(9, h=12), bar(8, h=11), bar(7, h=13), bar(8, l=7.5), bar(9, l=6), bar(9), bar(8, h=20)]
    out = feed("TdLines", [1, 2], bars)
    assert out[0][0] is None and out[1][0] is None
    assert same([f for _, f in out[2:]], [
        {"resistance": 12.0, "support": math.nan},   # two lower closes: the run's highest high
        {"resistance": 13.0, "support": math.nan},   # the run goes on: the level follows its new high
        {"resistance": 13.0, "support": math.nan},
        {"resistance": 13.0, "support": 6.0},        # two higher closes: the run's lowest low
        {"resistance": 13.0, "support": 6.0},        # an equal close ends the runs, the levels stay
        {"resistance": 13.0, "support": 6.0},        # a new run of one close does not move the level
    ])
    assert [v for v, _ in out[2:]] == [12.0, 13.0, 13.0, 13.0, 13.0, 13.0]


def test_risk_level_is_set_when_the_count_becomes_l():
    # true ranges: the second candle's uses the first (warm-up) candle's close 10: max(1.25, 0.75, 2) = 2
    bars = [bar(10), bar(9, l=8), bar(8.5, l=8), bar(8, l=5)]
    out = feed("TdRiskLevel", [1, 2], bars)
    assert [v for v, _ in out] == [None, None, 6.0, 6.0]  # 8 - 2; the tie keeps the earlier candle
    # the later, lower low (5) arrives after the count stood at L: the level stays
    assert same(out[-1][1], {"buy_risk": 6.0, "sell_risk": math.nan})


@pytest.mark.parametrize(
    "name, want",
    [("TdLines", {"resistance": math.nan, "support": 10.0}),
     ("TdRiskLevel", {"buy_risk": math.nan, "sell_risk": 13.5})],
)
def test_levels_are_nan_while_only_the_other_side_exists(name, want):
    # two higher closes: a support (lowest low 10) or a sell risk (12.25 + true range 1.25)
    bars = [bar(10), bar(11, h=12, l=10), bar(12)]
    out = feed(name, [1, 2], bars)
    assert out[1][0] is None
    value, fields = out[2]
    assert math.isnan(value) and same(fields, want)


# ---- oscillators -----------------------------------------------------------------------

@pytest.mark.parametrize("name, n", [("TdDeMarker", 14), ("TdDeMarker", 1), ("TdPressure", 14), ("TdPressure", 3),
                                     ("TdRei", 5), ("TdRei", 1)])
def test_oscillators_follow_their_definition(name, n, orcl):
    assert same(values(name, [n], orcl[:600]), window_oscillator_ref(name, orcl[:600], n))


def moving_then_still(data, still=30, volume=None):
    """Recorded candles with fractional volumes, then identical flat candles."""
    bars = [(t, o, h, l, c, v * 0.37 + 0.1) for t, o, h, l, c, v in data[:200]]
    last = bars[-1][4]
    return bars + [bar(last, h=last, l=last, v=bars[-1][5] if volume is None else volume)] * still


@pytest.mark.parametrize(
    "name, n, volume, want",
    [("TdDeMarker", 14, None, 0.5), ("TdRei", 5, None, 0.0), ("TdPressure", 14, 0.0, 0.0),
     ("TdPressure", 14, None, 0.0)],
)
def test_oscillators_after_movement_stops(name, n, volume, want, orcl):
    got = values(name, [n], moving_then_still(orcl, volume=volume))
    assert same(got[-10:], [want] * 10)


@pytest.mark.parametrize("step", [42.9, -10.3])
def test_rei_is_clamped_to_its_bounds(step):
    # wide overlapping candles moving one way: w = u, and 100·w/u rounds to just beyond ±100
    bars = [bar(1000 + step * i, h=1300 + step * i, l=700 + step * i) for i in range(10)]
    h, l, h2, l2 = bars[8][2], bars[8][3], bars[6][2], bars[6][3]
    w = (h - h2) + (l - l2)
    assert abs((100.0 * w) / (abs(h - h2) + abs(l - l2))) > 100.0
    assert values("TdRei", [1], bars)[8:] == [math.copysign(100.0, step)] * 2


# ---- moving averages and projections -----------------------------------------------------------

def test_td_moving_average_of_midpoints(orcl):
    out = feed("TdMovingAverage", [3, 8], orcl[:100])
    mids = [(b[2] + b[3]) / 2 for b in orcl[:100]]
    assert all(v is None for v, _ in out[:7])
    for i in range(7, 100):
        v, f = out[i]
        assert v == f["st1"] == pytest.approx(sum(mids[i - 2:i + 1]) / 3, rel=1e-12)
        assert f["st2"] == pytest.approx(sum(mids[i - 7:i + 1]) / 8, rel=1e-12)
    # the midpoint of two huge extremes does not overflow
    huge = bar(1.65e308, h=1.7e308, l=1.6e308)
    assert values("TdMovingAverage", [1, 2], [huge, huge])[-1] == pytest.approx(1.65e308)


@pytest.mark.parametrize(
    "candle, x",
    [
        (bar(9, o=11, h=12, l=8), 9 + (2 * 8 + 12)),     # open above close
        (bar(11, o=9, h=12, l=8), 11 + (2 * 12 + 8)),    # open below close
        (bar(10, o=10, h=12, l=8), 12 + 8 + 2 * 10),     # doji
    ],
    ids=["falling", "rising", "doji"],
)
def test_projections(candle, x):
    low, high = candle[3], candle[2]
    (v, f), = feed("TdRangeProjection", [], [candle])
    assert (v, f) == (x / 2 - low, {"high": x / 2 - low, "low": x / 2 - high})
    (v, f), = feed("DemarkPivots", [], [candle])
    assert (v, f) == (x / 4, {"pp": x / 4, "r1": x / 2 - low, "s1": x / 2 - high})


# ---- one-bar patterns --------------------------------------------------------------------

PATTERNS = [
    # name, earlier candles, current candle, signal
    ("TdClop", [bar(11, o=10)], bar(12, o=9.5), 1.0),
    ("TdClop", [bar(11, o=10)], bar(9.5, o=12), -1.0),
    ("TdClop", [bar(11, o=10)], bar(10.5, o=9.5), 0.0),
    ("TdClopwin", [bar(12, o=10)], bar(11.5, o=10.5), 1.0),
    ("TdClopwin", [bar(12, o=10)], bar(10.5, o=11.5), -1.0),
    ("TdClopwin", [bar(12, o=10)], bar(12, o=10), 1.0),        # the same open and close count as inside
    ("TdClopwin", [bar(12, o=10)], bar(12.5, o=11), 0.0),
    ("TdOpen", [bar(10, h=11, l=9)], bar(9.5, o=8.5), 1.0),
    ("TdOpen", [bar(10, h=11, l=9)], bar(10.5, o=11.5), -1.0),
    ("TdOpen", [bar(10, h=11, l=9)], bar(8, o=8.5, h=8.75), 0.0),  # the gap is not filled
    ("TdCamouflage", [bar(10, h=11, l=9)], bar(9.5, o=9.2, l=8.5), 1.0),
    ("TdCamouflage", [bar(10, h=11, l=9)], bar(10.5, o=10.8, h=11.5), -1.0),
    ("TdCamouflage", [bar(10, h=11, l=9)], bar(9.5, o=9.8), 0.0),
    ("TdPropulsion", [bar(10, h=11, l=9)], bar(11.5, o=10), 1.0),
    ("TdPropulsion", [bar(10, h=11, l=9)], bar(8.5, o=10), -1.0),
    ("TdPropulsion", [bar(10, h=11, l=9)], bar(10.5, o=10), 0.0),
    ("TdTrap", [bar(10, h=12, l=8), bar(10, h=11, l=9)], bar(11.5), 1.0),
    ("TdTrap", [bar(10, h=12, l=8), bar(10, h=11, l=9)], bar(8.5), -1.0),
    ("TdTrap", [bar(10, h=12, l=8), bar(10, h=12, l=9)], bar(12.5), 0.0),   # an equal high is no inside bar
    ("TdDifferential", [bar(12), bar(11, h=12, l=10)], bar(10.5, h=10.75, l=9), 1.0),
    ("TdDifferential", [bar(8), bar(9, h=10, l=8)], bar(9.5, h=11, l=9.25), -1.0),
    ("TdDifferential", [bar(12), bar(11, h=12, l=10)], bar(10.5), 0.0),
]


@pytest.mark.parametrize("name, earlier, current, want", PATTERNS,
                         ids=[f"{p[0]}{'+' if p[3] > 0 else ('-' if p[3] < 0 else '0')}{i}"
                              for i, p in enumerate(PATTERNS)])
def test_one_bar_patterns(name, earlier, current, want):
    assert values(name, [], earlier + [current]) == [None] * len(earlier) + [want]
