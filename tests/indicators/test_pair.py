"""The pair family: indicators of the close against a reference series.

Values are checked against hand-worked windows, against the definitions
written out in Python (bit for bit where the arithmetic is pinned, to 1e-9
where a different algorithm computes the same quantity) and against TA-Lib's
CORREL, on the ORCL closes with the SPY closes as the reference, joined on
time."""

import math
import random

import numpy as np
import pytest
import talib

from tarsel_plenko import indicators

from conftest import MAX_PERIOD, MAX_PERIOD_TEXT, ZERO_PERIOD_TEXT, error_text, invalid_parameters, load_history

NAN = math.nan
INF = math.inf
BIG = MAX_PERIOD + 1


def stream(name, params, closes, references):
    """(value or None, fields dict) per bar of a fresh indicator fed the pairs."""
    ind = indicators.Indicator(name, params)
    out = []
    for c, r in zip(closes, references):
        v = ind.update(close=c, reference=r)
        out.append((v, dict(ind.fields)))
    return out


def values(name, params, closes, references):
    return [v for v, _ in stream(name, params, closes, references)]


def bits(x):
    return np.asarray(x, dtype=np.float64).view(np.int64)


@pytest.fixture(scope="module")
def joined():
    """ORCL closes and SPY closes on the days both traded, oldest first."""
    orcl, spy = load_history("orcl-daily.csv"), load_history("spy-daily.csv")
    common, oi, si = np.intersect1d(orcl["time"], spy["time"], return_indices=True)
    assert common.size > 3000
    return orcl["close"][oi], spy["close"][si]


def walk(seed, count, start=100.0, step=1.0, integers=False):
    rng = random.Random(seed)
    out, x = [], start
    for _ in range(count):
        x += rng.choice((-2, -1, 0, 1, 2)) if integers else rng.gauss(0.0, step)
        out.append(float(x))
    return out


# ---- constructor checks -----------------------------------------------------------------------


def ip(text):
    return f"invalid period: {text}"


def iparam(text):
    return f"invalid parameter: {text}"


