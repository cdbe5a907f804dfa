#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
RoadListNode* Level(double station, double elevation)
{
    return NewSymmetricSection(nullptr, station, 1000.0, elevation, "", nullptr, nullptr);
}

TemplateStep* Step(const char* text, double width, double slope, int kind, TemplateStep* next = nullptr)
{
    TemplateStep* s = NewTemplateStep();
    SetHeapString(&s->text, text, false);
    s->width = width;
    s->slope = slope;
    s->slope_kind = kind;
    s->next = next;
    return s;
}

struct Point
{
    std::string code;
    double offset;
    double elevation;
};

// A design with a crowned section (edges at +-5, elevation 100) and simple side slopes: cut 1:1,
// fill 2:1.
struct SectionFixture : ::testing::Test
{
    RoadDesign design;
    RoadListNode* section = nullptr;
    RoadListNode* ground = nullptr;

    void SetUp() override
    {
        section = NewRoadListNode(100.0);
        design.m_current_section = section;
        design.m_current_side = 0;
        design.AddSectionPoint(-5.0, 100.0, 0, 0, 0, "LEOP");
        design.AddSectionPoint(0.0, 100.1, 0, 0, 0, "CL");
        design.AddSectionPoint(5.0, 100.0, 0, 0, 0, "REOP");
        design.ResetSlopeTables();
        design.m_left_cut_slopes[0] = design.m_right_cut_slopes[0] = 1.0;
        design.m_left_fill_slopes[0] = design.m_right_fill_slopes[0] = 0.5;
        design.m_cut_smooth = design.m_fill_smooth = 0;
    }
    void TearDown() override
    {
        FreeSectionList(&design, section);
        FreeSectionList(&design, ground);
    }
    void Extend(int side, double groundElevation)
    {
        FreeSectionList(&design, ground);
        ground = Level(100.0, groundElevation);
        design.m_current_side = side == 1 ? 1 : -1;
        const double o = side == 1 ? 5.0 : -5.0;
        const double z = ElevationAtOffset(&design, section->points, o);
        design.ExtendSectionSide(o, z, side, side == 1 ? 1.0 : -1.0, ground, nullptr, 0.0, 100.0);
    }
    std::vector<Point> Added() const
    {
        std::vector<Point> out;
        for (const SectionPoint* p = section->points; p; p = p->next)
        {
            const std::string code = p->code;
            if (code != "LEOP" && code != "CL" && code != "REOP")
                out.push_back({code, p->offset, p->elevation});
        }
        return out;
    }
    void ExpectAdded(const std::vector<Point>& expected) const
    {
        const std::vector<Point> got = Added();
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].code, expected[i].code) << i;
            EXPECT_NEAR(got[i].offset, expected[i].offset, 1e-6) << i;
            EXPECT_NEAR(got[i].elevation, expected[i].elevation, 1e-6) << i;
        }
    }
};
} // namespace

TEST_F(SectionFixture, CutDitchThenCutSlope)
{
    design.m_right_ditch_elements = Step("D1", 1.0, -4.0, 0, Step("D2", 2.0, 1.0, 1));
    design.m_intersection_side = 2;
    Extend(0, 110.0); // excluded side
    EXPECT_TRUE(Added().empty());
    Extend(1, 110.0);
    ExpectAdded({{"D1", 6.0, 99.96}, {"D2", 8.0, 101.96}, {"TIE", 16.04, 110.0}});
}

TEST_F(SectionFixture, DitchEndingAboveTheGroundIsTakenBack)
{
    design.m_right_ditch_elements = Step("D1", 1.0, -4.0, 0, Step("D2", 2.0, 1.0, 1));
    Extend(1, 100.5);
    ExpectAdded({{"TIE", 5.5, 100.5}});
}

TEST_F(SectionFixture, GuardRailInHighFill)
{
    design.m_right_guard_rail_on = 1;
    design.m_right_guard_rail_height = 3.0;
    design.m_right_guard_rail_width = 1.5;
    section->points->next->elevation = 100.1; // outer edge falls 2 %
    Extend(1, 96.0);
    ExpectAdded({{"GUARD RAIL", 6.5, 99.97}, {"TIE", 6.5 + 3.97 / 0.5, 96.0}});
}

