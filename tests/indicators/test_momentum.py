"""The momentum family: each member against its definition written out in
Python (bit for bit where the arithmetic is the same, with fused
multiply-adds rounded exactly), or against the library's own cores composed
by hand; hand-worked degenerate windows; windowed sums that must not keep
rounding residue; every constructor check's text and order; warm-ups; and
agreement with TA-Lib on the recorded histories.

TA-Lib counterparts (compared from our first value on, which is TA-Lib's
first value too): MOM, ROC, ROCP, ROCR, ROCR100, RSI, TRIX, WILLR, CCI, BOP,
IMI, APO and PPO with an exponential average, STOCHRSI (fast %D of length 1),
STOCHF and STOCH (simple averages), ULTOSC (lengths ascending), and MACD and
MACDFIX once their different seeding has decayed. Masks: a window that
TA-Lib treats as flat where the definition here gives a fixed value (HH = LL,
an RSI range within 1e-12 of its maximum, equal typical prices), the
averages of %K that still hold such a bar, and ULTOSC bars where a true-range
sum is 0 (TA-Lib then drops that term)."""

import functools
import math
import resource
from fractions import Fraction

import numpy as np
import pytest
import talib

from tarsel_plenko import indicators

from conftest import (HISTORIES, MAX_PERIOD, MAX_PERIOD_TEXT, ZERO_PERIOD_TEXT, error_text, invalid_parameters,
                      load_history, same_bits)

BARS = 800  # of a recorded history, for the definitions written out in Python


# ---- feeding ------------------------------------------------------------------

def over_closes(name, params, xs):
    """Values of a fresh indicator fed closes (None where it yields nothing)."""
    ind = indicators.Indicator(name, params)
    return [ind.update(0, x, x, x, x) for x in xs]


def over_series(name, params, xs):
    """A close-fed member over a bar-aligned series in which None is no bar at all."""
    ind = indicators.Indicator(name, params)
    return [None if x is None else ind.update(0, x, x, x, x) for x in xs]


def over_candles(name, params, bars, field=None):
    """bars: (open, high, low, close) tuples."""
    ind = indicators.Indicator(name, params)
    out = []
    for o, h, l, c in bars:
        v = ind.update(0, o, h, l, c, 1.0)
        out.append(v if v is None or field is None else ind.fields[field])
    return out


def candles(data, count=BARS):
    return [(float(data["open"][i]), float(data["high"][i]), float(data["low"][i]), float(data["close"][i]))
            for i in range(count)]


def flat(x):
    return (x, x, x, x)


@pytest.fixture(scope="module")
def orcl_bars():
    return candles(load_history("orcl-daily.csv"))


@pytest.fixture(scope="module")
def orcl_closes(orcl_bars):
    return [b[3] for b in orcl_bars]


def same_values(got, want):
    """Bar for bar: a value where a value is wanted, with the same bits."""
    assert [g is None for g in got] == [w is None for w in want], "a value arrives on a different bar"
    g = np.array([x for x in got if x is not None], dtype=float)
    w = np.array([x for x in want if x is not None], dtype=float)
    assert g.size > 0
    bad = np.flatnonzero(g.view(np.int64) != w.view(np.int64))
    assert bad.size == 0, f"first difference at value {bad[0]}: {g[bad[0]]!r} != {w[bad[0]]!r}"


# ---- the arithmetic written out ----------------------------------------------

def fma(a, b, c):
    """a·b + c rounded once."""
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def lift(f):
    """Applies a per-value function to a bar-aligned series, keeping the gaps."""
    return lambda xs: [None if x is None else f(x) for x in xs]


def ema(xs, n, fused=True):
    """Mean-seeded exponential average over the values present."""
    alpha = 2.0 / (n + 1.0)
    beta = 1.0 - alpha
    out, total, count, value = [], 0.0, 0, None
    for x in xs:
        if x is None:
            out.append(None)
            continue
        if value is None:
            total = total + x
            count += 1
            if count == n:
                value = total / n
            out.append(value)
            continue
        value = fma(alpha, x, beta * value) if fused else alpha * x + beta * value
        out.append(value)
    return out


# Whether window_sums zeroes a window without non-zero values; the residue
# tests switch it off to show that their fixtures leave residue.
EXACT_ZERO = {"on": True}


def window_sums(xs, n):
    """The simple-average core's carried sum of the last n values present
    (x + (sum − oldest), re-summed oldest first every 16·n values), exactly 0
    while no value in the window is non-zero; None until n are held."""
    exact = EXACT_ZERO["on"]
    out, ring, s, since = [], [], 0.0, 0
    for x in xs:
        if x is None:
            out.append(None)
            continue
        if len(ring) == n:
            s = x + (s - ring.pop(0))
        else:
            s = x + s
        ring.append(x)
        since += 1
        if since >= 16 * n:
            s = 0.0
            for v in ring:
                s += v
            since = 0
        out.append(None if len(ring) < n else (s if not exact or any(v != 0.0 for v in ring) else 0.0))
    return out


def sma(xs, n):
    return [None if s is None else s / n for s in window_sums(xs, n)]


def combine(f, *series):
    """f over bars where every series has a value."""
    return [None if any(v is None for v in vs) else f(*vs) for vs in zip(*series)]


def lagged(xs, k):
    """The value k bars back."""
    return [None] * k + list(xs[:-k]) if k else list(xs)


def windows(xs, n):
    """The last n values present, oldest first (None until n are held)."""
    out, ring = [], []
    for x in xs:
        if x is None:
            out.append(None)
            continue
        ring = (ring + [x])[-n:]
        out.append(list(ring) if len(ring) == n else None)
    return out


def relative_strength(changes, n, fused=True):
    """Wilder's RSI of a series of changes (None: no change on that bar)."""
    out, gains, losses, count, g, l = [], 0.0, 0.0, 0, None, None
    for ch in changes:
        if ch is None:
            out.append(None)
            continue
        gain = ch if ch > 0 else 0.0
        loss = -ch if -ch > 0 else 0.0
        if g is None:
            gains, losses, count = gains + gain, losses + loss, count + 1
            if count < n:
                out.append(None)
                continue
            g, l = gains / n, losses / n
        elif fused:
            g, l = fma(g, n - 1.0, gain) * (1.0 / n), fma(l, n - 1.0, loss) * (1.0 / n)
        else:
            g, l = (g * (n - 1.0) + gain) * (1.0 / n), (l * (n - 1.0) + loss) * (1.0 / n)
        out.append(50.0 if g + l == 0 else 100.0 * (g / (g + l)))
    return out


def changes(xs, m=1):
    return [None] * m + [x - old for old, x in zip(xs, xs[m:])]


def rsi(xs, n):
    return relative_strength(changes(xs), n)


def percent_change(x, old):
    return 0.0 if old == 0 else 100.0 * (x - old) / old


def stochastic_of(xs, k, flat_value):
    """100·(x − min)/(max − min) over the last k values present."""
    return [None if w is None else (flat_value if max(w) == min(w) else 100.0 * (w[-1] - min(w)) / (max(w) - min(w)))
            for w in windows(xs, k)]


def typical(bar):
    o, h, l, c = bar
    return (h + l + c) / 3.0


def midpoint(bar):
    return (bar[1] + bar[2]) * 0.5


def adaptive_constant(window):
    path = 0.0
    for a, b in zip(window, window[1:]):
        path = path + abs(b - a)
    er = 0.0 if path == 0 else min(abs(window[-1] - window[0]) / path, 1.0)
    t = er * (2.0 / 3.0 - 2.0 / 31.0) + 2.0 / 31.0
    return t * t


def cci_about(window, centre):
    if all(v == window[0] for v in window):
        return 0.0
    dev = 0.0
    for v in window:
        dev = dev + abs(v - centre)
    md = dev / len(window)
    return 0.0 if md == 0 else (window[-1] - centre) / (0.015 * md)


def cci(tps, n):
    out = []
    for w in windows(tps, n):
        if w is None:
            out.append(None)
            continue
        s = 0.0
        for v in w:
            s = s + v
        out.append(cci_about(w, s / n))
    return out


# ---- each member's definition, written out --------------------------------------

def chande(xs, n):
    """Carried gain and loss sums over n changes, each exactly 0 once its window holds no non-zero term."""
    out, ring, g, l = [None], [], 0.0, 0.0
    for prev, x in zip(xs, xs[1:]):
        up, down = x - prev, prev - x
        m = (up if up > 0 else 0.0, down if down > 0 else 0.0)
        if len(ring) == n:
            og, ol = ring.pop(0)
            g, l = (g - og) + m[0], (l - ol) + m[1]
        else:
            g, l = g + m[0], l + m[1]
        ring.append(m)
        g = g if any(a for a, _ in ring) else 0.0
        l = l if any(b for _, b in ring) else 0.0
        out.append(None if len(ring) < n else (0.0 if g + l == 0 else 100.0 * (g - l) / (g + l)))
    return out


