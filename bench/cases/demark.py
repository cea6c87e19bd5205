from cases import Case

O1 = 20e6     # bars/s: the counters, levels, projections and one-bar patterns are O(1) per bar
WINDOW = 5e6  # bars/s: the members that rescan a window on every bar

CASES = [
    *[Case(name, params, min_rate=O1) for name, params in [
        ("TdSetup", [4, 9]), ("TdCountdown", [4, 9, 2, 13]), ("TdCombo", [4, 9, 2, 13]),
        ("TdSequential", [4, 9, 2, 13]), ("TdLines", [4, 9]), ("TdRiskLevel", [4, 9]),
        ("TdMovingAverage", [5, 13]), ("TdRangeProjection", []), ("DemarkPivots", []), ("TdClop", []),
        ("TdClopwin", []), ("TdOpen", []), ("TdCamouflage", []), ("TdPropulsion", []), ("TdTrap", []),
        ("TdDifferential", [])]],
    *[Case(name, params, min_rate=WINDOW) for name, params in [
        ("TdDeMarker", [14]), ("TdPressure", [14]), ("TdRei", [14]), ("TdDWave", [5])]],
]
