#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(Restationing, ProfileKeepsLayoutAndDifferences)
{
    TempRoadFolder dir;
    const std::string path = dir.Write("road.pro", "  1000.00,50.0\n1100.123,51,200\n1250.5 ,52\n");
    RoadDesign d;
    int status = 0;
    d.m_profile = d.ReadProfileFile(&status, ToString(path), 0, String());
    d.ShiftProfileStations(0.0, ToString(path));
    EXPECT_EQ(ReadAll(path), "  0.00,50.0\n100.12,51,200\n250.50 ,52\n");
    EXPECT_DOUBLE_EQ(d.m_profile->station, 0.0);
    EXPECT_DOUBLE_EQ(d.m_profile->next->station, 100.123);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary left

    // Already at the new start: untouched, byte for byte.
    const std::string before = ReadAll(path);
    EXPECT_EQ(RestationRoadFile(&d, ToString(path), 0.0, 1), 1);
    EXPECT_EQ(ReadAll(path), before);
}

TEST(Restationing, CenterlineInMemoryFollowsOnlyAWrittenFile)
{
    TempRoadFolder dir;
    const std::string path =
        dir.Write("road.cl", "A,1000.000,L,0,0\nB,1100.000,PC,0,100\nC,10.3000,R,500,100\n"
                             "D,1200.000,PT,50,190\n0,0,L,0,0\n");
    RoadDesign d;
    ASSERT_EQ(d.LoadCenterlineFile(ToString(path), 0, 0, 0, 100), 0);
    d.RestationPointLists();
    d.ShiftCenterlineStations(0.0, ToString(path));
    EXPECT_EQ(ReadAll(path), "A,0.000,L,0,0\nB,100.000,PC,0,100\nC,10.3000,R,500,100\nD,200.000,PT,50,190\n"
                             "0,0,L,0,0\n");
    EXPECT_DOUBLE_EQ(d.m_start_station, 0.0);
    EXPECT_DOUBLE_EQ(d.m_centerline->next->station, 100.0);

    // A file that cannot be rewritten (its folder is gone) leaves the loaded road as it was.
    std::filesystem::remove(path);
    d.ShiftCenterlineStations(500.0, ToString(path));
    EXPECT_DOUBLE_EQ(d.m_start_station, 0.0);
    EXPECT_DOUBLE_EQ(d.m_centerline->next->station, 100.0);
}

TEST(StationRanges, MatchAndShiftCenterlineToProfile)
{
    TempRoadFolder dir;
    const std::string road = "A,1000,L,0,0\nB,1500,PC,0,500\nC,10.3000,R,500,500\nD,2500,PT,100,1480\n"
                             "EQ,   1200.000000000000,   1300.000000000000\n0,0,L,0,0\n";
    const std::string cl = dir.Write("road.cl", road);
    RoadDesign d;
    double c1, c2, p1, p2;
    // Inside the centerline: fine as it is.
    EXPECT_EQ(d.MatchCenterlineToProfile(ToString(cl), ToString(dir.Write("in.pro", "1100,5\n2400,6\n")), &c1,
                                         &c2, &p1, &p2, 1),
              1);
    EXPECT_EQ(c1, 1000);
    EXPECT_EQ(c2, 2500);
    // Lengths differ: no match.
    EXPECT_EQ(d.MatchCenterlineToProfile(ToString(cl), ToString(dir.Write("short.pro", "0,5\n1400,6\n")), &c1,
                                         &c2, &p1, &p2, 1),
              0);
    // Same length: without a shift no match, with it the centerline file is re-stationed.
    const std::string pro = dir.Write("p.pro", "0,5\n1500,6\n");
    EXPECT_EQ(d.MatchCenterlineToProfile(ToString(cl), ToString(pro), &c1, &c2, &p1, &p2, 0), 0);
    EXPECT_EQ(d.MatchCenterlineToProfile(ToString(cl), ToString(pro), &c1, &c2, &p1, &p2, 1), 1);
    EXPECT_EQ(ReadAll(cl), "A,0.00000,L,0.000000000000,0.000000000000\n"
                           "B,500.00000,PC,0.000000000000,500.000000000000\n"
                           "C,10.3000,R,500.000000000000,500.000000000000\n"
                           "D,1500.00000,PT,100.000000000000,1480.000000000000\n"
                           "EQ,   1200.000000000000,   1300.000000000000\n0,0,L,0,0\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/road.cl7"));

    // A file without its terminator keeps its last point when re-stationed.
    const std::string open = dir.Write("open.cl", "A,0,L,0,0\nB,100,L,0,100\n");
    ASSERT_EQ(RestationCenterlineFile(ToString(open), 10.0), 1);
    EXPECT_EQ(ReadAll(open), "A,10.00000,L,0.000000000000,0.000000000000\n"
                             "B,110.00000,L,0.000000000000,100.000000000000\n0,0,L,0,0\n");

    // Station limits from the companion file; cross sections stop where stations go back.
    dir.Write("road.cle", "START_STA=200\n");
    d.m_station_limits_on = '1';
    d.GetFileStationRange(ToString(cl), 0, 0, 0, &c1, &c2, 0, 100, String(), 0, 1);
    EXPECT_EQ(c1, 200);
    d.GetFileStationRange(ToString(dir.Write("x.sct", "STATION\n100\nSTATION\n200.0\nSTATION\n150\n")), 2, 0,
                          0, &c1, &c2, 0, 100, String(), 0, 1);
    EXPECT_EQ(c1, 100);
    EXPECT_EQ(c2, 200);
}
