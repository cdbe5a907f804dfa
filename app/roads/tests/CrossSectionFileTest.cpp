#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct Pt
{
    double offset;
    double elevation;
    std::string code;
};

std::vector<Pt> Points(const RoadListNode* s)
{
    std::vector<Pt> out;
    for (const SectionPoint* p = s ? s->points : nullptr; p; p = p->next)
        out.push_back({p->offset, p->elevation, p->code});
    return out;
}

const char kBlocks[] = "header line\n"
                       "STATION\n100.000\nSTART 0 0\nL\n  10  99.5  TOE\n  5  100  EP\nR\n  5  100  EP\n"
                       "  10  99.5  toe\n"
                       "STATION\n50.000\nSTART 1.5 2.5\nL\n  3  98  SUBGRADE-LANE\n  1  99\nR\n"
                       "STATION\n100.000\nSTART 7 8\nL\nR\n  12  99  POINT-PIPE-0.6-CULVERT\n";
} // namespace

TEST(CrossSectionFile, BlocksMergeIntoStationsFromLeftToRight)
{
    TempRoadFolder dir;
    const std::string path = dir.Write("sections.sct", kBlocks);
    RoadDesign d;
    int kind = -1, coded = -1, count = -1;
    double extra = -1.0;
    RoadListNode* list =
        d.ReadCrossSectionFile(ToString(path), 0, nullptr, String(), &kind, &coded, &count, &extra);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->station, 50.0);
    ASSERT_NE(list->next, nullptr);
    const RoadListNode* s100 = list->next;
    EXPECT_EQ(s100->station, 100.0);
    EXPECT_EQ(s100->next, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(coded, 0); // the point at 1 has no code
    EXPECT_EQ(extra, 0.0);

    // Left points stored negative, the second block of 100 appended, codes upper-cased.
    const std::vector<Pt> got = Points(s100);
    const std::vector<Pt> want = {
        {-10, 99.5, "TOE"}, {-5, 100, "EP"}, {5, 100, "EP"}, {10, 99.5, "TOE"}, {12, 99, "CULVERT"}};
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(got[i].offset, want[i].offset) << i;
        EXPECT_EQ(got[i].elevation, want[i].elevation) << i;
        EXPECT_EQ(got[i].code, want[i].code) << i;
    }
    EXPECT_EQ(s100->points->next->next->next->next->value, 0.6);
    // A station with pipes and unsized points marks no station as one of pipes.
    EXPECT_EQ(s100->has_pipes, 0);
    EXPECT_EQ(s100->all_coded, 1);
    ASSERT_NE(s100->start_record, nullptr);
    EXPECT_EQ(s100->start_record->offset, 7.0); // the later start line replaces the first
    // The subgrade point is dropped unless asked for.
    EXPECT_EQ(Points(list).size(), 1u);
    EXPECT_EQ(list->all_coded, 0);
    FreeSectionList(&d, list);

    list = d.ReadCrossSectionFile(ToString(path), 1, nullptr, String(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Points(list).size(), 2u);
    EXPECT_EQ(Points(list)[0].code, "SUBGRADE-LANE");
    FreeSectionList(&d, list);
}

TEST(CrossSectionFile, ClosedSidesAndDamagedFiles)
{
    TempRoadFolder dir;
    const std::string closed =
        dir.Write("closed.sct", "STATION\n10\nSTART 0 0\nL\n  4  1  A\n  2  2  B\n  4  1  A\n"
                                "R\n  2  1  C\n  3  2  D\n  2  1  C\n");
    RoadDesign d;
    RoadListNode* list =
        d.ReadCrossSectionFile(ToString(closed), 0, nullptr, String(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->closed_sides, 2);

    // A damaged file leaves the list as it was and says why.
    for (const char* bad : {"STATION\nabc\n", "STATION\n20\nSTART 0 0\nL\n  x  1  A\n",
                            "STATION\n20\nSTART 0 0\nL\n  1  nan  A\n"})
    {
        const std::string path = dir.Write("bad.sct", bad);
        int status = 0;
        RoadListNode* same = d.ReadCrossSectionFile(ToString(path), 0, list, String(), nullptr, nullptr,
                                                    nullptr, nullptr, &status);
        EXPECT_EQ(same, list) << bad;
        EXPECT_EQ(status, 6) << bad;
        EXPECT_EQ(list->next, nullptr) << bad;
    }
    const std::string longLine =
        dir.Write("long.sct", "STATION\n20\nSTART 0 0\nL\n" + std::string(100000, '1') + "\n");
    int status = 0;
    EXPECT_EQ(d.ReadCrossSectionFile(ToString(longLine), 0, list, String(), nullptr, nullptr, nullptr,
                                     nullptr, &status),
              list);
    EXPECT_EQ(status, 6);
    FreeSectionList(&d, list);
}

TEST(CrossSectionFile, StationsAsWrittenOnTheGroundBecomeInternalStations)
{
    TempRoadFolder dir;
    const std::string cl = dir.Write("road.cl", "A,1000,L,0,0\nB,2000,L,0,1000\n0,0,L,0,0\nEQ,1500,1600\n");
    const std::string sct = dir.Write("road.sct", "STATION\n1400\nSTART 0 0\nL\nR\n  5  1  A\n"
                                                  "STATION\n1650\nSTART 0 0\nL\nR\n  5  1  A\n");
    RoadDesign d;
    RoadListNode* list =
        d.ReadCrossSectionFile(ToString(sct), 0, nullptr, ToString(cl), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_NEAR(list->station, 1400.0, 1e-9);
    EXPECT_NEAR(list->next->station, 1550.0, 1e-9); // 1650 ahead of the equation
    EXPECT_EQ(d.m_use_station_equations, 0);        // restored
    FreeSectionList(&d, list);
}

TEST(CrossSectionFile, IndexedStationsJoinTheStationList)
{
    RoadDesign d;
    EXPECT_EQ(d.AddSectionStations(), 0); // no index
    d.m_use_station_index = 1;
    d.m_section_file_table = new SectionFileEntry*[1]();
    for (double s : {120.0, 80.0})
        d.m_section_station_index.push_back({s, new StationSlots{s, 0, nullptr}});
    d.m_station_limits_on = '1';
    EXPECT_EQ(d.AddSectionStations(), 0);
    d.m_station_limits_on = '0';
    EXPECT_EQ(d.AddSectionStations(), 1);
    ASSERT_NE(d.m_station_list, nullptr);
    EXPECT_EQ(d.m_station_list->station, 80.0);
    ASSERT_NE(d.m_station_list->next, nullptr);
    EXPECT_EQ(d.m_station_list->next->station, 120.0);
}

TEST(CrossSectionFile, EveryTruncationReadsOrIsRefusedWithoutHarm)
{
    TempRoadFolder dir;
    const std::string text = kBlocks;
    RoadDesign d;
    for (std::size_t n = 0; n <= text.size(); ++n)
    {
        const std::string path = dir.Write("cut.sct", text.substr(0, n));
        int status = -1;
        RoadListNode* list = d.ReadCrossSectionFile(ToString(path), 0, nullptr, String(), nullptr, nullptr,
                                                    nullptr, nullptr, &status);
        EXPECT_TRUE(status == 0 || status == 6) << n;
        if (status == 6)
        {
            EXPECT_EQ(list, nullptr) << n; // refused: nothing half-read
        }
        for (const RoadListNode* s = list; s; s = s->next)
            for (const SectionPoint* p = s->points; p && p->next; p = p->next)
                EXPECT_EQ(p->next->previous, p) << n;
        FreeSectionList(&d, list);
    }
}