def rsx(xs, n):
    alpha = 3.0 / (n + 2.0)
    keep = 1.0 - alpha
    states = [[0.0] * 6, [0.0] * 6]

    def cascade(v, s):
        for j in range(3):
            s[j] = alpha * v + keep * s[j]
            s[3 + j] = keep * s[3 + j] + alpha * s[j]
            v = 1.5 * s[j] - 0.5 * s[3 + j]
        return v

    out = [None]
    for k, (prev, x) in enumerate(zip(xs, xs[1:]), start=1):
        u, w = cascade(x - prev, states[0]), cascade(abs(x - prev), states[1])
        if k < n:
            out.append(None)
        elif not w > 0:
            out.append(50.0)
        else:
            out.append(min(max(((u / w) + 1.0) * 50.0, 0.0), 100.0))
    return out


def adaptive_rsi(xs, n):
    out, g, l = [None], 0.0, 0.0
    for i in range(1, len(xs)):
        ch = xs[i] - xs[i - 1]
        gain, loss = (ch if ch > 0 else 0.0), (-ch if -ch > 0 else 0.0)
        if i < n:
            g, l = g + gain, l + loss
            out.append(None)
            continue
        if i == n:
            g, l = (g + gain) / n, (l + loss) / n
        else:
            sc = adaptive_constant(xs[i - n:i + 1])
            g, l = g + sc * (gain - g), l + sc * (loss - l)
        out.append(50.0 if g + l == 0 else 100.0 * g / (g + l))
    return out


def anchored_rsi(xs):
    out, g, l = [None], 0.0, 0.0
    for prev, x in zip(xs, xs[1:]):
        if x > prev:
            g = g + (x - prev)
        if x < prev:
            l = l - (x - prev)
        out.append(100.0 - 100.0 / (1.0 + g / l) if l != 0 else (100.0 if g > 0 else 50.0))
    return out


def fisher(r):
    y = min(max((r - 50.0) / 50.0, -0.999), 0.999)
    return 0.5 * math.log((1.0 + y) / (1.0 - y))


def connors_rsi(xs, p1, p2, p3):
    streaks, s = [None], 0.0
    for prev, x in zip(xs, xs[1:]):
        s = max(s, 0.0) + 1.0 if x > prev else (min(s, 0.0) - 1.0 if x < prev else 0.0)
        streaks.append(s)
    ranks, returns = [None], []
    for prev, x in zip(xs, xs[1:]):
        if prev == 0:
            ranks.append(None)
            continue
        r = (x - prev) / prev
        returns = (returns + [r])[-p3:]
        ranks.append(100.0 * sum(v < r for v in returns) / p3 if len(returns) == p3 else None)
    streak_rsi = relative_strength(changes(streaks[1:]), p2)
    return combine(lambda a, b, c: (a + b + c) / 3.0, rsi(xs, p1), [None] + streak_rsi, ranks)


def fixed_alpha_ema(xs, n, alpha):
    out, total, count, value = [], 0.0, 0, None
    for x in xs:
        if x is None:
            out.append(None)
        elif value is None:
            total, count = total + x, count + 1
            value = total / n if count == n else None
            out.append(value)
        else:
            value = fma(alpha, x, (1.0 - alpha) * value)
            out.append(value)
    return out


def macd_lines(fast, slow, signal_of):
    m = combine(lambda a, b: a - b, fast, slow)
    sig = signal_of(m)
    return {"macd": combine(lambda a, b: a, m, sig), "signal": sig, "histogram": combine(lambda a, b: a - b, m, sig)}


def elder_impulse(xs, e, f, s, g):
    out, prev = [], None
    for v, h in zip(ema(xs, e), macd_lines(ema(xs, f), ema(xs, s), lambda m: ema(m, g))["histogram"]):
        now = None if v is None or h is None else (v, h)
        if now is None or prev is None:
            out.append(None)
        else:
            out.append(1.0 if v > prev[0] and h > prev[1] else (-1.0 if v < prev[0] and h < prev[1] else 0.0))
        prev = now
    return out


def pmo(xs, a, b):
    a1, a2 = 2.0 / a, 2.0 / b
    out, v1, v2 = [None], None, None
    for prev, x in zip(xs, xs[1:]):
        roc = 0.0 if prev == 0 else 100.0 * (x / prev - 1.0)
        if v1 is None:
            v1 = roc
            v2 = 10.0 * v1
        else:
            v1 = fma(a1, roc, (1.0 - a1) * v1)
            v2 = fma(a2, 10.0 * v1, (1.0 - a2) * v2)
        out.append(v2)
    return out


def trix(xs, n):
    e3 = ema(ema(ema(xs, n), n), n)
    return [None] + [None if p is None or e is None else (0.0 if p == 0 else 100.0 * (e - p) / p)
                     for p, e in zip(e3, e3[1:])]


def tsi(xs, r, s):
    m = changes(xs)
    num = ema(ema(m, r), s)
    den = ema(ema(lift(abs)(m), r), s)
    return combine(lambda a, b: 0.0 if b == 0 else 100.0 * a / b, num, den)


def stc(xs, fast, slow, c, f):
    def smoothed_stochastic(values):
        out, p = [], None
        for w in windows(values, c):
            if w is None:
                out.append(None)
                continue
            k = 100.0 * (w[-1] - min(w)) / (max(w) - min(w)) if max(w) > min(w) else 0.0
            p = k if p is None else p + f * (k - p)
            out.append(p)
        return out

    p2 = smoothed_stochastic(smoothed_stochastic(combine(lambda a, b: a - b, ema(xs, fast), ema(xs, slow))))
    return lift(lambda v: min(max(v, 0.0), 100.0))(p2)


def tii(xs, p, m):
    dev = combine(lambda x, a: x - a, xs, sma(xs, p))
    pos = window_sums(lift(lambda d: d if d > 0 else 0.0)(dev), m)
    neg = window_sums(lift(lambda d: -d if -d > 0 else 0.0)(dev), m)

    def ratio(a, b):
        return 50.0 if not a + b > 0 else min(max(100.0 * a / (a + b), 0.0), 100.0)

    return combine(ratio, pos, neg)


def kst(xs, rs, ss, g):
    parts = [sma(combine(percent_change, xs, lagged(xs, r)), s) for r, s in zip(rs, ss)]
    k = combine(lambda a, b, c, d: a + 2.0 * b + 3.0 * c + 4.0 * d, *parts)
    sig = sma(k, g)
    return {"kst": combine(lambda a, b: a, k, sig), "signal": sig}


def qqe(xs, n, s, factor):
    r = ema(rsi(xs, n), s)
    width = [None] + [None if a is None or b is None else abs(b - a) for a, b in zip(r, r[1:])]
    w = lift(lambda v: v * factor)(ema(ema(width, 2 * n - 1), 2 * n - 1))
    out, state = {"rsi_ma": [], "trailing_line": []}, None
    for i, wi in enumerate(w):
        if wi is None:
            out["rsi_ma"].append(None)
            out["trailing_line"].append(None)
            continue
        ri, rp = r[i], r[i - 1]
        if state is None:
            state = [ri - wi, ri + wi, 1.0]
        else:
            lo, hi, trend = state
            new_lo = max(ri - wi, lo) if ri > lo and rp > lo else ri - wi
            new_hi = min(ri + wi, hi) if ri < hi and rp < hi else ri + wi
            if rp <= hi and ri > hi:
                trend = 1.0
            elif rp >= lo and ri < lo:
                trend = -1.0
            state = [new_lo, new_hi, trend]
        out["rsi_ma"].append(ri)
        out["trailing_line"].append(state[0] if state[2] > 0 else state[1])
    return out


def trend_strength(xs, n):
    out = []
    for w in windows(xs, n):
        if w is None or all(v == w[0] for v in w):
            out.append(None if w is None else 0.0)
            continue
        s = 0.0
        for v in w:
            s = s + v
        mean, xm = s / n, (n - 1.0) / 2.0
        sxy = sxx = syy = 0.0
        for i, v in enumerate(w):
            dx, dy = float(i) - xm, v - mean
            sxy, sxx, syy = sxy + dx * dy, sxx + dx * dx, syy + dy * dy
        out.append(0.0 if not sxx * syy > 0 else min(sxy * sxy / (sxx * syy), 1.0))
    return out


