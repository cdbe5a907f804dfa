#pragma once

// A regular grid of scalar values kept in a file - geoid separations,
// latitude or longitude shifts, easting or northing corrections - opened once
// and interpolated at points given in the grid's own axes: x the first axis
// (easting, or longitude in degrees), y the second (northing, or latitude).
//
// Two kinds exist. BinaryGridFile reads the binary grid format (magic
// "VQGR#Korvane binary grid") and its six-line text form through the raster
// grid library, with nodes read from the file on demand. ASCIIGridFile reads
// the text grid (and the same binary format) into a grid surface of the 3D
// library, whose nodes are 16-bit codes over the value range; copies of an
// ASCIIGridFile share those nodes.
//
// Interpolation results: 0 with the value; 20 when no grid is loaded; 65 with
// the value 0 when the point is outside the grid or lands on a node without
// data.

#include <basekit/Errors.h>
#include <geoshift/GridParameters.h>
#include <string>

struct RasterGrid;

namespace Korvane::Lib3D::Surface
{
class GridSurface;
}

namespace Geoshift
{
class GridFile
{
public:
    GridFile() = default;
    GridFile(const GridFile& other) = default;
    GridFile& operator=(const GridFile& other) = default;
    virtual ~GridFile() = default;

    // 0, or 5, 23, 25 (see the implementations).
    virtual ErrorID Open(const char* path) = 0;
    // Frees the grid and resets the bounds; 0.
    virtual ErrorID Close() = 0;
    // A copy owned by the caller: same path, flag, bounds and grid contents.
    virtual GridFile* Clone() const = 0;
    virtual ErrorID InterpolateBilinear(double x, double y, double& value) = 0;
    virtual ErrorID InterpolateQuadratic(double x, double y, double& value) = 0;
    virtual ErrorID InterpolateBicubic(double x, double y, double& value) = 0;
    // Moves the grid so that its south-west node lies at (x, y); the size
    // stays. Nothing without a grid.
    virtual void SetOrigin(double x, double y) = 0;

    // A new, unopened grid object of the kind that fits the file, or null
    // when the file cannot be opened: binary for a file of 26 bytes or more
    // that starts with the binary magic, else ASCII. With the force switch on,
    // always binary, without looking at the file.
    static GridFile* NewGridFile(const char* path);
    // Null for null, else grid->Clone().
    static GridFile* CloneGrid(const GridFile* grid);
    // The process-wide switch that makes NewGridFile give binary grids.
    static void ForceZvLibGrids(bool on);

    // GIM_QUADRATIC, GIM_BILINEAR or GIM_BICUBIC; any other value bilinear.
    ErrorID Interpolate(GridInterpMethod method, double x, double y, double& value);
    // Copies each bound whose pointer is not null.
    void GetBounds(double* xMin, double* xMax, double* yMin, double* yMax) const;
    // The bounds themselves are inside.
    bool IsInBounds(double x, double y) const;
    // Set before Open on geoid grids: a geoid's longitudes are then taken
    // into 0..360 and beyond where the file wraps around.
    void SetIsGeoid(bool on) { m_is_geoid = on; }
    const std::string& GetPath() const { return m_path; }

protected:
    void ResetBounds() { m_x_min = m_x_max = m_y_min = m_y_max = 0.0; }

    std::string m_path;
    bool m_is_geoid = false;
    double m_x_min = 0.0;
    double m_x_max = 0.0;
    double m_y_min = 0.0;
    double m_y_max = 0.0;
};

class BinaryGridFile : public GridFile
{
public:
    BinaryGridFile() = default;
    BinaryGridFile(const BinaryGridFile& other);
    BinaryGridFile& operator=(const BinaryGridFile& other);
    ~BinaryGridFile() override;

    // 5 for a geoid whose header cannot be read or that has no intervals; 25
    // (recorded with the path) when the grid cannot be opened.
    ErrorID Open(const char* path) override;
    ErrorID Close() override;
    GridFile* Clone() const override;
    // The raster grid's bilinear value.
    ErrorID InterpolateBilinear(double x, double y, double& value) override;
    // The raster grid's cubic Lagrange value over 4 x 4 nodes.
    ErrorID InterpolateQuadratic(double x, double y, double& value) override;
    // A bicubic Hermite patch on the cell with one-sided slopes at its
    // corners. Beyond the grid's edge, and at nodes without data around the
    // cell, the nearest node of the cell stands in; a corner of the cell
    // without data gives 65.
    ErrorID InterpolateBicubic(double x, double y, double& value) override;
    void SetOrigin(double x, double y) override;

    // The bicubic value of a raster grid at (x, y), or RASTER_GRID_NO_DATA.
    static double Bicubic(RasterGrid* grid, double x, double y);

    const RasterGrid* GetRasterGrid() const { return m_grid; }

private:
    void ComputeBounds();
    void CopyFrom(const BinaryGridFile& other);

    RasterGrid* m_grid = nullptr;
};

class ASCIIGridFile : public GridFile
{
public:
    ASCIIGridFile() = default;
    // The copy shares the source's nodes.
    ASCIIGridFile(const ASCIIGridFile& other);
    ASCIIGridFile& operator=(const ASCIIGridFile& other);
    ~ASCIIGridFile() override;

    // 23 (recorded with the path) when the file cannot be read as a grid; 25
    // when its bounds cannot be computed.
    ErrorID Open(const char* path) override;
    ErrorID Close() override;
    GridFile* Clone() const override;
    ErrorID InterpolateBilinear(double x, double y, double& value) override;
    // Quadratic and bicubic both take the grid surface's cubic value.
    ErrorID InterpolateQuadratic(double x, double y, double& value) override;
    ErrorID InterpolateBicubic(double x, double y, double& value) override;
    void SetOrigin(double x, double y) override;

private:
    bool ComputeBounds();
    void CopyGrid(const ASCIIGridFile& other);
    ErrorID InterpolateSurface(double x, double y, int mode, double& value);

    Korvane::Lib3D::Surface::GridSurface* m_grid = nullptr;
};
} // namespace Geoshift
