#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>

TEST(TemplateChecks, SymmetryAndCopies)
{
    TempRoadFolder dir;
    RoadDesign d;
    ASSERT_EQ(d.LoadTemplate(ToString(dir.Write("s.tpl", "*SURFACEL\nMOVESL,3.6,-2%,LANE\n*SURFACER\n"
                                                         "MOVESL,3.6,-2%,LANE\n"))),
              0);
    d.CheckTemplateSymmetry(1);
    EXPECT_EQ(d.m_template_symmetric, 1);
    int failure = 0;
    TemplateStep* copy = CopyTemplateSteps(&d, d.m_left_surface, &failure);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->next->text, d.m_left_surface->next->text);
    EXPECT_STREQ(copy->next->text, "LANE");
    FreeTemplateSteps(&d, &copy);
    // One more step on the right: not symmetric.
    d.m_right_surface->next->next = NewTemplateStep();
    d.CheckTemplateSymmetry(1);
    EXPECT_EQ(d.m_template_symmetric, 0);
}

TEST(TemplateChecks, GradeTable)
{
    TempRoadFolder dir;
    RoadDesign d;
    GradeTableEntry* t = d.ReadGradeTable(ToString(
        dir.Write("g.grd", "lane|0|200|-2|3.6\nLANE|0|100|-3|3.5\nLane|0|200|-2.5|3.7\nSHOULDER|1|100|-4|2\n"
                           "bad|line\n|0|1|2|3\n")));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "SHOULDER"); // read last, stands first
    ASSERT_NE(t->next, nullptr);
    const GradeTableEntry& lane = *t->next;
    EXPECT_STREQ(lane.name, "LANE");
    ASSERT_NE(lane.stations, nullptr);
    EXPECT_EQ(lane.stations->station, 100.0);
    EXPECT_EQ(lane.stations->next->grade, -2.5);
    EXPECT_EQ(lane.stations->next->width, 3.7);
    EXPECT_EQ(lane.stations->next->next, nullptr);
    EXPECT_EQ(lane.next, nullptr);
    FreeGradeTable(&d, t);
    EXPECT_EQ(d.ReadGradeTable(ToString(dir.Path() + "/none.grd")), nullptr);
}
