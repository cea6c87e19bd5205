"""The chart_patterns family: every swing pattern driven through its 5 % swing
tracker to chosen pivots (a pattern that fires, one exactly on a tolerance or
range end, one just outside), the rule that signals come only on bars that
confirm a pivot (checked against a reference tracker on recorded histories),
the three-candle tower, the rounded top and bottom against a plain window scan,
and the constructor error texts."""

import math
import resource

import numpy as np
import pytest

from tarsel_plenko import indicators

from conftest import MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, load_history

CAPACITY = {"DoubleTopBottom": 3, "TripleTopBottom": 5, "HeadAndShoulders": 5, "Wedge": 4, "Triangle": 4,
            "RectangleRange": 4, "FlagPennant": 3, "CupAndHandle": 4, "Abcd": 4, "Gartley": 5, "Bat": 5,
            "Butterfly": 5, "Crab": 5, "Shark": 5, "Cypher": 5, "ThreeDrives": 7}


def flat(p):
    return (0, p, p, p, p, 1.0)


def swing_path(pivots):
    """Flat candles at the pivot prices, one confirming candle and one quiet candle. The prices must
    alternate, starting with a high, by at least 5 %: then candle k confirms pivot k − 1, the
    confirming candle (10 % the other way) confirms the last pivot, and the quiet candle (3 % back)
    confirms nothing."""
    assert pivots[0] > pivots[1], "the tracker's first pivot is a high"
    for k in range(1, len(pivots)):
        high_before = (k % 2 == 1)
        if high_before:
            assert pivots[k] <= 0.95 * pivots[k - 1], (k, pivots)
        else:
            assert pivots[k] >= 1.05 * pivots[k - 1], (k, pivots)
    last_is_high = len(pivots) % 2 == 1
    confirm = pivots[-1] * (0.9 if last_is_high else 1.1)
    quiet = confirm * (1.03 if last_is_high else 0.97)
    return [flat(p) for p in pivots] + [flat(confirm), flat(quiet)]


def run(name, params, bars):
    ind = indicators.Indicator(name, params)
    return [ind.update(*b) for b in bars]


# ---- swing patterns on chosen pivots -----------------------------------------------

