"""An analog index on disk: one directory of ``.npy`` files and a manifest.

The manifest (JSON) names the format and its version, the specification,
how times are written, and the sizes; the arrays hold the bars, the usable
feature rows with their bar positions, the statistics, the cosine norms, the
fingerprints and the labels. Nothing is pickled. The manifest is written
last, so an interrupted save leaves no directory that loads.
"""

from __future__ import annotations

import json
import os
from pathlib import Path
from typing import Any

import numpy as np

from ._bars import PRICE_COLUMNS, TimeKind
from ._history import History

FORMAT = "tarsel_plenko.AnalogIndex"
VERSION = 1
MANIFEST = "manifest.json"


def _save_array(directory: Path, name: str, arr: np.ndarray) -> None:
    np.save(directory / f"{name}.npy", arr, allow_pickle=False)


def save(index: Any, path: Any) -> None:
    from . import __version__

    h = index._fitted()
    core = index._core
    directory = Path(path)
    directory.mkdir(parents=True, exist_ok=True)
    (directory / MANIFEST).unlink(missing_ok=True)

    rows, stats, norms, count = core.sizes()
    columns = np.empty(rows * core.width, dtype=np.float64)
    positions = np.empty(rows, dtype=np.int64)
    stat_values = np.empty(stats * 4, dtype=np.float64)
    norm_values = np.empty(norms, dtype=np.float64)
    fingerprints = np.empty(count * core.dim, dtype=np.float64)
    core.export(columns, positions, stat_values, norm_values, fingerprints)

    _save_array(directory, "times", h.ticks)
    for name in h.names:
        _save_array(directory, name, h.column(name))
    _save_array(directory, "rows", columns.reshape(core.width, rows))
    _save_array(directory, "positions", positions)
    _save_array(directory, "stats", stat_values.reshape(stats, 4))
    _save_array(directory, "norms", norm_values)
    _save_array(directory, "fingerprints", fingerprints.reshape(count, core.dim))
    labelled = sorted(index._labels.items())
    _save_array(directory, "label_windows", np.array([n for n, _ in labelled], dtype=np.int64))
    _save_array(directory, "label_texts", np.array([t for _, t in labelled], dtype=np.str_))

    manifest = {
        "format": FORMAT,
        "version": VERSION,
        "library": __version__,
        "spec": index.spec,
        "time": h.kind.describe(),
        "bars": h.n,
        "columns": list(h.names),
        "rows": rows,
        "windows": count,
        "dim": int(core.dim),
    }
    tmp = directory / (MANIFEST + ".tmp")
    tmp.write_text(json.dumps(manifest, indent=1))
    os.replace(tmp, directory / MANIFEST)


def _load_array(directory: Path, name: str, mmap: bool = False) -> np.ndarray:
    file = directory / f"{name}.npy"
    if not file.exists():
        raise ValueError(f"{directory} is not a complete saved AnalogIndex: {file.name} is missing")
    return np.load(file, mmap_mode="r" if mmap else None, allow_pickle=False)


def load(cls: Any, path: Any) -> Any:
    directory = Path(path)
    try:
        manifest = json.loads((directory / MANIFEST).read_text())
    except FileNotFoundError:
        raise ValueError(f"{directory} holds no saved AnalogIndex ({MANIFEST} is missing)") from None
    if manifest.get("format") != FORMAT:
        raise ValueError(f"{directory / MANIFEST} is not an AnalogIndex manifest")
    if manifest.get("version") != VERSION:
        raise ValueError(
            f"{directory} was saved in format version {manifest.get('version')}; this library reads version {VERSION}"
        )
    spec = manifest["spec"]
    index = cls(spec["features"], spec["window"], spec["normalize"], spec["metric"])
    kind = TimeKind.from_description(manifest["time"])
    ticks = _load_array(directory, "times")
    names = [c for c in manifest["columns"] if c in PRICE_COLUMNS]
    history = History(ticks, {c: _load_array(directory, c) for c in names}, kind)
    rows = _load_array(directory, "rows")
    # Mapped, not read: pages come in as searches touch them. (An empty
    # array cannot be mapped.)
    fingerprints = _load_array(directory, "fingerprints", mmap=int(manifest["windows"]) > 0)
    core = index._core
    core.restore(
        np.ascontiguousarray(rows, dtype=np.float64).reshape(-1),
        np.ascontiguousarray(_load_array(directory, "positions"), dtype=np.int64),
        int(manifest["bars"]),
        np.ascontiguousarray(_load_array(directory, "stats"), dtype=np.float64).reshape(-1),
        np.ascontiguousarray(_load_array(directory, "norms"), dtype=np.float64),
        fingerprints.reshape(-1),
    )
    index._history = history
    windows = _load_array(directory, "label_windows")
    texts = _load_array(directory, "label_texts")
    index._labels = {int(n): str(t) for n, t in zip(windows, texts)}
    return index
