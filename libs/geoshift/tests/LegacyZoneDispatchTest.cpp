#include <cmath>
#include <geoshift/legacy/LambertConformalConic.h>
#include <geoshift/legacy/StatePlaneObliqueMercator.h>
#include <geoshift/legacy/TransverseMercator.h>
#include <geoshift/legacy/ZoneDispatch.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

ellipsoid grs80()
{
    ellipsoid ell{};
    initEllipsoid(&ell, 6378137.0, 0.0033528106811836675);
    return ell;
}

zoneCnstnt alabamaEast()
{
    zoneCnstnt z{};
    z.projType = 0;
    z.cmOrAzimuth = (85.0 + 50.0 / 60.0) * kDeg;
    z.originLon = z.cmOrAzimuth;
    z.scaleFactor = 0.99996;
    z.falseEasting = 200000.0;
    z.originLat = 30.5 * kDeg;
    return z;
}

zoneCnstnt arkansasNorth()
{
    zoneCnstnt z{};
    z.projType = 1;
    z.southParallel = (34.0 + 56.0 / 60.0) * kDeg;
    z.northParallel = (36.0 + 14.0 / 60.0) * kDeg;
    z.originLat = (34.0 + 20.0 / 60.0) * kDeg;
    z.originLon = 92.0 * kDeg;
    z.falseEasting = 400000.0;
    return z;
}

zoneCnstnt alaskaZone1()
{
    zoneCnstnt z{};
    z.projType = 2;
    z.cmOrAzimuth = std::atan(-0.75);
    z.scaleFactor = 0.9999;
    z.falseNorthing = -5000000.0;
    z.falseEasting = 5000000.0;
    z.originLat = 57.0 * kDeg;
    z.originLon = (133.0 + 40.0 / 60.0) * kDeg;
    return z;
}

// A point with both halves filled: grid values from the forward projection.
geodCoord station(const ellipsoid& ell, const zoneCnstnt& zone, double latDeg, double lonWestDeg)
{
    geodCoord p{};
    p.latitude = latDeg * kDeg;
    p.longitude = lonWestDeg * kDeg;
    switch (zone.projType)
    {
    case 0:
        geod2TM(&ell, &zone, &p);
        break;
    case 1:
        geod2Lambert(&ell, &zone, &p);
        break;
    default:
        geod2OM(&ell, &zone, &p);
        break;
    }
    return p;
}
} // namespace

TEST(LegacyZoneDispatch, Grid2GeodDispatchesOnTheKind)
{
    const ellipsoid ell = grs80();
    for (const zoneCnstnt& zone : {alabamaEast(), arkansasNorth(), alaskaZone1()})
    {
        const double lat = zone.projType == 2 ? 58.0 : 33.0;
        const double lon = zone.projType == 2 ? 134.0 : (zone.projType == 1 ? 91.0 : 85.5);
        const geodCoord p = station(ell, zone, lat, lon);
        geodCoord q{};
        q.northing = p.northing;
        q.easting = p.easting;
        ASSERT_EQ(grid2Geod(&ell, &zone, &q), 0) << zone.projType;
        EXPECT_NEAR(q.latitude, lat * kDeg, 1e-11);
        EXPECT_NEAR(q.longitude, lon * kDeg, 1e-11);
    }

    zoneCnstnt unknown = alabamaEast();
    unknown.projType = 3;
    geodCoord p{};
    p.northing = 1000.0;
    p.easting = 2000.0;
    p.latitude = 0.1;
    EXPECT_EQ(grid2Geod(&ell, &unknown, &p), 1);
    EXPECT_EQ(p.latitude, 0.1);
    EXPECT_EQ(p.longitude, 0.0);

    // A refused conversion is reported, not passed off as a result.
    zoneCnstnt oneParallel = arkansasNorth();
    oneParallel.northParallel = oneParallel.southParallel;
    EXPECT_EQ(grid2Geod(&ell, &oneParallel, &p), 1);
    zoneCnstnt zeroScale = alabamaEast();
    zeroScale.scaleFactor = 0.0;
    EXPECT_EQ(grid2Geod(&ell, &zeroScale, &p), 1);
    EXPECT_EQ(p.latitude, 0.1);
}

