#!/usr/bin/python3
"""Qhull's time (scipy.spatial.Delaunay) on the point sets of SurfaceTinBench.cpp,
for the benchmark to report beside its own.

Draws the same points with the same SplitMix64 sequence (the random points,
then the vertices of the breaklines) and writes SurfaceQhullTimes.txt: one
line "<point count> <best of three, seconds>" per set.
"""
import math
import time

import numpy as np
from scipy.spatial import Delaunay

MASK = (1 << 64) - 1


def splitmix(seed):
    state = seed
    while True:
        state = (state + 0x9E3779B97F4A7C15) & MASK
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        z ^= z >> 31
        yield (z >> 11) * 2.0**-53


def site(n, segments):
    rng = splitmix(20261218)
    side = math.sqrt(n) * 3.0
    pts = []
    for _ in range(n):
        x = 500000 + next(rng) * side
        y = 6800000 + next(rng) * side
        next(rng)  # elevation
        pts.append((x, y))
    lines = segments // 50
    for l in range(lines):
        y = 6800000 + side * (l + 0.5) / lines
        for k in range(51):
            pts.append((500000 + side * k / 50.0, y + 0.3 * side / lines * ((k % 2) - 0.5)))
    return np.array(pts)


with open("SurfaceQhullTimes.txt", "w") as out:
    out.write("# points seconds (scipy.spatial.Delaunay, best of three)\n")
    for n, segments in ((100000, 5000), (1000000, 0)):
        xy = site(n, segments)
        best = min(
            (lambda t0: (Delaunay(xy), time.perf_counter() - t0)[1])(time.perf_counter())
            for _ in range(3)
        )
        out.write(f"{len(xy)} {best:.3f}\n")
