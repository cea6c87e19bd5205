"""Chart-pattern similarity engine with a library of streaming technical indicators."""

from ._tarsel_plenko import Plenko, __version__

# Set on this package by the native module when it is imported: raised when an
# engine is used from a thread (or a forked process) other than the one that
# created it. It derives from BaseException, so `except Exception` does not
# catch it; catch it by name.
PanicException: type[BaseException]

__all__ = ["PanicException", "Plenko", "__version__"]
