#include "surface/TinUtilities.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace zyvant::surface;

namespace
{

std::unique_ptr<ScTIN> ReferenceSurface(std::vector<int32_t>& all)
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/delaunay_random.txt");
    int n = 0;
    in >> n;
    std::vector<ScXYZ> pts(n);
    for (auto& p : pts)
        in >> p.x >> p.y >> p.z;
    int m = 0;
    in >> m;
    auto tin = std::make_unique<ScTIN>();
    for (int i = 0; i < m; ++i)
    {
        int a, b, c;
        in >> a >> b >> c;
        all.push_back(tin->AddTriangleFromCoordinates(pts[a], pts[b], pts[c], 0));
    }
    return tin;
}

double TotalLength(ScTIN& scratch)
{
    double sum = 0.0;
    for (int32_t id = 1; id <= scratch.edges->count; ++id)
        if (const ScTinEdge* e = scratch.Edge(id))
        {
            const ScPoint* a = scratch.Point(e->point1);
            const ScPoint* b = scratch.Point(e->point2);
            sum += std::hypot(b->x - a->x, b->y - a->y);
        }
    return sum;
}

} // namespace

TEST(TinUtilities, ContourLengthsMatchTricontour)
{
    // Levels and lengths from matplotlib's tricontour on the same triangles
    // (make_contour_reference.py).
    std::vector<int32_t> all;
    auto tin = ReferenceSurface(all);
    std::ifstream ref(std::string(ZYVANT_TEST_DATA) + "/contour_random.txt");
    ASSERT_TRUE(ref);
    int k = 0;
    ref >> k;
    ASSERT_GT(k, 0);
    for (int i = 0; i < k; ++i)
    {
        double level = 0, length = 0;
        ref >> level >> length;
        auto scratch = TinUtilities::SimpleContour(*tin, all, 2.5, level, 1);
        ASSERT_NE(scratch, nullptr);
        EXPECT_NEAR(TotalLength(*scratch), length, 1e-6 * length) << level;
        for (int32_t id = 1; id <= scratch->points->count; ++id)
            if (const ScPoint* p = scratch->Point(id))
                EXPECT_EQ(p->z, level);
    }
}

TEST(TinUtilities, ContourLevelsFollowTheTruncatedInterval)
{
    ScTIN tin;
    // A plane rising 1 m per metre in x from 0 to 10.
    const int32_t t1 = tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 10}, {10, 10, 10}, 0);
    const int32_t t2 = tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 10, 10}, {0, 10, 0}, 0);
    const std::vector<int32_t> both{t1, t2};
    struct Case
    {
        double interval;
        std::set<double> levels;
    };
    // 2.5 is cut to 2; levels at the vertices' own elevations make segments
    // along the outline only where they cross a triangle.
    for (const Case& c : {Case{2.5, {0, 2, 4, 6, 8}}, Case{4, {0, 4, 8}}})
    {
        auto scratch = TinUtilities::SimpleContour(tin, both, c.interval, kNoValue, 1);
        ASSERT_NE(scratch, nullptr);
        std::set<double> seen;
        for (int32_t id = 1; id <= scratch->points->count; ++id)
            if (const ScPoint* p = scratch->Point(id))
            {
                seen.insert(p->z);
                EXPECT_NEAR(p->x, p->z, 1e-9); // the contour of z lies at x = z
            }
        for (const double z : c.levels)
            if (z > 0)
                EXPECT_TRUE(seen.count(z)) << c.interval << " " << z;
    }
}

TEST(TinUtilities, ContoursRefusedWhenTheyCannotBeMade)
{
    ScTIN tin;
    const int32_t t = tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 40}, {0, 10, 20}, 0);
    EXPECT_EQ(TinUtilities::SimpleContour(tin, {t}, 0.0, kNoValue, 1), nullptr);
    EXPECT_EQ(TinUtilities::SimpleContour(tin, {t}, -1.0, kNoValue, 1), nullptr);
    EXPECT_EQ(TinUtilities::SimpleContour(tin, {}, 1.0, kNoValue, 1), nullptr);
    // 40 m at 0.01 m is 4000 levels: refused, not cut short.
    EXPECT_EQ(TinUtilities::SimpleContour(tin, {t}, 0.01, kNoValue, 1), nullptr);
    EXPECT_NE(TinUtilities::SimpleContour(tin, {t}, 0.05, kNoValue, 1), nullptr);

    ScTIN flat;
    const int32_t f = flat.AddTriangleFromCoordinates({0, 0, 5}, {10, 0, 5}, {0, 10, 5}, 0);
    EXPECT_EQ(TinUtilities::SimpleContour(flat, {f}, 1.0, kNoValue, 1), nullptr);
}
