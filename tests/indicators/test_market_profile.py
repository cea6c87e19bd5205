"""The market-profile family: hand-built windows for the histogram (a candle
spread over three bins, flat candles and windows, zero volume), the value
area's expansion, the profile shape's thirds, naked points of control being
revisited, the session clock across local midnight, the frozen opening range
and the volume-weighted levels on a stretch without volume; every histogram
member against a plain transcription of its definition on recorded candles
(bit for bit); every constructor check's text."""

import math

import numpy as np
import pytest

from tarsel_plenko import indicators

from conftest import MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, same_bits

HOUR = 3_600_000
DAY = 24 * HOUR
JAN_2_2024 = 1_704_153_600_000  # 2024-01-02 00:00 UTC


def candle(low, high, volume=1.0, close=None, time=0):
    """(time, open, high, low, close, volume) with open = close."""
    low, high = float(low), float(high)
    close = (low + high) / 2 if close is None else float(close)
    return (time, close, high, low, close, float(volume))


def feed(name, params, candles):
    """Value and fields after each candle (None, {} when no value)."""
    ind = indicators.Indicator(name, params)
    out = []
    for c in candles:
        v = ind.update(*c)
        out.append((v, dict(ind.fields) if v is not None else {}))
    return out


def last(name, params, candles):
    return feed(name, params, candles)[-1]


# ---- the histogram -----------------------------------------------------------

# lo 0, hi 3, w 1: the first candle spreads 30 over bins 0, 1, 2 (10 each), the
# flat one puts all its 5 into bin 2: [10, 10, 15].
SPREAD = [candle(0.0, 3.0, 30.0), candle(2.5, 2.5, 5.0)]


def test_a_candle_spreads_its_volume_over_the_bins_it_covers():
    assert last("HighLowVolumeNodes", [2, 3], SPREAD)[1] == {"hvn": 2.5, "lvn": 0.5}
    # total 35: the area takes bin 2 (15 < 17.5), then bin 1 below (no bin above)
    assert last("ValueArea", [2, 3, 0.5], SPREAD)[1] == {"poc": 2.5, "vah": 3.0, "val": 1.0}
    assert last("CompositeProfile", [2, 3, 0.5], SPREAD)[1] == {"poc": 2.5, "vah": 2.5, "val": 1.5}
    assert last("ProfileShape", [2, 3], SPREAD)[0] == 1.0
    assert last("VolumeProfile", [2, 3], SPREAD)[1] == {"price_low": 0.0, "price_high": 3.0}


def test_zero_volume_candles_add_nothing_to_the_volume_profile_but_count_as_time():
    # lo 0, hi 2, w 1: only the second candle trades, all in bin 1
    window = [candle(0.0, 1.0, 0.0), candle(1.0, 2.0, 10.0)]
    assert last("HighLowVolumeNodes", [2, 2], window)[1] == {"hvn": 1.5, "lvn": 1.5}
    # TPO: the first reaches bins 0 and 1, the second bin 1: [1, 2]
    assert last("SinglePrints", [2, 2], window)[0] == 1.0
    assert last("TpoProfile", [2, 2], window)[1] == {"price_low": 0.0, "price_high": 2.0}


def test_a_window_without_volume_has_its_point_of_control_in_bin_0():
    window = [candle(0.0, 4.0, 0.0), candle(1.0, 2.0, 0.0)]  # w = 1
    assert last("ValueArea", [2, 4, 0.7], window)[1] == {"poc": 0.5, "vah": 1.0, "val": 0.0}
    assert last("CompositeProfile", [2, 4, 0.7], window)[1] == {"poc": 0.5, "vah": 0.5, "val": 0.5}
    assert last("HighLowVolumeNodes", [2, 4], window)[1] == {"hvn": 0.5, "lvn": 0.5}
    assert last("ProfileShape", [2, 4], window)[0] == -1.0


