// Crossings of straight segments and arcs, and of whole polylines.
#include "surface/ScVertex.h"
#include "surface/SurfaceKernels.h"

#include <cmath>
#include <initializer_list>

namespace zyvant::surface
{

namespace
{

constexpr double kPi = 3.141592653589793;

struct Segment
{
    ScXYZ P, Q;
    double bulge = 0;
    ScXYZ centre;
    double start = 0, end = 0, radius = 0;
    int turn = 0;
    bool IsArc() const { return bulge != 0.0; }
};

Segment SegmentOf(const ScVertex* v)
{
    Segment s;
    s.P = v->Position();
    s.Q = v->next->Position();
    s.bulge = v->bulge;
    if (s.IsArc())
        ArcFromBulge(s.P, s.Q, s.bulge, s.centre, s.start, s.end, s.radius, s.turn);
    return s;
}

bool PointStrictlyInside(const ScXYZ& A, const ScXYZ& B, const ScXYZ& P, double tol)
{
    if (SegmentEndsWithinTolerance(P, &A, tol) || SegmentEndsWithinTolerance(P, &B, tol))
        return false;
    const double ap = Distance2DPoints(A, P), bp = Distance2DPoints(B, P);
    if (ap < tol || bp < tol)
        return false;
    return std::fabs((Distance2DPoints(A, B) - ap) - bp) < tol / 2;
}

// Plan direction of a segment at a point on it.
double DirectionAt(const Segment& s, const ScXYZ& X)
{
    if (!s.IsArc())
        return PlaneDirectionAngle(X, s.Q);
    const double radial = PlaneDirectionAngle(s.centre, X);
    return s.bulge > 0 ? radial + kPi / 2 : radial - kPi / 2;
}

} // namespace

int IntersectSegmentArc(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& C, double R, double start, double end,
                        ScXYZ& first, ScXYZ& second)
{
    const double L = Distance2DPoints(P, Q);
    if (L == 0.0)
        return 0;
    const double ux = (Q.x - P.x) / L, uy = (Q.y - P.y) / L;
    const double t = (C.x - P.x) * ux + (C.y - P.y) * uy;
    const double d = std::fabs(ux * (C.y - P.y) - uy * (C.x - P.x));
    auto at = [&](double station) { return ScXYZ{P.x + station * ux, P.y + station * uy, P.z}; };
    auto qualifies = [&](double station, const ScXYZ& p)
    { return station >= -1e-6 && station <= L + 1e-6 && AngleInArcSector(C, p, start, end, R, false); };
    if (d - R > 1e-6)
        return 0;
    if (std::fabs(d - R) < 1e-6)
    {
        if (t < -1e-6 || t > L + 1e-6)
            return 0;
        first = at(t);
        return AngleInArcSector(C, first, start, end, R, false) ? 1 : 0;
    }
    const double h = std::sqrt(R * R - d * d);
    const ScXYZ near = at(t - h), far = at(t + h);
    if (qualifies(t - h, near))
    {
        first = near;
        if (qualifies(t + h, far))
        {
            second = far;
            return 2;
        }
        return 1;
    }
    first = far;
    return qualifies(t + h, far) ? 1 : 0;
}

int IntersectArcs(const ScXYZ& c1, double r1, double start1, double end1, const ScXYZ& c2, double r2,
                  double start2, double end2, ScXYZ& first, ScXYZ& second)
{
    const double D = Distance2DPoints(c1, c2);
    if (D - r1 - r2 > 1e-6 || std::fabs(r1 - r2) - D > 1e-6)
        return 0;
    auto inFirst = [&](const ScXYZ& p) { return AngleInArcSector(c1, p, start1, end1, r1, false); };
    auto inSecond = [&](const ScXYZ& p) { return AngleInArcSector(c2, p, start2, end2, r2, false); };
    if (D < 1e-6)
    {
        ScXYZ s1, e1, s2, e2;
        PolarPoint(c1, start1, r1, s1);
        PolarPoint(c1, end1, r1, e1);
        PolarPoint(c2, start2, r2, s2);
        PolarPoint(c2, end2, r2, e2);
        const bool s1In = inSecond(s1), e1In = inSecond(e1);
        if (s1In || e1In)
        {
            first = s1In ? s1 : e1;
            if (s1In && e1In)
            {
                second = e1;
                return 2;
            }
            for (const ScXYZ& p : {s2, e2})
                if (inFirst(p))
                {
                    second = p;
                    return 2;
                }
            return 1;
        }
        const bool s2In = inFirst(s2), e2In = inFirst(e2);
        if (s2In && e2In)
        {
            first = s2;
            second = e2;
            return 2;
        }
        if (s2In || e2In)
        {
            first = s2In ? s2 : e2;
            return 1;
        }
        return 0;
    }
    const double a = (r1 * r1 - r2 * r2 + D * D) / (2 * D);
    if (std::fabs(std::fabs(a) - r1) < 1e-6)
    {
        PointAtStationOffset(c1, c2, a, 0, first);
        return inFirst(first) && inSecond(first) ? 1 : 0;
    }
    if (r1 < a)
        return 0;
    const double h = std::sqrt(r1 * r1 - a * a);
    int found = 0;
    for (const double offset : {h, -h})
    {
        ScXYZ p;
        PointAtStationOffset(c1, c2, a, offset, p);
        if (!(inFirst(p) && inSecond(p)))
            continue;
        (found == 0 ? first : second) = p;
        ++found;
    }
    return found;
}

int FindPolylineCrossing(ScVertex* A, const ScVertex* B, double* distance, int* side, ScXYZ& X, double tol,
                         const ScXYZ* ref, int mode)
{
    if (!A || !B)
        return 0;
    if (A == B)
        mode = 1;
    MergeCloseVertices(A, 1e-6, 1e-6);
    bool remembered = false;
    double rememberedMeasure = 0;
    for (const ScVertex* a = A; a->next; a = a->next)
    {
        if (SquaredDistance2D(a->Position(), a->next->Position()) < 1e-12)
            continue;
        const Segment sa = SegmentOf(a);
        const bool firstSegment = a == A;
        const bool lastSegment = a->next->next == nullptr;
        bool have = false;
        double best = 0;
        ScXYZ bestPoint;
        Segment bestB;
        for (const ScVertex* b = B; b && b->next; b = b->next)
        {
            const Segment sb = SegmentOf(b);
            ScXYZ found[2];
            int n = 0;
            if (!sa.IsArc() && !sb.IsArc())
                n = IntersectSegmentsXY(sa.P, sa.Q, sb.P, sb.Q, found[0], found[1], 1e-6);
            else if (!sa.IsArc())
                n = IntersectSegmentArc(sa.P, sa.Q, sb.centre, sb.radius, sb.start, sb.end, found[0],
                                        found[1]);
            else if (!sb.IsArc())
                n = IntersectSegmentArc(sb.P, sb.Q, sa.centre, sa.radius, sa.start, sa.end, found[0],
                                        found[1]);
            else
                n = IntersectArcs(sa.centre, sa.radius, sa.start, sa.end, sb.centre, sb.radius, sb.start,
                                  sb.end, found[0], found[1]);
            for (int k = 0; k < n; ++k)
            {
                const ScXYZ& Y = found[k];
                bool inside = false;
                if (!sa.IsArc() && !sb.IsArc())
                    inside = PointStrictlyInside(sa.P, sa.Q, Y, 1e-6);
                else
                    inside = Distance2DPoints(Y, sa.P) >= tol && Distance2DPoints(Y, sa.Q) >= tol;
                bool valid = inside;
                if (!inside && mode != 1)
                {
                    if (Distance2DPoints(Y, sa.P) <= tol && (!firstSegment || mode == 2))
                        valid = true;
                    if (mode == 2 && lastSegment && Distance2DPoints(Y, sa.Q) <= tol)
                        valid = true;
                }
                if (!valid)
                    continue;
                double measure = 0;
                if (ref)
                {
                    measure = Distance2DPoints(Y, *ref);
                }
                else if (!sa.IsArc())
                {
                    measure = Distance2DPoints(sa.P, Y);
                }
                else if (!sb.IsArc())
                {
                    const double angle = PlaneDirectionAngle(sa.centre, Y);
                    measure = sa.radius * std::fabs(angle - (sa.bulge > 0 ? sa.start : sa.end));
                }
                else
                {
                    measure = DistanceAlongVertexList(a, Y);
                }
                if (!have || measure < best)
                {
                    have = true;
                    best = measure;
                    bestPoint = Y;
                    bestB = sb;
                }
            }
        }
        if (!have)
            continue;
        if (ref && remembered && !(best < rememberedMeasure))
            continue;
        X = {bestPoint.x, bestPoint.y, 0};
        if (distance)
            *distance = DistanceAlongVertexList(A, X);
        if (side)
            *side = std::sin(DirectionAt(sa, X) - DirectionAt(bestB, X)) < 0 ? 1 : -1;
        if (!ref)
            return 1;
        remembered = true;
        rememberedMeasure = best;
    }
    return remembered ? 1 : 0;
}

bool PointOnClipEdge(const ClipEdge& edge, const ScXYZ& X, double tol)
{
    return PointOnSegment(edge.start, edge.end, X, tol, true);
}

int ClipSegmentsCross(const ScXYZ& P1, const ScXYZ& P2, const ScXYZ& Q1, const ScXYZ& Q2, int enabled,
                      ScXYZ& out)
{
    if (enabled == 0)
        return kScNotAsked;
    ScXYZ second;
    return IntersectSegmentsXY(P1, P2, Q1, Q2, out, second, 1e-6) >= 1 ? kScMeet : kScNoMeet;
}

} // namespace zyvant::surface
