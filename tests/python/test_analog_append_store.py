"""An index grown bar by bar, saved and loaded is the index one fit of the
whole history gives: same windows, same statistics, same searches to the
last bit."""

import json

import numpy as np
import pandas as pd
import pytest

from tarsel_plenko import AnalogIndex

FEATURES = ["close", ("Ema", [12]), ("BollingerBands", [20, 2], "lower"), ("Atr", [14])]
COLUMNS = ("open", "high", "low", "close", "volume")


def part(h, lo, hi):
    return {k: v[lo:hi] for k, v in h.items()}


def full_ranking(index):
    m = index.search(k=len(index), exclude=0).matches
    return m["end_pos"].to_numpy(), m["similarity"].to_numpy()


def assert_same_index(a, b, tmp_path):
    """Same stored windows (values, norms, statistics) and same ranking."""
    assert len(a) == len(b) and a.bars == b.bars
    a.save(tmp_path / "a")
    b.save(tmp_path / "b")
    for name in ("fingerprints", "stats", "norms", "rows", "positions", "times", "close"):
        x, y = np.load(tmp_path / "a" / f"{name}.npy"), np.load(tmp_path / "b" / f"{name}.npy")
        assert x.shape == y.shape and x.tobytes() == y.tobytes(), name
    ea, sa = full_ranking(a)
    eb, sb = full_ranking(b)
    assert np.array_equal(ea, eb) and sa.tobytes() == sb.tobytes()


@pytest.mark.parametrize("normalize", ["none", "window", "z_score", "min_max"])
def test_appending_one_bar_at_a_time_equals_one_fit(orcl, normalize, tmp_path):
    n, start = 1500, 1200
    whole = AnalogIndex(FEATURES, 10, normalize, "cosine").fit(part(orcl, 0, n))
    grown = AnalogIndex(FEATURES, 10, normalize, "cosine").fit(part(orcl, 0, start))
    for i in range(start, n):
        grown.append({"time": int(orcl["time"][i]), **{k: float(orcl[k][i]) for k in COLUMNS}})
    assert_same_index(grown, whole, tmp_path)


def test_appending_runs_of_bars_equals_one_fit(spy, tmp_path):
    frame = pd.DataFrame({k: spy[k] for k in COLUMNS}, index=pd.to_datetime(spy["time"], unit="ms", utc=True))
    whole = AnalogIndex(FEATURES, 16, "z_score", "euclid").fit(frame)
    grown = AnalogIndex(FEATURES, 16, "z_score", "euclid").fit(frame.iloc[:3000])
    for lo, hi in ((3000, 3001), (3001, 4100), (4100, len(frame))):
        grown.append(frame.iloc[lo:hi])
    assert_same_index(grown, whole, tmp_path)


def test_a_bar_not_newer_appends_nothing(orcl):
    index = AnalogIndex(["close", ("Sma", [5])], 5).fit(part(orcl, 0, 100))
    before = (len(index), index.bars, index.search(k=3).matches)
    last = int(orcl["time"][99])
    for bad, message in [
        ({"time": last, "close": 1.0}, "is not newer than the last bar of the index"),
        ({"time": last + 1, "close": float("nan")}, "close = nan; every column a feature reads must be finite"),
        ({"close": 1.0}, "has no 'time' or 'date' key"),
        ({"time": np.array([last + 1, last + 1]), "close": np.ones(2)}, "row 1 (" + str(last + 1) + ") is not after"),
        ({"time": np.array([last - 5, last + 5]), "close": np.ones(2)}, "row 0 (" + str(last - 5) + ") is not newer"),
    ]:
        with pytest.raises(ValueError) as info:
            index.append(bad)
        assert message in str(info.value)
    assert (len(index), index.bars) == before[:2]
    pd.testing.assert_frame_equal(index.search(k=3).matches, before[2], check_exact=True)
    with pytest.raises(ValueError, match="call fit"):
        AnalogIndex(["close"], 3).append({"time": 1, "close": 1.0})


def test_save_then_load_searches_alike_and_keeps_growing(spy, tmp_path):
    frame = pd.DataFrame({k: spy[k] for k in COLUMNS},
                         index=pd.to_datetime(spy["time"], unit="ms").tz_localize("UTC").tz_convert("Asia/Tokyo"))
    index = AnalogIndex(FEATURES, 12, "z_score", "dtw").fit(frame.iloc[:4000])
    index.label(frame.index[[3000, 3500]], ["a", "b"])
    index.save(tmp_path / "idx")
    manifest = json.loads((tmp_path / "idx" / "manifest.json").read_text())
    assert manifest["format"] == "tarsel_plenko.AnalogIndex" and manifest["version"] == 1
    assert manifest["spec"] == index.spec

    loaded = AnalogIndex.load(tmp_path / "idx")
    assert repr(loaded) == repr(index)
    for kw in ({"k": 30}, {"k": 30, "exclude": 0}, {"recent": frame.iloc[3900:4000], "k": 10},
               {"at": frame.index[3500], "k": 5, "exclude": 0}):
        pd.testing.assert_frame_equal(loaded.search(**kw).matches, index.search(**kw).matches, check_exact=True)
    assert str(loaded.search(k=1).matches["end"].dt.tz) == "Asia/Tokyo"
    assert loaded.labels.tolist() == ["a", "b"]
    # Appending after a load carries the indicators on as if never saved.
    loaded.append(frame.iloc[4000:])
    assert_same_index(loaded, AnalogIndex(FEATURES, 12, "z_score", "dtw").fit(frame), tmp_path)


def test_loading_what_is_not_a_saved_index_says_so(tmp_path):
    with pytest.raises(ValueError, match="holds no saved AnalogIndex"):
        AnalogIndex.load(tmp_path)
    (tmp_path / "manifest.json").write_text(json.dumps({"format": "tarsel_plenko.AnalogIndex", "version": 99}))
    with pytest.raises(ValueError, match="format version 99; this library reads version 1"):
        AnalogIndex.load(tmp_path)


def test_an_index_with_no_window_yet_saves_loads_and_grows(tmp_path):
    h = {"time": np.arange(30), "close": np.linspace(1.0, 3.0, 30)}
    index = AnalogIndex(["close", ("Sma", [10])], 5, "window", "euclid").fit(part(h, 0, 12))
    assert len(index) == 0
    with pytest.raises(ValueError, match="the index holds no window"):
        index.search()
    index.save(tmp_path / "empty")
    loaded = AnalogIndex.load(tmp_path / "empty")
    loaded.append(part(h, 12, 30))
    assert_same_index(loaded, AnalogIndex(["close", ("Sma", [10])], 5, "window", "euclid").fit(h), tmp_path)