TEST_F(SectionFixture, GroundTieCarriesOnBelowTheGround)
{
    design.m_right_fill_ditch_on = 1;
    design.m_right_fill_ditch_ground = 1;
    Extend(1, 96.0);
    ExpectAdded({{"GND", 13.0, 96.0}, {"TIE", 13.02, 96.0}});

    // A negative fill-ditch depth keeps finding fill below the tie: the chain ends.
    design.m_left_fill_ditch_on = 1;
    design.m_left_fill_ditch_ground = 1;
    design.m_left_fill_ditch_depth = -1.0;
    Extend(0, 96.0);
    EXPECT_EQ(Added().size(), 2u + 9u);
}

TEST_F(SectionFixture, MirroredCatchPoint)
{
    design.m_mirror_catch_point = 1;
    Extend(0, 97.0);
    ExpectAdded({{"TIE", 1.0, 97.0}});
}

TEST(StepTransitions, SlopeSeriesBlendOverTheRamps)
{
    RoadDesign design;
    design.ResetSlopeTables();
    design.m_left_cut_slopes[1] = 0.5;
    auto* t = new TemplateTransition{};
    for (double* a : {t->cut_left_slopes, t->cut_left_heights, t->cut_right_slopes, t->cut_right_heights,
                      t->fill_left_slopes, t->fill_left_heights, t->fill_right_slopes, t->fill_right_heights})
        for (int i = 0; i < 5; ++i)
            a[i] = -kRoadUnset;
    t->cut_left_slopes[0] = 1.0;
    t->sta1 = 100;
    t->sta2 = 120;
    t->sta3 = 180;
    t->sta4 = 200;
    t->side = -1; // left only
    design.m_transitions = t;
    const std::pair<double, double> cases[] = {{110, 0.75}, {150, 1.0}, {190, 0.75}, {210, 0.5}};
    for (auto [station, slope] : cases)
    {
        const int applied = design.ApplyStepTransitions(station, 0);
        EXPECT_EQ(applied, station <= 200 ? 1 : 0) << station;
        EXPECT_NEAR(design.m_left_cut_slopes[1], slope, 1e-12) << station;
        EXPECT_EQ(design.m_left_cut_heights[1], 0.0);
        design.RestoreTemplateValues();
        EXPECT_EQ(design.m_left_cut_slopes[1], 0.5);
    }
    // A left-only transition leaves the right side alone.
    EXPECT_EQ(design.ApplyStepTransitions(150, 1), 0);
    EXPECT_EQ(design.m_left_cut_slopes[1], 0.5);
}

TEST(StepTransitions, GradeTableSetsStepWidthAndSlope)
{
    const struct
    {
        int kind;
        double slope;
    } kinds[] = {{0, 3.0}, {1, 1.0 / 0.03}, {2, 0.12}};
    for (const auto& k : kinds)
    {
        RoadDesign design;
        design.m_left_surface = Step("", 0.0, 0.0, 0, Step("LANE", 3.6, 2.0, k.kind));
        GradeTableEntry* e = NewGradeTableEntry();
        SetHeapString(&e->name, "lane", false);
        e->stations = NewGradeTableStation();
        e->stations->station = 0.0;
        e->stations->grade = 2.0;
        e->stations->width = 3.0;
        e->stations->next = NewGradeTableStation();
        e->stations->next->station = 100.0;
        e->stations->next->grade = 4.0;
        e->stations->next->width = 5.0;
        design.m_grade_table = e;
        ASSERT_EQ(design.ApplyStepTransitions(50.0, 0), 1);
        const TemplateStep* lane = design.m_left_surface->next;
        EXPECT_NEAR(lane->width, 4.0, 1e-12);
        EXPECT_NEAR(lane->slope, k.slope, 1e-9) << k.kind;
        design.ApplyStepTransitions(-10.0, 0); // before the first station: its values
        EXPECT_NEAR(design.m_left_surface->next->width, 3.0, 1e-12);
        design.ApplyStepTransitions(500.0, 0);
        EXPECT_NEAR(design.m_left_surface->next->width, 5.0, 1e-12);
    }
}
