#pragma once
// Inclusion or exclusion polylines of a surface, asked many times whether a
// point lies inside them. When many questions are expected, a coarse grid of
// cells is classified once as wholly inside ('0'), wholly outside ('1') or
// crossed ('2'), and only points in crossed cells take the polyline test.

#include "surface/ScBoundary.h"
#include "surface/ScTIN.h"

#include <cstdint>
#include <memory>
#include <rastergrid/RasterGrid.h>

namespace zyvant::surface
{

class SurfaceBoundary
{
public:
    explicit SurfaceBoundary(int32_t testMode) : testMode(testMode) {}
    virtual ~SurfaceBoundary();
    SurfaceBoundary(const SurfaceBoundary&) = delete;
    SurfaceBoundary& operator=(const SurfaceBoundary&) = delete;

    // Adds a copy of the polyline (kind 1 when flag is 0, else 0); builds the
    // accelerator unless defer is set. Nothing for no polyline.
    void AddPolyline(const ScVertex* first, int32_t flag, int32_t defer);
    // Replaces the extents, drops the caches and builds again.
    void SetExtents(double minX, double minY, double maxX, double maxY);
    int32_t HasExtents() const { return hasExtents; }
    void SetExpectedQueries(int32_t count) { expectedQueries = count; }
    void ReleaseCaches();
    void BuildAccelerator();
    // 1 inside, 0 outside, 2 no boundary (no extents or no polylines).
    int Contains(const ScXYZ& point, int edgeMode);

    int32_t callerValue = 1;
    int32_t testMode = 0;
    int32_t dirty = 0;
    ScBoundary* polylines = nullptr;
    RasterGrid* cellGrid = nullptr;
    // A triangulated copy of the polylines an owner may attach, whose
    // triangles' active flag reads 0 inside and 1 outside.
    std::unique_ptr<ScTIN> accelerator;
    int32_t columns = 5;
    int32_t rows = 5;
    int32_t totalVertices = 0;
    int32_t polylineCount = 0;
    int32_t expectedQueries = 1;
    int32_t queryCounter = 1;
    int32_t fallbackCounter = 1;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    int32_t hasExtents = 0;

private:
    char ClassifyCell(double x0, double y0, double x1, double y1) const;
};

} // namespace zyvant::surface
