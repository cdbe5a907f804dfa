#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"

#include <cmath>
#include <cstdlib>

namespace zyvant::surface
{

namespace
{
constexpr double kBig = 9.75e15;

ScXYZ At(const ScPoint& p)
{
    return {p.x, p.y, p.z};
}
} // namespace

int32_t ScTIN::RememberTriangle(int32_t triangle)
{
    cache.Append(triangle);
    return triangle;
}

int ScTIN::TriangleContainsPoint(int32_t triangle, const ScXYZ& position, int boundaryMode, int anyEdge)
{
    ScTriangle* t = Triangle(triangle);
    if (!t || !t->ResolveCorners(this))
        return 0;
    const ScPoint* c[3] = {t->corner1, t->corner2, t->corner3};
    const double tol = tolerance;
    if (boundaryMode)
        for (const ScPoint* p : c)
        {
            const ScXYZ q = At(*p);
            if (SegmentEndsWithinTolerance(position, &q, tol))
                return 1;
        }
    if (PointInTriangleXY(position.x, position.y, c[0]->x, c[0]->y, c[1]->x, c[1]->y, c[2]->x, c[2]->y, tol))
        return 1;
    if (!boundaryMode)
        return 0;
    for (int k = 1; k <= 3; ++k)
    {
        const ScTinEdge* e = t->GetEdge(this, k);
        if (!e || (!anyEdge && e->leftTriangle != 0 && e->rightTriangle != 0))
            continue;
        const ScPoint* a = Point(e->point1);
        const ScPoint* b = Point(e->point2);
        if (a && b && PointOnSegment(At(*a), At(*b), position, tol, true))
            return 1;
    }
    return 0;
}

int32_t ScTIN::WalkToPoint(const ScPoint* start, const ScXYZ& position, int boundaryMode)
{
    if (!start)
        return -1;
    double previous = kBig;
    const ScPoint* current = start;
    // The measure strictly decreases, so the walk ends; the step limit only
    // guards against a corrupted link structure.
    for (int32_t steps = 0; steps <= PointCount() + 1; ++steps)
    {
        const ScXYZ here = At(*current);
        if (SegmentEndsWithinTolerance(position, &here, 1e-6))
        {
            for (int32_t i = current->connections.Next(0); i > 0; i = current->connections.Next(i))
            {
                const ScTinEdge* e = Edge(static_cast<int32_t>(current->connections.Get(i)));
                if (!e)
                    continue;
                for (const int32_t ref : {e->leftTriangle, e->rightTriangle})
                    if (ref != 0 && TriangleContainsPoint(std::abs(ref), position, boundaryMode, 0))
                        return RememberTriangle(std::abs(ref));
            }
            return -1;
        }
        double best = previous;
        const ScPoint* next = nullptr;
        const ScTinEdge* via = nullptr;
        for (int32_t i = current->connections.Next(0); i > 0; i = current->connections.Next(i))
        {
            const ScTinEdge* e = Edge(static_cast<int32_t>(current->connections.Get(i)));
            if (!e || (e->leftTriangle == 0 && e->rightTriangle == 0))
                continue;
            const ScPoint* far = Point(e->point1 == current->id ? e->point2 : e->point1);
            if (!far)
                continue;
            const double ux = position.x - current->x, uy = position.y - current->y;
            const double wx = far->x - current->x, wy = far->y - current->y;
            const double ww = wx * wx + wy * wy;
            double d =
                (far->x - position.x) * (far->x - position.x) + (far->y - position.y) * (far->y - position.y);
            if (ww > 0.0)
            {
                const double t = (ux * wx + uy * wy) / ww;
                if (t > 0.0)
                {
                    const double fx = current->x + t * wx, fy = current->y + t * wy;
                    const double toFoot =
                        (fx - current->x) * (fx - current->x) + (fy - current->y) * (fy - current->y);
                    if (ww >= toFoot)
                        d = (fx - position.x) * (fx - position.x) + (fy - position.y) * (fy - position.y);
                }
            }
            if (d < best)
            {
                best = d;
                next = far;
                via = e;
            }
        }
        if (!(best < previous) || !next)
            return -1;
        for (const int32_t ref : {via->leftTriangle, via->rightTriangle})
            if (ref != 0 && TriangleContainsPoint(std::abs(ref), position, boundaryMode, 0))
                return RememberTriangle(std::abs(ref));
        previous = best;
        current = next;
    }
    return -1;
}

int32_t ScTIN::LocateTriangle(const ScXYZ& position, int boundaryMode)
{
    if (!IsTrue3D())
    {
        // Outside the cached outline's extent no triangle can hold the position.
        if (outline &&
            (position.x < outlineExtent[0].x - tolerance || position.y < outlineExtent[0].y - tolerance ||
             position.x > outlineExtent[1].x + tolerance || position.y > outlineExtent[1].y + tolerance))
            return -1;
        // The coarse guide surface names a point of this surface near the
        // position; a walk from it ends close by.
        if (guideTin)
        {
            const int32_t g = guideTin->LocateTriangle(position, 0);
            int32_t c[3] = {0, 0, 0};
            if (g != -1 && guideTin->TriangleVertices(g, c[0], c[1], c[2]))
            {
                const ScPoint* start = nullptr;
                double best = 9.75e15;
                for (const int32_t id : c)
                {
                    const ScPoint* gp = guideTin->Point(id);
                    if (!gp || !gp->userData || (gp->mark & 0x02))
                        continue;
                    const double dx = gp->x - position.x, dy = gp->y - position.y;
                    if (dx * dx + dy * dy < best)
                    {
                        best = dx * dx + dy * dy;
                        start = static_cast<const ScPoint*>(gp->userData);
                    }
                }
                if (start)
                    if (const int32_t r = WalkToPoint(start, position, boundaryMode); r != -1)
                        return r;
            }
        }
        // Newest cached triangles first: nearby lookups follow each other.
        int walks = 0;
        int handled = 0;
        for (int32_t p = cache.count; p >= 1 && handled < 8; --p)
        {
            const auto id = static_cast<int32_t>(cache.Get(p));
            if (id == 0)
                continue;
            ScTriangle* t = Triangle(id);
            if (!t)
            {
                cache.ClearAt(p);
                continue;
            }
            ++handled;
            if (TriangleContainsPoint(id, position, boundaryMode, 0))
                return id;
            if (walks >= 5 || !t->ResolveCorners(this))
                continue;
            ++walks;
            const int32_t r = WalkToPoint(t->corner1, position, boundaryMode);
            if (r != -1)
                return r;
        }
        // Statistics of the lookups that reach the slow paths.
        if (++locateCalls > 100000)
            locateCalls = locateCallsWithoutOutline = 0;
        // Many slow lookups without an outline: cache it, so positions
        // outside are refused at once.
        if (!outline && ++locateCallsWithoutOutline * 1000 < locateCalls)
            EnsureOutline(nullptr);
        // A surface larger than its recent-triangle ring is searched through
        // the face grid instead of triangle by triangle.
        if (!faceGrid && TriangleCount() > cache.growthLimit)
            BuildFaceGrid(100);
        if (faceGrid)
        {
            const int32_t r = LocateByFaceGrid(position, boundaryMode);
            return r == -1 ? -1 : RememberTriangle(r);
        }
    }
    // A walk can stop in a hole or at a concave outline: look at every triangle.
    for (int32_t id = faces.count; id >= 1; --id)
        if (Triangle(id) && TriangleContainsPoint(id, position, boundaryMode, 0))
            return RememberTriangle(id);
    return -1;
}

int32_t ScTIN::LocateTriangleCached(ScPoint* point, int boundaryMode)
{
    if (!point)
        return -1;
    if (point->triangleHint != -1 && TriangleContainsPoint(point->triangleHint, At(*point), boundaryMode, 0))
        return point->triangleHint;
    point->triangleHint = LocateTriangle(At(*point), boundaryMode);
    return point->triangleHint;
}

double ScTIN::ElevationInTriangle(int32_t triangle, const ScXYZ& P)
{
    ScTriangle* t = Triangle(triangle);
    if (!t || !t->ResolveCorners(this))
        return kNoElevation;
    const ScXYZ c1 = At(*t->corner1), c2 = At(*t->corner2), c3 = At(*t->corner3);
    for (const ScXYZ* c : {&c1, &c2, &c3})
        if (SegmentEndsWithinTolerance(P, c, tolerance))
            return c->z;
    const double ax = c2.x - c1.x, ay = c2.y - c1.y, az = c2.z - c1.z;
    const double bx = c3.x - c1.x, by = c3.y - c1.y, bz = c3.z - c1.z;
    const double nz = ax * by - bx * ay;
    if (std::fabs(nz) >= tolerance)
    {
        const double nx = ay * bz - az * by;
        const double ny = az * bx - ax * bz;
        return c1.z - (nx * (P.x - c1.x) + ny * (P.y - c1.y)) / nz;
    }
    // No plan area (a vertical face): on a side, interpolate along it by plan
    // distance; elsewhere take the inverse-distance mean of the corners.
    const ScXYZ* sides[3][2] = {{&c1, &c2}, {&c2, &c3}, {&c3, &c1}};
    for (const auto& side : sides)
    {
        const double len = Distance2DPoints(*side[0], *side[1]);
        const double d0 = Distance2DPoints(P, *side[0]);
        const double d1 = Distance2DPoints(P, *side[1]);
        if (std::fabs(len - d0 - d1) < tolerance / 2.0 && len > 0.0)
            return side[0]->z + (side[1]->z - side[0]->z) * d0 / len;
    }
    double num = 0.0, den = 0.0;
    for (const ScXYZ* c : {&c1, &c2, &c3})
    {
        const double d = Distance2DPoints(P, *c);
        num += c->z / d;
        den += 1.0 / d;
    }
    return num / den;
}

double ScTIN::ElevationAtPoint(const ScXYZ& position)
{
    const int32_t t = LocateTriangle(position, 1);
    return t > 0 ? ElevationInTriangle(t, position) : kNoElevation;
}

} // namespace zyvant::surface
