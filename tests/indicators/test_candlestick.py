"""The candlestick family: every pattern's rule, case by case at its edges
(the table that backs docs/candlestick-patterns.md), the signal domains over
recorded histories, the measures and the Heikin-Ashi members against direct
computations, the constructor texts, and sign agreement with TA-Lib's
candlestick functions.

TA-Lib judges sizes against averages of earlier candles; with an average
period of 0 its thresholds become fractions of the current candle, so with
the settings below both libraries test the same quantities and may differ
only where a quantity sits exactly on a threshold (TA-Lib is strict where
these rules are inclusive) or on a flat candle (TA-Lib calls a flat candle a
doji). Those bars are masked; every other bar must agree in sign. TA-Lib's
settings are restored after each test."""

import math
import re
from fractions import Fraction
from pathlib import Path

import numpy as np
import pytest
import talib
from talib import _ta_lib as talib_core

from tarsel_plenko import indicators

from conftest import HISTORIES, MAX_PERIOD, MAX_PERIOD_TEXT, error_text, invalid_parameters, load_history, same_bits

CATALOGUE_DOC = Path(__file__).resolve().parents[2] / "docs" / "candlestick-patterns.md"

# Pattern members: candles spanned and the signs they may yield (besides 0).
PATTERNS = {
    "Doji": (1, {1}), "DragonflyDoji": (1, {1}), "GravestoneDoji": (1, {-1}), "LongLeggedDoji": (1, {1}),
    "RickshawMan": (1, {1}), "Hammer": (1, {1}), "HangingMan": (1, {-1}), "InvertedHammer": (1, {1}),
    "ShootingStar": (1, {-1}), "Takuri": (1, {1}), "BeltHold": (1, {1, -1}), "Marubozu": (1, {1, -1}),
    "ClosingMarubozu": (1, {1, -1}), "OpeningMarubozu": (1, {1, -1}), "LongLine": (5, {1, -1}),
    "ShortLine": (5, {1, -1}), "SpinningTop": (1, {1, -1}), "HighWave": (1, {1}), "Harami": (2, {1, -1}),
    "HaramiCross": (2, {1, -1}), "Engulfing": (2, {1, -1}), "PiercingDarkCloud": (2, {1, -1}),
    "Counterattack": (2, {1, -1}), "Kicking": (2, {1, -1}), "KickingByLength": (2, {1, -1}),
    "SeparatingLines": (2, {1, -1}), "MatchingLow": (2, {1}), "HomingPigeon": (2, {1}), "Tweezer": (2, {1, -1}),
    "DojiStar": (2, {1, -1}), "InNeck": (2, {-1}), "OnNeck": (2, {-1}), "Thrusting": (2, {-1}),
    "MorningEveningStar": (3, {1, -1}), "MorningDojiStar": (3, {1}), "EveningDojiStar": (3, {-1}),
    "AbandonedBaby": (3, {1, -1}), "Tristar": (3, {1, -1}), "ThreeInside": (3, {1, -1}),
    "ThreeOutside": (3, {1, -1}), "ThreeSoldiersOrCrows": (3, {1, -1}), "IdenticalThreeCrows": (3, {-1}),
    "AdvanceBlock": (3, {-1}), "StalledPattern": (3, {-1}), "TwoCrows": (3, {-1}),
    "UpsideGapTwoCrows": (3, {-1}), "ThreeStarsInSouth": (3, {1}), "UniqueThreeRiver": (3, {1}),
    "StickSandwich": (3, {1}), "TasukiGap": (3, {1, -1}), "GapSideBySideWhite": (3, {1, -1}),
    "UpsideGapThreeMethods": (3, {1}), "DownsideGapThreeMethods": (3, {-1}), "Hikkake": (3, {1, -1}),
    "HikkakeModified": (4, {1, -1}), "ThreeLineStrike": (4, {1, -1}), "ConcealingBabySwallow": (4, {1}),
    "Breakaway": (5, {1, -1}), "LadderBottom": (5, {1}), "MatHold": (5, {1}), "RisingThreeMethods": (5, {1}),
    "FallingThreeMethods": (5, {-1}),
}
MEASURES = ("BodySizePct", "CloseVsOpen", "WickRatio")
HEIKIN_ASHI = ("HeikinAshi", "SmoothedHeikinAshi", "HeikinAshiOscillator")


def stream(name, params, candles):
    """Values of one evaluator fed (open, high, low, close) candles."""
    ind = indicators.Indicator(name, params)
    return [ind.update(i, float(o), float(h), float(l), float(c)) for i, (o, h, l, c) in enumerate(candles)]


def test_family_is_registered_in_table_order():
    family = [n for n in indicators.names() if indicators.describe(n)["family"] == "candlestick"]
    assert sorted(family) == sorted([*PATTERNS, *MEASURES, *HEIKIN_ASHI])
    assert len(family) == 68
    for name in family:
        d = indicators.describe(name)
        assert d["input"] == "candle"
        assert d["params"] == (["usize"] if name in HEIKIN_ASHI[1:] else [])
        assert d["definition"]
    for name, (span, _) in PATTERNS.items():
        assert indicators.Indicator(name, []).warmup_period == span, name

# ---- the catalogue table ---------------------------------------------------
# (name, candles as (open, high, low, close), oldest first, expected signal on
# the last candle, what the case shows). Every candle has a range of 20 where
# a range fraction is tested, so 0.05, 0.1, 0.3, 0.5, 0.7 and 0.95 of it are
# whole numbers and an edge case sits exactly on its threshold.

