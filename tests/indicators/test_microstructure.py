"""The microstructure family: measures from trades, trades with the quote,
order books, derivatives ticks and breadth snapshots.

Values are checked against hand-worked records and against the definitions
written out in Python (bit for bit where the arithmetic is pinned), on the
synthetic records of tests/synthetic_records.py."""

import math
import random
from collections import deque

import numpy as np
import pytest

from tarsel_plenko import indicators

from conftest import MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters
from synthetic_records import synthetic_records

NAN = math.nan
INF = math.inf
BIG = MAX_PERIOD + 1


def run(name, params, bars):
    """(value or None, fields dict) per bar of a fresh indicator fed the bar dicts."""
    ind = indicators.Indicator(name, params)
    out = []
    for bar in bars:
        v = ind.update(**bar)
        out.append((v, dict(ind.fields)))
    return out


def values(name, params, bars):
    return [v for v, _ in run(name, params, bars)]


def last(name, params, bars):
    return values(name, params, bars)[-1]


def bits(xs):
    return np.asarray([NAN if x is None else x for x in xs], dtype=np.float64).view(np.int64).tolist()


def buy(size, price=100.0):
    return (price, size, False)


def sell(size, price=100.0):
    return (price, size, True)


def book(bids, asks):
    return {"order_book": {"bids": bids, "asks": asks}}


def cross(*entries):
    """Entries as (change, volume, flags...) with flags a set of names."""
    out = []
    for change, volume, *flags in entries:
        e = {"change": change, "volume": volume}
        for f in flags:
            e[f] = True
        out.append(e)
    return {"cross_section": out}


def tick(**fields):
    return {"derivatives": fields}


@pytest.fixture(scope="module")
def records():
    return synthetic_records(600)


def trade_bars(records, count=None):
    return [{"trades": t, "close": c} for t, c in zip(records["trades"][:count], records["close"][:count])]


