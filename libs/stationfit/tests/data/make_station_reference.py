#!/usr/bin/python3
"""Reference values for the station set-up tests.

Builds a synthetic set-up (a station, four targets, two sets of both faces
with collimation and index error and small reading noise), reduces the sets
with an independent least squares (numpy, explicit design matrices) and
adjusts the station with scipy.optimize.least_squares on the non-linear
observation equations. Writes the observations and the expected results to
station_reference.txt next to this script.

    /usr/bin/python3 make_station_reference.py
"""
import math
import os

import numpy as np
from scipy.optimize import least_squares

rng = np.random.default_rng(26)
TWO_PI = 2 * math.pi
R = 6.371e6

station = np.array([1000.0, 2000.0, 100.0])  # easting, northing, ground elevation
hi = 1.55
orientation = 0.3  # azimuth = reading + orientation
k_true = (1 - 0.13) / (2 * R)
collimation = 4e-5
index_error = -6e-5
targets = [  # name, height, easting, northing, elevation
    ("A", 1.8, 1120.0, 2150.0, 104.2),
    ("B", 1.8, 1210.0, 1930.0, 97.5),
    ("C", 1.8, 880.0, 1890.0, 101.1),
    ("D", 1.8, 940.0, 2230.0, 108.9),
]
set_offsets = [0.0, 0.013]
var_dir = (2e-5) ** 2
var_zen = (3e-5) ** 2
var_dist = 0.002 ** 2

axis = station + np.array([0, 0, hi])
lines = ["# name height easting northing elevation / set face direction zenith distance"]
observations = []  # (target index, set, face, r, z, s)
for i, (name, h, e, n, z) in enumerate(targets):
    lines.append(f"target {name} {h!r} {e!r} {n!r} {z!r}")
for t, off in enumerate(set_offsets):
    for i, (name, h, e, n, z) in enumerate(targets):
        dx, dy, dz = e - axis[0], n - axis[1], z + h - axis[2]
        d = math.hypot(dx, dy)
        az = math.atan2(dx, dy)
        zen = math.atan2(d, dz - k_true * d * d)
        s = math.sqrt(d * d + (dz - k_true * d * d) ** 2)
        base = (az - orientation) % TWO_PI
        for face in (0, 1):
            noise = rng.normal(0, 1e-5, 3) * np.array([1, 1, 0.0005 / 1e-5])
            if face == 0:
                r = (base - off + 0.5 * collimation) % TWO_PI
                zz = zen + 0.5 * index_error
            else:
                r = (base - off - 0.5 * collimation + math.pi) % TWO_PI
                zz = TWO_PI - zen + 0.5 * index_error
            r, zz, ss = r + noise[0], zz + noise[1], s + noise[2]
            observations.append((i, t, face, r, zz, ss))
            lines.append(f"obs {name} {t} {face} {r!r} {zz!r} {ss!r}")

T, S = len(targets), len(set_offsets)

# Direction sets: x = reduced directions (T), set offsets (S - 1), collimation.
A, b = [], []
refs = {}
for (i, t, face, r, _, _) in observations:
    f = 0.5
    if face == 1:
        r = r + math.pi if r < math.pi else r - math.pi
        f = -0.5
    if t not in refs:
        refs[t] = (i, r)
    elif refs[t][0] != i and refs[t][1] > r:
        r += TWO_PI
    row = np.zeros(T + S)
    row[i] = 1
    if t >= 1:
        row[T + S - 1 - t] = -1
    row[T + S - 1] = f
    A.append(row)
    b.append(r)
A, b = np.array(A), np.array(b)
x, *_ = np.linalg.lstsq(A, b, rcond=None)
v = A @ x - b
s0 = v @ v / (len(b) - len(x))
Qd = s0 * np.linalg.inv(A.T @ A)
red_dir = x[:T]

# Zenith distances: reduced values and index error.
A, b = [], []
for (i, t, face, _, z, _) in observations:
    row = np.zeros(T + 1)
    row[i] = 1
    if face == 1:
        z, row[T] = TWO_PI - z, -0.5
    else:
        row[T] = 0.5
    A.append(row)
    b.append(z)
A, b = np.array(A), np.array(b)
xz, *_ = np.linalg.lstsq(A, b, rcond=None)
vz = A @ xz - b
Qz = (vz @ vz / (len(b) - len(xz))) * np.linalg.inv(A.T @ A)
red_zen = xz[:T]
red_dist = np.array([np.mean([o[5] for o in observations if o[0] == i]) for i in range(T)])


