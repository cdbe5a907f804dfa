// Positions along polylines with arcs: by distance, distance to a position,
// elevation at it, and cutting the polyline there.
#include "surface/ScVertex.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

namespace
{

constexpr double kTwoPi = 6.283185307179586;

double IntoCircle(double a)
{
    while (a < 0)
        a += kTwoPi;
    while (a > kTwoPi)
        a -= kTwoPi;
    return a;
}

struct Arc
{
    ScXYZ centre;
    double start = 0, end = 0, radius = 0;
    int turn = 0;
    double Sweep() const
    {
        double sweep = end - start;
        while (sweep < 0)
            sweep += kTwoPi;
        while (sweep > kTwoPi)
            sweep -= kTwoPi;
        return sweep;
    }
};

Arc ArcOf(const ScVertex* v)
{
    Arc arc;
    ArcFromBulge(v->Position(), v->next->Position(), v->bulge, arc.centre, arc.start, arc.end, arc.radius,
                 arc.turn);
    return arc;
}

} // namespace

int PointAtDistanceAlong(const ScVertex* list, double d, ScXYZ& out)
{
    double r = d;
    for (const ScVertex* v = list; v && v->next; v = v->next)
    {
        const ScXYZ P = v->Position(), Q = v->next->Position();
        if (v->bulge != 0.0)
        {
            const Arc arc = ArcOf(v);
            if (arc.radius == 0.0)
                return 0;
            const double length = arc.radius * arc.Sweep();
            if (length - r > -1e-6)
            {
                const double angle =
                    IntoCircle(v->bulge > 0 ? arc.start + r / arc.radius : arc.end - r / arc.radius);
                PolarPoint(arc.centre, angle, arc.radius, out);
                out.z = P.z + (Q.z - P.z) * (length > 0 ? r / length : 0);
                return 1;
            }
            r -= length;
            continue;
        }
        const double length = Distance2DPoints(P, Q);
        if (r <= length + 1e-6)
        {
            PolarPoint(P, PlaneDirectionAngle(P, Q), r, out);
            out.z = P.z + (Q.z - P.z) * (length > 0 ? r / length : 0);
            return 1;
        }
        r -= length;
    }
    return 0;
}

double LocatePointOnVertexList(const ScVertex* list, const ScXYZ& X, ScXYZ& start, ScXYZ& end, double& bulge)
{
    start = end = {-kScNoValue, -kScNoValue, -kScNoValue};
    bulge = -kScNoValue;
    if (!list)
        return 0.0;
    start = list->Position();
    if (list->next)
        end = list->next->Position();
    bulge = list->bulge;
    if (SegmentEndsWithinTolerance(X, &start, 1e-6))
        return 0.0;
    double s = 0;
    for (const ScVertex* v = list; v->next; v = v->next)
    {
        const ScXYZ P = v->Position(), Q = v->next->Position();
        start = P;
        end = Q;
        bulge = v->bulge;
        if (v->bulge != 0.0)
        {
            const Arc arc = ArcOf(v);
            if (AngleInArcSector(arc.centre, X, arc.start, arc.end, kScNoValue, true) &&
                std::fabs(Distance2DPoints(X, arc.centre) - arc.radius) < 0.1)
            {
                const double a = PlaneDirectionAngle(arc.centre, X);
                double travelled = v->bulge > 0 ? a - arc.start : arc.end - a;
                if (travelled < 0)
                    travelled += kTwoPi;
                return s + arc.radius * travelled;
            }
            s += arc.radius * arc.Sweep();
            if (SquaredDistance2D(X, Q) < 1e-12)
                return s;
            continue;
        }
        const double length = Distance2DPoints(P, Q);
        if (SegmentEndsWithinTolerance(X, &Q, 1e-6))
            return s + length;
        const double px = Distance2DPoints(P, X);
        if (px <= length)
        {
            const double pq = PlaneDirectionAngle(P, Q);
            const bool along = std::fabs(pq - PlaneDirectionAngle(P, X)) < 1e-6;
            const bool back =
                Distance2DPoints(X, Q) - length < 1e-6 && std::fabs(PlaneDirectionAngle(X, Q) - pq) < 1e-6;
            if (along || back)
                return s + px;
        }
        s += length;
    }
    return s;
}

