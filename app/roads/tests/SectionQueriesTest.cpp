#include "core/util/GeometryPrimitives.h"
#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
TemplateStep* Step(const char* text, double width, double slope, TemplateStep* next = nullptr)
{
    TemplateStep* s = NewTemplateStep();
    if (text)
        SetHeapString(&s->text, text, false);
    s->width = width;
    s->slope = slope;
    s->next = next;
    return s;
}

// Two lanes of a width at -2 % on a profile rising 1 % from 100.0 at station 0.
void TwoLanes(RoadDesign& d, double width)
{
    d.FreeTemplate();
    d.m_left_surface = Step(nullptr, 0.0, 0.0, Step("LANE", width, -2.0));
    d.m_right_surface = Step(nullptr, 0.0, 0.0, Step("LANE", width, -2.0));
    d.m_surface_steps_owned = 3;
    if (!d.m_profile)
    {
        d.m_profile = new ProfilePoint{0.0, 100.0, 0, 0, 0, nullptr};
        d.m_profile->next = new ProfilePoint{1000.0, 110.0, 0, 0, 0, nullptr};
    }
}

struct Item
{
    double offset;
    double elevation;
    double value;
    std::string code;
};

std::vector<Item> Items(SectionItem* items)
{
    std::vector<Item> out;
    for (const SectionItem* i = items; i; i = i->next)
        if (i->kind == kSectionPointItem)
            out.push_back({i->offset, i->elevation, i->value, i->next && i->next->text ? i->next->text : ""});
    RoadDesign::FreeNoteList(&items);
    return out;
}
} // namespace

TEST(SectionQueries, TemplateSectionOnTheProfile)
{
    RoadDesign d;
    TwoLanes(d, 3.6);
    const std::vector<Item> items = Items(d.ComputeCrossSection(1, 500.0, 0.0, 0.25, 1, 0, 0));
    ASSERT_EQ(items.size(), 3u);
    // Left end first, offsets positive to the left; the height offset rides on the profile.
    EXPECT_EQ(items[0].code, "LANE");
    EXPECT_NEAR(items[0].offset, 3.6, 1e-12);
    EXPECT_NEAR(items[0].elevation, 105.25 - 0.072, 1e-9);
    EXPECT_EQ(items[1].code, "CENTER");
    EXPECT_NEAR(items[1].elevation, 105.25, 1e-9);
    EXPECT_NEAR(items[2].offset, -3.6, 1e-12);
    EXPECT_EQ(d.m_work_section, nullptr);
    // The same station again: the work list was emptied, so the section is built anew.
    EXPECT_EQ(Items(d.ComputeCrossSection(1, 500.0, 0.0, 0.0, 1, 0, 0)).size(), 3u);
}

TEST(SectionQueries, TypicalSectionAtStationZero)
{
    RoadDesign d;
    TwoLanes(d, 3.0);
    const std::vector<Item> items = Items(d.TypicalSectionItems());
    ASSERT_GE(items.size(), 3u);
    bool centre = false;
    for (const Item& i : items)
    {
        EXPECT_EQ(i.value, 0.0);
        if (i.code == "CENTER")
        {
            centre = true;
            EXPECT_EQ(i.offset, 0.0);
            EXPECT_EQ(i.elevation, 0.0);
        }
    }
    EXPECT_TRUE(centre);
    EXPECT_EQ(d.m_work_section, nullptr);
}

TEST(SectionQueries, TemplateOutlineFollowsTheTemplateLoadedLast)
{
    RoadDesign d;
    TwoLanes(d, 3.6);
    d.BuildTemplateOutline();
    ASSERT_NE(d.m_centerline_points, nullptr);
    EXPECT_NEAR(d.m_centerline_points->east, 1000.0 - 3.6, 1e-12);
    EXPECT_NEAR(d.m_centerline_points->north, -0.072, 1e-12);
    EXPECT_NE(d.m_work_section, nullptr); // left for the caller

    // A second template in the same design: the outline is the new template's.
    TwoLanes(d, 5.0);
    d.BuildTemplateOutline();
    ASSERT_NE(d.m_centerline_points, nullptr);
    EXPECT_NEAR(d.m_centerline_points->east, 995.0, 1e-12);
    int count = 0;
    for (const AlignmentPoint* p = d.m_centerline_points; p; p = p->next)
        ++count;
    EXPECT_EQ(count, 3);
}

TEST(SectionQueries, ElevationAtAnOffsetWithItsPosition)
{
    RoadDesign d;
    TwoLanes(d, 3.6);
    d.m_section_mode = 0;
    struct Case
    {
        double offset;
        double elevation;
        int position;
    };
    for (const Case& c : {Case{0.0, 105.0, 0}, Case{1.8, 105.0 - 0.036, 0}, Case{10.0, 105.0 - 0.072, 1},
                          Case{-3.6, 105.0 - 0.072, -1}, Case{-20.0, 105.0 - 0.072, -1}})
    {
        int count = -1, position = 7;
        SectionItem* points = nullptr;
        EXPECT_NEAR(d.SectionElevationAtOffset(500.0, c.offset, 0, nullptr, &points, &count, &position),
                    c.elevation, 1e-9)
            << c.offset;
        EXPECT_EQ(position, c.position) << c.offset;
        EXPECT_EQ(count, 3);
        ASSERT_NE(points, nullptr);
        EXPECT_NEAR(points->offset, -3.6, 1e-12); // back in the section convention
        EXPECT_EQ(points->next->kind, kSectionPointItem);
        RoadDesign::FreeSectionItems(&points);
    }
    // Section mode 3: two pivots at their stored elevation; the default -1 yields no section.
    d.m_section_mode = 2;
    d.m_pivot_offset = 2.0;
    d.m_pivot_elevation = 7.0;
    EXPECT_NEAR(d.SectionElevationAtOffset(500.0, 0.0, 0, nullptr, nullptr, nullptr, nullptr), 7.0, 1e-12);
    d.m_section_mode = -1;
    EXPECT_EQ(d.SectionElevationAtOffset(500.0, 0.0, 0, nullptr, nullptr, nullptr, nullptr), -kRoadUnset);
}

