"""Streaming: one bar at a time through `Indicator.update`, against TA-Lib's
streaming functions and talipp, on the same recorded bars.

    python bench/run.py streaming [--bars N] [--repeat R] [--markdown]

Each contender is fed the bars one by one from Python, as a live feed does,
and timed over the whole run (median CPU time of R runs, a fresh indicator
each run); the table gives microseconds per bar and ours / peer.

- ours: `Indicator(name, params).update(time, open, high, low, close, volume)`.
- TA-Lib: its stream objects, `talib.stream.X(first bars, ...)` opened on
  the first WARM bars (TA-Lib needs its lookback to open) and then
  `.update(...)` with every later bar; the time per bar counts the opening.
- talipp: `X(...).add(value)` (an OHLCV record for candle indicators), its
  incremental update; only the indicators talipp has.

Where a peer cannot be run (its package missing, or the indicator not in it)
the cell is empty.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from clock import candles, cpu_median  # noqa: E402

from tarsel_plenko import indicators  # noqa: E402

try:
    import talib.stream as ta_stream
except ImportError:  # pragma: no cover - the bench extra installs it
    ta_stream = None
try:
    import talipp.indicators as tp
    from talipp.ohlcv import OHLCV
except ImportError:  # pragma: no cover
    tp = None


WARM = 300  # bars a TA-Lib stream is opened on (more than any lookback here)
INDEX = {"open": 1, "high": 2, "low": 3, "close": 4, "volume": 5}


def _ta(fn_name, columns, *args):
    """A TA-Lib stream: opened on the first WARM bars, then updated per bar."""
    if ta_stream is None or not hasattr(ta_stream, fn_name):
        return None
    fn = getattr(ta_stream, fn_name)
    at = [INDEX[c] for c in columns]

    def run(d, bars):
        stream = fn(*(d[c][:WARM] for c in columns), *args)
        update = stream.update
        for bar in bars[WARM:]:
            update(*(bar[k] for k in at))
    return run


def _tp(cls_name, *args, candle=False, **kwargs):
    """A talipp indicator factory and how a bar is added to it."""
    if tp is None or not hasattr(tp, cls_name):
        return None
    cls = getattr(tp, cls_name)
    if candle:
        return lambda: cls(*args, **kwargs), lambda ind, bar: ind.add(OHLCV(*bar[1:]))
    return lambda: cls(*args, **kwargs), lambda ind, bar: ind.add(bar[4])


C, HLC, HL = ("close",), ("high", "low", "close"), ("high", "low")

# name, params, TA-Lib streaming call, talipp factory
CASES = [
    ("Sma", [20], _ta("SMA", C, 20), _tp("SMA", 20)),
    ("Ema", [20], _ta("EMA", C, 20), _tp("EMA", 20)),
    ("Wma", [20], _ta("WMA", C, 20), _tp("WMA", 20)),
    ("Trima", [20], _ta("TRIMA", C, 20), None),
    ("T3", [5, 0.7], _ta("T3", C, 5, 0.7), _tp("T3", 5, 0.7)),
    ("StdDev", [20], _ta("STDDEV", C, 20, 1.0), _tp("StdDev", 20)),
    ("Variance", [20], _ta("VAR", C, 20, 1.0), None),
    ("LinearRegression", [14], _ta("LINEARREG", C, 14), None),
    ("Atr", [14], _ta("ATR", HLC, 14), _tp("ATR", 14, candle=True)),
    ("Natr", [14], _ta("NATR", HLC, 14), _tp("NATR", 14, candle=True)),
    ("TrueRange", [], _ta("TRANGE", HLC), None),
    ("MidPrice", [14], _ta("MIDPRICE", HL, 14), None),
    ("MidPoint", [14], _ta("MIDPOINT", C, 14), None),
    ("BollingerBands", [20, 2], _ta("BBANDS", C, 20, 2.0, 2.0, 0), _tp("BB", 20, 2.0)),
    # the momentum, trend and volume namesakes, run once their families land
    ("Rsi", [14], _ta("RSI", C, 14), _tp("RSI", 14)),
    ("MacdIndicator", [12, 26, 9], _ta("MACD", C, 12, 26, 9), _tp("MACD", 12, 26, 9)),
    ("Stochastic", [14, 3, 3], _ta("STOCH", HLC, 14, 3, 0, 3, 0), _tp("Stoch", 14, 3, candle=True)),
    ("Cci", [20], _ta("CCI", HLC, 20), _tp("CCI", 20, candle=True)),
    ("Adx", [14], _ta("ADX", HLC, 14), _tp("ADX", 14, 14, candle=True)),
    ("Aroon", [14], _ta("AROON", HL, 14), _tp("Aroon", 14, candle=True)),
    ("Obv", [], _ta("OBV", ("close", "volume")), _tp("OBV", candle=True)),
    ("Adl", [], _ta("AD", ("high", "low", "close", "volume")), _tp("AccuDist", candle=True)),
    ("Mfi", [14], _ta("MFI", ("high", "low", "close", "volume"), 14), None),
]


def main(argv):
    ap = argparse.ArgumentParser(prog="bench/run.py streaming", description=__doc__.splitlines()[0])
    ap.add_argument("--bars", type=int, default=20_000)
    ap.add_argument("--repeat", type=int, default=15)
    ap.add_argument("--markdown", action="store_true")
    args = ap.parse_args(argv)

    d = candles(args.bars)
    n = args.bars
    # Plain Python numbers, as a feed hands them over.
    bars = list(zip(d["time"].tolist(), d["open"].tolist(), d["high"].tolist(), d["low"].tolist(),
                    d["close"].tolist(), d["volume"].tolist()))
    known = set(indicators.names())
    rows = []
    for name, params, ta_fn, tp_make in CASES:
        if name not in known:
            rows.append((name, params, None, None, None))
            continue

        def ours():
            update = indicators.Indicator(name, params).update
            for bar in bars:
                update(*bar)

        t_ours = cpu_median(args.repeat, ours)
        t_ta = None
        if ta_fn is not None:
            t_ta = cpu_median(args.repeat, lambda: ta_fn(d, bars))
        t_tp = None
        if tp_make is not None:
            make, add = tp_make

            def tp_run():
                ind = make()
                for bar in bars:
                    add(ind, bar)
            t_tp = cpu_median(args.repeat, tp_run)
        rows.append((name, params, t_ours, t_ta, t_tp))

    us = lambda t: "" if t is None else f"{t / n * 1e6:.3f}"  # noqa: E731
    ratio = lambda a, b: "" if a is None or b is None else f"{a / b:.3f}"  # noqa: E731
    print(f"streaming {n:,} bars one at a time (median CPU time of {args.repeat}); microseconds per bar")
    head = ("indicator", "ours µs", "TA-Lib stream µs", "ours/TA-Lib", "talipp µs", "ours/talipp")
    if args.markdown:
        print("| " + " | ".join(head) + " |")
        print("|" + "---|" * len(head))
    else:
        print(f"{head[0]:<28} {head[1]:>9} {head[2]:>17} {head[3]:>12} {head[4]:>10} {head[5]:>12}")
    for name, params, t_ours, t_ta, t_tp in rows:
        label = f"{name}({', '.join(f'{p:g}' for p in params)})"
        if t_ours is None:
            cells = (label, "not registered", "", "", "", "")
        else:
            cells = (label, us(t_ours), us(t_ta), ratio(t_ours, t_ta), us(t_tp), ratio(t_ours, t_tp))
        if args.markdown:
            print("| " + " | ".join(cells) + " |")
        else:
            print(f"{cells[0]:<28} {cells[1]:>9} {cells[2]:>17} {cells[3]:>12} {cells[4]:>10} {cells[5]:>12}")
