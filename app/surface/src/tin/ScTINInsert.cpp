#include "core/util/GeometryPrimitives.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"
#include "surface/SurfaceSupport.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace zyvant::surface
{

namespace
{
constexpr int8_t kInserted = 0x04;

ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}

double D2(const ScPoint* a, const ScPoint* b)
{
    const double dx = a->x - b->x, dy = a->y - b->y;
    return dx * dx + dy * dy;
}

// The corner of triangle t that is neither s nor e, or 0.
int32_t ApexOf(ScTIN& tin, int32_t t, int32_t s, int32_t e)
{
    int32_t c[3] = {0, 0, 0};
    if (t == 0 || !tin.TriangleVertices(t, c[0], c[1], c[2]))
        return 0;
    for (const int32_t p : c)
        if (p != s && p != e)
            return p;
    return 0;
}

// Finds or makes the edge p-q, noting the ids it made.
int32_t EdgeNoting(ScTIN& tin, int32_t p, int32_t q, std::vector<int32_t>& made)
{
    if (const int32_t e = tin.FindEdge(p, q))
        return e;
    const int32_t e = tin.AddEdge(p, q);
    if (e > 0)
        made.push_back(e);
    return e;
}
} // namespace

bool ScTIN::InsertPoint(int32_t point, int noSwap, int allowConnected, int swapMode)
{
    if (IsTrue3D())
    {
        SurfaceLogMessage(L"This TIN method is specific to non-3D TINs - line %d\n", __LINE__);
        return false;
    }
    ScPoint* P = Point(point);
    if (!P)
        return false;
    if (P->mark & kInserted)
        return true;
    int32_t t = LocateTriangleCached(P, 1);
    if (t < 1)
        t = LocateByFaceGrid(At(P), 1);
    if (t < 1)
        return false;
    const double tol = tolerance;
    const double tol2 = tol * tol;
    bool connected = false;
    ScValueArray candidates(8);
    ScValueArray examined(8);
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        TrianglesAtPoint(point, candidates);
        if (candidates.count > 0)
        {
            if (!allowConnected)
            {
                P->mark |= kInserted;
                return true;
            }
            connected = true;
        }
        if (candidates.Find(t, 1) == 0)
            candidates.Append(t);
        // Triangles the point touches, with their sides and corners.
        if (faceGrid)
        {
            QuadTreeBox around;
            around.minX = P->x - 0.0001;
            around.maxX = P->x + 0.0001;
            around.minY = P->y - 0.0001;
            around.maxY = P->y + 0.0001;
            int32_t found = 0;
            faceGrid->Query(around, &found);
            for (int32_t i = 0; i < found; ++i)
                if (const GrowingQuadTreeBox* box = faceGrid->ResultAt(i))
                {
                    const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(box->payload));
                    if (Triangle(id) && candidates.Find(id, 1) == 0 && TriangleContainsPoint(id, At(P), 1, 1))
                        candidates.Append(id);
                }
        }
        bool split = false;
        for (int32_t c = 1; c <= candidates.count && !split; ++c)
        {
            ScTriangle* tri = Triangle(static_cast<int32_t>(candidates.Get(c)));
            if (!tri)
                continue;
            for (int k = 1; k <= 3 && !split; ++k)
            {
                const ScTinEdge* D = Edge(std::abs(tri->EdgeRef(k)));
                if (!D || examined.Find(D->id, 1) != 0)
                    continue;
                const int32_t w = D->point1;
                const int32_t e = D->point2;
                const ScPoint* W = Point(w);
                const ScPoint* E = Point(e);
                if (point == w || point == e || !W || !E)
                    continue;
                bool onEdge = false;
                const double c2 = D2(W, E);
                if (c2 > 1.0)
                {
                    const double a = D2(P, W), b = D2(P, E);
                    onEdge = std::fabs((2.0 * std::sqrt(a * b) + a + b - c2) / c2) < tol2;
                }
                else
                {
                    ScXYZ F;
                    FootOnSegment(At(W), At(E), At(P), F, 2);
                    const double fx = P->x - F.x, fy = P->y - F.y;
                    onEdge = fx * fx + fy * fy < tol2 && PointOnSegment(At(W), At(E), F, tol, true);
                }
                if (!onEdge)
                {
                    examined.Append(D->id);
                    continue;
                }
                // Split the edge W-E at the point.
                const int32_t Lid = std::abs(D->leftTriangle);
                const int32_t Rid = std::abs(D->rightTriangle);
                const int32_t aL = ApexOf(*this, Lid, w, e);
                const int32_t aR = ApexOf(*this, Rid, w, e);
                if (point == aL || point == aR)
                {
                    // The point already makes a flat triangle with the edge:
                    // one lying next to an end is merged with it.
                    const double a = D2(P, W), b = D2(P, E);
                    const int32_t near = a < b ? w : e;
                    const double ratio = a < b ? a / b : b / a;
                    if (ratio < 1e-4)
                    {
                        if (MergePoints(near, point))
                        {
                            split = true;
                            break;
                        }
                        if (MergePoints(point, near))
                            return true;
                    }
                }
                const bool hard = D->IsHard();
                const bool marked = D->IsMarked();
                const int32_t dId = D->id;
                if (Lid)
                    RemoveTriangle(Lid, 0);
                if (Rid)
                    RemoveTriangle(Rid, 0);
                RemoveEdge(dId);
                std::vector<int32_t> made;
                const int32_t wp = EdgeNoting(*this, w, point, made);
                const int32_t pe = EdgeNoting(*this, point, e, made);
                for (const int32_t id : {wp, pe})
                    if (ScTinEdge* half = Edge(id))
                    {
                        if (hard)
                            SetEdgeHard(half);
                        if (marked)
                            SetEdgeMarked(half);
                    }
                std::vector<int32_t> triangles;
                const auto side = [&](int32_t apex) -> bool
                {
                    if (apex == 0 || apex == point)
                        return true;
                    const size_t firstEdge = made.size();
                    const size_t firstTriangle = triangles.size();
                    const int32_t pa = EdgeNoting(*this, point, apex, made);
                    const int32_t wa = EdgeNoting(*this, w, apex, made);
                    int32_t t1 = 0, t2 = 0;
                    if (wp > 0 && pa > 0 && wa > 0)
                        t1 = AddTriangle(wp, pa, wa, 1, 1);
                    const int32_t ea = t1 > 0 ? EdgeNoting(*this, e, apex, made) : 0;
                    if (t1 > 0 && pe > 0 && ea > 0)
                        t2 = AddTriangle(pe, ea, pa, 1, 1);
                    if (t1 > 0)
                        triangles.push_back(t1);
                    if (t2 > 0)
                        triangles.push_back(t2);
                    if (t1 > 0 && t2 > 0)
                    {
                        RememberTriangle(t1);
                        RememberTriangle(t2);
                        if (!noSwap)
                            for (const int32_t id : {wp, pe, pa, wa, ea})
                                SwapEdge(id, 0, 0);
                        return true;
                    }
                    // Roll this side back.
                    for (size_t i = firstTriangle; i < triangles.size(); ++i)
                        RemoveTriangle(triangles[i], 0);
                    triangles.resize(firstTriangle);
                    for (size_t i = firstEdge; i < made.size(); ++i)
                        RemoveEdge(made[i]);
                    made.resize(firstEdge);
                    return false;
                };
                bool ok = side(aR);
                if (ok)
                    ok = side(aL);
                if (ok)
                {
                    split = true;
                    break;
                }
                // Both sides go back to the triangles they were; the halves stay.
                for (const int32_t id : triangles)
                    RemoveTriangle(id, 0);
                const int32_t again = AddEdge(w, e);
                if (again > 0)
                {
                    examined.Append(again);
                    for (const int32_t apex : {aR, aL})
                        if (apex != 0 && apex != point)
                            AddTriangle(again, AddEdge(e, apex), AddEdge(apex, w), 1, 1);
                }
                // The candidate is gone; the attempt goes on with the next one.
                break;
            }
        }
        if (!split)
            break;
    }
    if (connected)
    {
        P->mark |= kInserted;
        return true;
    }
    int32_t c1 = 0, c2 = 0, c3 = 0;
    if (!TriangleVertices(t, c1, c2, c3))
        return false;
    if (allowConnected && (point == c1 || point == c2 || point == c3))
    {
        P->mark |= kInserted;
        return true;
    }
    if (!TriangleContainsPoint(t, At(P), 0, 0))
        return false;
    RemoveTriangle(t, 0);
    const int32_t s1 = AddEdge(point, c1);
    const int32_t s2 = AddEdge(point, c2);
    const int32_t s3 = AddEdge(point, c3);
    const int32_t e12 = AddEdge(c1, c2);
    const int32_t e23 = AddEdge(c2, c3);
    const int32_t e31 = AddEdge(c3, c1);
    for (const auto& [a, b, c] : {std::array<int32_t, 3>{s1, e12, s2}, std::array<int32_t, 3>{s2, e23, s3},
                                  std::array<int32_t, 3>{s3, e31, s1}})
        if (a > 0 && b > 0 && c > 0)
            if (const int32_t id = AddTriangle(a, b, c, 1, 1); id > 0)
                RememberTriangle(id);
    if (!noSwap)
        for (const int32_t id : {e12, e23, e31, s1, s2, s3})
            SwapEdge(id, swapMode, 0);
    P->mark |= kInserted;
    return true;
}

