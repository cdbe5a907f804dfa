// Triangulator: the triangulation run.
#include "surface/SurfaceSupport.h"
#include "surface/Triangulator.h"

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
