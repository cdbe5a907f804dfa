#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
TemplateStep* Step(const char* text, double width, double slope, int kind, TemplateStep* next = nullptr)
{
    TemplateStep* s = NewTemplateStep();
    if (text)
        SetHeapString(&s->text, text, false);
    s->width = width;
    s->slope = slope;
    s->slope_kind = kind;
    s->next = next;
    return s;
}

TemplateStep* Chain(TemplateStep* first)
{
    return Step(nullptr, 0.0, 0.0, 0, first);
}

struct Pt
{
    double offset;
    double elevation;
    std::string code;
};

std::vector<Pt> Points(const RoadListNode* node)
{
    std::vector<Pt> out;
    for (const SectionPoint* p = node ? node->points : nullptr; p; p = p->next)
        out.push_back({p->offset, p->elevation, p->code});
    return out;
}

std::vector<Pt> Outline(const OutlinePoint* p)
{
    std::vector<Pt> out;
    for (; p; p = p->next)
        out.push_back({p->offset, p->elevation, ""});
    return out;
}

void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& want, bool codes = true)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(got[i].offset, want[i].offset, 1e-9) << i;
        EXPECT_NEAR(got[i].elevation, want[i].elevation, 1e-9) << i;
        if (codes)
        {
            EXPECT_EQ(got[i].code, want[i].code) << i;
        }
    }
}

// Full superelevation of 6.25 % between stations 1100 and 1200.
SuperelevationCurve* FullSuper()
{
    auto* c = new SuperelevationCurve{};
    c->runout_begin = 1000.0;
    c->runin_flat = 1020.0;
    c->crown_rate_in = 1040.0;
    c->full_super_slope = 0.0625;
    c->full_super_begin = 1100.0;
    c->full_super_end = 1200.0;
    c->crown_rate_out = 1260.0;
    c->runoff_flat = 1280.0;
    c->runout_end = 1300.0;
    return c;
}
} // namespace

TEST(TemplateSection, PlainStepsOfEveryKindOutsideSuperelevation)
{
    RoadDesign d;
    // Left: -2 % over 2.0, a 4:1 ratio over 2.0, -0.3 over 2.0, then a drop of 0.5.
    d.m_left_surface = Chain(
        Step("A", 2.0, -2.0, 0, Step("B", 2.0, 4.0, 1, Step("C", 2.0, -0.3, 2, Step("D", 0.0, -0.5, 2)))));
    d.m_right_surface = Chain(Step("R", 3.0, -2.0, 0));
    OutlinePoint* outline = d.BuildTemplateSection(10.0, 100.0, 0, nullptr, nullptr, "", "", 0.0, nullptr);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(d.m_work_section, d.m_current_section);
    const std::vector<Pt> want = {{-6.001, 99.66, "D"}, {-6.0, 100.16, "C"},    {-4.0, 100.46, "B"},
                                  {-2.0, 99.96, "A"},   {0.0, 100.0, "CENTER"}, {3.0, 99.94, "R"}};
    ExpectPoints(Points(d.m_current_section), want);
    // The outline holds the same positions, the centre included.
    ExpectPoints(Outline(outline), want, false);
    EXPECT_EQ(d.m_left_end_point, d.m_current_section->points);
    EXPECT_STREQ(d.m_right_end_point->code, "R");
    EXPECT_NEAR(d.m_section_left_end[0], -6.001, 1e-9);
    EXPECT_NEAR(d.m_section_right_end[1], 99.94, 1e-9);
    EXPECT_NEAR(d.m_left_hinge[1], 99.66, 1e-9);
    EXPECT_EQ(d.m_current_side, 1);

    // A second section at the same station is refused; another station goes in order.
    EXPECT_EQ(d.BuildTemplateSection(10.0, 100.0, 0, nullptr, nullptr, "", "", 0.0, nullptr), nullptr);
    ASSERT_NE(d.BuildTemplateSection(5.0, 100.0, 0, nullptr, nullptr, "", "", 0.0, nullptr), nullptr);
    ASSERT_NE(d.m_work_section->next, nullptr);
    EXPECT_EQ(d.m_work_section->station, 5.0);
    EXPECT_EQ(d.m_work_section->next->station, 10.0);
    EXPECT_EQ(d.m_work_section->next->next, nullptr);
}

