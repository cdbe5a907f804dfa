#include "roads/design/RoadDesign.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Level ground at a station: a two-point section far to both sides.
RoadListNode* Level(double station, double elevation, RoadListNode* next = nullptr)
{
    RoadListNode* s = NewSymmetricSection(nullptr, station, 1000.0, elevation, "", nullptr, nullptr);
    s->next = next;
    return s;
}

struct Ground
{
    RoadListNode* list;
    explicit Ground(RoadListNode* l) : list(l) {}
    ~Ground() { FreeSectionList(nullptr, list); }
};

std::unique_ptr<SlopeResult> Take(SlopeResult* r)
{
    return std::unique_ptr<SlopeResult>(r);
}

struct Slopes
{
    double s[25];
    double d[25];
    Slopes(std::initializer_list<std::pair<double, double>> entries)
    {
        for (int i = 0; i < 25; ++i)
        {
            s[i] = -kRoadUnset;
            d[i] = 0.0;
        }
        int i = 0;
        for (auto [slope, height] : entries)
        {
            s[i] = slope;
            d[i++] = height;
        }
    }
};

std::vector<std::string> Codes(const SectionPoint* p)
{
    std::vector<std::string> out;
    for (; p; p = p->next)
        out.push_back(p->code);
    return out;
}
} // namespace

TEST(GroundSlopes, ElevationFromSectionsAlongAndAcross)
{
    RoadDesign design;
    Ground ground(Level(100.0, 10.0, Level(200.0, 20.0)));
    ground.list->points->elevation = 0.0; // the first section slopes up to the right
    struct Case
    {
        double station;
        double offset;
        int mode;
        double expected;
    } cases[] = {{150.0, 1000.0, 1, 15.0},     {100.0, 0.0, 1, 5.0},        {150.0, 0.0, 1, 12.5},
                 {150.0, 0.0, 0, 10.0 - 12.5}, {99.0, 0.0, 1, -kRoadUnset}, {200.5, 0.0, 1, -kRoadUnset}};
    for (const Case& c : cases)
        EXPECT_NEAR(design.ElevationFromSections(c.station, c.offset, 10.0, ground.list, c.mode), c.expected,
                    1e-9)
            << c.station << " " << c.offset;
}

TEST(GroundSlopes, CrossingOnASectionOrBetweenSections)
{
    RoadDesign design;
    Ground exact(Level(100.0, 0.0));
    auto r = Take(design.FindGroundCrossing(100.0, 5.0, 2.0, 9.0, -2.0, 2.0, 0.003, exact.list));
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->offset, 7.0, 1e-9);
    EXPECT_NEAR(r->elevation, 0.0, 1e-9);

    // Between two sections the search steps along the segment, then from the start to the step.
    Ground between(Level(90.0, -1.0, Level(110.0, 1.0)));
    for (double d0 : {2.0, -2.0})
    {
        r = Take(design.FindGroundCrossing(100.0, 5.0, d0, 9.0, -d0, d0, 0.003, between.list));
        ASSERT_TRUE(r) << d0;
        EXPECT_NEAR(r->offset, 7.0, 1e-9);
        EXPECT_NEAR(r->elevation, 0.0, 1e-9);
    }
    // Never reaching the ground, or no ground under it at all.
    EXPECT_FALSE(Take(design.FindGroundCrossing(100.0, 5.0, 2.0, 9.0, 1.0, 2.0, 0.003, between.list)));
    EXPECT_FALSE(Take(design.FindGroundCrossing(50.0, 5.0, 2.0, 9.0, -2.0, 2.0, 0.003, between.list)));
}

TEST(GroundSlopes, TieToTheOuterOrCodedGroundPoint)
{
    RoadDesign design;
    Ground ground(Level(100.0, 0.0, Level(200.0, 10.0)));
    std::strcpy(ground.list->next->points->code, "TOE");
    auto r = Take(design.TieToGroundPoint(150.0, -1.0, ground.list, 2, "TOE"));
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->offset, -1000.0, 1e-9);
    EXPECT_NEAR(r->elevation, 5.0, 1e-9);
    r = Take(design.TieToGroundPoint(200.0, 1.0, ground.list, 2, "NONE"));
    EXPECT_NEAR(r->offset, 1000.0, 1e-9);
    EXPECT_NEAR(r->elevation, 10.0, 1e-9);
    EXPECT_FALSE(Take(design.TieToGroundPoint(250.0, 1.0, ground.list, 1, "")));
}

