// The face grid: an index of the triangles' plan boxes kept current as
// triangles are added.
#include "TinTestSupport.h"
#include "surface/ScTIN.h"

#include <gtest/gtest.h>
#include <memory>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

namespace
{
// Every triangle is found by the grid at its centroid.
void ExpectEveryCentroidFound(ScTIN& tin)
{
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id); t && t->ResolveCorners(&tin))
        {
            const ScXYZ c{(t->corner1->x + t->corner2->x + t->corner3->x) / 3,
                          (t->corner1->y + t->corner2->y + t->corner3->y) / 3, 0};
            EXPECT_EQ(tin.LocateByFaceGrid(c, 0), id) << "triangle " << id;
        }
}
} // namespace

TEST(ScTINFaceGrid, BuiltOnDemandAndKeptCurrent)
{
    ScTIN tin;
    EXPECT_EQ(tin.LocateByFaceGrid({1, 1, 0}, 0), -1) << "no grid yet";
    tin.BuildFaceGrid(100);
    ASSERT_NE(tin.faceGrid, nullptr);
    EXPECT_EQ(tin.faceGrid->capacity, 10);
    EXPECT_EQ(tin.faceGrid->callerValue, 100);
    EXPECT_EQ(tin.LocateByFaceGrid({1, 1, 0}, 0), -1) << "an empty grid holds nothing";

    BuildSlopedGrid(tin);
    ExpectEveryCentroidFound(tin);
    EXPECT_EQ(tin.LocateByFaceGrid({25, 5, 0}, 0), -1);
    // Ten more cells: the grid fills and is made again, larger.
    for (int i = 2; i < 12; ++i)
    {
        const double x0 = i * 10.0, x1 = x0 + 10.0;
        tin.AddTriangleFromCoordinates({x0, 0, 0}, {x1, 0, 0}, {x1, 10, 0}, 0);
        tin.AddTriangleFromCoordinates({x0, 0, 0}, {x1, 10, 0}, {x0, 10, 0}, 0);
    }
    EXPECT_GT(tin.faceGrid->capacity, 10);
    EXPECT_EQ(tin.faceGrid->callerValue, 100);
    EXPECT_EQ(tin.faceGrid->inUse, tin.TriangleCount()) << "each triangle entered once";
    ExpectEveryCentroidFound(tin);
    // On a side, with the boundary counted.
    EXPECT_GT(tin.LocateByFaceGrid({120, 5, 0}, 1), 0);
}

TEST(ScTINFaceGrid, SmallSurfacesGetAGridInsteadOfAGuide)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    std::unique_ptr<ScTIN> copy(tin.ExtractTriangles(0, 0, 0, nullptr, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->guideTin, nullptr);
    ASSERT_NE(copy->faceGrid, nullptr);
    ExpectEveryCentroidFound(*copy);

    ScTIN one;
    one.AddTriangleFromCoordinates({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);
    one.BuildGuideTin(100, 0, 0, 0);
    EXPECT_EQ(one.faceGrid, nullptr) << "the recent triangles hold a tiny surface";
}

TEST(ScTINFaceGrid, InsertedPointsSplitTrianglesTheGridKnows)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    tin.BuildFaceGrid(100);
    // One point inside a triangle, one on a side two triangles share.
    const int32_t inside = tin.AddPoint({7, 2, 0});
    const int32_t onSide = tin.AddPoint({5, 5, 0});
    ASSERT_TRUE(tin.InsertPoint(inside, 0, 0, 0));
    ASSERT_TRUE(tin.InsertPoint(onSide, 0, 0, 0));
    EXPECT_EQ(tin.TriangleCount(), 8 + 2 + 2);
    ExpectConsistent(tin);
    ExpectEveryCentroidFound(tin);
}

TEST(ScTINFaceGrid, SwappedTrianglesAreFoundWhereTheyNowLie)
{
    // Two triangles of a convex quadrilateral split by its long diagonal:
    // the swap test exchanges it for the short one.
    ScTIN tin;
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, -1, 0}, {20, 0, 0}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 0}, {20, 0, 0}, {10, 1, 0}, 0);
    tin.BuildFaceGrid(100);
    const int32_t diagonal = tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({20, 0, 0}));
    ASSERT_EQ(tin.SwapEdge(diagonal, 0, 0), 1);
    EXPECT_EQ(tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({20, 0, 0})), 0);
    ExpectEveryCentroidFound(tin);
    // Positions that no triangle's old plan box held under its id.
    for (const ScXYZ& at : {ScXYZ{8, 0.5, 0}, ScXYZ{8, -0.5, 0}, ScXYZ{12, 0.5, 0}, ScXYZ{12, -0.5, 0}})
        EXPECT_GT(tin.LocateByFaceGrid(at, 0), 0) << at.x << " " << at.y;
}
