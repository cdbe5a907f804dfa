// The computed centerline: a polyline in which circular arcs stay exact as bulges and spirals are
// replaced by densely generated points, with the running stations of its vertices.

#include "core/util/Conversions.h"
#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <new>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double AzimuthFromCentre(double cx, double cy, double x, double y)
{
    const double d = std::hypot(x - cx, y - cy);
    if (d == 0.0)
        return 0.0;
    double c = (x - cx) / d;
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    const double a = std::acos(c);
    return (y - cy) < 0.0 ? kTwoPi - a : a;
}

// Length of the segment from a to b (its arc when a carries a bulge).
double SegmentLength(const AlignmentPoint* a, const AlignmentPoint* b)
{
    if (a->bulge == 0.0)
    {
        const double dx = b->east - a->east;
        const double dy = b->north - a->north;
        return std::sqrt(dx * dx + dy * dy);
    }
    double r = 0.0, delta = 0.0, turn = 0.0, cx = 0.0, cy = 0.0;
    ComputeCurveElements(a->bulge, a->east, a->north, b->east, b->north, r, delta, turn, cx, cy, nullptr);
    const double a1 = AzimuthFromCentre(cx, cy, a->east, a->north);
    const double a2 = AzimuthFromCentre(cx, cy, b->east, b->north);
    const double s = a->bulge > 0.0 ? a1 : a2;
    const double e = a->bulge > 0.0 ? a2 : a1;
    const double sweep = s > e ? kTwoPi - s + e : e - s;
    return r * sweep;
}
} // namespace

double RoadSegmentLength(const AlignmentPoint* a, const AlignmentPoint* b)
{
    return SegmentLength(a, b);
}

AlignmentPoint* NewAlignmentPoint(RoadDesign*, int* error)
{
    auto* point = new (std::nothrow) AlignmentPoint{};
    if (!point && error)
        *error = 8;
    return point;
}

AlignmentPoint* AppendAlignmentPoint(RoadDesign*, AlignmentPoint** head, AlignmentPoint** tail, double east,
                                     double north, double third, double bulge, int kind, int atFront)
{
    auto* point = new (std::nothrow) AlignmentPoint{east, north, third, bulge, kind, nullptr};
    if (!point)
        return nullptr;
    if (atFront)
    {
        point->next = *head;
        *head = point;
        if (!*tail)
            *tail = point;
    }
    else
    {
        if (*tail)
            (*tail)->next = point;
        else
            *head = point;
        *tail = point;
    }
    return point;
}

