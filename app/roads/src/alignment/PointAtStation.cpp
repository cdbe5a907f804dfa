// The point and offset direction of a computed point list at a station, with straight or
// circular extensions beyond either end, and the station range of the design.

#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double AzimuthOf(double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return 0.0;
    double c = dx / d;
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    const double a = std::acos(c);
    return dy < 0.0 ? kTwoPi - a : a;
}

double RoundStation(double s)
{
    return std::floor(1000.0 * s + 0.5) / 1000.0;
}

double PrintedStation(double s)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", s);
    return std::strtod(text, nullptr);
}

struct Arc
{
    double r = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    double alphaA = 0.0;
    double sweep = 0.0;
};

Arc ArcOf(double bulge, double ax, double ay, double bx, double by)
{
    Arc arc;
    double delta = 0.0, turn = 0.0;
    ComputeCurveElements(bulge, ax, ay, bx, by, arc.r, delta, turn, arc.cx, arc.cy, nullptr);
    arc.alphaA = AzimuthOf(ax - arc.cx, ay - arc.cy);
    const double alphaB = AzimuthOf(bx - arc.cx, by - arc.cy);
    const double a1 = bulge > 0.0 ? arc.alphaA : alphaB;
    const double a2 = bulge > 0.0 ? alphaB : arc.alphaA;
    arc.sweep = a1 > a2 ? kTwoPi - a1 + a2 : a2 - a1;
    return arc;
}

// The point at distance f along the arc from its start A; direction by the turning sense.
void OnArc(const Arc& arc, double bulge, double f, double direction[2], double point[3])
{
    const double theta = bulge > 0.0 ? arc.alphaA + f / arc.r : arc.alphaA - f / arc.r;
    point[0] = arc.cx + arc.r * std::cos(theta);
    point[1] = arc.cy + arc.r * std::sin(theta);
    point[2] = 0.0;
    const double sign = bulge > 0.0 ? 1.0 : -1.0;
    direction[0] = sign * std::cos(theta);
    direction[1] = sign * std::sin(theta);
}

void OnLine(double ax, double ay, double bx, double by, double f, double direction[2], double point[3])
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
    {
        point[0] = ax;
        point[1] = ay;
        point[2] = 0.0;
        direction[0] = direction[1] = 0.0;
        return;
    }
    point[0] = ax + f / length * dx;
    point[1] = ay + f / length * dy;
    point[2] = 0.0;
    direction[0] = dy / length;
    direction[1] = -dx / length;
}
} // namespace

int RoadDesign::PointAtStation(AlignmentPoint* list, double startStation, double station, double direction[2],
                               double point[3])
{
    if (!list)
        return 0;
    double s = station;
    const double s0 = startStation;
    AlignmentPoint* far = m_work_points[4];

    if (s0 > s)
    {
        if (s0 - s < 0.001)
        {
            s = s0;
        }
        else
        {
            // Before the start: continue the first segment backwards.
            const double d = s0 - s;
            AlignmentPoint* f = list;
            AlignmentPoint* second = list->next;
            if (!far || !second)
                return 0;
            if (f->bulge == 0.0)
            {
                // A far point behind F keeps the record of the extension, as at the end.
                const double a = AzimuthOf(f->east - second->east, f->north - second->north);
                far->east = f->east + (kRoadUnset + d) * std::cos(a);
                far->north = f->north + (kRoadUnset + d) * std::sin(a);
                // Offsets keep the sense of travel along the road, from F towards S.
                OnLine(f->east, f->north, second->east, second->north, 0.0, direction, point);
                point[0] = f->east + d * std::cos(a);
                point[1] = f->north + d * std::sin(a);
                point[2] = 0.0;
                return 1;
            }
            // The rest of the first arc's circle, walked backwards from F.
            double r = 0.0, delta = 0.0, turn = 0.0, cx = 0.0, cy = 0.0;
            ComputeCurveElements(1.0 / f->bulge, second->east, second->north, f->east, f->north, r, delta,
                                 turn, cx, cy, nullptr);
            if (!(r * delta > d + 0.0009))
                return 0;
            Arc arc = ArcOf(f->bulge, f->east, f->north, second->east, second->north);
            OnArc(arc, f->bulge, -d, direction, point);
            return 1;
        }
    }

    const bool stored = m_points_stationed == '1';
    double running = s0;
    AlignmentPoint* a = list;
    while (a->next)
    {
        AlignmentPoint* b = a->next;
        double length = 0.0;
        Arc arc;
        if (a->bulge != 0.0)
        {
            arc = ArcOf(a->bulge, a->east, a->north, b->east, b->north);
            length = arc.r * arc.sweep;
        }
        else
        {
            length = std::hypot(b->east - a->east, b->north - a->north);
        }
        const double e = stored ? RoundStation(b->third) : PrintedStation(running + length);
        const double atA = stored ? a->third : running;
        if (s > e + 0.0009)
        {
            running += length;
            a = b;
            continue;
        }
        const double f = s - atA;
        if (a->bulge != 0.0)
            OnArc(arc, a->bulge, f, direction, point);
        else
            OnLine(a->east, a->north, b->east, b->north, f, direction, point);
        return 1;
    }

    // Beyond the end: continue the last segment.
    AlignmentPoint* t = a;
    AlignmentPoint* p = list;
    if (p == t)
        return 0;
    while (p->next != t)
        p = p->next;
    if (!far || std::hypot(t->east - p->east, t->north - p->north) <= 1e-6)
        return 0;
    const double f = s - (stored ? t->third : running);
    if (p->bulge == 0.0)
    {
        const double az = AzimuthOf(t->east - p->east, t->north - p->north);
        far->east = t->east + kRoadUnset * std::cos(az);
        far->north = t->north + kRoadUnset * std::sin(az);
        const double reach = std::hypot(far->east - t->east, far->north - t->north);
        if (f > reach + 0.0009)
            return 0;
        OnLine(t->east, t->north, far->east, far->north, f, direction, point);
        return 1;
    }
    double r = 0.0, delta = 0.0, turn = 0.0, cx = 0.0, cy = 0.0;
    ComputeCurveElements(1.0 / p->bulge, t->east, t->north, p->east, p->north, r, delta, turn, cx, cy,
                         nullptr);
    if (!(r * delta > std::fabs(f) + 0.0009))
        return 0;
    Arc arc = ArcOf(p->bulge, p->east, p->north, t->east, t->north);
    arc.alphaA = AzimuthOf(t->east - arc.cx, t->north - arc.cy);
    OnArc(arc, p->bulge, f, direction, point);
    return 1;
}

void RoadDesign::GetStationRange(double* start, double* end, const double* endShift, int* startClamped,
                                 int* endClamped) const
{
    if (startClamped)
        *startClamped = 0;
    if (endClamped)
        *endClamped = 0;
    *start = m_centerline ? m_start_station : 0.0;
    double last = 0.0;
    for (const CenterlineElement* e = m_centerline; e; e = e->next)
        last = e->station;
    if (endShift)
        last -= *endShift;
    *end = last;
    if (m_station_limits_on == '1')
    {
        if (m_station_limit_start != kRoadUnset && m_station_limit_start > *start + 1e-6)
        {
            *start = m_station_limit_start;
            if (startClamped)
                *startClamped = 1;
        }
        if (m_station_limit_end != kRoadUnset && m_station_limit_end < *end - 1e-6)
        {
            *end = m_station_limit_end;
            if (endClamped)
                *endClamped = 1;
        }
    }
}