CATALOGUE = [
    # Doji: body <= 0.1 range, range > 0
    ("Doji", [(110, 120, 100, 111)], 1, "body 1 of range 20"),
    ("Doji", [(110, 120, 100, 112)], 1, "body exactly 0.1 range"),
    ("Doji", [(110, 120, 100, 113)], 0, "body above 0.1 range"),
    ("Doji", [(110, 120, 100, 110)], 1, "no body, a range"),
    ("Doji", [(5, 5, 5, 5)], 0, "a flat candle is not a doji"),
    ("Doji", [(10, 11, 10, 10.05)], 1, "body 0.05 of range 1"),
    # DragonflyDoji
    ("DragonflyDoji", [(119, 120, 100, 119)], 1, "upper 1, lower 19"),
    ("DragonflyDoji", [(118, 120, 100, 118)], 1, "upper exactly 0.1 range"),
    ("DragonflyDoji", [(117, 120, 100, 117)], 0, "upper above 0.1 range"),
    ("DragonflyDoji", [(114, 120, 100, 118)], 0, "body 4: not a doji"),
    ("DragonflyDoji", [(5, 5, 5, 5)], 0, "flat"),
    # GravestoneDoji
    ("GravestoneDoji", [(101, 120, 100, 101)], -1, "lower 1, upper 19"),
    ("GravestoneDoji", [(102, 120, 100, 102)], -1, "lower exactly 0.1 range"),
    ("GravestoneDoji", [(103, 120, 100, 103)], 0, "lower above 0.1 range"),
    ("GravestoneDoji", [(102, 120, 100, 106)], 0, "body 4: not a doji"),
    # LongLeggedDoji
    ("LongLeggedDoji", [(110, 120, 100, 110)], 1, "shadows 10 and 10"),
    ("LongLeggedDoji", [(114, 120, 100, 114)], 1, "upper exactly 0.3 range"),
    ("LongLeggedDoji", [(115, 120, 100, 115)], 0, "upper below 0.3 range"),
    ("LongLeggedDoji", [(106, 120, 100, 106)], 1, "lower exactly 0.3 range"),
    ("LongLeggedDoji", [(105, 120, 100, 105)], 0, "lower below 0.3 range"),
    ("LongLeggedDoji", [(107, 120, 100, 113)], 0, "body 6: not a doji"),
    # RickshawMan
    ("RickshawMan", [(110, 120, 100, 110)], 1, "midpoint at 0.5"),
    ("RickshawMan", [(108, 120, 100, 108)], 1, "midpoint exactly at 0.4"),
    ("RickshawMan", [(107, 120, 100, 107)], 0, "midpoint at 0.35"),
    ("RickshawMan", [(112, 120, 100, 112)], 1, "midpoint exactly at 0.6"),
    ("RickshawMan", [(113, 120, 100, 113)], 0, "midpoint at 0.65"),
    ("RickshawMan", [(106, 120, 100, 114)], 0, "body 8: not a doji"),
    # Hammer and its mirror images
    ("Hammer", [(10, 10.5, 9, 10.5)], 1, "body 0.5, no upper shadow, lower 1"),
    ("Hammer", [(10, 11.1, 9, 10.5)], 0, "upper shadow longer than the body"),
    ("Hammer", [(116, 120, 100, 118)], 1, "upper shadow exactly the body"),
    ("Hammer", [(108, 114, 100, 112)], 1, "lower shadow exactly twice the body"),
    ("Hammer", [(107, 113, 100, 111)], 0, "lower shadow below twice the body"),
    ("Hammer", [(112, 114, 100, 108)], 1, "a black hammer"),
    ("Hammer", [(118, 120, 100, 118)], 0, "no body"),
    ("Hammer", [(5, 5, 5, 5)], 0, "flat"),
    ("HangingMan", [(108, 114, 100, 112)], -1, "the hammer shape"),
    ("HangingMan", [(116, 120, 100, 118)], -1, "upper shadow exactly the body"),
    ("HangingMan", [(107, 113, 100, 111)], 0, "lower shadow below twice the body"),
    ("HangingMan", [(118, 120, 100, 118)], 0, "no body"),
    ("InvertedHammer", [(102, 120, 100, 104)], 1, "lower shadow exactly the body"),
    ("InvertedHammer", [(100, 112, 100, 104)], 1, "upper shadow exactly twice the body"),
    ("InvertedHammer", [(100, 111, 100, 104)], 0, "upper shadow below twice the body"),
    ("InvertedHammer", [(103, 120, 100, 105)], 0, "lower shadow longer than the body"),
    ("InvertedHammer", [(102, 120, 100, 102)], 0, "no body"),
    ("ShootingStar", [(104, 120, 100, 102)], -1, "a black shooting star"),
    ("ShootingStar", [(100, 112, 100, 104)], -1, "upper shadow exactly twice the body"),
    ("ShootingStar", [(100, 111, 100, 104)], 0, "upper shadow below twice the body"),
    ("ShootingStar", [(5, 5, 5, 5)], 0, "flat"),
    # Takuri
    ("Takuri", [(119, 120, 100, 120)], 1, "no upper shadow, lower 19"),
    ("Takuri", [(118, 120, 100, 119)], 1, "upper exactly 0.05 range"),
    ("Takuri", [(117, 120, 100, 118)], 0, "upper above 0.05 range"),
    ("Takuri", [(115, 120, 100, 120)], 0, "body 5: not a doji"),
    # BeltHold
    ("BeltHold", [(100, 120, 100, 112)], 1, "white opening on its low"),
    ("BeltHold", [(101, 120, 100, 111)], 1, "open - low and body exactly at 0.05 and 0.5 range"),
    ("BeltHold", [(100, 120, 100, 109)], 0, "body below 0.5 range"),
    ("BeltHold", [(102, 120, 100, 115)], 0, "opens above 0.05 range off its low"),
    ("BeltHold", [(120, 120, 100, 105)], -1, "black opening on its high"),
    ("BeltHold", [(119, 120, 100, 105)], -1, "high - open exactly 0.05 range"),
    ("BeltHold", [(118, 120, 100, 105)], 0, "high - open above 0.05 range"),
    ("BeltHold", [(5, 5, 5, 5)], 0, "flat"),
    # Marubozu
    ("Marubozu", [(100, 120, 100, 120)], 1, "white without shadows"),
    ("Marubozu", [(120, 120, 100, 100)], -1, "black without shadows"),
    ("Marubozu", [(100, 121, 100, 120)], 0, "an upper shadow"),
    ("Marubozu", [(120, 120, 99, 100)], 0, "a lower shadow"),
    ("Marubozu", [(5, 5, 5, 5)], 0, "flat: no colour"),
    # ClosingMarubozu
    ("ClosingMarubozu", [(105, 120, 100, 120)], 1, "white closing on its high"),
    ("ClosingMarubozu", [(105, 120, 100, 119)], 1, "body and high - close exactly at 0.7 and 0.05 range"),
    ("ClosingMarubozu", [(106, 120, 100, 119)], 0, "body below 0.7 range"),
    ("ClosingMarubozu", [(100, 120, 100, 118)], 0, "closes above 0.05 range off its high"),
    ("ClosingMarubozu", [(115, 120, 100, 100)], -1, "black closing on its low"),
    ("ClosingMarubozu", [(115, 120, 100, 101)], -1, "close - low exactly 0.05 range"),
    ("ClosingMarubozu", [(119, 120, 100, 102)], 0, "close - low above 0.05 range"),
    # OpeningMarubozu
    ("OpeningMarubozu", [(100, 120, 100, 115)], 1, "white opening on its low"),
    ("OpeningMarubozu", [(101, 120, 100, 115)], 1, "body and open - low exactly at 0.7 and 0.05 range"),
    ("OpeningMarubozu", [(102, 120, 100, 118)], 0, "open - low above 0.05 range"),
    ("OpeningMarubozu", [(101, 120, 100, 114)], 0, "body below 0.7 range"),
    ("OpeningMarubozu", [(120, 120, 100, 105)], -1, "black opening on its high"),
    ("OpeningMarubozu", [(119, 120, 100, 105)], -1, "high - open exactly 0.05 range"),
    ("OpeningMarubozu", [(118, 120, 100, 102)], 0, "high - open above 0.05 range"),
    # LongLine and ShortLine: B = mean of the five bodies, current included
    ("LongLine", [(100, 103, 99, 102)] * 4 + [(100, 109, 99, 108)], 1, "body 8 against B = 3.2"),
    ("LongLine", [(100, 108, 99, 107)] * 4 + [(100, 113, 99, 112)], 1, "body 12 exactly B + 0.5 B (B = 8)"),
    ("LongLine", [(100, 108, 99, 107)] * 4 + [(112, 113, 99, 100)], -1, "black, exactly B + 0.5 B"),
    ("LongLine", [(100, 108, 99, 107)] * 4 + [(100, 112, 99, 111)], 0, "body 11 below B + 0.5 B = 11.7"),
    ("LongLine", [(100, 101, 99, 100)] * 5, 0, "no bodies: no colour"),
    ("ShortLine", [(100, 111, 99, 110)] * 4 + [(100, 103, 99, 102)], 1, "body 2 against B = 8.4"),
    ("ShortLine", [(100, 110, 99, 109)] * 4 + [(100, 105, 99, 104)], 1, "body 4 exactly B - 0.5 B (B = 8)"),
    ("ShortLine", [(100, 110, 99, 109)] * 4 + [(104, 105, 99, 100)], -1, "black, exactly B - 0.5 B"),
    ("ShortLine", [(100, 110, 99, 109)] * 4 + [(100, 106, 99, 105)], 0, "body 5 above B - 0.5 B = 4.1"),
    ("ShortLine", [(100, 110, 99, 109)] * 4 + [(100, 106, 99, 100)], 0, "no body: no colour"),
    # SpinningTop
    ("SpinningTop", [(108, 120, 100, 112)], 1, "white body 4, shadows 8"),
    ("SpinningTop", [(112, 120, 100, 108)], -1, "black body 4, shadows 8"),
    ("SpinningTop", [(107, 120, 100, 113)], 1, "body exactly 0.3 range, shadows 7"),
    ("SpinningTop", [(106.75, 120, 100, 113.25)], 0, "body above 0.3 range though both shadows are longer"),
    ("SpinningTop", [(104, 120, 100, 108)], 0, "lower shadow equal to the body"),
    ("SpinningTop", [(110, 120, 100, 110)], 0, "no body: no colour"),
    # HighWave
    ("HighWave", [(109, 120, 100, 111)], 1, "shadows 9 and 9"),
    ("HighWave", [(108, 120, 100, 112)], 1, "both shadows exactly 0.4 range"),
    ("HighWave", [(107, 120, 100, 112)], 0, "lower shadow below 0.4 range"),
    ("HighWave", [(5, 5, 5, 5)], 0, "flat"),
    # Harami
    ("Harami", [(120, 122, 98, 100), (105, 112, 103, 110)], 1, "white inside black"),
    ("Harami", [(100, 122, 98, 120), (115, 116, 104, 105)], -1, "black inside white"),
    ("Harami", [(120, 122, 98, 100), (100, 121, 99, 110)], 1, "open on the previous close"),
    ("Harami", [(120, 122, 98, 100), (110, 121, 99, 120)], 1, "close on the previous open"),
    ("Harami", [(120, 122, 98, 100), (100, 121, 99, 120)], 0, "equal bodies"),
    ("Harami", [(120, 122, 98, 100), (99, 121, 98, 110)], 0, "opens below the previous body"),
    ("Harami", [(110, 120, 100, 110), (109, 112, 108, 111)], 0, "previous body zero"),
    ("Harami", [(120, 122, 98, 100), (110, 112, 108, 110)], 0, "current body zero"),
    ("Harami", [(100, 122, 98, 120), (105, 112, 103, 110)], 0, "two white candles"),
    # HaramiCross
    ("HaramiCross", [(120, 122, 98, 100), (110, 115, 105, 110)], 1, "doji inside black"),
    ("HaramiCross", [(100, 122, 98, 120), (110, 115, 105, 111)], -1, "doji with body exactly 0.1 range inside white"),
    ("HaramiCross", [(100, 122, 98, 120), (110, 115, 105, 112)], 0, "second body above 0.1 range"),
    ("HaramiCross", [(120, 122, 98, 100), (100, 104, 96, 100.5)], 1, "doji opening on the previous close"),
    ("HaramiCross", [(120, 122, 98, 100), (99.5, 104, 96, 100)], 0, "doji opening below the previous body"),
    ("HaramiCross", [(110, 120, 100, 107), (108, 109, 107, 108)], 1, "previous body 3 of range 20 is not a doji"),
    ("HaramiCross", [(110, 120, 100, 108), (109, 110, 108, 109)], 0, "previous body exactly 0.1 range: a doji"),
    ("HaramiCross", [(110, 110, 110, 110), (110, 111, 109, 110)], 0, "previous candle without a body"),
    # Engulfing
    ("Engulfing", [(110, 111, 104, 105), (104, 116, 103, 115)], 1, "white engulfs black"),
    ("Engulfing", [(105, 111, 104, 110), (111, 112, 100, 101)], -1, "black engulfs white"),
    ("Engulfing", [(110, 111, 104, 105), (104, 111, 103, 110)], 1, "close on the previous open, open below the close"),
    ("Engulfing", [(110, 111, 104, 105), (105, 116, 104, 115)], 1, "open on the previous close, close above the open"),
    ("Engulfing", [(105, 111, 104, 110), (112, 113, 104, 105)], -1, "close on the previous open"),
    ("Engulfing", [(110, 111, 104, 105), (105, 111, 104, 110)], 0, "both edges equal: equal bodies"),
    ("Engulfing", [(105, 111, 104, 105), (104, 116, 103, 115)], 0, "previous body zero"),
    ("Engulfing", [(110, 111, 104, 105), (106, 116, 104, 115)], 0, "opens above the previous close"),
    # PiercingDarkCloud
    ("PiercingDarkCloud", [(120, 121, 99, 100), (98, 116, 97, 115)], 1, "piercing: opens below the low, closes above the midpoint"),
    ("PiercingDarkCloud", [(120, 121, 99, 100), (98, 116, 97, 110)], 0, "closes exactly on the midpoint"),
    ("PiercingDarkCloud", [(120, 121, 99, 100), (98, 121, 97, 120)], 0, "closes on the previous open"),
    ("PiercingDarkCloud", [(120, 121, 99, 100), (99, 116, 98, 115)], 0, "opens on the previous low"),
    ("PiercingDarkCloud", [(100, 121, 99, 120), (122, 123, 104, 105)], -1, "dark cloud: opens above the high, closes inside the body below the midpoint"),
    ("PiercingDarkCloud", [(100, 121, 99, 120), (122, 123, 109, 110)], 0, "closes exactly on the midpoint"),
    ("PiercingDarkCloud", [(100, 121, 99, 120), (122, 123, 99, 100)], 0, "closes on the previous open"),
    ("PiercingDarkCloud", [(100, 121, 99, 120), (121, 122, 104, 105)], 0, "opens on the previous high"),
    # Counterattack
    ("Counterattack", [(120, 121, 100, 101), (90, 102, 89, 101)], 1, "black then white, equal closes"),
    ("Counterattack", [(100, 121, 99, 120), (130, 131, 119, 120)], -1, "white then black, equal closes"),
    ("Counterattack", [(120, 121, 100, 101), (90, 102, 89, 101.5)], 0, "closes differ"),
    ("Counterattack", [(120, 121, 100, 101), (91, 111, 91, 101)], 1, "second body exactly 0.5 range"),
    ("Counterattack", [(120, 121, 100, 101), (92, 112, 92, 101)], 0, "second body below 0.5 range"),
    ("Counterattack", [(120, 140, 100, 101), (90, 102, 89, 101)], 0, "first body below 0.5 range"),
    # Kicking
    ("Kicking", [(110, 110, 100, 100), (111, 121, 111, 121)], 1, "black then white above its high"),
    ("Kicking", [(100, 110, 100, 110), (99, 99, 89, 89)], -1, "white then black below its low"),
    ("Kicking", [(110, 110, 100, 100), (110, 120, 110, 120)], 0, "low equal to the previous high: no gap"),
    ("Kicking", [(119, 120, 100, 100), (121, 141, 121, 141)], 1, "first body exactly 0.95 range"),
    ("Kicking", [(118, 120, 100, 100), (121, 141, 121, 141)], 0, "first body below 0.95 range"),
    # KickingByLength
    ("KickingByLength", [(110, 110, 100, 100), (111, 131, 111, 131)], 1, "black then white, the white longer"),
    ("KickingByLength", [(120, 120, 100, 100), (121, 131, 121, 131)], -1, "black then white, the black longer"),
    ("KickingByLength", [(100, 110, 100, 110), (99, 99, 79, 79)], -1, "white then black, the black longer"),
    ("KickingByLength", [(100, 120, 100, 120), (99, 99, 89, 89)], 1, "white then black, the white longer"),
    ("KickingByLength", [(110, 110, 100, 100), (111, 121, 111, 121)], 0, "equal bodies"),
    ("KickingByLength", [(110, 110, 100, 100), (110, 130, 110, 130)], 0, "no gap"),
    # SeparatingLines
    ("SeparatingLines", [(110, 111, 99, 100), (110, 130, 110, 125)], 1, "black then white from the same open"),
    ("SeparatingLines", [(110, 111, 99, 100), (111, 131, 111, 126)], 1, "opens differ by exactly 0.05 range"),
    ("SeparatingLines", [(110, 111, 99, 100), (112, 132, 112, 127)], 0, "opens differ by more"),
    ("SeparatingLines", [(110, 111, 99, 100), (110, 129, 109, 125)], 1, "open - low exactly 0.05 range"),
    ("SeparatingLines", [(110, 111, 99, 100), (110, 128, 108, 125)], 0, "open - low above 0.05 range"),
    ("SeparatingLines", [(110, 111, 99, 100), (110, 130, 110, 120)], 1, "body exactly 0.5 range"),
    ("SeparatingLines", [(110, 111, 99, 100), (110, 130, 110, 119)], 0, "body below 0.5 range"),
    ("SeparatingLines", [(100, 111, 99, 110), (100, 100, 80, 85)], -1, "white then black from the same open"),
    # MatchingLow
    ("MatchingLow", [(120, 121, 99, 100), (110, 112, 92, 100)], 1, "equal closes"),
    ("MatchingLow", [(120, 121, 99, 100), (110, 112, 92, 101)], 1, "closes differ by exactly 0.05 range"),
    ("MatchingLow", [(120, 121, 99, 100), (110, 112, 92, 102)], 0, "closes differ by more"),
    ("MatchingLow", [(110, 110, 90, 100), (110, 112, 92, 100)], 1, "first body exactly 0.5 range"),
    ("MatchingLow", [(120, 140, 99, 110), (115, 117, 97, 110)], 0, "first body below 0.5 range"),
    ("MatchingLow", [(120, 121, 99, 100), (95, 112, 92, 100)], 0, "second candle white"),
    # HomingPigeon
    ("HomingPigeon", [(120, 121, 99, 100), (115, 116, 104, 105)], 1, "black inside black"),
    ("HomingPigeon", [(120, 121, 99, 100), (120, 121, 104, 105)], 1, "open on the previous open"),
    ("HomingPigeon", [(120, 121, 99, 100), (115, 116, 99, 100)], 1, "close on the previous close"),
    ("HomingPigeon", [(120, 121, 99, 100), (120, 121, 99, 100)], 0, "equal bodies"),
    ("HomingPigeon", [(120, 121, 99, 100), (121, 122, 104, 105)], 0, "opens above the previous open"),
    ("HomingPigeon", [(120, 121, 99, 100), (105, 116, 104, 115)], 0, "second candle white"),
    # Tweezer
    ("Tweezer", [(110, 111, 100, 102), (103, 109, 100, 108)], 1, "bottom: equal lows, black then white"),
    ("Tweezer", [(110, 111, 100, 102), (103, 109, 100.5, 108)], 0, "lows differ"),
    ("Tweezer", [(100, 110, 99, 108), (107, 110, 101, 102)], -1, "top: equal highs, white then black"),
    ("Tweezer", [(110, 111, 100, 102), (108, 109, 100, 103)], 0, "two black candles"),
    # DojiStar
    ("DojiStar", [(120, 121, 99, 100), (95, 98, 92, 95)], 1, "doji below a long black"),
    ("DojiStar", [(120, 121, 99, 100), (100, 102, 94, 99.5)], 0, "doji body touching the previous close"),
    ("DojiStar", [(110, 110, 90, 100), (95, 98, 92, 95)], 1, "first body exactly 0.5 range"),
    ("DojiStar", [(109, 110, 90, 100), (95, 98, 92, 95)], 0, "first body below 0.5 range"),
    ("DojiStar", [(100, 121, 99, 120), (125, 128, 122, 125)], -1, "doji above a long white"),
    ("DojiStar", [(120, 121, 99, 100), (95, 98, 92, 96)], 0, "second body above 0.1 range"),
    # InNeck
    ("InNeck", [(120, 121, 99, 100), (95, 102, 94, 101)], -1, "closes just into the black body"),
    ("InNeck", [(120, 121, 99, 100), (95, 101, 94, 100)], -1, "closes exactly on the black close"),
    ("InNeck", [(120, 121, 99, 100), (95, 103, 94, 102)], -1, "closes exactly 0.1 body above the black close"),
    ("InNeck", [(120, 121, 99, 100), (95, 103, 94, 102.5)], 0, "closes further into the body"),
    ("InNeck", [(120, 121, 99, 100), (95, 101, 94, 99.5)], 0, "closes below the black close"),
    ("InNeck", [(120, 121, 99, 100), (99, 102, 98, 101)], 0, "opens on the black low"),
    ("InNeck", [(110, 121, 99, 100), (95, 102, 94, 101)], 0, "black body below 0.5 range"),
    # OnNeck
    ("OnNeck", [(120, 121, 100, 105), (85, 101, 81, 100)], -1, "closes on the black low"),
    ("OnNeck", [(120, 121, 100, 105), (85, 101, 81, 101)], -1, "closes exactly 0.05 range above it"),
    ("OnNeck", [(120, 121, 100, 105), (85, 101, 81, 99)], -1, "closes exactly 0.05 range below it"),
    ("OnNeck", [(120, 121, 100, 105), (85, 102, 82, 102)], 0, "closes further above"),
    ("OnNeck", [(120, 121, 100, 105), (100, 102, 99, 101)], 0, "opens on the black low"),
    # Thrusting
    ("Thrusting", [(120, 121, 99, 100), (95, 106, 94, 105)], -1, "closes into the lower half of the black body"),
    ("Thrusting", [(120, 121, 99, 100), (95, 103, 94, 102)], 0, "closes exactly 0.1 body above: in-neck"),
    ("Thrusting", [(120, 121, 99, 100), (95, 103, 94, 102.5)], -1, "closes just above the in-neck band"),
    ("Thrusting", [(120, 121, 99, 100), (95, 110, 94, 109)], -1, "closes just below the midpoint"),
    ("Thrusting", [(120, 121, 99, 100), (95, 111, 94, 110)], 0, "closes exactly on the midpoint"),
    ("Thrusting", [(110, 121, 99, 100), (95, 106, 94, 105)], 0, "black body below 0.5 range"),
    # MorningEveningStar
    ("MorningEveningStar", [(120, 121, 99, 100), (95, 98, 92, 96), (101, 112, 100, 111)], 1, "morning star"),
    ("MorningEveningStar", [(120, 121, 99, 100), (90, 96, 88, 95), (101, 112, 100, 111)], 1, "star body exactly half the last body"),
    ("MorningEveningStar", [(120, 121, 99, 100), (90, 97, 88, 96), (101, 112, 100, 111)], 0, "star body more than half the last body"),
    ("MorningEveningStar", [(120, 121, 99, 100), (95, 98, 92, 96), (96, 107, 95, 106)], 0, "closes exactly 0.3 first body above the first close"),
    ("MorningEveningStar", [(120, 121, 99, 100), (95, 98, 92, 96), (97, 108, 96, 107)], 1, "closes just above it"),
    ("MorningEveningStar", [(120, 121, 99, 100), (99, 101, 97, 100), (101, 112, 100, 111)], 0, "star body touching the first close"),
    ("MorningEveningStar", [(100, 121, 99, 120), (124, 127, 123, 125), (119, 120, 108, 109)], -1, "evening star"),
    ("MorningEveningStar", [(100, 121, 99, 120), (124, 127, 123, 125), (124, 125, 113, 114)], 0, "closes exactly 0.3 first body below the first close"),
    # MorningDojiStar
    ("MorningDojiStar", [(120, 121, 99, 100), (95, 98, 92, 95), (100, 115, 99, 114)], 1, "doji gapping below a long black, white closing above the midpoint"),
    ("MorningDojiStar", [(120, 121, 99, 100), (95, 98, 92, 95), (100, 111, 99, 110)], 0, "closes exactly on the midpoint"),
    ("MorningDojiStar", [(120, 121, 99, 100), (100, 102, 94, 99.5), (100, 115, 99, 114)], 0, "doji body touching the first close"),
    ("MorningDojiStar", [(120, 121, 99, 100), (95, 98, 92, 97), (100, 115, 99, 114)], 0, "second body above 0.1 range"),
    ("MorningDojiStar", [(110, 110, 90, 100), (95, 98, 92, 95), (100, 107, 99, 106)], 1, "first body exactly 0.5 range"),
    ("MorningDojiStar", [(109, 110, 90, 100), (95, 98, 92, 95), (100, 107, 99, 106)], 0, "first body below 0.5 range"),
    # EveningDojiStar
    ("EveningDojiStar", [(100, 121, 99, 120), (125, 128, 122, 125), (120, 121, 105, 106)], -1, "doji gapping above a long white, black closing below the midpoint"),
    ("EveningDojiStar", [(100, 121, 99, 120), (125, 128, 122, 125), (120, 121, 109, 110)], 0, "closes exactly on the midpoint"),
    ("EveningDojiStar", [(100, 121, 99, 120), (120, 124, 118, 120.5), (120, 121, 105, 106)], 0, "doji body touching the first close"),
    ("EveningDojiStar", [(100, 141, 99, 120), (125, 128, 122, 125), (120, 121, 105, 106)], 0, "first body below 0.5 range"),
    # AbandonedBaby
    ("AbandonedBaby", [(120, 121, 99, 100), (95, 97, 93, 95), (100, 110, 98, 108)], 1, "doji isolated below"),
    ("AbandonedBaby", [(120, 121, 99, 100), (95, 99, 91, 95), (100, 110, 100, 108)], 0, "doji high equal to the first low"),
    ("AbandonedBaby", [(120, 121, 99, 100), (95, 97, 93, 95), (100, 110, 97, 108)], 0, "third low equal to the doji high"),
    ("AbandonedBaby", [(120, 121, 99, 100), (95, 97, 93, 96), (100, 110, 98, 108)], 0, "second body above 0.1 range"),
    ("AbandonedBaby", [(100, 121, 99, 120), (125, 127, 123, 125), (120, 122, 110, 112)], -1, "doji isolated above"),
    # Tristar
    ("Tristar", [(110, 112, 108, 110), (105, 107, 103, 105), (108, 110, 106, 108)], 1, "middle doji below both"),
    ("Tristar", [(110, 112, 108, 110), (115, 117, 113, 115), (112, 114, 110, 112)], -1, "middle doji above both"),
    ("Tristar", [(110, 112, 108, 110), (105, 107, 103, 105), (105, 107, 103, 105)], 0, "third body level with the middle body"),
    ("Tristar", [(110, 112, 108, 110), (105, 107, 103, 105), (108, 110, 106, 109)], 0, "third body above 0.1 range"),
    # ThreeInside
    ("ThreeInside", [(120, 121, 99, 100), (105, 112, 103, 110), (108, 125, 107, 121)], 1, "harami confirmed above the first open"),
    ("ThreeInside", [(120, 121, 99, 100), (105, 112, 103, 110), (108, 125, 107, 120)], 0, "third closes on the first open"),
    ("ThreeInside", [(100, 121, 99, 120), (115, 116, 104, 105), (107, 108, 95, 99)], -1, "bearish harami confirmed below the first open"),
    ("ThreeInside", [(120, 121, 99, 100), (95, 112, 94, 110), (108, 125, 107, 121)], 0, "second body leaves the first body"),
    # ThreeOutside
    ("ThreeOutside", [(110, 111, 104, 105), (104, 116, 103, 115), (115, 121, 114, 120)], 1, "engulfing confirmed above the second close"),
    ("ThreeOutside", [(110, 111, 104, 105), (104, 116, 103, 115), (113, 116, 112, 115)], 0, "third closes on the second close"),
    ("ThreeOutside", [(105, 111, 104, 110), (111, 112, 100, 101), (101, 102, 95, 96)], -1, "bearish engulfing confirmed below"),
    ("ThreeOutside", [(110, 111, 104, 105), (105, 111, 104, 110), (115, 121, 114, 120)], 0, "equal bodies do not engulf"),
    # ThreeSoldiersOrCrows
    ("ThreeSoldiersOrCrows", [(100, 111, 99, 110), (105, 121, 104, 120), (115, 131, 114, 130)], 1, "three soldiers"),
    ("ThreeSoldiersOrCrows", [(100, 111, 99, 110), (100, 121, 99, 120), (120, 131, 119, 130)], 1, "opens on the previous open and close"),
    ("ThreeSoldiersOrCrows", [(100, 111, 99, 110), (111, 121, 110, 120), (115, 131, 114, 130)], 0, "second opens above the first body"),
    ("ThreeSoldiersOrCrows", [(100, 111, 99, 110), (105, 121, 104, 120), (115, 121, 114, 120)], 0, "third closes on the second close"),
    ("ThreeSoldiersOrCrows", [(130, 131, 119, 120), (125, 126, 109, 110), (115, 116, 99, 100)], -1, "three crows"),
    # IdenticalThreeCrows
    ("IdenticalThreeCrows", [(130, 131, 119, 120), (120, 121, 109, 110), (110, 111, 99, 100)], -1, "each opens on the previous close"),
    ("IdenticalThreeCrows", [(130, 131, 119, 120), (119.5, 121, 109, 110), (110, 111, 99, 100)], 0, "second opens below the first close"),
    ("IdenticalThreeCrows", [(130, 131, 119, 120), (120, 121, 109, 110), (110, 111, 99, 110)], 0, "third has no body"),
    # AdvanceBlock
    ("AdvanceBlock", [(100, 121, 99, 120), (110, 128, 109, 125), (120, 135, 119, 130)], -1, "shrinking bodies, growing upper shadow"),
    ("AdvanceBlock", [(100, 121, 99, 120), (110, 131, 109, 130), (120, 145, 119, 130)], 0, "second body equal to the first"),
    ("AdvanceBlock", [(100, 121, 99, 120), (110, 128, 109, 125), (120, 131, 119, 130)], 0, "third upper shadow equal to the first"),
    ("AdvanceBlock", [(100, 121, 99, 120), (121, 128, 120, 125), (122, 135, 121, 130)], 0, "second opens above the first body"),
    # StalledPattern
    ("StalledPattern", [(100, 121, 99, 120), (115, 141, 114, 140), (139, 145, 138, 142)], -1, "small white on the shoulder"),
    ("StalledPattern", [(100, 121, 99, 120), (115, 141, 114, 140), (137.5, 145, 137, 141)], -1, "opens exactly 0.1 second body below its close"),
    ("StalledPattern", [(100, 121, 99, 120), (115, 141, 114, 140), (137, 145, 136, 141)], 0, "opens further below"),
    ("StalledPattern", [(100, 121, 99, 120), (115, 141, 114, 140), (138, 147, 137, 145.5)], -1, "third body exactly 0.3 second body"),
    ("StalledPattern", [(100, 121, 99, 120), (115, 141, 114, 140), (138, 147, 137, 146)], 0, "third body above 0.3 second body"),
    ("StalledPattern", [(100, 121, 99, 120), (115, 141, 114, 140), (138, 145, 137, 140)], 0, "third closes on the second close"),
    ("StalledPattern", [(100, 121, 99, 120), (115, 160, 100, 140), (139, 145, 138, 142)], 0, "second body below 0.5 range"),
    # TwoCrows
    ("TwoCrows", [(100, 121, 99, 120), (130, 131, 124, 125), (128, 129, 109, 110)], -1, "second crow closes inside the first body"),
    ("TwoCrows", [(100, 121, 99, 120), (130, 131, 124, 125), (130, 131, 119, 120)], -1, "opens on the second open, closes on the first close"),
    ("TwoCrows", [(100, 121, 99, 120), (130, 131, 124, 125), (128, 129, 98, 99)], 0, "closes below the first body"),
    ("TwoCrows", [(100, 121, 99, 120), (125, 126, 119, 120), (124, 125, 109, 110)], 0, "second body does not gap"),
    # UpsideGapTwoCrows
    ("UpsideGapTwoCrows", [(100, 121, 99, 120), (130, 131, 124, 125), (132, 133, 121, 122)], -1, "third engulfs the second above the first close"),
    ("UpsideGapTwoCrows", [(100, 121, 99, 120), (130, 131, 124, 125), (132, 133, 119, 120)], 0, "closes on the first close"),
    ("UpsideGapTwoCrows", [(100, 121, 99, 120), (130, 131, 124, 125), (130, 131, 121, 122)], -1, "opens on the second open"),
    ("UpsideGapTwoCrows", [(100, 121, 99, 120), (130, 131, 124, 125), (130, 131, 124, 125)], 0, "equal bodies"),
    # ThreeStarsInSouth
    ("ThreeStarsInSouth", [(120, 121, 95, 105), (110, 111, 100, 104), (103, 104, 101, 102)], 1, "shrinking blacks with higher lows"),
    ("ThreeStarsInSouth", [(120, 121, 95, 105), (110, 111, 100, 104), (110, 111, 100, 105)], 1, "third range equal to the second"),
    ("ThreeStarsInSouth", [(120, 121, 95, 105), (110, 111, 95, 104), (103, 104, 101, 102)], 0, "second low equal to the first"),
    ("ThreeStarsInSouth", [(120, 121, 105, 105), (110, 111, 106, 107), (109, 110, 106.5, 108)], 0, "first without a lower shadow"),
    ("ThreeStarsInSouth", [(120, 121, 95, 105), (110, 111, 100, 104), (103, 112, 101, 102)], 0, "third high above the second"),
    # UniqueThreeRiver
    ("UniqueThreeRiver", [(120, 121, 99, 100), (110, 111, 95, 105), (97, 103, 96, 101)], 1, "small white below the second close"),
    ("UniqueThreeRiver", [(120, 121, 99, 100), (110, 111, 95, 105), (97, 104, 96, 103)], 1, "third body exactly 0.3 first body"),
    ("UniqueThreeRiver", [(120, 121, 99, 100), (110, 111, 95, 105), (97, 105, 96, 104)], 0, "third body above 0.3 first body"),
    ("UniqueThreeRiver", [(120, 121, 99, 100), (110, 111, 95, 105), (95, 100, 95, 99)], 1, "opens on the second low"),
    ("UniqueThreeRiver", [(120, 121, 99, 100), (110, 111, 95, 105), (94, 100, 93, 99)], 0, "opens below the second low"),
    ("UniqueThreeRiver", [(120, 121, 99, 100), (110, 111, 95, 105), (101, 106, 100, 105)], 0, "third closes on the second close"),
    ("UniqueThreeRiver", [(120, 121, 99, 100), (110, 111, 99, 105), (97, 103, 96, 101)], 0, "second low equal to the first"),
    # StickSandwich
    ("StickSandwich", [(110, 111, 99, 100), (102, 112, 101, 110), (112, 113, 99, 100)], 1, "equal black closes"),
    ("StickSandwich", [(110, 111, 99, 100), (102, 112, 101, 110), (115, 120, 100, 102)], 1, "closes differ by exactly 0.1 third range"),
    ("StickSandwich", [(110, 111, 99, 100), (102, 112, 101, 110), (115, 120, 100, 102.5)], 0, "closes differ by more"),
    ("StickSandwich", [(110, 111, 99, 100), (102, 112, 100, 110), (112, 113, 99, 100)], 0, "white low on the first close"),
    # TasukiGap
    ("TasukiGap", [(100, 111, 99, 110), (115, 126, 114, 125), (120, 121, 112, 113)], 1, "upside: black closes inside the gap"),
    ("TasukiGap", [(100, 111, 99, 110), (115, 126, 114, 125), (120, 121, 110, 111)], 1, "closes on the first high"),
    ("TasukiGap", [(100, 111, 99, 110), (115, 126, 114, 125), (120, 121, 110, 110.5)], 0, "closes below the gap"),
    ("TasukiGap", [(100, 111, 99, 110), (115, 126, 114, 125), (120, 121, 113, 114)], 1, "closes on the second low"),
    ("TasukiGap", [(100, 111, 99, 110), (115, 126, 111, 125), (120, 121, 111, 112)], 0, "second low on the first high: no gap"),
    ("TasukiGap", [(125, 126, 114, 115), (110, 111, 99, 100), (105, 113, 104, 112)], -1, "downside: white closes inside the gap"),
    # GapSideBySideWhite
    ("GapSideBySideWhite", [(100, 111, 99, 110), (115, 126, 114, 125), (115, 125, 113, 124)], 1, "upside: whites side by side above the gap"),
    ("GapSideBySideWhite", [(100, 111, 99, 110), (115, 126, 114, 125), (117, 134, 114, 130)], 1, "opens differ by exactly 0.1 third range"),
    ("GapSideBySideWhite", [(100, 111, 99, 110), (115, 126, 114, 125), (117.5, 134, 114, 130)], 0, "opens differ by more"),
    ("GapSideBySideWhite", [(100, 111, 99, 110), (115, 126, 114, 125), (115, 125, 111, 124)], 0, "third low on the first high"),
    ("GapSideBySideWhite", [(130, 131, 119, 120), (105, 110, 104, 109), (105, 111, 104, 110)], -1, "downside: whites side by side below the gap"),
    # UpsideGapThreeMethods
    ("UpsideGapThreeMethods", [(100, 111, 99, 110), (115, 126, 114, 125), (120, 121, 104, 105)], 1, "black fills the gap into the first body"),
    ("UpsideGapThreeMethods", [(100, 111, 99, 110), (115, 126, 114, 125), (120, 121, 109, 110)], 1, "closes on the first close"),
    ("UpsideGapThreeMethods", [(100, 111, 99, 110), (115, 126, 114, 125), (120, 121, 98, 99)], 0, "closes below the first body"),
    ("UpsideGapThreeMethods", [(100, 111, 99, 110), (115, 126, 111, 125), (120, 121, 104, 105)], 0, "second low on the first high: no gap"),
    # DownsideGapThreeMethods
    ("DownsideGapThreeMethods", [(125, 126, 114, 115), (110, 111, 99, 100), (105, 121, 104, 120)], -1, "white fills the gap into the first body"),
    ("DownsideGapThreeMethods", [(125, 126, 114, 115), (110, 111, 99, 100), (105, 126, 104, 125)], -1, "closes on the first open"),
    ("DownsideGapThreeMethods", [(125, 126, 114, 115), (110, 111, 99, 100), (105, 127, 104, 126)], 0, "closes above the first body"),
    ("DownsideGapThreeMethods", [(125, 126, 114, 115), (110, 114, 99, 100), (105, 121, 104, 120)], 0, "second high on the first low: no gap"),
    # Hikkake
    ("Hikkake", [(100, 120, 90, 110), (105, 115, 95, 100), (98, 112, 92, 95)], 1, "false breakdown of an inside bar"),
    ("Hikkake", [(100, 120, 90, 110), (105, 120, 90, 100), (98, 112, 85, 95)], 1, "inside bar with the first high and low"),
    ("Hikkake", [(100, 120, 90, 110), (105, 115, 95, 100), (98, 115, 92, 95)], 0, "third high equal to the second"),
    ("Hikkake", [(100, 120, 90, 110), (105, 115, 95, 100), (110, 118, 97, 112)], -1, "false breakout upwards"),
    ("Hikkake", [(100, 120, 90, 110), (105, 121, 95, 100), (98, 112, 92, 95)], 0, "second high above the first"),
    # HikkakeModified
    ("HikkakeModified", [(100, 130, 80, 110), (100, 120, 90, 92), (100, 115, 95, 105), (100, 110, 93, 96)], 1, "close near the low, then a false breakdown"),
    ("HikkakeModified", [(100, 130, 80, 110), (100, 120, 90, 96), (100, 115, 95, 105), (100, 110, 93, 96)], 1, "close exactly 0.2 range above the low"),
    ("HikkakeModified", [(100, 130, 80, 110), (100, 120, 90, 97), (100, 115, 95, 105), (100, 110, 93, 96)], 0, "close above that"),
    ("HikkakeModified", [(100, 130, 80, 110), (100, 120, 90, 118), (100, 115, 95, 105), (106, 118, 97, 110)], -1, "close near the high, then a false breakout"),
    ("HikkakeModified", [(100, 130, 80, 110), (100, 120, 90, 92), (100, 121, 95, 105), (100, 110, 93, 96)], 0, "third not inside the second"),
    # ThreeLineStrike
    ("ThreeLineStrike", [(100, 111, 99, 110), (105, 121, 104, 120), (115, 131, 114, 130), (132, 133, 97, 98)], 1, "three soldiers struck below the first open"),
    ("ThreeLineStrike", [(100, 111, 99, 110), (105, 121, 104, 120), (115, 131, 114, 130), (132, 133, 99, 100)], 0, "closes on the first open"),
    ("ThreeLineStrike", [(100, 111, 99, 110), (105, 121, 104, 120), (115, 131, 114, 130), (130, 133, 97, 98)], 0, "opens on the third close"),
    ("ThreeLineStrike", [(130, 131, 119, 120), (125, 126, 109, 110), (115, 116, 99, 100), (98, 133, 97, 132)], -1, "three crows struck above the first open"),
    # ConcealingBabySwallow
    ("ConcealingBabySwallow", [(120, 120, 110, 110), (110, 110, 100, 100), (98, 104, 94, 95), (105, 106, 93, 94)], 1, "fourth covers the third range"),
    ("ConcealingBabySwallow", [(120, 121, 101, 102), (102, 103, 83, 84), (82, 90, 78, 79), (91, 92, 77, 78)], 1, "shadows exactly 0.05 range"),
    ("ConcealingBabySwallow", [(119, 121, 101, 102), (102, 103, 83, 84), (82, 90, 78, 79), (91, 92, 77, 78)], 0, "first upper shadow above 0.05 range"),
    ("ConcealingBabySwallow", [(120, 120, 110, 110), (110, 110, 100, 100), (98, 100, 94, 95), (105, 106, 93, 94)], 0, "third high on the second close"),
    ("ConcealingBabySwallow", [(120, 120, 110, 110), (110, 110, 100, 100), (98, 104, 94, 95), (103, 106, 93, 94)], 0, "fourth opens below the third high"),
    # Breakaway
    ("Breakaway", [(120, 121, 109, 110), (105, 106, 99, 100), (98, 102, 95, 97), (96, 99, 92, 93), (93, 108, 92, 107)], 1, "white closes inside the gap"),
    ("Breakaway", [(120, 121, 109, 110), (105, 106, 99, 100), (98, 102, 95, 97), (96, 99, 92, 93), (93, 106, 92, 105)], 1, "closes on the second open"),
    ("Breakaway", [(120, 121, 109, 110), (105, 106, 99, 100), (98, 102, 95, 97), (96, 99, 92, 93), (93, 111, 92, 110)], 1, "closes on the first close"),
    ("Breakaway", [(120, 121, 109, 110), (105, 106, 99, 100), (98, 102, 95, 97), (96, 99, 92, 93), (93, 112, 92, 111)], 0, "closes above the gap"),
    ("Breakaway", [(120, 121, 109, 110), (105, 106, 99, 100), (98, 102, 95, 97), (93, 99, 92, 96), (93, 108, 92, 107)], 0, "fourth candle white"),
    ("Breakaway", [(100, 111, 99, 110), (115, 121, 114, 120), (118, 125, 116, 122), (124, 128, 118, 127), (127, 128, 111, 113)], -1, "black closes inside the gap"),
    # LadderBottom
    ("LadderBottom", [(130, 131, 119, 120), (125, 126, 114, 115), (120, 121, 109, 110), (108, 112, 100, 102), (110, 116, 109, 115)], 1, "white gaps above the fourth body, closes above its high"),
    ("LadderBottom", [(130, 131, 119, 120), (125, 126, 114, 115), (120, 121, 109, 110), (108, 112, 100, 102), (108, 116, 107, 115)], 0, "opens on the fourth open"),
    ("LadderBottom", [(130, 131, 119, 120), (125, 126, 114, 115), (120, 121, 109, 110), (108, 112, 100, 102), (110, 113, 109, 112)], 0, "closes on the fourth high"),
    ("LadderBottom", [(130, 131, 119, 120), (125, 126, 114, 115), (120, 121, 109, 110), (108, 108, 100, 102), (110, 116, 109, 115)], 0, "fourth without an upper shadow"),
    ("LadderBottom", [(130, 131, 119, 120), (130, 131, 114, 115), (120, 121, 109, 110), (108, 112, 100, 102), (110, 116, 109, 115)], 0, "second opens on the first open"),
    # MatHold
    ("MatHold", [(100, 121, 99, 120), (128, 129, 123, 124), (125, 126, 119, 121), (123, 124, 116, 118), (119, 133, 118, 132)], 1, "reaction held, new high"),
    ("MatHold", [(100, 121, 99, 120), (128, 129, 123, 124), (128, 128, 119, 121), (123, 124, 116, 118), (119, 133, 118, 132)], 1, "third body top on the second open"),
    ("MatHold", [(100, 121, 99, 120), (128, 129, 123, 124), (115, 126, 109, 110), (123, 124, 116, 118), (119, 133, 118, 132)], 0, "third body bottom on the first midpoint"),
    ("MatHold", [(100, 121, 99, 120), (128, 129, 123, 124), (125, 126, 119, 121), (123, 124, 116, 118), (119, 130, 118, 129)], 0, "closes on the highest high"),
    ("MatHold", [(100, 141, 99, 120), (128, 129, 123, 124), (125, 126, 119, 121), (123, 124, 116, 118), (119, 133, 118, 132)], 0, "first body below 0.5 range"),
    # RisingThreeMethods
    ("RisingThreeMethods", [(100, 121, 99, 120), (118, 119, 109, 110), (112, 113, 105, 106), (108, 109, 101, 102), (103, 126, 102, 125)], 1, "three falling candles held in the first range"),
    ("RisingThreeMethods", [(100, 121, 99, 120), (121, 121, 109, 110), (112, 113, 105, 106), (108, 109, 101, 102), (103, 126, 102, 125)], 1, "a body top on the first high"),
    ("RisingThreeMethods", [(100, 121, 99, 120), (122, 122, 109, 110), (112, 113, 105, 106), (108, 109, 101, 102), (103, 126, 102, 125)], 0, "a body above the first range"),
    ("RisingThreeMethods", [(100, 121, 99, 120), (118, 119, 109, 110), (112, 113, 105, 110), (108, 109, 101, 102), (103, 126, 102, 125)], 0, "closes not falling"),
    ("RisingThreeMethods", [(100, 121, 99, 120), (118, 119, 109, 110), (112, 113, 105, 106), (108, 109, 101, 102), (102, 121, 101, 120)], 0, "fifth opens on the fourth close, closes on the first close"),
    # FallingThreeMethods
    ("FallingThreeMethods", [(120, 121, 99, 100), (102, 111, 101, 110), (108, 115, 107, 114), (112, 119, 111, 118), (117, 118, 94, 95)], -1, "three rising candles held in the first range"),
    ("FallingThreeMethods", [(120, 121, 99, 100), (102, 111, 101, 110), (108, 115, 107, 114), (112, 119, 111, 118), (117, 118, 99, 100)], 0, "closes on the first close"),
    ("FallingThreeMethods", [(120, 121, 99, 100), (98, 111, 98, 110), (108, 115, 107, 114), (112, 119, 111, 118), (117, 118, 94, 95)], 0, "a body below the first range"),
]