TEST(GroundSlopes, SlopesFromAHingeToTheGround)
{
    RoadDesign design;
    Ground ground(Level(100.0, 0.0));
    // Fill slope 2:1 (gradient 0.5) without a height limit, hinge 2.0 above the ground.
    Slopes one{{0.5, 0.0}};
    auto r = Take(design.SlopeToGround(100.0, 0.0, 2.0, 1.0, one.s, one.d, 0, 0, -1.0, 2.0, ground.list,
                                       nullptr, 0.0, 0));
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->offset, 4.0, 1e-9);
    EXPECT_NEAR(r->elevation, 0.0, 1e-9);
    r = Take(design.SlopeToGround(100.0, 0.0, 2.0, -1.0, one.s, one.d, 0, 0, -1.0, 2.0, ground.list, nullptr,
                                  0.0, 0));
    EXPECT_NEAR(r->offset, -4.0, 1e-9);
    // A hinge on the ground is its own catch point; an empty table has none.
    r = Take(design.SlopeToGround(100.0, 3.0, 0.0005, 1.0, one.s, one.d, 0, 0, -1.0, 0.0005, ground.list,
                                  nullptr, 0.0, 0));
    EXPECT_NEAR(r->offset, 3.0, 1e-12);
    Slopes none{};
    EXPECT_FALSE(Take(design.SlopeToGround(100.0, 0.0, 2.0, 1.0, none.s, none.d, 0, 0, -1.0, 2.0, ground.list,
                                           nullptr, 0.0, 0)));

    // Alternative slopes: the first applies only up to 1.0 of fill, the second meets the ground.
    Ground low(Level(100.0, -3.0));
    Slopes alternatives{{0.5, 1.0}, {0.25, 0.0}};
    r = Take(design.SlopeToGround(100.0, 0.0, 0.0, 1.0, alternatives.s, alternatives.d, 0, 0, -1.0, 3.0,
                                  low.list, nullptr, 0.0, 0));
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->offset, 12.0, 1e-9);
    EXPECT_NEAR(r->elevation, -3.0, 1e-9);
}

TEST(GroundSlopes, CutSeriesWithBenches)
{
    RoadDesign design;
    Ground ground(Level(100.0, 10.0));
    RoadListNode* section = NewRoadListNode(100.0);
    design.m_current_section = section;
    design.m_current_side = 0;
    design.m_bench_mode = 1;
    design.m_bench_value2 = 3.0;
    design.m_bench_value3 = 2.0;
    Slopes series{{1.0, 2.0}, {0.5, 0.0}};
    auto r = Take(design.SlopeToGround(100.0, 0.0, 0.0, 1.0, series.s, series.d, 0, 1, 1.0, -10.0,
                                       ground.list, nullptr, 0.0, 0));
    ASSERT_TRUE(r);
    // 2.0 out and up to CUT1, a 3.0 bench rising 2 %, then 1:2 up to the ground 15.88 further.
    EXPECT_EQ(Codes(section->points), (std::vector<std::string>{"CUT1", "BENCH1"}));
    EXPECT_NEAR(section->points->offset, 2.0, 1e-9);
    EXPECT_NEAR(section->points->elevation, 2.0, 1e-9);
    EXPECT_NEAR(section->points->next->offset, 5.0, 1e-9);
    EXPECT_NEAR(section->points->next->elevation, 2.06, 1e-9);
    EXPECT_NEAR(r->offset, 5.0 + 15.88, 1e-9);
    EXPECT_NEAR(r->elevation, 10.0, 1e-9);

    // With the first-segment flag the first segment's end is the result.
    r = Take(design.SlopeToGround(100.0, 0.0, 0.0, 1.0, series.s, series.d, 0, 1, 1.0, -10.0, ground.list,
                                  nullptr, 0.0, 1));
    EXPECT_NEAR(r->offset, 2.0, 1e-9);
    EXPECT_NEAR(r->elevation, 2.0, 1e-9);
    FreeSectionList(&design, section);
}

