#include "surface/ScShape.h"

#include "TinTestSupport.h"
#include "surface/ScBarrierEdge.h"
#include "surface/ScTIN.h"
#include "surface/ScVertex.h"

#include <gtest/gtest.h>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

TEST(ScBarrierEdge, ArcFromBulge)
{
    ScTIN tin;
    const int32_t a = tin.AddPoint({0, 0, 0});
    const int32_t b = tin.AddPoint({10, 0, 0});
    struct Case
    {
        double bulge, radius, cx, cy;
    };
    // A half circle has its centre at the chord's middle; a shallower arc of
    // positive bulge has its centre to the left of the chord, at the far side
    // from the arc.
    const Case cases[] = {
        {1.0, 5.0, 5.0, 0.0}, {-1.0, 5.0, 5.0, 0.0}, {0.5, 6.25, 5.0, 3.75}, {-0.5, 6.25, 5.0, -3.75}};
    for (const Case& c : cases)
    {
        ScBarrierEdge e(a, b, c.bulge);
        e.ComputeArc(&tin);
        EXPECT_EQ(e.arcReady, 1);
        EXPECT_NEAR(e.radius, c.radius, 1e-12) << c.bulge;
        EXPECT_NEAR(e.centre[0], c.cx, 1e-12) << c.bulge;
        EXPECT_NEAR(e.centre[1], c.cy, 1e-12) << c.bulge;
        EXPECT_EQ(e.start, tin.Point(a));
    }
    ScBarrierEdge reversed(b, a, 0.5);
    EXPECT_DOUBLE_EQ(reversed.GetValue(2), -0.5);
    EXPECT_DOUBLE_EQ(reversed.GetValue(0), a);
    reversed.AddConnect(7);
    reversed.AddConnect(9);
    reversed.ReplaceConnectId(7, 8);
    EXPECT_EQ(reversed.connections.Get(1)->id, 8);
    reversed.RemoveConnect(8);
    EXPECT_EQ(reversed.connections.Get(1), nullptr);
}

TEST(ScShape, MembersDirectionsOutlineAndExtent)
{
    ScTIN tin;
    BuildSlopedGrid(tin); // z = 2x + 3y + 5 on 0..20
    const int32_t p[4] = {tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 0, 0}),
                          tin.FindPointAt({20, 0, 0}), tin.FindPointAt({20, 10, 0})};
    ScShape shape;
    shape.shapeType = 2;
    shape.AddConnect(tin.FindEdge(p[1], p[0])); // listed against its direction
    shape.AddConnect(tin.FindEdge(p[1], p[2]));
    shape.AddConnect(tin.FindEdge(p[2], p[3]));
    ScVertex* list = tin.LoopToVertexList(shape);
    ASSERT_EQ(CountVertices(list), 4);
    int k = 0;
    for (const ScVertex* v = list; v; v = v->next, ++k)
        EXPECT_EQ(tin.FindPointAt(v->Position()), p[k]) << k;
    FreeTinNodeList(list);
    const ScEdge* first = tin.Edge(shape.MemberAt(1));
    EXPECT_EQ(shape.EdgeDirection(&tin, first->id, 0), first->point1 == p[0] ? 1 : -1);
    double mn[3] = {1e9, 1e9, 1e9}, mx[3] = {-1e9, -1e9, -1e9};
    shape.ExpandExtent(mn, mx, &tin);
    EXPECT_EQ(mn[0], 0);
    EXPECT_EQ(mx[0], 20);
    EXPECT_EQ(mx[1], 10);
    EXPECT_EQ(mx[2], 75);
    ScShape empty;
    empty.shapeType = 2;
    EXPECT_EQ(tin.LoopToVertexList(empty), nullptr);
}

TEST(ScTINPolylines, VertexListEdges)
{
    ScTIN tin;
    ScXYZ pts[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {10, 10, 0}};
    ScVertex* list = nullptr;
    for (const ScXYZ& p : pts)
        list = AppendVertex(&p, list);
    // The second and third vertex are one plan point: no join there.
    EXPECT_EQ(tin.AddVertexListEdges(list), 2);
    EXPECT_EQ(tin.EdgeCount(), 2);
    EXPECT_EQ(tin.AddVertexListEdges(list->next->next->next), 0);
    FreeTinNodeList(list);
}
