#!/usr/bin/python3
"""Reference Delaunay triangulations for the surface tests, made with Qhull
through scipy.spatial.Delaunay.

Writes delaunay_random.txt: a line with the point count, one line per point
("x y z"), a line with the triangle count, one line per triangle (three 0-based
point indices, sorted). The points are in general position (random doubles),
so the Delaunay triangulation is unique.
"""
import numpy as np
from scipy.spatial import Delaunay

rng = np.random.default_rng(20261218)
n = 400
xy = rng.uniform(0.0, 1.0, size=(n, 2)) * [250.0, 180.0] + [512000.0, 6843000.0]
z = rng.uniform(100.0, 140.0, size=n)
tri = Delaunay(xy)
simplices = sorted(tuple(sorted(int(i) for i in s)) for s in tri.simplices)
with open("delaunay_random.txt", "w") as out:
    out.write(f"{n}\n")
    for (x, y), h in zip(xy, z):
        out.write(f"{x:.17g} {y:.17g} {h:.17g}\n")
    out.write(f"{len(simplices)}\n")
    for s in simplices:
        out.write(f"{s[0]} {s[1]} {s[2]}\n")
