"""The benchmark driver: every area's case table, one clock, one ratio table.

    python bench/run.py                      # every indicator family
    python bench/run.py momentum trend       # some families
    python bench/run.py --bars 1000000 --repeat 15 --markdown
    python bench/run.py decode | index | match | analog | universe | evaluate [options]   # the engine's areas
    python bench/run.py streaming [options]  # Indicator.update per bar vs TA-Lib stream, talipp


Indicator cases run `indicators.compute` over a recorded history tiled to
--bars bars (see clock.candles) and, where the case names a peer, the peer on
the same arrays in the same run. Times are the median CPU time of --repeat
runs. The ratio is ours / peer (below 1 is faster than the peer); a case with
a target prints whether it was met.
"""

import argparse
import importlib
import pkgutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import cases  # noqa: E402
import talib  # noqa: E402
from clock import candles, cpu_median  # noqa: E402

from tarsel_plenko import indicators  # noqa: E402


def families():
    return sorted(m.name for m in pkgutil.iter_modules(cases.__path__))


def run_family(family, data_by_bars, bars, repeat):
    module = importlib.import_module(f"cases.{family}")
    known = set(indicators.names())
    rows = []
    for case in module.CASES:
        if case.name not in known:
            rows.append((family, case.label, None, None, None, None, None, "not registered"))
            continue
        n = case.bars or bars
        if n not in data_by_bars:
            data_by_bars[n] = candles(n)
        data = data_by_bars[n]
        if case.data_fn is not None:
            data = case.data_fn(data)
        ours = cpu_median(repeat, lambda: indicators.compute(case.name, case.params, data))
        peer = cpu_median(repeat, lambda: case.peer_fn(data)) if case.peer_fn else None
        rate = n * case.per_bar / ours if ours > 0 else float("inf")
        ratio = ours / peer if peer else None
        verdict = []
        if case.max_ratio is not None and ratio is not None:
            verdict.append(f"{'met' if ratio <= case.max_ratio else 'MISSED'} ≤{case.max_ratio:g}×")
        if case.min_rate is not None:
            unit = "" if case.unit == "bars" else f" {case.unit}"
            verdict.append(f"{'met' if rate >= case.min_rate else 'MISSED'} ≥{case.min_rate / 1e6:g}M{unit}/s")
        rows.append((family, case.label, ours, case.peer, peer, ratio, rate, ", ".join(verdict)))
    return rows


def fmt_ms(t):
    return "" if t is None else f"{t * 1e3:.2f}"


# Areas with their own driver: the engine's, and streaming indicators.
AREAS = ("decode", "index", "match", "analog", "universe", "streaming", "evaluate")


def main():
    if len(sys.argv) > 1 and sys.argv[1] in AREAS:
        importlib.import_module(f"areas.{sys.argv[1]}").main(sys.argv[2:])
        return
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("areas", nargs="*",
                    help=f"families among: {', '.join(families())}; or one of {', '.join(AREAS)}")
    ap.add_argument("--bars", type=int, default=1_000_000)
    ap.add_argument("--repeat", type=int, default=15)
    ap.add_argument("--markdown", action="store_true", help="print a table for the README")
    args = ap.parse_args()
    chosen = args.areas or families()
    unknown = [a for a in chosen if a not in families()]
    if unknown:
        ap.error(f"unknown area: {', '.join(unknown)}")

    data_by_bars = {}
    floor_data = data_by_bars.setdefault(args.bars, candles(args.bars))
    floor = cpu_median(args.repeat, lambda: indicators.compute("Sma", [1], floor_data))
    # The least a candle member costs: all five columns checked, a value and
    # a has_value written per bar; TA-Lib's MEDPRICE reads two columns.
    candle_floor = cpu_median(args.repeat, lambda: indicators.compute("MedianPrice", [], floor_data))
    candle_peer = cpu_median(args.repeat, lambda: talib.MEDPRICE(floor_data["high"], floor_data["low"]))
    rows = []
    for family in chosen:
        rows += run_family(family, data_by_bars, args.bars, args.repeat)

    print(f"{args.bars:,} bars (median CPU time of {args.repeat}); batch floor Sma(1) {floor * 1e3:.2f} ms; "
          f"candle floor MedianPrice() {candle_floor * 1e3:.2f} ms against TA-Lib MEDPRICE {candle_peer * 1e3:.2f} ms")
    if args.markdown:
        print("| family | indicator | ours ms | peer | peer ms | ratio | M bars/s | target |")
        print("|---|---|---|---|---|---|---|---|")
        for fam, label, ours, peer, tp, ratio, rate, verdict in rows:
            print(f"| {fam} | {label} | {fmt_ms(ours)} | {peer or ''} | {fmt_ms(tp)} | "
                  f"{'' if ratio is None else f'{ratio:.2f}'} | {'' if rate is None else f'{rate / 1e6:.1f}'} | {verdict} |")
    else:
        print(f"{'family':<16} {'indicator':<34} {'ours ms':>9} {'peer':<24} {'peer ms':>9} {'ratio':>6} "
              f"{'Mbar/s':>7}  target")
        for fam, label, ours, peer, tp, ratio, rate, verdict in rows:
            print(f"{fam:<16} {label:<34} {fmt_ms(ours):>9} {peer or '':<24} {fmt_ms(tp):>9} "
                  f"{'' if ratio is None else f'{ratio:.2f}':>6} {'' if rate is None else f'{rate / 1e6:.1f}':>7}  {verdict}")


if __name__ == "__main__":
    main()
