"""Many queries in one native search (the walk-forward's path: eight
queries side by side, candidates kept through a bound) give exactly what
each query gives alone (the one-query path), on data built to break it:
ties, flat windows, overflowing and NaN values, every k from 1 past the
number of windows, spacings that starve the first pass of candidates."""

import numpy as np
import pytest

from tarsel_plenko import AnalogIndex

OUT_TYPES = (np.int64, np.float64, np.int64, np.int64)


def search(core, raw, stored, last_end, k, spacing):
    q = stored.shape[0]
    outs = [np.empty(q * k, dtype=t) for t in OUT_TYPES]
    count = np.empty(q, dtype=np.int64)
    core.search(raw.reshape(-1) if raw is not None else np.empty(0), stored, last_end, k, spacing, *outs, count)
    return outs, count


def assert_joint_equals_alone(core, raw, stored, last_end, k, spacing):
    outs, count = search(core, raw, stored, last_end, k, spacing)
    for r in range(stored.shape[0]):
        one_raw = raw[r].copy() if raw is not None and stored[r] < 0 else None
        one, one_count = search(core, one_raw, stored[r : r + 1], last_end[r : r + 1], k, spacing)
        n = int(one_count[0])
        assert count[r] == n, (r, k, spacing)
        for joint, alone in zip(outs, one):
            assert joint[r * k : r * k + n].tobytes() == alone[:n].tobytes(), (r, k, spacing)


def series(kind, n, rng):
    if kind == "walk":
        return 100.0 * np.exp(np.cumsum(rng.normal(0.0, 0.01, n)))
    if kind == "repeats":  # one short pattern over and over: exact ties everywhere
        return np.tile([1.0, 2.0, 3.0, 2.0, 1.0, 1.5], n // 6 + 1)[:n] + 100.0
    if kind == "steps":  # long flat stretches: flat windows, zero vectors after window normalization
        return 100.0 + np.repeat(rng.integers(0, 3, n // 25 + 1), 25)[:n].astype(float)
    if kind == "huge":  # sums of squares overflow to infinity
        return rng.choice([1e-300, 1.0, 1e160, 1e200], size=n) * rng.uniform(1.0, 2.0, n)
    raise ValueError(kind)


@pytest.mark.parametrize("kind", ["walk", "repeats", "steps", "huge"])
@pytest.mark.parametrize("metric", ["cosine", "euclid"])
@pytest.mark.parametrize("normalize", ["none", "window"])
def test_many_queries_equal_each_alone(kind, metric, normalize):
    rng = np.random.default_rng(len(kind) * 7 + len(metric))
    n = 420
    close = series(kind, n, rng)
    index = AnalogIndex(["close"], 6, normalize=normalize, metric=metric).fit(
        {"time": np.arange(n, dtype=np.int64), "close": close})
    core = index._core
    count = len(index)
    q = 19  # two full batches of eight and a partial one
    stored = rng.integers(0, count, q).astype(np.int64)
    stored[3] = -1  # queries given as values, some of them NaN or infinite
    stored[11] = -1
    raw = rng.normal(0.0, 1.0, (q, core.dim))
    raw[11, 2] = np.nan if kind != "walk" else np.inf
    last_end = rng.integers(-5, n + 20, q).astype(np.int64)
    last_end[0] = 10**9
    for k, spacing in [(1, 0), (3, 1), (7, 6), (20, 12), (count + 5, 0), (40, 40)]:
        assert_joint_equals_alone(core, raw, stored, last_end, k, spacing)


def test_a_better_window_is_not_dropped_where_norms_round_on_the_subnormal_grid():
    # Norms near 1e-162 multiply into subnormal numbers, where the bound
    # (t * query norm) * stored norm and the exact sum / (query norm *
    # stored norm) round apart by percents. Seventy windows of similarity
    # 1.15 set the floor; the last one scores 1.16666667 alone and must not
    # be dropped by the bound. (Found by search; one bar per window, four
    # columns.)
    q = [2.3096581671736247e-162, 1.4061967616306725e-162, 2.464158924911944e-162, 9.135315042840699e-163]
    floor = [7.721829280128746e-162, 5.489227756160157e-162, 1.1299515288571148e-161, 3.5160196635228885e-162]
    better = [3.364478234497909e-162, 2.822339073202091e-162, 1.7470371377504415e-163, 3.1910633712067044e-162]
    bars = np.array([floor] * 70 + [better])
    data = {"time": np.arange(bars.shape[0]), "open": bars[:, 0], "high": bars[:, 1], "low": bars[:, 2],
            "close": bars[:, 3]}
    index = AnalogIndex(["open", "high", "low", "close"], 1, normalize="none", metric="cosine").fit(data)
    outs, count = search(index._core, np.array([q, q]), np.array([-1, -1], dtype=np.int64),
                         np.array([10**9, 10**9], dtype=np.int64), 1, 0)
    assert list(count) == [1, 1]
    assert list(outs[0]) == [70, 70]
    assert_joint_equals_alone(index._core, np.array([q, q]), np.array([-1, -1], dtype=np.int64),
                              np.array([10**9, 10**9], dtype=np.int64), 1, 0)


def test_a_walk_forward_batch_on_recorded_prices_equals_each_alone(orcl):
    # The shape of the walk-forward's calls: hundreds of consecutive queries,
    # each limited to the windows ending before it.
    index = AnalogIndex(["close", ("Sma", [10])], 20).fit(orcl)
    core = index._core
    ends = np.empty(len(index), dtype=np.int64)
    core.positions(ends, np.empty_like(ends))
    rows = np.arange(1200, 1200 + 300, 3)
    assert_joint_equals_alone(core, None, rows.astype(np.int64), ends[rows] - 20, 20, 20)


def test_every_instruction_width_gives_the_same_bits(tmp_path):
    # PLENKO_SIMD narrows the kernels (plain: two doubles per instruction);
    # a processor without the wider ones takes the same road.
    import os
    import subprocess
    import sys

    import tarsel_plenko

    script = tmp_path / "scan.py"
    script.write_text(
        "import hashlib, sys, numpy as np\n"
        "from tarsel_plenko import AnalogIndex\n"
        "rng = np.random.default_rng(3)\n"
        "close = 100 * np.exp(np.cumsum(rng.normal(0, 0.01, 3000)))\n"
        "h = hashlib.sha256()\n"
        "for metric in ('cosine', 'euclid'):\n"
        "    index = AnalogIndex(['close', ('Sma', [5])], 11, metric=metric).fit({'time': np.arange(3000), 'close': close})\n"
        "    core, q, k = index._core, 37, 9\n"
        "    stored = rng.integers(0, len(index), q).astype(np.int64)\n"
        "    last = rng.integers(0, 3000, q).astype(np.int64)\n"
        "    outs = [np.zeros(q * k, dtype=t) for t in (np.int64, np.float64, np.int64, np.int64)]\n"
        "    count = np.empty(q, dtype=np.int64)\n"
        "    core.search(np.empty(0), stored, last, k, 11, *outs, count)\n"
        "    for a in (*outs, count): h.update(a.tobytes())\n"
        "print(h.hexdigest())\n")
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([str(pathlib_parent(tarsel_plenko))] + sys.path)
    digests = set()
    for width in ("", "avx2", "plain"):
        env["PLENKO_SIMD"] = width
        r = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, env=env, timeout=120)
        assert r.returncode == 0, r.stderr
        digests.add(r.stdout.strip())
    assert len(digests) == 1


def pathlib_parent(module):
    import pathlib

    return pathlib.Path(module.__file__).parents[1]
