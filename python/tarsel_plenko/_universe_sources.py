"""Where a universe's bars come from: a mapping symbol -> bars, a long
DataFrame with a ``symbol`` column, or a Parquet dataset partitioned by
symbol (``<path>/symbol=<name>/*.parquet``). A Parquet source is only listed
here; the shard that holds a symbol reads its files itself."""

from __future__ import annotations

import os
from collections.abc import Mapping
from pathlib import Path
from typing import Any

from ._bars import Bars, TimeKind, _is_frame, read_bars


class ParquetFiles:
    """The files of one symbol's partition, read where the shard is built."""

    def __init__(self, files: list[str]) -> None:
        self.files = files

    def read(self) -> Any:
        import pyarrow.parquet as pq

        import pyarrow as pa

        tables = [pq.read_table(f) for f in self.files]
        table = pa.concat_tables(tables, promote_options="default") if len(tables) > 1 else tables[0]
        frame = table.to_pandas()
        return frame.drop(columns=[c for c in frame.columns if str(c).lower() == "symbol"])

    def __repr__(self) -> str:
        return f"ParquetFiles({len(self.files)} files)"


def _symbol_text(name: Any) -> str:
    if isinstance(name, bytes):
        name = name.decode()
    text = str(name)
    if not text:
        raise ValueError("a symbol must be a non-empty text")
    return text


def _parquet_sources(path: Path) -> dict[str, Any]:
    """symbol -> ParquetFiles of a dataset laid out as symbol=<name> folders."""
    if not path.is_dir():
        raise ValueError(f"{path} is not a directory: give a Parquet dataset partitioned by symbol")
    from urllib.parse import unquote

    out: dict[str, Any] = {}
    for part in sorted(path.iterdir()):
        if not part.is_dir() or "=" not in part.name:
            continue
        key, _, value = part.name.partition("=")
        if key.lower() != "symbol":
            raise ValueError(f"{path}: partitioned by {key!r}; partition the dataset by symbol (symbol=<name>)")
        files = sorted(str(f) for f in part.rglob("*") if f.is_file() and f.suffix == ".parquet")
        if files:
            out[_symbol_text(unquote(value))] = ParquetFiles(files)
    if not out:
        raise ValueError(f"{path} holds no symbol=<name> partitions with .parquet files")
    return out


def sources_of(data: Any) -> dict[str, Any]:
    """symbol -> its bars (a frame, a mapping of arrays, or ParquetFiles),
    in the order of the symbols' names."""
    if isinstance(data, (str, os.PathLike)):
        found = _parquet_sources(Path(data))
    elif _is_frame(data):
        cols = {str(c).lower(): c for c in data.columns}
        if "symbol" not in cols:
            raise ValueError(
                "a universe DataFrame needs a 'symbol' column (or give a mapping symbol -> DataFrame)"
            )
        col = cols["symbol"]
        found = {}
        for name, group in data.groupby(col, sort=True, observed=True):
            found[_symbol_text(name)] = group.drop(columns=[col])
    elif isinstance(data, Mapping):
        found = {}
        for name, bars in data.items():
            text = _symbol_text(name)
            if text in found:
                raise ValueError(f"symbol {text!r} given twice")
            if not (_is_frame(bars) or isinstance(bars, Mapping)):
                raise TypeError(
                    f"the bars of symbol {text!r} must be a DataFrame or a mapping of arrays, got {type(bars).__name__}"
                )
            found[text] = bars
    else:
        raise TypeError(
            "universe data must be a mapping symbol -> bars, a DataFrame with a 'symbol' column or the path of a "
            f"Parquet dataset partitioned by symbol, got {type(data).__name__}"
        )
    if not found:
        raise ValueError("the universe data holds no symbol")
    return dict(sorted(found.items()))


def read_symbol(symbol: str, source: Any, required: tuple[str, ...], finite_if_present: tuple[str, ...],
                time_unit: str | None, kind: TimeKind | None = None) -> Bars:
    """One symbol's bars, checked as AnalogIndex checks them; messages name
    the symbol."""
    data = source.read() if isinstance(source, ParquetFiles) else source
    return read_bars(data, required, time_unit=time_unit, kind=kind, what=f"symbol {symbol!r}",
                     finite_if_present=finite_if_present)


def split_into_shards(sizes: dict[str, int], shards: int) -> list[list[str]]:
    """Symbols (in name order) in `shards` consecutive groups of about equal
    bars; empty groups are dropped."""
    names = list(sizes)
    shards = max(1, min(shards, len(names)))
    total = sum(max(1, s) for s in sizes.values())
    groups: list[list[str]] = [[] for _ in range(shards)]
    seen = 0
    for name in names:
        g = min(shards - 1, seen * shards // total)
        groups[g].append(name)
        seen += max(1, sizes[name])
    return [g for g in groups if g]
