#include <cmath>
#include <geoshift/lib3d/surface/GridSurface.h>
#include <geoshift/lib3d/surface/SurfaceException.h>
#include <geoshift/lib3d/utilities/StatusLog.h>

namespace Korvane::Lib3D::Surface
{

// ---------------------------------------------------------------- stores

GridCells::GridCells(uint16_t columns, uint16_t rowCount) : cellCounts{columns, rowCount, HeightSteps}
{
    GrowArray<uint16_t> column;
    column.Fill(rowCount, NoDataCode);
    rows.FillWithCopies(columns, column);
}

GridCells::~GridCells() = default;

ScaledGridCells::ScaledGridCells(const Vec3& origin, const Vec3& scaleIn, uint16_t columns, uint16_t rowCount)
    : GridCells(columns, rowCount), scale(scaleIn)
{
    inverseScale = Vec3{1.0 / scale.x, 1.0 / scale.y, 1.0 / scale.z};
    const Vec3 extents{cellCounts[0] * scale.x, cellCounts[1] * scale.y, cellCounts[2] * scale.z};
    boxMin = origin;
    Add3(extents, boxMax, origin);
}

uint16_t ScaledGridCells::EncodeHeight(double z) const noexcept
{
    if (z != z)
        return NoDataCode;
    const double steps = std::trunc((z - boxMin.z) * inverseScale.z);
    // A height outside the coded range would wrap into an unrelated code.
    if (!(steps > 0.0))
        return 0;
    if (steps > double(HeightSteps))
        return HeightSteps;
    return uint16_t(steps);
}

double ScaledGridCells::DecodeHeight(uint16_t code) const noexcept
{
    if (code == NoDataCode)
        return NoData;
    return code * scale.z + boxMin.z;
}

double ScaledGridCells::DecodeRaw(double raw) const noexcept
{
    if (raw != raw)
        return NoData;
    return raw * scale.z + boxMin.z;
}

// ---------------------------------------------------------------- handle

GridCellsHandle::~GridCellsHandle()
{
    Drop();
}

void GridCellsHandle::Drop() noexcept
{
    if (held == nullptr)
        return;
    GridCells* target = held;
    held = nullptr;
    if (--target->refCount == 0)
        delete target;
}

void GridCellsHandle::Release()
{
    Drop();
}

void GridCellsHandle::Reset(GridCells* target)
{
    if (target != nullptr)
        ++target->refCount; // first, so that resetting to the held store keeps it
    Drop();
    held = target;
}

void GridCellsHandle::AssignFrom(const GridCellsHandle& other)
{
    GridCells* target = other.held;
    if (target != nullptr)
        ++target->refCount;
    Release();
    Drop();
    held = target;
}

uint32_t GridCellsHandle::CellAt(uint16_t i, uint16_t j, uint32_t def) const noexcept
{
    return CellAtIndex(i, j, def);
}

// Indices are taken wide, so that a neighbour one before the first or one
// past the last column is beyond the edge however large the grid is.
uint32_t GridCellsHandle::CellAtIndex(int32_t i, int32_t j, uint32_t def) const noexcept
{
    if (held == nullptr)
        return def;
    const int32_t columns = held->cellCounts[0];
    const int32_t rowCount = held->cellCounts[1];
    if (columns == 0 || rowCount == 0 || i < 0 || j < 0 || i > columns || j > rowCount)
        return def;
    if (i == columns)
        i = columns - 1;
    if (j == rowCount)
        j = rowCount - 1;
    const uint16_t code = held->rows[i][j];
    return code == NoDataCode ? def : code;
}

namespace
{
// One Catmull-Rom step through p0..p3 at fraction w of the span p1..p2.
double CatmullRom(double p0, double p1, double p2, double p3, double w)
{
    return p1 +
           0.5 * w *
               ((p2 - p0) + w * ((2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) + w * (3.0 * (p1 - p2) + p3 - p0)));
}

// How far past the last node a position may lie and still be taken as on
// it, in cells: the rounding of a plan position converted to cell units
// (the last node's plan position is itself computed from the origin, the
// count and the spacing).
constexpr double EdgeSlack = 1e-9;

// The position clamped onto the last node when it lies on it within
// rounding; false when it lies past it.
bool OnOrBeforeLast(double& w, int32_t count)
{
    const double last = count - 1;
    if (w <= last)
        return true;
    if (w - last > EdgeSlack)
        return false;
    w = last;
    return true;
}
} // namespace

double GridCellsHandle::Interpolate(const Vec2& position, int mode) const noexcept
{
    if (held == nullptr)
        return NoData;
    double u = position.x;
    double v = position.y;
    const int32_t columns = held->cellCounts[0];
    const int32_t rowCount = held->cellCounts[1];
    if (u != u || v != v || columns == 0 || rowCount == 0)
        return NoData;
    // The grid's values stand at its nodes, 0 .. columns - 1 and 0 .. rows -
    // 1: a position past the last node has no value in any mode, although
    // the store's box reaches one spacing further.
    if (u < 0.0 || v < 0.0 || !OnOrBeforeLast(u, columns) || !OnOrBeforeLast(v, rowCount))
        return NoData;
    const int32_t e = int32_t(u);
    const int32_t f = int32_t(v);
    const double s = u - e;
    const double t = v - f;
    const uint32_t none = NoDataCode;

    if (mode == 0 || (s == 0.0 && t == 0.0))
    {
        const uint32_t c = CellAtIndex(e, f, none);
        return c == none ? NoData : double(c);
    }

    const uint32_t p00 = CellAtIndex(e, f, none);
    const uint32_t p10 = CellAtIndex(e + 1, f, none);
    const uint32_t p01 = CellAtIndex(e, f + 1, none);
    const uint32_t p11 = CellAtIndex(e + 1, f + 1, none);
    if (p00 == none || p10 == none || p01 == none || p11 == none)
        return NoData;

    if (mode == 1)
    {
        const double a = 1.0 - s;
        const double lower = p10 * s + p00 * a;
        const double upper = p11 * s + p01 * a;
        return lower * (1.0 - t) + upper * t;
    }

    // The outer ring; a cell beyond the edge or without a value takes the
    // nearest cell of the inner square (or of the ring) in its place.
    int32_t q[4][4]; // q[row k - (f-1)][column - (e-1)]
    q[1][1] = int32_t(p00);
    q[1][2] = int32_t(p10);
    q[2][1] = int32_t(p01);
    q[2][2] = int32_t(p11);
    q[1][0] = int32_t(CellAtIndex(e - 1, f, p00));
    q[1][3] = int32_t(CellAtIndex(e + 2, f, p10));
    q[2][0] = int32_t(CellAtIndex(e - 1, f + 1, p01));
    q[2][3] = int32_t(CellAtIndex(e + 2, f + 1, p11));
    q[0][0] = int32_t(CellAtIndex(e - 1, f - 1, uint32_t(q[1][0])));
    q[0][1] = int32_t(CellAtIndex(e, f - 1, p00));
    q[0][2] = int32_t(CellAtIndex(e + 1, f - 1, p10));
    q[0][3] = int32_t(CellAtIndex(e + 2, f - 1, uint32_t(q[0][2])));
    q[3][0] = int32_t(CellAtIndex(e - 1, f + 2, uint32_t(q[2][0])));
    q[3][1] = int32_t(CellAtIndex(e, f + 2, p01));
    q[3][2] = int32_t(CellAtIndex(e + 1, f + 2, p11));
    q[3][3] = int32_t(CellAtIndex(e + 2, f + 2, uint32_t(q[2][3])));

    double r[4];
    for (int k = 0; k < 4; ++k)
        r[k] = CatmullRom(q[k][0], q[k][1], q[k][2], q[k][3], s);
    return CatmullRom(r[0], r[1], r[2], r[3], t);
}

// ---------------------------------------------------------------- surface

GridSurface::GridSurface() = default;

GridSurface::GridSurface(const GridSurface& other) : SceneObject(other)
{
    AssignFrom(other);
    cells = other.cells;
    scale.Set(other.scale.Get(), true);
    matrix.Set(other.matrix.Get(), true);
    offset.Set(other.offset.Get(), true);
    orientation.Set(other.orientation.Get(), true);
}

GridSurface::~GridSurface()
{
    if (cells != nullptr)
    {
        cells = nullptr;
        Drop();
        ResetBounds();
    }
}

void GridSurface::Release()
{
    if (cells == nullptr)
        return;
    cells = nullptr;
    Drop();
    ResetBounds();
}

Box3& GridSurface::GetBounds(Box3& out)
{
    if (cells == nullptr)
        return CopyBox(out, EmptyBox());
    out.boxMin = cells->boxMin;
    out.boxMax = cells->boxMax;
    return out;
}

void GridSurface::SetGrid(const Vec3& origin, const Vec3& scaleIn, uint16_t columns, uint16_t rowCount)
{
    Release();
    if (!(scaleIn.x > 0.0) || !(scaleIn.y > 0.0) || !(scaleIn.z > 0.0))
        throw SurfaceException(
            Utilities::GetMessageTranslator().Translate(WideText("grid must have non-zero scale")), 1);
    auto* store = new ScaledGridCells(origin, scaleIn, columns, rowCount);
    cells = store;
    Reset(store);
    ResetBounds();
}

uint16_t GridSurface::SetCell(uint16_t i, uint16_t j, double z)
{
    if (cells == nullptr || i >= cells->cellCounts[0] || j >= cells->cellCounts[1])
        return NoDataCode;
    const uint16_t code = cells->EncodeHeight(z);
    cells->rows[i][j] = code;
    return code;
}

double GridSurface::HeightAt(double x, double y, int mode) const noexcept
{
    if (cells == nullptr)
        return NoData;
    const Vec2 position{(x - cells->boxMin.x) * cells->inverseScale.x,
                        (y - cells->boxMin.y) * cells->inverseScale.y};
    return cells->DecodeRaw(Interpolate(position, mode));
}

} // namespace Korvane::Lib3D::Surface
