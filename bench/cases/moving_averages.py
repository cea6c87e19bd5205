import talib

from cases import Case

CASES = [
    Case("Sma", [20], "TA-Lib SMA", lambda d: talib.SMA(d["close"], 20), max_ratio=1.3),
    Case("Ema", [20], "TA-Lib EMA", lambda d: talib.EMA(d["close"], 20), max_ratio=1.3),
    Case("Wma", [20], "TA-Lib WMA", lambda d: talib.WMA(d["close"], 20), max_ratio=1.3),
    Case("Dema", [20], "TA-Lib DEMA", lambda d: talib.DEMA(d["close"], 20), max_ratio=2.0),
    Case("Tema", [20], "TA-Lib TEMA", lambda d: talib.TEMA(d["close"], 20), max_ratio=2.0),
    Case("Trima", [20], "TA-Lib TRIMA", lambda d: talib.TRIMA(d["close"], 20), max_ratio=1.3),
    Case("T3", [5, 0.7], "TA-Lib T3", lambda d: talib.T3(d["close"], 5, 0.7), max_ratio=1.3),
    Case("MidPoint", [14], "TA-Lib MIDPOINT", lambda d: talib.MIDPOINT(d["close"], 14), max_ratio=1.3),
    Case("MidPrice", [14], "TA-Lib MIDPRICE", lambda d: talib.MIDPRICE(d["high"], d["low"], 14), max_ratio=1.3),
    # Long windows: the table of doubling spans against a scan per window.
    Case("MidPoint", [300], "TA-Lib MIDPOINT", lambda d: talib.MIDPOINT(d["close"], 300)),
    Case("MidPrice", [252], "TA-Lib MIDPRICE", lambda d: talib.MIDPRICE(d["high"], d["low"], 252)),
]
