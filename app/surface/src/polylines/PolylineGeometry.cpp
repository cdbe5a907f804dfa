// Point in ring, nearest point on a polyline with arcs, simplification and
// replacement of arcs by chords.
#include "surface/ScVertex.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

bool PointStrictlyInsideSegment(const ScXYZ& A, const ScXYZ& B, const ScXYZ& P, double tol)
{
    if (SegmentEndsWithinTolerance(P, &A, tol) || SegmentEndsWithinTolerance(P, &B, tol))
        return false;
    const double ap = Distance2DPoints(A, P), bp = Distance2DPoints(B, P);
    if (ap < tol || bp < tol)
        return false;
    return std::fabs((Distance2DPoints(A, B) - ap) - bp) < tol / 2;
}

int PointInVertexPolygon(const ScXYZ& P, const ScVertex* ring)
{
    if (!ring)
        return 0;
    const ScVertex* last = ring;
    while (last->next)
        last = last->next;
    int inside = 0;
    const ScVertex* previous = last;
    for (const ScVertex* v = ring; v; previous = v, v = v->next)
    {
        const ScXYZ U = v->y > previous->y ? v->Position() : previous->Position();
        const ScXYZ W = v->y > previous->y ? previous->Position() : v->Position();
        if (SegmentEndsWithinTolerance(P, &U, 1e-6) || SegmentEndsWithinTolerance(P, &W, 1e-6))
            return 0;
        if (std::fabs(U.y - W.y) < 1e-6 && std::fabs(P.y - W.y) < 1e-6 && P.x >= std::fmin(U.x, W.x) &&
            P.x <= std::fmax(U.x, W.x))
            return 0;
        if (P.y < U.y && P.y >= W.y)
        {
            const double dx = W.x - U.x, dy = W.y - U.y;
            const double len2 = dx * dx + dy * dy;
            if (len2 > 0)
            {
                const double t = ((P.x - U.x) * dx + (P.y - U.y) * dy) / len2;
                const ScXYZ F{U.x + t * dx, U.y + t * dy, 0};
                if (SegmentEndsWithinTolerance(P, &F, 1e-6) && PointStrictlyInsideSegment(U, W, F, 1e-6))
                    return 0;
            }
            const double xi = (U.x - W.x) * (P.y - W.y) / (U.y - W.y) + W.x;
            if (xi < P.x)
                inside = !inside;
        }
    }
    return inside;
}

double ClosestPointOnVertexList(const ScXYZ& P, const ScVertex* head, ScXYZ& out)
{
    out.z = 0;
    if (!head)
        return kScNoValue;
    double best = kScNoValue * kScNoValue;
    auto offer = [&](const ScXYZ& c, double d2)
    {
        if (d2 < best)
        {
            best = d2;
            out.x = c.x;
            out.y = c.y;
        }
    };
    const ScVertex* v = head;
    for (; v->next; v = v->next)
    {
        const ScXYZ V = v->Position(), N = v->next->Position();
        if (v->bulge == 0.0)
        {
            const double dx = N.x - V.x, dy = N.y - V.y;
            const double len2 = dx * dx + dy * dy;
            if (len2 < 1e-12)
                continue;
            const double t = ((P.x - V.x) * dx + (P.y - V.y) * dy) / len2;
            const ScXYZ F{V.x + t * dx, V.y + t * dy, 0};
            const double f2 = SquaredDistance2D(F, P);
            if (f2 < best && t > -1e-6 && t < 1.000001)
                offer(F, f2);
            else
                offer(V, SquaredDistance2D(V, P));
            continue;
        }
        ScXYZ C;
        double start = 0, end = 0, R = 0;
        int turn = 0;
        ArcFromBulge(V, N, v->bulge, C, start, end, R, turn);
        if (R > 0)
        {
            const double r = Distance2DPoints(P, C);
            if (AngleInArcSector(C, P, start, end, kScNoValue, true))
            {
                if (r <= R && !(r > 1e-12))
                {
                    offer(V, (R - r) * (R - r));
                }
                else
                {
                    const ScXYZ onArc{C.x + (P.x - C.x) * R / r, C.y + (P.y - C.y) * R / r, 0};
                    offer(onArc, (r - R) * (r - R));
                }
            }
            else if (!(r > 1e-12))
            {
                offer(V, R * R);
            }
        }
        offer(V, SquaredDistance2D(V, P));
        offer(N, SquaredDistance2D(N, P));
    }
    offer(v->Position(), SquaredDistance2D(v->Position(), P));
    return best;
}

ScVertex* SimplifyVertexList(ScVertex* head, double tol, int mode)
{
    if (!head || !head->next)
        return head;
    for (bool removed = true; removed;)
    {
        removed = false;
        ScVertex* R = head;
        while (R && R->next && R->next->next)
        {
            ScVertex* Q = R->next;
            ScVertex* N = Q->next;
            ScXYZ v = Vec3Sub(Q->Position(), R->Position());
            const ScXYZ d = Vec3Sub(N->Position(), R->Position());
            const double dd = Vec3Dot(d, d);
            if (dd != 0.0)
                v = Vec3Sub(v, Vec3Scale(Vec3Dot(v, d) / dd, d));
            bool unlinked = false;
            if (Vec3Dot(v, v) < tol * tol && (mode == 1 || Q->flag == 0))
            {
                if (Q->bulge == 0.0 && R->bulge == 0.0)
                {
                    R->next = N;
                    FreeVertex(Q);
                    unlinked = true;
                }
                else if (Distance3DPoints(R->Position(), Q->Position()) < 1e-6)
                {
                    R->next = N;
                    R->bulge = Q->bulge;
                    FreeVertex(Q);
                    unlinked = true;
                }
            }
            if (unlinked)
            {
                removed = true;
                R = N;
            }
            else
            {
                R = Q;
            }
        }
    }
    return head;
}

void DensifyVertexListArcs(ScVertex* head, int piecesPerCircle)
{
    constexpr double kTwoPi = 6.283185307179586;
    ScVertex* v = head;
    while (v && v->next)
    {
        ScVertex* N = v->next;
        if (v->bulge != 0.0)
        {
            ScXYZ C;
            double a = 0, b = 0, R = 0;
            int s = 0;
            ArcFromBulge(v->Position(), N->Position(), v->bulge, C, a, b, R, s);
            v->bulge = 0.0;
            if (R > 0)
            {
                if (b < a)
                    b += kTwoPi;
                const double sweep = b - a;
                const int n = std::max(
                    1, static_cast<int>(std::floor(piecesPerCircle * sweep * 0.15915494309189535)) + 1);
                const double step = sweep / n;
                ScVertex* at = v;
                for (int i = 1; i < n; ++i)
                {
                    const double angle = s == -1 ? a + i * step : b - i * step;
                    ScXYZ p;
                    PolarPoint(C, angle, R, p);
                    ScVertex* made = NewVertexFromPoint(p.x, p.y, v->z + (N->z - v->z) * i / n);
                    if (!made)
                        break; // the list stays valid with fewer chords
                    made->next = N;
                    at->next = made;
                    at = made;
                }
            }
        }
        v = N;
    }
    if (ScVertex* last = LastVertex(head))
        last->bulge = 0.0;
}

} // namespace zyvant::surface
