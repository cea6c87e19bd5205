from cases import Case

HISTOGRAM = 500e3  # O(B + bins covered) per bar
CONSTANT = 20e6    # O(1) per bar

CASES = [
    Case("VolumeProfile", [20, 24], min_rate=HISTOGRAM),
    Case("TpoProfile", [20, 24]),
    Case("ValueArea", [20, 24, 0.7], min_rate=HISTOGRAM),
    Case("CompositeProfile", [20, 24, 0.7]),
    Case("HighLowVolumeNodes", [20, 24]),
    Case("ProfileShape", [20, 24]),
    Case("SinglePrints", [20, 24]),
    Case("NakedPoc", [20, 24]),
    Case("VolumeWeightedSr", [20], min_rate=CONSTANT),
    Case("OpeningRange", [5], min_rate=CONSTANT),
    Case("InitialBalance", [5], min_rate=CONSTANT),
    Case("SessionHighLow", [0], min_rate=CONSTANT),
    Case("SessionRange", [0], min_rate=CONSTANT),
]
