#include <basekit/Coord.h>
#include <basekit/Geometry.h>
#include <basekit/IsNearlyEqual.h>
#include <basekit/Matrix4x4.h>
#include <basekit/Point.h>
#include <basekit/Rect.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-12;

void ExpectPointNear(const Point& actual, const Point& expected, double tol = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, double tol = 1e-12)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a[r][c], b[r][c], tol) << "element " << r << "," << c;
}
} // namespace

TEST(GeometryCoordTest, ConstantsAndConstruction)
{
    EXPECT_TRUE(Coord::null == Coord(0, 0));
    EXPECT_TRUE(Coord::i == Coord(1, 0));
    EXPECT_TRUE(Coord::j == Coord(0, 1));
    EXPECT_TRUE(Point::null == Point(0, 0, 0));
    EXPECT_TRUE(Point::k == Point(0, 0, 1));
    const Coord dir(kPi / 2);
    EXPECT_NEAR(dir.x, 0.0, kEps);
    EXPECT_NEAR(dir.y, 1.0, kEps);
    const double a[3] = {1, 2, 3};
    EXPECT_TRUE(Coord(a) == Coord(1, 2));
    EXPECT_TRUE(Point(a) == Point(1, 2, 3));
    EXPECT_TRUE(Point(Coord(4, 5), 6) == Point(4, 5, 6));
    EXPECT_EQ(Coord(1, 2) != Coord(1, 2), 0);
}

TEST(GeometryCoordTest, AngleAndAzimuth)
{
    struct Case
    {
        Coord c;
        double angle;
        double azimuth;
    };
    const Case cases[] = {
        {Coord(0, 0), 0, 0},
        {Coord(1, 0), 0, kPi / 2},
        {Coord(0, 1), kPi / 2, 0},
        {Coord(-1, 0), kPi, 3 * kPi / 2},
        {Coord(0, -1), 3 * kPi / 2, kPi},
        {Coord(1, 1), kPi / 4, kPi / 4},
    };
    for (const auto& tc : cases)
    {
        EXPECT_NEAR(tc.c.angle(), tc.angle, kEps) << tc.c.x << "," << tc.c.y;
        EXPECT_NEAR(tc.c.azimuth(), tc.azimuth, kEps) << tc.c.x << "," << tc.c.y;
    }
    EXPECT_NEAR(Coord(5, 6).angle(Coord(5, 5)), kPi / 2, kEps);
}

TEST(GeometryCoordTest, NormalUnitAndUnitize)
{
    Coord n = Coord(0, 1).normal();
    EXPECT_NEAR(n.x, 1.0, kEps);
    EXPECT_NEAR(n.y, 0.0, kEps);
    n = Coord(-1, 0).normal();
    EXPECT_NEAR(n.x, 2e-8, 1e-9);
    EXPECT_NEAR(n.y, 1.0, kEps);
    EXPECT_TRUE(Coord(0, 0).normal() == Coord(1, 0));
    n = Coord(3, 3).normal(Coord(1, 1)); // along (1, -1)
    EXPECT_NEAR(n.x, std::sqrt(0.5), kEps);
    EXPECT_NEAR(n.y, -std::sqrt(0.5), kEps);

    // Opposite of +x turned a quarter turn counterclockwise: -y.
    const Coord u = Coord(1, 0).unit(kPi / 2);
    EXPECT_NEAR(u.x, 0.0, kEps);
    EXPECT_NEAR(u.y, -1.0, kEps);

    Coord zero(0, 0);
    EXPECT_TRUE(zero.unitize() == Coord(0, 0));
    Point pzero(0, 0, 0);
    EXPECT_TRUE(pzero.unitize() == Point(0, 0, 0));
    Coord c(3, 4);
    c.unitize();
    EXPECT_NEAR(c.x, 0.6, kEps);
    EXPECT_NEAR(c.y, 0.8, kEps);
}

