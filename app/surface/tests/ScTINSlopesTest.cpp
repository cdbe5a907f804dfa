#include "surface/ScTIN.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace zyvant::surface;

namespace
{

// Level ground at 100 over the square 0..200.
void LevelGround(ScTIN& tin)
{
    tin.quiet = 1;
    tin.AddTriangleFromCoordinates({0, 0, 100}, {200, 0, 100}, {200, 200, 100}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 100}, {200, 200, 100}, {0, 200, 100}, 0);
}

ScVertex* Line(std::initializer_list<ScXYZ> points)
{
    ScVertex* head = nullptr;
    for (const ScXYZ& p : points)
        head = AppendVertex(&p, head);
    return head;
}

} // namespace

TEST(ScTINSlopes, SlopeIntersectionMeetsTheGround)
{
    ScTIN tin;
    LevelGround(tin);
    // 5 above the ground falling 1 in 2 meets it 10 out.
    ScVertex* hit = tin.SlopeIntersection({50, 100, 105}, {50, 100 - 9000, 105 - 4500}, 5.0);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->y, 90.0, 0.01);
    EXPECT_NEAR(hit->z, 100.0, 1e-9);
    FreeVertex(hit);
    // On the ground: its own catch point.
    hit = tin.SlopeIntersection({50, 100, 100}, {50, -8900, -4400}, 0.0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->y, 100.0);
    FreeVertex(hit);
    // Leaving the surface before reaching the ground: the last sample on it.
    hit = tin.SlopeIntersection({50, 5, 150}, {50, 5 - 9000, 150 - 4500}, 50.0);
    ASSERT_NE(hit, nullptr);
    EXPECT_GE(hit->y, 0.0);
    EXPECT_LT(hit->y, 0.1);
    EXPECT_EQ(hit->z, 100.0);
    FreeVertex(hit);
}

TEST(ScTINSlopes, CatchLineOfAStraightLine)
{
    ScTIN tin;
    LevelGround(tin);
    ScVertex* design = Line({{50, 100, 105}, {150, 100, 105}});
    EXPECT_EQ(tin.SlopeCatchLine(design, 1.0, 0.5, 1, 0.0, 0, 0), nullptr);
    ScVertex* single = Line({{50, 100, 105}});
    EXPECT_EQ(tin.SlopeCatchLine(single, 1.0, 0.5, 1, 20.0, 0, 0), nullptr);
    FreeTinNodeList(single);

    struct Case
    {
        int keepDirection;
        double y;
    };
    // Fill 5 at 1 in 2: 10 to the right of the walk, or to its left.
    for (const Case c : {Case{1, 90.0}, Case{0, 110.0}})
    {
        ScBoundary* result = tin.SlopeCatchLine(design, 1.0, 0.5, c.keepDirection, 20.0, 0, 1);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(CountVertices(result->head), 6);
        for (const ScVertex* v = result->head; v; v = v->next)
        {
            EXPECT_NEAR(v->y, c.y, 0.01);
            EXPECT_EQ(v->z, 100.0);
        }
        // One tie line: the first station's.
        ASSERT_NE(result->next, nullptr);
        EXPECT_EQ(result->next->next, nullptr);
        EXPECT_EQ(CountVertices(result->next->head), 2);
        EXPECT_EQ(result->next->head->z, 105.0);
        FreeBoundaryList(&result);
    }
    // The caller's line is untouched.
    EXPECT_EQ(design->x, 50.0);
    FreeTinNodeList(design);
}

TEST(ScTINSlopes, CornersFanOutsideAndStayQuietInside)
{
    ScTIN tin;
    LevelGround(tin);
    struct Case
    {
        const char* name;
        ScVertex* design;
        int points;
    };
    // A left turn puts the right side outside the corner: 19 fan directions
    // (90 degrees in steps of 20/4 degrees) and the new normal at the vertex.
    // A right turn puts it inside: nothing at the vertex.
    const Case cases[] = {
        {"left turn", Line({{50, 50, 105}, {150, 50, 105}, {150, 150, 105}}), 5 + 19 + 1 + 4 + 1},
        {"right turn", Line({{50, 150, 105}, {150, 150, 105}, {150, 50, 105}}), 5 + 4 + 1},
    };
    for (const Case& c : cases)
    {
        ScBoundary* result = tin.SlopeCatchLine(c.design, 1.0, 0.5, 1, 20.0, 1, 1);
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_EQ(CountVertices(result->head), c.points) << c.name;
        for (const ScVertex* v = result->head; v; v = v->next)
        {
            ScXYZ foot;
            EXPECT_NEAR(std::sqrt(ClosestPointOnVertexList(v->Position(), c.design, foot)), 10.0, 0.01)
                << c.name << " " << v->x << "," << v->y;
        }
        FreeBoundaryList(&result);
        FreeTinNodeList(c.design);
    }
}