int32_t ScTIN::InsertAllPoints(int mode)
{
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= points->count; ++id)
        if (Point(id))
            ids.push_back(id);
    int32_t count = 0;
    for (const int32_t id : ids)
    {
        const ScPoint* p = Point(id);
        if (!p || (p->mark & kInserted))
            continue;
        InsertPoint(id, mode, 0, 0);
        ++count;
        if (count % 25000 == 0 && !quiet)
        {
            wchar_t text[512];
            std::swprintf(text, 511, L"Inserted %ld points", static_cast<long>(count));
            SurfaceLogMessage(L"\r%ls", text);
            if (progress)
                progress(text);
        }
    }
    return count;
}

int ScTIN::CheckTinyTriangle(int32_t triangle, ScValueArray& queue, int countOnly, int boundaryMode,
                             double factor)
{
    ScTriangle* t = Triangle(triangle);
    if (!t || !t->ResolveCorners(this) || !t->corner1 || !t->corner2 || !t->corner3)
        return 0;
    ScPoint* P1 = t->corner1;
    ScPoint* P2 = t->corner2;
    ScPoint* P3 = t->corner3;
    const int32_t id1 = P1->id, id2 = P2->id, id3 = P3->id;
    if (boundaryMode)
    {
        int open = 0;
        for (int k = 1; k <= 3; ++k)
            if (const ScTinEdge* e = t->GetEdge(this, k);
                e && (e->leftTriangle == 0 || e->rightTriangle == 0))
                ++open;
        if (open >= 2)
            RemoveTriangle(triangle, 1);
        if (!Point(id1) || !Point(id2) || !Point(id3))
            return 0;
    }
    const double A = ::TriangleSignedArea(P1->x, P1->y, P2->x, P2->y, P3->x, P3->y);
    const double L12 = std::sqrt(D2(P1, P2)), L23 = std::sqrt(D2(P2, P3)), L31 = std::sqrt(D2(P3, P1));
    double longest = L12;
    int32_t apex = id3;
    if (longest < L23)
    {
        longest = L23;
        apex = id1;
    }
    if (longest < L31)
    {
        longest = L31;
        apex = id2;
    }
    double shortest = L12;
    int32_t s1 = id1, s2 = id2;
    if (shortest > L23)
    {
        shortest = L23;
        s1 = id2;
        s2 = id3;
    }
    if (shortest > L31)
    {
        shortest = L31;
        s1 = id3;
        s2 = id1;
    }
    const double tol = tolerance * factor;
    int kind = 0;
    bool flagged = false;
    if (longest > 1e-12 && (std::fabs(A) < tol || boundaryMode))
    {
        kind = 1;
        flagged = true;
        const double h = std::fabs(2.0 * A) / longest;
        if (h < tol)
        {
            if (!countOnly)
            {
                // The apex lies on the longest side: inserting it there
                // splits the side and the sliver disappears.
                // The inserted mark would make the insertion a no-op.
                if (ScPoint* a = Point(apex))
                    a->mark &= static_cast<int8_t>(~kInserted);
                InsertPoint(apex, 0, 1, 0);
            }
            kind = 2;
        }
    }
    if (shortest < tol || boundaryMode)
    {
        flagged = true;
        if (kind == 0)
            kind = 3;
    }
    else if (longest > 0.0 && shortest / longest < tol)
    {
        flagged = true;
        if (kind == 0)
            kind = 3;
    }
    if (kind >= 1)
        ++repairCounts[kind - 1];
    if (!flagged || countOnly)
        return 0;
    // A sliver whose apex went into its longest side is gone; collapsing its
    // old shortest side, which may be metres long, would throw a good point away.
    if (kind == 2 && !Triangle(triangle))
        return 0;
    ScValueArray around(8);
    if (MergePoints(s1, s2))
    {
        TrianglesAtPoint(s2, around);
        for (int32_t i = 1; i <= around.count; ++i)
            queue.Append(around.Get(i));
        return 1;
    }
    if (MergePoints(s2, s1))
    {
        TrianglesAtPoint(s1, around);
        for (int32_t i = 1; i <= around.count; ++i)
            queue.Append(around.Get(i));
        return 1;
    }
    return 0;
}

