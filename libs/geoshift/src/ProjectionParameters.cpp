#include <cmath>
#include <cstring>
#include <geoshift/ProjectionParameters.h>

namespace
{
struct ProjectionName
{
    Projections::ProjectionType type;
    const char* name;
};

// In the order names are searched; the other names of a type follow its own.
const ProjectionName s_names[] = {
    {Projections::Lambert_Conformal_Conic_2SP, "Lambert_Conformal_Conic_2SP"},
    {Projections::Transverse_Mercator, "Transverse_Mercator"},
    {Projections::Oblique_Stereographic, "Oblique_Stereographic"},
    {Projections::Oblique_Stereographic, "Oblique_Stereographic (Double)"},
    {Projections::Oblique_Stereographic, "Double_Stereographic"},
    {Projections::Lambert_Conformal_Conic_1SP, "Lambert_Conformal_Conic_1SP"},
    {Projections::Oblique_Mercator_83, "Oblique_Mercator_83"},
    {Projections::Stereographic, "Stereographic"},
    {Projections::Transverse_Mercator_OSTN02, "Transverse_Mercator_OSTN02"},
    {Projections::Oblique_Stereographic_RD2000, "Oblique_Stereographic_RD2000"},
    {Projections::Oblique_Mercator_27, "Oblique_Mercator_27"},
    {Projections::Transverse_Mercator_27, "Transverse_Mercator_27"},
    {Projections::Lambert_Conformal_Conic_27, "Lambert_Conformal_Conic_27"},
    {Projections::Transverse_Mercator_Alaska_27, "Transverse_Mercator_Alaska_27"},
    {Projections::Transverse_Mercator_34, "Transverse_Mercator_34"},
    {Projections::Cassini_Soldner, "Cassini_Soldner"},
    {Projections::Oblique_Mercator, "Oblique_Mercator"},
    {Projections::Oblique_Mercator_EOV, "Oblique_Mercator_EOV"},
    {Projections::Oblique_Stereographic_RD2004, "Oblique_Stereographic_RD2004"},
    {Projections::Hotine_Oblique_Mercator, "Hotine_Oblique_Mercator"},
    {Projections::Transverse_Mercator_GGRS87, "Transverse_Mercator_GGRS87"},
    {Projections::Krovak_Oblique_Conic_Conformal, "Krovak_Oblique_Conic_Conformal"},
    {Projections::Gauss_Kruger, "Gauss_Kruger"},
    {Projections::Transverse_Mercator_OSTN15, "Transverse_Mercator_OSTN15"},
    {Projections::Transverse_Mercator_South_Orientated, "Transverse_Mercator_South_Orientated"},
    {Projections::Albers, "Albers"},
    {Projections::Hotine_Oblique_Mercator_Azimuth_Center, "Hotine_Oblique_Mercator_Azimuth_Center"},
};

// Copies a name of at most NAME_LENGTH characters; a longer or unterminated
// source is cut there.
void CopyName(char (&target)[ProjectionParameters::NAME_LENGTH + 1], const char* source)
{
    size_t n = 0;
    while (n < ProjectionParameters::NAME_LENGTH && source[n] != '\0')
        ++n;
    std::memmove(target, source, n);
    target[n] = '\0';
}

bool SameName(const char* a, const char* b)
{
    return std::strncmp(a, b, ProjectionParameters::NAME_LENGTH + 1) == 0;
}

// Values closer than this are the same value.
bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-8;
}

// Writes value into member when they differ by more than 1e-6; true when
// written.
bool Update(double& member, double value)
{
    if (std::fabs(member - value) > 1e-6)
    {
        member = value;
        return true;
    }
    return false;
}
} // namespace

const char* GetProjectionName(Projections::ProjectionType type)
{
    for (const ProjectionName& entry : s_names)
        if (entry.type == type)
            return entry.name;
    return "";
}

bool GetProjectionType(const char* name, Projections::ProjectionType& type)
{
    if (name != nullptr)
    {
        for (const ProjectionName& entry : s_names)
        {
            if (std::strcmp(entry.name, name) == 0)
            {
                type = entry.type;
                return true;
            }
        }
    }
    type = Projections::NoProjection;
    return false;
}

ProjectionParameters::ProjectionParameters()
{
    Init();
}

ProjectionParameters::ProjectionParameters(const ProjectionParameters& other)
{
    Init();
    GetCopy(other);
}

ProjectionParameters& ProjectionParameters::operator=(const ProjectionParameters& other)
{
    GetCopy(other);
    return *this;
}

ProjectionParameters::~ProjectionParameters() = default;