@pytest.mark.parametrize("price", [7.0, -3.25, 0.0])
def test_a_flat_window_reports_its_price_everywhere(price):
    window = [candle(price, price, v) for v in (3.0, 0.0, 5.0)]
    assert last("ValueArea", [3, 10, 0.7], window)[1] == {"poc": price, "vah": price, "val": price}
    assert last("CompositeProfile", [3, 10, 0.7], window)[1] == {"poc": price, "vah": price, "val": price}
    assert last("HighLowVolumeNodes", [3, 10], window)[1] == {"hvn": price, "lvn": price}
    assert last("VolumeProfile", [3, 10], window)[1] == {"price_low": price, "price_high": price}
    # one bin holds every candle: no single print
    assert last("SinglePrints", [3, 10], window)[0] == 0.0


def test_a_range_too_small_to_divide_puts_every_price_in_bin_0():
    # w = 5e-324 / 24 underflows to 0
    window = [candle(0.0, 0.0, 1.0), candle(0.0, 5e-324, 2.0)]
    assert last("HighLowVolumeNodes", [2, 24], window)[1] == {"hvn": 0.0, "lvn": 0.0}
    assert last("ProfileShape", [2, 24], window)[0] == -1.0
    assert last("SinglePrints", [2, 24], window)[0] == 0.0


# lo 0 and hi 5 come from candles without volume; bins [0, 5, 10, 5, 0]
SYMMETRIC = [candle(0.0, 0.0, 0.0), candle(5.0, 5.0, 0.0), candle(1.5, 1.5, 5.0), candle(2.5, 2.5, 10.0),
             candle(3.5, 3.5, 5.0)]


@pytest.mark.parametrize(
    "pct, levels",
    [
        # 10 < 15: equal neighbours, the one above is taken first
        (0.75, {"poc": 2.5, "vah": 4.0, "val": 2.0}),
        # 15 < 16: then the one below (5 > 0 above)
        (0.8, {"poc": 2.5, "vah": 4.0, "val": 1.0}),
        # the POC alone covers half
        (0.5, {"poc": 2.5, "vah": 3.0, "val": 2.0}),
        # all of it: acc reaches the total before the empty edge bins
        (1.0, {"poc": 2.5, "vah": 4.0, "val": 1.0}),
    ],
)
def test_value_area_expansion(pct, levels):
    assert last("ValueArea", [5, 5, pct], SYMMETRIC)[1] == levels


@pytest.mark.parametrize(
    "bins, extra, shape",
    [
        (3, candle(2.9, 2.9, 1.0), 1.0),   # [3, 3, 4]: POC in bin 2
        (3, candle(1.5, 1.5, 1.0), 0.0),   # [3, 4, 3]: bin 1
        (3, candle(0.0, 0.0, 1.0), -1.0),  # [4, 3, 3]: bin 0
        (3, candle(0.0, 3.0, 0.0), -1.0),  # [3, 3, 3]: ties take the lowest bin
        (4, candle(2.9, 2.9, 1.0), 1.0),   # bins of 0.75: 2.9 is in bin 3 ≥ 4 − 1
        (4, candle(1.0, 1.0, 1.0), 0.0),   # bin 1: neither 1 < 4/3 nor 1 ≥ 3
        (6, candle(0.9, 0.9, 1.0), -1.0),  # bin 1 < 6/3
        (6, candle(1.0, 1.0, 1.0), 0.0),   # bin 2
        (6, candle(2.0, 2.0, 1.0), 1.0),   # bin 4 ≥ 6 − 2
    ],
)
def test_profile_shape_thirds(bins, extra, shape):
    assert last("ProfileShape", [2, bins], [candle(0.0, 3.0, 9.0), extra])[0] == shape


