import talib

from cases import Case

RECURSIVE = 20e6  # O(1) recursions
HILBERT = 5e6     # O(1), at most 50 terms per bar
WINDOW = 5e6      # O(n) windows at n = 20

CASES = [
    Case("HighpassFilter", [48], min_rate=RECURSIVE),
    Case("Decycler", [60], min_rate=RECURSIVE),
    Case("DecyclerOscillator", [30, 60], min_rate=RECURSIVE),
    Case("SuperSmoother", [10], min_rate=RECURSIVE),
    Case("RoofingFilter", [10, 48], min_rate=RECURSIVE),
    Case("BandpassFilter", [20, 0.3], min_rate=RECURSIVE),
    Case("UniversalOscillator", [20], min_rate=RECURSIVE),
    Case("CyberneticCycle", [10], min_rate=RECURSIVE),
    Case("InstantaneousTrendline", [20], min_rate=RECURSIVE),
    Case("EvenBetterSinewave", [40, 10], min_rate=RECURSIVE),
    Case("InverseFisherTransform", [0.01], min_rate=RECURSIVE),
    Case("LaguerreRsi", [0.5], min_rate=RECURSIVE),
    Case("Reflex", [20], min_rate=WINDOW),
    Case("Trendflex", [20], min_rate=WINDOW),
    Case("EhlersStochastic", [20], min_rate=WINDOW),
    Case("CenterOfGravity", [20], min_rate=WINDOW),
    Case("CorrelationTrendIndicator", [20], min_rate=WINDOW),
    Case("FisherTransform", [20], min_rate=WINDOW),
    Case("AdaptiveLaguerreFilter", [20], min_rate=WINDOW),
    Case("EmpiricalModeDecomposition", [20, 0.5], min_rate=WINDOW),
    # TA-Lib starts the engine differently: timed for information only
    Case("HilbertDominantCycle", [], "TA-Lib HT_DCPERIOD", lambda d: talib.HT_DCPERIOD(d["close"]), min_rate=HILBERT),
    Case("AdaptiveCycle", [], min_rate=HILBERT),
    Case("HtDcPhase", [], "TA-Lib HT_DCPHASE", lambda d: talib.HT_DCPHASE(d["close"]), min_rate=HILBERT),
    Case("SineWave", [], "TA-Lib HT_SINE", lambda d: talib.HT_SINE(d["close"]), min_rate=HILBERT),
    Case("HtPhasor", [], "TA-Lib HT_PHASOR", lambda d: talib.HT_PHASOR(d["close"]), min_rate=HILBERT),
    Case("HtTrendMode", [], "TA-Lib HT_TRENDMODE", lambda d: talib.HT_TRENDMODE(d["close"]), min_rate=HILBERT),
    Case("Mama", [0.5, 0.05], "TA-Lib MAMA", lambda d: talib.MAMA(d["close"], 0.5, 0.05), min_rate=HILBERT),
    Case("Fama", [0.5, 0.05], min_rate=HILBERT),
    # O(M²) per bar
    Case("AutocorrelationPeriodogram", [8, 48], min_rate=100e3, bars=100_000),
]