void ProjectionParameters::Init()
{
    m_szDatumName[0] = '\0';
    m_szEllipsoidName[0] = '\0';
    m_EllipsInt = 15;
    m_dA = 6378137.0;
    m_dF = 0.00335281066475;
    m_dK = 0.0;
    m_dDX = m_dDY = m_dDZ = 0.0;
    m_dRX = m_dRY = m_dRZ = 0.0;
    m_dRotPtX = m_dRotPtY = m_dRotPtZ = 0.0;
    m_ProjInt = Projections::Transverse_Mercator;
    m_dFalseEastings = 0.0;
    m_dFalseNorthings = 0.0;
    m_dCentralMeridian = 0.0;
    m_dCentralOrNorthLatitude = 0.0;
    m_dScaleOrRefLatitude = 0.0;
    m_dSkewOrSouthLatitude = 0.0;
    m_zone_width = 6.0;
    m_projection_scale = 1.0;
    m_latOrigin = 0.0;
    m_lonOrigin = 0.0;
    m_T1 = m_T2 = m_T3 = m_T4 = m_T5 = m_T6 = m_T7 = m_T8 = m_T9 = m_T10 = m_T11 = 0.0;
    m_bWGS84geoid = 1;
    m_szVertDatumName[0] = '\0';
    m_denmark_area = 0;
    m_rectified_grid_angle = 0.0;
    m_south_oriented = 0;
    m_west_oriented = 0;
    m_MGRS_row_advance = 0;
    m_system_id = 0;
    m_trans_method = 1;
    m_lat_origin_aov = 0.0;
    m_lon_origin_aov = 0.0;
    m_north_south_aov = 0.0;
    m_east_west_aov = 0.0;
    m_epsg_code = -1;
}

void ProjectionParameters::GetCopy(const ProjectionParameters& other)
{
    if (this == &other)
        return;
    CopyName(m_szDatumName, other.m_szDatumName);
    CopyName(m_szEllipsoidName, other.m_szEllipsoidName);
    m_EllipsInt = other.m_EllipsInt;
    m_dA = other.m_dA;
    m_dF = other.m_dF;
    m_dK = other.m_dK;
    m_dDX = other.m_dDX;
    m_dDY = other.m_dDY;
    m_dDZ = other.m_dDZ;
    m_dRX = other.m_dRX;
    m_dRY = other.m_dRY;
    m_dRZ = other.m_dRZ;
    m_dRotPtX = other.m_dRotPtX;
    m_dRotPtY = other.m_dRotPtY;
    m_dRotPtZ = other.m_dRotPtZ;
    m_ProjInt = other.m_ProjInt;
    m_dFalseEastings = other.m_dFalseEastings;
    m_dFalseNorthings = other.m_dFalseNorthings;
    m_dCentralMeridian = other.m_dCentralMeridian;
    m_dCentralOrNorthLatitude = other.m_dCentralOrNorthLatitude;
    m_dScaleOrRefLatitude = other.m_dScaleOrRefLatitude;
    m_dSkewOrSouthLatitude = other.m_dSkewOrSouthLatitude;
    m_zone_width = other.m_zone_width;
    m_projection_scale = other.m_projection_scale;
    m_latOrigin = other.m_latOrigin;
    m_lonOrigin = other.m_lonOrigin;
    m_T1 = other.m_T1;
    m_T2 = other.m_T2;
    m_T3 = other.m_T3;
    m_T4 = other.m_T4;
    m_T5 = other.m_T5;
    m_T6 = other.m_T6;
    m_T7 = other.m_T7;
    m_T8 = other.m_T8;
    m_T9 = other.m_T9;
    m_T10 = other.m_T10;
    m_T11 = other.m_T11;
    m_bWGS84geoid = other.m_bWGS84geoid;
    CopyName(m_szVertDatumName, other.m_szVertDatumName);
    m_denmark_area = other.m_denmark_area;
    m_rectified_grid_angle = other.m_rectified_grid_angle;
    m_south_oriented = other.m_south_oriented;
    m_west_oriented = other.m_west_oriented;
    m_MGRS_row_advance = other.m_MGRS_row_advance;
    m_system_id = other.m_system_id;
    m_trans_method = other.m_trans_method;
    m_lat_origin_aov = other.m_lat_origin_aov;
    m_lon_origin_aov = other.m_lon_origin_aov;
    m_north_south_aov = other.m_north_south_aov;
    m_east_west_aov = other.m_east_west_aov;
    m_grid_params = other.m_grid_params;
    m_epsg_code = other.m_epsg_code;
}

