#include "core/util/GeometryPrimitives.h"
#include "platform/DebugOutput.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{

ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}

// X on A-B, farther than tol from both ends.
bool StrictlyInside(const ScXYZ& A, const ScXYZ& B, const ScXYZ& X, double tol)
{
    if (SquaredDistance2D(A, X) <= tol * tol || SquaredDistance2D(B, X) <= tol * tol)
        return false;
    const double dx = B.x - A.x, dy = B.y - A.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0)
        return false;
    const double t = ((X.x - A.x) * dx + (X.y - A.y) * dy) / length2;
    return t > 0 && t < 1;
}

} // namespace

double ScTIN::DistanceToLine(int32_t p, int32_t q, int32_t r, ScXYZ* footOut) const
{
    const ScPoint* P = Point(p);
    const ScPoint* Q = Point(q);
    const ScPoint* R = Point(r);
    if (!P || !Q || !R)
        return kNoValue;
    const double dx = P->x - Q->x, dy = P->y - Q->y;
    const double fx = R->x - Q->x, fy = R->y - Q->y, fz = R->z - Q->z;
    double t = dx * fx + dy * fy;
    if (std::fabs(t) > 1e-12)
        t /= fx * fx + fy * fy;
    const ScXYZ foot{Q->x + t * fx, Q->y + t * fy, Q->z + t * fz};
    if (footOut)
        *footOut = foot;
    return SquaredDistance2D(At(P), foot);
}

int ScTIN::ChooseDiagonal(ScPoint* p, ScPoint* q, ScPoint* r, ScPoint* s)
{
    if (!p || !q || !r || !s || p == q || p == r || p == s || q == r || q == s || r == s)
        return 0;
    ScXYZ X, X2;
    if (IntersectSegmentsXY(At(p), At(r), At(q), At(s), X, X2, 1e-6) == 0)
        return 0;
    if (!StrictlyInside(At(p), At(r), X, tolerance))
        return 0;
    ScPoint* d = s;
    ScPoint* e = q;
    if (::TriangleSignedArea(p->x, p->y, r->x, r->y, q->x, q->y) <= 0)
    {
        d = q;
        e = s;
    }
    const double Dx = d->x - p->x, Dy = d->y - p->y;
    const double Rx = r->x - p->x, Ry = r->y - p->y;
    const double Ex = e->x - p->x, Ey = e->y - p->y;
    const double value = (Rx * Rx + Ry * Ry) * (Dx * Ey - Ex * Dy) +
                         (Ex * Ex + Ey * Ey) * (Rx * Dy - Dx * Ry) +
                         (Dx * Dx + Dy * Dy) * (Ex * Ry - Rx * Ey);
    return value > 1e-6 ? 1 : 0;
}

int ScTIN::FillPolygon(const std::vector<int32_t>& polygon)
{
    const int32_t before = unfilledParts;
    std::vector<int32_t> a, b;
    if (CutPolygon(polygon, a, b))
    {
        if (a.size() > 2)
            FillPolygon(a);
        if (b.size() > 2)
            FillPolygon(b);
    }
    return unfilledParts == before ? 1 : 0;
}

