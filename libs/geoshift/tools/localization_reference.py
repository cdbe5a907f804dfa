#!/usr/bin/python3
"""Reference solutions of the horizontal localization fits.

An independent least-squares fit in numpy on fixed, noisy point pairs:
  - the similarity (four-parameter 2D Helmert) X = a x - b y + tx,
    Y = b x + a y + ty, solved as one linear system with numpy.linalg.lstsq;
  - the rigid fit without scale (rotation and translation), solved exactly
    with the SVD (orthogonal Procrustes) of the centred coordinates.
The printed pairs and results are pasted into LocalizationFitTest.cpp.

    /usr/bin/python3 libs/geoshift/tools/localization_reference.py
"""
import numpy as np

# Raw grid coordinates (easting, northing) of a small site.
RAW = np.array([
    [512034.218, 4183902.771],
    [512410.905, 4183877.342],
    [512388.114, 4184311.060],
    [511990.437, 4184290.518],
    [512201.662, 4184101.209],
])
# Local coordinates: the raw ones turned and scaled about the site's centre
# and moved to a site origin, plus
# fixed centimetre-level disagreements, as a real survey has.
THETA = np.radians(31.25)
K = 1.000184
CENTRE = np.array([512200.0, 4184100.0])
SITE = np.array([5000.0, 10000.0])
NOISE = np.array([
    [0.012, -0.008],
    [-0.015, 0.004],
    [0.006, 0.019],
    [-0.003, -0.011],
    [0.009, -0.006],
])


def local_points():
    c, s = np.cos(THETA), np.sin(THETA)
    rot = np.array([[c, -s], [s, c]])
    return (K * (rot @ (RAW - CENTRE).T)).T + SITE + NOISE


def similarity(raw, loc):
    # Solved in coordinates reduced by a fixed origin, which keeps the
    # normal equations well conditioned at UTM magnitudes.
    x0, y0 = CENTRE
    rows = []
    rhs = []
    for (x, y), (X, Y) in zip(raw - CENTRE, loc):
        rows.append([x, -y, 1.0, 0.0])
        rhs.append(X)
        rows.append([y, x, 0.0, 1.0])
        rhs.append(Y)
    (a, b, tx, ty), *_ = np.linalg.lstsq(np.array(rows), np.array(rhs), rcond=None)
    return a, b, tx - a * x0 + b * y0, ty - b * x0 - a * y0


def rigid(raw, loc):
    mr = raw.mean(axis=0)
    ml = loc.mean(axis=0)
    h = (raw - mr).T @ (loc - ml)
    u, _, vt = np.linalg.svd(h)
    r = vt.T @ u.T
    if np.linalg.det(r) < 0:
        vt[1] *= -1
        r = vt.T @ u.T
    theta = np.arctan2(r[1, 0], r[0, 0])
    t = ml - r @ mr
    return theta, t[0], t[1]


def main():
    loc = np.round(local_points(), 6)
    print("pairs (raw x, raw y, local x, local y):")
    for (x, y), (X, Y) in zip(RAW, loc):
        print("    {%.3f, %.3f, %.6f, %.6f}," % (x, y, X, Y))
    a, b, tx, ty = similarity(RAW, loc)
    print("similarity: a = %.15g, b = %.15g, tx = %.10f, ty = %.10f" % (a, b, tx, ty))
    theta, rtx, rty = rigid(RAW, loc)
    print("rigid: theta = %.15g, tx = %.10f, ty = %.10f" % (theta, rtx, rty))
    # A point inside the site through both solutions, to compare positions.
    p = np.array([512200.0, 4184100.0])
    print("similarity of p: %.6f %.6f" % (a * p[0] - b * p[1] + tx, b * p[0] + a * p[1] + ty))
    c, s = np.cos(theta), np.sin(theta)
    print("rigid of p: %.6f %.6f" % (c * p[0] - s * p[1] + rtx, s * p[0] + c * p[1] + rty))


if __name__ == "__main__":
    main()
