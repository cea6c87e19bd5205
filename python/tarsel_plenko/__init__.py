"""Chart-pattern similarity engine with a library of streaming technical indicators.

``AnalogIndex`` finds the stretches of a price history most like the latest
one and what followed them (numpy and pandas in, DataFrames out);
``UniverseIndex`` does the same across many symbols, in this process or on
a Dask cluster; ``Plenko`` is the engine's low-level JSON protocol; ``indicators`` the
indicator library on its own; ``sample_history()`` the shipped ORCL daily bars as a
DataFrame.
"""

from typing import Any

from ._tarsel_plenko import Plenko, __version__

# Set on this package by the native module when it is imported: raised when an
# engine is used from a thread (or a forked process) other than the one that
# created it. It derives from BaseException, so `except Exception` does not
# catch it; catch it by name.
PanicException: type[BaseException]

__all__ = [
    "AnalogIndex", "AnalogResult", "PanicException", "Plenko", "SkillReport", "UniverseIndex", "UniverseResult",
    "__version__", "evaluate", "sample_history",
]


def __getattr__(name: str) -> Any:
    # The analog classes need numpy (and pandas for their results): imported
    # on first use, so `import tarsel_plenko` stays light.
    if name in ("AnalogIndex", "AnalogResult"):
        from . import analog

        return getattr(analog, name)
    if name in ("evaluate", "SkillReport"):
        from . import skill

        return getattr(skill, name)
    if name in ("UniverseIndex", "UniverseResult"):
        from . import universe

        return getattr(universe, name)
    if name == "sample_history":
        from ._sample import sample_history

        return sample_history
    raise AttributeError(f"module 'tarsel_plenko' has no attribute {name!r}")
