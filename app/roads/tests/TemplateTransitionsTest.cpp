#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>

TEST(TemplateTransitions, BlocksSeriesStepsAndLinks)
{
    TempRoadFolder dir;
    const std::string text =
        "template companion\n"
        "**TRANS\nSERIES,2\nSTA1,1000\nSTA2,1050\nIS_LINK,1\nSIDE,1\nCUTL,2,5,1.5\n"
        "LSIDE,EDGE,3.6,-2%\nLDITCH,,1.5,3:1\nLBERM,B,2,0.5\nMEDIAN\nMNAME ,ISLAND\nMSIDE ,1\n"
        "MGRADE,1.2,-4\nSTA3,9\n"
        "**TRANS\nSIDE,1\nSTA1,1200\n";
    RoadDesign d;
    ASSERT_EQ(d.LoadTransitions(ToString(dir.Write("road.tpl", text))), 0);
    ASSERT_NE(d.m_transitions, nullptr);
    const TemplateTransition& t = *d.m_transitions;
    EXPECT_EQ(t.series, 2);
    EXPECT_NEAR(t.cut_left_slopes[0], 0.5, 1e-12); // ratio mode: 1 / 2
    EXPECT_NEAR(t.cut_left_slopes[1], 1.0 / 1.5, 1e-12);
    EXPECT_EQ(t.cut_left_heights[0], 5.0);
    EXPECT_EQ(t.cut_left_heights[1], -kRoadUnset);
    ASSERT_NE(t.left_side_steps, nullptr);
    EXPECT_STREQ(t.left_side_steps->text, "EDGE");
    EXPECT_EQ(t.left_side_steps->slope, -2.0);
    EXPECT_EQ(t.left_side_steps->slope_kind, 0);
    EXPECT_EQ(t.left_ditch_steps->slope_kind, 1);
    EXPECT_EQ(t.left_ditch_steps->text, nullptr);
    EXPECT_EQ(t.left_berm_steps->slope_kind, 2);
    ASSERT_NE(t.medians, nullptr);
    EXPECT_STREQ(t.medians->name, "ISLAND");
    EXPECT_EQ(t.medians->side, 1);
    EXPECT_EQ(t.medians->grades->width, 1.2);
    // Linked to the next transition on its side.
    EXPECT_EQ(t.sta3, 1200.0);
    EXPECT_EQ(t.sta4, 1200.0);

    // Percent mode; a block on the first line is passed over.
    RoadDesign percent;
    percent.m_cut_ratio = 0;
    ASSERT_EQ(percent.LoadTransitions(ToString(dir.Write("p.tpl", "**TRANS\n**TRANS\nCUTL,2,5,1.5\n"))), 0);
    ASSERT_NE(percent.m_transitions, nullptr);
    EXPECT_NEAR(percent.m_transitions->cut_left_slopes[0], 0.02, 1e-12);
    EXPECT_EQ(percent.m_transitions->next, nullptr);
    RoadDesign none;
    EXPECT_EQ(none.LoadTransitions(ToString(dir.Write("n.tpl", "**TRANS\nSTA1,5\n"))), 0);
    EXPECT_EQ(none.m_transitions, nullptr);
    EXPECT_EQ(none.LoadTransitions(String()), 1);
    EXPECT_EQ(none.LoadTransitions(ToString(dir.Path() + "/missing.tpl")), 5);
}
