#include <atomic>
#include <basekit/String.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <geoshift/grids/GridFile.h>
#include <geoshift/lib3d/surface/GrdFile.h>
#include <geoshift/lib3d/surface/GridSurface.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <memory>
#include <rastergrid/RasterGrid.h>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNotOpened = 5;
constexpr ErrorID kErrNoGrid = 20;
constexpr ErrorID kErrRead = 23;
constexpr ErrorID kErrOpen = 25;
constexpr ErrorID kErrOutside = 65;
// A second "no value" answer of the raster grid routines.
constexpr double kAlsoNoData = -765432.1;
constexpr const char kBinaryMagic[] = "VQGR#Korvane binary grid";

std::atomic<bool> g_force_binary{false};

std::string NativePath(const char* path)
{
    std::string out(path != nullptr ? path : "");
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

ErrorID Answer(double raw, double& value)
{
    if (!std::isfinite(raw) || raw == RASTER_GRID_NO_DATA || raw == kAlsoNoData)
    {
        value = 0.0;
        return kErrOutside;
    }
    value = raw;
    return 0;
}

using Korvane::Lib3D::Surface::GridSurface;

// The path as the 3D library takes it. Narrow paths are the file system's
// own bytes (UTF-8), and the library spells its paths in UTF-8 when it
// opens them: decoding keeps a name with accents the same file.
Korvane::Lib3D::Utilities::WideText LibraryPath(const std::string& path)
{
    String wide;
    if (wide.AssignUTF8(path.c_str()))
        return Korvane::Lib3D::Utilities::WideText(wide.c_str());
    return Korvane::Lib3D::Utilities::WideText(path.c_str());
}
} // namespace

// ---------------------------------------------------------------- GridFile

