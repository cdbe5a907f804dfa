#include "surface/TrianglePairWork.h"

#include "core/util/GeometryPrimitives.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{

ScXYZ Subtract(const ScXYZ& a, const ScXYZ& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

ScXYZ Cross(const ScXYZ& u, const ScXYZ& v)
{
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

double Dot(const ScXYZ& u, const ScXYZ& v)
{
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

void CounterClockwise(ScXYZ* polygon, const ScXYZ& p0, const ScXYZ& p1, const ScXYZ& p2)
{
    polygon[0] = p0;
    polygon[1] = p1;
    polygon[2] = p2;
    if (::TriangleSignedArea(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y) < 0)
    {
        polygon[0] = p1;
        polygon[1] = p0;
    }
}

ScXYZ DifferenceVertex(const TrianglePairWork& work, int i, const double* offset)
{
    const ScXYZ& p1 = work.polygon1[i];
    return {p1.x + (offset ? offset[0] : 0.0), p1.y + (offset ? offset[1] : 0.0), work.polygon2[i].z - p1.z};
}

double PlanArea(const ScXYZ& a, const ScXYZ& b, const ScXYZ& c)
{
    return ::TriangleSignedArea(a.x, a.y, b.x, b.y, c.x, c.y);
}

// The overlap polygon's differences as a fan from its first vertex. With the
// quality check on only points and edges go in: the triangles come from the
// triangulation that follows the comparison.
void AddDifferencePolygon(const TrianglePairWork& work, ScTIN& surface, const double* offset,
                          const VolumeSettings* settings)
{
    const bool check = settings && settings->checkTriangleQuality;
    const double minEdge = settings ? settings->minEdgeLength : 0.0;
    auto rejected = [&](const ScXYZ& a, const ScXYZ& b, const ScXYZ& c)
    {
        return check && !AcceptDifferenceTriangle(a, b, c, minEdge, minEdge * minEdge, settings->maxEdgeRatio,
                                                  settings->flatTolerance);
    };
    const int n = work.count1;
    const ScXYZ first = DifferenceVertex(work, 0, offset);
    ScXYZ previous = DifferenceVertex(work, 1, offset);
    int32_t u = 0, v = 0;
    // The same triangles as shapes of the surface's planar map, when it has one.
    ScPlanarMap* map = settings ? surface.planarMap.get() : nullptr;
    const int32_t mu = map ? map->AddPointAt(first.x, first.y, first.z, 1.0) : 0;
    int32_t mv = map ? map->AddPointAt(previous.x, previous.y, previous.z, 1.0) : 0;
    for (int i = 2; i < n; ++i)
    {
        const ScXYZ next = DifferenceVertex(work, i, offset);
        if (map)
        {
            const int32_t mw = map->AddPointAt(next.x, next.y, next.z, 1.0);
            if (mu && mv && mw && mu != mv && mv != mw && mw != mu)
                if (ScMapShape* shape = map->CreateShape())
                {
                    const int32_t id = map->AddShape(shape);
                    if (id == 0)
                        map->ReleaseShapeObject(shape);
                    else
                    {
                        shape->type = ScMapShape::kTriangle;
                        map->AddEdgeToShape(mu, mv, 0.0, shape, id);
                        map->AddEdgeToShape(mv, mw, 0.0, shape, id);
                        map->AddEdgeToShape(mw, mu, 0.0, shape, id);
                    }
                }
            mv = mw;
        }
        const bool skip = rejected(first, previous, next);
        if (!u)
            u = surface.AddPoint(first, 1.0);
        if (!v)
            v = surface.AddPoint(previous, 1.0);
        const int32_t w = surface.AddPoint(next, 1.0);
        if (!skip && u && v && u != v)
        {
            const int32_t uv = surface.AddEdge(u, v);
            if (w && w != u && w != v)
            {
                const int32_t vw = surface.AddEdge(v, w);
                const int32_t wu = surface.AddEdge(w, u);
                if (!check && uv > 0 && vw > 0 && wu > 0 && !surface.CheckTriangleEdges(uv, vw, wu))
                {
                    const int32_t t = surface.AddTriangle(uv, vw, wu, 0, 1);
                    const double area = PlanArea(first, previous, next);
                    const double dx = previous.x - first.x, dy = previous.y - first.y;
                    const double base2 = dx * dx + dy * dy;
                    if (t > 0 && area * area < surface.tolerance * surface.tolerance * base2)
                    {
                        surface.thinTrianglePoints.push_back(u);
                        surface.thinTrianglePoints.push_back(v);
                        surface.thinTrianglePoints.push_back(w);
                    }
                }
            }
        }
        // The edge w-u becomes the edge u-v of the next fan triangle.
        v = w;
        previous = next;
    }
}

void CountDifferencePolygon(const TrianglePairWork& work, const double* offset, VolumeSettings& settings)
{
    const int n = work.count1;
    for (int i = 0; i < n; ++i)
        if (work.polygon1[i].z != 0.0)
        {
            const ScXYZ d = DifferenceVertex(work, i, offset);
            TrackExtremeDifference(&settings, work.polygon1[i].x, work.polygon1[i].y, d.z, offset);
        }
    for (int i = 2; i < n; ++i)
    {
        const ScXYZ a = DifferenceVertex(work, 0, nullptr);
        const ScXYZ b = DifferenceVertex(work, i - 1, nullptr);
        const ScXYZ c = DifferenceVertex(work, i, nullptr);
        const double area = std::fabs(PlanArea(a, b, c));
        settings.areaTotal += area;
        const double lo = std::fmin(a.z, std::fmin(b.z, c.z));
        const double hi = std::fmax(a.z, std::fmax(b.z, c.z));
        if (lo >= -kLevelDifference && hi <= kLevelDifference)
            settings.areaLevel += area;
        else if (lo >= -kLevelDifference)
            settings.areaAbove += area;
        else if (hi <= kLevelDifference)
            settings.areaBelow += area;
        else
            settings.areaLevel += area;
    }
}

} // namespace

void TrianglePairWork::Init(TrianglePairWork& work)
{
    work.count1 = work.count2 = 0;
    for (int i = 0; i < 7; ++i)
        work.polygon1[i] = work.polygon2[i] = ScXYZ{};
    for (ClipLine& edge : work.edges)
        edge.SetThroughPoints(work.polygon1[0], work.polygon1[0]);
    work.plane1 = Plane3D{};
    PlaneThroughPoints(work.plane1, work.polygon1);
}

void PlaneThroughPoints(Plane3D& plane, const ScXYZ* points)
{
    const ScXYZ n = Cross(Subtract(points[1], points[0]), Subtract(points[2], points[0]));
    plane.a = n.x;
    plane.b = n.y;
    plane.c = n.z;
    plane.d = 0;
    plane.d = -Dot(n, points[0]);
}

void PlaneFootOfOrigin(const Plane3D& plane, ScXYZ& out)
{
    const double k = -plane.d / SumOfSquares3(plane.a, plane.b, plane.c);
    out = {k * plane.a, k * plane.b, k * plane.c};
}

int IntersectPlanes(const Plane3D& e1, const Plane3D& e2, LineEquation& receiver)
{
    const ScXYZ n1{e1.a, e1.b, e1.c}, n2{e2.a, e2.b, e2.c};
    const ScXYZ dir = Cross(n1, n2);
    if (std::sqrt(Dot(dir, dir)) <= 1e-8)
        return 0;
    const ScXYZ w = Cross(n1, dir);
    const double t = Dot(w, n2);
    if (std::fabs(t) <= 1e-8)
        return 0;
    ScXYZ p0;
    PlaneFootOfOrigin(e1, p0);
    const double s = (-e2.d - Dot(p0, n2)) / t;
    if (!(std::fabs(s) <= 1e13))
        return 0;
    const ScXYZ q{p0.x + s * w.x, p0.y + s * w.y, p0.z + s * w.z};
    receiver.SetThroughPoints(q, {q.x + dir.x, q.y + dir.y, q.z + dir.z});
    return 1;
}

void SetReferenceTriangle(TrianglePairWork& work, const ScXYZ& p0, const ScXYZ& p1, const ScXYZ& p2)
{
    work.count1 = 3;
    CounterClockwise(work.polygon1, p0, p1, p2);
    for (int i = 0; i < 3; ++i)
        work.edges[i].SetThroughPoints(work.polygon1[i], work.polygon1[(i + 1) % 3]);
    PlaneThroughPoints(work.plane1, work.polygon1);
}

void SetComparedTriangle(TrianglePairWork& work, const ScXYZ& p0, const ScXYZ& p1, const ScXYZ& p2)
{
    work.count2 = 3;
    CounterClockwise(work.polygon2, p0, p1, p2);
}

void ProjectOntoPlane(TrianglePairWork& work, const Plane3D& plane)
{
    for (int i = 0; i < work.count2; ++i)
    {
        ScXYZ& v = work.polygon1[i];
        v.x = work.polygon2[i].x;
        v.y = work.polygon2[i].y;
        v.z = std::fabs(plane.c) < 0.000001 ? 0.0 : -(plane.a * v.x + plane.b * v.y + plane.d) / plane.c;
    }
    work.count1 = work.count2;
}

double PrismFaceTerm(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C)
{
    const ScXYZ sum{A.x + B.x + C.x, A.y + B.y + C.y, A.z + B.z + C.z};
    return Dot(sum, Cross(Subtract(B, A), Subtract(C, A)));
}

void AccumulatePrism(TrianglePairWork& work, double* below, double* above, ScTIN* difference,
                     const double* offset, VolumeSettings* settings)
{
    const int n = work.count1;
    const ScXYZ* P1 = work.polygon1;
    const ScXYZ* P2 = work.polygon2;
    double sum = 0;
    for (int i = 0; i < n; ++i)
    {
        const int h = (i + 1) % n;
        sum += PrismFaceTerm(P1[i], P2[i], P2[h]) + PrismFaceTerm(P1[i], P2[h], P1[h]);
    }
    for (int i = 0; i + 2 < n; ++i)
        sum += PrismFaceTerm(P1[n - 1], P1[i], P1[i + 1]) + PrismFaceTerm(P2[n - 1], P2[i + 1], P2[i]);
    const double volume = sum / 18.0;
    if (volume < 0)
        *above -= volume;
    else
        *below += volume;
    if (difference && n >= 3)
        AddDifferencePolygon(work, *difference, offset, settings);
    if (settings)
        CountDifferencePolygon(work, offset, *settings);
}

void ComputePairVolume(TrianglePairWork& work, double* below, double* above, double base, ScTIN* difference,
                       const double* offset, VolumeSettings* settings)
{
    *below = 0;
    *above = 0;
    if (difference)
        base = difference->tolerance;
    double shortest = 98765432.1, longest = 0;
    for (int i = 0; i < work.count1; ++i)
    {
        const double length = Distance2DPoints(work.polygon1[i], work.polygon1[(i + 1) % work.count1]);
        shortest = std::fmin(shortest, length);
        longest = std::fmax(longest, length);
    }
    const double tolerance = shortest > 0 && longest / shortest > 1000 ? base * 10 : base;

    for (const ClipLine& edge : work.edges)
    {
        const int result = Clip2D(work.polygon2, &work.count2, 7, edge, nullptr, nullptr, tolerance);
        if (result == kClipNothingLeft || result == kClipRefused)
            return;
    }

    if (difference)
    {
        // The overlap polygon goes to the difference surface once, whole; its
        // volume is counted below, part by part.
        VolumeSettings local;
        if (settings)
        {
            local.minEdgeLength = settings->minEdgeLength;
            local.checkTriangleQuality = settings->checkTriangleQuality;
        }
        ProjectOntoPlane(work, work.plane1);
        double scratchBelow = 0, scratchAbove = 0;
        AccumulatePrism(work, &scratchBelow, &scratchAbove, difference, offset, &local);
    }

    Plane3D plane2;
    PlaneThroughPoints(plane2, work.polygon2);
    ClipLine crossing;
    if (!IntersectPlanes(work.plane1, plane2, crossing))
    {
        ProjectOntoPlane(work, work.plane1);
        AccumulatePrism(work, below, above, nullptr, offset, settings);
        return;
    }
    TrianglePairWork second;
    TrianglePairWork::Init(second);
    int rightCount = 0;
    int result = Clip2D(work.polygon2, &work.count2, 7, crossing, second.polygon2, &rightCount, tolerance);
    if (result == kClipRefused)
        return;
    second.count2 = rightCount;
    if (second.count2 == 0)
        result = kClipNothingRight;
    if (result == kClipNothingLeft || result == kClipSplit)
    {
        ProjectOntoPlane(second, work.plane1);
        AccumulatePrism(second, below, above, nullptr, offset, settings);
    }
    if (result == kClipNothingLeft)
        return;
    ProjectOntoPlane(work, work.plane1);
    AccumulatePrism(work, below, above, nullptr, offset, settings);
}

} // namespace zyvant::surface
