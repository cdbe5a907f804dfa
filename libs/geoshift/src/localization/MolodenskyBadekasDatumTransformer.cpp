#include <geoshift/ProjectionParameters.h>
#include <geoshift/localization/MolodenskyBadekasDatumTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;

// The Molodensky-Badekas formula about (X0, Y0, Z0) with scale factor k.
void MolodenskyBadekas(double k, double rx, double ry, double rz, double tx, double ty, double tz, double X0,
                       double Y0, double Z0, double& X, double& Y, double& Z)
{
    const double dX = X - X0;
    const double dY = Y - Y0;
    const double dZ = Z - Z0;
    X = X0 + tx + k * (dX + rz * dY - ry * dZ);
    Y = Y0 + ty + k * (-rz * dX + dY + rx * dZ);
    Z = Z0 + tz + k * (ry * dX - rx * dY + dZ);
}

double ScaleMultiplier(double ppm)
{
    const double m = 1.0 + ppm * 0.000001;
    return m == 0.0 ? 1.0 : m;
}

ErrorID SphereError(const char* where)
{
    String text(where);
    text += L": the local datum's ellipsoid has no flattening and cannot be shifted.";
    return ErrorString(kErrDescribed, text);
}
} // namespace

MolodenskyBadekasDatumTransformer::MolodenskyBadekasDatumTransformer() {}

MolodenskyBadekasDatumTransformer::MolodenskyBadekasDatumTransformer(const ProjectionParameters& parameters)
    : m_datum(parameters), m_params(parameters)
{
}

MolodenskyBadekasDatumTransformer::MolodenskyBadekasDatumTransformer(const Datum& datum,
                                                                     const DatumShift10Parameters& parameters)
    : m_datum(datum), m_params(parameters)
{
}

ErrorID MolodenskyBadekasDatumTransformer::Transform(double latitude, double longitude, double height,
                                                     bool& orthometric, double& outLatitude,
                                                     double& outLongitude, double& outHeight,
                                                     IntermediateValues*)
{
    const char* where = "MolodenskyBadekasDatumTransformer::Transform";
    outLatitude = latitude;
    outLongitude = longitude;
    outHeight = height;
    const ErrorID result = CheckFinite(latitude, longitude, height, where);
    if (result != 0 || m_params.HasAllZeroParams())
        return result;

    const DatumShift10Parameters& p = m_params;
    double X = 0.0, Y = 0.0, Z = 0.0;
    GeodeticToGeocentric(latitude, longitude, height, X, Y, Z, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);
    MolodenskyBadekas(1.0 / ScaleMultiplier(p.scale), -p.rx, -p.ry, -p.rz, -p.tx, -p.ty, -p.tz, p.X0, p.Y0,
                      p.Z0, X, Y, Z);
    double lat = 0.0, lon = 0.0, h = 0.0;
    if (GeocentricToGeodetic(X, Y, Z, lat, lon, h, m_datum.semi_major_axis,
                             1.0 / m_datum.inverse_flattening) == 0)
        return SphereError(where);
    if ((orthometric || m_using_grid_params) && m_geoid_relative_to_wgs84)
        h = height;
    outLatitude = lat;
    outLongitude = lon;
    outHeight = h;
    return 0;
}

ErrorID MolodenskyBadekasDatumTransformer::InverseTransform(double latitude, double longitude, double height,
                                                            bool& orthometric, double& outLatitude,
                                                            double& outLongitude, double& outHeight,
                                                            IntermediateValues*)
{
    const char* where = "MolodenskyBadekasDatumTransformer::InverseTransform";
    outLatitude = latitude;
    outLongitude = longitude;
    outHeight = height;
    const ErrorID result = CheckFinite(latitude, longitude, height, where);
    if (result != 0 || m_params.HasAllZeroParams())
        return result;

    const DatumShift10Parameters& p = m_params;
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (GeodeticToGeocentric(latitude, longitude, height, X, Y, Z, m_datum.semi_major_axis,
                             1.0 / m_datum.inverse_flattening) == 0)
        return SphereError(where);
    MolodenskyBadekas(ScaleMultiplier(p.scale), p.rx, p.ry, p.rz, p.tx, p.ty, p.tz, p.X0, p.Y0, p.Z0, X, Y,
                      Z);
    double lat = 0.0, lon = 0.0, h = 0.0;
    GeocentricToGeodetic(X, Y, Z, lat, lon, h, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);
    if (orthometric || m_using_grid_params)
        h = height;
    outLatitude = lat;
    outLongitude = lon;
    outHeight = h;
    return 0;
}

GeodeticToGeodeticTransformer* MolodenskyBadekasDatumTransformer::Clone() const
{
    return new (std::nothrow) MolodenskyBadekasDatumTransformer(*this);
}
} // namespace Geoshift