double DistanceAlongVertexList(const ScVertex* list, const ScXYZ& X)
{
    ScXYZ start, end;
    double bulge = 0;
    return LocatePointOnVertexList(list, X, start, end, bulge);
}

double ElevationOnVertexList(const ScVertex* list, const ScXYZ& X)
{
    ScXYZ S, E;
    double bulge = 0;
    LocatePointOnVertexList(list, X, S, E, bulge);
    const double d = Distance2DPoints(S, X);
    if (!(d > 1e-6))
        return S.z;
    const double chord = Distance2DPoints(S, E);
    return chord > 0 ? S.z + (E.z - S.z) * d / chord : S.z;
}

ScVertex* SplitVertexListAtPoint(ScVertex* list, const ScXYZ& X, int withZ, double tol)
{
    ScXYZ C = X;
    if (withZ != 1)
        C.z = 0;
    for (ScVertex* P = list; P && P->next; P = P->next)
    {
        ScVertex* Q = P->next;
        const ScXYZ q = Q->Position();
        if (Q->next && SegmentEndsWithinTolerance(X, &q, tol))
        {
            ScVertex* second = NewVertexFromPoint(Q->x, Q->y, Q->z);
            if (!second)
                return nullptr;
            second->bulge = Q->bulge;
            second->next = Q->next;
            Q->next = nullptr;
            Q->bulge = 0.0;
            return second;
        }
        bool cut = false;
        Arc arc;
        if (P->bulge != 0.0)
        {
            arc = ArcOf(P);
            cut = arc.radius > 0 && AngleInArcSector(arc.centre, X, arc.start, arc.end, kScNoValue, true) &&
                  std::fabs(arc.radius - Distance2DPoints(arc.centre, X)) < tol;
        }
        else
        {
            const ScXYZ p = P->Position();
            const double length = Distance2DPoints(p, q);
            if (length > 0 && Distance2DPoints(p, X) <= length)
            {
                const double t = ((X.x - p.x) * (q.x - p.x) + (X.y - p.y) * (q.y - p.y)) / (length * length);
                const ScXYZ F{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0};
                cut = SquaredDistance2D(X, F) < tol && X.x >= std::min(p.x, q.x) - tol &&
                      X.x <= std::max(p.x, q.x) + tol && X.y >= std::min(p.y, q.y) - tol &&
                      X.y <= std::max(p.y, q.y) + tol;
            }
        }
        if (!cut)
            continue;
        ScVertex* firstEnd = NewVertexFromPoint(C.x, C.y, C.z);
        ScVertex* second = NewVertexFromPoint(C.x, C.y, C.z);
        if (!firstEnd || !second)
        {
            FreeVertex(firstEnd);
            FreeVertex(second);
            return nullptr;
        }
        const double bulge = P->bulge;
        P->next = firstEnd;
        second->next = Q;
        if (bulge > 0)
        {
            P->bulge = -ArcBulgeFromCenter(P->Position(), C, arc.centre);
            second->bulge = -ArcBulgeFromCenter(C, Q->Position(), arc.centre);
        }
        else if (bulge < 0)
        {
            P->bulge = ArcBulgeFromCenter(C, P->Position(), arc.centre);
            second->bulge = ArcBulgeFromCenter(Q->Position(), C, arc.centre);
        }
        return second;
    }
    return nullptr;
}

int TruncateVertexListAtPoint(ScVertex* list, const ScXYZ& X, int withZ, double tol)
{
    ScVertex* second = SplitVertexListAtPoint(list, X, withZ, tol);
    if (!second)
        return 0;
    FreeTinNodeList(second);
    return 1;
}

} // namespace zyvant::surface