GridFile* GridFile::NewGridFile(const char* path)
{
    if (g_force_binary.load())
        return new BinaryGridFile;
    FILE* file = std::fopen(NativePath(path).c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    char start[26] = {};
    const size_t got = std::fread(start, 1, sizeof(start), file);
    std::fclose(file);
    if (got >= 26 && std::memcmp(start, kBinaryMagic, 24) == 0)
        return new BinaryGridFile;
    return new ASCIIGridFile;
}

GridFile* GridFile::CloneGrid(const GridFile* grid)
{
    return grid != nullptr ? grid->Clone() : nullptr;
}

void GridFile::ForceZvLibGrids(bool on)
{
    g_force_binary.store(on);
}

ErrorID GridFile::Interpolate(GridInterpMethod method, double x, double y, double& value)
{
    switch (method)
    {
    case GIM_QUADRATIC:
        return InterpolateQuadratic(x, y, value);
    case GIM_BICUBIC:
        return InterpolateBicubic(x, y, value);
    default:
        return InterpolateBilinear(x, y, value);
    }
}

void GridFile::GetBounds(double* xMin, double* xMax, double* yMin, double* yMax) const
{
    if (xMin != nullptr)
        *xMin = m_x_min;
    if (xMax != nullptr)
        *xMax = m_x_max;
    if (yMin != nullptr)
        *yMin = m_y_min;
    if (yMax != nullptr)
        *yMax = m_y_max;
}

bool GridFile::IsInBounds(double x, double y) const
{
    return !(x < m_x_min || x > m_x_max || y < m_y_min || y > m_y_max);
}

// ---------------------------------------------------------------- BinaryGridFile

BinaryGridFile::BinaryGridFile(const BinaryGridFile& other) : GridFile(other)
{
    CopyFrom(other);
}

BinaryGridFile& BinaryGridFile::operator=(const BinaryGridFile& other)
{
    if (this == &other)
        return *this;
    Close();
    GridFile::operator=(other);
    CopyFrom(other);
    return *this;
}

BinaryGridFile::~BinaryGridFile()
{
    Close();
}

// The copy reads the same file on its own, and takes the source's origin
// and spacing as they may have been moved.
void BinaryGridFile::CopyFrom(const BinaryGridFile& other)
{
    m_grid = nullptr;
    if (other.m_grid == nullptr)
        return;
    if (other.m_grid->direct)
        m_grid = ReadGridFile(other.m_path.c_str(), nullptr, -2, nullptr, 1);
    if (m_grid == nullptr)
        m_grid = RasterGrid::Clone(other.m_grid, 0);
    if (m_grid == nullptr)
    {
        ResetBounds();
        return;
    }
    m_grid->x0 = other.m_grid->x0;
    m_grid->y0 = other.m_grid->y0;
    m_grid->dx = other.m_grid->dx;
    m_grid->dy = other.m_grid->dy;
    ComputeBounds();
}

ErrorID BinaryGridFile::Open(const char* path)
{
    Close();
    m_path = path != nullptr ? path : "";
    double originX = 0.0;
    double spacingX = 0.0;
    double xEnd = 0.0;
    if (m_is_geoid)
    {
        int columns = 0, rows = 0;
        double y0 = 0.0, dx = 0.0, dy = 0.0; // only the x axis wraps around
        if (!ReadGridFileHeader(m_path.c_str(), &columns, &rows, &originX, &y0, &dx, &dy))
            return kErrNotOpened;
        if (columns < 1 && rows < 1)
            return kErrNotOpened;
        xEnd = columns * dx + originX;
        if (xEnd < 0.0)
            xEnd += 360.0;
        if (originX < 0.0)
            originX += 360.0;
        double width = xEnd - originX;
        if (xEnd < originX)
            width += 360.0;
        spacingX = columns > 0 ? width / columns : dx;
    }
    m_grid = ReadGridFile(m_path.c_str(), nullptr, -2, nullptr, 1);
    if (m_grid == nullptr)
        return ErrorString(kErrOpen, String(m_path.c_str()));
    // A geoid that starts west of the prime meridian and ends east of it is
    // moved into 0..360 and beyond.
    if (m_is_geoid && originX > 180.0 && originX > xEnd)
    {
        m_grid->x0 = originX;
        m_grid->dx = spacingX;
    }
    ComputeBounds();
    return 0;
}

ErrorID BinaryGridFile::Close()
{
    ResetBounds();
    RasterGrid::Release(&m_grid);
    return 0;
}

GridFile* BinaryGridFile::Clone() const
{
    return new BinaryGridFile(*this);
}

void BinaryGridFile::ComputeBounds()
{
    m_x_min = m_grid->x0;
    m_y_min = m_grid->y0;
    m_x_max = m_grid->max_col * m_grid->dx + m_grid->x0;
    m_y_max = m_grid->max_row * m_grid->dy + m_grid->y0;
}

void BinaryGridFile::SetOrigin(double x, double y)
{
    if (m_grid == nullptr)
        return;
    m_grid->x0 = x;
    m_grid->y0 = y;
    ComputeBounds();
}

ErrorID BinaryGridFile::InterpolateBilinear(double x, double y, double& value)
{
    value = 0.0;
    if (m_grid == nullptr)
        return kErrNoGrid;
    const double point[2] = {x, y};
    return Answer(RasterGrid::InterpolateBilinear(point, m_grid), value);
}

ErrorID BinaryGridFile::InterpolateQuadratic(double x, double y, double& value)
{
    value = 0.0;
    if (m_grid == nullptr)
        return kErrNoGrid;
    const double point[2] = {x, y};
    return Answer(RasterGrid::InterpolateCubicLagrange(point, m_grid), value);
}

ErrorID BinaryGridFile::InterpolateBicubic(double x, double y, double& value)
{
    value = 0.0;
    if (m_grid == nullptr)
        return kErrNoGrid;
    return Answer(Bicubic(m_grid, x, y), value);
}

double BinaryGridFile::Bicubic(RasterGrid* grid, double x, double y)
{
    if (grid == nullptr)
        return RASTER_GRID_NO_DATA;
    const RasterGrid& g = *grid;
    if (!std::isfinite(x) || !std::isfinite(y) || !(g.dx != 0.0) || !(g.dy != 0.0))
        return RASTER_GRID_NO_DATA;
    if (x < g.x0 || y < g.y0 || x > g.max_col * g.dx + g.x0 || y > g.max_row * g.dy + g.y0)
        return RASTER_GRID_NO_DATA;
    int i = int(std::floor((x - g.x0) / g.dx));
    int j = int(std::floor((y - g.y0) / g.dy));
    if (i > g.max_col)
        i = g.max_col;
    if (j > g.max_row)
        j = g.max_row;
    const double u = (x - (i * g.dx + g.x0)) / g.dx;
    const double v = (y - (j * g.dy + g.y0)) / g.dy;

    // f[a + 1][b + 1] is node (i + a, j + b). A node beyond the edge, or one
    // without data, takes the value of the nearest corner of the cell, so
    // the slopes there are formed from values the grid holds rather than from
    // zeros or the no-data marker.
    double f[4][4];
    bool known[4][4];
    for (int a = -1; a <= 2; ++a)
        for (int b = -1; b <= 2; ++b)
        {
            const int col = i + a;
            const int row = j + b;
            known[a + 1][b + 1] = false;
            if (col < 0 || row < 0 || col > g.max_col || row > g.max_row)
                continue;
            const GridCell cell = RasterGrid::GetCell(grid, RasterGrid::NodeIndex(grid, col, row));
            if (cell.valid != '1' || cell.z == RASTER_GRID_NO_DATA)
                continue;
            f[a + 1][b + 1] = cell.z;
            known[a + 1][b + 1] = true;
        }
    // The cell's own corners; beyond the last row or column (a point on the
    // grid's edge) the corner on the edge stands in.
    for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 1; ++b)
        {
            if (known[a + 1][b + 1])
                continue;
            const bool beyond = i + a > g.max_col || j + b > g.max_row;
            const int sa = i + a > g.max_col ? 0 : a;
            const int sb = j + b > g.max_row ? 0 : b;
            if (!beyond || !known[sa + 1][sb + 1])
                return RASTER_GRID_NO_DATA;
            f[a + 1][b + 1] = f[sa + 1][sb + 1];
            known[a + 1][b + 1] = true;
        }
    for (int a = -1; a <= 2; ++a)
        for (int b = -1; b <= 2; ++b)
            if (!known[a + 1][b + 1])
            {
                const int ca = a < 0 ? 0 : (a > 1 ? 1 : a);
                const int cb = b < 0 ? 0 : (b > 1 ? 1 : b);
                f[a + 1][b + 1] = f[ca + 1][cb + 1];
            }
    auto F = [&f](int a, int b) { return f[a + 1][b + 1]; };

    double fx[2][2], fy[2][2], fxy[2][2];
    for (int b = 0; b <= 1; ++b)
    {
        fx[0][b] = (-3.0 * F(0, b) + 4.0 * F(1, b) - F(2, b)) / 2.0;
        fx[1][b] = (3.0 * F(1, b) - 4.0 * F(0, b) + F(-1, b)) / 2.0;
    }
    for (int a = 0; a <= 1; ++a)
    {
        fy[a][0] = (-3.0 * F(a, 0) + 4.0 * F(a, 1) - F(a, 2)) / 2.0;
        fy[a][1] = (3.0 * F(a, 1) - 4.0 * F(a, 0) + F(a, -1)) / 2.0;
    }
    for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 1; ++b)
            fxy[a][b] = (F(a + 1, b + 1) + F(a - 1, b - 1) - F(a + 1, b - 1) - F(a - 1, b + 1)) / 4.0;

    // Coefficients c = A K A^T of the bicubic Hermite patch on the unit cell.
    const double A[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {-3, 3, -2, -1}, {2, -2, 1, 1}};
    const double K[4][4] = {{F(0, 0), F(0, 1), fy[0][0], fy[0][1]},
                            {F(1, 0), F(1, 1), fy[1][0], fy[1][1]},
                            {fx[0][0], fx[0][1], fxy[0][0], fxy[0][1]},
                            {fx[1][0], fx[1][1], fxy[1][0], fxy[1][1]}};
    double AK[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            AK[r][c] = 0.0;
            for (int k = 0; k < 4; ++k)
                AK[r][c] += A[r][k] * K[k][c];
        }
    double result = 0.0;
    double uk = 1.0;
    for (int k = 0; k < 4; ++k)
    {
        double vl = 1.0;
        for (int l = 0; l < 4; ++l)
        {
            double c = 0.0;
            for (int m = 0; m < 4; ++m)
                c += AK[k][m] * A[l][m];
            result += c * uk * vl;
            vl *= v;
        }
        uk *= u;
    }
    return std::isfinite(result) ? result : RASTER_GRID_NO_DATA;
}

