#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
SectionFileEntry* File(std::initializer_list<double> stations, int count, SectionFileEntry* next = nullptr)
{
    auto* e = new SectionFileEntry{};
    RoadListNode** link = reinterpret_cast<RoadListNode**>(&e->section_data);
    for (double s : stations)
    {
        *link = NewRoadListNode(s);
        link = &(*link)->next;
    }
    e->station_count = count;
    e->next = next;
    return e;
}

std::vector<int> Slots(const SectionStationIndexEntry& e)
{
    return std::vector<int>(e.slots->slots, e.slots->slots + e.slots->count);
}
} // namespace

TEST(SectionStationIndex, FilesWithTheSameStationsNeedNone)
{
    RoadDesign design;
    design.m_section_files = File({0, 20}, 2, File({0, 20}, 2));
    int status = 9;
    BuildSectionStationIndex(&design, &status, 2);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(design.m_section_station_index.empty());
    EXPECT_EQ(design.m_section_file_table[1], design.m_section_files->next);
}

TEST(SectionStationIndex, StationsOfDifferingFiles)
{
    RoadDesign design;
    design.m_section_files = File({0, 40, 20}, 3, File({0, 40}, 2));
    int status = 9;
    BuildSectionStationIndex(&design, &status, 2);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(design.m_section_station_index.size(), 3u);
    EXPECT_EQ(design.m_section_station_index[1].station, 20.0);
    EXPECT_EQ(Slots(design.m_section_station_index[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(Slots(design.m_section_station_index[1]), (std::vector<int>{0, -1}));
    EXPECT_EQ(Slots(design.m_section_station_index[2]), (std::vector<int>{0, 1}));

    // Equal to four decimals is one station, kept as the first file has it; a count of 0 takes no
    // part in the comparison, a differing value does.
    ClearSectionStationIndex(&design, 0);
    design.m_section_files = File({100.00004}, 1, File({100.00001, 200}, 0));
    design.m_section_files->next->doubles[1] = 5.0;
    BuildSectionStationIndex(&design, &status, 2);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(design.m_section_station_index.size(), 2u);
    EXPECT_EQ(design.m_section_station_index[0].station, 100.00004);
    EXPECT_EQ(Slots(design.m_section_station_index[0]), (std::vector<int>{0, 1}));
}
