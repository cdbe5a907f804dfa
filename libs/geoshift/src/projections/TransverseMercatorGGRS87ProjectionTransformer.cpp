#include "ProjectionChecks.h"

#include <cstring>
#include <geoshift/grids/GridFile.h>
#include <geoshift/grids/ToFromWGS84DatumTransformer.h>
#include <geoshift/projections/TransverseMercatorGGRS87ProjectionTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr double kIntermediateFalseNorthing = -2000000.0;
constexpr ErrorID kErrNoGrid = 20;

struct Region
{
    const char* prefix;
    const char* east;
    const char* north;
};

const Region kRegions[] = {
    {"GREECE/StereaSouthIonio_Hepos_GGRS87/TM87", "GR_StereaSouthIonio_hepos_deast.grd",
     "GR_StereaSouthIonio_hepos_dnorth.grd"},
    {"GREECE/Creta_Hepos_GGRS87/TM87", "GR_Creta_hepos_deast.grd", "GR_Creta_hepos_dnorth.grd"},
    {"GREECE/CentralNorth_Hepos_GGRS87/TM87", "GR_CentralNorth_hepos_deast.grd",
     "GR_CentralNorth_hepos_dnorth.grd"},
    {"GREECE/Aegean_Hepos_GGRS87/TM87", "GR_Aegean_hepos_deast.grd", "GR_Aegean_hepos_dnorth.grd"},
};
} // namespace

TransverseMercatorGGRS87ProjectionTransformer::TransverseMercatorGGRS87ProjectionTransformer()
    : TransverseMercatorGGRS87ProjectionTransformer(ProjectionParameters())
{
}

TransverseMercatorGGRS87ProjectionTransformer::TransverseMercatorGGRS87ProjectionTransformer(
    const ProjectionParameters& parameters)
    : TransverseMercatorProjectionTransformer(parameters), m_east_grid(nullptr), m_north_grid(nullptr),
      m_inner_service(false), m_inner_datum(nullptr), m_inner_projection(nullptr), m_parameters(parameters)
{
}

TransverseMercatorGGRS87ProjectionTransformer::TransverseMercatorGGRS87ProjectionTransformer(
    const TransverseMercatorGGRS87ProjectionTransformer& other)
    : TransverseMercatorProjectionTransformer(other), m_grid_folder(other.m_grid_folder),
      m_east_grid_path(other.m_east_grid_path), m_north_grid_path(other.m_north_grid_path),
      m_east_grid(nullptr), m_north_grid(nullptr), m_inner_service(false), m_inner_datum(nullptr),
      m_inner_projection(nullptr), m_parameters(other.m_parameters)
{
    CopyService(other);
    CopyGrids(other);
}

TransverseMercatorGGRS87ProjectionTransformer& TransverseMercatorGGRS87ProjectionTransformer::operator=(
    const TransverseMercatorGGRS87ProjectionTransformer& other)
{
    if (this == &other)
        return *this;
    TransverseMercatorProjectionTransformer::operator=(other);
    m_grid_folder = other.m_grid_folder;
    m_east_grid_path = other.m_east_grid_path;
    m_north_grid_path = other.m_north_grid_path;
    m_parameters = other.m_parameters;
    CopyService(other);
    CopyGrids(other);
    return *this;
}

TransverseMercatorGGRS87ProjectionTransformer::~TransverseMercatorGGRS87ProjectionTransformer()
{
    Cleanup();
}

void TransverseMercatorGGRS87ProjectionTransformer::Cleanup()
{
    delete m_east_grid;
    m_east_grid = nullptr;
    delete m_north_grid;
    m_north_grid = nullptr;
    m_inner_service.RemoveTransformers();
    delete m_inner_datum;
    m_inner_datum = nullptr;
    delete m_inner_projection;
    m_inner_projection = nullptr;
}

void TransverseMercatorGGRS87ProjectionTransformer::CopyService(
    const TransverseMercatorGGRS87ProjectionTransformer& other)
{
    m_inner_service.RemoveTransformers();
    delete m_inner_datum;
    m_inner_datum = nullptr;
    delete m_inner_projection;
    m_inner_projection = nullptr;
    if (other.m_inner_datum)
    {
        m_inner_datum = new ToFromWGS84DatumTransformer(*other.m_inner_datum);
        m_inner_service.AddGeodeticTransformer(m_inner_datum);
    }
    if (other.m_inner_projection)
    {
        m_inner_projection = new TransverseMercatorProjectionTransformer(*other.m_inner_projection);
        m_inner_service.SetProjectionTransformer(m_inner_projection);
    }
}

void TransverseMercatorGGRS87ProjectionTransformer::CopyGrids(
    const TransverseMercatorGGRS87ProjectionTransformer& other)
{
    delete m_east_grid;
    delete m_north_grid;
    m_east_grid = GridFile::CloneGrid(other.m_east_grid);
    m_north_grid = GridFile::CloneGrid(other.m_north_grid);
}

