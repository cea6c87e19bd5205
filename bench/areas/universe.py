"""UniverseIndex on a generated universe, in this process and on a Dask
LocalCluster of two worker processes (loopback), and what the measured costs
say about 10,000 symbols x 20 years of one-minute bars.

The universe: --symbols random-walk symbols of about --bars daily bars each
(lengths vary by up to a fifth), written by this benchmark to a Parquet
dataset partitioned by symbol in a temporary directory. Features close,
Sma(20), Ema(20); window 16; z_score (universe statistics, exact across
shards); cosine.

Rows (best wall-clock time of --repeat; the peer is the same work done with
one AnalogIndex per symbol in this process, in the same run; ratio = peer /
ours, above 1 is faster):

- fit: from the Parquet path, in this process (one shard) and on the cluster
  (each worker reads its own partitions; four shards), against reading each
  symbol's partition and fitting one AnalogIndex per symbol (whose z_score
  statistics are only the symbol's own).
- search: the last window of one symbol against the universe, k=10, default
  exclusions, against searching every per-symbol index with that query and
  merging their top 10.
- memory: bytes held per shard (bars, feature rows, fingerprints) and the
  workers' resident memory.

Then the extrapolation, from the measured costs per stored fingerprint.

    python bench/run.py universe [--symbols N] [--bars B] [--repeat R]
"""

import argparse
import statistics
import tempfile
import time
from pathlib import Path

import numpy as np
import pandas as pd

from clock import wall_best
from tarsel_plenko import AnalogIndex, UniverseIndex

FEATURES = ["close", ("Sma", [20]), ("Ema", [20])]
WINDOW = 16
SPEC = (FEATURES, WINDOW, "z_score", "cosine")


def generate(root, symbols, bars, seed=7):
    """Random walks written as <root>/symbol=<name>/part-0.parquet."""
    rng = np.random.default_rng(seed)
    for i in range(symbols):
        n = bars - int(rng.integers(0, bars // 5))
        close = 20.0 * np.exp(np.cumsum(rng.normal(0.0003, 0.015, n)))
        spread = np.abs(rng.normal(0.0, 0.005, n))
        frame = pd.DataFrame({
            "time": pd.bdate_range("2000-01-03", periods=n),
            "open": close * (1 + rng.normal(0.0, 0.003, n)), "high": close * (1 + spread),
            "low": close * (1 - spread), "close": close, "volume": rng.integers(10_000, 1_000_000, n).astype(float),
        })
        part = root / f"symbol=S{i:05d}"
        part.mkdir(parents=True)
        frame.to_parquet(part / "part-0.parquet", index=False)


def per_symbol_fit(path):
    import pyarrow.parquet as pq

    out = {}
    for part in sorted(Path(path).iterdir()):
        frame = pq.read_table(part / "part-0.parquet").to_pandas()
        out[part.name.split("=", 1)[1]] = AnalogIndex(*SPEC).fit(frame)
    return out


def per_symbol_search(indexes, query_frame, k=10):
    """The query's bars against every per-symbol index, merged by similarity."""
    rows = []
    for sym, index in indexes.items():
        m = index.search(query_frame, k=k).matches
        rows.extend(zip(m["similarity"], [sym] * len(m), m["end_pos"]))
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))
    return rows[:k]


def median_time(repeat, fn):
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t0)
    return statistics.median(times)


def row(case, ours, peer_name="", peer=None, note=""):
    ratio = f"{peer / ours:.2f}×" if peer else ""
    peer_text = f"{peer * 1e3:,.1f} ms" if peer else ""
    print(f"| {case} | {ours * 1e3:,.1f} ms | {peer_name} | {peer_text} | {ratio} | {note} |")


def mib(b):
    return f"{b / 2**20:,.1f} MiB"


