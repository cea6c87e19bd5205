from cases import Case

# The swing patterns run the 5 % tracker and test at most seven pivots on a
# bar that confirms one; the rounded top and bottom scan their window.
SWING_RATE = 20e6
WINDOW_RATE = 10e6

CASES = [
    *(Case(name, [], min_rate=SWING_RATE) for name in (
        "DoubleTopBottom", "TripleTopBottom", "HeadAndShoulders", "Wedge", "Triangle", "RectangleRange",
        "FlagPennant", "CupAndHandle", "Abcd", "Gartley", "Bat", "Butterfly", "Crab", "Shark", "Cypher",
        "ThreeDrives", "TowerTopBottom")),
    Case("DumplingTop", [20], min_rate=WINDOW_RATE),
    Case("FryPanBottom", [20], min_rate=WINDOW_RATE),
]
