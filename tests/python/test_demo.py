"""`python -m tarsel_plenko` end to end on the shipped history."""

import csv
import datetime as dt
import json
import os
import pathlib
import subprocess
import sys

import pytest

import tarsel_plenko

DATA = pathlib.Path(tarsel_plenko.__file__).parent / "data" / "orcl-daily.csv"


def demo(*args, cwd=None):
    env = dict(os.environ)
    # The package as the test session sees it (a build stage or the install).
    env["PYTHONPATH"] = os.pathsep.join([str(pathlib.Path(tarsel_plenko.__file__).parents[1])] + sys.path)
    return subprocess.run(
        [sys.executable, "-m", "tarsel_plenko", *args], capture_output=True, text=True, env=env, cwd=cwd, timeout=120
    )


def closes_by_date():
    with DATA.open() as f:
        rows = list(csv.DictReader(f))
    dates = [dt.datetime.fromtimestamp(int(r["time"]) / 1000, dt.timezone.utc).strftime("%Y-%m-%d") for r in rows]
    return dates, [float(r["close"]) for r in rows]


def table(stdout):
    """The numbered rows of the printed table, split on white space."""
    return [line.split() for line in stdout.splitlines() if line.strip()[:1].isdigit() and "window" not in line]


def test_default_run_shows_distinct_matches_with_what_followed(tmp_path):
    r = demo(cwd=tmp_path)  # no file of the working directory is needed
    assert r.returncode == 0, r.stderr
    assert r.stderr == ""
    dates, closes = closes_by_date()
    rows = table(r.stdout)
    assert len(rows) == 10
    assert "2014-12-31" in r.stdout  # the query's end
    position = {d: i for i, d in enumerate(dates)}
    ends = [position[row[1]] for row in rows]
    query = len(dates) - 1
    # Neither the query window nor any window overlapping it or another
    # shown window.
    assert all(query - i >= 20 for i in ends)
    assert all(abs(a - b) >= 20 for n, a in enumerate(ends) for b in ends[:n])
    sims = [float(row[2]) for row in rows]
    assert sims == sorted(sims, reverse=True)
    assert all(0.0 <= s < 1.0 for s in sims)
    for row, i in zip(rows, ends):
        want = [f"{(closes[i + h] / closes[i] - 1) * 100:+.2f}%" for h in (5, 10, 20)]
        assert row[3:6] == want
    average = [line for line in r.stdout.splitlines() if "average" in line]
    assert len(average) == 1
    means = [sum(float(row[c].rstrip("%")) for row in rows) / len(rows) for c in (3, 4, 5)]
    got = [float(x.rstrip("%")) for x in average[0].split()[1:]]
    assert got == pytest.approx(means, abs=0.006)  # each entry rounded to 0.01 %


def test_options_reach_the_engine(tmp_path):
    r = demo(
        "--window", "10", "--k", "3", "--metric", "dtw", "--normalize", "z_score",
        "--features", '[{"kind":"price","field":"close"},{"kind":"indicator","name":"Sma","params":[5]}]',
    )  # fmt: skip
    assert r.returncode == 0, r.stderr
    assert len(table(r.stdout)) == 3
    assert "window 10" in r.stdout and "metric dtw" in r.stdout and "normalize z_score" in r.stdout
    assert "close, Sma(5)" in r.stdout


def test_iso_dates_give_the_same_matches_as_milliseconds(tmp_path):
    with DATA.open() as f:
        rows = list(csv.reader(f))[:801]
    ms_file, iso_file = tmp_path / "ms.csv", tmp_path / "iso.csv"
    ms_file.write_text("\n".join(",".join(r) for r in rows) + "\n")
    iso = [rows[0]] + [
        [dt.datetime.fromtimestamp(int(r[0]) / 1000, dt.timezone.utc).strftime("%Y-%m-%d")] + r[1:] for r in rows[1:]
    ]
    iso_file.write_text("\n".join(",".join(r) for r in iso) + "\n")
    a, b = demo("--csv", str(ms_file)), demo("--csv", str(iso_file))
    assert a.returncode == 0 and b.returncode == 0, (a.stderr, b.stderr)
    assert table(a.stdout) == table(b.stdout)
    assert len(table(a.stdout)) == 10


