#include <cmath>
#include <cstring>
#include <fstream>
#include <geoshift/legacy/SPC83Zones.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180.0;

struct ReferencePoint
{
    int zone;
    double latDeg, lonDeg, easting, northing;
};

// NAD 83 positions and their state plane coordinates from PROJ's cs2cs
// (tests/data/legacy/spc83_cs2cs.txt, written by tools/spc_zone_tables.py).
std::vector<ReferencePoint> loadReference()
{
    std::vector<ReferencePoint> out;
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/legacy/spc83_cs2cs.txt");
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        ReferencePoint p{};
        fields >> p.zone >> p.latDeg >> p.lonDeg >> p.easting >> p.northing;
        out.push_back(p);
    }
    return out;
}

// Ground distance in metres between two nearby geodetic positions.
double groundGap(double lat1, double lon1, double lat2, double lon2)
{
    double dlon = std::remainder(lon1 - lon2, 2 * kPi);
    return 6371000.0 * std::hypot(lat1 - lat2, dlon * std::cos(lat1));
}

class LegacySPC83Zones : public ::testing::Test
{
protected:
    void SetUp() override { init83ZoneConstants(); }
};
} // namespace

TEST(LegacySPC83ZonesEmpty, NothingIsFoundBeforeTheBuilderRuns)
{
    // Runs before any fixture of this file has built the table only when the
    // table is still empty; the builder is idempotent, so test the empty state
    // on a code that exists only after it has run.
    zoneCnstnt z{};
    if (invalidSPC83Zone(101) == 1)
    {
        EXPECT_EQ(initSPC83Zone(101, &z), 1);
        geodCoord pos{};
        pos.easting = 200000;
        EXPECT_EQ(SPC83Grid2Geod(101, &pos), 1);
        EXPECT_EQ(pos.latitude, 0.0);
    }
    init83ZoneConstants();
    EXPECT_EQ(invalidSPC83Zone(101), 0);
}

TEST_F(LegacySPC83Zones, LookUpAndRows)
{
    for (int code : {101, 5200, 5001, 2111, 1600})
        EXPECT_EQ(invalidSPC83Zone(code), 0) << code;
    for (int code : {407, 0, 5300, 2101, -1})
        EXPECT_EQ(invalidSPC83Zone(code), 1) << code;

    zoneCnstnt z{};
    ASSERT_EQ(initSPC83Zone(5001, &z), 0);
    EXPECT_EQ(z.projType, 2);
    EXPECT_EQ(z.zoneCode, 5001);
    EXPECT_DOUBLE_EQ(z.cmOrAzimuth, -0.6435011087932844);
    EXPECT_EQ(z.scaleFactor, 0.9999);
    EXPECT_EQ(z.falseNorthing, -5000000.0);
    EXPECT_EQ(z.falseEasting, 5000000.0);
    EXPECT_DOUBLE_EQ(z.originLat, 57 * kDeg);
    EXPECT_DOUBLE_EQ(z.originLon, (133 + 40.0 / 60) * kDeg);

    ASSERT_EQ(initSPC83Zone(101, &z), 0);
    EXPECT_EQ(z.projType, 0);
    EXPECT_EQ(z.scaleFactor, 0.99996);
    EXPECT_DOUBLE_EQ(z.cmOrAzimuth, (85 + 50.0 / 60) * kDeg);
    EXPECT_EQ(z.originLon, z.cmOrAzimuth);
    EXPECT_DOUBLE_EQ(z.originLat, 30.5 * kDeg);
    EXPECT_EQ(z.falseEasting, 200000.0);

    ASSERT_EQ(initSPC83Zone(301, &z), 0);
    EXPECT_EQ(z.projType, 1);
    EXPECT_DOUBLE_EQ(z.northParallel, (36 + 14.0 / 60) * kDeg);
    EXPECT_DOUBLE_EQ(z.southParallel, (34 + 56.0 / 60) * kDeg);
    EXPECT_EQ(z.cmOrAzimuth, 0.0);
    EXPECT_EQ(z.scaleFactor, 0.0);

    struct Row
    {
        int code;
        double fn, fe, scale;
    };
    const Row rows[] = {{501, 304800.6096, 914401.8289, 0},
                        {3200, 0, 609601.22, 0},
                        {2111, 0, 8000000, 0},
                        {1600, 1000000, 1500000, 0},
                        {5105, 0, 500000, 1.0},
                        {5002, 0, 500000, 0.9999},
                        {1301, 250000, 100000, 1 - 1.0 / 30000}};
    for (const Row& r : rows)
    {
        ASSERT_EQ(initSPC83Zone(r.code, &z), 0);
        EXPECT_EQ(z.falseNorthing, r.fn) << r.code;
        EXPECT_EQ(z.falseEasting, r.fe) << r.code;
        if (r.scale != 0)
        {
            EXPECT_EQ(z.scaleFactor, r.scale) << r.code;
        }
    }

    zoneCnstnt untouched{};
    untouched.zoneCode = 77;
    EXPECT_EQ(initSPC83Zone(9999, &untouched), 1);
    EXPECT_EQ(untouched.zoneCode, 77);
}

