"""Flown figures of an aerodynamic asset: every autoland approach and the wind cases,
each flown headless by `shuttle land` on the asset, with the figures a pilot judges a
landing by (touchdown point, airspeed and sink, nose-gear touchdown, grade) and the
approach figures of the real vehicle (outer glideslope angle and airspeed, preflare
altitude, touchdown past the threshold).

Used by aerogen.py --fly; standard library only.
"""

import concurrent.futures
import math
import os
import re
import shutil
import subprocess
import tempfile

# The runway is 15,000 ft long around its origin, so its threshold lies 7,500 ft before
# the origin; the score's touchdown aim point lies 4,900 ft before the origin, 2,600 ft
# past the threshold.
AIM_PAST_THRESHOLD_FT = 7500.0 - 4900.0

GRADES = ["CRASH", "CRASH_LANDING", "HARD_LANDING", "SAFE_LANDING", "GOOD_LANDING", "PERFECT_LANDING"]

# (name, shuttle land options, the least grade aimed at; None: flown and reported only)
CASES = [
    ("short", ["--approach", "short"], "PERFECT_LANDING"),
    ("straight-in", ["--approach", "straight-in"], "PERFECT_LANDING"),
] + [
    ("%s%d" % (side[0].upper(), turn), ["--approach", "cone", "--turn", str(turn), "--side", side], "PERFECT_LANDING")
    for turn in (90, 180, 270, 360) for side in ("left", "right")
] + [
    ("cross240", ["--wind", "15", "--wind-direction", "240", "--gust", "10", "--turbulence", "1"], "GOOD_LANDING"),
    ("cross60", ["--wind", "15", "--wind-direction", "60", "--gust", "10", "--turbulence", "1"], "GOOD_LANDING"),
    ("head150", ["--wind", "15", "--wind-direction", "150", "--gust", "10", "--turbulence", "1"], "GOOD_LANDING"),
    ("tail330", ["--wind", "15", "--wind-direction", "330", "--gust", "10", "--turbulence", "1"], None),
    # The short approach starts at 500 ft and 300 KEAS; its flare is the first to oscillate
    # into the ground when the airframe answers the flare laws faster or keeps more energy.
    ("short-head10", ["--approach", "short", "--wind", "10", "--wind-direction", "150", "--gust", "5",
                      "--turbulence", "0.5"], None),
]


def _windy_short_cases():
    """The short approach in light wind from eight directions with two start values of
    the random generator (16 flights): gust two thirds of the wind, at most 10 kt;
    turbulence 1 from 10 kt up, 0.5 below. Reported only: they show whether the short
    approach's flare survives small changes of the air."""
    speeds = {1: (15, 10, 15, 5, 15, 10, 15, 0), 2: (10, 10, 5, 5, 10, 5, 10, 5)}
    cases = []
    for i, direction in enumerate(range(0, 360, 45)):
        for start in (1, 2):
            wind = speeds[start][i]
            gust = min(10, round(wind * 2 / 3))
            turbulence = "1" if wind >= 10 else "0.5"
            cases.append(("short%d-%03d-%d" % (start, direction, wind),
                          ["--approach", "short", "--wind", str(wind), "--wind-direction", str(direction),
                           "--gust", str(gust), "--turbulence", turbulence, "--random-start", str(start)], None))
    return cases


CASES += _windy_short_cases()

MAX_OUTPUT_BYTES = 4 << 20    # printed lines of one landing
MAX_TRACE_BYTES = 64 << 20    # trace.csv of one landing (about 2 MB for a whole flight)
FLIGHT_TIMEOUT_S = 600.0

_NUMBER = r"(-?[0-9][0-9,]*(?:\.[0-9]+)?)"
_PATTERNS = {
    "grade": re.compile(r"^grade ([A-Z_]+)\s+score " + _NUMBER),
    "touchdown": re.compile(r"^touchdown: sink " + _NUMBER + r" ft/s, " + _NUMBER + r" KEAS, groundspeed " + _NUMBER
                            + r" kt, " + _NUMBER + r" ft from the zone, " + _NUMBER + r" ft off the centre line"),
    "nose": re.compile(r"nose gear touchdown: " + _NUMBER + r" KEAS, slapdown " + _NUMBER + r" deg/s"),
}


def _num(text):
    return float(text.replace(",", ""))


def assets_with(asset_text, assets_root, work):
    """A copy of the repository's assets under `work` with aero/orbiter.json replaced by
    asset_text (a copy, not links: the asset reader refuses links that leave its folder)."""
    root = os.path.join(work, "assets")
    shutil.copytree(assets_root, root, ignore=shutil.ignore_patterns("orbiter.json"))
    with open(os.path.join(root, "aero", "orbiter.json"), "w", encoding="utf-8") as fh:
        fh.write(asset_text)
    return root