def min_max_scaler(xs, n):
    return [None if w is None else (0.5 if max(w) == min(w) else (w[-1] - min(w)) / (max(w) - min(w)))
            for w in windows(xs, n)]


def adaptive_cci(tps, n):
    out, mean = [], None
    for i in range(len(tps)):
        if i < n - 1:
            out.append(None)
            continue
        if i == n - 1:
            s = 0.0
            for v in tps[:n]:
                s = s + v
            mean = s / n
            out.append(None)
            continue
        mean = mean + adaptive_constant(tps[i - n:i + 1]) * (tps[i] - mean)
        out.append(cci_about(tps[i - n + 1:i + 1], mean))
    return out


def true_ranges(bars):
    out = [bars[0][1] - bars[0][2]]
    for prev, (o, h, l, c) in zip(bars, bars[1:]):
        out.append(max(h - l, abs(h - prev[3]), abs(l - prev[3])))
    return out


def pgo(bars, n):
    closes = [b[3] for b in bars]
    out, last = [], None
    for c, a, r in zip(closes, sma(closes, n), ema(true_ranges(bars), n)):
        if a is not None and r is not None and r > 0:
            last = (c - a) / r
        out.append(None if a is None or r is None else last)
    return out


def rvi(bars, n):
    def weighted(values):
        return [None if w is None else (w[3] + 2.0 * w[2] + 2.0 * w[1] + w[0]) / 6.0 for w in windows(values, 4)]

    num = window_sums(weighted([c - o for o, h, l, c in bars]), n)
    den = window_sums(weighted([h - l for o, h, l, c in bars]), n)
    out, last = [], None
    for a, b in zip(num, den):
        if b is not None and b > 0:
            last = a / b
        out.append(None if b is None else last)
    return out


def smi(bars, q, r, s):
    hh = lift(max)(windows([b[1] for b in bars], q))
    ll = lift(min)(windows([b[2] for b in bars], q))
    rel = combine(lambda b, h, l: b[3] - (h + l) * 0.5, bars, hh, ll)
    span = combine(lambda h, l: h - l, hh, ll)
    return combine(lambda a, b: 0.0 if b == 0 else 100.0 * a / (0.5 * b), ema(ema(rel, r), s), ema(ema(span, r), s))


def range_position(bars, n, f):
    hh = lift(max)(windows([b[1] for b in bars], n))
    ll = lift(min)(windows([b[2] for b in bars], n))
    return combine(lambda b, h, l: f(b[3], h, l), bars, hh, ll)


def raw_stochastic(c, h, l):
    return 50.0 if h == l else 100.0 * (c - l) / (h - l)


def williams_r(c, h, l):
    return -50.0 if h == l else -100.0 * (h - c) / (h - l)


def wave_trend(bars, p, q, r):
    ap = [typical(b) for b in bars]
    esa = ema(ap, p)
    d = ema(combine(lambda a, e: abs(a - e), ap, esa), p)
    eps16 = 16.0 * np.finfo(float).eps
    ci = combine(lambda a, e, dv: 0.0 if dv <= max(abs(e), 1.0) * eps16 else (a - e) / (0.015 * dv), ap, esa, d)
    wt1 = ema(ci, q)
    wt2 = sma(wt1, r)
    return {"wt1": combine(lambda a, b: a, wt1, wt2), "wt2": wt2}


def intraday_momentum(bars, n):
    ups = window_sums([c - o if c > o else 0.0 for o, h, l, c in bars], n)
    downs = window_sums([0.0 if c > o else o - c for o, h, l, c in bars], n)
    return combine(lambda u, d: 50.0 if not u + d > 0 else 100.0 * u / (u + d), ups, downs)


def awesome(bars, fast, slow):
    m = [midpoint(b) for b in bars]
    return combine(lambda a, b: a - b, sma(m, fast), sma(m, slow))


def ultimate(bars, lengths):
    bp, tr = [None], [None]
    for prev, (o, h, l, c) in zip(bars, bars[1:]):
        floor = min(l, prev[3])
        bp.append(c - floor)
        tr.append(max(h, prev[3]) - floor)
    ratios = [combine(lambda b, t: 0.5 if not t > 0 else b / t, window_sums(bp, n), window_sums(tr, n))
              for n in lengths]
    return combine(lambda s, m, l: 100.0 * (4.0 * s + 2.0 * m + l) / 7.0, *ratios)


def closes_of(bars):
    return [b[3] for b in bars]


def ppo(c, f, s):
    return combine(lambda a, b: 0.0 if b == 0 else 100.0 * (a - b) / b, ema(c, f), ema(c, s))


