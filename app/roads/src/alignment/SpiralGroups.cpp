// Spiral groups of the alignment edit list (entry tangent, entry clothoid, circular curve, exit
// clothoid, exit tangent): their points from the spiral lengths and radius, their classical values
// (spiral angles, shifts and tangent lengths) from their points, and the import of a centerline
// file into the edit list.
//
// Tangent lengths of a group with unequal spirals: T1 = (R + p2) / sin Δ + k1 - (R + p1) / tan Δ,
// T2 = (R + p1) / sin Δ + k2 - (R + p2) / tan Δ, with Δ the total deflection and k, p the
// spirals' tangent and radial shifts (k = X - R sin θ along the tangent, p = Y - R (1 - cos θ)
// across it). The formulas are taken on magnitudes, so a group turning right gives the same
// lengths as its mirror image.

#include "core/util/Conversions.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kUnsetAzimuth = -kRoadUnset;

bool SamePlace(const EditPoint* a, const EditPoint* b, double tolerance)
{
    return std::fabs(a->east - b->east) <= tolerance && std::fabs(a->north - b->north) <= tolerance;
}

void SetPoint(EditPoint* p, const CenterlineElement* e, RoadDesign* design, int nameMode)
{
    p->east = e->east;
    p->north = e->north;
    p->station = e->station;
    CopyPointNameIfAccepted(design, &e->name, &p->id, nameMode);
}

// The spiral's tangent shift k and radial shift p, both as magnitudes.
void SpiralShifts(RoadDesign* design, double theta, double radius, double* k, double* p)
{
    const double origin[2] = {0.0, 0.0};
    const double back[2] = {0.0, -1.0};
    double end[2] = {0.0, 0.0};
    FreeAlignmentPoints(GenerateSpiralFromTangent(design, back, origin, theta, radius, end, 0));
    // The spiral leaves the origin northward: the northing runs along the tangent, the easting
    // across it.
    const double along = std::fabs(end[1]);
    const double across = std::fabs(end[0]);
    const double t = std::fabs(theta);
    *k = std::fabs(along - radius * std::sin(t));
    *p = std::fabs(across - radius * (1.0 - std::cos(t)));
}
} // namespace

int ComputeEditSpiralGroup(RoadDesign* design, AlignmentEditElement* e, double* east, double* north,
                           double* station, double* azimuth)
{
    if (!e || !e->arcs || !e->lines[0] || !e->lines[1] || !e->first_point || !e->second_point)
        return -1;
    EditArc* arc = e->arcs;
    const double radius = arc->radius;
    if (!(radius > 0.0))
        return -1;
    const double ls1 = e->spiral_length;
    const double ls2 = e->end_radius;
    if (!(ls1 > 0.0) && !(ls2 > 0.0))
        return -3;

    double theta1 = ls1 / (2.0 * radius);
    double theta2 = ls2 / (2.0 * radius);
    if (e->turn_direction < 0.0)
    {
        theta1 = -theta1;
        theta2 = -theta2;
    }
    e->first_point->station = theta1;
    e->second_point->station = theta2;
    arc->central_angle = e->turn_direction - (theta1 + theta2);
    e->entry_third_angle = theta1 / 3.0;
    e->exit_third_angle = theta2 / 3.0;

    // Entry tangent.
    // A vanishing entry tangent held at its direction only takes the running station.
    EditLine* entry = e->lines[0];
    if (SamePlace(entry->start, entry->end, 0.000001) && entry->fixed_azimuth == 1 &&
        *azimuth != kUnsetAzimuth)
    {
        entry->start->east = entry->end->east = *east;
        entry->start->north = entry->end->north = *north;
        entry->start->station = entry->end->station = *station;
    }
    else
    {
        ComputeEditLine(entry, east, north, station, azimuth, 1);
    }
    if (*azimuth == kUnsetAzimuth)
        *azimuth = entry->azimuth;

    // Entry spiral: its reference point lies the radius off the tangent end, on the inside.
    const double d = NormalizeAngle2Pi(theta1 < 0.0 ? *azimuth - kPi / 2.0 : *azimuth + kPi / 2.0);
    e->first_point->east = *east + radius * std::cos(d);
    e->first_point->north = *north + radius * std::sin(d);
    const double ts[2] = {*east, *north};
    const double back[2] = {ts[0] - std::cos(*azimuth), ts[1] - std::sin(*azimuth)};
    double sc[2] = {ts[0], ts[1]};
    FreeAlignmentPoints(GenerateSpiralFromTangent(design, back, ts, theta1, radius, sc, 0));
    *east = sc[0];
    *north = sc[1];
    *station += std::fabs(ls1);
    *azimuth = NormalizeAngle2Pi(*azimuth + theta1);

    // Circular curve.
    arc->start_azimuth = *azimuth;
    arc->fixed_azimuth = 0;
    ComputeEditArc(arc, east, north, station, azimuth);
    *azimuth = NormalizeAngle2Pi(*azimuth + theta2);

    // Exit spiral, traced back from the end direction to find its extent.
    const double origin[2] = {0.0, 0.0};
    const double unit[2] = {std::cos(*azimuth), std::sin(*azimuth)};
    double extent[2] = {0.0, 0.0};
    FreeAlignmentPoints(GenerateSpiralFromTangent(design, unit, origin, -theta2, radius, extent, 0));
    *east -= extent[0];
    *north -= extent[1];
    *station += std::fabs(ls2);
    ComputeEditLine(e->lines[1], east, north, station, azimuth, 1);
    e->end_azimuth = *azimuth;
    return 1;
}

