#include "surface/SurfaceComparison.h"

#include "surface/ScTIN.h"
#include "surface/TrianglePairWork.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyvant::surface
{

namespace
{

struct Corners
{
    ScXYZ p[3];
    double minX, minY, maxX, maxY;
};

// The triangle's corners relative to the plan centre, so that the prism
// arithmetic works on small differences even with large grid coordinates.
bool ActiveCorners(ScTIN& tin, int32_t id, const ScXYZ& centre, Corners& out)
{
    const ScTriangle* t = tin.Triangle(id);
    if (!t || !t->active)
        return false;
    int32_t a = 0, b = 0, c = 0;
    if (!tin.TriangleVertices(id, a, b, c))
        return false;
    const int32_t ids[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
    {
        const ScPoint* p = tin.Point(ids[k]);
        if (!p)
            return false;
        out.p[k] = {p->x - centre.x, p->y - centre.y, p->z - centre.z};
    }
    out.minX = std::min({out.p[0].x, out.p[1].x, out.p[2].x});
    out.maxX = std::max({out.p[0].x, out.p[1].x, out.p[2].x});
    out.minY = std::min({out.p[0].y, out.p[1].y, out.p[2].y});
    out.maxY = std::max({out.p[0].y, out.p[1].y, out.p[2].y});
    return true;
}

// The compared triangles bucketed by the grid cells their boxes cover, so
// that each reference triangle meets only its neighbours.
class TriangleGrid
{
public:
    explicit TriangleGrid(std::vector<Corners> triangles) : triangles_(std::move(triangles))
    {
        minX_ = minY_ = 1e300;
        double maxX = -1e300, maxY = -1e300;
        for (const Corners& t : triangles_)
        {
            minX_ = std::min(minX_, t.minX);
            minY_ = std::min(minY_, t.minY);
            maxX = std::max(maxX, t.maxX);
            maxY = std::max(maxY, t.maxY);
        }
        // About one triangle per cell.
        const double side = std::max({maxX - minX_, maxY - minY_, 1e-9});
        const double cells = std::clamp(std::sqrt(double(triangles_.size())), 1.0, 4096.0);
        cell_ = side / cells;
        columns_ = int(std::floor((maxX - minX_) / cell_)) + 1;
        rows_ = int(std::floor((maxY - minY_) / cell_)) + 1;
        std::vector<int> counts(size_t(columns_) * size_t(rows_) + 1, 0);
        auto each = [&](const Corners& t, auto&& fn)
        {
            const int c0 = Column(t.minX), c1 = Column(t.maxX), r0 = Row(t.minY), r1 = Row(t.maxY);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    fn(size_t(r) * size_t(columns_) + size_t(c));
        };
        for (const Corners& t : triangles_)
            each(t, [&](size_t cell) { ++counts[cell + 1]; });
        for (size_t i = 1; i < counts.size(); ++i)
            counts[i] += counts[i - 1];
        start_ = counts;
        entries_.resize(size_t(counts.back()));
        for (size_t i = 0; i < triangles_.size(); ++i)
            each(triangles_[i], [&](size_t cell) { entries_[size_t(counts[cell]++)] = int(i); });
        stamp_.assign(triangles_.size(), 0);
    }

    template <class Fn> void ForEachNear(const Corners& box, Fn&& fn)
    {
        ++visit_;
        const int c0 = Column(box.minX), c1 = Column(box.maxX), r0 = Row(box.minY), r1 = Row(box.maxY);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
            {
                const size_t cell = size_t(r) * size_t(columns_) + size_t(c);
                for (int k = start_[cell]; k < start_[cell + 1]; ++k)
                {
                    const int i = entries_[size_t(k)];
                    if (stamp_[size_t(i)] == visit_)
                        continue;
                    stamp_[size_t(i)] = visit_;
                    const Corners& t = triangles_[size_t(i)];
                    if (t.maxX < box.minX || t.minX > box.maxX || t.maxY < box.minY || t.minY > box.maxY)
                        continue;
                    fn(t);
                }
            }
    }

private:
    int Column(double x) const { return std::clamp(int(std::floor((x - minX_) / cell_)), 0, columns_ - 1); }
    int Row(double y) const { return std::clamp(int(std::floor((y - minY_) / cell_)), 0, rows_ - 1); }

    std::vector<Corners> triangles_;
    double minX_, minY_, cell_;
    int columns_ = 1, rows_ = 1;
    std::vector<int> start_, entries_;
    std::vector<unsigned> stamp_;
    unsigned visit_ = 0;
};

} // namespace

int SurfaceComparison::Compare(ScTIN& reference, ScTIN& compared, double* below, double* above,
                               ScTIN* difference, const double* offset, VolumeSettings* settings)
{
    *below = 0.0;
    *above = 0.0;
    ScXYZ min, max, min2, max2;
    if (!compared.Extent(min, max) || !reference.Extent(min2, max2))
        return 0;
    const ScXYZ centre{(std::min(min.x, min2.x) + std::max(max.x, max2.x)) / 2,
                       (std::min(min.y, min2.y) + std::max(max.y, max2.y)) / 2, 0.0};
    // What goes to the difference surface is moved back to true positions.
    const double shifted[2] = {centre.x + (offset ? offset[0] : 0.0), centre.y + (offset ? offset[1] : 0.0)};
    std::vector<Corners> candidates;
    Corners corners;
    for (int32_t id = 1; id <= compared.faces.count; ++id)
        if (ActiveCorners(compared, id, centre, corners))
            candidates.push_back(corners);
    if (candidates.empty() || reference.TriangleCount() == 0)
        return 0;
    if (reference.progress)
        reference.progress(L"Calculating prisms ...");
    TriangleGrid grid(std::move(candidates));
    for (int32_t id = 1; id <= reference.faces.count; ++id)
    {
        if (!ActiveCorners(reference, id, centre, corners))
            continue;
        TrianglePairWork work;
        TrianglePairWork::Init(work);
        SetReferenceTriangle(work, corners.p[0], corners.p[1], corners.p[2]);
        grid.ForEachNear(corners,
                         [&](const Corners& other)
                         {
                             TrianglePairWork pair = work;
                             SetComparedTriangle(pair, other.p[0], other.p[1], other.p[2]);
                             double pairBelow = 0, pairAbove = 0;
                             ComputePairVolume(pair, &pairBelow, &pairAbove, 0.000001, difference, shifted,
                                               settings);
                             *below += pairBelow;
                             *above += pairAbove;
                         });
    }
    if (settings)
    {
        settings->volumeBelow = *below;
        settings->volumeAbove = *above;
    }
    return 1;
}

int SurfaceComparison::CompareWithPlane(double elevation, ScTIN& compared, double* below, double* above,
                                        ScTIN* difference, const double* offset, VolumeSettings* settings)
{
    *below = 0.0;
    *above = 0.0;
    ScXYZ min, max;
    if (!compared.Extent(min, max) || compared.TriangleCount() == 0)
        return 0;
    const ScXYZ centre{(min.x + max.x) / 2, (min.y + max.y) / 2, 0.0};
    const double shifted[2] = {centre.x + (offset ? offset[0] : 0.0), centre.y + (offset ? offset[1] : 0.0)};
    if (compared.progress)
        compared.progress(L"Calculating prisms ...");
    Corners corners;
    for (int32_t id = 1; id <= compared.faces.count; ++id)
    {
        if (!ActiveCorners(compared, id, centre, corners))
            continue;
        TrianglePairWork work;
        TrianglePairWork::Init(work);
        SetReferenceTriangle(work, {corners.p[0].x, corners.p[0].y, elevation},
                             {corners.p[1].x, corners.p[1].y, elevation},
                             {corners.p[2].x, corners.p[2].y, elevation});
        SetComparedTriangle(work, corners.p[0], corners.p[1], corners.p[2]);
        double pairBelow = 0, pairAbove = 0;
        ComputePairVolume(work, &pairBelow, &pairAbove, 0.000001, difference, shifted, settings);
        *below += pairBelow;
        *above += pairAbove;
    }
    if (settings)
    {
        settings->volumeBelow = *below;
        settings->volumeAbove = *above;
    }
    return 1;
}

} // namespace zyvant::surface
