#include "surface/ScTIN.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zyvant::surface;

namespace
{

// A surface of the triangles listed in a reference file (points, then
// triangles by point index); the stream is left after the triangles.
std::unique_ptr<ScTIN> ReadSurface(std::ifstream& in)
{
    int n = 0;
    in >> n;
    std::vector<ScXYZ> pts(static_cast<size_t>(n));
    for (auto& p : pts)
        in >> p.x >> p.y >> p.z;
    int m = 0;
    in >> m;
    auto tin = std::make_unique<ScTIN>();
    tin->quiet = 1;
    for (int i = 0; i < m; ++i)
    {
        int a, b, c;
        in >> a >> b >> c;
        tin->AddTriangleFromCoordinates(pts[size_t(a)], pts[size_t(b)], pts[size_t(c)], 0);
    }
    return tin;
}

} // namespace

TEST(VolumeReference, VolumesMatchPolygonIntersections)
{
    // make_volume_reference.py measures the same two surfaces pair by pair
    // with GEOS polygon intersections and exact prism integration.
    std::ifstream random(std::string(ZYVANT_TEST_DATA) + "/delaunay_random.txt");
    std::ifstream grid(std::string(ZYVANT_TEST_DATA) + "/volume_grid.txt");
    ASSERT_TRUE(random && grid);
    auto first = ReadSurface(random);
    auto second = ReadSurface(grid);
    double expectedAbove = 0, expectedBelow = 0;
    grid >> expectedAbove >> expectedBelow;
    ASSERT_GT(expectedAbove, 0.0);
    ASSERT_GT(expectedBelow, 0.0);

    ScTIN difference;
    difference.quiet = 1;
    double above = -1, below = -1;
    ASSERT_EQ(difference.ComputeVolumes(first.get(), *second, 0.0, &above, &below, 0, nullptr), 1);
    EXPECT_NEAR(above, expectedAbove, 1e-6 * expectedAbove);
    EXPECT_NEAR(below, expectedBelow, 1e-6 * expectedBelow);

    // The difference surface holds second minus first.
    const ScXYZ at{first->Point(1)->x, first->Point(1)->y, 0.0};
    const double z1 = first->ElevationAtPoint(at), z2 = second->ElevationAtPoint(at);
    if (z1 != kNoElevation && z2 != kNoElevation)
        EXPECT_NEAR(difference.ElevationAtPoint(at), z2 - z1, 1e-6);
}
