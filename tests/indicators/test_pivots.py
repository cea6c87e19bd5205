"""The pivots family: the pivot sets on hand-worked candles, the 5 % swing
tracker through the members that show its pivots, the Fibonacci tools on
hand-worked swings and, bar for bar, against the written formulas over a
reference tracker on recorded histories, the pitchfork's fractal swings, the
Murrey octave against TA-Lib's MAX and MIN, the pivot-reversal signal, and the
constructor error texts.

Expected values are written as the formulas in binary64 (Python floats), in
the order the definitions state, so they are compared bit for bit."""

import json
import math
import resource

import numpy as np
import pytest
import talib

from tarsel_plenko import Plenko, indicators

from conftest import MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, load_history

TINY = 2.2250738585072014e-308
SWING_MEMBERS = ["FibRetracement", "FibExtension", "FibProjection", "FibFan", "FibArcs", "FibChannel",
                 "FibTimeZones", "FibConfluence", "AutoFib", "GoldenPocket"]


# ---- helpers ----------------------------------------------------------------

def bar(h, l=None, c=None, o=None, v=1.0):
    """A valid candle (time, open, high, low, close, volume); low, open and close default to the high."""
    l = h if l is None else l
    c = h if c is None else c
    o = c if o is None else o
    return (0, o, h, l, c, v)


def feed(name, params, bars):
    """(value, fields) after every bar of a fresh indicator; value None = nothing."""
    ind = indicators.Indicator(name, params)
    out = []
    for b in bars:
        v = ind.update(*b)
        out.append((v, dict(ind.fields)))
    return out


def last_fields(name, params, bars):
    return feed(name, params, bars)[-1][1]


def flat_path(prices):
    """Flat candles at the given prices: with alternating moves of at least 5 %, each candle confirms
    the price before it as a swing, so the pivots are the prices and pivot k has bar index k."""
    return [bar(p) for p in prices]


class Tracker:
    """The 5 % swing rule written out plainly: (confirmed, pivots) after every candle, pivots as
    (price, kind, index), every pivot kept."""

    def __init__(self):
        self.pivots, self.bars, self.up, self.ext, self.ext_i = [], 0, True, None, 0

    def update(self, h, l):
        i = self.bars
        self.bars += 1
        if self.ext is None:
            self.ext, self.ext_i = h, i
            return False
        if self.up:
            if h > self.ext:
                self.ext, self.ext_i = h, i
                return False
            if l <= (1 - 0.05) * self.ext:
                self.pivots.append((self.ext, 1.0, self.ext_i))
                self.up, self.ext, self.ext_i = False, l, i
                return True
            return False
        if l < self.ext:
            self.ext, self.ext_i = l, i
            return False
        if h >= (1 + 0.05) * self.ext:
            self.pivots.append((self.ext, -1.0, self.ext_i))
            self.up, self.ext, self.ext_i = True, h, i
            return True
        return False


def reference_pivots(data):
    """Per bar: (bar index, confirmed, all pivots so far)."""
    t = Tracker()
    out = []
    for i, (h, l) in enumerate(zip(data["high"], data["low"])):
        confirmed = t.update(float(h), float(l))
        out.append((i, confirmed, list(t.pivots)))
    return out


# ---- pivot sets ---------------------------------------------------------------

