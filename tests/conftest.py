"""Shared fixtures and helpers of the test suite.

Recorded histories live in tests/data (their sources are listed in
tests/data/README.md). A missing file fails the test that needs it: the suite
never skips for want of a fixture."""

import csv
import importlib
import os
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

from tarsel_plenko import indicators

REPO = Path(__file__).resolve().parents[1]
DATA_DIR = REPO / "tests" / "data"
# The test-only module _plenko_testing (building blocks, parameter readers,
# adapters, the engine with a chosen pool size) is built beside the package,
# never into it: by the development build with -DPLENKO_TEST_HOOKS=ON, or here
# on first use.
TESTING_DIR = Path(os.environ.get("PLENKO_TESTING_DIR", REPO / "build" / "testing"))


def _build_test_hooks():
    build = REPO / "build" / "hooks"
    configure = ["cmake", "-S", str(REPO), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                 "-DPLENKO_TEST_HOOKS=ON", f"-DPLENKO_TESTING_DIR={TESTING_DIR}",
                 f"-DPython_EXECUTABLE={sys.executable}"]
    subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--target", "_plenko_testing"], check=True,
                   stdout=subprocess.DEVNULL)


def pytest_configure(config):
    sys.path.insert(0, str(TESTING_DIR))
    try:
        importlib.import_module("_plenko_testing")
    except ImportError:
        _build_test_hooks()
        importlib.import_module("_plenko_testing")
HISTORIES = (
    "orcl-daily.csv",
    "nvda-daily.csv",
    "yhoo-daily.csv",
    "goog-daily.csv",
    "amzn-daily.csv",
    "btcusd-monthly.csv",
    "solusdt-hourly.csv",
    "spy-daily.csv",
)
PRICE_COLUMNS = ("open", "high", "low", "close", "volume")

# Fixed texts of the indicator library.
ZERO_PERIOD_TEXT = "period must be greater than zero"
MAX_PERIOD = 16777216
MAX_PERIOD_TEXT = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


def load_history(name):
    """A recorded history as columns: int64 `time` (ms), float64 prices and volume."""
    path = DATA_DIR / name
    if not path.exists():
        pytest.fail(f"recorded history {path} is missing")
    with path.open() as f:
        rows = list(csv.DictReader(f))
    out = {"time": np.array([int(r["time"]) for r in rows], dtype=np.int64)}
    for key in PRICE_COLUMNS:
        out[key] = np.array([float(r[key]) for r in rows], dtype=np.float64)
    return out


def invalid_parameters(name, text):
    """The factory's text for a parameter list the indicator refuses."""
    return f"invalid parameters for indicator {name}: {text}"


def error_text(name, params):
    """The ValueError text of building `name` with `params`."""
    with pytest.raises(ValueError) as info:
        indicators.Indicator(name, params)
    return str(info.value)


def same_bits(a, b):
    """Bit-for-bit equality of two float64 arrays (NaN payloads included)."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    b = np.ascontiguousarray(b, dtype=np.float64)
    return a.shape == b.shape and np.array_equal(a.view(np.int64), b.view(np.int64))


@pytest.fixture(scope="session")
def orcl():
    return load_history("orcl-daily.csv")


@pytest.fixture(scope="session")
def goog():
    return load_history("goog-daily.csv")


@pytest.fixture(scope="session")
def spy():
    return load_history("spy-daily.csv")


@pytest.fixture(scope="session")
def solusdt():
    return load_history("solusdt-hourly.csv")


@pytest.fixture(scope="session")
def all_histories():
    return {name: load_history(name) for name in HISTORIES}


def random_walks(symbols, bars, seed=0, start="2001-01-02", freq="D"):
    """A generated universe: symbol -> DataFrame of a geometric random walk
    (open, high, low, close, volume; a DatetimeIndex), lengths varying
    around `bars` so that symbols end at different times."""
    import pandas as pd

    rng = np.random.default_rng(seed)
    out = {}
    for i in range(symbols):
        n = bars - (i * 7) % max(1, bars // 5)
        close = 50.0 * np.exp(np.cumsum(rng.normal(0.0, 0.012, n)))
        spread = np.abs(rng.normal(0.0, 0.004, n))
        times = pd.date_range(start, periods=n, freq=freq, name="time")
        out[f"SYM{i:04d}"] = pd.DataFrame({
            "open": close * (1 + rng.normal(0.0, 0.002, n)), "high": close * (1 + spread),
            "low": close * (1 - spread), "close": close, "volume": rng.integers(1_000, 100_000, n).astype(float),
        }, index=times)
    return out
