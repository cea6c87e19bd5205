"""The native analog index behind tarsel_plenko.AnalogIndex."""

from collections.abc import Sequence
from typing import Any

class AnalogCore:
    dim: int
    width: int
    window: int
    bars_needed: int
    count: int
    bar_count: int
    needs_replay: bool
    def __init__(
        self,
        features: Sequence[tuple[str, str, Sequence[float], str | None]],
        window: int,
        normalize: str,
        metric: str,
    ) -> None: ...
    def fit(self, time: Any, open: Any, high: Any, low: Any, close: Any, volume: Any) -> None: ...
    def append(self, time: Any, open: Any, high: Any, low: Any, close: Any, volume: Any) -> None: ...
    def append_one(self, time: int, open: float, high: float, low: float, close: float, volume: float) -> None: ...
    def replay(self, time: Any, open: Any, high: Any, low: Any, close: Any, volume: Any) -> None: ...
    def restore(self, columns: Any, positions: Any, bar_count: int, stats: Any, norms: Any, fingerprints: Any) -> None: ...
    def export(self, columns: Any, positions: Any, stats: Any, norms: Any, fingerprints: Any) -> None: ...
    def sizes(self) -> tuple[int, int, int, int]: ...
    def raw_query(
        self, time: Any, open: Any, high: Any, low: Any, close: Any, volume: Any, out: Any
    ) -> tuple[int, int, int]: ...
    def search(
        self,
        raw: Any,
        stored: Any,
        last_end: Any,
        k: int,
        spacing: int,
        out_index: Any,
        out_sim: Any,
        out_end: Any,
        out_start: Any,
        out_count: Any,
    ) -> None: ...
    def ending_at(self, position: int) -> int | None: ...
    def ending_through(self, position: int) -> int: ...
    def window_bars(self, n: int) -> tuple[int, int]: ...
    def positions(self, out_end: Any, out_start: Any) -> None: ...


def scan_tally() -> tuple[int, int]: ...
