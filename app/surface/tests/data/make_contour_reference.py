#!/usr/bin/python3
"""Reference contours for the surface tests, made with matplotlib's
tricontour on the triangles of delaunay_random.txt.

Writes contour_random.txt: a line with the level count, then one line per
level ("level total_length") with the plan length of all its contour lines.
"""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
from matplotlib.tri import Triangulation

with open("delaunay_random.txt") as f:
    n = int(f.readline())
    pts = np.array([[float(v) for v in f.readline().split()] for _ in range(n)])
    m = int(f.readline())
    tris = np.array([[int(v) for v in f.readline().split()] for _ in range(m)])

tri = Triangulation(pts[:, 0] - 512000.0, pts[:, 1] - 6843000.0, tris)
levels = [100.0 + 2.5 * k for k in range(1, 16)]
cs = plt.tricontour(tri, pts[:, 2], levels=levels)
with open("contour_random.txt", "w") as out:
    out.write(f"{len(levels)}\n")
    for level, segs in zip(levels, cs.allsegs):
        length = sum(float(np.hypot(*np.diff(s, axis=0).T).sum()) for s in segs)
        out.write(f"{level:.17g} {length:.17g}\n")