# name, params, field (None: the value), definition over the candles
DEFINITIONS = [
    ("Mom", [10], None, lambda b: combine(lambda x, o: x - o, closes_of(b), lagged(closes_of(b), 10))),
    ("Roc", [10], None, lambda b: combine(percent_change, closes_of(b), lagged(closes_of(b), 10))),
    ("Rocp", [3], None, lambda b: combine(lambda x, o: 0.0 if o == 0 else (x - o) / o, closes_of(b),
                                          lagged(closes_of(b), 3))),
    ("Rocr", [1], None, lambda b: combine(lambda x, o: 0.0 if o == 0 else x / o, closes_of(b), lagged(closes_of(b), 1))),
    ("Rocr100", [7], None, lambda b: combine(lambda x, o: 0.0 if o == 0 else 100.0 * x / o, closes_of(b),
                                             lagged(closes_of(b), 7))),
    ("Cmo", [14], None, lambda b: chande(closes_of(b), 14)),
    ("Rsi", [14], None, lambda b: rsi(closes_of(b), 14)),
    ("Rsi", [1], None, lambda b: rsi(closes_of(b), 1)),
    ("Rsx", [14], None, lambda b: rsx(closes_of(b), 14)),
    ("Rmi", [14, 5], None, lambda b: relative_strength(changes(closes_of(b), 5), 14)),
    ("AdaptiveRsi", [14], None, lambda b: adaptive_rsi(closes_of(b), 14)),
    ("AnchoredRsi", [], None, lambda b: anchored_rsi(closes_of(b))),
    ("StochRsi", [14, 9], None, lambda b: stochastic_of(rsi(closes_of(b), 14), 9, 50.0)),
    ("FisherRsi", [9], None, lambda b: lift(fisher)(rsi(closes_of(b), 9))),
    ("ConnorsRsi", [3, 2, 100], None, lambda b: connors_rsi(closes_of(b), 3, 2, 100)),
    ("ConnorsRsi", [5, 4, 3], None, lambda b: connors_rsi(closes_of(b), 5, 4, 3)),
    ("DerivativeOscillator", [14, 5, 3, 9], None,
     lambda b: (lambda ds: combine(lambda x, a: x - a, ds, sma(ds, 9)))(ema(ema(rsi(closes_of(b), 14), 5), 3))),
    ("Apo", [12, 26], None, lambda b: combine(lambda f, s: f - s, ema(closes_of(b), 12), ema(closes_of(b), 26))),
    ("Ppo", [12, 26], None, lambda b: ppo(closes_of(b), 12, 26)),
    ("PpoHistogram", [5, 13, 4], None,
     lambda b: (lambda p: combine(lambda x, s: x - s, p, ema(p, 4)))(ppo(closes_of(b), 5, 13))),
    *[("MacdIndicator", [12, 26, 9], f,
       lambda b, f=f: macd_lines(ema(closes_of(b), 12), ema(closes_of(b), 26), lambda m: ema(m, 9))[f])
      for f in ("macd", "signal", "histogram")],
    ("MacdHistogram", [3, 10, 4], None,
     lambda b: macd_lines(ema(closes_of(b), 3), ema(closes_of(b), 10), lambda m: ema(m, 4))["histogram"]),
    *[("MacdFix", [9], f, lambda b, f=f: macd_lines(fixed_alpha_ema(closes_of(b), 12, 0.15),
                                                    fixed_alpha_ema(closes_of(b), 26, 0.075), lambda m: ema(m, 9))[f])
      for f in ("macd", "histogram")],
    *[("ZeroLagMacd", [12, 26, 9], f,
       lambda b, f=f: macd_lines(over_closes("Zlema", [12], closes_of(b)), over_closes("Zlema", [26], closes_of(b)),
                                 lambda m: over_series("Zlema", [9], m))[f]) for f in ("macd", "signal")],
    ("ElderImpulse", [13, 12, 26, 9], None, lambda b: elder_impulse(closes_of(b), 13, 12, 26, 9)),
    ("Pmo", [35, 20], None, lambda b: pmo(closes_of(b), 35, 20)),
    ("Trix", [15], None, lambda b: trix(closes_of(b), 15)),
    ("Tsi", [25, 13], None, lambda b: tsi(closes_of(b), 25, 13)),
    ("Stc", [23, 50, 10, 0.5], None, lambda b: stc(closes_of(b), 23, 50, 10, 0.5)),
    ("Tii", [20, 10], None, lambda b: tii(closes_of(b), 20, 10)),
    *[("Kst", [10, 15, 20, 30, 10, 10, 10, 15, 9], f,
       lambda b, f=f: kst(closes_of(b), (10, 15, 20, 30), (10, 10, 10, 15), 9)[f]) for f in ("kst", "signal")],
    *[("Qqe", [14, 5, 4.236], f, lambda b, f=f: qqe(closes_of(b), 14, 5, 4.236)[f]) for f in ("rsi_ma", "trailing_line")],
    ("Qqe", [5, 3, 1.0], "trailing_line", lambda b: qqe(closes_of(b), 5, 3, 1.0)["trailing_line"]),
    ("Coppock", [14, 11, 10], None,
     lambda b: over_series("Wma", [10], combine(lambda x, o1, o2: percent_change(x, o1) + percent_change(x, o2),
                                                closes_of(b), lagged(closes_of(b), 14), lagged(closes_of(b), 11)))),
    ("Dpo", [20], None, lambda b: combine(lambda o, a: o - a, lagged(closes_of(b), 11), sma(closes_of(b), 20))),
    ("Dpo", [3], None, lambda b: combine(lambda o, a: o - a, lagged(closes_of(b), 2), sma(closes_of(b), 3))),
    ("DisparityIndex", [14], None,
     lambda b: combine(lambda x, a: 0.0 if a == 0 else 100.0 * (x - a) / a, closes_of(b), sma(closes_of(b), 14))),
    ("TrendStrengthIndex", [14], None, lambda b: trend_strength(closes_of(b), 14)),
    ("RollingMinMaxScaler", [14], None, lambda b: min_max_scaler(closes_of(b), 14)),
    ("Cci", [20], None, lambda b: cci([typical(x) for x in b], 20)),
    ("AdaptiveCci", [20], None, lambda b: adaptive_cci([typical(x) for x in b], 20)),
    ("StochasticCci", [14], None, lambda b: stochastic_of(cci([typical(x) for x in b], 14), 14, 50.0)),
    ("Pgo", [14], None, lambda b: pgo(b, 14)),
    ("Rvi", [10], None, lambda b: rvi(b, 10)),
    ("Smi", [10, 3, 3], None, lambda b: smi(b, 10, 3, 3)),
    ("Qstick", [14], None, lambda b: sma([c - o for o, h, l, c in b], 14)),
    ("Inertia", [14, 20], None,
     lambda b: over_series("LinearRegression", [20], over_closes("RviVolatility", [14], closes_of(b)))),
    ("WilliamsR", [14], None, lambda b: range_position(b, 14, williams_r)),
    ("Stochastic", [14, 3], "k", lambda b: combine(lambda k, d: k, range_position(b, 14, raw_stochastic),
                                                   sma(range_position(b, 14, raw_stochastic), 3))),
    ("Stochastic", [14, 3], "d", lambda b: sma(range_position(b, 14, raw_stochastic), 3)),
    ("KasePermissionStochastic", [9, 3], "fast",
     lambda b: (lambda f: combine(lambda x, s: x, f, sma(f, 3)))(sma(range_position(b, 9, raw_stochastic), 3))),
    ("KasePermissionStochastic", [9, 3], "slow", lambda b: sma(sma(range_position(b, 9, raw_stochastic), 3), 3)),
    *[("WaveTrend", [10, 21, 4], f, lambda b, f=f: wave_trend(b, 10, 21, 4)[f]) for f in ("wt1", "wt2")],
    ("BalanceOfPower", [], None, lambda b: [0.0 if h == l else (c - o) / (h - l) for o, h, l, c in b]),
    ("IntradayMomentumIndex", [14], None, lambda b: intraday_momentum(b, 14)),
    ("AwesomeOscillator", [5, 34], None, lambda b: awesome(b, 5, 34)),
    ("AcceleratorOscillator", [5, 34, 5], None,
     lambda b: (lambda ao: combine(lambda x, s: x - s, ao, sma(ao, 5)))(awesome(b, 5, 34))),
    ("AwesomeOscillatorHistogram", [5, 34, 3], None,
     lambda b: (lambda ao: combine(lambda x, o: x - o, ao, lagged(ao, 3)))(awesome(b, 5, 34))),
    ("UltimateOscillator", [7, 14, 28], None, lambda b: ultimate(b, (7, 14, 28))),
    ("UltimateOscillator", [28, 7, 14], None, lambda b: ultimate(b, (28, 7, 14))),
]


@pytest.mark.parametrize("name, params, field, definition", DEFINITIONS,
                         ids=[f"{n}{p}{'.' + f if f else ''}" for n, p, f, _ in DEFINITIONS])
def test_member_equals_its_definition(orcl_bars, name, params, field, definition):
    same_values(over_candles(name, params, orcl_bars, field), definition(orcl_bars))


def test_the_definitions_tell_fused_from_separately_rounded_updates(orcl_closes):
    # The fixture is one where rounding the product first changes bits.
    assert relative_strength(changes(orcl_closes), 14, fused=False) != rsi(orcl_closes, 14)
    assert ema(orcl_closes, 12, fused=False) != ema(orcl_closes, 12)


# ---- hand-worked values and degenerate windows ----------------------------------

RISING = [float(x) for x in range(1, 40)]
FLAT = [7.25] * 40
FISHER_MAX = 0.5 * math.log((1 + 0.999) / (1 - 0.999))

CLOSE_CASES = [
    # name, params, closes, expected (None: no value)
    ("Rsi", [2], [1, 2, 1], [None, None, 50.0]),  # G = L = 0.5
    ("Rsi", [3], RISING[:6], [None] * 3 + [100.0] * 3),  # the ratio first: exactly 100
    ("Rsi", [3], FLAT[:5], [None] * 3 + [50.0] * 2),
    # changes over 2 bars: 3, 1 (seed G = 2, L = 0), then −1: G = 1, L = 0.5
    ("Rmi", [2, 2], [1, 2, 4, 3, 3], [None, None, None, 100.0, 100.0 * (1.0 / 1.5)]),
    ("Cmo", [2], [1, 2, 1, 1], [None, None, 0.0, -100.0]),
    ("Mom", [2], [5, 1, 2, 4], [None, None, -3.0, 3.0]),
    ("Roc", [1], [0, 5, 10], [None, 0.0, 100.0]),  # no infinity from a zero old close
    ("Rocp", [1], [0, 5, 10], [None, 0.0, 1.0]),
    ("Rocr", [1], [0, 5, 10], [None, 0.0, 2.0]),
    ("Rocr100", [1], [0, 5, 10], [None, 0.0, 200.0]),
    ("AnchoredRsi", [], [3, 3, 4, 2], [None, 50.0, 100.0, 100.0 - 100.0 / (1.0 + 1.0 / 2.0)]),
    ("FisherRsi", [3], RISING[:5], [None] * 3 + [FISHER_MAX] * 2),
    ("FisherRsi", [3], FLAT[:5], [None] * 3 + [0.0] * 2),
    ("StochRsi", [2, 3], FLAT[:6], [None] * 4 + [50.0] * 2),
    ("RollingMinMaxScaler", [3], [4, 4, 4, 1, 7], [None, None, 0.5, 0.0, 1.0]),
    # [3, 5, 7, 7]: Sxy = 7, Sxx = 5, Syy = 11; [5, 7, 7, 7]: 3, 5, 3
    ("TrendStrengthIndex", [4], [1, 3, 5, 7, 7, 7, 7], [None] * 3 + [1.0, 49.0 / 55.0, 0.6, 0.0]),
    # ((u/w) + 1)·50 of one-signed changes: 100 exactly; no change at all: 50
    ("Rsx", [3], RISING[:6], [None] * 3 + [100.0] * 3),
    ("Rsx", [3], FLAT[:6], [None] * 3 + [50.0] * 3),
    ("DynamicMomentumIndex", [14], FLAT[:33], [None] * 30 + [50.0] * 3),
    ("DynamicMomentumIndex", [14], RISING[:33], [None] * 30 + [100.0] * 3),
    ("Tii", [2, 2], FLAT[:5], [None] * 2 + [50.0] * 3),
    ("Trix", [2], [0, 0, 0, 0, 0, 1], [None] * 4 + [0.0, 0.0]),  # the previous triple average is 0
    ("Ppo", [1, 2], [0, 0, 3], [None, 0.0, 100.0 * (3.0 - 2.0) / 2.0]),
    ("DisparityIndex", [2], [0, 0, 4], [None, 0.0, 100.0]),
    # first change 100·(110/100 − 1) = 10 times 10 = 100, then smoothed by 2/a, 2/b
    ("Pmo", [4, 5], [100, 110], [None, 100.0]),
    ("Pmo", [4, 5], [0, 3, 3], [None, 0.0, 0.0]),  # a zero close gives a change of 0
]


