"""The picture of a search, rendered with the Agg backend: the query and
its matches on the left, what followed them on the right."""

import matplotlib

matplotlib.use("Agg")

import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

from tarsel_plenko import AnalogIndex  # noqa: E402
from test_demo import demo  # noqa: E402


def test_plot_draws_the_query_its_matches_and_their_fan(orcl, tmp_path):
    frame = pd.DataFrame({k: orcl[k] for k in ("open", "high", "low", "close")},
                         index=pd.to_datetime(orcl["time"], unit="ms"))
    result = AnalogIndex(["close", ("Sma", [10])], 15).fit(frame).search(k=6, horizons=(5, 20))
    fig = result.plot(title="ORCL")
    fig.savefig(tmp_path / "plot.png")
    assert (tmp_path / "plot.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"

    left, right = fig.axes
    anchor = frame["close"].iloc[-1]
    # Left: one line per match, then the query, ending together at the
    # query's last price.
    lines = left.get_lines()
    assert len(lines) == 6 + 1
    query = lines[-1]
    assert np.array_equal(query.get_ydata(), frame["close"].iloc[-15:].to_numpy())
    assert list(query.get_xdata()) == list(range(-14, 1))
    assert all(line.get_ydata()[-1] == anchor or np.isclose(line.get_ydata()[-1], anchor) for line in lines)
    # Right: one forward path per match (the longest horizon, 21 points from
    # the end), the median, and the level of the query's last price.
    paths, median = right.get_lines()[:6], right.get_lines()[6]
    assert len(right.get_lines()) == 6 + 2
    first = result.matches.iloc[0]
    want = frame["close"].iloc[first.end_pos : first.end_pos + 21].to_numpy()
    assert np.allclose(paths[0].get_ydata(), want * anchor / want[0])
    stacked = np.vstack([p.get_ydata() for p in paths])
    assert np.allclose(median.get_ydata(), np.median(stacked, axis=0))
    assert "query ending 2014-12-31" in left.get_title()


def test_demo_writes_the_plot(tmp_path):
    r = demo("--plot", str(tmp_path / "analogs.png"), "--k", "4")
    assert r.returncode == 0, r.stderr
    assert f"plot written to {tmp_path / 'analogs.png'}" in r.stdout
    assert (tmp_path / "analogs.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    bad = demo("--plot", str(tmp_path / "no" / "such" / "dir.png"))
    assert bad.returncode == 1 and "--plot: cannot write" in bad.stderr
