#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
TemplateStep* Step(const char* text, double width, TemplateStep* next = nullptr)
{
    TemplateStep* s = NewTemplateStep();
    if (text)
        SetHeapString(&s->text, text, false);
    s->width = width;
    s->next = next;
    return s;
}

AlignmentPoint* Line(double e1, double n1, double e2, double n2)
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    AppendAlignmentPoint(nullptr, &head, &tail, e1, n1, 0.0, 0.0, 1, 0);
    AppendAlignmentPoint(nullptr, &head, &tail, e2, n2, 0.0, 0.0, 1, 0);
    return head;
}

// An alignment entry along east at a northing (south is to the right of a centerline due east).
AlignmentFileEntry* Edge(const char* name, int side, double north, AlignmentFileEntry* next = nullptr)
{
    auto* e = new AlignmentFileEntry{};
    SetHeapString(&e->name, name, false);
    e->side = side;
    e->centerline_points = Line(0.0, north, 1000.0, north);
    e->next = next;
    return e;
}

// A design whose centerline runs due east from the origin, stations from 0.
struct StraightRoad : RoadDesign
{
    StraightRoad() { m_centerline_points = Line(0.0, 0.0, 1000.0, 0.0); }
};
} // namespace

TEST(TemplatePoints, DistanceOfNamedTemplatePoints)
{
    RoadDesign design;
    TemplateStep* chain = Step(nullptr, 0.0, Step("LANE", 3.6, Step("SHLD", 0.6)));
    struct Case
    {
        const char* text;
        int includeOwn;
        double distance;
    } cases[] = {{"2.5", 0, 2.5},  {"2.5+1", 1, 2.5}, {".5", 0, 0.5},       {"LANE", 0, 0.0},
                 {"LANE", 1, 3.6}, {"SHLD", 0, 3.6},  {"SHLD", 1, 4.2},     {"SHLD+0.5", 1, 4.7},
                 {"NONE", 1, 0.0}, {"-1", 0, -1.0},   {"SHLD-0.1", 0, 3.5}, {"lane", 1, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(design.TemplatePointDistance(c.text, chain, c.includeOwn, 1.0, 0.0, 0, 0.0), c.distance,
                    1e-12)
            << c.text << " " << c.includeOwn;

    // Curbs count their base and medians their grades up to the end flag.
    Curb curb;
    std::strcpy(curb.name, "CURB");
    curb.base = 0.5;
    Median median;
    std::strcpy(median.name, "MED");
    MedianGrade g2{2.0, 0, 0, 0, 0, 1, nullptr, nullptr};
    MedianGrade g1{1.2, 0, 0, 0, 0, 0, &g2, nullptr};
    median.grades = &g1;
    chain->next->next->next = Step("X", 9.0, Step("END", 1.0));
    chain->next->next->next->curb = &curb;
    chain->next->next->next->median = &median;
    EXPECT_NEAR(design.TemplatePointDistance("CURB", chain, 1, 1.0, 0.0, 0, 0.0), 4.2 + 1.7, 1e-12);
    EXPECT_NEAR(design.TemplatePointDistance("END", chain, 0, 1.0, 0.0, 0, 0.0), 4.2 + 1.7, 1e-12);
    EXPECT_NEAR(design.TemplatePointDistance("X", chain, 0, 1.0, 0.0, 0, 0.0), 0.0,
                1e-12); // named by its curb
    chain->next->next->next->curb = nullptr;
    chain->next->next->next->median = nullptr;
    FreeTemplateSteps(&design, &chain);
}

TEST(TemplatePoints, DistanceUnderAlignmentControlReachesTheAlignment)
{
    StraightRoad design;
    design.m_alignment_list = Edge("LANE", 1, -5.0);
    TemplateStep* chain = Step(nullptr, 0.0, Step("LANE", 3.6, Step("SHLD", 0.6)));
    EXPECT_NEAR(design.TemplatePointDistance("SHLD", chain, 1, 1.0, 100.0, 1, 0.0), 5.6, 1e-9);
    EXPECT_NEAR(design.TemplatePointDistance("SHLD", chain, 1, 1.0, 100.0, 0, 0.0), 4.2, 1e-9);
    FreeTemplateSteps(&design, &chain);
}

TEST(TemplatePoints, StakeSlopesSwitchNestsAndRestoresTheSeries)
{
    RoadDesign design;
    design.m_left_cut_slopes[0] = 0.5;
    design.m_left_cut_slopes[1] = 0.25;
    design.m_right_fill_heights[2] = 4.0;
    design.m_fill_ratio = 0;
    design.m_cut_ratio = 0;
    design.UseStakeSlopes(1); // no lists yet: nothing happens
    EXPECT_EQ(design.m_left_cut_slopes[1], 0.25);

    design.BuildSlopeLists();
    ASSERT_EQ(design.m_slope_lists_state, 2);
    design.m_default_cut_ratio = 1.5;
    design.UseStakeSlopes(1);
    EXPECT_NEAR(design.m_left_cut_slopes[0], 1.0 / 1.5, 1e-12);
    EXPECT_EQ(design.m_left_cut_slopes[1], -kRoadUnset);
    EXPECT_EQ(design.m_right_fill_heights[2], 0.0);
    EXPECT_EQ(design.m_cut_ratio, 1);
    // A second switch on must not save the stake slopes over the template's own series.
    design.UseStakeSlopes(1);
    EXPECT_EQ(design.m_slope_lists_state, 4);
    design.UseStakeSlopes(0);
    EXPECT_NEAR(design.m_left_cut_slopes[0], 1.0 / 1.5, 1e-12); // still staking
    design.UseStakeSlopes(0);
    EXPECT_EQ(design.m_slope_lists_state, 2);
    EXPECT_EQ(design.m_left_cut_slopes[0], 0.5);
    EXPECT_EQ(design.m_left_cut_slopes[1], 0.25);
    EXPECT_EQ(design.m_right_fill_heights[2], 4.0);
    EXPECT_EQ(design.m_fill_ratio, 0);
    EXPECT_EQ(design.m_cut_ratio, 0);
    design.UseStakeSlopes(0); // an unpaired off changes nothing
    EXPECT_EQ(design.m_slope_lists_state, 2);
    EXPECT_EQ(design.m_left_cut_slopes[0], 0.5);
}

TEST(TemplatePoints, StepWidthToANamedAlignment)
{
    StraightRoad design;
    struct Case
    {
        double north; // of a right-side alignment named EDGE
        int keepNegative;
        double width;
    } cases[] = {{-10.0, 0, 6.5}, {-60.0, 0, 56.5}, {-300.0, 0, 296.5}, {10.0, 0, 0.0}, {10.0, 1, -13.5}};
    for (const Case& c : cases)
    {
        AlignmentFileEntry* list = Edge("EDGE", 1, c.north);
        double station = 0.0;
        int entry = -1;
        std::string text = "x";
        EXPECT_NEAR(design.GetStepWidthToAlignment(list, "EDGE", 3.0, 3.5, design.m_centerline_points, 0.0,
                                                   100.0, 1.0, 0.0, &station, &entry, c.keepNegative, &text),
                    c.width, 1e-9)
            << c.north;
        EXPECT_NEAR(station, 100.0, 1e-9);
        EXPECT_EQ(text, "");
        FreeAlignmentEntries(list);
    }

    // Another side, another name, or no alignment at all: the step keeps its width.
    AlignmentFileEntry* list = Edge("EDGE", 0, -10.0, Edge("EDGE2", 1, -10.0));
    EXPECT_EQ(design.GetStepWidthToAlignment(list, "EDGE", 3.0, 0.0, design.m_centerline_points, 0.0, 100.0,
                                             1.0, 0.0, nullptr, nullptr, 0, nullptr),
              3.0);
    FreeAlignmentEntries(list);

    // A fallback entry that cannot be measured here names itself.
    list = Edge("EDGE", 1, -900.0);
    list->integers[1] = 7;
    list->integers[2] = 1;
    SetHeapString(&list->description, "Edge of pavement", false);
    int entry = 0;
    std::string text;
    EXPECT_EQ(design.GetStepWidthToAlignment(list, "EDGE", 3.0, 0.0, design.m_centerline_points, 0.0, 100.0,
                                             1.0, 0.0, nullptr, &entry, 0, &text),
              kRoadUnset);
    EXPECT_EQ(entry, 7);
    EXPECT_EQ(text, "Edge of pavement");
    FreeAlignmentEntries(list);
}

TEST(TemplatePoints, EdgeAlignmentsAcrossTheRoad)
{
    StraightRoad design;
    AlignmentPoint* left = Line(0.0, 7.0, 1000.0, 7.0);
    AlignmentPoint* right = Line(0.0, -7.2, 1000.0, -7.2);
    double l = 0.0, r = 0.0;
    EXPECT_EQ(design.EdgeDistancesAtStation(250.0, &l, &r, left, right), 1);
    EXPECT_NEAR(l, 7.0, 1e-9);
    EXPECT_NEAR(r, 7.2, 1e-9);
    EXPECT_EQ(design.EdgeDistancesAtStation(250.0, &l, &r, left, left), 0);
    EXPECT_EQ(r, kRoadUnset);
    FreeAlignmentPoints(left);
    FreeAlignmentPoints(right);

    design.m_alignment_list = Edge("EDGE", 1, -7.2, Edge("FAR", 0, 300.0));
    TemplateStep* step = Step("EDGE", 0.0);
    double centre[2] = {-1, -1}, endOffset = -1, endElevation = -1;
    EXPECT_NEAR(
        design.ApplyEdgeAlignment(step, centre, 0, 100.0, -0.02, 0.0, 3.6, &endOffset, 50.0, &endElevation),
        100.0, 1e-9);
    EXPECT_NEAR(endOffset, 7.2, 1e-9);
    EXPECT_NEAR(endElevation, 50.0 - 0.072, 1e-9);
    EXPECT_NEAR(centre[0], 100.0, 1e-9);

    SetHeapString(&step->text, "FAR", true);
    EXPECT_NEAR(
        design.ApplyEdgeAlignment(step, centre, 1, 100.0, 0.02, 0.0, -1.0, &endOffset, 50.0, &endElevation),
        100.0, 1e-9);
    EXPECT_NEAR(endOffset, -300.0, 1e-9);

    // Names are compared as stored (upper case): a step in other letters is not moved.
    SetHeapString(&step->text, "edge", true);
    endOffset = -1;
    EXPECT_EQ(
        design.ApplyEdgeAlignment(step, centre, 0, 100.0, -0.02, 0.0, 3.6, &endOffset, 50.0, &endElevation),
        kRoadUnset);
    EXPECT_EQ(endOffset, -1);
    FreeTemplateSteps(&design, &step);
}