// ---------------------------------------------------------------- ASCIIGridFile

ASCIIGridFile::ASCIIGridFile(const ASCIIGridFile& other) : GridFile(other)
{
    CopyGrid(other);
}

ASCIIGridFile& ASCIIGridFile::operator=(const ASCIIGridFile& other)
{
    if (this == &other)
        return *this;
    Close();
    GridFile::operator=(other);
    CopyGrid(other);
    return *this;
}

ASCIIGridFile::~ASCIIGridFile()
{
    Close();
}

void ASCIIGridFile::CopyGrid(const ASCIIGridFile& other)
{
    m_grid = other.m_grid != nullptr ? new GridSurface(*other.m_grid) : nullptr;
}

ErrorID ASCIIGridFile::Open(const char* path)
{
    using namespace Korvane::Lib3D;
    Close();
    m_path = path != nullptr ? path : "";
    try
    {
        Utilities::FilePath file(LibraryPath(NativePath(m_path.c_str())));
        Utilities::StatusLog log(int64_t(std::time(nullptr)));
        auto grid = std::make_unique<GridSurface>();
        // The grid is named after its file.
        const Utilities::WideText name = file.GetComponents(Utilities::FilePath::BaseName);
        grid->fullName.Set(name, true);
        grid->code.Set(name, true);
        Surface::GrdFile stream(file, true, 3);
        // A geoid stored from 350 to 10 degrees starts at -10.
        if (m_is_geoid && stream.GetMinX() > 180.0 && stream.GetMinX() > stream.GetMaxX())
            stream.SetMinX(stream.GetMinX() - 360.0);
        Surface::LoadGridFromGrd(stream, *grid, 1.0, log);
        m_grid = grid.release();
    }
    catch (const Utilities::Exception::ApplicationException&)
    {
        Close();
        return ErrorString(kErrRead, String(m_path.c_str()));
    }
    catch (const std::bad_alloc&)
    {
        Close();
        return ErrorString(kErrRead, String(m_path.c_str()));
    }
    if (!ComputeBounds())
    {
        Close();
        return ErrorString(kErrOpen, String(m_path.c_str()));
    }
    return 0;
}

