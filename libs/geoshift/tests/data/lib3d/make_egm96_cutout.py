#!/usr/bin/env python3
"""Cuts a small region out of the EGM96 15' geoid grid (the GTX file of Debian's
proj-data) and writes it as a text grid file (.grd) for the grid reader tests.

    python3 make_egm96_cutout.py /usr/share/proj/egm96_15.gtx egm96_cutout.grd

GTX layout: big-endian header (south latitude, west longitude, latitude step,
longitude step as doubles; rows, columns as 32-bit integers), then the rows
from south to north as big-endian 32-bit floats, west to east.
"""
import struct
import sys

SOUTH, NORTH, WEST, EAST = 45.0, 47.0, 5.0, 8.0

data = open(sys.argv[1], "rb").read()
lat0, lon0, dlat, dlon, rows, cols = struct.unpack(">ddddii", data[:40])
r0, r1 = round((SOUTH - lat0) / dlat), round((NORTH - lat0) / dlat)
c0, c1 = round((WEST - lon0) / dlon), round((EAST - lon0) / dlon)

with open(sys.argv[2], "w", newline="\n") as out:
    for v in (SOUTH, WEST, NORTH, EAST):
        out.write("%.3f\n" % v)
    out.write("%d\n%d\n" % (c1 - c0, r1 - r0))
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            (h,) = struct.unpack_from(">f", data, 40 + 4 * (r * cols + c))
            out.write("%.3f\n" % h)