@pytest.mark.parametrize(
    "name, candle, want",
    [
        ("ClassicPivots", bar(12, 8, 10),
         {"pp": 10.0, "r1": 12.0, "r2": 14.0, "r3": 16.0, "s1": 8.0, "s2": 6.0, "s3": 4.0}),
        # (12 + 8 + 2·11)/4 = 10.5; r1 = 21 − 8, r2 = 10.5 + 4, s1 = 21 − 12, s2 = 10.5 − 4
        ("WoodiePivots", bar(12, 8, 11), {"pp": 10.5, "r1": 13.0, "r2": 14.5, "s1": 9.0, "s2": 6.5}),
        ("FibonacciPivots", bar(12, 8, 10),
         {"pp": 10.0, "r1": 10.0 + 0.382 * 4.0, "r2": 10.0 + 0.618 * 4.0, "r3": 14.0,
          "s1": 10.0 - 0.382 * 4.0, "s2": 10.0 - 0.618 * 4.0, "s3": 6.0}),
        # m = 1.1·4; the levels sit around the close, the value is pp
        ("Camarilla", bar(12, 8, 11),
         {"pp": 31.0 / 3.0, "r1": 11.0 + 1.1 * 4.0 / 12.0, "r2": 11.0 + 1.1 * 4.0 / 6.0,
          "r3": 11.0 + 1.1 * 4.0 / 4.0, "r4": 11.0 + 1.1 * 4.0 / 2.0, "s1": 11.0 - 1.1 * 4.0 / 12.0,
          "s2": 11.0 - 1.1 * 4.0 / 6.0, "s3": 11.0 - 1.1 * 4.0 / 4.0, "s4": 11.0 - 1.1 * 4.0 / 2.0}),
        # pivot 31/3, b = 10, t = 2·(31/3) − 10 = 10.666666666666668 in binary64
        ("CentralPivotRange", bar(12, 8, 11), {"pivot": 31.0 / 3.0, "tc": 10.666666666666668, "bc": 10.0}),
        # close at the low: t = 2·(28/3) − 10 is below b, so tc is b
        ("CentralPivotRange", bar(12, 8, 8), {"pivot": 28.0 / 3.0, "tc": 10.0, "bc": 2.0 * (28.0 / 3.0) - 10.0}),
    ],
    ids=["classic", "woodie", "fibonacci", "camarilla", "cpr", "cpr_close_low"],
)
def test_pivot_sets_on_one_candle(name, candle, want):
    (value, fields), = feed(name, [], [candle])
    assert fields == want
    assert list(fields) == list(want)  # the published order
    assert value == next(iter(want.values()))


def test_pivot_sets_follow_each_candle_alone():
    bars = [bar(12, 8, 10), bar(30, 20, 25), bar(12, 8, 10)]
    out = feed("ClassicPivots", [], bars)
    assert out[0] == out[2]
    assert out[1][0] == 25.0


# ---- the swing tracker ----------------------------------------------------------

def newest_two(name, bars):
    """(older, newer) pivot prices after every bar, read from FibRetracement's level_1000 and level_0."""
    return [None if v is None else (f["level_1000"], f["level_0"]) for v, f in feed(name, [], bars)]


@pytest.mark.parametrize(
    "bars, want",
    [
        # highs 100, 104, 103 and lows 99, 100, 98: bar 2 confirms the top 104 (98 ≤ 0.95·104 = 98.8)
        ([bar(100, 99), bar(104, 100), bar(103, 98), bar(102.8, 99), bar(110, 99)],
         [None, None, None, None, (104.0, 98.0)]),
        # a run extreme of 100 and a low of exactly 95 confirms; the bottom at 95 then needs 99.75
        ([bar(100, 99), bar(99, 95), bar(99.74, 96), bar(99.75, 96)], [None, None, None, (100.0, 95.0)]),
        # a low of 95.000001 does not confirm; a new high moves the extreme to 101, where 95.95 is just
        # above 0.95·101 = 95.94999999999999 in binary64 and 95.9 confirms
        ([bar(100, 99), bar(99, 95.000001), bar(101, 100), bar(100, 95.95), bar(100, 95.9), bar(110, 96)],
         [None, None, None, None, None, (101.0, 95.9)]),
        # a down run follows lower lows before the bottom is confirmed
        ([bar(100), bar(90), bar(85), bar(88), bar(80), bar(83.9), bar(90)],
         [None, None, None, None, None, None, (100.0, 80.0)]),
    ],
    ids=["part_example", "exactly_95", "just_above_95", "lower_lows"],
)
def test_tracker_confirms_at_the_five_percent_reversal(bars, want):
    assert newest_two("FibRetracement", bars) == want


