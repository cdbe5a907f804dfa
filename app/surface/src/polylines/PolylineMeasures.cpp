// Arc approximation, length, extent, area, turning sense and an inclusive
// point-in-ring test of polylines with arcs.
#include "surface/ScVertex.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

namespace
{

constexpr double kTwoPi = 6.283185307179586;

bool HasArc(const ScVertex* list)
{
    for (; list; list = list->next)
        if (list->bulge != 0.0)
            return true;
    return false;
}

// A copy with its arcs replaced by chords at the tolerance.
ScVertex* StraightCopy(const ScVertex* list, double tol)
{
    ScVertex* copy = CopyVertexList(list, 1);
    if (!ApproximateVertexListArcs(copy, tol))
        for (ScVertex* v = copy; v; v = v->next)
            v->bulge = 0.0;
    return copy;
}

} // namespace

int ApproximateVertexListArcs(ScVertex* list, double tol)
{
    if (!list || !HasArc(list))
        return 0;
    ScVertex* V = list;
    while (V && V->next)
    {
        ScVertex* N = V->next;
        if (V->bulge == 0.0)
        {
            V = N;
            continue;
        }
        if (Distance2DPoints(V->Position(), N->Position()) < 1e-6)
        {
            V->next = N->next;
            V->bulge = 0.0;
            FreeVertex(N);
            continue;
        }
        const double bulge = V->bulge;
        ScXYZ C;
        double start = 0, end = 0, R = 0;
        int turn = 0;
        ArcFromBulge(V->Position(), N->Position(), bulge, C, start, end, R, turn);
        V->bulge = 0.0;
        if (R > 0)
        {
            if (end < start)
                end += kTwoPi;
            const double arcLength = R * (end - start);
            const double step = std::max({10 * tol, R / 1000, 1e-6});
            ScVertex* at = V;
            int made = 0;
            for (double s = R / 1000; s < arcLength && made < 10000; s += step, ++made)
            {
                const double angle = bulge > 0 ? start + s / R : end - s / R;
                ScXYZ p;
                PolarPoint(C, angle, R, p);
                ScVertex* v = NewVertexFromPoint(p.x, p.y, V->z + (N->z - V->z) * s / arcLength);
                if (!v)
                    break;
                v->flag = V->flag;
                v->next = N;
                at->next = v;
                at = v;
            }
            // Thin the stretch V..N on its own.
            ScVertex* after = N->next;
            N->next = nullptr;
            SimplifyVertexList(V, tol, 1);
            N->next = after;
            ScVertex* beforeLast = V;
            ScVertex* last = nullptr;
            for (ScVertex* v = V->next; v != N; v = v->next)
            {
                if (last)
                    beforeLast = last;
                last = v;
            }
            if (last && Distance2DPoints(last->Position(), N->Position()) <
                            Distance2DPoints(last->Position(), beforeLast->Position()) / 2)
            {
                beforeLast->next = N;
                FreeVertex(last);
            }
        }
        V = N;
    }
    if (ScVertex* last = LastVertex(list))
        last->bulge = 0.0;
    return 1;
}

double VertexListLength(const ScVertex* list, int closed)
{
    if (!list)
        return 0.0;
    double length = 0;
    const ScVertex* v = list;
    for (; v->next; v = v->next)
    {
        if (v->bulge == 0.0)
        {
            length += Distance2DPoints(v->Position(), v->next->Position());
            continue;
        }
        ScXYZ C;
        double start = 0, end = 0, R = 0;
        int turn = 0;
        ArcFromBulge(v->Position(), v->next->Position(), v->bulge, C, start, end, R, turn);
        double sweep = end - start;
        if (sweep < 0)
            sweep += kTwoPi;
        length += R * sweep;
    }
    if (closed == 1)
        length += Distance2DPoints(list->Position(), v->Position());
    return length;
}

void VertexListExtent(const ScVertex* list, ScXYZ& min, ScXYZ& max)
{
    min = {kScNoValue, kScNoValue, kScNoValue};
    max = {-kScNoValue, -kScNoValue, -kScNoValue};
    bool first = true;
    auto widen = [&](double x, double y, double z, bool withZ)
    {
        if (first)
        {
            min = max = {x, y, z};
            first = false;
            return;
        }
        if (x < min.x)
            min.x = x;
        else if (x > max.x)
            max.x = x;
        if (y < min.y)
            min.y = y;
        else if (y > max.y)
            max.y = y;
        if (withZ)
        {
            if (z < min.z)
                min.z = z;
            else if (z > max.z)
                max.z = z;
        }
    };
    for (const ScVertex* v = list; v; v = v->next)
    {
        widen(v->x, v->y, v->z, true);
        if (v->bulge != 0.0 && v->next)
        {
            ScXYZ C;
            double start = 0, end = 0, R = 0;
            int turn = 0;
            ArcFromBulge(v->Position(), v->next->Position(), v->bulge, C, start, end, R, turn);
            widen(C.x - R, C.y - R, 0, false);
            widen(C.x + R, C.y + R, 0, false);
        }
    }
}