TEST(TemplateSection, OneSideOnlyForIntersections)
{
    for (int side : {1, 2})
    {
        RoadDesign d;
        d.m_left_surface = Chain(Step("L", 2.0, -2.0, 0));
        d.m_right_surface = Chain(Step("R", 2.0, -2.0, 0));
        d.m_intersection_side = side;
        ASSERT_NE(d.BuildTemplateSection(0.0, 10.0, 0, nullptr, nullptr, "", "", 1.0, nullptr), nullptr);
        std::vector<Pt> want = {{1.0, 10.0, "CENTER"}};
        if (side == 1)
            want.insert(want.begin(), Pt{-1.0, 9.96, "L"});
        else
            want.push_back({3.0, 9.96, "R"});
        ExpectPoints(Points(d.m_current_section), want);
    }
}

TEST(TemplateSection, PivotInsideAStepSplitsItAndLimitsTheRollover)
{
    RoadDesign d;
    d.m_superelevation = FullSuper();
    d.m_left_surface = Chain(Step("LANE", 3.0, -2.0, 0));
    d.m_template_symmetric = 1;
    std::strcpy(d.m_super_low_point, "1.0");
    std::strcpy(d.m_super_high_point, "1.0");
    d.m_super_max_difference = 0.04;
    ASSERT_NE(d.BuildTemplateSection(1150.0, 100.0, 0, nullptr, nullptr, "", "", 0.0, nullptr), nullptr);
    // Left (low side): superelevated to the pivot, then the template slope beyond it (a drop of
    // the low side is not limited). Right (raised side): 6.25 % up to the pivot, then the
    // template's -2 % limited to a change of 4 %.
    const std::vector<Pt> want = {{-3.0, 100.0 - 0.0625 - 0.04, "LANE"},
                                  {-1.0, 100.0 - 0.0625, "SUPER PIVOT"},
                                  {0.0, 100.0, "CENTER"},
                                  {1.0, 100.0625, "SUPER PIVOT"},
                                  {3.0, 100.0625 + 2.0 * (0.0625 - 0.04), "LANE"}};
    ExpectPoints(Points(d.m_current_section), want);
    // The template is whole again.
    const TemplateStep* lane = d.m_left_surface->next;
    ASSERT_NE(lane, nullptr);
    EXPECT_STREQ(lane->text, "LANE");
    EXPECT_EQ(lane->width, 3.0);
    EXPECT_EQ(lane->next, nullptr);
}

TEST(TemplateSection, PivotAtAStepBoundarySplitsNothing)
{
    RoadDesign d;
    d.m_superelevation = FullSuper();
    d.m_left_surface = Chain(Step("LANE", 3.0, -2.0, 0, Step("SHLD", 1.0, -4.0, 0)));
    d.m_template_symmetric = 1;
    std::strcpy(d.m_super_low_point, "3.0");
    std::strcpy(d.m_super_high_point, "3.0");
    ASSERT_NE(d.BuildTemplateSection(1150.0, 0.0, 0, nullptr, nullptr, "", "", 0.0, nullptr), nullptr);
    const std::vector<Pt> want = {{-4.0, -3.0 * 0.0625 - 0.04, "SHLD"},
                                  {-3.0, -3.0 * 0.0625, "LANE"},
                                  {0.0, 0.0, "CENTER"},
                                  {3.0, 3.0 * 0.0625, "LANE"},
                                  {4.0, 3.0 * 0.0625 - 0.04, "SHLD"}};
    ExpectPoints(Points(d.m_current_section), want);
    EXPECT_EQ(d.m_left_surface->next->pivot_state, 0);
    EXPECT_EQ(d.m_left_surface->next->next->pivot_state, 1);
}

