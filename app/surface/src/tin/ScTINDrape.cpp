#include "surface/ScTIN.h"
#include "surface/ScVertex.h"

#include <cmath>

namespace zyvant::surface
{

int ScTIN::DrapeVertexList(ScVertex* list)
{
    for (ScVertex* v = list; v; v = v->next)
    {
        const ScXYZ p = v->Position();
        const int32_t t = LocateTriangle(p, 1);
        if (t < 1)
            return 0;
        v->z = ElevationInTriangle(t, p);
    }
    return 1;
}

int ScTIN::IntersectLine(const ScXYZ& A, const ScXYZ& B, ScXYZ& out)
{
    const bool retry = out.x != kNoValue;
    out = ScXYZ{};
    const auto at = [&](double t) -> ScXYZ {
        return {A.x + t * (B.x - A.x), A.y + t * (B.y - A.y), A.z + t * (B.z - A.z)};
    };
    const auto surfaceZ = [&](double t, double& z)
    {
        z = ElevationAtPoint(at(t));
        return z != kNoElevation;
    };
    double t0 = 0.0;
    double z0 = ElevationAtPoint(A);
    if (z0 == kNoElevation)
    {
        // A lies off the surface: find where the line enters it.
        double t = 0.02, step = 0.02;
        bool found = false;
        double z = 0.0;
        for (int i = 0; i < 9000 && std::fabs(step) > 0.001; ++i)
        {
            if (surfaceZ(t, z))
            {
                found = true;
                t0 = t;
                z0 = z;
                if (step > 0)
                    step = -step / 2;
            }
            else if (step < 0)
                step = -step / 2;
            t += step;
        }
        if (!found)
            return 0;
    }
    const double d0 = z0 - at(t0).z;
    double t = t0 + 0.1, step = 0.1;
    bool haveBest = false;
    // The search can also close in on the surface's edge; only a change of
    // side (or a touch) of the line against the surface is a meeting.
    bool crossed = false;
    double bestT = 0.0, bestZ = 0.0;
    while (std::fabs(step) > 1e-5 && t > -10 && t < 10)
    {
        haveBest = false;
        double z = 0.0;
        if (!surfaceZ(t, z))
            step = step > 0 ? -step / 2 : step * 0.9;
        else
        {
            haveBest = true;
            bestT = t;
            bestZ = z;
            const double d = z - at(t).z;
            if ((d0 > 0 && d <= 0) || (d0 < 0 && d >= 0))
                crossed = true;
            if (d0 > 0 && ((d > 0 && step < 0) || (d < 0 && step > 0)))
                step = -step / 2;
            else if (d0 < 0 && ((d < 0 && step < 0) || (d > 0 && step > 0)))
                step = -step / 2;
        }
        t += step;
    }
    if ((t >= 10 || !crossed) && retry)
    {
        out.x = kNoValue;
        return IntersectLine(B, A, out);
    }
    if (!haveBest || !crossed || t <= -10 || t >= 10)
        return 0;
    out = {A.x + bestT * (B.x - A.x), A.y + bestT * (B.y - A.y), bestZ};
    return 1;
}

} // namespace zyvant::surface
