#include "surface/ScShape.h"
#include "surface/ScTIN.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace zyvant::surface;

namespace
{

// Cells of 10 x 10 from (0, 0), two triangles each, leaving out the cells
// listed.
void Cells(ScTIN& tin, int n, const std::vector<std::pair<int, int>>& missing = {})
{
    tin.quiet = 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            bool skip = false;
            for (const auto& m : missing)
                skip = skip || (m.first == i && m.second == j);
            if (skip)
                continue;
            const double x = i * 10.0, y = j * 10.0;
            tin.AddTriangleFromCoordinates({x, y, 0}, {x + 10, y, 1}, {x + 10, y + 10, 2}, 0);
            tin.AddTriangleFromCoordinates({x, y, 0}, {x + 10, y + 10, 2}, {x, y + 10, 1}, 0);
        }
}

std::vector<ScBoundary*> Records(ScBoundary* list)
{
    std::vector<ScBoundary*> out;
    for (; list; list = list->next)
        out.push_back(list);
    return out;
}

} // namespace

TEST(ScTINOutline, OuterBoundaryAndHoles)
{
    ScTIN square;
    Cells(square, 1);
    ScBoundary* outline = square.Outline(1, 0, 0, 0);
    auto records = Records(outline);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->kind, 1);
    EXPECT_EQ(CountVertices(records[0]->head), 5);
    EXPECT_EQ(VertexListOrientation(records[0]->head, 0), 1); // clockwise
    EXPECT_NEAR(VertexListArea(records[0]->head), 100.0, 1e-9);
    FreeBoundaryList(&outline);
    // The surface's references are as they were.
    for (int32_t id = 1; id <= square.edges->count; ++id)
        if (const ScTinEdge* e = square.Edge(id))
            EXPECT_TRUE(e->leftTriangle != 98765432 && e->rightTriangle != 98765432);

    ScTIN holed;
    Cells(holed, 3, {{1, 1}});
    outline = holed.Outline(1, 0, 0, 0);
    records = Records(outline);
    ASSERT_EQ(records.size(), 2u);
    int outer = 0, holes = 0;
    for (const ScBoundary* r : records)
    {
        if (r->kind == 1)
        {
            ++outer;
            EXPECT_NEAR(VertexListArea(r->head), 900.0, 1e-9);
        }
        else
        {
            ++holes;
            EXPECT_EQ(VertexListOrientation(r->head, 0), -1);
            EXPECT_NEAR(VertexListArea(r->head), 100.0, 1e-9);
        }
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);
    FreeBoundaryList(&outline);
    outline = holed.Outline(0, 0, 0, 0);
    EXPECT_EQ(Records(outline).size(), 1u);
    FreeBoundaryList(&outline);
}

TEST(ScTINOutline, OneTriangleAndTrue3D)
{
    ScTIN one;
    one.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0);
    ScBoundary* outline = one.Outline(1, 0, 0, 0);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->kind, 1);
    EXPECT_EQ(CountVertices(outline->head), 4);
    FreeBoundaryList(&outline);

    ScTIN empty;
    EXPECT_EQ(empty.Outline(1, 0, 0, 0), nullptr);
    ScTIN solid(true);
    solid.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0);
    solid.AddTriangleFromCoordinates({10, 0, 0}, {10, 10, 0}, {0, 10, 0}, 0);
    EXPECT_EQ(solid.Outline(1, 0, 0, 0), nullptr);
}

TEST(ScTINOutline, TouchingSquaresKeepTheirOwnCorners)
{
    // Two squares meeting at one corner (a bow-tie point at (10, 10)): the
    // outline walks round both without cutting across either.
    ScTIN tin;
    tin.quiet = 1;
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 10, 0}, {0, 10, 0}, 0);
    tin.AddTriangleFromCoordinates({10, 10, 0}, {20, 10, 0}, {20, 20, 0}, 0);
    tin.AddTriangleFromCoordinates({10, 10, 0}, {20, 20, 0}, {10, 20, 0}, 0);
    ScBoundary* outline = tin.Outline(1, 0, 0, 0);
    double area = 0.0;
    int vertices = 0;
    for (const ScBoundary* r : Records(outline))
    {
        EXPECT_EQ(r->kind, 1);
        area += VertexListArea(r->head);
        vertices += CountVertices(r->head) - 1;
    }
    EXPECT_NEAR(area, 200.0, 1e-9);
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(tin.TriangleCount(), 4);
    FreeBoundaryList(&outline);
}

