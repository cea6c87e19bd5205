"""Chart-pattern similarity engine with a library of streaming technical indicators."""

from ._tarsel_plenko import Plenko as Plenko, __version__ as __version__

class PanicException(BaseException):
    """Raised when an engine is used from a thread other than the one that created it."""

__all__ = ["PanicException", "Plenko", "__version__"]
