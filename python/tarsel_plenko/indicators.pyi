from collections.abc import Mapping, Sequence
from typing import Any

import numpy as np
import pandas as pd
import numpy.typing as npt

__all__ = ["Indicator", "catalogue", "compute", "compute_many", "describe", "names"]

class Indicator:
    """A streaming indicator built by name from positional parameters."""

    def __init__(self, name: str, params: Sequence[float]) -> None: ...
    def update(
        self, time: int, open: float, high: float, low: float, close: float, volume: float = 0.0
    ) -> float | None: ...
    @property
    def fields(self) -> dict[str, float]: ...
    @property
    def field_names(self) -> tuple[str, ...]: ...
    @property
    def warmup_period(self) -> int: ...
    @property
    def name(self) -> str: ...

def names() -> list[str]: ...
def describe(name: str) -> dict[str, Any]: ...
def catalogue() -> pd.DataFrame: ...
def compute(
    name: str,
    params: Sequence[float],
    data: Any,
    *,
    columns: Mapping[str, Any] | None = None,
    as_frame: bool = False,
) -> Any: ...

Request = tuple[str, Sequence[float]]

def compute_many(
    requests: Sequence[Request] | Mapping[str, Request],
    data: Any,
    *,
    columns: Mapping[str, Any] | None = None,
    as_frame: bool = False,
) -> list[Any] | dict[str, Any]: ...
