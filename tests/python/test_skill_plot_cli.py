"""The skill report's pictures (Agg backend) and their data, and
`tarsel-plenko evaluate` end to end."""

import matplotlib

matplotlib.use("Agg")

import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
import pytest  # noqa: E402

from conftest import DATA_DIR  # noqa: E402
from tarsel_plenko import evaluate  # noqa: E402
from test_demo import demo  # noqa: E402

SPEC = {"features": ["close", ("Sma", [10])], "window": 20}


@pytest.fixture(scope="module")
def goog_report():
    frame = pd.read_csv(DATA_DIR / "goog-daily.csv")
    frame.index = pd.to_datetime(frame.pop("time"), unit="ms")
    return evaluate(SPEC, frame, k=10, step=2, boot=100)


def test_calibration_and_following_against_pandas(goog_report):
    f = goog_report.forecasts
    cal = goog_report.calibration()
    for h in goog_report.horizons:
        d = f.dropna(subset=[f"realized_{h}", f"analogs_share_up_{h}"])
        # Ten bins [low, high), a share on an edge opening its bin, 1 in the last.
        edges = np.linspace(0, 1, 11)
        edges[-1] = 1.5
        bins = pd.cut(d[f"analogs_share_up_{h}"].round(9), np.round(edges, 9), right=False)
        want = d.groupby(bins, observed=False).agg(
            predicted=(f"analogs_share_up_{h}", "mean"), realized=(f"realized_{h}", lambda r: (r > 0).mean()),
            count=(f"realized_{h}", "size"))
        got = cal[cal["horizon"] == h].reset_index(drop=True)
        assert got["count"].tolist() == want["count"].tolist() and got["count"].sum() == len(d)
        assert np.allclose(got["predicted"], want["predicted"], equal_nan=True, rtol=1e-12)
        assert np.allclose(got["realized"], want["realized"], equal_nan=True, rtol=1e-12)

    growth = goog_report.following()
    nxt = f["next_2"]
    assert growth["buy_and_hold"].iloc[-1] == pytest.approx((1 + nxt.fillna(0)).prod())
    for h in goog_report.horizons:
        call = np.sign(f[f"analogs_median_{h}"]).fillna(0)
        assert np.allclose(growth[f"follow_{h}"], (1 + call * nxt.fillna(0)).cumprod())
    # Holdings never overlap: each evaluation time's return runs to the next one.
    close = pd.read_csv(DATA_DIR / "goog-daily.csv")["close"].to_numpy()
    pos = f["position"].to_numpy()
    assert np.allclose(nxt.to_numpy()[:-1], close[pos[1:]] / close[pos[:-1]] - 1)


def test_plot_renders_calibration_following_and_the_table(goog_report, tmp_path):
    fig = goog_report.plot(title="GOOG")
    fig.savefig(tmp_path / "skill.png")
    assert (tmp_path / "skill.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    calibration, following, table = fig.axes
    cal = goog_report.calibration()
    lines = calibration.get_lines()
    assert len(lines) == 1 + len(goog_report.horizons)  # the diagonal, one curve per horizon
    for line, h in zip(lines[1:], goog_report.horizons):
        c = cal[(cal["horizon"] == h) & (cal["count"] > 0)]
        assert np.array_equal(line.get_xdata(), c["predicted"]) and np.array_equal(line.get_ydata(), c["realized"])
    counts = {t.get_text() for t in calibration.texts}
    assert {str(int(n)) for n in cal["count"] if n} <= counts
    growth = goog_report.following()
    curves = following.get_lines()
    assert [c.get_label() for c in curves] == ["buy and hold"] + [f"follow the h = {h} call" for h in (5, 10, 20)]
    assert np.allclose(curves[1].get_ydata(), growth["follow_5"])
    assert following.get_yscale() == "log"
    cells = [c.get_text().get_text() for c in table.tables[0].get_celld().values()]
    skill = goog_report.to_frame().loc[(20, "analogs"), "brier_skill"]
    assert f"{skill:+.4f}" in cells and "momentum" in cells


def test_the_cli_prints_the_report_and_writes_the_plot_and_scores(tmp_path):
    png, scores = tmp_path / "skill.png", tmp_path / "scores.csv"
    r = demo("evaluate", "--csv", str(DATA_DIR / "goog-daily.csv"), "--k", "10", "--step", "2", "--boot", "100",
             "--plot", str(png), "--scores", str(scores))
    assert r.returncode == 0, r.stderr
    out = r.stdout
    assert "goog-daily.csv: 2148 bars, 2004-08-19 .. 2013-03-01" in out
    assert "Primary score: Brier skill of the analogs' share up against climatology" in out
    assert f"plot written to {png}" in out and png.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    frame = pd.read_csv(DATA_DIR / "goog-daily.csv")
    frame.index = pd.to_datetime(frame.pop("time"), unit="ms")
    want = evaluate(SPEC, frame, k=10, step=2, boot=100).to_frame()
    got = pd.read_csv(scores, index_col=[0, 1])
    assert np.allclose(got.to_numpy(dtype=float), want.to_numpy(dtype=float), equal_nan=True, rtol=1e-12)
    rows = [line.split() for line in out.splitlines() if line.split()[:1] in (["5"], ["10"], ["20"])]
    assert [float(r[3]) for r in rows] == [round(want.loc[(h, "analogs"), "brier_skill"], 4) for h in (5, 10, 20)]


@pytest.mark.parametrize("args, code, text", [
    (["--csv", "no-such.csv"], 1, "tarsel-plenko: error: cannot read no-such.csv: No such file or directory"),
    (["--k", "200"], 1, "tarsel-plenko: error: orcl-daily.csv (shipped): evaluate: 5036 bars never give"),
    (["--features", '["close", ["Smaa", [3]]]'], 1, "Smaa"),
    (["--normalize", "z_score"], 2, "invalid choice: 'z_score'"),
    (["--horizons", "5,x"], 2, "not an integer: 'x'"),
])
def test_cli_errors_are_one_line(args, code, text):
    r = demo("evaluate", *args)
    assert r.returncode == code and text in r.stderr and "Traceback" not in r.stderr