def parse_output(text):
    """The figures of the lines `shuttle land` prints; a figure it did not print is None."""
    out = {"grade": None, "score": None, "sink": None, "keas": None, "groundspeed": None, "zone": None,
           "centreline": None, "noseKeas": None, "slapdown": None}
    for line in text.splitlines():
        line = line.strip()
        m = _PATTERNS["grade"].match(line)
        if m:
            out["grade"], out["score"] = m.group(1), _num(m.group(2))
            continue
        m = _PATTERNS["touchdown"].match(line)
        if m:
            out["sink"], out["keas"], out["groundspeed"], out["zone"], out["centreline"] = (_num(g) for g in m.groups())
            continue
        m = _PATTERNS["nose"].search(line)
        if m:
            out["noseKeas"], out["slapdown"] = _num(m.group(1)), _num(m.group(2))
    return out


def parse_trace(path):
    """Outer glideslope angle and airspeed, and the preflare altitude, from trace.csv."""
    size = os.path.getsize(path)
    if size > MAX_TRACE_BYTES:
        raise ValueError("%s: %d bytes, more than the %d a trace may hold" % (path, size, MAX_TRACE_BYTES))
    rows = []
    with open(path, encoding="utf-8") as fh:
        header = fh.readline().strip().split(",")
        need = ("x_ft", "y_ft", "z_ft", "keas", "altitude_ft", "phase")
        if any(n not in header for n in need):
            raise ValueError("%s line 1: the header lacks one of %s" % (path, ", ".join(need)))
        col = {n: header.index(n) for n in need}
        for number, line in enumerate(fh, start=2):
            f = line.strip().split(",")
            if len(f) != len(header):
                raise ValueError("%s line %d: %d fields, the header has %d" % (path, number, len(f), len(header)))
            try:
                rows.append((float(f[col["x_ft"]]), float(f[col["y_ft"]]), float(f[col["z_ft"]]),
                             float(f[col["keas"]]), float(f[col["altitude_ft"]]), f[col["phase"]]))
            except ValueError:
                raise ValueError("%s line %d: a figure is not a number" % (path, number)) from None
    ogs = [r for r in rows if r[5] == "OGS"]
    result = {"ogsAngle": None, "ogsKeas": None, "preflareAltitude": None}
    if len(ogs) >= 2:
        a, b = ogs[0], ogs[-1]
        run = math.hypot(b[0] - a[0], b[2] - a[2])
        if run > 0.0:
            result["ogsAngle"] = math.degrees(math.atan2(a[1] - b[1], run))
        result["ogsKeas"] = sum(r[3] for r in ogs) / len(ogs)
    flare = [r for r in rows if r[5] == "FLARE"]
    if flare:
        result["preflareAltitude"] = flare[0][4]
    return result


def fly_case(shuttle, assets, work, case, env_base):
    name, options, _ = case
    out_dir = os.path.join(work, name)
    os.makedirs(out_dir)
    env = dict(env_base)
    env["SHUTTLE_ASSETS_DIR"] = assets
    env["SHUTTLE_PERSISTENT_DIR"] = os.path.join(out_dir, "persistent")
    cmd = [shuttle, "land", "--quiet", "--out", out_dir, "--trace"] + options
    try:
        proc = subprocess.run(cmd, env=env, capture_output=True, timeout=FLIGHT_TIMEOUT_S, check=False)
    except subprocess.TimeoutExpired:
        return {"error": "no end within %.0f s of wall time" % FLIGHT_TIMEOUT_S}
    text = proc.stdout[:MAX_OUTPUT_BYTES].decode("utf-8", "replace")
    fig = parse_output(text)
    fig["exit"] = proc.returncode
    trace = os.path.join(out_dir, "trace.csv")
    if os.path.exists(trace):
        fig.update(parse_trace(trace))
    if fig["zone"] is not None:
        fig["pastThreshold"] = fig["zone"] + AIM_PAST_THRESHOLD_FT
    if fig["grade"] is None:
        err = proc.stderr[:2000].decode("utf-8", "replace").strip()
        fig["error"] = "exit %d, no grade printed%s" % (proc.returncode, (": " + err) if err else "")
    return fig


