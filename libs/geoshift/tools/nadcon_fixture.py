#!/usr/bin/env python3
"""A tiny NADCON grid pair "conus.las" / "conus.los" with known values, for
the NAD27/NAD83 datum step tests (no NADCON grid is shipped here).

Layout (NADCON binary grid): records of 4 (nc + 1) bytes; record 0 the
header (56-byte identification, 8-byte program name, nc, nr, nz as int32,
then xmin, dx, ymin, dy, angle as float32, degrees, east positive); record
r (1..nr) a 4-byte word and the nc shifts (arc-seconds, float32) of grid row
r, the southernmost first.

The grid spans longitude -100 .. -94 (25 columns of 0.25 degree) and
latitude 35 .. 36 (5 rows of 0.25 degree). The shifts are linear in the node
numbers, so bilinear interpolation gives them exactly anywhere:
  latitude shift  = 0.5 + 0.04 * column   (column 0 at longitude -100)
  longitude shift = -1.0 + 0.2 * row      (row 0 at latitude 35)

Usage: python3 libs/geoshift/tools/nadcon_fixture.py   (from the repository root)
"""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "grids", "nadcon")
NC, NR = 25, 5
XMIN, DX, YMIN, DY = -100.0, 0.25, 35.0, 0.25


def write(name, value):
    record = 4 * (NC + 1)
    header = bytearray(record)
    header[0:56] = b"Zyvant test NADCON grid".ljust(56)
    header[56:64] = b"NADGRD  "
    struct.pack_into("<3i5f", header, 64, NC, NR, 1, XMIN, DX, YMIN, DY, 0.0)
    body = bytearray(header)
    for r in range(NR):
        body += struct.pack("<i", 0) + struct.pack("<%df" % NC, *[value(r, c) for c in range(NC)])
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(body)


write("conus.las", lambda r, c: 0.5 + 0.04 * c)
write("conus.los", lambda r, c: -1.0 + 0.2 * r)