def test_naked_points_of_control():
    # blocks of 2 candles, one bin: a block's POC is the centre of its range
    steps = [
        (candle(10, 11, close=10.5), None),
        (candle(10, 11, close=10.5), 10.5),     # block [10, 11] remembered
        (candle(20, 21, close=20.5), 10.5),     # the only level
        (candle(20, 21, close=20.5), 20.5),     # block [20, 21]: levels 10.5, 20.5
        (candle(15, 16, close=15.5), 10.5),     # equally near: the earliest
        (candle(15, 16, close=15.5), 15.5),     # block [15, 16] joins
        (candle(15, 21, close=16.0), 10.5),     # revisits 20.5 and 15.5
        (candle(9, 12, close=11.0), 15.0),      # revisits 10.5; block [9, 21] gives 15
        (candle(14, 16, close=14.5), 14.5),     # revisits 15: nothing left, the close
        (candle(14, 16, close=15.5), 15.0),     # block [14, 16] gives 15
    ]
    got = [v for v, _ in feed("NakedPoc", [2, 1], [c for c, _ in steps])]
    assert got == [want for _, want in steps]


# ---- sessions and frozen ranges --------------------------------------------


def at(time, low, high):
    return candle(low, high, 1.0, time=time)


def test_session_range_splits_the_local_day_into_three_sessions():
    d = JAN_2_2024
    bars = [
        at(d + 7 * HOUR + 59 * 60_000, 10.0, 12.0),  # 07:59 asia
        at(d + 8 * HOUR, 11.0, 15.0),                # 08:00 eu
        at(d + 15 * HOUR + 59 * 60_000, 9.0, 14.0),  # 15:59 eu widens
        at(d + 16 * HOUR, 20.0, 21.0),               # 16:00 us
        at(d + DAY + 30 * 60_000, 5.0, 6.0),         # next day 00:30: all reset
    ]
    got = [(v, f) for v, f in feed("SessionRange", [0], bars)]
    assert [f for _, f in got] == [
        {"asia": 2.0, "eu": 0.0, "us": 0.0},
        {"asia": 2.0, "eu": 4.0, "us": 0.0},
        {"asia": 2.0, "eu": 6.0, "us": 0.0},
        {"asia": 2.0, "eu": 6.0, "us": 1.0},
        {"asia": 1.0, "eu": 0.0, "us": 0.0},
    ]
    assert [v for v, _ in got] == [2.0, 2.0, 2.0, 2.0, 1.0]


def test_sessions_across_local_midnight_before_the_epoch():
    # UTC−5: −1 ms is 18:59:59 of 1969-12-31 locally (us), 04:59:59.999 UTC
    # is 23:59:59 (us), 05:00 UTC is local midnight of Jan 1st (asia).
    bars = [
        at(-1, 10.0, 11.0),
        at(5 * HOUR - 1, 8.0, 10.5),
        at(5 * HOUR, 20.0, 20.5),
        at(-1, 1.0, 4.0),  # an earlier date also starts a new one
    ]
    assert [f for _, f in feed("SessionRange", [-300], bars)] == [
        {"asia": 0.0, "eu": 0.0, "us": 1.0},
        {"asia": 0.0, "eu": 0.0, "us": 3.0},
        {"asia": 0.5, "eu": 0.0, "us": 0.0},
        {"asia": 0.0, "eu": 0.0, "us": 3.0},
    ]
    assert [f for _, f in feed("SessionHighLow", [-300], bars)] == [
        {"high": 11.0, "low": 10.0},
        {"high": 11.0, "low": 8.0},
        {"high": 20.5, "low": 20.0},
        {"high": 4.0, "low": 1.0},
    ]


def test_session_high_low_follows_the_local_date():
    d = JAN_2_2024
    bars = [at(d + 22 * HOUR, 10.0, 12.0), at(d + 23 * HOUR + 30 * 60_000, 9.0, 11.0), at(d + DAY + HOUR, 13.0, 14.0)]
    # UTC: the first two share Jan 2nd; UTC+1: 23:30 UTC is already Jan 3rd
    assert [f for _, f in feed("SessionHighLow", [0], bars)][1] == {"high": 12.0, "low": 9.0}
    assert [f for _, f in feed("SessionHighLow", [60], bars)][1:] == [
        {"high": 11.0, "low": 9.0},
        {"high": 14.0, "low": 9.0},
    ]


