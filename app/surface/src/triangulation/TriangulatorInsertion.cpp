// Triangulator: inserting a point and keeping the mesh Delaunay by edge swaps.
#include "surface/SurfaceSupport.h"
#include "surface/Triangulator.h"

#include <cfloat>
#include <cmath>

namespace zyvant::surface
{

namespace
{

// In-circle determinant of d against the counter-clockwise triangle a, b, c
// (> 0: d inside the circumcircle), with the bound on its rounding error
// (Shewchuk's first-stage bound), so that only a sign larger than the bound is
// trusted.
double InCircle(const TriangulatorPoint* a, const TriangulatorPoint* b, const TriangulatorPoint* c,
                const TriangulatorPoint* d, double* errorBound)
{
    const double adx = a->x - d->x, ady = a->y - d->y;
    const double bdx = b->x - d->x, bdy = b->y - d->y;
    const double cdx = c->x - d->x, cdy = c->y - d->y;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double eps = DBL_EPSILON / 2;
    *errorBound = (10.0 + 96.0 * eps) * eps * permanent;
    return det;
}

double Cosine(const TriangulatorPoint* p, const TriangulatorPoint* q, const TriangulatorPoint* r)
{
    const double ux = q->x - p->x, uy = q->y - p->y;
    const double vx = r->x - p->x, vy = r->y - p->y;
    const double len = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    if (len == 0.0)
        return 1.0;
    return (ux * vx + uy * vy) / len;
}

double Squared(const TriangulatorPoint* p, const TriangulatorPoint* q)
{
    const double dx = p->x - q->x, dy = p->y - q->y;
    return dx * dx + dy * dy;
}

} // namespace

int Triangulator::InsertPoint(TriangulatorPoint* p)
{
    TriangulatorTriangle* t = p->triangle;
    if (!t)
    {
        SurfaceLogMessage(L"\nInternal Error: Point insertion ERROR");
        return 0;
    }
    PrepareTriangleTest(1, t);
    if (!IsPointInPreparedTriangle(1, p))
    {
        TriangulatorTriangle* found = FindContainingTriangle(p);
        if (found)
        {
            // The point moves from its stale triangle's pending list to this one's.
            for (PendingPointNode** n = &t->pending; *n; n = &(*n)->next)
                if ((*n)->point == p)
                {
                    PendingPointNode* node = *n;
                    *n = node->next;
                    node->next = found->pending;
                    found->pending = node;
                    break;
                }
            t = found;
            p->triangle = t;
        }
        PrepareTriangleTest(1, t);
        if (!IsPointInPreparedTriangle(1, p))
        {
            SurfaceLogMessage(L"\nInternal Error: Unable to fix insertion ERROR");
            return 0;
        }
    }

    TriangulatorPoint* A = t->corner[0];
    TriangulatorPoint* B = t->corner[1];
    TriangulatorPoint* C = t->corner[2];
    TriangulatorTriangle* nAB = t->neighbour[0];
    TriangulatorTriangle* nBC = t->neighbour[1];
    TriangulatorTriangle* nCA = t->neighbour[2];
    TriangulatorTriangle* r = NewTriangle();
    TriangulatorTriangle* s = NewTriangle();
    SetTriangle(r, p, A, B, t, nAB, s);
    SetTriangle(s, p, B, C, r, nBC, t);
    SetTriangle(t, p, C, A, s, nCA, r);
    Relink(nAB, t, r);
    Relink(nBC, t, s);
    A->triangle = r;
    B->triangle = s;
    C->triangle = t;
    PushTriangle(s);
    PushTriangle(r);

    PendingPointNode* pending = t->pending;
    t->pending = nullptr;
    if (pending)
    {
        PrepareTriangleTest(1, r);
        PrepareTriangleTest(2, s);
        while (pending)
        {
            PendingPointNode* node = pending;
            pending = pending->next;
            if (node->point == p)
                continue;
            TriangulatorTriangle* owner = t;
            if (IsPointInPreparedTriangle(1, node->point))
                owner = r;
            else if (IsPointInPreparedTriangle(2, node->point))
                owner = s;
            node->next = owner->pending;
            owner->pending = node;
            node->point->triangle = owner;
        }
    }
    p->triangle = r;

    for (TriangulatorTriangle* piece : {r, s, t})
    {
        swapCounter_ = 0;
        if (piece->neighbour[1])
            LegalizeEdge(piece->corner[1], piece->corner[2], piece->neighbour[1], p, piece);
    }
    return 1;
}

// t = (x, p, q) with far across p-q; the edge p-q becomes x-e: t = (x, p, e)
// and far = (x, e, q).
void Triangulator::SwapOpposite(TriangulatorTriangle* t, TriangulatorTriangle* far)
{
    TriangulatorPoint* x = t->corner[0];
    TriangulatorPoint* p = t->corner[1];
    TriangulatorPoint* q = t->corner[2];
    TriangulatorPoint* e = OppositeCorner(far, p, q);
    TriangulatorTriangle* g1 = NeighbourAcross(far, p, e);
    TriangulatorTriangle* g2 = NeighbourAcross(far, e, q);
    TriangulatorTriangle* tAB = t->neighbour[0];
    TriangulatorTriangle* tCA = t->neighbour[2];
    SetTriangle(t, x, p, e, tAB, g1, far);
    SetTriangle(far, x, e, q, t, g2, tCA);
    Relink(g1, far, t);
    Relink(tCA, t, far);
    q->triangle = far;
    p->triangle = t;
    Redistribute(t, far);
}

void Triangulator::LegalizeEdge(TriangulatorPoint* p, TriangulatorPoint* q, TriangulatorTriangle* far,
                                TriangulatorPoint* x, TriangulatorTriangle* t)
{
    for (;;)
    {
        if (++swapCounter_ > 247)
        {
            // The chain stops here; the sweep at the end of the run mends what
            // it leaves.
            swapLimitHit_ = true;
            SurfaceLogMessage(L"\nSwap test maxed out.");
            return;
        }
        if (AreBarrierLinked(p, q))
            return;
        TriangulatorPoint* e = OppositeCorner(far, p, q);
        if (!SwapTest(p, e, q, x, far))
            return;
        SwapOpposite(t, far);
        if (t->neighbour[1])
            LegalizeEdge(p, e, t->neighbour[1], x, t);
        TriangulatorTriangle* g2 = far->neighbour[1];
        if (!g2)
            return;
        t = far;
        far = g2;
        p = e;
    }
}

int Triangulator::SwapTest(const TriangulatorPoint* a, const TriangulatorPoint* b, const TriangulatorPoint* c,
                           const TriangulatorPoint* d, const TriangulatorTriangle* far)
{
    if (!a || !b || !c || !d)
    {
        SurfaceLogMessage(L"Internal Error: not NULL assertion failed.");
        return 0;
    }
    if (a == b || a == c || a == d)
    {
        SurfaceLogMessage(L"\nInternal Error: identical points in swap test.");
        return 0;
    }
    if (b == c || b == d || c == d)
    {
        SurfaceLogMessage(L"\nInternal Error: identical points in swap test2.");
        return 0;
    }
    double bound = 0.0;
    const double det = InCircle(a, b, c, d, &bound);
    const bool diagonalsCross = SegmentsCross(a, c, b, d);
    if (std::fabs(det) > bound)
        return det > 0.0 && diagonalsCross ? 1 : 0;
    return diagonalsCross ? ShapeSwapTest(a, b, c, d, far) : 0;
}

int Triangulator::ShapeSwapTest(const TriangulatorPoint* a, const TriangulatorPoint* b,
                                const TriangulatorPoint* c, const TriangulatorPoint* d,
                                const TriangulatorTriangle* far)
{
    constexpr double limit = 0.99899995;
    if (!SegmentsCross(a, c, b, d))
        return 0;
    if (Cosine(c, a, b) > limit || Cosine(c, a, d) > limit)
        return 1;
    if (Cosine(b, c, d) > limit || Cosine(b, a, d) > limit)
        return 0;
    const double gain = Squared(a, c) - Squared(b, d);
    if (gain > 0.0)
        return 1;
    const TriangulatorPoint* f = far ? OppositeCorner(NeighbourAcross(far, b, c), b, c) : nullptr;
    const TriangulatorPoint* g = far ? OppositeCorner(NeighbourAcross(far, a, b), a, b) : nullptr;
    if (f && !(SegmentsCross(c, b, d, f) && !AreBarrierLinked(c, b)))
        f = nullptr;
    if (g && !(SegmentsCross(a, b, d, g) && !AreBarrierLinked(a, b)))
        g = nullptr;
    const double gainF = f ? Squared(b, c) - Squared(d, f) : 0.0;
    const double gainG = g ? Squared(b, a) - Squared(d, g) : 0.0;
    return gain + std::fmax(gainF, gainG) > 0.0 ? 1 : 0;
}

bool Triangulator::DecidedNonDelaunay(const TriangulatorTriangle* t, int edge) const
{
    const TriangulatorTriangle* far = t->neighbour[edge];
    if (!far)
        return false;
    const TriangulatorPoint* p = t->corner[edge];
    const TriangulatorPoint* q = t->corner[(edge + 1) % 3];
    const TriangulatorPoint* x = t->corner[(edge + 2) % 3];
    if (AreBarrierLinked(p, q))
        return false;
    const TriangulatorPoint* e = OppositeCorner(far, p, q);
    if (!e)
        return false;
    double bound = 0.0;
    const double det = InCircle(p, e, q, x, &bound);
    return det > bound;
}

// A swap chain that hit its limit may leave edges around its point that fail
// the in-circle test. Lawson's flip algorithm mends them: swap every such
// edge, then re-examine the edges of the two triangles it changed.
// With pointsOnly, edges next to a rectangle corner are left alone: the
// convex hull's edges must not give way to the rectangle again.
void Triangulator::SweepNonDelaunayEdges(bool pointsOnly)
{
    auto touchesFrame = [this](const TriangulatorTriangle* t)
    { return IsFrameCorner(t->corner[0]) || IsFrameCorner(t->corner[1]) || IsFrameCorner(t->corner[2]); };
    std::deque<TriangulatorTriangle*> work;
    for (TriangulatorTriangle* t = triangles_; t; t = t->next)
        if (!pointsOnly || !touchesFrame(t))
            work.push_back(t);
    long budget = 20 * static_cast<long>(triangleStore_.size()) + 1000;
    while (!work.empty() && budget > 0)
    {
        TriangulatorTriangle* t = work.front();
        work.pop_front();
        for (int i = 0; i < 3; ++i)
        {
            if (!DecidedNonDelaunay(t, i))
                continue;
            TriangulatorTriangle* far = t->neighbour[i];
            if (pointsOnly && touchesFrame(far))
                continue;
            const TriangulatorPoint* p = t->corner[i];
            const TriangulatorPoint* q = t->corner[(i + 1) % 3];
            const TriangulatorPoint* e = OppositeCorner(far, p, q);
            if (!SegmentsCross(p, q, t->corner[(i + 2) % 3], e))
                continue; // not a convex quadrilateral: no swap possible
            Rotate(t, (i + 2) % 3);
            SwapOpposite(t, far);
            --budget;
            work.push_back(t);
            work.push_back(far);
            break;
        }
    }
    nonDelaunayCount = 0;
    for (TriangulatorTriangle* t = triangles_; t; t = t->next)
        for (int i = 0; i < 3; ++i)
            if (DecidedNonDelaunay(t, i) && t < t->neighbour[i] &&
                (!pointsOnly || (!touchesFrame(t) && !touchesFrame(t->neighbour[i]))))
                ++nonDelaunayCount;
    if (nonDelaunayCount > 0)
        SurfaceLogMessage(L"Warning: %d edges fail the Delaunay test\n", nonDelaunayCount);
}

} // namespace zyvant::surface