bool ProjectionParameters::operator==(const ProjectionParameters& other) const
{
    if (m_EllipsInt != other.m_EllipsInt || m_ProjInt != other.m_ProjInt ||
        m_bWGS84geoid != other.m_bWGS84geoid || m_denmark_area != other.m_denmark_area ||
        m_south_oriented != other.m_south_oriented || m_west_oriented != other.m_west_oriented ||
        m_MGRS_row_advance != other.m_MGRS_row_advance || m_system_id != other.m_system_id ||
        m_trans_method != other.m_trans_method || m_epsg_code != other.m_epsg_code)
        return false;

    const double ProjectionParameters::*const doubles[] = {
        &ProjectionParameters::m_dA,
        &ProjectionParameters::m_dF,
        &ProjectionParameters::m_dK,
        &ProjectionParameters::m_dDX,
        &ProjectionParameters::m_dDY,
        &ProjectionParameters::m_dDZ,
        &ProjectionParameters::m_dRX,
        &ProjectionParameters::m_dRY,
        &ProjectionParameters::m_dRZ,
        &ProjectionParameters::m_dRotPtX,
        &ProjectionParameters::m_dRotPtY,
        &ProjectionParameters::m_dRotPtZ,
        &ProjectionParameters::m_dFalseEastings,
        &ProjectionParameters::m_dFalseNorthings,
        &ProjectionParameters::m_dCentralMeridian,
        &ProjectionParameters::m_dCentralOrNorthLatitude,
        &ProjectionParameters::m_dScaleOrRefLatitude,
        &ProjectionParameters::m_dSkewOrSouthLatitude,
        &ProjectionParameters::m_zone_width,
        &ProjectionParameters::m_projection_scale,
        &ProjectionParameters::m_latOrigin,
        &ProjectionParameters::m_lonOrigin,
        &ProjectionParameters::m_T1,
        &ProjectionParameters::m_T2,
        &ProjectionParameters::m_T3,
        &ProjectionParameters::m_T4,
        &ProjectionParameters::m_T5,
        &ProjectionParameters::m_T6,
        &ProjectionParameters::m_T7,
        &ProjectionParameters::m_T8,
        &ProjectionParameters::m_T9,
        &ProjectionParameters::m_T10,
        &ProjectionParameters::m_T11,
        &ProjectionParameters::m_rectified_grid_angle,
        &ProjectionParameters::m_lat_origin_aov,
        &ProjectionParameters::m_lon_origin_aov,
        &ProjectionParameters::m_north_south_aov,
        &ProjectionParameters::m_east_west_aov,
    };
    for (const auto member : doubles)
        if (!Near(this->*member, other.*member))
            return false;

    return m_grid_params == other.m_grid_params && SameName(m_szDatumName, other.m_szDatumName) &&
           SameName(m_szEllipsoidName, other.m_szEllipsoidName) &&
           SameName(m_szVertDatumName, other.m_szVertDatumName);
}

bool ProjectionParameters::SetProjectionType(const char* name)
{
    return GetProjectionType(name, m_ProjInt);
}

const char* ProjectionParameters::GetProjectionName() const
{
    return ::GetProjectionName(m_ProjInt);
}

bool ProjectionParameters::SetProjection_TransverseMercator(double latOrigin, double centralMeridian,
                                                            double scale, double zoneWidth,
                                                            double falseNorthing, double falseEasting)
{
    bool changed = m_ProjInt != Projections::Transverse_Mercator;
    m_ProjInt = Projections::Transverse_Mercator;
    changed |= Update(m_dScaleOrRefLatitude, latOrigin);
    changed |= Update(m_dCentralMeridian, centralMeridian);
    changed |= Update(m_projection_scale, scale);
    changed |= Update(m_zone_width, zoneWidth);
    changed |= Update(m_dFalseNorthings, falseNorthing);
    changed |= Update(m_dFalseEastings, falseEasting);
    return changed;
}

bool ProjectionParameters::SetProjection_LambertConformalConic2SP(double latOrigin, double centralMeridian,
                                                                  double firstParallel, double secondParallel,
                                                                  double falseNorthing, double falseEasting)
{
    bool changed = m_ProjInt != Projections::Lambert_Conformal_Conic_2SP;
    m_ProjInt = Projections::Lambert_Conformal_Conic_2SP;
    changed |= Update(m_dScaleOrRefLatitude, latOrigin);
    changed |= Update(m_dCentralMeridian, centralMeridian);
    changed |= Update(m_dCentralOrNorthLatitude, firstParallel);
    changed |= Update(m_dSkewOrSouthLatitude, secondParallel);
    changed |= Update(m_dFalseNorthings, falseNorthing);
    changed |= Update(m_dFalseEastings, falseEasting);
    return changed;
}