def test_opening_range_and_initial_balance_freeze_after_n_candles():
    bars = [candle(10, 12, close=11), candle(9, 11, close=10), candle(11, 14, close=13), candle(5, 20, close=19)]
    got = feed("OpeningRange", [3], bars)
    assert [f for _, f in got] == [
        {"high": 12.0, "low": 10.0, "breakout_distance": 0.0},
        {"high": 12.0, "low": 9.0, "breakout_distance": -0.5},
        {"high": 14.0, "low": 9.0, "breakout_distance": 1.5},
        {"high": 14.0, "low": 9.0, "breakout_distance": 7.5},  # frozen
    ]
    assert [f for _, f in feed("InitialBalance", [3], bars)][-1] == {"high": 14.0, "low": 9.0}
    # the midpoint of huge levels does not overflow
    big = feed("OpeningRange", [1], [candle(1.5e308, 1.7e308, close=1.6e308)])[0][1]
    assert big["breakout_distance"] == 1.6e308 - (1.7e308 / 2 + 1.5e308 / 2)


# ---- volume-weighted support and resistance ---------------------------------


def lows_highs(volumes):
    return [candle(float(i), float(i) + 2.0, v) for i, v in enumerate(volumes)]


def test_volume_weighted_levels():
    out = feed("VolumeWeightedSr", [3], lows_highs([1.0, 3.0, 0.0, 2.0]))
    assert out[2][1] == {"support": (0 * 1 + 1 * 3) / 4, "resistance": (2 * 1 + 3 * 3) / 4}
    assert out[3][1] == {"support": (1 * 3 + 3 * 2) / 5, "resistance": (3 * 3 + 5 * 2) / 5}


def test_volume_weighted_levels_fall_back_to_plain_means_once_volume_has_left():
    # After 1.1 and 3.3 leave, the running Σvolume is 4.4e-16, not 0: only
    # the count of traded candles tells that the window has no volume.
    out = feed("VolumeWeightedSr", [3], lows_highs([1.1, 3.3, 0.0, 0.0, 0.0, 0.0]))
    assert out[4][1] == {"support": (2 + 3 + 4) / 3, "resistance": (4 + 5 + 6) / 3}
    assert out[5][1] == {"support": (3 + 4 + 5) / 3, "resistance": (5 + 6 + 7) / 3}


def test_volume_weighted_levels_with_a_cancelled_volume_sum():
    # 1e17 + 3 loses the 3: once 1e17 leaves, Σvolume is 0 while 3 and 1
    # still trade; the rule then falls back to the plain means.
    out = feed("VolumeWeightedSr", [3], lows_highs([0.0, 1e17, 3.0, 1.0, 0.0]))
    assert out[4][1] == {"support": (2 + 3 + 4) / 3, "resistance": (4 + 5 + 6) / 3}


# ---- transcriptions on recorded candles ------------------------------------


def histogram(window, bins, volume):
    lo = min(c[3] for c in window)
    hi = max(c[2] for c in window)
    w = (hi - lo) / bins

    def bin_of(p):
        if w == 0:
            return 0
        t = (p - lo) / w
        if not t > 0:
            return 0
        return bins - 1 if t >= bins - 1 else int(t)

    h = [0.0] * bins
    for c in window:
        if volume and c[5] == 0:
            continue
        first, top = bin_of(c[3]), bin_of(c[2])
        share = c[5] / (top - first + 1) if volume else 1.0
        for i in range(first, top + 1):
            h[i] = h[i] + share
    return h, lo, hi, w


def poc_of(h):
    best = 0
    for i in range(1, len(h)):
        if h[i] > h[best]:
            best = i
    return best


def area_of(h, poc, pct):
    total = 0.0
    for b in h:
        total = total + b
    lower = upper = poc
    acc = h[poc]
    while acc < total * pct:
        above, below = upper + 1 < len(h), lower > 0
        if above and (not below or h[upper + 1] >= h[lower - 1]):
            upper += 1
            acc = acc + h[upper]
        elif below:
            lower -= 1
            acc = acc + h[lower]
        else:
            break
    return lower, upper