@pytest.mark.parametrize("name, params, closes, expected", CLOSE_CASES,
                         ids=[f"{c[0]}{c[1]}-{i}" for i, c in enumerate(CLOSE_CASES)])
def test_hand_worked_closes(name, params, closes, expected):
    got = over_closes(name, params, [float(x) for x in closes])
    assert [g is None for g in got] == [e is None for e in expected]
    assert [g for g in got if g is not None] == pytest.approx([e for e in expected if e is not None], rel=1e-15,
                                                               abs=1e-15)


BODY_UP = (1.0, 2.5, 0.5, 2.0)
BODY_DOWN = (2.0, 2.5, 0.5, 1.0)

CANDLE_CASES = [
    ("WilliamsR", [2], [flat(3.0)] * 3, [None, -50.0, -50.0]),
    ("WilliamsR", [2], [flat(3.0), (3.0, 5.0, 1.0, 4.0)], [None, -25.0]),
    ("Stochastic", [2, 1], [flat(3.0)] * 3, [None, 50.0, 50.0]),
    ("KasePermissionStochastic", [2, 2], [flat(3.0)] * 5, [None] * 3 + [50.0] * 2),
    ("BalanceOfPower", [], [flat(3.0), BODY_UP, BODY_DOWN], [0.0, 0.5, -0.5]),
    ("IntradayMomentumIndex", [2], [flat(3.0)] * 3 + [BODY_UP, BODY_DOWN, BODY_UP],
     [None, 50.0, 50.0, 100.0, 50.0, 50.0]),
    # 100·(4·0.5 + 2·0.5 + 0.5)/7: every window without range reads 0.5
    ("UltimateOscillator", [1, 2, 3], [flat(3.0)] * 6, [None] * 3 + [50.0] * 3),
    ("Cci", [10], [flat(13.35)] * 12, [None] * 9 + [0.0] * 3),  # its mean is an ulp off 13.35
    ("AdaptiveCci", [10], [flat(13.35)] * 12, [None] * 10 + [0.0] * 2),
    ("StochasticCci", [3], [flat(13.35)] * 6, [None] * 4 + [50.0] * 2),
    ("Smi", [2, 1, 1], [flat(3.0)] * 3, [None, 0.0, 0.0]),
    ("Qstick", [2], [BODY_UP, BODY_DOWN, BODY_DOWN], [None, 0.0, -1.0]),
    # no true range yet: nothing; then (5 − SMA 4)/(EMA of 0, 0, 2 = 4/3)
    ("Pgo", [2], [flat(3.0)] * 3 + [(3.0, 5.0, 3.0, 5.0)], [None, None, None, 0.75]),
    # weights 1, 2, 2, 1 over bodies and ranges (1, 2) then (1, 1); once no
    # range is left in reach, the last value is repeated
    ("Rvi", [1], [flat(3.0)] * 5 + [BODY_UP, (1.0, 2.0, 1.0, 2.0)] + [flat(2.0)] * 5,
     [None] * 5 + [0.5, 3.0 / 5.0, 4.0 / 6.0, 3.0 / 4.0, 1.0, 1.0, 1.0]),
    ("Inertia", [1, 3], [flat(3.0), BODY_UP, BODY_DOWN, BODY_UP], [None, None, 50.0, 50.0]),
    ("AcceleratorOscillator", [3, 2, 1], [flat(1.0), flat(2.0), flat(3.0), flat(5.0)], [None, None, 0.0, 0.0]),
]


@pytest.mark.parametrize("name, params, bars, expected", CANDLE_CASES,
                         ids=[f"{c[0]}{c[1]}-{i}" for i, c in enumerate(CANDLE_CASES)])
def test_hand_worked_candles(name, params, bars, expected):
    got = over_candles(name, params, bars)
    assert [g is None for g in got] == [e is None for e in expected]
    assert [g for g in got if g is not None] == pytest.approx([e for e in expected if e is not None], rel=1e-15,
                                                               abs=1e-15)


# ---- windowed sums keep no residue ------------------------------------------------

def bodies(*sizes):
    """Candles opening at 0 and closing at each size (body = range = size)."""
    return [(0.0, s, 0.0, s) if s >= 0 else (0.0, 0.0, s, s) for s in sizes]


def ranges(*sizes):
    """Candles closing where they open, with the given high above it."""
    return [(0.0, s, 0.0, 0.0) for s in sizes]


def mids(*values):
    return [(0.0, 2.0 * v, 0.0, v) for v in values]


TENTHS = (0.1, 0.2, 0.3)

# Carried sums of 0.1, 0.2, 0.3 keep 1.1e-16 once the three have left the window;
# each fixture is checked to leave residue in the carried sums it exercises.
RESIDUE_CASES = [
    ("IntradayMomentumIndex", [3], bodies(*TENTHS, 0, 0, 0, 0), lambda b: intraday_momentum(b, 3)),
    ("UltimateOscillator", [1, 2, 3], [flat(0.0)] + ranges(*TENTHS, 0, 0, 0, 0),
     lambda b: ultimate(b, (1, 2, 3))),
    ("Rvi", [2], [flat(0.0), (0.7, 1.1, 0.0, 0.4), (0.7, 1.0, 0.0, 0.1), (0.2, 1.0, -0.2, 0.8)] + [flat(0.0)] * 8,
     lambda b: rvi(b, 2)),
    ("Qstick", [3], bodies(*TENTHS, 0, 0, 0), lambda b: sma([c - o for o, h, l, c in b], 3)),
    ("DisparityIndex", [3], [flat(x) for x in (*TENTHS, 0, 0, 0)],
     lambda b: combine(lambda x, a: 0.0 if a == 0 else 100.0 * (x - a) / a, closes_of(b), sma(closes_of(b), 3))),
    ("Dpo", [4], [flat(x) for x in (*TENTHS, 0, 0, 0, 0, 0)],
     lambda b: combine(lambda o, a: o - a, lagged(closes_of(b), 3), sma(closes_of(b), 4))),
    ("AwesomeOscillator", [2, 3], mids(*TENTHS, 0, 0, 0, 0), lambda b: awesome(b, 2, 3)),
    ("Tii", [2, 3], [flat(x) for x in (0.0, 0.1, 0.2, 0.7, 1.3, 1.3, 1.3, 1.3, 1.3, 1.3)],
     lambda b: tii(closes_of(b), 2, 3)),
]


@pytest.mark.parametrize("name, params, bars, definition", RESIDUE_CASES, ids=[c[0] for c in RESIDUE_CASES])
def test_windowed_sums_are_exactly_zero_without_non_zero_terms(name, params, bars, definition):
    exact = definition(bars)
    EXACT_ZERO["on"] = False
    try:
        carried = definition(bars)
    finally:
        EXACT_ZERO["on"] = True
    assert carried != exact, "the fixture leaves no residue"
    same_values(over_candles(name, params, bars), exact)


# ---- Qqe's ratchet, ConnorsRsi's missing returns, the dynamic length -------------

def test_qqe_band_equal_to_r_restarts_at_r_minus_w():
    # RSI(1) smoothed over 1 is 100, 50 or 0 and w = |Δ rsi_ma|: bar 3 sets the
    # bands 0 and 100; bar 4 has r = 0 = the long band, which fails the strict
    # test, so the band restarts at r − w = −50 (a non-strict test keeps 0).
    ind = indicators.Indicator("Qqe", [1, 1, 1.0])
    got = [(ind.update(0, c, c, c, c), ind.fields) for c in (1.0, 2.0, 2.0, 1.0)]
    assert [v for v, _ in got] == [None, None, 50.0, 0.0]
    assert [f["trailing_line"] for _, f in got[2:]] == [0.0, -50.0]


