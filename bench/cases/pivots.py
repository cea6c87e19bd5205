import talib

from cases import Case

# Pivot sets and swing members are O(1) per bar (levels that change only on a
# confirmed pivot are kept until the next one); the windowed members scan
# their window, stopping at the first value that ties or beats the candidate.
SWING_RATE = 20e6
WINDOW_RATE = 5e6

CASES = [
    Case("ClassicPivots", [], min_rate=SWING_RATE),
    Case("WoodiePivots", [], min_rate=SWING_RATE),
    Case("FibonacciPivots", [], min_rate=SWING_RATE),
    Case("Camarilla", [], min_rate=SWING_RATE),
    Case("CentralPivotRange", [], min_rate=SWING_RATE),
    Case("FibRetracement", [], min_rate=SWING_RATE),
    Case("FibExtension", [], min_rate=SWING_RATE),
    Case("FibProjection", [], min_rate=SWING_RATE),
    Case("FibFan", [], min_rate=SWING_RATE),
    Case("FibArcs", [], min_rate=SWING_RATE),
    Case("FibChannel", [], min_rate=SWING_RATE),
    Case("FibTimeZones", [], min_rate=SWING_RATE),
    Case("FibConfluence", [], min_rate=SWING_RATE),
    Case("AutoFib", [], min_rate=SWING_RATE),
    Case("GoldenPocket", [], min_rate=SWING_RATE),
    Case("AndrewsPitchfork", [5], min_rate=WINDOW_RATE),
    Case("MurreyMathLines", [20], "TA-Lib MAX + MIN", lambda d: (talib.MAX(d["high"], 20), talib.MIN(d["low"], 20)),
         min_rate=WINDOW_RATE),
    Case("PivotReversal", [5, 5], min_rate=WINDOW_RATE),
]
