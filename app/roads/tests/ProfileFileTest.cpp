#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<ProfilePoint> Read(RoadDesign& d, const TempRoadFolder& dir, const std::string& text, int& status,
                               const std::string& centerline = std::string(), std::uint8_t useEquations = 0)
{
    ProfilePoint* list =
        d.ReadProfileFile(&status, ToString(dir.Write("p.pro", text)), useEquations, ToString(centerline));
    std::vector<ProfilePoint> out;
    for (ProfilePoint* p = list; p; p = p->next)
        out.push_back(*p);
    RoadDesign::FreeProfilePoints(list);
    return out;
}
} // namespace

TEST(ProfileFile, CurveForms)
{
    TempRoadFolder dir;
    RoadDesign d;
    int status = -1;
    auto p = Read(
        d, dir,
        "1000,50\r\n1100,52,\r\n1200,55,200\r\n1300,53,80-120\r\n1400,57,30R\r\n1500,54,-40\r\n1600,50\r\n",
        status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[1].length_before + p[1].length_after + p[1].radius, 0.0);
    EXPECT_EQ(p[2].length_before, 100.0);
    EXPECT_EQ(p[2].length_after, 100.0);
    EXPECT_EQ(p[3].length_before, 80.0);
    EXPECT_EQ(p[3].length_after, 120.0);
    EXPECT_EQ(p[4].radius, 30.0);
    // The radius curve's centre lies radius away from both grade lines.
    const double cs = p[4].length_before, ce = p[4].length_after;
    auto lineDistance = [&](const ProfilePoint& a, const ProfilePoint& b)
    {
        const double dx = b.station - a.station, dy = b.elevation - a.elevation;
        return std::fabs(dx * (ce - a.elevation) - dy * (cs - a.station)) / std::hypot(dx, dy);
    };
    EXPECT_NEAR(lineDistance(p[3], p[4]), 30.0, 1e-9);
    EXPECT_NEAR(lineDistance(p[4], p[5]), 30.0, 1e-9);
    EXPECT_EQ(p[5].length_before, 0.0);
    EXPECT_EQ(p[5].length_after, 40.0);
    EXPECT_EQ(d.m_profile_grades_only, '0');
}

TEST(ProfileFile, CodesStationsAndRefusals)
{
    TempRoadFolder dir;
    RoadDesign d;
    int status = -1;
    // The radius code turns later symmetric lengths into radii.
    auto p = Read(d, dir, "1000,50\n1500,60,0-4\n1800,62,400\n2500,50\n", status);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[2].radius, 400.0);

    // A first station shared by the second point moves that point just ahead.
    p = Read(d, dir, "0,50\n0,51\n100,52\n", status);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[1].station, 0.00001);

    p = Read(d, dir, "0,50\n", status);
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(d.m_profile_grades_only, '1');

    // Stations going back, damaged numbers and long lines are refused, never read as a shorter
    // profile.
    for (const std::string& bad :
         {std::string("0,50\n100,51\n50,52\n200,53\n"), std::string("0,50\n100,nan\n200,52\n"),
          std::string("0,50\n100,51,abc\n200,52\n"), "0,50\n" + std::string(300, '1') + ",5\n200,5\n"})
    {
        p = Read(d, dir, bad, status);
        EXPECT_EQ(status, 6) << bad.substr(0, 20);
        EXPECT_TRUE(p.empty());
    }
    ProfilePoint* none = d.ReadProfileFile(&status, ToString(dir.Path() + "/none.pro"), 0, String());
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(status, 6);
}

TEST(ProfileFile, StationsWithEquationsBecomeContinuous)
{
    TempRoadFolder dir;
    const std::string cl = dir.Write("road.cl", "A,0,L,0,0\nB,3000,L,0,3000\n"
                                                "EQ,   1000.000000000000,   1200.000000000000\n0,0,L,0,0\n");
    RoadDesign d;
    int status = -1;
    // Written 900 and 1300 (after the equation) stand for 900 and 1100.
    auto p = Read(d, dir, "900,50\n1300,52\n1500,53\n", status, cl, 1);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].station, 900);
    EXPECT_DOUBLE_EQ(p[1].station, 1100);
    EXPECT_DOUBLE_EQ(p[2].station, 1300);
}
