// Triangulator: records, loading and the geometric tests that insertion and
// breakline forcing rest on.
#include "surface/Triangulator.h"

#include "surface/SegmentKernels.h"
#include "surface/SurfaceSupport.h"

#include <cmath>

namespace zyvant::surface
{

Triangulator::Triangulator() = default;

// Every record lives in one of the arenas, so the points of the inserted list,
// the midpoints, the frame corners, the links and the pending nodes go with the
// object too.
Triangulator::~Triangulator() = default;

TriangulatorPoint* Triangulator::NewPoint(double x, double y, double z)
{
    TriangulatorPoint& p = pointStore_.emplace_back();
    p.x = x;
    p.y = y;
    p.z = z;
    return &p;
}

TriangulatorTriangle* Triangulator::NewTriangle()
{
    return &triangleStore_.emplace_back();
}

BreaklineSegment* Triangulator::NewSegment(TriangulatorPoint* a, TriangulatorPoint* b)
{
    BreaklineSegment* s = nullptr;
    if (freeSegments_)
    {
        s = freeSegments_;
        freeSegments_ = s->next;
    }
    else
    {
        s = &segmentStore_.emplace_back();
    }
    s->first = a;
    s->second = b;
    s->next = nullptr;
    return s;
}

PendingPointNode* Triangulator::NewPendingNode(TriangulatorPoint* p)
{
    PendingPointNode& n = nodeStore_.emplace_back();
    n.point = p;
    return &n;
}

void Triangulator::PushTriangle(TriangulatorTriangle* t)
{
    t->next = triangles_;
    triangles_ = t;
}

TriangulatorPoint* Triangulator::AddPoint(TriangulatorPoint* point)
{
    if (ignoreZeroElevations == 1 && point->z >= -1e-6 && point->z <= 1e-6)
    {
        ++zeroElevationCount;
        return point;
    }
    if (contourInterval != 0.0)
    {
        // Keep elevations off exact multiples of the contour interval, so that
        // contours never pass exactly through a point.
        double whole = 0.0;
        const double f = std::fabs(std::modf(point->z / contourInterval, &whole));
        if (f < 1e-6 || f > 0.999999)
            point->z += 1e-7;
    }
    point->triangle = nullptr;
    point->lesser = nullptr;
    point->greater = nullptr;
    point->next = nullptr;

    if (!root_)
    {
        root_ = point;
        ++acceptedCount;
        return nullptr;
    }
    const double x0 = point->x - 1e-6, x1 = point->x + 1e-6;
    const double y0 = point->y - 1e-6, y1 = point->y + 1e-6;
    TriangulatorPoint* node = root_;
    for (;;)
    {
        if (node->x > x0 && node->x < x1 && node->y > y0 && node->y < y1)
            return node;
        TriangulatorPoint*& child = point->x <= node->x ? node->lesser : node->greater;
        if (!child)
        {
            child = point;
            break;
        }
        node = child;
    }
    ++acceptedCount;
    if (++progress_ >= 100)
    {
        ++hundreds_;
        if (!quiet)
            SurfaceLogMessage(L"%c%ls ... %ld", 13, L"Reading points", long(hundreds_) * 100);
        progress_ = 0;
    }
    return nullptr;
}

TriangulatorPoint* Triangulator::LoadPoint(double x, double y, double z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
    {
        ++invalidPointCount;
        return nullptr;
    }
    TriangulatorPoint* p = NewPoint(x, y, z);
    TriangulatorPoint* earlier = AddPoint(p);
    if (earlier == p)
    {
        pointStore_.pop_back();
        return nullptr;
    }
    if (earlier)
    {
        pointStore_.pop_back();
        return earlier;
    }
    if (x < minX)
        minX = x;
    if (x > maxX)
        maxX = x;
    if (y < minY)
        minY = y;
    if (y > maxY)
        maxY = y;
    p->next = points_;
    points_ = p;
    return p;
}

BreaklineSegment* Triangulator::AddBreakline(TriangulatorPoint* a, TriangulatorPoint* b)
{
    if (!a || !b || a == b)
        return nullptr;
    BreaklineSegment* s = NewSegment(a, b);
    s->next = segments_;
    segments_ = s;
    LinkBarrierPoints(s);
    return s;
}

void Triangulator::LinkBarrierPoints(BreaklineSegment* segment)
{
    auto append = [this](TriangulatorPoint* from, TriangulatorPoint* to)
    {
        BarrierLink* link = nullptr;
        if (freeLinks_)
        {
            link = freeLinks_;
            freeLinks_ = link->next;
        }
        else
        {
            link = &linkStore_.emplace_back();
        }
        link->other = to;
        link->next = nullptr;
        BarrierLink** tail = &from->barrier;
        while (*tail)
            tail = &(*tail)->next;
        *tail = link;
    };
    append(segment->first, segment->second);
    append(segment->second, segment->first);
}

void Triangulator::UnlinkBarrier(TriangulatorPoint* from, const TriangulatorPoint* to)
{
    BarrierLink** link = &from->barrier;
    while (*link)
    {
        if ((*link)->other == to)
        {
            BarrierLink* gone = *link;
            *link = gone->next;
            gone->next = freeLinks_;
            freeLinks_ = gone;
        }
        else
        {
            link = &(*link)->next;
        }
    }
}

int Triangulator::AreBarrierLinked(const TriangulatorPoint* a, const TriangulatorPoint* b) const
{
    for (const BarrierLink* l = a->barrier; l; l = l->next)
        if (l->other == b)
            return 1;
    return 0;
}

void Triangulator::PrepareTriangleTest(int set, const TriangulatorTriangle* triangle)
{
    PreparedSet& s = prepared_[set == 2 ? 1 : 0];
    for (int i = 0; i < 3; ++i)
    {
        const TriangulatorPoint* a = triangle->corner[i];
        const TriangulatorPoint* b = triangle->corner[(i + 1) % 3];
        PreparedEdge& e = s.edge[i];
        if (b->y > a->y)
        {
            e.high = b;
            e.low = a;
        }
        else
        {
            e.high = a;
            e.low = b;
        }
        if (b->x > a->x)
        {
            e.right = b;
            e.left = a;
        }
        else
        {
            e.right = a;
            e.left = b;
        }
        e.slope = e.high->x == e.low->x ? 98765432.1 : (e.high->y - e.low->y) / (e.high->x - e.low->x);
    }
}

int Triangulator::IsPointInPreparedTriangle(int set, const TriangulatorPoint* p)
{
    const PreparedSet& s = prepared_[set == 2 ? 1 : 0];
    inside_ = 0;
    for (const PreparedEdge& e : s.edge)
    {
        if (p->y >= e.low->y && p->y < e.high->y)
        {
            if (p->x >= e.left->x)
            {
                if (p->x > e.right->x || e.low->x + (p->y - e.low->y) / e.slope <= p->x)
                    inside_ = !inside_;
            }
        }
        else if (e.high->y == e.low->y && p->y == e.high->y)
        {
            // On the line of a horizontal edge: inside exactly when between its ends.
            inside_ = p->x >= e.left->x && p->x <= e.right->x ? 1 : 0;
            return inside_;
        }
    }
    return inside_;
}

bool Triangulator::SegmentsCross(const TriangulatorPoint* a1, const TriangulatorPoint* a2,
                                 const TriangulatorPoint* b1, const TriangulatorPoint* b2)
{
    const bool aVertical = a1->x == a2->x;
    const bool bVertical = b1->x == b2->x;
    if (aVertical || bVertical)
    {
        if (aVertical && bVertical)
            return false;
        const TriangulatorPoint* v1 = aVertical ? a1 : b1;
        const TriangulatorPoint* v2 = aVertical ? a2 : b2;
        const TriangulatorPoint* s1 = aVertical ? b1 : a1;
        const TriangulatorPoint* s2 = aVertical ? b2 : a2;
        const double X = v1->x;
        const double sLo = std::fmin(s1->x, s2->x), sHi = std::fmax(s1->x, s2->x);
        if (!(sLo <= X + 1e-8 && sHi >= X - 1e-8))
            return false;
        const double m = (s2->y - s1->y) / (s2->x - s1->x);
        const double y = s2->y - m * s2->x + m * X;
        const double vLo = std::fmin(v1->y, v2->y), vHi = std::fmax(v1->y, v2->y);
        return vLo <= y + 1e-8 && vHi >= y - 1e-8;
    }
    const double m1 = (a2->y - a1->y) / (a2->x - a1->x);
    const double m2 = (b1->y - b2->y) / (b1->x - b2->x);
    const double c1 = a2->y - m1 * a2->x;
    const double c2 = b1->y - m2 * b1->x;
    double d = m1 - m2;
    if (m1 > 9999.9 || m1 < -9999.9 || m2 > 9999.9 || m2 < -9999.9)
        d = 0.0;
    if (d >= 1e-5 || d <= -1e-5)
    {
        const double x = (c2 - c1) / d;
        const double xlo = x - 1e-9, xhi = x + 1e-9;
        auto spans = [&](const TriangulatorPoint* p, const TriangulatorPoint* q)
        { return (p->x >= xlo && q->x <= xhi) || (p->x <= xhi && q->x >= xlo); };
        return spans(a1, a2) && spans(b1, b2);
    }
    const ScXYZ p1{a1->x, a1->y, a1->z}, p2{a2->x, a2->y, a2->z};
    const ScXYZ p3{b1->x, b1->y, b1->z}, p4{b2->x, b2->y, b2->z};
    ScXYZ where;
    return SegmentsIntersect(p1, p2, p3, p4, 1, &where) == kScMeet;
}

bool Triangulator::IsFrameCorner(const TriangulatorPoint* p) const
{
    for (const TriangulatorPoint* c : frame_)
        if (c && c == p)
            return true;
    return false;
}

// --- Small record helpers ------------------------------------------------

void Triangulator::SetTriangle(TriangulatorTriangle* t, TriangulatorPoint* a, TriangulatorPoint* b,
                               TriangulatorPoint* c, TriangulatorTriangle* nab, TriangulatorTriangle* nbc,
                               TriangulatorTriangle* nca)
{
    t->corner[0] = a;
    t->corner[1] = b;
    t->corner[2] = c;
    t->neighbour[0] = nab;
    t->neighbour[1] = nbc;
    t->neighbour[2] = nca;
}

void Triangulator::Relink(TriangulatorTriangle* n, TriangulatorTriangle* from, TriangulatorTriangle* to)
{
    if (!n)
        return;
    for (TriangulatorTriangle*& k : n->neighbour)
        if (k == from)
        {
            k = to;
            return;
        }
}

int Triangulator::CornerIndex(const TriangulatorTriangle* t, const TriangulatorPoint* p)
{
    for (int i = 0; i < 3; ++i)
        if (t->corner[i] == p)
            return i;
    return -1;
}

TriangulatorTriangle* Triangulator::NeighbourAcross(const TriangulatorTriangle* t, const TriangulatorPoint* a,
                                                    const TriangulatorPoint* b)
{
    for (int i = 0; i < 3; ++i)
    {
        const TriangulatorPoint* u = t->corner[i];
        const TriangulatorPoint* v = t->corner[(i + 1) % 3];
        if ((u == a && v == b) || (u == b && v == a))
            return t->neighbour[i];
    }
    return nullptr;
}

TriangulatorPoint* Triangulator::OppositeCorner(const TriangulatorTriangle* t, const TriangulatorPoint* a,
                                                const TriangulatorPoint* b)
{
    if (!t)
        return nullptr;
    for (TriangulatorPoint* c : t->corner)
        if (c != a && c != b)
            return c;
    return nullptr;
}

void Triangulator::Rotate(TriangulatorTriangle* t, int toA)
{
    if (toA <= 0)
        return;
    TriangulatorPoint* c[3];
    TriangulatorTriangle* n[3];
    for (int i = 0; i < 3; ++i)
    {
        c[i] = t->corner[(i + toA) % 3];
        n[i] = t->neighbour[(i + toA) % 3];
    }
    SetTriangle(t, c[0], c[1], c[2], n[0], n[1], n[2]);
}

void Triangulator::Redistribute(TriangulatorTriangle* first, TriangulatorTriangle* second)
{
    PendingPointNode* all = first->pending;
    if (all)
    {
        PendingPointNode* tail = all;
        while (tail->next)
            tail = tail->next;
        tail->next = second->pending;
    }
    else
    {
        all = second->pending;
    }
    first->pending = nullptr;
    second->pending = nullptr;
    if (!all)
        return;
    PrepareTriangleTest(1, first);
    while (all)
    {
        PendingPointNode* node = all;
        all = all->next;
        TriangulatorTriangle* owner = IsPointInPreparedTriangle(1, node->point) ? first : second;
        node->next = owner->pending;
        owner->pending = node;
        node->point->triangle = owner;
    }
}

TriangulatorTriangle* Triangulator::FindContainingTriangle(const TriangulatorPoint* p)
{
    for (TriangulatorTriangle* t = triangles_; t; t = t->next)
    {
        PrepareTriangleTest(1, t);
        if (IsPointInPreparedTriangle(1, p))
            return t;
    }
    return nullptr;
}

} // namespace zyvant::surface