def write(path, text):
    path.write_text(text)
    return str(path)


@pytest.mark.parametrize(
    "make, message",
    [
        (lambda d: str(d / "absent.csv"), "cannot read"),
        (lambda d: write(d / "cols.csv", "time,open,high,close,volume\n1,1,1,1,1\n"), "missing column 'low'"),
        (lambda d: write(d / "num.csv", "time,open,high,low,close\n1,1,1,x,1\n"), "bad number 'x' in column 'low'"),
        (lambda d: write(d / "short.csv", "time,open,high,low,close\n" + "".join(f"{t},1,1,1,1\n" for t in range(30))),
         "history too short"),
        (lambda d: write(d / "time.csv", "time,open,high,low,close\nsoon,1,1,1,1\n"), "not a time: 'soon'"),
    ],
)  # fmt: skip
def test_bad_input_gives_one_line_and_no_traceback(tmp_path, make, message):
    r = demo("--csv", make(tmp_path))
    assert r.returncode == 1
    assert r.stdout == ""
    lines = r.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith("tarsel-plenko: error: ")
    assert message in lines[0]


def test_engine_errors_are_reported_the_same_way():
    r = demo("--features", '[{"kind":"indicator","name":"Nope","params":[]}]')
    assert r.returncode == 1
    assert r.stderr.startswith("tarsel-plenko: error: feature 0: unknown indicator 'Nope'")
    assert len(r.stderr.splitlines()) == 1


def test_help_documents_the_exclusion_rule():
    for args in (("--help",), ("match", "--help")):
        r = demo(*args)
        assert r.returncode == 0
        text = " ".join(r.stdout.split())
        assert "closer than one window to the query" in text
    assert "--time-unit" in demo("match", "--help").stdout


def test_version():
    r = demo("--version")
    assert (r.returncode, r.stdout, r.stderr) == (0, f"tarsel-plenko {tarsel_plenko.__version__}\n", "")


def test_match_is_the_default_subcommand():
    a, b = demo("--k", "3", "--window", "15"), demo("match", "--k", "3", "--window", "15")
    assert a.returncode == 0 and a.stdout == b.stdout and len(table(a.stdout)) == 3


@pytest.mark.parametrize(
    "args, message",
    [
        (("--window", "0"), "argument --window: must be at least 1: 0"),
        (("--bogus",), "unrecognized arguments: --bogus"),
        (("--metric", "manhattan"), "argument --metric: invalid choice: 'manhattan'"),
        (("--features", "[1,"), "argument --features: not valid JSON"),
        (("--time-unit", "h"), "argument --time-unit: invalid choice: 'h'"),
    ],
)
def test_command_line_errors_are_one_line(args, message):
    r = demo(*args)
    assert r.returncode == 2 and r.stdout == ""
    lines = r.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith("tarsel-plenko: error: ") and message in lines[0]


def test_closed_pipe_ends_quietly():
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([str(pathlib.Path(tarsel_plenko.__file__).parents[1])] + sys.path)
    proc = subprocess.Popen([sys.executable, "-m", "tarsel_plenko", "--json"], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=env)
    proc.stdout.close()  # the reader leaves before the first line is written (as `| head` may)
    err = proc.stderr.read()
    assert proc.wait(timeout=120) == 141
    assert err == b""


# ---- times: headers, units, ISO ----------------------------------------------


def rows_of_shipped(n=801):
    with DATA.open() as f:
        return list(csv.reader(f))[:n]


def write_rows(path, header, rows):
    path.write_text("\n".join(",".join(map(str, r)) for r in [header, *rows]) + "\n")
    return str(path)


