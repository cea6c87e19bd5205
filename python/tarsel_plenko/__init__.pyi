"""Chart-pattern similarity engine with a library of streaming technical indicators."""

from ._tarsel_plenko import Plenko as Plenko, __version__ as __version__
from .analog import AnalogIndex as AnalogIndex, AnalogResult as AnalogResult

__all__ = ["AnalogIndex", "AnalogResult", "Plenko", "__version__"]
