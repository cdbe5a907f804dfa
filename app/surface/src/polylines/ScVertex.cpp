// Vertex lists: creation, copying, joining, reversal, closing and merging.
#include "surface/ScVertex.h"

#include "surface/ScElement.h"
#include "surface/SurfaceKernels.h"

#include <cmath>
#include <new>

namespace zyvant::surface
{

ScVertex* NewVertex()
{
    return new (std::nothrow) ScVertex();
}

ScVertex* NewVertexFromPoint(double x, double y, double z)
{
    ScVertex* v = NewVertex();
    if (v)
    {
        v->x = x;
        v->y = y;
        v->z = z;
    }
    return v;
}

void FreeVertex(ScVertex* vertex)
{
    delete vertex;
}

void FreeTinNodeList(ScVertex* list)
{
    while (list)
    {
        ScVertex* next = list->next;
        delete list;
        list = next;
    }
}

ScVertex* PrependVertex(const ScXYZ& position, ScVertex* list, double bulge)
{
    ScVertex* v = NewVertexFromPoint(position.x, position.y, position.z);
    if (!v)
        return nullptr;
    v->bulge = bulge;
    v->next = list;
    return v;
}

ScVertex* PrependPointVertex(ScVertex* list, const ScPoint* point, double bulge)
{
    if (!point)
        return list;
    return PrependVertex({point->x, point->y, point->z}, list, bulge);
}

ScVertex* AppendVertex(const ScXYZ* position, ScVertex* list)
{
    if (!position)
        return list;
    ScVertex* v = NewVertexFromPoint(position->x, position->y, position->z);
    if (!v)
        return list;
    if (!list)
        return v;
    LastVertex(list)->next = v;
    return list;
}

int32_t CountVertices(const ScVertex* list)
{
    int32_t n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

ScVertex* LastVertex(ScVertex* list)
{
    if (!list)
        return nullptr;
    while (list->next)
        list = list->next;
    return list;
}

ScVertex* NextRingVertex(ScVertex* vertex, ScVertex* head)
{
    if (!vertex)
        return nullptr;
    if (vertex->next)
        return vertex->next;
    if (head && std::fabs(vertex->x - head->x) < 1e-6 && std::fabs(vertex->y - head->y) < 1e-6)
        return head->next;
    return head;
}

void SetVertexListElevation(ScVertex* list, double z)
{
    for (; list; list = list->next)
        list->z = z;
}

ScVertex* CopyVertexList(const ScVertex* list, int keepFlags)
{
    ScVertex* head = nullptr;
    ScVertex* tail = nullptr;
    for (; list; list = list->next)
    {
        ScVertex* v = NewVertex();
        if (!v)
            break;
        v->x = list->x;
        v->y = list->y;
        v->z = list->z;
        v->kind = list->kind;
        v->bulge = list->bulge;
        v->value = list->value;
        v->flag = keepFlags == 1 ? list->flag : 1;
        if (tail)
            tail->next = v;
        else
            head = v;
        tail = v;
    }
    return head;
}

ScVertex* JoinVertexLists(ScVertex* list, ScVertex* other)
{
    if (!list)
        return other;
    if (!other)
        return list;
    ScVertex* last = LastVertex(list);
    if (std::fabs(last->x - other->x) < 1e-6 && std::fabs(last->y - other->y) < 1e-6)
    {
        last->next = other->next;
        if (last->bulge == 0.0)
            last->bulge = other->bulge;
        FreeVertex(other);
    }
    else
    {
        last->next = other;
    }
    return list;
}

ScVertex* ReverseVertexList(ScVertex* list)
{
    if (!list || !list->next)
        return list;
    double carried = 0.0;
    for (ScVertex* v = list; v; v = v->next)
    {
        const double own = v->bulge;
        v->bulge = -carried;
        carried = own;
    }
    list->bulge = 0.0;
    ScVertex* previous = nullptr;
    while (list)
    {
        ScVertex* next = list->next;
        list->next = previous;
        previous = list;
        list = next;
    }
    return previous;
}

bool IsVertexListClosed(const ScVertex* list)
{
    if (CountVertices(list) < 3)
        return false;
    const ScVertex* last = list;
    while (last->next)
        last = last->next;
    const ScXYZ a = list->Position(), b = last->Position();
    return PointsWithinTolerance3D(&a, &b, 1e-6);
}

void CloseVertexList(ScVertex* list)
{
    if (!list)
        return;
    ScVertex* last = LastVertex(list);
    const ScXYZ first = list->Position();
    if (SegmentEndsWithinTolerance(last->Position(), &first, 1e-6))
    {
        last->bulge = 0.0;
        last->z = list->z;
    }
    else
    {
        AppendVertex(&first, list);
    }
}

bool PointTouchesVertexList(const ScVertex* list, const ScXYZ& position)
{
    if (!list)
        return false;
    for (const ScVertex* v = list; v; v = v->next)
    {
        const ScXYZ p = v->Position();
        if (SegmentEndsWithinTolerance(position, &p, 1e-6))
            return true;
    }
    ScXYZ nearest;
    return ClosestPointOnVertexList(position, list, nearest) < 1e-12;
}

void MergeCloseVertices(ScVertex* list, double planTol, double elevTol)
{
    if (!list)
        return;
    const double t2 = planTol * planTol;
    for (bool changed = true; changed;)
    {
        changed = false;
        for (ScVertex* p = list; p && p->next;)
        {
            ScVertex* q = p->next;
            if (SquaredDistance2D(p->Position(), q->Position()) < t2 && std::fabs(p->z - q->z) < elevTol)
            {
                p->x = (p->x + q->x) / 2;
                p->y = (p->y + q->y) / 2;
                p->z = (p->z + q->z) / 2;
                p->bulge = q->bulge;
                p->next = q->next;
                FreeVertex(q);
                changed = true;
            }
            else
            {
                p = q;
            }
        }
        for (ScVertex* p = list; p && p->next && p->next->next;)
        {
            ScVertex* q = p->next;
            ScVertex* r = q->next;
            if (std::fabs(p->bulge + q->bulge) < t2 && SquaredDistance2D(p->Position(), r->Position()) < t2 &&
                std::fabs(p->z - r->z) < elevTol)
            {
                p->bulge = r->bulge;
                p->next = r->next;
                FreeVertex(q);
                FreeVertex(r);
                changed = true;
                p = list; // start the pass again from the head
            }
            else
            {
                p = q;
            }
        }
    }
    ScVertex* previous = nullptr;
    for (ScVertex* v = list; v; v = v->next)
    {
        v->prev = previous;
        previous = v;
    }
}

namespace
{

// Plan length of the polyline from node `from` to node `to` (both included).
double PlanLength(const ScVertex* from, const ScVertex* to)
{
    double length = 0;
    for (const ScVertex* v = from; v && v != to && v->next; v = v->next)
        length += Distance2DPoints(v->Position(), v->next->Position());
    return length;
}

void FreeRange(ScVertex* from, const ScVertex* to)
{
    while (from)
    {
        ScVertex* next = from->next;
        const bool last = from == to;
        FreeVertex(from);
        if (last)
            break;
        from = next;
    }
}

} // namespace

ScVertex* RemoveVertexListLoops(ScVertex* list)
{
    for (bool again = true; again && list;)
    {
        again = false;
        for (ScVertex* A = list; A && A->next && !again; A = again ? A : A->next)
        {
            ScVertex* B = A->next;
            for (ScVertex* C = B->next; C && C->next; C = C->next)
            {
                ScVertex* D = C->next;
                if (C->bulge != 0.0 || D->bulge != 0.0)
                    continue;
                ScXYZ X, second;
                if (IntersectSegmentsXY(A->Position(), B->Position(), C->Position(), D->Position(), X, second,
                                        1e-6) == 0)
                    continue;
                ScVertex* E = D->next;
                if (E && Distance2DPoints(B->Position(), D->Position()) <= 0.001 &&
                    Distance2DPoints(E->Position(), A->Position()) <= 0.001)
                    continue; // CD runs back over AB
                const double inner = PlanLength(B->next, C);
                const double outer = (E ? PlanLength(E, nullptr) : 0.0) + PlanLength(list, A);
                const double large = std::fmax(inner, outer), small = std::fmin(inner, outer);
                if (inner >= large * 0.05 && outer >= large * 0.05 && small >= 150.0)
                    continue;
                if (inner < outer)
                {
                    FreeRange(B->next, C);
                    B->x = X.x;
                    B->y = X.y;
                    B->next = D;
                    again = true;
                    break; // C is gone: scan the changed list again
                }
                else
                {
                    // Only a cut that frees nodes changes the list; a crossing
                    // at the list's own ends leaves nothing to cut.
                    const bool freesHead = list != A;
                    const bool freesTail = D->next != nullptr;
                    if (!freesHead && !freesTail)
                        continue;
                    if (freesHead)
                    {
                        ScVertex* beforeA = list;
                        while (beforeA->next != A)
                            beforeA = beforeA->next;
                        FreeRange(list, beforeA);
                        list = A;
                    }
                    if (freesTail)
                    {
                        FreeTinNodeList(D->next);
                        D->next = nullptr;
                    }
                    A->x = X.x;
                    A->y = X.y;
                    D->x = X.x;
                    D->y = X.y;
                    again = true;
                    break;
                }
            }
        }
    }
    return list;
}

ScXYZ Vec3Add(const ScXYZ& a, const ScXYZ& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
ScXYZ Vec3Sub(const ScXYZ& a, const ScXYZ& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
ScXYZ Vec3Scale(double s, const ScXYZ& v)
{
    return {v.x * s, v.y * s, v.z * s};
}
double Vec3Dot(const ScXYZ& a, const ScXYZ& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace zyvant::surface