def main(argv=None):
    ap = argparse.ArgumentParser(prog="bench/run.py universe")
    ap.add_argument("--symbols", type=int, default=500)
    ap.add_argument("--bars", type=int, default=5000)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--searches", type=int, default=20, help="searches per timing (median)")
    args = ap.parse_args(argv)

    tmp = Path(tempfile.mkdtemp(prefix="universe-bench-"))
    path = tmp / "pq"
    t0 = time.perf_counter()
    generate(path, args.symbols, args.bars)
    print(f"generated {args.symbols} symbols in {time.perf_counter() - t0:.1f} s ({path})")

    here = UniverseIndex(*SPEC).fit(str(path), progress=False)
    windows, bars = len(here), here.bars
    dim = len(FEATURES) * WINDOW
    print(f"UniverseIndex: {args.symbols} symbols, {bars:,} bars, {windows:,} windows, dim {dim}; "
          f"best of {args.repeat} (searches: median of {args.searches}); ratio = peer / ours")
    print("| case | ours | peer | peer time | ratio | note |")
    print("|---|---|---|---|---|---|")

    fit_here = wall_best(args.repeat, lambda: UniverseIndex(*SPEC).fit(str(path), progress=False))
    fit_peer = wall_best(1, lambda: per_symbol_fit(path))
    row("fit from Parquet, in this process (1 shard)", fit_here, "one AnalogIndex per symbol", fit_peer,
        f"{bars / fit_here / 1e6:.2f} M bars/s")

    query_symbol = here.symbols[len(here.symbols) // 2]
    search_here = median_time(args.searches, lambda: here.search(symbol=query_symbol, k=10))
    indexes = per_symbol_fit(path)
    import pyarrow.parquet as pq

    qframe = pq.read_table(path / f"symbol={query_symbol}" / "part-0.parquet").to_pandas().iloc[-200:]
    search_peer = median_time(max(3, args.searches // 4), lambda: per_symbol_search(indexes, qframe))
    del indexes
    per_fp_here = search_here / windows
    row("search k=10, in this process", search_here, "every per-symbol index + merge", search_peer,
        f"{per_fp_here * 1e9:.2f} ns per stored window")

    # The cut alone: statistics set again, every window rescaled (what a
    # layout keeping only rows would do per search).
    shard = here._shards.shards[0]
    stats = shard.stats().copy()
    cut = median_time(args.repeat, lambda: shard._core.set_stats(stats.reshape(-1)))
    per_fp_cut = cut / windows
    info = here._shards.call("info")
    row("cut every window with the universe statistics", cut, "", None, f"{per_fp_cut * 1e9:.2f} ns per window")
    print(f"| memory, in this process | {mib(info[0]['bytes'])} in 1 shard | | | | "
          f"{info[0]['bytes'] / windows:,.0f} bytes per window |")

    from distributed import Client, LocalCluster

    import psutil

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None, silence_logs=40) as cluster, Client(cluster) as client:
        client.run(lambda: None)
        fit_there = wall_best(args.repeat, lambda: UniverseIndex(*SPEC).fit(str(path), client=client, shards=4,
                                                                          progress=False))
        there = UniverseIndex(*SPEC).fit(str(path), client=client, shards=4, progress=False)
        row("fit from Parquet, 2-worker LocalCluster (4 shards)", fit_there, "in this process", fit_here,
            f"{bars / fit_there / 1e6:.2f} M bars/s")
        a = there.search(symbol=query_symbol, k=10).matches
        b = here.search(symbol=query_symbol, k=10).matches
        same = a.equals(b) and a["similarity"].to_numpy().tobytes() == b["similarity"].to_numpy().tobytes()
        search_there = median_time(args.searches, lambda: there.search(symbol=query_symbol, k=10))
        row("search k=10, 2-worker LocalCluster", search_there, "in this process", search_here,
            f"matches {'bit-identical' if same else 'DIFFER'} to in-process")
        shard_bytes = [i["bytes"] for i in there._shards.call("info")]
        rss = client.run(lambda: psutil.Process().memory_info().rss)
        print(f"| memory, cluster | {', '.join(mib(b) for b in shard_bytes)} per shard | | | | "
              f"worker RSS {', '.join(mib(v) for v in rss.values())} |")
        # The round trip alone: a task that does nothing on each shard.
        trip = median_time(args.searches, lambda: there._shards.call("nbytes"))
        print(f"| Dask round trip to every shard (no work) | {trip * 1e3:,.1f} ms | | | | |")

    extrapolate(per_fp_here, per_fp_cut, dim, windows, info[0]["bytes"], trip)


def extrapolate(per_fp, per_cut, dim, windows, held, trip):
    symbols, bars_per = 10_000, 20 * 252 * 390  # 20 years of US sessions, one-minute bars
    n = symbols * bars_per
    width = len(FEATURES)
    # The stored layout: each window's fingerprint (dim values) and cosine
    # norm, each bar's feature row and position, each bar's time and prices.
    bars_bytes = 8 * 6
    rows_bytes = 8 * (width + 1)
    stored = n * (8 * (dim + 1) + rows_bytes + bars_bytes)
    rows_only = n * (rows_bytes + 8 + bars_bytes)  # rows rescaled on the fly; norms recomputed
    measured_per_window = held / windows
    cores = 2  # this machine
    t_stored = per_fp * n * cores  # CPU-seconds per search (measured on `cores` cores)
    t_rows = (per_fp + per_cut) * n * cores
    ram = 256 * 2**30
    usable = 0.8 * ram
    m_stored = int(np.ceil(stored / usable))
    m_rows = int(np.ceil(rows_only / usable))
    print()
    print(f"Extrapolation to {symbols:,} symbols x 20 years of one-minute bars ({bars_per:,} bars each, "
          f"{n:.3g} windows), window {WINDOW}, {width} features (dim {dim}); measured here: "
          f"{per_fp * 1e9:.2f} ns per stored window per search on {cores} cores, {per_cut * 1e9:.2f} ns to cut one, "
          f"{measured_per_window:,.0f} bytes held per window; machines of 32 cores and 256 GiB (80 % usable):")
    print("| layout | bytes | machines to hold it | CPU time per search | per search on those machines |")
    print("|---|---|---|---|---|")
    for name, size, cpu, machines in (("stored fingerprints", stored, t_stored, m_stored),
                                      (f"stored rows, rescaled on the fly ({WINDOW}x smaller windows)", rows_only,
                                       t_rows, m_rows)):
        wall = cpu / (machines * 32) + trip
        print(f"| {name} | {size / 2**40:,.1f} TiB | {machines} | {cpu:,.0f} core-s | {wall:,.1f} s "
              f"(plus {trip * 1e3:.0f} ms round trip) |")


if __name__ == "__main__":
    main()