AlignmentPoint* FreeAlignmentPoints(AlignmentPoint* list)
{
    while (list)
    {
        AlignmentPoint* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

AlignmentPoint* FreePointList(RoadDesign*, AlignmentPoint* list)
{
    return FreeAlignmentPoints(list);
}

AlignmentPoint* ReverseAlignmentPoints(RoadDesign*, AlignmentPoint* list)
{
    AlignmentPoint* reversed = nullptr;
    while (list)
    {
        AlignmentPoint* next = list->next;
        list->next = reversed;
        reversed = list;
        list = next;
    }
    return reversed;
}

void UnitDirection(RoadDesign*, const double from[2], const double to[2], double result[2])
{
    const double dx = to[0] - from[0];
    const double dy = to[1] - from[1];
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
    {
        result[0] = 1.0;
        result[1] = 0.0;
        return;
    }
    result[0] = dx / d;
    result[1] = dy / d;
}

void RotateReverseDirection(RoadDesign*, const double unit[2], double angle, double result[2])
{
    double c = unit[0];
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    double a = std::acos(c);
    if (unit[1] < 0.0)
        a = -a;
    const double theta = a + angle;
    double x = -std::cos(theta);
    double y = -std::sin(theta);
    double len = std::hypot(x, y);
    if (len == 0.0)
        len = 0.0001;
    result[0] = x / len;
    result[1] = y / len;
}

double SpiralGroupRadius(RoadDesign*, const CenterlineElement* ts)
{
    const double r = ts->radius;
    if (ts->kind != 1)
        return r;
    const CenterlineElement* sc = ts->next;
    const CenterlineElement* cs = sc ? sc->next : nullptr;
    if (!sc || !cs || sc->radius == 0.0)
        return r;
    const double rsc = sc->radius;
    if (std::fabs(r - rsc) >= 0.01 &&
        std::fabs(std::fabs(sc->curve_angle * rsc) - (cs->station - sc->station)) < 0.01)
        return rsc;
    return r;
}

AlignmentPoint* ThinAlignmentPoints(RoadDesign*, AlignmentPoint* list, double threshold)
{
    bool removed = true;
    while (removed)
    {
        removed = false;
        AlignmentPoint* a = list;
        while (a && a->next && a->next->next)
        {
            AlignmentPoint* b = a->next;
            AlignmentPoint* c = b->next;
            const double d[3] = {c->east - a->east, c->north - a->north, c->third - a->third};
            const double v[3] = {b->east - a->east, b->north - a->north, b->third - a->third};
            const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            if (dd != 0.0)
            {
                const double t = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / dd;
                const double w[3] = {v[0] - t * d[0], v[1] - t * d[1], v[2] - t * d[2]};
                if (w[0] * w[0] + w[1] * w[1] + w[2] * w[2] < threshold)
                {
                    a->next = c;
                    delete b;
                    removed = true;
                    a = c;
                    continue;
                }
            }
            a = b;
        }
    }
    return list;
}

double AlignmentPointsArea(RoadDesign*, const AlignmentPoint* list)
{
    if (!list)
        return 0.0;
    double sum = 0.0;
    const AlignmentPoint* prev = list;
    while (prev->next)
        prev = prev->next; // the last vertex closes the polygon
    for (const AlignmentPoint* p = list; p; p = p->next)
    {
        sum += p->north * prev->east - p->east * prev->north;
        prev = p;
    }
    return std::fabs(sum) / 2.0;
}

double StationAlignmentPoints(RoadDesign* design, AlignmentPoint* list)
{
    if (!list)
        return design ? design->m_start_station : 0.0;
    list->third = design ? design->m_start_station : 0.0;
    double station = list->third;
    for (AlignmentPoint* p = list; p->next; p = p->next)
    {
        station += SegmentLength(p, p->next);
        p->next->third = station;
    }
    return station;
}

void RoadDesign::RestationPointLists()
{
    m_points_stationed = '1';
    StationAlignmentPoints(this, m_centerline_points);
    if (m_other_centerline_points != m_centerline_points)
        StationAlignmentPoints(this, m_other_centerline_points);
}

int RoadDesign::BuildCenterlinePoints(int carryStations)
{
    if (m_other_centerline_points == m_centerline_points)
        m_other_centerline_points = nullptr;
    m_centerline_points = FreeAlignmentPoints(m_centerline_points);
    int status = 0;
    m_centerline_points = ComputeCenterlinePoints(&status, carryStations);
    return status;
}

AlignmentPoint* RoadDesign::ComputeCenterlinePoints(int* status, int carryStations)
{
    int localStatus = 0;
    int& st = status ? *status : localStatus;
    st = 0;
    m_spiral_exit[0] = m_spiral_exit[1] = 0.0;
    CenterlineElement* first = m_centerline;
    if (!first || !first->next)
        return nullptr;
    if (first->kind == 3)
    {
        st = 1;
        return nullptr;
    }
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    auto append = [&](double e, double n, double third, double bulge)
    {
        if (!AppendAlignmentPoint(this, &head, &tail, e, n, third, bulge, 1, 0))
            st = 9;
        return st != 9;
    };

    CenterlineElement* prev = nullptr;
    CenterlineElement* prevPrev = nullptr;
    CenterlineElement* el = first;
    while (el && st == 0)
    {
        if (el->kind == 1 && el != first)
        {
            CenterlineElement* ts = el;
            CenterlineElement* sc = ts->next;
            CenterlineElement* cs = sc ? sc->next : nullptr;
            CenterlineElement* stEl = cs ? cs->next : nullptr;
            if (!stEl)
            {
                st = 1;
                return head; // the list so far, as built
            }
            const double radius = SpiralGroupRadius(this, ts);
            const double tsPoint[2] = {ts->east, ts->north};
            double back[2] = {prev->east, prev->north};
            const bool haveExit = m_spiral_exit[0] != 0.0 || m_spiral_exit[1] != 0.0;
            if (std::hypot(ts->east - prev->east, ts->north - prev->north) >= 0.001)
            {
                // the previous point lies on the incoming tangent
            }
            else if (haveExit && prevPrev && prevPrev->kind == 0 && prevPrev->curve_angle != 0.0)
            {
                double r = 0.0, delta = 0.0, turn = 0.0, cx = 0.0, cy = 0.0;
                ComputeCurveElements(std::tan(prevPrev->curve_angle / 4.0), prevPrev->east, prevPrev->north,
                                     prev->east, prev->north, r, delta, turn, cx, cy, nullptr);
                double a = DirectionAngleXY(cx, cy, ts->east, ts->north);
                a += prevPrev->curve_angle < 0.0 ? -kPi / 2.0 : kPi / 2.0;
                if (a > kTwoPi)
                    a -= kTwoPi;
                a += kPi;
                back[0] = ts->east + 10.0 * std::cos(a);
                back[1] = ts->north + 10.0 * std::sin(a);
            }
            else if (haveExit)
            {
                back[0] = ts->east - 10.0 * m_spiral_exit[0];
                back[1] = ts->north - 10.0 * m_spiral_exit[1];
            }
            else if (prev == first)
            {
                back[0] = ts->east - 10.0;
                back[1] = ts->north;
            }
            double u[2];
            UnitDirection(this, tsPoint, back, u);

            double scPoint[2];
            AlignmentPoint* entry =
                GenerateSpiralFromTangent(this, back, tsPoint, ts->curve_angle, radius, scPoint, 1);
            bool firstVertex = true;
            for (AlignmentPoint* g = entry; g && st == 0; g = g->next)
            {
                append(g->east, g->north, (firstVertex && carryStations) ? ts->station : 0.0, 0.0);
                firstVertex = false;
            }
            FreeAlignmentPoints(entry);
            if (st != 0)
                break;
            append(scPoint[0], scPoint[1], carryStations ? sc->station : 0.0,
                   std::tan(sc->curve_angle / 4.0));

            double exitDir[2];
            RotateReverseDirection(this, u, ts->curve_angle + sc->curve_angle + stEl->curve_angle, exitDir);
            m_spiral_exit[0] = exitDir[0];
            m_spiral_exit[1] = exitDir[1];
            const double stPoint[2] = {stEl->east, stEl->north};
            const double after[2] = {stEl->east + 5.0 * exitDir[0], stEl->north + 5.0 * exitDir[1]};
            double csPoint[2];
            AlignmentPoint* exitSpiral =
                GenerateSpiralFromTangent(this, after, stPoint, -stEl->curve_angle, radius, csPoint, 1);
            append(csPoint[0], csPoint[1], carryStations ? cs->station : 0.0, 0.0);
            exitSpiral = ReverseAlignmentPoints(this, exitSpiral);
            for (AlignmentPoint* g = exitSpiral; g && st == 0; g = g->next)
                append(g->east, g->north, (!g->next && carryStations) ? stEl->station : 0.0, 0.0);
            FreeAlignmentPoints(exitSpiral);
            prevPrev = cs;
            prev = stEl;
            el = stEl->next;
            continue;
        }
        if (el->kind == 3 && prev && prev != first)
        {
            CenterlineElement* q = prev;
            CenterlineElement* c = prevPrev;
            const double length = el->station - q->station;
            double startRadius = 0.0;
            if (q->kind == 3)
                startRadius = q->radius;
            else if (c && c->kind == 0 && c->radius != 0.0 &&
                     (c->curve_angle < 0.0) != (el->curve_angle < 0.0))
                startRadius = 0.0;
            else
                startRadius = c ? c->radius : 0.0;
            const double qPoint[2] = {q->east, q->north};
            double endPoint[2];
            double endDir = 0.0;
            AlignmentPoint* gen = ComputeSpiralEnd(
                this, qPoint, el->start_azimuth, length, el->curve_angle > 0.0 ? 1.0 : -1.0, startRadius,
                el->radius == kRoadUnset ? 0.0 : el->radius, endPoint, &endDir, 1);
            for (AlignmentPoint* g = gen; g && st == 0; g = g->next)
            {
                double ge = g->east, gn = g->north;
                if (std::fabs(ge - el->east) <= 0.0009 && std::fabs(gn - el->north) <= 0.0009)
                {
                    ge = el->east;
                    gn = el->north;
                }
                if (!g->next && std::fabs(ge - el->east) <= 0.5 && std::fabs(gn - el->north) <= 0.5 && tail)
                {
                    const double a[2] = {el->east - ge, el->north - gn};
                    const double b[2] = {tail->east - ge, tail->north - gn};
                    const double dot = a[0] * b[0] + a[1] * b[1];
                    const double cross = a[0] * b[1] - a[1] * b[0];
                    const double angle =
                        std::fabs(dot) < 1e-6 ? kPi / 2.0 : std::fabs(std::atan(cross / dot));
                    if (std::fabs(angle - kPi / 2.0) < 0.17453292519943295)
                    {
                        ge = el->east;
                        gn = el->north;
                    }
                }
                append(ge, gn, (!g->next && carryStations) ? el->station : 0.0, 0.0);
            }
            FreeAlignmentPoints(gen);
            prevPrev = prev;
            prev = el;
            el = el->next;
            continue;
        }
        append(el->east, el->north, carryStations ? el->station : 0.0,
               el->radius != 0.0 ? std::tan(el->curve_angle / 4.0) : 0.0);
        prevPrev = prev;
        prev = el;
        el = el->next;
    }
    if (st == 9)
    {
        st = 1;
        return FreeAlignmentPoints(head);
    }

    // Drop duplicates: a straight vertex on top of its successor.
    AlignmentPoint* before = nullptr;
    AlignmentPoint* p = head;
    while (p && p->next)
    {
        AlignmentPoint* n = p->next;
        if (std::hypot(n->east - p->east, n->north - p->north) < 1e-6 && p->bulge == 0.0)
        {
            if (carryStations && n->third == 0.0 && p->third != 0.0)
                n->third = p->third;
            if (before)
                before->next = n;
            else
                head = n;
            delete p;
            p = n;
            continue;
        }
        before = p;
        p = n;
    }
    return head;
}

AlignmentPoint* RoadDesign::SetLineCenterline(const CrdPoint& start, const CrdPoint& end, double startStation)
{
    auto* p1 = new (std::nothrow)
        AlignmentPoint{start.GetEast(), start.GetNorth(), start.GetElevation(), 0.0, 0, nullptr};
    auto* p2 =
        new (std::nothrow) AlignmentPoint{end.GetEast(), end.GetNorth(), end.GetElevation(), 0.0, 0, nullptr};
    if (!p1 || !p2)
    {
        delete p1;
        delete p2;
        m_centerline_points = nullptr;
        return nullptr;
    }
    p1->next = p2;
    m_centerline_points = p1;
    m_start_station = startStation;
    const double d = std::hypot(p1->east - p2->east, p1->north - p2->north);
    if (d > 0.0)
    {
        const double ux = (p1->east - p2->east) / d;
        const double uy = (p1->north - p2->north) / d;
        const double g = (p1->third - p2->third) / d;
        p1->east += 1000.0 * ux;
        p1->north += 1000.0 * uy;
        p1->third += 1000.0 * g;
        p2->east -= 1000.0 * ux;
        p2->north -= 1000.0 * uy;
        p2->third -= 1000.0 * g;
        m_start_station -= 1000.0;
    }
    return m_centerline_points;
}
