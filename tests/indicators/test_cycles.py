"""The cycles family: every recursive filter and oscillator against a plain
Python transcription of its definition (sequential float arithmetic through
the same `math` functions gives the same bits, so the comparison is exact),
the Hilbert cycle engine and its members likewise, independent checks on
synthetic cycles (a sine of known period, a line, a flat series), hand-worked
windows, and every constructor check's text.

No peer is asserted: TA-Lib's HT_* and MAMA start the Hilbert engine
differently (zero history, a later first value, an unclamped band factor)."""

import math

import numpy as np
import pytest

from tarsel_plenko import indicators

from conftest import MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, load_history, same_bits

TWO_PI = 6.283185307179586
FOUR_PI = 12.566370614359172
DEGREES = 57.29577951308232
EPS = 2.220446049250313e-16
HALF_MAX = 8.988465674311579e307


def mean_of_two(a, b):
    if abs(a) <= HALF_MAX and abs(b) <= HALF_MAX:
        return (a + b) / 2
    return a / 2 + b / 2


def clamp(v, lo, hi):
    return min(max(v, lo), hi)


# ---- transcriptions of the filter cores ------------------------------------
# Each returns the list of values, None where the bar yields nothing.


class HighPass2:
    def __init__(self, period):
        w = 4.442212012175967 / period
        s, c = math.sin(w), math.cos(w)
        self.a = (s + c - 1) / c
        self.xs, self.hp1, self.hp2 = [], 0.0, 0.0

    def __call__(self, x):
        a, xs = self.a, self.xs
        hp = 0.0
        if len(xs) >= 2:
            hp = (1 - a / 2) * (1 - a / 2) * (x - 2 * xs[-1] + xs[-2]) + 2 * (1 - a) * self.hp1 - (1 - a) * (1 - a) * self.hp2
        xs.append(x)
        self.hp1, self.hp2 = hp, self.hp1
        return hp


class HighPass1:
    def __init__(self, period=None, alpha=None):
        if alpha is None:
            w = TWO_PI / period
            alpha = (math.sin(w) + math.cos(w) - 1) / math.cos(w)
        self.a, self.x1, self.hp = alpha, None, 0.0

    def next(self, x):
        return 0.0 if self.x1 is None else (1 - self.a / 2) * (x - self.x1) + (1 - self.a) * self.hp

    def take(self, x, hp):
        self.x1, self.hp = x, hp


class Smoother:
    def __init__(self, period=None, coefficients=None):
        if coefficients is None:
            w = 4.442882938158366 / period
            a = math.exp(-w)
            c2 = 2 * a * math.cos(w)
            c3 = -(a * a)
            coefficients = (1 - c2 - c3, c2, c3)
        self.c1, self.c2, self.c3 = coefficients
        self.xs, self.fs = [], []

    def __call__(self, x):
        f = x
        at_rest = len(self.xs) >= 2 and x == self.xs[-1] == self.fs[-1] == self.fs[-2]
        if len(self.xs) >= 2 and not at_rest:
            f = self.c1 * mean_of_two(x, self.xs[-1]) + self.c2 * self.fs[-1] + self.c3 * self.fs[-2]
        self.xs.append(x)
        self.fs.append(f)
        return f


class BandPassRef:
    def __init__(self, period, delta):
        self.beta = math.cos(TWO_PI / period)
        gamma = 1 / math.cos(FOUR_PI * delta / period)
        self.alpha = gamma - math.sqrt(gamma * gamma - 1)
        self.xs, self.b1, self.b2 = [], 0.0, 0.0

    def __call__(self, x):
        a = self.alpha
        bp = 0.0
        if len(self.xs) >= 2:
            bp = 0.5 * (1 - a) * (x - self.xs[-2]) + self.beta * (1 + a) * self.b1 - a * self.b2
        self.xs.append(x)
        self.b1, self.b2 = bp, self.b1
        return bp


class RoofingRef:
    def __init__(self, hp, ss):
        self.hp, self.ss = hp, ss

    def __call__(self, x):
        h = self.hp.next(x)
        if not math.isfinite(h):
            return None
        self.hp.take(x, h)
        return self.ss(h)


def highpass(xs, p):
    f = HighPass2(p)
    return [f(x) for x in xs]


def decycler(xs, p):
    f = HighPass2(p)
    return [x - f(x) for x in xs]


def decycler_oscillator(xs, fast, slow):
    a, b = HighPass2(fast), HighPass2(slow)
    return [(x - a(x)) - (x - b(x)) for x in xs]


def super_smoother(xs, p):
    f = Smoother(p)
    return [f(x) for x in xs]


def roofing(xs, lp, hp):
    f = RoofingRef(HighPass1(hp), Smoother(lp))
    return [f(x) for x in xs]


def bandpass(xs, p, delta):
    f = BandPassRef(p, delta)
    return [f(x) for x in xs]


def universal_oscillator(xs, p):
    ss, peak, out = Smoother(p), 0.0, []
    for t, x in enumerate(xs):
        if t < 2:
            out.append(None)
            continue
        f = ss((x - xs[t - 2]) / 2)
        peak = max(abs(f), 0.991 * peak)
        out.append(0.0 if peak == 0 else clamp(f / peak, -1.0, 1.0))
    return out


