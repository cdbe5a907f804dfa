#include "surface/Clip2D.h"

#include "surface/TrianglePairWork.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zyvant::surface;

namespace
{

// Line x = 1 directed up (+y): left is x < 1, right x > 1.
ClipLine VerticalAt(double x, double from = -1, double to = 3)
{
    ClipLine line;
    line.SetThroughPoints({x, from, 0}, {x, to, 0});
    return line;
}

double Area(const ScXYZ* v, int n)
{
    double a = 0;
    for (int i = 0; i < n; ++i)
        a += v[i].x * v[(i + 1) % n].y - v[(i + 1) % n].x * v[i].y;
    return a / 2;
}

} // namespace

TEST(Clip2D, SplitsKeepOrientationAreaAndElevation)
{
    // A square with a sloping surface z = 10 + x.
    ScXYZ square[7] = {{0, 0, 10}, {2, 0, 12}, {2, 2, 12}, {0, 2, 10}};
    ScXYZ right[7];
    int n = 4, rn = -1;
    const ClipLine line = VerticalAt(1.5);
    EXPECT_EQ(Clip2D(square, &n, 7, line, right, &rn, 1e-6), kClipSplit);
    ASSERT_EQ(n, 4);
    ASSERT_EQ(rn, 4);
    EXPECT_NEAR(Area(square, n), 3.0, 1e-12); // counter-clockwise, left part
    EXPECT_NEAR(Area(right, rn), 1.0, 1e-12);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_LE(square[i].x, 1.5);
        EXPECT_NEAR(square[i].z, 10 + square[i].x, 1e-12);
    }
    for (int i = 0; i < rn; ++i)
        EXPECT_GE(right[i].x, 1.5);

    // Through two opposite corners: two triangles, the corners as exit points.
    ScXYZ diamond[7] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    ClipLine diagonal;
    diagonal.SetThroughPoints({-1, -1, 0}, {3, 3, 0});
    n = 4;
    EXPECT_EQ(Clip2D(diamond, &n, 7, diagonal, right, &rn, 1e-6), kClipSplit);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(rn, 3);
    EXPECT_NEAR(Area(diamond, n), 2.0, 1e-12);
    EXPECT_NEAR(Area(right, rn), 2.0, 1e-12);

    // No right array: the left part is still rewritten.
    ScXYZ again[7] = {{0, 0, 10}, {2, 0, 12}, {2, 2, 12}, {0, 2, 10}};
    n = 4;
    EXPECT_EQ(Clip2D(again, &n, 7, line, nullptr, nullptr, 1e-6), kClipSplit);
    EXPECT_NEAR(Area(again, n), 3.0, 1e-12);
}

TEST(Clip2D, OneSidedTolerantAndRefused)
{
    const ClipLine line = VerticalAt(1);
    ScXYZ right[7];
    int rn = -1;
    // Two vertices on the line, the third left: unchanged.
    ScXYZ left[7] = {{1, 0, 0}, {1, 2, 0}, {0, 1, 0}};
    int n = 3;
    EXPECT_EQ(Clip2D(left, &n, 7, line, right, &rn, 1e-6), kClipNothingRight);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(rn, 0);
    // The third right: all of it moves to the right array.
    ScXYZ toRight[7] = {{1, 0, 0}, {2, 1, 0}, {1, 2, 0}};
    n = 3;
    EXPECT_EQ(Clip2D(toRight, &n, 7, line, right, &rn, 1e-6), kClipNothingLeft);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(rn, 3);
    EXPECT_EQ(right[1].x, 2);

    // Half a tolerance to the right: on the line beside the segment, right beyond it.
    const double tol = 0.01;
    ScXYZ beside[7] = {{1.005, 0, 0}, {1.005, 2, 0}, {0, 1, 0}};
    n = 3;
    EXPECT_EQ(Clip2D(beside, &n, 7, line, right, &rn, tol), kClipNothingRight);
    const ClipLine shortLine = VerticalAt(1, -1, -0.5);
    ScXYZ beyond[7] = {{1.005, 0, 0}, {1.005, 2, 0}, {0, 1, 0}};
    n = 3;
    EXPECT_EQ(Clip2D(beyond, &n, 7, shortLine, right, &rn, tol), kClipSplit);

    ScXYZ seven[7] = {};
    n = 7;
    EXPECT_EQ(Clip2D(seven, &n, 8, line, right, &rn, tol), kClipRefused);
    n = 4;
    EXPECT_EQ(Clip2D(seven, &n, 4, line, right, &rn, tol), kClipRefused);
    n = 2;
    EXPECT_EQ(Clip2D(seven, &n, 7, line, right, &rn, tol), kClipRefused);
    EXPECT_EQ(n, 2);
}

TEST(ImplicitLines, CrossingsPerpendicularsAndPlanes)
{
    ImplicitLine2D a, b;
    a.SetThroughPoints({0, 0, 0}, {1, 0, 0});
    b.SetThroughPoints({5, -1, 0}, {5, 1, 0});
    ScXYZ out{7, 7, 7};
    ASSERT_TRUE(IntersectImplicitLines(a, b, out));
    EXPECT_DOUBLE_EQ(out.x, 5);
    EXPECT_DOUBLE_EQ(out.y, 0);
    // Short un-normalised lines: the bound applies to the product of their lengths.
    ImplicitLine2D c, d;
    c.SetThroughPoints({0, 0, 0}, {0.01, 0, 0});
    d.SetThroughPoints({0, 0, 0}, {0, 0.01, 0});
    out = {7, 7, 7};
    EXPECT_FALSE(IntersectImplicitLines(c, d, out));
    EXPECT_EQ(out.x, 7);

    MakePerpendicularAt(a, {3, 2, 0}); // becomes x = 3
    ImplicitLine2D horizontal;
    horizontal.SetThroughPoints({0, 7, 0}, {10, 7, 0});
    ASSERT_TRUE(IntersectImplicitLines(a, horizontal, out));
    EXPECT_DOUBLE_EQ(out.x, 3);
    EXPECT_DOUBLE_EQ(out.y, 7);

    ImplicitLine2D same;
    SetImplicitLineNormalized(same, {2, 2, 0}, {2, 2, 0});
    EXPECT_EQ(same.A, 0);
    EXPECT_EQ(same.B, 0);
    EXPECT_EQ(same.C, 0);
    ClipLine kept;
    SetImplicitLineWithPoints(kept, {0, 0, 1}, {3, 4, 2});
    EXPECT_DOUBLE_EQ(kept.A, 0.8);
    EXPECT_EQ(kept.Q.z, 2);

    // z = 0 and x = 0 cross along the y axis; parallel planes do not cross.
    ClipLine along;
    ASSERT_EQ(IntersectPlanes({0, 0, 1, 0}, {1, 0, 0, 0}, along), 1);
    EXPECT_NEAR(along.P.x, 0, 1e-12);
    EXPECT_NEAR(along.Q.x, 0, 1e-12);
    EXPECT_NE(along.P.y, along.Q.y);
    EXPECT_EQ(IntersectPlanes({0, 0, 1, 0}, {0, 0, 2, -4}, along), 0);
    ScXYZ foot;
    PlaneFootOfOrigin({0, 0, 2, -4}, foot);
    EXPECT_DOUBLE_EQ(foot.z, 2);
}
