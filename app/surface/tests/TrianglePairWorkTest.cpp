#include "surface/TrianglePairWork.h"

#include "surface/ScTIN.h"
#include "surface/VolumeSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace zyvant::surface;

namespace
{

struct Volumes
{
    double below = -1, above = -1;
};

Volumes Pair(const std::array<ScXYZ, 3>& reference, const std::array<ScXYZ, 3>& compared)
{
    TrianglePairWork work;
    TrianglePairWork::Init(work);
    SetReferenceTriangle(work, reference[0], reference[1], reference[2]);
    SetComparedTriangle(work, compared[0], compared[1], compared[2]);
    Volumes v;
    ComputePairVolume(work, &v.below, &v.above, 0.000001);
    return v;
}

// Independent midpoint-rule integration of the two planes' difference over the
// plan overlap of the triangles.
Volumes Sampled(const std::array<ScXYZ, 3>& r, const std::array<ScXYZ, 3>& c, int steps)
{
    auto inside = [](const std::array<ScXYZ, 3>& t, double x, double y)
    {
        double s[3];
        for (int i = 0; i < 3; ++i)
        {
            const ScXYZ& a = t[i];
            const ScXYZ& b = t[(i + 1) % 3];
            s[i] = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        }
        return (s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0);
    };
    auto height = [](const std::array<ScXYZ, 3>& t, double x, double y)
    {
        const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
        const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        return t[0].z - (nx * (x - t[0].x) + ny * (y - t[0].y)) / nz;
    };
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const ScXYZ& p : r)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double dx = (x1 - x0) / steps, dy = (y1 - y0) / steps;
    Volumes v{0, 0};
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j)
        {
            const double x = x0 + (i + 0.5) * dx, y = y0 + (j + 0.5) * dy;
            if (!inside(r, x, y) || !inside(c, x, y))
                continue;
            const double d = height(c, x, y) - height(r, x, y);
            (d > 0 ? v.above : v.below) += std::fabs(d) * dx * dy;
        }
    return v;
}

} // namespace

TEST(TrianglePairVolume, PrismsOfSimplePairs)
{
    // Identical triangles 2 apart: twice the plan area, above.
    const std::array<ScXYZ, 3> base{{{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}};
    const std::array<ScXYZ, 3> raised{{{0, 0, 2}, {4, 0, 2}, {0, 3, 2}}};
    Volumes v = Pair(base, raised);
    EXPECT_NEAR(v.above, 12.0, 1e-9);
    EXPECT_EQ(v.below, 0.0);
    // Clockwise input gives the same.
    v = Pair(base, {{raised[1], raised[0], raised[2]}});
    EXPECT_NEAR(v.above, 12.0, 1e-9);
    v = Pair(raised, base);
    EXPECT_NEAR(v.below, 12.0, 1e-9);
    EXPECT_EQ(v.above, 0.0);

    // Touching along an edge only.
    v = Pair(base, {{{4, 0, 5}, {0, 3, 5}, {4, 3, 5}}});
    EXPECT_EQ(v.below, 0.0);
    EXPECT_EQ(v.above, 0.0);
    // Apart.
    v = Pair(base, {{{10, 0, 5}, {14, 0, 5}, {10, 3, 5}}});
    EXPECT_EQ(v.below + v.above, 0.0);

    // Compared plane z = x - 0.5 over the unit right triangle: crossing planes.
    const std::array<ScXYZ, 3> unit{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
    v = Pair(unit, {{{0, 0, -0.5}, {1, 0, 0.5}, {0, 1, -0.5}}});
    EXPECT_NEAR(v.above, 1.0 / 48, 1e-12);
    EXPECT_NEAR(v.below, 5.0 / 48, 1e-12);
}

TEST(TrianglePairVolume, AgreesWithSampledIntegration)
{
    const std::array<ScXYZ, 3> reference{
        {{512000.0, 6843000.0, 101.2}, {512030.0, 6843004.0, 99.0}, {512011.0, 6843027.0, 103.5}}};
    const std::array<ScXYZ, 3> compared{
        {{512005.0, 6842995.0, 98.0}, {512036.0, 6843015.0, 104.0}, {511998.0, 6843020.0, 102.0}}};
    const Volumes exact = Pair(reference, compared);
    const Volumes sampled = Sampled(reference, compared, 800);
    EXPECT_GT(exact.above, 1.0);
    EXPECT_GT(exact.below, 1.0);
    EXPECT_NEAR(exact.above, sampled.above, 2e-3 * (sampled.above + sampled.below));
    EXPECT_NEAR(exact.below, sampled.below, 2e-3 * (sampled.above + sampled.below));

    // A reference triangle with a 1000:1 edge ratio still clips.
    const Volumes thin = Pair({{{0, 0, 0}, {2000, 0, 0}, {0, 1, 0}}}, {{{0, 0, 1}, {2000, 0, 1}, {0, 1, 1}}});
    EXPECT_NEAR(thin.above, 1000.0, 1e-6);
}

TEST(TrianglePairVolume, DifferenceTrianglesReachThePlanarMap)
{
    // A square reference cut by a compared triangle: the overlap polygon is
    // fanned into the difference surface and, as triangle shapes, its map.
    ScTIN difference;
    difference.quiet = 1;
    difference.planarMap = std::make_unique<ScPlanarMap>(2);
    const std::array<ScXYZ, 3> reference{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}};
    const std::array<ScXYZ, 3> compared{{{-2, 2, 3}, {12, 2, 3}, {-2, 6, 3}}};
    TrianglePairWork work;
    TrianglePairWork::Init(work);
    SetReferenceTriangle(work, reference[0], reference[1], reference[2]);
    SetComparedTriangle(work, compared[0], compared[1], compared[2]);
    double below = 0, above = 0;
    VolumeSettings settings;
    ComputePairVolume(work, &below, &above, 0.000001, &difference, nullptr, &settings);
    EXPECT_GT(above, 0.0);
    ASSERT_GT(difference.TriangleCount(), 0);
    const ScPlanarMap& map = *difference.planarMap;
    EXPECT_EQ(map.shapes.count, difference.TriangleCount());
    EXPECT_EQ(map.points->count, difference.PointCount());
    for (int32_t id = 1; id <= map.shapes.count; ++id)
    {
        int32_t a, b, c;
        ASSERT_EQ(map.TrianglePoints(id, a, b, c), 1);
        EXPECT_EQ(map.ShapeById(id)->type, ScMapShape::kTriangle);
        EXPECT_EQ(map.PointById(a)->z, 3.0);
    }
}
