#!/usr/bin/python3
# Independent computation of the sample road under data/sample-road: its centerline point and
# direction, design elevation and finished template section at chosen stations, and the station
# and offset of scattered points. Nothing here comes from the engine; everything is derived from
# the files and textbook definitions:
#   - clothoids by the Fresnel integrals (scipy.special.fresnel);
#   - parabolic vertical curves, symmetrical (offset (g2 - g1) x^2 / 2L from the grade line) and
#     unsymmetrical (middle ordinate e = l1 l2 (g2 - g1) / 2 (l1 + l2), offsets e (x / l)^2 on
#     each side), as in AASHTO's A Policy on Geometric Design, chapter 3;
#   - superelevation developed by revolving the pavement about the centerline (AASHTO method 1):
#     outer side removed of its crown over the tangent runout, then both sides rotated linearly to
#     full superelevation over the runoff; shoulders follow their lane, and a step that already
#     slopes the way its side turns keeps its slope outside the crown run-in and run-out;
#   - a divided section: a flat median of 1.2 on each side of the centre, turned with its side's
#     pavement in superelevation;
#   - template transitions blending a step's width linearly over the ramp stations;
#   - station and offset of a point by projection onto a dense polyline of the true centerline
#     (shapely's LineString.project).
# The engine's test compares its own results with the expected values this script writes to
# data/sample-road/expected.txt. Run from app/roads/tests: /usr/bin/python3 checks/sample_road.py
# (Debian packages python3-numpy, python3-scipy and python3-shapely).
import numpy as np
from scipy.special import fresnel
from shapely.geometry import LineString, Point

DATA = "data/sample-road/"


def packed_to_radians(text):
    v = abs(float(text))
    d = int(v)
    m = int(round((v - d) * 100, 8))
    s = ((v - d) * 100 - m) * 100
    r = np.radians(d + m / 60 + s / 3600)
    return -r if text.strip().startswith("-") else r


# ---- centerline: tangent, spiral-curve-spiral group, tangent ----
rows = [l.split(",") for l in open(DATA + "sample.cl").read().split() if l and not l.startswith("0,0")]
pts = {}
for r in rows:
    pts[r[2] if r[2] != "L" else "L" + r[0]] = r
P1, TS, TR, SC, CC, CS, ST, P2 = rows
def en(r): return np.array([float(r[4]), float(r[3])])
p1, ts, sc, cc, cs, st, p2 = en(P1), en(TS), en(SC), en(CC), en(CS), en(ST), en(P2)
s_p1, s_ts, s_sc, s_cs, s_st, s_p2 = (float(r[1]) for r in (P1, TS, SC, CS, ST, P2))
theta = packed_to_radians(TR[1])
turn = np.sign(theta)
R = np.hypot(*(sc - cc))
Ls = s_sc - s_ts
A = np.sqrt(R * Ls)
az0 = np.arctan2(*(ts - p1)[::-1])
az2 = np.arctan2(*(p2 - st)[::-1])


def clothoid(l):
    s, c = fresnel(l / (A * np.sqrt(np.pi)))
    return A * np.sqrt(np.pi) * c, A * np.sqrt(np.pi) * s


def rot(a, v):
    return np.array([v[0] * np.cos(a) - v[1] * np.sin(a), v[0] * np.sin(a) + v[1] * np.cos(a)])


def centre_line(s):
    """Point and direction (radians) of the centerline at a station."""
    if s <= s_ts:
        return p1 + (s - s_p1) * np.array([np.cos(az0), np.sin(az0)]), az0
    if s <= s_sc:
        l = s - s_ts
        x, y = clothoid(l)
        return ts + rot(az0, (x, turn * y)), az0 + turn * l * l / (2 * R * Ls)
    if s <= s_cs:
        a = (s - s_sc) / R * turn
        azsc = az0 + turn * Ls / (2 * R)
        return cc + rot(a, sc - cc), azsc + a
    if s <= s_st:
        l = s_st - s
        x, y = clothoid(l)
        return st - rot(az2, (x, -turn * y)), az2 - turn * l * l / (2 * R * Ls)
    return st + (s - s_st) * np.array([np.cos(az2), np.sin(az2)]), az2


# ---- profile ----
prof = []
for line in open(DATA + "sample.pro").read().split():
    f = line.split(",")
    curve = (0.0, 0.0)
    if len(f) > 2:
        c = f[2]
        if "-" in c:
            a, b = c.split("-")
            curve = (float(a), float(b))
        else:
            curve = (float(c) / 2, float(c) / 2)
    prof.append((float(f[0]), float(f[1]), curve))


def grade_line(s):
    for (s0, e0, _), (s1, e1, _) in zip(prof, prof[1:]):
        if s <= s1:
            return e0 + (e1 - e0) * (s - s0) / (s1 - s0)
    return prof[-1][1]