TEST(GeometryCoordTest, ValidityAndEquality)
{
    EXPECT_FALSE(Coord(0, 0).isValid());
    EXPECT_FALSE(Coord(98765432.1, 5).isValid());
    EXPECT_FALSE(Coord(5, 98765432.1000005).isValid());
    EXPECT_TRUE(Coord(0, 1e-300).isValid());
    EXPECT_FALSE(Point(0, 0, 0).isValid());
    EXPECT_FALSE(Point(1, 2, 98765432.1).isValid());
    EXPECT_TRUE(Point(0, 0, 1).isValid());
    // A Point seen as a Coord uses its own validity test.
    const Point p(0, 0, 1);
    const Coord& asCoord = p;
    EXPECT_TRUE(asCoord.isValid());

    EXPECT_FALSE(Point(1, 2, 3).isEqualTo(Point(1, 2, 3), 0.0));
    EXPECT_TRUE(Point(1, 2, 3).isEqualTo(Point(1, 2, 3.05), 0.1));
    EXPECT_FALSE(Coord(0, 0).isEqualTo(Coord(0.1, 0), 0.1));
}

TEST(GeometryPointTest, ArithmeticAndMeasures)
{
    Point a(1, 2, 3);
    const Point b(4, 6, 3);
    EXPECT_DOUBLE_EQ(a.distance(b), 5.0);
    EXPECT_DOUBLE_EQ(a.dot(b), 4 + 12 + 9);
    EXPECT_TRUE(Point(1, 0, 0).cross(Point(0, 1, 0)) == Point::k);
    EXPECT_TRUE(2.0 * a == a * 2.0);
    EXPECT_TRUE(a * 2.0 == Point(2, 4, 6));
    EXPECT_TRUE(a + b - b == a);
    EXPECT_TRUE(-a == Point(-1, -2, -3));
    a /= 0.0;
    EXPECT_TRUE(std::isinf(a.x) && std::isinf(a.y) && std::isinf(a.z));

    EXPECT_NEAR(Point(1, 0, 0).angle(Point(-1, 0, 0)), kPi, kEps);
    EXPECT_NEAR(Point(0, 0, 0).angle(Point(1, 2, 3)), kPi / 2, kEps);
    EXPECT_NEAR(Point(1, 0, 0).angle(Point(0, 0, 5)), kPi / 2, kEps);
    // The Coord angle stays reachable on a Point.
    EXPECT_NEAR(Point(0, 1, 9).angle(), kPi / 2, kEps);
}

TEST(GeometryPointTest, ArrayViewReadsAndWritesXYZ)
{
    Point p(1, 2, 3);
    double(&a)[3] = p;
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(a[1], 2.0);
    EXPECT_EQ(a[2], 3.0);
    a[0] = 7;
    a[2] = 9;
    EXPECT_TRUE(p == Point(7, 2, 9));
    const Point& cp = p;
    const double(&ca)[3] = cp;
    EXPECT_EQ(&ca[2], &p.z);
}

TEST(GeometryMatrixTest, ConstantsAndInverse)
{
    Matrix4x4 id;
    id.identity();
    EXPECT_TRUE(Matrix4x4::i == id);
    EXPECT_TRUE(Matrix4x4::null == Matrix4x4().zero());
    EXPECT_TRUE(id.invert() == id);

    Matrix4x4 t, tInv;
    t.translate(1.5, -2, 3);
    tInv.translate(-1.5, 2, -3);
    ExpectMatrixNear(t.invert(), tInv);

    Matrix4x4 s, sInv;
    s.scale(2, 4, 8);
    sInv.scale(0.5, 0.25, 0.125);
    ExpectMatrixNear(s.invert(), sInv);

    // A general product of rotation, scale and translation needs pivoting.
    Matrix4x4 r, m;
    r.orient(0.3, -1.1, 2.0);
    m = t * r * s;
    ExpectMatrixNear(m * m.invert(), Matrix4x4::i, 1e-12);
    Matrix4x4 perm(Matrix4x4::null);
    perm[0][1] = perm[1][2] = perm[2][0] = perm[3][3] = 2;
    ExpectMatrixNear(perm * perm.invert(), Matrix4x4::i);
}