# A valid stretch fed before a case: the held history must be replaced by
# the case's own candles.
LEAD_IN = [(50, 70, 40, 45), (45, 46, 45, 46), (46, 90, 10, 60), (60, 60, 60, 60), (61, 99, 55, 98), (98, 99, 20, 21)]


@pytest.mark.parametrize("lead_in", [[], LEAD_IN], ids=["fresh", "after_other_candles"])
@pytest.mark.parametrize("name, candles, expected, why", CATALOGUE, ids=[f"{c[0]}-{c[3]}" for c in CATALOGUE])
def test_catalogue_case(name, candles, expected, why, lead_in):
    span, _ = PATTERNS[name]
    assert len(candles) == span, "a case gives exactly the candles of its pattern"
    got = stream(name, [], lead_in + candles)
    assert got[: span - 1] == [None] * (span - 1)
    assert all(v is not None for v in got[span - 1 :])
    assert got[-1] == expected, why


def catalogue_entries():
    """(name, span, domain) of every pattern heading of the written catalogue."""
    if not CATALOGUE_DOC.exists():
        pytest.fail(f"{CATALOGUE_DOC} is missing")
    heading = re.compile(r"^### (\w+) \((\d) candles?, ([+±−1])\)$")
    signs = {"±": {1, -1}, "+": {1}, "−": {-1}, "1": {1}}
    out = []
    for line in CATALOGUE_DOC.read_text(encoding="utf-8").splitlines():
        if line.startswith("### "):
            m = heading.match(line)
            assert m, f"catalogue heading not in the form '### Name (k candles, sign)': {line}"
            out.append((m.group(1), int(m.group(2)), signs[m.group(3)]))
    return out