def test_tracker_pivot_index_and_a_rejected_candle():
    # FibTimeZones shows the bars since the newest pivot: on_zone, bars_to_next. The top 104 at bar 1
    # is confirmed on bar 2 (f = 1: on zone, next zone 2).
    bars = [bar(100, 99), bar(104, 100), bar(103, 98)]
    assert [v for v, _ in feed("FibTimeZones", [], bars)] == [None, None, 1.0]
    assert feed("FibTimeZones", [], bars)[-1][1] == {"on_zone": 1.0, "bars_to_next": 1.0}
    # Two rejected candles (high below low, with a low that would confirm the top; a negative volume)
    # take no bar index: the top at index 1 is confirmed on the fourth accepted bar, f = 2 (on zone,
    # next zone 3). Counted as bars they would make f = 4 (off zone).
    ind = indicators.Indicator("FibTimeZones", [])
    got = [ind.update(*b) for b in [bar(100, 99), bar(104, 100)]]
    got.append(ind.update(0, 90.0, 80.0, 90.0, 85.0, 1.0))
    got.append(ind.update(0, 100.0, 101.0, 99.0, 100.0, -1.0))
    got += [ind.update(*b) for b in [bar(103, 100), bar(103, 98)]]
    assert got == [None, None, None, None, None, 1.0]
    assert ind.fields == {"on_zone": 1.0, "bars_to_next": 1.0}


def test_tracker_keeps_its_capacity_of_newest_pivots():
    # AutoFib keeps six pivots and draws the largest consecutive move among them: 200 → 100 while it is
    # kept; once a seventh pivot has pushed 200 out, the later of the two 20-point moves (104 → 124).
    prices = [200, 100, 120, 104, 124, 106, 122, 90]
    out = feed("AutoFib", [], flat_path(prices))
    levels = [None if v is None else (f["level_1000"], f["level_0"]) for v, f in out]
    assert levels == [None, None] + [(200.0, 100.0)] * 5 + [(104.0, 124.0)]


def test_swing_members_yield_nothing_until_their_pivots_exist_then_every_bar():
    # 100 → 90 confirms the top on bar 1, 95 confirms the bottom on bar 2, 90 the top 95 on bar 3; then
    # candles inside the 5 % band confirm nothing.
    bars = flat_path([100, 90, 95, 90]) + [bar(91), bar(92), bar(93)]
    first_value = {"FibTimeZones": 1, "FibRetracement": 2, "FibExtension": 2, "FibFan": 2, "FibArcs": 2,
                   "GoldenPocket": 2, "AutoFib": 2, "FibProjection": 3, "FibChannel": 3, "FibConfluence": 3}
    for name, first in first_value.items():
        has = [v is not None for v, _ in feed(name, [], bars)]
        assert has == [False] * first + [True] * (len(bars) - first), name
        assert indicators.describe(name)["first_value"] == "not_before_warmup"


# ---- Fibonacci tools on hand-worked swings ------------------------------------------

def test_retracement_extension_and_golden_pocket_between_two_swings():
    bars = flat_path([100, 80, 90])  # pivots 100 (high, bar 0) and 80 (low, bar 1), confirmed on bar 2
    r = last_fields("FibRetracement", [], bars)
    assert list(r.values()) == [80.0 + k * 20.0 for k in (0.0, 0.236, 0.382, 0.5, 0.618, 0.786, 1.0)]
    assert r["level_0"] == 80.0 and r["level_1000"] == 100.0
    e = last_fields("FibExtension", [], bars)
    assert list(e.values()) == [100.0 + k * -20.0 for k in (1.272, 1.414, 1.618, 2.0, 2.618)]
    g = last_fields("GoldenPocket", [], bars)
    a, b = 80.0 + 0.618 * 20.0, 80.0 + 0.65 * 20.0
    assert g == {"low": a, "mid": (a + b) * 0.5, "high": b}
    # upwards the 0.65 level is the lower one
    g = last_fields("GoldenPocket", [], flat_path([100, 80, 120, 100]))
    a, b = 120.0 + 0.618 * -40.0, 120.0 + 0.65 * -40.0
    assert g == {"low": b, "mid": (b + a) * 0.5, "high": a}


