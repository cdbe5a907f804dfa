#include "ProjectionChecks.h"

#include <geoshift/ProjectionParameters.h>
#include <geoshift/grids/COGCTRD2000.h>
#include <geoshift/grids/DatumShift7Parameters.h>
#include <geoshift/projections/ObliqueStereographicRD2000ProjectionTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNotReady = 5;
constexpr double kBesselA = 6377397.155;
constexpr double kBesselF = 0.003342773182174806;

ErrorID ReportNotReady(const char* where)
{
    return ProjectionChecks::Report(kErrNotReady, where, L"the RD correction grids are not loaded.");
}

// The forward chain on either RD object; T chooses the similarity
// transformation.
template <class T>
ErrorID Forward(T& rd, double latitude, double longitude, double height, bool orthometric, double& x,
                double& y, double& z, double* scale, const char* where)
{
    if (scale)
        *scale = 1.0;
    double X = 0, Y = 0, Z = 0;
    if (!ProjectionChecks::Finite(latitude, longitude) || !std::isfinite(height) ||
        !GeodeticToGeocentric(latitude, longitude, height, X, Y, Z, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING))
    {
        x = y = 0.0;
        return ProjectionChecks::ReportNoResult(where);
    }
    double Xb = 0, Yb = 0, Zb = 0, lat = 0, lon = 0, pseudoX = 0, pseudoY = 0;
    bool ok = rd.XYZETRS89toXYZBESSEL(X, Y, Z, &Xb, &Yb, &Zb);
    if (ok)
    {
        z = Zb;
        ok = rd.XYZBESSELtoLGHBESSEL(Xb, Yb, Zb, &lat, &lon, &z, kBesselA, kBesselF) &&
             rd.LGBESSELtoENPRD(lat, lon, &pseudoX, &pseudoY) && rd.ENPRDtoENRD(pseudoX, pseudoY, &x, &y);
    }
    if (!ok)
    {
        // Zero coordinates, and the failure said, not passed off as a result.
        x = y = 0.0;
        return ProjectionChecks::ReportNoResult(where);
    }
    if (orthometric)
        z = height;
    return 0;
}

template <class T>
ErrorID Inverse(T& rd, double x, double y, double z, bool orthometric, double& latitude, double& longitude,
                double& height, const char* where)
{
    double pseudoX = 0, pseudoY = 0, sphereLat = 0, sphereLon = 0, Xb = 0, Yb = 0, Zb = 0, X = 0, Y = 0,
           Z = 0;
    double lat = 0, lon = 0, h = 0;
    bool ok = ProjectionChecks::Finite(x, y) && std::isfinite(z) &&
              rd.ENRDtoENPRD(x, y, &pseudoX, &pseudoY) &&
              rd.ENPRDtoLGBESSEL(pseudoX, pseudoY, &sphereLat, &sphereLon) &&
              rd.LGHBESSELtoXYZBESSEL(sphereLat, sphereLon, z, &Xb, &Yb, &Zb) &&
              rd.XYZBESSELtoXYZETRS89(Xb, Yb, Zb, &X, &Y, &Z) &&
              GeocentricToGeodetic(X, Y, Z, lat, lon, h, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);
    if (!ok)
    {
        latitude = longitude = 0.0;
        return ProjectionChecks::ReportNoResult(where);
    }
    latitude = lat;
    longitude = lon;
    height = orthometric ? z : h;
    return 0;
}

void AppendPaths(const std::string& x, const std::string& y, StringList& paths)
{
    if (!x.empty())
        paths.push_back(String(x.c_str()));
    if (!y.empty())
        paths.push_back(String(y.c_str()));
}
} // namespace

// ---- RD2000

ObliqueStereographicRD2000ProjectionTransformer::ObliqueStereographicRD2000ProjectionTransformer()
    : m_rd(new COGCTRD2000()), m_initialised(false)
{
}

ObliqueStereographicRD2000ProjectionTransformer::ObliqueStereographicRD2000ProjectionTransformer(
    const ObliqueStereographicRD2000ProjectionTransformer& other)
    : ProjectionTransformer(other), m_x_grid_path(other.m_x_grid_path), m_y_grid_path(other.m_y_grid_path),
      m_rd(new COGCTRD2000()), m_initialised(false)
{
    if (other.m_initialised)
        m_initialised = m_rd->Initialize(m_x_grid_path.c_str(), m_y_grid_path.c_str());
}

ObliqueStereographicRD2000ProjectionTransformer& ObliqueStereographicRD2000ProjectionTransformer::operator=(
    const ObliqueStereographicRD2000ProjectionTransformer& other)
{
    if (this == &other)
        return *this;
    ProjectionTransformer::operator=(other);
    m_x_grid_path = other.m_x_grid_path;
    m_y_grid_path = other.m_y_grid_path;
    m_rd.reset(new COGCTRD2000());
    m_initialised = other.m_initialised && m_rd->Initialize(m_x_grid_path.c_str(), m_y_grid_path.c_str());
    return *this;
}

ObliqueStereographicRD2000ProjectionTransformer::~ObliqueStereographicRD2000ProjectionTransformer() = default;

bool ObliqueStereographicRD2000ProjectionTransformer::Init(const char* folder)
{
    std::string base = folder ? folder : "";
    m_x_grid_path = base + "X2c.grd";
    m_y_grid_path = base + "Y2c.grd";
    m_initialised = m_rd->Initialize(m_x_grid_path.c_str(), m_y_grid_path.c_str());
    return m_initialised;
}

