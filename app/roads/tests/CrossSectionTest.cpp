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
    const char* code;
};

RoadListNode* Section(double station, std::vector<Pt> points, RoadListNode* next = nullptr)
{
    RoadListNode* s = NewRoadListNode(station);
    for (const Pt& p : points)
        s->points = AppendPoint(nullptr, s->points, NewSectionPoint(p.offset, p.elevation, p.code));
    s->next = next;
    return s;
}

struct Item
{
    double offset;
    double elevation;
    std::string code;
};

std::vector<Item> Items(SectionItem* items)
{
    std::vector<Item> out;
    for (const SectionItem* i = items; i; i = i->next)
        if (i->kind == kSectionPointItem)
            out.push_back({i->offset, i->elevation, i->next && i->next->text ? i->next->text : ""});
    RoadDesign::FreeSectionItems(&items);
    return out;
}

int Count(const RoadListNode* s)
{
    int n = 0;
    for (; s; s = s->next)
        ++n;
    return n;
}

struct CrossSection : ::testing::Test
{
    RoadDesign design;
    void SetUp() override
    {
        design.ResetSlopeTables();
        design.m_left_fill_slopes[0] = design.m_right_fill_slopes[0] = 0.5;
        design.m_left_cut_slopes[0] = design.m_right_cut_slopes[0] = 1.0;
        design.m_fill_smooth = design.m_cut_smooth = 0;
        design.m_cross_sections =
            Section(100.0, {{-5, 100, "LEOP"}, {-1, 100, "SUBGRADE-1"}, {0, 100.1, "CL"}, {5, 100, "REOP"}},
                    Section(200.0, {{-5, 101, "LEOP"}, {0, 101.1, "CL"}, {5, 101, "REOP"}}));
    }
};
} // namespace

TEST_F(CrossSection, StoredSectionCarriedToTheGround)
{
    EXPECT_EQ(design.ComputeCrossSection(0, 100.0, 98.0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(design.ComputeCrossSection(5, 100.0, 98.0, 0, 0, 0, 0), nullptr);

    const std::vector<Item> items = Items(design.ComputeCrossSection(2, 100.0, 98.0, 0, 0, 0, 0));
    ASSERT_EQ(items.size(), 5u); // the subgrade point is left out
    // Items run from the left end with offsets positive to the left.
    EXPECT_EQ(items[0].code, "TIE");
    EXPECT_NEAR(items[0].offset, 9.0, 1e-9);
    EXPECT_NEAR(items[0].elevation, 98.0, 1e-9);
    EXPECT_EQ(items[1].code, "LEOP");
    EXPECT_EQ(items[1].offset, 5.0);
    EXPECT_EQ(items[3].code, "REOP");
    EXPECT_NEAR(items[4].offset, -9.0, 1e-9);

    // Between the stored sections: interpolated, and the temporary section taken out again.
    const std::vector<Item> between = Items(design.ComputeCrossSection(2, 150.0, 98.0, 0, 1, 0, 0));
    ASSERT_EQ(between.size(), 3u);
    EXPECT_NEAR(between[1].elevation, 100.6, 1e-9);
    EXPECT_EQ(Count(design.m_cross_sections), 2);
    EXPECT_EQ(design.m_temp_section, nullptr);
    // Beyond the stored range with sections kept within it: an empty section, so none.
    design.m_sections_within_range = 1;
    EXPECT_EQ(design.ComputeCrossSection(2, 250.0, 98.0, 0, 1, 0, 0), nullptr);
    EXPECT_EQ(Count(design.m_cross_sections), 2);
}

TEST_F(CrossSection, TrimmedEndsGiveTheSideSlopes)
{
    FreeSectionList(&design, design.m_cross_sections);
    design.m_cross_sections = Section(
        100.0, {{-9, 96, "T"}, {-5, 100, "A"}, {-2, 100, "B"}, {2, 100, "C"}, {5, 100, "D"}, {5, 97, "E"}});
    const std::vector<Item> items = Items(design.ComputeCrossSection(2, 100.0, 98.0, 0, 1, 1, 0));
    EXPECT_EQ(items.size(), 4u);
    EXPECT_NEAR(design.m_left_fill_slopes[0], 1.0, 1e-12);
    EXPECT_NEAR(design.m_left_cut_slopes[0], 1.0, 1e-12);
    EXPECT_NEAR(design.m_right_fill_slopes[0], 999.9, 1e-12); // a vertical face

    FreeSectionList(&design, design.m_cross_sections);
    design.m_cross_sections =
        Section(100.0, {{-9, 96, "T"}, {-5, 100, "A"}, {2, 100, "C"}, {5, 100, "D"}, {9, 97, "E"}});
    EXPECT_EQ(Items(design.ComputeCrossSection(2, 100.0, 98.0, 0, 1, 1, 0)).size(), 5u);
    EXPECT_NEAR(design.m_left_fill_slopes[0], 1.0, 1e-12); // unchanged
}

TEST_F(CrossSection, PivotsAndIntersections)
{
    design.m_pivot_offset = 0.0;
    design.m_pivot_elevation = 50.0;
    std::vector<Item> items = Items(design.ComputeCrossSection(3, 100.0, 0.0, 0, 1, 0, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, "PIVOT");
    EXPECT_EQ(items[1].offset, 0.0);
    EXPECT_EQ(items[1].elevation, 50.0);

    design.m_profile = new ProfilePoint{0.0, 10.0, 0, 0, 0, nullptr};
    design.m_profile->next = new ProfilePoint{1000.0, 20.0, 0, 0, 0, nullptr};
    design.m_pivot_offset = 3.0;
    items = Items(design.ComputeCrossSection(4, 100.0, 0.0, 0.5, 1, 0, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[0].elevation, 11.5, 1e-9);
    EXPECT_EQ(items[0].offset, 3.0);

    // A one-sided section starting at a CENTER point drops that point at an intersection.
    FreeSectionList(&design, design.m_cross_sections);
    design.m_cross_sections = Section(100.0, {{0, 100, "CENTER"}, {5, 100, "REOP"}, {7, 99, "CENTER"}});
    design.m_is_intersection = 1;
    items = Items(design.ComputeCrossSection(2, 100.0, 0.0, 0, 1, 0, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, "REOP");
    EXPECT_EQ(items[1].code, "CENTER");
}

TEST_F(CrossSection, SuperPivotFillsBetweenThePivots)
{
    design.m_pivot_offset = 4.0;
    design.m_pivot_elevation = 100.0;
    design.m_super_pivot = '1';
    design.m_pivot_section_source = 1;
    FreeSectionList(&design, design.m_cross_sections);
    design.m_cross_sections = Section(
        100.0, {{-6, 99, "L2"}, {-2, 100.05, "L1"}, {0, 100.1, "CL"}, {2, 100.05, "R1"}, {6, 99, "R2"}});
    const std::vector<Item> items = Items(design.ComputeCrossSection(3, 100.0, 98.0, 0, 0, 0, 0));
    std::vector<std::string> codes;
    for (const Item& i : items)
        codes.push_back(i.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"TIE", "PIVOT", "L1", "CL", "R1", "PIVOT", "TIE"}));
}