# (member, pivots oldest first, signal on the bar confirming the last pivot, signals before it on the
# bars that already hold enough pivots). The tracker's first pivot is a high, so a pattern whose oldest
# pivot is a low is preceded by one more high.
SWING_CASES = [
    # double tops and bottoms: |p0 − p2| ≤ 0.03·max
    ("DoubleTopBottom", [120, 80, 100, 90, 102], -1.0, None, "double_top"),
    ("DoubleTopBottom", [120, 80, 100, 90, 104], 0.0, None, "double_top_4_apart"),
    ("DoubleTopBottom", [120, 80, 97, 90, 100], -1.0, None, "double_top_exactly_3_percent"),
    ("DoubleTopBottom", [120, 80, 96.99, 90, 100], 0.0, None, "double_top_just_outside"),
    ("DoubleTopBottom", [120, 90, 110, 91], 1.0, None, "double_bottom"),
    ("TripleTopBottom", [100, 90, 101, 90, 102], -1.0, None, "triple_top"),
    ("TripleTopBottom", [120, 90, 110, 91, 110, 92], 1.0, None, "triple_bottom"),
    ("TripleTopBottom", [97, 80, 100, 80, 103], -1.0, None, "triple_exactly_3_percent"),
    ("TripleTopBottom", [96.99, 80, 100, 80, 103], 0.0, None, "triple_just_outside"),
    # head and shoulders: shoulders and neckline within 3 %, the head beyond both shoulders
    ("HeadAndShoulders", [100, 80, 120, 81, 101], -1.0, None, "top"),
    ("HeadAndShoulders", [130, 80, 100, 60, 101, 81], 1.0, None, "inverse"),
    ("HeadAndShoulders", [100, 80, 99, 81, 100], 0.0, None, "head_below_left_shoulder"),
    ("HeadAndShoulders", [110, 97, 130, 100, 110], -1.0, None, "neckline_exactly_3_percent"),
    ("HeadAndShoulders", [110, 96.99, 130, 100, 110], 0.0, None, "neckline_just_outside"),
    # wedges: highs H1, H2 and lows L1, L2 whatever the order of kinds
    ("Wedge", [100, 80, 105, 90], -1.0, None, "rising"),
    ("Wedge", [120, 100, 110, 98], 1.0, None, "falling"),
    ("Wedge", [100, 80, 110, 90], 0.0, None, "parallel"),
    ("Wedge", [130, 80, 100, 95, 104], -1.0, None, "rising_from_a_low"),
    # triangles
    ("Triangle", [100, 80, 101, 90], 1.0, None, "ascending"),
    ("Triangle", [120, 80, 100, 81], -1.0, None, "descending"),
    ("Triangle", [120, 80, 100, 90], 1.0, None, "symmetric_at_a_low"),
    ("Triangle", [130, 80, 120, 90, 100], -1.0, [1.0], "symmetric_at_a_high"),
    ("Triangle", [120, 100, 121, 103.05], 1.0, None, "rising_lows_win_over_flat_lows"),
    ("Triangle", [120, 100, 121, 103], 0.0, None, "lows_exactly_3_percent_up_are_not_rising"),
    ("Triangle", [97, 80, 100, 90], 1.0, None, "highs_exactly_3_percent_apart_are_flat"),
    ("Triangle", [96.99, 80, 100, 90], 0.0, None, "highs_just_outside"),
    # rectangles
    ("RectangleRange", [100, 80, 101, 81], 1.0, None, "at_a_low"),
    ("RectangleRange", [130, 80, 100, 81, 101], -1.0, None, "at_a_high"),
    ("RectangleRange", [120, 97, 121, 100], 1.0, None, "lows_exactly_3_percent"),
    ("RectangleRange", [120, 96.99, 121, 100], 0.0, None, "lows_just_outside"),
    # flags: the retrace under half the pole
    ("FlagPennant", [130, 100, 120, 112], 1.0, None, "bull_flag"),
    ("FlagPennant", [130, 100, 120, 108], 0.0, None, "retrace_too_deep"),
    ("FlagPennant", [130, 100, 120, 110], 0.0, None, "retrace_exactly_half"),
    ("FlagPennant", [130, 100, 120, 110.01], 1.0, None, "retrace_just_under_half"),
    ("FlagPennant", [100, 80, 88], -1.0, None, "bear_flag"),
    # cup and handle: rims within 3 %, the handle strictly inside the cup
    ("CupAndHandle", [100, 70, 101, 90], 1.0, None, "cup"),
    ("CupAndHandle", [130, 100, 140, 101, 110], -1.0, None, "inverted"),
    ("CupAndHandle", [100, 70, 101, 60], 0.0, None, "handle_below_the_cup"),
    ("CupAndHandle", [100, 70, 101, 70], 0.0, None, "handle_at_the_cup_bottom"),
    ("CupAndHandle", [97, 70, 100, 90], 1.0, None, "rims_exactly_3_percent"),
    ("CupAndHandle", [96.99, 70, 100, 90], 0.0, None, "rims_just_outside"),
    # AB=CD: BC/AB 0.382–0.886, CD/BC 1.13–2.618, |AB| ≈ |CD| within 10 %
    ("Abcd", [200, 100, 170, 70], 1.0, None, "bullish"),
    ("Abcd", [250, 100, 200, 130, 230], -1.0, None, "bearish"),
    ("Abcd", [200, 100, 170, 80], 1.0, None, "legs_exactly_10_percent"),
    ("Abcd", [200, 100, 170, 80.01], 0.0, None, "legs_just_outside"),
    ("Abcd", [2000, 1000, 1886, 836], 1.0, None, "bc_exactly_0_886"),
    ("Abcd", [2000, 1000, 1886.01, 836], 0.0, None, "bc_just_above"),
    # five-point harmonics, bearish (D a high) unless said otherwise
    ("Gartley", [200, 100, 160, 125, 178], -1.0, None, "gartley"),
    ("Gartley", [150, 100, 200, 140, 175, 122], 1.0, None, "gartley_bullish"),
    ("Gartley", [200, 100, 155, 122, 175], -1.0, None, "gartley_ab_exactly_0_55"),
    ("Gartley", [200, 100, 154.99, 122, 175], 0.0, None, "gartley_ab_just_below"),
    ("Bat", [200, 100, 145, 109, 188], -1.0, None, "bat"),
    ("Bat", [200, 100, 145, 109, 193], -1.0, None, "bat_ad_exactly_0_93"),
    ("Bat", [200, 100, 145, 109, 193.01], 0.0, None, "bat_ad_just_above"),
    ("Butterfly", [200, 100, 179, 139.5, 235], -1.0, None, "butterfly"),
    ("Butterfly", [200, 100, 174, 137, 230], -1.0, None, "butterfly_ab_exactly_0_74"),
    ("Butterfly", [200, 100, 173.99, 137, 230], 0.0, None, "butterfly_ab_just_below"),
    ("Crab", [200, 100, 160, 112, 260], -1.0, None, "crab"),
    ("Crab", [200, 100, 160, 112, 255], -1.0, None, "crab_ad_exactly_1_55"),
    ("Crab", [200, 100, 160, 112, 254.99], 0.0, None, "crab_ad_just_below"),
    ("Shark", [1000, 900, 1030, 770, 995], -1.0, None, "shark"),
    ("Shark", [1000, 900, 1013, 821, 990], -1.0, None, "shark_ab_exactly_1_13"),
    ("Shark", [1000, 900, 1012.99, 821, 990], 0.0, None, "shark_ab_just_below"),
    ("Cypher", [200, 100, 150, 70, 170], -1.0, None, "cypher"),
    ("Cypher", [2000, 1000, 1500, 586, 1700], -1.0, None, "cypher_xc_exactly_1_414"),
    ("Cypher", [2000, 1000, 1500, 585.99, 1700], 0.0, None, "cypher_xc_just_above"),
    # three drives: legs 20, 30, 20, 30, 20, 30
    ("ThreeDrives", [100, 80, 110, 90, 120, 100, 130], -1.0, None, "three_drives"),
    ("ThreeDrives", [100, 80, 115, 90, 120, 100, 130], -1.0, None, "first_ratio_exactly_1_75"),
    ("ThreeDrives", [100, 80, 115.01, 90, 120, 100, 130], 0.0, None, "first_ratio_just_above"),
    ("ThreeDrives", [100, 80, 110, 90, 120, 100, 137], 0.0, None, "third_drive_too_long"),
    # L5 = 24, L6 = 42: the ratio is 1.75 but the drives 30 and 42 differ by more than 20 %
    ("ThreeDrives", [100, 80, 110, 90, 120, 96, 138], 0.0, None, "drives_unequal"),
]


