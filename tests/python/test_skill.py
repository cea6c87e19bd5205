"""The walk-forward skill report: no look-ahead (fresh fits at random
times, a planted future), skill where there is some (a planted pattern) and
none where there is none (random walks), the scores and baselines against
direct pandas computations, the bootstrap, the errors."""

import numpy as np
import pandas as pd
import pytest

from tarsel_plenko import AnalogIndex, evaluate
from tarsel_plenko._skill_scores import holm, stationary_weights


def minute_bars(close, **columns):
    return {"time": np.arange(close.size, dtype=np.int64) * 60_000, "close": close, **columns}


def random_walk(seed, n=3000, vol=0.01):
    rng = np.random.default_rng(seed)
    return 100.0 * np.exp(np.cumsum(rng.normal(0.0, vol, n)))


def frame_of(history, bars):
    return pd.DataFrame({k: history[k][:bars] for k in ("open", "high", "low", "close", "volume")},
                        index=pd.DatetimeIndex(pd.to_datetime(history["time"][:bars], unit="ms"), name="date"))


# ---- no look-ahead -------------------------------------------------------------------


@pytest.mark.parametrize("spec, k, horizons", [
    ({"features": ["close", ("Sma", [10])], "window": 20}, 20, (5, 10, 20)),
    ({"features": [("Ema", [8]), ("Rsi", [6])], "window": 12, "normalize": "none", "metric": "euclid"}, 7, (3, 9)),
    ({"features": ["close"], "window": 6, "metric": "dtw"}, 5, (4,)),
])
def test_every_time_equals_a_fresh_index_fitted_up_to_it(orcl, spec, k, horizons):
    df = frame_of(orcl, 1600)
    report = evaluate(spec, df, horizons=horizons, k=k, step=3, boot=0)
    f = report.forecasts
    rows = np.random.default_rng(1).choice(len(f), size=6, replace=False).tolist() + [0, len(f) - 1]
    for row in rows:
        t = int(f["position"].iloc[row])
        fresh = AnalogIndex(spec["features"], spec["window"], spec.get("normalize", "window"),
                            spec.get("metric", "cosine")).fit(df.iloc[: t + 1])
        got = fresh.search(k=k, horizons=horizons, before=df.index[t])
        assert got.query["end"] == df.index[t] == f.index[row]
        m = got.matches
        found = int(f["analogs"].iloc[row])
        assert len(m) == found and found > 0
        assert report.analog_positions[row, :found].tolist() == m["end_pos"].tolist()
        assert report.analog_similarity[row, :found].tobytes() == m["similarity"].to_numpy().tobytes()
        for h in horizons:
            ret = m[f"ret_{h}"].to_numpy()
            if found < k:
                assert np.isnan(f[f"analogs_share_up_{h}"].iloc[row])
                continue
            assert f[f"analogs_share_up_{h}"].iloc[row] == np.mean(ret > 0)
            assert f[f"analogs_median_{h}"].iloc[row] == np.median(ret)
            assert f[f"analogs_mean_{h}"].iloc[row] == np.mean(ret)
            assert m["end_pos"].max() + h <= t


def test_the_default_start_is_the_first_time_with_fifty_k_eligible_windows(orcl):
    df = frame_of(orcl, 1500)
    spec = {"features": ["close", ("Sma", [10])], "window": 20}
    report = evaluate(spec, df, horizons=(5, 10), k=12, boot=0)
    first = int(report.forecasts["position"].iloc[0])
    whole = AnalogIndex(spec["features"], 20).fit(df)
    # A search limited as the walk limits it sees this many windows.
    eligible = [whole.search(at=df.index[t], before=df.index[t], horizons=(5, 10), k=1).summary.loc[10, ("history", "count")]
                for t in (first - 1, first)]
    assert eligible[0] < 50 * 12 <= eligible[1]
    assert report.forecasts["eligible"].iloc[0] == eligible[1]
    later = evaluate(spec, df, horizons=(5, 10), k=12, boot=0, step=7, start=df.index[first + 100])
    assert later.forecasts.index[0] == df.index[first + 100]
    assert np.all(np.diff(later.forecasts["position"]) == 7)
    assert later.forecasts["position"].iloc[-1] == len(df) - 1 - 5 - (len(df) - 1 - 5 - first - 100) % 7


