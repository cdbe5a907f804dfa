#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;

AlignmentEditElement* Tangent(double azimuth, double length)
{
    AlignmentEditElement* e = NewAlignmentEditElement();
    e->kind = 1;
    e->lines[0] = NewEditLine();
    e->lines[0]->azimuth = azimuth;
    e->lines[0]->length = length;
    return e;
}

AlignmentEditElement* Curve(double radius, double angle, double startAzimuth)
{
    AlignmentEditElement* e = NewAlignmentEditElement();
    e->kind = 2;
    e->arcs = NewEditArc();
    e->arcs->radius = radius;
    e->arcs->central_angle = angle;
    e->arcs->start_azimuth = startAzimuth;
    return e;
}
} // namespace

TEST(EditElements, LinesAndArcsFromTheRunningPosition)
{
    EditLine* line = NewEditLine();
    line->azimuth = kPi / 2.0;
    line->length = 10.0;
    double e = 0.0, n = 0.0, s = 100.0, a = -kRoadUnset;
    ComputeEditLine(line, &e, &n, &s, &a, 1); // unset azimuth: the stored one
    EXPECT_NEAR(line->end->east, 0.0, 1e-12);
    EXPECT_NEAR(line->end->north, 10.0, 1e-12);
    EXPECT_NEAR(s, 110.0, 1e-12);
    EXPECT_NEAR(a, kPi / 2.0, 1e-12);
    FreeEditLines(line);

    for (double sense : {1.0, -1.0})
    {
        EditArc* arc = NewEditArc();
        arc->radius = 100.0;
        arc->central_angle = sense * kPi / 2.0;
        e = 0.0, n = 0.0, s = 0.0, a = 0.0; // heading east
        ComputeEditArc(arc, &e, &n, &s, &a);
        EXPECT_NEAR(arc->centre->east, 0.0, 1e-9);
        EXPECT_NEAR(arc->centre->north, sense * 100.0, 1e-9);
        EXPECT_NEAR(arc->end->east, 100.0, 1e-9);
        EXPECT_NEAR(arc->end->north, sense * 100.0, 1e-9);
        EXPECT_NEAR(s, 50.0 * kPi, 1e-9);
        EXPECT_NEAR(std::cos(a), 0.0, 1e-9); // heading north, or south for the right arc
        EXPECT_NEAR(std::sin(a), sense, 1e-9);
        FreeEditArcs(arc);
    }
}

TEST(EditElements, RestationingAndFlags)
{
    RoadDesign design;
    design.m_edit_start[0] = 1000.0;
    design.m_edit_start[1] = 500.0; // northing
    design.m_edit_start[2] = 200.0; // easting
    design.m_edit_start_point.SetNameChars("7");
    AlignmentEditElement* t = Tangent(0.0, 100.0);
    AlignmentEditElement* c = Curve(100.0, kPi / 2.0, 0.3);
    AlignmentEditElement* u = Tangent(kPi / 2.0, 50.0);
    t->next = c;
    c->next = u;
    design.m_edit_elements = t;
    design.RestationEditElements(1, nullptr);
    EXPECT_NEAR(t->lines[0]->end->east, 300.0, 1e-9);
    EXPECT_NEAR(t->lines[0]->end->station, 1100.0, 1e-9);
    EXPECT_STREQ(t->lines[0]->start->id.GetNameChars(), "7");
    // The curve starts in another direction than the tangent ends: it keeps its own.
    EXPECT_EQ(c->arcs->fixed_azimuth, 1);
    EXPECT_NEAR(c->arcs->end_azimuth, 0.3 + kPi / 2.0, 1e-9);
    EXPECT_EQ(design.m_edit_start[0], 1000.0);
    EXPECT_EQ(HasEditArcElement(t), 1);

    design.UpdateEditCorrections(1);
    const double correction = 150.0 - 50.0 * kPi; // chord stationing of 100 m
    EXPECT_NEAR(c->correction, correction, 1e-9);
    EXPECT_EQ(t->correction, 0.0);
    EXPECT_NEAR(design.EditStoredCorrectionBefore(u, 1, 10.0, 0, 0), 10.0 + correction, 1e-9);
    EXPECT_NEAR(design.EditCorrectionBefore(c, 1, 10.0, 0, 1), 0.0, 1e-12);
    EXPECT_NEAR(design.EditCorrectionBefore(c, 1, 10.0, 1, 1), correction, 1e-9);
    EXPECT_NEAR(design.EditCorrectionAt(1, 1100.0, 1), 0.0, 1e-12);
    EXPECT_NEAR(design.EditCorrectionAt(1, 1101.0, 1), correction, 1e-9);
    EXPECT_EQ(design.EditCorrectionAt(0, 1101.0, 0), 1101.0);

    design.SetEditStart();
    EXPECT_EQ(design.m_edit_start[2], 200.0);
}

TEST(EditElements, GeneralSpiralNeedsAPreviousElement)
{
    RoadDesign design;
    AlignmentEditElement* sp = NewAlignmentEditElement();
    sp->kind = 4;
    sp->spiral_length = 50.0;
    sp->turn_direction = 1.0;
    sp->end_radius = 200.0;
    sp->second_point->east = 9.0;
    design.m_edit_elements = sp;
    design.RestationEditElements(0, nullptr);
    EXPECT_EQ(sp->second_point->east, 9.0);

    AlignmentEditElement* t = Tangent(0.0, 100.0);
    t->next = sp;
    sp->previous = t;
    design.m_edit_elements = t;
    design.RestationEditElements(0, nullptr);
    EXPECT_NEAR(sp->first_point->east, 100.0, 1e-9);
    EXPECT_NEAR(sp->second_point->station, 150.0, 1e-9);
    // A clothoid of 50 m into a 200 m curve, by the first terms of its series (textbook
    // spiral formulas): L - L^3/(40 R^2) along, L^2/(6 R) - L^4/(336 R^3) across.
    const double L = 50.0, R = 200.0;
    EXPECT_NEAR(sp->second_point->east, 100.0 + L - L * L * L / (40.0 * R * R), 1e-4);
    EXPECT_NEAR(sp->second_point->north, L * L / (6.0 * R) - L * L * L * L / (336.0 * R * R * R), 1e-4);
    EXPECT_NEAR(sp->end_azimuth, 50.0 / (2.0 * 200.0), 1e-6);
}

