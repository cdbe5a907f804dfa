#!/usr/bin/python3
# Station and offset of random points on a straight-segment polyline, projected with shapely
# (GEOS), as an independent reference for the engine's search. Points are kept only where the
# nearest point is unique and interior, so the reference is unambiguous. Prints C++ table rows.
import random
from shapely.geometry import LineString, Point

verts = [(0, 0), (120, 30), (200, -40), (330, -20), (400, 90), (520, 100)]
line = LineString(verts)
random.seed(7)
rows = 0
while rows < 12:
    p = Point(random.uniform(-20, 540), random.uniform(-80, 150))
    d = line.project(p)
    if d < 1 or d > line.length - 1:
        continue
    foot = line.interpolate(d)
    dist = p.distance(foot)
    # side from the segment that holds the foot
    acc = 0.0
    for (x1, y1), (x2, y2) in zip(verts, verts[1:]):
        seg = ((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5
        if d <= acc + seg:
            cross = (x2 - x1) * (p.y - y1) - (y2 - y1) * (p.x - x1)
            break
        acc += seg
    # skip near-ties between two segments, where "nearest" is not unique
    others = sorted(LineString([a, b]).distance(p) for a, b in zip(verts, verts[1:]))
    if others[1] - others[0] < 0.5:
        continue
    print("    {%.6f, %.6f, %.6f, %.6f}," % (p.x, p.y, d, dist if cross > 0 else -dist))
    rows += 1
