#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>

TEST(AlignmentLists, ListFilesAndDividedRoadEdges)
{
    TempRoadFolder dir;
    const std::string left = dir.Write("left.cl", "A,0,L,5,0\nB,100,L,5,100\n0,0,L,0,0\n");
    dir.Write("left.pro", "0,10\n100,11\n");
    const std::string list =
        dir.Write("roads.aln", "left edge,left.cl,0,3,kerb line\nOUT,/etc/passwd,1,0,x\nab\n");
    RoadDesign d;
    AlignmentFileEntry* entries = nullptr;
    ASSERT_EQ(d.LoadAlignmentList(ToString(list), &entries), 0);
    ASSERT_NE(entries, nullptr);
    EXPECT_STREQ(entries->name, "LEFT EDGE");
    EXPECT_EQ(entries->side, 0);
    EXPECT_EQ(entries->integers[2], 3);
    EXPECT_STREQ(entries->description, "kerb line");
    ASSERT_NE(entries->centerline_points, nullptr);
    EXPECT_EQ(entries->centerline_points->north, 5.0);
    // A path outside the list's folder is not taken.
    ASSERT_NE(entries->next, nullptr);
    EXPECT_EQ(entries->next->path, nullptr);
    EXPECT_EQ(entries->next->centerline_points, nullptr);
    EXPECT_EQ(entries->next->next, nullptr);
    FreeAlignmentEntries(entries);

    const std::string pros =
        dir.Write("roads.prl", "L,left.pro,0,2,1,2.5,4\nM,left.pro,0,2,2.5,4\nN,left.pro,0,2,1.0\n");
    AlignmentFileEntry* profiles = nullptr;
    ASSERT_EQ(d.LoadProfileList(ToString(pros), String(), &profiles), 0);
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->doubles[0], 2.5);
    EXPECT_EQ(profiles->doubles[1], 4.0);
    EXPECT_EQ(profiles->next->doubles[0], 2.5);
    EXPECT_EQ(profiles->next->next->doubles[0], 1.0);
    ASSERT_NE(profiles->profile, nullptr);
    FreeAlignmentEntries(profiles);

    AlignmentFileEntry* untouched = reinterpret_cast<AlignmentFileEntry*>(&d);
    EXPECT_EQ(d.ReadAlignmentListFile(ToString(dir.Path() + "/none.aln"), &untouched), 1);
    EXPECT_EQ(untouched, reinterpret_cast<AlignmentFileEntry*>(&d));

    ASSERT_EQ(d.LoadEdgeAlignment(ToString(left), 0, &d.m_left_edge_alignment), 0);
    EXPECT_STREQ(d.m_left_edge_alignment->name, "HWYDIVL");
    EXPECT_NE(d.m_left_edge_alignment->centerline_points, nullptr);
    EXPECT_EQ(d.m_centerline, nullptr); // the design's own centerline is left as it was
}