def test_epoch_units_by_magnitude_or_forced(tmp_path):
    rows = rows_of_shipped()
    header, body = rows[0], rows[1:]
    want = demo("--csv", write_rows(tmp_path / "ms.csv", header, body))
    assert want.returncode == 0, want.stderr
    assert "epoch milliseconds" in want.stdout.splitlines()[0]
    for unit, scale in (("seconds", 0.001), ("microseconds", 1000), ("nanoseconds", 1_000_000)):
        scaled = [[int(int(r[0]) * scale)] + r[1:] for r in body]
        got = demo("--csv", write_rows(tmp_path / f"{unit}.csv", header, scaled))
        assert got.returncode == 0, got.stderr
        assert f"epoch {unit}" in got.stdout.splitlines()[0]
        assert table(got.stdout) == table(want.stdout), unit
    fractional = [[f"{int(r[0]) / 1000:.3f}"] + r[1:] for r in body]  # 789091200.000
    assert table(demo("--csv", write_rows(tmp_path / "frac.csv", header, fractional)).stdout) == table(want.stdout)
    # Forced: seconds read as milliseconds land in January 1970; milliseconds
    # read as seconds leave the calendar.
    seconds = write_rows(tmp_path / "s.csv", header, [[int(r[0]) // 1000] + r[1:] for r in body])
    forced = demo("--csv", seconds, "--time-unit", "ms")
    assert forced.returncode == 0, forced.stderr
    assert forced.stdout.splitlines()[0].endswith("bars, 1970-01-10 03:11:31.200 .. 1970-01-11 06:54:43.200; "
                                                   "epoch milliseconds")
    beyond = demo("--csv", write_rows(tmp_path / "ms2.csv", header, body), "--time-unit", "s")
    assert beyond.returncode == 1
    assert beyond.stderr == (f"tarsel-plenko: error: {tmp_path / 'ms2.csv'} line 2: time '789091200000' read as epoch "
                             "seconds falls outside the years 1679 to 2260; is --time-unit right?\n")


def test_date_and_datetime_headers(tmp_path):
    rows = rows_of_shipped()
    want = table(demo("--csv", write_rows(tmp_path / "ms.csv", rows[0], rows[1:])).stdout)
    day = [dt.datetime.fromtimestamp(int(r[0]) / 1000, dt.timezone.utc) for r in rows[1:]]
    for header, text in (
        ("Date", lambda d: d.strftime("%Y-%m-%d")),
        ("Datetime", lambda d: d.strftime("%Y-%m-%d %H:%M:%S")),
        ("TIMESTAMP", lambda d: d.isoformat()),
        ("date", lambda d: d.astimezone(dt.timezone(dt.timedelta(hours=-5))).isoformat()),
    ):
        body = [[text(d)] + r[1:] for d, r in zip(day, rows[1:])]
        titled = [header, "Open", "High", "Low", "Close", "Volume"]
        r = demo("--csv", write_rows(tmp_path / "dated.csv", titled, body))
        assert r.returncode == 0, (header, r.stderr)
        assert table(r.stdout) == want, header
        assert "epoch" not in r.stdout.splitlines()[0]
        assert all(len(row[1]) == 10 for row in table(r.stdout))  # ISO dates: midnight UTC shows as the day


@pytest.mark.parametrize(
    "header, body, message",
    [
        ("time,date,open,high,low,close", "1,1,1,1,1,1", "two time columns ('time' and 'date')"),
        ("when,open,high,low,close", "1,1,1,1,1", "no time column: name one time, date, datetime or timestamp"),
        ("time,open,high,low,close", "1000\n2024-01-02,1,1,1,1", "time '2024-01-02' is not an epoch number"),
        ("time,open,high,low,close", "2024-01-01,1,1,1,1\n2024-01-01,1,1,1,1",
         "times must increase from row to row (2024-01-01 is not after 2024-01-01)"),
    ],
)
def test_time_column_errors(tmp_path, header, body, message):
    r = demo("--csv", write(tmp_path / "t.csv", f"{header}\n{body}\n"))
    assert r.returncode == 1 and len(r.stderr.splitlines()) == 1
    assert message in r.stderr


# ---- fewer matches than asked for ---------------------------------------------------


def test_a_line_says_when_fewer_matches_than_k_exist(tmp_path):
    rows = rows_of_shipped(161)
    path = write_rows(tmp_path / "short.csv", rows[0], rows[1:])
    r = demo("--csv", path, "--k", "50")
    assert r.returncode == 0, r.stderr
    shown = len(table(r.stdout))
    assert 0 < shown < 50
    assert f"only {shown} of the 50 matches asked for" in r.stdout
    assert "matches asked for" not in demo("--csv", path, "--k", str(shown)).stdout
    doc = json.loads(demo("--csv", path, "--k", "50", "--json").stdout)
    assert len(doc["matches"]) == shown and doc["note"].startswith(f"only {shown} of the 50")


# ---- --json ---------------------------------------------------------------------


def conforms(value, schema, root, where="$"):
    """The subset of JSON Schema the shipped schema uses: $ref, allOf,
    const, enum, type, required, properties, additionalProperties, items."""
    if "$ref" in schema:
        target = root
        for part in schema["$ref"].lstrip("#/").split("/"):
            target = target[part]
        conforms(value, target, root, where)
    for sub in schema.get("allOf", []):
        conforms(value, sub, root, where)
    if "const" in schema:
        assert value == schema["const"], where
    if "enum" in schema:
        assert value in schema["enum"], where
    if "type" in schema:
        kinds = schema["type"] if isinstance(schema["type"], list) else [schema["type"]]
        checks = {
            "object": lambda v: isinstance(v, dict), "array": lambda v: isinstance(v, list),
            "string": lambda v: isinstance(v, str), "null": lambda v: v is None,
            "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
            "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
        }
        assert any(checks[k](value) for k in kinds), f"{where}: {value!r} is not {kinds}"
    if isinstance(value, dict):
        for key in schema.get("required", []):
            assert key in value, f"{where}: no {key!r}"
        props = schema.get("properties", {})
        extra = schema.get("additionalProperties", True)
        for key, v in value.items():
            if key in props:
                conforms(v, props[key], root, f"{where}.{key}")
            else:
                assert extra is not False, f"{where}: unexpected {key!r}"
                if isinstance(extra, dict):
                    conforms(v, extra, root, f"{where}.{key}")
    if isinstance(value, list) and "items" in schema:
        for i, v in enumerate(value):
            conforms(v, schema["items"], root, f"{where}[{i}]")


def test_json_output_follows_the_shipped_schema_and_the_table():
    schema_text = demo("match", "--json-schema").stdout
    schema = json.loads(schema_text)
    assert schema_text == (DATA.parent / "match-output.schema.json").read_text()
    r = demo("--json", "--k", "4")
    assert r.returncode == 0, r.stderr
    doc = json.loads(r.stdout)
    conforms(doc, schema, schema)
    with pytest.raises(AssertionError):  # the checker does refuse a document that strays
        conforms(dict(doc, extra=1), schema, schema)
    assert doc["format"] == "tarsel-plenko match 1" and doc["note"] is None and doc["plot"] is None
    assert doc["source"]["bars"] == 5036 and doc["source"]["last"] == "2014-12-31T00:00:00Z"
    assert doc["query"] == {"start": "2014-12-03T00:00:00Z", "end": "2014-12-31T00:00:00Z",
                            "start_pos": 5016, "end_pos": 5035}
    rows = table(demo("--k", "4").stdout)
    dates, closes = closes_by_date()
    assert [m["rank"] for m in doc["matches"]] == [1, 2, 3, 4]
    for m, row in zip(doc["matches"], rows):
        assert m["end"][:10] == row[1] and dates[m["end_pos"]] == row[1]
        assert m["end_pos"] - m["start_pos"] == 19
        assert f"{m['similarity']:.8f}" == row[2]
        for h in ("5", "10", "20"):
            assert m["returns"][h] == closes[m["end_pos"] + int(h)] / closes[m["end_pos"]] - 1


def test_sample_history_is_the_shipped_file(orcl):
    import numpy as np

    bars = tarsel_plenko.sample_history()
    assert list(bars.columns) == ["open", "high", "low", "close", "volume"]
    assert bars.index.name == "date" and bars.index.tz is None
    assert np.array_equal(bars.index.as_unit("ms").asi8, orcl["time"])
    for col in bars.columns:
        assert bars[col].dtype == np.float64 and np.array_equal(bars[col].to_numpy(), orcl[col])
