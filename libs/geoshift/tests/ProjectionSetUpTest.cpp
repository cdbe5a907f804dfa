// The projections derive their zone constants once, at set-up. These tests
// hold them to the results of a projection set up afresh for the same zone:
// after automatic UTM zone changes, and after a variant changes its zone
// record behind the set-up's back.

#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/legacy/TransverseMercator.h>
#include <geoshift/projections/LambertConformalConicProjectionTransformer.h>
#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <geoshift/projections/UTMProjectionTransformer.h>
#include <gtest/gtest.h>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;

// A Transverse Mercator whose zone record is changed after Init, as variants
// that reuse the projection on an intermediate grid do.
class RetunedTM : public TransverseMercatorProjectionTransformer
{
public:
    using TransverseMercatorProjectionTransformer::TransverseMercatorProjectionTransformer;
    void Retune(double originLat, double scale, double falseNorthing)
    {
        m_zone.originLat = originLat;
        m_zone.scaleFactor = scale;
        m_zone.falseNorthing = falseNorthing;
    }
};

class RetunedLambert : public LambertConformalConic2SPProjectionTransformer
{
public:
    using LambertConformalConic2SPProjectionTransformer::LambertConformalConic2SPProjectionTransformer;
    void Retune(double firstParallel, double falseEasting)
    {
        m_zone.northParallel = firstParallel;
        m_zone.falseEasting = falseEasting;
    }
};

ProjectionParameters TMParameters(double lat0, double k0, double fn)
{
    ProjectionParameters p;
    p.m_dA = 6377563.396;
    p.m_dF = 1.0 / 299.3249646;
    p.SetProjection_TransverseMercator(lat0, -2.0, k0, 6.0, fn, 400000.0);
    return p;
}

ProjectionParameters LambertParameters(double firstParallel, double falseEasting)
{
    ProjectionParameters p;
    p.m_dA = 6378137.0;
    p.m_dF = 1.0 / 298.257222101;
    p.m_dScaleOrRefLatitude = 46.5;
    p.m_dCentralMeridian = 3.0;
    p.m_dCentralOrNorthLatitude = firstParallel;
    p.m_dSkewOrSouthLatitude = 44.0;
    p.m_dFalseEastings = falseEasting;
    p.m_dFalseNorthings = 6600000.0;
    return p;
}

// Forward and inverse of both projections agree to the bit.
void ExpectSameBothWays(ProjectionTransformer& a, ProjectionTransformer& b, double latDeg, double lonDeg)
{
    SCOPED_TRACE(testing::Message() << latDeg << " " << lonDeg);
    double xa = 0, ya = 0, za = 0, ka = 0, xb = 0, yb = 0, zb = 0, kb = 0;
    ASSERT_EQ(a.TransformGeodeticToGrid(latDeg * kDeg, lonDeg * kDeg, 10.0, false, xa, ya, za, &ka), 0);
    ASSERT_EQ(b.TransformGeodeticToGrid(latDeg * kDeg, lonDeg * kDeg, 10.0, false, xb, yb, zb, &kb), 0);
    EXPECT_EQ(xa, xb);
    EXPECT_EQ(ya, yb);
    EXPECT_EQ(ka, kb);
    double lata = 0, lona = 0, ha = 0, latb = 0, lonb = 0, hb = 0;
    ASSERT_EQ(a.TransformGridToGeodetic(xa, ya, 10.0, false, lata, lona, ha), 0);
    ASSERT_EQ(b.TransformGridToGeodetic(xa, ya, 10.0, false, latb, lonb, hb), 0);
    EXPECT_EQ(lata, latb);
    EXPECT_EQ(lona, lonb);
}
} // namespace

