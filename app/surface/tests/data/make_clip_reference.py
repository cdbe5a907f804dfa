#!/usr/bin/python3
"""Reference clipping for the boundary tests, made with GEOS (shapely):
random open polylines cut by a star-shaped closed polygon.

Writes clip_random.txt: the polygon ("n" then "x y" lines, closed), then
the number of polylines and for each: its vertex count, its "x y" lines and
one line "inside outside", the lengths of its parts inside and outside the
polygon.
"""
import math
import random

from shapely.geometry import LineString, Polygon

rng = random.Random(20261218)
ring = []
for k in range(12):
    a = 2 * math.pi * k / 12
    r = 40.0 if k % 2 == 0 else 22.0
    ring.append((50 + r * math.cos(a) + rng.uniform(-2, 2), 50 + r * math.sin(a) + rng.uniform(-2, 2)))
ring.append(ring[0])
polygon = Polygon(ring)

lines = []
for _ in range(25):
    pts = [(rng.uniform(0, 100), rng.uniform(0, 100)) for _ in range(rng.randint(2, 6))]
    line = LineString(pts)
    lines.append((pts, line.intersection(polygon).length, line.difference(polygon).length))

with open("clip_random.txt", "w") as out:
    out.write(f"{len(ring)}\n")
    for x, y in ring:
        out.write(f"{x:.17g} {y:.17g}\n")
    out.write(f"{len(lines)}\n")
    for pts, inside, outside in lines:
        out.write(f"{len(pts)}\n")
        for x, y in pts:
            out.write(f"{x:.17g} {y:.17g}\n")
        out.write(f"{inside:.17g} {outside:.17g}\n")
