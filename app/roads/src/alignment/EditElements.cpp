// The alignment edit list: its records, the points of tangents, arcs and general spirals computed
// from the running position, chord-definition corrections over it, and its restationing.

#include "core/util/Conversions.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kUnsetAzimuth = -kRoadUnset;

double Wrap2Pi(double a)
{
    if (a > 2.0 * kPi)
        a -= 2.0 * kPi;
    else if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

double Normalize2Pi(double a)
{
    a = std::fmod(a, 2.0 * kPi);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

// The start station of an element for the corrections: its arc's start, else its first line's
// (or its second list's); general spirals and elements without either have none.
bool ElementStart(const AlignmentEditElement* e, double* station)
{
    if (e->kind == 2 || e->kind == 3)
    {
        if (!e->arcs || !e->arcs->start)
            return false;
        *station = e->arcs->start->station;
        return true;
    }
    if (e->kind == 1)
    {
        const EditLine* l = e->lines[0] ? e->lines[0] : e->lines[1];
        if (!l || !l->start)
            return false;
        *station = l->start->station;
        return true;
    }
    return false;
}

} // namespace

EditPoint* NewEditPoint()
{
    return new (std::nothrow) EditPoint{};
}

EditLine* NewEditLine()
{
    auto* l = new (std::nothrow) EditLine{};
    if (!l)
        return nullptr;
    l->start = NewEditPoint();
    l->end = NewEditPoint();
    if (!l->start || !l->end)
    {
        FreeEditLines(l);
        return nullptr;
    }
    return l;
}

EditArc* NewEditArc()
{
    auto* a = new (std::nothrow) EditArc{};
    if (!a)
        return nullptr;
    for (EditPoint** p : {&a->start, &a->end, &a->centre, &a->extra1, &a->extra2})
        if (!(*p = NewEditPoint()))
        {
            FreeEditArcs(a);
            return nullptr;
        }
    a->centre->station = -kRoadUnset;
    return a;
}

AlignmentEditElement* NewAlignmentEditElement()
{
    auto* e = new (std::nothrow) AlignmentEditElement{};
    if (!e)
        return nullptr;
    e->first_point = NewEditPoint();
    e->second_point = NewEditPoint();
    if (!e->first_point || !e->second_point)
    {
        FreeEditPoints(e->first_point);
        FreeEditPoints(e->second_point);
        delete e;
        return nullptr;
    }
    return e;
}

void FreeEditPoints(EditPoint* list)
{
    while (list)
    {
        EditPoint* next = list->next;
        delete list;
        list = next;
    }
}

void FreeEditLines(EditLine* list)
{
    while (list)
    {
        EditLine* next = list->next;
        FreeEditPoints(list->start);
        FreeEditPoints(list->end);
        delete list;
        list = next;
    }
}

void FreeEditArcs(EditArc* list)
{
    while (list)
    {
        EditArc* next = list->next;
        for (EditPoint* p : {list->start, list->end, list->centre, list->extra1, list->extra2})
            FreeEditPoints(p);
        delete list;
        list = next;
    }
}

void CopyEditPoint(const EditPoint* source, EditPoint* destination)
{
    if (!source || !destination)
        return;
    destination->east = source->east;
    destination->north = source->north;
    destination->station = source->station;
    destination->id.CopyName(&source->id);
}

void ComputeEditLine(EditLine* line, double* east, double* north, double* station, double* azimuth,
                     int useStored)
{
    if (!line || !line->start || !line->end)
        return;
    line->start->east = *east;
    line->start->north = *north;
    line->start->station = *station;
    if (useStored && (*azimuth == kUnsetAzimuth || line->fixed_azimuth))
        *azimuth = line->azimuth;
    line->azimuth = *azimuth;
    line->end->east = *east + line->length * std::cos(*azimuth);
    line->end->north = *north + line->length * std::sin(*azimuth);
    line->end->station = *station + line->length;
    *east = line->end->east;
    *north = line->end->north;
    *station = line->end->station;
}

void ComputeEditArc(EditArc* arc, double* east, double* north, double* station, double* azimuth)
{
    if (!arc || !arc->start || !arc->end || !arc->centre)
        return;
    arc->start->east = *east;
    arc->start->north = *north;
    arc->start->station = *station;
    if (*azimuth == kUnsetAzimuth || arc->fixed_azimuth)
        *azimuth = arc->start_azimuth;
    const bool right = arc->central_angle < 0.0;
    const double toCentre = Wrap2Pi(right ? *azimuth - kPi / 2.0 : *azimuth + kPi / 2.0);
    arc->end_azimuth = *azimuth + arc->central_angle;
    arc->centre->east = *east + arc->radius * std::cos(toCentre);
    arc->centre->north = *north + arc->radius * std::sin(toCentre);
    const double fromCentre =
        std::atan2(arc->start->north - arc->centre->north, arc->start->east - arc->centre->east);
    const double endDirection = Wrap2Pi(fromCentre + arc->central_angle);
    arc->end->east = arc->centre->east + arc->radius * std::cos(endDirection);
    arc->end->north = arc->centre->north + arc->radius * std::sin(endDirection);
    arc->end->station = *station + std::fabs(arc->central_angle * arc->radius);
    *east = arc->end->east;
    *north = arc->end->north;
    *station = arc->end->station;
    double a = right ? endDirection - kPi / 2.0 : endDirection + kPi / 2.0;
    if (a > 2.0 * kPi)
        a -= 2.0 * kPi;
    *azimuth = a;
}

int HasEditArcElement(const AlignmentEditElement* list)
{
    for (; list; list = list->next)
        if (list->kind == 2)
            return 1;
    return 0;
}

void UpdateEditLineFromPoints(RoadDesign*, EditLine* line)
{
    if (!line || !line->start || !line->end)
        return;
    line->length = std::hypot(line->end->east - line->start->east, line->end->north - line->start->north);
    if (line->length > 1.0 || line->azimuth == 0.0)
        line->azimuth = Normalize2Pi(
            std::atan2(line->end->north - line->start->north, line->end->east - line->start->east));
}

void UpdateEditArcFromStations(RoadDesign*, EditArc* arc, int angleFlag)
{
    if (!arc || !arc->start || !arc->end || !arc->centre)
        return;
    const double run = arc->end->station - arc->start->station;
    if (angleFlag)
    {
        if (arc->radius == 0.0)
            return;
        const double angle = std::fabs(run / arc->radius);
        arc->central_angle = arc->central_angle < 0.0 ? -angle : angle;
    }
    else if (arc->central_angle != 0.0)
        arc->radius = std::fabs(run / arc->central_angle);
}

void CopyPointNameIfAccepted(RoadDesign*, const PointId* source, PointId* destination, int option)
{
    if (!source || !destination)
        return;
    const char* name = source->GetNameChars();
    if (name && std::strcmp(name, "0") != 0 && IsAcceptablePointName(name, option))
        destination->CopyName(source);
    else
        destination->ClearName();
}

void RoadDesign::ResetEditState()
{
    m_edit_elements = nullptr;
    m_edit_current_index = -1;
    m_edit_flag = 0;
    m_edit_start[0] = m_edit_start[1] = m_edit_start[2] = 0.0;
    m_edit_start_point.ClearName();
    m_edit_azimuth = kUnsetAzimuth;
}

void RoadDesign::FreeEditElements(AlignmentEditElement* element)
{
    auto freeOne = [](AlignmentEditElement* e)
    {
        FreeEditPoints(e->first_point);
        FreeEditPoints(e->second_point);
        FreeEditLines(e->lines[0]);
        FreeEditLines(e->lines[1]);
        FreeEditArcs(e->arcs);
        delete e;
    };
    if (element)
    {
        if (m_edit_current == element)
            m_edit_current = nullptr;
        freeOne(element);
        return;
    }
    while (m_edit_elements)
    {
        AlignmentEditElement* next = m_edit_elements->next;
        freeOne(m_edit_elements);
        m_edit_elements = next;
    }
    m_edit_current = nullptr;
}

void RoadDesign::SetEditStart()
{
    if (!m_edit_elements)
        return;
    const EditPoint* p = nullptr;
    if (m_edit_elements->lines[0])
        p = m_edit_elements->lines[0]->start;
    else if (m_edit_elements->arcs)
        p = m_edit_elements->arcs->start;
    if (!p)
        return;
    m_edit_start[0] = p->station;
    m_edit_start[1] = p->north;
    m_edit_start[2] = p->east;
    m_edit_start_point.CopyName(&p->id);
}

void RoadDesign::RecomputeCurrentLine()
{
    EditLine* line = m_edit_current ? m_edit_current->lines[0] : nullptr;
    if (!line || !(line->length > 0.0))
        return;
    double e = line->start->east, n = line->start->north, s = line->start->station, a = m_edit_azimuth;
    ComputeEditLine(line, &e, &n, &s, &a, 1);
}

void RoadDesign::RecomputeCurrentArc()
{
    EditArc* arc = m_edit_current ? m_edit_current->arcs : nullptr;
    if (!arc || !(arc->radius > 0.0) || arc->central_angle == 0.0)
        return;
    double e = arc->start->east, n = arc->start->north, s = arc->start->station;
    double a = m_edit_azimuth == kUnsetAzimuth ? arc->start_azimuth : m_edit_azimuth;
    ComputeEditArc(arc, &e, &n, &s, &a);
}

void RoadDesign::UpdateEditCorrections(int chord)
{
    for (AlignmentEditElement* e = m_edit_elements; e; e = e->next)
        e->correction = chord && e->arcs ? CurveLength(1, e->arcs->radius, e->arcs->central_angle) -
                                               CurveLength(0, e->arcs->radius, e->arcs->central_angle)
                                         : 0.0;
}

double RoadDesign::EditCorrectionBefore(const AlignmentEditElement* element, int enabled, double station,
                                        int include, int correctionOnly) const
{
    if (!enabled || !m_edit_elements || !element)
        return correctionOnly ? 0.0 : station;
    double sum = 0.0;
    for (const AlignmentEditElement* e = m_edit_elements; e; e = e->next)
    {
        if (e == element && !include)
            break;
        if (e->arcs)
            sum += CurveLength(1, e->arcs->radius, e->arcs->central_angle) -
                   CurveLength(0, e->arcs->radius, e->arcs->central_angle);
        if (e == element)
            break;
    }
    return correctionOnly ? sum : station + sum;
}

double RoadDesign::EditStoredCorrectionBefore(const AlignmentEditElement* element, int enabled,
                                              double station, int include, int correctionOnly) const
{
    if (!enabled || !m_edit_elements || !element)
        return correctionOnly ? 0.0 : station;
    double sum = 0.0;
    for (const AlignmentEditElement* e = m_edit_elements; e; e = e->next)
    {
        if (e == element && !include)
            break;
        sum += e->correction;
        if (e == element)
            break;
    }
    return correctionOnly ? sum : station + sum;
}

double RoadDesign::EditCorrectionAt(int enabled, double station, int correctionOnly) const
{
    double sum = 0.0;
    if (enabled)
        for (const AlignmentEditElement* e = m_edit_elements; e; e = e->next)
        {
            double start = 0.0;
            if (ElementStart(e, &start) && !(start < station - 0.0001))
                break;
            sum += e->correction;
        }
    return correctionOnly ? sum : station + sum;
}

void RoadDesign::ComputeEditSpiral(AlignmentEditElement* element, const AlignmentEditElement* previous,
                                   double* east, double* north, double* station, double* azimuth)
{
    if (!element || *azimuth == kUnsetAzimuth || !previous)
        return;
    double startRadius = 0.0;
    if (previous->kind == 2 && previous->arcs)
        startRadius =
            element->turn_direction * previous->arcs->central_angle < 0.0 ? 0.0 : previous->arcs->radius;
    else if (previous->kind == 4)
        startRadius = previous->end_radius;
    element->first_point->east = *east;
    element->first_point->north = *north;
    element->first_point->station = *station;
    const double start[2] = {*east, *north};
    double end[2] = {0.0, 0.0};
    double endDirection = *azimuth;
    FreeAlignmentPoints(ComputeSpiralEnd(this, start, *azimuth, element->spiral_length,
                                         element->turn_direction, startRadius, element->end_radius, end,
                                         &endDirection, 0));
    element->start_azimuth = *azimuth;
    element->second_point->east = end[0];
    element->second_point->north = end[1];
    element->second_point->station = element->spiral_length + *station;
    element->end_azimuth = endDirection;
    *east = end[0];
    *north = end[1];
    *station = element->second_point->station;
    *azimuth = endDirection;
}

void RoadDesign::RestationEditElements(int mode, const AlignmentEditElement* stop)
{
    const double startStation = m_edit_start[0];
    double station = startStation, north = m_edit_start[1], east = m_edit_start[2];
    double azimuth = kUnsetAzimuth;
    AlignmentEditElement* first = m_edit_elements;
    if (first)
    {
        if ((first->kind == 1 || first->kind == 3) && first->lines[0])
            first->lines[0]->start->id.CopyName(&m_edit_start_point);
        else if (first->kind == 2 && first->arcs)
            first->arcs->start->id.CopyName(&m_edit_start_point);
    }
    auto setNextFlag = [&](AlignmentEditElement* e, double endAzimuth)
    {
        if (!e->next || e->next->kind != 1 || !e->next->lines[0])
            return;
        EditLine* l = e->next->lines[0];
        const double a = Normalize2Pi(endAzimuth);
        l->azimuth = Normalize2Pi(l->azimuth);
        l->fixed_azimuth = std::fabs(a - l->azimuth) < 1e-6 ? 0 : 1;
    };
    const AlignmentEditElement* previous = nullptr;
    for (AlignmentEditElement* e = m_edit_elements; e; previous = e, e = e->next)
    {
        switch (e->kind)
        {
        case 2:
            if (!e->arcs)
                break;
            e->arcs->end_azimuth = Normalize2Pi(e->arcs->end_azimuth);
            if (mode == 1)
            {
                e->arcs->start_azimuth = Normalize2Pi(e->arcs->start_azimuth);
                if (azimuth != kUnsetAzimuth)
                {
                    azimuth = Normalize2Pi(azimuth);
                    e->arcs->fixed_azimuth = std::fabs(e->arcs->start_azimuth - azimuth) > 1e-6 ? 1 : 0;
                }
            }
            ComputeEditArc(e->arcs, &east, &north, &station, &azimuth);
            if (mode == 1)
                setNextFlag(e, e->arcs->end_azimuth);
            break;
        case 4:
            ComputeEditSpiral(e, previous, &east, &north, &station, &azimuth);
            if (mode == 1)
                setNextFlag(e, e->end_azimuth);
            break;
        case 1:
            if (!e->lines[0])
                break;
            if (mode == 1 && previous && previous->kind == 4 && e->lines[0]->length < 0.02)
            {
                e->lines[0]->fixed_azimuth = 0;
                if (azimuth != kUnsetAzimuth &&
                    std::fabs(Normalize2Pi(e->lines[0]->azimuth) - Normalize2Pi(azimuth)) >= 1e-6)
                    azimuth = previous->end_azimuth;
            }
            ComputeEditLine(e->lines[0], &east, &north, &station, &azimuth, 1);
            break;
        case 3:
        {
            EditLine* entry = e->lines[0];
            if (!entry || !e->arcs || !e->lines[1])
                break;
            if (mode == 1 && azimuth != kUnsetAzimuth)
            {
                azimuth = NormalizeAngle2Pi(azimuth);
                entry->fixed_azimuth = std::fabs(Normalize2Pi(entry->azimuth) - azimuth) > 1e-6 ? 1 : 0;
            }
            if (e == stop && std::fabs(entry->start->east - entry->end->east) <= 1e-6 &&
                std::fabs(entry->start->north - entry->end->north) <= 1e-6 && entry->fixed_azimuth == 1 &&
                azimuth != kUnsetAzimuth)
                ComputeEditLine(entry, &east, &north, &station, &azimuth, 0);
            if (ComputeEditSpiralGroup(this, e, &east, &north, &station, &azimuth) != 1)
            {
                // A group without a radius or spirals keeps its points; the run goes on from its end.
                const EditLine* exit = e->lines[1];
                east = exit->end->east;
                north = exit->end->north;
                station = exit->end->station;
                azimuth = exit->azimuth;
                e->end_azimuth = exit->azimuth;
            }
            if (mode == 1)
                setNextFlag(e, e->end_azimuth);
            break;
        }
        default:
            break;
        }
    }
    m_edit_start[0] = startStation;
}

void CopyEditLine(const EditLine* source, EditLine* destination)
{
    if (!source || !destination)
        return;
    CopyEditPoint(source->start, destination->start);
    CopyEditPoint(source->end, destination->end);
    destination->azimuth = source->azimuth;
    destination->length = source->length;
    destination->fixed_azimuth = source->fixed_azimuth;
}

void CopyEditArc(const EditArc* source, EditArc* destination)
{
    if (!source || !destination)
        return;
    CopyEditPoint(source->start, destination->start);
    CopyEditPoint(source->end, destination->end);
    CopyEditPoint(source->centre, destination->centre);
    CopyEditPoint(source->extra1, destination->extra1);
    CopyEditPoint(source->extra2, destination->extra2);
    destination->fixed_azimuth = source->fixed_azimuth;
    destination->radius = source->radius;
    destination->central_angle = source->central_angle;
    destination->end_azimuth = source->end_azimuth;
    destination->start_azimuth = source->start_azimuth;
}

void RoadDesign::CopyEditElement(const AlignmentEditElement* source, AlignmentEditElement* destination)
{
    if (!source || !destination)
        return;
    auto replaceLine = [](EditLine*& list, const EditLine* from)
    {
        FreeEditLines(list);
        list = NewEditLine();
        CopyEditLine(from, list);
    };
    auto replaceArc = [&]()
    {
        FreeEditArcs(destination->arcs);
        destination->arcs = NewEditArc();
        CopyEditArc(source->arcs, destination->arcs);
    };
    switch (source->kind)
    {
    case 3:
        replaceLine(destination->lines[0], source->lines[0]);
        replaceLine(destination->lines[1], source->lines[1]);
        replaceArc();
        CopyEditPoint(source->first_point, destination->first_point);
        CopyEditPoint(source->second_point, destination->second_point);
        break;
    case 2:
        replaceArc();
        break;
    case 4:
        CopyEditPoint(source->first_point, destination->first_point);
        CopyEditPoint(source->second_point, destination->second_point);
        break;
    default:
        replaceLine(destination->lines[0], source->lines[0]);
        break;
    }
    destination->kind = source->kind;
    destination->turn_direction = source->turn_direction;
    destination->end_azimuth = source->end_azimuth;
    destination->spiral_length = source->spiral_length;
    destination->end_radius = source->end_radius;
    destination->start_azimuth = source->start_azimuth;
    destination->correction = source->correction;
    destination->entry_third_angle = source->entry_third_angle;
    destination->exit_third_angle = source->exit_third_angle;
    destination->entry_tangent_length = source->entry_tangent_length;
    destination->exit_tangent_length = source->exit_tangent_length;
}

void RoadDesign::StoreEditElement(int atFront)
{
    AlignmentEditElement* w = m_edit_current;
    if (!w)
        return;
    // The work chain: the work record with the neighbour records its links name.
    AlignmentEditElement* first = w->previous ? w->previous : w;
    AlignmentEditElement* last = w->next ? w->next : w;
    if (first != w)
        first->next = w;
    if (last != w)
        last->previous = w;
    first->previous = nullptr;
    last->next = nullptr;
    auto at = [&](int index)
    {
        AlignmentEditElement* e = m_edit_elements;
        for (int i = 0; e && i < index; ++i)
            e = e->next;
        return e;
    };
    auto linkBetween = [&](AlignmentEditElement* e, AlignmentEditElement* chainFirst)
    {
        AlignmentEditElement* n = e->next;
        e->next = chainFirst;
        chainFirst->previous = e;
        last->next = n;
        if (n)
            n->previous = last;
    };
    if (m_edit_insert_mode)
    {
        if (!m_edit_elements)
        {
            m_edit_elements = first;
            m_edit_current_index = 0;
            return;
        }
        if (atFront)
        {
            // The whole work chain goes to the front, so that no neighbour record is lost.
            last->next = m_edit_elements;
            m_edit_elements->previous = last;
            m_edit_elements = first;
            m_edit_current_index = 0;
            return;
        }
        AlignmentEditElement* e = at(m_edit_current_index);
        if (!e)
            for (e = m_edit_elements; e->next; e = e->next)
            {
            }
        linkBetween(e, first);
        ++m_edit_current_index;
        return;
    }
    AlignmentEditElement* e = m_edit_current_index >= 0 ? at(m_edit_current_index) : nullptr;
    if (!e)
        return;
    CopyEditElement(first, e);
    if (first != last)
        linkBetween(e, first->next);
}
