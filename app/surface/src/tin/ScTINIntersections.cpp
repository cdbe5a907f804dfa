#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"
#include "surface/SurfaceSupport.h"

#include <algorithm>
#include <cstdio>

namespace zyvant::surface
{

namespace
{
ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}

struct PlanBox
{
    double minX, minY, maxX, maxY;
};

PlanBox BoxOf(const ScPoint* a, const ScPoint* b)
{
    return {std::min(a->x, b->x), std::min(a->y, b->y), std::max(a->x, b->x), std::max(a->y, b->y)};
}
} // namespace

int ScTIN::AnalyzeIntersections()
{
    if (!quiet && progress)
        progress(L"Analyzing TIN intersections...");
    // A 4 x 4 grid of cells over the points' extent: edges wholly in
    // different cells cannot meet.
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int32_t id = 1; id <= points->count; ++id)
        if (const ScPoint* p = Point(id))
        {
            if (!any)
            {
                minX = maxX = p->x;
                minY = maxY = p->y;
                any = true;
            }
            minX = std::min(minX, p->x);
            maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y);
            maxY = std::max(maxY, p->y);
        }
    const double w = maxX - minX, h = maxY - minY;
    for (int32_t id = 1; id <= edges->count; ++id)
    {
        ScTinEdge* e = Edge(id);
        if (!e)
            continue;
        e->cell = 0;
        const ScPoint* a = Point(e->point1);
        const ScPoint* b = Point(e->point2);
        if (!a || !b)
            continue;
        for (int g = 0; g < 4; ++g)
            for (int j = 0; j < 4; ++j)
            {
                const double x0 = minX + j * w / 4, x1 = minX + (j + 1) * w / 4;
                const double y0 = minY + g * h / 4, y1 = minY + (g + 1) * h / 4;
                const auto holds = [&](const ScPoint* p)
                { return p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1; };
                if (holds(a) && holds(b))
                    e->cell = static_cast<decltype(e->cell)>(j + 4 * g + 1);
            }
    }
    int cancel = 0;
    for (int32_t j = 1; j < edges->count; ++j)
    {
        if (!quiet && j % 500 == 0)
        {
            const int percent = static_cast<int>(100LL * j / edges->count);
            ScProgressPercent(percent);
            if (progress)
            {
                wchar_t text[64];
                std::swprintf(text, 64, L"%d%% %ls", percent, L"intersections calculated");
                progress(text);
            }
        }
        IntersectEdge(j, 1, 0);
        cancel = ScCancelRequested();
        if (cancel >= 1)
            break;
    }
    if (!quiet)
        ScResetProgress();
    return cancel;
}

int ScTIN::IntersectEdge(int32_t a, int skipSelf, int32_t firstIndex)
{
    const ScTinEdge* A = Edge(a);
    if (!A)
        return 0;
    const ScPoint* M = Point(A->point1);
    const ScPoint* P = Point(A->point2);
    if (!M || !P)
        return 0;
    const PlanBox box = BoxOf(M, P);
    const auto cellA = A->cell;
    const double tol = tolerance;
    const ScXYZ m = At(M), p = At(P);
    bool split = false;
    for (int32_t t = std::max(skipSelf ? a + 1 : a, firstIndex); t <= edges->count && !split; ++t)
    {
        const ScTinEdge* T = Edge(t);
        if (!T || t == a)
            continue;
        if (cellA != 0 && T->cell != 0 && T->cell != cellA)
            continue;
        const ScPoint* N = Point(T->point1);
        const ScPoint* O = Point(T->point2);
        if (!N || !O)
            continue;
        const PlanBox other = BoxOf(N, O);
        if (box.maxX < other.minX || box.minX > other.maxX || box.maxY < other.minY || box.minY > other.maxY)
            continue;
        // Edges meeting at a common end are left alone unless they run
        // along each other from it.
        const ScXYZ n = At(N), o = At(O);
        bool meetOnlyAtEnd = false;
        const struct
        {
            const ScXYZ &shared, &otherA, &sharedT, &otherT;
        } pairs[] = {{m, p, n, o}, {m, p, o, n}, {p, m, n, o}, {p, m, o, n}};
        for (const auto& pair : pairs)
        {
            const double dx = pair.shared.x - pair.sharedT.x, dy = pair.shared.y - pair.sharedT.y;
            if (dx * dx + dy * dy < tol * tol &&
                VertexAngleDegrees(pair.otherA, pair.shared, pair.otherT) > 1e-6)
                meetOnlyAtEnd = true;
        }
        if (meetOnlyAtEnd)
            continue;
        ScXYZ X1, X2;
        const int found = IntersectSegmentsXY(m, p, n, o, X1, X2, tol);
        if (found == 0)
            continue;
        int32_t current = a;
        if (found == 2)
            if (const int32_t piece = SplitEdgeAt(current, AddPoint(X2, 1.0)); piece > 0)
            {
                current = piece;
                split = true;
            }
        if (SplitEdgeAt(current, AddPoint(X1, 1.0)) > 0)
            split = true;
        if (found == 1)
            SplitEdgeAt(t, AddPoint(X1, 1.0));
        else
        {
            const double d1 = (X1.x - n.x) * (X1.x - n.x) + (X1.y - n.y) * (X1.y - n.y);
            const double d2 = (X2.x - n.x) * (X2.x - n.x) + (X2.y - n.y) * (X2.y - n.y);
            const ScXYZ& firstAt = d1 < d2 ? X2 : X1;
            const ScXYZ& thenAt = d1 < d2 ? X1 : X2;
            const int32_t piece = SplitEdgeAt(t, AddPoint(firstAt, 1.0));
            SplitEdgeAt(piece > 0 ? piece : t, AddPoint(thenAt, 1.0));
        }
    }
    return split ? 1 : 0;
}

} // namespace zyvant::surface
