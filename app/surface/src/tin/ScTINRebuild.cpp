#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{
ScXYZ At(const ScPoint& p)
{
    return {p.x, p.y, p.z};
}
} // namespace

int ScTIN::CheckCoordinateGrid()
{
    const double k = NearestWholeNumber(1.0 / tolerance);
    for (int32_t id = 1; id <= points->count; ++id)
        if (const ScPoint* p = Point(id))
        {
            double whole = 0.0;
            if (std::modf(p->x * k, &whole) > 1e-6 || std::modf(p->y * k, &whole) > 1e-6)
                return 1;
        }
    return CheckOutlineArea(1);
}

void ScTIN::RebuildKeepingOutline(ScTIN* source)
{
    if (!source)
        source = this;
    auto saved = std::make_unique<ScTIN>(false);
    saved->quiet = 1;
    for (int32_t id = 1; id <= source->faces.count; ++id)
        if (ScTriangle* t = source->Triangle(id); t && t->ResolveCorners(source))
        {
            const int32_t copy =
                saved->AddTriangleFromCoordinates(At(*t->corner1), At(*t->corner2), At(*t->corner3), 0);
            if (ScTriangle* c = saved->Triangle(copy))
                c->CopyAttributes(t);
        }
    ScBoundary* outline = source->Outline(1, 0, 0, 0);
    // Slivers of outline are dropped; the outer boundaries then read as
    // inclusions and the holes as exclusions.
    for (ScBoundary** link = &outline; *link;)
    {
        ScBoundary* r = *link;
        if (!r->head || VertexListArea(r->head) < 0.1)
        {
            *link = r->next;
            r->next = nullptr;
            delete r;
            continue;
        }
        r->kind = r->kind == 0 ? 1 : 0;
        BuildBoundaryIndex(r, r->head);
        link = &r->next;
    }
    for (int32_t id = faces.count; id >= 1; --id)
        RemoveTriangle(id, 0);
    faces.count = 0;
    faces.holes = 0;
    if (faces.freeSlots)
        faces.freeSlots->Clear();
    const int32_t wasQuiet = quiet;
    quiet = 1;
    Triangulate(1, 0, 0, 0, 0);
    if (outline)
        for (int32_t id = 1; id <= faces.count; ++id)
            if (ScTriangle* t = Triangle(id); t && t->ResolveCorners(this))
            {
                const ScXYZ centroid{(t->corner1->x + t->corner2->x + t->corner3->x) / 3,
                                     (t->corner1->y + t->corner2->y + t->corner3->y) / 3, 0.0};
                if (!PointInBoundaries(centroid, outline, 0, 1, 0))
                    RemoveTriangle(id, 0);
            }
    FreeBoundaryList(&outline);
    CopyTriangleColors(*saved);
    quiet = wasQuiet;
}

} // namespace zyvant::surface