ErrorID TransverseMercatorGGRS87ProjectionTransformer::Init(const char* folder, const char* crsName)
{
    Cleanup();
    TransverseMercatorProjectionTransformer::Init();
    m_grid_folder = folder ? folder : "";

    const ProjectionParameters& p = m_parameters;
    if (p.m_dK != 0.0 || p.m_dDX != 0.0 || p.m_dDY != 0.0 || p.m_dDZ != 0.0 || p.m_dRX != 0.0 ||
        p.m_dRY != 0.0 || p.m_dRZ != 0.0)
    {
        m_inner_datum = new ToFromWGS84DatumTransformer(p);
        m_inner_service.AddGeodeticTransformer(m_inner_datum);
    }
    m_inner_projection = new TransverseMercatorProjectionTransformer(p);
    m_inner_projection->Init();
    m_inner_service.SetProjectionTransformer(m_inner_projection);

    const char* east = "Greece_HEPOS_dEast.grd";
    const char* north = "Greece_HEPOS_dNorth.grd";
    for (const Region& region : kRegions)
    {
        if (crsName && std::strncmp(crsName, region.prefix, std::strlen(region.prefix)) == 0)
        {
            east = region.east;
            north = region.north;
            break;
        }
    }
    return CreateGrids(east, north);
}

ErrorID TransverseMercatorGGRS87ProjectionTransformer::CreateGrids(const char* eastFile,
                                                                   const char* northFile)
{
    m_east_grid_path = m_grid_folder + eastFile;
    m_east_grid = new BinaryGridFile();
    if (const ErrorID result = m_east_grid->Open(m_east_grid_path.c_str()))
        return result;
    m_north_grid_path = m_grid_folder + northFile;
    m_north_grid = new BinaryGridFile();
    return m_north_grid->Open(m_north_grid_path.c_str());
}

ErrorID TransverseMercatorGGRS87ProjectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool orthometric, double& x, double& y, double& z,
    double* scale)
{
    const char* where = "TransverseMercatorGGRS87ProjectionTransformer::TransformGeodeticToGrid";
    ClearGridErrors();
    m_zone.falseNorthing = kIntermediateFalseNorthing;
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    double e1 = 0.0, n1 = 0.0;
    if (const ErrorID result = Forward(latitude, longitude, e1, n1, nullptr, where))
        return result;

    double correction = 0.0;
    double e2 = e1;
    if (m_east_grid && m_east_grid->InterpolateQuadratic(e1, n1, correction) == 0)
        e2 = e1 + correction;
    else
        m_x_grid_error = true;
    double n2 = n1;
    if (m_north_grid && m_north_grid->InterpolateQuadratic(e2, n1, correction) == 0)
        n2 = n1 + correction;
    else
        m_y_grid_error = true;

    double phi2 = 0.0, lambda2 = 0.0;
    if (const ErrorID result = Inverse(e2, n2, phi2, lambda2, where))
        return result;
    IntermediateValues values;
    const ErrorID result = m_inner_service.TransformGeodeticToLocal(phi2, lambda2, height, x, y, z, &values);
    if (orthometric)
        z = height;
    if (scale)
        *scale = values.scale_factor;
    return result;
}

ErrorID TransverseMercatorGGRS87ProjectionTransformer::TransformGridToGeodetic(
    double x, double y, double z, bool orthometric, double& latitude, double& longitude, double& height)
{
    const char* where = "TransverseMercatorGGRS87ProjectionTransformer::TransformGridToGeodetic";
    ClearGridErrors();
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    double phi1 = 0.0, lambda1 = 0.0;
    // A grid position the inner chain refuses has no intermediate point.
    if (const ErrorID result =
            m_inner_service.TransformLocalToGeodetic(x, y, z, phi1, lambda1, height, orthometric))
        return result;

    m_zone.falseNorthing = kIntermediateFalseNorthing;
    double e1 = 0.0, n1 = 0.0;
    if (const ErrorID result = Forward(phi1, lambda1, e1, n1, nullptr, where))
        return result;
    if (!m_east_grid || !m_north_grid)
        return ProjectionChecks::Report(kErrNoGrid, where, L"the HEPOS correction grids are not loaded.");
    double dEast = 0.0, dNorth = 0.0;
    if (const ErrorID result = m_east_grid->InterpolateQuadratic(e1, n1, dEast))
        return ProjectionChecks::Report(result, where,
                                        L"the position is outside the HEPOS correction grids.");
    if (const ErrorID result = m_north_grid->InterpolateQuadratic(e1, n1, dNorth))
        return ProjectionChecks::Report(result, where,
                                        L"the position is outside the HEPOS correction grids.");
    return Inverse(e1 - dEast, n1 - dNorth, latitude, longitude, where);
}

ProjectionTransformer* TransverseMercatorGGRS87ProjectionTransformer::Clone() const
{
    return new (std::nothrow) TransverseMercatorGGRS87ProjectionTransformer(*this);
}

void TransverseMercatorGGRS87ProjectionTransformer::GetGridFilePaths(StringList& paths) const
{
    if (!m_east_grid_path.empty())
        paths.push_back(String(m_east_grid_path.c_str()));
    if (!m_north_grid_path.empty())
        paths.push_back(String(m_north_grid_path.c_str()));
}
} // namespace Geoshift
