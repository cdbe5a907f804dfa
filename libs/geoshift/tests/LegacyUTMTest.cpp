#include <cmath>
#include <cstring>
#include <geoshift/legacy/UTMZones.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr double kDeg = M_PI / 180.0;

ellipsoid makeEllipsoid(double a, double invF)
{
    ellipsoid ell{};
    initEllipsoid(&ell, a, 1.0 / invF);
    return ell;
}

geodCoord geodetic(double latDeg, double lonDeg)
{
    geodCoord p{};
    p.latitude = latDeg * kDeg;
    p.longitude = lonDeg * kDeg;
    return p;
}
} // namespace

TEST(LegacyUTM, ZoneNumbers)
{
    for (int z : {0, 121, -5})
        EXPECT_EQ(invalidUTMZone(z), 1) << z;
    for (int z : {1, 60, 61, 120})
        EXPECT_EQ(invalidUTMZone(z), 0) << z;

    struct Case
    {
        double latDeg;
        double lonDeg;
        int zone;
    };
    const Case cases[] = {
        {45.0, -177.0, 1}, {45.0, -174.0, 2}, {0.0, 0.0, 31},      {-10.0, 3.0, 91},   {45.0, 179.9, 60},
        {45.0, -180.0, 1}, {45.0, 180.0, 60}, {-45.0, 180.0, 120}, {-0.0001, 9.0, 92},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UTMZoneFromGeod(c.latDeg * kDeg, c.lonDeg * kDeg), c.zone) << c.latDeg << " " << c.lonDeg;

    EXPECT_EQ(nearestInt(0.5), 1);
    EXPECT_EQ(nearestInt(1.49999), 1);
    EXPECT_EQ(nearestInt(1.5), 2);
    EXPECT_EQ(nearestInt(0.0), 0);
}

TEST(LegacyUTM, ZoneRecords)
{
    struct Case
    {
        int zone;
        double cmWestDeg;
    };
    for (const Case& c :
         {Case{1, 177.0}, Case{61, 177.0}, Case{31, -3.0}, Case{60, -177.0}, Case{120, -177.0}})
    {
        zoneCnstnt z{};
        initUTMZoneCnstnt(c.zone, &z);
        EXPECT_DOUBLE_EQ(z.cmOrAzimuth, c.cmWestDeg * kDeg) << c.zone;
        EXPECT_EQ(z.projType, 0);
        EXPECT_EQ(z.scaleFactor, 0.9996);
        EXPECT_EQ(z.falseEasting, 500000.0);
        EXPECT_EQ(z.falseNorthing, 0.0);
    }
}

// Reference values from PROJ:
//   cct -d 6 +proj=utm +zone=56 +south +ellps=GRS80
//   cct -d 6 +proj=utm +zone=1 +ellps=WGS84 ; +zone=60 +south +ellps=WGS84
TEST(LegacyUTM, AgreesWithReferenceInBothHemispheres)
{
    const ellipsoid grs80 = makeEllipsoid(6378137.0, 298.257222101);
    const ellipsoid wgs84 = makeEllipsoid(6378137.0, 298.257223563);
    struct Case
    {
        const ellipsoid* ell;
        int zoneIn;
        double latDeg;
        double lonDeg;
        int zoneOut;
        double northing;
        double easting;
    };
    const Case cases[] = {
        {&grs80, 0, -33.0, 151.0, 116, 6346936.495810, 313152.777214},
        {&grs80, 116, -36.5, 150.2, 116, 5956945.276354, 249215.821504},
        {&grs80, 0, -28.1, 153.5, 116, 6891619.092409, 549116.152560},
        {&wgs84, 0, 64.2, -177.5, 1, 7119396.407727, 475719.061284},
        {&wgs84, 120, -16.5, 179.0, 120, 8174697.586760, 713479.505798},
        {&wgs84, 0, 0.0, 3.0, 31, 0.0, 500000.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latDeg << " " << c.lonDeg);
        geodCoord p = geodetic(c.latDeg, c.lonDeg);
        ASSERT_EQ(UTMGeod2Grid(c.zoneIn, c.ell, &p), 0);
        EXPECT_EQ(p.zone, c.zoneOut);
        EXPECT_NEAR(p.northing, c.northing, 0.001);
        EXPECT_NEAR(p.easting, c.easting, 0.001);
        EXPECT_EQ(p.longitude, c.lonDeg * kDeg);

        geodCoord back{};
        back.northing = p.northing;
        back.easting = p.easting;
        ASSERT_EQ(UTMGrid2Geod(c.zoneOut, c.ell, &back), 0);
        EXPECT_NEAR(back.latitude, c.latDeg * kDeg, 1e-11);
        EXPECT_NEAR(back.longitude, c.lonDeg * kDeg, 1e-11);
        // The southern branch returns the scale and convergence of the point
        // itself, not those of its mirror image.
        EXPECT_NEAR(back.pointScale, p.pointScale, 2e-8);
        EXPECT_NEAR(back.convergence, p.convergence, 1e-8);
    }
}

