#!/usr/bin/env python3
"""Reference geometry for the core library's tests, computed independently with exact rational
arithmetic (fractions) and the math module. Writes geometry-reference.txt:
  python3 make-geometry-reference.py > geometry-reference.txt
Lines:
  seg x1 y1 x2 y2 x3 y3 x4 y4 found x y        (bounded segment intersection, crossing lines only)
  bulge x1 y1 x2 y2 b cx cy r                  (arc through two points with a bulge)
  foot ax ay bx by px py fx fy along offset     (perpendicular foot, signed distance along A->B)
"""
import math
import random
from fractions import Fraction as F

random.seed(20261218)
out = []
for _ in range(60):
    p = [random.randint(-50, 50) for _ in range(8)]
    x1, y1, x2, y2, x3, y3, x4, y4 = map(F, p)
    d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3)
    if d == 0:
        continue
    t = ((x3 - x1) * (y4 - y3) - (y3 - y1) * (x4 - x3)) / d
    u = ((x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1)) / d
    found = 1 if 0 <= t <= 1 and 0 <= u <= 1 else 0
    x = x1 + t * (x2 - x1)
    y = y1 + t * (y2 - y1)
    out.append("seg " + " ".join(str(v) for v in p) + " %d %.12f %.12f" % (found, float(x), float(y)))
for _ in range(40):
    x1, y1, x2, y2 = [random.uniform(-100, 100) for _ in range(4)]
    b = random.choice([-1, 1]) * random.uniform(0.05, 3.0)
    delta = 4 * math.atan(b)  # signed central angle, counter-clockwise for b > 0
    c = math.hypot(x2 - x1, y2 - y1)
    r = c / (2 * math.sin(abs(delta) / 2))
    # The centre lies on the chord's perpendicular bisector; rotating P1 about it by delta gives P2.
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    h = math.sqrt(max(r * r - c * c / 4, 0.0))
    nx, ny = -(y2 - y1) / c, (x2 - x1) / c
    best = None
    for s in (1, -1):
        cx, cy = mx + s * h * nx, my + s * h * ny
        a1 = math.atan2(y1 - cy, x1 - cx)
        rx = cx + r * math.cos(a1 + delta)
        ry = cy + r * math.sin(a1 + delta)
        err = math.hypot(rx - x2, ry - y2)
        if best is None or err < best[0]:
            best = (err, cx, cy)
    out.append("bulge %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f" % (x1, y1, x2, y2, b, best[1], best[2], r))
for _ in range(40):
    ax, ay, bx, by, px, py = [random.randint(-50, 50) for _ in range(6)]
    if (ax, ay) == (bx, by):
        continue
    A, B, P = (F(ax), F(ay)), (F(bx), F(by)), (F(px), F(py))
    dx, dy = B[0] - A[0], B[1] - A[1]
    t = ((P[0] - A[0]) * dx + (P[1] - A[1]) * dy) / (dx * dx + dy * dy)
    fx, fy = A[0] + t * dx, A[1] + t * dy
    along = math.copysign(math.hypot(float(fx - A[0]), float(fy - A[1])), float(t))
    offset = math.hypot(float(P[0] - fx), float(P[1] - fy))
    out.append("foot %d %d %d %d %d %d %.12f %.12f %.12f %.12f" % (ax, ay, bx, by, px, py, float(fx), float(fy), along, offset))
print("\n".join(out))