@pytest.mark.parametrize("name, pivots, signal, before, case", SWING_CASES, ids=[c[-1] for c in SWING_CASES])
def test_swing_pattern_on_chosen_pivots(name, pivots, signal, before, case):
    k = CAPACITY[name]
    got = run(name, [], swing_path(pivots))
    m = len(pivots)
    # bar b has confirmed b pivots: nothing before the K-th, then a value on every bar
    assert got[:k] == [None] * k
    assert got[k:m] == (before if before is not None else [0.0] * (m - k))
    assert got[m] == signal
    assert got[m + 1] == 0.0  # a bar that confirms no pivot yields 0, not nothing


def test_signal_comes_only_on_the_confirming_bar():
    # the double top 100 / 90 / 102 fires on the bar whose low confirms 102, then quiet bars give 0,
    # and the next confirmed pivot is judged on its own (90 vs 91.8: 0)
    bars = [flat(p) for p in [120, 80, 100, 90, 102, 95, 96, 97, 110]]
    assert run("DoubleTopBottom", [], bars) == [None, None, None, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0]
    assert indicators.Indicator("DoubleTopBottom", []).warmup_period == 4


def test_warm_up_is_one_more_than_the_pivots_needed():
    for name, k in CAPACITY.items():
        assert indicators.Indicator(name, []).warmup_period == k + 1, name
        assert indicators.describe(name)["first_value"] == "not_before_warmup", name


