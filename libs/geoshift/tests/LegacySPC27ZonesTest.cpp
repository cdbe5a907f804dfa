#include <geoshift/legacy/SPC27Zones.h>
#include <gtest/gtest.h>
#include <set>

TEST(LegacySPC27Zones, RowsByKindAfterTheBuilder)
{
    zoneconstant27 z{};
    // Nothing is found while the table is empty (only when no other test of
    // this process has built it yet).
    if (initSPC27Zone(101, &z) == 1)
        EXPECT_EQ(z.zoneCode, 0);
    init27ZoneConstants();

    ASSERT_EQ(initSPC27Zone(101, &z), 0);
    EXPECT_EQ(z.projType, 0);
    EXPECT_EQ(z.zoneCode, 101);
    EXPECT_EQ(z.falseEastingFt, 500000.0);
    EXPECT_EQ(z.centralMeridianSec, 309000.0);
    EXPECT_EQ(z.tm.originMinutes, 1822.0);
    EXPECT_EQ(z.tm.originSeconds, 21.00903);
    EXPECT_EQ(z.tm.scaleFactor, 0.99996);
    EXPECT_EQ(z.tm.cubicCoeff, 0.3817065);
    for (int k = 4; k < 9; ++k)
        EXPECT_EQ(z.slots[k], 0.0) << k;

    ASSERT_EQ(initSPC27Zone(5105, &z), 0);
    EXPECT_EQ(z.tm.scaleFactor, 0.9999999999);
    ASSERT_EQ(initSPC27Zone(2900, &z), 0);
    EXPECT_EQ(z.tm.scaleFactor, 0.9999750295);

    ASSERT_EQ(initSPC27Zone(5001, &z), 0);
    EXPECT_EQ(z.projType, 2);
    EXPECT_EQ(z.falseEastingFt, 0.0);
    for (double v : z.slots)
        EXPECT_EQ(v, 0.0);

    struct Alaska
    {
        int code;
        double falseEasting, meridian;
    };
    for (const Alaska& a :
         {Alaska{5002, 500000, 511200}, Alaska{5007, 700000, 583200}, Alaska{5009, 600000, 612000}})
    {
        ASSERT_EQ(initSPC27Zone(a.code, &z), 0);
        EXPECT_EQ(z.projType, 3);
        EXPECT_EQ(z.falseEastingFt, a.falseEasting);
        EXPECT_EQ(z.centralMeridianSec, a.meridian);
        EXPECT_EQ(z.lambert.radiusCentral, 0.0);
    }

    ASSERT_EQ(initSPC27Zone(407, &z), 0);
    EXPECT_EQ(z.projType, 1);
    EXPECT_EQ(z.falseEastingFt, 4186692.58);
    EXPECT_EQ(z.lambert.radiusCentral, 30891382.1);
    EXPECT_EQ(z.lambert.radiusOrigin, 35055396.31);
    EXPECT_EQ(z.lambert.coneConstant, 0.5612432071);
    EXPECT_EQ(z.lambert.centralMinutes, 2040.0);
    EXPECT_EQ(z.lambert.centralSeconds, 22.88096);
    EXPECT_EQ(z.lambert.seriesU3, 3.0952);

    // seriesU4 only in the zones whose tables carry it.
    const std::set<int> withU4 = {5010, 1703, 2111, 2112, 2113};
    int lambertRows = 0, tmRows = 0, found = 0;
    for (int code = 1; code <= 5200; ++code)
    {
        if (initSPC27Zone(code, &z) != 0)
            continue;
        ++found;
        EXPECT_EQ(z.zoneCode, code);
        if (z.projType == 1)
        {
            ++lambertRows;
            EXPECT_EQ(z.lambert.seriesU4 != 0.0, withU4.count(code) == 1) << code;
            EXPECT_GT(z.lambert.coneConstant, 0.3) << code;
            EXPECT_LT(z.lambert.coneConstant, 0.85) << code;
            EXPECT_NEAR(z.lambert.scaleFactor, 1.0, 3e-4) << code;
        }
        else if (z.projType == 0)
        {
            ++tmRows;
            EXPECT_NEAR(z.tm.scaleFactor, 1.0, 1e-4) << code;
        }
    }
    EXPECT_EQ(found, 130);
    EXPECT_EQ(lambertRows, 72);
    EXPECT_EQ(tmRows, 49);

    ASSERT_EQ(initSPC27Zone(1703, &z), 0);
    zoneconstant27 texas{};
    ASSERT_EQ(initSPC27Zone(4205, &texas), 0);
    EXPECT_EQ(texas.lambert.radiusCentral, z.lambert.radiusCentral);
    EXPECT_EQ(texas.lambert.coneConstant, z.lambert.coneConstant);
    EXPECT_NE(texas.centralMeridianSec, z.centralMeridianSec);

    zoneconstant27 untouched{};
    untouched.zoneCode = 77;
    for (int code : {5200, 0, 1600, -5})
    {
        EXPECT_EQ(initSPC27Zone(code, &untouched), 1) << code;
        EXPECT_EQ(untouched.zoneCode, 77);
    }
}
