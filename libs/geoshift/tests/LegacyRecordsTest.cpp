#include <cmath>
#include <cstring>
#include <geoshift/legacy/LegacyRecords.h>
#include <gtest/gtest.h>

namespace
{
double dms(double d, double m, double s = 0.0)
{
    return (d + m / 60.0 + s / 3600.0) * M_PI / 180.0;
}
} // namespace

TEST(LegacyRecords, InitEllipsoidDerivesAllSixFields)
{
    ellipsoid intl{};
    ASSERT_TRUE(initEllipsoid(&intl, 6378388.0, 1.0 / 297.0));
    EXPECT_DOUBLE_EQ(intl.semiMajor, 6378388.0);
    EXPECT_DOUBLE_EQ(intl.semiMinor, 6356911.9461279465);
    EXPECT_DOUBLE_EQ(intl.eccentricity, 0.08199188997902977);
    EXPECT_DOUBLE_EQ(intl.eccSquared, 0.006722670022333323);
    EXPECT_DOUBLE_EQ(intl.invFlattening, 297.0);
    // e^2 is the square of the stored root, so the two agree to the bit.
    EXPECT_EQ(intl.eccSquared, intl.eccentricity * intl.eccentricity);

    ellipsoid grs80{};
    ASSERT_TRUE(initEllipsoid(&grs80, 6378137.0, 0.0033528106811836675));
    EXPECT_DOUBLE_EQ(grs80.semiMinor, 6356752.314140347);
    EXPECT_DOUBLE_EQ(grs80.eccSquared, 0.006694380022903477);
    EXPECT_DOUBLE_EQ(grs80.flattening, 0.0033528106811836675);
}

TEST(LegacyRecords, ZeroFlatteningIsRefusedAndLeavesTheRecord)
{
    ellipsoid ell{};
    ASSERT_TRUE(initEllipsoid(&ell, 6378137.0, 1.0 / 298.257223563));
    ellipsoid before;
    std::memcpy(&before, &ell, sizeof ell);
    EXPECT_FALSE(initEllipsoid(&ell, 6370000.0, 0.0));
    EXPECT_EQ(std::memcmp(&before, &ell, sizeof ell), 0);
}

TEST(LegacyRecords, ModuleExports)
{
    EXPECT_EQ(fnGeodetic(), 42);
    EXPECT_EQ(nGeodetic, 0);
    CGeodetic a;
    CGeodetic b;
    EXPECT_EQ(&(a = b), &a);
}

TEST(LegacyRecords, Set83ZoneEntryWritesTheFieldsOfItsKind)
{
    zoneCnstnt saved[3];
    std::memcpy(saved, &spc83ZoneTable[120], sizeof saved);
    std::memset(&spc83ZoneTable[120], 0, sizeof saved);

    set83ZoneEntry(120, 301, 1, dms(34, 56), dms(36, 14), 0.0, 400000.0, dms(34, 20), dms(92, 0));
    const zoneCnstnt& lambert = spc83ZoneTable[120];
    EXPECT_EQ(lambert.zoneCode, 301);
    EXPECT_EQ(lambert.projType, 1);
    EXPECT_DOUBLE_EQ(lambert.southParallel, dms(34, 56));
    EXPECT_DOUBLE_EQ(lambert.northParallel, dms(36, 14));
    EXPECT_EQ(lambert.cmOrAzimuth, 0.0);
    EXPECT_EQ(lambert.scaleFactor, 0.0);
    EXPECT_EQ(lambert.falseEasting, 400000.0);
    EXPECT_DOUBLE_EQ(lambert.originLat, dms(34, 20));
    EXPECT_DOUBLE_EQ(lambert.originLon, dms(92, 0));

    set83ZoneEntry(121, 5001, 2, std::atan(-0.75), 0.9999, -5000000.0, 5000000.0, dms(57, 0), dms(133, 40));
    const zoneCnstnt& om = spc83ZoneTable[121];
    EXPECT_EQ(om.projType, 2);
    EXPECT_EQ(om.cmOrAzimuth, std::atan(-0.75));
    EXPECT_EQ(om.scaleFactor, 0.9999);
    EXPECT_EQ(om.falseNorthing, -5000000.0);
    EXPECT_EQ(om.northParallel, 0.0);
    EXPECT_EQ(om.southParallel, 0.0);

    // An unknown kind stores only the code and the kind.
    set83ZoneEntry(122, 9999, 7, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
    const zoneCnstnt& unknown = spc83ZoneTable[122];
    EXPECT_EQ(unknown.zoneCode, 9999);
    EXPECT_EQ(unknown.projType, 7);
    EXPECT_EQ(unknown.cmOrAzimuth, 0.0);
    EXPECT_EQ(unknown.falseNorthing, 0.0);
    EXPECT_EQ(unknown.originLon, 0.0);

    // Rows outside the table are not written (the neighbours stay as they
    // were and the sanitizers see no write past the end).
    zoneCnstnt last;
    std::memcpy(&last, &spc83ZoneTable[kSPC83ZoneCount - 1], sizeof last);
    set83ZoneEntry(kSPC83ZoneCount, 101, 0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
    set83ZoneEntry(-1, 101, 0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
    EXPECT_EQ(std::memcmp(&last, &spc83ZoneTable[kSPC83ZoneCount - 1], sizeof last), 0);

    std::memcpy(&spc83ZoneTable[120], saved, sizeof saved);
}

TEST(LegacyArcSine, AgreesWithTheArcSineUpToTheEnds)
{
    const double cases[] = {0.0, 0.25, -0.5, 0.9999, -0.9999, 1.0, -1.0};
    for (double x : cases)
        EXPECT_NEAR(ArcSineByTangent(x), std::asin(x), 1e-12) << x;
}
