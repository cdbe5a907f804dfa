#!/usr/bin/python3
"""Reference values for the Tiltwise tests.

pole_tip_reference.txt: random pole poses built with scipy's Rotation; for
each the sensor's pitch and roll (inclinations of its x and y axes), the
heading of its x axis and the pole-tip offset of a 2 m pole in x (north),
y (east), h (up).

helmert_reference.txt: random points converted by PROJ's cct with a 2D
Helmert transformation (+x +y +theta in arc-seconds, +s the scale).

    /usr/bin/python3 make_tiltwise_reference.py
"""
import math
import os
import subprocess

import numpy as np
from scipy.spatial.transform import Rotation

here = os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(30)

# World frame north, east, down (right-handed); the pole points up along the
# sensor's z axis; the sensor's y axis lies 90 degrees anticlockwise of x.
lines = ["# pitch roll heading  x y h  (degrees, metres; pole length 2)"]
for _ in range(40):
    heading = rng.uniform(0, 360)
    tilt = rng.uniform(1, 35)
    lean = rng.uniform(0, 360)
    # Sensor to world: turn about down by the heading, then tip the pole by
    # 'tilt' toward a random direction.
    level = Rotation.from_euler("z", heading, degrees=True) * Rotation.from_euler("x", 180, degrees=True)
    axis = np.array([math.cos(math.radians(lean)), math.sin(math.radians(lean)), 0.0])
    R = Rotation.from_rotvec(math.radians(tilt) * axis) * level
    m = R.as_matrix()
    xs, ys, zs = m[:, 0], m[:, 1], m[:, 2]
    up = np.array([0.0, 0.0, -1.0])
    pitch = math.degrees(math.asin(np.dot(xs, up)))
    roll = math.degrees(math.asin(np.dot(ys, up)))
    hx = xs - np.dot(xs, up) * up
    psi = math.degrees(math.atan2(hx[1], hx[0])) % 360
    if abs(pitch) < 0.5 or abs(roll) < 0.5 or abs(pitch) > 60 or abs(roll) > 60:
        continue
    tip = -2.0 * zs
    lines.append(f"{pitch!r} {roll!r} {psi!r} {tip[0]!r} {tip[1]!r} {-tip[2]!r}")
with open(os.path.join(here, "pole_tip_reference.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")

# 2D Helmert through PROJ: theta in arc-seconds (negative turns anticlockwise
# from x toward y); with +theta, +s is the scale factor itself.
params = {"x": 512.25, "y": -83.5, "theta": -123456.0, "s": 1.0025}
pts = rng.uniform(-1000, 1000, (8, 2))
inp = "".join(f"{x!r} {y!r} 0 0\n" for x, y in pts)
cmd = ["cct", "-d", "9", "+proj=helmert"] + [f"+{k}={v}" for k, v in params.items()]
out = subprocess.run(cmd, input=inp, capture_output=True, text=True, check=True).stdout.split("\n")
lines = [f"# {' '.join(cmd)}", f"params {params['x']} {params['y']} {params['theta']} {params['s']}"]
for (x, y), row in zip(pts, out):
    tx, ty = row.split()[:2]
    lines.append(f"pair {x!r} {y!r} {tx} {ty}")
with open(os.path.join(here, "helmert_reference.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
