"""UniverseIndex on a Dask cluster of two worker processes on loopback:
shards built next to their Parquet partitions and kept on the workers give
what the in-process index gives, to the last bit, survive save and load and
the loss of a worker, and a fit that cannot be built raises and changes
nothing."""

import os

import numpy as np
import pandas as pd
import pytest

from conftest import random_walks
from tarsel_plenko import UniverseIndex

distributed = pytest.importorskip("distributed")  # installed by .ci/run; a missing extra fails there

FEATURES = ["close", ("Sma", [5]), ("Atr", [14])]
# A second cluster's scheduler finds the first one's HTTP port taken and picks another.
pytestmark = pytest.mark.filterwarnings("ignore:Port .* is already in use")


def write_parquet(data, root):
    for sym, f in data.items():
        part = root / f"symbol={sym}"
        part.mkdir(parents=True)
        f.reset_index().to_parquet(part / "part-0.parquet")
    return str(root)


def cluster(plugins=(), **config):
    import dask

    with dask.config.set(config):
        return distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True, host="127.0.0.1",
                                        dashboard_address=None, silence_logs=40, plugins=set(plugins))


@pytest.fixture(scope="module")
def client():
    with cluster() as c, distributed.Client(c) as cl:
        yield cl


@pytest.fixture(scope="module")
def universe(tmp_path_factory):
    data = random_walks(12, 500, seed=21)
    return data, write_parquet(data, tmp_path_factory.mktemp("pq"))


def same(a, b):
    pd.testing.assert_frame_equal(a.matches, b.matches, check_exact=True)


QUERIES = [{"symbol": "SYM0005", "k": 15}, {"symbol": "SYM0001", "k": 40, "exclude": 0, "exclude_concurrent": False}]


@pytest.mark.parametrize("normalize,metric", [("z_score", "cosine"), ("window", "euclid"), ("min_max", "dtw")])
def test_cluster_fit_and_search_equal_the_in_process_index(client, universe, normalize, metric):
    data, path = universe
    here = UniverseIndex(FEATURES, 10, normalize, metric).fit(path, progress=False)
    for shards in (1, 5):
        there = UniverseIndex(FEATURES, 10, normalize, metric).fit(path, client=client, shards=shards, progress=False)
        assert there.distributed and there.shards == shards and len(there) == len(here)
        for q in QUERIES + [{"recent": data["SYM0007"].iloc[-60:], "symbol": "SYM0007", "k": 10}]:
            a, b = there.search(**q), here.search(**q)
            same(a, b)
            pd.testing.assert_frame_equal(a.summary, b.summary, check_exact=True)
    # In-memory data is scattered to the workers instead of read there.
    same(UniverseIndex(FEATURES, 10, normalize, metric).fit(data, client=client, progress=False).search(**QUERIES[0]),
         here.search(**QUERIES[0]))


def test_shards_size_the_engine_to_their_worker(client, universe):
    _, path = universe
    UniverseIndex(FEATURES, 10).fit(path, client=client, progress=False).search(symbol="SYM0000")
    from tarsel_plenko._universe import threads

    assert set(client.run(threads).values()) == {2}


def test_save_load_and_append_on_the_cluster(client, universe, tmp_path):
    data, path = universe
    there = UniverseIndex(FEATURES, 10, "z_score", "cosine").fit(path, client=client, shards=3, progress=False)
    there.label("SYM0003", data["SYM0003"].index[200], "x")
    there.save(tmp_path / "u")
    here = UniverseIndex.load(tmp_path / "u")
    back = UniverseIndex.load(tmp_path / "u", client=client)
    for q in QUERIES:
        same(here.search(**q), there.search(**q))
        same(back.search(**q), there.search(**q))
    more = random_walks(12, 560, seed=21)
    newer = {s: more[s].iloc[len(data[s]):] for s in data}
    there.append(newer)
    here.append(newer)
    for q in QUERIES:
        same(there.search(**q), here.search(**q))


def test_a_shard_lost_after_fit_is_rebuilt_from_its_data(universe):
    _, path = universe
    with cluster() as c, distributed.Client(c) as cl:
        u = UniverseIndex(FEATURES, 10, "z_score", "euclid").fit(path, client=cl, shards=4, progress=False)
        before = u.search(**QUERIES[0])
        victim = sorted(cl.scheduler_info()["workers"])[0]
        with pytest.raises(Exception):
            cl.run(os._exit, 1, workers=[victim])
        same(u.search(**QUERIES[0]), before)


class KillBuilds(distributed.WorkerPlugin):
    """Ends its worker's process whenever a shard build starts there while
    the file `armed` exists. Every worker holds it from its start, those the
    nanny starts again included: a plugin registered later reaches a
    restarted worker only after that worker may have run a retried build,
    which then succeeds."""

    name = "kill-builds"

    def __init__(self, armed):
        self.armed = str(armed)

    def transition(self, key, start, finish, **kwargs):
        if finish == "executing" and str(key).startswith("tarsel-universe-build") and os.path.exists(self.armed):
            os._exit(1)


def test_a_fit_that_fails_past_its_retries_raises_and_changes_nothing(universe, tmp_path):
    data, path = universe
    armed = tmp_path / "kill-builds"
    with cluster(plugins=[KillBuilds(armed)], **{"distributed.scheduler.allowed-failures": 1}) as c, \
            distributed.Client(c) as cl:
        u = UniverseIndex(FEATURES, 10).fit(path, progress=False)
        before = u.search(**QUERIES[0])

        # Every worker that starts building a shard dies.
        armed.touch()
        with pytest.raises(RuntimeError, match=r"fit failed, the index is unchanged: shard \d .*KilledWorker"):
            u.fit(path, client=cl, shards=3, progress=False)
        armed.unlink()

        # A partition that cannot be read fails on every retry.
        broken = tmp_path / "broken"
        write_parquet({s: data[s] for s in ("SYM0000", "SYM0001")}, broken)
        (broken / "symbol=SYM0001" / "part-0.parquet").write_bytes(b"not parquet")
        with pytest.raises(RuntimeError, match=r"shard 1 \(SYM0001\) could not be built.*Parquet magic bytes"):
            u.fit(str(broken), client=cl, shards=2, retries=1, progress=False)

        assert not u.distributed and len(u.symbols) == 12
        same(u.search(**QUERIES[0]), before)
        assert [k for k in cl.futures if str(k).startswith("tarsel-universe")] == []

        # A shard that cannot be rebuilt any more: the search says which.
        v = UniverseIndex(FEATURES, 10).fit(path, client=cl, shards=3, progress=False)
        armed.touch()
        with pytest.raises(Exception):
            cl.run(os._exit, 1, workers=[sorted(cl.scheduler_info()["workers"])[0]])
        with pytest.raises(RuntimeError, match=r"shard \d \(SYM\d+ \.\. SYM\d+\).* could not be reached or rebuilt"):
            v.search(**QUERIES[0])