def test_a_planted_future_does_not_make_the_past_look_skilful():
    # The second half repeats the first (returns for returns): an index
    # that saw the future would find every first-half window's twin and
    # its outcome. Walking forward, the twin is only there in the second
    # half.
    rng = np.random.default_rng(11)
    half = 1200
    steps = rng.normal(0.0, 0.01, half)
    close = 100.0 * np.exp(np.cumsum(np.concatenate([steps, steps])))
    report = evaluate({"features": ["close"], "window": 20}, minute_bars(close), horizons=(5,), k=1, boot=0)
    f = report.forecasts.dropna(subset=["realized_5"])
    hit = (f["analogs_median_5"] > 0) == (f["realized_5"] > 0)
    first, second = hit[f["position"] < half - 5], hit[f["position"] >= half + 25]
    assert len(first) > 1000 and len(second) > 1000
    assert abs(first.mean() - 0.5) < 0.05
    assert second.mean() == 1.0


# ---- skill where there is some, none where there is none ---------------------------


def planted_pattern(seed=5, n=4000):
    """A random walk in which a V (ten falling bars, ten rising ones) is
    planted every 60-120 bars, always followed by five rising bars."""
    rng = np.random.default_rng(seed)
    steps = rng.normal(0.0, 0.01, n)
    v = np.concatenate([np.full(10, -0.012), np.full(10, 0.012)])
    at = 100
    while at + 30 < n:
        steps[at : at + 20] = v + rng.normal(0.0, 0.002, 20)
        steps[at + 20 : at + 25] = 0.01
        at += int(rng.integers(60, 120))
    return 100.0 * np.exp(np.cumsum(steps))


def test_a_pattern_that_always_precedes_a_move_shows_skill():
    report = evaluate({"features": ["close"], "window": 20}, minute_bars(planted_pattern()), horizons=(5,), k=5,
                      boot=500)
    scores = report.to_frame().loc[(5, "analogs")]
    assert scores["brier_skill_low"] > 0.0
    comp = report.comparisons
    assert comp.loc[(5, "brier_skill", "climatology"), "p"] < 0.05
    assert comp.loc[(5, "spearman", "random"), "p_holm"] < 0.05
    # At the planted V's last bar the analogs are earlier V's: all up.
    f = report.forecasts
    assert (f["analogs_share_up_5"] == 1.0).sum() > 20


def test_random_walks_show_no_skill():
    covered = {"analogs": [], "random": []}
    for seed in range(6):
        rng = np.random.default_rng(seed)
        close = random_walk(100 + seed)
        volume = np.exp(np.cumsum(rng.normal(0.0, 0.01, close.size)))
        # Windows of a series unrelated to the prices: the primary score's
        # interval covers 0 about as often as its level says, and so do the
        # random windows'.
        unrelated = evaluate({"features": ["volume"], "window": 20}, minute_bars(close, volume=volume), boot=400,
                             seed=seed).to_frame()
        for name in covered:
            rows = unrelated.xs(name, level="forecaster")
            covered[name] += ((rows["brier_skill_low"] < 0.0) & (rows["brier_skill_high"] > 0.0)).tolist()
        # Windows of the prices themselves: never a skill whose interval
        # lies above 0 (keeping the best window of each episode costs a
        # little: see the README).
        shaped = evaluate({"features": ["close", ("Sma", [10])], "window": 20}, minute_bars(close), boot=400,
                          seed=seed).to_frame().xs("analogs", level="forecaster")
        assert (shaped["brier_skill_low"] < 0.0).all(), shaped
    for name, hits in covered.items():
        assert len(hits) == 18 and sum(hits) >= 16, (name, hits)


# ---- the numbers against pandas ------------------------------------------------------


def rank_correlation(a, b):
    """Spearman's correlation as pandas defines it (pairs with a NaN dropped,
    average ranks, then Pearson), without the scipy that pandas would import."""
    both = a.notna() & b.notna()
    return a[both].rank().corr(b[both].rank())


