"""What a search returns: which windows (exclusion, before=, at=, the live
query), what followed them (forward returns, the summary) and how windows
are normalized, on series built so that the answer is known."""

import math
import threading

import numpy as np
import pandas as pd
import pytest

from tarsel_plenko import AnalogIndex

PATTERN = np.array([110.0, 120.0, 115.0, 125.0, 130.0])


def planted(n=120, copies=((30, 0.0), (36, 0.1), (60, 0.2), (90, 0.3))):
    """A flat, slightly noisy series near 100 with PATTERN planted so that it
    ends at each given bar (plus a constant offset), and once more at the
    last bar, exactly."""
    rng = np.random.default_rng(7)
    close = 100.0 + rng.uniform(-0.5, 0.5, n)
    for end, offset in copies:
        close[end - 4 : end + 1] = PATTERN + offset
    close[n - 5 :] = PATTERN
    return {"time": np.arange(n, dtype=np.int64) * 60_000, "close": close}


def euclid_index(data, window=5):
    return AnalogIndex(["close"], window, normalize="none", metric="euclid").fit(data)


def ends(result):
    return result.matches["end_pos"].tolist()


# ---- which windows ---------------------------------------------------------------


def test_exclusion_keeps_one_window_per_episode_and_none_near_the_query():
    index = euclid_index(planted())
    # The engine's own ranking: the exact copy and the query itself tie at
    # 1.0 (earlier first), then the copies by their offset.
    assert ends(index.search(k=5, exclude=0))[:5] == [30, 119, 36, 60, 90]
    # exclude=10: the query (and anything ending after bar 109) is dropped,
    # and so is the copy ending 6 bars after a better one.
    assert ends(index.search(k=3, exclude=10, horizons=(5,))) == [30, 60, 90]
    # The default is max(window, longest horizon) = 20 here: bar 60 and 90
    # stay 30 bars apart, bar 36 still goes.
    got = index.search(k=3, horizons=(5, 20))
    assert ends(got) == [30, 60, 90]
    e = np.array(ends(index.search(k=12, horizons=(5, 20))))
    assert np.all(np.abs(e[:, None] - e[None, :])[~np.eye(len(e), dtype=bool)] >= 20)
    assert e.max() <= 119 - 20


def test_fewer_distinct_episodes_than_k_give_fewer_rows():
    index = euclid_index(planted(n=40, copies=((12, 0.0),)))
    got = index.search(k=10, exclude=15, horizons=())
    e = ends(got)
    assert 0 < len(e) < 10
    assert all(x <= 39 - 15 for x in e)
    assert np.all(np.diff(sorted(e)) >= 15)


def test_live_query_excludes_the_windows_the_query_overlaps():
    data = planted()
    yesterday = {k: v[:-1] for k, v in data.items()}
    index = euclid_index(yesterday)
    # Today's bar completes the pattern; the index ends one bar before it.
    recent = {k: v[-30:] for k, v in data.items()}
    # exclude=0: the window ending yesterday (bar 118) is ranked like any other.
    assert 118 in ends(index.search(recent, k=200, exclude=0))
    got = index.search(recent, k=3, exclude=10, horizons=(5,))
    # The query's last bar is bar 119 (past the index): windows must end at
    # or before bar 109.
    assert ends(got) == [30, 60, 90]
    assert got.query["end"] == data["time"][-1]
    assert got.matches["similarity"].iloc[0] == 1.0


def test_before_keeps_windows_whose_horizons_end_by_then():
    data = planted()
    index = euclid_index(data)
    got = index.search(k=3, exclude=10, horizons=(5,), before=data["time"][70])
    # Bar 60's 5-bar horizon ends at bar 65 <= 70; bar 90's would not.
    assert ends(got) == [30, 60] + ends(got)[2:]
    assert all(e + 5 <= 70 for e in ends(got))
    # The history figures count the same eligible windows: ends 4 .. 65.
    assert got.summary.loc[5, ("history", "count")] == 65 - 4 + 1