def windowed(candles, n, fn):
    return [fn(candles[t + 1 - n : t + 1]) if t + 1 >= n else None for t in range(len(candles))]


def value_area_ref(window, bins, pct, centres):
    h, lo, hi, w = histogram(window, bins, True)
    if not centres and not hi - lo > 0:
        return lo, lo, lo
    p = poc_of(h)
    lower, upper = area_of(h, p, pct)
    if centres:
        return (p + 0.5) * w + lo, (upper + 0.5) * w + lo, (lower + 0.5) * w + lo
    return (p + 0.5) * w + lo, (upper + 1.0) * w + lo, lower * w + lo


def nodes_ref(window, bins):
    h, lo, hi, w = histogram(window, bins, True)
    if not hi - lo > 0:
        return lo, lo
    p = poc_of(h)
    positive = [i for i in range(bins) if h[i] > 0]
    thin = min(positive, key=lambda i: (h[i], i)) if positive else p
    return (p + 0.5) * w + lo, (thin + 0.5) * w + lo


def shape_ref(window, bins):
    c = poc_of(histogram(window, bins, True)[0])
    return 1.0 if c >= bins - bins // 3 else -1.0 if c < bins // 3 else 0.0


def naked_poc_ref(candles, n, bins):
    levels, block, out = [], [], []
    for c in candles:
        levels = [p for p in levels if not c[3] <= p <= c[2]]
        block.append(c)
        if len(block) == n:
            h, lo, _, w = histogram(block, bins, True)
            levels.append((poc_of(h) + 0.5) * w + lo)
            block = []
        if len(out) + 1 < n:
            out.append(None)
        elif not levels:
            out.append(c[4])
        else:
            out.append(min(levels, key=lambda p: abs(p - c[4])))  # min keeps the earliest on ties
    return out


def volume_weighted_ref(candles, n):
    out, ring, since = [], [], 0
    s = [0.0] * 5

    def terms(c):
        return (c[5], c[3] * c[5], c[2] * c[5], c[3], c[2])

    for c in candles:
        ring.append(c)
        if len(ring) > n:
            gone = terms(ring.pop(0))
            s = [a - b for a, b in zip(s, gone)]
        s = [a + b for a, b in zip(s, terms(c))]
        since += 1
        if since == n:
            s = [0.0] * 5
            for r in ring:
                s = [a + b for a, b in zip(s, terms(r))]
            since = 0
        if len(ring) < n:
            out.append(None)
        elif all(r[5] == 0 for r in ring) or not s[0] > 0:
            out.append((s[3] / n, s[4] / n))
        else:
            out.append((s[1] / s[0], s[2] / s[0]))
    return out


@pytest.fixture(scope="module")
def recorded(goog):
    n = 900
    cols = [goog[k][:n] for k in ("time", "open", "high", "low", "close", "volume")]
    candles = [(int(t), float(o), float(h), float(l), float(c), float(v)) for t, o, h, l, c, v in zip(*cols)]
    data = {k: goog[k][:n] for k in ("time", "open", "high", "low", "close", "volume")}
    return candles, data


def column(values, k=None):
    return np.array([math.nan if v is None else (v if k is None else v[k]) for v in values], dtype=np.float64)


def check(name, params, data, want, fields):
    out = indicators.compute(name, params, data)
    assert list(out["has_value"]) == [v is not None for v in want]
    for k, field in enumerate(fields):
        assert same_bits(out[field], column(want, k if len(fields) > 1 else None)), f"{name} {field}"


