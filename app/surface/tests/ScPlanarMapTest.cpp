#include "surface/ScPlanarMap.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zyvant::surface;

namespace
{

// A triangle shape on three points, its edges shared with the map.
int32_t Triangle(ScPlanarMap& map, int32_t a, int32_t b, int32_t c)
{
    ScMapShape* shape = map.CreateShape();
    shape->type = ScMapShape::kTriangle;
    const int32_t id = map.shapes.count + 1;
    map.AddEdgeToShape(a, b, 0.0, shape, id);
    map.AddEdgeToShape(b, c, 0.0, shape, id);
    map.AddEdgeToShape(c, a, 0.0, shape, id);
    return map.AddShape(shape);
}

} // namespace

TEST(ScPlanarMap, PointsAndEdgesMerge)
{
    ScPlanarMap map(2);
    const int32_t a = map.AddPointAt(1, 1, 0, 1.0);
    EXPECT_EQ(map.AddPointAt(1.0000005, 1, 3, 1.0), a); // plan merge within the tolerance
    EXPECT_NE(map.AddPointAt(1.000002, 1, 0, 1.0), a);
    const int32_t b = map.AddPointAt(5, 1, 0, 1.0);
    const int32_t e = map.AddEdge(a, b, 0.0);
    EXPECT_EQ(map.AddEdge(a, b, 0.0), e);
    EXPECT_EQ(map.AddEdge(b, a, 0.0), e);
    const int32_t arc = map.AddEdge(a, b, 0.5);
    EXPECT_NE(arc, e);
    EXPECT_NE(map.AddEdge(a, b, -0.5), arc);
    EXPECT_EQ(map.AddEdge(b, a, -0.5), arc);
    EXPECT_EQ(map.AddEdge(a, 99, 0.0), 0);

    map.RebuildEdgeIndex(100);
    ASSERT_NE(map.edgeIndex, nullptr);
    EXPECT_EQ(map.edgeIndex->inUse, map.edges->count);
}

TEST(ScPlanarMap, ShapesShareEdgesAndLeaveCleanly)
{
    ScPlanarMap map(2);
    int32_t p[4];
    const double xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int k = 0; k < 4; ++k)
        p[k] = map.AddPointAt(xy[k][0], xy[k][1], k, 1.0);
    const int32_t s1 = Triangle(map, p[0], p[1], p[2]);
    const int32_t s2 = Triangle(map, p[0], p[2], p[3]);
    EXPECT_EQ(map.edges->count, 5);
    int32_t a, b, c;
    ASSERT_EQ(map.TrianglePoints(s2, a, b, c), 1);
    EXPECT_EQ(a, p[0]);
    EXPECT_EQ(b, p[2]);
    EXPECT_EQ(c, p[3]);

    ScXYZ lo, hi;
    ASSERT_EQ(map.GetExtents(lo, hi), 1);
    EXPECT_EQ(hi.x, 10.0);
    EXPECT_EQ(hi.z, 3.0);

    ScVertex* ring = map.ShapeToPolyline(map.ShapeById(s1));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(CountVertices(ring), 4);
    EXPECT_TRUE(IsVertexListClosed(ring));
    FreeTinNodeList(ring);

    // The shared diagonal stays while the other triangle uses it.
    map.RemoveShape(s1);
    EXPECT_EQ(map.shapes.count - map.shapes.holes, 1);
    EXPECT_EQ(map.edges->count - map.edges->holes, 3);
    EXPECT_EQ(map.points->count - map.points->holes, 3);
    EXPECT_EQ(map.PointById(p[1]), nullptr);
    map.RemoveShape(s2);
    EXPECT_EQ(map.edges->count - map.edges->holes, 0);
    EXPECT_EQ(map.points->count - map.points->holes, 0);
    EXPECT_EQ(map.GetExtents(lo, hi), 0);
}

TEST(ScPlanarMap, CompactRenumbersEverything)
{
    ScPlanarMap map(2);
    int32_t p[5];
    for (int k = 0; k < 5; ++k)
        p[k] = map.AddPointAt(k * 10.0, (k % 2) * 10.0, 0, 1.0);
    const int32_t s1 = Triangle(map, p[0], p[1], p[2]);
    Triangle(map, p[2], p[3], p[4]);
    map.RemovePoint(p[1]); // its two edges go; the first shape keeps one edge
    map.RemoveShape(s1);
    ASSERT_EQ(map.Compact(), 1);
    EXPECT_EQ(map.points->count, 3);
    EXPECT_EQ(map.edges->count, 3);
    EXPECT_EQ(map.shapes.count, 1);
    EXPECT_EQ(map.PointById(1)->x, 40.0); // point 5 moved to id 1
    int32_t a, b, c;
    ASSERT_EQ(map.TrianglePoints(1, a, b, c), 1);
    const ScPoint* corners[3] = {map.PointById(a), map.PointById(b), map.PointById(c)};
    for (const ScPoint* q : corners)
        ASSERT_NE(q, nullptr);
    EXPECT_EQ(corners[0]->x + corners[1]->x + corners[2]->x, 20.0 + 30.0 + 40.0);
    for (int32_t id = 1; id <= map.edges->count; ++id)
    {
        const ScMapEdge* e = map.EdgeById(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, id);
        EXPECT_NE(map.PointById(e->point1), nullptr);
        EXPECT_NE(map.PointById(e->point2), nullptr);
        ASSERT_EQ(e->shapes.size(), 1u);
        EXPECT_EQ(e->shapes[0], 1);
    }
}
