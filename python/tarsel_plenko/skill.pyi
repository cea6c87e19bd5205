from collections.abc import Mapping, Sequence
from typing import Any

import numpy as np
import numpy.typing as npt
import pandas as pd
from matplotlib.figure import Figure

from .analog import AnalogIndex, Bars, TimeUnit
from .universe import UniverseIndex

__all__ = ["SkillReport", "evaluate"]

class SkillReport:
    """What ``evaluate`` found: ``print(report)``, ``to_frame()``,
    ``comparisons``, ``forecasts``, ``calibration()``, ``following()``,
    ``plot()``."""

    spec: dict[str, Any]
    horizons: tuple[int, ...]
    k: int
    step: int
    seed: int
    exclude: int
    boot: int
    level: float
    price: str
    skipped: dict[str, int]
    forecaster_names: tuple[str, ...]
    symbols: tuple[str, ...] | None
    exclude_concurrent: bool | None
    @property
    def evaluated(self) -> int: ...
    @property
    def queries(self) -> int: ...
    @property
    def n_symbols(self) -> int: ...
    @property
    def n_times(self) -> dict[int, int]: ...
    @property
    def n(self) -> dict[int, int]: ...
    @property
    def n_eff(self) -> dict[int, float]: ...
    @property
    def block_length(self) -> dict[int, int]: ...
    @property
    def analog_positions(self) -> npt.NDArray[np.int64]: ...
    @property
    def analog_symbols(self) -> npt.NDArray[np.object_] | None: ...
    @property
    def analog_similarity(self) -> npt.NDArray[np.float64]: ...
    @property
    def forecasts(self) -> pd.DataFrame: ...
    def to_frame(self) -> pd.DataFrame: ...
    @property
    def comparisons(self) -> pd.DataFrame: ...
    def calibration(self, horizon: int | None = None, bins: int = 10) -> pd.DataFrame: ...
    def following(self) -> pd.DataFrame: ...
    def plot(self, *, title: str | None = None) -> Figure: ...
    def summary_lines(self) -> list[str]: ...

def evaluate(
    spec_or_index: AnalogIndex | UniverseIndex | Mapping[str, Any],
    data: Bars | Mapping[str, Bars] | pd.DataFrame,
    horizons: int | Sequence[int] = (5, 10, 20),
    k: int = 20,
    step: int = 1,
    start: Any = None,
    seed: int = 0,
    *,
    exclude: int | None = None,
    price: str = "close",
    boot: int = 1000,
    level: float = 0.95,
    time_unit: TimeUnit | None = None,
    exclude_concurrent: bool = True,
) -> SkillReport: ...
