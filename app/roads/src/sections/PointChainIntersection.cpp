// Where a first point chain (usually a two-point probe across the road) crosses a second chain
// of straight elements and bulge arcs.

#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <vector>

namespace
{
PointXYZ P(const AlignmentPoint* a)
{
    return PointXYZ{a->east, a->north, 0.0};
}

} // namespace

int IntersectPointChains(RoadDesign*, const AlignmentPoint* first, const AlignmentPoint* second,
                         double* distanceAlong, int*, double point[3], double endTolerance,
                         const double* reference, int endMode)
{
    if (!first || !second || !first->next)
        return 0;
    if (first == second)
        endMode = 1;
    bool any = false;
    for (const AlignmentPoint* p1 = first; p1->next; p1 = p1->next)
    {
        const AlignmentPoint* p2 = p1->next;
        const PointXYZ a1 = P(p1), a2 = P(p2);
        if ((a2.x - a1.x) * (a2.x - a1.x) + (a2.y - a1.y) * (a2.y - a1.y) < 1e-12)
            continue;
        double bestNear = kRoadUnset;
        PointXYZ best{};
        bool found = false;
        for (const AlignmentPoint* q1 = second; q1->next; q1 = q1->next)
        {
            const AlignmentPoint* q2 = q1->next;
            const PointXYZ b1 = P(q1), b2 = P(q2);
            PointXYZ x[2];
            int count = 0;
            PointXYZ c1{}, c2{};
            double s1 = 0, e1 = 0, r1 = 0, s2 = 0, e2 = 0, r2 = 0;
            int d1 = 0, d2 = 0;
            const bool arc1 = p1->bulge != 0.0 && ArcFromChordAndBulge(a1, a2, p1->bulge, c1, s1, e1, r1, d1);
            const bool arc2 = q1->bulge != 0.0 && ArcFromChordAndBulge(b1, b2, q1->bulge, c2, s2, e2, r2, d2);
            if (!arc1 && !arc2)
            {
                PointXYZ second2{};
                count = IntersectSegments(a1, a2, b1, b2, x[0], second2) > 0 ? 1 : 0;
            }
            else if (!arc1)
                count = IntersectLineWithArc(a1, a2, c2, r2, s2, e2, x[0], x[1]);
            else if (!arc2)
                count = IntersectLineWithArc(b1, b2, c1, r1, s1, e1, x[0], x[1]);
            else
                count = IntersectArcs(c1, r1, s1, e1, c2, r2, s2, e2, x[0], x[1]);
            for (int k = 0; k < count; ++k)
            {
                const PointXYZ& X = x[k];
                bool accept = false;
                if (!arc1 && !arc2)
                    accept = PointInsideSegment(a1, a2, X, 1e-6);
                else
                    accept = !PointsWithinTolerance(X, a1, endTolerance) &&
                             !PointsWithinTolerance(X, a2, endTolerance) &&
                             Distance2D(X.x, X.y, a1.x, a1.y) >= endTolerance &&
                             Distance2D(X.x, X.y, a2.x, a2.y) >= endTolerance;
                if (!accept && endMode != 1)
                    accept = (PointsWithinTolerance(X, a1, endTolerance) && (p1 != first || endMode == 2)) ||
                             (endMode == 2 && !p2->next && PointsWithinTolerance(X, a2, endTolerance));
                if (!accept)
                    continue;
                double nearness = 0.0;
                if (reference)
                    nearness = Distance2D(X.x, X.y, reference[0], reference[1]);
                else if (!arc1)
                    nearness = Distance2D(X.x, X.y, a1.x, a1.y);
                else if (!arc2)
                {
                    AlignmentPoint sub{a1.x, a1.y, 0.0, p1->bulge, 1, nullptr};
                    AlignmentPoint end{X.x, X.y, 0.0, 0.0, 1, nullptr};
                    sub.bulge = BulgeFromArc(a1, X, c1) * (p1->bulge < 0 ? -1.0 : 1.0);
                    sub.next = &end;
                    nearness = RoadSegmentLength(&sub, &end);
                }
                else
                {
                    const double at[2] = {X.x, X.y};
                    nearness = DistanceAlongChain(first, at, nullptr);
                }
                if (nearness < bestNear)
                {
                    bestNear = nearness;
                    best = X;
                    found = true;
                }
            }
        }
        if (found)
        {
            point[0] = best.x;
            point[1] = best.y;
            point[2] = 0.0;
            if (distanceAlong)
            {
                const double at[2] = {best.x, best.y};
                *distanceAlong = DistanceAlongChain(first, at, nullptr);
            }
            any = true;
            break;
        }
    }
    return any ? 1 : 0;
}
