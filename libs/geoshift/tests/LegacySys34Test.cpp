#include <cmath>
#include <geoshift/legacy/Sys34Conversions.h>
#include <gtest/gtest.h>

namespace
{
const double kDeg = 3.14159265358979323846 / 180.0;
} // namespace

// WGS84 to UTM 32 ED50 and back, against PROJ's cct on the same shift:
//   cct -d 6 +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad
//     +step +proj=cart +ellps=WGS84 +step +proj=helmert +x=81.0703 +y=89.3603 +z=115.7526
//     +step +proj=helmert +rx=0.48488 +ry=0.02436 +rz=0.41321 +s=0.5406452923
//       +convention=coordinate_frame +exact
//     +step +inv +proj=cart +ellps=intl +step +proj=utm +zone=32 +ellps=intl
// and the reverse with +x=-81.0703 +y=-89.3603 +z=-115.7526, +s=-0.540645 and
// +convention=position_vector.
TEST(LegacySys34, DatumChainAgreesWithProj)
{
    struct Forward
    {
        double latDeg, lonDeg, h, easting, northing, ed50Height;
    };
    const Forward forward[] = {
        {55.3959, 10.3883, 50, 588008.963195, 6139931.390659, 13.980534},
        {56.1572, 10.2107, 40, 575281.031624, 6224442.537090, 4.796218},
        {55.6761, 12.5683, 30, 724433.951540, 6176010.170318, -4.137455},
        {55.1009, 14.7066, 20, 864000.606444, 6121109.151356, -13.397382},
    };
    for (const Forward& f : forward)
    {
        geodCoord pos{};
        wgs84ToUtm32Ed50(f.latDeg * kDeg, f.lonDeg * kDeg, f.h, &pos);
        EXPECT_NEAR(pos.easting, f.easting, 0.001) << f.latDeg;
        EXPECT_NEAR(pos.northing, f.northing, 0.001) << f.latDeg;
        EXPECT_NEAR(pos.elevation, f.ed50Height, 0.001) << f.latDeg;
    }

    struct Reverse
    {
        double easting, northing, h, latDeg, lonDeg, wgsHeight;
    };
    const Reverse reverse[] = {
        {590000, 6140000, 45, 55.3961555510, 10.4197478456, 80.9963404983},
        {560000, 6225000, 35, 56.1643722275, 9.9648501676, 70.3711288730},
        {720000, 6175000, 25, 55.6690677461, 12.4971184918, 59.1946700979},
    };
    for (const Reverse& r : reverse)
    {
        geodCoord pos{};
        ASSERT_EQ(utm32Ed50ToWgs84(r.easting, r.northing, r.h, &pos), 0);
        EXPECT_NEAR(pos.latitude / kDeg, r.latDeg, 2e-9) << r.easting;
        EXPECT_NEAR(pos.longitude / kDeg, r.lonDeg, 2e-9) << r.easting;
        EXPECT_NEAR(pos.elevation, r.wgsHeight, 0.001) << r.easting;
    }

    // The two shifts are not exact inverses: a round trip moves a point in
    // Denmark by a fraction of a millimetre.
    geodCoord start{};
    start.easting = 3500000;
    start.northing = 650000;
    start.elevation = 5250000;
    geodCoord ed50{}, back{};
    EXPECT_EQ(wgs84ToEd50Xyz(&start, &ed50), 0);
    EXPECT_EQ(ed50ToWgs84Xyz(&ed50, &back), 0);
    const double moved =
        std::sqrt(std::pow(back.easting - start.easting, 2) + std::pow(back.northing - start.northing, 2) +
                  std::pow(back.elevation - start.elevation, 2));
    EXPECT_GT(moved, 1e-5);
    EXPECT_LT(moved, 1e-3);
    EXPECT_GT(std::fabs(ed50.easting - start.easting), 50); // the shift itself is large
}

TEST(LegacySys34, GridExportsAndTheirRefusals)
{
    // Copenhagen lies east of the Jylland box: refused, outputs untouched.
    double e = -1, n = -1, h = -1;
    EXPECT_EQ(latlongWGS84ToXYSys34Jylland(55.6761 * kDeg, 12.5683 * kDeg, 30, &e, &n, &h), -3);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(h, -1);

    double lat = -1, lon = -1, hh = -1;
    EXPECT_EQ(XYSys34Bornholm2latlongWGS84(48000, 200000, 10, &lat, &lon, &hh), -3);
    EXPECT_EQ(XYSys34Jylland2latlongWGS84(600000, 100000, 10, &lat, &lon, &hh), -3);
    EXPECT_EQ(XYSys34Sjlland2latlongWGS84(100000, 600000, 10, &lat, &lon, &hh), -3);
    EXPECT_EQ(latlongWGS84ToXYSys34Sjlland(57.5 * kDeg, 8.0 * kDeg, 0, &e, &n, &h), -3);
    EXPECT_EQ(latlongWGS84ToXYSys45Bornholm(55.6761 * kDeg, 12.5683 * kDeg, 0, &e, &n, &h), -3);
    EXPECT_EQ(lat, -1);
    EXPECT_EQ(e, -1);

    // System 34 UTM 32 ED50 is a near-identity correction of UTM 32 ED50, and
    // its two directions undo each other (a point in Fyn).
    const double latIn = 55.3959 * kDeg, lonIn = 10.3883 * kDeg;
    ASSERT_EQ(latlongWGS84ToXYSys34UTM32ED50(latIn, lonIn, 50, &e, &n, &h), 0);
    EXPECT_NEAR(e, 588008.96, 1.0);
    EXPECT_NEAR(n, 6139931.39, 1.0);
    EXPECT_NEAR(h, 13.98, 0.001);
    ASSERT_EQ(XYSys34UTM32ED502latlongWGS84(e, n, h, &lat, &lon, &hh), 0);
    EXPECT_NEAR(lat, latIn, 1e-9);
    EXPECT_NEAR(lon, lonIn, 1e-9);
    EXPECT_NEAR(hh, 50, 0.001);

    // Points between the two parts of that zone pass through as UTM 32 ED50.
    ASSERT_EQ(XYSys34UTM32ED502latlongWGS84(780000, 6300000, 0, &lat, &lon, &hh), 0);
    geodCoord direct{};
    ASSERT_EQ(utm32Ed50ToWgs84(780000, 6300000, 0, &direct), 0);
    EXPECT_EQ(lat, direct.latitude);
    EXPECT_EQ(lon, direct.longitude);
}