TEST(LegacyUTM, EquatorInBothNumberings)
{
    const ellipsoid wgs84 = makeEllipsoid(6378137.0, 298.257223563);
    geodCoord p = geodetic(0.0, 3.0);
    ASSERT_EQ(UTMGeod2Grid(91, &wgs84, &p), 0);
    EXPECT_EQ(p.zone, 91);
    EXPECT_NEAR(p.northing, 10000000.0, 1e-9);
    EXPECT_NEAR(p.easting, 500000.0, 1e-9);

    geodCoord q{};
    q.northing = 10000000.0;
    q.easting = 500000.0;
    ASSERT_EQ(UTMGrid2Geod(91, &wgs84, &q), 0);
    EXPECT_NEAR(q.latitude, 0.0, 1e-15);
    EXPECT_NEAR(q.longitude, 3.0 * kDeg, 1e-15);

    // A northern zone number with a southern point still gets the southern
    // false northing.
    geodCoord south = geodetic(-1.0, 3.0);
    ASSERT_EQ(UTMGeod2Grid(31, &wgs84, &south), 0);
    EXPECT_GT(south.northing, 9800000.0);
}

TEST(LegacyUTM, RefusalsAreReportedAndWriteNothing)
{
    ellipsoid broken = makeEllipsoid(6378137.0, 298.257223563);
    broken.semiMinor = 0.0;
    const ellipsoid wgs84 = makeEllipsoid(6378137.0, 298.257223563);
    struct Case
    {
        const ellipsoid* ell;
        int zone;
    };
    for (const Case& c : {Case{&broken, 0}, Case{&wgs84, 121}, Case{&wgs84, -3}})
    {
        geodCoord p = geodetic(45.0, 9.0);
        p.northing = 7.0;
        p.easting = 8.0;
        EXPECT_EQ(UTMGeod2Grid(c.zone, c.ell, &p), 1) << c.zone;
        EXPECT_EQ(p.northing, 7.0);
        EXPECT_EQ(p.easting, 8.0);
        EXPECT_EQ(p.zone, 0);
    }
    for (int zone : {0, 121, 1000})
    {
        geodCoord p{};
        p.northing = 5000000.0;
        p.easting = 500000.0;
        EXPECT_EQ(UTMGrid2Geod(zone, &wgs84, &p), 1) << zone;
        EXPECT_EQ(p.latitude, 0.0);
        EXPECT_EQ(p.longitude, 0.0);
    }
}

TEST(LegacyUTM, ZoneList)
{
    std::vector<char> buffer(120 * 37 + 1, 'x');
    ASSERT_EQ(UTMGetZoneLstS(buffer.data(), static_cast<int>(buffer.size())), 0);
    const std::string text(buffer.data());
    ASSERT_EQ(text.size(), 120u * 37u);
    EXPECT_EQ(text.substr(0, 37), "Zone  1 - N 174 deg. W To 180 deg. W\n");
    EXPECT_NE(text.find("Zone 30 - N   0 deg. W To   6 deg. W\n"), std::string::npos);
    EXPECT_NE(text.find("Zone 31 - N   6 deg. E To   0 deg. E\n"), std::string::npos);
    EXPECT_EQ(text.substr(60 * 37, 37), "Zone  1 - S 174 deg. W To 180 deg. W\n");
    EXPECT_EQ(text.substr(119 * 37), "Zone 60 - S 180 deg. E To 174 deg. E\n");

    std::vector<char> shorter(120 * 37, 'x');
    ASSERT_EQ(UTMGetZoneLstS(shorter.data(), static_cast<int>(shorter.size())), 1);
    EXPECT_EQ(std::strlen(shorter.data()), 119u * 37u);

    char one = 'x';
    EXPECT_EQ(UTMGetZoneLstS(&one, 1), 1);
    EXPECT_EQ(one, '\0');
    one = 'x';
    EXPECT_EQ(UTMGetZoneLstS(&one, 0), 1);
    EXPECT_EQ(one, 'x');
    EXPECT_EQ(UTMGetZoneLstS(nullptr, 100), 1);
}