def test_written_catalogue_matches_the_members_and_the_case_table():
    entries = catalogue_entries()
    names = [e[0] for e in entries]
    assert len(names) == len(set(names))
    assert set(names) == set(PATTERNS)
    for name, span, domain in entries:
        assert PATTERNS[name] == (span, domain), name
        results = [expected for n, _, expected, _ in CATALOGUE if n == name]
        assert 0 in results, f"{name}: no case without the pattern"
        assert domain <= set(results), f"{name}: a sign of the pattern has no case"
        assert set(results) <= domain | {0}


@pytest.mark.parametrize("name", sorted(PATTERNS))
def test_signals_stay_in_their_domain_on_every_bar(name, all_histories):
    span, domain = PATTERNS[name]
    for history in all_histories.values():
        out = indicators.compute(name, [], history)
        assert not out["has_value"][: span - 1].any()
        assert out["has_value"][span - 1 :].all()
        assert set(np.unique(out["value"][span - 1 :])) <= domain | {0.0}


def test_an_invalid_candle_leaves_the_history_as_it_was():
    # Between the two candles of an engulfing pair, a candle with high < low
    # is skipped: the pair still completes on the next valid candle.
    ind = indicators.Indicator("Engulfing", [])
    assert ind.update(0, 110, 111, 104, 105) is None
    assert ind.update(1, 100, 99, 101, 100) is None
    assert ind.update(2, 104, 116, 103, 115) == 1.0