@pytest.mark.parametrize("n, bins", [(20, 24), (5, 7), (50, 3)])
def test_histogram_members_match_their_definitions(recorded, n, bins):
    candles, data = recorded
    check("ValueArea", [n, bins, 0.7], data,
          windowed(candles, n, lambda w: value_area_ref(w, bins, 0.7, False)), ["poc", "vah", "val"])
    check("CompositeProfile", [n, bins, 0.6], data,
          windowed(candles, n, lambda w: value_area_ref(w, bins, 0.6, True)), ["poc", "vah", "val"])
    check("HighLowVolumeNodes", [n, bins], data, windowed(candles, n, lambda w: nodes_ref(w, bins)), ["hvn", "lvn"])
    check("SinglePrints", [n, bins], data,
          windowed(candles, n, lambda w: float(histogram(w, bins, False)[0].count(1.0))), ["value"])
    check("NakedPoc", [n, bins], data, naked_poc_ref(candles, n, bins), ["value"])
    if bins >= 3:
        check("ProfileShape", [n, bins], data, windowed(candles, n, lambda w: shape_ref(w, bins)), ["value"])


@pytest.mark.parametrize("n", [1, 3, 20])
def test_volume_weighted_levels_match_their_definition(recorded, n):
    candles, data = recorded
    check("VolumeWeightedSr", [n], data, volume_weighted_ref(candles, n), ["support", "resistance"])


def test_profiles_report_the_window_range(recorded):
    candles, data = recorded
    for name in ("VolumeProfile", "TpoProfile"):
        out = indicators.compute(name, [10, 24], data)
        want = windowed(candles, 10, lambda w: (min(c[3] for c in w), max(c[2] for c in w)))
        assert same_bits(out["price_low"], column(want, 0)) and same_bits(out["price_high"], column(want, 1))
        assert same_bits(out["value"], out["price_low"])


# ---- constructor checks ------------------------------------------------------

VA = "value_area_pct must be in (0, 1]"

ERRORS = [
    ("ValueArea", [20, 24, 0.0], "invalid period: " + VA),
    ("ValueArea", [20, 24, 1.5], "invalid period: " + VA),
    ("ValueArea", [20, MAX_PERIOD + 1, 1.5], "invalid period: " + VA),  # the fraction is checked first
    ("ValueArea", [20, MAX_PERIOD + 1, 0.7], MAX_PERIOD_TEXT),
    ("CompositeProfile", [20, 24, 0.0], "invalid parameter: " + VA),
    ("CompositeProfile", [20, 24, -0.5], "invalid parameter: " + VA),
    ("CompositeProfile", [20, MAX_PERIOD + 1, 0.7], MAX_PERIOD_TEXT),
    ("ProfileShape", [MAX_PERIOD + 1, 2], MAX_PERIOD_TEXT),
    ("ProfileShape", [20, 2], "invalid period: profile shape needs bins >= 3"),
    ("ProfileShape", [20, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("VolumeProfile", [20, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("TpoProfile", [20, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("HighLowVolumeNodes", [20, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("SinglePrints", [20, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("NakedPoc", [20, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("VolumeWeightedSr", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("VolumeProfile", [20, 0], "parameter #1 must be a positive integer, got 0"),
    ("OpeningRange", [0], "parameter #0 must be a positive integer, got 0"),
    ("SessionRange", [2147483648.0], "parameter #0 must be an i32, got 2147483648"),
    ("SessionHighLow", [], "missing parameter #0"),
    ("ValueArea", [20, 24], "missing parameter #2"),
]


@pytest.mark.parametrize("name, params, text", ERRORS)
def test_constructor_error_texts(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        # the histogram windows have no upper bound: their rings grow with the candles
        ("VolumeProfile", [MAX_PERIOD * 4, 24], MAX_PERIOD * 4),
        ("NakedPoc", [2**40, 24], 2**40),
        ("ValueArea", [20, MAX_PERIOD, 1.0], 20),
        ("ProfileShape", [MAX_PERIOD, 3], MAX_PERIOD),
        ("VolumeWeightedSr", [MAX_PERIOD], MAX_PERIOD),
        ("OpeningRange", [2**50], 1),
        ("SessionRange", [-2147483648], 1),
        ("SessionHighLow", [2147483647], 1),
    ],
)
def test_boundary_parameters_are_accepted(name, params, warmup):
    ind = indicators.Indicator(name, params)
    assert ind.warmup_period == warmup

