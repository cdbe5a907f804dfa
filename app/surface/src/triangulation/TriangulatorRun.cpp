// Triangulator: the triangulation run.
#include "surface/SurfaceSupport.h"
#include "surface/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace zyvant::surface
{

namespace
{
const wchar_t* const kCancelText = L"\nFunction cancelled at user request.";
const wchar_t* const kBreaklinesText = L"Inserting breaklines";
const wchar_t* const kPointsText = L"Triangulating points";
} // namespace

// Puts every waiting point without a triangle on the pending list of the
// triangle that contains it, found by walking from the last one found.
void Triangulator::AttachWaitingPoints()
{
    TriangulatorTriangle* from = triangles_;
    for (TriangulatorPoint* p = points_; p; p = p->next)
    {
        if (p->triangle)
            continue;
        TriangulatorTriangle* t = WalkTo(from, p);
        if (!t)
            t = FindContainingTriangle(p);
        if (!t)
            continue; // InsertPoint reports it
        PendingPointNode* node = NewPendingNode(p);
        node->next = t->pending;
        t->pending = node;
        p->triangle = t;
        from = t;
    }
}

// Visibility walk: step across an edge that has p on its outer side until no
// such edge is left; the walk is bounded and the result confirmed with the
// point test, so a stray walk only costs the caller a full scan.
TriangulatorTriangle* Triangulator::WalkTo(TriangulatorTriangle* t, const TriangulatorPoint* p)
{
    const long limit = 4 * static_cast<long>(triangleStore_.size()) + 16;
    int start = 0;
    for (long steps = 0; t && steps < limit; ++steps)
    {
        TriangulatorTriangle* next = nullptr;
        for (int k = 0; k < 3 && !next; ++k)
        {
            const int i = (start + k) % 3;
            const TriangulatorPoint* a = t->corner[i];
            const TriangulatorPoint* b = t->corner[(i + 1) % 3];
            const double side = (b->x - a->x) * (p->y - a->y) - (b->y - a->y) * (p->x - a->x);
            if (side < 0 && t->neighbour[i])
                next = t->neighbour[i];
        }
        if (!next)
        {
            PrepareTriangleTest(1, t);
            if (IsPointInPreparedTriangle(1, p))
                return t;
            for (TriangulatorTriangle* n : t->neighbour)
                if (n)
                {
                    PrepareTriangleTest(1, n);
                    if (IsPointInPreparedTriangle(1, p))
                        return n;
                }
            return nullptr;
        }
        t = next;
        start = (start + 1) % 3;
    }
    return nullptr;
}

namespace
{
// Twice the signed area of a, b, c: > 0 when c lies left of a -> b.
double Turn(const TriangulatorPoint* a, const TriangulatorPoint* b, const TriangulatorPoint* c)
{
    return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
}

// A clear right turn at b. Points on a straight side that rounding puts a
// hair inside stay hull corners, so that no sliver is made along the side.
bool TurnsRight(const TriangulatorPoint* a, const TriangulatorPoint* b, const TriangulatorPoint* c)
{
    const double ab = std::hypot(b->x - a->x, b->y - a->y);
    const double ac = std::hypot(c->x - a->x, c->y - a->y);
    return Turn(a, b, c) < -1e-12 * ab * ac;
}

// True when segments a-b and u-v cross at a point inside both.
bool CrossInside(const TriangulatorPoint* a, const TriangulatorPoint* b, const TriangulatorPoint* u,
                 const TriangulatorPoint* v)
{
    const double su = Turn(a, b, u), sv = Turn(a, b, v);
    const double sa = Turn(u, v, a), sb = Turn(u, v, b);
    return ((su > 0 && sv < 0) || (su < 0 && sv > 0)) && ((sa > 0 && sb < 0) || (sa < 0 && sb > 0));
}
} // namespace

// The triangle that has u -> v as a side (counter-clockwise), found around u
// and by a full scan if u's own triangle is stale.
TriangulatorTriangle* Triangulator::TriangleWithSide(TriangulatorPoint* u, const TriangulatorPoint* v)
{
    for (int dir = 0; dir < 2; ++dir)
    {
        TriangulatorTriangle* t = u->triangle;
        for (long steps = 0; t && steps < 100000; ++steps)
        {
            const int i = CornerIndex(t, u);
            if (i < 0)
                break;
            if (t->corner[(i + 1) % 3] == v)
                return t;
            t = t->neighbour[dir == 0 ? i : (i + 2) % 3];
            if (t == u->triangle)
                break;
        }
    }
    for (TriangulatorTriangle* t = triangles_; t; t = t->next)
    {
        const int i = CornerIndex(t, u);
        if (i >= 0 && t->corner[(i + 1) % 3] == v)
            return t;
    }
    return nullptr;
}

// Makes a -> b a side of the mesh by swapping the edges that cross it. Only
// edges to a rectangle corner can cross a hull edge, so no triangle of the
// points alone is touched.
bool Triangulator::ForceHullEdge(TriangulatorPoint* a, TriangulatorPoint* b)
{
    if (TriangleWithSide(a, b))
        return true;
    // The edges crossing a-b, in order from a.
    std::deque<std::pair<TriangulatorPoint*, TriangulatorPoint*>> crossing;
    auto leavesThrough = [&](const TriangulatorTriangle* s)
    {
        const int i = CornerIndex(s, a);
        return i >= 0 && CrossInside(a, b, s->corner[(i + 1) % 3], s->corner[(i + 2) % 3]);
    };
    // The triangle at a that the line a-b leaves through: around a first.
    TriangulatorTriangle* t = nullptr;
    for (int dir = 0; dir < 2 && !t; ++dir)
    {
        TriangulatorTriangle* s = a->triangle;
        for (long steps = 0; s && !t && steps < 100000; ++steps)
        {
            const int i = CornerIndex(s, a);
            if (i < 0)
                break;
            if (leavesThrough(s))
                t = s;
            s = s->neighbour[dir == 0 ? i : (i + 2) % 3];
            if (s == a->triangle)
                break;
        }
    }
    for (TriangulatorTriangle* s = triangles_; s && !t; s = s->next)
        if (leavesThrough(s))
            t = s;
    if (!t)
        return false;
    const int ia = CornerIndex(t, a);
    TriangulatorPoint* u = t->corner[(ia + 1) % 3];
    TriangulatorPoint* v = t->corner[(ia + 2) % 3];
    const long limit = 4 * static_cast<long>(triangleStore_.size()) + 16;
    for (long steps = 0; steps < limit; ++steps)
    {
        crossing.push_back({u, v});
        TriangulatorTriangle* far = NeighbourAcross(t, u, v);
        TriangulatorPoint* e = OppositeCorner(far, u, v);
        if (!far || !e)
            return false;
        if (e == b)
            break;
        if (CrossInside(a, b, u, e))
            v = e;
        else if (CrossInside(a, b, e, v))
            u = e;
        else
            return false; // e on the line a-b: not a hull edge after all
        t = far;
    }
    for (long steps = 0; !crossing.empty(); ++steps)
    {
        if (steps > limit)
            return false;
        auto [p, q] = crossing.front();
        crossing.pop_front();
        TriangulatorTriangle* s = TriangleWithSide(p, q);
        if (!s)
            s = TriangleWithSide(q, p);
        if (!s)
            return false;
        const int xi = (CornerIndex(s, p) + CornerIndex(s, q)) == 1   ? 2
                       : (CornerIndex(s, p) + CornerIndex(s, q)) == 2 ? 1
                                                                      : 0;
        TriangulatorPoint* x = s->corner[xi];
        TriangulatorTriangle* far = s->neighbour[(xi + 1) % 3];
        TriangulatorPoint* e = OppositeCorner(far, p, q);
        if (!far || !e || !CrossInside(x, e, p, q))
        {
            crossing.push_back({p, q}); // not convex yet; its neighbours go first
            continue;
        }
        Rotate(s, xi);
        SwapOpposite(s, far);
        if (CrossInside(a, b, x, e))
            crossing.push_back({x, e});
    }
    return TriangleWithSide(a, b) != nullptr;
}

// The rectangle's corners can win the empty-circle test against an edge of
// the convex hull when hull points are nearly in line, and the thin triangles
// along that edge would then go with the rectangle's triangles. Every hull
// edge is made a side again and the triangles inside are made Delaunay
// among the points alone.
void Triangulator::RecoverHullEdges()
{
    std::set<TriangulatorPoint*> seen;
    std::vector<TriangulatorPoint*> pts;
    for (TriangulatorTriangle* t = triangles_; t; t = t->next)
        for (TriangulatorPoint* c : t->corner)
            if (!IsFrameCorner(c) && seen.insert(c).second)
                pts.push_back(c);
    if (pts.size() < 3)
        return;
    std::sort(pts.begin(), pts.end(),
              [](const TriangulatorPoint* l, const TriangulatorPoint* r)
              { return l->x < r->x || (l->x == r->x && l->y < r->y); });
    // Monotone chain, counter-clockwise, keeping points on a hull side.
    std::vector<TriangulatorPoint*> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        while (k >= 2 && TurnsRight(hull[k - 2], hull[k - 1], pts[i]))
            --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && TurnsRight(hull[k - 2], hull[k - 1], pts[i]))
            --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
    bool changed = false;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        TriangulatorPoint* a = hull[i];
        TriangulatorPoint* b = hull[(i + 1) % hull.size()];
        if (TriangleWithSide(a, b))
            continue;
        changed = true;
        if (!ForceHullEdge(a, b))
            SurfaceLogMessage(L"\nTriangulator::RecoverHullEdges unable to restore a hull edge.");
    }
    if (changed || swapLimitHit_)
        SweepNonDelaunayEdges(true);
}