def test_projection_and_channel_over_three_swings():
    # pivots A = 100 (bar 0), B = 80 (bar 1), C = 96 (bar 2), confirmed on bar 3; two more quiet bars
    bars = flat_path([100, 80, 96, 90]) + [bar(91), bar(92)]
    p = last_fields("FibProjection", [], bars)
    assert list(p.values()) == [96.0 + k * -20.0 for k in (0.618, 1.0, 1.618, 2.618)]
    out = feed("FibChannel", [], bars)
    assert [v is None for v, _ in out] == [True, True, True, False, False, False]
    slope = (96.0 - 100.0) / 2.0
    d = 80.0 - (100.0 + slope * 1.0)
    for i in (3, 4, 5):
        base = 100.0 + slope * i
        assert out[i][1] == {"base": base, "level_618": base + 0.618 * d, "level_1000": base + d,
                             "level_1618": base + 1.618 * d}


def test_fan_and_arcs_move_with_the_bar_index():
    # 100 (bar 0) is confirmed by 90 on bar 1; the lows go on to 80 at bar 2, confirmed by 90 on bar 3;
    # the later bars stay inside the 5 % band: pivots 100 at i0 = 0 and 80 at i1 = 2 from bar 3 on
    bars = flat_path([100, 90, 80, 90]) + [bar(89), bar(88), bar(87)]
    fan = feed("FibFan", [], bars)
    arcs = feed("FibArcs", [], bars)
    assert [v is None for v, _ in fan] == [True] * 3 + [False] * 4
    assert [v is None for v, _ in arcs] == [True] * 3 + [False] * 4
    for i in range(3, len(bars)):
        t = (i - 0) / (2 - 0)
        assert fan[i][1] == {"fan_382": 100.0 + 0.618 * -20.0 * t, "fan_500": 100.0 + 0.5 * -20.0 * t,
                             "fan_618": 100.0 + 0.382 * -20.0 * t}
        t = (i - 2) / (2 - 0)
        s = math.sqrt(max(1.0 - t * t, 0.0))
        assert arcs[i][1] == {"arc_382": 80.0 + 0.382 * 20.0 * s, "arc_500": 80.0 + 0.5 * 20.0 * s,
                              "arc_618": 80.0 + 0.618 * 20.0 * s}
    # from t ≥ 1 on the arcs all sit on the newer pivot
    assert set(arcs[-1][1].values()) == {80.0}


@pytest.mark.parametrize(
    "f, on_zone, bars_to_next",
    [(1, 1, 1), (2, 1, 1), (3, 1, 2), (4, 0, 1), (5, 1, 3), (6, 0, 2), (7, 0, 1), (8, 1, 5), (9, 0, 4),
     (10, 0, 3), (11, 0, 2), (12, 0, 1), (13, 1, 8)],
)
def test_time_zones_count_bars_since_the_newest_swing(f, on_zone, bars_to_next):
    # the top 100 at bar 0 is confirmed on bar 1 (f = 1); bars at 91 stay inside the 5 % band
    bars = [bar(100), bar(90)] + [bar(91)] * (f - 1)
    assert last_fields("FibTimeZones", [], bars) == {"on_zone": float(on_zone), "bars_to_next": float(bars_to_next)}