TEST(GroundSlopes, RightOfWayClipAddsARetainingWall)
{
    RoadDesign design;
    design.m_centerline_points = nullptr;
    AlignmentPoint* centre = nullptr;
    AlignmentPoint* tail = nullptr;
    AppendAlignmentPoint(nullptr, &centre, &tail, 0.0, 0.0, 0.0, 0.0, 1, 0);
    AppendAlignmentPoint(nullptr, &centre, &tail, 1000.0, 0.0, 0.0, 0.0, 1, 0);
    auto* row = new AlignmentSet{};
    row->kind = -1; // left right-of-way 12 to the left of a road running east
    tail = nullptr;
    AppendAlignmentPoint(nullptr, &row->points, &tail, 0.0, 12.0, 0.0, 0.0, 1, 0);
    AppendAlignmentPoint(nullptr, &row->points, &tail, 1000.0, 12.0, 0.0, 0.0, 1, 0);
    design.m_alignment_sets = row;
    design.m_left_retaining_wall = 1;
    RoadListNode* section = NewRoadListNode(100.0);
    design.m_current_section = section;
    Ground ground(Level(100.0, 90.0));

    SlopeResult c{-20.0, 93.0, {0, 0}, 0};
    EXPECT_EQ(design.ClipSlopeAtRightOfWay(100.0, -6.0, 100.0, &c, centre, 0.0, -1.0, ground.list), 1);
    EXPECT_NEAR(c.offset, -12.0, 1e-9);
    EXPECT_NEAR(c.elevation, 90.0, 1e-9);
    ASSERT_NE(section->points, nullptr);
    EXPECT_STREQ(section->points->code, "RETWALL");
    EXPECT_NEAR(section->points->offset, -11.999, 1e-9);
    EXPECT_NEAR(section->points->elevation, 97.0, 1e-9);

    // The right side has no line; a slope short of the line is left alone.
    SlopeResult right{20.0, 93.0, {0, 0}, 0};
    EXPECT_EQ(design.ClipSlopeAtRightOfWay(100.0, 6.0, 100.0, &right, centre, 0.0, 1.0, ground.list), 0);
    SlopeResult inside{-10.0, 93.0, {0, 0}, 0};
    EXPECT_EQ(design.ClipSlopeAtRightOfWay(100.0, -6.0, 100.0, &inside, centre, 0.0, -1.0, ground.list), 0);
    EXPECT_EQ(inside.offset, -10.0);
    FreeAlignmentPoints(centre);
    FreeSectionList(&design, section);
}

TEST(GroundSlopes, SubgradeEdgesTryDitchGuardRailThenSlope)
{
    RoadDesign design;
    Ground ground(Level(100.0, 95.9));
    RoadListNode* section = NewRoadListNode(100.0);
    design.m_current_section = section;
    design.m_current_side = 0;
    design.AddSectionPoint(5.0, 100.0, 0, 0, 0, "REOP");
    design.AddSectionPoint(6.0, 99.9, 0, 0, 0, "RSHLD");
    design.AddSectionPoint(6.5, 99.0, 0, 0, 0, "SUBGRADE1");

    // Below the ground with a ditch: one ditch element, 1.0 out at -4 %.
    design.m_left_ditch_elements = NewTemplateStep();
    design.m_left_ditch_elements->width = 1.0;
    design.m_left_ditch_elements->slope = -4.0;
    double hinge[2], end[2];
    EXPECT_EQ(design.SubgradeSideToGround(-6.0, 94.0, 0, -1.0, ground.list, 100.0, hinge, end), 0);
    EXPECT_NEAR(end[0], -7.0, 1e-9);
    EXPECT_NEAR(end[1], 93.96, 1e-9);

    // 4.0 of fill with a guard rail from 3.0: the hinge moves 1.5 out along the outer gradient.
    design.m_right_guard_rail_on = 1;
    design.m_right_guard_rail_height = 3.0;
    design.m_right_guard_rail_width = 1.5;
    design.ResetSlopeTables();
    design.m_right_fill_slopes[0] = 0.5;
    EXPECT_EQ(design.SubgradeSideToGround(6.0, 99.9, 1, 1.0, ground.list, 100.0, hinge, end), 0);
    EXPECT_NEAR(hinge[0], 7.5, 1e-9);
    EXPECT_NEAR(hinge[1], 99.75, 1e-9);
    EXPECT_NEAR(end[0], 7.5 + 3.85 / 0.5, 1e-9);
    EXPECT_NEAR(end[1], 95.9, 1e-9);

    // Without ground the hinge stays the end.
    EXPECT_EQ(design.SubgradeSideToGround(6.0, 99.9, 1, 1.0, nullptr, 100.0, hinge, end), 1);
    EXPECT_NEAR(end[0], 6.0, 1e-12);
    FreeSectionList(&design, section);
}
