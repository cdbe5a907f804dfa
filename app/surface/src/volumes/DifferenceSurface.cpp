#include "core/util/GeometryPrimitives.h"
#include "platform/DebugOutput.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"
#include "surface/VolumeSettings.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{

double Length3D(const ScXYZ& a, const ScXYZ& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

double PlanArea(const ScXYZ& a, const ScXYZ& b, const ScXYZ& c)
{
    return std::fabs(::TriangleSignedArea(a.x, a.y, b.x, b.y, c.x, c.y));
}

} // namespace

int AcceptDifferenceTriangle(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C, double minEdge, double minArea,
                             double maxRatio, double flatTolerance)
{
    double shortest = Length3D(A, B);
    double longest = shortest;
    for (const double length : {Length3D(B, C), Length3D(C, A)})
    {
        if (length > longest)
            longest = length;
        if (length < shortest)
            shortest = length;
    }
    const double area = TriangleArea3D(A, B, C);
    bool accept = true;
    auto reject = [&](const wchar_t* word)
    {
        OutputDebugText(word);
        accept = false;
    };
    if (shortest < minEdge)
        reject(L"skip1");
    if (std::fabs(area) < minArea)
        reject(L"skip2");
    if (longest > 0.000001 && 2.0 * area / longest < minEdge)
        reject(L"skip3");
    if (shortest > 0.000001 && longest / shortest > maxRatio)
        reject(L"skip4");
    if (std::fabs(A.z - B.z) < flatTolerance && std::fabs(B.z - C.z) < flatTolerance &&
        std::fabs(C.z - A.z) < flatTolerance)
        reject(L"skip5");
    return accept ? 1 : 0;
}

void TrackExtremeDifference(VolumeSettings* settings, double x, double y, double difference,
                            const double* offset)
{
    if (!settings || !settings->trackExtremes)
        return;
    if (offset)
    {
        x += offset[0];
        y += offset[1];
    }
    const ScXYZ point{x, y, difference};
    if (settings->firstExtreme)
    {
        settings->firstExtreme = 0;
        settings->lowestPoint = point;
        settings->highestPoint = point;
    }
    else if (difference < settings->lowestPoint.z)
        settings->lowestPoint = point;
    else if (difference > settings->highestPoint.z)
        settings->highestPoint = point;
}

int SummariseDifferenceSurface(ScTIN& difference, VolumeSettings* settings)
{
    if (!settings)
        return 0;
    VolumeSettings& s = *settings;
    s.volumeBelow *= s.factorBelow;
    s.volumeAbove *= s.factorAbove;
    s.areaBelow = s.areaAbove = s.areaLevel = s.areaTotal = 0.0;
    for (int32_t id = 1; id <= difference.faces.count; ++id)
    {
        int32_t ia = 0, ib = 0, ic = 0;
        if (!difference.Triangle(id) || !difference.TriangleVertices(id, ia, ib, ic))
            continue;
        const ScPoint* pa = difference.Point(ia);
        const ScPoint* pb = difference.Point(ib);
        const ScPoint* pc = difference.Point(ic);
        if (!pa || !pb || !pc)
            continue;
        const ScXYZ v[3] = {{pa->x, pa->y, pa->z}, {pb->x, pb->y, pb->z}, {pc->x, pc->y, pc->z}};
        const double area = PlanArea(v[0], v[1], v[2]);
        s.areaTotal += area;
        const double lo = std::fmin(v[0].z, std::fmin(v[1].z, v[2].z));
        const double hi = std::fmax(v[0].z, std::fmax(v[1].z, v[2].z));
        if (lo >= -kLevelDifference && hi <= kLevelDifference)
            s.areaLevel += area;
        else if (lo >= -kLevelDifference)
            s.areaAbove += area;
        else if (hi <= kLevelDifference)
            s.areaBelow += area;
        else
        {
            // Split along the zero line: the corner whose sign differs from
            // the other two cuts off a triangle of its own sign.
            int odd = 1;
            if (v[0].z * v[1].z > 0)
                odd = 2;
            else if (v[1].z * v[2].z > 0)
                odd = 0;
            const ScXYZ& O = v[odd];
            const ScXYZ& A = v[(odd + 1) % 3];
            const ScXYZ& B = v[(odd + 2) % 3];
            const double ka = std::fabs(A.z / O.z) + 1.0, kb = std::fabs(B.z / O.z) + 1.0;
            const ScXYZ z1{O.x + (A.x - O.x) / ka, O.y + (A.y - O.y) / ka, 0.0};
            const ScXYZ z2{O.x + (B.x - O.x) / kb, O.y + (B.y - O.y) / kb, 0.0};
            const double corner = PlanArea(O, z1, z2);
            const double rest = PlanArea(A, z1, z2) + PlanArea(A, B, z2);
            if (O.z > -kLevelDifference)
            {
                s.areaAbove += corner;
                s.areaBelow += rest;
            }
            else
            {
                s.areaBelow += corner;
                s.areaAbove += rest;
            }
        }
    }
    if (s.trackExtremes && difference.points)
    {
        s.firstExtreme = 1;
        for (int32_t id = 1; id <= difference.points->count; ++id)
            if (const ScPoint* p = difference.Point(id))
                TrackExtremeDifference(&s, p->x, p->y, p->z, nullptr);
    }
    return 1;
}

} // namespace zyvant::surface
