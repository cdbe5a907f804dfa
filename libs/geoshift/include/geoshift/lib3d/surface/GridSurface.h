#pragma once

// Height grids kept as rectangular arrays of 16-bit quantized cells.
//
// GridCells holds the codes in a reference-counted store: one column array
// per index along axis 0 (the grid's x direction), each holding the codes
// along axis 1. Codes 0..65533 are heights, 65535 marks a cell without a
// value. ScaledGridCells adds the placement in plan (the position of cell
// (0, 0) and the cell sizes) and the coding of heights: code * quantum +
// lowest height.
//
// GridSurface is a scene object holding one counted reference to a store.
// It answers height queries at plan positions with the nearest cell, a
// bilinear value or a bicubic (Catmull-Rom) value, and gives NoData (a quiet
// NaN) wherever the grid has no value. Copies of a surface share one store.
// Stores and surfaces are used from one thread at a time.

#include <cstdint>
#include <geoshift/lib3d/surface/SceneObject.h>
#include <geoshift/lib3d/utilities/GrowArray.h>
#include <geoshift/lib3d/utilities/Palette.h>
#include <geoshift/lib3d/utilities/Vec3.h>

namespace Korvane::Lib3D::Surface
{

// The code of a cell without a value.
inline constexpr uint16_t NoDataCode = 0xFFFF;
// The number of height steps that codes can stand for.
inline constexpr uint16_t HeightSteps = 65533;

class GridCells
{
public:
    // columns x rows cells, every one without a value.
    GridCells(uint16_t columns, uint16_t rows);
    virtual ~GridCells();
    GridCells(const GridCells&) = delete;
    GridCells& operator=(const GridCells&) = delete;

    // rows[i][j] is cell (i, j): i along axis 0, j along axis 1.
    GrowArray<GrowArray<uint16_t>> rows;
    // Columns, rows, and the number of z steps (65533).
    uint16_t cellCounts[3];
    int32_t refCount = 0;
};

class ScaledGridCells : public GridCells
{
public:
    ScaledGridCells(const Vec3& origin, const Vec3& scale, uint16_t columns, uint16_t rows);

    // NoData gives 65535; other heights are coded by truncation, kept within
    // 0..65533 (heights outside the coded range take the nearest end).
    uint16_t EncodeHeight(double z) const noexcept;
    // 65535 gives NoData.
    double DecodeHeight(uint16_t code) const noexcept;
    // An interpolated code value as a height; NaN gives NoData.
    double DecodeRaw(double raw) const noexcept;

    Vec3 scale;
    Vec3 inverseScale;
    Vec3 boxMin;
    Vec3 boxMax;
};

// One counted reference to a store.
class GridCellsHandle
{
public:
    GridCellsHandle() = default;
    virtual ~GridCellsHandle();
    GridCellsHandle(const GridCellsHandle&) = delete;
    GridCellsHandle& operator=(const GridCellsHandle&) = delete;

    // Drops the reference (destroying the store with its last one) and
    // empties the handle.
    virtual void Release();
    // Drops the current reference and refers to target (kept alive when it is
    // the store already held).
    void Reset(GridCells* target);
    // Release (the derived class's), then refers to the other handle's store.
    void AssignFrom(const GridCellsHandle& other);

    GridCells* Held() const noexcept { return held; }

    // The code of cell (i, j), or def for a cell without a value and for an
    // index beyond the count; an index equal to the count reads the last
    // column or row.
    uint32_t CellAt(uint16_t i, uint16_t j, uint32_t def) const noexcept;
    // The grid's value at (u, v) in cell units, in code units: mode 0 the
    // cell at the truncated position, 1 bilinear, any other bicubic. NoData
    // outside the nodes (0..columns - 1 and 0..rows - 1; a position past the
    // last node by no more than rounding counts as on it), for a NaN
    // position, for an empty store and where a needed cell has no value.
    double Interpolate(const Vec2& position, int mode) const noexcept;

protected:
    // The handle's own release step.
    void Drop() noexcept;

    GridCells* held = nullptr;

private:
    uint32_t CellAtIndex(int32_t i, int32_t j, uint32_t def) const noexcept;
};

class GridSurface : public SceneObject, public GridCellsHandle
{
public:
    GridSurface();
    // Shares the source's store and copies its transform values.
    GridSurface(const GridSurface& other);
    ~GridSurface() override;

    // Acts only when the surface holds a grid: clears cells, drops the
    // reference and resets the cached bounds.
    void Release() override;
    // (boxMin, boxMax) of the store, or the empty box without one.
    Box3& GetBounds(Box3& out) override;

    // Replaces the store by a new one of columns x rows cells without value.
    // Throws SurfaceException "grid must have non-zero scale" (code 1), with
    // the surface left without a grid, when a scale component is not greater
    // than 0.
    void SetGrid(const Vec3& origin, const Vec3& scale, uint16_t columns, uint16_t rows);
    // Stores the code of z at cell (i, j) and returns it; a cell outside the
    // grid is left alone and 65535 returned.
    uint16_t SetCell(uint16_t i, uint16_t j, double z);
    // The height at plan position (x, y) with the interpolation mode of
    // Interpolate; NoData without a grid or where the grid has no value.
    double HeightAt(double x, double y, int mode) const noexcept;

    ScaledGridCells* cells = nullptr;
};

} // namespace Korvane::Lib3D::Surface