# ---- LongLine and ShortLine over long streams ----------------------------------


def five_body_lines(history):
    o, c = history["open"], history["close"]
    body = np.abs(c - o)
    mean = np.full(body.size, np.nan)
    mean[4:] = ((((body[:-4] + body[1:-3]) + body[2:-2]) + body[3:-1]) + body[4:]) / 5.0
    colour = np.where(c > o, 1.0, np.where(c < o, -1.0, 0.0))
    long_line = np.where(body >= mean + 0.5 * mean, colour, 0.0)[4:]
    short_line = np.where(body <= mean - 0.5 * mean, colour, 0.0)[4:]
    return long_line, short_line


def test_long_and_short_lines_follow_the_five_body_mean(all_histories):
    fired = 0
    for history in all_histories.values():
        long_line, short_line = five_body_lines(history)
        assert np.array_equal(indicators.compute("LongLine", [], history)["value"][4:], long_line)
        assert np.array_equal(indicators.compute("ShortLine", [], history)["value"][4:], short_line)
        fired += np.count_nonzero(long_line) + np.count_nonzero(short_line)
    assert fired > 1000


# ---- measures ------------------------------------------------------------------


def measures(history):
    o, h, l, c = history["open"], history["high"], history["low"], history["close"]
    rng = h - l
    body = np.abs(c - o)
    upper = h - np.maximum(o, c)
    lower = np.minimum(o, c) - l
    with np.errstate(divide="ignore", invalid="ignore"):
        return {
            "BodySizePct": np.where(rng == 0.0, 0.0, body / rng),
            "CloseVsOpen": np.where(o == 0.0, 0.0, (c - o) / o),
            "WickRatio": np.where(rng == 0.0, 0.0, (upper - lower) / rng),
        }


