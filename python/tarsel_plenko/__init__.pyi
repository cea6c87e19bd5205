"""Chart-pattern similarity engine with a library of streaming technical indicators."""

from ._tarsel_plenko import Plenko as Plenko, __version__ as __version__
from ._sample import sample_history as sample_history
from .analog import AnalogIndex as AnalogIndex, AnalogResult as AnalogResult
from .skill import SkillReport as SkillReport, evaluate as evaluate
from .universe import UniverseIndex as UniverseIndex, UniverseResult as UniverseResult

class PanicException(BaseException):
    """Raised when an engine is used from a thread other than the one that created it."""

__all__ = [
    "AnalogIndex", "AnalogResult", "PanicException", "Plenko", "SkillReport", "UniverseIndex", "UniverseResult",
    "__version__", "evaluate", "sample_history",
]