@pytest.mark.parametrize("factor", [0.5, 1.0, 2.0])
def test_qqe_ratchet_follows_its_definition_through_ties(factor):
    rng = np.random.default_rng(7)
    closes = list(100.0 + np.cumsum(rng.choice([-1.0, 0.0, 1.0], 400)))
    want = qqe(closes, 1, 1, factor)
    r = want["rsi_ma"]
    # bars where r' or r sits exactly on a band of the bar before
    ties = sum(1 for i in range(1, len(r)) if r[i] is not None and r[i - 1] is not None
               and (r[i] in (r[i - 1] - abs(r[i] - r[i - 1]) * factor, r[i - 1] + abs(r[i] - r[i - 1]) * factor)
                    or want["trailing_line"][i - 1] in (r[i], r[i - 1])))
    assert ties > 20
    for field in ("rsi_ma", "trailing_line"):
        same_values(over_candles("Qqe", [1, 1, factor], [flat(c) for c in closes], field), want[field])


def test_connors_rsi_has_no_rank_after_a_zero_close(orcl_closes):
    closes = orcl_closes[:200]
    closes[120] = 0.0
    got = over_closes("ConnorsRsi", [3, 2, 5], closes)
    assert got[120] is not None and got[121] is None and got[122] is not None
    same_values(got, connors_rsi(closes, 3, 2, 5))


def dynamic_momentum(xs, n):
    sigma = [None] * 4 + [float(np.std(xs[i - 4:i + 1])) for i in range(4, len(xs))]
    average = sma(sigma, 10)
    out, lengths = [], []
    for i in range(len(xs)):
        if i < 30:
            out.append(None)
            continue
        ratio = 1.0 if average[i] <= 0 else sigma[i] / average[i]
        length = 30.0 if ratio == 0 else min(max(n / ratio, 5.0), 30.0)
        length = int(math.floor(length + 0.5))
        lengths.append(length)
        moves = [xs[j] - xs[j - 1] for j in range(i - length + 1, i + 1)]
        up, down = sum(m for m in moves if m > 0), -sum(m for m in moves if m < 0)
        out.append(50.0 if up + down == 0 else 100.0 * up / (up + down))
    return out, lengths


def test_dynamic_momentum_index_length_follows_the_volatility_ratio(orcl_closes):
    want, lengths = dynamic_momentum(orcl_closes, 14)
    assert len(set(lengths)) > 10 and min(lengths) == 5 and max(lengths) == 30
    got = over_closes("DynamicMomentumIndex", [14], orcl_closes)
    assert [g is None for g in got] == [w is None for w in want]
    assert [g for g in got if g is not None] == pytest.approx([w for w in want if w is not None], rel=1e-12)


def steps(start, *runs):
    """Closes from `start` moving by each (change, count) run."""
    out = [start]
    for change, count in runs:
        for _ in range(count):
            out.append(out[-1] + change)
    return out


@pytest.mark.parametrize(
    "closes, n, want",
    [
        # the last 14 closes equal: all ten σ are 0, σ/a counts as 1 and L = n = 20,
        # which reaches the five rises but none of the falls before them
        (steps(50.0, (-1.0, 15), (1.0, 6), (0.0, 15)), 20, 100.0),
        # five equal closes after moves: σ = 0 < a, n/(σ/a) = +∞ clamps to 30:
        # 10 rises and 14 falls among the last 30 changes
        (steps(50.0, (-1.0, 16), (1.0, 10), (0.0, 6)), 14, 100.0 * 10.0 / 24.0),
        # flat throughout: 50
        ([7.25] * 31, 14, 50.0),
    ],
)
def test_dynamic_momentum_index_degenerate_ratios(closes, n, want):
    assert over_closes("DynamicMomentumIndex", [n], closes)[-1] == pytest.approx(want, rel=1e-15)


# ---- warm-ups ---------------------------------------------------------------------

WARMUPS = [
    ("Mom", [10], 11), ("Roc", [1], 2), ("Rocp", [10], 11), ("Rocr", [10], 11), ("Rocr100", [10], 11),
    ("Cmo", [14], 15), ("Rsi", [14], 15), ("Rsx", [14], 15), ("Rmi", [14, 5], 19), ("Rmi", [3, 1], 4),
    ("AdaptiveRsi", [14], 15), ("AnchoredRsi", [], 2), ("StochRsi", [14, 9], 23), ("FisherRsi", [9], 10),
    ("ConnorsRsi", [3, 2, 100], 101), ("ConnorsRsi", [3, 9, 4], 11), ("ConnorsRsi", [12, 2, 4], 13),
    ("DerivativeOscillator", [14, 5, 3, 9], 29), ("DynamicMomentumIndex", [3], 31), ("Apo", [12, 26], 26),
    ("Ppo", [3, 10], 10), ("PpoHistogram", [12, 26, 9], 34), ("MacdIndicator", [12, 26, 9], 34),
    ("MacdFix", [9], 34), ("MacdFix", [1], 26), ("MacdHistogram", [3, 10, 4], 13), ("ZeroLagMacd", [12, 26, 9], 50),
    ("ZeroLagMacd", [2, 3, 1], 4), ("ElderImpulse", [13, 12, 26, 9], 35), ("ElderImpulse", [40, 12, 26, 9], 41),
    ("Pmo", [35, 20], 2), ("Trix", [15], 44), ("Tsi", [25, 13], 38), ("Stc", [23, 50, 10, 0.5], 68),
    ("Tii", [60, 30], 89), ("Kst", [10, 15, 20, 30, 10, 10, 10, 15, 9], 53), ("Kst", [40, 1, 1, 1, 2, 1, 1, 1, 1], 42),
    ("Qqe", [14, 5, 4.236], 72), ("Qqe", [1, 1, 1.0], 3), ("Coppock", [14, 11, 10], 24), ("Dpo", [20], 20),
    ("Dpo", [3], 3), ("Dpo", [1], 2), ("DisparityIndex", [14], 14), ("TrendStrengthIndex", [14], 14),
    ("RollingMinMaxScaler", [14], 14), ("Cci", [20], 20), ("AdaptiveCci", [20], 21), ("StochasticCci", [14], 27),
    ("Pgo", [14], 14), ("Rvi", [10], 13), ("Smi", [10, 3, 3], 14), ("Qstick", [14], 14),
    ("Inertia", [14, 20], 46), ("Inertia", [1, 20], 20), ("WilliamsR", [14], 14), ("Stochastic", [14, 3], 16),
    ("KasePermissionStochastic", [9, 3], 13), ("WaveTrend", [10, 21, 4], 42), ("BalanceOfPower", [], 1),
    ("IntradayMomentumIndex", [14], 14), ("AwesomeOscillator", [5, 34], 34), ("AcceleratorOscillator", [5, 34, 5], 38),
    ("AcceleratorOscillator", [34, 5, 5], 38), ("AwesomeOscillatorHistogram", [5, 34, 1], 35),
    ("UltimateOscillator", [7, 14, 28], 29), ("UltimateOscillator", [28, 7, 14], 29),
]


@pytest.mark.parametrize("name, params, warmup", WARMUPS, ids=[f"{n}{p}" for n, p, _ in WARMUPS])
def test_first_value_arrives_at_the_warmup(orcl_bars, name, params, warmup):
    assert indicators.Indicator(name, params).warmup_period == warmup
    got = over_candles(name, params, orcl_bars[:200])
    assert next(i for i, v in enumerate(got) if v is not None) + 1 == warmup


def test_every_member_has_a_warmup_case():
    momentum = {n for n in indicators.names() if indicators.describe(n)["family"] == "momentum"
                and indicators.describe(n)["name"] == n}
    assert len(momentum) == 54
    assert momentum == {n for n, _, _ in WARMUPS}


# ---- constructor checks ---------------------------------------------------------

def bad(name, text):
    return invalid_parameters(name, f"invalid period: {text}")


def too_long(name):
    return invalid_parameters(name, MAX_PERIOD_TEXT)


MOMENTUM = sorted(n for n in indicators.names()
                  if indicators.describe(n)["family"] == "momentum" and indicators.describe(n)["name"] == n)

# Every window length takes the MAX_PERIOD bound, also those of Rmi, Pmo,
# StochRsi, FisherRsi, ConnorsRsi, UltimateOscillator and
# AwesomeOscillatorHistogram; it comes before the member's own checks.
LENGTH_BOUNDS = [(name, i) for name in MOMENTUM for i, kind in enumerate(indicators.describe(name)["params"])
                 if kind == "usize"]