def test_forecasts_and_scores_against_pandas():
    close = random_walk(3, n=700)
    close[300:306] = close[299]  # flat bars: returns of exactly 0 are not up
    report = evaluate({"features": ["close"], "window": 10}, minute_bars(close), horizons=(3, 8), k=4, boot=0,
                      seed=2)
    f = report.forecasts
    s = pd.Series(close)
    for h in (3, 8):
        pos = f["position"].to_numpy()
        fwd = s.shift(-h) / s - 1.0  # the move starting at each bar
        realized = fwd.to_numpy()[pos]
        assert np.array_equal(f[f"realized_{h}"].to_numpy(), realized, equal_nan=True)
        # Climatology: the moves complete by t; momentum: the last h bars.
        up_share = np.array([(fwd.iloc[: t - h + 1] > 0).mean() for t in pos])
        drift = np.array([fwd.iloc[: t - h + 1].mean() for t in pos])
        assert np.allclose(f[f"climatology_share_up_{h}"], up_share, rtol=0, atol=1e-15)
        assert np.allclose(f[f"climatology_drift_{h}"], drift, rtol=1e-9, atol=1e-13)
        back = (s / s.shift(h) - 1.0).to_numpy()
        assert np.array_equal(f[f"momentum_return_{h}"].to_numpy(), back[pos])
        before_up = pd.Series(back > 0)
        prob = []
        for t in pos:
            past = pd.DataFrame({"before": before_up, "after": fwd > 0}).iloc[h : t - h + 1]
            same = past[past["before"] == (back[t] > 0)]
            prob.append(same["after"].mean() if len(same) else up_share[len(prob)])
        assert np.allclose(f[f"momentum_prob_{h}"], prob, rtol=0, atol=1e-15)

        scored = f.dropna(subset=[f"realized_{h}"])
        r = scored[f"realized_{h}"]
        up = (r > 0).astype(float)
        share = scored[f"analogs_share_up_{h}"]
        fair = (share - up) ** 2 - share * (1 - share) / 3  # i(k - i)/(k²(k - 1)) with i = share·k, k = 4
        clim = (scored[f"climatology_share_up_{h}"] - up) ** 2
        row = report.to_frame().loc[(h, "analogs")]
        assert row["n"] == len(scored)
        assert row["n_eff"] == pytest.approx(len(scored) / h)
        assert row["brier_skill"] == pytest.approx(1 - fair.mean() / clim.mean(), rel=1e-12)
        assert row["brier_skill_raw"] == pytest.approx(1 - ((share - up) ** 2).mean() / clim.mean(), rel=1e-12)
        call = scored[f"analogs_median_{h}"] > 0
        assert row["hit_rate"] == pytest.approx((call == (r > 0)).mean(), rel=1e-12)
        assert row["mean_if_up"] == pytest.approx(r[call].mean(), rel=1e-12)
        assert row["mean_if_down"] == pytest.approx(r[~call].mean(), rel=1e-12)
        assert row["spearman"] == pytest.approx(rank_correlation(scored[f"analogs_median_{h}"], r), rel=1e-9)
        mom = report.to_frame().loc[(h, "momentum")]
        mom_prob = scored[f"momentum_prob_{h}"]
        assert mom["brier_skill"] == pytest.approx(1 - ((mom_prob - up) ** 2).mean() / clim.mean(), rel=1e-12)
        assert mom["spearman"] == pytest.approx(rank_correlation(scored[f"momentum_return_{h}"], r),
                                                rel=1e-9)
        assert report.to_frame().loc[(h, "climatology"), "brier_skill"] == 0.0


def test_random_windows_are_k_distinct_eligible_windows():
    report = evaluate({"features": ["close"], "window": 10}, minute_bars(random_walk(4, n=900)), horizons=(5,), k=6,
                      boot=0, seed=9)
    f = report.forecasts
    close = random_walk(4, n=900)
    rng = np.random.default_rng([9, 1])
    whole = AnalogIndex(["close"], 10).fit(minute_bars(close))
    assert len(whole) == 891
    ends = np.arange(9, 900)  # every bar from the tenth ends a window
    for row, (t, eligible) in enumerate(zip(f["position"], f["eligible"])):
        drawn = ends[rng.choice(int(eligible), size=6, replace=False)]
        assert drawn.max() <= t - 10 and len(set(drawn)) == 6
        ret = close[drawn + 5] / close[drawn] - 1.0
        assert f["random_share_up_5"].iloc[row] == np.mean(ret > 0)
        assert f["random_median_5"].iloc[row] == np.median(ret)


# ---- the bootstrap ---------------------------------------------------------------------


def test_the_bootstrap_is_reproducible_with_its_seed():
    data = minute_bars(random_walk(8, n=2000))
    spec = {"features": ["close"], "window": 15}
    a = evaluate(spec, data, k=10, seed=3, boot=300)
    b = evaluate(spec, data, k=10, seed=3, boot=300)
    c = evaluate(spec, data, k=10, seed=4, boot=300)
    pd.testing.assert_frame_equal(a.to_frame(), b.to_frame())
    pd.testing.assert_frame_equal(a.comparisons, b.comparisons)
    # Another seed: other random windows and other intervals; the analogs' own estimates stay.
    fa, fc = a.to_frame().xs("analogs", level=1), c.to_frame().xs("analogs", level=1)
    pd.testing.assert_series_equal(fa["brier_skill"], fc["brier_skill"])
    assert not np.array_equal(fa["brier_skill_low"], fc["brier_skill_low"])
    assert not a.forecasts["random_median_5"].equals(c.forecasts["random_median_5"])
    # Blocks at least as long as an outcome spans.
    assert all(a.block_length[h] >= h for h in (5, 10, 20))


