"""AnalogIndex from a DataFrame, against the JSON route and stumpy.

Rows (one run, ratios against the peer timed in the same run):

- fit: 1,000,000 bars from a DataFrame with a DatetimeIndex (the recorded
  ORCL history tiled, see clock.candles), features close, Sma(20), Ema(20),
  window 16, z_score, cosine: ``AnalogIndex(...).fit(df)`` end to end against
  the JSON route from the same DataFrame (records, ``json.dumps``, the index
  command). Target: at least 4 million bars per second.
- search: the default query (the last stored window), k=10, exclude=0 and
  the default exclusion, against the JSON ``match`` with the last 200 bars
  as ``current`` (its text built outside the clock). Target: no slower.
- append: one bar as a mapping of scalars to the fitted 1,000,000-bar index
  (normalize window), amortized over --appends bars. Target: under 50 µs.
- euclid with window normalization on the close alone, 1,000,000 bars,
  window 32, exclude=0, against ``stumpy.mass`` on the same close series
  (z-normalized Euclidean distance profile), top 10 compared: the same
  windows in the same order, swaps allowed where similarities differ by at
  most 1e-6.

Times are the best wall-clock time of --repeat runs (the engine's fit and
search use every processor; so may the peers); the search rows take 5 ×
--repeat turns, ours and the peer's alternating.

    python bench/run.py analog [--bars N] [--repeat R] [--appends A]
"""

import argparse
import json
import time

import numpy as np
import pandas as pd

from clock import candles, wall_best
from tarsel_plenko import AnalogIndex, Plenko

FEATURES = ["close", ("Sma", [20]), ("Ema", [20])]
SPEC_FEATURES = [
    {"kind": "price", "field": "close"},
    {"kind": "indicator", "name": "Sma", "params": [20]},
    {"kind": "indicator", "name": "Ema", "params": [20]},
]


def frame_of(data):
    """The bars with one-minute times (a million days would pass the year 2262)."""
    times = pd.date_range("2010-01-04", periods=len(data["close"]), freq="min", name="time")
    data["time"] = times.as_unit("ms").asi8
    return pd.DataFrame({k: data[k] for k in ("open", "high", "low", "close", "volume")}, index=times)


def json_route(df):
    """The DataFrame through the JSON protocol: records, text, index."""
    records = df.reset_index()
    records["time"] = records["time"].astype("datetime64[ms]").astype(np.int64)
    history = records[["time", "open", "high", "low", "close", "volume"]].values.tolist()
    for row in history:
        row[0] = int(row[0])
    engine = Plenko(json.dumps({"features": SPEC_FEATURES, "window": 16, "normalize": "z_score", "metric": "cosine"}))
    out = json.loads(engine.command(json.dumps({"cmd": "index", "history": history})))
    return engine, history, out["indexed"]


def row(name, ours, peer_name, peer, unit="ms", target=""):
    scale = 1e3 if unit == "ms" else 1e6
    ratio = f"{peer / ours:.2f}×" if peer else ""
    peer_text = f"{peer * scale:,.2f} {unit}" if peer else ""
    print(f"| {name} | {ours * scale:,.2f} {unit} | {peer_name} | {peer_text} | {ratio} | {target} |")