def test_time_zones_restart_at_a_new_swing_behind_the_bar():
    # the top 100 (bar 0) is confirmed on bar 1; the low 85 at bar 2 is confirmed by 90 on bar 7, so f
    # restarts at 5 (on zone, next 8) where counting on from the first pivot would give 7; then new
    # highs confirm nothing and f runs on 6, 7, 8
    bars = [bar(100), bar(90), bar(85), bar(86), bar(87), bar(88), bar(89), bar(90), bar(91), bar(92), bar(93)]
    out = feed("FibTimeZones", [], bars)
    assert [f["bars_to_next"] for _, f in out[1:]] == [1.0, 1.0, 2.0, 1.0, 3.0, 2.0, 3.0, 2.0, 1.0, 5.0]
    assert [f["on_zone"] for _, f in out[1:]] == [1.0, 1.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 1.0]


def test_confluence_clusters_and_ties():
    # pivots 100, 60, 200 (confirmed on bar 3): six levels all further than 3 % apart: strength 1 and
    # the last level wins the tie
    c = last_fields("FibConfluence", [], flat_path([100, 60, 200, 150]))
    assert c == {"price": 200.0 + 0.618 * -140.0, "strength": 1.0}
    # pivots 100, 60, 100, 60: three copies of each of 75.28, 80, 84.72; the last level (84.72 of the
    # pair 100 → 60) wins the tie of three clusters of 3, and the mean sums them in list order
    c = last_fields("FibConfluence", [], flat_path([100, 60, 100, 60, 100]))
    l2, l3, l8 = 60.0 + 0.618 * 40.0, 100.0 + 0.382 * -40.0, 60.0 + 0.618 * 40.0
    assert c == {"price": (l2 + l3 + l8) / 3.0, "strength": 3.0}


def test_auto_fib_lets_the_later_of_equal_moves_win():
    # moves 100 → 60 and 60 → 100 are equal: the later pair draws the levels (level_0 = 100)
    f = last_fields("AutoFib", [], flat_path([100, 60, 100, 90]))
    assert f["level_0"] == 100.0 and f["level_1000"] == 60.0


# ---- every swing member against the written formulas on recorded histories ---------------

NEEDS = {"FibRetracement": 2, "FibExtension": 2, "FibProjection": 3, "FibFan": 2, "FibArcs": 2, "FibChannel": 3,
         "FibTimeZones": 1, "FibConfluence": 3, "AutoFib": 2, "GoldenPocket": 2}


def retracements(p0, p1):
    return [p1 + k * (p0 - p1) for k in (0.0, 0.236, 0.382, 0.5, 0.618, 0.786, 1.0)]


def expected_swing_fields(name, i, pivots):
    """The member's fields on bar i from the reference pivots (all so far, oldest first)."""
    if len(pivots) < NEEDS[name]:
        return None
    if name == "FibTimeZones":
        f = i - pivots[-1][2]
        a, b = 1, 2
        while b <= f:
            a, b = b, a + b
        return [1.0 if a == f else 0.0, float(b - f)]
    if name == "AutoFib":
        kept = [p[0] for p in pivots[-6:]]
        j = max(range(len(kept) - 1), key=lambda k: (abs(kept[k] - kept[k + 1]), k))  # later pair wins ties
        return retracements(kept[j], kept[j + 1])
    if name == "FibConfluence":
        kept = [p[0] for p in pivots[-6:]]
        levels = [kept[j + 1] + r * (kept[j] - kept[j + 1]) for j in range(len(kept) - 1) for r in (0.382, 0.5, 0.618)]
        best = []
        for x in levels:
            members = [e for e in levels if abs(e - x) <= 0.03 * max(abs(e), abs(x), TINY)]
            if len(members) >= len(best):
                best = members
        total = 0.0
        for e in best:
            total = total + e
        return [total / len(best), float(len(best))]
    if NEEDS[name] == 3:
        (a, _, ia), (b, _, ib), (c, _, ic) = pivots[-3:]
        if name == "FibProjection":
            return [c + k * (b - a) for k in (0.618, 1.0, 1.618, 2.618)]
        slope = (c - a) / (ic - ia)
        base = a + slope * (i - ia)
        d = b - (a + slope * (ib - ia))
        return [base, base + 0.618 * d, base + d, base + 1.618 * d]
    (p0, _, i0), (p1, _, i1) = pivots[-2:]
    if name == "FibRetracement":
        return retracements(p0, p1)
    if name == "FibExtension":
        return [p0 + k * (p1 - p0) for k in (1.272, 1.414, 1.618, 2.0, 2.618)]
    if name == "GoldenPocket":
        a, b = p1 + 0.618 * (p0 - p1), p1 + 0.65 * (p0 - p1)
        lo, hi = min(a, b), max(a, b)
        return [lo, (lo + hi) * 0.5, hi]
    if name == "FibFan":
        t = (i - i0) / (i1 - i0)
        return [p0 + r * (p1 - p0) * t for r in (0.618, 0.5, 0.382)]
    assert name == "FibArcs"
    t = (i - i1) / (i1 - i0)
    s = math.sqrt(max(1.0 - t * t, 0.0))
    return [p1 + r * (p0 - p1) * s for r in (0.382, 0.5, 0.618)]