TEST(GeometryMatrixTest, TransformationsReplaceContent)
{
    Matrix4x4 m;
    m.rotate(0.7, 0, 0, 1);
    m.translate(Point(1, 2, 3));
    Matrix4x4 expected;
    expected.identity();
    expected[0][3] = 1;
    expected[1][3] = 2;
    expected[2][3] = 3;
    EXPECT_TRUE(m == expected);

    // The fourth row never takes part in carrying points.
    m[3][0] = 5;
    m[3][3] = 9;
    ExpectPointNear(m * Point(1, 1, 1), Point(2, 3, 4));
    const Coord c = m * Coord(1, 1);
    EXPECT_DOUBLE_EQ(c.x, 2);
    EXPECT_DOUBLE_EQ(c.y, 3);

    Matrix4x4 scale;
    scale.scale_xy_from(0.5, Coord(10, 10));
    ExpectPointNear(scale * Point(20, 10, 7), Point(15, 10, 7));

    Matrix4x4 turn;
    turn.rotate_xy_around(kPi / 2, Coord(1, 0));
    ExpectPointNear(turn * Point(2, 0, 5), Point(1, 1, 5));

    // orient applies x first, then y, then z.
    Matrix4x4 o, rx, ry, rz;
    o.orient(0.2, 0.4, 0.6);
    rx.rotate(0.2, Point::i);
    ry.rotate(0.4, Point::j);
    rz.rotate(0.6, Point::k);
    ExpectMatrixNear(o, rz * ry * rx);
}

TEST(GeometryMatrixTest, ExtractAndCompare)
{
    Matrix4x4 r;
    r.rotate(1.2, 0, 0, 1);
    ExpectMatrixNear(ExtractScale(r), Matrix4x4::i);

    Matrix4x4 s;
    s.scale(2, 3, 4);
    const Matrix4x4 rot = ExtractRotation(s);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_DOUBLE_EQ(rot[i][j], i == j ? 1.0 : 0.0);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(rot[3][j], 0.0);

    Matrix4x4 t;
    t.translate(4, 5, 6);
    Matrix4x4 full = t * r * s;
    ExpectMatrixNear(ExtractTranslation(full), t);

    Matrix4x4 a(Matrix4x4::null), b(Matrix4x4::null);
    b[2][1] = -0.0;
    EXPECT_TRUE(a != b);
    a[0][0] = b[0][0] = std::numeric_limits<double>::quiet_NaN();
    b[2][1] = 0.0;
    EXPECT_TRUE(a == b);
}

TEST(GeometryRectTest, CombineInflateCenter)
{
    const Rect a(0, 0, 1, 1), b(2, 2, 3, 3);
    const Rect both = a & b;
    EXPECT_TRUE(both == Rect(2, 2, 1, 1));
    EXPECT_FALSE(both.empty());
    EXPECT_TRUE((a | b) == Rect(0, 0, 3, 3));
    EXPECT_FALSE(Rect(0, 0, 0, 5).empty());
    EXPECT_TRUE(Rect(3, 3, 3, 3).empty());
    EXPECT_TRUE(Rect::null == Rect(0, 0, 0, 0));

    Rect r(0, 0, 10, 10);
    r.inflate(1, 2);
    EXPECT_TRUE(r == Rect(-1, -2, 11, 12));
    r.set(0, 0, 10, 10);
    r.deflate(1, 2);
    EXPECT_TRUE(r == Rect(1, 2, 9, 8));
    r += Coord(1, 1);
    EXPECT_TRUE(r == Rect(2, 3, 10, 9));

    const Rect box(0, 0, 10, 10);
    EXPECT_TRUE(box.center(Rect(0, 0, 100, 50), 3) == Rect(45, 20, 55, 30));
    EXPECT_TRUE(box.center(Rect(0, 0, 100, 50), 1) == Rect(45, 0, 55, 10));

    Rect inverted(10, 10, 0, 0);
    EXPECT_FALSE(inverted.inside(5, 5));
    inverted.normalize();
    EXPECT_TRUE(inverted == Rect(0, 0, 10, 10));
    EXPECT_TRUE(inverted.inside(Rect(0, 0, 10, 10)));
    EXPECT_TRUE(inverted.cp() == Coord(5, 5));
}