def test_before_under_index_wide_statistics_warns_of_look_ahead():
    data = planted()
    index = AnalogIndex(["close"], 5, normalize="z_score").fit(data)
    with pytest.warns(UserWarning, match="look-ahead"):
        index.search(before=data["time"][80])


def test_at_queries_a_stored_window_and_drops_what_follows_it():
    data = planted()
    index = euclid_index(data)
    got = index.search(at=data["time"][60], k=3, exclude=10, horizons=(5,))
    # The copy ending at 36 is nearest (offsets 0.1 and 0.2); the one at 30
    # is within 10 bars of it; nothing may end after bar 50.
    e = ends(got)
    assert e[0] == 36 and 30 not in e
    assert all(x <= 50 and abs(x - 36) >= 10 for x in e[1:])
    assert got.query["end"] == data["time"][60]
    with pytest.raises(KeyError, match="no stored window ends at 61"):
        index.search(at=61)  # not a bar time
    with pytest.raises(KeyError):
        index.search(at=int(data["time"][2]))  # a bar, but before the first window ends


# ---- what followed -----------------------------------------------------------------


def test_forward_returns_and_summary_agree_with_pandas(spy):
    frame = pd.DataFrame({k: v for k, v in spy.items() if k != "time"},
                         index=pd.to_datetime(spy["time"], unit="ms"))
    index = AnalogIndex(["close", ("Ema", [10])], 15).fit(frame)
    got = index.search(k=25, horizons=(1, 5, 20))
    m = got.matches
    close = frame["close"]
    for h in (1, 5, 20):
        want = (close.shift(-h) / close - 1.0).loc[m["end"]]
        assert np.array_equal(m[f"ret_{h}"].to_numpy(), want.to_numpy(), equal_nan=True)
    # The forward returns of the matches and of every window the search
    # could choose (ends up to the query's last bar - exclude), as pandas
    # describes them.
    first_end = 15 + 10 - 2  # Ema(10) warms up at bar 10 (0-based 9); 15 rows
    last_end = len(close) - 1 - 20
    for h in (1, 5, 20):
        fwd = (close.shift(-h) / close - 1.0).to_numpy()
        for group, values in (("matches", m[f"ret_{h}"]), ("history", pd.Series(fwd[first_end : last_end + 1]))):
            r = pd.Series(values).dropna()
            row = got.summary.loc[h, group]
            assert row["count"] == len(r)
            assert row["mean"] == pytest.approx(r.mean(), rel=1e-12)
            assert row["median"] == pytest.approx(r.median(), rel=1e-12)
            assert row["std"] == pytest.approx(r.std(), rel=1e-12)
            assert row["share_up"] == pytest.approx((r > 0).mean(), rel=1e-12)
            assert row["q10"] == pytest.approx(r.quantile(0.1), rel=1e-12)
            assert row["q90"] == pytest.approx(r.quantile(0.9), rel=1e-12)


def test_returns_past_the_end_of_the_history_are_missing():
    data = planted()
    got = euclid_index(data).search(k=200, exclude=0, horizons=(3,))
    m = got.matches.set_index("end_pos")
    assert math.isnan(m.loc[119, "ret_3"]) and math.isnan(m.loc[117, "ret_3"])
    assert m.loc[116, "ret_3"] == data["close"][119] / data["close"][116] - 1.0


# ---- normalization -----------------------------------------------------------------


def znorm(w):
    sd = w.std()
    return np.zeros_like(w) if np.all(w == w[0]) else (w - w.mean()) / sd


def test_window_normalization_compares_shapes_whatever_the_level(orcl):
    close = orcl["close"][:600]
    index = AnalogIndex(["close"], 20, normalize="window", metric="euclid").fit(
        {"time": orcl["time"][:600], "close": close})
    got = index.search(k=len(index), exclude=0).matches
    windows = np.lib.stride_tricks.sliding_window_view(close, 20)
    query = znorm(windows[-1])
    dist = np.array([np.sqrt(np.sum((query - znorm(w)) ** 2)) for w in windows])
    want = np.round(1.0 / (1.0 + dist), 8)
    assert np.allclose(got["similarity"].to_numpy(), want[got["end_pos"].to_numpy() - 19], atol=1e-12, rtol=0)
    # The same shape at ten times the level is the same fingerprint.
    tenfold = AnalogIndex(["close"], 20, normalize="window", metric="euclid").fit(
        {"time": orcl["time"][:600], "close": close * 10.0})
    far = tenfold.search(k=5, exclude=0).matches
    near = index.search(k=5, exclude=0).matches
    assert far["end_pos"].tolist() == near["end_pos"].tolist()


