#include <cmath>
#include <geoshift/grids/GridFile.h>
#include <geoshift/localization/GridParametersTransformers.h>
#include <new>
#include <rastergrid/RasterGrid.h>

namespace Geoshift
{
namespace
{
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kArcSecondsToRad = 4.84813681109536e-06;
constexpr int kMaxIterations = 20;
} // namespace

// ---------------------------------------------------------------- ResidualShiftGrids

ResidualShiftGrids::ResidualShiftGrids(const ResidualShiftGrids& other)
    : m_horizontal_method(other.m_horizontal_method), m_vertical_method(other.m_vertical_method)
{
    for (int k = 0; k < 3; ++k)
        m_grids[k] = RasterGrid::Clone(other.m_grids[k], 1);
}

ResidualShiftGrids& ResidualShiftGrids::operator=(const ResidualShiftGrids& other)
{
    if (this == &other)
        return *this;
    Free();
    m_horizontal_method = other.m_horizontal_method;
    m_vertical_method = other.m_vertical_method;
    for (int k = 0; k < 3; ++k)
        m_grids[k] = RasterGrid::Clone(other.m_grids[k], 1);
    return *this;
}

ResidualShiftGrids::~ResidualShiftGrids()
{
    Free();
}

void ResidualShiftGrids::Free()
{
    for (RasterGrid*& grid : m_grids)
        RasterGrid::Release(&grid);
}

void ResidualShiftGrids::Build(const GridParameters* p, bool horizontal, bool vertical)
{
    Free();
    if (p == nullptr)
        return;
    m_horizontal_method = p->m_horizontalMethod;
    m_vertical_method = p->m_verticalMethod;
    // The record holds 16 nodes; counts that describe more (or none) come
    // from a damaged message and give no grid.
    if (p->m_countX < 0 || p->m_countY < 0 ||
        (p->m_countX + 1LL) * (p->m_countY + 1LL) > GridParameters::POINT_COUNT)
        return;
    const double x0 = p->m_dCenterX - 0.5 * p->m_countX * p->m_dSpacingX;
    const double y0 = p->m_dCenterY - 0.5 * p->m_countY * p->m_dSpacingY;
    auto build = [&](int element)
    {
        RasterGrid* grid =
            RasterGrid::Create(x0, y0, p->m_dSpacingX, p->m_dSpacingY, p->m_countX, p->m_countY, 1, 1);
        if (grid == nullptr)
            return grid;
        for (int i = 0; i < GridParameters::POINT_COUNT; ++i)
            RasterGrid::SetCell(grid, i, p->m_gridPoints[i][element], '1', '0', 0);
        return grid;
    };
    if (horizontal)
    {
        m_grids[NORTH] = build(GridParameters::GRID_NORTH_SHIFT);
        m_grids[EAST] = build(GridParameters::GRID_EAST_SHIFT);
    }
    if (vertical)
        m_grids[HEIGHT] = build(GridParameters::GRID_HEIGHT_SHIFT);
}

double ResidualShiftGrids::Value(int grid, GridInterpMethod method, double x, double y) const
{
    RasterGrid* g = m_grids[grid];
    if (g == nullptr)
        return 0.0;
    const double point[2] = {x, y};
    double value = 0.0;
    switch (method)
    {
    case GIM_QUADRATIC:
        value = RasterGrid::InterpolateCubicLagrange(point, g);
        break;
    case GIM_BICUBIC:
        value = BinaryGridFile::Bicubic(g, x, y);
        break;
    default:
        value = RasterGrid::InterpolateBilinear(point, g);
        break;
    }
    if (!std::isfinite(value) || value == RASTER_GRID_NO_DATA || value == -765432.1)
        return 0.0;
    return value;
}

void ResidualShiftGrids::Horizontal(double x, double y, double& north, double& east) const
{
    north = east = 0.0;
    if (m_grids[NORTH] == nullptr || m_grids[EAST] == nullptr)
        return;
    north = Value(NORTH, m_horizontal_method, x, y);
    east = Value(EAST, m_horizontal_method, x, y);
}

double ResidualShiftGrids::Height(double x, double y) const
{
    return Value(HEIGHT, m_vertical_method, x, y);
}

void ResidualShiftGrids::InverseHorizontal(double x, double y, double tolerance, double scale, double& north,
                                           double& east) const
{
    // The grid's axes are (x, y); the shifts, times scale, move y (north) and
    // x (east).
    double px = x;
    double py = y;
    Horizontal(px, py, north, east);
    for (int k = 0; k < kMaxIterations; ++k)
    {
        const double nx = x - east * scale;
        const double ny = y - north * scale;
        const bool done = std::fabs(nx - px) < tolerance && std::fabs(ny - py) < tolerance;
        px = nx;
        py = ny;
        Horizontal(px, py, north, east);
        if (done)
            break;
    }
}

// ---------------------------------------------------------------- geodetic

GridParametersGeodeticTransformer::GridParametersGeodeticTransformer()
    : GeodeticToGeodeticTransformer(ETS_GRID_PARAMETERS_GEODETIC)
{
}

GeodeticToGeodeticTransformer* GridParametersGeodeticTransformer::Clone() const
{
    return new (std::nothrow) GridParametersGeodeticTransformer(*this);
}

ErrorID GridParametersGeodeticTransformer::Init(const GridParameters* parameters, bool horizontal,
                                                bool vertical)
{
    m_grids.Build(parameters, horizontal, vertical);
    return 0;
}

ErrorID GridParametersGeodeticTransformer::Transform(double latitude, double longitude, double height,
                                                     bool& orthometric, double& outLatitude,
                                                     double& outLongitude, double& outHeight,
                                                     IntermediateValues* values)
{
    (void)orthometric;
    (void)values;
    const double lat = latitude * kRadToDeg;
    const double lon = longitude * kRadToDeg;
    double dLat = 0.0, dLon = 0.0;
    m_grids.Horizontal(lon, lat, dLat, dLon);
    outLatitude = latitude + dLat * kArcSecondsToRad;
    outLongitude = longitude + dLon * kArcSecondsToRad;
    outHeight = height - m_grids.Height(lon, lat);
    return 0;
}

ErrorID GridParametersGeodeticTransformer::InverseTransform(double latitude, double longitude, double height,
                                                            bool& orthometric, double& outLatitude,
                                                            double& outLongitude, double& outHeight,
                                                            IntermediateValues* values)
{
    (void)orthometric;
    (void)values;
    // Arc-seconds to degrees; the iteration stops below 1e-12 degrees.
    const double scale = 1.0 / 3600.0;
    double dLat = 0.0, dLon = 0.0;
    m_grids.InverseHorizontal(longitude * kRadToDeg, latitude * kRadToDeg, 1e-12, scale, dLat, dLon);
    outLatitude = latitude - dLat * kArcSecondsToRad;
    outLongitude = longitude - dLon * kArcSecondsToRad;
    outHeight = height + m_grids.Height(outLongitude * kRadToDeg, outLatitude * kRadToDeg);
    return 0;
}

// ---------------------------------------------------------------- grid

GridParametersGridTransformer::GridParametersGridTransformer()
    : GridToGridTransformer(ETS_GRID_PARAMETERS_GRID)
{
}

GridToGridTransformer* GridParametersGridTransformer::Clone() const
{
    return new (std::nothrow) GridParametersGridTransformer(*this);
}

ErrorID GridParametersGridTransformer::Init(const GridParameters* parameters, bool horizontal, bool vertical)
{
    m_grids.Build(parameters, horizontal, vertical);
    return 0;
}

ErrorID GridParametersGridTransformer::Transform(double x, double y, double z, bool orthometric, double& outX,
                                                 double& outY, double& outZ, IntermediateValues* values)
{
    (void)orthometric;
    (void)values;
    double dN = 0.0, dE = 0.0;
    m_grids.Horizontal(x, y, dN, dE);
    outX = x + dE;
    outY = y + dN;
    outZ = z - m_grids.Height(x, y);
    return 0;
}

ErrorID GridParametersGridTransformer::InverseTransform(double x, double y, double z, bool orthometric,
                                                        double& outX, double& outY, double& outZ,
                                                        IntermediateValues* values)
{
    (void)orthometric;
    (void)values;
    double dN = 0.0, dE = 0.0;
    m_grids.InverseHorizontal(x, y, 1e-9, 1.0, dN, dE);
    outX = x - dE;
    outY = y - dN;
    outZ = z + m_grids.Height(outX, outY);
    return 0;
}
} // namespace Geoshift
