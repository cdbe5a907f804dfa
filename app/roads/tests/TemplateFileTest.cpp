#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<const TemplateStep*> Steps(const TemplateStep* chain)
{
    std::vector<const TemplateStep*> out;
    for (; chain; chain = chain->next)
        out.push_back(chain);
    return out;
}
} // namespace

TEST(TemplateFile, ReadsADividedRoadTemplate)
{
    RoadDesign d;
    ASSERT_EQ(d.LoadTemplate(String(ZYVANT_TEST_DATA "/divided.tpl")), 0);
    ASSERT_NE(d.m_curbs, nullptr);
    EXPECT_STREQ(d.m_curbs->name, "BARRIER");
    EXPECT_EQ(d.m_curbs->left, 1);
    EXPECT_EQ(d.m_curbs->slope_kind, 2);
    EXPECT_DOUBLE_EQ(d.m_curbs->taper, 0.011); // left out: the default taper
    EXPECT_STREQ(d.m_curbs->material, "CONCRETE");
    ASSERT_NE(d.m_medians, nullptr);
    ASSERT_NE(d.m_medians->grades, nullptr);
    EXPECT_EQ(d.m_medians->grades->next->end_flag, 1);
    EXPECT_DOUBLE_EQ(d.m_super_max_difference, 4.5);
    EXPECT_STREQ(d.m_super_high_point, "EOP");
    EXPECT_DOUBLE_EQ(d.m_right_row_offset, 26.5);

    // Surface: head, median, lane, vertical step (width 0, plain value), curb, shoulder; the
    // width-0 percent step is dropped.
    const auto left = Steps(d.m_left_surface);
    ASSERT_EQ(left.size(), 6u);
    EXPECT_EQ(left[1]->median, d.m_medians);
    EXPECT_STREQ(left[2]->text, "LANE");
    EXPECT_EQ(left[2]->slope_kind, 0);
    EXPECT_DOUBLE_EQ(left[2]->slope, -2.0);
    EXPECT_EQ(left[3]->slope_kind, 2);
    EXPECT_EQ(left[4]->curb, d.m_curbs);
    EXPECT_EQ(left[5]->slope_kind, 1);
    EXPECT_DOUBLE_EQ(left[5]->slope, 4.0);
    const auto right = Steps(d.m_right_surface);
    ASSERT_EQ(right.size(), 3u);
    EXPECT_EQ(right[2]->slope_kind, 0); // 0:1 is flat
    ASSERT_NE(d.m_left_subgrades, nullptr);
    EXPECT_STREQ(d.m_left_subgrades->offset_name, "EOP");
    EXPECT_EQ(d.m_left_subgrades->move_kind, 1);
    EXPECT_EQ(d.m_left_subgrades->move_direction, 1);
    EXPECT_STREQ(d.m_left_subgrades->material, "BASE COURSE");

    // Cut series repeated: heights 3, 6, 9, 12 ... with slopes 2, 1.5, 2, 1.5.
    EXPECT_DOUBLE_EQ(d.m_left_cut_heights[2], 9.0);
    EXPECT_DOUBLE_EQ(d.m_left_cut_slopes[2], 2.0);
    EXPECT_DOUBLE_EQ(d.m_left_cut_heights[24], 75.0);
    EXPECT_DOUBLE_EQ(d.m_left_cut_slopes[3], 1.5);
    EXPECT_DOUBLE_EQ(d.m_right_fill_slopes[0], 4.0);
    EXPECT_EQ(d.m_right_fill_ditch_on, 1);
    EXPECT_DOUBLE_EQ(d.m_right_guard_rail_height, 1.2);
    EXPECT_DOUBLE_EQ(d.m_left_fill_slopes[0], -kRoadUnset);

    EXPECT_EQ(Steps(d.m_left_ditch_elements).size(), 1u);
    EXPECT_EQ(d.m_left_berm_on, 1);
    EXPECT_DOUBLE_EQ(d.m_left_berm_depth, 3.5);
    // The last line has no line end and is still read.
    EXPECT_STREQ(d.m_fill_extension_desc, "x");
}

TEST(TemplateFile, LongTextsTablesAndFailures)
{
    TempRoadFolder dir;
    RoadDesign d;
    const std::string longName(200, 'M');
    const std::string text =
        "**MEDIAN\nMNAME ," + longName + "\n*SUPER\nHIGHPT," + std::string(100, 'H') +
        "\n*CUT-L\nCUTUSL,1,1\nCUTUSL,2,2\nCUTUSL,3,3\nCUTUSL,4,4\nCUTUSL,5,5\nCUTUSL,6,6\n"
        "*SURFACEL\nINSERT,MEDIAN,LATER\nMOVESL,3,2:1,A\n**MEDIAN\nMNAME ,LATER\n";
    ASSERT_EQ(d.LoadTemplate(ToString(dir.Write("t.tpl", text))), 0);
    // Cut to their fields, never past them.
    EXPECT_EQ(std::strlen(d.m_medians->next->name), sizeof(Median::name) - 1);
    EXPECT_EQ(std::strlen(d.m_super_high_point), 31u);
    // The sixth slope overwrites the fifth entry.
    EXPECT_DOUBLE_EQ(d.m_left_cut_slopes[3], 4.0);
    EXPECT_DOUBLE_EQ(d.m_left_cut_slopes[4], 6.0);
    // A median defined only further down is not inserted.
    EXPECT_EQ(Steps(d.m_left_surface).size(), 2u);

    EXPECT_EQ(d.LoadTemplate(String()), 12);
    EXPECT_EQ(d.LoadTemplate(ToString(dir.Path() + "/none.tpl")), 3);
    RoadDesign plain;
    EXPECT_EQ(plain.LoadTemplate(ToString(dir.Write("p.tpl", "no sections here\n"))), 0);
    EXPECT_EQ(plain.m_left_surface, nullptr);
}
