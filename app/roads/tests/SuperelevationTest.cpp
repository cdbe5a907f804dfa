#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
SuperelevationCurve* Curve(double begin, double flat, double crownIn, double slope, double fullBegin,
                           double fullEnd, double crownOut, double flatOut, double end)
{
    auto* c = new SuperelevationCurve{};
    c->runout_begin = begin;
    c->runin_flat = flat;
    c->crown_rate_in = crownIn;
    c->full_super_slope = slope;
    c->full_super_begin = fullBegin;
    c->full_super_end = fullEnd;
    c->crown_rate_out = crownOut;
    c->runoff_flat = flatOut;
    c->runout_end = end;
    return c;
}

const char* kOneCurve = "       0.080 Maximum slope\n"
                        "      55.000 Global Design Speed (mph)\n"
                        "      50.000 Design Speed (mph),        2.000 Normal Slope (%)\n"
                        "Spiral Curve\n"
                        "    1000.000 Tangent RunOut Begin\n"
                        "    1020.000 Super Run-In (flat)\n"
                        "    1040.000 Normal Crown Rate In\n"
                        "  0.06250000 Slope of Full Super\n"
                        "    1100.000 Begin Full Super\n"
                        "    1200.000 End Full Super\n"
                        "    1260.000 Normal Crown Rate Out\n"
                        "No Reverse Curve,0,0.00000000,0.000,0.000\n"
                        "    1280.000 Super Run-Off (flat)\n"
                        "    1300.000 Tangent RunOut End\n";
} // namespace

TEST(SuperelevationFile, ReadsWritesAndReadsBack)
{
    TempRoadFolder dir;
    RoadDesign d;
    ASSERT_EQ(d.LoadSuperelevation(ToString(dir.Write("a.sup", kOneCurve))), 0);
    ASSERT_NE(d.m_superelevation, nullptr);
    const SuperelevationCurve c = *d.m_superelevation;
    EXPECT_EQ(c.spiral, 1);
    EXPECT_EQ(c.design_speed, 50.0);
    EXPECT_EQ(c.full_super_slope, 0.0625);
    EXPECT_EQ(c.runout_end, 1300.0);
    EXPECT_DOUBLE_EQ(d.m_max_super_slope, 0.08);

    const std::string out = dir.Path() + "/b.sup";
    ASSERT_EQ(d.SaveSuperelevation(ToString(out)), 0);
    EXPECT_EQ(ReadAll(out), kOneCurve);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/$b.sup$"));
    RoadDesign back;
    ASSERT_EQ(back.LoadSuperelevation(ToString(out)), 0);
    EXPECT_EQ(back.m_superelevation->full_super_slope, 0.0625);
    // A folder that does not exist: nothing written, failure reported.
    EXPECT_EQ(d.SaveSuperelevation(ToString(dir.Path() + "/no/such.sup")), 6);
}

TEST(SuperelevationFile, ReverseCurvesSlopesAndOldLayout)
{
    TempRoadFolder dir;
    RoadDesign d;
    const std::string reverse =
        "0.060 Maximum slope\n55 Global\n50, 2\nCircular Curve\n1000\n1020\n1040\n-0.08\n"
        "1100\n1200\n1260\nYes Reverse Curve,0,0,0,0\n50, 2\n1280\n1300\n6\n1350\n1400\n1450\n"
        "No Reverse Curve,0,0,0,0\n1470\n1490\n";
    ASSERT_EQ(d.LoadSuperelevation(ToString(dir.Write("r.sup", reverse))), 0);
    ASSERT_NE(d.m_superelevation->next, nullptr);
    EXPECT_EQ(d.m_superelevation->full_super_slope, 0.08);
    const SuperelevationCurve& second = *d.m_superelevation->next;
    EXPECT_EQ(second.runin_flat, 1280.0);
    EXPECT_EQ(second.runout_begin, 0.0);
    // A full super written in percent is read as that percentage.
    EXPECT_DOUBLE_EQ(second.full_super_slope, 0.06);
    EXPECT_EQ(second.runout_end, 1490.0);

    RoadDesign bad;
    EXPECT_EQ(bad.LoadSuperelevation(
                  ToString(dir.Write("m.sup", "1.5 Maximum slope\n55\n50\nC\n1\n2\n3\n0.06\n4\n5\n"
                                              "6\nNo Reverse Curve\n7\n8\n"))),
              7);
    EXPECT_DOUBLE_EQ(bad.m_max_super_slope, 0.04);
    // The older layout starts with the first station, which is also taken as the maximum slope.
    RoadDesign old;
    EXPECT_EQ(old.LoadSuperelevation(ToString(dir.Write("o.sup", "1000\n1020\n1040\n0.06\n1100\n1200\n1260\n"
                                                                 "No Reverse Curve\n1280\n1300\n"))),
              7);
    ASSERT_NE(old.m_superelevation, nullptr);
    EXPECT_EQ(old.m_superelevation->design_speed, 55.0);
    EXPECT_EQ(old.m_superelevation->runout_end, 1300.0);
}