def cybernetic_cycle(xs, p):
    alpha = 2 / (p + 1)
    smooth, cycle = [], []
    for t, x in enumerate(xs):
        s = (x + 2 * xs[t - 1] + 2 * xs[t - 2] + xs[t - 3]) / 6 if t >= 3 else x
        if t >= 2:
            c = (1 - alpha / 2) * (1 - alpha / 2) * (s - 2 * smooth[-1] + smooth[-2]) + 2 * (1 - alpha) * cycle[-1] \
                - (1 - alpha) * (1 - alpha) * cycle[-2]
        else:
            x1 = xs[t - 1] if t >= 1 else x
            c = (x - 2 * x1 + x) / 4
        smooth.append(s)
        cycle.append(c)
    return cycle


def instantaneous_trendline(xs, p):
    a = 2 / (p + 1)
    its = []
    for t, x in enumerate(xs):
        if t >= 6:
            it = (a - a * a / 4) * x + (a * a / 2) * xs[t - 1] - (a - 0.75 * (a * a)) * xs[t - 2] \
                + 2 * (1 - a) * its[-1] - (1 - a) * (1 - a) * its[-2]
        else:
            x1 = xs[t - 1] if t >= 1 else x
            x2 = xs[t - 2] if t >= 2 else x
            it = (x + 2 * x1 + x2) / 4
        its.append(it)
    return its


def even_better_sinewave(xs, hp_period, smoothing):
    w = TWO_PI / hp_period
    a1 = (1 - math.sin(w)) / math.cos(w)
    ss, hp, fs, out = Smoother(smoothing), 0.0, [], []
    for t, x in enumerate(xs):
        hp = 0.5 * (1 + a1) * (x - xs[t - 1]) + a1 * hp if t >= 1 else 0.0
        fs.append(ss(hp))
        if len(fs) < 3:
            out.append(None)
            continue
        f, f1, f2 = fs[-1], fs[-2], fs[-3]
        wave = (f + f1 + f2) / 3
        power = (f * f + f1 * f1 + f2 * f2) / 3
        out.append(clamp(wave / math.sqrt(power), -1.0, 1.0) if power > 0 else 0.0)
    return out


def flex(xs, n, reflex):
    ss, fs, ms, out = Smoother(n / 2), [], 0.0, []
    for x in xs:
        fs.append(ss(x))
        if len(fs) < n + 1:
            out.append(None)
            continue
        f = fs[::-1][: n + 1]  # f[0] newest, f[n] oldest
        s = 0.0
        if reflex:
            slope = (f[n] - f[0]) / n
            for i in range(1, n + 1):
                s = s + (f[0] + i * slope - f[i])
        else:
            for i in range(1, n + 1):
                s = s + (f[0] - f[i])
        m = s / n
        ms = 0.04 * (m * m) + 0.96 * ms
        out.append(m / math.sqrt(ms) if ms > 0 else 0.0)
    return out


def ehlers_stochastic(xs, n):
    roof = RoofingRef(HighPass1(alpha=0.1230235370072432),
                      Smoother(coefficients=(0.2531948016118099, 1.1580458998309644, -0.4112407014427743)))
    window, prev, out = [], None, []
    for x in xs:
        f = roof(x)
        if f is None:
            out.append(None)
            continue
        window = (window + [f])[-n:]
        if len(window) < n:
            out.append(None)
            continue
        hi, lo = max(window), min(window)
        v = 2 * (f - lo) / (hi - lo) - 1 if hi - lo > 0 else 0.0
        out.append(v if prev is None else mean_of_two(v, prev))
        prev = v
    return out


def fisher_transform(xs, n):
    s, value, out = 0.0, 0.0, []
    for t, x in enumerate(xs):
        if t + 1 < n:
            out.append(None)
            continue
        w = xs[t + 1 - n : t + 1]
        hi, lo = max(w), min(w)
        v = 2 * (x - lo) / (hi - lo) - 1 if hi - lo > 0 else 0.0
        s = clamp(0.33 * v + 0.67 * s, -0.999, 0.999)
        value = 0.5 * math.log((1 + s) / (1 - s)) + 0.5 * value
        out.append(value)
    return out


def laguerre_step(ls, x, g):
    l0 = (1 - g) * x + g * ls[0]
    l1 = -g * l0 + ls[0] + g * ls[1]
    l2 = -g * l1 + ls[1] + g * ls[2]
    l3 = -g * l2 + ls[2] + g * ls[3]
    return [l0, l1, l2, l3]


def laguerre_rsi(xs, g):
    ls, out = None, []
    for x in xs:
        if ls is None:
            ls = [x] * 4
            out.append(50.0)
            continue
        if ls != [x] * 4:  # stages at rest on the close stay at rest
            ls = laguerre_step(ls, x, g)
        cu = cd = 0.0
        for a, b in zip(ls, ls[1:]):
            if a - b >= 0:
                cu = cu + (a - b)
            elif b - a > 0:
                cd = cd + (b - a)
        out.append(clamp(100 * cu / (cu + cd), 0.0, 100.0) if cu + cd > 0 else 50.0)
    return out