@pytest.mark.parametrize("history", ["goog-daily.csv", "orcl-daily.csv", "btcusd-monthly.csv", "solusdt-hourly.csv"])
@pytest.mark.parametrize("name", SWING_MEMBERS)
def test_swing_members_follow_the_written_formulas_on_recorded_histories(name, history):
    data = load_history(history)
    out = indicators.compute(name, [], data)
    fields = indicators.describe(name)["fields"]
    yielded = 0
    for i, _, pivots in reference_pivots(data):
        want = expected_swing_fields(name, i, pivots)
        if want is None:
            assert not out["has_value"][i], (name, i)
            continue
        yielded += 1
        assert out["has_value"][i], (name, i)
        got = [float(out[f][i]) for f in fields]
        assert got == want, (name, i)
        assert out["value"][i] == want[0]
    assert yielded > len(data["close"]) // 2


# ---- Andrews pitchfork ------------------------------------------------------------

# (high, low) candles for strength 1: a swing high 12 at bar 1, a swing low 5 at bar 3, a swing high 14
# at bar 5; the third swing is recorded when bar 6 completes its window.
FORK = [(10, 9), (12, 11), (11, 8), (9, 5), (10, 7), (14, 9), (13, 10), (12, 10)]


def fork_fields(x, y, i):
    (x0, x1, x2), (y0, y1, y2) = x, y
    xm, ym = (x1 + x2) * 0.5, (y1 + y2) * 0.5
    slope = (ym - y0) / (xm - x0)
    median = y0 + slope * (i - x0)
    e1 = y1 - (y0 + slope * (x1 - x0))
    e2 = y2 - (y0 + slope * (x2 - x0))
    return {"median": median, "upper": median + max(e1, e2), "lower": median + min(e1, e2)}


@pytest.mark.parametrize(
    "candles, first, swings",
    [
        (FORK, 6, ((1.0, 3.0, 5.0), (12.0, 5.0, 14.0))),
        # equal highs at bars 5 and 6: no strict swing high, so no third swing
        (FORK[:5] + [(14, 9), (14, 10), (12, 10)], None, None),
        # a later, strictly higher swing high at bar 3 (no low between) replaces the one at bar 1
        ([(10, 9), (12, 11), (11, 10.5), (13, 10.5), (12, 8), (9, 5), (10, 7), (14, 9), (13, 10), (12, 10)],
         8, ((3.0, 5.0, 7.0), (13.0, 5.0, 14.0))),
        # a later but lower swing high (11.5 at bar 3) leaves the one at bar 1
        ([(10, 9), (12, 11), (11, 10.5), (11.5, 10.5), (11, 8), (9, 5), (10, 7), (14, 9), (13, 10), (12, 10)],
         8, ((1.0, 5.0, 7.0), (12.0, 5.0, 14.0))),
        # a later swing high equal to the last one (12 at bar 3) does not move it
        ([(10, 9), (12, 11), (11, 10.5), (12, 10.5), (11, 8), (9, 5), (10, 7), (14, 9), (13, 10), (12, 10)],
         8, ((1.0, 5.0, 7.0), (12.0, 5.0, 14.0))),
    ],
    ids=["three_swings", "equal_highs", "higher_high_replaces", "lower_high_kept", "equal_high_kept"],
)
def test_pitchfork_records_strict_fractal_swings(candles, first, swings):
    out = feed("AndrewsPitchfork", [1], [bar(h, l, (h + l) / 2) for h, l in candles])
    values = [v for v, _ in out]
    if first is None:
        assert values == [None] * len(candles)
        return
    assert values[:first] == [None] * first
    for i in range(first, len(candles)):
        assert out[i][1] == fork_fields(*swings, i)
        assert values[i] == out[i][1]["median"]