double VertexListArea(const ScVertex* list)
{
    if (!list)
        return 0.0;
    if (HasArc(list))
    {
        ScVertex* copy = StraightCopy(list, 0.0001);
        const double area = VertexListArea(copy);
        FreeTinNodeList(copy);
        return area;
    }
    const ScVertex* F = list;
    const ScVertex* last = list;
    while (last->next)
        last = last->next;
    double sum = 0;
    const ScVertex* P = last;
    for (const ScVertex* Q = list; Q; P = Q, Q = Q->next)
    {
        if (P->x == Q->x && P->y == Q->y)
            continue;
        sum += (P->x - F->x) * (Q->y - F->y) - (P->y - F->y) * (Q->x - F->x);
    }
    return std::fabs(sum) / 2;
}

int VertexListOrientation(const ScVertex* list, int retry)
{
    if (!list || !list->next)
        return 0;
    if (HasArc(list))
    {
        ScVertex* copy = StraightCopy(list, 0.05);
        const int result = VertexListOrientation(copy, retry);
        FreeTinNodeList(copy);
        return result;
    }
    ScVertex* head = const_cast<ScVertex*>(list);
    ScVertex* L = head;
    for (ScVertex* v = head; v; v = v->next)
        if (v->y < L->y)
            L = v;
    // B: the vertex before L (before the closing vertex when L is the first).
    ScVertex* B = nullptr;
    const ScXYZ lp = L->Position();
    for (ScVertex *before = head, *v = head->next; v; before = v, v = v->next)
        if (SegmentEndsWithinTolerance(v->Position(), &lp, 1e-6))
        {
            B = before;
            break;
        }
    if (!B)
        B = LastVertex(head); // an open ring closes implicitly
    // A: the next vertex around the ring that is not at L.
    ScVertex* first = NextRingVertex(L, head);
    if (!first)
        return 0;
    ScVertex* A = first;
    while (SquaredDistance2D(A->Position(), lp) <= 1e-12)
    {
        A = NextRingVertex(A, head);
        if (!A || A == first)
        {
            A = first;
            break;
        }
    }
    if (std::fabs(A->x - B->x) >= 1e-6 || retry)
        return PlaneDirectionAngle(lp, A->Position()) > PlaneDirectionAngle(lp, B->Position()) ? 1 : -1;
    ScVertex* flat = CopyVertexList(list, 1);
    SetVertexListElevation(flat, 0);
    MergeCloseVertices(flat, 1e-6, 1e-6);
    const int result = VertexListOrientation(flat, 1);
    FreeTinNodeList(flat);
    return result;
}

int PointInVertexRingInclusive(const ScXYZ& point, const ScVertex* list, int onEdge)
{
    if (!list)
        return 0;
    if (HasArc(list))
    {
        ScVertex* copy = StraightCopy(list, 0.0001);
        const int result = PointInVertexRingInclusive(point, copy, onEdge);
        FreeTinNodeList(copy);
        return result;
    }
    const ScVertex* last = list;
    while (last->next)
        last = last->next;
    int result = 0;
    const ScVertex* P = last;
    for (const ScVertex* Q = list; Q; P = Q, Q = Q->next)
    {
        const ScXYZ q = Q->Position();
        if (SegmentEndsWithinTolerance(point, &q, 1e-6))
            return 1;
        const ScXYZ U = Q->y > P->y ? Q->Position() : P->Position();
        const ScXYZ D = Q->y > P->y ? P->Position() : Q->Position();
        if (std::fabs(U.y - D.y) < 1e-6)
        {
            if (std::fabs(point.y - D.y) < 1e-6 && point.x >= std::min(U.x, D.x) &&
                point.x <= std::max(U.x, D.x))
                return 1;
        }
        if (point.y < U.y && point.y >= D.y)
        {
            if (onEdge)
            {
                ScXYZ foot;
                if (FootOnSegment(D, U, point, foot, 2) && SegmentEndsWithinTolerance(point, &foot, 1e-6))
                    return 1;
            }
            if (D.x + (point.y - D.y) * (U.x - D.x) / (U.y - D.y) < point.x)
                result = !result;
        }
    }
    return result;
}

} // namespace zyvant::surface
