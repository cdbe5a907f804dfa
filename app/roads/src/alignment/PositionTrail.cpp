// Stations on short centerline pieces, and the rover's recent positions from which the
// direction of travel is taken.

#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <new>

namespace
{
constexpr double kTwoPi = 6.28318530717958647692;

double AngleFrom(double cx, double cy, double x, double y)
{
    double a = std::atan2(y - cy, x - cx);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

// Station on the arc a -> b when the point lies within its sweep; false otherwise.
bool OnArc(const AlignmentPoint* a, const AlignmentPoint* b, const double p[2], double& station)
{
    PointXYZ centre{};
    double start = 0.0, end = 0.0, radius = 0.0;
    int direction = 0;
    if (!ArcFromChordAndBulge(PointXYZ{a->east, a->north, 0}, PointXYZ{b->east, b->north, 0}, a->bulge,
                              centre, start, end, radius, direction))
        return false;
    const double included = std::fabs(4.0 * std::atan(a->bulge));
    const double tol = 0.000001 / radius;
    const double q = AngleFrom(centre.x, centre.y, p[0], p[1]);
    const double from = AngleFrom(centre.x, centre.y, a->east, a->north);
    // Angle travelled from a toward the point in the arc's turning sense.
    double swept = a->bulge > 0.0 ? q - from : from - q;
    while (swept < -tol)
        swept += kTwoPi;
    while (swept >= kTwoPi)
        swept -= kTwoPi;
    if (swept > included + tol)
        return false;
    station = a->third + (radius * swept) / (radius * included) * (b->third - a->third);
    return true;
}
} // namespace

double RoadDesign::StationOnCenterlinePiece(const AlignmentPoint* piece, const double p[2]) const
{
    int count = 0;
    for (const AlignmentPoint* q = piece; q; q = q->next)
        ++count;
    if (count == 2 && piece->bulge == 0.0)
    {
        const AlignmentPoint* b = piece->next;
        const double dx = b->east - piece->east;
        const double dy = b->north - piece->north;
        if (std::fabs(dx) < 0.000001)
        {
            if (std::fabs(dy) < 0.000001)
                return kRoadUnset;
            return piece->third + (b->third - piece->third) / std::fabs(dy) * std::fabs(piece->north - p[1]);
        }
        const double t = ((p[0] - piece->east) * dx + (p[1] - piece->north) * dy) / (dx * dx + dy * dy);
        const double s = piece->third + t * (b->third - piece->third);
        return std::fabs(s) < 0.000001 ? 0.0 : s;
    }
    if (count == 3 && piece->bulge != 0.0 && piece->next->bulge != 0.0)
    {
        for (const AlignmentPoint* v = piece; v; v = v->next)
            if (std::hypot(v->east - p[0], v->north - p[1]) < 0.000001)
                return v->third;
        double s = 0.0;
        if (OnArc(piece, piece->next, p, s) || OnArc(piece->next, piece->next->next, p, s))
            return s;
        return 0.0;
    }
    return kRoadUnset;
}

void RoadDesign::UpdatePositionTrail(double x, double y, double elevation, int force, int mode,
                                     int deviceKind, int unitCode)
{
    auto push = [this](double px, double py, double pz)
    {
        auto* e = new (std::nothrow) StationEntry{};
        if (!e)
            return false;
        e->station = px;
        e->value = py;
        e->third = pz;
        e->next = m_position_trail;
        m_position_trail = e;
        return true;
    };
    if (!m_position_trail)
    {
        if (push(x, y - 0.001, elevation))
            push(x, y, elevation);
        return;
    }
    if (!m_position_trail->next)
    {
        const double d =
            std::hypot(x - m_position_trail->station, y - m_position_trail->value) + (force ? 0.01 : 0.0);
        if (d > 0.01)
            push(x, y, elevation);
    }
    if (!m_position_trail || !m_position_trail->next)
        return;
    const StationEntry* second = m_position_trail->next;
    const double d = std::hypot(x - second->station, y - second->value);
    double threshold = !mode ? 0.5 : (deviceKind == 4 ? 0.1 : 2.5);
    if (unitCode == 1)
        threshold = !mode ? 0.15 : (deviceKind == 4 ? 0.03 : 0.76);
    if (d > threshold)
    {
        if (!push(x, y, elevation))
            return;
        int n = 0;
        StationEntry* e = m_position_trail;
        while (e->next && ++n < 7)
            e = e->next;
        if (e->next)
            e->next = StationList::Free(e->next);
    }
    else if (std::hypot(x - m_position_trail->station, y - m_position_trail->value) > 0.04)
    {
        m_position_trail->station = x;
        m_position_trail->value = y;
    }
}