@pytest.mark.parametrize("name, index", LENGTH_BOUNDS, ids=[f"{n}#{i}" for n, i in LENGTH_BOUNDS])
def test_every_length_is_bounded(name, index):
    params = list(indicators.describe(name)["typical_params"])
    params[index] = MAX_PERIOD + 1
    assert error_text(name, params) == too_long(name)


FAST_SLOW = "fast period must be strictly less than slow period"

ERRORS = [
    ("Apo", [26, 12], bad("Apo", "APO fast period must be strictly less than slow")),
    ("Apo", [12, 12], bad("Apo", "APO fast period must be strictly less than slow")),
    ("Ppo", [12, 12], bad("Ppo", "PPO fast period must be < slow period")),
    ("PpoHistogram", [26, 12, 9], bad("PpoHistogram", "PPO fast period must be < slow period")),
    ("MacdIndicator", [26, 12, 9], bad("MacdIndicator", FAST_SLOW)),
    ("MacdIndicator", [12, 12, 9], bad("MacdIndicator", FAST_SLOW)),
    ("Macd", [26, 12, 9], bad("MacdIndicator", FAST_SLOW)),  # the alias reports its target
    ("MacdIndicator", [26, 12, MAX_PERIOD + 1], too_long("MacdIndicator")),  # lengths first
    ("MacdHistogram", [26, 12, 9], bad("MacdHistogram", FAST_SLOW)),
    ("ElderImpulse", [13, 26, 12, 9], bad("ElderImpulse", FAST_SLOW)),
    ("ZeroLagMacd", [26, 12, 9], bad("ZeroLagMacd", "ZeroLagMACD fast period must be strictly less than slow")),
    ("Stc", [50, 23, 10, 0.5], bad("Stc", "STC fast period must be strictly less than slow")),
    ("Stc", [50, 23, 10, 0.0], bad("Stc", "STC fast period must be strictly less than slow")),
    *[("Stc", [23, 50, 10, f], bad("Stc", "STC factor must be a finite value in (0, 1]")) for f in (0.0, -0.5, 1.5)],
    ("Pmo", [1, 20], bad("Pmo", "PMO smoothing periods must be >= 2")),
    ("Pmo", [35, 1], bad("Pmo", "PMO smoothing periods must be >= 2")),
    ("Pmo", [1, MAX_PERIOD + 1], too_long("Pmo")),
    *[("Qqe", [14, 5, f], bad("Qqe", "QQE factor must be a finite positive value")) for f in (0.0, -4.236)],
    ("AwesomeOscillator", [34, 5], bad("AwesomeOscillator", "AO fast period must be strictly less than slow")),
    ("AwesomeOscillatorHistogram", [5, 5, 1],
     bad("AwesomeOscillatorHistogram", "AwesomeOscillatorHistogram fast must be strictly less than slow")),
    ("AdaptiveCci", [1], bad("AdaptiveCci", "adaptive CCI needs period >= 2")),
    ("TrendStrengthIndex", [1], bad("TrendStrengthIndex", "period must be >= 2 for a regression")),
    ("RollingMinMaxScaler", [1], bad("RollingMinMaxScaler", "min-max scaler needs period >= 2")),
    ("Inertia", [14, 1], bad("Inertia", "linear regression needs period >= 2")),
    ("Inertia", [MAX_PERIOD + 1, 1], too_long("Inertia")),
    ("Rsi", [2.5], invalid_parameters("Rsi", "parameter #0 must be a positive integer, got 2.5")),
    ("Kst", [10, 15, 20, 30, 10, 10, 10, 15], invalid_parameters("Kst", "missing parameter #8")),
    ("Qqe", [14, 5, math.inf], invalid_parameters("Qqe", "parameter #2 must be finite")),
]


@pytest.mark.parametrize("name, params, text", ERRORS, ids=[f"{n}{p}" for n, p, _ in ERRORS])
def test_constructor_error_texts(name, params, text):
    assert error_text(name, params) == text


@pytest.mark.parametrize(
    "name, params",
    [("Rsi", [MAX_PERIOD]), ("AcceleratorOscillator", [34, 5, 5]), ("Inertia", [1, 2]), ("Stc", [23, 50, 10, 1.0]),
     ("Pmo", [2, 2]), ("Qqe", [14, 5, 1e-300]), ("UltimateOscillator", [28, 14, 7]), ("Ppo", [1, 2]),
     ("Kst", [10, 15, 20, 30, 10, 10, 10, MAX_PERIOD, 9]), ("ConnorsRsi", [MAX_PERIOD, MAX_PERIOD, MAX_PERIOD])],
)
def test_boundary_parameters_are_accepted(name, params):
    assert indicators.Indicator(name, params).warmup_period >= 1


def test_macd_is_the_same_indicator_as_macd_indicator(orcl_bars):
    for field in ("macd", "signal", "histogram"):
        same_values(over_candles("Macd", [5, 13, 4], orcl_bars, field),
                    over_candles("MacdIndicator", [5, 13, 4], orcl_bars, field))


# Pairs whose fast length must stay below the slow one.
ORDERED = {"Apo": (0, 1), "Ppo": (0, 1), "PpoHistogram": (0, 1), "MacdIndicator": (0, 1), "MacdHistogram": (0, 1),
           "ZeroLagMacd": (0, 1), "ElderImpulse": (1, 2), "Stc": (0, 1), "AwesomeOscillator": (0, 1),
           "AwesomeOscillatorHistogram": (0, 1)}


def test_the_longest_windows_allocate_nothing_up_front():
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    keep = []
    for name in MOMENTUM:
        d = indicators.describe(name)
        params = [MAX_PERIOD if kind == "usize" else p for kind, p in zip(d["params"], d["typical_params"])]
        if name in ORDERED:
            params[ORDERED[name][0]] = MAX_PERIOD - 1
        ind = indicators.Indicator(name, params)
        for c in (1.0, 2.0, 3.0):
            assert ind.update(0, c, c, c, c, 1.0) is None or name in ("AnchoredRsi", "BalanceOfPower", "Pmo")
        keep.append(ind)
    assert len(keep) == 54
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before < 64 * 1024  # KiB


# ---- agreement with TA-Lib on the recorded histories -----------------------------

def runs_since(flags):
    """For each bar, how many bars ago a flag was last raised (a large number if never)."""
    out, last = np.empty(len(flags), dtype=np.int64), -10**9
    for i, f in enumerate(flags):
        last = i if f else last
        out[i] = i - last
    return out


def rolling(values, n, f):
    """f over each window of n values (f takes an array of windows and an axis), placed at its last bar."""
    out = np.full(len(values), np.nan)
    out[n - 1:] = f(np.lib.stride_tricks.sliding_window_view(values, n), axis=1)
    return out


def flat_range(d, n):
    return rolling(d["high"], n, np.max) == rolling(d["low"], n, np.min)


def flat_typical(d, n):
    """Typical prices equal to within 1e-12: TA-Lib forms them with other
    roundings, so an ulp apart here can be equal there (and read 0)."""
    tp = (d["high"] + d["low"] + d["close"]) / 3.0
    spread = rolling(tp, n, np.max) - rolling(tp, n, np.min)
    return spread <= 1e-12 * rolling(np.abs(tp), n, np.max)


def flat_from_start(d):
    return np.cumsum(np.abs(np.diff(d["close"], prepend=d["close"][0]))) == 0


def flat_rsi_window(d, p, k):
    r = talib.RSI(d["close"], p)
    top = rolling(r, k, np.max)
    return (top - rolling(r, k, np.min)) <= 1e-12 * top


def ultosc_zero_range(d, lengths):
    prev = np.concatenate([[np.nan], d["close"][:-1]])
    tr = np.fmax(d["high"], prev) - np.fmin(d["low"], prev)
    return np.any([rolling(tr, n, np.sum) == 0 for n in lengths], axis=0)


@functools.lru_cache(maxsize=None)
def history_of(name):
    return load_history(name)


def price_scale(d):
    return float(np.median(np.abs(d["close"])))


def ema_of(values, n, start):
    """TA-Lib's EMA of values[start:], placed back on the bars."""
    out = np.full(len(values), np.nan)
    out[start:] = talib.EMA(np.ascontiguousarray(values[start:]), n)
    return out


def sma_of(values, n, start):
    out = np.full(len(values), np.nan)
    out[start:] = talib.SMA(np.ascontiguousarray(values[start:]), n)
    return out


def macd_by_emas(c, f, s, g):
    m = talib.EMA(c, f) - talib.EMA(c, s)
    return m, ema_of(m, g, s - 1)