int ScTIN::CutPolygon(const std::vector<int32_t>& polygon, std::vector<int32_t>& firstPart,
                      std::vector<int32_t>& secondPart)
{
    const size_t n = polygon.size();
    auto queue = [&](int32_t edge)
    {
        if (edge > 0)
            swapQueue.Append(edge);
    };
    // Adds the triangle of three edges, remembering it; a refusal leaves a
    // part of the ring empty and is counted.
    auto triangle = [&](int32_t e1, int32_t e2, int32_t e3)
    {
        const int32_t t = e1 > 0 && e2 > 0 && e3 > 0 ? AddTriangle(e1, e2, e3, 1, 1) : 0;
        if (t > 0)
            RememberTriangle(t);
        else
            ++unfilledParts;
        return t;
    };
    if (n < 3)
        return 0;
    if (n == 3)
    {
        const int32_t e12 = FindEdge(polygon[0], polygon[1]);
        const int32_t e23 = FindEdge(polygon[1], polygon[2]);
        const int32_t e31 = FindEdge(polygon[2], polygon[0]);
        if (e12 && e23 && e31 && triangle(e31, e23, e12) > 0)
        {
            queue(e31);
            queue(e23);
            queue(e12);
        }
        else if (!(e12 && e23 && e31))
            ++unfilledParts;
        return 0;
    }
    if (n == 4)
    {
        ScPoint* P[4];
        for (int i = 0; i < 4; ++i)
            if (!(P[i] = Point(polygon[size_t(i)])))
            {
                ++unfilledParts;
                return 0;
            }
        const ScXYZ C[4] = {At(P[0]), At(P[1]), At(P[2]), At(P[3])};
        int k = -1;
        ScXYZ X, X2;
        if (IntersectSegmentsXY(C[0], C[2], C[1], C[3], X, X2, 1e-6) > 0)
        {
            for (int i = 0; i < 4 && k < 0; ++i)
                if (SegmentEndsWithinTolerance(X, &C[i], tolerance))
                    k = i;
            if (k < 0)
            {
                k = 0;
                if (!StrictlyInside(C[0], C[2], X, tolerance))
                    k = SquaredDistance2D(C[0], X) < SquaredDistance2D(C[2], X) ? 1 : 3;
                if (!StrictlyInside(C[1], C[3], X, tolerance))
                    k = SquaredDistance2D(C[1], X) < SquaredDistance2D(C[3], X) ? 2 : 4;
                if (k == 0)
                {
                    // Convex: an existing hard diagonal stays, else the
                    // empty-circle rule picks one.
                    const int32_t d13 = FindEdge(polygon[0], polygon[2]);
                    const int32_t d24 = FindEdge(polygon[1], polygon[3]);
                    const ScTinEdge* h13 = d13 ? Edge(d13) : nullptr;
                    const ScTinEdge* h24 = d24 ? Edge(d24) : nullptr;
                    bool use24;
                    bool existingHard = true;
                    if (h13 && h13->IsHard())
                        use24 = false;
                    else if (h24 && h24->IsHard())
                        use24 = true;
                    else
                    {
                        existingHard = false;
                        use24 = ChooseDiagonal(P[0], P[1], P[2], P[3]) == 1;
                    }
                    int32_t side[4];
                    for (int i = 0; i < 4; ++i)
                    {
                        side[i] = AddEdge(polygon[size_t(i)], polygon[size_t((i + 1) % 4)]);
                        queue(side[i]);
                    }
                    const int32_t diagonal =
                        use24 ? AddEdge(polygon[1], polygon[3]) : AddEdge(polygon[0], polygon[2]);
                    if (!existingHard)
                        queue(diagonal);
                    if (use24)
                    {
                        triangle(diagonal, side[3], side[0]);
                        triangle(diagonal, side[1], side[2]);
                    }
                    else
                    {
                        triangle(diagonal, side[0], side[1]);
                        triangle(diagonal, side[2], side[3]);
                    }
                    return 0;
                }
                k -= 1;
            }
        }
        else
        {
            // Concave: split at the corner inside the triangle of the others,
            // the one off the sides of the extent.
            double minX = C[0].x, maxX = C[0].x, minY = C[0].y, maxY = C[0].y;
            for (const ScXYZ& c : C)
            {
                minX = std::fmin(minX, c.x);
                maxX = std::fmax(maxX, c.x);
                minY = std::fmin(minY, c.y);
                maxY = std::fmax(maxY, c.y);
            }
            int inner1 = -1, inner2 = -1, hull1 = -1, hull2 = -1;
            for (double s = 1e-12;; s *= 2)
            {
                inner1 = inner2 = hull1 = hull2 = -1;
                for (int i = 0; i < 4; ++i)
                {
                    const ScXYZ& c = C[i];
                    const bool onSide = std::fabs(c.x - minX) <= s || std::fabs(c.x - maxX) <= s ||
                                        std::fabs(c.y - minY) <= s || std::fabs(c.y - maxY) <= s;
                    if (!onSide)
                        (inner1 < 0 ? inner1 : inner2) = i;
                    else if (hull1 < 0)
                        hull1 = i;
                    else if (hull2 < 0)
                        hull2 = i;
                }
                if (hull2 >= 0 || s >= 1e-6)
                    break;
            }
            if (inner1 < 0)
            {
                // The ring keeps a hole here: say so rather than leave it unnoticed.
                OutputDebugText(
                    L"Internal Error: Unable to detect an inner point of concave quadrilateral\n");
                ++unfilledParts;
                return 0;
            }
            k = inner1;
            if (inner2 >= 0 && hull2 >= 0)
            {
                const double d1 =
                    DistanceToLine(polygon[size_t(inner1)], polygon[size_t(hull1)], polygon[size_t(hull2)]);
                const double d2 =
                    DistanceToLine(polygon[size_t(inner2)], polygon[size_t(hull1)], polygon[size_t(hull2)]);
                k = d1 < d2 ? inner1 : inner2;
            }
        }
        // Split at corner k along the diagonal from it.
        const int32_t pk = polygon[size_t(k)], p1 = polygon[size_t((k + 1) % 4)],
                      p2 = polygon[size_t((k + 2) % 4)], p3 = polygon[size_t((k + 3) % 4)];
        const int32_t diagonal = AddEdge(p2, pk);
        const int32_t e01 = AddEdge(pk, p1), e12 = AddEdge(p1, p2), e23 = AddEdge(p2, p3),
                      e30 = AddEdge(p3, pk);
        for (const int32_t e : {diagonal, e01, e12, e23, e30})
            queue(e);
        triangle(diagonal, e01, e12);
        triangle(diagonal, e23, e30);
        return 0;
    }

    // Five or more: cut off the triangle of the closing side and the point
    // nearest its line.
    const int32_t first = polygon.front(), last = polygon.back();
    size_t apex = 0;
    double best = 0;
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const double d = DistanceToLine(polygon[i], last, first);
        if (apex == 0 || d < best)
        {
            apex = i;
            best = d;
        }
    }
    const int32_t a = polygon[apex];
    const int32_t closing = AddEdge(last, first), e1 = AddEdge(first, a), e2 = AddEdge(a, last);
    queue(closing);
    queue(e1);
    queue(e2);
    triangle(closing, e1, e2);
    firstPart.assign(polygon.begin(), polygon.begin() + long(apex) + 1);
    secondPart.assign(polygon.begin() + long(apex), polygon.end());
    return firstPart.size() >= 3 || secondPart.size() >= 3 ? 1 : 0;
}

} // namespace zyvant::surface
