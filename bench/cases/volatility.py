import talib

from cases import Case

CASES = [
    Case("TrueRange", [], "TA-Lib TRANGE", lambda d: talib.TRANGE(d["high"], d["low"], d["close"]), max_ratio=1.3),
    Case("Atr", [14], "TA-Lib ATR", lambda d: talib.ATR(d["high"], d["low"], d["close"], 14), max_ratio=1.3),
    Case("Natr", [14], "TA-Lib NATR", lambda d: talib.NATR(d["high"], d["low"], d["close"], 14), max_ratio=1.3),
    Case("BollingerBands", [20, 2], "TA-Lib BBANDS", lambda d: talib.BBANDS(d["close"], 20, 2.0, 2.0, 0),
         max_ratio=1.3),
    Case("Keltner", [20, 10, 2], "TA-Lib EMA + ATR",
         lambda d: (talib.EMA(d["close"], 20), talib.ATR(d["high"], d["low"], d["close"], 10)), max_ratio=2.0),
]
