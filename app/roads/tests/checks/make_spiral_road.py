#!/usr/bin/python3
# Writes data/spiral-road.cl: a tangent, a symmetrical spiral-curve-spiral group (clothoids of
# 100 m into a 500 m curve, 30 degrees of deflection) and a tangent, with every point computed
# from the Fresnel integrals (scipy.special.fresnel), independently of the engine's power series.
# Prints the reference values the tests hold.
import numpy as np
from scipy.special import fresnel

R, Ls, Delta = 500.0, 100.0, np.radians(30.0)
th = Ls / (2 * R)
A = np.sqrt(R * Ls)


def clothoid(l):
    s, c = fresnel(l / (A * np.sqrt(np.pi)))
    return A * np.sqrt(np.pi) * c, A * np.sqrt(np.pi) * s


def rot(a, x, y):
    return x * np.cos(a) - y * np.sin(a), x * np.sin(a) + y * np.cos(a)


def packed(rad):
    d = np.degrees(abs(rad))
    D = int(d)
    m = (d - D) * 60
    M = int(m)
    s = (m - M) * 60
    return ("-" if rad < 0 else "") + "%d.%02d%s" % (D, M, ("%09.6f" % s).replace(".", ""))


TS = np.array([0.0, 0.0])
sts = 1000.0
X, Y = clothoid(Ls)
SC = TS + np.array([X, Y])
C = SC + R * np.array([-np.sin(th), np.cos(th)])
dc = Delta - 2 * th
CS = C + np.array(rot(dc, *(SC - C)))
ex, ey = rot(Delta + np.pi, X, -Y)
ST = CS - np.array([ex, ey])
ssc, scs = sts + Ls, sts + Ls + R * dc
sst = scs + Ls
B = ST + 200 * np.array([np.cos(Delta), np.sin(Delta)])
ref = TS + R * np.array([0.0, 1.0])
lines = [
    "P1,800.0,L,%.10f,%.10f" % (0.0, -200.0),
    "TS1,%.8f,TS,%.10f,%.10f" % (sts, TS[1], TS[0]),
    "TR1,%s,R,%.10f,%.10f" % (packed(th), ref[1], ref[0]),
    "SC1,%.8f,SC,%.10f,%.10f" % (ssc, SC[1], SC[0]),
    "CC1,%s,R,%.10f,%.10f" % (packed(dc), C[1], C[0]),
    "CS1,%.8f,CS,%.10f,%.10f" % (scs, CS[1], CS[0]),
    "ST1,%.8f,ST,%.10f,%.10f,%s" % (sst, ST[1], ST[0], packed(th)),
    "P2,%.8f,L,%.10f,%.10f" % (sst + 200, B[1], B[0]),
    "EQ,   1500.000000000000,   1600.000000000000",
    "0,0,L,0,0",
]
open("data/spiral-road.cl", "w", newline="").write("\r\n".join(lines) + "\r\n")
print("SC %.10f %.10f  CS %.10f %.10f  ST %.10f %.10f  centre %.10f %.10f" % (*SC, *CS, *ST, *C))
print("spiral at 50: %.10f %.10f" % clothoid(50.0))
print("stations SC %.8f CS %.8f ST %.8f" % (ssc, scs, sst))
