from collections.abc import Mapping, Sequence
from typing import Any

class Indicator:
    def __init__(self, name: str, params: Sequence[float]) -> None: ...
    def update(
        self,
        time: int = 0,
        open: float = ...,
        high: float = ...,
        low: float = ...,
        close: float = ...,
        volume: float = 0.0,
        *,
        reference: float | None = None,
        trades: Sequence[Any] | None = (),
        order_book: Mapping[str, Sequence[Any]] | None = None,
        derivatives: Mapping[str, float] | None = None,
        cross_section: Sequence[Mapping[str, float | bool]] | None = None,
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
def _compute(
    name: str,
    params: Sequence[float],
    time: Any,
    open: Any,
    high: Any,
    low: Any,
    close: Any,
    volume: Any,
    out_value: Any,
    out_has_value: Any,
    out_fields: tuple[Any, ...],
) -> None: ...
def _compute_records(
    name: str,
    params: Sequence[float],
    n: int,
    columns: dict[str, Any],
    records: dict[str, list[Any]],
    out_value: Any,
    out_has_value: Any,
    out_fields: tuple[Any, ...],
) -> None: ...
def _compute_many(
    jobs: Sequence[tuple[str, Sequence[float], Any, Any, tuple[Any, ...]]],
    time: Any,
    open: Any,
    high: Any,
    low: Any,
    close: Any,
    volume: Any,
) -> None: ...