# Station: unknowns orientation, easting, northing, axis elevation, k.
def wrap(a):
    return (a + math.pi) % TWO_PI - math.pi


def residuals(p):
    o, X, Y, Z, k = p
    out = []
    for i, (name, h, e, n, z) in enumerate(targets):
        dx, dy, dz = e - X, n - Y, z + h - Z
        hh = red_dist[i] * math.sin(red_zen[i])
        vh = var_dist * math.cos(red_zen[i]) ** 2 + var_zen * hh * hh
        out.append(wrap(math.atan2(dx, dy) - red_dir[i] - o) / math.sqrt(var_dir))
        out.append((red_dist[i] - math.sqrt(dx * dx + dy * dy + dz * dz)) / math.sqrt(var_dist))
        out.append((red_dist[i] * math.cos(red_zen[i]) - (dz - k * hh * hh)) / math.sqrt(vh))
    return np.array(out)


p0 = np.array([0.0, station[0] + 3, station[1] - 2, axis[2] + 0.5, 6.8e-8])
sol = least_squares(residuals, p0, x_scale=[1e-3, 1, 1, 1, 1e-8], xtol=1e-15, ftol=1e-15, gtol=1e-15)
J = sol.jac
s0sq = sol.fun @ sol.fun / (len(sol.fun) - len(sol.x))
Q = s0sq * np.linalg.inv(J.T @ J)
o, X, Y, Z, k = sol.x
expect = {
    "collimation": x[T + S - 1],
    "collimation_sd": math.sqrt(Qd[-1, -1]),
    "index": xz[T],
    "index_sd": math.sqrt(Qz[-1, -1]),
    "orientation": wrap(o),
    "orientation_sd": math.sqrt(Q[0, 0]),
    "easting": X,
    "northing": Y,
    "elevation": Z - hi,
    "easting_sd": math.sqrt(Q[1, 1]),
    "northing_sd": math.sqrt(Q[2, 2]),
    "elevation_sd95": 1.96 * math.sqrt(Q[3, 3]),
    "refraction": 1 - 2 * R * k,
    "refraction_sd": 2 * R * math.sqrt(Q[4, 4]),
    "unit_weight_sd": math.sqrt(s0sq),
}
for i, (name, *_rest) in enumerate(targets):
    expect[f"reduced_direction_{name}"] = red_dir[i]
    expect[f"reduced_zenith_{name}"] = red_zen[i]
    expect[f"reduced_distance_{name}"] = red_dist[i]
lines.append(f"station {station[0]!r} {station[1]!r} {station[2]!r} {hi!r}")
lines.append(f"apriori {var_dir!r} {var_zen!r} {var_dist!r}")
for key, value in expect.items():
    lines.append(f"expect {key} {value!r}")
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "station_reference.txt")
with open(path, "w") as f:
    f.write("\n".join(lines) + "\n")

# Second case: one pointing per target (set 0, face one), no a-priori
# variances. The reduced values then carry no variance of their own and are
# weighed with the usual accuracies: 3 seconds of arc for angles, 3 mm for
# lengths. Unknowns: orientation, position and elevation.
sd_angle = 3.0 / 3600.0 * math.pi / 180.0
sd_length = 0.003
single = [o for o in observations if o[1] == 0 and o[2] == 0]


def residuals_single(p):
    o, X, Y, Z = p
    out = []
    for (i, _, _, r, zz, s) in single:
        name, h, e, n, z = targets[i]
        dx, dy, dz = e - X, n - Y, z + h - Z
        hh = s * math.sin(zz)
        vh = sd_length**2 * math.cos(zz) ** 2 + sd_angle**2 * hh * hh
        out.append(wrap(math.atan2(dx, dy) - r - o) / sd_angle)
        out.append((s - math.sqrt(dx * dx + dy * dy + dz * dz)) / sd_length)
        out.append((s * math.cos(zz) - (dz - k_true * 0 - 6.827813530058e-08 * hh * hh)) / math.sqrt(vh))
    return np.array(out)


sol = least_squares(residuals_single, p0[:4], x_scale=[1e-3, 1, 1, 1], xtol=1e-15, ftol=1e-15, gtol=1e-15)
with open(path, "a") as f:
    f.write(f"single orientation {wrap(sol.x[0])!r}\n")
    f.write(f"single easting {sol.x[1]!r}\n")
    f.write(f"single northing {sol.x[2]!r}\n")
    f.write(f"single elevation {sol.x[3] - hi!r}\n")