@pytest.mark.parametrize(
    "name, params, text",
    [
        ("Beta", [1], ip("beta needs period >= 2")),
        ("Beta", [BIG], MAX_PERIOD_TEXT),
        ("Alpha", [1, 0.0], ip("alpha needs period >= 2")),
        ("Alpha", [BIG, 0.0], MAX_PERIOD_TEXT),
        ("TreynorRatio", [1, 0.0], ip("treynor ratio needs period >= 2")),
        ("BetaNeutralSpread", [1], ip("beta-neutral spread needs period >= 2")),
        ("Cointegration", [9, 3], ip("cointegration needs period >= 2*adf_lags + 4")),
        ("Cointegration", [BIG, 1], MAX_PERIOD_TEXT),
        # the k·k normal equations are bounded too: p + 1 = 4097 unknowns
        ("Cointegration", [8196, 4096], MAX_PERIOD_TEXT),
        # 2p + 4 overflows: the check fails with its own message instead of wrapping
        ("Cointegration", [BIG, 1e19], ip("cointegration needs period >= 2*adf_lags + 4")),
        ("PairwiseBeta", [1], ip("pairwise beta needs period >= 2")),
        ("PairSpreadZScore", [1, 5], ip("pair spread z-score needs beta_period >= 2")),
        ("PairSpreadZScore", [BIG, 1], MAX_PERIOD_TEXT),  # beta_period is checked first
        ("PairSpreadZScore", [5, 1], ip("pair spread z-score needs z_period >= 2")),
        ("PairSpreadZScore", [5, BIG], MAX_PERIOD_TEXT),
        ("KalmanHedgeRatio", [0.0, 1.0], iparam("kalman hedge ratio needs delta in (0, 1)")),
        ("KalmanHedgeRatio", [1.0, 1.0], iparam("kalman hedge ratio needs delta in (0, 1)")),
        ("KalmanHedgeRatio", [-0.5, 0.0], iparam("kalman hedge ratio needs delta in (0, 1)")),
        ("KalmanHedgeRatio", [0.5, 0.0], iparam("kalman hedge ratio needs observation_var > 0")),
        ("KalmanHedgeRatio", [0.5, -1.0], iparam("kalman hedge ratio needs observation_var > 0")),
        ("PearsonCorrelation", [1], ip("pearson correlation needs period >= 2")),
        ("RollingCorrelation", [1], ip("rolling correlation needs period >= 2")),
        ("RollingCovariance", [1], ip("rolling covariance needs period >= 2")),
        ("RollingCovariance", [BIG], MAX_PERIOD_TEXT),
        ("SpearmanCorrelation", [1], ip("spearman correlation needs period >= 2")),
        ("KendallTau", [1], ip("Kendall tau needs period >= 2")),
        ("LeadLagCrossCorrelation", [1, 1], ip("lead-lag cross-correlation needs window >= 2")),
        ("LeadLagCrossCorrelation", [BIG, 1], MAX_PERIOD_TEXT),
        ("LeadLagCrossCorrelation", [5, BIG], MAX_PERIOD_TEXT),
        ("DistanceSsd", [1], ip("distance SSD needs period >= 2")),
        ("InformationRatio", [1], ip("information ratio needs period >= 2")),
        ("OuHalfLife", [2], ip("OU half-life needs period >= 3")),
        ("SpreadAr1Coefficient", [2], ip("AR(1) spread coefficient needs period >= 3")),
        ("SpreadHurst", [7], ip("spread Hurst needs period >= 8")),
        ("SpreadHurst", [BIG], MAX_PERIOD_TEXT),
        ("VarianceRatio", [10, 1], ip("variance ratio needs q >= 2")),
        ("VarianceRatio", [10, BIG], MAX_PERIOD_TEXT),
        ("VarianceRatio", [5, 4], ip("variance ratio needs period >= q + 2")),
        ("VarianceRatio", [BIG, 2], MAX_PERIOD_TEXT),
        ("SpreadBollingerBands", [1, 2.0], ip("spread bollinger bands needs period >= 2")),
        ("SpreadBollingerBands", [20, 0.0], iparam("spread bollinger bands needs num_std > 0")),
        ("SpreadBollingerBands", [1, 0.0], ip("spread bollinger bands needs period >= 2")),
        ("GrangerCausality", [10**7, BIG], MAX_PERIOD_TEXT),  # lag first
        ("GrangerCausality", [4, 1], ip("granger causality needs period >= 3*lag + 2")),
        ("GrangerCausality", [BIG, 1], MAX_PERIOD_TEXT),
        ("GrangerCausality", [6146, 2048], MAX_PERIOD_TEXT),  # 2L + 1 = 4097 unknowns
        ("HasbrouckInformationShare", [5], ip("information share needs period >= 6")),
        ("RelativeStrengthAB", [BIG, 14], MAX_PERIOD_TEXT),
        ("RelativeStrengthAB", [20, BIG], MAX_PERIOD_TEXT),
        ("RelativeStrengthAB", [0, 14], "parameter #0 must be a positive integer, got 0"),
    ],
)
def test_constructor_checks(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


@pytest.mark.parametrize(
    "name, params",
    [
        ("Cointegration", [10, 3]),
        ("Cointegration", [8194, 4095]),  # the largest system: 4096·4096 sums
        ("GrangerCausality", [5, 1]),
        ("GrangerCausality", [6143, 2047]),
        ("VarianceRatio", [6, 4]),
        ("LeadLagCrossCorrelation", [2, MAX_PERIOD]),
        ("SpreadHurst", [MAX_PERIOD]),
        ("KalmanHedgeRatio", [1e-300, 5e-324]),
    ],
)
def test_bounds_that_pass(name, params):
    # Large bounds build at once: storage grows with the inputs, never from a parameter alone.
    assert indicators.Indicator(name, params).warmup_period >= 1
    v = values(name, params, [1.0], [2.0])[0]
    assert v is None or name == "KalmanHedgeRatio"


# ---- regression members ---------------------------------------------------------------------

YS = [1.0, 3.0, 2.0, 5.0, 4.0, 7.0, 6.0, 9.0]


@pytest.mark.parametrize(
    "name, params, closes, refs, want",
    [
        ("Beta", [4], [2 * y + 1 for y in YS], YS, 2.0),
        ("Beta", [4], YS, [3.0] * 8, 0.0),  # a flat reference
        ("Alpha", [4, 0.0], YS, YS, 0.0),
        ("Alpha", [4, 0.5], YS, [3.0] * 8, (4 + 7 + 6 + 9) / 4 - 0.5),  # mean_x − rf on a flat reference
        # x = 2y + 1 over y = 4, 7, 6, 9: mean_x = 14, beta 2, rf 1: 14 − (1 + 2·(6.5 − 1))
        ("Alpha", [4, 1.0], [2 * y + 1 for y in YS], YS, 2.0),
        ("TreynorRatio", [4, 1.0], [2 * y + 1 for y in YS], YS, (14 - 1) / 2),
        ("TreynorRatio", [4, 1.0], YS, [3.0] * 8, 0.0),
        ("BetaNeutralSpread", [4], [2 * y + 1 for y in YS], YS, 0.0),
        ("PearsonCorrelation", [4], [2 * y + 1 for y in YS], YS, 1.0),
        ("PearsonCorrelation", [4], [-y for y in YS], YS, -1.0),
        ("PearsonCorrelation", [4], [5.0] * 8, YS, 0.0),  # a flat close: 0, not NaN
        ("RollingCovariance", [3], [2 * y for y in YS], YS, 2 * np.var(np.diff(YS)[-3:])),
        ("RollingCorrelation", [3], [2 * y for y in YS], YS, 1.0),
    ],
)
def test_regression_and_comovement_values(name, params, closes, refs, want):
    got = values(name, params, closes, refs)
    assert got[-1] == pytest.approx(want, rel=1e-12, abs=1e-12)


def test_a_reference_gone_flat_reads_beta_zero_exactly():
    # The running sums keep the residue of the moves that left the window
    # until the next rebuild; a flat window must still read as flat.
    refs = [4120.0 + 37.5 * math.sin(i) for i in range(13)] + [4100.25] * 7
    closes = [101.5 + 0.7 * math.cos(1.7 * i) for i in range(20)]
    for name, params, want in [
        ("Beta", [7], 0.0),
        ("PearsonCorrelation", [7], 0.0),
        ("TreynorRatio", [7, 0.0], 0.0),
        ("Alpha", [7, 0.0], None),
    ]:
        got = values(name, params, closes, refs)[-1]
        if want is None:
            want = sum(closes[-7:]) / 7  # mean_x − rf, the beta term vanishing
            assert got == pytest.approx(want, rel=1e-15)
        else:
            assert got == want


def window_moments(xs, ys):
    x, y = np.asarray(xs), np.asarray(ys)
    mx, my = x.mean(), y.mean()
    cov = ((x - mx) * (y - my)).mean()
    return mx, my, ((x - mx) ** 2).mean(), ((y - my) ** 2).mean(), cov


def regression_reference(name, params, xs, ys):
    n = params[0]
    out = []
    for t in range(len(xs)):
        if t + 1 < n:
            out.append(None)
            continue
        wx, wy = xs[t + 1 - n : t + 1], ys[t + 1 - n : t + 1]
        mx, my, vx, vy, cov = window_moments(wx, wy)
        beta = cov / vy if vy else 0.0
        rf = params[1] if len(params) > 1 else 0.0
        out.append(
            {
                "Beta": beta,
                "Alpha": mx - (rf + beta * (my - rf)),
                "TreynorRatio": (mx - rf) / beta if beta else 0.0,
                "BetaNeutralSpread": xs[t] - (beta * ys[t] + (mx - beta * my)),
                "PearsonCorrelation": cov / math.sqrt(vx * vy) if vx * vy else 0.0,
            }[name]
        )
    return out


@pytest.mark.parametrize(
    "name, params",
    [("Beta", [20]), ("Alpha", [20, 0.01]), ("TreynorRatio", [20, 0.01]), ("BetaNeutralSpread", [20]),
     ("PearsonCorrelation", [30])],
)
def test_co_moment_members_agree_with_two_pass_moments(name, params, joined):
    closes, refs = joined
    xs, ys = list(closes[:600]), list(refs[:600])
    got = values(name, params, xs, ys)
    want = regression_reference(name, params, xs, ys)
    assert [g is None for g in got] == [w is None for w in want]
    for g, w in zip(got, want):
        if w is not None:
            assert g == pytest.approx(w, rel=1e-9, abs=1e-9)


def test_pairwise_beta_is_the_beta_of_log_returns_and_skips_non_positive_bars():
    rng = random.Random(5)
    xs = [50.0 * math.exp(0.01 * i + rng.gauss(0, 0.02)) for i in range(60)]
    ys = [80.0 * math.exp(rng.gauss(0, 0.03)) for i in range(60)]
    got = values("PairwiseBeta", [10], xs, ys)
    rx, ry = np.diff(np.log(xs)), np.diff(np.log(ys))
    assert got[:10] == [None] * 10
    for t in range(10, 60):
        _, _, _, vy, cov = window_moments(rx[t - 10 : t], ry[t - 10 : t])
        assert got[t] == pytest.approx(cov / vy, rel=1e-9)
    # A bar with a non-positive price is skipped: the next return is taken from the last accepted bar.
    for bad in [(0.0, 80.0), (50.0, -1.0)]:
        spliced = values("PairwiseBeta", [10], xs[:30] + [bad[0]] + xs[30:], ys[:30] + [bad[1]] + ys[30:])
        assert spliced[30] is None
        assert bits(spliced[:30] + spliced[31:]) .tolist() == bits(got).tolist()


def test_pair_spread_z_score():
    rng = random.Random(9)
    xs = [100.0 + rng.gauss(0, 2) + i * 0.1 for i in range(80)]
    ys = [40.0 + rng.gauss(0, 1) + i * 0.05 for i in range(80)]
    nb, nz = 12, 8
    got = values("PairSpreadZScore", [nb, nz], xs, ys)
    assert indicators.Indicator("PairSpreadZScore", [nb, nz]).warmup_period == nb + nz - 1
    lx, ly = np.log(xs), np.log(ys)
    qs = {}
    for t in range(nb - 1, 80):
        _, _, _, vy, cov = window_moments(lx[t + 1 - nb : t + 1], ly[t + 1 - nb : t + 1])
        qs[t] = lx[t] - cov / vy * ly[t]
    for t in range(80):
        if t < nb + nz - 2:
            assert got[t] is None
            continue
        q = np.array([qs[s] for s in range(t + 1 - nz, t + 1)])
        assert got[t] == pytest.approx((q[-1] - q.mean()) / q.std(), rel=1e-7)
    # a flat spread reads 0
    assert values("PairSpreadZScore", [3, 3], [4.0] * 8, [2.0] * 8)[-1] == 0.0


def kalman_reference(xs, ys, delta, r):
    """The filter written out; plain float arithmetic in the same order gives the same bits."""
    q = delta / (1.0 - delta)
    t0 = t1 = 0.0
    p00 = p01 = p10 = p11 = 0.0
    out = []
    for count, (x, y) in enumerate(zip(xs, ys)):
        if count > 0:
            p00 += q
            p11 += q
        e = x - (y * t0 + t1)
        h0, h1 = y * p00 + p10, y * p01 + p11
        s = (h0 * y + h1) + r
        k0, k1 = (y * p00 + p01) / s, (y * p10 + p11) / s
        t0, t1 = t0 + k0 * e, t1 + k1 * e
        p00, p01, p10, p11 = p00 - k0 * h0, p01 - k0 * h1, p10 - k1 * h0, p11 - k1 * h1
        out.append((t0, t1, e))
    return out


def test_kalman_hedge_ratio(joined):
    closes, refs = joined
    xs, ys = list(closes[:500]), list(refs[:500])
    got = stream("KalmanHedgeRatio", [0.0001, 1.0], xs, ys)
    # the first pair: no gain yet
    assert got[0] == (0.0, {"hedge_ratio": 0.0, "intercept": 0.0, "spread": xs[0]})
    want = kalman_reference(xs, ys, 0.0001, 1.0)
    assert bits([v for v, _ in got]).tolist() == bits([w[0] for w in want]).tolist()
    assert bits([list(f.values()) for _, f in got]).tolist() == bits(want).tolist()
    # the second step worked by hand: q = 1, R = 1, x = 7, y = 3: gain (3/11, 1/11), error 7
    _, f = stream("KalmanHedgeRatio", [0.5, 1.0], [5.0, 7.0], [2.0, 3.0])[1]
    assert f == pytest.approx({"hedge_ratio": 21 / 11, "intercept": 7 / 11, "spread": 7.0}, rel=1e-15)


# ---- rank and lag members ---------------------------------------------------------------------


def spearman_reference(wx, wy):
    def ranks(vs):
        order = sorted(range(len(vs)), key=lambda i: vs[i])
        out = [0.0] * len(vs)
        c = 0
        while c < len(vs):
            d = c + 1
            while d < len(vs) and vs[order[d]] == vs[order[c]]:
                d += 1
            for i in order[c:d]:
                out[i] = (c + 1 + d) / 2
            c = d
        return out

    return two_pass_correlation(ranks(wx), ranks(wy))


def two_pass_mean(vs):
    if all(v == vs[0] for v in vs):
        return vs[0]
    s = 0.0
    for v in vs:
        s += v
    return s / len(vs)


def two_pass(a, b):
    ma, mb = two_pass_mean(a), two_pass_mean(b)
    saa = sbb = sab = 0.0
    for x, y in zip(a, b):
        saa += (x - ma) * (x - ma)
        sbb += (y - mb) * (y - mb)
        sab += (x - ma) * (y - mb)
    n = len(a)
    return saa / n, sbb / n, sab / n


def two_pass_correlation(a, b):
    va, vb, cov = two_pass(a, b)
    if va * vb == 0.0:
        return 0.0
    return min(1.0, max(-1.0, cov / math.sqrt(va * vb)))


def kendall_reference(wx, wy):
    c = d = tx = ty = 0
    for i in range(len(wx)):
        for j in range(i + 1, len(wx)):
            sx = (wx[i] > wx[j]) - (wx[i] < wx[j])
            sy = (wy[i] > wy[j]) - (wy[i] < wy[j])
            tx += sx == 0
            ty += sy == 0
            c += sx * sy > 0
            d += sx * sy < 0
    n = len(wx) * (len(wx) - 1) // 2
    den = float(n - ty) * float(n - tx)
    if den == 0.0:
        return 0.0
    return min(1.0, max(-1.0, float(c - d) / math.sqrt(den)))


def sliding(reference, n, xs, ys):
    return [None if t + 1 < n else reference(xs[t + 1 - n : t + 1], ys[t + 1 - n : t + 1]) for t in range(len(xs))]


@pytest.mark.parametrize(
    "name, reference", [("SpearmanCorrelation", spearman_reference), ("KendallTau", kendall_reference)]
)
@pytest.mark.parametrize("n", [2, 7, 30])
def test_rank_correlations_over_sliding_windows_with_ties(name, reference, n):
    # Small integer steps make many ties in both series; the rank lists and the
    # pair counts are kept incrementally as the window slides.
    xs, ys = walk(1, 300, integers=True), walk(2, 300, integers=True)
    got = values(name, [n], xs, ys)
    want = sliding(reference, n, xs, ys)
    assert [g is None for g in got] == [w is None for w in want]
    assert bits([g for g in got if g is not None]).tolist() == bits([w for w in want if w is not None]).tolist()


@pytest.mark.parametrize(
    "name, closes, refs, want",
    [
        ("KendallTau", [1, 2, 3], [1, 2, 3], 1.0),
        ("KendallTau", [5, 5, 5], [1, 2, 3], 0.0),  # every x tied: no denominator
        ("KendallTau", [1, 2, 2, 3], [1, 3, 2, 4], 5 / math.sqrt(30)),  # C 5, D 0, Tx 1, Ty 0
        # ranks of x: 1, 2.5, 2.5, 4 against 1, 2, 3, 4
        ("SpearmanCorrelation", [1, 2, 2, 3], [1, 2, 3, 4], 1.125 / math.sqrt(1.125 * 1.25)),
        ("SpearmanCorrelation", [-0.0, 0.0, 1.0], [2.0, 1.0, 3.0], 0.8660254037844387),  # −0.0 ties +0.0
        ("SpearmanCorrelation", [4, 4, 4], [1, 2, 3], 0.0),
    ],
)
def test_rank_correlation_hand_cases(name, closes, refs, want):
    got = values(name, [len(closes)], [float(c) for c in closes], [float(r) for r in refs])
    assert got[-1] == pytest.approx(want, rel=1e-15)


def lead_lag_reference(cs, rs, w, lags):
    xs = cs[lags : lags + w]
    best = None
    for k in [0] + [s * lag for lag in range(1, lags + 1) for s in (-1, 1)]:
        r = two_pass_correlation(xs, rs[lags + k : lags + k + w])
        if best is None or abs(r) > abs(best):
            best = r
    return best


def test_lead_lag_cross_correlation(joined):
    closes, refs = joined
    xs, ys = list(closes[:400]), list(refs[:400])
    w, lags = 20, 5
    got = stream("LeadLagCrossCorrelation", [w, lags], xs, ys)
    span = w + 2 * lags
    want = sliding(lambda a, b: lead_lag_reference(a, b, w, lags), span, xs, ys)
    assert [v is None for v, _ in got] == [v is None for v in want]
    assert bits([v for v, _ in got if v is not None]).tolist() == bits([v for v in want if v is not None]).tolist()
    assert all(f == {"correlation": v} for v, f in got if v is not None)


def test_lead_lag_finds_the_shifted_reference():
    xs = walk(3, 60)
    assert values("LeadLagCrossCorrelation", [10, 3], xs, xs)[-1] == 1.0  # lag 0 first, kept on ties
    # the reference trails the close by two bars: the lag +2 correlates perfectly
    lagged = [xs[0], xs[0]] + xs[:-2]
    assert values("LeadLagCrossCorrelation", [10, 3], xs, lagged)[-1] == 1.0
    assert values("LeadLagCrossCorrelation", [10, 3], xs, [-x for x in lagged])[-1] == -1.0


def test_distance_ssd():
    xs, ys = walk(4, 40), walk(5, 40, start=50.0)
    got = values("DistanceSsd", [6], xs, ys)

    def ssd(wx, wy):
        s = 0.0
        for x, y in zip(wx, wy):
            d = x / wx[0] - y / wy[0]
            s += d * d
        return s

    assert got == sliding(ssd, 6, xs, ys)
    assert values("DistanceSsd", [3], [0.0, 1.0, 2.0], [1.0, 2.0, 3.0])[-1] == 0.0  # oldest close 0
    assert values("DistanceSsd", [3], [1.0, 1.0, 2.0], [0.0, 2.0, 3.0])[-1] == 0.0


# ---- spread members ---------------------------------------------------------------------------


def spread_window_reference(name, params, s):
    n = len(s)
    if name == "OuHalfLife":
        va, _, cov = two_pass(s[:-1], [s[t + 1] - s[t] for t in range(n - 1)])
        if not va > 0:
            return 0.0
        b = cov / va
        return -0.6931471805599453 / b if b < 0 else 0.0
    if name == "SpreadAr1Coefficient":
        va, _, cov = two_pass(s[:-1], s[1:])
        return cov / va if va > 0 else 0.0
    if name == "SpreadHurst":
        sx = sy = sxy = sxx = 0.0
        points = 0
        for tau in range(1, n // 4 + 1):
            sq = 0.0
            for j in range(n - tau):
                sq += (s[j + tau] - s[j]) * (s[j + tau] - s[j])
            v = sq / (n - tau)
            if v > 0:
                x, y = math.log(tau), math.log(v)
                sx, sy, sxy, sxx, points = sx + x, sy + y, sxy + x * y, sxx + x * x, points + 1
        if points < 2:
            return 0.5
        h = 0.5 * ((points * sxy - sx * sy) / (points * sxx - sx * sx))
        return min(1.0, max(0.0, h))
    if name == "VarianceRatio":
        q = params[1]
        d = [s[i + 1] - s[i] for i in range(n - 1)]
        m = two_pass_mean(d)
        a = 0.0
        for v in d:
            a += (v - m) * (v - m)
        a /= n - 1
        if not a > 0:
            return 1.0
        w = 0.0
        for j in range(n - q):
            b = 0.0
            for v in d[j : j + q]:
                b += v
            w += (b - q * m) * (b - q * m)
        return w / (n - q) / (a * q)
    raise AssertionError(name)


@pytest.mark.parametrize(
    "name, params",
    [("OuHalfLife", [30]), ("SpreadAr1Coefficient", [30]), ("SpreadHurst", [40]), ("VarianceRatio", [30, 4])],
)
def test_spread_scans_match_their_definitions_bit_for_bit(name, params, joined):
    closes, refs = joined
    xs, ys = list(closes[:300]), list(refs[:300])
    got = values(name, params, xs, ys)
    n = params[0]
    spreads = [x - y for x, y in zip(xs, ys)]
    want = [None if t + 1 < n else spread_window_reference(name, params, spreads[t + 1 - n : t + 1]) for t in range(300)]
    assert got == want


@pytest.mark.parametrize(
    "name, params, spread, want",
    [
        ("SpreadHurst", [8], [3.0] * 8, 0.5),  # no lag with positive v
        ("VarianceRatio", [8, 2], [0.25 * t for t in range(8)], 1.0),  # constant steps
        ("OuHalfLife", [5], [1.0] * 5, 0.0),
        ("SpreadAr1Coefficient", [5], [2.5] * 5, 0.0),
        # s = 1, −1, 1, −1: Δs on s has slope −2, half-life ln 2/2
        ("OuHalfLife", [4], [1.0, -1.0, 1.0, -1.0], 0.6931471805599453 / 2),
        ("SpreadAr1Coefficient", [4], [1.0, -1.0, 1.0, -1.0], -1.0),
        ("InformationRatio", [4], [1.0, 2.0, 3.0, 4.0], 2.5 / math.sqrt(5 / 3)),
        ("InformationRatio", [4], [0.1] * 4, 0.0),  # a flat spread
    ],
)
def test_spread_hand_cases(name, params, spread, want):
    refs = [100.0 + 3.0 * i for i in range(len(spread))]
    closes = [r + s for r, s in zip(refs, spread)]
    got = values(name, params, closes, refs)
    assert got[-1] == pytest.approx(want, rel=1e-12)


def test_spread_bollinger_bands():
    refs = [10.0, 11.0, 12.0, 13.0, 14.0]
    closes = [r + s for r, s in zip(refs, [1.0, 3.0, 2.0, 4.0, 5.0])]
    got = stream("SpreadBollingerBands", [4, 2.0], closes, refs)
    s = np.array([3.0, 2.0, 4.0, 5.0])
    sd = s.std()
    v, f = got[-1]
    assert v == f["middle"] == pytest.approx(3.5, rel=1e-15)
    assert f["upper"] == pytest.approx(3.5 + 2 * sd, rel=1e-15)
    assert f["lower"] == pytest.approx(3.5 - 2 * sd, rel=1e-15)
    assert f["percent_b"] == pytest.approx((5.0 - (3.5 - 2 * sd)) / (4 * sd), rel=1e-14)
    # a flat spread has no band: the spread sits in the middle
    _, f = stream("SpreadBollingerBands", [3, 2.0], [5.1, 6.1, 7.1], [5.0, 6.0, 7.0])[-1]
    assert f["percent_b"] == 0.5 and f["upper"] == f["lower"] == f["middle"]


# ---- fitted members ---------------------------------------------------------------------------


def solve_least_squares(rows, targets):
    x, y = np.asarray(rows), np.asarray(targets)
    xtx = x.T @ x
    b = np.linalg.solve(xtx, x.T @ y)
    return b, float(((y - x @ b) ** 2).sum()), xtx


def cointegration_reference(wx, wy, p):
    n = len(wx)
    mx, my, _, vy, cov = window_moments(wx, wy)
    beta = cov / vy
    e = np.asarray(wx) - (beta * np.asarray(wy) + (mx - beta * my))
    k = p + 1
    rows = [[e[t - 1]] + [e[t - j] - e[t - j - 1] for j in range(1, p + 1)] for t in range(k, n)]
    b, ssr, xtx = solve_least_squares(rows, [e[t] - e[t - 1] for t in range(k, n)])
    sigma2 = ssr / ((n - k) - k)
    return beta, e[-1], b[0] / math.sqrt(sigma2 * np.linalg.inv(xtx)[0, 0])


def granger_reference(wx, wy, lag):
    n = len(wx)
    restricted = [[1.0] + [wx[t - j] for j in range(1, lag + 1)] for t in range(lag, n)]
    unrestricted = [r + [wy[t - j] for j in range(1, lag + 1)] for r, t in zip(restricted, range(lag, n))]
    target = wx[lag:]
    _, ssr_r, _ = solve_least_squares(restricted, target)
    _, ssr_u, _ = solve_least_squares(unrestricted, target)
    return max(((ssr_r - ssr_u) / lag) / (ssr_u / ((n - lag) - (2 * lag + 1))), 0.0)


def hasbrouck_reference(xs, ys, t, n):
    """The share at bar t from the n records ending there."""
    rows, dx, dy = [], [], []
    for s in range(t - n + 1, t + 1):
        rows.append([1.0, xs[s - 1] - ys[s - 1], xs[s - 1] - xs[s - 2], ys[s - 1] - ys[s - 2]])
        dx.append(xs[s] - xs[s - 1])
        dy.append(ys[s] - ys[s - 1])
    bx, _, _ = solve_least_squares(rows, dx)
    by, _, _ = solve_least_squares(rows, dy)
    e1 = np.asarray(dx) - np.asarray(rows) @ bx
    e2 = np.asarray(dy) - np.asarray(rows) @ by
    s11, s22, s12 = (e1 * e1).mean(), (e2 * e2).mean(), (e1 * e2).mean()
    a1, a2 = bx[1], by[1]
    total = a1 * a1 * s22 + a2 * a2 * s11 - 2 * a1 * a2 * s12
    upper = min(1.0, (a2 * math.sqrt(s11) - a1 * s12 / math.sqrt(s11)) ** 2 / total)
    lower = min(1.0, max(0.0, 1 - (a2 * s12 / math.sqrt(s22) - a1 * math.sqrt(s22)) ** 2 / total))
    return (upper + lower) / 2


def test_cointegration_matches_a_direct_fit(joined):
    closes, refs = joined
    xs, ys = list(closes[1000:1300]), list(refs[1000:1300])
    n, p = 60, 2
    got = stream("Cointegration", [n, p], xs, ys)
    assert all(v is None for v, _ in got[: n - 1])
    for t in range(n - 1, 300, 7):
        v, f = got[t]
        beta, spread, adf = cointegration_reference(xs[t + 1 - n : t + 1], ys[t + 1 - n : t + 1], p)
        assert v == f["hedge_ratio"] == pytest.approx(beta, rel=1e-9)
        assert f["spread"] == pytest.approx(spread, rel=1e-7, abs=1e-9)
        assert f["adf_stat"] == pytest.approx(adf, rel=1e-7)


def test_cointegration_of_a_mean_reverting_spread_is_strongly_negative():
    rng = random.Random(11)
    ys = walk(6, 200)
    e, xs = 0.0, []
    for y in ys:
        e = 0.3 * e + rng.gauss(0, 0.5)
        xs.append(1.5 * y + 4.0 + e)
    _, f = stream("Cointegration", [150, 1], xs, ys)[-1]
    assert f["hedge_ratio"] == pytest.approx(1.5, rel=0.05)
    assert f["adf_stat"] < -5.0
    # a singular fit (constant residuals) gives an ADF statistic of 0
    _, f = stream("Cointegration", [6, 1], [2 * y + 1 for y in YS[:6]], YS[:6])[-1]
    assert f["adf_stat"] == 0.0


def test_granger_causality_matches_a_direct_fit(joined):
    closes, refs = joined
    xs, ys = list(closes[2000:2200]), list(refs[2000:2200])
    n, lag = 50, 2
    got = values("GrangerCausality", [n, lag], xs, ys)
    assert got[: n - 1] == [None] * (n - 1)
    for t in range(n - 1, 200, 5):
        want = granger_reference(xs[t + 1 - n : t + 1], ys[t + 1 - n : t + 1], lag)
        assert got[t] == pytest.approx(want, rel=1e-6, abs=1e-9)


def test_granger_causality_degenerate_fits():
    assert values("GrangerCausality", [8, 2], [5.0] * 10, [3.0] * 10)[-1] == 0.0  # singular: 0
    # the close is the reference one bar late: the unrestricted fit is exact
    # and the evidence overwhelming (+inf when the residue vanishes exactly)
    ys = walk(7, 40, integers=True)
    xs = [0.0] + ys[:-1]
    assert values("GrangerCausality", [30, 1], xs, ys)[-1] > 1e12


def test_hasbrouck_information_share_matches_a_direct_fit(joined):
    closes, refs = joined
    xs, ys = list(closes[3000:3200]), list(refs[3000:3200])
    n = 40
    got = values("HasbrouckInformationShare", [n], xs, ys)
    assert indicators.Indicator("HasbrouckInformationShare", [n]).warmup_period == n + 2
    assert got[: n + 1] == [None] * (n + 1)
    for t in range(n + 1, 200, 5):
        assert got[t] == pytest.approx(hasbrouck_reference(xs, ys, t, n), rel=1e-8)
    # undetermined (the fit is singular on constant series): one half
    assert values("HasbrouckInformationShare", [6], [4.0] * 9, [2.0] * 9)[-1] == 0.5


# ---- relative strength ------------------------------------------------------------------------


def test_relative_strength_ab_is_sma_and_rsi_of_the_ratio(joined):
    closes, refs = joined
    xs, ys = list(closes[:300]), list(refs[:300])
    ratios = [x / y for x, y in zip(xs, ys)]
    got = stream("RelativeStrengthAB", [20, 14], xs, ys)
    sma, rsi = indicators.Indicator("Sma", [20]), indicators.Indicator("Rsi", [14])
    for (v, f), r in zip(got, ratios):
        a, b = sma.update(0, r, r, r, r), rsi.update(0, r, r, r, r)
        if a is None or b is None:
            assert v is None
        else:
            assert (v, f) == (r, {"ratio": r, "ratio_ma": a, "ratio_rsi": b})
    assert indicators.Indicator("RelativeStrengthAB", [20, 14]).warmup_period == 20
    assert indicators.Indicator("RelativeStrengthAB", [5, 14]).warmup_period == 15


@pytest.mark.parametrize("ref", [0.0, -0.0, 1e-320])  # zero, and a ratio that overflows
def test_relative_strength_ab_skips_a_zero_reference(ref):
    xs, ys = walk(8, 30), walk(9, 30, start=40.0)
    base = values("RelativeStrengthAB", [4, 3], xs, ys)
    spliced = values("RelativeStrengthAB", [4, 3], xs[:10] + [5.0] + xs[10:], ys[:10] + [ref] + ys[10:])
    assert spliced[10] is None
    assert spliced[:10] + spliced[11:] == base


# ---- agreement with TA-Lib --------------------------------------------------------------------


def talib_mask(x, y, n):
    """Windows where TA-Lib's own n²·var(x)·var(y) is below 1e-10 (it divides below that)."""
    mask = np.zeros(x.size, dtype=bool)
    for t in range(n - 1, x.size):
        wx, wy = x[t + 1 - n : t + 1], y[t + 1 - n : t + 1]
        mask[t] = n * n * wx.var() * wy.var() >= 1e-10
    return mask


@pytest.mark.parametrize("n", [5, 30])
def test_pearson_correlation_agrees_with_talib_correl(joined, n):
    closes, refs = joined
    x, y = closes * (100.0 / np.median(closes)), refs * (100.0 / np.median(refs))
    ours = np.array([np.nan if v is None else v for v in values("PearsonCorrelation", [n], list(x), list(y))])
    theirs = talib.CORREL(x, y, n)
    mask = talib_mask(x, y, n)
    assert np.isnan(ours[: n - 1]).all() and mask[n - 1 :].mean() > 0.99
    np.testing.assert_allclose(ours[mask], theirs[mask], rtol=1e-9, atol=1e-9)


@pytest.mark.parametrize("n", [5, 30])
def test_rolling_correlation_agrees_with_talib_correl_of_changes(joined, n):
    closes, refs = joined
    x, y = closes * (100.0 / np.median(closes)), refs * (100.0 / np.median(refs))
    ours = np.array([np.nan if v is None else v for v in values("RollingCorrelation", [n], list(x), list(y))])
    dx, dy = np.diff(x), np.diff(y)
    theirs = talib.CORREL(dx, dy, n)
    mask = talib_mask(dx, dy, n)
    assert np.isnan(ours[:n]).all()
    # our output t against the differenced result's index t − 1
    np.testing.assert_allclose(ours[n:][mask[n - 1 :]], theirs[n - 1 :][mask[n - 1 :]], rtol=1e-9, atol=1e-9)