ErrorID ASCIIGridFile::Close()
{
    ResetBounds();
    delete m_grid;
    m_grid = nullptr;
    return 0;
}

GridFile* ASCIIGridFile::Clone() const
{
    return new ASCIIGridFile(*this);
}

bool ASCIIGridFile::ComputeBounds()
{
    if (m_grid == nullptr || m_grid->cells == nullptr)
        return false;
    const auto* cells = m_grid->cells;
    m_x_min = cells->boxMin.x;
    m_y_min = cells->boxMin.y;
    m_x_max = cells->boxMax.x - cells->scale.x;
    m_y_max = cells->boxMax.y - cells->scale.y;
    return std::isfinite(m_x_min) && std::isfinite(m_x_max) && std::isfinite(m_y_min) &&
           std::isfinite(m_y_max);
}

void ASCIIGridFile::SetOrigin(double x, double y)
{
    if (m_grid == nullptr || m_grid->cells == nullptr)
        return;
    auto* cells = m_grid->cells;
    const double width = cells->boxMax.x - cells->boxMin.x;
    const double height = cells->boxMax.y - cells->boxMin.y;
    cells->boxMin.x = x;
    cells->boxMin.y = y;
    cells->boxMax.x = x + width;
    cells->boxMax.y = y + height;
    m_grid->ResetBounds();
    ComputeBounds();
}

ErrorID ASCIIGridFile::InterpolateSurface(double x, double y, int mode, double& value)
{
    value = 0.0;
    if (m_grid == nullptr || m_grid->cells == nullptr)
        return kErrNoGrid;
    const auto* cells = m_grid->cells;
    const Korvane::Lib3D::Vec2 position{(x - cells->boxMin.x) * (1.0 / cells->scale.x),
                                        (y - cells->boxMin.y) * (1.0 / cells->scale.y)};
    return Answer(cells->DecodeRaw(m_grid->Interpolate(position, mode)), value);
}

ErrorID ASCIIGridFile::InterpolateBilinear(double x, double y, double& value)
{
    return InterpolateSurface(x, y, 1, value);
}

ErrorID ASCIIGridFile::InterpolateQuadratic(double x, double y, double& value)
{
    return InterpolateSurface(x, y, 2, value);
}

ErrorID ASCIIGridFile::InterpolateBicubic(double x, double y, double& value)
{
    return InterpolateSurface(x, y, 2, value);
}
} // namespace Geoshift
