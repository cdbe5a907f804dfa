// Station and offset of a plane point on a computed point list: the nearest perpendicular foot
// on a tangent or arc, corners between tangents, vertices, and the extensions of the first and
// last elements (tangents straight on, curves around the rest of their circle). A preferred
// station or a station window picks among several projections where the road doubles back.

#include "roads/design/ProjectionGeometry.h"
#include "roads/design/RoadDesign.h"

#include <cmath>

namespace
{
// Plain root of the sum of squares: the search runs it for every element of long roads, and the
// coordinates of a road never come near the range where std::hypot's care matters.
inline double Len(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double AngleOfUnit(double x, double y)
{
    x = x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
    const double a = std::acos(x);
    return y < 0.0 ? kTwoPi - a : a;
}

bool LessBeyond(double x, double y, double t)
{
    return x < y - t;
}

bool GreaterBeyond(double x, double y, double t)
{
    return x > y + t;
}

double ElementLength(const AlignmentPoint* a)
{
    return RoadSegmentLength(a, a->next);
}
} // namespace

void SegmentRightNormal(const AlignmentPoint* a, const AlignmentPoint* b, double normal[2])
{
    const double d[2] = {b->east - a->east, b->north - a->north};
    if (d[0] == 0.0 && d[1] == 0.0)
    {
        normal[0] = 1.0;
        normal[1] = 0.0;
        return;
    }
    RightNormalOfDirection(d, normal);
}

BulgeArc BulgeArcGeometry(const AlignmentPoint* a, const AlignmentPoint* b, const double normal[2])
{
    BulgeArc arc;
    const double bulge = a->bulge;
    arc.chord = Len(b->east - a->east, b->north - a->north);
    arc.sagitta = bulge * arc.chord / 2.0;
    const double t = std::tan(2.0 * std::atan(bulge));
    arc.apothem = t == 0.0 ? 0.0 : std::fabs(arc.chord / (2.0 * t));
    if (std::fabs(arc.sagitta) > arc.chord / 2.0)
        arc.apothem = -arc.apothem;
    arc.radius = std::fabs(arc.sagitta) + arc.apothem;
    const double mx = (a->east + b->east) / 2.0;
    const double my = (a->north + b->north) / 2.0;
    const double sign = bulge > 0.0 ? -1.0 : 1.0;
    arc.centre[0] = mx + sign * arc.apothem * normal[0];
    arc.centre[1] = my + sign * arc.apothem * normal[1];
    auto angleTo = [&](double x, double y)
    {
        const double d = Len(x - arc.centre[0], y - arc.centre[1]);
        return d == 0.0 ? 0.0 : AngleOfUnit((x - arc.centre[0]) / d, (y - arc.centre[1]) / d);
    };
    arc.angleA = angleTo(a->east, a->north);
    arc.angleB = angleTo(b->east, b->north);
    return arc;
}

CornerSegment CornerProjectionSegment(const AlignmentPoint* a, const AlignmentPoint* b,
                                      const AlignmentPoint* c)
{
    CornerSegment seg;
    const double l1 = Len(b->east - a->east, b->north - a->north);
    const double l2 = Len(c->east - b->east, c->north - b->north);
    double u1[2] = {0.0, 0.0}, u2[2] = {0.0, 0.0};
    if (l1 > 0.0)
    {
        u1[0] = (b->east - a->east) / l1;
        u1[1] = (b->north - a->north) / l1;
    }
    if (l2 > 0.0)
    {
        u2[0] = (c->east - b->east) / l2;
        u2[1] = (c->north - b->north) / l2;
    }
    double w[2] = {u1[0] + u2[0], u1[1] + u2[1]};
    const double lw = Len(w[0], w[1]);
    if (lw > 0.0)
    {
        w[0] /= lw;
        w[1] /= lw;
    }
    const double k = (l1 + l2) / 2.0;
    seg.s1[0] = b->east - k * w[0];
    seg.s1[1] = b->north - k * w[1];
    seg.s2[0] = b->east + k * w[0];
    seg.s2[1] = b->north + k * w[1];
    seg.box[0] = std::fmin(seg.s1[0], seg.s2[0]) - 1e-6;
    seg.box[1] = std::fmin(seg.s1[1], seg.s2[1]) - 1e-6;
    seg.box[2] = std::fmax(seg.s1[0], seg.s2[0]) + 1e-6;
    seg.box[3] = std::fmax(seg.s1[1], seg.s2[1]) + 1e-6;
    return seg;
}

double SideOfFoot(const double point[2], const double foot[2], const double normal[2])
{
    const double dx = foot[0] - point[0];
    const double dy = foot[1] - point[1];
    return (dx * normal[0] < -1e-6 || dy * normal[1] < -1e-6) ? -1.0 : 1.0;
}

double SideAtVertex(const double point[2], const AlignmentPoint* vertex, const AlignmentPoint* list)
{
    const AlignmentPoint* to = vertex->next ? vertex->next : list;
    const double dx = to->east - vertex->east;
    const double dy = to->north - vertex->north;
    const double d = Len(dx, dy);
    double n[2] = {dx, dy};
    if (d > 0.0)
    {
        n[0] = dy / d;
        n[1] = -dx / d;
    }
    double ux = point[0] - vertex->east;
    double uy = point[1] - vertex->north;
    double lu = Len(ux, uy);
    if (lu == 0.0)
        lu = 1e-7;
    ux /= lu;
    uy /= lu;
    return (n[0] * ux + n[1] * uy) > 0.0 ? -1.0 : 1.0;
}

double RoadDesign::SearchStationOffset(AlignmentPoint* list, const double point[2], double maxOffset,
                                       int cornerPass)
{
    m_distance_along = 0.0;
    if (!list)
        return -kRoadUnset;
    const double px = point[0];
    const double py = point[1];
    double best = maxOffset;
    double side = 1.0;
    AlignmentPoint* found = nullptr;
    double r = 0.0;
    int index = 0;
    const bool window = m_station_window_low != -kRoadUnset || m_station_window_high != kRoadUnset;
    const bool preferred = m_last_station != -kRoadUnset;
    AlignmentPoint* preferredElement = nullptr;

    auto takeAt = [&](double length, AlignmentPoint* element)
    {
        m_distance_along += length;
        if (m_keep_last_element)
            m_last_element = element;
        return 0.0;
    };

    for (AlignmentPoint* a = list; a && a->next; a = a->next)
    {
        AlignmentPoint* b = a->next;
        if (preferred && !preferredElement && !LessBeyond(m_last_station, a->third, 0.001) &&
            !GreaterBeyond(m_last_station, b->third, 0.001))
            preferredElement = a;
        if (a != m_work_points[0] && Len(px - a->east, py - a->north) < 0.0001)
            return takeAt(r, a);

        double n[2];
        SegmentRightNormal(a, b, n);
        bool took = false;
        double d = 0.0;
        const bool cornerCase = b->bulge == 0.0 && b->next;
        if (cornerCase && m_corner_pass_state != -1)
            m_corner_pass_state = 1;
        if (cornerCase && cornerPass)
        {
            const AlignmentPoint* c = b->next;
            const CornerSegment seg = CornerProjectionSegment(a, b, c);
            const double g[2] = {seg.s2[0] - seg.s1[0], seg.s2[1] - seg.s1[1]};
            double gg = g[0] * g[0] + g[1] * g[1];
            if (gg == 0.0)
                gg = 1e-6;
            const double t = ((px - seg.s1[0]) * g[0] + (py - seg.s1[1]) * g[1]) / gg;
            const double f[2] = {seg.s1[0] + t * g[0], seg.s1[1] + t * g[1]};
            d = Len(b->east - px, b->north - py);
            r += ElementLength(a);
            if (f[0] >= seg.box[0] && f[0] <= seg.box[2] && f[1] >= seg.box[1] && f[1] <= seg.box[3] &&
                d <= best)
            {
                m_distance_along += r;
                r = 0.0;
                best = d;
                found = a;
                if (m_keep_last_element)
                    m_last_element = a;
                double n2[2] = {g[1], -g[0]};
                const double lg = Len(g[0], g[1]);
                if (lg > 0.0)
                {
                    n2[0] /= lg;
                    n2[1] /= lg;
                }
                const double p[2] = {px, py};
                side = SideOfFoot(p, f, n2);
                took = true;
            }
        }
        else if (a->bulge != 0.0)
        {
            const BulgeArc arc = BulgeArcGeometry(a, b, n);
            const double dc = Len(px - arc.centre[0], py - arc.centre[1]);
            const double q =
                dc <= 1e-6 ? arc.angleA : AngleOfUnit((px - arc.centre[0]) / dc, (py - arc.centre[1]) / dc);
            const double start = a->bulge < 0.0 ? arc.angleB : arc.angleA;
            const double end = a->bulge < 0.0 ? arc.angleA : arc.angleB;
            double length = 0.0;
            bool inside = false;
            if (start > end)
            {
                length = (kTwoPi - start + end) * arc.radius;
                inside = q >= start - 1e-6 || q <= end + 1e-6;
            }
            else
            {
                length = (end - start) * arc.radius;
                inside = q >= start - 1e-6 && q <= end + 1e-6;
            }
            r += length;
            if (px == b->east && py == b->north)
                return takeAt(r, a);
            if (inside)
            {
                const double f[2] = {arc.centre[0] + arc.radius * std::cos(q),
                                     arc.centre[1] + arc.radius * std::sin(q)};
                d = Len(px - f[0], py - f[1]);
                if (d <= best)
                {
                    double remaining = 0.0;
                    if (a->bulge >= 0.0)
                        remaining =
                            (q > arc.angleB + 1e-6 ? arc.angleB + kTwoPi - q : arc.angleB - q) * arc.radius;
                    else
                        remaining =
                            (q < arc.angleB - 1e-6 ? q + kTwoPi - arc.angleB : q - arc.angleB) * arc.radius;
                    m_distance_along += r - remaining;
                    r = remaining;
                    best = d;
                    found = a;
                    if (m_keep_last_element)
                        m_last_element = a;
                    side = dc > arc.radius ? 1.0 : -1.0;
                    if (a->bulge > 0.0)
                        side = -side;
                    took = true;
                }
            }
        }
        else
        {
            const double e[2] = {b->east - a->east, b->north - a->north};
            double l2 = e[0] * e[0] + e[1] * e[1];
            if (l2 == 0.0)
                l2 = 1e-6;
            r += std::sqrt(l2);
            if (px == b->east && py == b->north)
                return takeAt(r, a);
            const double t = ((px - a->east) * e[0] + (py - a->north) * e[1]) / l2;
            const double f[2] = {a->east + t * e[0], a->north + t * e[1]};
            d = Len(px - f[0], py - f[1]);
            if (f[0] >= std::fmin(a->east, b->east) - 1e-6 && f[0] <= std::fmax(a->east, b->east) + 1e-6 &&
                f[1] >= std::fmin(a->north, b->north) - 1e-6 &&
                f[1] <= std::fmax(a->north, b->north) + 1e-6 && d <= best)
            {
                const double rest = Len(b->east - f[0], b->north - f[1]);
                m_distance_along += r - rest;
                r = rest;
                best = d;
                found = a;
                if (m_keep_last_element)
                    m_last_element = a;
                const double p[2] = {px, py};
                side = SideOfFoot(p, f, n);
                took = true;
            }
        }
        if (took && (preferred || window))
            AddProjectionCandidate(a, m_distance_along, best, index, side);
        ++index;
        if (!b->next && Len(px - b->east, py - b->north) < 0.0001)
            return takeAt(r, a);
    }

    // Choice among several projections.
    bool windowIgnored = false;
    bool choiceMade = false;
    if ((window || preferred) && m_projection_candidates)
    {
        ProjectionCandidate* chosen = nullptr;
        if (window)
        {
            for (ProjectionCandidate* c = m_projection_candidates; c; c = c->next)
            {
                const double station = m_start_station + c->distance_along;
                if (station >= m_station_window_low && station <= m_station_window_high)
                    chosen = c;
            }
            if (!chosen)
                windowIgnored = true;
        }
        else
        {
            const double pd = m_last_station - m_start_station;
            double bestDiff = kRoadUnset;
            for (ProjectionCandidate* c = m_projection_candidates; c; c = c->next)
            {
                const double diff = std::fabs(c->distance_along - pd);
                if (diff <= bestDiff)
                {
                    bestDiff = diff;
                    chosen = c;
                }
            }
            // A nearer preferred element whose end lies at least as close to the preferred
            // station than the chosen projection overrules it.
            auto overruled = [&](const AlignmentPoint* a)
            {
                if (!chosen || !a || !a->next)
                    return false;
                const AlignmentPoint* b = a->next;
                double dist = 0.0;
                double endStation = 0.0;
                if (a->bulge == 0.0)
                {
                    const double e[2] = {b->east - a->east, b->north - a->north};
                    const double l2 = e[0] * e[0] + e[1] * e[1];
                    if (l2 == 0.0)
                        return false;
                    const double t = ((px - a->east) * e[0] + (py - a->north) * e[1]) / l2;
                    dist = std::fabs((px - a->east) * e[1] - (py - a->north) * e[0]) / std::sqrt(l2);
                    endStation = t < 0.5 ? a->third : b->third;
                }
                else
                {
                    double n[2];
                    SegmentRightNormal(a, b, n);
                    const BulgeArc arc = BulgeArcGeometry(a, b, n);
                    dist = std::fabs(Len(px - arc.centre[0], py - arc.centre[1]) - std::fabs(arc.radius));
                    const double q = std::atan2(py - arc.centre[1], px - arc.centre[0]);
                    auto diffAngle = [](double x, double y)
                    {
                        double dd = std::fabs(std::remainder(x - y, kTwoPi));
                        return dd;
                    };
                    endStation = diffAngle(q, arc.angleA) <= diffAngle(q, arc.angleB) ? a->third : b->third;
                }
                return dist < chosen->offset && std::fabs(endStation - m_last_station) <= bestDiff;
            };
            if (preferredElement)
            {
                if (overruled(preferredElement))
                    chosen = nullptr;
                else if (preferredElement->next && preferredElement->next->bulge != 0.0 &&
                         overruled(preferredElement->next))
                    chosen = nullptr;
            }
            if (!chosen)
                m_last_station = -kRoadUnset;
        }
        if (chosen)
        {
            m_distance_along = chosen->distance_along;
            best = chosen->offset;
            side = chosen->side;
            found = chosen->element;
            // The element reported is the one of the projection chosen, not the last one seen.
            if (m_keep_last_element)
                m_last_element = chosen->element;
            choiceMade = true;
        }
    }

    if (!found)
    {
        if (!cornerPass && m_corner_pass_state == 1)
        {
            ResetCache(true, false, false);
            return SearchStationOffset(list, point, maxOffset, 1);
        }
        return -kRoadUnset;
    }

    // Vertices and the open ends of the first and last tangents.
    const bool constrained = (preferred && m_last_station != -kRoadUnset) || (window && !windowIgnored);
    (void)choiceMade;
    double r2 = 0.0;
    for (AlignmentPoint* v = list; v; v = v->next)
    {
        const double dv = Len(v->east - px, v->north - py);
        if (!constrained && dv < best - 1e-6)
        {
            m_distance_along = r2;
            best = dv;
            if (m_keep_last_element)
                m_last_element = v;
            side = SideAtVertex(point, v, list);
        }
        else if (v->next && v->bulge == 0.0 && (v == list || !v->next->next))
        {
            const bool startMode = v == list;
            AlignmentPoint* w = v->next;
            const double e[2] = {w->east - v->east, w->north - v->north};
            const double l2 = e[0] * e[0] + e[1] * e[1];
            if (l2 > 0.0)
            {
                const double t = ((px - v->east) * e[0] + (py - v->north) * e[1]) / l2;
                if (startMode ? t <= 1.0 : t >= 0.0)
                {
                    const double f[2] = {v->east + t * e[0], v->north + t * e[1]};
                    const double d = Len(px - f[0], py - f[1]);
                    if (d < best - 1e-6)
                    {
                        const double along = Len(f[0] - v->east, f[1] - v->north);
                        m_distance_along = r2 + (t < 0.0 ? -along : along);
                        best = d;
                        const double cross = e[0] * (py - v->north) - e[1] * (px - v->east);
                        side = cross > 0.0 ? 1.0 : -1.0;
                    }
                }
            }
        }
        if (v->next)
            r2 += ElementLength(v);
    }
    return best * side;
}

double RoadDesign::StationOffsetOfPoint(AlignmentPoint* list, const double point[2], double maxOffset)
{
    m_corner_pass_state = 0;
    m_last_element = nullptr;
    const double main = SearchStationOffset(list, point, maxOffset, 0);
    m_corner_pass_state = -1;
    if (main != -kRoadUnset)
        return main;
    if (!list || !list->next)
        return -kRoadUnset;
    for (AlignmentPoint* w : m_work_points)
        if (!w)
            return -kRoadUnset;

    AlignmentPoint* first = list;
    AlignmentPoint* second = list->next;
    AlignmentPoint* before = list;
    while (before->next->next)
        before = before->next;
    AlignmentPoint* last = before->next;
    AlignmentPoint** wp = m_work_points;

    bool haveStart = false;
    double extension = 0.0;
    double startRadius = -1.0;
    auto restArc = [](const AlignmentPoint* a, const AlignmentPoint* b, double bulge, double& radius)
    {
        const double c = Len(a->east - b->east, a->north - b->north);
        const double s = c / (2.0 * bulge);
        const double angle = std::fabs(4.0 * std::atan(1.0 / bulge));
        double h = std::fabs(c / (2.0 * std::tan(angle / 2.0)));
        if (std::fabs(s) > c / 2.0)
            h = -h;
        radius = std::fabs(s) + h;
        return std::fabs(angle * radius);
    };
    if (Len(first->east - second->east, first->north - second->north) > 1e-6)
    {
        haveStart = true;
        if (first->bulge == 0.0)
        {
            const double g = std::atan2(first->north - second->north, first->east - second->east);
            *wp[0] = AlignmentPoint{first->east + kRoadUnset * std::cos(g),
                                    first->north + kRoadUnset * std::sin(g),
                                    0.0,
                                    0.0,
                                    1,
                                    nullptr};
            extension = kRoadUnset;
        }
        else
        {
            *wp[0] = AlignmentPoint{second->east, second->north, 0.0, 1.0 / first->bulge, 1, nullptr};
            extension = restArc(first, second, first->bulge, startRadius);
        }
        *wp[2] = AlignmentPoint{first->east, first->north, 0.0, 0.0, 1, nullptr};
        wp[0]->next = wp[2];
    }
    bool haveEnd = false;
    if (Len(before->east - last->east, before->north - last->north) > 1e-6)
    {
        if (before->bulge == 0.0)
        {
            const double g = std::atan2(last->north - before->north, last->east - before->east);
            *wp[1] = AlignmentPoint{last->east, last->north, 0.0, 0.0, 1, nullptr};
            *wp[3] = AlignmentPoint{last->east + kRoadUnset * std::cos(g),
                                    last->north + kRoadUnset * std::sin(g),
                                    0.0,
                                    0.0,
                                    1,
                                    nullptr};
            haveEnd = true;
        }
        else if (Len(point[0] - last->east, point[1] - last->north) > 1e-6)
        {
            double endRadius = 0.0;
            restArc(last, before, before->bulge, endRadius);
            if (!(startRadius >= 0.0 && std::fabs(endRadius - startRadius) <= 1e-6))
            {
                *wp[1] = AlignmentPoint{last->east, last->north, 0.0, 1.0 / before->bulge, 1, nullptr};
                *wp[3] = AlignmentPoint{before->east, before->north, 0.0, 0.0, 1, nullptr};
                haveEnd = true;
            }
        }
        if (haveEnd)
            wp[1]->next = wp[3];
    }
    double length = 0.0;
    if (m_centerline)
    {
        const CenterlineElement* e = m_centerline;
        while (e->next)
            e = e->next;
        length = std::fabs(e->station - m_centerline->station);
    }

    const double savedAlong = m_distance_along;
    const double savedStation = m_last_station;
    const double savedLow = m_station_window_low;
    const double savedHigh = m_station_window_high;
    ProjectionCandidate* savedHead = m_projection_candidates;
    ProjectionCandidate* savedTail = m_projection_candidates_tail;
    const std::int32_t savedKeep = m_keep_last_element;
    m_projection_candidates = m_projection_candidates_tail = nullptr;
    m_keep_last_element = 0;

    auto searchExtension = [&](AlignmentPoint* head, double& along)
    {
        m_last_station = -kRoadUnset;
        m_station_window_low = m_station_window_high = -kRoadUnset;
        m_corner_pass_state = -1;
        const double offset = SearchStationOffset(head, point, maxOffset, 0);
        along = m_distance_along;
        ResetCache(true, true, true);
        return offset;
    };
    double es = 0.0, et = 0.0;
    const double os = haveStart ? searchExtension(wp[0], es) : -kRoadUnset;
    const double ot = haveEnd ? searchExtension(wp[1], et) : -kRoadUnset;

    m_distance_along = savedAlong;
    m_last_station = savedStation;
    m_station_window_low = savedLow;
    m_station_window_high = savedHigh;
    m_projection_candidates = savedHead;
    m_projection_candidates_tail = savedTail;
    m_keep_last_element = savedKeep;
    m_corner_pass_state = -1;

    const bool tookStart = os != -kRoadUnset;
    const bool tookEnd = ot != -kRoadUnset;
    if (tookStart && (!tookEnd || std::fabs(os) < std::fabs(ot)))
    {
        m_distance_along = es - extension;
        if (m_keep_last_element)
            m_last_element = first;
        return os;
    }
    if (tookEnd)
    {
        m_distance_along = et + length + savedAlong;
        if (m_keep_last_element)
            m_last_element = last;
        return ot;
    }
    return -kRoadUnset;
}