TEST(TemplateSection, MedianTopLineAndClosingLine)
{
    RoadDesign d;
    auto* median = new Median();
    std::strcpy(median->name, "MED");
    auto* g1 = new MedianGrade{};
    g1->width = 1.0;
    g1->value = 0.2;
    auto* g2 = new MedianGrade{};
    g2->width = 2.0;
    g2->value = 0.0;
    auto* g3 = new MedianGrade{};
    g3->width = 3.0;
    g3->value = -0.5;
    g3->end_flag = 1;
    auto* g4 = new MedianGrade{};
    g4->width = -1.0;
    g4->value = 0.1;
    median->grades = g1;
    g1->next = g2;
    g2->next = g3;
    g3->next = g4;
    d.m_medians = median;
    TemplateStep* step = Step("M", 0.0, 0.0, 0);
    step->median = median;
    d.m_left_surface = Chain(nullptr);
    d.m_right_surface = Chain(step);
    ASSERT_NE(d.BuildTemplateSection(0.0, 10.0, 0, nullptr, nullptr, "", "", 0.0, nullptr), nullptr);
    const std::vector<Pt> want = {{0.0, 10.0, "CENTER"},       {1.0, 10.2, "MED1"},
                                  {3.0, 10.2, "MED2"},         {0.0, 10.0, "SUBGRADE--MED"},
                                  {5.0, 9.8, "SUBGRADE--MED"}, {6.0, 9.7, "SUBGRADE--MED"},
                                  {3.0, 10.2, "SUBGRADE--MED"}};
    ExpectPoints(Points(d.m_current_section), want);
    ExpectPoints(Outline(d.m_section_outline),
                 {{0.0, 10.0, ""}, {5.0, 9.8, ""}, {6.0, 9.7, ""}, {3.0, 10.2, ""}}, false);
    const MedianSpan* span = d.m_current_section->median_spans;
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->start_offset, 0.0);
    EXPECT_EQ(span->end_offset, 3.0);
    EXPECT_EQ(g4->previous, g3);
    EXPECT_EQ(g1->previous, nullptr);
}

TEST(TemplateSection, SortedOutlinePointsAndThePool)
{
    RoadDesign d;
    d.m_current_side = 1;
    for (double x : {0.0, 5.0, 10.0})
        d.AddOutlinePoint(x, 1.0, 0.0, 0.0, 0.0, 0);
    d.m_current_side = 0;
    OutlinePoint* middle = d.m_section_outline->next;
    // Equal offset past the first point: no new point, the lower elevation is kept.
    EXPECT_EQ(d.AddOutlinePoint(5.0, 0.5, 0.0, 0.0, 0.0, 0), middle);
    EXPECT_EQ(d.AddOutlinePoint(5.0, 2.0, 0.0, 0.0, 0.0, 0), middle);
    EXPECT_EQ(middle->elevation, 0.5);
    // At the first point's offset it goes in front; between two points, before the next.
    OutlinePoint* front = d.AddOutlinePoint(0.0, 3.0, 0.0, 0.0, 0.0, 0);
    EXPECT_EQ(d.m_section_outline, front);
    d.AddOutlinePoint(7.0, 1.0, 0.0, 0.0, 0.0, 0);
    ExpectPoints(Outline(d.m_section_outline),
                 {{0.0, 3.0, ""}, {0.0, 1.0, ""}, {5.0, 0.5, ""}, {7.0, 1.0, ""}, {10.0, 1.0, ""}}, false);
    // A rewound pool hands out the same blocks again.
    const std::size_t blocks = d.m_point_pool_registry.size();
    d.RewindPointPool();
    OutlinePoint* again = d.TakeOutlineBlock();
    EXPECT_EQ(again, d.m_point_pool_first);
    EXPECT_EQ(d.m_point_pool_registry.size(), blocks);
}

