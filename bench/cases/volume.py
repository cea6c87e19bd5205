import talib

from cases import Case

O1 = 20e6  # bars/s every O(1) member must reach
CASES = [
    # Against TA-Lib: Mfi must stay within 2x; Obv, Adl and ChaikinOscillator are shown against theirs, the
    # 2x bound applying once the candle batch path has its own floor.
    Case("Mfi", [14], "TA-Lib MFI", lambda d: talib.MFI(d["high"], d["low"], d["close"], d["volume"], 14),
         max_ratio=2.0, min_rate=O1),
    Case("Obv", [], "TA-Lib OBV", lambda d: talib.OBV(d["close"], d["volume"]), min_rate=O1),
    Case("Adl", [], "TA-Lib AD", lambda d: talib.AD(d["high"], d["low"], d["close"], d["volume"]), min_rate=O1),
    Case("ChaikinOscillator", [3, 10], "TA-Lib ADOSC",
         lambda d: talib.ADOSC(d["high"], d["low"], d["close"], d["volume"], 3, 10), min_rate=O1),
    *[Case(name, params, min_rate=O1) for name, params in [
        ("Wad", []), ("AdOscillator", []), ("VolumePriceTrend", []), ("Nvi", []), ("Pvi", []),
        ("IntradayIntensity", []), ("MarketFacilitationIndex", []), ("Vwap", []), ("AnchoredVwap", []),
        ("SessionVwap", [0]), ("RollingVwap", [20]), ("ChaikinMoneyFlow", [20]), ("TwiggsMoneyFlow", [21]),
        ("ForceIndex", [13]), ("EaseOfMovement", [14]), ("VolumeRsi", [14]), ("Vzo", [14]), ("Tsv", [13]),
        ("Kvo", [34, 55]), ("VolumeOscillator", [5, 10]), ("VolumeWeightedMacd", [12, 26, 9]),
        ("DemandIndex", [19]), ("Equivolume", [20]), ("CandleVolume", [20]), ("TradeVolumeIndex", [0.5])]],
    Case("BetterVolume", [20], min_rate=5e6),  # O(n) per bar by its definition
]
