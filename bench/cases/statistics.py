import talib

from cases import Case

CASES = [
    Case("StdDev", [20], "TA-Lib STDDEV", lambda d: talib.STDDEV(d["close"], 20, 1.0), max_ratio=1.3),
    Case("Variance", [20], "TA-Lib VAR", lambda d: talib.VAR(d["close"], 20, 1.0), max_ratio=1.3),
    Case("LinearRegression", [14], "TA-Lib LINEARREG", lambda d: talib.LINEARREG(d["close"], 14), max_ratio=1.3),
    Case("LinRegSlope", [14], "TA-Lib LINEARREG_SLOPE", lambda d: talib.LINEARREG_SLOPE(d["close"], 14)),
    Case("ZScore", [20], "TA-Lib STDDEV", lambda d: talib.STDDEV(d["close"], 20, 1.0)),
    # order statistics stay O(log n + block move) per bar
    Case("RollingQuantile", [20, 0.9]),
    Case("RollingQuantile", [2000, 0.9]),
    Case("MedianAbsoluteDeviation", [20]),
    Case("MedianAbsoluteDeviation", [2000]),
]