def test_flat_window_normalizes_to_zeros():
    close = np.concatenate([np.linspace(1.0, 30.0, 30), np.full(10, 7.0)])
    index = AnalogIndex(["close"], 5, normalize="window", metric="cosine").fit(
        {"time": np.arange(40), "close": close})
    # A zero query vector scores 0.5 against everything.
    got = index.search(k=len(index), exclude=0).matches
    assert (got["similarity"] == 0.5).all()
    # A rising window z-normalizes to the same values wherever it sits.
    rising = index.search(at=20, k=3, exclude=0).matches
    assert rising["similarity"].tolist() == [1.0, 1.0, 1.0]


# ---- labels ----------------------------------------------------------------------


def test_labels_show_in_matches_and_unknown_times_label_nothing():
    data = planted()
    index = euclid_index(data)
    index.label([data["time"][30], data["time"][60]], ["first", "second"])
    index.label(data["time"][90], "third")
    got = index.search(k=3, exclude=10, horizons=(5,)).matches
    assert got["label"].tolist() == ["first", "second", "third"]
    with pytest.raises(KeyError, match="no stored window ends at 61"):
        index.label([data["time"][36], 61], "x")
    assert index.search(at=data["time"][36], k=1, exclude=0).matches["label"].iloc[0] is None
    index.label(data["time"][30], None)
    assert list(index.labels) == ["second", "third"]


# ---- threads -------------------------------------------------------------------------


def test_searches_run_on_any_thread_and_side_by_side(orcl):
    index = AnalogIndex(["close", ("Sma", [10])], 24, metric="dtw").fit(orcl)
    want = index.search(k=20, exclude=0).matches
    results = [None] * 4
    threads = [threading.Thread(target=lambda i=i: results.__setitem__(i, index.search(k=20, exclude=0).matches))
               for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for r in results:
        pd.testing.assert_frame_equal(r, want, check_exact=True)


def test_several_queries_in_one_scan_equal_separate_searches(orcl):
    # The native scan serves many queries at once (each with its own
    # eligibility limit and spacing), as walk-forward and universe searches
    # use it.
    index = AnalogIndex(["close", ("Sma", [10])], 12, normalize="z_score", metric="euclid").fit(orcl)
    core, k = index._core, 7
    stored = np.array([len(index) - 1, 2000, -1, 500], dtype=np.int64)
    raw = np.zeros((4, core.dim))
    raw[2] = np.linspace(-1.0, 1.0, core.dim)  # a query given as values
    last_end = np.array([10**9, 2100, 4000, 3000], dtype=np.int64)
    outs = [np.empty(4 * k, dtype=t) for t in (np.int64, np.float64, np.int64, np.int64)]
    count = np.empty(4, dtype=np.int64)
    core.search(raw.reshape(-1), stored, last_end, k, 15, *outs, count)
    for r in range(4):
        one = [np.empty(k, dtype=t) for t in (np.int64, np.float64, np.int64, np.int64)]
        one_count = np.empty(1, dtype=np.int64)
        core.search(raw[r].copy() if stored[r] < 0 else np.empty(0), stored[r : r + 1], last_end[r : r + 1], k, 15,
                    *one, one_count)
        n = int(count[r])
        assert n == one_count[0] == k
        for joint, alone in zip(outs, one):
            assert joint[r * k : r * k + n].tobytes() == alone[:n].tobytes()
        ends = outs[2][r * k : r * k + n]
        assert ends.max() <= last_end[r]
        assert np.all(np.abs(ends[:, None] - ends[None, :])[~np.eye(n, dtype=bool)] >= 15)
