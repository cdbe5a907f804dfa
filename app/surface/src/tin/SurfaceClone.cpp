#include "surface/SurfaceClone.h"

#include "surface/ScTIN.h"

namespace zyvant::surface
{

namespace
{

bool Corners(ScTIN& tin, int32_t triangle, ScPoint* out[3])
{
    int32_t a = 0, b = 0, c = 0;
    if (!tin.Triangle(triangle) || !tin.TriangleVertices(triangle, a, b, c))
        return false;
    out[0] = tin.Point(a);
    out[1] = tin.Point(b);
    out[2] = tin.Point(c);
    return out[0] && out[1] && out[2];
}

} // namespace

SurfaceClone::SurfaceClone(ScTIN& source) : clone(std::make_unique<ScTIN>(false))
{
    clone->quiet = 1;
    const int32_t pointIds = source.points ? source.points->count : 0;
    for (int32_t id = 1; id <= pointIds; ++id)
    {
        const ScPoint* p = source.Point(id);
        pointMap.Append(p ? clone->AddPoint({p->x, p->y, p->z}, 1.0) : 0);
    }
    for (int32_t id = 1; id <= source.faces.count; ++id)
    {
        ScPoint* corner[3];
        int32_t made = 0;
        if (Corners(source, id, corner))
        {
            int32_t ids[3];
            for (int k = 0; k < 3; ++k)
            {
                const ScPoint* p = corner[k];
                ids[k] = p->id >= 1 && p->id <= pointMap.count ? pointMap.Get(p->id) : 0;
                if (ids[k] == 0)
                    ids[k] = clone->AddPoint({p->x, p->y, p->z}, 1.0);
            }
            const int32_t e1 = clone->AddEdge(ids[0], ids[1], 0, 0);
            const int32_t e2 = clone->AddEdge(ids[1], ids[2], 0, 0);
            const int32_t e3 = clone->AddEdge(ids[2], ids[0], 0, 0);
            if (e1 > 0 && e2 > 0 && e3 > 0)
                made = clone->AddTriangle(e1, e2, e3, 0, 0);
            if (made > 0)
                clone->Triangle(made)->attribute = source.Triangle(id)->attribute;
            else
                made = 0;
        }
        triangleMap.Append(made);
    }
}

SurfaceClone::~SurfaceClone() = default;

void CopyTriangleAttributesBack(SurfaceClone& record, ScTIN& source)
{
    if (!record.clone)
        return;
    ScTIN& clone = *record.clone;
    for (int32_t id = 1; id <= source.faces.count; ++id)
    {
        ScPoint* corner[3];
        if (!Corners(source, id, corner))
            continue;
        const ScXYZ centre{(corner[0]->x + corner[1]->x + corner[2]->x) * (1.0 / 3.0),
                           (corner[0]->y + corner[1]->y + corner[2]->y) * (1.0 / 3.0),
                           (corner[0]->z + corner[1]->z + corner[2]->z) * (1.0 / 3.0)};
        int32_t m = id <= record.triangleMap.count ? record.triangleMap.Get(id) : 0;
        if (!(m > 0 && clone.Triangle(m) && clone.TriangleContainsPoint(m, centre, 0, 0)))
            m = clone.LocateTriangle(centre, 0);
        if (m > 0)
            if (const ScTriangle* t = clone.Triangle(m))
                source.Triangle(id)->attribute = t->attribute;
    }
}

} // namespace zyvant::surface