TEST(EditElements, SmallComputations)
{
    EditLine* line = NewEditLine();
    line->end->east = 0.3;
    line->end->north = 0.4;
    line->azimuth = 1.2;
    UpdateEditLineFromPoints(nullptr, line);
    EXPECT_NEAR(line->length, 0.5, 1e-12);
    EXPECT_EQ(line->azimuth, 1.2); // a short line keeps its azimuth
    line->end->east = 3.0;
    line->end->north = 4.0;
    UpdateEditLineFromPoints(nullptr, line);
    EXPECT_NEAR(line->azimuth, std::atan2(4.0, 3.0), 1e-12);
    FreeEditLines(line);

    EditArc* arc = NewEditArc();
    arc->start->station = 100.0;
    arc->end->station = 150.0;
    arc->radius = 100.0;
    arc->central_angle = -1.0;
    UpdateEditArcFromStations(nullptr, arc, 1);
    EXPECT_NEAR(arc->central_angle, -0.5, 1e-12);
    arc->central_angle = 0.25;
    UpdateEditArcFromStations(nullptr, arc, 0);
    EXPECT_NEAR(arc->radius, 200.0, 1e-12);
    FreeEditArcs(arc);

    PointId from, to;
    to.SetNameChars("X");
    const struct
    {
        const char* name;
        int option;
        const char* result;
    } cases[] = {
        {"12", 0, "12"}, {"0", 1, nullptr}, {"A1", 0, nullptr}, {"A1", 1, "A1"}, {"1-2", 1, nullptr}};
    for (const auto& c : cases)
    {
        from.SetNameChars(c.name);
        CopyPointNameIfAccepted(nullptr, &from, &to, c.option);
        if (c.result)
            EXPECT_STREQ(to.GetNameChars(), c.result) << c.name;
        else
            EXPECT_FALSE(to.HasName() && *to.GetNameChars()) << c.name;
    }
}

namespace
{
int ListLength(const RoadDesign& d)
{
    int n = 0;
    for (const AlignmentEditElement* e = d.m_edit_elements; e; e = e->next)
    {
        if (e->next)
        {
            EXPECT_EQ(e->next->previous, e);
        }
        ++n;
    }
    return n;
}
} // namespace

TEST(EditElements, StoringWorkRecords)
{
    RoadDesign design;
    design.m_edit_insert_mode = 1;
    design.m_edit_current = Tangent(0.0, 10.0);
    design.StoreEditElement(0);
    EXPECT_EQ(ListLength(design), 1);
    EXPECT_EQ(design.m_edit_current_index, 0);
    for (int i = 0; i < 4; ++i)
    {
        design.m_edit_current = Tangent(0.0, 20.0 + i);
        design.StoreEditElement(0);
    }
    ASSERT_EQ(ListLength(design), 5);

    // A tangent, a curve and a tangent after element 2.
    design.m_edit_current_index = 2;
    AlignmentEditElement* w = Curve(50.0, 0.5, 0.0);
    w->previous = Tangent(0.1, 1.0);
    w->next = Tangent(0.2, 2.0);
    design.m_edit_current = w;
    design.StoreEditElement(0);
    EXPECT_EQ(ListLength(design), 8);
    EXPECT_EQ(design.m_edit_current_index, 3);
    const AlignmentEditElement* e = design.m_edit_elements;
    for (int i = 0; i < 3; ++i)
        e = e->next;
    EXPECT_EQ(e->kind, 1);
    EXPECT_EQ(e->next, w);

    // Replacing element 0 copies the content and keeps the links.
    design.m_edit_insert_mode = 0;
    design.m_edit_current_index = 0;
    AlignmentEditElement* replacement = Curve(80.0, -0.3, 1.0);
    design.m_edit_current = replacement;
    design.StoreEditElement(0);
    EXPECT_EQ(ListLength(design), 8);
    EXPECT_EQ(design.m_edit_elements->kind, 2);
    EXPECT_EQ(design.m_edit_elements->arcs->radius, 80.0);
    design.m_edit_current_index = 20; // beyond the end: nothing
    design.StoreEditElement(0);
    EXPECT_EQ(ListLength(design), 8);
    design.FreeEditElements(replacement);
}

TEST(EditElements, ChainStoredAtTheFrontKeepsItsNeighbours)
{
    RoadDesign design;
    design.m_edit_insert_mode = 1;
    design.m_edit_current = Tangent(0.0, 10.0);
    design.StoreEditElement(0);
    AlignmentEditElement* w = Curve(50.0, 0.5, 0.0);
    w->previous = Tangent(0.1, 1.0);
    w->next = Tangent(0.2, 2.0);
    design.m_edit_current = w;
    design.StoreEditElement(1);
    EXPECT_EQ(ListLength(design), 4);
    EXPECT_EQ(design.m_edit_elements->next, w);
    EXPECT_EQ(design.m_edit_current_index, 0);
}