ErrorID ObliqueStereographicRD2000ProjectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool orthometric, double& x, double& y, double& z,
    double* scale)
{
    static const char* where = "ObliqueStereographicRD2000ProjectionTransformer::TransformGeodeticToGrid";
    if (!m_initialised)
        return ReportNotReady(where);
    return Forward(*m_rd, latitude, longitude, height, orthometric, x, y, z, scale, where);
}

ErrorID ObliqueStereographicRD2000ProjectionTransformer::TransformGridToGeodetic(
    double x, double y, double z, bool orthometric, double& latitude, double& longitude, double& height)
{
    static const char* where = "ObliqueStereographicRD2000ProjectionTransformer::TransformGridToGeodetic";
    if (!m_initialised)
        return ReportNotReady(where);
    return Inverse(*m_rd, x, y, z, orthometric, latitude, longitude, height, where);
}

ProjectionTransformer* ObliqueStereographicRD2000ProjectionTransformer::Clone() const
{
    return new (std::nothrow) ObliqueStereographicRD2000ProjectionTransformer(*this);
}

void ObliqueStereographicRD2000ProjectionTransformer::GetGridFilePaths(StringList& paths) const
{
    AppendPaths(m_x_grid_path, m_y_grid_path, paths);
}

// ---- RD2004

ObliqueStereographicRD2004ProjectionTransformer::ObliqueStereographicRD2004ProjectionTransformer()
    : m_rd(new COGCTRD2004()), m_initialised(false)
{
    m_rd->m_parameterSet = 0;
}

ObliqueStereographicRD2004ProjectionTransformer::ObliqueStereographicRD2004ProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_rd(new COGCTRD2004()), m_initialised(false)
{
    m_rd->m_parameterSet = 0;
}

ObliqueStereographicRD2004ProjectionTransformer::ObliqueStereographicRD2004ProjectionTransformer(
    const ObliqueStereographicRD2004ProjectionTransformer& other)
    : ProjectionTransformer(other), m_datum(other.m_datum), m_x_grid_path(other.m_x_grid_path),
      m_y_grid_path(other.m_y_grid_path), m_rd(new COGCTRD2004()), m_initialised(false)
{
    m_rd->m_parameterSet = other.m_rd->m_parameterSet;
    if (other.m_initialised)
        m_initialised = m_rd->Initialize(m_x_grid_path.c_str(), m_y_grid_path.c_str());
}

ObliqueStereographicRD2004ProjectionTransformer& ObliqueStereographicRD2004ProjectionTransformer::operator=(
    const ObliqueStereographicRD2004ProjectionTransformer& other)
{
    if (this == &other)
        return *this;
    ProjectionTransformer::operator=(other);
    m_datum = other.m_datum;
    m_x_grid_path = other.m_x_grid_path;
    m_y_grid_path = other.m_y_grid_path;
    m_rd.reset(new COGCTRD2004());
    m_rd->m_parameterSet = other.m_rd->m_parameterSet;
    m_initialised = other.m_initialised && m_rd->Initialize(m_x_grid_path.c_str(), m_y_grid_path.c_str());
    return *this;
}

ObliqueStereographicRD2004ProjectionTransformer::~ObliqueStereographicRD2004ProjectionTransformer() = default;

bool ObliqueStereographicRD2004ProjectionTransformer::Init(const char* folder)
{
    std::string base = folder ? folder : "";
    m_x_grid_path = base + "X2c.grd";
    m_y_grid_path = base + "Y2c.grd";
    m_initialised = m_rd->Initialize(m_x_grid_path.c_str(), m_y_grid_path.c_str());
    // The 2008 realisation of the datum has its own parameter set.
    m_rd->m_parameterSet = m_datum.name.Find(L"2008") != String::npos ? 1 : 0;
    return m_initialised;
}

int ObliqueStereographicRD2004ProjectionTransformer::GetParameterSet() const
{
    return m_rd->m_parameterSet;
}

ErrorID ObliqueStereographicRD2004ProjectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool orthometric, double& x, double& y, double& z,
    double* scale)
{
    static const char* where = "ObliqueStereographicRD2004ProjectionTransformer::TransformGeodeticToGrid";
    if (!m_initialised)
        return ReportNotReady(where);
    return Forward(*m_rd, latitude, longitude, height, orthometric, x, y, z, scale, where);
}

ErrorID ObliqueStereographicRD2004ProjectionTransformer::TransformGridToGeodetic(
    double x, double y, double z, bool orthometric, double& latitude, double& longitude, double& height)
{
    static const char* where = "ObliqueStereographicRD2004ProjectionTransformer::TransformGridToGeodetic";
    if (!m_initialised)
        return ReportNotReady(where);
    return Inverse(*m_rd, x, y, z, orthometric, latitude, longitude, height, where);
}

ProjectionTransformer* ObliqueStereographicRD2004ProjectionTransformer::Clone() const
{
    return new (std::nothrow) ObliqueStereographicRD2004ProjectionTransformer(*this);
}

void ObliqueStereographicRD2004ProjectionTransformer::GetGridFilePaths(StringList& paths) const
{
    AppendPaths(m_x_grid_path, m_y_grid_path, paths);
}
} // namespace Geoshift
