// Boundary and breakline polylines put into a surface, and surface copies.
#include "TinTestSupport.h"
#include "surface/ScTIN.h"

#include <gtest/gtest.h>
#include <memory>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

namespace
{
// A level square of 10 x 10 at elevation 3, split along (0, 0)-(10, 10).
void Square(ScTIN& tin)
{
    tin.quiet = 1;
    ASSERT_GT(tin.AddTriangleFromCoordinates({0, 0, 3}, {10, 0, 3}, {10, 10, 3}, 0), 0);
    ASSERT_GT(tin.AddTriangleFromCoordinates({0, 0, 3}, {10, 10, 3}, {0, 10, 3}, 0), 0);
}

ScBoundary* Polyline(std::initializer_list<ScXYZ> vertices, int32_t kind)
{
    ScVertex* list = nullptr;
    for (const ScXYZ& v : vertices)
        list = AppendVertex(&v, list);
    ScBoundary* record = NewBoundary(list, kind);
    FreeTinNodeList(list);
    return record;
}

double PlanArea(ScTIN& tin, bool activeOnly)
{
    double area = 0;
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id); t && t->ResolveCorners(&tin) && (!activeOnly || t->active == 1))
        {
            const ScPoint &a = *t->corner1, &b = *t->corner2, &c = *t->corner3;
            area += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        }
    return area;
}

bool EmbeddedHard(const ScTIN& tin, int32_t edge)
{
    const ScTinEdge* e = tin.Edge(edge);
    return e && e->IsHard() && e->leftTriangle != 0 && e->rightTriangle != 0;
}
} // namespace

TEST(ScTINBoundaryPolylines, CrossingLineBecomesAChainOfHardEdges)
{
    ScTIN tin;
    Square(tin);
    ScBoundary* line = Polyline({{2, 8, 0}, {8, 2, 0}}, 0);
    EXPECT_EQ(tin.EmbedPolylines(nullptr, 1, 0), 0);
    ASSERT_EQ(tin.EmbedPolylines(line, 1, 0), 1);
    ExpectConsistent(tin);
    const int32_t a = tin.FindPointAt({2, 8, 3});
    const int32_t x = tin.FindPointAt({5, 5, 3});
    const int32_t b = tin.FindPointAt({8, 2, 3});
    ASSERT_GT(a, 0);
    ASSERT_GT(x, 0) << "the crossing with the diagonal is a point";
    ASSERT_GT(b, 0);
    EXPECT_TRUE(EmbeddedHard(tin, tin.FindEdge(a, x)));
    EXPECT_TRUE(EmbeddedHard(tin, tin.FindEdge(x, b)));
    EXPECT_NEAR(PlanArea(tin, false), 100.0, 1e-9);
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id))
            EXPECT_FALSE(e->IsMarked()) << "edge " << id;
    FreeBoundaryList(&line);
}

TEST(ScTINBoundaryPolylines, EnclosingPolygonMakesNoEdges)
{
    ScTIN tin;
    Square(tin);
    ScBoundary* ring = Polyline({{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}, {-1, -1, 0}}, 0);
    ASSERT_EQ(tin.EmbedPolylines(ring, 1, 0), 1);
    EXPECT_EQ(tin.TriangleCount(), 2);
    EXPECT_EQ(tin.PointCount(), 4);
    EXPECT_EQ(tin.CountHardEdges(), 0);
    FreeBoundaryList(&ring);
}

TEST(ScTINBoundaryPolylines, BoundaryVerticesTakeElevationsAndLimitTheSurface)
{
    // No companion surface beside a short path: the inserted vertices take
    // the elevations of their neighbours.
    ScTIN tin;
    Square(tin);
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id))
            t->color = 7;
    ScBoundary* boundary = Polyline({{1, 1, kNoElevation},
                                     {9, 1, kNoElevation},
                                     {9, 9, kNoElevation},
                                     {1, 9, kNoElevation},
                                     {1, 1, kNoElevation}},
                                    0);
    ASSERT_EQ(tin.AddBoundaryPolylines(boundary, 1, 0, 2, "a.tin", 1), 1);
    ExpectConsistent(tin);
    for (const ScXYZ& corner : {ScXYZ{1, 1, 0}, ScXYZ{9, 1, 0}, ScXYZ{9, 9, 0}, ScXYZ{1, 9, 0}})
    {
        const int32_t id = tin.FindPointAt({corner.x, corner.y, 3});
        ASSERT_GT(id, 0);
        EXPECT_NEAR(tin.Point(id)->z, 3.0, 1e-9);
    }
    EXPECT_NEAR(PlanArea(tin, false), 100.0, 1e-9);
    EXPECT_NEAR(PlanArea(tin, true), 64.0, 1e-9) << "only what lies inside the boundary is active";
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (const ScTriangle* t = tin.Triangle(id))
            EXPECT_EQ(t->color, 7) << "triangle " << id;
    FreeBoundaryList(&boundary);
}

TEST(ScTINBoundaryPolylines, CopyIsRebuiltFromTheEdgesAndLimited)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    tin.quiet = 1;
    ScBoundary* boundary = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}, {0, 0, 0}}, 0);
    std::unique_ptr<ScTIN> copy = tin.Copy(boundary, tin.LastEdgeId(), 0);
    ASSERT_NE(copy, nullptr);
    ExpectConsistent(*copy);
    EXPECT_EQ(copy->TriangleCount(), 8);
    EXPECT_NEAR(PlanArea(*copy, false), 400.0, 1e-9);
    EXPECT_NEAR(PlanArea(*copy, true), 200.0, 1e-9);
    EXPECT_NEAR(PlanArea(tin, true), 400.0, 1e-9) << "the original is left as it was";
    FreeBoundaryList(&boundary);
}
