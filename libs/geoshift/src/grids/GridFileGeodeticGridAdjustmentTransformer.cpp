#include <cmath>
#include <geoshift/grids/GridFileGeodeticGridAdjustmentTransformer.h>

namespace Geoshift
{
namespace
{
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kRadToArcSeconds = 206264.80624709636;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kArcSecondsToRad = 4.84813681109536e-06;
constexpr double kTolerance = 8.881784197001252e-16;
constexpr int kMaxIterations = 50;
constexpr ErrorID kErrNoGrid = 20;
constexpr ErrorID kErrOpen = 25;

double ToGridPosition(double radians, GeodeticGridUnit unit)
{
    switch (unit)
    {
    case GGU_DEGREES:
        return radians * kRadToDeg;
    case GGU_DEGREES_POSITIVE:
    {
        const double degrees = radians * kRadToDeg;
        return degrees < 0.0 ? degrees + 360.0 : degrees;
    }
    default:
        return radians * kRadToArcSeconds;
    }
}

double ShiftToRadians(double value, GeodeticGridUnit unit)
{
    return unit == GGU_DEGREES ? value * kDegToRad : value * kArcSecondsToRad;
}

GridFile* OpenGrid(const std::string& path, bool forceBinary, ErrorID& result)
{
    GridFile* grid = forceBinary ? new BinaryGridFile : GridFile::NewGridFile(path.c_str());
    if (grid == nullptr)
    {
        result = ErrorString(kErrOpen, String(path.c_str()));
        return nullptr;
    }
    result = grid->Open(path.c_str());
    if (result != 0)
    {
        delete grid;
        return nullptr;
    }
    return grid;
}
} // namespace

GridFileGeodeticGridAdjustmentTransformer::GridFileGeodeticGridAdjustmentTransformer()
    : GeodeticGridAdjustmentTransformer(ETS_GEODETIC_GRID)
{
}

GridFileGeodeticGridAdjustmentTransformer::GridFileGeodeticGridAdjustmentTransformer(
    const char* latitudeGridPath, const char* longitudeGridPath, GridInterpMethod method,
    GeodeticGridUnit latitudePositionUnit, GeodeticGridUnit longitudePositionUnit,
    GeodeticGridUnit latitudeShiftUnit, GeodeticGridUnit longitudeShiftUnit, GridOperation latitudeOperation,
    GridOperation longitudeOperation, bool forceBinary, bool inverseGrids)
    : GeodeticGridAdjustmentTransformer(ETS_GEODETIC_GRID), m_lat_position_unit(latitudePositionUnit),
      m_lon_position_unit(longitudePositionUnit), m_lat_shift_unit(latitudeShiftUnit),
      m_lon_shift_unit(longitudeShiftUnit), m_lat_operation(latitudeOperation),
      m_lon_operation(longitudeOperation), m_method(method),
      m_lat_path(latitudeGridPath != nullptr ? latitudeGridPath : ""),
      m_lon_path(longitudeGridPath != nullptr ? longitudeGridPath : ""), m_force_binary(forceBinary),
      m_inverse_grids(inverseGrids)
{
}

GridFileGeodeticGridAdjustmentTransformer::GridFileGeodeticGridAdjustmentTransformer(
    const GridFileGeodeticGridAdjustmentTransformer& other)
    : GeodeticGridAdjustmentTransformer(other), m_lat_position_unit(other.m_lat_position_unit),
      m_lon_position_unit(other.m_lon_position_unit), m_lat_shift_unit(other.m_lat_shift_unit),
      m_lon_shift_unit(other.m_lon_shift_unit), m_lat_operation(other.m_lat_operation),
      m_lon_operation(other.m_lon_operation), m_method(other.m_method), m_lat_path(other.m_lat_path),
      m_lon_path(other.m_lon_path), m_lat_grid(GridFile::CloneGrid(other.m_lat_grid)),
      m_lon_grid(GridFile::CloneGrid(other.m_lon_grid)), m_force_binary(other.m_force_binary),
      m_inverse_grids(other.m_inverse_grids)
{
}

GridFileGeodeticGridAdjustmentTransformer&
GridFileGeodeticGridAdjustmentTransformer::operator=(const GridFileGeodeticGridAdjustmentTransformer& other)
{
    if (this == &other)
        return *this;
    GeodeticGridAdjustmentTransformer::operator=(other);
    m_lat_position_unit = other.m_lat_position_unit;
    m_lon_position_unit = other.m_lon_position_unit;
    m_lat_shift_unit = other.m_lat_shift_unit;
    m_lon_shift_unit = other.m_lon_shift_unit;
    m_lat_operation = other.m_lat_operation;
    m_lon_operation = other.m_lon_operation;
    m_method = other.m_method;
    m_lat_path = other.m_lat_path;
    m_lon_path = other.m_lon_path;
    m_force_binary = other.m_force_binary;
    m_inverse_grids = other.m_inverse_grids;
    Cleanup();
    m_lat_grid = GridFile::CloneGrid(other.m_lat_grid);
    m_lon_grid = GridFile::CloneGrid(other.m_lon_grid);
    return *this;
}

GridFileGeodeticGridAdjustmentTransformer::~GridFileGeodeticGridAdjustmentTransformer()
{
    Cleanup();
}

void GridFileGeodeticGridAdjustmentTransformer::Cleanup()
{
    delete m_lat_grid;
    delete m_lon_grid;
    m_lat_grid = nullptr;
    m_lon_grid = nullptr;
}

ErrorID GridFileGeodeticGridAdjustmentTransformer::Init()
{
    Cleanup();
    ErrorID result = 0;
    m_lat_grid = OpenGrid(m_lat_path, m_force_binary, result);
    if (m_lat_grid == nullptr)
        return result;
    m_lon_grid = OpenGrid(m_lon_path, m_force_binary, result);
    return result;
}

void GridFileGeodeticGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    if (!m_lat_path.empty())
        paths.push_back(String(m_lat_path.c_str()));
    if (!m_lon_path.empty())
        paths.push_back(String(m_lon_path.c_str()));
}