def awesome_by_smas(d, f, s):
    m = (d["high"] + d["low"]) * 0.5
    return talib.SMA(m, f) - talib.SMA(m, s)


# name, params, field, peer(d) -> values, scale(d), first bar compared (0-based, None: our first value), mask(d)
HUNDRED = (lambda d: 100.0)
ONE = (lambda d: 1.0)
PEERS = [
    *[("Mom", [n], None, lambda d, n=n: talib.MOM(d["close"], n), price_scale, None, None) for n in (1, 10)],
    *[("Roc", [n], None, lambda d, n=n: talib.ROC(d["close"], n), ONE, None, None) for n in (1, 10)],
    ("Rocp", [10], None, lambda d: talib.ROCP(d["close"], 10), ONE, None, None),
    ("Rocr", [10], None, lambda d: talib.ROCR(d["close"], 10), ONE, None, None),
    ("Rocr100", [10], None, lambda d: talib.ROCR100(d["close"], 10), ONE, None, None),
    *[("Rsi", [n], None, lambda d, n=n: talib.RSI(d["close"], n), HUNDRED, None, flat_from_start) for n in (2, 14)],
    ("Trix", [15], None, lambda d: talib.TRIX(d["close"], 15), ONE, None, None),
    *[("WilliamsR", [n], None, lambda d, n=n: talib.WILLR(d["high"], d["low"], d["close"], n), HUNDRED, None,
       lambda d, n=n: flat_range(d, n)) for n in (2, 14)],
    *[("Cci", [n], None, lambda d, n=n: talib.CCI(d["high"], d["low"], d["close"], n), HUNDRED, None,
       lambda d, n=n: flat_typical(d, n)) for n in (2, 20)],
    ("BalanceOfPower", [], None, lambda d: talib.BOP(d["open"], d["high"], d["low"], d["close"]), ONE, None, None),
    *[("IntradayMomentumIndex", [n], None, lambda d, n=n: talib.IMI(d["open"], d["close"], n), HUNDRED, None, None)
      for n in (2, 14)],
    ("Apo", [12, 26], None, lambda d: talib.APO(d["close"], 12, 26, 1), price_scale, None, None),
    ("Ppo", [12, 26], None, lambda d: talib.PPO(d["close"], 12, 26, 1), ONE, None, None),
    ("StochRsi", [14, 14], None, lambda d: talib.STOCHRSI(d["close"], 14, fastk_period=14, fastd_period=1,
                                                            fastd_matype=0)[0], HUNDRED, None,
     lambda d: flat_rsi_window(d, 14, 14)),
    *[("Stochastic", [14, 3], f, lambda d, i=i: talib.STOCHF(d["high"], d["low"], d["close"], 14, 3, 0)[i],
       HUNDRED, None, lambda d: runs_since(flat_range(d, 14)) < 3) for i, f in enumerate(("k", "d"))],
    *[("KasePermissionStochastic", [9, 3], f,
       lambda d, i=i: talib.STOCH(d["high"], d["low"], d["close"], 9, 3, 0, 3, 0)[i], HUNDRED, None,
       lambda d, lag=lag: runs_since(flat_range(d, 9)) < lag) for i, f, lag in ((0, "fast", 3), (1, "slow", 5))],
    ("UltimateOscillator", [7, 14, 28], None, lambda d: talib.ULTOSC(d["high"], d["low"], d["close"], 7, 14, 28),
     HUNDRED, None, lambda d: ultosc_zero_range(d, (7, 14, 28))),
    # TA-Lib's MACD seeds its averages differently; compared once that has decayed
    *[("MacdIndicator", [12, 26, 9], f, lambda d, i=i: talib.MACD(d["close"], 12, 26, 9)[i], price_scale,
       26 + 9 - 2 + 15 * 12, None) for i, f in enumerate(("macd", "signal", "histogram"))],
    ("MacdHistogram", [12, 26, 9], None, lambda d: talib.MACD(d["close"], 12, 26, 9)[2], price_scale,
     26 + 9 - 2 + 15 * 12, None),
    *[("MacdFix", [9], f, lambda d, i=i: talib.MACDFIX(d["close"], 9)[i], price_scale, 26 + 9 - 2 + 15 * 12, None)
      for i, f in enumerate(("macd", "signal", "histogram"))],
    # and from the first value against compositions of TA-Lib's EMA and SMA
    ("MacdIndicator", [12, 26, 9], "signal", lambda d: macd_by_emas(d["close"], 12, 26, 9)[1], price_scale, None,
     None),
    ("MacdHistogram", [5, 13, 4], None, lambda d: np.subtract(*macd_by_emas(d["close"], 5, 13, 4)), price_scale,
     None, None),
    ("PpoHistogram", [12, 26, 9], None,
     lambda d: (lambda p: p - ema_of(p, 9, 25))(talib.PPO(d["close"], 12, 26, 1)), ONE, None, None),
    ("AwesomeOscillator", [5, 34], None, lambda d: awesome_by_smas(d, 5, 34), price_scale, None, None),
    ("AcceleratorOscillator", [5, 34, 5], None,
     lambda d: (lambda ao: ao - sma_of(ao, 5, 33))(awesome_by_smas(d, 5, 34)), price_scale, None, None),
    ("Qstick", [14], None, lambda d: talib.SMA(d["close"] - d["open"], 14), price_scale, None, None),
    ("DisparityIndex", [14], None,
     lambda d: (lambda a: 100.0 * (d["close"] - a) / a)(talib.SMA(d["close"], 14)), ONE, None, None),
    ("Dpo", [20], None, lambda d: np.concatenate([[np.nan] * 11, d["close"][:-11]]) - talib.SMA(d["close"], 20),
     price_scale, None, None),
]


# The monthly history (156 bars) is too short for the comparisons that wait for
# TA-Lib's MACD seeding to decay (213 bars).
PEER_RUNS = [(h, *p) for p in PEERS for h in HISTORIES if p[5] is None or h != "btcusd-monthly.csv"]


@pytest.mark.parametrize("history, name, params, field, peer, scale, start, mask", PEER_RUNS,
                         ids=[f"{r[1]}{r[2]}{'.' + r[3] if r[3] else ''}-{r[0].split('-')[0]}" for r in PEER_RUNS])
def test_agrees_with_talib(history, name, params, field, peer, scale, start, mask):
    d = history_of(history)
    ours = indicators.compute(name, params, d)
    theirs = np.asarray(peer(d), dtype=float)
    warmup = indicators.Indicator(name, params).warmup_period
    has = ours["has_value"]
    assert not has[: warmup - 1].any() and has[warmup - 1:].all()
    assert not np.isnan(theirs[warmup - 1]) and np.isnan(theirs[: warmup - 1]).all(), "not TA-Lib's first bar"
    first = warmup - 1 if start is None else start
    keep = np.zeros(len(has), dtype=bool)
    keep[first:] = True
    if mask is not None:
        keep &= ~mask(d)
    assert keep.sum() > len(has) // 3
    got = ours["value" if field is None else field][keep]
    want = theirs[keep]
    assert np.all(np.abs(got - want) <= 1e-9 * np.abs(want) + 1e-9 * scale(d))


def newest_extreme(values, larger):
    """A scan from the oldest to the newest in which a later equal value wins."""
    best = values[0]
    for v in values[1:]:
        if (v >= best) if larger else (v <= best):
            best = v
    return best


def test_window_extremes_let_the_newest_of_equal_values_win():
    # Highs and lows among −0, +0 and ±1: ties everywhere, and which zero holds
    # the extreme shows in the sign of HH − close.
    rng = np.random.default_rng(11)
    bars = []
    for _ in range(400):
        a, b = rng.choice([-1.0, -0.0, 0.0, 1.0], 2)
        high, low = (a, b) if a >= b else (b, a)
        bars.append((low, high, low, rng.choice([high, low])))
    for n in (1, 2, 5):
        hh = [None if w is None else newest_extreme(w, True) for w in windows([b[1] for b in bars], n)]
        ll = [None if w is None else newest_extreme(w, False) for w in windows([b[2] for b in bars], n)]
        same_values(over_candles("WilliamsR", [n], bars), combine(lambda b, h, l: williams_r(b[3], h, l), bars, hh, ll))
        same_values(over_candles("RollingMinMaxScaler", [max(n, 2)], [flat(b[1]) for b in bars]),
                    [None if w is None else (0.5 if max(w) == min(w) else
                                             (w[-1] - newest_extreme(w, False)) /
                                             (newest_extreme(w, True) - newest_extreme(w, False)))
                     for w in windows([b[1] for b in bars], max(n, 2))])
