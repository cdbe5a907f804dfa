#!/usr/bin/env python3
"""Small grid fixtures for the grid-file tests, cut from the grids that
Debian's proj-data ships, and their reference values from PROJ's cct.

Writes into libs/geoshift/tests/data/grids/:
- <name>_dlat.grd and <name>_dlon.grd: a 6 x 6 node window of an NTv2 shift
  grid (BETA2007, ntf_r93, nzgd2kgrid0005) as binary grids (precision form):
  x longitude and y latitude in degrees, east positive; values the latitude
  and longitude shifts in arc-seconds, east positive;
- ntf_r93_dlat.txt and ntf_r93_dlon.txt: the same window of ntf_r93 as text
  grids;
- egm96_<name>.grd: windows of the EGM96 15' geoid (egm96_15.gtx), values in
  metres, one of them across the prime meridian.

Then prints the C++ rows of reference values: for each test point the
outputs of
  cct -d 10 +proj=hgridshift +grids=<grid>.gsb      (longitude latitude)
  cct -d 10 +proj=vgridshift +grids=egm96_15.gtx     (height 0 -> -N)

Usage: python3 libs/geoshift/tools/grid_fixtures.py   (from the repository root)
"""
import os
import struct
import subprocess

PROJ = "/usr/share/proj"
OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "grids")
NO_DATA = -98765432.1


def write_binary_grid(path, x0, y0, dx, dy, values, comment):
    """values[row][col], row 0 the southern row, col 0 the western column."""
    rows = len(values)
    cols = len(values[0])
    header = bytearray(168)
    header[0:4] = b"VQGR"
    ident = b"#Korvane binary grid $Revision: 20972 $\n"
    header[4:4 + len(ident)] = ident
    struct.pack_into("<4d", header, 84, x0, y0, dx, dy)
    struct.pack_into("<3i", header, 116, cols - 1, rows - 1, 168)
    struct.pack_into("<h", header, 132, 12)
    struct.pack_into("<i", header, 134, 168 + rows * cols * 12)
    struct.pack_into("<h", header, 142, 528)
    body = bytearray()
    for row in values:
        for v in row:
            body += struct.pack("<d", v) + b"\0\0\0\0"
    note = comment.encode("ascii")[:527]
    body += note + b"\0" * (528 - len(note))
    with open(path, "wb") as f:
        f.write(bytes(header) + bytes(body))


def write_text_grid(path, x0, y0, dx, dy, values):
    rows = len(values)
    cols = len(values[0])
    lines = ["%.10f" % y0, "%.10f" % x0, "%.10f" % (y0 + (rows - 1) * dy), "%.10f" % (x0 + (cols - 1) * dx),
             str(cols - 1), str(rows - 1)]
    for row in values:
        lines += ["%.6f" % v for v in row]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def read_ntv2(name):
    b = open(os.path.join(PROJ, name), "rb").read()
    off = 176  # one sub-grid in each of these files

    def value(i):
        return b[off + i * 16 + 8:off + i * 16 + 16]

    s_lat, n_lat, e_long, w_long, lat_inc, long_inc = (struct.unpack("<d", value(i))[0] for i in range(4, 10))
    count = struct.unpack("<i", value(10)[:4])[0]
    cols = int(round((w_long - e_long) / long_inc)) + 1
    rows = int(round((n_lat - s_lat) / lat_inc)) + 1
    assert rows * cols == count
    data = b[off + 176:off + 176 + count * 16]

    def node(row, col_west):  # col_west counts westwards from the eastern edge
        r = struct.unpack_from("<4f", data, (row * cols + col_west) * 16)
        return r[0], r[1]

    return dict(s_lat=s_lat, e_long=e_long, lat_inc=lat_inc, long_inc=long_inc, rows=rows, cols=cols, node=node)