def test_stationary_weights_draw_n_times_in_blocks():
    rng = np.random.default_rng(0)
    n = 500
    for mean_block in (1, 8, 40):
        w = stationary_weights(rng, 400, n, mean_block)
        assert w.shape == (400, n) and np.all(w.sum(axis=1) == n) and w.min() >= 0
        assert abs(w.mean() - 1.0) < 1e-12
        # Blocks make neighbouring times drawn together: the weights of
        # neighbours correlate about as 1 - 1/mean_block.
        lag = np.mean([np.corrcoef(r[:-1], r[1:])[0, 1] for r in w])
        assert abs(lag - (1.0 - 1.0 / mean_block)) < 0.06, (mean_block, lag)


@pytest.mark.parametrize("p, want", [
    ([0.01, 0.04, 0.03, np.nan], [0.03, 0.06, 0.06, np.nan]),
    ([0.2, 0.01, 0.5], [0.4, 0.03, 0.5]),
    ([0.6, 0.6], [1.0, 1.0]),
])
def test_holm(p, want):
    assert np.allclose(holm(np.array(p)), want, equal_nan=True)


def test_holm_and_the_primary_in_the_comparisons():
    report = evaluate({"features": ["close"], "window": 15}, minute_bars(random_walk(9, n=1500)), k=8, boot=200)
    comp = report.comparisons
    primary = comp[comp["role"] == "primary"]
    assert list(primary.index) == [(h, "brier_skill", "climatology") for h in (5, 10, 20)]
    assert (primary["p"] == primary["p_holm"]).all()
    secondary = comp[comp["role"] == "secondary"]
    ok = secondary["p"].notna()
    assert np.allclose(secondary.loc[ok, "p_holm"], holm(secondary.loc[ok, "p"].to_numpy()))
    frame = report.to_frame()
    for (h, m, base), r in comp.iterrows():
        assert r["difference"] == pytest.approx(frame.loc[(h, "analogs"), m] - frame.loc[(h, base), m], nan_ok=True)


# ---- errors --------------------------------------------------------------------------


@pytest.mark.parametrize("spec, kwargs, error, text", [
    ({"features": ["close"], "window": 10, "normalize": "z_score"}, {}, ValueError,
     "normalize='z_score' rescales every window by statistics over the whole history"),
    (AnalogIndex(["close"], 10, "min_max"), {}, ValueError, "evaluate with 'window' or 'none'"),
    ({"features": ["close"]}, {}, ValueError, "a specification is a mapping with 'features' and 'window'"),
    ({"features": ["close"], "window": 10, "colour": 1}, {}, ValueError, "got keys ['colour', 'features'"),
    ([("Sma", [10])], {}, TypeError, "give an AnalogIndex or its specification"),
    ({"features": ["close"], "window": 10}, {"k": 0}, ValueError, "k must be at least 1"),
    ({"features": ["close"], "window": 10}, {"step": 0}, ValueError, "step must be at least 1"),
    ({"features": ["close"], "window": 10}, {"horizons": ()}, ValueError, "give at least one horizon"),
    ({"features": ["close"], "window": 10}, {"level": 1.0}, ValueError, "level must lie between 0 and 1"),
    ({"features": ["close"], "window": 10}, {"price": "vwap"}, ValueError, "price 'vwap' is not a column"),
    ({"features": ["close"], "window": 10}, {"k": 20}, ValueError,
     "600 bars never give 50·k = 1000 eligible windows at once (at most 566); lower k, or give start="),
    ({"features": ["close"], "window": 10}, {"start": 599 * 60_000}, ValueError, "no evaluation time"),
])
def test_errors(spec, kwargs, error, text):
    with pytest.raises(error) as info:
        evaluate(spec, minute_bars(random_walk(1, n=600)), **kwargs)
    assert text in str(info.value)


def test_prices_must_be_positive():
    close = random_walk(1, n=600)
    close[400] = -1.0
    with pytest.raises(ValueError, match=r"returns need positive finite prices; row 400 has close = -1.0"):
        evaluate({"features": [("Sma", [3])], "window": 10}, minute_bars(close), k=5)