def adaptive_laguerre_filter(xs, n):
    diffs, ratios, alpha, ls, filt, out = [], [], 1.0, None, 0.0, []
    for x in xs:
        d = 0.0 if ls is None else abs(x - filt)
        diffs = (diffs + [d])[-n:]
        hh, ll = max(diffs), min(diffs)
        if hh > ll:
            ratios = (ratios + [(d - ll) / (hh - ll)])[-5:]
            s = sorted(ratios)
            k = len(s)
            alpha = s[k // 2] if k % 2 else mean_of_two(s[k // 2 - 1], s[k // 2])
        if ls is None:
            ls = [x] * 4
        else:
            gamma = 1 - alpha
            ls = laguerre_step(ls, x, gamma)
        filt = (ls[0] + 2 * ls[1] + 2 * ls[2] + ls[3]) / 6
        out.append(filt if len(diffs) == n else None)
    return out


def empirical_mode_decomposition(xs, p):
    bp = BandPassRef(p, 0.1)
    values, out = [], []
    for t, x in enumerate(xs):
        values.append(bp(x))
        window = values[-2 * p :]
        # the 50 peak/valley records are full from bar 50
        out.append(sum(window, 0.0) / len(window) if len(window) == 2 * p and t + 1 >= 50 else None)
    return out


def autocorrelation_periodogram(xs, m, big_m):
    roof = RoofingRef(HighPass1(big_m), Smoother(10))
    ring, power, max_power, out = [], [0.0] * (big_m - m + 1), 0.0, []
    for x in xs:
        f = roof(x)
        if f is None:
            out.append(None)
            continue
        ring = (ring + [f])[-(big_m + 3):]
        if len(ring) < big_m + 3:
            out.append(None)
            continue
        newest = ring[-3:]
        corr = {}
        for lag in range(3, big_m + 1):
            earlier = ring[len(ring) - 3 - lag : len(ring) - lag]
            sa = sb = sab = saa = sbb = 0.0
            for a, b in zip(newest, earlier):
                sa, sb, sab, saa, sbb = sa + a, sb + b, sab + a * b, saa + a * a, sbb + b * b
            product = (3 * saa - sa * sa) * (3 * sbb - sb * sb)
            corr[lag] = (3 * sab - sa * sb) / math.sqrt(product) if product > 0 else 0.0
        max_power = 0.995 * max_power
        for k, p in enumerate(range(m, big_m + 1)):
            c = s = 0.0
            for n in range(3, big_m + 1):
                c = c + corr[n] * math.cos(TWO_PI * n / p)
                s = s + corr[n] * math.sin(TWO_PI * n / p)
            t = c * c + s * s
            power[k] = 0.2 * (t * t) + 0.8 * power[k]
            max_power = max(max_power, power[k])
        value = float(m)
        if max_power > 0:
            num = den = 0.0
            for k, p in enumerate(range(m, big_m + 1)):
                ratio = power[k] / max_power
                if ratio >= 0.5:
                    num, den = num + p * ratio, den + ratio
            if den > 0:
                value = clamp(num / den, float(m), float(big_m))
        out.append(value)
    return out


# ---- the Hilbert cycle engine ----------------------------------------------


class HilbertEngine:
    """Steps 1-6 of the engine, with the schedule before the first value:
    the period runs from bar 1 (Re = Im = 0 until step 4 first runs) and the
    DC phase from the first smoothed price."""

    def __init__(self):
        self.bars = 0
        self.closes, self.smooth, self.detrender, self.q1s, self.i1s = [], [], [], [], []
        self.i1 = self.q1 = self.i2 = self.q2 = self.re = self.im = 0.0
        self.period = self.sp = 0.0
        self.phasor = False
        self.phase, self.k = 0.0, 0

    def step(self, x):
        self.bars += 1
        self.closes.append(x)
        b = 0.075 * clamp(self.period, 6.0, 50.0) + 0.54

        def t(r):  # r oldest..newest
            return (0.0962 * r[-1] + 0.5769 * r[-3] - 0.5769 * r[-5] - 0.0962 * r[-7]) * b

        if len(self.closes) >= 4:
            c = self.closes
            self.smooth.append((4 * x + 3 * c[-2] + 2 * c[-3] + c[-4]) / 10)
            if len(self.smooth) >= 7:
                self.detrender.append(t(self.smooth))
                if len(self.detrender) >= 7:
                    self.q1, self.i1 = t(self.detrender), self.detrender[-4]
                    self.q1s.append(self.q1)
                    self.i1s.append(self.i1)
                    if len(self.q1s) >= 7:
                        ji, jq = t(self.i1s), t(self.q1s)
                        i2 = 0.2 * (self.i1 - jq) + 0.8 * self.i2
                        q2 = 0.2 * (self.q1 + ji) + 0.8 * self.q2
                        self.re = 0.2 * (i2 * self.i2 + q2 * self.q2) + 0.8 * self.re
                        self.im = 0.2 * (i2 * self.q2 - q2 * self.i2) + 0.8 * self.im
                        self.i2, self.q2, self.phasor = i2, q2, True
        p = self.period
        if abs(self.re) > EPS and abs(self.im) > EPS:
            p = TWO_PI / math.atan2(self.im, self.re)
        p = min(p, 1.5 * self.period)
        p = max(p, 0.67 * self.period)
        p = clamp(p, 6.0, 50.0)
        self.period = 0.2 * p + 0.8 * self.period
        self.sp = 0.33 * self.period + 0.67 * self.sp
        if self.smooth:
            k = int(clamp(math.floor(self.sp + 0.5), 1, min(len(self.smooth), 50)))
            real = imag = 0.0
            for j in range(k):
                real = real + math.sin(TWO_PI * j / k) * self.smooth[-1 - j]
                imag = imag + math.cos(TWO_PI * j / k) * self.smooth[-1 - j]
            if abs(imag) > 0.001:
                phase = math.atan(real / imag) * DEGREES + 90
            else:
                phase = 0.0 if real < 0 else 180.0
            phase = phase + 360 / self.sp
            if imag < 0:
                phase = phase + 180
            if phase > 315:
                phase = phase - 360
            self.phase, self.k = phase, k


def hilbert_member(xs, name):
    e, out = HilbertEngine(), []
    for x in xs:
        e.step(x)
        if e.bars < 50:
            out.append(None)
        elif name == "HilbertDominantCycle":
            out.append(e.sp)
        elif name == "AdaptiveCycle":
            h = e.sp / 2
            out.append(clamp(float(math.floor(h + 0.5)), 3.0, 25.0))  # h > 0: half away from zero
        elif name == "HtDcPhase":
            out.append(e.phase)
        else:
            out.append(math.sin(e.phase / DEGREES))
    return out


def ht_phasor(xs):
    e, values, quadrature = HilbertEngine(), [], []
    for x in xs:
        e.step(x)
        values.append(e.i1 if e.phasor else None)
        quadrature.append(e.q1 if e.phasor else None)
    return values, quadrature


def ht_trend_mode(xs):
    e, out = HilbertEngine(), []
    its, sine0, lead0, phase0, days, started = [0.0, 0.0, 0.0], 0.0, 0.0, 0.0, 0, False
    for x in xs:
        e.step(x)
        if not e.smooth:
            out.append(None)
            continue
        last = e.closes[-e.k:]
        it = 0.0
        for c in last:
            it = it + c
        it = it / e.k
        trendline = (4 * it + 3 * its[0] + 2 * its[1] + its[2]) / 10
        sine = math.sin(e.phase / DEGREES)
        lead = math.sin((e.phase + 45) / DEGREES)
        trend = 1
        if started and ((lead < sine and lead0 >= sine0) or (lead > sine and lead0 <= sine0)):
            days, trend = 0, 0
        days += 1
        if days < 0.5 * e.sp:
            trend = 0
        d = e.phase - phase0
        if e.sp != 0 and 241.2 / e.sp < d < 540 / e.sp:
            trend = 0
        if trendline != 0 and abs((e.smooth[-1] - trendline) / trendline) >= 0.015:
            trend = 1
        its = [it, its[0], its[1]]
        sine0, lead0, phase0, started = sine, lead, e.phase, True
        out.append(float(trend) if e.bars >= 50 else None)
    return out


def mama(xs, fast, slow):
    e, phase0, m, f, mamas, famas = HilbertEngine(), 0.0, 0.0, 0.0, [], []
    for x in xs:
        e.step(x)
        phase = math.atan(e.q1 / e.i1) * DEGREES if abs(e.i1) > EPS else phase0
        delta = max(phase0 - phase, 1.0)
        alpha = max(fast / delta, slow)
        m = alpha * x + (1 - alpha) * m
        f = 0.5 * alpha * m + (1 - 0.5 * alpha) * f
        phase0 = phase
        mamas.append(m if e.bars >= 33 else None)
        famas.append(f if e.bars >= 33 else None)
    return mamas, famas


# ---- helpers ----------------------------------------------------------------


def closes_of(history, count=None):
    closes = [float(c) for c in history["close"]]
    return closes if count is None else closes[:count]


def as_column(values):
    return np.array([math.nan if v is None else v for v in values], dtype=np.float64)


def assert_same(name, params, closes, want, field="value"):
    out = indicators.compute(name, params, {"close": np.array(closes)})
    assert list(out["has_value"]) == [v is not None for v in want]
    got, expected = out[field], as_column(want)
    if not same_bits(got, expected):
        at = int(np.argmax(got.view(np.int64) != expected.view(np.int64)))
        pytest.fail(f"{name}{params} first differs at bar {at + 1}: {got[at]!r} != {expected[at]!r}")


def run(name, params, closes):
    ind = indicators.Indicator(name, params)
    return [ind.update(0, c, c, c, c) for c in closes]


@pytest.fixture(scope="module", params=["goog-daily.csv", "solusdt-hourly.csv", "btcusd-monthly.csv"])
def closes(request):
    return closes_of(load_history(request.param))


# ---- the members against their transcriptions ------------------------------

TRANSCRIBED = [
    ("HighpassFilter", [48], lambda xs: highpass(xs, 48)),
    ("HighpassFilter", [5], lambda xs: highpass(xs, 5)),
    ("Decycler", [60], lambda xs: decycler(xs, 60)),
    ("DecyclerOscillator", [30, 60], lambda xs: decycler_oscillator(xs, 30, 60)),
    ("SuperSmoother", [10], lambda xs: super_smoother(xs, 10)),
    ("SuperSmoother", [1], lambda xs: super_smoother(xs, 1)),
    ("RoofingFilter", [10, 48], lambda xs: roofing(xs, 10, 48)),
    ("BandpassFilter", [20, 0.3], lambda xs: bandpass(xs, 20, 0.3)),
    ("BandpassFilter", [40, 0.05], lambda xs: bandpass(xs, 40, 0.05)),
    ("UniversalOscillator", [20], lambda xs: universal_oscillator(xs, 20)),
    ("CyberneticCycle", [10], lambda xs: cybernetic_cycle(xs, 10)),
    ("InstantaneousTrendline", [20], lambda xs: instantaneous_trendline(xs, 20)),
    ("EvenBetterSinewave", [40, 10], lambda xs: even_better_sinewave(xs, 40, 10)),
    ("Reflex", [20], lambda xs: flex(xs, 20, True)),
    ("Reflex", [7], lambda xs: flex(xs, 7, True)),  # SS(3.5): n/2 is not truncated
    ("Reflex", [1], lambda xs: flex(xs, 1, True)),
    ("Trendflex", [20], lambda xs: flex(xs, 20, False)),
    ("Trendflex", [7], lambda xs: flex(xs, 7, False)),
    ("EhlersStochastic", [20], lambda xs: ehlers_stochastic(xs, 20)),
    ("FisherTransform", [10], lambda xs: fisher_transform(xs, 10)),
    ("InverseFisherTransform", [0.01], lambda xs: [math.tanh(x * 0.01) for x in xs]),
    ("LaguerreRsi", [0.5], lambda xs: laguerre_rsi(xs, 0.5)),
    ("LaguerreRsi", [0.8], lambda xs: laguerre_rsi(xs, 0.8)),
    ("AdaptiveLaguerreFilter", [20], lambda xs: adaptive_laguerre_filter(xs, 20)),
    ("AdaptiveLaguerreFilter", [1], lambda xs: adaptive_laguerre_filter(xs, 1)),
    ("EmpiricalModeDecomposition", [20, 0.5], lambda xs: empirical_mode_decomposition(xs, 20)),
    ("EmpiricalModeDecomposition", [30, 1.0], lambda xs: empirical_mode_decomposition(xs, 30)),
    ("HilbertDominantCycle", [], lambda xs: hilbert_member(xs, "HilbertDominantCycle")),
    ("AdaptiveCycle", [], lambda xs: hilbert_member(xs, "AdaptiveCycle")),
    ("HtDcPhase", [], lambda xs: hilbert_member(xs, "HtDcPhase")),
    ("SineWave", [], lambda xs: hilbert_member(xs, "SineWave")),
    ("HtPhasor", [], lambda xs: ht_phasor(xs)[0]),
    ("HtTrendMode", [], ht_trend_mode),
    ("Mama", [0.5, 0.05], lambda xs: mama(xs, 0.5, 0.05)[0]),
    ("Fama", [0.5, 0.05], lambda xs: mama(xs, 0.5, 0.05)[1]),
    ("Mama", [1.0, 1.0], lambda xs: mama(xs, 1.0, 1.0)[0]),
]


@pytest.mark.parametrize(
    "name, params, reference", [pytest.param(*row, id=f"{row[0]}{row[1]}") for row in TRANSCRIBED])
def test_members_match_their_definitions_bit_for_bit(name, params, reference, closes):
    assert_same(name, params, closes, reference(closes))


def test_phasor_and_mama_fields(closes):
    values, quadrature = ht_phasor(closes)
    assert_same("HtPhasor", [], closes, values, "inphase")
    assert_same("HtPhasor", [], closes, quadrature, "quadrature")
    m, f = mama(closes, 0.5, 0.05)
    assert_same("Mama", [0.5, 0.05], closes, m, "mama")
    assert_same("Mama", [0.5, 0.05], closes, f, "fama")


@pytest.mark.parametrize("min_period, max_period", [(8, 48), (4, 11)])
def test_autocorrelation_periodogram_matches_its_definition(min_period, max_period):
    xs = closes_of(load_history("goog-daily.csv"), 260)
    assert_same("AutocorrelationPeriodogram", [min_period, max_period], xs,
                autocorrelation_periodogram(xs, min_period, max_period))


@pytest.mark.parametrize("max_period", [260, 261])
def test_autocorrelation_periodogram_is_the_same_with_and_without_tables(max_period):
    # (M − 7)·(M − 2) is 65274 table entries at M = 260 and 65786 at 261:
    # the tables stop at 2^16 entries and the values must not notice.
    xs = closes_of(load_history("solusdt-hourly.csv"), max_period + 12)
    assert_same("AutocorrelationPeriodogram", [8, max_period], xs, autocorrelation_periodogram(xs, 8, max_period))


def test_autocorrelation_periodogram_table_threshold_changes_no_value():
    # The core with the tables switched off (threshold 0) and with the
    # default threshold gives the same bits as the registered member.
    import _plenko_testing as hooks

    xs = closes_of(load_history("goog-daily.csv"), 400)
    plain, plain_tables = hooks.periodogram(xs, 8, 48, 0)
    tabled, tabled_tables = hooks.periodogram(xs, 8, 48, 65536)
    assert (plain_tables, tabled_tables) == (False, True)
    member = indicators.compute("AutocorrelationPeriodogram", [8, 48], {"close": np.asarray(xs)})["value"]
    assert same_bits(plain, tabled) and same_bits(tabled, member)
    assert not np.isnan(member).all()


# ---- the Hilbert engine's schedule -----------------------------------------


@pytest.mark.parametrize(
    "name, params, first_bar",
    [
        ("HtPhasor", [], 22),
        ("Mama", [0.5, 0.05], 33),
        ("Fama", [0.5, 0.05], 33),
        ("HilbertDominantCycle", [], 50),
        ("AdaptiveCycle", [], 50),
        ("HtDcPhase", [], 50),
        ("SineWave", [], 50),
        ("HtTrendMode", [], 50),
    ],
)
def test_hilbert_members_first_values(name, params, first_bar):
    xs = closes_of(load_history("orcl-daily.csv"), 60)
    got = run(name, params, xs)
    assert got.index(next(v for v in got if v is not None)) + 1 == first_bar
    assert indicators.Indicator(name, params).warmup_period == first_bar
    # the first value is the definition's value at that bar
    want = {n: r for n, p, r in TRANSCRIBED if p == params}[name](xs)
    assert got[first_bar - 1] == want[first_bar - 1]


def sine(period, bars=600, amplitude=10.0, level=100.0):
    return [level + amplitude * math.sin(TWO_PI * t / period) for t in range(bars)]


@pytest.mark.parametrize("period", [12, 20, 35])
def test_hilbert_engine_and_periodogram_find_the_period_of_a_sine(period):
    xs = sine(period)
    assert run("HilbertDominantCycle", [], xs)[-1] == pytest.approx(period, rel=0.02)
    assert abs(run("AdaptiveCycle", [], xs)[-1] - period / 2) <= 1
    assert run("AutocorrelationPeriodogram", [8, 48], xs)[-1] == pytest.approx(period, rel=0.06)


@pytest.mark.parametrize(
    "closes, mode",
    [
        (sine(15, amplitude=0.5), 0.0),  # a cycle well within 1.5 % of its trendline
        (sine(30, amplitude=0.5), 0.0),
        ([100 + 0.05 * t for t in range(600)], 1.0),
        ([100 * 1.01 ** (t / 5) for t in range(600)], 1.0),
    ],
    ids=["cycle-15", "cycle-30", "line", "growth"],
)
def test_trend_mode_tells_a_cycle_from_a_trend(closes, mode):
    assert set(run("HtTrendMode", [], closes)[200:]) == {mode}


def test_dominant_cycle_stays_in_its_ranges(all_histories):
    for data in all_histories.values():
        cycle = indicators.compute("AdaptiveCycle", [], data)["value"][49:]
        assert cycle.min() >= 3 and cycle.max() <= 25
        period = indicators.compute("HilbertDominantCycle", [], data)["value"][49:]
        assert np.all(cycle == np.clip(np.floor(period / 2 + 0.5), 3, 25))
        assert period[50:].min() >= 6 and period.max() <= 50


# ---- hand-worked cases -------------------------------------------------------

HAND_WORKED = [
    # name, params, closes, expected (None: no value)
    # the high-pass starts at 0 and a line has no second difference
    ("HighpassFilter", [10], [5.0, 7.0, 9.0, 11.0, 13.0], [0.0] * 5),
    ("Decycler", [10], [5.0, 7.0, 9.0, 11.0], [5.0, 7.0, 9.0, 11.0]),
    ("DecyclerOscillator", [5, 10], [5.0, 7.0, 9.0, 11.0], [0.0] * 4),
    ("SuperSmoother", [10], [5.0, 7.0], [5.0, 7.0]),
    ("SuperSmoother", [10], [3.0] * 6, [3.0] * 6),
    ("RoofingFilter", [10, 48], [4.0] * 5, [0.0] * 5),
    ("BandpassFilter", [20, 0.3], [4.0] * 5, [0.0] * 5),
    # noise (x − x2)/2 = 1, 1: the smoother passes it, the peak is 1
    ("UniversalOscillator", [10], [1.0, 2.0, 3.0, 4.0], [None, None, 1.0, 1.0]),
    ("UniversalOscillator", [10], [2.0] * 5, [None, None, 0.0, 0.0, 0.0]),
    # (x − 2x1 + x2)/4 with the missing closes replaced by x
    ("CyberneticCycle", [10], [4.0, 8.0], [0.0, (8 - 8 + 8) / 4]),
    ("InstantaneousTrendline", [20], [4.0, 8.0, 12.0], [4.0, (8 + 8 + 8) / 4, (12 + 16 + 4) / 4]),
    # newest weight 1: (3 + 1)/2 − (1·3 + 2·2 + 3·1)/6
    ("CenterOfGravity", [3], [1.0, 2.0, 3.0], [None, None, 2 - 10 / 6]),
    ("CenterOfGravity", [3], [0.0, 0.0, 0.0, 0.0], [None, None, 0.0, 0.0]),
    ("CenterOfGravity", [2], [1.0, -1.0], [None, 0.0]),  # Σx = 0
    ("CorrelationTrendIndicator", [5], [1.0, 2.0, 3.0, 4.0, 5.0], [None] * 4 + [1.0]),
    ("CorrelationTrendIndicator", [5], [5.0, 4.0, 3.0, 2.0, 1.0], [None] * 4 + [-1.0]),
    # centred [-1, 1, 0] against 0, 1, 2: (3·1 − 0·3)/√((15 − 9)·(6 − 0))
    ("CorrelationTrendIndicator", [3], [1.0, 3.0, 2.0], [None, None, 0.5]),
    ("CorrelationTrendIndicator", [3], [0.1] * 5, [None, None, 0.0, 0.0, 0.0]),
    # a flat window reads v = 0 and the smoothed state decays toward 0
    ("FisherTransform", [3], [5.0] * 5, [None, None, 0.0, 0.0, 0.0]),
    # first value: v = 1, s = 0.33, value = 0.5·ln(1.33/0.67)
    ("FisherTransform", [2], [1.0, 2.0], [None, 0.5 * math.log((1 + 0.33) / (1 - 0.33))]),
    ("InverseFisherTransform", [1.0], [0.0, 0.5, 40.0, -40.0], [0.0, math.tanh(0.5), 1.0, -1.0]),
    ("LaguerreRsi", [0.5], [7.0], [50.0]),
    # a flat series stays at 50 whatever γ rounds to
    ("LaguerreRsi", [0.7], [100.0] * 5, [50.0] * 5),
    ("LaguerreRsi", [0.3], [0.1] * 5, [50.0] * 5),
    # γ = 0: L0 = x, L1 = L0', …; a rise then shows only up-moves
    ("LaguerreRsi", [0.0], [1.0, 2.0, 3.0], [50.0, 100.0, 100.0]),
    ("LaguerreRsi", [0.0], [3.0, 2.0, 1.0], [50.0, 0.0, 0.0]),
    # one difference per window: α stays 1, γ = 0, the stages are a 4-tap FIR
    ("AdaptiveLaguerreFilter", [1], [6.0, 12.0, 18.0], [6.0, (12 + 2 * 6 + 2 * 6 + 6) / 6, (18 + 2 * 12 + 2 * 6 + 6) / 6]),
]


@pytest.mark.parametrize("name, params, closes, expected", HAND_WORKED)
def test_hand_worked_values(name, params, closes, expected):
    assert run(name, params, closes) == expected


def test_correlation_trend_is_the_pearson_correlation_with_the_bar_index(orcl):
    closes = orcl["close"][:400]
    got = indicators.compute("CorrelationTrendIndicator", [14], {"close": closes})["value"]
    for t in range(13, 400, 7):
        want = np.corrcoef(closes[t - 13 : t + 1], np.arange(14.0))[0, 1]
        assert got[t] == pytest.approx(want, rel=1e-12, abs=1e-12)


@pytest.mark.parametrize(
    "name, params, period, expected",
    [
        ("SuperSmoother", [5], 5, [2.0] * 8),
        ("Reflex", [3], 1.5, [None] * 3 + [0.0] * 5),
        ("Trendflex", [3], 1.5, [None] * 3 + [0.0] * 5),
    ],
)
def test_smoother_of_a_flat_series_stays_flat(name, params, period, expected):
    # c1 + c2 + c3 rounds away from 1: run as written, the smoother drifts
    # off 2.0 and Reflex/Trendflex would normalise that residue to ±5.
    w = 4.442882938158366 / period
    a = math.exp(-w)
    c2, c3 = 2 * a * math.cos(w), -(a * a)
    c1 = 1 - c2 - c3
    fs = [2.0, 2.0]
    for _ in range(6):
        fs.append(c1 * mean_of_two(2.0, 2.0) + c2 * fs[-1] + c3 * fs[-2])
    assert any(f != 2.0 for f in fs), "the case does not exercise the rest rule"
    assert run(name, params, [2.0] * 8) == expected


@pytest.mark.parametrize("gamma, close", [(0.1, 29.219132495677535), (0.1, 478.06110167273545), (0.3, 0.1)])
def test_laguerre_rsi_of_a_flat_series_is_50(gamma, close):
    # Run as written, the stages drift off the close by rounding and the
    # ratio of those residues reads anything from 0 to 100; stages at rest on
    # the close stay at rest.
    ls = [close] * 4
    drifted = False
    for _ in range(10):
        ls = laguerre_step(ls, close, gamma)
        drifted = drifted or any(v != close for v in ls)
    assert drifted, "the case does not exercise the rest rule"
    assert run("LaguerreRsi", [gamma], [close] * 10) == [50.0] * 10


def test_autocorrelation_periodogram_of_a_flat_series_is_the_minimum_period():
    assert run("AutocorrelationPeriodogram", [8, 48], [5.0] * 60)[50:] == [8.0] * 10
    assert run("AutocorrelationPeriodogram", [12, 30], [-3.0] * 40)[32:] == [12.0] * 8


@pytest.mark.parametrize("name", ["UniversalOscillator", "EvenBetterSinewave", "EhlersStochastic",
                                  "CorrelationTrendIndicator", "SineWave"])
def test_bounded_members_stay_in_minus_one_to_one(name, all_histories):
    params = indicators.describe(name)["typical_params"]
    for data in all_histories.values():
        out = indicators.compute(name, params, data)
        v = out["value"][out["has_value"]]
        assert v.min() >= -1 and v.max() <= 1


def test_laguerre_rsi_stays_in_range(all_histories):
    for data in all_histories.values():
        v = indicators.compute("LaguerreRsi", [0.6], data)["value"]
        assert v.min() >= 0 and v.max() <= 100


def test_roofing_bar_with_a_non_finite_high_pass_changes_nothing():
    # 1.7e308 − (−1.7e308) overflows: that bar yields nothing and both
    # stages carry on as if it had never arrived.
    closes = [1.0, -1.7e308, 1.7e308, 2.0, 3.0, 2.5, 4.0]
    without = closes[:2] + closes[3:]
    got = run("RoofingFilter", [3, 10], closes)
    assert got[2] is None
    assert got[:2] + got[3:] == run("RoofingFilter", [3, 10], without)
    ehlers = run("EhlersStochastic", [2], closes)
    assert ehlers[2] is None
    assert repr(ehlers[:2] + ehlers[3:]) == repr(run("EhlersStochastic", [2], without))  # NaN compares by text


def test_high_pass_of_period_one_is_kept_as_written():
    # The two-pole high-pass with P = 1 is unstable: it is built and runs.
    out = run("HighpassFilter", [1], [1.0, 2.0, 4.0, 3.0])
    assert out[:2] == [0.0, 0.0] and all(v is not None for v in out)


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("Reflex", [1], 2),
        ("Trendflex", [30], 31),
        ("EhlersStochastic", [7], 7),
        ("CenterOfGravity", [4], 4),
        ("CorrelationTrendIndicator", [2], 2),
        ("FisherTransform", [9], 9),
        ("AdaptiveLaguerreFilter", [6], 6),
        ("UniversalOscillator", [40], 3),
        ("EvenBetterSinewave", [10, 4], 3),
        ("AutocorrelationPeriodogram", [4, 11], 14),
        ("AutocorrelationPeriodogram", [10, 60], 63),
        ("EmpiricalModeDecomposition", [10, 0.5], 50),
        ("EmpiricalModeDecomposition", [25, 0.5], 50),
        ("EmpiricalModeDecomposition", [26, 0.5], 52),
    ],
)
def test_first_value_at_the_warmup_length(name, params, warmup):
    xs = closes_of(load_history("spy-daily.csv"), warmup + 3)
    got = run(name, params, xs)
    assert indicators.Indicator(name, params).warmup_period == warmup
    assert [v is None for v in got] == [True] * (warmup - 1) + [False] * 4


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        # the periodogram's M has no upper bound; its warm-up saturates
        ("AutocorrelationPeriodogram", [8, 2**40], 2**40 + 3),
        ("AutocorrelationPeriodogram", [8, 1.8446744073709552e19], 2**64 - 1),
        ("EmpiricalModeDecomposition", [MAX_PERIOD, 0.5], 2 * MAX_PERIOD),
        ("Reflex", [MAX_PERIOD], MAX_PERIOD + 1),
    ],
)
def test_long_windows_build_and_wait(name, params, warmup):
    ind = indicators.Indicator(name, params)
    assert ind.warmup_period == warmup
    assert [ind.update(0, c, c, c, c) for c in (1.0, 2.0, 3.0)] == [None] * 3