def test_pitchfork_warm_up_is_its_window():
    assert indicators.Indicator("AndrewsPitchfork", [1]).warmup_period == 3
    assert indicators.Indicator("AndrewsPitchfork", [4]).warmup_period == 9
    # two swings only (bars 1 and 3): nothing yet
    assert [v for v, _ in feed("AndrewsPitchfork", [1], [bar(h, l) for h, l in FORK[:6]])] == [None] * 6


# ---- Murrey math lines ---------------------------------------------------------------

def test_murrey_octave_by_hand():
    out = feed("MurreyMathLines", [2], [bar(10, 2), bar(18, 6), bar(12, 11)])
    assert out[0][0] is None
    assert list(out[1][1].values()) == [18.0, 16.0, 14.0, 12.0, 10.0, 8.0, 6.0, 4.0, 2.0]
    assert list(out[1][1]) == ["mm8_8", "mm7_8", "mm6_8", "mm5_8", "mm4_8", "mm3_8", "mm2_8", "mm1_8", "mm0_8"]
    step = (18.0 - 6.0) * 0.125
    assert list(out[2][1].values()) == [6.0 + k * step for k in range(8, -1, -1)]


@pytest.mark.parametrize("history", ["orcl-daily.csv", "solusdt-hourly.csv"])
@pytest.mark.parametrize("n", [2, 5, 20])
def test_murrey_octave_agrees_with_talib_extremes(history, n):
    data = load_history(history)
    out = indicators.compute("MurreyMathLines", [n], data)
    hi, lo = talib.MAX(data["high"], n), talib.MIN(data["low"], n)
    assert np.array_equal(out["has_value"], ~np.isnan(hi))
    step = (hi - lo) * 0.125
    for k in range(9):
        want = lo + (8 - k) * step
        got = out[f"mm{8 - k}_8"]
        assert np.array_equal(got[out["has_value"]], want[out["has_value"]])  # bit for bit


# ---- pivot reversal ------------------------------------------------------------------

@pytest.mark.parametrize(
    "candles, want",
    [
        # (high, low, close). bar 2 fills the window and makes 12 the pivot high (10 → 11 stays below it);
        # bar 3 closes at 12.5 from 11: +1; bar 4 stays above: 0
        ([(10, 8, 9), (12, 9, 10), (11, 9.5, 11), (13, 10, 12.5), (13, 12, 12.8)], [None, None, 0.0, 1.0, 0.0]),
        # a previous close exactly at the pivot high counts as from at-or-below
        ([(10, 8, 9), (12, 9, 10), (11, 9.5, 11), (12, 10, 12), (13, 11, 12.5)], [None, None, 0.0, 0.0, 1.0]),
        # closing exactly at the pivot high is not through it
        ([(10, 8, 9), (12, 9, 10), (11, 9.5, 11), (13, 10, 12)], [None, None, 0.0, 0.0]),
        # pivot low 7 at bar 1; the close falls from 8 to 6.5 on bar 3: −1 (bar 3 also finds the pivot
        # high 9.5, which the close does not cross)
        ([(10, 8, 9), (9, 7, 8), (9.5, 7.5, 8), (8, 6, 6.5)], [None, None, 0.0, -1.0]),
        # equal highs make no pivot high: rising above them later gives nothing
        ([(12, 8, 9), (12, 9, 10), (11, 9.5, 11), (14, 10, 13)], [None, None, 0.0, 0.0]),
    ],
    ids=["rises_through", "from_exactly_at", "closes_at", "falls_through", "equal_highs"],
)
def test_pivot_reversal(candles, want):
    assert [v for v, _ in feed("PivotReversal", [1, 1], [bar(h, l, c) for h, l, c in candles])] == want


