#include "surface/SurfaceBoundary.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

SurfaceBoundary::~SurfaceBoundary()
{
    FreeBoundaryList(&polylines);
    ReleaseCaches();
}

void SurfaceBoundary::AddPolyline(const ScVertex* first, int32_t flag, int32_t defer)
{
    if (!first)
        return;
    ScBoundary* record = CreatePolylineRecord(first, flag == 0 ? 1 : 0);
    if (!record)
        return;
    record->next = polylines;
    polylines = record;
    totalVertices += CountVertices(first);
    ++polylineCount;
    UpdatePolylineExtents(record, record->head);
    const double lo[2] = {record->minimum.x, record->minimum.y};
    const double hi[2] = {record->maximum.x, record->maximum.y};
    bool changed = false;
    if (!hasExtents)
    {
        minX = lo[0], minY = lo[1], maxX = hi[0], maxY = hi[1];
        hasExtents = 1;
        changed = true;
    }
    else if (lo[0] < minX || lo[1] < minY || hi[0] > maxX || hi[1] > maxY)
    {
        minX = std::min(minX, lo[0]);
        minY = std::min(minY, lo[1]);
        maxX = std::max(maxX, hi[0]);
        maxY = std::max(maxY, hi[1]);
        changed = true;
    }
    if (changed)
        ReleaseCaches();
    dirty = 1;
    if (!defer)
        BuildAccelerator();
}

void SurfaceBoundary::SetExtents(double x0, double y0, double x1, double y1)
{
    minX = x0, minY = y0, maxX = x1, maxY = y1;
    hasExtents = 1;
    ReleaseCaches();
    dirty = 1;
    BuildAccelerator();
}

void SurfaceBoundary::ReleaseCaches()
{
    RasterGrid::Release(&cellGrid);
    accelerator.reset();
}

char SurfaceBoundary::ClassifyCell(double x0, double y0, double x1, double y1) const
{
    const ScXYZ corners[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    ScVertex* square = nullptr;
    for (const ScXYZ& c : corners)
        square = AppendVertex(&c, square);
    char byte = '0';
    ScXYZ crossing;
    for (const ScBoundary* r = polylines; r && byte == '0'; r = r->next)
        if (r->head && FirstPolylineCrossing(r->head, square, crossing, nullptr, false))
            byte = '2';
    // A polyline wholly inside the cell leaves it mixed, whichever side its
    // corner lies on.
    for (const ScBoundary* r = polylines; r && byte == '0'; r = r->next)
        if (r->head && PointInVertexRingInclusive(r->head->Position(), square, 1))
            byte = '2';
    if (byte == '0' && PointInPolylines(corners[0], polylines, testMode, 0, 0) == 1)
        byte = '1';
    FreeTinNodeList(square);
    return byte;
}

void SurfaceBoundary::BuildAccelerator()
{
    if (!hasExtents)
        return;
    const double width = maxX - minX, height = maxY - minY;
    if (width <= 0.000001 || height <= 0.000001)
        return;
    if (!cellGrid && !accelerator && expectedQueries > 10LL * totalVertices &&
        expectedQueries > static_cast<int64_t>(columns) * rows * 1000)
    {
        bool grew = false;
        while (totalVertices > static_cast<int64_t>(polylineCount) * columns * rows)
        {
            columns = columns * 6 / 5;
            rows = rows * 6 / 5;
            grew = true;
            if (expectedQueries <= static_cast<int64_t>(columns) * rows * 1000)
                break;
        }
        if (grew)
            cellGrid = RasterGrid::Create(minX, minY, width / columns, height / rows, columns, rows, 0, 1);
    }
    if (cellGrid)
    {
        const double dx = width / columns, dy = height / rows;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col)
            {
                const double x0 = minX + col * dx, y0 = minY + row * dy;
                const char byte = ClassifyCell(x0, y0, x0 + dx, y0 + dy);
                RasterGrid::SetCell(cellGrid, RasterGrid::NodeIndex(cellGrid, col, row), 0.0, byte, '0', 0);
            }
    }
    dirty = 0;
}

int SurfaceBoundary::Contains(const ScXYZ& point, int edgeMode)
{
    if (!hasExtents)
        return 2;
    ++queryCounter;
    if (cellGrid && point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY)
    {
        // A point on the maximum edge belongs to the last cell.
        const int col = std::min(columns - 1, static_cast<int>(std::floor((point.x - minX) / cellGrid->dx)));
        const int row = std::min(rows - 1, static_cast<int>(std::floor((point.y - minY) / cellGrid->dy)));
        if (col >= 0 && row >= 0)
        {
            const char byte = RasterGrid::GetCell(cellGrid, RasterGrid::NodeIndex(cellGrid, col, row)).valid;
            if (byte == '0')
                return 1;
            if (byte == '1')
                return 0;
        }
    }
    if (accelerator)
    {
        const int32_t t = accelerator->LocateTriangle(point, 0);
        if (const ScTriangle* tri = accelerator->Triangle(t))
        {
            if (tri->active == 0)
                return 1;
            if (tri->active == 1)
                return 0;
        }
    }
    ++fallbackCounter;
    if (!polylines)
        return 2;
    return PointInPolylines(point, polylines, testMode, edgeMode, 0) == 1 ? 0 : 1;
}

} // namespace zyvant::surface
