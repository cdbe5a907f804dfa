#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<double> Stations(const StationEntry* list)
{
    std::vector<double> out;
    for (; list; list = list->next)
        out.push_back(list->station);
    return out;
}
} // namespace

TEST(StationList, KindCodes)
{
    struct Case
    {
        int code, kind, result;
    } cases[] = {{0, 2, 500000},      {0, 9, 3000},         {300000, 9, 303000}, {300000, 4, 400000},
                 {500000, 9, 503000}, {503000, 10, 504000}, {0, 17, 1},          {123, 99, 123}};
    for (const Case& c : cases)
        EXPECT_EQ(ComposeStationKindCode(c.code, c.kind), c.result) << c.code << " " << c.kind;
}

TEST(StationList, MergesByMillimetreAndKeepsValueOrder)
{
    StationEntry* list = nullptr;
    list = StationList::Insert(nullptr, list, 100.0, 2, 0, 1);
    list = StationList::Insert(nullptr, list, 100.0004, 9, 0, 1);
    ASSERT_EQ(Stations(list).size(), 1u);
    EXPECT_EQ(list->kind_code, 503000);
    // 100.0006 prints as 100.001: a station of its own, after 100.0 as its value says.
    list = StationList::Insert(nullptr, list, 100.0006, 10, 0, 1);
    list = StationList::Insert(nullptr, list, 50.0, 14, 0, 1);
    list = StationList::Insert(nullptr, list, 900.0, 15, 0, 1);
    EXPECT_EQ(Stations(list), (std::vector<double>{50.0, 100.0, 100.0006, 900.0}));
    // A station just below one that prints alike merges into it too.
    list = StationList::Insert(nullptr, list, 899.9997, 16, 0, 1);
    EXPECT_EQ(Stations(list).size(), 4u);
    EXPECT_EQ(list->next->next->next->kind_code, 210); // end station and section station

    StationEntry* copy = StationList::Copy(list, nullptr);
    EXPECT_EQ(Stations(copy), Stations(list));
    copy = StationList::Copy(nullptr, copy);
    EXPECT_EQ(copy, nullptr);
    StationList::Free(list);
}

TEST(StationList, NotesCannotForgeRecords)
{
    TempRoadFolder dir;
    auto* a = new StationNote{100.0, strdup("bridge"), nullptr};
    a->next = new StationNote{250.5, strdup("culvert\n999.000,fake"), nullptr};
    const std::string path = dir.Path() + "/notes.txt";
    EXPECT_EQ(StationList::WriteNotes(nullptr, ToString(path), a), 1);
    EXPECT_EQ(ReadAll(path), "100.000,bridge\n250.500,culvert 999.000,fake\n");
    EXPECT_EQ(StationList::WriteNotes(nullptr, ToString(dir.Path() + "/no/notes.txt"), a), 0);
    StationList::FreeNotes(nullptr, a);
}