# ---- against a reference tracker on recorded histories ----------------------------------

def confirmations(data):
    """Per bar: how many pivots the 5 % rule has confirmed so far, and whether this bar confirmed one."""
    count, up, ext, out = 0, True, None, []
    for h, l in zip(data["high"].tolist(), data["low"].tolist()):
        confirmed = False
        if ext is None:
            ext = h
        elif up:
            if h > ext:
                ext = h
            elif l <= 0.95 * ext:
                confirmed, up, ext = True, False, l
        elif l < ext:
            ext = l
        elif h >= 1.05 * ext:
            confirmed, up, ext = True, True, h
        count += confirmed
        out.append((count, confirmed))
    return out


@pytest.mark.parametrize("history", ["orcl-daily.csv", "amzn-daily.csv", "solusdt-hourly.csv"])
def test_swing_patterns_signal_only_on_confirming_bars(history):
    data = load_history(history)
    ref = confirmations(data)
    for name, k in CAPACITY.items():
        out = indicators.compute(name, [], data)
        want_has = np.array([count >= k for count, _ in ref])
        assert np.array_equal(out["has_value"], want_has), name
        values = out["value"][want_has]
        assert set(np.unique(values)) <= {-1.0, 0.0, 1.0}, name
        quiet = np.array([not c for _, c in ref])[want_has]
        assert not values[quiet].any(), name


def test_patterns_fire_on_recorded_histories():
    # the common chart patterns do occur on a decade of daily bars, with both signs
    data = load_history("amzn-daily.csv")
    for name in ("DoubleTopBottom", "HeadAndShoulders", "Wedge", "Triangle", "RectangleRange", "FlagPennant",
                 "CupAndHandle", "Abcd"):
        values = indicators.compute(name, [], data)["value"]
        assert (values == 1.0).any() and (values == -1.0).any(), name


# ---- tower top and bottom ------------------------------------------------------------------

def c(o, h, l, cl):
    return (0, o, h, l, cl, 1.0)


LONG_UP = c(10, 20, 10, 20)
LONG_DOWN = c(20, 20, 10, 11)
SMALL = c(20, 22, 18, 20.5)


@pytest.mark.parametrize(
    "first, middle, current, want",
    [
        (LONG_UP, SMALL, LONG_DOWN, -1.0),
        (LONG_DOWN, SMALL, LONG_UP, 1.0),
        (LONG_UP, c(20, 20, 20, 20), LONG_DOWN, -1.0),         # a middle without range is small
        (LONG_UP, SMALL, LONG_UP, 0.0),                        # same colour
        (LONG_DOWN, SMALL, LONG_DOWN, 0.0),
        (LONG_UP, LONG_UP, LONG_DOWN, 0.0),                    # middle not small
        (LONG_UP, SMALL, c(20, 30, 10, 19), 0.0),              # current body 1/20: not long
        (c(10, 20, 10, 15), SMALL, LONG_DOWN, -1.0),           # body ratio exactly 0.5 is long
        (c(10, 20, 10, 14.99), SMALL, LONG_DOWN, 0.0),
        (LONG_UP, c(10, 20, 10, 13), LONG_DOWN, -1.0),         # body ratio exactly 0.3 is small
        (LONG_UP, c(10, 20, 10, 13.01), LONG_DOWN, 0.0),
        (c(10, 10, 10, 10), SMALL, LONG_DOWN, 0.0),            # a first candle without range is not long
    ],
    ids=["top", "bottom", "flat_middle", "both_up", "both_down", "long_middle", "short_current",
         "long_at_0_5", "short_below_0_5", "small_at_0_3", "not_small_above_0_3", "flat_first"],
)
def test_tower(first, middle, current, want):
    assert run("TowerTopBottom", [], [first, middle, current]) == [None, None, want]


