#!/usr/bin/python3
"""Reference volumes for the surface tests: the triangles of
delaunay_random.txt against a grid surface over the same ground, measured
pair by pair with GEOS (shapely) polygon intersections and exact prism
integration.

Writes volume_grid.txt: the grid surface ("n" points "x y z", "m" triangles
"a b c"), then one line "above below": the volume where the random surface
lies above the grid surface and where it lies below.
"""
import math

from shapely.geometry import LineString, Polygon
from shapely.ops import split

with open("delaunay_random.txt") as f:
    n = int(f.readline())
    pts = [tuple(float(v) for v in f.readline().split()) for _ in range(n)]
    m = int(f.readline())
    tris = [tuple(int(v) for v in f.readline().split()) for _ in range(m)]

xs = [p[0] for p in pts]
ys = [p[1] for p in pts]
x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
k = 12
grid = []
for j in range(k + 1):
    for i in range(k + 1):
        x = x0 + (x1 - x0) * i / k
        y = y0 + (y1 - y0) * j / k
        grid.append((x, y, 119.0 + 6.0 * math.sin((x - x0) / 17.0) + 2.0 * math.cos((y - y0) / 23.0)))
gtris = []
for j in range(k):
    for i in range(k):
        a = j * (k + 1) + i
        gtris.append((a, a + 1, a + k + 2))
        gtris.append((a, a + k + 2, a + k + 1))


def plane(t, p):
    """Coefficients (a, b, c) of z = a x + b y + c through the triangle."""
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = (p[i] for i in t)
    ux, uy, uz = bx - ax, by - ay, bz - az
    vx, vy, vz = cx - ax, cy - ay, cz - az
    nx, ny, nz = uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx
    return (-nx / nz, -ny / nz, az + (nx * ax + ny * ay) / nz)


first = [(Polygon([pts[i][:2] for i in t]), plane(t, pts)) for t in tris]
second = [(Polygon([grid[i][:2] for i in t]), plane(t, grid)) for t in gtris]
above = below = 0.0
for p1, (a1, b1, c1) in first:
    for p2, (a2, b2, c2) in second:
        if not p1.bounds[0] <= p2.bounds[2] or not p2.bounds[0] <= p1.bounds[2]:
            continue
        if not p1.bounds[1] <= p2.bounds[3] or not p2.bounds[1] <= p1.bounds[3]:
            continue
        common = p1.intersection(p2)
        if common.area <= 0.0:
            continue
        # d = first - second is linear: split the overlap along d = 0 and
        # integrate each side as its area times d at its centroid.
        a, b, c = a1 - a2, b1 - b2, c1 - c2
        pieces = [common]
        if abs(a) + abs(b) > 1e-15:
            minx, miny, maxx, maxy = common.bounds
            r = 10.0 * (maxx - minx + maxy - miny + 1.0)
            cx, cy = (minx + maxx) / 2, (miny + maxy) / 2
            # The foot of the zero line nearest the overlap's centre.
            t = -(a * cx + b * cy + c) / (a * a + b * b)
            fx, fy = cx + t * a, cy + t * b
            dx, dy = -b / math.hypot(a, b), a / math.hypot(a, b)
            cut = LineString([(fx - r * dx, fy - r * dy), (fx + r * dx, fy + r * dy)])
            pieces = list(split(common, cut).geoms)
        for piece in pieces:
            if piece.area <= 0.0:
                continue
            q = piece.centroid
            v = piece.area * (a * q.x + b * q.y + c)
            if v > 0:
                above += v
            else:
                below -= v

with open("volume_grid.txt", "w") as out:
    out.write(f"{len(grid)}\n")
    for x, y, z in grid:
        out.write(f"{x:.17g} {y:.17g} {z:.17g}\n")
    out.write(f"{len(gtris)}\n")
    for t in gtris:
        out.write(f"{t[0]} {t[1]} {t[2]}\n")
    out.write(f"{above:.17g} {below:.17g}\n")
