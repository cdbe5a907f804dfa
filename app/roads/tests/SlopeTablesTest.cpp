#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

TEST(SlopeTables, ConversionAndLists)
{
    RoadDesign d;
    d.m_left_fill_slopes[0] = 0.0;
    d.m_left_fill_slopes[1] = 2.0;
    d.m_left_cut_slopes[0] = 0.0;
    d.m_left_cut_slopes[1] = 50.0;
    d.m_cut_ratio = 0;
    d.ConvertSlopeTables();
    EXPECT_NEAR(d.m_left_fill_slopes[0], 1000000.0, 1e-6);
    EXPECT_DOUBLE_EQ(d.m_left_fill_slopes[1], 0.5);
    EXPECT_NEAR(d.m_left_cut_slopes[0], 1e-8, 1e-20);
    EXPECT_DOUBLE_EQ(d.m_left_cut_slopes[1], 0.5);
    EXPECT_EQ(d.m_left_fill_slopes[2], -kRoadUnset); // unset stays unset

    d.m_right_cut_heights[3] = 7.0;
    d.BuildSlopeLists();
    ASSERT_EQ(d.m_slope_lists_state, 2);
    const SlopeValueNode* n = d.m_cut_slope_lists[3];
    for (int i = 0; i < 3; ++i)
        n = n->next;
    EXPECT_EQ(n->value, 7.0);
    SlopeValueNode* first = d.m_cut_slope_lists[3];
    d.BuildSlopeLists(); // built once
    EXPECT_EQ(d.m_cut_slope_lists[3], first);
}

TEST(SlopeTables, StepWidthsRotationAndProfileRange)
{
    Curb curb;
    std::strcpy(curb.name, "BARRIER");
    curb.base = 0.45;
    Median median;
    std::strcpy(median.name, "ISLAND");
    MedianGrade g1, g2;
    g1.width = 1.5;
    g2.width = 2.0;
    g2.end_flag = 1;
    g1.next = &g2;
    median.grades = &g1;
    TemplateStep head, lane, c, m;
    char laneName[] = "LANE";
    head.text = laneName;
    lane.text = laneName;
    lane.width = 3.6;
    c.curb = &curb;
    m.median = &median;
    head.next = &lane;
    lane.next = &c;
    c.next = &m;
    EXPECT_DOUBLE_EQ(GetStepWidthByName(nullptr, "2.5", &head), 2.5);
    EXPECT_DOUBLE_EQ(GetStepWidthByName(nullptr, ".5", &head), 0.5);
    EXPECT_DOUBLE_EQ(GetStepWidthByName(nullptr, "LANE", &head), 3.6);
    EXPECT_DOUBLE_EQ(GetStepWidthByName(nullptr, "BARRIER", &head), 0.45);
    EXPECT_DOUBLE_EQ(GetStepWidthByName(nullptr, "ISLAND", &head), 1.5);
    EXPECT_DOUBLE_EQ(GetStepWidthByName(nullptr, "-LANE", &head), 0.0);
    head.text = lane.text = nullptr; // the records do not own these texts

    // A positive slope turns the point clockwise about the pivot.
    double off = 10.0, elev = 0.0;
    RotateAboutPivot(nullptr, &off, &elev, 0.0, 0.0, 0.02);
    EXPECT_NEAR(off, 10.0 * std::cos(std::atan(0.02)), 1e-12);
    EXPECT_NEAR(elev, -10.0 * std::sin(std::atan(0.02)), 1e-12);
    off = 1.0, elev = 2.0;
    RotateAboutPivot(nullptr, &off, &elev, 1.0, 2.0, 0.5);
    EXPECT_EQ(off, 1.0);
    EXPECT_EQ(elev, 2.0);

    RoadDesign d;
    ProfilePoint b{100, 12, 0, 0, 0, nullptr};
    ProfilePoint a{0, 10, 0, 0, 0, &b};
    EXPECT_DOUBLE_EQ(d.GetProfileElevationInRange(0, &a, 0), 10.0);
    EXPECT_DOUBLE_EQ(d.GetProfileElevationInRange(100, &a, 1), 13.0);
    EXPECT_EQ(d.GetProfileElevationInRange(100.1, &a, 0), kRoadUnset);
}
