#!/usr/bin/python3
"""Generates the NAD 83 and NAD 27 state plane zone rows of the legacy
coordinate library from the EPSG definitions in PROJ's database (Debian
package proj-data), and the reference points that check them against PROJ.

    /usr/bin/python3 libs/geoshift/tools/spc_zone_tables.py nad83 \
        > libs/geoshift/src/legacy/SPC83ZoneRows.h
    /usr/bin/python3 libs/geoshift/tools/spc_zone_tables.py nad27 \
        > libs/geoshift/src/legacy/SPC27ZoneRows.h
    /usr/bin/python3 libs/geoshift/tools/spc_zone_tables.py nad83-check \
        > libs/geoshift/tests/data/legacy/spc83_cs2cs.txt
    /usr/bin/python3 libs/geoshift/tools/spc_zone_tables.py nad27-check \
        > libs/gridcalc/tests/data/spc27_cs2cs.txt
    /usr/bin/python3 libs/geoshift/tools/spc_zone_tables.py areas \
        > app/core/src/data/StatePlaneZoneAreas.h

Each SPCS 83 zone is the EPSG conversion "SPCS83 <name> zone (meters)"; its
code is 10000 + 100 * state + 30 + zone, except Michigan (zones 2111-2113
are 12141-12143) and Kentucky North (15303). Angles are written in degrees
(west longitudes positive); the table builder turns them into radians.
Scale factors that are a rounded 1 - 1/N are written as that exact ratio.
"""
import math
import sqlite3
import sys

DB = "/usr/share/proj/proj.db"

NAD83_ZONES = [
    (101, "Alabama East"), (102, "Alabama West"), (5001, "Alaska Zone 1"), (5002, "Alaska Zone 2"),
    (5003, "Alaska Zone 3"), (5004, "Alaska Zone 4"), (5005, "Alaska Zone 5"), (5006, "Alaska Zone 6"),
    (5007, "Alaska Zone 7"), (5008, "Alaska Zone 8"), (5009, "Alaska Zone 9"), (5010, "Alaska Zone 10"),
    (201, "Arizona East"), (202, "Arizona Central"), (203, "Arizona West"), (301, "Arkansas North"),
    (302, "Arkansas South"), (401, "Calif. Zone 1"), (402, "Calif. Zone 2"), (403, "Calif. Zone 3"),
    (404, "Calif. Zone 4"), (405, "Calif. Zone 5"), (406, "Calif. Zone 6"), (501, "Colorado North"),
    (502, "Colorado Central"), (503, "Colorado South"), (600, "Connecticut"), (700, "Delaware"),
    (901, "Florida East"), (902, "Florida West"), (903, "Florida North"), (1001, "Georgia East"),
    (1002, "Georgia West"), (5101, "Hawaii Zone 1"), (5102, "Hawaii Zone 2"), (5103, "Hawaii Zone 3"),
    (5104, "Hawaii Zone 4"), (5105, "Hawaii Zone 5"), (1101, "Idaho East"), (1102, "Idaho Central"),
    (1103, "Idaho West"), (1201, "Illinois East"), (1202, "Illinois West"), (1301, "Indiana East"),
    (1302, "Indiana West"), (1401, "Iowa North"), (1402, "Iowa South"), (1501, "Kansas North"),
    (1502, "Kansas South"), (1600, "Kentucky Single Zone"), (1601, "Kentucky North"), (1602, "Kentucky South"),
    (1701, "Louisiana North"), (1702, "Louisiana South"), (1703, "Louisiana Offshore"), (1801, "Maine East"),
    (1802, "Maine West"), (1900, "Maryland"), (2001, "Mass. Mainland"), (2002, "Mass. Island"),
    (2111, "Michigan North"), (2112, "Michigan Central"), (2113, "Michigan South"), (2201, "Minnesota North"),
    (2202, "Minnesota Central"), (2203, "Minnesota South"), (2301, "Mississippi East"),
    (2302, "Mississippi West"), (2401, "Missouri East"), (2402, "Missouri Central"), (2403, "Missouri West"),
    (2500, "Montana"), (2600, "Nebraska"), (2701, "Nevada East"), (2702, "Nevada Central"),
    (2703, "Nevada West"), (2800, "New Hampshire"), (2900, "New Jersey"), (3001, "New Mexico East"),
    (3002, "New Mexico Central"), (3003, "New Mexico West"), (3101, "New York East"),
    (3102, "New York Central"), (3103, "New York West"), (3104, "Long Island"), (3200, "North Carolina"),
    (3301, "North Dakota North"), (3302, "North Dakota South"), (3401, "Ohio North"), (3402, "Ohio South"),
    (3501, "Oklahoma North"), (3502, "Oklahoma South"), (3601, "Oregon North"), (3602, "Oregon South"),
    (3701, "Pennsylvania North"), (3702, "Pennsylvania South"), (3800, "Rhode Island"),
    (3900, "South Carolina"), (4001, "South Dakota North"), (4002, "South Dakota South"), (4100, "Tennessee"),
    (4201, "Texas North"), (4202, "Texas North Central"), (4203, "Texas Central"),
    (4204, "Texas South Central"), (4205, "Texas South"), (4301, "Utah North"), (4302, "Utah Central"),
    (4303, "Utah South"), (4400, "Vermont"), (4501, "Virginia North"), (4502, "Virginia South"),
    (4601, "Washington North"), (4602, "Washington South"), (4701, "West Virginia North"),
    (4702, "West Virginia South"), (4801, "Wisconsin North"), (4802, "Wisconsin Central"),
    (4803, "Wisconsin South"), (4901, "Wyoming East"), (4902, "Wyoming East Central"),
    (4903, "Wyoming West Central"), (4904, "Wyoming West"), (5200, "Puerto Rico"),
]