int ScTIN::CheckRepairTinyHeightTriangles()
{
    if (!repairAllowed)
        return 0;
    for (int32_t& c : repairCounts)
        c = 0;
    int result = 0;
    ScValueArray queue(16), fanTriangles(16), fanEdges(16);
    const auto fanSweep = [&](bool repair)
    {
        for (int32_t p = 1; p <= points->count; ++p)
            CheckPointFan(p, fanTriangles, fanEdges, repair, false);
    };
    const auto repairPass = [&]()
    {
        int n = 0;
        for (int32_t id = 1; id <= faces.count; ++id)
            n += CheckTinyTriangle(id, queue, 0, 0, 5.0) != 0;
        for (int32_t i = 1; i <= queue.count; ++i)
            n += CheckTinyTriangle(static_cast<int32_t>(queue.Get(i)), queue, 0, 0, 5.0) != 0;
        return n;
    };
    fanSweep(false);
    for (int32_t id = 1; id <= faces.count; ++id)
        CheckTinyTriangle(id, queue, 1, 0, 5.0);
    repairCounts[3] = fanEdges.count;
    result += repairPass();
    if (fanEdges.count == 0)
    {
        needsRepair = 0;
        if (repairCounts[1] == 0)
            return result;
    }
    for (int k = 1; k <= 2; ++k)
    {
        fanTriangles.Clear();
        fanEdges.Clear();
        queue.Clear();
        fanSweep(true);
        for (int32_t i = 1; i <= fanTriangles.count; ++i)
        {
            const auto id = static_cast<int32_t>(fanTriangles.Get(i));
            if (k == 1)
                CheckTinyTriangle(id, queue, 0, 1, 5.0);
            else if (id != 0)
                RemoveTriangle(id, 0);
        }
        repairPass();
    }
    fanTriangles.Clear();
    fanEdges.Clear();
    for (int32_t& c : repairCounts)
        c = 0;
    fanSweep(false);
    for (int32_t id = 1; id <= faces.count; ++id)
        CheckTinyTriangle(id, queue, 1, 0, 5.0);
    repairCounts[3] = fanEdges.count;
    // Removed triangles leave edges without sides and holes in the tables.
    RemoveLooseEdges();
    Compact();
    return result;
}

void ScTIN::BuildGuideTin(int32_t step, int insertFirst, int onlyInserted, int noSwap)
{
    if (step <= 0)
        return;
    if (static_cast<int64_t>(PointCount()) <= static_cast<int64_t>(step) * step)
    {
        // Too few points for a guide: once the recent triangles no longer
        // cover a useful share, the face grid finds the rest.
        if (!faceGrid && TriangleCount() > cache.growthLimit)
            BuildFaceGrid(100);
        return;
    }
    guideTin = std::make_unique<ScTIN>(false);
    for (int32_t id = 1; id <= points->count; id += step)
    {
        if (insertFirst)
            InsertPoint(id, noSwap, 0, 0);
        ScPoint* p = Point(id);
        if (!p || (onlyInserted && !(p->mark & kInserted)))
            continue;
        const int32_t g = guideTin->AddPoint(At(p), 1.0);
        if (ScPoint* guide = guideTin->Point(g); guide && !guide->userData)
            guide->userData = p;
    }
    guideTin->quiet = 1;
    guideTin->Triangulate(1, 0, 1, 0, 0);
}

} // namespace zyvant::surface
