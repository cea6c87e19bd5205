"""Exhausted memory is an error, not an abort: under an address-space limit
(set in a child process, whose death would otherwise be the only sign) an
index too big to build answers "data: cannot allocate {N} bytes for {what}"
in the JSON protocol and raises MemoryError in AnalogIndex, and the previous
index and labels answer as before. (Under a cgroup limit the kernel kills
the process instead; nothing in the process can catch that.)"""

import json
import subprocess
import sys

from conftest import REPO

# The child caps its address space at what it maps already plus HEADROOM,
# then asks for more than that.
HEADROOM = 768 << 20

LIMIT = """
import resource

def mapped_bytes():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024

def cap_memory(headroom):
    limit = mapped_bytes() + headroom
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
"""

ENGINE = LIMIT + """
import json, sys
from tarsel_plenko import Plenko

# 4,096 features of window 1 over 50,000 candles: 1.6 GB of rows and as
# much index, from a command of a few megabytes.
spec = {"features": [{"kind": "price", "field": "close"}] * 4096, "window": 1, "metric": "euclid"}
engine = Plenko(json.dumps(spec))
small = [[t, 1.0, 2.0, 0.5, 1.0 + t % 7, 10.0] for t in range(20)]
print(engine.command(json.dumps({"cmd": "index", "history": small})))
print(engine.command(json.dumps({"cmd": "label", "ts": 12, "label": "kept"})))
match = json.dumps({"cmd": "match", "current": small[-1:], "k": 3})
print(engine.command(match))
big = json.dumps({"cmd": "index", "history": [[t, 1.0, 2.0, 0.5, 1.0 + t % 9, 10.0] for t in range(50_000)]})
cap_memory(int(sys.argv[1]))
print(engine.command(big))
print(engine.command(match))
"""

ANALOG = LIMIT + """
import sys
import numpy as np
from tarsel_plenko import AnalogIndex

def bars(n):
    return {"time": np.arange(n, dtype=np.int64), "close": 100.0 + np.sin(np.arange(n) * 0.1)}

# Windows of 4,000 bars over 50,000: 1.5 GB of fingerprints.
index = AnalogIndex(["close"], 4000, normalize="none", metric="euclid").fit(bars(4100))
before = index.search(k=3).matches
cap_memory(int(sys.argv[1]))
try:
    index.fit(bars(50_000))
except MemoryError as e:
    print("MemoryError:", e)
else:
    print("fitted")
print("same" if index.search(k=3).matches.equals(before) else "changed")
"""


def run_child(code):
    done = subprocess.run([sys.executable, "-c", code, str(HEADROOM)], capture_output=True, text=True,
                          timeout=300, cwd=REPO)
    assert done.returncode == 0, done.stderr[-2000:]
    return done.stdout.splitlines()


def test_index_command_out_of_memory_is_an_error_response_and_keeps_the_index():
    indexed, labelled, before, failed, after = run_child(ENGINE)
    assert json.loads(indexed) == {"indexed": 20, "ok": True}
    assert json.loads(labelled) == {"ok": True}
    assert '"label":"kept"' in before
    error = json.loads(failed)
    assert error["ok"] is False
    message = error["error"]
    assert message.startswith("data: cannot allocate ") and message.split()[4] == "bytes", message
    assert int(message.split()[3]) > HEADROOM // 4, message
    assert after == before


def test_analog_fit_out_of_memory_raises_memory_error_and_keeps_the_index():
    failed, same = run_child(ANALOG)
    assert failed.startswith("MemoryError: cannot allocate ") and failed.endswith(" bytes for fingerprints"), failed
    assert same == "same"


PEAK = """
import json, resource
from tarsel_plenko import Plenko
W, F, N = 4, 64, 50_000
spec = {"features": [{"kind": "price", "field": "close"}] * F, "window": W, "metric": "euclid"}
engine = Plenko(json.dumps(spec))
big = json.dumps({"cmd": "index", "history": [[t, 1.0, 2.0, 0.5, 1.0 + t % 9, 10.0] for t in range(N)]})
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
assert engine.command(big) == '{"indexed":%d,"ok":true}' % (N - W + 1)
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
print((peak - before) / ((N - W + 1) * F * W * 8))
"""


def test_index_build_peaks_at_the_rows_plus_the_finished_index():
    # The rows (1/W of the index here) and the index, no second copy of
    # either; a little more for the decoded candles.
    (ratio,) = run_child(PEAK)
    assert float(ratio) <= 1 + 1 / 4 + 0.05, ratio
