#include "surface/TinUtilities.h"

#include "surface/SurfaceKernels.h"
#include "surface/SurfaceSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zyvant::surface
{

namespace
{
constexpr double kFlat = 0.000001;

// Plane direction angle from a to b.
double Direction(const ScPoint& a, const ScPoint& b)
{
    return std::atan2(b.y - a.y, b.x - a.x);
}
} // namespace

std::unique_ptr<ScTIN> TinUtilities::SimpleContour(ScTIN& tin, const std::vector<int32_t>& triangles,
                                                   double interval, double start, int quiet)
{
    double first = 0.0, end = 0.0, step = interval, scale = 1.0;
    long limit = 1;
    if (start == kNoValue)
    {
        if (!(interval > 0.0))
            return nullptr;
        double lowest = HUGE_VAL, highest = -HUGE_VAL;
        for (const int32_t id : triangles)
        {
            int32_t a, b, c;
            if (!tin.TriangleVertices(id, a, b, c))
                continue;
            for (const int32_t p : {a, b, c})
            {
                lowest = std::min(lowest, tin.Point(p)->z);
                highest = std::max(highest, tin.Point(p)->z);
            }
        }
        if (!(highest - lowest >= kFlat))
            return nullptr;
        double t = interval;
        if (t > 1.0)
        {
            while (t > 10.0)
            {
                t *= 0.1;
                scale *= 10.0;
            }
        }
        else if (t < 1.0)
            while (t < 1.0)
            {
                t *= 10.0;
                scale *= 0.1;
            }
        step = std::floor(t) * scale;
        first = std::floor(lowest * (1.0 / step)) * step;
        end = std::ceil(highest * (1.0 / step)) * step;
        limit = 98765432;
        // Refused rather than silently cut at the level limit: a partial set
        // of contours would look complete on the map.
        if ((end - first) / step > kMaxContourLevels + 1.0)
        {
            SurfaceLogMessage(L"TinUtilities::SimpleContour: more than %d contour levels\n",
                              kMaxContourLevels);
            return nullptr;
        }
    }
    else
    {
        if (!(interval > 0.0))
            step = 1.0;
        first = start;
        end = kNoValue;
    }

    // Elevation range of each triangle, so that a level passes over the
    // triangles it cannot cross without resolving their corners.
    struct Span
    {
        int32_t id;
        double lo, hi;
    };
    std::vector<Span> spans;
    spans.reserve(triangles.size());
    for (const int32_t id : triangles)
    {
        ScTriangle* t = tin.Triangle(id);
        if (!t || !t->ResolveCorners(&tin))
            continue;
        spans.push_back({id, std::min({t->corner1->z, t->corner2->z, t->corner3->z}),
                         std::max({t->corner1->z, t->corner2->z, t->corner3->z})});
    }

    auto scratch = std::make_unique<ScTIN>(false);
    scratch->quiet = 1;
    std::vector<int32_t> ids;
    int levels = 0;
    for (double z = first; z < end && levels < limit && levels < kMaxContourLevels; z += step, ++levels)
    {
        wchar_t text[96] = L"";
        if (!quiet)
        {
            const wchar_t* format = scale > 100  ? L"%ls %.5f"
                                    : scale > 10 ? L"%ls %.2f"
                                    : scale > 1  ? L"%ls %.1f"
                                                 : L"%ls %.0f";
            std::swprintf(text, 96, format, L"Contouring elevation", z);
            SurfaceLogMessage(L"\r%ls", text);
        }
        if (tin.progress)
            tin.progress(text);
        for (const Span& span : spans)
        {
            if (z < span.lo - kFlat || z > span.hi + kFlat)
                continue;
            ScTriangle* t = tin.Triangle(span.id);
            if (!t || !t->ResolveCorners(&tin))
                continue;
            const ScPoint* v[3] = {t->corner1, t->corner2, t->corner3};
            if (std::fabs(v[0]->z - z) < kFlat && std::fabs(v[1]->z - z) < kFlat &&
                std::fabs(v[2]->z - z) < kFlat)
                continue;
            // An edge on the level between two triangles that both rise away
            // from it is a ridge of the level, not a contour.
            bool ridge = false;
            for (int k = 0; k < 3 && !ridge; ++k)
            {
                const ScPoint& e = *v[k];
                const ScPoint& f = *v[(k + 1) % 3];
                if (std::fabs(e.z - z) >= kFlat || std::fabs(f.z - z) >= kFlat)
                    continue;
                const ScTinEdge* edge = tin.Edge(tin.FindEdge(e.id, f.id));
                if (!edge || !edge->leftTriangle || !edge->rightTriangle)
                    continue;
                const int32_t s1 = std::abs(edge->leftTriangle), s2 = std::abs(edge->rightTriangle);
                const ScXYZ m{(e.x + f.x) / 2, (e.y + f.y) / 2, z};
                const double d = 0.02 * std::hypot(f.x - e.x, f.y - e.y);
                ScXYZ p1, p2;
                PolarPoint(m, Direction(e, f) + M_PI / 2, d, p1);
                PolarPoint(m, Direction(e, f) - M_PI / 2, d, p2);
                double z1 = kNoElevation, z2 = kNoElevation;
                if (tin.TriangleContainsPoint(s1, p1, 0, 0))
                {
                    z1 = tin.ElevationInTriangle(s1, p1);
                    z2 = tin.ElevationInTriangle(s2, p2);
                }
                else if (tin.TriangleContainsPoint(s2, p1, 0, 0))
                {
                    z1 = tin.ElevationInTriangle(s2, p1);
                    z2 = tin.ElevationInTriangle(s1, p2);
                }
                ridge = z1 + kFlat > z && z2 + kFlat > z;
            }
            if (ridge)
                continue;
            ids.clear();
            auto add = [&](double x, double y)
            {
                const int32_t p = scratch->AddPoint({x, y, z});
                if (p > 0 && std::find(ids.begin(), ids.end(), p) == ids.end())
                    ids.push_back(p);
            };
            for (int k = 0; k < 3; ++k)
            {
                const ScPoint& e = *v[k];
                const ScPoint& f = *v[(k + 1) % 3];
                if (e.z == z)
                    add(e.x, e.y);
                if (f.z == z)
                    add(f.x, f.y);
                if (std::fabs(f.z - e.z) > kFlat && ((e.z < z && z < f.z) || (f.z < z && z < e.z)))
                {
                    const double r = (z - e.z) / (f.z - e.z);
                    add(e.x + r * (f.x - e.x), e.y + r * (f.y - e.y));
                }
                if (ids.size() >= 2)
                {
                    scratch->AddEdge(ids[0], ids[1]);
                    break;
                }
            }
        }
    }
    if (!quiet)
        SurfaceLogMessage(L"\n");
    return scratch;
}

} // namespace zyvant::surface
