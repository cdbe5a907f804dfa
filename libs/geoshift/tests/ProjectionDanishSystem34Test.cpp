#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/legacy/Sys34Conversions.h>
#include <geoshift/projections/DanishSystem34ProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;

DanishSystem34ProjectionTransformer Make(int area)
{
    ProjectionParameters p;
    p.m_ProjInt = Projections::Transverse_Mercator_34;
    p.m_denmark_area = area;
    return DanishSystem34ProjectionTransformer(p);
}
} // namespace

// System 34 and 45 are defined by the Danish zone polynomials, which PROJ
// does not carry; the datum chain under them (WGS84 to UTM 32 on ED50) is
// checked against PROJ with the legacy conversions. Here each area must
// reach exactly its own conversion: the same values where it converts, a
// failure with the outputs untouched where it refuses.
TEST(ProjectionDanishSystem34Test, EachAreaUsesItsConversion)
{
    typedef int (*Forward)(double, double, double, double*, double*, double*);
    typedef int (*Inverse)(double, double, double, double*, double*, double*);
    const struct
    {
        int area;
        Forward forward;
        Inverse inverse;
    } areas[] = {
        {0, latlongWGS84ToXYSys34UTM32ED50, XYSys34UTM32ED502latlongWGS84},
        {4, latlongWGS84ToXYSys34UTM32ED50, XYSys34UTM32ED502latlongWGS84},
        {1, latlongWGS84ToXYSys34Jylland, XYSys34Jylland2latlongWGS84},
        {2, latlongWGS84ToXYSys34Sjlland, XYSys34Sjlland2latlongWGS84},
        {3, latlongWGS84ToXYSys45Bornholm, XYSys34Bornholm2latlongWGS84},
    };
    // Fyn, Aarhus, Copenhagen, Bornholm.
    const double points[][2] = {
        {55.3959, 10.3883}, {56.1572, 10.2107}, {55.6761, 12.5683}, {55.1009, 14.7066}};
    int converted = 0;
    for (const auto& a : areas)
    {
        auto danish = Make(a.area);
        EXPECT_EQ(danish.GetArea(), a.area == 4 ? 0 : a.area);
        std::unique_ptr<ProjectionTransformer> clone(danish.Clone());
        ASSERT_NE(clone, nullptr);
        for (const auto& p : points)
        {
            SCOPED_TRACE(testing::Message() << "area " << a.area << " " << p[0] << " " << p[1]);
            double e = -1, n = -1, hOut = -1;
            const int status = a.forward(p[0] * kDeg, p[1] * kDeg, 40.0, &e, &n, &hOut);
            double x = -1, y = -1, z = -1, scale = 0;
            for (ProjectionTransformer* step : {static_cast<ProjectionTransformer*>(&danish), clone.get()})
            {
                const ErrorID result =
                    step->TransformGeodeticToGrid(p[0] * kDeg, p[1] * kDeg, 40.0, false, x, y, z, &scale);
                EXPECT_EQ(result, status == 0 ? 0 : 30);
                EXPECT_EQ(x, e);
                EXPECT_EQ(y, n);
                EXPECT_EQ(z, hOut);
                EXPECT_EQ(scale, 1.0);
            }
            if (status != 0)
                continue;
            ++converted;
            double lat = -1, lon = -1, h = -1, rlat = -1, rlon = -1, rh = -1;
            const int back = a.inverse(x, y, z, &rlat, &rlon, &rh);
            EXPECT_EQ(danish.TransformGridToGeodetic(x, y, z, false, lat, lon, h), back == 0 ? 0 : 30);
            EXPECT_EQ(lat, rlat);
            EXPECT_EQ(lon, rlon);
            EXPECT_EQ(h, rh);
        }
    }
    // At least the UTM 32 area converts the point in Fyn, and comes back.
    EXPECT_GE(converted, 2);
    auto utm = Make(0);
    double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
    ASSERT_EQ(utm.TransformGeodeticToGrid(55.3959 * kDeg, 10.3883 * kDeg, 40.0, false, x, y, z, nullptr), 0);
    ASSERT_EQ(utm.TransformGridToGeodetic(x, y, z, false, lat, lon, h), 0);
    EXPECT_NEAR(lat, 55.3959 * kDeg, 1e-9);
    EXPECT_NEAR(lon, 10.3883 * kDeg, 1e-9);
    EXPECT_NEAR(h, 40.0, 0.001);
}

// A position the area's conversion refuses, and an area that does not exist,
// are failures with the caller's values left as they were (the scale, when
// asked, is 1.0).
TEST(ProjectionDanishSystem34Test, RefusalsAreReported)
{
    double x = 1, y = 2, z = 3, scale = 0, lat = 4, lon = 5, h = 6;
    // Copenhagen lies outside the Jylland and Bornholm grids.
    for (int area : {1, 3})
    {
        auto danish = Make(area);
        EXPECT_EQ(danish.TransformGeodeticToGrid(55.6761 * kDeg, 12.5683 * kDeg, 0, false, x, y, z, &scale),
                  30);
    }
    EXPECT_EQ(Make(1).TransformGridToGeodetic(600000, 100000, 10, false, lat, lon, h), 30);
    EXPECT_EQ(Make(3).TransformGridToGeodetic(48000, 200000, 10, false, lat, lon, h), 30);

    auto unknown = Make(5);
    EXPECT_EQ(unknown.TransformGeodeticToGrid(55.4 * kDeg, 10.4 * kDeg, 0, false, x, y, z, &scale), 30);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(unknown.TransformGridToGeodetic(588000, 6140000, 0, false, lat, lon, h), 30);
    EXPECT_EQ(Make(0).TransformGridToGeodetic(std::numeric_limits<double>::quiet_NaN(), 6140000, 0, false,
                                              lat, lon, h),
              30);

    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
    EXPECT_EQ(lat, 4);
    EXPECT_EQ(lon, 5);
    EXPECT_EQ(h, 6);
}
