#include <geoshift/ProjectionParameters.h>
#include <geoshift/grids/COGCTGR3DF97A.h>
#include <geoshift/grids/DatumShift7Parameters.h>
#include <geoshift/grids/GR3DF97ADatumTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNotOpened = 5;
constexpr ErrorID kErrDescribed = 30;
constexpr ErrorID kErrOutside = 65;
constexpr char kGridName[] = "gr3df97a.bin";
} // namespace

GR3DF97ADatumTransformer::GR3DF97ADatumTransformer() : m_grid(new COGCTGR3DF97A) {}

GR3DF97ADatumTransformer::GR3DF97ADatumTransformer(const ProjectionParameters& parameters)
    : m_datum(parameters), m_grid(new COGCTGR3DF97A)
{
}

GR3DF97ADatumTransformer::GR3DF97ADatumTransformer(const GR3DF97ADatumTransformer& other)
    : DatumTransformer(other), m_datum(other.m_datum), m_gridPath(other.m_gridPath), m_grid(new COGCTGR3DF97A)
{
    if (other.m_opened)
        m_opened = m_grid->Initialize(m_gridPath.c_str());
}

GR3DF97ADatumTransformer& GR3DF97ADatumTransformer::operator=(const GR3DF97ADatumTransformer& other)
{
    if (this == &other)
        return *this;
    DatumTransformer::operator=(other);
    m_datum = other.m_datum;
    m_gridPath = other.m_gridPath;
    m_grid.reset(new COGCTGR3DF97A);
    m_opened = other.m_opened && m_grid->Initialize(m_gridPath.c_str());
    return *this;
}

GR3DF97ADatumTransformer::~GR3DF97ADatumTransformer() = default;

bool GR3DF97ADatumTransformer::Init(const char* folder)
{
    m_gridPath = folder != nullptr ? folder : "";
    m_gridPath += kGridName;
    m_opened = m_grid->Initialize(m_gridPath.c_str());
    return m_opened;
}

ErrorID GR3DF97ADatumTransformer::Shift(bool toLocal, double latitude, double longitude, double height,
                                        bool orthometric, double& outLatitude, double& outLongitude,
                                        double& outHeight, const char* where)
{
    if (!m_opened)
        return kErrNotOpened;
    ErrorID result = CheckFinite(latitude, longitude, height, where);
    if (result != 0)
        return result;

    const double localF = 1.0 / m_datum.inverse_flattening;
    const double fromA = toLocal ? WGS84_SEMI_MAJOR_AXIS : m_datum.semi_major_axis;
    const double fromF = toLocal ? WGS84_FLATTENING : localF;
    const double toA = toLocal ? m_datum.semi_major_axis : WGS84_SEMI_MAJOR_AXIS;
    const double toF = toLocal ? localF : WGS84_FLATTENING;

    double X = 0.0, Y = 0.0, Z = 0.0;
    if (GeodeticToGeocentric(latitude, longitude, height, X, Y, Z, fromA, fromF) == 0)
        return ErrorString(kErrDescribed,
                           String(where) + L": the local datum's ellipsoid has no flattening.");
    const bool shifted = toLocal ? m_grid->XYZRGF93toXYZNTF(X, Y, Z, &X, &Y, &Z)
                                 : m_grid->XYZNTFtoXYZRGF93(X, Y, Z, &X, &Y, &Z);
    double lat = 0.0, lon = 0.0, h = 0.0;
    if (GeocentricToGeodetic(X, Y, Z, lat, lon, h, toA, toF) == 0)
        return ErrorString(kErrDescribed,
                           String(where) + L": the local datum's ellipsoid has no flattening.");
    outLatitude = lat;
    outLongitude = lon;
    outHeight = orthometric ? height : h;
    // Outside the grid only the ellipsoid changed; the caller learns of it.
    return shifted ? 0 : kErrOutside;
}

ErrorID GR3DF97ADatumTransformer::Transform(double latitude, double longitude, double height,
                                            bool& orthometric, double& outLatitude, double& outLongitude,
                                            double& outHeight, IntermediateValues*)
{
    return Shift(true, latitude, longitude, height, orthometric, outLatitude, outLongitude, outHeight,
                 "GR3DF97ADatumTransformer::Transform");
}

ErrorID GR3DF97ADatumTransformer::InverseTransform(double latitude, double longitude, double height,
                                                   bool& orthometric, double& outLatitude,
                                                   double& outLongitude, double& outHeight,
                                                   IntermediateValues*)
{
    return Shift(false, latitude, longitude, height, orthometric, outLatitude, outLongitude, outHeight,
                 "GR3DF97ADatumTransformer::InverseTransform");
}

GeodeticToGeodeticTransformer* GR3DF97ADatumTransformer::Clone() const
{
    return new (std::nothrow) GR3DF97ADatumTransformer(*this);
}
} // namespace Geoshift