# ---- constructor checks -----------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, params, text",
    [
        ("TradeImbalance", [BIG], MAX_PERIOD_TEXT),
        ("AmihudIlliquidity", [BIG], MAX_PERIOD_TEXT),
        ("Pin", [BIG], MAX_PERIOD_TEXT),
        ("RollMeasure", [2], "invalid period: Roll measure needs period >= 3"),
        ("RollMeasure", [BIG], MAX_PERIOD_TEXT),
        ("TradeSignAutocorrelation", [1], "invalid period: trade-sign autocorrelation needs period >= 2"),
        ("TradeSignAutocorrelation", [BIG], MAX_PERIOD_TEXT),
        ("Vpin", [0.0, 50], "invalid parameter: VPIN bucket_volume must be finite and positive"),
        ("Vpin", [-10.0, 50], "invalid parameter: VPIN bucket_volume must be finite and positive"),
        ("Vpin", [0.0, BIG], MAX_PERIOD_TEXT),  # the window check comes first
        ("RealizedSpread", [BIG], MAX_PERIOD_TEXT),
        ("KylesLambda", [1], "invalid period: kyle's lambda needs window >= 2"),
        ("KylesLambda", [BIG], MAX_PERIOD_TEXT),
        ("OrderFlowImbalance", [BIG], MAX_PERIOD_TEXT),
        ("FundingImpliedApr", [0.0], "invalid parameter: intervals_per_year must be finite and positive"),
        ("FundingImpliedApr", [-3.0], "invalid parameter: intervals_per_year must be finite and positive"),
        ("FundingRateMean", [BIG], MAX_PERIOD_TEXT),
        ("FundingRateZScore", [BIG], MAX_PERIOD_TEXT),
        ("OpenInterestMomentum", [BIG], MAX_PERIOD_TEXT),
        ("OIPriceDivergence", [BIG], MAX_PERIOD_TEXT),
        ("BreadthThrust", [BIG], MAX_PERIOD_TEXT),
        ("HighLowIndex", [BIG], MAX_PERIOD_TEXT),
        ("TradeImbalance", [0], "parameter #0 must be a positive integer, got 0"),
    ],
)
def test_constructor_checks(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


def test_top_n_levels_has_only_its_reader():
    # Any positive count: more levels than a book holds reads them all.
    bars = [book([(10.0, 1.0), (9.0, 2.0)], [(11.0, 4.0)])]
    assert last("OrderBookImbalanceTopN", [1e19], bars) == pytest.approx((3 - 4) / 7, rel=1e-15)


# ---- the hand-worked cases, one table -----------------------------------------------------------

EDGE_CASES = [
    ("SignedVolume", [], [{"trades": [buy(2), sell(3)]}], [-3.0]),
    ("CumulativeVolumeDelta", [], [{"trades": [buy(2), sell(3)]}, {"trades": [buy(4)]}], [-1.0, 3.0]),
    ("CumulativeVolumeDelta", [], [{"trades": [buy(2)]}, {"trades": []}, {}], [2.0, None, None]),
    # four trades over two bars: the window counts trades, not bars
    ("TradeImbalance", [4], [{"trades": [buy(1), buy(2), sell(3)]}, {"trades": [buy(4)]}], [None, 4 / 10]),
    ("TradeImbalance", [2], [{"trades": [buy(0), sell(0)]}], [0.0]),  # no volume
    ("Pin", [4], [{"trades": [buy(1), buy(1), sell(1), buy(5)]}], [0.5]),
    ("TradeSignAutocorrelation", [4], [{"trades": [buy(1), buy(1), sell(1), buy(5)]}], [-1 / 3]),
    # prices 10, 11, 10, 11, 10: changes ±1, lag-1 autocovariance −1, spread 2
    ("RollMeasure", [4], [{"trades": [buy(1, p) for p in (10, 11, 10, 11, 10)]}], [2.0]),
    ("RollMeasure", [3], [{"trades": [buy(1, p) for p in (10, 11, 12, 13)]}], [0.0]),  # trending: c = 0
    ("Vpin", [10.0, 1], [{"trades": [buy(25)]}], [1.0]),  # two complete buckets of imbalance 10
    ("Vpin", [10.0, 2], [{"trades": [buy(5), sell(5), buy(10)]}], [(0 + 10) / 20]),
    ("Vpin", [10.0, 2], [{"trades": [buy(5), sell(INF)]}], [(10 + 10) / 20]),  # an infinite size fills n + 1
    ("Vpin", [10.0, 1], [{"trades": [buy(-5), buy(NAN), buy(0)]}], [None]),  # no volume to distribute
    ("EffectiveSpread", [], [{"close": 100.0, "trades": [sell(2, 99.0)]}], [2 * -1 * (99 - 100) / 100 * 10000]),
    ("EffectiveSpread", [], [{"close": 100.0, "trades": [buy(2, 99.0)], **book([(98.0, 1)], [(99.0, 1)])}],
     [2 * 1 * (99 - 98.5) / 98.5 * 10000]),
    ("EffectiveSpread", [], [{"close": 100.0, "trades": [buy(2, 99.0)], **book([], [(99.0, 1)])}],
     [2 * (99 - 100) / 100 * 10000]),  # a one-sided book: the close
    ("EffectiveSpread", [], [{"close": NAN, "trades": [buy(2, 99.0)]}], [None]),
    ("EffectiveSpread", [], [{"close": -1.0, "trades": [buy(2, 99.0)]}], [None]),
    ("RealizedSpread", [1], [{"close": 100.0, "trades": [buy(1, 101.0)]}, {"close": 102.0, "trades": [sell(1, 101)]}],
     [None, 2 * 1 * (101 - 102) / 100 * 10000]),
    ("QuotedSpread", [], [book([(99.0, 1.0)], [])], [0.0]),
    ("QuotedSpread", [], [book([(99.0, 1.0)], [(101.0, 1.0)])], [2 / 100 * 10000]),
    ("QuotedSpread", [], [book([(-1.0, 1.0)], [(1.0, 1.0)])], [0.0]),  # a mid of 0
    ("OrderBookImbalanceTop1", [], [book([(99.0, 3.0)], [(101.0, 1.0)])], [0.5]),
    ("OrderBookImbalanceTop1", [], [book([(99.0, 3.0)], [])], [0.0]),
    ("OrderBookImbalanceTop1", [], [book([(99.0, 0.0)], [(101.0, 0.0)])], [0.0]),
    ("OrderBookImbalanceTopN", [2], [book([(10, 1), (9, 2), (8, 4)], [(11, 3)])], [0.0]),
    ("OrderBookImbalanceTopN", [2], [book([], [])], [0.0]),  # an empty book is a book
    ("OrderBookImbalanceFull", [], [book([(10, 1), (9, 2), (8, 4)], [(11, 3)])], [0.4]),
    ("Microprice", [], [book([(100.0, 1.0)], [(102.0, 3.0)])], [100.5]),
    ("Microprice", [], [book([(100.0, 0.0)], [(102.0, 0.0)])], [101.0]),
    ("Microprice", [], [book([], [(102.0, 3.0)])], [0.0]),
    ("DepthSlope", [], [book([(99.0, 1.0)], [(101.0, 1.0), (102.0, 2.0)])], [0.0]),  # one bid level
    # mid 100; bids at distance 1, 2 with cumulative 1, 3: slope 2; asks at 1, 3 with 2, 3: slope 0.5
    ("DepthSlope", [], [book([(99.0, 1.0), (98.0, 2.0)], [(101.0, 2.0), (103.0, 1.0)])], [1.25]),
    ("OrderFlowImbalance", [1], [book([(99, 5)], [(101, 5)]), book([(99.5, 2)], [(101, 3)])],
     [None, 2 - (3 - 5)]),  # the bid rose: +Qb; the ask stayed: −(Qa − Qa′)
    ("OrderFlowImbalance", [1], [book([(99, 5)], [(101, 5)]), book([], [(101, 3)]), book([(98, 4)], [(102, 1)])],
     [None, None, (0 - 5) - (0 - 5)]),  # the one-sided book in between is skipped
    ("FundingRate", [], [tick(funding_rate=0.0003)], [0.0003]),
    ("FundingRate", [], [tick(funding_rate=0.0003, mark_price=NAN)], [0.0003]),  # unread fields may be NaN
    ("FundingRate", [], [tick(mark_price=1.0)], [None]),  # a field left out reads NaN
    ("FundingImpliedApr", [1095], [tick(funding_rate=0.0001)], [0.0001 * 1095]),
    ("FundingBasis", [], [tick(mark_price=101.0, index_price=100.0)], [0.01]),
    ("FundingBasis", [], [tick(mark_price=101.0, index_price=0.0)], [INF]),  # unguarded, as defined
    ("PerpetualPremiumIndex", [], [tick(mark_price=99.0, index_price=100.0)], [-0.01]),
    ("TermStructureBasis", [], [tick(future_price=102.0, index_price=100.0)], [0.02]),
    ("CalendarSpread", [], [tick(future_price=0.0, mark_price=0.0)], [NAN]),
    ("LongShortRatio", [], [tick(long_side=0.6, short_side=0.4)], [1.5]),
    ("LongShortRatio", [], [tick(long_side=0.6, short_side=0.0)], [0.0]),
    ("TakerBuySellRatio", [], [tick(taker_buy_volume=30.0, taker_sell_volume=0.0)], [0.0]),
    ("OiToVolumeRatio", [], [tick(open_interest=500.0, taker_buy_volume=30.0, taker_sell_volume=20.0)], [10.0]),
    ("OiToVolumeRatio", [], [tick(open_interest=500.0, taker_buy_volume=0.0, taker_sell_volume=0.0)], [0.0]),
    ("OIWeighted", [], [tick(open_interest=0.0, mark_price=7.0), tick(open_interest=1.0, mark_price=10.0),
                        tick(open_interest=3.0, mark_price=20.0)], [7.0, 10.0, 17.5]),
    ("OpenInterestDelta", [], [tick(open_interest=10.0), tick(open_interest=7.5)], [None, -2.5]),
    ("OpenInterestMomentum", [2], [tick(open_interest=x) for x in (8.0, 9.0, 10.0)], [None, None, 25.0]),
    ("OpenInterestMomentum", [1], [tick(open_interest=x) for x in (0.0, 9.0)], [None, 0.0]),
    ("OIPriceDivergence", [1], [tick(open_interest=8.0, mark_price=10.0), tick(open_interest=10.0, mark_price=11.0)],
     [None, 0.25 - 0.1]),
    ("OIPriceDivergence", [1], [tick(open_interest=0.0, mark_price=10.0), tick(open_interest=10.0, mark_price=11.0)],
     [None, 0.0 - 0.1]),
    ("LiquidationFeatures", [], [tick(long_liquidations=0.0, short_liquidations=0.0)], [0.0]),
    ("EstimatedLeverageRatio", [], [{"close": 3.0, "reference": 2.0}, {"close": 3.0, "reference": 0.0},
                                    {"close": 3.0, "reference": -2.0}, {"close": 3.0}], [1.5, 0.0, 0.0, None]),
    ("AdvanceDeclineRatio", [], [cross(*[(1.0, 1.0)] * 5)], [5.0]),
    ("AdvanceDeclineRatio", [], [cross()], [0.0]),
    ("AdvanceDecline", [], [cross((1.0, 1.0), (2.0, 1.0), (-1.0, 1.0), (0.0, 1.0)), cross((-1.0, 1.0))], [1.0, 0.0]),
    ("AbsoluteBreadthIndex", [], [cross((1.0, 1.0), (-1.0, 1.0), (-2.0, 1.0))], [1.0]),
    ("TickIndex", [], [cross((1.0, 1.0), (-1.0, 1.0), (-2.0, 1.0))], [-1.0]),
    ("NewHighsNewLows", [], [cross((1.0, 1.0, "new_high"), (-1.0, 1.0, "new_low"), (0.0, 1.0, "new_low"))], [-1.0]),
    ("AdVolumeLine", [], [cross((1.0, 5.0), (-1.0, 2.0)), cross((1.0, 1.0))], [3.0, 4.0]),
    ("CumulativeVolumeIndex", [], [cross((1.0, 5.0), (-1.0, 2.0)), cross((0.0, 9.0))], [3.0, 3.0]),
    ("UpDownVolumeRatio", [], [cross((1.0, 6.0), (-1.0, 0.5))], [6.0]),  # a down volume below 1 reads 1
    ("UpDownVolumeRatio", [], [cross((1.0, 6.0), (-1.0, 3.0))], [2.0]),
    ("Trin", [], [cross((1.0, 0.25), (1.0, 0.25), (-1.0, 10.0))], [20.0]),  # (2/1)/(1/10)
    ("Trin", [], [cross((1.0, 4.0), (1.0, 4.0))], [2.0 / (8.0 / 1.0)]),  # no decliners: D′ = 1
    ("Trin", [], [cross()], [0.0]),
    ("McClellanOscillator", [], [cross((1.0, 1.0), (1.0, 1.0), (-1.0, 1.0))], [0.0]),
    # net 1000/3, then −1000: fast −1000/3·... worked out in the definition
    ("McClellanOscillator", [], [cross((1.0, 1.0)), cross((-1.0, 1.0))], [0.0, (1000 + 0.1 * -2000) - (1000 + 0.05 * -2000)]),
    ("McClellanSummationIndex", [], [cross((1.0, 1.0)), cross((-1.0, 1.0)), cross()],
     [0.0, -100.0, -100.0 + ((800 + 0.1 * -800) - (900 + 0.05 * -900))]),
    ("PercentAboveMa", [], [cross((1.0, 1.0, "above_ma"), (1.0, 1.0), (1.0, 1.0), (1.0, 1.0, "above_ma"))], [50.0]),
    ("PercentAboveMa", [], [cross()], [0.0]),
    ("BullishPercentIndex", [], [cross((1.0, 1.0, "bullish"), (1.0, 1.0), (1.0, 1.0), (1.0, 1.0))], [25.0]),
    ("HighLowIndex", [2], [cross((1.0, 1.0, "new_high")), cross((1.0, 1.0, "new_low"), (0.0, 0.0, "new_high"))],
     [None, (100.0 + 50.0) / 2]),
    ("HighLowIndex", [1], [cross((1.0, 1.0))], [0.0]),  # no records: 100·0/1
    ("BreadthThrust", [2], [cross((1.0, 1.0)), cross((-1.0, 1.0), (1.0, 1.0), (0.0, 1.0))], [None, 0.75]),
]


@pytest.mark.parametrize("name, params, bars, want", EDGE_CASES)
def test_hand_worked_records(name, params, bars, want):
    got = values(name, params, bars)
    assert len(got) == len(want)
    for g, w in zip(got, want):
        if w is None or g is None:
            assert g is w
        elif math.isnan(w):
            assert math.isnan(g)
        else:
            assert g == pytest.approx(w, rel=1e-14, abs=1e-14)


def test_empty_breadth_sums_are_negative_zero():
    # The empty sums of the up and down volume are −0.0; a list without advancers divides it by 1.
    for bars in ([cross()], [cross((-1.0, 5.0), (0.0, 3.0))]):
        v = last("UpDownVolumeRatio", [], bars)
        assert v == 0.0 and math.copysign(1.0, v) == -1.0


def test_liquidation_features_fields():
    (v, f), = run("LiquidationFeatures", [], [tick(long_liquidations=30.0, short_liquidations=10.0)])
    assert v == 30.0
    assert f == {"long": 30.0, "short": 10.0, "net": 20.0, "total": 40.0, "imbalance": 0.5}


def test_breadth_averages_are_the_library_averages(records):
    # BreadthThrust is the Ema of A/(A + D); HighLowIndex the Sma of 100·NH/(NH + NL).
    thrust, index = indicators.Indicator("Ema", [10]), indicators.Indicator("Sma", [10])
    bars = [{"cross_section": cs} for cs in records["cross_section"]]
    got_thrust = values("BreadthThrust", [10], bars)
    got_index = values("HighLowIndex", [10], bars)
    for cs, a, b in zip(records["cross_section"], got_thrust, got_index):
        adv = sum(e["change"] > 0 for e in cs)
        dec = sum(e["change"] < 0 for e in cs)
        nh, nl = sum(e["new_high"] for e in cs), sum(e["new_low"] for e in cs)
        x = adv / ((adv + dec) or 1)
        y = 100.0 * nh / ((nh + nl) or 1)
        assert a == thrust.update(0, x, x, x, x)
        assert b == index.update(0, y, y, y, y)


# ---- trade members written out ------------------------------------------------------------------


class Resummed:
    """A window of n values with a running sum re-summed every n entries."""

    def __init__(self, n):
        self.n, self.ring, self.sum, self.since = n, deque(), 0.0, 0

    def push(self, x):
        if len(self.ring) == self.n:
            self.sum = x + (self.sum - self.ring.popleft())
        else:
            self.sum = x + self.sum
        self.ring.append(x)
        self.since += 1
        if self.since == self.n:
            s = 0.0
            for v in self.ring:
                s += v
            self.sum, self.since = s, 0

    def full(self):
        return len(self.ring) == self.n


def trade_imbalance_ref(trades, n):
    ring, b, s, sized, out = deque(), 0.0, 0.0, 0, []
    for price, size, is_sell in trades:
        side = (0.0, size) if is_sell else (size, 0.0)
        if len(ring) == n:
            old = ring.popleft()
            b, s = (b - old[0]) + side[0], (s - old[1]) + side[1]
            sized -= old != (0.0, 0.0)
        else:
            b, s = b + side[0], s + side[1]
        sized += size != 0.0
        ring.append(side)
        if len(ring) < n:
            out.append(None)
        elif sized == 0 or not b + s > 0:
            out.append(0.0)
        else:
            out.append((b - s) / (b + s))
    return out


def amihud_ref(trades, n):
    w, prev, value, out = Resummed(n), None, None, []
    for price, size, _ in trades:
        if size != 0.0 and price > 0.0:
            if prev is None:
                prev = price
            else:
                w.push(abs(math.log(price / prev)) / (price * size))
                prev = price
                if w.full():
                    value = w.sum / n
        out.append(value)
    return out


def pin_ref(trades, n):
    ring, out = deque(maxlen=n), []
    for _, _, is_sell in trades:
        ring.append(not is_sell)
        out.append(abs(2.0 * sum(ring) - n) / n if len(ring) == n else None)
    return out


def roll_ref(trades, n):
    ring, prev, out = deque(maxlen=n), None, []
    for price, _, _ in trades:
        if prev is None:
            prev = price
            out.append(None)
            continue
        ring.append(price - prev)
        prev = price
        if len(ring) < n:
            out.append(None)
            continue
        vs = list(ring)
        if all(v == vs[0] for v in vs):
            m = vs[0]
        else:
            m = 0.0
            for v in vs:
                m += v
            m /= n
        c = 0.0
        for i in range(1, n):
            c += (vs[i] - m) * (vs[i - 1] - m)
        c /= n - 1
        out.append(2.0 * math.sqrt(-c) if c < 0 else 0.0)
    return out


def sign_autocorrelation_ref(trades, n):
    ring, out = deque(maxlen=n), []
    for _, _, is_sell in trades:
        ring.append(-1 if is_sell else 1)
        vs = list(ring)
        out.append(sum(vs[i] * vs[i - 1] for i in range(1, n)) / (n - 1) if len(vs) == n else None)
    return out


TRADE_REFERENCES = {
    "TradeImbalance": (trade_imbalance_ref, 7),
    "AmihudIlliquidity": (amihud_ref, 6),
    "Pin": (pin_ref, 9),
    "RollMeasure": (roll_ref, 8),
    "TradeSignAutocorrelation": (sign_autocorrelation_ref, 5),
}


@pytest.mark.parametrize("name", sorted(TRADE_REFERENCES))
def test_trade_members_match_their_definitions(name, records):
    reference, n = TRADE_REFERENCES[name]
    trades = [t for ts in records["trades"] for t in ts]
    got = values(name, [n], [{"trades": [t]} for t in trades])
    assert bits(got) == bits(reference(trades, n))


@pytest.mark.parametrize(
    "name, params",
    [("SignedVolume", []), ("CumulativeVolumeDelta", []), ("TradeImbalance", [7]), ("AmihudIlliquidity", [6]),
     ("Pin", [9]), ("RollMeasure", [8]), ("TradeSignAutocorrelation", [5]), ("Vpin", [150.0, 4])],
)
def test_trade_windows_span_bars(name, params, records):
    # The same trades grouped into bars of 0 to 4 trades: each bar yields what
    # its last trade yields fed one by one, and an empty bar yields nothing.
    trades = [t for ts in records["trades"] for t in ts]
    one_by_one = values(name, params, [{"trades": [t]} for t in trades])
    rng = random.Random(3)
    bars, ends, at = [], [], 0
    while at < len(trades):
        k = min(rng.choice((0, 1, 2, 3, 4)), len(trades) - at)
        bars.append({"trades": trades[at : at + k]})
        at += k
        ends.append(at - 1 if k else None)
    grouped = values(name, params, bars)
    want = [one_by_one[e] if e is not None else None for e in ends]
    assert bits(grouped) == bits(want)


def vpin_naive(trades, v, n):
    """Every trade's whole volume distributed bucket by bucket."""
    buy = sell = fill = 0.0
    window, out = deque(maxlen=n), []
    for _, size, is_sell in trades:
        remaining = size
        while remaining > 0:
            u = min(remaining, v - fill)
            if is_sell:
                sell += u
            else:
                buy += u
            fill += u
            remaining -= u
            if fill >= v:
                window.append(abs(buy - sell))
                buy = sell = fill = 0.0
        out.append(sum(window) / (n * v) if len(window) == n else None)
    return out


def test_vpin_overfill_shortcut_changes_no_value():
    # Sizes of up to a thousand buckets: only the last n + 1 can reach the window.
    rng = random.Random(12)
    trades = [(100.0, rng.choice((rng.uniform(0, 30), rng.uniform(0, 10000))), rng.random() < 0.4) for _ in range(400)]
    got = values("Vpin", [10.0, 3], [{"trades": [t]} for t in trades])
    want = vpin_naive(trades, 10.0, 3)
    assert [g is None for g in got] == [w is None for w in want]
    for g, w in zip(got, want):
        if w is not None:
            assert g == pytest.approx(w, rel=1e-12, abs=1e-15)


def test_vpin_first_value_waits_for_n_complete_buckets():
    trades = [{"trades": [buy(4.0)]}] * 10
    got = values("Vpin", [10.0, 2], trades)
    assert indicators.Indicator("Vpin", [10.0, 2]).warmup_period == 1
    assert got.index(1.0) == 4  # buckets complete at trades 3 and 5 (0-based 2 and 4)
    assert got[:4] == [None] * 4


def test_realized_spread_and_kyles_lambda(records):
    bars = [{"close": c, "trades": t, "order_book": b}
            for c, t, b in zip(records["close"], records["trades"], records["order_book"])]
    mids = [(b["bids"][0][0] + b["asks"][0][0]) * 0.5 for b in records["order_book"]]
    trades = [ts[0] for ts in records["trades"]]
    n = 5
    got = values("RealizedSpread", [n], bars)
    want = [None] * n + [
        2.0 * (-1.0 if trades[t - n][2] else 1.0) * (trades[t - n][0] - mids[t]) / mids[t - n] * 10000.0
        for t in range(n, len(bars))
    ]
    assert bits(got) == bits(want)

    got = values("KylesLambda", [20], bars)
    assert got[:20] == [None] * 20
    dq = np.diff(mids)
    signed = np.array([-s if sell else s for _, s, sell in trades])[1:]
    for t in range(20, len(bars)):
        u, v = dq[t - 20 : t], signed[t - 20 : t]
        want = ((u - u.mean()) * (v - v.mean())).mean() / v.var()
        assert got[t] == pytest.approx(want, rel=1e-8, abs=1e-12)


def test_kyles_lambda_sees_the_change_only_at_a_bars_first_trade():
    bars = [{"close": 100.0, "trades": [buy(1)]},
            {"close": 101.0, "trades": [buy(2), sell(1)]},
            {"close": 103.0, "trades": [buy(3)]}]
    # pairs (size, Δq): (2, 1), (−1, 0), (3, 2): slope of Δq on size
    v = np.array([2.0, -1.0, 3.0])
    u = np.array([1.0, 0.0, 2.0])
    want = ((u - u.mean()) * (v - v.mean())).mean() / v.var()
    assert values("KylesLambda", [3], bars) == [None, None, pytest.approx(want, rel=1e-14)]
    # a constant signed size: no variance, 0
    assert last("KylesLambda", [2], [{"close": 100.0 + i, "trades": [buy(1)]} for i in range(4)]) == 0.0


def test_trades_and_book_bars_without_a_usable_reference_change_nothing(records):
    bars = [{"close": c, "trades": t} for c, t in zip(records["close"][:80], records["trades"][:80])]
    for name, params in [("RealizedSpread", [3]), ("KylesLambda", [5]), ("EffectiveSpread", [])]:
        base = values(name, params, bars)
        for bad_close in (NAN, 0.0, -5.0, INF):
            spliced = bars[:40] + [{"close": bad_close, "trades": [buy(7)]}] + bars[40:]
            got = values(name, params, spliced)
            assert got[40] is None
            assert bits(got[:40] + got[41:]) == bits(base)


# ---- books and ticks written out ----------------------------------------------------------------


def test_order_flow_imbalance_matches_its_definition(records):
    n = 4
    got = values("OrderFlowImbalance", [n], [{"order_book": b} for b in records["order_book"]])
    w, prev, want = Resummed(n), None, []
    for b in records["order_book"]:
        (pb, qb), (pa, qa) = b["bids"][0], b["asks"][0]
        if prev is None:
            prev = (pb, qb, pa, qa)
            want.append(None)
            continue
        pb0, qb0, pa0, qa0 = prev
        e = ((qb if pb >= pb0 else 0.0) - (qb0 if pb <= pb0 else 0.0)) - (
            (qa if pa <= pa0 else 0.0) - (qa0 if pa >= pa0 else 0.0))
        prev = (pb, qb, pa, qa)
        w.push(e)
        want.append(w.sum if w.full() else None)
    assert bits(got) == bits(want)


def test_funding_rate_window_members(records):
    bars = [{"derivatives": d} for d in records["derivatives"]]
    rates = [d["funding_rate"] for d in records["derivatives"]]
    w, want = Resummed(21), []
    for r in rates:
        w.push(r)
        want.append(w.sum / 21 if w.full() else None)
    assert bits(values("FundingRateMean", [21], bars)) == bits(want)
    got = values("FundingRateZScore", [21], bars)
    for t in range(20, len(rates)):
        win = np.array(rates[t - 20 : t + 1])
        assert got[t] == pytest.approx((win[-1] - win.mean()) / win.std(), rel=1e-9)
    assert last("FundingRateZScore", [3], [tick(funding_rate=0.0001)] * 5) == 0.0


@pytest.mark.parametrize(
    "name, params, bad",
    [
        ("FundingRateMean", [5], {"funding_rate": NAN}),
        ("FundingRateZScore", [5], {"funding_rate": INF}),
        ("OIWeighted", [], {"open_interest": NAN}),  # would leave the lifetime sums NaN for ever
        ("OIWeighted", [], {"mark_price": -INF}),
        ("OpenInterestDelta", [], {"open_interest": NAN}),
        ("OpenInterestMomentum", [3], {"open_interest": INF}),
        ("OIPriceDivergence", [3], {"mark_price": NAN}),
        ("LiquidationFeatures", [], {"short_liquidations": NAN}),
        ("FundingBasis", [], {"index_price": INF}),
    ],
)
def test_a_tick_with_a_non_finite_field_it_reads_changes_nothing(name, params, bad, records):
    bars = [{"derivatives": d} for d in records["derivatives"][:60]]
    base = run(name, params, bars)
    broken = dict(records["derivatives"][30], **bad)
    got = run(name, params, bars[:30] + [{"derivatives": broken}] + bars[30:])
    assert got[30][0] is None and got[30][1] == got[29][1]
    assert repr(got[:30] + got[31:]) == repr(base)
