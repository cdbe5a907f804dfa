#include "core/util/GeometryPrimitives.h"
#include "surface/ScTIN.h"
#include "surface/ScUniRecord.h"
#include "surface/SurfaceKernels.h"
#include "surface/SurfaceSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zyvant::surface
{

namespace
{
constexpr uint8_t kEmbedded = 0x20;

ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}

void PushSide(std::vector<int32_t>& side, int32_t p)
{
    if (side.empty() || side.back() != p)
        side.push_back(p);
}
} // namespace

int ScTIN::EmbedBreakline(int32_t edge, int noSwap, int useExistingElevation, int clearCrossedHard,
                          int swapMode)
{
    if (IsTrue3D())
    {
        SurfaceLogMessage(L"This TIN method is specific to non-3D TINs - line %d\n", __LINE__);
        return 0;
    }
    const auto fail = [&]()
    {
        RemoveEdge(edge);
        ++failedBreaklines;
        return -3;
    };
    ScTinEdge* line = Edge(edge);
    if (!line)
        return fail();
    {
        int sides = 0;
        for (const int32_t ref : {line->leftTriangle, line->rightTriangle})
            if (ScTriangle* t = Triangle(std::abs(ref)); ref != 0 && t)
                for (int k = 1; k <= 3; ++k)
                    sides += std::abs(t->EdgeRef(k)) == edge;
        if (sides >= 2)
            return 1;
    }
    const int32_t S = line->point1;
    const int32_t E = line->point2;
    if (!InsertPoint(S, noSwap, 0, swapMode) || !InsertPoint(E, noSwap, 0, swapMode))
        return fail();
    line = Edge(edge);
    if (!line || line->point1 != S || line->point2 != E || !Point(S) || !Point(E))
        return fail();
    const double t = tolerance;
    std::vector<int32_t> left{S}, right{S}, crossed;
    int32_t V = S;
    bool onVertex = true;
    int32_t current = 0;
    int32_t lastCrossed = 0;
    bool arrived = false;
    bool sawIntersection = false;
    // Splits the breakline at point p into two hard edges (unless a straight
    // chain of edges already runs there).
    const auto splitAt = [&](int32_t p)
    {
        const int32_t from = V;
        RemoveEdge(edge);
        for (const auto& [a, b] : {std::pair<int32_t, int32_t>{from, p}, std::pair<int32_t, int32_t>{p, E}})
        {
            // A straight chain of edges already there carries the line on: it
            // is made hard so that the line is not lost along it.
            std::vector<int32_t> chain;
            if (CollinearEdgeChain(a, b, chain))
            {
                for (const int32_t id : chain)
                    SetEdgeHard(Edge(id));
                continue;
            }
            if (ScTinEdge* piece = Edge(AddEdge(a, b)))
            {
                piece->cell = 0;
                SetEdgeHard(piece);
            }
        }
    };
    // A conflict goes to the attached problem list as a record, else to the
    // diagnostic log.
    const auto report = [&](bool crossing, const ScXYZ& X, double delta, double z, const ScPoint* lineStart,
                            const ScPoint* lineEnd, const ScPoint* crossedStart, const ScPoint* crossedEnd)
    {
        if (problems)
        {
            auto* record = new ScUniRecord();
            record->SetValue("type", crossing ? "cross_barrier" : "t-intersect", 0, nullptr);
            record->SetDouble("cross[0]", X.x, 0, nullptr);
            record->SetDouble("cross[1]", X.y, 0, nullptr);
            record->SetDouble("cross[2]", X.z, 0, nullptr);
            record->SetDouble("delta_elev", std::fabs(delta), 0, nullptr);
            const std::pair<const char*, const ScPoint*> ends[] = {{"barrier1.point1", lineStart},
                                                                   {"barrier1.point2", lineEnd},
                                                                   {"barrier2.point1", crossedStart},
                                                                   {"barrier2.point2", crossedEnd}};
            for (const auto& [name, point] : ends)
            {
                const double c[3] = {point->x, point->y, point->z};
                for (int k = 0; k < 3; ++k)
                {
                    char key[32];
                    std::snprintf(key, sizeof key, "%s[%d]", name, k);
                    record->SetDouble(key, c[k], 0, nullptr);
                }
            }
            problems->AddRecord(record);
            return;
        }
        if (quiet)
            return;
        if (crossing)
            SurfaceLogMessage(L"\nCrossing barrier lines at (%.3f,%.3f), elevation difference of %.5f\n", X.x,
                              X.y, delta);
        else
            SurfaceLogMessage(L"\nFound 'T' intersection at (%.3f,%.3f), elevation difference of %.5f, using "
                              L"elevation %.3f...\n",
                              X.x, X.y, delta, z);
    };
    for (int step = 0;;)
    {
        std::vector<int32_t> candidates;
        if (onVertex)
        {
            ScValueArray around(8);
            TrianglesAtPoint(V, around);
            for (int32_t i = 1; i <= around.count; ++i)
            {
                ScTriangle* tri = Triangle(static_cast<int32_t>(around.Get(i)));
                if (!tri)
                    continue;
                for (int k = 1; k <= 3; ++k)
                    if (const ScTinEdge* c = tri->GetEdge(this, k); c && c->point1 != V && c->point2 != V)
                        candidates.push_back(c->id);
            }
        }
        else if (ScTriangle* tri = Triangle(current))
            for (int k = 1; k <= 3; ++k)
                if (const int32_t c = std::abs(tri->EdgeRef(k)); c != 0 && c != lastCrossed)
                    candidates.push_back(c);
        if (candidates.empty())
            break;
        sawIntersection = false;
        bool stepDone = false;
        for (const int32_t c : candidates)
        {
            ScTinEdge* AB = Edge(c);
            const ScPoint* PV = Point(V);
            const ScPoint* PE = Point(E);
            if (!AB || !PV || !PE)
                continue;
            const int32_t a = AB->point1, b = AB->point2;
            const ScPoint* A = Point(a);
            const ScPoint* B = Point(b);
            if (!A || !B)
                continue;
            ScXYZ X, X2;
            const int r = IntersectSegmentsXY(At(PV), At(PE), At(A), At(B), X, X2, 1e-6);
            if (r == 0)
                continue;
            if (r == 2)
            {
                sawIntersection = true;
                continue;
            }
            const ScXYZ pa = At(A), pb = At(B);
            int32_t P = 0;
            if (SegmentEndsWithinTolerance(X, &pa, t))
                P = a;
            else if (SegmentEndsWithinTolerance(X, &pb, t))
                P = b;
            if (P != 0)
            {
                // The line passes through an existing point.
                const ScPoint* PP = Point(P);
                sawIntersection = true;
                stepDone = true;
                if (useExistingElevation)
                    X.z = PP->z;
                if (P == E)
                {
                    arrived = true;
                    break;
                }
                if (std::fabs(X.z - PP->z) > 10 * t)
                    report(false, X, X.z - PP->z, PP->z, PV, PE, A, B);
                if (PointStrictlyInsideSegment(At(PV), At(PE), X, t))
                {
                    splitAt(P);
                    return -2;
                }
                V = P;
                onVertex = true;
                break;
            }
            if (!PointStrictlyInsideSegment(pa, pb, X, t))
            {
                sawIntersection = false;
                continue;
            }
            if (AB->IsHard() && clearCrossedHard)
                ClearEdgeHard(AB);
            if (AB->IsHard())
            {
                const double ab = Distance2DPoints(pa, pb);
                const double zB = ab > 0 ? pa.z + (pb.z - pa.z) * Distance2DPoints(pa, X) / ab : pa.z;
                if (useExistingElevation)
                    X.z = zB;
                if (std::fabs(X.z - zB) > 10 * t)
                {
                    report(true, X, X.z - zB, zB, PV, PE, A, B);
                    ++crossingBreaklines;
                    return fail();
                }
                if (PointStrictlyInsideSegment(At(PV), At(PE), X, t))
                {
                    const int32_t q = AddPoint(X, 1.0);
                    if (q > 0 && q != V && q != E)
                    {
                        splitAt(q);
                        return -1;
                    }
                }
            }
            // Cross the edge into the triangle on its far side.
            int32_t next = 0;
            for (const int32_t ref : {AB->leftTriangle, AB->rightTriangle})
            {
                const int32_t side = std::abs(ref);
                if (side == 0)
                    continue;
                const bool behind = onVertex ? TriangleHasPoints(V, a, side) && TriangleHasPoints(V, b, side)
                                             : side == current;
                if (!behind)
                    next = side;
            }
            const ScPoint* PS = Point(S);
            const bool aLeft = ::TriangleSignedArea(PS->x, PS->y, PE->x, PE->y, A->x, A->y) > 0.0;
            PushSide(aLeft ? left : right, a);
            PushSide(aLeft ? right : left, b);
            crossed.push_back(c);
            lastCrossed = c;
            current = next;
            onVertex = false;
            sawIntersection = true;
            stepDone = true;
            break;
        }
        ++step;
        if (arrived)
            break;
        if (!sawIntersection || (!stepDone && !arrived))
            return fail();
        if (step >= static_cast<int>(crossed.size()) + 100)
            break;
        if (!onVertex && current == 0)
            break;
    }
    if (!sawIntersection)
        return fail();
    if (crossed.size() == 1)
    {
        const ScTinEdge* AB = Edge(crossed[0]);
        const int32_t a = AB ? AB->point1 : 0;
        const int32_t b = AB ? AB->point2 : 0;
        RemoveEdge(crossed[0]);
        const int32_t sa = AddEdge(S, a), ae = AddEdge(a, E), sb = AddEdge(S, b), be = AddEdge(b, E);
        const int32_t t1 = AddTriangle(sa, ae, edge, 1, 1);
        const int32_t t2 = AddTriangle(edge, be, sb, 1, 1);
        if (t1 > 0)
            RememberTriangle(t1);
        if (t2 > 0)
            RememberTriangle(t2);
        if (!noSwap)
            for (const int32_t id : {sa, ae, sb, be})
                SwapEdge(id, swapMode, 0);
    }
    else if (!crossed.empty())
    {
        PushSide(left, E);
        PushSide(right, E);
        swapQueue.Clear();
        std::vector<int32_t> boundary;
        for (const auto* list : {&left, &right})
            for (const int32_t p : *list)
                if (IsBoundaryNode(p))
                    boundary.push_back(p);
        for (const int32_t id : crossed)
            RemoveEdge(id);
        const auto keep = [&](const std::vector<int32_t>& side)
        {
            std::vector<int32_t> ring;
            for (const int32_t p : side)
            {
                bool wasBoundary = false;
                for (const int32_t q : boundary)
                    wasBoundary = wasBoundary || q == p;
                if (p == S || p == E || NodeHasTriangle(p) || wasBoundary)
                    ring.push_back(p);
            }
            return ring;
        };
        FillPolygon(keep(right));
        FillPolygon(keep(left));
        if (!noSwap)
            FlushSwapQueue(swapMode);
        swapQueue.Clear();
    }
    if (ScTinEdge* done = Edge(edge))
        done->code = static_cast<int8_t>(static_cast<uint8_t>(done->code) | kEmbedded);
    return static_cast<int>(crossed.size());
}

void ScTIN::EmbedBreaklinesAtPoint(int32_t point, int noSwap, int useExistingElevation, int swapMode)
{
    const ScPoint* p = Point(point);
    if (!p)
        return;
    std::vector<int32_t> ids;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
        ids.push_back(static_cast<int32_t>(p->connections.Get(i)));
    for (const int32_t id : ids)
        if (const ScTinEdge* e = Edge(id); e && e->IsHard() && !(static_cast<uint8_t>(e->code) & kEmbedded))
            EmbedBreakline(id, noSwap, useExistingElevation, 0, swapMode);
}

} // namespace zyvant::surface
