"""The walk-forward skill report over several symbols: every query equals a
fresh universe index fitted up to its time, one symbol is the one-history
report bit for bit, and the bootstrap draws the rows of one time together."""

import matplotlib
import numpy as np
import pandas as pd
import pytest

matplotlib.use("Agg")

from tarsel_plenko import UniverseIndex, evaluate
from tarsel_plenko._skill_scores import Forecaster
from tarsel_plenko._skill_report import score_horizon


def frame_of(history, first, bars):
    """``bars`` bars from the first at or after the time ``first`` (ms)."""
    at = int(np.searchsorted(history["time"], first))
    sl = slice(at, at + bars)
    return pd.DataFrame({k: history[k][sl] for k in ("open", "high", "low", "close", "volume")},
                        index=pd.DatetimeIndex(pd.to_datetime(history["time"][sl], unit="ms"), name="date"))


@pytest.fixture(scope="module")
def universe(orcl, spy, goog):
    # Overlapping days with different first and last ones and a few missing,
    # so that the symbols' bar times differ and the evaluation times are
    # their union.
    t0 = int(goog["time"][0])
    g = frame_of(goog, t0, 900)
    return {
        "ORCL": frame_of(orcl, t0, 1000),
        "SPY": frame_of(spy, t0 + 40 * 86_400_000, 940),
        "GOOG": g.drop(g.index[[300, 301, 555, 700]]),
    }


def _fresh_fit(universe, spec, t):
    upto = {s: df[df.index <= t] for s, df in universe.items()}
    return UniverseIndex(spec["features"], spec["window"], spec.get("normalize", "window"),
                         spec.get("metric", "cosine")).fit({s: df for s, df in upto.items() if len(df)}, progress=False)


@pytest.mark.parametrize("spec, k, horizons, concurrent, long_frame", [
    ({"features": ["close", ("Sma", [10])], "window": 20}, 10, (5, 10), True, False),
    ({"features": [("Ema", [8]), ("Rsi", [6])], "window": 12, "normalize": "none", "metric": "euclid"}, 7, (3, 9),
     False, True),
])
def test_every_query_equals_a_fresh_universe_index_fitted_up_to_it(universe, spec, k, horizons, concurrent,
                                                                   long_frame):
    data = universe
    if long_frame:
        data = pd.concat([df.assign(symbol=s) for s, df in universe.items()])
    report = evaluate(spec, data, horizons=horizons, k=k, step=3, boot=0, exclude_concurrent=concurrent)
    f = report.forecasts
    assert report.symbols == ("GOOG", "ORCL", "SPY") and report.n_symbols == 3
    assert set(f["symbol"]) == {"GOOG", "ORCL", "SPY"}
    assert report.queries == len(f) > report.evaluated
    rows = np.random.default_rng(2).choice(len(f), size=6, replace=False).tolist() + [0, len(f) - 1]
    longest = max(horizons)
    for row in rows:
        t, symbol = f.index[row], f["symbol"].iloc[row]
        fresh = _fresh_fit(universe, spec, t)
        got = fresh.search(symbol=symbol, k=k, horizons=horizons, before=t, exclude_concurrent=concurrent)
        assert got.query["end"] == t
        m = got.matches
        found = int(f["analogs"].iloc[row])
        assert len(m) == found and found > 0
        assert report.analog_symbols[row, :found].tolist() == m["symbol"].tolist()
        assert report.analog_positions[row, :found].tolist() == m["end_pos"].tolist()
        assert report.analog_similarity[row, :found].tobytes() == m["similarity"].to_numpy().tobytes()
        assert f["eligible"].iloc[row] == got.summary.loc[longest, ("history", "count")]
        for h in horizons:
            ret = m[f"ret_{h}"].to_numpy()
            if found < k:
                assert np.isnan(f[f"analogs_share_up_{h}"].iloc[row])
                continue
            assert f[f"analogs_share_up_{h}"].iloc[row] == np.mean(ret > 0)
            assert f[f"analogs_median_{h}"].iloc[row] == np.median(ret)
        # Climatology is the symbol's own past.
        own = universe[symbol]["close"].to_numpy()
        pos = int(f["position"].iloc[row])
        h = horizons[0]
        if pos >= h and f["analogs"].iloc[row] >= k:
            past = own[h : pos + 1] / own[: pos + 1 - h] - 1.0
            assert f[f"climatology_share_up_{h}"].iloc[row] == pytest.approx(np.mean(past > 0), abs=1e-15)
    # Several symbols answered the queries.
    named = report.analog_symbols[report.analog_positions >= 0]
    assert len(set(named)) == 3


def test_the_default_start_is_the_first_time_some_query_has_fifty_k_eligible_windows(universe):
    spec = {"features": ["close", ("Sma", [10])], "window": 20}
    report = evaluate(spec, universe, horizons=(5, 10), k=12, boot=0)
    f = report.forecasts
    t = f.index[0]
    assert f.loc[[t], "eligible"].max() >= 50 * 12
    # At the time before, no symbol's query saw that many (a fresh index
    # fitted up to then says so).
    earlier = max(x for df in universe.values() for x in df.index if x < t)
    fresh = _fresh_fit(universe, spec, earlier)
    counts = [fresh.search(symbol=s, k=1, horizons=(5, 10), before=earlier).summary.loc[10, ("history", "count")]
              for s, df in universe.items() if earlier in df.index]
    assert counts and max(counts) < 50 * 12