TEST(ScTINOutline, NodeEdgesTracesAndMarkLoopMarksWalkedSides)
{
    // A bare ring of four edges: the loop inside it is traced from any edge.
    ScTIN ring;
    ring.quiet = 1;
    ScVertex* square = nullptr;
    for (const ScXYZ& p : {ScXYZ{0, 0, 0}, ScXYZ{10, 0, 0}, ScXYZ{10, 10, 0}, ScXYZ{0, 10, 0}})
        square = AppendVertex(&p, square);
    ring.AddPolyline(square, 1, 1, 0, 0);
    FreeTinNodeList(square);
    ASSERT_EQ(ring.EdgeCount(), 4);
    ScShape* loop = ring.NodeEdges(1, 1, 0, 0, 1);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->members.count, 4);
    ring.MarkLoop(loop);
    for (int32_t id = 1; id <= 4; ++id)
        EXPECT_NE(ring.Edge(id)->code, 0);
    delete loop;
    EXPECT_EQ(ring.NodeEdges(99, 1, 0, 0, 1), nullptr);

    // Members with the wrong signs: the sides come from the shared points.
    ScTIN chain;
    const int32_t a = chain.AddPoint({0, 0, 0}), b = chain.AddPoint({5, 0, 0}), c = chain.AddPoint({5, 5, 0});
    const int32_t e1 = chain.AddEdge(a, b), e2 = chain.AddEdge(b, c);
    ScShape wrong;
    wrong.AddConnect(-e1);
    wrong.AddConnect(-e2);
    chain.MarkLoop(&wrong);
    EXPECT_EQ(chain.Edge(e1)->code, 0x01);
    EXPECT_EQ(chain.Edge(e2)->code, 0x01);
}

TEST(ScTINOutline, CachedOutlineFollowsTheTriangles)
{
    ScTIN tin;
    Cells(tin, 3, {{1, 1}});
    tin.EnsureOutline(nullptr);
    ASSERT_NE(tin.outline, nullptr);
    // The cache holds the outer boundary as an inclusion, the hole as an
    // exclusion, each indexed.
    int inclusions = 0, exclusions = 0;
    for (const ScBoundary* r = tin.outline; r; r = r->next)
    {
        (r->kind == 0 ? inclusions : exclusions) += 1;
        EXPECT_EQ(r->extentReady, 1);
    }
    EXPECT_EQ(inclusions, 1);
    EXPECT_EQ(exclusions, 1);
    EXPECT_EQ(tin.outlineExtent[1].x, 30.0);
    // Asked again, the outline comes from the cache with the kinds restored.
    ScBoundary* copy = tin.Outline(0, 0, 0, 0);
    ASSERT_EQ(Records(copy).size(), 1u);
    EXPECT_EQ(copy->kind, 1);
    FreeBoundaryList(&copy);
    EXPECT_EQ(tin.CheckOutlineArea(0), 1);
    EXPECT_EQ(tin.CheckOutlineArea(1), 1);

    // Filling the hole drops the cache; the new outline has no hole.
    tin.AddTriangleFromCoordinates({10, 10, 0}, {20, 10, 1}, {20, 20, 2}, 0);
    EXPECT_EQ(tin.outline, nullptr);
    tin.AddTriangleFromCoordinates({10, 10, 0}, {20, 20, 2}, {10, 20, 1}, 0);
    copy = tin.Outline(1, 0, 0, 0);
    EXPECT_EQ(Records(copy).size(), 1u);
    FreeBoundaryList(&copy);
}

TEST(ScTINOutline, EnclosesSurfaceAndCopiesColours)
{
    ScTIN tin;
    Cells(tin, 2);
    auto ring = [](double a, double b)
    {
        ScVertex* head = nullptr;
        for (const ScXYZ& p :
             {ScXYZ{a, a, 0}, ScXYZ{b, a, 0}, ScXYZ{b, b, 0}, ScXYZ{a, b, 0}, ScXYZ{a, a, 0}})
            head = AppendVertex(&p, head);
        return head;
    };
    ScVertex* wide = ring(-1, 21);
    ScVertex* exact = ring(0, 20);
    ScVertex* narrow = ring(1, 19);
    EXPECT_EQ(tin.EnclosesSurface(wide), 1);
    EXPECT_EQ(tin.EnclosesSurface(exact), 1); // the surface's own boundary counts as inside
    EXPECT_EQ(tin.EnclosesSurface(narrow), 0);
    FreeTinNodeList(wide);
    FreeTinNodeList(exact);
    FreeTinNodeList(narrow);

    ScTIN painted;
    Cells(painted, 2);
    for (int32_t id = 1; id <= painted.faces.count; ++id)
        painted.Triangle(id)->color = static_cast<uint16_t>(100 + id);
    tin.Triangle(1)->color = 7;
    tin.CopyTriangleColors(painted);
    EXPECT_EQ(tin.Triangle(1)->color, 7);
    for (int32_t id = 2; id <= tin.faces.count; ++id)
        EXPECT_EQ(tin.Triangle(id)->color, 100 + id) << id;
}

