// Displayed stations: station equations (a back station that becomes an ahead station, either
// each on its own or chained) and chord-definition stationing of circular curves (a curve
// measured by chords of the station interval instead of by its arc).

#include "core/util/Conversions.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <new>

const char kBeforeFirstEquation = 0;

void RoadDesign::SetUseStationEquations(int option)
{
    m_use_station_equations = option == 1 ? 1 : 0;
}

void RoadDesign::SetEquationMode(int option)
{
    m_equation_mode = option == 1 ? 1 : 0;
}

void RoadDesign::SetChordDefinition(int flag)
{
    m_chord_definition = flag != 0 ? 1 : 0;
}

void RoadDesign::SetStationInterval(double interval)
{
    m_station_interval = 100.0;
    m_half_interval = 50.0;
    m_half_interval_less = 49.99;
    if (interval != 100.0)
    {
        m_station_interval = interval;
        m_half_interval = interval / 2.0;
        m_half_interval_less = interval / 2.0 - 0.001;
    }
}

double RoadDesign::CurveLength(int chord, double radius, double centralAngle) const
{
    if (!chord)
        return std::fabs(radius * centralAngle);
    const double h = radius == m_half_interval ? m_half_interval_less : m_half_interval;
    const double d = 2.0 * ArcSin(h / radius);
    if (d == 0.0)
        return std::fabs(radius * centralAngle);
    return std::fabs(centralAngle / d * m_station_interval);
}

ChordStationNode* RoadDesign::BuildChordTable() const
{
    ChordStationNode* head = nullptr;
    ChordStationNode** link = &head;
    double correction = 0.0;
    for (const CenterlineElement* e = m_centerline; e; e = e->next)
    {
        if (e->radius == 0.0 || e->curve_angle == 0.0)
            continue;
        auto* node = new (std::nothrow) ChordStationNode{};
        if (!node)
            break;
        node->arc_station = e->station;
        node->arc_length = CurveLength(0, e->radius, e->curve_angle);
        node->chord_length = CurveLength(1, e->radius, e->curve_angle);
        node->chord_station = node->arc_station + correction;
        correction += node->chord_length - node->arc_length;
        *link = node;
        link = &node->next;
    }
    return head;
}

void FreeChordTable(ChordStationNode** table)
{
    while (*table)
    {
        ChordStationNode* next = (*table)->next;
        delete *table;
        *table = next;
    }
}

double RoadDesign::ArcToChordStation(double station, const ChordStationNode* table) const
{
    double v = 0.0;
    for (const ChordStationNode* n = table; n; n = n->next)
    {
        const double end = n->arc_station + n->arc_length;
        if (station > n->arc_station + 0.001 && station < end - 0.001)
            return n->arc_station + v + (station - n->arc_station) * n->chord_length / n->arc_length;
        if (std::fabs(station - end) <= 0.001)
            return n->arc_station + v + n->chord_length;
        if (station <= n->arc_station + 0.001)
            return station + v;
        v += n->chord_length - n->arc_length;
    }
    return station + v;
}

double RoadDesign::ChordToArcStation(double station, const ChordStationNode* table) const
{
    double v = 0.0;
    for (const ChordStationNode* n = table; n; n = n->next)
    {
        const double end = n->chord_station + n->chord_length;
        if (station > n->chord_station + 0.0001 && station < end - 0.0001)
            return (n->chord_station - v) + (station - n->chord_station) * n->arc_length / n->chord_length;
        if (std::fabs(station - end) <= 0.0001)
            return (n->chord_station - v) + n->arc_length;
        if (station <= n->chord_station + 0.0001)
            break;
        v += n->chord_length - n->arc_length;
    }
    return station - v;
}

double RoadDesign::ChordCorrectionAt(int enabled, double station, int correctionOnly) const
{
    if (!enabled || !m_centerline)
        return correctionOnly ? 0.0 : station;
    double sum = 0.0;
    for (const CenterlineElement* e = m_centerline; e && e->station < station - 0.0001; e = e->next)
        if (e->radius != 0.0 && e->curve_angle != 0.0)
            sum += CurveLength(1, e->radius, e->curve_angle) - CurveLength(0, e->radius, e->curve_angle);
    return correctionOnly ? sum : station + sum;
}

