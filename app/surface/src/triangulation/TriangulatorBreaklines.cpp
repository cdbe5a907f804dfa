// Triangulator: forcing breakline segments into the mesh.
#include "surface/SurfaceSupport.h"
#include "surface/Triangulator.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zyvant::surface
{

void Triangulator::FindPointsOnBreaklines()
{
    if (!quiet)
        SurfaceLogMessage(L"\nFinding points on breaklines ...");
    BreaklineSegment* tail = segments_;
    while (tail && tail->next)
        tail = tail->next;
    // The points sorted by y, each with its place in the point list: a
    // segment looks only at the points within its own y range and, of those
    // lying on it, takes the first in list order.
    struct Entry
    {
        double y;
        size_t order;
        TriangulatorPoint* point;
    };
    std::vector<Entry> byY;
    size_t order = 0;
    for (TriangulatorPoint* r = points_; r; r = r->next)
        byY.push_back({r->y, order++, r});
    std::sort(byY.begin(), byY.end(), [](const Entry& a, const Entry& b) { return a.y < b.y; });
    for (BreaklineSegment* seg = segments_; seg; seg = seg->next)
    {
        for (;;)
        {
            TriangulatorPoint* hi = seg->first;
            TriangulatorPoint* lo = seg->second;
            if (lo->y > hi->y)
            {
                hi = seg->second;
                lo = seg->first;
            }
            const bool vertical = hi->x == lo->x;
            const double m = vertical ? 0.0 : (hi->y - lo->y) / (hi->x - lo->x);
            const double c = hi->y - m * hi->x;
            const double xLo = hi->x < lo->x ? hi->x : lo->x;
            const double xHi = hi->x < lo->x ? lo->x : hi->x;
            TriangulatorPoint* on = nullptr;
            size_t onOrder = SIZE_MAX;
            auto it = std::lower_bound(byY.begin(), byY.end(), lo->y,
                                       [](const Entry& e, double y) { return e.y < y; });
            for (; it != byY.end() && !(it->y > hi->y); ++it)
            {
                TriangulatorPoint* r = it->point;
                if (r == hi || r == lo || it->order > onOrder)
                    continue;
                bool hit = false;
                if (vertical)
                    hit = r->x == hi->x;
                else
                {
                    const double v = r->y - m * r->x;
                    hit = v >= c - 1e-6 && v <= c + 1e-6 && r->x > xLo && r->x < xHi;
                }
                if (hit)
                {
                    on = r;
                    onOrder = it->order;
                }
            }
            if (!on)
                break;
            // (hi, r) goes to the end of the list, (r, lo) takes this
            // segment's place and is examined again at once.
            UnlinkBarrier(hi, lo);
            UnlinkBarrier(lo, hi);
            BreaklineSegment* upper = NewSegment(hi, on);
            tail->next = upper;
            tail = upper;
            LinkBarrierPoints(upper);
            seg->first = on;
            seg->second = lo;
            LinkBarrierPoints(seg);
        }
    }
}

int Triangulator::connect_barrier_points(BreaklineSegment* segment, TriangulatorTriangle* startTriangle,
                                         TriangulatorTriangle* endTriangle, int firstAttempt)
{
    TriangulatorPoint* e = segment->first;
    TriangulatorPoint* f = segment->second;
    TriangulatorTriangle* p = startTriangle;
    TriangulatorTriangle* q = endTriangle;
    if (!p || CornerIndex(p, e) < 0)
    {
        SurfaceLogMessage(L"\nInternal Error 11 connecting breakline segment.");
        return 1;
    }
    if (!q || CornerIndex(q, f) < 0)
    {
        SurfaceLogMessage(L"\nInternal Error 12 connecting breakline segment.");
        return 1;
    }
    if (CornerIndex(p, f) >= 0 || CornerIndex(q, e) >= 0)
        return 1;

    // The triangle around `from` whose opposite edge the segment crosses;
    // nullptr with *exists set when the edge is already there.
    auto leaving = [this](TriangulatorPoint* from, TriangulatorPoint* to, TriangulatorTriangle* start,
                          const wchar_t* loopText, const wchar_t* missText,
                          bool* exists) -> TriangulatorTriangle*
    {
        TriangulatorTriangle* tri = start;
        for (int steps = 0;; ++steps)
        {
            if (steps > 100)
            {
                SurfaceLogMessage(loopText);
                return nullptr;
            }
            const int i = CornerIndex(tri, from);
            if (i < 0)
            {
                SurfaceLogMessage(missText);
                return nullptr;
            }
            if (CornerIndex(tri, to) >= 0)
            {
                *exists = true;
                return nullptr;
            }
            TriangulatorPoint* h = tri->corner[(i + 1) % 3];
            TriangulatorPoint* l = tri->corner[(i + 2) % 3];
            if (SegmentsCross(from, to, h, l))
                return tri;
            TriangulatorTriangle* nextTri = tri->neighbour[i];
            if (!nextTri || nextTri == start)
            {
                SurfaceLogMessage(missText);
                return nullptr;
            }
            tri = nextTri;
        }
    };
    bool exists = false;
    TriangulatorTriangle* w = leaving(e, f, p, L"\nInternal Error: error L1 in connect_barrier_points.",
                                      L"\nInternal Error: intersection error 1", &exists);
    if (!w)
        return 1;
    TriangulatorTriangle* v = leaving(f, e, q, L"\nInternal Error: error L2 in connect_barrier_points.",
                                      L"\nInternal Error: intersection error 2", &exists);
    if (!v)
        return 1;
    const int we = CornerIndex(w, e);
    if (we < 0)
    {
        SurfaceLogMessage(L"\nInternal Error 5 connecting breakline.");
        return 1;
    }
    Rotate(w, we);
    const int vf = CornerIndex(v, f);
    if (vf < 0)
    {
        SurfaceLogMessage(L"\nInternal Error 6 connecting breakline.");
        return 1;
    }
    Rotate(v, vf);

    for (int pass = 0;; ++pass)
    {
        if (pass >= 100)
        {
            SurfaceLogMessage(L"\nInternal Error: error L3 in connect_barrier_points");
            return 1;
        }
        // a. One crossed edge left: swap it for e-f.
        if (w->neighbour[1] == v)
        {
            TriangulatorPoint* wC = w->corner[2];
            TriangulatorPoint* vC = v->corner[2];
            TriangulatorTriangle* wAB = w->neighbour[0];
            TriangulatorTriangle* wCA = w->neighbour[2];
            TriangulatorTriangle* vAB = v->neighbour[0];
            TriangulatorTriangle* vCA = v->neighbour[2];
            SetTriangle(w, e, f, wC, v, vAB, wCA);
            SetTriangle(v, f, e, vC, w, wAB, vCA);
            Relink(vAB, v, w);
            Relink(wAB, w, v);
            wC->triangle = w;
            vC->triangle = v;
            Redistribute(w, v);
            return 1;
        }
        // b. From the e side.
        TriangulatorTriangle* E = w->neighbour[1];
        if (!E)
        {
            SurfaceLogMessage(L"\nInternal Error: 11 inserting breakline.");
            return 1;
        }
        {
            TriangulatorPoint* l = w->corner[1];
            TriangulatorPoint* h = w->corner[2];
            TriangulatorPoint* F = OppositeCorner(E, l, h);
            if (!F)
            {
                SurfaceLogMessage(L"\nInternal Error: 11 inserting breakline.");
                return 1;
            }
            if (SegmentsCross(e, F, h, l))
            {
                TriangulatorTriangle* wAB = w->neighbour[0];
                TriangulatorTriangle* wCA = w->neighbour[2];
                TriangulatorTriangle* eFH = NeighbourAcross(E, F, h);
                TriangulatorTriangle* eLF = NeighbourAcross(E, l, F);
                if (SegmentsCross(e, f, F, h))
                {
                    SetTriangle(w, e, F, h, E, eFH, wCA);
                    SetTriangle(E, F, e, l, w, wAB, eLF);
                    Relink(eFH, E, w);
                    Relink(wAB, w, E);
                    l->triangle = E;
                    h->triangle = w;
                }
                else
                {
                    SetTriangle(w, e, l, F, wAB, eLF, E);
                    SetTriangle(E, F, h, e, eFH, wCA, w);
                    Relink(eLF, E, w);
                    Relink(wCA, w, E);
                    h->triangle = E;
                    l->triangle = w;
                }
                Redistribute(w, E);
                continue;
            }
        }
        // c. From the f side, first making its quadrilateral convex if it can.
        TriangulatorTriangle* G = v->neighbour[1];
        TriangulatorPoint* u = G ? OppositeCorner(G, v->corner[1], v->corner[2]) : nullptr;
        if (!u)
        {
            SurfaceLogMessage(L"\nInternal Error: 11 inserting breakline.");
            return 1;
        }
        TriangulatorPoint* h = v->corner[2];
        TriangulatorPoint* l = v->corner[1];
        if (!SegmentsCross(f, u, h, l))
        {
            TriangulatorTriangle* qq = NeighbourAcross(G, u, h);
            TriangulatorTriangle* rr = NeighbourAcross(G, l, u);
            bool swapped = false;
            if (qq)
            {
                TriangulatorPoint* s = OppositeCorner(qq, u, h);
                if (!s)
                {
                    SurfaceLogMessage(L"\nInternal Error: 11 inserting breakline.");
                    return 1;
                }
                if (SegmentsCross(u, h, l, s))
                {
                    TriangulatorTriangle* qUS = NeighbourAcross(qq, u, s);
                    TriangulatorTriangle* qSH = NeighbourAcross(qq, s, h);
                    TriangulatorTriangle* gHL = NeighbourAcross(G, h, l);
                    SetTriangle(G, u, s, l, qUS, qq, rr);
                    SetTriangle(qq, s, h, l, qSH, gHL, G);
                    Relink(qUS, qq, G);
                    Relink(gHL, G, qq);
                    u->triangle = G;
                    h->triangle = qq;
                    Redistribute(G, qq);
                    swapped = true;
                }
            }
            if (!swapped && rr)
            {
                TriangulatorPoint* t = OppositeCorner(rr, l, u);
                if (t && SegmentsCross(l, u, h, t))
                {
                    TriangulatorTriangle* rLT = NeighbourAcross(rr, l, t);
                    TriangulatorTriangle* rTU = NeighbourAcross(rr, t, u);
                    TriangulatorTriangle* gHL = NeighbourAcross(G, h, l);
                    SetTriangle(G, h, l, t, gHL, rLT, rr);
                    SetTriangle(rr, t, u, h, rTU, qq, G);
                    Relink(rLT, rr, G);
                    Relink(qq, G, rr);
                    u->triangle = rr;
                    l->triangle = G;
                    Redistribute(G, rr);
                }
            }
            G = v->neighbour[1];
            u = G ? OppositeCorner(G, v->corner[1], v->corner[2]) : nullptr;
            h = v->corner[2];
            l = v->corner[1];
            if (!u || !SegmentsCross(f, u, h, l))
            {
                if (firstAttempt == 1)
                    return 0;
                ++unconnectedCount;
                return 1;
            }
        }
        // d. Swap v's edge h-l for f-u.
        TriangulatorTriangle* qq = NeighbourAcross(G, u, h);
        TriangulatorTriangle* rr = NeighbourAcross(G, l, u);
        TriangulatorTriangle* vAB = v->neighbour[0];
        TriangulatorTriangle* vCA = v->neighbour[2];
        if (SegmentsCross(e, f, u, h))
        {
            SetTriangle(v, f, u, h, G, qq, vCA);
            SetTriangle(G, u, f, l, v, vAB, rr);
            Relink(qq, G, v);
            Relink(vAB, v, G);
            h->triangle = v;
            l->triangle = G;
        }
        else
        {
            SetTriangle(v, f, l, u, vAB, rr, G);
            SetTriangle(G, u, h, f, qq, vCA, v);
            Relink(rr, G, v);
            Relink(vCA, v, G);
            h->triangle = G;
            l->triangle = v;
        }
        Redistribute(G, v);
    }
}

} // namespace zyvant::surface
