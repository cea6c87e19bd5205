from collections.abc import Mapping, Sequence
from os import PathLike
from typing import Any

import numpy as np
import numpy.typing as npt
import pandas as pd
from matplotlib.figure import Figure

from .analog import Bars, FeatureLike, MetricName, Normalize, TimeUnit

__all__ = ["UniverseIndex", "UniverseResult"]

UniverseData = Mapping[str, Bars] | pd.DataFrame | str | PathLike[str]

class UniverseResult:
    """The result of ``UniverseIndex.search``: ``matches`` (with a ``symbol``
    column), ``summary``, ``query``, ``plot()``."""

    price: str
    horizons: tuple[int, ...]
    def __len__(self) -> int: ...
    @property
    def matches(self) -> pd.DataFrame:
        """Rank order: symbol, end, start, end_pos, start_pos, similarity, label, ret_{h}."""
    @property
    def summary(self) -> pd.DataFrame:
        """Per horizon: the matches' returns beside every eligible window's."""
    @property
    def query(self) -> dict[str, Any]: ...
    def paths(self) -> tuple[list[npt.NDArray[np.float64]], list[npt.NDArray[np.float64]]]: ...
    def plot(self, *, title: str | None = None) -> Figure: ...

class UniverseIndex:
    """Every window of every symbol as a fingerprint, searched across the universe."""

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
    def bars_needed(self) -> int: ...
    @property
    def symbols(self) -> list[str]: ...
    @property
    def shards(self) -> int: ...
    @property
    def distributed(self) -> bool: ...
    @property
    def bars(self) -> int: ...
    def __len__(self) -> int: ...
    def symbol_info(self) -> pd.DataFrame: ...
    def fit(
        self,
        data: UniverseData,
        *,
        client: Any = None,
        shards: int | None = None,
        progress: bool = True,
        time_unit: TimeUnit | None = None,
        retries: int = 2,
    ) -> UniverseIndex:
        """Indexes every window of every symbol (in this process, or on the workers of ``client``)."""
    def append(self, data: UniverseData, *, time_unit: TimeUnit | None = None) -> UniverseIndex:
        """Newer bars for any symbols."""
    def label(self, symbol: str, times: Any, labels: str | None | Sequence[str | None]) -> UniverseIndex: ...
    def search(
        self,
        recent: Bars | None = None,
        symbol: str | None = None,
        k: int = 10,
        exclude: int | None = None,
        horizons: int | Sequence[int] = (5, 10, 20),
        before: Any = None,
        exclude_concurrent: bool = True,
        at: Any = None,
        price: str = "close",
        *,
        time_unit: TimeUnit | None = None,
    ) -> UniverseResult:
        """The ``k`` windows across the universe most like the query, as distinct episodes."""
    def save(self, path: str | PathLike[str]) -> None: ...
    @classmethod
    def load(cls, path: str | PathLike[str], *, client: Any = None, retries: int = 2) -> UniverseIndex: ...
