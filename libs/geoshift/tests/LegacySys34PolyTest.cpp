#include <cmath>
#include <geoshift/legacy/Sys34PolyTransform.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A synthetic zone: an affine map with a rotation between a UTM-like and a
// grid-like system, its exact inverse, and an optional quadratic term in the
// forward table that the inverse does not undo (for the back-check).
struct SyntheticZone
{
    static constexpr double kRef1 = 6200000, kRef2 = 550000; // UTM side reference
    static constexpr double kOut1 = 170000, kOut2 = 260000;  // grid side reference
    std::vector<double> forward, reverse, polygonUtm, polygonGrid;
    Sys34ZoneTables tables{};

    explicit SyntheticZone(double quadratic)
    {
        const double a11 = 1.0001, a12 = -0.02, b21 = -0.02, b22 = -1.0001;
        const double det = a11 * b22 - a12 * b21;
        const double i11 = b22 / det, i12 = -a12 / det, i21 = -b21 / det, i22 = a11 / det;
        // Degree 2: n = 6 coefficients per output, blocks {c[0][0..2]}, {c[1][0..1]}, {c[2][0]}.
        forward = {2, kOut1, a11, quadratic, a12, 0, 0, kRef1, kOut2, b22, 0, b21, 0, 0, kRef2};
        reverse = {2, kRef1, i11, 0, i12, 0, 0, kOut1, kRef2, i22, 0, i21, 0, 0, kOut2};
        polygonUtm = {4, 6100000, 450000, 6300000, 450000, 6300000, 650000, 6100000, 650000};
        // The grid-side polygon: the images of the UTM-side corners.
        polygonGrid = {4};
        for (int i = 0; i < 4; ++i)
        {
            double d1 = polygonUtm[1 + 2 * i] - kRef1, d2 = polygonUtm[2 + 2 * i] - kRef2;
            polygonGrid.push_back(kOut1 + a11 * d1 + a12 * d2);
            polygonGrid.push_back(kOut2 + b21 * d1 + b22 * d2);
        }
        tables = {forward.data(),
                  reverse.data(),
                  polygonUtm.data(),
                  polygonGrid.data(),
                  {6000000, 6400000, 400000, 700000},
                  {-50000, 400000, 50000, 500000}};
    }
};
} // namespace

TEST(LegacySys34Poly, TableEvaluationFollowsTheBlockLayout)
{
    // Degree 3: every coefficient distinct, compared with the double sum
    // first = sum_k d2^k sum_l c1[k][l] d1^l, second = sum_k d1^k sum_l c2[k][l] d2^l.
    const int g = 3, n = 10;
    std::vector<double> t(2 * n + 3);
    t[0] = g;
    for (int i = 1; i <= n; ++i)
        t[i] = 0.1 * i;
    t[n + 1] = 1000;
    for (int i = 0; i < n; ++i)
        t[n + 2 + i] = -0.01 * (i + 1) * (i + 1);
    t[2 * n + 2] = 2000;
    const double first = 1003.5, second = 1998.25;
    const double d1 = first - 1000, d2 = second - 2000;
    double e1 = 0, e2 = 0;
    int idx = 0;
    for (int k = 0; k <= g; ++k)
        for (int l = 0; l <= g - k; ++l, ++idx)
        {
            e1 += t[1 + idx] * std::pow(d2, k) * std::pow(d1, l);
            e2 += t[n + 2 + idx] * std::pow(d1, k) * std::pow(d2, l);
        }
    double o1, o2;
    sys34EvaluateTable(t.data(), first, second, &o1, &o2);
    EXPECT_NEAR(o1, e1, 1e-12 * std::fabs(e1));
    EXPECT_NEAR(o2, e2, 1e-12 * std::fabs(e2));
}

