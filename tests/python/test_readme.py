"""The README's Python blocks run as written, each on its own (a reader
copies one at a time), and print what the text block after them shows."""

import contextlib
import io
import os
import re

import pytest

from conftest import REPO

README = REPO / "README.md"
FENCE = re.compile(r"^```(\w*)\n(.*?)^```\n", re.S | re.M)
# A block that reads the reader's own files says so on the line before it.
NOT_RUN = "<!-- not run: "


def blocks():
    """(python source, the text block right after it or None, line number)."""
    text = README.read_text(encoding="utf-8")
    found = list(FENCE.finditer(text))
    out = []
    for i, m in enumerate(found):
        if m.group(1) != "python":
            continue
        if text[: m.start()].rstrip("\n").rsplit("\n", 1)[-1].startswith(NOT_RUN):
            continue
        shown = None
        if i + 1 < len(found):
            nxt = found[i + 1]
            if nxt.group(1) == "text" and not text[m.end():nxt.start()].strip():
                shown = nxt.group(2)
        out.append((m.group(2), shown, text.count("\n", 0, m.start()) + 1))
    return out


BLOCKS = blocks()


def test_the_readme_has_a_quick_start_with_its_output():
    assert len(BLOCKS) >= 4
    source, shown, _ = BLOCKS[0]
    for needed in ("sample_history()", "indicators.compute(", "AnalogIndex(", ".search("):
        assert needed in source
    assert shown, "the quick start is followed by the output it prints"


def test_only_blocks_that_need_the_readers_files_are_left_out():
    text = README.read_text(encoding="utf-8")
    left_out = [m for m in FENCE.finditer(text) if text[: m.start()].rstrip("\n").rsplit("\n", 1)[-1].startswith(NOT_RUN)]
    assert [("prices/" in m.group(2)) for m in left_out] == [True]


@pytest.mark.parametrize("source, shown, line", BLOCKS, ids=[f"line {b[2]}" for b in BLOCKS])
def test_readme_block_runs_as_written(source, shown, line, tmp_path, monkeypatch):
    pytest.importorskip("matplotlib").use("Agg")  # the plot a block may draw goes nowhere
    monkeypatch.chdir(tmp_path)
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        exec(compile(source, f"README.md:{line}", "exec"), {"__name__": "__readme__"})
    if shown is not None:
        assert printed.getvalue() == shown, f"README.md line {line}: the output shown is not what the block prints"
    assert os.listdir(tmp_path) == []