TEST(GeometryRectTest, ClipSegments)
{
    const Rect r(0, 0, 10, 10);
    struct Case
    {
        double x0, y0, x1, y1;
        bool result;
        double cx0, cy0, cx1, cy1;
    };
    const Case cases[] = {
        {-5, 5, 15, 5, true, 0, 5, 10, 5},     // through both sides
        {15, 5, -5, 5, true, 10, 5, 0, 5},     // the other way round
        {2, 2, 8, 3, true, 2, 2, 8, 3},        // wholly inside
        {11, 0, 20, 20, false, 11, 0, 20, 20}, // wholly outside
        {0, -5, 0, 15, true, 0, 0, 0, 10},     // along the left border
        {5, 5, 5, 5, true, 5, 5, 5, 5},        // point inside
        {-1, 5, -1, 5, false, -1, 5, -1, 5},   // point outside
        {-5, -5, 5, 5, true, 0, 0, 5, 5},      // enters at a corner
    };
    for (const auto& tc : cases)
    {
        double x0 = tc.x0, y0 = tc.y0, x1 = tc.x1, y1 = tc.y1;
        EXPECT_EQ(r.crosses(x0, y0, x1, y1), tc.result) << tc.x0 << "," << tc.y0;
        EXPECT_EQ(r.clip(x0, y0, x1, y1), tc.result) << tc.x0 << "," << tc.y0;
        EXPECT_NEAR(x0, tc.cx0, kEps);
        EXPECT_NEAR(y0, tc.cy0, kEps);
        EXPECT_NEAR(x1, tc.cx1, kEps);
        EXPECT_NEAR(y1, tc.cy1, kEps);
    }
    Coord p0(-5, 5), p1(15, 5);
    EXPECT_TRUE(r.clip(p0, p1));
    EXPECT_TRUE(p0 == Coord(0, 5) && p1 == Coord(10, 5));
}

TEST(GeometryFunctionsTest, PolarPlaneIntersectionAndArc)
{
    ExpectPointNear(polar(Point(0, 0, 0), kPi / 2, 0, 10), Point(0, -10, 0));
    ExpectPointNear(polar2(Point(0, 0, 0), kPi / 2, 0, 10), Point(0, 10, 0));
    ExpectPointNear(polar(Point(1, 2, 3), 0.7, kPi / 2, 4), Point(1, 2, 7));
    ExpectPointNear(polar2(Point(1, 2, 3), kPi / 6, kPi / 3, 2),
                    Point(1 + 0.5 * std::sqrt(0.75) * 2, 2.5, 3 + std::sqrt(3.0)));
    const Coord c = polar(Coord(1, 1), kPi / 4, std::sqrt(2.0));
    EXPECT_NEAR(c.x, 2.0, kEps);
    EXPECT_NEAR(c.y, 0.0, kEps);
    const Coord c2 = polar2(Coord(1, 1), kPi / 4, std::sqrt(2.0));
    EXPECT_NEAR(c2.y, 2.0, kEps);

    // The plane z = 10 + 0.5 x - 0.25 y has the normal (-0.5, 0.25, 1).
    EXPECT_NEAR(FindZOnPlane(Point(2, 4, 10), Point(-0.5, 0.25, 1), Coord(6, 8)), 11.0, kEps);
    EXPECT_FALSE(std::isfinite(FindZOnPlane(Point(0, 0, 0), Point(1, 0, 0), Coord(1, 1))));

    Coord x = Intersect(Coord(0, 0), Coord(1, 1), Coord(0, 1), Coord(1, 0));
    EXPECT_NEAR(x.x, 0.5, kEps);
    EXPECT_NEAR(x.y, 0.5, kEps);
    x = Intersect(Coord(0, 0), Coord(1, 0), Coord(5, 1), Coord(5, 2));
    EXPECT_NEAR(x.x, 5.0, kEps);
    EXPECT_NEAR(x.y, 0.0, kEps);
    x = Intersect(Coord(0, 0), Coord(1, 0), Coord(0, 1), Coord(1, 1));
    EXPECT_FALSE(std::isfinite(x.x));

    struct ArcCase
    {
        double bulge;
        double cx, cy, radius, start, end, sweep;
    } arcs[] = {
        {1.0, 1, 0, 1, kPi, 0, kPi},
        {-1.0, 1, 0, 1, 0, kPi, kPi},
        {0.5, 1, 0.75, 1.25, std::atan2(-0.75, -1) + 2 * kPi, std::atan2(-0.75, 1) + 2 * kPi,
         4 * std::atan(0.5)},
    };
    for (const ArcCase& a : arcs)
    {
        Coord centre;
        double radius, start, end, sweep;
        CalcArc(Coord(0, 0), Coord(2, 0), a.bulge, centre, radius, start, end, sweep);
        EXPECT_NEAR(centre.x, a.cx, kEps) << a.bulge;
        EXPECT_NEAR(centre.y, a.cy, kEps) << a.bulge;
        EXPECT_NEAR(radius, a.radius, kEps) << a.bulge;
        EXPECT_NEAR(start, a.start, kEps) << a.bulge;
        EXPECT_NEAR(end, a.end, kEps) << a.bulge;
        EXPECT_NEAR(sweep, a.sweep, kEps) << a.bulge;
    }
}

