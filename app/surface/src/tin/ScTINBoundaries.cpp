#include "core/util/GeometryPrimitives.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceBoundary.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{
// A copy of the record's polyline laid on the surface: each vertex on a
// triangle takes its elevation there, each vertex at a surface point takes
// that point.
ScVertex* Draped(ScTIN& tin, const ScVertex* polyline)
{
    ScVertex* copy = CopyVertexList(polyline, 0);
    for (ScVertex* v = copy; v; v = v->next)
    {
        const ScXYZ at = v->Position();
        const int32_t t = tin.LocateTriangle(at, 1);
        if (t > 0)
            v->z = tin.ElevationInTriangle(t, at);
        if (const ScPoint* p = tin.Point(tin.FindPointAt(at)))
        {
            v->x = p->x;
            v->y = p->y;
            v->z = p->z;
        }
    }
    return copy;
}
} // namespace

void ScTIN::ApplyBoundaries(const ScBoundary* boundaries, int parity)
{
    EnsureOutline(nullptr);
    // Exclusions never count by parity; inclusions as asked.
    SurfaceBoundary exclusions(0), inclusions(parity ? 1 : 0);
    const int32_t tests = PointCount() + EdgeCount() + TriangleCount();
    exclusions.SetExpectedQueries(tests);
    inclusions.SetExpectedQueries(tests);
    bool any = false;
    for (const ScBoundary* b = boundaries; b; b = b->next)
    {
        if (b->skip || CountVertices(b->head) < 3)
            continue;
        ScVertex* ring = Draped(*this, b->head);
        CloseVertexList(ring);
        (b->kind == 1 ? exclusions : inclusions).AddPolyline(ring, 0, 1);
        FreeTinNodeList(ring);
        any = true;
    }
    ScXYZ lo, hi;
    if (Extent(lo, hi, 0))
    {
        exclusions.SetExtents(lo.x, lo.y, hi.x, hi.y);
        inclusions.SetExtents(lo.x, lo.y, hi.x, hi.y);
    }
    auto verdict = [&](double x, double y, int edgeCounts) -> int8_t
    {
        if (!any)
            return 1;
        const ScXYZ at{x, y, 0.0};
        if (parity || exclusions.polylineCount == 0 || exclusions.Contains(at, edgeCounts) != 1)
            return inclusions.polylineCount == 0 || inclusions.Contains(at, edgeCounts) == 1 ? 1 : 0;
        return 0;
    };
    for (int32_t id = 1; id <= points->count; ++id)
        if (ScPoint* p = Point(id))
            p->active = verdict(p->x, p->y, 1);
    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScTinEdge* e = Edge(id))
        {
            e->active = 0;
            const ScPoint* a = Point(e->point1);
            const ScPoint* b = Point(e->point2);
            if (a && b)
                e->active = verdict((a->x + b->x) / 2, (a->y + b->y) / 2, 0);
        }
    for (int32_t id = 1; id <= faces.count; ++id)
        if (ScTriangle* t = Triangle(id))
        {
            t->active = 0;
            if (t->ResolveCorners(this))
                t->active = verdict((t->corner1->x + t->corner2->x + t->corner3->x) / 3,
                                    (t->corner1->y + t->corner2->y + t->corner3->y) / 3, 0);
        }
}

