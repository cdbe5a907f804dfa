#include "RoadTestFiles.h"
#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"
#include "roads/design/RoadDesignFile.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(DesignLifecycle, NewDesignValuesAndIntersectionNames)
{
    RoadDesign d;
    EXPECT_STREQ(d.m_center_code, "CENTER");
    EXPECT_EQ(d.m_reference_kind, -1);
    EXPECT_EQ(d.m_reference_right, 1);
    EXPECT_EQ(d.m_reference_code[0], '\0');
    EXPECT_EQ(d.m_reference_code[33], '0');
    EXPECT_EQ(d.m_profile_height_offset, 0.0);
    EXPECT_EQ(d.m_station_interval, 100.0);
    EXPECT_EQ(d.m_station_window_low, -kRoadUnset);

    struct Case
    {
        const char* name;
        int side;
    };
    for (const Case& c : {Case{"/roads/front_l_int-main.rdf", 1}, Case{"C:\\roads\\CDS_S-end.rdf", 2},
                          Case{"back_r_int-x", 2}, Case{"BACK_R_INTX.rdf", 0}, Case{"main.rdf", 0}})
    {
        const String name = ToString(std::string(c.name));
        d.SetIntersectionFromName(&name);
        EXPECT_EQ(d.m_intersection_side, c.side) << c.name;
        EXPECT_EQ(d.m_is_intersection, c.side != 0 ? 1 : 0) << c.name;
    }
    d.SetIntersectionFromName(nullptr);
    EXPECT_EQ(d.m_intersection_side, 0);
}

TEST(DesignLifecycle, FreeingKeepsWhatEachOperationPromises)
{
    RoadDesign d;
    auto addFile = [&](const char* name)
    {
        SectionFileEntry* e = NewSectionFileEntry();
        SetHeapString(&e->name, name, false);
        d.AppendSectionFile(e);
        return e;
    };
    SectionFileEntry* a = addFile("A");
    SectionFileEntry* b = addFile("B");
    addFile("C");
    d.RemoveSectionFile(b);
    ASSERT_EQ(d.m_section_files, a);
    EXPECT_STREQ(a->next->name, "C");
    SectionFileEntry stranger;
    d.RemoveSectionFile(&stranger); // not in the list: left alone

    d.m_centerline_points = new AlignmentPoint{};
    d.m_other_centerline_points = d.m_centerline_points;
    d.m_intersection_step_name = nullptr;
    SetHeapString(&d.m_intersection_step_name, "LANE", false);
    std::strcpy(d.m_center_code, "CL");

    // Emptied for another road: the section files stay, the codes go back to their defaults.
    d.FreeAllAndReset();
    EXPECT_EQ(d.m_section_files, a);
    EXPECT_STREQ(d.m_center_code, "CENTER");

    d.m_centerline = RoadDesign::NewCenterlineElement(nullptr);
    d.m_centerline_points = new AlignmentPoint{};
    d.m_other_centerline_points = d.m_centerline_points; // the same list is freed once
    d.FreeGeometry(1);
    EXPECT_EQ(d.m_centerline, nullptr);
    EXPECT_EQ(d.m_centerline_points, nullptr);
    EXPECT_EQ(d.m_other_centerline_points, nullptr);
    EXPECT_EQ(d.m_section_files, a);

    d.m_centerline = RoadDesign::NewCenterlineElement(nullptr);
    d.m_centerline_points = new AlignmentPoint{};
    d.FreeCenterline();
    EXPECT_EQ(d.m_centerline, nullptr);
    EXPECT_EQ(d.m_centerline_points, nullptr);

    // Without keeping the rest, the section files go as well.
    d.FreeGeometry(0);
    EXPECT_EQ(d.m_section_files, nullptr);
}

TEST(DesignLifecycle, ListSlotsLoadOnlyIntoEmptySlots)
{
    TempRoadFolder dir;
    dir.Write("edge.cl", "A,0,L,0,0\nB,100,L,0,100\n0,0,L,0,0\n");
    const std::string list = dir.Write("edges.lst", "EDGE,edge.cl,1,0,0\n");
    RoadDesign d;
    EXPECT_EQ(d.LoadAlignmentListSlot(0, ToString(list)), 0); // no table yet
    ASSERT_EQ(d.AllocateAlignmentListSlots(2), 1);
    d.m_list_slot_count = 2;
    EXPECT_EQ(d.LoadAlignmentListSlot(2, ToString(list)), 0);
    EXPECT_EQ(d.LoadAlignmentListSlot(0, String()), 0);
    d.LoadAlignmentListSlot(0, ToString(list));
    ASSERT_NE(d.m_alignment_list_slots[0], nullptr);
    EXPECT_STREQ(d.m_alignment_list_slots[0]->name, "EDGE");
    EXPECT_NE(d.m_alignment_list_slots[0]->centerline_points, nullptr);
    AlignmentFileEntry* first = d.m_alignment_list_slots[0];
    d.LoadAlignmentListSlot(0, ToString(list));
    EXPECT_EQ(d.m_alignment_list_slots[0], first); // filled already
    EXPECT_EQ(d.m_alignment_list_slots[1], nullptr);
}