int RoadDesign::RecomputeCurrentSpiralGroup(double entryLength, double exitLength, double radius)
{
    AlignmentEditElement* e = m_edit_current;
    if (!e || e->kind != 3 || !e->arcs || !e->lines[0])
        return -1;
    e->spiral_length = entryLength;
    e->end_radius = exitLength;
    e->arcs->radius = radius;
    double east = e->lines[0]->start->east;
    double north = e->lines[0]->start->north;
    double station = e->lines[0]->start->station;
    double azimuth = m_edit_azimuth;
    return ComputeEditSpiralGroup(this, e, &east, &north, &station, &azimuth);
}

void RoadDesign::UpdateEditElementValues(AlignmentEditElement* e, int mode)
{
    if (!e)
        return;
    for (EditLine* l : e->lines)
        if (l)
            UpdateEditLineFromPoints(this, l);
    if (e->arcs)
        UpdateEditArcFromStations(this, e->arcs, mode);
    switch (e->kind)
    {
    case 2:
        UpdateEditArcFromStations(this, e->arcs, mode);
        return;
    case 4:
        return;
    case 3:
        break;
    default:
        if (e->lines[0])
            UpdateEditLineFromPoints(this, e->lines[0]);
        return;
    }
    if (!e->arcs || !e->lines[0] || !e->lines[1])
        return;
    e->lines[0]->fixed_azimuth = 0;
    e->lines[1]->fixed_azimuth = 0;
    const double theta1 = e->first_point->station;
    const double theta2 = e->second_point->station;
    const double radius = e->arcs->radius;
    e->spiral_length = e->arcs->start->station - e->lines[0]->end->station;
    e->end_radius = e->lines[1]->start->station - e->arcs->end->station;
    e->turn_direction = theta1 + theta2 + e->arcs->central_angle;
    double k1 = 0.0, p1 = 0.0, k2 = 0.0, p2 = 0.0;
    SpiralShifts(this, theta1, radius, &k1, &p1);
    SpiralShifts(this, theta2, radius, &k2, &p2);
    e->entry_third_angle = theta1 / 3.0;
    e->exit_third_angle = theta2 / 3.0;
    const double delta = std::fabs(e->turn_direction);
    const double s = std::sin(delta);
    const double t = std::tan(delta);
    if (s == 0.0 || t == 0.0)
        return;
    e->entry_tangent_length = std::fabs((radius + p2) / s + k1 - (radius + p1) / t);
    e->exit_tangent_length = std::fabs((radius + p1) / s + k2 - (radius + p2) / t);
}