def design_elevation(s):
    z = grade_line(s)
    for i in range(1, len(prof) - 1):
        sv, ev, (l1, l2) = prof[i]
        if l1 + l2 == 0 or not (sv - l1 <= s <= sv + l2):
            continue
        g1 = (ev - prof[i - 1][1]) / (sv - prof[i - 1][0])
        g2 = (prof[i + 1][1] - ev) / (prof[i + 1][0] - sv)
        e = l1 * l2 * (g2 - g1) / (2 * (l1 + l2))
        if s <= sv:
            z += e * ((s - (sv - l1)) / l1) ** 2
        else:
            z += e * (((sv + l2) - s) / l2) ** 2
    return z


# ---- superelevation (one curve, no reverse) ----
sup = [l.split()[0] for l in open(DATA + "sample.sup").read().splitlines()]
normal = float(open(DATA + "sample.sup").read().splitlines()[2].split(",")[1].split()[0]) / 100
(rb, rf, ci, e_full, fb, fe, co, of, re_) = (float(sup[i]) for i in (4, 5, 6, 7, 8, 9, 10, 12, 13))


def lin(s, a, b, va, vb):
    return va + (vb - va) * (s - a) / (b - a)


def step_slope(s, q, raised):
    """Cross slope of a step (its normal slope q, rise per unit outward) at a station."""
    if not (rb < s < re_):
        return q
    # A step already sloping the way the superelevation turns its side keeps its slope until the
    # crown run-in and again from the crown run-out.
    if (q >= 0 if raised else q <= 0) and (s <= ci or s >= co):
        return q
    if raised:
        for a, b, va, vb in ((rb, rf, q, 0.0), (rf, ci, 0.0, normal), (ci, fb, normal, e_full),
                             (fb, fe, e_full, e_full), (fe, co, e_full, normal), (co, of, normal, 0.0),
                             (of, re_, 0.0, q)):
            if a <= s <= b:
                return lin(s, a, b, va, vb)
        return q
    if s <= ci or s >= co:
        return q
    for a, b, va, vb in ((ci, fb, -normal, -e_full), (fb, fe, -e_full, -e_full), (fe, co, -e_full, -normal)):
        if a <= s <= b:
            return lin(s, a, b, va, vb)
    return q


# ---- template (median, lane, shoulder) with its transition ----
def lane_width(s):
    w0, w1, s1, s2, s3, s4 = 3.6, 4.2, 600.0, 700.0, 900.0, 950.0
    if s < s1 or s > s4:
        return w0
    u = 1.0
    if s < s2:
        u = (s - s1) / (s2 - s1)
    elif s > s3:
        u = (s4 - s) / (s4 - s3)
    return w1 * u + w0 * (1 - u)


def section(s):
    z0 = design_elevation(s)
    left_raised = turn < 0  # a right turn raises the left side
    out = []
    for side, raised in ((-1, left_raised), (1, not left_raised)):
        # The median's flat top is turned rigidly to its side's pavement slope.
        m = step_slope(s, 0.0, raised)
        a = np.arctan(m)
        x, z = 1.2 * np.cos(a), z0 + 1.2 * np.sin(a)
        pts_side = [(side * x, z, "CENTRAL1")]
        for name, width, q in (("LANE", lane_width(s), -0.02), ("SHOULDER", 2.0, -0.04)):
            g = step_slope(s, q, raised)
            x += width
            z += g * width
            pts_side.append((side * x, z, name))
        out += pts_side[::-1] if side < 0 else pts_side
        if side < 0:
            out.append((0.0, z0, "CENTER"))
    return out


stations = [100.0, 270.0, 300.0, 350.0, 420.0, 560.0, 600.0, 650.0, 800.0, 920.0]
lines = []
for s in stations:
    p, a = centre_line(s)
    lines.append("SECTION %.3f %.6f %.6f %.12f %.12f %.9f" % (s, p[0], p[1], np.cos(a), np.sin(a),
                                                            design_elevation(s)))
    for o, z, code in section(s):
        lines.append("POINT %.9f %.9f %s" % (o, z, code))

# ---- station and offset of scattered points, by projection onto the true centerline ----
dense = np.arange(0.0, s_p2 + 1e-9, 0.05)
line = LineString([tuple(centre_line(s)[0]) for s in dense])
rng = np.random.default_rng(27)
for _ in range(25):
    s = rng.uniform(20.0, s_p2 - 20.0)
    o = rng.uniform(-25.0, 25.0)
    p, a = centre_line(s)
    q = p + o * np.array([-np.sin(a), np.cos(a)])  # positive to the left
    along = line.project(Point(*q))
    foot, fa = centre_line(along)
    side = np.sign(np.cross([np.cos(fa), np.sin(fa)], q - foot))
    lines.append("STAOFF %.6f %.6f %.6f %.6f" % (q[0], q[1], along, side * np.hypot(*(q - foot))))
open(DATA + "expected.txt", "w").write("\n".join(lines) + "\n")
print("\n".join(lines[:12]))
