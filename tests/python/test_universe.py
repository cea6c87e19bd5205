"""UniverseIndex in this process: many symbols searched as one, each
symbol's windows its own, and nothing depending on how the symbols are split
into shards."""

import json
import subprocess
import sys
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

from conftest import load_history, random_walks, same_bits
from tarsel_plenko import AnalogIndex, UniverseIndex

FEATURES = ["close", ("Sma", [5])]
HIST = {"ORCL": "orcl-daily.csv", "GOOG": "goog-daily.csv", "SPY": "spy-daily.csv", "NVDA": "nvda-daily.csv"}
COLUMNS = ("open", "high", "low", "close", "volume")


def frame(h, lo=0, hi=None):
    hi = len(h["time"]) if hi is None else hi
    return pd.DataFrame({c: h[c][lo:hi] for c in COLUMNS},
                        index=pd.to_datetime(h["time"][lo:hi], unit="ms").rename("time"))


@pytest.fixture(scope="module")
def recorded():
    """Four recorded histories as symbols (their last 1,500 bars)."""
    out = {}
    for sym, name in HIST.items():
        h = load_history(name)
        n = len(h["time"])
        out[sym] = frame(h, n - 1500)
    return out


def by_symbol_position(matches):
    return {(s, int(e)): sim for s, e, sim in zip(matches["symbol"], matches["end_pos"], matches["similarity"])}


def ranking_key(m):
    sims = m["similarity"].to_numpy().view(np.int64)
    order = np.where(sims < 0, sims ^ np.int64(0x7FFFFFFFFFFFFFFF), sims)
    return list(zip(-order, m["end"].to_numpy().view(np.int64), m["symbol"], m["end_pos"]))


@pytest.mark.parametrize("normalize", ["none", "window"])
@pytest.mark.parametrize("metric", ["cosine", "euclid", "dtw"])
def test_every_similarity_is_the_symbols_own_analog_index_s(recorded, normalize, metric):
    features = ["close", ("Ema", [10]), ("Atr", [14])]
    universe = UniverseIndex(features, 10, normalize, metric).fit(recorded, shards=3, progress=False)
    recent = recorded["GOOG"].iloc[-80:]
    got = universe.search(recent, k=len(universe), exclude=0, exclude_concurrent=False).matches
    assert len(got) == len(universe) == sum(len(AnalogIndex(features, 10).fit(f)) for f in recorded.values())
    # The whole ranking in the universe's order: similarity, end time, symbol, position.
    assert ranking_key(got) == sorted(ranking_key(got))
    mine = by_symbol_position(got)
    for sym, f in recorded.items():
        alone = AnalogIndex(features, 10, normalize, metric).fit(f)
        m = alone.search(recent, k=len(alone), exclude=0).matches
        theirs = np.array([mine[(sym, int(e))] for e in m["end_pos"]])
        assert same_bits(theirs, m["similarity"].to_numpy()), sym


@pytest.mark.parametrize("normalize,metric", [("z_score", "cosine"), ("min_max", "euclid"), ("window", "dtw"),
                                              ("z_score", "dtw")])
def test_results_do_not_depend_on_the_shards(normalize, metric, tmp_path):
    data = random_walks(9, 400, seed=3)
    results = []
    for shards in (1, 2, 4, 9):
        u = UniverseIndex(FEATURES, 8, normalize, metric).fit(data, shards=shards, progress=False)
        assert u.shards == shards
        r = u.search(symbol="SYM0004", k=25)
        u.save(tmp_path / str(shards))
        stats = np.concatenate([np.load(p) for p in sorted((tmp_path / str(shards)).glob("shard-*/stats.npy"))[:1]])
        results.append((r.matches, r.summary, stats, u.search(data["SYM0002"].iloc[-60:], k=12, exclude=0).matches))
    for m, s, st, m2 in results[1:]:
        pd.testing.assert_frame_equal(m, results[0][0], check_exact=True)
        pd.testing.assert_frame_equal(s, results[0][1], check_exact=True)
        pd.testing.assert_frame_equal(m2, results[0][3], check_exact=True)
        assert st.tobytes() == results[0][2].tobytes()