TEST(TemplateSection, ReplacingAnOutlineSpanMeasuresTheLayer)
{
    RoadDesign d;
    d.m_current_side = 1;
    for (double x : {0.0, 2.0, 4.0, 6.0})
        d.AddOutlinePoint(x, 10.0, 0.0, 0.0, 0.0, 0);
    auto* sub = NewSubgrade();
    d.m_right_subgrades = sub;
    // A layer 0.5 thick under the stretch from 1 to 5.
    const double area = d.ReplaceOutlineSpan(1.0, 9.5, 5.0, 9.5, 10.0, 10.0, sub, sub, 1.0, 1, 0, nullptr);
    // A trapezoid: 4.0 wide at the top, 3.998 at the bottom, 0.5 deep.
    EXPECT_NEAR(area, 0.5 * (4.0 + 3.998) / 2.0, 1e-9);
    const std::vector<Pt> want = {{0.0, 10.0, ""},  {1.0, 10.0, ""}, {1.001, 9.5, ""},
                                  {4.999, 9.5, ""}, {5.0, 10.0, ""}, {6.0, 10.0, ""}};
    ExpectPoints(Outline(d.m_section_outline), want, false);
    EXPECT_EQ(d.m_section_outline->next->mark, 1);
    EXPECT_EQ(d.m_section_outline->next->next->mark, 1);
    EXPECT_EQ(d.m_section_outline->mark, 0);
    // Two corners that fall on one outline point leave no span: no area and the outline kept.
    EXPECT_EQ(d.ReplaceOutlineSpan(6.0, 9.0, 6.0, 9.0, 10.0, 10.0, sub, sub, 1.0, 0, 0, nullptr), 0.0);
    EXPECT_EQ(Outline(d.m_section_outline).size(), want.size());
}

namespace
{
Curb MakeCurb(int type, int slopeKind, int integral)
{
    Curb c;
    std::strcpy(c.name, "CB");
    c.type = type;
    c.slope_kind = slopeKind;
    c.integral = integral;
    c.taper = 0.1;
    c.width = 0.5;
    c.height1 = 0.5;
    c.height2 = 0.3;
    c.drop = 0.15;
    c.base = 0.6;
    return c;
}

// A design building the right side of a section at station 0.
struct RightSide : RoadDesign
{
    RightSide()
    {
        m_work_section = m_current_section = NewRoadListNode(0.0);
        m_current_side = 1;
    }
};
} // namespace

TEST(Curbs, FlatAndSlopedForwardCurbOfTheThirdShape)
{
    struct Case
    {
        int slopeKind;
        double c;
        double w; // drop of the footprint across the base
    } cases[] = {{1, 0.0, 0.0}, {3, 0.02, 0.012}};
    for (const Case& k : cases)
    {
        RightSide d;
        const Curb curb = MakeCurb(3, k.slopeKind, 0);
        d.BuildCurbType3(1, &curb, 1.0, 10.0, 100.0, k.c);
        ExpectPoints(Points(d.m_current_section), {{10.1, 100.05 + k.w, "CB1"},
                                                   {10.6, 100.05 + k.w, "CB2"},
                                                   {10.0, 100.0, "SUBGRADE-CB"},
                                                   {10.0, 99.7, "SUBGRADE-CB"},
                                                   {10.6, 99.7, "SUBGRADE-CB"},
                                                   {10.6, 100.2 - k.w, "SUBGRADE-CB"}});
        ExpectPoints(Outline(d.m_section_outline),
                     {{9.99, 99.7, ""}, {10.59, 99.7, ""}, {10.6, 100.2 - k.w, ""}}, false);
        EXPECT_NEAR(d.m_curb_end[0], 10.6, 1e-9);
        EXPECT_NEAR(d.m_curb_end[1], 100.2 - k.w, 1e-9);
        const CurbSpan* span = d.m_current_section->right_curbs;
        ASSERT_NE(span, nullptr);
        EXPECT_EQ(span->start_offset, 10.0);
        EXPECT_NEAR(span->end_offset, 10.6, 1e-12);
        EXPECT_EQ(d.m_current_section->left_curbs, nullptr);
    }
}