// Reference corrections: the angle from the grid bearing of the projected
// geodesic at the station (a point 1 m along it, from `geod +ellps=GRS80`)
// to the chord, both projected with `cct` using the zone definitions of the
// other tests (tmerc for Alabama East, lcc for Arkansas North, omerc with
// +no_uoff for Alaska zone 1). The
// corrections are the truncated series of the state plane manual: on these
// 20 to 40 km lines they agree with the exact value to 0.002" (Transverse
// Mercator) and 0.01" (Lambert and oblique Mercator), measured 8e-9, 4.4e-8
// and 3.9e-8 rad. The oblique Mercator cases also show that each end of the
// line is placed at its own latitude: placing both at the mean latitude was
// off by 7e-6 rad (1.4") on the first of them.
TEST(LegacyZoneDispatch, ArcToChordAgreesWithProjectedGeodesics)
{
    const ellipsoid ell = grs80();
    struct Case
    {
        zoneCnstnt zone;
        double latP, lonWestP, latQ, lonWestQ;
        double tmt;
        double tolerance;
    };
    const Case cases[] = {
        {alabamaEast(), 32.0, 85.0, 32.15, 84.9, -1.686826718e-05, 1e-8},
        {alabamaEast(), 31.2, 86.3, 31.1, 86.0, -4.804878049e-06, 1e-8},
        {arkansasNorth(), 35.5, 91.0, 35.6, 90.8, -1.216967224e-06, 5e-8},
        {arkansasNorth(), 36.0, 93.5, 35.8, 93.6, -4.317017964e-06, 5e-8},
        {alaskaZone1(), 57.5, 134.0, 57.7, 133.5, 9.852675353e-08, 5e-8},
        {alaskaZone1(), 58.5, 136.0, 58.3, 135.6, -2.269683977e-06, 5e-8},
    };
    for (const Case& c : cases)
    {
        const geodCoord p = station(ell, c.zone, c.latP, c.lonWestP);
        const geodCoord q = station(ell, c.zone, c.latQ, c.lonWestQ);
        double t = 0.0;
        ASSERT_EQ(getTMT(&ell, &c.zone, &p, &p, &q, &t), 0);
        EXPECT_NEAR(t, c.tmt, c.tolerance) << c.latP;
    }
}

TEST(LegacyZoneDispatch, ArcToChordIdentities)
{
    const ellipsoid ell = grs80();
    for (const zoneCnstnt& zone : {alabamaEast(), arkansasNorth(), alaskaZone1()})
    {
        SCOPED_TRACE(zone.projType);
        const bool alaska = zone.projType == 2;
        const geodCoord p1 = station(ell, zone, alaska ? 57.5 : 33.0, alaska ? 134.0 : 86.2);
        const geodCoord p2 = station(ell, zone, alaska ? 57.7 : 33.2, alaska ? 133.5 : 85.9);
        const geodCoord p3 = station(ell, zone, alaska ? 57.2 : 32.9, alaska ? 134.4 : 85.7);
        double t12 = 0.0, t13 = 0.0, t = 1.0;
        ASSERT_EQ(getTMT(&ell, &zone, &p1, &p1, &p2, &t12), 0);
        ASSERT_EQ(getTMT(&ell, &zone, &p1, &p1, &p3, &t13), 0);
        EXPECT_NE(t12, 0.0);
        ASSERT_EQ(getTMT(&ell, &zone, &p1, &p2, &p2, &t), 0);
        EXPECT_EQ(t, 0.0);
        ASSERT_EQ(getTMT(&ell, &zone, &p1, &p2, &p1, &t), 0);
        EXPECT_EQ(t, -t12);
        ASSERT_EQ(getTMT(&ell, &zone, &p1, &p2, &p3, &t), 0);
        EXPECT_DOUBLE_EQ(t, t13 - t12);
    }

    // Lines along the central meridian (TM) and north-south lines (Lambert)
    // have no correction.
    double t = 1.0;
    const zoneCnstnt tm = alabamaEast();
    const geodCoord a = station(ell, tm, 31.0, 85.0 + 50.0 / 60.0);
    const geodCoord b = station(ell, tm, 32.0, 85.0 + 50.0 / 60.0);
    ASSERT_EQ(getTMT_TM(&ell, &tm, &a, &b, &t), 0);
    EXPECT_EQ(t, 0.0);
    const zoneCnstnt lcc = arkansasNorth();
    const geodCoord c = station(ell, lcc, 35.0, 93.0);
    const geodCoord d = station(ell, lcc, 36.0, 93.0);
    t = 1.0;
    ASSERT_EQ(getTMT_Lambert(&ell, &lcc, &c, &d, &t), 0);
    EXPECT_EQ(t, 0.0);
}

TEST(LegacyZoneDispatch, ArcToChordRefusals)
{
    const ellipsoid ell = grs80();
    geodCoord p{};
    geodCoord q{};
    q.latitude = 0.6;
    q.longitude = 1.6;
    double t = 7.0;

    zoneCnstnt unknown = alabamaEast();
    unknown.projType = -1;
    EXPECT_EQ(getTMT(&ell, &unknown, &p, &q, &q, &t), 1);
    EXPECT_EQ(t, 7.0);

    zoneCnstnt oneParallel = arkansasNorth();
    oneParallel.northParallel = oneParallel.southParallel;
    EXPECT_EQ(getTMT_Lambert(&ell, &oneParallel, &p, &q, &t), 1);
    EXPECT_EQ(getTMT(&ell, &oneParallel, &p, &q, &p, &t), 1);
    EXPECT_EQ(t, 7.0);
}
