// Station and offset of a point on any point chain of straight elements and bulge arcs, with the
// state kept local, and a second, looser search when the first places the point nowhere.

#include "core/util/Conversions.h"
#include "roads/design/ProjectionGeometry.h"
#include "roads/design/RoadDesign.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double Len(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double Angle(double x, double y)
{
    const double d = Len(x, y);
    if (d == 0.0)
        return 0.0;
    double c = x / d;
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    const double a = std::acos(c);
    return y < 0.0 ? kTwoPi - a : a;
}

struct Search
{
    double best;
    double along = 0.0;
    double side = 1.0;
    double foot[2] = {0.0, 0.0};
    const AlignmentPoint* element = nullptr;
    bool found = false;
};
} // namespace

int StationOffsetOnPointChain(RoadDesign* design, const AlignmentPoint* chain, const double point[2],
                              int wrap, double maxOffset, double foot[2], double result[2], int chordMode,
                              int leftPositive, const AlignmentPoint** element, int kind, int retry)
{
    result[0] = result[1] = 0.0;
    if (!chain)
        return 0;
    const double px = point[0];
    const double py = point[1];
    const double boxTol = retry ? 0.0001 : 1e-6;
    auto finish = [&](const Search& s)
    {
        result[0] = s.along;
        result[1] = s.best * s.side * (leftPositive == 1 ? 1.0 : -1.0);
        foot[0] = s.foot[0];
        foot[1] = s.foot[1];
        if (element)
            *element = s.element;
        return 1;
    };
    auto takeAtVertex = [&](const AlignmentPoint* v, double along, const AlignmentPoint* el)
    {
        Search s{0.0};
        s.along = along;
        s.foot[0] = v->east;
        s.foot[1] = v->north;
        s.element = el;
        return finish(s);
    };

    Search s{maxOffset};
    double running = 0.0; // length of the chain up to the current element's start
    for (const AlignmentPoint* a = chain; a->next; a = a->next)
    {
        const AlignmentPoint* b = a->next;
        if (std::fabs(a->east - px) < 0.0001 && Len(px - a->east, py - a->north) < 0.0001)
            return takeAtVertex(a, running, a);
        double n[2];
        SegmentRightNormal(a, b, n);
        const double length = RoadSegmentLength(a, b);
        if (px == b->east && py == b->north)
            return takeAtVertex(b, running + length, a);
        if (a->bulge == 0.0)
        {
            const double e[2] = {b->east - a->east, b->north - a->north};
            double l2 = e[0] * e[0] + e[1] * e[1];
            if (l2 == 0.0)
                l2 = 1e-12;
            const double t = ((px - a->east) * e[0] + (py - a->north) * e[1]) / l2;
            const double f[2] = {a->east + t * e[0], a->north + t * e[1]};
            const double d = Len(px - f[0], py - f[1]);
            if (f[0] >= std::fmin(a->east, b->east) - boxTol &&
                f[0] <= std::fmax(a->east, b->east) + boxTol &&
                f[1] >= std::fmin(a->north, b->north) - boxTol &&
                f[1] <= std::fmax(a->north, b->north) + boxTol && d <= s.best)
            {
                s.best = d;
                s.along = running + Len(f[0] - a->east, f[1] - a->north);
                s.foot[0] = f[0];
                s.foot[1] = f[1];
                s.element = a;
                s.found = true;
                double p1 = n[0] * (f[0] - px);
                double p2 = n[1] * (f[1] - py);
                if (std::fabs(p1) < 1e-6)
                    p1 = 0.0;
                if (std::fabs(p2) < 1e-6)
                    p2 = 0.0;
                s.side = (p1 >= 0.0 && p2 >= 0.0) ? 1.0 : -1.0;
            }
        }
        else
        {
            const BulgeArc arc = BulgeArcGeometry(a, b, n);
            double t = retry ? 1.0 / arc.radius : 0.001 / arc.radius;
            t = retry ? std::fmin(t, 0.1) : std::fmin(t, 1e-6);
            const double dc = Len(px - arc.centre[0], py - arc.centre[1]);
            double q = dc <= 1e-6 ? arc.angleA : Angle(px - arc.centre[0], py - arc.centre[1]);
            const double start = a->bulge < 0.0 ? arc.angleB : arc.angleA;
            const double end = a->bulge < 0.0 ? arc.angleA : arc.angleB;
            bool inside = false;
            bool strictly = false;
            if (start > end)
            {
                inside = q > start - t || q < end + t;
                strictly = q >= start || q <= end;
            }
            else
            {
                inside = q > start - t && q < end + t;
                strictly = q >= start && q <= end;
            }
            if (inside && !strictly)
            {
                auto gap = [](double x, double y) { return std::fabs(std::remainder(x - y, kTwoPi)); };
                q = gap(q, start) <= gap(q, end) ? start : end;
            }
            if (inside)
            {
                const double f[2] = {arc.centre[0] + arc.radius * std::cos(q),
                                     arc.centre[1] + arc.radius * std::sin(q)};
                const double d = Len(px - f[0], py - f[1]);
                if (d <= s.best)
                {
                    double fromA = a->bulge >= 0.0 ? q - arc.angleA : arc.angleA - q;
                    while (fromA < -1e-9)
                        fromA += kTwoPi;
                    s.best = d;
                    s.along = running + fromA * arc.radius;
                    s.foot[0] = f[0];
                    s.foot[1] = f[1];
                    s.element = a;
                    s.found = true;
                    s.side = dc > arc.radius ? 1.0 : -1.0;
                    if (a->bulge > 0.0)
                        s.side = -s.side;
                }
            }
        }
        running += length;
        if (!b->next && std::fabs(b->east - px) < 0.0001 && Len(px - b->east, py - b->north) < 0.0001)
            return takeAtVertex(b, running, a);
    }

    // Corners: a point in the outside wedge of a vertex, with a short then a long corner segment.
    for (int pass = 0; pass < 2 && !s.found; ++pass)
    {
        double upTo = 0.0;
        for (const AlignmentPoint* a = chain; a->next && a->next->next && !s.found; a = a->next)
        {
            const AlignmentPoint* v = a->next;
            const AlignmentPoint* c = v->next;
            const double l1 = RoadSegmentLength(a, v);
            const double l2 = RoadSegmentLength(v, c);
            upTo += l1;
            const CornerSegment full = CornerProjectionSegment(a, v, c);
            const double k = pass == 0 ? std::fmin(l1, l2) / 2.0 : std::fmax(l1, l2);
            const double half = (l1 + l2) / 2.0;
            const double w[2] = {(full.s2[0] - v->east) / (half > 0 ? half : 1.0),
                                 (full.s2[1] - v->north) / (half > 0 ? half : 1.0)};
            const double s1[2] = {v->east - k * w[0], v->north - k * w[1]};
            const double s2[2] = {v->east + k * w[0], v->north + k * w[1]};
            const double g[2] = {s2[0] - s1[0], s2[1] - s1[1]};
            double gg = g[0] * g[0] + g[1] * g[1];
            if (gg == 0.0)
                gg = 1e-6;
            const double tt = ((px - s1[0]) * g[0] + (py - s1[1]) * g[1]) / gg;
            const double d = Len(px - v->east, py - v->north);
            if (tt >= -1e-9 && tt <= 1.0 + 1e-9 && d <= s.best)
            {
                s.best = d;
                s.along = upTo;
                s.foot[0] = v->east;
                s.foot[1] = v->north;
                s.element = a;
                s.found = true;
                const double f[2] = {s1[0] + tt * g[0], s1[1] + tt * g[1]};
                double n2[2] = {g[1], -g[0]};
                const double lg = Len(g[0], g[1]);
                if (lg > 0.0)
                {
                    n2[0] /= lg;
                    n2[1] /= lg;
                }
                s.side = SideOfFoot(point, f, n2);
            }
        }
    }
    if (!s.found)
        return retry ? 0
                     : StationOffsetOnPointChain(design, chain, point, wrap, maxOffset, foot, result,
                                                 chordMode, leftPositive, element, kind, 1);

    // Vertices nearer than the best projection take the point.
    double upTo = 0.0;
    const AlignmentPoint* prev = nullptr;
    for (const AlignmentPoint* v = chain; v; prev = v, v = v->next)
    {
        const double d = Len(px - v->east, py - v->north);
        if (d < s.best - 1e-6)
        {
            s.best = d;
            s.along = upTo;
            s.foot[0] = v->east;
            s.foot[1] = v->north;
            s.element = v;
            const AlignmentPoint* from = v->next ? v : prev;
            const AlignmentPoint* to = v->next ? v->next : v;
            const double dx = to->east - from->east;
            const double dy = to->north - from->north;
            const double dot = dy * (px - from->east) - dx * (py - from->north);
            s.side = dot > 0.0 ? -1.0 : 1.0;
        }
        if (v->next)
            upTo += RoadSegmentLength(v, v->next);
    }
    return finish(s);
}
