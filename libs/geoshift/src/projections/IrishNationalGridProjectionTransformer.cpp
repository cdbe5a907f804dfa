#include "ProjectionChecks.h"

#include <geoshift/grids/GridFile.h>
#include <geoshift/projections/IrishNationalGridProjectionTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNoGrid = 20;
const char* const kFileNames[4] = {"IrelandIG_East.grd", "IrelandIG_North.grd", "IrelandIG_Lat.grd",
                                   "IrelandIG_Lon.grd"};
} // namespace

IrishNationalGridProjectionTransformer::IrishNationalGridProjectionTransformer() = default;

IrishNationalGridProjectionTransformer::IrishNationalGridProjectionTransformer(
    const ProjectionParameters& parameters)
    : TransverseMercatorProjectionTransformer(parameters)
{
}

IrishNationalGridProjectionTransformer::IrishNationalGridProjectionTransformer(
    const IrishNationalGridProjectionTransformer& other)
    : TransverseMercatorProjectionTransformer(other)
{
    for (int i = 0; i < GRID_COUNT; ++i)
        m_paths[i] = other.m_paths[i];
    CopyGrids(other);
}

IrishNationalGridProjectionTransformer&
IrishNationalGridProjectionTransformer::operator=(const IrishNationalGridProjectionTransformer& other)
{
    if (this == &other)
        return *this;
    TransverseMercatorProjectionTransformer::operator=(other);
    for (int i = 0; i < GRID_COUNT; ++i)
        m_paths[i] = other.m_paths[i];
    CopyGrids(other);
    return *this;
}

IrishNationalGridProjectionTransformer::~IrishNationalGridProjectionTransformer()
{
    Cleanup();
}

void IrishNationalGridProjectionTransformer::Cleanup()
{
    for (GridFile*& grid : m_grids)
    {
        delete grid;
        grid = nullptr;
    }
}

void IrishNationalGridProjectionTransformer::CopyGrids(const IrishNationalGridProjectionTransformer& other)
{
    Cleanup();
    for (int i = 0; i < GRID_COUNT; ++i)
        m_grids[i] = GridFile::CloneGrid(other.m_grids[i]);
}

ErrorID IrishNationalGridProjectionTransformer::Init(const char* folder)
{
    Cleanup();
    TransverseMercatorProjectionTransformer::Init();
    const std::string base = folder ? folder : "";
    for (int i = 0; i < GRID_COUNT; ++i)
    {
        m_paths[i] = base + kFileNames[i];
        m_grids[i] = new BinaryGridFile();
        if (const ErrorID result = m_grids[i]->Open(m_paths[i].c_str()))
            return result;
    }
    return 0;
}

ErrorID IrishNationalGridProjectionTransformer::GetForwardValues(double longitude, double latitude,
                                                                 double& easting, double& northing)
{
    easting = northing = 0.0;
    if (!m_grids[EAST] || !m_grids[NORTH])
    {
        m_x_grid_error = m_y_grid_error = true;
        return kErrNoGrid;
    }
    ErrorID east = m_grids[EAST]->InterpolateQuadratic(longitude, latitude, easting);
    if (east)
        m_x_grid_error = true;
    ErrorID north = m_grids[NORTH]->InterpolateQuadratic(longitude, latitude, northing);
    if (north)
        m_y_grid_error = true;
    return east ? east : north;
}

ErrorID IrishNationalGridProjectionTransformer::GetInverseValues(double easting, double northing,
                                                                 double& longitude, double& latitude)
{
    latitude = 0.0;
    if (!m_grids[LAT] || !m_grids[LON])
    {
        m_lat_grid_error = m_lon_grid_error = true;
        return kErrNoGrid;
    }
    ErrorID lon = m_grids[LON]->InterpolateQuadratic(easting, northing, longitude);
    if (lon)
        m_lon_grid_error = true;
    ErrorID lat = m_grids[LAT]->InterpolateQuadratic(easting, northing, latitude);
    if (lat)
        m_lat_grid_error = true;
    return lon ? lon : lat;
}

ErrorID IrishNationalGridProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                        double height, bool orthometric,
                                                                        double& x, double& y, double& z,
                                                                        double* scale)
{
    const char* where = "IrishNationalGridProjectionTransformer::TransformGeodeticToGrid";
    ClearGridErrors();
    // Grid lookups are never asked about positions that are not numbers.
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    z = height;
    double lonDegrees = longitude * ProjectionChecks::kDegreesPerRadian;
    if (lonDegrees < 0.0)
        lonDegrees += 360.0;
    const double latDegrees = latitude * ProjectionChecks::kDegreesPerRadian;
    const ErrorID result = GetForwardValues(lonDegrees, latDegrees, x, y);
    if (result == 0)
        return 0;
    TransverseMercatorProjectionTransformer::TransformGeodeticToGrid(latitude, longitude, height, orthometric,
                                                                     x, y, z, scale);
    return ProjectionChecks::Report(result, where,
                                    L"the Irish grids do not cover the position; the Transverse Mercator "
                                    L"value stands in.");
}

ErrorID IrishNationalGridProjectionTransformer::TransformGridToGeodetic(double x, double y, double z,
                                                                        bool orthometric, double& latitude,
                                                                        double& longitude, double& height)
{
    const char* where = "IrishNationalGridProjectionTransformer::TransformGridToGeodetic";
    ClearGridErrors();
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    height = z;
    double lonDegrees = 0.0, latDegrees = 0.0;
    const ErrorID result = GetInverseValues(x, y, lonDegrees, latDegrees);
    if (result == 0)
    {
        latitude = latDegrees * ProjectionChecks::kRadiansPerDegree;
        longitude = lonDegrees * ProjectionChecks::kRadiansPerDegree;
        return 0;
    }
    TransverseMercatorProjectionTransformer::TransformGridToGeodetic(x, y, z, orthometric, latitude,
                                                                     longitude, height);
    return ProjectionChecks::Report(result, where,
                                    L"the Irish grids do not cover the position; the Transverse Mercator "
                                    L"value stands in.");
}

ProjectionTransformer* IrishNationalGridProjectionTransformer::Clone() const
{
    return new (std::nothrow) IrishNationalGridProjectionTransformer(*this);
}

String IrishNationalGridProjectionTransformer::GetGridName() const
{
    return String(L"Ireland National");
}

void IrishNationalGridProjectionTransformer::GetGridFilePaths(StringList& paths) const
{
    for (const std::string& path : m_paths)
        if (!path.empty())
            paths.push_back(String(path.c_str()));
}
} // namespace Geoshift