TEST(LegacySys34Poly, PointInPolygon)
{
    // A notched square: vertices (0,0) (10,0) (10,10) (5,5) (0,10), plus a
    // closing duplicate that must be ignored.
    const double notched[] = {6, 0, 0, 10, 0, 10, 10, 5, 5, 0, 10, 0, 0};
    // A square with a vertex run on the line first = 5 along its bottom side.
    const double run[] = {6, 0, 0, 5, 0, 5, 2, 5, 4, 10, 10, 0, 10};
    struct Case
    {
        const double* polygon;
        double p1, p2;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {notched, 2, 2, 1, "inside"},
        {notched, 12, 2, -1, "outside, beyond the edge"},
        {notched, 5, 8, -1, "inside the notch"},
        {notched, 5, 4, 1, "below the notch vertex: ray passes the vertex"},
        {notched, 10, 10, 0, "on a vertex"},
        {notched, 5, 0, 0, "on an edge along the line"},
        {notched, 7.5, 7.5, 0, "on a slanted edge"},
        {notched, 3, 6, 1, "inside, left arm"},
        {notched, 3, 8, -1, "above the notch edge"},
        {notched, 0, 5, 0, "on the first-coordinate-zero edge"},
        {notched, 3, -1, -1, "outside below"},
        {run, 5, 5, 1, "ray runs along a vertex run that the boundary crosses"},
        {run, 5, 11, -1, "outside above"},
        {run, 5, 1, 0, "on the run"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys34InsidePolygon(c.polygon, &c.p1, &c.p2), c.expected) << c.what;

    const double empty[] = {0};
    double p = 1;
    EXPECT_EQ(sys34InsidePolygon(empty, &p, &p), -1);

    // The Sjaelland UTM-side polygon touches first = 6300000 only at a vertex.
    const Sys34ZoneTables* sj = sys34ZoneTables(2, false);
    ASSERT_NE(sj, nullptr);
    double f = 6300000, s = 650000;
    EXPECT_EQ(sys34InsidePolygon(sj->polygonForward, &f, &s), -1);
    s = 670000;
    EXPECT_EQ(sys34InsidePolygon(sj->polygonForward, &f, &s), 0);
    f = 6200000, s = 700000;
    EXPECT_EQ(sys34InsidePolygon(sj->polygonForward, &f, &s), 1);
}

TEST(LegacySys34Poly, TransformWithChecksOnASyntheticZone)
{
    SyntheticZone zone(0.0);
    double x = 0, y = 0, n = 0, e = 0;
    ASSERT_EQ(sys34PolyTransformWith(zone.tables, false, 6210000, 560000, &x, &y, 1), 0);
    EXPECT_NEAR(x, 170000 + 1.0001 * 10000 - 0.02 * 10000, 1e-9);
    ASSERT_EQ(sys34PolyTransformWith(zone.tables, false, x, y, &n, &e, -1), 0);
    EXPECT_NEAR(n, 6210000, 1e-4);
    EXPECT_NEAR(e, 560000, 1e-4);

    struct Case
    {
        double first, second;
        int direction;
        bool passThrough;
        int expected;
        bool written; // outputs changed
        const char* what;
    };
    const Case cases[] = {
        {6210000, 350000, 1, false, -3, false, "west of the box"},
        {6210000, 560000, 0, false, -3, false, "direction 0"},
        {6350000, 560000, 1, false, -1, true, "in the box, outside the polygon"},
        {6210000, 350000, 1, true, 0, true, "pass-through zone outside its box"},
        {6350000, 560000, 1, true, 0, true, "pass-through zone outside its polygon"},
    };
    for (const Case& c : cases)
    {
        double o1 = -1, o2 = -1;
        EXPECT_EQ(
            sys34PolyTransformWith(zone.tables, c.passThrough, c.first, c.second, &o1, &o2, c.direction),
            c.expected)
            << c.what;
        if (!c.written)
        {
            EXPECT_EQ(o1, -1) << c.what;
            EXPECT_EQ(o2, -1) << c.what;
        }
        else if (c.passThrough)
        {
            EXPECT_EQ(o1, c.first) << c.what;
            EXPECT_EQ(o2, c.second) << c.what;
        }
        else
            EXPECT_NE(o1, -1) << c.what;
    }

    // A forward table that its reverse does not undo: fine close to the
    // reference, caught by the back-transformation check farther out.
    SyntheticZone skewed(1e-10);
    EXPECT_EQ(sys34PolyTransformWith(skewed.tables, false, 6205000, 555000, &x, &y, 1), 0);
    EXPECT_EQ(sys34PolyTransformWith(skewed.tables, false, 6290000, 555000, &x, &y, 1), -2);
    EXPECT_NEAR(x, 170000 + 1.0001 * 90000 + 1e-10 * 90000.0 * 90000 - 0.02 * 5000, 1e-6); // written
}

TEST(LegacySys34Poly, ZoneCodesAndBuiltInSelection)
{
    // Aliases select the same zone: identical results for every case.
    const int aliases[][3] = {{1, 'J', 'j'}, {2, 'S', 's'}, {3, 'B', 'b'}, {4, 'U', 'u'}};
    const double points[][2] = {{6200000, 540000}, {6140000, 680000}, {6125000, 878000}, {100000, 200000}};
    for (const auto& a : aliases)
        for (const auto& p : points)
            for (int dir : {1, -1})
            {
                double r1[2] = {-1, -1}, r2[2] = {-1, -1};
                int s1 = sys34PolyTransform(p[0], p[1], &r1[0], &r1[1], a[0], dir);
                for (int alias : {a[1], a[2]})
                {
                    int s2 = sys34PolyTransform(p[0], p[1], &r2[0], &r2[1], alias, dir);
                    EXPECT_EQ(s1, s2) << a[0] << " " << alias;
                    EXPECT_EQ(r1[0], r2[0]);
                    EXPECT_EQ(r1[1], r2[1]);
                }
            }

    double o1 = -1, o2 = -1;
    EXPECT_EQ(sys34PolyTransform(6100000, 250000, &o1, &o2, 1, 1), -3);
    EXPECT_EQ(o1, -1);
    EXPECT_EQ(o2, -1);
    for (int zone : {1, 2, 3})
        EXPECT_EQ(sys34PolyTransform(6200000, 540000, &o1, &o2, zone, 0), -3);
    for (int zone : {0, 5, int('X')})
        EXPECT_EQ(sys34PolyTransform(6200000, 540000, &o1, &o2, zone, 1), -3);
    EXPECT_EQ(o1, -1);

    // Zone 4: points between its two parts, or outside its boxes, pass through.
    EXPECT_EQ(sys34PolyTransform(6300000, 780000, &o1, &o2, 4, -1), 0);
    EXPECT_EQ(o1, 6300000);
    EXPECT_EQ(o2, 780000);
    EXPECT_EQ(sys34PolyTransform(5900000, 500000, &o1, &o2, 4, 1), 0);
    EXPECT_EQ(o1, 5900000);
    EXPECT_EQ(sys34PolyTransform(6300000, 500000, &o1, &o2, 4, 0), 0);
    EXPECT_EQ(o2, 500000);
}
