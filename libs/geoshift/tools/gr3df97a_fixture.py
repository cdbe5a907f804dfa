#!/usr/bin/env python3
"""A small gr3df97a fixture (NTF to RGF93 geocentric translations) cut from
what Debian's proj-data ships, and its PROJ reference values.

The translations of the fixture's nodes come from PROJ's own NTF to RGF93
shift grid: at each node (RGF93 latitude and longitude, height 0 on GRS80)
the NTF position is
  cct -I -d 12 +proj=hgridshift +grids=ntf_r93.gsb
and the translation is the RGF93 geocentric position minus the NTF one
(Clarke 1880 IGN, height 0), both from
  cct -d 6 +proj=cart +ellps=<GRS80|clrk80ign>
rounded to whole millimetres as the format holds them.

Writes libs/geoshift/tests/data/grids/gr3df97a/gr3df97a.bin: 119-byte header
(format bytes 1 and 100, limits in radians, node counts), records of three
little-endian int32 millimetres, row 0 the northern row, one pad byte.

Then prints the reference rows: RGF93 (longitude, latitude) -> NTF by
  cct -I -d 10 +proj=hgridshift +grids=ntf_r93.gsb

Usage: python3 libs/geoshift/tools/gr3df97a_fixture.py   (from the repository root)
"""
import math
import os
import struct
import subprocess

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "grids", "gr3df97a", "gr3df97a.bin")
SOUTH, NORTH, WEST, EAST, STEP = 48.5, 49.1, 2.0, 2.7, 0.1
POINTS = [(2.35, 48.85), (2.123, 48.61), (2.55, 49.02), (2.2, 48.7)]


def cct(args, rows):
    text = "\n".join(" ".join("%.12f" % v for v in r) for r in rows) + "\n"
    out = subprocess.run(["cct"] + args, input=text, capture_output=True, text=True, check=True).stdout
    return [[float(v) for v in line.split()[:3]] for line in out.strip().splitlines()]


def main():
    lats = [round(NORTH - i * STEP, 10) for i in range(int(round((NORTH - SOUTH) / STEP)) + 1)]
    lons = [round(WEST + j * STEP, 10) for j in range(int(round((EAST - WEST) / STEP)) + 1)]
    nodes = [(lon, lat, 0.0) for lat in lats for lon in lons]
    ntf = cct(["-I", "-d", "12", "+proj=hgridshift", "+grids=ntf_r93.gsb"], nodes)
    rgf_xyz = cct(["-d", "6", "+proj=cart", "+ellps=GRS80"], nodes)
    ntf_xyz = cct(["-d", "6", "+proj=cart", "+ellps=clrk80ign"], [(p[0], p[1], 0.0) for p in ntf])
    header = bytearray(119)
    header[0] = 1
    header[1] = 100
    r = math.radians
    struct.pack_into("<ddH", header, 79, r(SOUTH), r(NORTH), len(lats))
    struct.pack_into("<ddH", header, 97, r(WEST), r(EAST), len(lons))
    body = bytearray()
    for a, b in zip(rgf_xyz, ntf_xyz):
        body += struct.pack("<3i", *[int(round((a[k] - b[k]) * 1000.0)) for k in range(3)])
    with open(OUT, "wb") as f:
        f.write(header + body + b"\0")
    ref = cct(["-I", "-d", "10", "+proj=hgridshift", "+grids=ntf_r93.gsb"], [(p[0], p[1], 0.0) for p in POINTS])
    for p, q in zip(POINTS, ref):
        print("    {%.6f, %.6f, %.10f, %.10f}," % (p[1], p[0], q[1], q[0]))


main()