ErrorID GridFileGeodeticGridAdjustmentTransformer::LookupShifts(double latitude, double longitude,
                                                                double& dLatitude, double& dLongitude)
{
    dLatitude = 0.0;
    dLongitude = 0.0;
    if (m_lat_grid == nullptr || m_lon_grid == nullptr)
    {
        m_lat_error = m_lon_error = true;
        return kErrNoGrid;
    }
    const double y = ToGridPosition(latitude, m_lat_position_unit);
    const double x = ToGridPosition(longitude, m_lon_position_unit);
    double value = 0.0;
    const ErrorID lonResult = m_lon_grid->Interpolate(m_method, x, y, value);
    if (lonResult == 0)
        dLongitude = ShiftToRadians(value, m_lon_shift_unit);
    else
        m_lon_error = true;
    const ErrorID latResult = m_lat_grid->Interpolate(m_method, x, y, value);
    if (latResult == 0)
        dLatitude = ShiftToRadians(value, m_lat_shift_unit);
    else
        m_lat_error = true;
    if (m_lat_operation == GO_NEGATE)
        dLatitude = -dLatitude;
    if (m_lon_operation == GO_NEGATE)
        dLongitude = -dLongitude;
    return latResult != 0 ? latResult : lonResult;
}

void GridFileGeodeticGridAdjustmentTransformer::FillValues(IntermediateValues* values) const
{
    if (values == nullptr)
        return;
    values->geodetic_grid_name = GetGridName();
    values->lat_grid_error = m_lat_error;
    values->lon_grid_error = m_lon_error;
}

ErrorID GridFileGeodeticGridAdjustmentTransformer::Transform(double latitude, double longitude, double height,
                                                             bool& orthometric, double& outLatitude,
                                                             double& outLongitude, double& outHeight,
                                                             IntermediateValues* values)
{
    (void)orthometric;
    ClearErrors();
    double dLat = 0.0;
    double dLon = 0.0;
    ErrorID result = 0;
    if (!m_inverse_grids)
    {
        result = LookupShifts(latitude, longitude, dLat, dLon);
    }
    else
    {
        // The grids hold the shifts of the opposite direction: find the
        // point that they carry onto the given one.
        double lat = latitude;
        double lon = longitude;
        double s1 = 0.0, s2 = 0.0;
        for (int k = 0; k < kMaxIterations; ++k)
        {
            result = LookupShifts(lat, lon, s1, s2);
            if (result != 0)
            {
                s1 = s2 = 0.0;
                break;
            }
            const double r1 = s1 + lat - latitude;
            const double r2 = s2 + lon - longitude;
            if (std::fabs(r1) < kTolerance && std::fabs(r2) < kTolerance)
                break;
            lat -= r1;
            lon -= r2;
        }
        dLat = -s1;
        dLon = -s2;
    }
    outLatitude = latitude + dLat;
    outLongitude = longitude + dLon;
    outHeight = height;
    FillValues(values);
    return result;
}

ErrorID GridFileGeodeticGridAdjustmentTransformer::InverseTransform(double latitude, double longitude,
                                                                    double height, bool& orthometric,
                                                                    double& outLatitude, double& outLongitude,
                                                                    double& outHeight,
                                                                    IntermediateValues* values)
{
    (void)orthometric;
    ClearErrors();
    double dLat = 0.0;
    double dLon = 0.0;
    const ErrorID result = LookupShifts(latitude, longitude, dLat, dLon);
    if (m_inverse_grids)
    {
        dLat = -dLat;
        dLon = -dLon;
    }
    outLatitude = latitude - dLat;
    outLongitude = longitude - dLon;
    outHeight = height;
    FillValues(values);
    return result;
}
} // namespace Geoshift