TEST(SectionQueries, ProfileReferencePutsTheChosenPointOnTheProfile)
{
    RoadDesign d;
    TwoLanes(d, 3.6);
    d.m_section_mode = 0;
    d.m_profile_height_offset = 0.5;
    // A fixed offset on the right: that point lies on the profile plus the height offset.
    d.m_reference_kind = 0;
    d.m_reference_offset = 3.6;
    EXPECT_NEAR(d.SectionElevationAtOffset(500.0, 3.6, 1, nullptr, nullptr, nullptr, nullptr), 105.5, 1e-9);
    EXPECT_NEAR(d.SectionElevationAtOffset(500.0, 0.0, 1, nullptr, nullptr, nullptr, nullptr), 105.572, 1e-9);
    // Without the reference asked for, the centre stays on the profile.
    EXPECT_NEAR(d.SectionElevationAtOffset(500.0, 0.0, 0, nullptr, nullptr, nullptr, nullptr), 105.0, 1e-9);

    // A point code: matched ignoring case on the reference side.
    d.m_reference_kind = 1;
    std::strcpy(d.m_reference_code, "lane");
    d.m_reference_code[33] = '4';
    EXPECT_NEAR(d.SectionElevationAtOffset(500.0, 3.6, 1, nullptr, nullptr, nullptr, nullptr), 105.5, 1e-9);
    // Rule 3 without a matching code falls back on the centerline point.
    std::strcpy(d.m_reference_code, "EDGE");
    d.m_reference_code[33] = '3';
    EXPECT_NEAR(d.SectionElevationAtOffset(500.0, 0.0, 1, nullptr, nullptr, nullptr, nullptr), 105.5, 1e-9);
    // Another rule without a match: no shift.
    d.m_reference_code[33] = '4';
    EXPECT_NEAR(d.SectionElevationAtOffset(500.0, 0.0, 1, nullptr, nullptr, nullptr, nullptr), 105.5, 1e-9);
}

TEST(SectionQueries, PivotSpanTakesTheTemplateElevations)
{
    RoadDesign d;
    TwoLanes(d, 3.6);
    SectionPoint* points = nullptr;
    for (const auto& [offset, code] : std::vector<std::pair<double, const char*>>{
             {3.6, "PIVOT"}, {1.8, "A"}, {0.0, "B"}, {-3.6, "PIVOT"}, {-5.0, "C"}})
        points = AppendPoint(nullptr, points, NewSectionPoint(offset, 1.0, code));
    d.UpdatePivotSpan(500.0, 0, nullptr, points);
    const SectionPoint* a = points->next;
    EXPECT_EQ(points->elevation, 1.0);            // the pivot itself stays
    EXPECT_EQ(a->elevation, 1.0);                 // no template point at its offset
    EXPECT_NEAR(a->next->elevation, 105.0, 1e-9); // the centre of the template section
    EXPECT_EQ(a->next->next->elevation, 1.0);     // the second pivot stays
    EXPECT_EQ(a->next->next->next->elevation, 1.0);
    FreeSectionPointList(&points);
    EXPECT_EQ(points, nullptr);

    // Adjacent pivots: nothing to do.
    points = AppendPoint(nullptr, nullptr, NewSectionPoint(3.6, 1.0, "PIVOT"));
    points = AppendPoint(nullptr, points, NewSectionPoint(0.0, 1.0, "PIVOT"));
    d.UpdatePivotSpan(500.0, 0, nullptr, points);
    EXPECT_EQ(points->next->elevation, 1.0);
    FreeSectionPointList(&points);
}

TEST(SectionQueries, RoadElevationAtAPlanePoint)
{
    // A centerline due east from (0, 0): a point 1.8 m south (right) at station 500 lies on the
    // right lane, 1.8 m from the crown.
    RoadDesign d;
    TwoLanes(d, 3.6);
    d.m_section_mode = 0;
    AlignmentPoint* tail = nullptr;
    AppendAlignmentPoint(nullptr, &d.m_centerline_points, &tail, 0.0, 0.0, 0.0, 0.0, 1, 0);
    AppendAlignmentPoint(nullptr, &d.m_centerline_points, &tail, 1000.0, 0.0, 0.0, 0.0, 1, 0);
    EXPECT_NEAR(RoadElevationAtPoint(&d, PointXYZ{500.0, -1.8, 0.0}, 0, 0), 105.0 - 0.036, 1e-9);
    EXPECT_NEAR(RoadElevationAtPoint(&d, PointXYZ{500.0, 1.8, 0.0}, 0, 0), 105.0 - 0.036, 1e-9);
    EXPECT_NEAR(RoadElevationAtPoint(&d, PointXYZ{500.0, 0.0, 0.0}, 0, 0), 105.0, 1e-9);
    // No design, or no section there: the "no value" number, never a made-up elevation.
    EXPECT_EQ(RoadElevationAtPoint(nullptr, PointXYZ{500.0, 0.0, 0.0}, 0, 0), -kRoadUnset);
    d.m_section_mode = -1;
    EXPECT_EQ(RoadElevationAtPoint(&d, PointXYZ{500.0, 0.0, 0.0}, 0, 0), -kRoadUnset);
}