def test_pivot_reversal_remembers_the_last_pivot_until_replaced():
    # L = 2, R = 1: the pivot high 15 at bar 2 is confirmed when bar 3 arrives and stays remembered
    candles = [(10, 9, 9.5), (11, 9, 10), (15, 10, 12), (13, 11, 12), (12, 11, 11.5), (12.5, 11, 12),
               (16, 12, 15.5)]
    got = [v for v, _ in feed("PivotReversal", [2, 1], [bar(h, l, c) for h, l, c in candles])]
    assert got == [None, None, None, 0.0, 0.0, 0.0, 1.0]
    assert indicators.Indicator("PivotReversal", [2, 1]).warmup_period == 4


# ---- constructor errors and large windows ----------------------------------------------

@pytest.mark.parametrize(
    "name, params, text",
    [
        ("AndrewsPitchfork", [0], "parameter #0 must be a positive integer, got 0"),
        ("AndrewsPitchfork", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
        ("MurreyMathLines", [0], "parameter #0 must be a positive integer, got 0"),
        ("MurreyMathLines", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
        ("PivotReversal", [0, 1], "parameter #0 must be a positive integer, got 0"),
        ("PivotReversal", [1, 0], "parameter #1 must be a positive integer, got 0"),
        ("PivotReversal", [MAX_PERIOD + 1, 1], MAX_PERIOD_TEXT),
        ("PivotReversal", [1, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
        ("PivotReversal", [1e30, 1e30], MAX_PERIOD_TEXT),
        ("PivotReversal", [1], "missing parameter #1"),
    ],
)
def test_constructor_errors(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


def test_largest_windows_build_without_allocating_them():
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    keep = [indicators.Indicator("AndrewsPitchfork", [MAX_PERIOD]),
            indicators.Indicator("MurreyMathLines", [MAX_PERIOD]),
            indicators.Indicator("PivotReversal", [MAX_PERIOD, MAX_PERIOD])]
    for ind in keep:
        assert all(ind.update(*bar(10, 9)) is None for _ in range(100))
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before < 64 * 1024


def test_parameterless_members_ignore_extra_parameters():
    assert feed("ClassicPivots", [3, 4], [bar(12, 8, 10)]) == feed("ClassicPivots", [], [bar(12, 8, 10)])


# ---- inside the engine ----------------------------------------------------------------

def test_pivot_levels_as_engine_features():
    data = load_history("orcl-daily.csv")
    candles = [[int(data["time"][i]), *(float(data[k][i]) for k in ("open", "high", "low", "close", "volume"))]
               for i in range(400)]
    features = [{"kind": "indicator", "name": "FibRetracement", "params": [], "field": "level_618"},
                {"kind": "indicator", "name": "Camarilla", "params": [], "field": "r3"}]
    engine = Plenko(json.dumps({"features": features, "window": 5}))
    got = json.loads(engine.command(json.dumps({"cmd": "index", "history": candles})))
    has = indicators.compute("FibRetracement", [], {k: v[:400] for k, v in data.items()})["has_value"]
    assert got == {"indexed": int(has.sum()) - 4, "ok": True}
