from collections.abc import Mapping, Sequence
from os import PathLike
from typing import Any, Literal, TypeAlias

import numpy as np
import numpy.typing as npt
import pandas as pd
from matplotlib.figure import Figure

__all__ = ["AnalogIndex", "AnalogResult"]

PriceField: TypeAlias = Literal["open", "high", "low", "close", "volume"]
FeatureLike: TypeAlias = (
    str
    | tuple[str, Sequence[float] | float]
    | tuple[str, Sequence[float] | float, str]
    | Mapping[str, Any]
)
Normalize: TypeAlias = Literal["none", "z_score", "min_max", "window"]
MetricName: TypeAlias = Literal["cosine", "euclid", "dtw"]
TimeUnit: TypeAlias = Literal["s", "ms", "us", "ns"]
Bars: TypeAlias = pd.DataFrame | Mapping[str, Any]

class AnalogResult:
    """The result of ``AnalogIndex.search``: ``matches``, ``summary``, ``query``, ``plot()``."""

    price: str
    horizons: tuple[int, ...]
    def __len__(self) -> int: ...
    @property
    def matches(self) -> pd.DataFrame:
        """Rank order (index ``rank`` from 1): end, start, end_pos, start_pos,
        similarity, label, ret_{h} per horizon."""
    @property
    def summary(self) -> pd.DataFrame:
        """Per horizon: count, mean, median, std, share_up, q10, q90 of the
        matches' returns (``["matches"]``) and of every eligible window's
        (``["history"]``)."""
    @property
    def query(self) -> dict[str, Any]:
        """``start``, ``end`` (the input's time type) and ``path`` (prices) of the query window."""
    def paths(self) -> tuple[list[npt.NDArray[np.float64]], list[npt.NDArray[np.float64]]]:
        """Each match's window prices and its forward prices."""
    def plot(self, *, title: str | None = None) -> Figure:
        """The query beside its matches and the matches' forward fan (needs matplotlib)."""

class AnalogIndex:
    """Every window of a price history as a fingerprint, searchable for the
    windows most like a query, with what followed each."""

    def __init__(
        self,
        features: FeatureLike | Sequence[FeatureLike],
        window: int,
        normalize: Normalize = "window",
        metric: MetricName = "cosine",
    ) -> None: ...
    @property
    def features(self) -> list[dict[str, Any]]: ...
    @property
    def window(self) -> int: ...
    @property
    def normalize(self) -> Normalize: ...
    @property
    def metric(self) -> MetricName: ...
    @property
    def spec(self) -> dict[str, Any]: ...
    @property
    def bars_needed(self) -> int:
        """The fewest bars a ``recent`` query needs: longest warm-up + window - 1."""
    @property
    def bars(self) -> int: ...
    @property
    def labels(self) -> pd.Series: ...
    def __len__(self) -> int: ...
    def fit(self, data: Bars, *, time_unit: TimeUnit | None = None) -> AnalogIndex:
        """Indexes every window of ``data``, replacing what the index held."""
    def append(self, data: Bars | Mapping[str, Any], *, time_unit: TimeUnit | None = None) -> AnalogIndex:
        """Adds newer bars (one bar as a mapping of scalars, or a run of bars)."""
    def label(self, times: Any, labels: str | None | Sequence[str | None]) -> AnalogIndex:
        """Labels the windows ending at ``times``; ``KeyError`` if one matches no window."""
    def search(
        self,
        recent: Bars | None = None,
        k: int = 10,
        exclude: int | None = None,
        horizons: int | Sequence[int] = (5, 10, 20),
        before: Any = None,
        at: Any = None,
        price: str = "close",
        *,
        time_unit: TimeUnit | None = None,
    ) -> AnalogResult:
        """The ``k`` stored windows most like the query, as distinct episodes."""
    def save(self, path: str | PathLike[str]) -> None:
        """Writes the index as ``.npy`` files and a versioned manifest."""
    @classmethod
    def load(cls, path: str | PathLike[str]) -> AnalogIndex:
        """An index written by ``save``; fingerprints memory-mapped."""
