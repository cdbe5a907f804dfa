#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
int Count(const CenterlineElement* e)
{
    int n = 0;
    for (; e; e = e->next)
        ++n;
    return n;
}
} // namespace

TEST(AlignmentSetFile, AlignmentsEndedByTheirTerminators)
{
    TempRoadFolder dir;
    RoadDesign design;
    design.m_centerline = RoadDesign::NewCenterlineElement(nullptr);
    const std::string text = "-1,0.0,L,100.0,200.0\n"
                             "-1,50.0,PC,100.0,250.0\n"
                             "9,30.0000,R,130.0,250.0\n"
                             "-1,97.1,PT,130.0,280.0\n"
                             "-1,0,L,0,0\n"
                             "0,5,L,1,1\n" // not an element line
                             "-2,0.0,L,50.0,60.0\n"
                             "-2,10.0,TS,50.0,70.0\n"
                             "1,1.3000,R,50.0,80.0\n"
                             "-2,0,L,0,0\n";
    int status = -1;
    AlignmentSet* sets = design.ReadAlignmentSetFile(&status, ToString(dir.Write("rows.txt", text)));
    ASSERT_EQ(status, 0);
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->kind, -2); // the last alignment first
    EXPECT_EQ(Count(sets->elements), 2);
    EXPECT_EQ(sets->elements->next->kind, 1);
    EXPECT_NEAR(sets->elements->next->curve_angle, 1.5 * 3.14159265358979323846 / 180.0, 1e-12);
    ASSERT_NE(sets->next, nullptr);
    EXPECT_EQ(sets->next->kind, -1);
    const CenterlineElement* pc = sets->next->elements->next;
    EXPECT_EQ(Count(sets->next->elements), 3);
    EXPECT_NEAR(pc->curve_angle, 3.14159265358979323846 / 6.0, 1e-12);
    EXPECT_NEAR(pc->radius, 30.0, 1e-12);
    EXPECT_EQ(sets->next->next, nullptr);
    // The design's own centerline stays as it was.
    EXPECT_NE(design.m_centerline, nullptr);
    RoadDesign::FreeAlignmentSets(sets);
}

TEST(AlignmentSetFile, UnterminatedLongAndMissing)
{
    TempRoadFolder dir;
    RoadDesign design;
    int status = -1;
    AlignmentSet* sets =
        design.ReadAlignmentSetFile(&status, ToString(dir.Write("a.txt", "-1,0,L,1,1\n-1,10,L,1,11\n")));
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(Count(sets->elements), 2); // kept without a terminator
    RoadDesign::FreeAlignmentSets(sets);

    EXPECT_EQ(design.ReadAlignmentSetFile(
                  &status, ToString(dir.Write("b.txt", "-1,0,L,1,1" + std::string(100, ' ') + "\n"))),
              nullptr);
    EXPECT_EQ(status, 6);
    EXPECT_EQ(design.ReadAlignmentSetFile(&status, ToString(dir.Path() + "/none.txt")), nullptr);
    EXPECT_EQ(status, 6);
    EXPECT_EQ(design.ReadAlignmentSetFile(&status, String()), nullptr);
    EXPECT_EQ(status, 0);
}