TEST(SuperelevationFile, DamagedFilesAreRefusedWhole)
{
    TempRoadFolder dir;
    const std::string whole = kOneCurve;
    // Cut anywhere before its last line: refused, never read as a shorter curve.
    for (std::size_t n = whole.find("Design Speed (mph),"); n < whole.rfind("    1300.000"); n += 7)
    {
        RoadDesign d;
        const int result = d.LoadSuperelevation(ToString(dir.Write("cut.sup", whole.substr(0, n))));
        EXPECT_EQ(result, 6) << n;
        EXPECT_EQ(d.m_superelevation, nullptr) << n;
    }
    RoadDesign d;
    std::string nan = whole;
    nan.replace(nan.find("1100.000"), 8, "     nan");
    EXPECT_EQ(d.LoadSuperelevation(ToString(dir.Write("nan.sup", nan))), 6);
    EXPECT_EQ(d.LoadSuperelevation(String()), 1);
    EXPECT_EQ(d.LoadSuperelevation(ToString(dir.Path() + "/none.sup")), 6);
}

TEST(SuperelevationSlope, StagesOfBothSides)
{
    RoadDesign d;
    EXPECT_EQ(d.GetSuperelevationSlope(1500, -0.02, 1), -0.02);
    d.m_superelevation = Curve(1000, 1020, 1040, 0.06, 1100, 1200, 1260, 1280, 1300);
    struct Case
    {
        double station;
        int raised;
        double slope;
    } cases[] = {
        {1000, 1, -0.02}, {1010, 1, -0.01}, {1020, 1, 0.0},   {1040, 1, 0.02},  {1070, 1, 0.04},
        {1150, 1, 0.06},  {1260, 1, 0.02},  {1280, 1, 0.0},   {1300, 1, -0.02}, {1030, 0, -0.02},
        {1070, 0, -0.04}, {1150, 0, -0.06}, {1230, 0, -0.04}, {1270, 0, -0.02},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(d.GetSuperelevationSlope(c.station, -0.02, c.raised), c.slope, 1e-12)
            << c.station << " " << c.raised;
    EXPECT_EQ(d.IsInSuperelevationRange(1000), 0);
    EXPECT_EQ(d.IsInSuperelevationRange(1001), 1);
    EXPECT_EQ(d.IsSuperelevationCurveNegative(5000), 0);

    // Equal stations of a stage give its end value, never a division by zero.
    RoadDesign flat;
    flat.m_superelevation = Curve(1000, 1000, 1040, 0.06, 1100, 1200, 1260, 1280, 1300);
    EXPECT_TRUE(std::isfinite(flat.GetSuperelevationSlope(1000, -0.02, 1)));

    // Two curves joined as a reverse pair cross over through flat.
    RoadDesign pair;
    pair.m_superelevation = Curve(1000, 1020, 1040, 0.06, 1100, 1200, 1260, 0, 0);
    pair.m_superelevation->reverse = 1;
    pair.m_superelevation->next = Curve(0, 1280, 1300, 0.06, 1350, 1400, 1450, 1470, 1490);
    EXPECT_NEAR(pair.GetSuperelevationSlope(1260, -0.02, 1), 0.02, 1e-12);
    EXPECT_NEAR(pair.GetSuperelevationSlope(1270, -0.02, 1), 0.01, 1e-12);
    EXPECT_NEAR(pair.GetSuperelevationSlope(1280, -0.02, 1), 0.0, 1e-12);
    EXPECT_NEAR(pair.GetSuperelevationSlope(1290, -0.02, 1), 0.01, 1e-12);
}

TEST(SuperelevationSlope, RunoffFollowsTheDesignRelativeGradient)
{
    // AASHTO Green Book (2011), superelevation runoff: Lr = (w n1) ed bw / delta and tangent
    // runout Lt = (eNC / ed) Lr. One 3.6 m lane rotated (n1 = 1, bw = 1), ed = 6 %, eNC = 2 %,
    // maximum relative gradient delta = 0.50 %: Lr = 43.2 m, Lt = 14.4 m.
    const double w = 3.6, ed = 0.06, enc = 0.02, delta = 0.005;
    const double lr = w * ed / delta, lt = enc / ed * lr;
    RoadDesign d;
    d.m_superelevation = Curve(1000, 1000 + lt, 1000 + 2 * lt, ed, 1000 + lt + lr, 1300, 1300 + lr - lt,
                               1300 + lr, 1300 + lr + lt);
    EXPECT_NEAR(lr, 43.2, 1e-12);
    // Along the runout and runoff the outer edge rises against the axis at exactly delta.
    for (double s = 1000.5; s < 1000 + lt + lr - 1.0; s += 3.7)
    {
        const double g =
            (d.GetSuperelevationSlope(s + 0.5, -enc, 1) - d.GetSuperelevationSlope(s - 0.5, -enc, 1)) * w;
        EXPECT_NEAR(g, delta, 1e-12) << s;
    }
}