def fly_all(asset_text, shuttle, assets_root, jobs=3, cases=CASES):
    """Flies every case on the asset; returns {case name: figures}."""
    env = dict(os.environ)
    if not env.get("SHUTTLE_DATA_DIR"):
        raise SystemExit("aerogen: --fly needs SHUTTLE_DATA_DIR (the published data the landings read)")
    work = tempfile.mkdtemp(prefix="aerogen-fly-%d-" % os.getpid())
    try:
        assets = assets_with(asset_text, assets_root, work)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            futures = {c[0]: pool.submit(fly_case, shuttle, assets, work, c, env) for c in cases}
            return {name: f.result() for name, f in futures.items()}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def misses(case, fig):
    """What keeps a flown case from its aim, as short texts (empty: the aim is met)."""
    name, _, aim = case
    if aim is None:
        return []
    if "error" in fig:
        return [fig["error"]]
    out = []
    if GRADES.index(fig["grade"]) < GRADES.index(aim):
        out.append(fig["grade"])
    if aim == "PERFECT_LANDING":
        if abs(fig["zone"]) > 100.0:
            out.append("zone %+.0f ft" % fig["zone"])
        if not 195.0 <= fig["keas"] <= 205.0:
            out.append("%.0f KEAS" % fig["keas"])
        if fig["sink"] > 6.0:
            out.append("sink %.1f" % fig["sink"])
        if fig["noseKeas"] is not None and fig["noseKeas"] >= 180.0:
            out.append("nose %.0f KEAS" % fig["noseKeas"])
        if fig["slapdown"] is not None and fig["slapdown"] >= 8.0:
            out.append("slapdown %.1f" % fig["slapdown"])
    return out


# Sink at main-gear touchdown above which the landing is a dive into the ground rather
# than a landing the score failed for another reason (the tailwind's groundspeed).
DIVE_SINK_FT_S = 10.0


def crashed(fig):
    """Whether a flight ended in the ground: no touchdown figures, CRASH, or a dive."""
    if fig.get("grade") is None or fig["grade"] == "CRASH":
        return True
    return fig["sink"] is None or fig["sink"] > DIVE_SINK_FT_S


def _f(v, spec):
    return "-" if v is None else spec % v


def table(results, cases=CASES):
    """The flown figures as text, one line per case, with what misses its aim."""
    lines = ["  %-13s %-15s %6s %5s %5s %6s %5s %5s %5s %4s %5s  %s"
             % ("case", "grade", "zone", "KEAS", "sink", "thresh", "noseK", "slap", "ogs", "ogsK", "prefl", "misses")]
    met = 0
    aimed = 0
    dives = 0
    reported = 0
    for case in cases:
        fig = results[case[0]]
        miss = misses(case, fig)
        if case[2] is not None:
            aimed += 1
            met += not miss
        else:
            reported += 1
            dives += crashed(fig)
        if "error" in fig and fig.get("grade") is None:
            lines.append("  %-13s %s" % (case[0], fig["error"]))
            continue
        lines.append("  %-13s %-15s %6s %5s %5s %6s %5s %5s %5s %4s %5s  %s" % (
            case[0], fig["grade"], _f(fig["zone"], "%+.0f"), _f(fig["keas"], "%.0f"), _f(fig["sink"], "%.1f"),
            _f(fig.get("pastThreshold"), "%.0f"), _f(fig["noseKeas"], "%.0f"), _f(fig["slapdown"], "%.1f"),
            _f(fig.get("ogsAngle"), "%.1f"), _f(fig.get("ogsKeas"), "%.0f"), _f(fig.get("preflareAltitude"), "%.0f"),
            ", ".join(miss) if miss else ("ok" if case[2] else "(reported only)")))
    lines.append("  %d of %d aims met; %d of the %d flights reported only dive into the ground"
                 % (met, aimed, dives, reported))
    return "\n".join(lines), met, aimed


def shortfall(results, cases=CASES):
    """How far the aimed cases fall short of their aims, one number: a grade step counts 1,
    100 ft beyond the 100 ft of the aim point 1, 5 KEAS outside 195-205 1, a flight without
    figures 10."""
    total = 0.0
    for name, _, aim in cases:
        if aim is None:
            continue
        fig = results[name]
        if fig.get("grade") is None or fig.get("zone") is None:
            total += 10.0
            continue
        total += max(0, GRADES.index(aim) - GRADES.index(fig["grade"]))
        if aim == "PERFECT_LANDING":
            total += max(0.0, abs(fig["zone"]) - 100.0) / 100.0
            total += max(0.0, 195.0 - fig["keas"], fig["keas"] - 205.0) / 5.0
    return total


def summary(results, cases=CASES):
    """The figures a variant is ranked by: flights that end in the ground (of every case),
    HARD landings, aims met and the shortfall; rank() orders by them."""
    met = sum(1 for c in cases if c[2] is not None and not misses(c, results[c[0]]))
    dives = sum(1 for c in cases if crashed(results[c[0]]))
    hard = sum(1 for c in cases if results[c[0]].get("grade") == "HARD_LANDING")
    return {"dives": dives, "hard": hard, "met": met, "shortfall": shortfall(results, cases)}


def rank(s):
    """Sort key of a summary: no dive into the ground first, then no HARD landing, then
    the least shortfall."""
    return (s["dives"], s["hard"], s["shortfall"])
