#include "surface/ScTIN.h"
#include "surface/SurfaceSupport.h"

#include <cmath>
#include <cwchar>
#include <rastergrid/RasterGrid.h>

namespace zyvant::surface
{

namespace
{
double GridInterpolate(RasterGrid* grid, double x, double y, int interpolation)
{
    const double point[2] = {x, y};
    switch (interpolation)
    {
    case 2:
        return RasterGrid::InterpolateCubicLagrange(point, grid);
    case 3:
        return RasterGrid::InterpolateBicubic(point, grid);
    default:
        return RasterGrid::InterpolateBilinear(point, grid);
    }
}
} // namespace

int ScTIN::ImportRasterGrid(const std::string& path, RasterGrid* grid, int buildTriangles, int centerAlways,
                            int centerWhenUneven, int interpolation)
{
    RasterGrid* opened = nullptr;
    if (!path.empty())
    {
        fileName = path;
        opened = OpenGridSurface(path.c_str(), nullptr, 0, nullptr, 1);
        if (!opened)
            return 0;
        grid = opened;
    }
    else if (!grid)
    {
        return 0;
    }

    const int perRow = grid->max_col + 1;
    const int count = RasterGrid::NodeCount(grid);
    struct Corner
    {
        ScXYZ at;
        int32_t id = 0;
    };
    for (int a = 0; a < count; ++a)
    {
        if (!quiet && a % 5000 == 0)
        {
            wchar_t text[96];
            std::swprintf(text, 96, L"%ls ... %ld", L"Processing cell", static_cast<long>(a));
            if (progress)
                progress(text);
            SurfaceLogMessage(L"\r%ls", text);
        }
        if (ScCancelRequested() > 0)
        {
            SurfaceLogMessage(L"\nFunction cancelled at user request.");
            RasterGrid::Release(&opened);
            return 0;
        }
        const int col = a % perRow;
        const int row = a / perRow;
        const bool lastCol = col >= grid->max_col;
        const bool lastRow = row >= grid->max_row;
        const int quad[4] = {lastRow ? -1 : a + perRow, a, lastCol ? -1 : a + 1,
                             lastRow || lastCol ? -1 : a + perRow + 1};
        Corner c[4];
        int n = 0;
        for (const int node : quad)
        {
            if (node < 0)
                continue;
            const GridCell cell = RasterGrid::GetCell(grid, node);
            if (cell.valid != '1' || !std::isfinite(cell.z))
                continue;
            c[n++].at = {RasterGrid::NodeX(grid, node), RasterGrid::NodeY(grid, node), cell.z};
        }
        if (n == 3)
        {
            for (int k = 0; k < 3; ++k)
                c[k].id = AddPoint(c[k].at, 1.0);
            for (int k = 0; k < 3; ++k)
                if (c[k].id > 0 && c[(k + 1) % 3].id > 0)
                    AddEdge(c[k].id, c[(k + 1) % 3].id);
        }
        if (n != 4)
            continue;
        const double dA = c[0].at.z - c[2].at.z;
        const double dB = c[1].at.z - c[3].at.z;
        const double D = std::fabs(dA) > std::fabs(dB) ? dA : dB;
        const bool uneven =
            std::fabs((c[0].at.z + c[2].at.z) / 2 - (c[1].at.z + c[3].at.z) / 2) > std::fabs(D) / 4;
        for (Corner& k : c)
            k.id = AddPoint(k.at, 1.0);
        auto side = [&](int i, int j)
        {
            if (c[i].id > 0 && c[j].id > 0)
                AddEdge(c[i].id, c[j].id);
        };
        if (centerAlways || (centerWhenUneven && uneven))
        {
            ScXYZ m{(c[0].at.x + c[1].at.x + c[2].at.x + c[3].at.x) / 4,
                    (c[0].at.y + c[1].at.y + c[2].at.y + c[3].at.y) / 4, 0.0};
            m.z = GridInterpolate(grid, m.x, m.y, interpolation);
            if (m.z == RASTER_GRID_NO_DATA)
                m.z = (c[0].at.z + c[1].at.z + c[2].at.z + c[3].at.z) / 4;
            const int32_t centre = AddPoint(m, 1.0);
            for (const Corner& k : c)
                if (centre > 0 && k.id > 0)
                    AddEdge(k.id, centre);
            for (int k = 0; k < 4; ++k)
                side(k, (k + 1) % 4);
            continue;
        }
        for (int k = 0; k < 4; ++k)
            side(k, (k + 1) % 4);
        if (std::fabs(dA) > std::fabs(dB))
        {
            side(0, 2);
        }
        else
        {
            side(1, 3);
        }
    }
    if (!quiet)
        SurfaceLogMessage(L"\n");
    // Every cell is a loop of three-edge faces: the triangles follow from
    // the edge network.
    if (buildTriangles)
        AnalyzeStructure(-1);
    RasterGrid::Release(&opened);
    triangulated = 1;
    return 1;
}

} // namespace zyvant::surface