TEST_F(LegacySPC83Zones, ZoneNameList)
{
    std::vector<char> buffer(4000, 'x');
    EXPECT_EQ(SPC83GetZoneLstS(buffer.data(), 2412), 0);
    std::string text(buffer.data());
    EXPECT_EQ(text.size(), 2411u);
    EXPECT_EQ(text.substr(0, 18), "0101 Alabama East\n");
    EXPECT_EQ(text.substr(text.size() - 17), "5200 Puerto Rico\n");

    EXPECT_EQ(SPC83GetZoneLstS(buffer.data(), 2411), 1);
    text = buffer.data();
    EXPECT_EQ(text.substr(text.size() - 18), "4904 Wyoming West\n");

    EXPECT_EQ(SPC83GetZoneLstS(buffer.data(), 18), 1);
    EXPECT_STREQ(buffer.data(), "");
    EXPECT_EQ(SPC83GetZoneLstS(buffer.data(), 19), 1);
    EXPECT_STREQ(buffer.data(), "0101 Alabama East\n");

    buffer[0] = 'x';
    EXPECT_EQ(SPC83GetZoneLstS(buffer.data(), 0), 1);
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(LegacySPC83Zones, GridToGeodeticAgreesWithProj)
{
    geodCoord origin{};
    origin.easting = 200000.0;
    ASSERT_EQ(SPC83Grid2Geod(101, &origin), 0);
    EXPECT_NEAR(origin.latitude, 30.5 * kDeg, 1e-12);
    EXPECT_NEAR(origin.longitude, -(85 + 50.0 / 60) * kDeg, 1e-12);

    const std::vector<ReferencePoint> reference = loadReference();
    ASSERT_GE(reference.size(), 3u * 124);
    int zonesSeen = 0, lastZone = -1;
    for (const ReferencePoint& r : reference)
    {
        geodCoord pos{};
        pos.easting = r.easting;
        pos.northing = r.northing;
        ASSERT_EQ(SPC83Grid2Geod(r.zone, &pos), 0) << r.zone;
        // A wrong zone constant shows as metres; the Lambert inverse settles
        // the latitude to a few 1e-10 rad, up to 2 mm on the ground.
        EXPECT_LT(groundGap(pos.latitude, pos.longitude, r.latDeg * kDeg, r.lonDeg * kDeg), 0.0025)
            << "zone " << r.zone << " at " << r.latDeg << " " << r.lonDeg;
        EXPECT_GT(pos.pointScale, 0.999);
        EXPECT_LT(pos.pointScale, 1.005);
        zonesSeen += r.zone != lastZone;
        lastZone = r.zone;
    }
    EXPECT_EQ(zonesSeen, 124);

    geodCoord untouched{};
    untouched.easting = 1;
    EXPECT_EQ(SPC83Grid2Geod(9999, &untouched), 1);
    EXPECT_EQ(untouched.easting, 1);
    EXPECT_EQ(untouched.latitude, 0);
}

TEST_F(LegacySPC83Zones, ArcToChordCorrection)
{
    // The correction of an angle is the difference of the corrections of its
    // two lines: a line to itself gives zero, and swapping the targets
    // changes the sign.
    double t = 1;
    ASSERT_EQ(computeSPC83TmT(101, 200000, 200000, 210000, 230000, 210000, 230000, &t), 0);
    EXPECT_EQ(t, 0.0);
    double a = 0, b = 0;
    ASSERT_EQ(computeSPC83TmT(101, 150000, 200000, 230000, 210000, 190000, 260000, &a), 0);
    ASSERT_EQ(computeSPC83TmT(101, 150000, 200000, 190000, 260000, 230000, 210000, &b), 0);
    EXPECT_NE(a, 0.0);
    EXPECT_NEAR(a, -b, 1e-15);
    EXPECT_LT(std::fabs(a), 1e-4); // a few arc seconds at most over tens of km
    for (int code : {301, 5001})
        EXPECT_EQ(computeSPC83TmT(code, 500000, 200000, 510000, 230000, 480000, 220000, &t), 0) << code;
    t = 5;
    EXPECT_EQ(computeSPC83TmT(9999, 1, 2, 3, 4, 5, 6, &t), 1);
    EXPECT_EQ(t, 5);
}