TEST(GeometryFunctionsTest, EqualityAndAngleFolding)
{
    EXPECT_TRUE(IsNearlyEqual(98765432.1, 98765432.1000009));
    EXPECT_FALSE(IsNearlyEqual(98765432.1, 98765432.100002));
    EXPECT_EQ(AbsoluteValue(-2.5), 2.5);
    EXPECT_TRUE(std::isnan(AbsoluteValue(std::nan(""))));

    struct EqualCase
    {
        double a, b, tolerance;
        bool equal;
    } equals[] = {
        {0, 0, 0.01, true},    {100, 101, 0.01, true},        {100, 102, 0.01, false},
        {0, 1e-300, 0, false}, {1.0, 1.0 + 2.2e-16, 0, true}, {1.0, 1.0 + 4.5e-16, 0, false},
    };
    for (const EqualCase& c : equals)
        EXPECT_EQ(IsEqual(c.a, c.b, c.tolerance), c.equal) << c.a << " " << c.b << " " << c.tolerance;

    struct FoldCase
    {
        double angle;
        bool positive;
        double expected;
    } folds[] = {
        {kPi, false, -kPi},
        {kPi, true, kPi},
        {2 * kPi, false, 0},
        {3 * kPi, false, -kPi},
        {-1e-10, false, 0},
        {-1e-10, true, 0},
        {-kPi / 2, true, 1.5 * kPi},
        {98765432.1, false, 98765432.1},
        {98765432.1000005, true, 98765432.1000005},
        {-7.0, false, -7.0 + 2 * kPi},
    };
    for (const FoldCase& c : folds)
        EXPECT_NEAR(aepc(c.angle, c.positive), c.expected, kEps) << c.angle << " " << c.positive;
    EXPECT_EQ(aepc_deg(540, false), -180.0);
    EXPECT_EQ(aepc_deg(-90, true), 270.0);
    EXPECT_EQ(aepc_deg(180, true), 180.0);
    EXPECT_EQ(aepc_deg(-725, false), -5.0);
    EXPECT_EQ(aepc_deg(98765432.1, true), 98765432.1);
}

TEST(GeometryFunctionsTest, TransformAnglesByAzimuth)
{
    double a = 0, b = 0;
    TransformAnglesByAzimuth(0.3, 0.02, -0.01, 0.3, a, b);
    EXPECT_NEAR(a, 0.02, kEps);
    EXPECT_NEAR(b, -0.01, kEps);
    // A quarter turn swaps the axes: the slope along one becomes the other.
    TransformAnglesByAzimuth(kPi / 2, 0.02, 0.0, 0.0, a, b);
    EXPECT_NEAR(a, 0.0, kEps);
    EXPECT_NEAR(b, 0.02, kEps);
    // The slope of the tilted plane along any axis pair keeps its magnitude.
    TransformAnglesByAzimuth(1.0, 0.03, 0.04, -2.0, a, b);
    EXPECT_NEAR(std::tan(a) * std::tan(a) + std::tan(b) * std::tan(b),
                std::tan(0.03) * std::tan(0.03) + std::tan(0.04) * std::tan(0.04), 1e-15);
}