# ---- constructor checks ------------------------------------------------------

FAST_SLOW = "fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1"
ACP_RANGE = "autocorrelation periodogram needs AvgLength < min_period < max_period"
LP_HP = "lp_period must be strictly less than hp_period"

ERRORS = [
    ("HighpassFilter", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("Decycler", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("SuperSmoother", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("CenterOfGravity", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("AdaptiveLaguerreFilter", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("DecyclerOscillator", [60, 30], "invalid period: fast period must be strictly less than slow period"),
    ("DecyclerOscillator", [30, 30], "invalid period: fast period must be strictly less than slow period"),
    # the order check comes before the bound
    ("DecyclerOscillator", [MAX_PERIOD + 2, MAX_PERIOD + 1], "invalid period: fast period must be strictly less than slow period"),
    ("DecyclerOscillator", [30, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("DecyclerOscillator", [30], "missing parameter #1"),
    ("RoofingFilter", [48, 10], "invalid period: " + LP_HP),
    ("RoofingFilter", [10, 10], "invalid period: " + LP_HP),
    ("RoofingFilter", [MAX_PERIOD + 1, MAX_PERIOD + 2], MAX_PERIOD_TEXT),
    ("BandpassFilter", [20, 0.0], "invalid parameter: bandpass bandwidth must be in (0, 1)"),
    ("BandpassFilter", [20, 1.0], "invalid parameter: bandpass bandwidth must be in (0, 1)"),
    ("BandpassFilter", [20, -0.2], "invalid parameter: bandpass bandwidth must be in (0, 1)"),
    ("BandpassFilter", [MAX_PERIOD + 1, 2.0], MAX_PERIOD_TEXT),
    ("BandpassFilter", [20, math.nan], "parameter #1 must be finite"),
    ("EvenBetterSinewave", [40, MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("CorrelationTrendIndicator", [1], "invalid period: CTI needs period >= 2"),
    ("CorrelationTrendIndicator", [MAX_PERIOD + 1], MAX_PERIOD_TEXT),
    ("InverseFisherTransform", [0.0], "invalid period: scale must be a positive finite number"),
    ("InverseFisherTransform", [-1.0], "invalid period: scale must be a positive finite number"),
    ("InverseFisherTransform", [math.inf], "parameter #0 must be finite"),
    ("LaguerreRsi", [1.5], "invalid period: LaguerreRSI gamma must be a finite value in [0, 1]"),
    ("LaguerreRsi", [-0.01], "invalid period: LaguerreRSI gamma must be a finite value in [0, 1]"),
    ("Mama", [0.05, 0.5], "invalid period: " + FAST_SLOW),
    ("Mama", [1.5, 0.05], "invalid period: " + FAST_SLOW),
    ("Mama", [0.5, 0.0], "invalid period: " + FAST_SLOW),
    ("Fama", [0.5, -0.1], "invalid period: " + FAST_SLOW),
    ("Fama", [0.5], "missing parameter #1"),
    ("AutocorrelationPeriodogram", [3, 48], "invalid period: " + ACP_RANGE),
    ("AutocorrelationPeriodogram", [8, 8], "invalid period: " + ACP_RANGE),
    ("AutocorrelationPeriodogram", [9, 8], "invalid period: " + ACP_RANGE),
    # m < M holds, but M must exceed the roofing smoother's period 10
    ("AutocorrelationPeriodogram", [4, 10], "invalid period: " + LP_HP),
    ("AutocorrelationPeriodogram", [8, 0], "parameter #1 must be a positive integer, got 0"),
    ("EmpiricalModeDecomposition", [20, 0.0], "invalid period: fraction must be in (0, 1]"),
    ("EmpiricalModeDecomposition", [20, 1.01], "invalid period: fraction must be in (0, 1]"),
    ("EmpiricalModeDecomposition", [MAX_PERIOD + 1, 0.0], MAX_PERIOD_TEXT),
    ("Reflex", [2.5], "parameter #0 must be a positive integer, got 2.5"),
]


@pytest.mark.parametrize("name, params, text", ERRORS)
def test_constructor_error_texts(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


@pytest.mark.parametrize(
    "name, params",
    [
        ("HighpassFilter", [MAX_PERIOD]),
        ("DecyclerOscillator", [1, MAX_PERIOD]),
        ("RoofingFilter", [MAX_PERIOD, MAX_PERIOD + 1]),  # hp is not bounded
        ("BandpassFilter", [1, 0.999]),
        ("CorrelationTrendIndicator", [2]),
        ("InverseFisherTransform", [1e-300]),
        ("LaguerreRsi", [0.0]),
        ("LaguerreRsi", [1.0]),
        ("Mama", [1.0, 1.0]),
        ("Fama", [0.05, 0.05]),
        ("AutocorrelationPeriodogram", [4, 11]),
        ("EmpiricalModeDecomposition", [1, 1.0]),
        ("EvenBetterSinewave", [1, 1]),
    ],
)
def test_boundary_parameters_are_accepted(name, params):
    indicators.Indicator(name, params)