def _exact_mean(values):
    """Σ values / n rounded once (Python's int / int rounds correctly)."""
    scale = 1 << 1074
    total = 0
    for v in values.tolist():
        n, d = float(v).as_integer_ratio()
        total += n * (scale // d)
    return total / (len(values) * scale)


def _round8(s):
    x = s * 100000000.0
    return np.trunc(x + np.copysign(0.49999999999999994, x)) / 100000000.0


def _euclid(q, fps):
    acc = np.zeros(fps.shape[0])
    for m in range(fps.shape[1]):  # added in index order, as the engine adds
        d = q[m] - fps[:, m]
        acc = acc + d * d
    return _round8(1.0 / (np.sqrt(acc) + 1.0))


def test_universe_statistics_are_exact_and_rescale_the_raw_fingerprints(tmp_path):
    data = random_walks(5, 300, seed=11)
    for sym, f in data.items():  # values of very different size, where summation order shows
        f["close"] *= 10.0 ** (3 * int(sym[-1]))
    raw = []
    for sym, f in data.items():
        AnalogIndex(FEATURES, 6, "none", "euclid").fit(f).save(tmp_path / sym)
        raw.append(np.load(tmp_path / sym / "fingerprints.npy"))
    fps = np.concatenate(raw)
    mean = np.array([_exact_mean(fps[:, j]) for j in range(fps.shape[1])])
    std = np.sqrt([_exact_mean((fps[:, j] - mean[j]) ** 2) for j in range(fps.shape[1])])

    universe = UniverseIndex(FEATURES, 6, "z_score", "euclid").fit(data, shards=2, progress=False)
    universe.save(tmp_path / "u")
    stats = np.load(next((tmp_path / "u").glob("shard-*/stats.npy")))
    assert same_bits(stats[:, 0], mean) and same_bits(stats[:, 1], std)
    assert same_bits(stats[:, 2], fps.min(axis=0)) and same_bits(stats[:, 3], fps.max(axis=0))

    rescaled = np.where(std == 0.0, 0.0, (fps - mean) / np.where(std == 0.0, 1.0, std))
    query = rescaled[len(raw[0]) - 1]  # SYM0000's last window
    want = _euclid(query, rescaled)
    got = universe.search(symbol="SYM0000", k=len(fps), exclude=0, exclude_concurrent=False).matches
    ends = np.concatenate([np.load(tmp_path / s / "positions.npy")[5:] for s in data])
    symbols = np.concatenate([[s] * len(r) for s, r in zip(data, raw)])
    mine = by_symbol_position(got)
    assert same_bits([mine[(s, int(e))] for s, e in zip(symbols, ends)], want)

    # Statistics summed window after window in floating point (as one index
    # over the concatenated windows would) differ only by rounding.
    acc = np.zeros(fps.shape[1])
    for row in fps:
        acc = acc + row
    float_mean = acc / len(fps)
    acc = np.zeros(fps.shape[1])
    for row in fps:
        acc = acc + (row - float_mean) ** 2
    float_std = np.sqrt(acc / len(fps))
    plain = (fps - float_mean) / float_std
    assert np.max(np.abs(_euclid(plain[len(raw[0]) - 1], plain) - want)) <= 1e-8 + 1e-15


def test_windows_never_cross_symbols_and_exclusion_is_per_symbol():
    # B is A's copy under another name: same times, same bars.
    a = random_walks(1, 300, seed=5)["SYM0000"]
    data = {"B": a.copy(), "A": a.copy(), "C": random_walks(2, 300, seed=6)["SYM0001"]}
    u = UniverseIndex(FEATURES, 8, "window", "euclid").fit(data, progress=False)
    alone = len(AnalogIndex(FEATURES, 8).fit(a))
    assert len(u) == alone * 2 + len(AnalogIndex(FEATURES, 8).fit(data["C"]))

    # Every window of A has its twin in B: equal similarity, equal time, A first.
    m = u.search(symbol="A", k=2 * alone, exclude=0, exclude_concurrent=False).matches
    twins = m[m["symbol"] != "C"]
    assert list(twins["symbol"][:6]) == ["A", "B"] * 3
    assert (twins["similarity"].iloc[0], twins["similarity"].iloc[1]) == (1.0, 1.0)
    pairs = twins.iloc[: 2 * (len(twins) // 2)]
    assert (pairs["end"].to_numpy()[::2] == pairs["end"].to_numpy()[1::2]).all()

    # Concurrent windows of other symbols are dropped: B's copy of the query is gone.
    excl = 20
    m = u.search(symbol="A", k=40, exclude=excl).matches
    last = len(a) - 1
    q = u.search(symbol="A", k=1).query
    overlap = (m["start"] <= q["end"]) & (m["end"] >= q["start"])
    assert not overlap[m["symbol"] != "A"].any()
    assert (m.loc[m["symbol"] == "A", "end_pos"] <= last - excl).all()
    for sym, g in m.groupby("symbol"):
        ends = np.sort(g["end_pos"].to_numpy())
        assert (np.diff(ends) >= excl).all(), sym
    # Without it, B's last window (the query's twin) is the best match.
    top = u.search(symbol="A", k=1, exclude=excl, exclude_concurrent=False).matches.iloc[0]
    assert (top["symbol"], top["end_pos"], top["similarity"]) == ("B", last, 1.0)

    # before=: every horizon of every match ends by then, in every symbol.
    cut = a.index[200]
    m = u.search(symbol="A", k=30, before=cut, horizons=(5, 10)).matches
    assert len(m) > 0 and (m["end"] <= a.index[190]).all()


def test_data_as_a_mapping_a_long_frame_or_parquet_gives_one_index(tmp_path):
    data = random_walks(6, 250, seed=8)
    long = pd.concat([f.reset_index().assign(symbol=s) for s, f in data.items()], ignore_index=True)
    for s, f in data.items():
        part = tmp_path / "pq" / f"symbol={s}"
        part.mkdir(parents=True)
        f.iloc[:100].reset_index().to_parquet(part / "part-0.parquet")
        f.iloc[100:].reset_index().to_parquet(part / "part-1.parquet")
    arrays = {s: {"time": f.index.as_unit("ns").asi8 // 1_000_000, **{c: f[c].to_numpy() for c in COLUMNS}}
              for s, f in data.items()}
    results = []
    for source in (data, long, str(tmp_path / "pq")):
        u = UniverseIndex(FEATURES, 8, "z_score", "cosine").fit(source, shards=2, progress=False)
        results.append(u.search(symbol="SYM0003", k=10).matches)
    for r in results[1:]:
        pd.testing.assert_frame_equal(r, results[0], check_exact=True)
    ints = UniverseIndex(FEATURES, 8, "z_score", "cosine").fit(arrays, progress=False).search(symbol="SYM0003", k=10)
    assert ints.matches["end"].tolist() == list(results[0]["end"].astype("datetime64[ms]").astype(np.int64))
    assert same_bits(ints.matches["similarity"], results[0]["similarity"])


def test_errors_name_the_symbol_and_the_fault(tmp_path):
    data = random_walks(3, 120, seed=2)
    u = UniverseIndex(FEATURES, 8).fit(data, progress=False)
    bad = {k: v.copy() for k, v in data.items()}
    bad["SYM0001"].iloc[30, bad["SYM0001"].columns.get_loc("close")] = np.nan
    ints = {k: {"time": np.arange(len(v)), "close": v["close"].to_numpy()} for k, v in data.items()}
    mixed = {"A": data["SYM0000"], "B": ints["SYM0001"]}
    cases = [
        (ValueError, lambda: UniverseIndex(FEATURES, 8).fit(bad, shards=2, progress=False),
         "symbol 'SYM0001': row 30 (2001-02-01 00:00:00) has close = nan"),
        (ValueError, lambda: UniverseIndex(FEATURES, 8).fit(mixed, shards=2, progress=False),
         "symbol 'B' has times of another kind"),
        (ValueError, lambda: UniverseIndex(FEATURES, 8).fit(mixed, shards=1, progress=False),
         "symbol 'B' has times of another kind"),
        (ValueError, lambda: UniverseIndex(FEATURES, 8).fit(pd.concat(data.values())), "needs a 'symbol' column"),
        (ValueError, lambda: UniverseIndex(FEATURES, 8).fit(tmp_path), "holds no symbol=<name> partitions"),
        (TypeError, lambda: UniverseIndex(FEATURES, 8).fit([1, 2]), "universe data must be a mapping"),
        (ValueError, lambda: u.search(), "give symbol="),
        (KeyError, lambda: u.search(symbol="SYM001"), "no symbol 'SYM001' in the index; closest: SYM0001"),
        (ValueError, lambda: u.search(data["SYM0000"].iloc[-5:]), "recent has 5 bars; a query needs at least"),
        (KeyError, lambda: u.label("SYM0000", data["SYM0000"].index[2], "x"), "no stored window of 'SYM0000'"),
        (ValueError, lambda: u.append({"SYM0000": data["SYM0000"].iloc[-3:]}), "is not newer than the last bar"),
        (ValueError, lambda: UniverseIndex(FEATURES, 8).search(symbol="A"), "call fit(data) first"),
        (ValueError, lambda: UniverseIndex(["close", ("Smaa", [5])], 8), "closest"),
    ]
    for kind, call, text in cases:
        with pytest.raises(kind) as info:
            call()
        assert text in str(info.value), (text, str(info.value))
    with pytest.raises(TypeError, match="cannot pickle a UniverseIndex"):
        __import__("pickle").dumps(u)


@pytest.mark.parametrize("normalize", ["window", "z_score"])
def test_appending_equals_fitting_the_whole(normalize):
    data = random_walks(5, 300, seed=4)
    whole = UniverseIndex(FEATURES, 8, normalize, "cosine").fit(data, shards=2, progress=False)
    first = {s: f.iloc[:200] for s, f in data.items() if s != "SYM0004"}
    grown = UniverseIndex(FEATURES, 8, normalize, "cosine").fit(first, shards=2, progress=False)
    grown.append({s: f.iloc[200:260] for s, f in data.items() if s != "SYM0004"})
    grown.append({"SYM0004": data["SYM0004"]})  # a symbol not held yet
    grown.append({s: f.iloc[260:] for s, f in data.items() if s != "SYM0004"})
    assert (len(grown), grown.bars, grown.symbols) == (len(whole), whole.bars, whole.symbols)
    for kw in ({"symbol": "SYM0001", "k": 30}, {"symbol": "SYM0004", "k": 10, "exclude": 0}):
        pd.testing.assert_frame_equal(grown.search(**kw).matches, whole.search(**kw).matches, check_exact=True)


def test_save_then_load_searches_alike_labels_and_keeps_growing(tmp_path):
    data = random_walks(4, 300, seed=9)
    head = {s: f.iloc[:250] for s, f in data.items()}
    u = UniverseIndex(FEATURES, 8, "min_max", "dtw").fit(head, shards=3, progress=False)
    u.label("SYM0002", head["SYM0002"].index[[100, 150]], ["a", "b"])
    u.save(tmp_path / "u")
    manifest = json.loads((tmp_path / "u" / "universe.json").read_text())
    assert manifest["format"] == "tarsel_plenko.UniverseIndex" and manifest["version"] == 1
    assert len(manifest["shards"]) == 3 and all((tmp_path / "u" / d / "manifest.json").exists()
                                                for d in manifest["shards"])
    loaded = UniverseIndex.load(tmp_path / "u")
    assert repr(loaded) == repr(u)
    for kw in ({"symbol": "SYM0002", "k": 200, "exclude": 0}, {"recent": head["SYM0001"].iloc[-40:], "k": 10}):
        pd.testing.assert_frame_equal(loaded.search(**kw).matches, u.search(**kw).matches, check_exact=True)
    every = loaded.search(symbol="SYM0002", k=len(loaded), exclude=0).matches
    assert sorted(every["label"].dropna()) == ["a", "b"]
    assert list(every.loc[every["label"].notna(), "end"].sort_values()) == list(head["SYM0002"].index[[100, 150]])
    tail = {s: f.iloc[250:] for s, f in data.items()}
    loaded.append(tail)
    whole = UniverseIndex(FEATURES, 8, "min_max", "dtw").fit(data, progress=False)
    pd.testing.assert_frame_equal(loaded.search(symbol="SYM0003", k=20).matches.drop(columns="label"),
                                  whole.search(symbol="SYM0003", k=20).matches.drop(columns="label"), check_exact=True)
    (tmp_path / "u" / "universe.json").write_text(json.dumps({**manifest, "version": 7}))
    with pytest.raises(ValueError, match="format version 7; this library reads version 1"):
        UniverseIndex.load(tmp_path / "u")


def test_summary_is_the_matches_and_every_eligible_window():
    data = random_walks(3, 200, seed=12)
    u = UniverseIndex(FEATURES, 8).fit(data, progress=False)
    r = u.search(symbol="SYM0000", k=5, horizons=(3,), exclude_concurrent=False)
    m = r.matches
    for row in m.itertuples():
        close = data[row.symbol]["close"].to_numpy()
        assert row.ret_3 == close[row.end_pos + 3] / close[row.end_pos] - 1.0
    every = []
    for sym, f in data.items():
        close = f["close"].to_numpy()
        ends = np.arange(4 + 8 - 1, len(close))  # Sma(5) has a value from bar 4 on; 8 rows a window
        if sym == "SYM0000":
            ends = ends[ends <= len(close) - 1 - 8]  # the query's own symbol: exclusion max(window, 3)
        every.append(close[ends[ends + 3 < len(close)] + 3] / close[ends[ends + 3 < len(close)]] - 1.0)
    every = pd.Series(np.concatenate(every))
    hist = r.summary["history"].loc[3]
    assert hist["count"] == len(every)
    assert np.isclose(hist["mean"], every.mean(), rtol=1e-12) and np.isclose(hist["median"], every.median())
    assert np.isclose(hist["q10"], every.quantile(0.1)) and np.isclose(hist["share_up"], (every > 0).mean())
    assert r.summary["matches"].loc[3, "count"] == m["ret_3"].notna().sum()


def test_progress_bar_counts_symbols(capsys):
    UniverseIndex(FEATURES, 8).fit(random_walks(40, 60, seed=1), progress=True)
    assert "40/40" in capsys.readouterr().err
    UniverseIndex(FEATURES, 8).fit(random_walks(3, 60, seed=1), progress=False)
    assert capsys.readouterr().err == ""


def test_the_package_imports_and_fits_without_dask():
    code = (
        "import sys\n"
        "for name in ('dask', 'distributed', 'tqdm'):\n"
        "    sys.modules[name] = None\n"
        "import numpy as np\n"
        "from tarsel_plenko import UniverseIndex\n"
        "data = {s: {'time': np.arange(50), 'close': np.linspace(1, 2, 50) ** (i + 1)} for i, s in enumerate('AB')}\n"
        "u = UniverseIndex(['close'], 5).fit(data)\n"
        "print(len(u.search(symbol='A', k=3)))\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == "3"