@pytest.mark.parametrize("name", MEASURES)
def test_measures_on_recorded_histories(name, all_histories):
    for history in all_histories.values():
        out = indicators.compute(name, [], history)
        assert out["has_value"].all()
        assert same_bits(out["value"], measures(history)[name])


@pytest.mark.parametrize(
    "name, candle, expected",
    [
        ("BodySizePct", (110, 120, 100, 115), 0.25),  # a fraction, not 25
        ("BodySizePct", (5, 5, 5, 5), 0.0),
        ("CloseVsOpen", (100, 120, 90, 110), 0.1),
        ("CloseVsOpen", (0, 1, 0, 1), 0.0),  # no open to divide by
        ("CloseVsOpen", (0, 0, 0, 0), 0.0),
        ("WickRatio", (110, 120, 100, 115), -0.25),  # shadows 5 and 10: (5 - 10) / 20
        ("WickRatio", (5, 5, 5, 5), 0.0),
        ("WickRatio", (100, 120, 100, 100), 1.0),
    ],
)
def test_measure_cases(name, candle, expected):
    assert stream(name, [], [candle]) == [expected]


# ---- Heikin-Ashi ------------------------------------------------------------------


def heikin_ashi_reference(opens, highs, lows, closes):
    """(open, high, low, close) per candle, in the documented order of operations."""
    out = []
    previous = None
    for o, h, l, c in zip(opens, highs, lows, closes):
        ha_close = (((o + h) + l) + c) * 0.25
        ha_open = (o + c) * 0.5 if previous is None else (previous[0] + previous[3]) * 0.5
        out.append((ha_open, max(h, ha_open, ha_close), min(l, ha_open, ha_close), ha_close))
        previous = out[-1]
    return out


