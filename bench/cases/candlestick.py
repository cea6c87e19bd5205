import talib

from cases import Case

# Every member is O(1) per candle: at least 20 million bars/s in batch. Engulfing
# and Doji are also timed against TA-Lib (its default candle settings) and
# should stay within 2x of it.
FLOOR = 20e6

PATTERNS = [
    "Doji", "DragonflyDoji", "GravestoneDoji", "LongLeggedDoji", "RickshawMan", "Hammer", "HangingMan",
    "InvertedHammer", "ShootingStar", "Takuri", "BeltHold", "Marubozu", "ClosingMarubozu", "OpeningMarubozu",
    "LongLine", "ShortLine", "SpinningTop", "HighWave", "Harami", "HaramiCross", "Engulfing", "PiercingDarkCloud",
    "Counterattack", "Kicking", "KickingByLength", "SeparatingLines", "MatchingLow", "HomingPigeon", "Tweezer",
    "DojiStar", "InNeck", "OnNeck", "Thrusting", "MorningEveningStar", "MorningDojiStar", "EveningDojiStar",
    "AbandonedBaby", "Tristar", "ThreeInside", "ThreeOutside", "ThreeSoldiersOrCrows", "IdenticalThreeCrows",
    "AdvanceBlock", "StalledPattern", "TwoCrows", "UpsideGapTwoCrows", "ThreeStarsInSouth", "UniqueThreeRiver",
    "StickSandwich", "TasukiGap", "GapSideBySideWhite", "UpsideGapThreeMethods", "DownsideGapThreeMethods",
    "Hikkake", "HikkakeModified", "ThreeLineStrike", "ConcealingBabySwallow", "Breakaway", "LadderBottom", "MatHold",
    "RisingThreeMethods", "FallingThreeMethods", "BodySizePct", "CloseVsOpen", "WickRatio", "HeikinAshi",
]


def ohlc(d):
    return d["open"], d["high"], d["low"], d["close"]


PEERS = {
    "Engulfing": ("TA-Lib CDLENGULFING", lambda d: talib.CDLENGULFING(*ohlc(d))),
    "Doji": ("TA-Lib CDLDOJI", lambda d: talib.CDLDOJI(*ohlc(d))),
}

CASES = [
    Case(name, [], *PEERS[name], min_rate=FLOOR, max_ratio=2.0) if name in PEERS else Case(name, [], min_rate=FLOOR)
    for name in PATTERNS
] + [
    Case("SmoothedHeikinAshi", [10], min_rate=FLOOR),
    Case("HeikinAshiOscillator", [10], min_rate=FLOOR),
]