def main(argv=None):
    ap = argparse.ArgumentParser(prog="bench/run.py analog")
    ap.add_argument("--bars", type=int, default=1_000_000)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--appends", type=int, default=20_000)
    args = ap.parse_args(argv)
    n = args.bars
    data = candles(n)
    df = frame_of(data)

    print(f"AnalogIndex, {n:,} bars; best wall-clock time of {args.repeat}; ratio = peer / ours (above 1: faster)")
    print("| case | ours | peer | peer time | ratio | target |")
    print("|---|---|---|---|---|---|")

    # fit
    fit_time = wall_best(args.repeat, lambda: AnalogIndex(FEATURES, 16, "z_score", "cosine").fit(df))
    json_time = wall_best(1 if n > 200_000 else args.repeat, lambda: json_route(df))
    rate = n / fit_time
    row("fit: close, Sma(20), Ema(20); W 16; z_score; cosine", fit_time, "JSON route (records, dumps, index)",
        json_time, target=f"{rate / 1e6:.2f} M bars/s ({'met' if rate >= 4e6 else 'MISSED'} ≥ 4 M/s)")

    # search
    index = AnalogIndex(FEATURES, 16, "z_score", "cosine").fit(df)
    engine, history, _ = json_route(df)
    match_text = json.dumps({"cmd": "match", "current": history[-200:], "k": 10})
    del history
    # Taken in turns, so that all three see the same share of a busy machine.
    best = {"exclude0": float("inf"), "default": float("inf"), "json": float("inf")}
    runs = {"exclude0": lambda: index.search(k=10, exclude=0), "default": lambda: index.search(k=10),
            "json": lambda: engine.command(match_text)}
    for _ in range(args.repeat * 5):
        for name, fn in runs.items():
            best[name] = min(best[name], wall_best(1, fn))
    ours0, ours_default, theirs = best["exclude0"], best["default"], best["json"]
    verdict = lambda t: "met" if t <= theirs else "MISSED"  # noqa: E731
    row("search k=10, exclude=0", ours0, "JSON match (200 current bars)", theirs,
        target=f"{verdict(ours0)}: no slower")
    row("search k=10, default exclusion", ours_default, "JSON match (200 current bars)", theirs,
        target=f"{verdict(ours_default)}: no slower")
    del engine, index

    # append
    live = AnalogIndex(FEATURES, 16, "window", "cosine").fit(df)
    rng = np.random.default_rng(5)
    t0, price = int(data["time"][-1]), float(data["close"][-1])
    bars = []
    for i in range(args.appends):
        price *= 1.0 + rng.normal(0.0, 0.01)
        bars.append({"time": pd.Timestamp(t0 + (i + 1) * 60_000, unit="ms"), "open": price, "high": price * 1.01,
                     "low": price * 0.99, "close": price, "volume": 1e6})
    start = time.perf_counter()
    for bar in bars:
        live.append(bar)
    per = (time.perf_counter() - start) / args.appends
    row(f"append one bar (mapping of scalars), amortized over {args.appends:,}", per, "", None, unit="µs",
        target=f"{'met' if per < 50e-6 else 'MISSED'} < 50 µs")
    del live

    # euclid, window normalization, against stumpy.mass
    try:
        import stumpy
    except ImportError:
        print("| euclid window-normalized vs stumpy.mass | | stumpy not installed (pip install stumpy) | | | |")
        return
    close = np.ascontiguousarray(data["close"])
    m = 32
    closes = {"time": data["time"], "close": close}
    shape = AnalogIndex(["close"], m, "window", "euclid").fit(closes)
    ours = wall_best(args.repeat, lambda: shape.search(k=10, exclude=0))
    query = close[-m:]
    stumpy.mass(query, close[: 4 * m])  # compile outside the clock
    peer = wall_best(args.repeat, lambda: stumpy.mass(query, close))
    got = shape.search(k=10, exclude=0).matches
    profile = stumpy.mass(query, close)
    sims = np.round(1.0 / (1.0 + profile), 8)
    order = np.lexsort((np.arange(sims.size), -sims))[:10]
    want_ends = order + m - 1
    same = got["end_pos"].to_numpy()
    swaps_ok = all(a == b or abs(sims[a - m + 1] - sims[b - m + 1]) <= 1e-6 for a, b in zip(same, want_ends))
    both = set(same) == set(want_ends) or swaps_ok
    row(f"euclid, window-normalized, W {m}, top 10 (exclude=0)", ours, "stumpy.mass + top 10", peer,
        target=f"top 10 {'agree' if both and swaps_ok else 'DIFFER'}")


if __name__ == "__main__":
    main()