TEST(ProjectionSetUp, AutomaticUTMMatchesAFreshZoneAfterEveryChange)
{
    // Zones and hemispheres alternate, and return to one set up before.
    const struct
    {
        double lat, lon;
        int zone;
        bool north;
    } points[] = {
        {48.2, 16.37, 33, true}, {48.3, 16.5, 33, true},   {-33.9, 18.4, 34, false},
        {48.2, 16.37, 33, true}, {0.0, -81.0, 17, true},   {-0.0001, -78.0, 17, false},
        {60.0, 5.3, 32, true},   {-33.9, 18.4, 34, false},
    };
    UTMProjectionTransformer automatic;
    for (const auto& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.lat << " " << p.lon);
        double x = 0, y = 0, z = 0, k = 0;
        ASSERT_EQ(automatic.TransformGeodeticToGrid(p.lat * kDeg, p.lon * kDeg, 0.0, false, x, y, z, &k), 0);
        ASSERT_EQ(automatic.GetZone(), p.zone);
        ASSERT_EQ(automatic.IsNorth(), p.north);

        UTMProjectionTransformer fixed(p.zone, p.north);
        fixed.Init();
        double fx = 0, fy = 0, fz = 0, fk = 0;
        ASSERT_EQ(fixed.TransformGeodeticToGrid(p.lat * kDeg, p.lon * kDeg, 0.0, false, fx, fy, fz, &fk), 0);
        EXPECT_EQ(x, fx);
        EXPECT_EQ(y, fy);
        EXPECT_EQ(k, fk);

        // The inverse works in the zone of the last point.
        double lat = 0, lon = 0, h = 0, flat = 0, flon = 0, fh = 0;
        ASSERT_EQ(automatic.TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        ASSERT_EQ(fixed.TransformGridToGeodetic(x, y, 0.0, false, flat, flon, fh), 0);
        EXPECT_EQ(lat, flat);
        EXPECT_EQ(lon, flon);
    }
}

TEST(ProjectionSetUp, ZoneRecordChangedAfterSetUpIsHonoured)
{
    RetunedTM tm(TMParameters(49.0, 0.9996012717, -100000.0));
    tm.Init();
    tm.Retune(52.0 * kDeg, 0.9999, -2000000.0);
    TransverseMercatorProjectionTransformer fresh(TMParameters(52.0, 0.9999, -2000000.0));
    fresh.Init();
    for (double lat : {50.0, 52.5, 55.0})
        ExpectSameBothWays(tm, fresh, lat, -1.5);

    RetunedLambert lambert(LambertParameters(49.0, 700000.0));
    lambert.Init();
    lambert.Retune(48.0 * kDeg, 650000.0);
    LambertConformalConic2SPProjectionTransformer freshLambert(LambertParameters(48.0, 650000.0));
    freshLambert.Init();
    for (double lat : {43.0, 46.5, 50.0})
        ExpectSameBothWays(lambert, freshLambert, lat, 2.35);
}

TEST(ProjectionSetUp, LegacyInverseWithDerivedSeriesTakesMeridianAndFalseOriginFromTheZone)
{
    ellipsoid grs80{};
    initEllipsoid(&grs80, 6378137.0, 1.0 / 298.257222101);
    zoneCnstnt zone{};
    zone.scaleFactor = 0.9996;
    zone.originLat = 0.3;
    tmSeries series{};
    ASSERT_EQ(initTMSeries(&grs80, zone.originLat, zone.scaleFactor, &series), 0);

    // One series serves every meridian and false origin of that latitude of
    // origin and scale factor.
    const double meridians[] = {0.0, 1.5, 5.9};
    for (double meridian : meridians)
    {
        zone.cmOrAzimuth = meridian;
        zone.falseEasting = 500000.0 + meridian * 1000.0;
        zone.falseNorthing = -meridian * 2000.0;
        for (double northing : {-500000.0, 1500000.0, 4000000.0})
        {
            geodCoord plain{};
            plain.northing = northing;
            plain.easting = 650000.0;
            geodCoord derived = plain;
            ASSERT_EQ(tmGrid2Geod(&grs80, &zone, &plain), 0);
            ASSERT_EQ(tmSeriesGrid2Geod(&series, &zone, &derived), 0);
            EXPECT_EQ(plain.latitude, derived.latitude);
            EXPECT_EQ(plain.longitude, derived.longitude);
            EXPECT_EQ(plain.pointScale, derived.pointScale);
            EXPECT_EQ(plain.convergence, derived.convergence);
        }
    }

    // A zero scale factor is refused with the series as without it.
    zoneCnstnt zeroScale = zone;
    zeroScale.scaleFactor = 0.0;
    ASSERT_EQ(initTMSeries(&grs80, zeroScale.originLat, 0.0, &series), 0);
    geodCoord p{};
    p.northing = 1000.0;
    EXPECT_EQ(tmSeriesGrid2Geod(&series, &zeroScale, &p), 1);
}