TEST(Curbs, IntegralCurbsAndModesThatOnlyPlaceTheEnd)
{
    // Forward: the back-edge subgrade point is left out; reversed: the first two.
    RightSide forward;
    const Curb integral = MakeCurb(3, 1, 1);
    forward.BuildCurbType3(0, &integral, 1.0, 10.0, 100.0, 0.0);
    auto points = Points(forward.m_current_section);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points.back().offset, 10.6, 1e-9);
    EXPECT_NEAR(points.back().elevation, 99.7, 1e-9);
    EXPECT_EQ(forward.m_current_section->right_curbs, nullptr);

    RightSide reversed;
    reversed.BuildCurbType1Reversed(0, &integral, -1.0, 10.0, 100.0, 0.0);
    points = Points(reversed.m_current_section);
    ASSERT_EQ(points.size(), 5u); // three face points and two subgrade points
    EXPECT_EQ(points[3].code, "SUBGRADE-CB");
    EXPECT_NEAR(points[3].offset, 10.6, 1e-9);
    EXPECT_NEAR(points[3].elevation, 99.5, 1e-9);

    for (int mode : {2, 3})
    {
        RightSide d;
        d.BuildCurbType1Reversed(mode, &integral, -1.0, 10.0, 100.0, 0.0);
        EXPECT_EQ(d.m_current_section->points, nullptr);
        EXPECT_EQ(d.m_section_outline, nullptr);
        EXPECT_EQ(d.m_curb_end[0], reversed.m_curb_end[0]);
        EXPECT_EQ(d.m_curb_end[1], reversed.m_curb_end[1]);
    }
}

TEST(TemplateSection, CurbStepHandsOverToTheCurbBuilder)
{
    RoadDesign d;
    Curb* curb = NewCurb();
    *curb = MakeCurb(3, 1, 0);
    curb->left = 0;
    d.m_curbs = curb;
    TemplateStep* step = Step("CURB", 0.0, 0.0, 0, Step("WALK", 2.0, 2.0, 0));
    step->curb = curb;
    d.m_left_surface = Chain(nullptr);
    d.m_right_surface = Chain(step);
    ASSERT_NE(d.BuildTemplateSection(0.0, 100.0, 0, nullptr, nullptr, "", "", 10.0, nullptr), nullptr);
    const auto points = Points(d.m_current_section);
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[1].code, "CB1");
    EXPECT_EQ(points.back().code, "WALK");
    EXPECT_NEAR(points.back().offset, 12.6, 1e-9);
    // A right curb of an unsymmetric template that is not a left curb is built from its back
    // edge: 0.5 down, 0.3 up again, then the walk rises 2 % over 2.0.
    EXPECT_NEAR(points.back().elevation, 99.84, 1e-9);
}

namespace
{
AlignmentPoint* Polyline(std::initializer_list<std::pair<double, double>> points)
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (const auto& [x, y] : points)
        AppendAlignmentPoint(nullptr, &head, &tail, x, y, 0.0, 0.0, 1, 0);
    return head;
}

std::vector<Pt> PolylinePoints(const AlignmentPoint* p)
{
    std::vector<Pt> out;
    for (; p; p = p->next)
        out.push_back({p->east, p->north, std::to_string(p->kind)});
    return out;
}
} // namespace

TEST(PolylineSmoothing, BezierSegmentsAndCornerControlPoints)
{
    // A straight cubic with evenly spaced control points is sampled evenly.
    AlignmentPoint* line = Polyline({{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}});
    BezierSmooth(nullptr, line, 0.25);
    ExpectPoints(PolylinePoints(line),
                 {{0.0, 0.0, "1"}, {0.75, 0.75, "1"}, {1.5, 1.5, "1"}, {2.25, 2.25, "1"}, {3.0, 3.0, "1"}});
    BezierSmooth(nullptr, line, 1.0);
    EXPECT_EQ(PolylinePoints(line).size(), 5u);
    FreeAlignmentPoints(line);

    // An open polyline of three vertices gets a control point after the first (on it), two around
    // the middle corner and one before the last (on it): 3n - 2 points.
    AlignmentPoint* corner = Polyline({{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}});
    PlaceCornerControlPoints(nullptr, corner, 3.2);
    const auto pts = PolylinePoints(corner);
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(pts[1].code, "0");
    EXPECT_EQ(pts[1].offset, 0.0);
    EXPECT_EQ(pts[3].code, "1");
    EXPECT_EQ(pts[5].offset, 4.0);
    EXPECT_EQ(pts[5].elevation, 4.0);
    // The middle corner's control points lie before and after it along the neighbours' chord.
    EXPECT_LT(pts[2].offset, 4.0);
    EXPECT_GT(pts[4].elevation, 0.0);
    BezierSmooth(nullptr, corner, 1.0 / 13.0);
    const auto smooth = PolylinePoints(corner);
    ASSERT_EQ(smooth.size(), 1u + 12u + 1u + 12u + 1u);
    EXPECT_EQ(smooth.back().offset, 4.0);
    EXPECT_EQ(smooth.back().elevation, 4.0);
    FreeAlignmentPoints(corner);
}

