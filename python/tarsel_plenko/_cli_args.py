"""Argument types shared by the command line's subcommands: counts given as
text, refused in one line that says what was expected."""

from __future__ import annotations

import argparse
from typing import Callable


def count_at_least(least: int) -> Callable[[str], int]:
    """An argparse type: a whole number of at least ``least``."""

    def parse(text: str) -> int:
        try:
            n = int(text)
        except ValueError:
            raise argparse.ArgumentTypeError(f"not an integer: {text!r}") from None
        if n < least:
            raise argparse.ArgumentTypeError(f"must be at least {least}: {text}")
        return n

    return parse


positive = count_at_least(1)
whole = count_at_least(0)
