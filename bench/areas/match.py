"""Matching against peers doing the same work on the same vectors.

Scans (cosine and euclid): 1,000,000 stored fingerprints of dimension 32
(two price features, window 16, random walks) matched by the JSON ``match``
command on all cores, k = 10, a whole command each time (the query built
from the current candles, the scan with the top 10 kept as it goes, the
response written). Peers on the same float64 bytes:
- numpy summing them once (``X.sum()``): the time to read them; target: the
  match within 1.15x of it;
- faiss-cpu's exact flat index on float32 copies (inner product over
  normalized vectors for cosine, L2 for euclid), top 10, all its threads.

Dtw top 10: ``AnalogIndex(["close"], W, "window", "dtw")`` (each window
z-normalized, the usual setting for shape search) searched with the last
window as the query, exclude=0, against dtaidistance on the same
z-normalized windows with ``inner_dist="euclidean"`` (the same dtw: local
cost |a - b|, full band, the sum along the cheapest path; its default
squares the local costs and gives a different top 10):
- every distance, ``distance_matrix_fast`` over one block row, in parallel,
  then the top 10;
- its subsequence search with LB_Keogh lower bounds and early abandoning
  (``subsequence_search(...).kbest_matches_fast(10)``).
At W = 32 over 100,000 windows and W = 128 over 20,000, on a random walk
and on the recorded ORCL closes (tiled and jittered to length, see
clock.candles). The share of candidates whose matrix we finished is
printed; the top 10 must be the peer's (swaps only between equal rounded
similarities). Target: at least 10x faster than the full computation.

Times are the best wall-clock time of --repeat runs, ours and the peer's
taken in turns.

    python bench/run.py match [--n N] [--repeat R] [--skip-subsequence]
"""

import argparse
import json
import os
import time

import numpy as np

from clock import candles
from tarsel_plenko import AnalogIndex, Plenko
from tarsel_plenko import _analog

K = 10


def in_turns(repeat, fns):
    """Best wall-clock seconds of each function, the functions taken in turns."""
    best = [float("inf")] * len(fns)
    for _ in range(repeat):
        for i, fn in enumerate(fns):
            t0 = time.perf_counter()
            fn()
            best[i] = min(best[i], time.perf_counter() - t0)
    return best


def random_walk(rng, n, width):
    return np.cumsum(rng.normal(0.0, 1.0, size=(n, width)), axis=0)


def engine_for(metric, rows, window):
    fields = ["open", "high", "low", "close", "volume"][: rows.shape[1]]
    spec = {"features": [{"kind": "price", "field": f} for f in fields], "window": window, "metric": metric}
    p = Plenko(json.dumps(spec))
    candles_ = np.zeros((rows.shape[0], 6))
    candles_[:, 1 : 1 + rows.shape[1]] = rows
    history = [[i] + c[1:].tolist() for i, c in enumerate(candles_)]
    r = json.loads(p.command(json.dumps({"cmd": "index", "history": history})))
    assert r["ok"], r
    current = [[i] + c[1:].tolist() for i, c in enumerate(candles_[-window:])]
    return p, json.dumps({"cmd": "match", "current": current, "k": K}), r["indexed"]


def fingerprints(rows, window):
    # Feature-major: feature k at window position i sits at k * window + i.
    n = rows.shape[0] - window + 1
    view = np.lib.stride_tricks.sliding_window_view(rows, window, axis=0)  # (n, width, window)
    return np.ascontiguousarray(view[:n].reshape(n, -1))


def z_windows(close, window):
    """Each window z-normalized (population deviation; flat windows all zero)."""
    w = np.lib.stride_tricks.sliding_window_view(close, window)
    mean = w.mean(axis=1, keepdims=True)
    sd = w.std(axis=1, keepdims=True)
    flat = (sd == 0.0) | np.all(w == w[:, :1], axis=1, keepdims=True)
    return np.ascontiguousarray(np.where(flat, 0.0, (w - mean) / np.where(flat, 1.0, sd)))


def row(case, ours, peer, peer_time, target):
    ratio = peer_time / ours
    print(f"| {case} | {ours * 1e3:,.2f} ms | {peer} | {peer_time * 1e3:,.2f} ms | {ratio:.2f}x | {target} |")


