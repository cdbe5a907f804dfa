#!/usr/bin/python3
# Writes data/sample-road/sample.cl: a tangent, a spiral-curve-spiral group turning right
# (clothoids of 80 m into a 300 m curve, 40 degrees of deflection) and a tangent, every point
# computed from the Fresnel integrals (scipy.special.fresnel). Run from app/roads/tests.
import numpy as np
from scipy.special import fresnel

R, Ls, Delta = 300.0, 80.0, -np.radians(40.0)  # negative: turning right
az0 = np.radians(60.0)  # direction of the first tangent, counter-clockwise from east
th = Ls / (2 * R)
A = np.sqrt(R * Ls)
turn = np.sign(Delta)


def clothoid(l):
    s, c = fresnel(l / (A * np.sqrt(np.pi)))
    return A * np.sqrt(np.pi) * c, A * np.sqrt(np.pi) * s


def rot(a, x, y):
    return np.array([x * np.cos(a) - y * np.sin(a), x * np.sin(a) + y * np.cos(a)])


def packed(rad):
    d = np.degrees(abs(rad))
    D = int(d)
    m = (d - D) * 60
    M = int(m)
    s = (m - M) * 60
    return ("-" if rad < 0 else "") + "%d.%02d%s" % (D, M, ("%09.6f" % s).replace(".", ""))


P1 = np.array([1000.0, 5000.0])
TS = P1 + 300.0 * np.array([np.cos(az0), np.sin(az0)])
X, Y = clothoid(Ls)
SC = TS + rot(az0, X, turn * Y)
azSC = az0 + turn * th
C = SC + R * np.array([np.cos(azSC + turn * np.pi / 2), np.sin(azSC + turn * np.pi / 2)])
dc = Delta - 2 * turn * th
CS = C + rot(dc, *(SC - C))
az2 = az0 + Delta
ST = CS - rot(az2 + np.pi, X, -turn * Y)
ref = TS + R * np.array([np.cos(az0 + turn * np.pi / 2), np.sin(az0 + turn * np.pi / 2)])
s_ts = 300.0
s_sc = s_ts + Ls
s_cs = s_sc + R * abs(dc)
s_st = s_cs + Ls
P2 = ST + 400.0 * np.array([np.cos(az2), np.sin(az2)])
lines = [
    "1,0.0,L,%.10f,%.10f" % (P1[1], P1[0]),
    "2,%.8f,TS,%.10f,%.10f" % (s_ts, TS[1], TS[0]),
    "3,%s,R,%.10f,%.10f" % (packed(turn * th), ref[1], ref[0]),
    "4,%.8f,SC,%.10f,%.10f" % (s_sc, SC[1], SC[0]),
    "5,%s,R,%.10f,%.10f" % (packed(dc), C[1], C[0]),
    "6,%.8f,CS,%.10f,%.10f" % (s_cs, CS[1], CS[0]),
    "7,%.8f,ST,%.10f,%.10f,%s" % (s_st, ST[1], ST[0], packed(turn * th)),
    "8,%.8f,L,%.10f,%.10f" % (s_st + 400.0, P2[1], P2[0]),
    "0,0,L,0,0",
]
open("data/sample-road/sample.cl", "w", newline="").write("\r\n".join(lines) + "\r\n")
print("TS %.3f SC %.3f CS %.3f ST %.3f end %.3f" % (s_ts, s_sc, s_cs, s_st, s_st + 400.0))