int RoadDesign::LoadCenterlineAsEditElements(const String& path, int nameMode, int valueMode,
                                             double* lastPoint)
{
    if (lastPoint)
        lastPoint[0] = lastPoint[1] = -kRoadUnset;
    // The list being replaced belongs to the design: free it rather than lose it.
    FreeEditElements(nullptr);

    int status = 0;
    CenterlineElement* elements = LoadCenterline(&status, path, 1);
    std::vector<const CenterlineElement*> c;
    for (const CenterlineElement* e = elements; e; e = e->next)
        c.push_back(e);

    AlignmentEditElement* tail = nullptr;
    bool failed = false;
    auto append = [&](int kind) -> AlignmentEditElement*
    {
        AlignmentEditElement* n = NewAlignmentEditElement();
        if (!n)
        {
            failed = true;
            return nullptr;
        }
        n->kind = kind;
        if (kind == 1 || kind == 3)
            n->lines[0] = NewEditLine();
        if (kind == 3)
            n->lines[1] = NewEditLine();
        if (kind == 2 || kind == 3)
            n->arcs = NewEditArc();
        if (((kind == 1 || kind == 3) && !n->lines[0]) || (kind == 3 && !n->lines[1]) ||
            ((kind == 2 || kind == 3) && !n->arcs))
        {
            failed = true;
            FreeEditElements(n);
            return nullptr;
        }
        n->previous = tail;
        if (tail)
            tail->next = n;
        else
            m_edit_elements = n;
        tail = n;
        return n;
    };
    auto tangent = [&](const CenterlineElement* from, const CenterlineElement* to)
    {
        AlignmentEditElement* t = append(1);
        if (!t)
            return;
        SetPoint(t->lines[0]->start, from, this, nameMode);
        SetPoint(t->lines[0]->end, to, this, nameMode);
    };

    std::size_t i = 1;
    while (i < c.size() && !failed)
    {
        const CenterlineElement* p = c[i - 1];
        const CenterlineElement* e = c[i];
        if (e->kind == 0 && e->radius == 0.0)
        {
            if (std::hypot(e->east - p->east, e->north - p->north) > 0.0001)
                tangent(p, e);
            ++i;
        }
        else if (e->kind == 0 && i + 1 < c.size())
        {
            if (p->station < e->station)
                tangent(p, e);
            AlignmentEditElement* a = append(2);
            if (!a)
                break;
            const CenterlineElement* end = c[i + 1];
            SetPoint(a->arcs->start, e, this, nameMode);
            SetPoint(a->arcs->end, end, this, nameMode);
            a->arcs->centre->east = e->center_east;
            a->arcs->centre->north = e->center_north;
            CopyPointNameIfAccepted(this, &e->center_name, &a->arcs->centre->id, nameMode);
            a->arcs->radius = e->radius;
            a->arcs->central_angle = e->curve_angle;
            const double toCentre = std::atan2(e->center_north - e->north, e->center_east - e->east);
            a->arcs->start_azimuth =
                NormalizeAngle2Pi(e->curve_angle > 0.0 ? toCentre - kPi / 2.0 : toCentre + kPi / 2.0);
            a->turn_direction = e->curve_angle < 0.0 ? -1.0 : 1.0;
            i += 2;
        }
        else if (e->kind == 1 && e->radius != 0.0 && i + 3 < c.size())
        {
            // TS, SC, CS, ST and the end of the exit tangent.
            const CenterlineElement* sc = c[i + 1];
            const CenterlineElement* cs = c[i + 2];
            const CenterlineElement* st = c[i + 3];
            const CenterlineElement* end = i + 4 < c.size() ? c[i + 4] : st;
            AlignmentEditElement* g = append(3);
            if (!g)
                break;
            SetPoint(g->lines[0]->start, p, this, nameMode);
            SetPoint(g->lines[0]->end, e, this, nameMode);
            g->first_point->east = e->center_east;
            g->first_point->north = e->center_north;
            g->first_point->station = e->curve_angle;
            CopyPointNameIfAccepted(this, &e->center_name, &g->first_point->id, nameMode);
            SetPoint(g->arcs->start, sc, this, nameMode);
            SetPoint(g->arcs->end, cs, this, nameMode);
            g->arcs->centre->east = sc->center_east;
            g->arcs->centre->north = sc->center_north;
            CopyPointNameIfAccepted(this, &sc->center_name, &g->arcs->centre->id, nameMode);
            g->arcs->radius = sc->radius;
            g->arcs->central_angle = sc->curve_angle;
            g->second_point->station = st->curve_angle;
            SetPoint(g->lines[1]->start, st, this, nameMode);
            SetPoint(g->lines[1]->end, end, this, nameMode);
            g->lines[0]->azimuth = NormalizeAngle2Pi(std::atan2(e->north - p->north, e->east - p->east));
            i += (end == st) ? 4 : 5;
        }
        else if (e->kind == 3)
        {
            AlignmentEditElement* s = append(4);
            if (!s)
                break;
            SetPoint(s->first_point, p, this, nameMode);
            SetPoint(s->second_point, e, this, nameMode);
            s->spiral_length = e->station - p->station;
            s->turn_direction = e->curve_angle;
            s->end_radius = e->radius;
            s->start_azimuth = e->start_azimuth;
            ++i;
        }
        else
        {
            ++i;
        }
    }

    if (lastPoint && !c.empty())
    {
        lastPoint[0] = c.back()->east;
        lastPoint[1] = c.back()->north;
    }
    for (AlignmentEditElement* e = m_edit_elements; e; e = e->next)
        UpdateEditElementValues(e, valueMode);

    // A vanishing tangent in front of a spiral group that starts where it ends.
    AlignmentEditElement* first = m_edit_elements;
    if (first && first->kind == 1 && first->next && first->next->kind == 3 && first->lines[0] &&
        first->next->lines[0])
    {
        const EditLine* t = first->lines[0];
        const EditPoint* s = first->next->lines[0]->start;
        if (t->length < 1e-05 && SamePlace(t->end, s, 1e-05) &&
            std::fabs(t->end->station - s->station) < 1e-05)
        {
            m_edit_elements = first->next;
            m_edit_elements->previous = nullptr;
            FreeEditElements(first);
        }
    }
    FreeCenterlineElements(elements);
    if (failed && status == 0)
        status = 9;
    return status;
}

double RoadDesign::EquationStationLimited(double station, const StationEquation* list, int count) const
{
    StationEquation* copy = count > 0 ? CopyStationEquations(list, count) : nullptr;
    if (!copy)
        return station;
    const double result = EquationStation(station, copy, m_equation_mode);
    FreeStationEquations(&copy);
    return result;
}

AlignmentPoint* SmoothPointChain(RoadDesign* design, AlignmentPoint* chain, double smoothness)
{
    if (!chain)
        return nullptr;
    PlaceCornerControlPoints(design, chain, 10.0 - 0.8 * smoothness);
    BezierSmooth(design, chain, 1.0 / 13.0);
    AlignmentPoint* head = chain;
    while (head && head->kind == 0)
    {
        AlignmentPoint* next = head->next;
        delete head;
        head = next;
    }
    for (AlignmentPoint* p = head; p && p->next;)
    {
        if (p->next->kind == 0)
        {
            AlignmentPoint* dead = p->next;
            p->next = dead->next;
            delete dead;
        }
        else
        {
            p = p->next;
        }
    }
    return head;
}