def nad83_conversion_code(zone):
    if zone in (2111, 2112, 2113):
        return 12141 + zone - 2111
    if zone == 1601:
        return 15303
    return 10000 + (zone // 100) * 100 + 30 + zone % 100


def to_degrees(value, uom):
    """EPSG angle in degrees; unit 9110 is sexagesimal DDD.MMSSsss."""
    if uom == 9102:
        return value
    if uom == 9110:
        sign = -1 if value < 0 else 1
        text = "%.10f" % abs(value)
        whole, frac = text.split(".")
        frac = (frac + "0000000000")[:10]
        deg = int(whole)
        minutes = int(frac[0:2])
        seconds = float(frac[2:4] + "." + frac[4:])
        return sign * (deg + minutes / 60.0 + seconds / 3600.0)
    raise ValueError("angle unit %s" % uom)


def exact_scale(k):
    if k >= 1.0:
        return repr(k)
    n = round(1.0 / (1.0 - k))
    if abs((1.0 - 1.0 / n) - k) < 5e-10:
        return repr(1.0 - 1.0 / n)
    return repr(k)


def conversion_params(cur, code, length_unit=9001):
    """Method code and parameters of an EPSG conversion; angles in degrees,
    lengths in `length_unit` (9001 metre, 9003 US survey foot)."""
    row = cur.execute("select method_code, " + ", ".join(
        "param%d_code, param%d_value, param%d_uom_code" % (i, i, i) for i in range(1, 8)) +
        " from conversion_table where auth_name='EPSG' and code=?", (str(code),)).fetchone()
    if row is None:
        raise KeyError(code)
    method = int(row[0])
    params = {}
    for i in range(7):
        pc, pv, pu = row[1 + 3 * i:4 + 3 * i]
        if pc is None:
            continue
        pc = int(pc)
        pu = int(pu)
        if pu in (9102, 9110):
            pv = to_degrees(pv, pu)
        elif pu not in (length_unit, 9201):
            raise ValueError("unit %s in conversion %s" % (pu, code))
        params[pc] = pv
    return method, params


def nad83_rows(cur):
    out = []
    for zone, name in NAD83_ZONES:
        code = nad83_conversion_code(zone)
        method, p = conversion_params(cur, code)
        if method == 9807:  # Transverse Mercator
            out.append((zone, 0, -p[8802], exact_scale(p[8805]), p[8807], p[8806], p[8801], -p[8802]))
        elif method == 9802:  # Lambert conic conformal (2SP)
            north = max(p[8823], p[8824])
            south = min(p[8823], p[8824])
            out.append((zone, 1, south, north, p[8827], p[8826], p[8821], -p[8822]))
        elif method == 9812:  # Hotine oblique Mercator (variant A)
            out.append((zone, 2, None, exact_scale(p[8815]), p[8807], p[8806], p[8811], -p[8812]))
        else:
            raise ValueError("method %s in zone %s" % (method, zone))
    return out


def fmt(v):
    if isinstance(v, str):
        return v
    return repr(float(v))


def emit_nad83(cur):
    rows = nad83_rows(cur)
    print("// Generated by libs/geoshift/tools/spc_zone_tables.py nad83 from the EPSG")
    print("// definitions of the SPCS 83 zones in PROJ's proj.db; do not edit by hand.")
    print("// Fields: zone code, kind, p1, p2, false northing (m), false easting (m),")
    print("// origin latitude, origin longitude. Angles in degrees, longitudes positive")
    print("// west. Kind 0: p1 central meridian, p2 scale factor; kind 1: p1 southern")
    print("// and p2 northern standard parallel; kind 2: p1 unused (the azimuth is")
    print("// atan(-3/4)), p2 scale factor.")
    print("#pragma once")
    print()
    print("struct SPC83ZoneRow")
    print("{")
    print("    int zoneCode;")
    print("    int projType;")
    print("    double p1, p2, falseNorthing, falseEasting, originLatDeg, originLonDeg;")
    print("};")
    print()
    print("static const SPC83ZoneRow kSPC83ZoneRows[] = {")
    for r in rows:
        zone, kind, p1, p2, fn, fe, lat, lon = r
        p1s = "0.0" if p1 is None else fmt(p1)
        print("    {%d, %d, %s, %s, %s, %s, %s, %s}," % (zone, kind, p1s, fmt(p2), fmt(fn), fmt(fe), fmt(lat),
                                                         fmt(lon)))
    print("};")
    print()
    print("static const char* const kSPC83ZoneNames[] = {")
    for zone, name in NAD83_ZONES:
        print('    "%04d %s",' % (zone, name))
    print("};")


# --- NAD 27 -----------------------------------------------------------------
# The NAD 27 rows hold the constants of the classical plane-coordinate tables
# on the Clarke 1866 ellipsoid, in US survey feet and seconds of arc. They are
# derived here from the EPSG zone definitions:
# - rectifying latitude mu (seconds) of a latitude by the tabular formula
#   mu = phi" - (1052.893882 - (4.483344 - 0.02352 cos^2) cos^2) sin cos, and
#   101.2794065 feet of meridian arc per second of mu;
# - Lambert zones: cone constant n = sin(phi0) from the standard parallels,
#   mapping radius R0 at phi0 and Rb at the origin (false northing added),
#   scale k0 at phi0, and the radius series R = R0 + k0 s (1 + u^2 (U2 - U3 u
#   + U4 u^2)), u = s 1e-8, fitted by least squares over the zone's latitudes
#   (U4 kept only in the zones whose tables carry it);
# - Transverse Mercator zones: mu of the origin latitude, the scale factor and
#   the cubic easting coefficient 1e15 / (6 M N k0^2) at the middle latitude
#   of the zone.
# Rows whose values the tables print differently keep the printed values
# (NAD27_PRINTED below).

FOOT = 1200.0 / 3937.0
CLARKE_A, CLARKE_B = 6378206.4, 6356583.8
CLARKE_E2 = (CLARKE_A ** 2 - CLARKE_B ** 2) / CLARKE_A ** 2
FEET_PER_MU_SECOND = 101.2794065

NAD27_ZONES = ([101, 102] + list(range(5001, 5011)) + [201, 202, 203, 301, 302] + list(range(401, 408)) +
               [501, 502, 503, 600, 700, 901, 902, 903, 1001, 1002] + list(range(5101, 5106)) +
               [1101, 1102, 1103, 1201, 1202, 1301, 1302, 1401, 1402, 1501, 1502, 1601, 1602, 1701, 1702, 1703,
                1801, 1802, 1900, 2001, 2002, 2101, 2102, 2103, 2111, 2112, 2113, 2201, 2202, 2203, 2301, 2302,
                2401, 2402, 2403, 2501, 2502, 2503, 2601, 2602, 2701, 2702, 2703, 2800, 2900, 3001, 3002, 3003,
                3101, 3102, 3103, 3104, 3200, 3301, 3302, 3401, 3402, 3501, 3502, 3601, 3602, 3701, 3702, 3800,
                3901, 3902, 4001, 4002, 4100] + list(range(4201, 4206)) +
               [4301, 4302, 4303, 4400, 4501, 4502, 4601, 4602, 4701, 4702, 4801, 4802, 4803] +
               list(range(4901, 4905)))
NAD27_CONVERSION = {407: 10408, 2111: 6965, 2112: 6198, 2113: 6199, 3104: 4454, 3702: 4436, 4100: 15302}
# The u^4 coefficients that the tables carry; every other zone has none.
NAD27_U4 = {5010: 44.0, 1703: 25.0, 2111: 36.0, 2112: 35.0, 2113: 33.0}

# Rows as the tables print them: TM (FE, CM", mu minutes, mu seconds, k0,
# cubic) and Lambert (FE, CM", R0, Rb, k0, n, mu minutes, mu seconds, U2, U3,
# U4).
NAD27_PRINTED = {
    101: (500000.0, 309000.0, 1822.0, 21.00903, 0.99996, 0.3817065),
    2900: (2000000.0, 268800.0, 2321.0, 27.02745, 0.9999750295, 0.3810845),
    5105: (500000.0, 576600.0, 1294.0, 0.0528, 0.9999999999, 0.3824867),
    301: (2000000.0, 331200.0, 29277593.61, 29732882.87, 0.999935937, 0.5818991407, 2126.0, 46.35656, 3.81452,
          3.26432, 0.0),
    407: (4186692.58, 426000.0, 30891382.1, 35055396.31, 0.999988535, 0.5612432071, 2040.0, 22.88096, 3.81572,
          3.0952, 0.0),
    5010: (3000000.0, 633600.0, 15893950.36, 16564628.77, 0.9998480641, 0.796922394, 3161.0, 47.87068, 3.79919,
           5.9155, 44.0),
    2111: (2000000.0, 313200.0, 20041716.18, 20589420.09, 0.9999410344, 0.7227899381, 2768.0, 22.25085, 3.80501,
           4.6843, 36.0),
    1703: (2000000.0, 328800.0, 41091749.54, 41576762.39, 0.9998947956, 0.4540068519, 1612.0, 59.30342, 3.82138,
           2.27436, 25.0),
    4205: (2000000.0, 354600.0, 41091749.54, 41576762.39, 0.9998947956, 0.4540068519, 1612.0, 59.30342, 3.82138,
           2.33094, 0.0),
}


def mu_seconds(phi):
    c2 = math.cos(phi) ** 2
    return phi * 648000.0 / math.pi - (1052.893882 - (4.483344 - 0.02352 * c2) * c2) * math.sin(phi) * math.cos(phi)


def lcc_functions(a_feet, e2):
    e = math.sqrt(e2)

    def m(phi):
        return math.cos(phi) / math.sqrt(1 - e2 * math.sin(phi) ** 2)

    def t(phi):
        es = e * math.sin(phi)
        return math.tan(math.pi / 4 - phi / 2) / ((1 - es) / (1 + es)) ** (e / 2)
    return m, t


def nad27_lambert(zone, p, area):
    import numpy as np
    scale = p.get(1038, 1.0)  # Michigan: ellipsoid raised by this factor
    a_feet = CLARKE_A / FOOT * scale
    m, t = lcc_functions(a_feet, CLARKE_E2)
    p1, p2, pb = math.radians(p[8823]), math.radians(p[8824]), math.radians(p[8821])
    n = (math.log(m(p1)) - math.log(m(p2))) / (math.log(t(p1)) - math.log(t(p2)))
    big_f = m(p1) / (n * t(p1) ** n)

    def rho(phi):
        return a_feet * big_f * t(phi) ** n
    phi0 = math.asin(n)
    r0 = rho(phi0)
    # Scale against the Clarke 1866 meridian arc, also where the ellipsoid was
    # raised (so that the series reads arcs of the true ellipsoid).
    k0 = n * r0 / (CLARKE_A / FOOT * m(phi0))
    rb = rho(pb) + p[8827]
    mu0 = mu_seconds(phi0)
    south, north = math.radians(area[0]), math.radians(area[1])
    phis = np.linspace(south, north, 4001)
    s = np.array([FEET_PER_MU_SECOND * (mu0 - mu_seconds(f)) for f in phis])
    g = np.array([rho(f) for f in phis]) - r0 - k0 * s
    keep = np.abs(s) > 1.0
    s, g = s[keep], g[keep]
    u = s * 1e-8
    base = k0 * s
    u4 = NAD27_U4.get(zone, 0.0)
    cols = np.vstack([base * u ** 2, -base * u ** 3]).T
    u2, u3 = np.linalg.lstsq(cols, g - base * u ** 4 * u4, rcond=None)[0]
    fit = base * u ** 2 * (u2 - u3 * u + u4 * u ** 2)
    worst = float(np.max(np.abs(fit - g)))
    minutes, seconds = divmod(mu0, 60.0)
    cm = -p[8822] * 3600.0
    return (p[8826], round(cm, 6), r0, rb, k0, n, minutes, seconds, float(u2), float(u3), u4), worst


def nad27_tm(zone, p, area):
    lat0 = math.radians(p[8801])
    k0 = p[8805]
    a_feet = CLARKE_A / FOOT
    mid = math.radians(0.5 * (area[0] + area[1]))
    w = 1 - CLARKE_E2 * math.sin(mid) ** 2
    big_m = a_feet * (1 - CLARKE_E2) / w ** 1.5
    big_n = a_feet / math.sqrt(w)
    cubic = 1e15 / (6.0 * big_m * big_n * k0 * k0)
    minutes, seconds = divmod(mu_seconds(lat0), 60.0)
    return (p[8806], round(-p[8802] * 3600.0, 6), minutes, seconds, k0, round(cubic, 7))


def nad27_crs(cur, zone):
    code = NAD27_CONVERSION.get(zone, 10000 + zone)
    geodetic = 4135 if 5101 <= zone <= 5105 else 4267  # Hawaii: Old Hawaiian on Clarke 1866
    return code, geodetic


def nad27_rows(cur):
    rows = []
    for zone in NAD27_ZONES:
        code, geodetic = nad27_crs(cur, zone)
        method, p = conversion_params(cur, code, 9003)
        crs, _ = projected_crs(cur, code, geodetic)
        s, n, w, e = area_of_use(cur, crs)
        area = (s, n)
        if zone == 5001:
            rows.append((zone, 2, ()))
        elif 5002 <= zone <= 5009:
            rows.append((zone, 3, (p[8806], round(-p[8802] * 3600.0, 6))))
        elif method == 9807:
            values = NAD27_PRINTED.get(zone) or nad27_tm(zone, p, area)
            rows.append((zone, 0, values))
        elif method in (9802, 1051):
            if zone in NAD27_PRINTED:
                rows.append((zone, 1, NAD27_PRINTED[zone]))
                continue
            values, worst = nad27_lambert(zone, p, area)
            if worst > 1e-2:  # the series of the tables, at the edges of the widest zones
                raise SystemExit("zone %d: radius series off by %.5f ft" % (zone, worst))
            rows.append((zone, 1, values))
        else:
            raise ValueError("method %s in zone %d" % (method, zone))
    return rows


def emit_nad27(cur):
    rows = nad27_rows(cur)
    print("// Generated by libs/geoshift/tools/spc_zone_tables.py nad27 from the EPSG")
    print("// definitions of the NAD 27 state plane zones in PROJ's proj.db (see the")
    print("// script for the derivation); do not edit by hand.")
    print("// Fields: zone code, kind, then the doubles of the row from `falseEastingFt`")
    print("// on, in record order (unused slots zero).")
    print("#pragma once")
    print()
    print("struct SPC27ZoneRow")
    print("{")
    print("    int zoneCode;")
    print("    int projType;")
    print("    double values[11];")
    print("};")
    print()
    print("static const SPC27ZoneRow kSPC27ZoneRows[] = {")
    for zone, kind, values in rows:
        vals = list(values) + [0.0] * (11 - len(values))
        print("    {%d, %d, {%s}}," % (zone, kind, ", ".join(fmt(v) for v in vals)))
    print("};")


# Sample areas where the EPSG area of use is not the zone's own (the offshore
# zone is recorded with the state's land area).
NAD27_SAMPLE_AREA = {1703: (26.0, 29.3, -94.0, -88.8)}


def emit_nad27_check(cur):
    print("# zone latitude longitude easting northing (degrees, US survey feet, longitude east-positive)")
    print("# NAD 27 geographic (EPSG:4267; Old Hawaiian EPSG:4135 for zones 5101-5105) to each zone's")
    print("# projected CRS with PROJ's cs2cs:")
    print("#   /usr/bin/python3 libs/geoshift/tools/spc_zone_tables.py nad27-check")
    for zone in NAD27_ZONES:
        code, geodetic = nad27_crs(cur, zone)
        crs, axes = projected_crs(cur, code, geodetic)
        pts = sample_points(NAD27_SAMPLE_AREA.get(zone) or area_of_use(cur, crs))
        res = run_cs2cs("EPSG:%d" % geodetic, "EPSG:%d" % crs, pts)
        for (lat, lon), (a, b) in zip(pts, res):
            east, north = (a, b) if axes[0] in ("E", "X") else (b, a)
            print("%d %.4f %.4f %.6f %.6f" % (zone, lat, lon, east, north))


def projected_crs(cur, conversion_code, geodetic_crs):
    row = cur.execute("select code, coordinate_system_code from projected_crs where auth_name='EPSG' and "
                      "conversion_auth_name='EPSG' and conversion_code=? and geodetic_crs_code=? and deprecated=0",
                      (str(conversion_code), str(geodetic_crs))).fetchone()
    if row is None:
        raise KeyError(conversion_code)
    axes = [r[0] for r in cur.execute("select abbrev from axis where coordinate_system_auth_name='EPSG' and "
                                      "coordinate_system_code=? order by coordinate_system_order", (row[1],))]
    return int(row[0]), axes


def area_of_use(cur, crs_code):
    row = cur.execute("select e.south_lat, e.north_lat, e.west_lon, e.east_lon from usage u join extent e on "
                      "e.auth_name=u.extent_auth_name and e.code=u.extent_code where u.object_table_name="
                      "'projected_crs' and u.object_auth_name='EPSG' and u.object_code=?", (str(crs_code),)).fetchone()
    return row


def sample_points(area):
    """Three points inside the bounding box of the zone's area of use."""
    s, n, w, e = area
    if e < w:  # crosses the antimeridian
        e += 360.0
    pts = [(0.5, 0.5), (0.25, 0.3), (0.75, 0.7)]
    out = []
    for fy, fx in pts:
        lon = w + fx * (e - w)
        if lon > 180.0:
            lon -= 360.0
        out.append((round(s + fy * (n - s), 4), round(lon, 4)))
    return out


def run_cs2cs(source, target, points):
    import subprocess
    text = "".join("%.10f %.10f\n" % p for p in points)
    out = subprocess.run(["cs2cs", "-f", "%.6f", source, target], input=text, capture_output=True, text=True,
                         check=True).stdout
    return [tuple(float(v) for v in line.split()[:2]) for line in out.strip().splitlines()]


def emit_nad83_check(cur):
    print("# zone latitude longitude easting northing (degrees, metres, longitude east-positive)")
    print("# NAD 83 geographic (EPSG:4269) to each zone's projected CRS with PROJ's cs2cs:")
    print("#   /usr/bin/python3 libs/geoshift/tools/spc_zone_tables.py nad83-check")
    for zone, name in NAD83_ZONES:
        crs, axes = projected_crs(cur, nad83_conversion_code(zone), 4269)
        pts = sample_points(area_of_use(cur, crs))
        res = run_cs2cs("EPSG:4269", "EPSG:%d" % crs, pts)
        for (lat, lon), (a, b) in zip(pts, res):
            east, north = (a, b) if axes[0] in ("E", "X") else (b, a)
            print("%d %.4f %.4f %.6f %.6f" % (zone, lat, lon, east, north))


def emit_areas(cur):
    print("// Generated by libs/geoshift/tools/spc_zone_tables.py areas from PROJ's database: the")
    print("// EPSG area of use of every state plane zone, by zone code. Fields: zone code, south,")
    print("// west, north, east (degrees, east positive).")
    print("#pragma once")
    print("")
    print("struct StatePlaneZoneArea")
    print("{")
    print("    int zone;")
    print("    double south, west, north, east;")
    print("};")
    for title, zones in (("kStatePlane83ZoneAreas", [(z, 4269, nad83_conversion_code(z)) for z, _ in NAD83_ZONES]),
                         ("kStatePlane27ZoneAreas", None)):
        rows = []
        if zones is None:
            for zone in NAD27_ZONES:
                code, geodetic = nad27_crs(cur, zone)
                rows.append((zone, code, geodetic))
            rows = [(z, g, c) for z, c, g in rows]
        else:
            rows = zones
        print("")
        print("constexpr StatePlaneZoneArea %s[] = {" % title)
        for zone, geodetic, code in rows:
            try:
                crs, _ = projected_crs(cur, code, geodetic)
            except KeyError:
                continue
            area = area_of_use(cur, crs)
            if area is None:
                continue
            south, north, west, east = area
            print("    {%d, %s, %s, %s, %s}," % (zone, repr(float(south)), repr(float(west)), repr(float(north)),
                                              repr(float(east))))
        print("};")


def main():
    cur = sqlite3.connect(DB).cursor()
    what = sys.argv[1] if len(sys.argv) > 1 else "nad83"
    if what == "nad83":
        emit_nad83(cur)
    elif what == "nad83-check":
        emit_nad83_check(cur)
    elif what == "nad27":
        emit_nad27(cur)
    elif what == "nad27-check":
        emit_nad27_check(cur)
    elif what == "areas":
        emit_areas(cur)
    else:
        raise SystemExit("usage: spc_zone_tables.py nad83|nad83-check|nad27|nad27-check|areas")


if __name__ == "__main__":
    main()
