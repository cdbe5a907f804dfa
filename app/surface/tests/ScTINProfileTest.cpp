#include "surface/ScTIN.h"
#include "surface/ScVertex.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zyvant::surface;

namespace
{

// [0, 10]^2 in 4 x 4 squares split on their rising diagonals, z = x + 2y.
struct Plane
{
    ScTIN tin;
    Plane()
    {
        tin.quiet = 1;
        auto at = [](int i, int j) { return ScXYZ{i * 2.5, j * 2.5, i * 2.5 + 5.0 * j}; };
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                tin.AddTriangleFromCoordinates(at(i, j), at(i + 1, j), at(i + 1, j + 1), 0);
                tin.AddTriangleFromCoordinates(at(i, j), at(i + 1, j + 1), at(i, j + 1), 0);
            }
    }
};

std::vector<ScXYZ> Positions(const ScVertex* list)
{
    std::vector<ScXYZ> out;
    for (; list; list = list->next)
        out.push_back(list->Position());
    return out;
}

} // namespace

TEST(Profile, CrossingsRunFromEndBackToStart)
{
    Plane s;
    std::vector<int32_t> cache;
    EXPECT_EQ(s.tin.Profile({1, 1, 0}, {1, 1, 0}, nullptr, cache, 0, 0), nullptr);
    EXPECT_EQ(s.tin.Profile({-5, -1, 0}, {20, -3, 0}, nullptr, cache, 0, 0), nullptr);

    // From outside in along y = 4: entry at x = 0, the grid lines and
    // diagonals crossed, and B; every elevation on the plane.
    ScVertex* list = s.tin.Profile({-5, 4, 0}, {6, 4, 0}, nullptr, cache, 1, 0);
    const std::vector<ScXYZ> v = Positions(list);
    ASSERT_GE(v.size(), 5u);
    EXPECT_DOUBLE_EQ(v.front().x, 6.0);
    EXPECT_NEAR(v.back().x, 0.0, 1e-9);
    for (size_t i = 0; i < v.size(); ++i)
    {
        EXPECT_NEAR(v[i].z, v[i].x + 2 * v[i].y, 1e-9) << i;
        if (i > 0)
            EXPECT_LT(v[i].x, v[i - 1].x) << i;
    }
    FreeTinNodeList(list);

    // Along a diagonal: the surface points it passes, with their own elevations.
    list = s.tin.Profile({1, 1, 0}, {9, 9, 0}, nullptr, cache, 1, 0);
    const std::vector<ScXYZ> d = Positions(list);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_DOUBLE_EQ(d[1].x, 7.5);
    EXPECT_DOUBLE_EQ(d[1].z, 22.5);
    FreeTinNodeList(list);
}

TEST(Profile, BoundaryCrossingFoundAtAnyDistance)
{
    Plane s;
    std::vector<int32_t> cache;
    ScXYZ crossing;
    const int32_t edge = s.tin.NearestBoundaryCrossing({-50000, 4, 0}, {5, 4, 0}, cache, crossing, 0);
    ASSERT_NE(edge, 0);
    EXPECT_NEAR(crossing.x, 0.0, 1e-9);
    EXPECT_NEAR(crossing.y, 4.0, 1e-9);
    EXPECT_EQ(cache.size(), 16u);
    EXPECT_EQ(s.tin.NearestBoundaryCrossing({-50000, 40, 0}, {5, 40, 0}, cache, crossing, 0), 0);

    ScVertex* list = s.tin.Profile({-50000, 4, 0}, {5, 4, 0}, nullptr, cache, 1, 0);
    EXPECT_NEAR(LastVertex(list)->x, 0.0, 1e-9);
    FreeTinNodeList(list);
}

TEST(Profile, AlongPolylineKeepsItsEnds)
{
    Plane s;
    const ScXYZ first{-2, 3, 100};
    ScVertex* line = AppendVertex(&first, nullptr);
    const ScXYZ mid{5, 3, 0}, end{14, 8, 50};
    AppendVertex(&mid, line);
    AppendVertex(&end, line);
    ScVertex* profile = s.tin.ProfileAlongPolyline(line, 1, 0);
    const std::vector<ScXYZ> v = Positions(profile);
    ASSERT_GE(v.size(), 4u);
    EXPECT_EQ(v.front().z, 100.0);
    EXPECT_EQ(v.back().z, 50.0);
    for (size_t i = 1; i + 1 < v.size(); ++i)
        EXPECT_NEAR(v[i].z, v[i].x + 2 * v[i].y, 1e-9) << i;
    FreeTinNodeList(profile);

    profile = s.tin.ProfileAlongPolyline(line, 1, 1);
    EXPECT_EQ(profile->z, kNoElevation);
    FreeTinNodeList(profile);
    FreeTinNodeList(line);
    EXPECT_EQ(s.tin.ProfileAlongPolyline(nullptr, 1, 0), nullptr);
}

TEST(Profile, CollinearEdgeChains)
{
    Plane s;
    const int32_t a = s.tin.FindPointAt({0, 0, 0}), b = s.tin.FindPointAt({10, 10, 0});
    const int32_t c = s.tin.FindPointAt({10, 7.5, 0});
    std::vector<int32_t> chain;
    EXPECT_EQ(s.tin.CollinearEdgeChain(a, b, chain), 1);
    EXPECT_EQ(chain.size(), 4u);
    EXPECT_EQ(s.tin.CollinearEdgeChain(a, c, chain), 0);
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(s.tin.CollinearEdgeChain(a, a, chain), 1);
}
