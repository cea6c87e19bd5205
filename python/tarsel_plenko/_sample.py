"""The price history shipped with the package, for examples and trying
things out."""

from __future__ import annotations

from importlib import resources
from typing import Any

SHIPPED = "orcl-daily.csv"


def sample_history() -> Any:
    """The shipped ORCL daily bars, 1995-01-03 to 2014-12-31 (5,036 rows):
    a pandas DataFrame indexed by ``date`` (a DatetimeIndex, each day at
    00:00, naive = UTC) with float columns ``open``, ``high``, ``low``,
    ``close`` and ``volume``; split-adjusted, as Yahoo Finance published
    them (see data/README.md in the package)."""
    import pandas as pd

    with resources.as_file(resources.files("tarsel_plenko") / "data" / SHIPPED) as path:
        frame = pd.read_csv(path, dtype={"time": "int64"})
    frame.index = pd.DatetimeIndex(pd.to_datetime(frame.pop("time"), unit="ms"), name="date")
    return frame.astype("float64")