int ScTIN::EnclosesSurface(const ScVertex* polygon)
{
    if (!polygon)
        return 0;
    ScXYZ plo, phi, lo, hi;
    VertexListExtent(polygon, plo, phi);
    if (!Extent(lo, hi, 0))
        return 1;
    if (lo.x < plo.x || lo.y < plo.y || hi.x > phi.x || hi.y > phi.y)
        return 0;
    ScVertex* ring = Draped(*this, polygon);
    CloseVertexList(ring);
    SurfaceBoundary region(0);
    region.SetExpectedQueries(PointCount() + EdgeCount() + TriangleCount());
    region.AddPolyline(ring, 0, 1);
    FreeTinNodeList(ring);
    region.SetExtents(lo.x, lo.y, hi.x, hi.y);
    auto inside = [&](double x, double y) { return region.Contains({x, y, 0.0}, 1) == 1; };
    for (int32_t id = 1; id <= points->count; ++id)
        if (const ScPoint* p = Point(id); p && !inside(p->x, p->y))
            return 0;
    for (int32_t id = 1; id <= edges->count; ++id)
        if (const ScTinEdge* e = Edge(id))
        {
            const ScPoint* a = Point(e->point1);
            const ScPoint* b = Point(e->point2);
            if (a && b && !inside((a->x + b->x) / 2, (a->y + b->y) / 2))
                return 0;
        }
    for (int32_t id = 1; id <= faces.count; ++id)
        if (ScTriangle* t = Triangle(id); t && t->ResolveCorners(this))
            if (!inside((t->corner1->x + t->corner2->x + t->corner3->x) / 3,
                        (t->corner1->y + t->corner2->y + t->corner3->y) / 3))
                return 0;
    return 1;
}

void ScTIN::EnsureOutline(const ScBoundary* given)
{
    if (outline)
        return;
    outline = given ? CopyBoundaryList(given) : Outline(1, 0, 0, 0);
    bool first = true;
    for (ScBoundary* r = outline; r; r = r->next)
    {
        r->kind = r->kind == 0 ? 1 : 0;
        if (!r->head)
            continue;
        BuildBoundaryIndex(r, r->head);
        for (const ScVertex* v = r->head; v; v = v->next)
        {
            ScXYZ& lo = outlineExtent[0];
            ScXYZ& hi = outlineExtent[1];
            if (first)
            {
                lo = hi = v->Position();
                first = false;
                continue;
            }
            const double c[3] = {v->x, v->y, v->z};
            double* l[3] = {&lo.x, &lo.y, &lo.z};
            double* h[3] = {&hi.x, &hi.y, &hi.z};
            for (int k = 0; k < 3; ++k)
            {
                if (c[k] > *h[k])
                    *h[k] = c[k];
                else if (c[k] < *l[k])
                    *l[k] = c[k];
            }
        }
    }
}

void ScTIN::DropOutline()
{
    FreeBoundaryList(&outline);
}

int ScTIN::AfterMove(int /*delayed*/)
{
    points->RebuildIndex(tolerance);
    // The guide surface holds the old positions: it is made again (a small
    // surface needs none).
    guideTin.reset();
    BuildGuideTin(100, 0, 0, 0);
    DropOutline();
    EnsureOutline(nullptr);
    return 1;
}

int ScTIN::CheckOutlineArea(int absolute)
{
    double A = 0.0;
    for (int32_t id = 1; id <= faces.count; ++id)
        if (ScTriangle* t = Triangle(id); t && t->ResolveCorners(this))
            A += std::fabs(::TriangleSignedArea(t->corner1->x, t->corner1->y, t->corner2->x, t->corner2->y,
                                                t->corner3->x, t->corner3->y));
    ScBoundary* list = Outline(1, 0, 0, 0);
    double S = 0.0;
    for (const ScBoundary* r = list; r; r = r->next)
        if (r->head)
            S += (r->kind == 1 ? 1.0 : -1.0) * VertexListArea(r->head);
    FreeBoundaryList(&list);
    if (!(A > 1e-6))
        return 1;
    double difference = std::fabs(S - A);
    if (!absolute)
        difference /= A;
    return difference > 1e-6 ? 0 : 1;
}

void ScTIN::CopyTriangleColors(ScTIN& other)
{
    other.EnsureOutline(nullptr);
    for (int32_t id = 1; id <= faces.count; ++id)
    {
        ScTriangle* t = Triangle(id);
        if (!t || t->color != 0 || !t->ResolveCorners(this))
            continue;
        const ScXYZ centroid{(t->corner1->x + t->corner2->x + t->corner3->x) / 3,
                             (t->corner1->y + t->corner2->y + t->corner3->y) / 3,
                             (t->corner1->z + t->corner2->z + t->corner3->z) / 3};
        if (const ScTriangle* source = other.Triangle(other.LocateTriangle(centroid, 0)))
            t->color = source->color;
    }
}

} // namespace zyvant::surface