double RoadDesign::EquationStation(double station, const StationEquation* list, int chained) const
{
    if (!list || station < list->back - 0.001)
        return station;
    if (chained)
    {
        double shift = 0.0;
        for (const StationEquation* e = list; e; e = e->next)
            if (!(station + shift < e->back - 0.001))
                shift += e->ahead - e->back;
        return station + shift;
    }
    const StationEquation* prev = nullptr;
    const StationEquation* e = list;
    while (e->next && !(e->back > station + 0.001))
    {
        prev = e;
        e = e->next;
    }
    const StationEquation* giving = nullptr;
    if (e->back > station + 0.001 || std::fabs(e->back - station) <= 0.001)
        giving = prev;
    else
        giving = e; // beyond the last equation
    return giving ? station + giving->ahead - giving->back : station;
}

SlopeValueNode* RoadDesign::InternalStationsOf(double s, const StationEquation* list, int chained) const
{
    if (!list)
        return nullptr;
    SlopeValueNode* head = nullptr;
    SlopeValueNode** link = &head;
    bool failed = false;
    auto add = [&](double value, const void* reference, bool always)
    {
        if (failed)
            return;
        if (!always)
            for (const SlopeValueNode* n = head; n; n = n->next)
                if (n->value == value)
                    return;
        auto* node = new (std::nothrow) SlopeValueNode{value, reference, nullptr};
        if (!node)
        {
            failed = true;
            return;
        }
        *link = node;
        link = &node->next;
    };
    if (s < list->back - 0.001)
    {
        add(s, &kBeforeFirstEquation, false);
        return head;
    }
    if (std::fabs(s - list->back) <= 0.001)
        add(s, list, false);
    double a = 0.0;
    for (const StationEquation* e = list; e && !failed; e = e->next)
    {
        const double b = e->ahead - e->back;
        const StationEquation* next = e->next;
        const bool last = next == nullptr;
        if (chained)
        {
            if (std::fabs(e->back - s) > 0.001)
            {
                if (!(s - b < e->back - 0.001))
                {
                    const StationEquation* ref = last ? e : (s < next->back - 0.001 ? next : nullptr);
                    if (ref)
                        add(s - b - a, ref, last);
                }
                if (next)
                    a += b;
            }
            else if (std::fabs(a) > 0.001)
            {
                add(s - a, last ? e : next, last);
            }
        }
        else
        {
            const double c = s - b;
            if (!(c < e->back - 0.001) && (last || !(c > next->back + 0.001)))
                add(c, last ? e : next, last);
        }
    }
    if (failed)
    {
        FreeNodeList(nullptr, &head);
        return nullptr;
    }
    return head;
}

void FreeNodeList(void*, SlopeValueNode** list)
{
    while (*list)
    {
        SlopeValueNode* next = (*list)->next;
        delete *list;
        *list = next;
    }
}

int RoadDesign::SetStationEquation(double back, double ahead, StationEquation** list)
{
    for (StationEquation* e = *list; e; e = e->next)
    {
        if (std::fabs(e->back - back) <= 0.000001)
        {
            if (std::fabs(e->ahead - ahead) <= 0.000001)
                return -2;
            e->ahead = ahead;
            return 0;
        }
    }
    auto* node = new (std::nothrow) StationEquation{back, ahead, nullptr};
    if (!node)
        return -3;
    if (!*list || back < (*list)->back)
    {
        node->next = *list;
        *list = node;
        return 0;
    }
    StationEquation* pred = *list;
    int position = 0;
    while (pred->next && pred->next->back < back)
    {
        pred = pred->next;
        ++position;
    }
    node->next = pred->next;
    pred->next = node;
    return position;
}

StationEquation* CopyStationEquations(const StationEquation* list, int count)
{
    StationEquation* head = nullptr;
    StationEquation** link = &head;
    for (int copied = 0; list && (count < 0 || copied < count); list = list->next, ++copied)
    {
        auto* node = new (std::nothrow) StationEquation{list->back, list->ahead, nullptr};
        if (!node)
            break;
        *link = node;
        link = &node->next;
    }
    return head;
}

int StationEquationsDiffer(const StationEquation* a, const StationEquation* b)
{
    while (a && b && std::fabs(a->back - b->back) <= 0.000001 && std::fabs(a->ahead - b->ahead) <= 0.000001)
    {
        a = a->next;
        b = b->next;
    }
    return (a || b) ? 1 : 0;
}

void FreeStationEquations(StationEquation** list)
{
    while (*list)
    {
        StationEquation* next = (*list)->next;
        delete *list;
        *list = next;
    }
}
