#include "surface/ScTIN.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zyvant::surface;

namespace
{

struct Ring
{
    ScTIN tin;
    std::vector<int32_t> ids;

    explicit Ring(const std::vector<ScXYZ>& corners)
    {
        tin.quiet = 1;
        for (const ScXYZ& c : corners)
            ids.push_back(tin.AddPoint(c));
    }
    bool HasEdge(int i, int j) const { return tin.FindEdge(ids[size_t(i)], ids[size_t(j)]) != 0; }
};

} // namespace

TEST(FillPolygon, TriangleNeedsItsThreeEdges)
{
    Ring ring({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    ring.tin.AddEdge(ring.ids[0], ring.ids[1]);
    ring.tin.AddEdge(ring.ids[1], ring.ids[2]);
    EXPECT_EQ(ring.tin.FillPolygon(ring.ids), 0);
    EXPECT_EQ(ring.tin.TriangleCount(), 0);
    ring.tin.AddEdge(ring.ids[2], ring.ids[0]);
    EXPECT_EQ(ring.tin.FillPolygon(ring.ids), 1);
    EXPECT_EQ(ring.tin.TriangleCount(), 1);
}

TEST(FillPolygon, QuadrilateralDiagonals)
{
    // Empty-circle rule: a kite long along x takes the short diagonal.
    Ring kite({{0, 0, 0}, {5, -1, 0}, {10, 0, 0}, {5, 1, 0}});
    EXPECT_EQ(kite.tin.FillPolygon(kite.ids), 1);
    EXPECT_EQ(kite.tin.TriangleCount(), 2);
    EXPECT_TRUE(kite.HasEdge(1, 3));
    EXPECT_FALSE(kite.HasEdge(0, 2));

    // Four points on one circle: P1-P3.
    Ring square({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_EQ(square.tin.FillPolygon(square.ids), 1);
    EXPECT_TRUE(square.HasEdge(0, 2));
    EXPECT_FALSE(square.HasEdge(1, 3));

    // A hard diagonal stays, whatever the rule prefers.
    Ring hard({{0, 0, 0}, {5, -1, 0}, {10, 0, 0}, {5, 1, 0}});
    hard.tin.SetEdgeHard(hard.tin.Edge(hard.tin.AddEdge(hard.ids[0], hard.ids[2])));
    EXPECT_EQ(hard.tin.FillPolygon(hard.ids), 1);
    EXPECT_EQ(hard.tin.TriangleCount(), 2);
    EXPECT_FALSE(hard.HasEdge(1, 3));
}

TEST(FillPolygon, ArrowheadSplitAtItsInnerCorner)
{
    const std::vector<ScXYZ> arrow{{0, 0, 0}, {10, 0, 0}, {3, 3, 0}, {0, 10, 0}};
    for (int rotation = 0; rotation < 4; ++rotation)
    {
        std::vector<ScXYZ> corners;
        for (int i = 0; i < 4; ++i)
            corners.push_back(arrow[size_t((i + rotation) % 4)]);
        Ring ring(corners);
        EXPECT_EQ(ring.tin.FillPolygon(ring.ids), 1) << rotation;
        EXPECT_EQ(ring.tin.TriangleCount(), 2) << rotation;
        const int inner = (2 - rotation + 4) % 4;
        EXPECT_TRUE(ring.HasEdge(inner, (inner + 2) % 4)) << rotation;
    }
}

TEST(FillPolygon, UnfillableQuadrilateralIsReported)
{
    // Its sides cross: no corner lies inside, so no split can be made.
    Ring bowtie({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(bowtie.tin.FillPolygon(bowtie.ids), 0);
    EXPECT_EQ(bowtie.tin.TriangleCount(), 0);
    EXPECT_EQ(bowtie.tin.unfilledParts, 1);
}

TEST(FillPolygon, HexagonFilledAndEveryEdgeQueued)
{
    Ring hexagon({{2, 0, 0}, {1, 1.7, 0}, {-1, 1.7, 0}, {-2, 0, 0}, {-1, -1.7, 0}, {1, -1.7, 0}});
    EXPECT_EQ(hexagon.tin.FillPolygon(hexagon.ids), 1);
    EXPECT_EQ(hexagon.tin.TriangleCount(), 4);
    EXPECT_EQ(hexagon.tin.EdgeCount(), 9);
    for (int32_t id = 1; id <= hexagon.tin.edges->count; ++id)
        if (hexagon.tin.Edge(id))
            EXPECT_NE(hexagon.tin.swapQueue.Find(id, 1), 0) << id;
}