def fma(a, x, y):
    return float(Fraction(a) * Fraction(x) + Fraction(y))


def ema_reference(xs, n):
    alpha = 2.0 / (n + 1.0)
    beta = 1.0 - alpha
    out, total, value = [], 0.0, None
    for i, x in enumerate(xs):
        if value is None:
            total = total + x
            if i + 1 == n:
                value = total / n
            out.append(value)
        else:
            value = fma(alpha, x, beta * value)
            out.append(value)
    return out


def test_heikin_ashi_first_candle():
    ind = indicators.Indicator("HeikinAshi", [])
    assert ind.update(0, 10.0, 13.0, 9.0, 12.0) == 11.0
    assert ind.fields == {"open": 11.0, "high": 13.0, "low": 9.0, "close": 11.0}
    # second candle: open is the midpoint of the previous HA open and close
    assert ind.update(1, 12.0, 12.5, 7.0, 8.0) == 11.0
    assert ind.fields == {"open": 11.0, "high": 12.5, "low": 7.0, "close": 9.875}


def test_heikin_ashi_high_and_low_reach_its_own_open_and_close():
    # a gap: the HA open lies above the candle's high and below the next low
    ind = indicators.Indicator("HeikinAshi", [])
    ind.update(0, 100.0, 101.0, 99.0, 100.0)
    ind.update(1, 50.0, 51.0, 49.0, 50.0)
    assert ind.fields == {"open": 100.0, "high": 100.0, "low": 49.0, "close": 50.0}


def test_heikin_ashi_on_recorded_history(orcl):
    out = indicators.compute("HeikinAshi", [], orcl)
    ref = np.array(heikin_ashi_reference(orcl["open"], orcl["high"], orcl["low"], orcl["close"]))
    assert out["has_value"].all()
    for i, field in enumerate(("open", "high", "low", "close")):
        assert same_bits(out[field], ref[:, i]), field
    assert same_bits(out["value"], ref[:, 0])


def test_heikin_ashi_first_open_is_an_overflow_safe_midpoint():
    big = 1.7e308
    ind = indicators.Indicator("HeikinAshi", [])
    assert ind.update(0, big, big, big, big) == big
    # the close is the plain sum of four prices: it overflows as written
    assert ind.fields["close"] == math.inf


@pytest.mark.parametrize("n", [1, 3, 10])
def test_smoothed_heikin_ashi_on_recorded_history(n, goog):
    out = indicators.compute("SmoothedHeikinAshi", [n], goog)
    smoothed = [ema_reference(list(goog[k]), n) for k in ("open", "high", "low", "close")]
    ref = np.array(heikin_ashi_reference(*(s[n - 1 :] for s in smoothed)))
    assert not out["has_value"][: n - 1].any()
    assert out["has_value"][n - 1 :].all()
    for i, field in enumerate(("open", "high", "low", "close")):
        assert same_bits(out[field][n - 1 :], ref[:, i]), field


@pytest.mark.parametrize("n", [1, 3, 10])
def test_heikin_ashi_oscillator_on_recorded_history(n, goog):
    ha = heikin_ashi_reference(goog["open"], goog["high"], goog["low"], goog["close"])
    ref = ema_reference([c - o for o, _, _, c in ha], n)
    out = indicators.compute("HeikinAshiOscillator", [n], goog)
    assert not out["has_value"][: n - 1].any()
    assert same_bits(out["value"][n - 1 :], np.array(ref[n - 1 :]))


def test_heikin_ashi_oscillator_hand_worked():
    # HA bodies: candle 1: (10+12+9+11)/4 - (10+11)/2 = 0; candle 2: open 10.5,
    # close 12.5, body 2; candle 3: open 11.5, close 9, body -2.5.
    # EMA(2): seed (0 + 2) / 2 = 1, then fma(2/3, -2.5, 1/3 * 1).
    got = stream("HeikinAshiOscillator", [2], [(10, 12, 9, 11), (12, 14, 11, 13), (10, 10, 8, 8)])
    assert got[:2] == [None, 1.0]
    assert got[2] == pytest.approx(2 / 3 * -2.5 + 1 / 3, rel=1e-15)


@pytest.mark.parametrize("name", HEIKIN_ASHI[1:])
@pytest.mark.parametrize(
    "params, text",
    [
        ([0], "parameter #0 must be a positive integer, got 0"),
        ([2.5], "parameter #0 must be a positive integer, got 2.5"),
        ([MAX_PERIOD + 1], MAX_PERIOD_TEXT),
        ([], "missing parameter #0"),
    ],
)
def test_heikin_ashi_length_errors(name, params, text):
    assert error_text(name, params) == invalid_parameters(name, text)


