#include <cmath>
#include <core/data/ComputeIntersection.h>
#include <gtest/gtest.h>

namespace
{
struct Call
{
    Call(double m, double x1, double y1, double r1_, double b1, double x2, double y2, double r2_, double b2)
        : mode(m), p1x(x1), p1y(y1), d1(r1_), a1(b1), p2x(x2), p2y(y2), d2(r2_), a2(b2)
    {
    }
    double mode, p1x, p1y, d1, a1, p2x, p2y, d2, a2;
    PointXYZ r1, r2;
    int code = -1;
    bool ok = false;
    void Run()
    {
        ok = ComputeIntersection(&mode, &p1x, &p1y, &d1, &a1, &p2x, &p2y, &d2, &a2, &r1, &r2, &code);
    }
};

constexpr double kDeg = 3.141592653589793 / 180.0;

// Distance of q from the line through (x, y) at bearing b (degrees).
double OffLine(const PointXYZ& q, double x, double y, double b)
{
    return std::fabs((q.x - x) * std::cos(b * kDeg) - (q.y - y) * std::sin(b * kDeg));
}
double Dist(const PointXYZ& q, double x, double y)
{
    return std::hypot(q.x - x, q.y - y);
}
} // namespace

TEST(ComputeIntersection, TwoDistances)
{
    Call c{3.0, 0, 0, 10, 0, 10, 0, 10, 0};
    c.Run();
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.code, INTERSECTION_TWO_CIRCLE_POINTS);
    EXPECT_NEAR(c.r1.x, 5.0, 1e-9);
    EXPECT_NEAR(c.r1.y, 8.660254037844386, 1e-9);
    EXPECT_NEAR(c.r2.x, 5.0, 1e-9);
    EXPECT_NEAR(c.r2.y, -8.660254037844386, 1e-9);
    EXPECT_NEAR(c.a1, 30.0, 1e-9);
    EXPECT_NEAR(c.a2, 150.0, 1e-9);

    Call touch{3.0, 0, 0, 4, 0, 10, 0, 6, 0};
    touch.Run();
    ASSERT_TRUE(touch.ok);
    EXPECT_EQ(touch.code, INTERSECTION_CIRCLES_TOUCH);
    EXPECT_NEAR(touch.r1.x, 4.0, 1e-9);
    EXPECT_EQ(touch.r2.x, 0.0);

    for (Call bad : {Call{3.0, 0, 0, 3, 0, 10, 0, 3, 0}, Call{3.0, 0, 0, 3, 0, 0, 0, 3, 0},
                     Call{3.0, 0, 0, 1, 0, 10, 0, 20, 0}})
    {
        bad.Run();
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.code, INTERSECTION_CIRCLES_APART);
    }
}

TEST(ComputeIntersection, BearingsAndBearingWithDistance)
{
    Call meet{1.0, 0, 0, 0, 45, 10, 0, 0, 315};
    meet.Run();
    ASSERT_TRUE(meet.ok);
    EXPECT_EQ(meet.code, INTERSECTION_BEARINGS_MEET);
    EXPECT_NEAR(meet.r1.x, 5.0, 1e-9);
    EXPECT_NEAR(meet.r1.y, 5.0, 1e-9);

    Call parallel{1.0, 0, 0, 0, 30, 10, 0, 0, 30};
    parallel.Run();
    EXPECT_FALSE(parallel.ok);
    EXPECT_EQ(parallel.code, INTERSECTION_BEARINGS_PARALLEL);

    // Mode 4: bearing from P1 through the centre P2.
    Call through{4.0, 0, 0, 0, 90, 10, 0, 3, 0};
    through.Run();
    ASSERT_TRUE(through.ok);
    EXPECT_EQ(through.code, INTERSECTION_TWO_LINE_CIRCLE_POINTS);
    EXPECT_NEAR(Dist(through.r1, 10, 0), 3.0, 1e-9);
    EXPECT_NEAR(Dist(through.r2, 10, 0), 3.0, 1e-9);
    EXPECT_NEAR(through.r1.x + through.r2.x, 20.0, 1e-9);

    // General cases: each result lies on the bearing line and on the circle.
    Call four{4.0, 1, 2, 0, 70, 12, 5, 6, 0};
    four.Run();
    ASSERT_TRUE(four.ok);
    for (const PointXYZ& q : {four.r1, four.r2})
    {
        EXPECT_NEAR(OffLine(q, 1, 2, 70), 0.0, 1e-9);
        EXPECT_NEAR(Dist(q, 12, 5), 6.0, 1e-9);
    }
    Call two{2.0, 1, 2, 6, 0, 12, 5, 0, 250};
    two.Run();
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.code, INTERSECTION_TWO_LINE_CIRCLE_POINTS);
    for (const PointXYZ& q : {two.r1, two.r2})
    {
        EXPECT_NEAR(OffLine(q, 12, 5, 250), 0.0, 1e-9);
        EXPECT_NEAR(Dist(q, 1, 2), 6.0, 1e-9);
    }
    Call miss{4.0, 0, 0, 0, 0, 10, 0, 3, 0};
    miss.Run();
    EXPECT_FALSE(miss.ok);
    EXPECT_EQ(miss.code, INTERSECTION_LINE_MISSES);
}

TEST(ComputeIntersection, UnknownModeAndMissingArguments)
{
    Call c{5.0, 0, 0, 1, 0, 10, 0, 1, 0};
    c.Run();
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.code, INTERSECTION_BAD_MODE);
    double v = 0;
    PointXYZ r;
    int code = 77;
    EXPECT_FALSE(ComputeIntersection(&v, &v, &v, &v, &v, &v, &v, &v, nullptr, &r, &r, &code));
    EXPECT_EQ(code, 77);
}
