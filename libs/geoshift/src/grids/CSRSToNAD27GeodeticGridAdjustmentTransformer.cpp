#include <geoshift/grids/CSRSToNAD27GeodeticGridAdjustmentTransformer.h>

namespace Geoshift
{
namespace
{
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kArcSecondsToRad = 4.84813681109536e-06;
constexpr ErrorID kErrNoGrid = 20;
constexpr ErrorID kErrOpen = 25;
constexpr const char* kFiles[4] = {"TO27CSV1_Lat.grd", "TO27CSV1_Lon.grd", "ON27CSV1_Lat.grd",
                                   "ON27CSV1_Lon.grd"};
enum
{
    TorontoLat,
    TorontoLon,
    OntarioLat,
    OntarioLon
};
} // namespace

CSRSToNAD27GeodeticGridAdjustmentTransformer::CSRSToNAD27GeodeticGridAdjustmentTransformer()
    : GeodeticGridAdjustmentTransformer(ETS_GEODETIC_GRID)
{
}

CSRSToNAD27GeodeticGridAdjustmentTransformer::CSRSToNAD27GeodeticGridAdjustmentTransformer(
    const CSRSToNAD27GeodeticGridAdjustmentTransformer& other)
    : GeodeticGridAdjustmentTransformer(other), m_ontario_used(other.m_ontario_used)
{
    for (int k = 0; k < 4; ++k)
    {
        m_paths[k] = other.m_paths[k];
        m_grids[k] = GridFile::CloneGrid(other.m_grids[k]);
    }
}

CSRSToNAD27GeodeticGridAdjustmentTransformer& CSRSToNAD27GeodeticGridAdjustmentTransformer::operator=(
    const CSRSToNAD27GeodeticGridAdjustmentTransformer& other)
{
    if (this == &other)
        return *this;
    GeodeticGridAdjustmentTransformer::operator=(other);
    FreeGrids();
    m_ontario_used = other.m_ontario_used;
    for (int k = 0; k < 4; ++k)
    {
        m_paths[k] = other.m_paths[k];
        m_grids[k] = GridFile::CloneGrid(other.m_grids[k]);
    }
    return *this;
}

CSRSToNAD27GeodeticGridAdjustmentTransformer::~CSRSToNAD27GeodeticGridAdjustmentTransformer()
{
    FreeGrids();
}

void CSRSToNAD27GeodeticGridAdjustmentTransformer::FreeGrids()
{
    for (GridFile*& grid : m_grids)
    {
        delete grid;
        grid = nullptr;
    }
}

GeodeticToGeodeticTransformer* CSRSToNAD27GeodeticGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) CSRSToNAD27GeodeticGridAdjustmentTransformer(*this);
}

String CSRSToNAD27GeodeticGridAdjustmentTransformer::GetGridName() const
{
    return String(m_ontario_used ? "CSRS to NAD27 Ontario" : "CSRS to NAD27 Toronto");
}

void CSRSToNAD27GeodeticGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    for (const std::string& path : m_paths)
        if (!path.empty())
            paths.push_back(String(path.c_str()));
}

ErrorID CSRSToNAD27GeodeticGridAdjustmentTransformer::Init(const char* folder)
{
    FreeGrids();
    const std::string base(folder != nullptr ? folder : "");
    for (int k = 0; k < 4; ++k)
    {
        m_paths[k] = base + kFiles[k];
        m_grids[k] = GridFile::NewGridFile(m_paths[k].c_str());
        if (m_grids[k] == nullptr)
            return ErrorString(kErrOpen, String(m_paths[k].c_str()));
        const ErrorID result = m_grids[k]->Open(m_paths[k].c_str());
        if (result != 0)
        {
            FreeGrids();
            return result;
        }
    }
    return 0;
}

ErrorID CSRSToNAD27GeodeticGridAdjustmentTransformer::LookupShifts(double latitude, double longitude,
                                                                   double& dLatitude, double& dLongitude)
{
    dLatitude = 0.0;
    dLongitude = 0.0;
    for (GridFile* grid : m_grids)
        if (grid == nullptr)
        {
            m_lat_error = m_lon_error = true;
            return kErrNoGrid;
        }
    const double lat = latitude * kRadToDeg;
    double lon = longitude * kRadToDeg;
    if (lon < 0.0)
        lon = -lon; // the grids count longitudes positive west
    m_ontario_used = false;
    ErrorID lonResult = m_grids[TorontoLon]->InterpolateBilinear(lon, lat, dLongitude);
    ErrorID latResult = 0;
    if (lonResult != 0)
    {
        m_ontario_used = true;
        latResult = m_grids[OntarioLat]->InterpolateBilinear(lon, lat, dLatitude);
        if (latResult != 0)
            m_lat_error = true;
        lonResult = m_grids[OntarioLon]->InterpolateBilinear(lon, lat, dLongitude);
        if (lonResult != 0)
            m_lon_error = true;
    }
    else
    {
        latResult = m_grids[TorontoLat]->InterpolateBilinear(lon, lat, dLatitude);
        if (latResult != 0)
            m_lat_error = true;
    }
    dLatitude *= kArcSecondsToRad;
    dLongitude *= kArcSecondsToRad;
    return latResult != 0 ? latResult : lonResult;
}

ErrorID CSRSToNAD27GeodeticGridAdjustmentTransformer::Transform(double latitude, double longitude,
                                                                double height, bool& orthometric,
                                                                double& outLatitude, double& outLongitude,
                                                                double& outHeight, IntermediateValues* values)
{
    (void)orthometric;
    ClearErrors();
    double dLat = 0.0, dLon = 0.0;
    const ErrorID result = LookupShifts(latitude, longitude, dLat, dLon);
    outLatitude = latitude - dLat;
    outLongitude = longitude + dLon;
    outHeight = height;
    if (values != nullptr)
    {
        values->geodetic_grid_name = GetGridName();
        values->lat_grid_error = m_lat_error;
        values->lon_grid_error = m_lon_error;
    }
    return result;
}

ErrorID CSRSToNAD27GeodeticGridAdjustmentTransformer::InverseTransform(
    double latitude, double longitude, double height, bool& orthometric, double& outLatitude,
    double& outLongitude, double& outHeight, IntermediateValues* values)
{
    (void)orthometric;
    ClearErrors();
    double dLat = 0.0, dLon = 0.0;
    const ErrorID result = LookupShifts(latitude, longitude, dLat, dLon);
    outLatitude = latitude + dLat;
    outLongitude = longitude - dLon;
    outHeight = height;
    if (values != nullptr)
    {
        values->geodetic_grid_name = GetGridName();
        values->lat_grid_error = m_lat_error;
        values->lon_grid_error = m_lon_error;
    }
    return result;
}
} // namespace Geoshift