@pytest.mark.parametrize("name", HEIKIN_ASHI[1:])
def test_heikin_ashi_length_accepts_the_maximum(name):
    assert indicators.Indicator(name, [MAX_PERIOD]).warmup_period == MAX_PERIOD


@pytest.mark.parametrize("name", [*PATTERNS, *MEASURES, "HeikinAshi"])
def test_parameterless_members_ignore_extra_parameters(name):
    assert indicators.Indicator(name, [3.5, -1]).warmup_period == indicators.Indicator(name, []).warmup_period


# ---- agreement with TA-Lib by sign ------------------------------------------------

HL = talib_core.RangeType.HighLow
RB = talib_core.RangeType.RealBody
SETTING = talib_core.CandleSettingType


@pytest.fixture
def talib_settings():
    """Sets TA-Lib candle settings for one test and restores the defaults after it."""
    def apply(*settings):
        for kind, range_type, period, factor in settings:
            talib_core._ta_set_candle_settings(kind, range_type, period, factor)

    yield apply
    talib_core._ta_restore_candle_default_settings(SETTING.AllCandleSettings)


def ohlc(d):
    return d["open"], d["high"], d["low"], d["close"]


def shifted(x):
    """x of the previous candle (NaN on the first)."""
    return np.concatenate([[np.nan], x[:-1]])


def terms(d):
    o, h, l, c = ohlc(d)
    return {"o": o, "h": h, "l": l, "c": c, "r": h - l, "b": np.abs(c - o),
            "top": np.maximum(o, c), "bottom": np.minimum(o, c)}


def flat(t):
    return t["r"] == 0.0


def on_edge(t, fraction, *quantities):
    return np.logical_or.reduce([q == fraction * t["r"] for q in quantities])


def previous(t):
    return {k: shifted(v) for k, v in t.items()}


def engulfing_mask(t):
    return previous(t)["b"] == 0.0


def doji_mask(t):
    return flat(t) | on_edge(t, 0.1, t["b"])


def belt_hold_mask(t):
    return flat(t) | on_edge(t, 0.5, t["b"]) | on_edge(t, 0.05, t["o"] - t["l"], t["h"] - t["o"])


def closing_marubozu_mask(t):
    return flat(t) | on_edge(t, 0.7, t["b"]) | on_edge(t, 0.05, t["h"] - t["c"], t["c"] - t["l"])


def harami_cross_mask(t):
    p = previous(t)
    return flat(t) | flat(p) | on_edge(t, 0.1, t["b"]) | on_edge(p, 0.1, p["b"])


def doji_star_mask(t):
    p = previous(t)
    return flat(t) | flat(p) | on_edge(t, 0.1, t["b"]) | on_edge(p, 0.5, p["b"])


def kicking_mask(t):
    p = previous(t)
    edges = flat(t) | flat(p) | on_edge(t, 0.95, t["b"]) | on_edge(p, 0.95, p["b"])
    for x in (t, p):
        edges |= on_edge(x, 0.05, x["h"] - x["top"], x["bottom"] - x["l"])
    return edges


def homing_pigeon_mask(t):
    p = previous(t)
    return (t["o"] == p["o"]) | (t["c"] == p["c"])


def piercing_mask(t):
    p = previous(t)
    return (t["c"] == (p["o"] + p["c"]) * 0.5) | (t["c"] == p["c"] + 0.5 * p["b"]) | (t["c"] == p["c"] - 0.5 * p["b"])


def piercing_dark_cloud(d):
    return np.sign(talib.CDLPIERCING(*ohlc(d))) + np.sign(talib.CDLDARKCLOUDCOVER(*ohlc(d), penetration=0.5))


AGREEMENT = [
    # name, peer, settings, first bar compared (1-based), mask, fewest signals expected
    ("Engulfing", lambda d: talib.CDLENGULFING(*ohlc(d)), [], 3, engulfing_mask, 1000),
    ("Doji", lambda d: talib.CDLDOJI(*ohlc(d)), [(SETTING.BodyDoji, HL, 0, 0.1)], 1, doji_mask, 1000),
    ("BeltHold", lambda d: talib.CDLBELTHOLD(*ohlc(d)),
     [(SETTING.BodyLong, HL, 0, 0.5), (SETTING.ShadowVeryShort, HL, 0, 0.05)], 1, belt_hold_mask, 1000),
    ("ClosingMarubozu", lambda d: talib.CDLCLOSINGMARUBOZU(*ohlc(d)),
     [(SETTING.BodyLong, HL, 0, 0.7), (SETTING.ShadowVeryShort, HL, 0, 0.05)], 1, closing_marubozu_mask, 1000),
    ("HaramiCross", lambda d: talib.CDLHARAMICROSS(*ohlc(d)),
     [(SETTING.BodyLong, HL, 0, 0.1), (SETTING.BodyDoji, HL, 0, 0.1)], 2, harami_cross_mask, 500),
    ("DojiStar", lambda d: talib.CDLDOJISTAR(*ohlc(d)),
     [(SETTING.BodyLong, HL, 0, 0.5), (SETTING.BodyDoji, HL, 0, 0.1)], 2, doji_star_mask, 300),
    ("Kicking", lambda d: talib.CDLKICKING(*ohlc(d)),
     [(SETTING.BodyLong, HL, 0, 0.95), (SETTING.ShadowVeryShort, HL, 0, 0.05)], 2, kicking_mask, 0),
    ("HomingPigeon", lambda d: talib.CDLHOMINGPIGEON(*ohlc(d)),
     [(SETTING.BodyLong, RB, 0, 0.0), (SETTING.BodyShort, RB, 0, 1.0)], 2, homing_pigeon_mask, 300),
    ("PiercingDarkCloud", piercing_dark_cloud, [(SETTING.BodyLong, RB, 0, 0.0)], 2, piercing_mask, 200),
]


def disagreements(name, peer, settings, start, mask, data, apply):
    apply(*settings)
    theirs = np.sign(peer(data))
    ours = indicators.compute(name, [], data)["value"]
    keep = ~mask(terms(data))
    keep[: start - 1] = False
    wrong = np.flatnonzero(keep & (ours != theirs))
    return wrong, np.count_nonzero(keep & (ours != 0)), np.count_nonzero(keep), np.count_nonzero(~keep[start - 1 :])


@pytest.mark.parametrize("name, peer, settings, start, mask, fewest", AGREEMENT, ids=[a[0] for a in AGREEMENT])
def test_sign_agreement_with_talib(name, peer, settings, start, mask, fewest, all_histories, talib_settings):
    signals = compared = masked = 0
    for file, data in all_histories.items():
        wrong, fired, kept, hidden = disagreements(name, peer, settings, start, mask, data, talib_settings)
        assert wrong.size == 0, f"{file}: bars {wrong[:10] + 1} disagree"
        signals, compared, masked = signals + fired, compared + kept, masked + hidden
    assert signals >= fewest
    assert masked <= 0.02 * compared


def kicking_fixture(count=4000, seed=7):
    """Near-marubozu candles of random colour, every other one jumping away from
    the previous range, so that kicks up and down both occur."""
    rng = np.random.default_rng(seed)
    o = np.empty(count)
    h = np.empty(count)
    low = np.empty(count)
    c = np.empty(count)
    level = 1000.0
    for i in range(count):
        span = rng.uniform(5.0, 15.0)
        body = span * rng.uniform(0.9, 1.0)
        below = (span - body) * rng.uniform(0.0, 1.0)
        jump = rng.choice([-1.0, 1.0]) * rng.uniform(0.0, 2.0 * span)
        level = level + jump
        white = rng.random() < 0.5
        low[i] = level
        h[i] = level + span
        bottom = level + below
        o[i], c[i] = (bottom, bottom + body) if white else (bottom + body, bottom)
    return {"time": np.arange(count, dtype=np.int64), "open": o, "high": h, "low": low, "close": c,
            "volume": np.zeros(count)}


def test_kicking_agrees_with_talib_on_built_marubozu(talib_settings):
    name, peer, settings, start, mask, _ = next(a for a in AGREEMENT if a[0] == "Kicking")
    data = kicking_fixture()
    wrong, _, _, _ = disagreements(name, peer, settings, start, mask, data, talib_settings)
    assert wrong.size == 0
    ours = indicators.compute(name, [], data)["value"]
    assert np.count_nonzero(ours == 1.0) >= 50 and np.count_nonzero(ours == -1.0) >= 50
    assert np.count_nonzero(indicators.compute("KickingByLength", [], data)["value"]) >= 100


def test_talib_settings_are_restored_after_each_test():
    # runs after the agreement tests in file order: TA-Lib's default doji
    # (average of 10 bodies) differs from the 0.1-of-range doji on real data
    data = load_history("orcl-daily.csv")
    default = talib.CDLDOJI(*ohlc(data))
    talib_core._ta_set_candle_settings(SETTING.BodyDoji, HL, 0, 0.1)
    try:
        assert not np.array_equal(default, talib.CDLDOJI(*ohlc(data)))
    finally:
        talib_core._ta_restore_candle_default_settings(SETTING.AllCandleSettings)
    assert np.array_equal(default, talib.CDLDOJI(*ohlc(data)))
