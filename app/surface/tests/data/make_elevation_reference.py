#!/usr/bin/python3
"""Reference elevations for the surface tests, made with matplotlib's
LinearTriInterpolator on the triangles of delaunay_random.txt.

Writes elevation_random.txt: a line with the sample count, then one line per
sample ("x y z"); z is "nan" for a position outside the triangles.
"""
import numpy as np
from matplotlib.tri import LinearTriInterpolator, Triangulation

with open("delaunay_random.txt") as f:
    n = int(f.readline())
    pts = np.array([[float(v) for v in f.readline().split()] for _ in range(n)])
    m = int(f.readline())
    tris = np.array([[int(v) for v in f.readline().split()] for _ in range(m)])

tri = Triangulation(pts[:, 0], pts[:, 1], tris)
interp = LinearTriInterpolator(tri, pts[:, 2])
rng = np.random.default_rng(20261219)
k = 300
# Sample a little beyond the points' extent so that some fall outside.
lo = pts[:, :2].min(axis=0) - 10.0
hi = pts[:, :2].max(axis=0) + 10.0
xy = rng.uniform(0.0, 1.0, size=(k, 2)) * (hi - lo) + lo
z = interp(xy[:, 0], xy[:, 1])
with open("elevation_random.txt", "w") as out:
    out.write(f"{k}\n")
    for (x, y), h in zip(xy, np.ma.filled(z, np.nan)):
        out.write(f"{x:.17g} {y:.17g} {h:.17g}\n")