def test_one_symbol_is_the_one_history_report_bit_for_bit(orcl):
    df = frame_of(orcl, 0, 1400)
    spec = {"features": ["close", ("Sma", [10])], "window": 20}
    one = evaluate(spec, df, horizons=(5, 10, 20), k=10, step=2, boot=150, seed=4)
    many = evaluate(spec, {"ORCL": df}, horizons=(5, 10, 20), k=10, step=2, boot=150, seed=4)
    pd.testing.assert_frame_equal(one.to_frame(), many.to_frame(), check_exact=True)
    pd.testing.assert_frame_equal(one.comparisons, many.comparisons, check_exact=True)
    pd.testing.assert_frame_equal(one.forecasts, many.forecasts.drop(columns="symbol"), check_exact=True)
    pd.testing.assert_frame_equal(one.following(), many.following(), check_exact=True)
    pd.testing.assert_frame_equal(one.calibration(), many.calibration(), check_exact=True)
    assert one.analog_positions.tobytes() == many.analog_positions.tobytes()
    assert one.analog_similarity.tobytes() == many.analog_similarity.tobytes()
    assert one.skipped == many.skipped and one.evaluated == many.evaluated
    lines_one, lines_many = one.summary_lines(), many.summary_lines()
    assert lines_one[2:] == lines_many[2:]
    assert lines_many[1].startswith("1 symbols, ")


def test_the_bootstrap_draws_all_rows_of_a_time_together():
    # Each time's row given twice (as two symbols moving alike would): drawn
    # together, every replicate's ratio scores are those of one copy (to the
    # rounding of summing each term twice).
    rng = np.random.default_rng(5)
    n = 300
    realized = rng.normal(0.0, 0.01, n)
    share = rng.integers(0, 11, n) / 10.0
    point = rng.normal(0.0, 0.01, n)
    clim = np.full(n, 0.5)

    def forecasters(rows):
        return [Forecaster("analogs", share[rows], point[rows], 10), Forecaster("climatology", clim[rows], point[rows])]

    once = score_horizon(5, 1, forecasters(np.arange(n)), realized, 200, 0.9, np.random.default_rng(7))
    twice_rows = np.repeat(np.arange(n), 2)
    twice = score_horizon(5, 1, forecasters(twice_rows), realized[twice_rows], 200, 0.9, np.random.default_rng(7),
                          time_of_row=twice_rows, n_times=n)
    assert twice.n == 2 * n and twice.times == n and twice.block == once.block
    for m in ("brier_skill", "hit_rate", "mean_if_up", "spread"):
        np.testing.assert_allclose(twice.draws["analogs"][m], once.draws["analogs"][m], rtol=1e-12, atol=1e-15,
                                   err_msg=m)
    # Drawn row by row instead, the copies would part and the draws differ.
    apart = score_horizon(5, 1, forecasters(twice_rows), realized[twice_rows], 200, 0.9, np.random.default_rng(7))
    assert not np.allclose(apart.draws["analogs"]["hit_rate"], once.draws["analogs"]["hit_rate"], rtol=1e-6)


def test_the_report_says_how_many_symbols_and_times(universe):
    spec = {"features": ["close"], "window": 15}
    report = evaluate(spec, universe, horizons=(5,), k=8, step=2, boot=100, seed=3)
    frame = report.to_frame()
    assert (frame["symbols"] == 3).all()
    times = report.forecasts.index[np.isfinite(report.forecasts["analogs_share_up_5"])
                                   & np.isfinite(report.forecasts["realized_5"])].nunique()
    assert (frame["times"] == times).all() and (frame["n"] > frame["times"]).all()
    assert report.n_times == {5: times}
    text = str(report)
    assert f"3 symbols, {report.evaluated} evaluation times every 2 bar(s)" in text
    assert f"{report.queries} queries" in text
    # Following the call: one point per evaluation time, the symbols' mean.
    growth = report.following()
    assert len(growth) == report.evaluated and growth.index.is_monotonic_increasing
    f = report.forecasts
    nxt = f["next_2"].groupby(level=0).mean().fillna(0.0)
    assert np.allclose(growth["buy_and_hold"].to_numpy(), np.cumprod(1.0 + nxt.to_numpy()))
    fig = report.plot()
    assert any(f"3 symbols, {report.evaluated} evaluation times" in ax.get_title() for ax in fig.axes)
    # Same seed, same numbers.
    again = evaluate(spec, universe, horizons=(5,), k=8, step=2, boot=100, seed=3)
    pd.testing.assert_frame_equal(frame, again.to_frame(), check_exact=True)


def test_a_bad_price_names_its_symbol(universe):
    bad = dict(universe)
    bad["SPY"] = universe["SPY"].copy()
    bad["SPY"].iloc[50, bad["SPY"].columns.get_loc("close")] = -1.0
    with pytest.raises(ValueError, match="symbol 'SPY' row 50 has close = -1.0"):
        evaluate({"features": ["close"], "window": 10, "normalize": "none"}, bad, boot=0)
    with pytest.raises(ValueError, match="rescales every window by statistics over the whole history"):
        evaluate(UniverseIndex(["close"], 10, "z_score"), universe, boot=0)