TEST(ScTINOutline, RebuildKeepsTheOutlineAndColours)
{
    ScTIN tin;
    Cells(tin, 3, {{1, 1}});
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        tin.Triangle(id)->color = 5;
    EXPECT_EQ(tin.CheckCoordinateGrid(), 1);
    tin.RebuildKeepingOutline(nullptr);
    double area = 0.0;
    int coloured = 0;
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id); t && t->ResolveCorners(&tin))
        {
            area += std::fabs((t->corner2->x - t->corner1->x) * (t->corner3->y - t->corner1->y) -
                              (t->corner3->x - t->corner1->x) * (t->corner2->y - t->corner1->y)) /
                    2;
            coloured += t->color == 5 ? 1 : 0;
        }
    EXPECT_NEAR(area, 800.0, 1e-6);
    EXPECT_EQ(coloured, tin.TriangleCount());
    EXPECT_EQ(tin.ElevationAtPoint({15, 15, 0}), kNoElevation); // the hole stays open
    EXPECT_NE(tin.ElevationAtPoint({5, 5, 0}), kNoElevation);
}

TEST(ScTINOutline, TriangleChangesDropTheCacheAndNewSurfacesHaveOne)
{
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 3; ++j)
            tin.AddPoint({i * 10.0 + 0.01 * j, j * 10.0 + 0.013 * i, 1.0});
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
    ASSERT_NE(tin.outline, nullptr) << "a triangulated surface knows its outline";
    EXPECT_NEAR(tin.outlineExtent[1].x, 30.03, 1e-9);
    EXPECT_EQ(tin.outlineExtent[0].x, 0.0);

    std::unique_ptr<ScTIN> copy(tin.ExtractTriangles(0, 0, 0, nullptr, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->outline, nullptr) << "an extracted surface knows its outline";
    EXPECT_EQ(copy->CheckOutlineArea(0), 1);

    tin.RemoveTriangle(1, 0);
    EXPECT_EQ(tin.outline, nullptr);
}

TEST(ScTINOutline, MovedSurfaceHasItsOutlineAndGuideWhereItNowIs)
{
    ScTIN tin;
    Cells(tin, 2);
    tin.EnsureOutline(nullptr);
    ASSERT_EQ(tin.Move({100, 50, 0}, 0), 1);
    ASSERT_NE(tin.outline, nullptr);
    EXPECT_EQ(tin.outlineExtent[0].x, 100.0);
    EXPECT_EQ(tin.outlineExtent[1].y, 70.0);
    // Points moved in place are found where they now are.
    for (int32_t id = 1; id <= tin.points->count; ++id)
        if (ScPoint* p = tin.Point(id))
            p->y += 1000;
    tin.AfterMove(0);
    EXPECT_GT(tin.FindPointAt({100, 1050, 0}), 0);
    EXPECT_EQ(tin.FindPointAt({100, 50, 0}), 0);
    EXPECT_EQ(tin.outlineExtent[0].y, 1050.0);

    // A guide surface is made again from the moved points: a stale one
    // would start every location walk far away.
    ScTIN big;
    for (int i = 0; i < 101; ++i)
        for (int j = 0; j < 101; ++j)
            big.AddPoint({i * 1.0, j * 1.0 + 0.001 * i, 0});
    big.BuildGuideTin(50, 0, 0, 0);
    ASSERT_NE(big.guideTin, nullptr);
    big.Move({1000, 0, 0}, 0);
    ASSERT_NE(big.guideTin, nullptr);
    for (int32_t id = 1; id <= big.guideTin->points->count; ++id)
        if (const ScPoint* g = big.guideTin->Point(id))
        {
            ASSERT_NE(g->userData, nullptr);
            EXPECT_EQ(g->x, static_cast<const ScPoint*>(g->userData)->x);
        }

    // Too few points for a guide: the old one goes.
    ScTIN small;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            small.AddPoint({i * 1.0, j * 1.0 + 0.001 * i, 0});
    small.BuildGuideTin(50, 0, 0, 0);
    ASSERT_NE(small.guideTin, nullptr);
    small.Move({1000, 0, 0}, 0);
    EXPECT_EQ(small.guideTin, nullptr);
}

TEST(ScTINOutline, BoundarySliversAreTrimmed)
{
    ScTIN tin;
    tin.quiet = 1;
    // A sliver on the bottom side (apex 0.05 above a side of 1) and sound
    // triangles above it, whose sides the removal exposes.
    tin.AddTriangleFromCoordinates({0, 0, 0}, {1, 0, 0}, {0.5, 0.05, 0}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 0}, {0.5, 0.05, 0}, {0, 1, 0}, 0);
    tin.AddTriangleFromCoordinates({0.5, 0.05, 0}, {1, 0, 0}, {1, 1, 0}, 0);
    tin.AddTriangleFromCoordinates({0.5, 0.05, 0}, {1, 1, 0}, {0, 1, 0}, 0);
    ASSERT_EQ(tin.TriangleCount(), 4);
    tin.TrimBoundarySlivers(0.1);
    EXPECT_EQ(tin.TriangleCount(), 3);
    EXPECT_EQ(tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({1, 0, 0})), 0);
    EXPECT_EQ(tin.PointCount(), 5);
    ASSERT_NE(tin.outline, nullptr);
    EXPECT_EQ(tin.CheckOutlineArea(0), 1);
}