bool Triangulator::Cancelled()
{
    if (ScCancelRequested() > 0)
    {
        SurfaceLogMessage(kCancelText);
        return true;
    }
    return false;
}

void Triangulator::ShiftPoints(TriangulatorPoint* list, double dx, double dy)
{
    for (TriangulatorPoint* p = list; p; p = p->next)
    {
        p->x += dx;
        p->y += dy;
    }
}

// A cancelled run hands its points back in their own coordinates too, so that
// the caller never sees points moved by the working frame.
void Triangulator::RestoreOwnCoordinates(TriangulatorPoint* pointListHead)
{
    points_ = pointListHead;
    ShiftPoints(points_, shiftX_, shiftY_);
    ShiftPoints(inserted_, shiftX_, shiftY_);
    shiftX_ = shiftY_ = 0;
}

int Triangulator::Triangulate()
{
    if (zeroElevationCount > 0)
        SurfaceLogMessage(L"\nIgnored %d points with zero elevation.\n", zeroElevationCount);
    if (!points_)
        return 5100;
    if (!points_->next)
    {
        SurfaceLogMessage(L"Too few points to triangulate.\n");
        return 5100;
    }

    // Working frame: small coordinates keep the in-circle determinant precise.
    shiftX_ = minX;
    shiftY_ = minY;
    TriangulatorPoint* prev = nullptr;
    for (TriangulatorPoint* p = points_; p; p = p->next)
    {
        p->x -= shiftX_;
        p->y -= shiftY_;
        p->triangle = nullptr;
        p->lesser = nullptr;
        p->greater = nullptr;
        p->prev = prev;
        p->waiting = true;
        prev = p;
    }
    root_ = nullptr;

    if (findPointsOnBreaklines == 1)
        FindPointsOnBreaklines();

    double W = maxX - minX, H = maxY - minY;
    // Points on one line: the rectangle still needs an area around them.
    if (W <= 0 && H <= 0)
        W = H = 1.0;
    else if (W <= 0)
        W = H;
    else if (H <= 0)
        H = W;
    frame_[0] = NewPoint(-2 * W, 3 * H, 0);  // top-left
    frame_[1] = NewPoint(3 * W, 3 * H, 0);   // top-right
    frame_[2] = NewPoint(3 * W, -2 * H, 0);  // bottom-right
    frame_[3] = NewPoint(-2 * W, -2 * H, 0); // bottom-left
    TriangulatorTriangle* t1 = NewTriangle();
    TriangulatorTriangle* t2 = NewTriangle();
    SetTriangle(t1, frame_[1], frame_[0], frame_[3], nullptr, nullptr, t2);
    SetTriangle(t2, frame_[3], frame_[2], frame_[1], nullptr, nullptr, t1);
    for (int i = 0; i < 4; ++i)
        frame_[i]->triangle = i == 2 ? t2 : t1;
    PushTriangle(t2);
    PushTriangle(t1);

    // With breaklines, only their ends wait on the pending lists during the
    // breakline phase; the other points are placed in the mesh after it. The
    // ends come in polyline order, and every one of them would otherwise
    // redistribute the waiting points of long triangles reaching out to the
    // rectangle. The triangles made are the same.
    PrepareTriangleTest(1, t1);
    for (TriangulatorPoint* p = points_; p; p = p->next)
    {
        if (segments_ && !p->barrier)
            continue;
        TriangulatorTriangle* owner = IsPointInPreparedTriangle(1, p) ? t1 : t2;
        PendingPointNode* node = NewPendingNode(p);
        node->next = owner->pending;
        owner->pending = node;
        p->triangle = owner;
    }

    if (segments_)
    {
        if (!quiet)
            SurfaceLogMessage(L"\n%ls ... ", kBreaklinesText);
        progress_ = 0;
        hundreds_ = 0;
        unconnectedCount = 0;
        for (BreaklineSegment* seg = segments_; seg; seg = seg->next)
        {
            if (progress_ == 100)
            {
                progress_ = 0;
                ++hundreds_;
                if (!quiet)
                    SurfaceLogMessage(L"%c%ls ... %ld", 13, kBreaklinesText, long(hundreds_) * 100);
                if (Cancelled())
                {
                    RestoreOwnCoordinates(points_);
                    return 5100;
                }
            }
            ++progress_;
            bool inserted = true;
            for (TriangulatorPoint* end : {seg->first, seg->second})
            {
                if (!end->waiting)
                    continue;
                // Out of the waiting list, onto the inserted list.
                if (end->prev)
                    end->prev->next = end->next;
                else
                    points_ = end->next;
                if (end->next)
                    end->next->prev = end->prev;
                end->waiting = false;
                end->prev = nullptr;
                if (InsertPoint(end) != 1)
                    inserted = false;
                end->next = inserted_;
                inserted_ = end;
            }
            if (!seg->first->triangle || !seg->second->triangle)
            {
                SurfaceLogMessage(L"\nInternal error connecting breakline points.");
                continue;
            }
            if (!inserted)
                continue;
            if (connect_barrier_points(seg, seg->first->triangle, seg->second->triangle, 1) != 0)
                continue;
            // Stuck: split the segment at its midpoint and force both halves.
            TriangulatorPoint* m =
                NewPoint((seg->first->x + seg->second->x) / 2, (seg->first->y + seg->second->y) / 2,
                         (seg->first->z + seg->second->z) / 2);
            m->next = inserted_;
            inserted_ = m;
            m->triangle = FindContainingTriangle(m);
            if (InsertPoint(m) != 1)
            {
                ++unconnectedCount;
                continue;
            }
            for (int half = 0; half < 2; ++half)
            {
                BreaklineSegment* piece = half == 0 ? NewSegment(seg->first, m) : NewSegment(m, seg->second);
                piece->next = segments_;
                segments_ = piece;
                LinkBarrierPoints(piece);
                connect_barrier_points(piece, piece->first->triangle, piece->second->triangle, 0);
            }
        }
        if (!quiet)
            SurfaceLogMessage(L"%c%ls %ld       \n", 13, kBreaklinesText, long(hundreds_) * 100 + progress_);
        if (unconnectedCount > 0)
            SurfaceLogMessage(L"Warning: unable to connect %d breakline segments\n", unconnectedCount);
    }
    if (Cancelled())
    {
        RestoreOwnCoordinates(points_);
        return 5100;
    }

    if (segments_)
        AttachWaitingPoints();

    TriangulatorPoint* head = points_;
    if (!quiet)
        SurfaceLogMessage(L"\n%ls ...      ", kPointsText);
    progress_ = 1;
    hundreds_ = 0;
    for (TriangulatorPoint* p = points_; p; p = p->next)
    {
        InsertPoint(p);
        p->waiting = false;
        if (progress_ == 100)
        {
            progress_ = 0;
            ++hundreds_;
            if (!quiet)
                SurfaceLogMessage(L"%c%ls ... %ld", 13, kPointsText, long(hundreds_) * 100);
            if (Cancelled())
            {
                RestoreOwnCoordinates(head);
                return 5100;
            }
        }
        ++progress_;
    }
    if (!quiet)
        SurfaceLogMessage(L"%c%ls ... %ld     ", 13, kPointsText, long(acceptedCount));
    if (Cancelled())
    {
        RestoreOwnCoordinates(head);
        return 5100;
    }

    if (swapLimitHit_)
        SweepNonDelaunayEdges();
    RecoverHullEdges();

    RestoreOwnCoordinates(head);
    bool first = true;
    for (TriangulatorPoint* list : {points_, inserted_})
        for (TriangulatorPoint* p = list; p; p = p->next)
        {
            if (first || p->z < minZ)
                minZ = p->z;
            if (first || p->z > maxZ)
                maxZ = p->z;
            first = false;
        }
    return 5100;
}

} // namespace zyvant::surface
