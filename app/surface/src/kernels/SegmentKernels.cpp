#include "surface/SegmentKernels.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

namespace
{

// Parameter in [0, 1] of the point of segment a-b nearest to p, and the
// squared plan distance to it.
double NearestOnSegment(const ScXYZ& a, const ScXYZ& b, const ScXYZ& p, double* squaredDistance)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    const double fx = a.x + t * dx - p.x, fy = a.y + t * dy - p.y;
    *squaredDistance = fx * fx + fy * fy;
    return t;
}

double Cross(const ScXYZ& o, const ScXYZ& a, const ScXYZ& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

double SegmentSegmentDistance(const ScXYZ& a1, const ScXYZ& a2, const ScXYZ& b1, const ScXYZ& b2,
                              double* paramOnA)
{
    // Proper crossing: the distance is 0 at the crossing point.
    const double d1 = Cross(b1, b2, a1), d2 = Cross(b1, b2, a2);
    const double d3 = Cross(a1, a2, b1), d4 = Cross(a1, a2, b2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    {
        if (paramOnA)
            *paramOnA = d1 / (d1 - d2);
        return 0.0;
    }
    // Otherwise the nearest pair has an end point of one segment.
    double best = 0, t = 0, dist2 = 0;
    t = NearestOnSegment(b1, b2, a1, &dist2);
    best = dist2;
    double tA = 0.0;
    NearestOnSegment(b1, b2, a2, &dist2);
    if (dist2 < best)
    {
        best = dist2;
        tA = 1.0;
    }
    t = NearestOnSegment(a1, a2, b1, &dist2);
    if (dist2 < best)
    {
        best = dist2;
        tA = t;
    }
    t = NearestOnSegment(a1, a2, b2, &dist2);
    if (dist2 < best)
    {
        best = dist2;
        tA = t;
    }
    if (paramOnA)
        *paramOnA = tA;
    return std::sqrt(best);
}

int SegmentsIntersect(const ScXYZ& p1, const ScXYZ& p2, const ScXYZ& p3, const ScXYZ& p4, int flag,
                      ScXYZ* out)
{
    if (flag == 0)
        return kScNotAsked;
    double t = 0.0;
    const double distance = SegmentSegmentDistance(p1, p2, p3, p4, &t);
    if (!(distance <= 1e-6))
        return kScNoMeet;
    if (out)
    {
        out->x = p1.x + t * (p2.x - p1.x);
        out->y = p1.y + t * (p2.y - p1.y);
        out->z = p1.z + t * (p2.z - p1.z);
    }
    return kScMeet;
}

} // namespace zyvant::surface
