#!/usr/bin/python3
"""Reference solutions of the four- and seven-parameter 3D transformations.

An independent Gauss-Helmert least-squares fit in numpy (numerical Jacobians,
iterated until the corrections vanish) on fixed, noisy point pairs. The
printed point array and results are pasted into LegacyXform3DTest.cpp.

    /usr/bin/python3 libs/geoshift/tools/xform3d_reference.py
"""
import numpy as np


def rot(rx, ry, rz):
    c1, s1, c2, s2, c3, s3 = np.cos(rx), np.sin(rx), np.cos(ry), np.sin(ry), np.cos(rz), np.sin(rz)
    r1 = np.array([[1, 0, 0], [0, c1, s1], [0, -s1, c1]])
    r2 = np.array([[c2, 0, -s2], [0, 1, 0], [s2, 0, c2]])
    r3 = np.array([[c3, s3, 0], [-s3, c3, 0], [0, 0, 1]])
    return r1 @ r2 @ r3


def model7(x, src):
    s, rx, ry, rz, tx, ty, tz = x
    return s * rot(rx, ry, rz) @ src + np.array([tx, ty, tz])


def model4(x, src):
    s, tx, ty, tz = x
    return s * src + np.array([tx, ty, tz])


def gauss_helmert(model, x, src, tgt, sd_src, sd_tgt):
    n = len(src)
    u = len(x)
    q = np.diag(np.concatenate([np.concatenate([a ** 2, b ** 2]) for a, b in zip(sd_src, sd_tgt)]))
    for _ in range(50):
        a_mat = np.zeros((3 * n, u))
        b_mat = np.zeros((3 * n, 6 * n))
        w = np.zeros(3 * n)
        h = 1e-7
        for i in range(n):
            f0 = model(x, src[i]) - tgt[i]
            w[3 * i:3 * i + 3] = f0
            for j in range(u):
                dx = np.zeros(u)
                dx[j] = h * max(1.0, abs(x[j]))
                a_mat[3 * i:3 * i + 3, j] = (model(x + dx, src[i]) - model(x - dx, src[i])) / (2 * dx[j])
            for k in range(3):
                dl = np.zeros(3)
                dl[k] = 1.0
                b_mat[3 * i:3 * i + 3, 6 * i + k] = model(x, src[i] + dl) - model(x, src[i])
            b_mat[3 * i:3 * i + 3, 6 * i + 3:6 * i + 6] = -np.eye(3)
        m = b_mat @ q @ b_mat.T
        mi = np.linalg.inv(m)
        n_mat = a_mat.T @ mi @ a_mat
        d = -np.linalg.solve(n_mat, a_mat.T @ mi @ w)
        x = x + d
        if np.max(np.abs(d)) < 1e-13:
            break
    r = np.concatenate([model(x, src[i]) - tgt[i] for i in range(n)])
    omega = r @ np.linalg.inv(m) @ r
    return x, omega / (3 * n - u), 3 * np.linalg.norm(r) / n


def fmt(v):
    return repr(float(v))


rng = np.random.default_rng(20261217)
src = np.array([[1000.0, 2000.0, 100.0], [3000.0, 2500.0, 150.0], [2500.0, 500.0, 80.0],
                [400.0, 900.0, 300.0], [1800.0, 1500.0, 1200.0], [2900.0, 100.0, 900.0]])
sd_src = np.full((6, 3), 0.01)
sd_tgt = np.full((6, 3), 0.02)
sd_tgt[:, 2] = 0.03

truth7 = np.array([1.00002, -0.0001, 0.0002, -0.0003, 10.0, -20.0, 30.0])
tgt7 = np.array([model7(truth7, p) for p in src]) + rng.normal(0, 0.02, (6, 3))
x7, vf7, rm7 = gauss_helmert(model7, np.array([1.0, 0, 0, 0, 0, 0, 0]), src, tgt7, sd_src, sd_tgt)

truth4 = np.array([1.5, 100.0, 200.0, 300.0])
tgt4 = np.array([model4(truth4, p) for p in src]) + rng.normal(0, 0.02, (6, 3))
x4, vf4, rm4 = gauss_helmert(model4, np.array([1.0, 0, 0, 0]), src, tgt4, sd_src, sd_tgt)

for name, tgt in (("seven", tgt7), ("four", tgt4)):
    print(f"// {name}-parameter point records")
    for i in range(6):
        vals = []
        for k in range(3):
            vals += [fmt(src[i, k]), fmt(sd_src[i, k])]
        for k in range(3):
            vals += [fmt(tgt[i, k]), fmt(sd_tgt[i, k])]
        print("{" + ", ".join(vals) + "},")
print("// seven: s rx ry rz tx ty tz varianceFactor residualMeasure")
print(", ".join(fmt(v) for v in list(x7) + [vf7, rm7]))
print("// four: s tx ty tz varianceFactor residualMeasure")
print(", ".join(fmt(v) for v in list(x4) + [vf4, rm4]))