def scans(args):
    rng = np.random.default_rng(11)
    window = 16
    rows = random_walk(rng, args.n + window - 1, 2)
    X = fingerprints(rows, window)
    q = X[-1].copy()
    try:
        import faiss
    except ImportError:
        faiss = None
        print("| (faiss-cpu not installed: pip install faiss-cpu) | | | | | |")
    for metric in ["cosine", "euclid"]:
        p, cmd, indexed = engine_for(metric, rows, window)
        assert indexed == args.n
        out = json.loads(p.command(cmd))["matches"]
        assert out[0]["ts"] == args.n + window - 2, out[:2]  # the query's own window first
        ours, numpy_sum = in_turns(args.repeat, [lambda: p.command(cmd), lambda: X.sum()])
        limit = 1.15 * numpy_sum
        row(f"{metric}, N {args.n:,}, D 32, top {K}", ours, "numpy X.sum() (reads the same bytes once)", numpy_sum,
            f"{'met' if ours <= limit else 'MISSED'}: ≤ 1.15× numpy's read ({ours / numpy_sum:.2f}×)")
        if faiss is None:
            continue
        X32 = X.astype(np.float32)
        q32 = q.astype(np.float32)[None, :]
        if metric == "cosine":
            faiss.normalize_L2(X32)
            faiss.normalize_L2(q32)
            index = faiss.IndexFlatIP(X32.shape[1])
        else:
            index = faiss.IndexFlatL2(X32.shape[1])
        index.add(X32)
        _, found = index.search(q32, K)
        ours, theirs = in_turns(args.repeat, [lambda: p.command(cmd), lambda: index.search(q32, K)])
        ts = [m["ts"] - (window - 1) for m in json.loads(p.command(cmd))["matches"]]
        agree = len(set(ts) & set(found[0].tolist()))
        row(f"{metric}, N {args.n:,}, D 32, top {K}", ours, f"faiss Flat{'IP' if metric == 'cosine' else 'L2'} "
            f"(float32, {faiss.omp_get_max_threads()} threads)", theirs, f"top {K} shared: {agree}/{K} (float32)")
        del index, X32
        del p


def dtw_case(label, close, window, repeat, subsequence):
    from dtaidistance import dtw
    from dtaidistance.subsequence.subsequencesearch import subsequence_search

    data = {"time": np.arange(close.size, dtype=np.int64) * 60_000, "close": close}
    index = AnalogIndex(["close"], window, "window", "dtw").fit(data)
    n = len(index)
    Z = z_windows(close, window)
    assert Z.shape[0] == n
    query = Z[-1]
    series = np.vstack([query[None, :], Z])

    def full():
        d = dtw.distance_matrix_fast(series, block=((0, 1), (1, n + 1)), compact=True, parallel=True,
                                     inner_dist="euclidean")
        return np.asarray(d)

    def ours():
        return index.search(k=K, exclude=0)

    ours()
    before = _analog.scan_tally()
    got = ours().matches
    after = _analog.scan_tally()
    share = (after[1] - before[1]) / max(after[0] - before[0], 1)
    t_ours, t_full = in_turns(repeat, [ours, full])
    distances = full()
    sims = np.round(1.0 / (1.0 + distances), 8)
    want = np.lexsort((np.arange(n), -sims))[:K]
    mine = got["end_pos"].to_numpy() - (window - 1)
    kth = sims[want[-1]]
    # Windows normalized a little differently by numpy may swap places
    # with others of an equal or next-to-equal rounded similarity.
    agree = set(mine) == set(want) or all(abs(sims[i] - kth) <= 2e-8 for i in set(mine) ^ set(want))
    case = f"dtw top {K}, W {window}, {n:,} windows, {label}"
    row(case, t_ours, "dtaidistance, every distance (parallel)", t_full,
        f"{'met' if t_full / t_ours >= 10 else 'MISSED'} ≥ 10×; top {K} {'agree' if agree else 'DIFFER'}; "
        f"finished {share:.1%} of the windows")
    if subsequence:
        def lb_search():
            s = subsequence_search(query, Z, dists_options={"inner_dist": "euclidean"}, use_lb=True, use_c=True)
            return s.kbest_matches_fast(k=K)

        t0 = time.perf_counter()
        found = lb_search()
        t_lb = time.perf_counter() - t0
        lb_ids = [m.idx for m in found]
        lb_agree = set(lb_ids) == set(want) or all(abs(sims[i] - kth) <= 2e-8 for i in set(lb_ids) ^ set(want))
        row(case, t_ours, "dtaidistance subsequence search (LB_Keogh, early abandoning)", t_lb,
            f"its top {K} {'agree' if lb_agree else 'DIFFER'} (one run)")


def dtw_rows(args):
    rng = np.random.default_rng(13)
    for window, n in [(32, 100_000), (128, 20_000)]:
        bars = n + window - 1
        walk = np.cumsum(rng.normal(0.0, 1.0, bars)) + 1000.0
        dtw_case("random walk", walk, window, args.repeat, not args.skip_subsequence)
        dtw_case("ORCL closes", np.ascontiguousarray(candles(bars)["close"]), window, args.repeat,
                 not args.skip_subsequence)


def main(argv=None):
    ap = argparse.ArgumentParser(prog="bench/run.py match")
    ap.add_argument("--n", type=int, default=1_000_000, help="stored fingerprints for cosine and euclid")
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--skip-subsequence", action="store_true", help="leave out dtaidistance's subsequence search")
    ap.add_argument("--only", choices=["scans", "dtw"], help="run one half")
    args = ap.parse_args(argv)
    print(f"match: best wall-clock time of {args.repeat}, taken in turns; {os.cpu_count()} hardware threads; "
          "ratio = peer time / ours (above 1: faster)")
    print("| case | ours | peer | peer time | ratio | target |")
    print("|---|---|---|---|---|---|")
    if args.only != "dtw":
        scans(args)
    if args.only != "scans":
        dtw_rows(args)


if __name__ == "__main__":
    main()