def ntv2_window(name, lat, lon, size=6):
    g = read_ntv2(name)
    # Node (row, col) of our window: latitude rows from the south, columns
    # from the west; NTv2 counts its columns from the east, positive west.
    lon_w = -lon * 3600.0
    row0 = int((lat * 3600.0 - g["s_lat"]) // g["lat_inc"]) - size // 2 + 1
    colw0 = int((lon_w - g["e_long"]) // g["long_inc"]) + size // 2  # the westernmost column of the window
    dlat, dlon = [], []
    for r in range(size):
        lat_row, lon_row = [], []
        for c in range(size):
            la, lo = g["node"](row0 + r, colw0 - c)
            lat_row.append(la)
            lon_row.append(-lo)
        dlat.append(lat_row)
        dlon.append(lon_row)
    y0 = (g["s_lat"] + row0 * g["lat_inc"]) / 3600.0
    x0 = -(g["e_long"] + colw0 * g["long_inc"]) / 3600.0
    return x0, y0, g["long_inc"] / 3600.0, g["lat_inc"] / 3600.0, dlat, dlon


def gtx_window(lat, lon, size=6):
    b = open(os.path.join(PROJ, "egm96_15.gtx"), "rb").read()
    lat0, lon0, dlat, dlon, rows, cols = struct.unpack(">4d2i", b[:40])
    row0 = int((lat - lat0) // dlat) - size // 2 + 1
    col0 = int((lon - lon0) // dlon) - size // 2 + 1
    values = []
    for r in range(size):
        row = []
        for c in range(size):
            col = (col0 + c) % cols
            row.append(struct.unpack_from(">f", b, 40 + ((row0 + r) * cols + col) * 4)[0])
        values.append(row)
    return lon0 + col0 * dlon, lat0 + row0 * dlat, dlon, dlat, values


def cct(args, lon, lat, h=0.0):
    out = subprocess.run(["cct", "-d", "10"] + args, input="%r %r %r 0\n" % (lon, lat, h), capture_output=True,
                         text=True, check=True).stdout.split()
    return float(out[0]), float(out[1]), float(out[2])


def main():
    os.makedirs(OUT, exist_ok=True)
    shift_grids = [
        ("beta2007", "BETA2007.gsb", 50.9, 10.3, [(50.9, 10.3), (50.85, 10.21), (50.99, 10.44)]),
        ("ntf_r93", "ntf_r93.gsb", 48.85, 2.35, [(48.85, 2.35), (48.8, 2.2), (48.97, 2.53)]),
        ("nzgd2k", "nzgd2kgrid0005.gsb", -41.29, 174.78, [(-41.29, 174.78), (-41.35, 174.61), (-41.15, 174.9)]),
    ]
    print("// name, latitude, longitude (degrees) -> cct hgridshift latitude, longitude")
    for name, gsb, lat, lon, points in shift_grids:
        x0, y0, dx, dy, dlat, dlon = ntv2_window(gsb, lat, lon)
        write_binary_grid(os.path.join(OUT, name + "_dlat.grd"), x0, y0, dx, dy, dlat, "latitude shift, arc-seconds")
        write_binary_grid(os.path.join(OUT, name + "_dlon.grd"), x0, y0, dx, dy, dlon,
                          "longitude shift, arc-seconds, east positive")
        if name == "ntf_r93":
            write_text_grid(os.path.join(OUT, name + "_dlat.txt"), x0, y0, dx, dy, dlat)
            write_text_grid(os.path.join(OUT, name + "_dlon.txt"), x0, y0, dx, dy, dlon)
        for plat, plon in points:
            olon, olat, _ = cct(["+proj=hgridshift", "+grids=" + gsb], plon, plat)
            print('{"%s", %.10f, %.10f, %.10f, %.10f},' % (name, plat, plon, olat, olon))

    geoids = [
        ("egm96_berlin", 52.5, 13.4, [(52.5, 13.4), (52.41, 13.27), (52.66, 13.63)]),
        ("egm96_greenwich", 51.3, 0.1, [(51.3, -0.4), (51.2, 0.6), (51.45, 0.0)]),
        ("egm96_utah", 40.3, -110.4, [(40.3, -110.4), (40.2, -110.9), (40.55, -109.9)]),
    ]
    print("// name, latitude, longitude (degrees) -> N (m) from cct vgridshift (height 0 -> -N)")
    for name, lat, lon, points in geoids:
        x0, y0, dx, dy, values = gtx_window(lat, lon)
        write_binary_grid(os.path.join(OUT, name + ".grd"), x0, y0, dx, dy, values, "EGM96 geoid separation, m")
        for plat, plon in points:
            _, _, h = cct(["+proj=vgridshift", "+grids=egm96_15.gtx"], plon, plat)
            print('{"%s", %.10f, %.10f, %.10f},' % (name, plat, plon, -h))


if __name__ == "__main__":
    main()
