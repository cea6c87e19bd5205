"""Chart-pattern similarity engine with a library of streaming technical indicators.

``AnalogIndex`` finds the stretches of a price history most like the latest
one and what followed them (numpy and pandas in, DataFrames out);
``Plenko`` is the engine's low-level JSON protocol; ``indicators`` the
indicator library on its own.
"""

from typing import Any

from ._tarsel_plenko import Plenko, __version__

__all__ = ["AnalogIndex", "AnalogResult", "Plenko", "__version__"]


def __getattr__(name: str) -> Any:
    # The analog classes need numpy (and pandas for their results): imported
    # on first use, so `import tarsel_plenko` stays light.
    if name in ("AnalogIndex", "AnalogResult"):
        from . import analog

        return getattr(analog, name)
    raise AttributeError(f"module 'tarsel_plenko' has no attribute {name!r}")