def test_tower_window_moves_one_candle_at_a_time():
    bars = [SMALL, LONG_UP, SMALL, LONG_DOWN, SMALL, LONG_UP]
    assert run("TowerTopBottom", [], bars) == [None, None, 0.0, -1.0, 0.0, 1.0]


# ---- dumpling top and frying-pan bottom ----------------------------------------------------

def top_window(j, n=8):
    """n closes rising to a single top at position j, the last close below the first."""
    closes = [10.0 + k if k <= j else 10.0 + j - (k - j) for k in range(n)]
    closes[-1] = 5.0
    return closes


@pytest.mark.parametrize(
    "closes, want",
    [
        (top_window(1), 0.0),
        (top_window(2), -1.0),   # n/4 = 2 is the first position of the middle half
        (top_window(5), -1.0),   # n − n/4 − 1 = 5 is the last
        (top_window(6), 0.0),
        ([10, 14, 12, 14, 12, 11, 10, 9], 0.0),   # the first of two equal tops (position 1) counts
        ([10, 11, 14, 12, 12, 12, 14, 9], -1.0),  # tops at 2 and 6: position 2
        ([10, 11, 14, 12, 12, 11, 10, 10], 0.0),  # last close equal to the first
        ([10, 11, 12, 13, 14, 15, 16, 17], 0.0),  # the top is the last close
    ],
    ids=["top_at_1", "top_at_2", "top_at_5", "top_at_6", "tie_first_at_1", "tie_first_at_2", "no_lower_close",
         "rising"],
)
def test_dumpling_top_window(closes, want):
    assert run("DumplingTop", [8], [flat(x) for x in closes]) == [None] * 7 + [want]
    # the frying-pan bottom is the mirror image
    assert run("FryPanBottom", [8], [flat(100.0 - x) for x in closes]) == [None] * 7 + [-want + 0.0]


def rounding_reference(closes, n, top):
    out = []
    for i in range(len(closes)):
        if i + 1 < n:
            out.append(None)
            continue
        w = closes[i + 1 - n:i + 1]
        m = max(w) if top else min(w)
        j = w.index(m)
        c, first = w[-1], w[0]
        middle = n // 4 <= j < n - n // 4
        if top:
            out.append(-1.0 if c < first and c < m and middle else 0.0)
        else:
            out.append(1.0 if c > first and c > m and middle else 0.0)
    return out


@pytest.mark.parametrize("n", [5, 8, 20, 63])
@pytest.mark.parametrize("name, top", [("DumplingTop", True), ("FryPanBottom", False)])
def test_rounding_patterns_agree_with_a_window_scan(name, top, n, orcl):
    closes = orcl["close"].tolist()
    out = indicators.compute(name, [n], orcl)
    want = rounding_reference(closes, n, top)
    assert [None if not h else v for h, v in zip(out["has_value"], out["value"].tolist())] == want
    assert any(w not in (None, 0.0) for w in want)


# ---- constructor errors ----------------------------------------------------------------

@pytest.mark.parametrize(
    "name, params, text",
    [
        ("DumplingTop", [4], "invalid period: dumpling top needs period >= 5"),
        ("DumplingTop", [1], "invalid period: dumpling top needs period >= 5"),
        ("DumplingTop", [0], "parameter #0 must be a positive integer, got 0"),
        ("DumplingTop", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
        ("FryPanBottom", [4], "invalid period: frying pan bottom needs period >= 5"),
        ("FryPanBottom", [0], "parameter #0 must be a positive integer, got 0"),
        ("FryPanBottom", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
        ("FryPanBottom", [], "missing parameter #0"),
    ],
)
def test_constructor_errors(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


def test_largest_window_builds_without_allocating_it():
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    keep = [indicators.Indicator("DumplingTop", [MAX_PERIOD]), indicators.Indicator("FryPanBottom", [MAX_PERIOD])]
    for ind in keep:
        assert ind.warmup_period == MAX_PERIOD
        assert all(ind.update(*flat(10.0)) is None for _ in range(100))
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before < 64 * 1024