TEST(Curbs, RoundedFaceIsACurveThroughTheCurbCorners)
{
    RightSide d;
    Curb curb = MakeCurb(3, 1, 0);
    curb.rounded = 1;
    d.BuildCurbType3(0, &curb, 1.0, 10.0, 100.0, 0.0);
    std::vector<Pt> face;
    for (const Pt& p : Points(d.m_current_section))
        if (p.code.rfind("CB", 0) == 0)
            face.push_back(p);
    ASSERT_GT(face.size(), 2u);
    for (std::size_t i = 0; i < face.size(); ++i)
    {
        EXPECT_EQ(face[i].code, "CB" + std::to_string(i + 1));
        EXPECT_GE(face[i].offset, 10.0);
        EXPECT_LE(face[i].offset, 10.6 + 1e-9);
    }
    EXPECT_NEAR(face.back().offset, 10.6, 1e-9);
    EXPECT_NEAR(face.back().elevation, 100.35, 1e-9);
}

TEST(TemplateSection, LayerLineThroughIntermediatePointsInEitherDirection)
{
    for (double direction : {1.0, -1.0})
    {
        RoadDesign d;
        d.m_current_side = 1;
        for (double x : {0.0, 6.0})
            d.AddOutlinePoint(x, 10.0, 0.0, 0.0, 0.0, 0);
        auto* sub = NewSubgrade();
        d.m_left_subgrades = sub;
        // One layer point at the bottom of a V from 1 to 5, 1.0 below the surface.
        OutlinePoint middle;
        middle.offset = 3.0;
        middle.elevation = 9.0;
        OutlinePoint* layer = &middle;
        const double area =
            d.ReplaceOutlineSpan(1.0, 10.0, 5.0, 10.0, 10.0, 10.0, sub, sub, direction, 0, 0, &layer);
        EXPECT_NEAR(area, 4.0 * 1.0 / 2.0, 0.01) << direction;
        EXPECT_EQ(layer, &middle);
        bool found = false;
        for (const OutlinePoint* p = d.m_section_outline; p; p = p->next)
            if (p->offset == 3.0 && p->elevation == 9.0)
            {
                found = true;
                EXPECT_EQ(p->mark, -1); // the first layer of the left side
            }
        EXPECT_TRUE(found) << direction;
        FreeSubgrades(&d, &d.m_left_subgrades);
    }
}

TEST(TemplateSection, MediansTurnWithThePavementOnBothSides)
{
    // In full superelevation (6 %, right side raised) a flat median of 1.0 on each side of the
    // centre follows its own side's pavement: down on the left, up on the right.
    RoadDesign d;
    auto* median = new Median();
    std::strcpy(median->name, "M");
    auto* grade = new MedianGrade{};
    grade->width = 1.0;
    median->grades = grade;
    d.m_medians = median;
    for (TemplateStep** side : {&d.m_left_surface, &d.m_right_surface})
    {
        TemplateStep* m = Step("M", 0.0, 0.0, 0, Step("LANE", 3.6, -2.0, 0));
        m->median = median;
        *side = Chain(m);
    }
    d.m_superelevation = FullSuper();
    ASSERT_NE(d.BuildTemplateSection(1150.0, 100.0, 0, nullptr, nullptr, "", "", 0.0, nullptr), nullptr);
    const double a = std::atan(0.0625);
    const double mx = std::cos(a), mz = std::sin(a);
    const std::vector<Pt> want = {{-mx - 3.6, 100.0 - mz - 3.6 * 0.0625, "LANE"},
                                  {-mx, 100.0 - mz, "M1"},
                                  {0.0, 100.0, "CENTER"},
                                  {mx, 100.0 + mz, "M1"},
                                  {mx + 3.6, 100.0 + mz + 3.6 * 0.0625, "LANE"}};
    ExpectPoints(Points(d.m_current_section), want);
}
