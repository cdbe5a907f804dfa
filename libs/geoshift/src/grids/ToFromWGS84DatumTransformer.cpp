#include <geoshift/ProjectionParameters.h>
#include <geoshift/grids/ToFromWGS84DatumTransformer.h>
#include <geoshift/legacy/Xform3D7Param.h>
#include <new>

namespace Geoshift
{
namespace
{
double ScaleFactor(double ppm)
{
    const double k = 1.0 + ppm * 1e-06;
    return k == 0.0 ? 1.0 : k;
}

// The linear form with the scale difference in ppm; unlike the other forms
// it takes a scale of -1000000 ppm as it stands.
int Helmert_Linear_xform3D_Pt_ppm(double ppm, double rx, double ry, double rz, double tx, double ty,
                                  double tz, double X, double Y, double Z, double* Xout, double* Yout,
                                  double* Zout)
{
    return Helmert_Linear_xform3D_Pt(1.0 + ppm * 1e-06, rx, ry, rz, tx, ty, tz, X, Y, Z, Xout, Yout, Zout);
}

// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;

// From a position on datum to WGS84 with that datum's shift. False when the
// datum's ellipsoid cannot be used (a sphere).
bool ToWGS84(const Datum& datum, const DatumShift7Parameters& p, TransformationMethod method, double& lat,
             double& lon, double& h)
{
    if (p.HasAllZeroParams())
        return true;
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (GeodeticToGeocentric(lat, lon, h, X, Y, Z, datum.semi_major_axis, 1.0 / datum.inverse_flattening) ==
        0)
        return false;
    const double k = ScaleFactor(p.scale);
    double outX = X, outY = Y, outZ = Z;
    if (method == TRANSFORM_METHOD_7_PARAMETER_STRICT)
        xform3D_Pt(k, p.rx, p.ry, p.rz, p.tx, p.ty, p.tz, X, Y, Z, &outX, &outY, &outZ);
    else if (method == TRANSFORM_METHOD_7_PARAMETER_LINEAR_PPM)
        Helmert_Linear_xform3D_Pt_ppm(p.scale, p.rx, p.ry, p.rz, p.tx, p.ty, p.tz, X, Y, Z, &outX, &outY,
                                      &outZ);
    else
        Helmert_Linear_xform3D_Pt(k, p.rx, p.ry, p.rz, p.tx, p.ty, p.tz, X, Y, Z, &outX, &outY, &outZ);
    return GeocentricToGeodetic(outX, outY, outZ, lat, lon, h, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING) != 0;
}

// From a WGS84 position to datum, reversing that datum's shift. False when
// the datum's ellipsoid cannot be used (a sphere).
bool FromWGS84(const Datum& datum, const DatumShift7Parameters& p, TransformationMethod method, double& lat,
               double& lon, double& h)
{
    if (p.HasAllZeroParams())
        return true;
    double X = 0.0, Y = 0.0, Z = 0.0;
    GeodeticToGeocentric(lat, lon, h, X, Y, Z, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);
    const double k = ScaleFactor(p.scale);
    double outX = X, outY = Y, outZ = Z;
    if (method == TRANSFORM_METHOD_7_PARAMETER_STRICT)
        xform3D_Pt_inverse(k, p.rx, p.ry, p.rz, p.tx, p.ty, p.tz, X, Y, Z, &outX, &outY, &outZ);
    else if (method == TRANSFORM_METHOD_7_PARAMETER_LINEAR_PPM)
        Helmert_Linear_xform3D_Pt_ppm(-p.scale, -p.rx, -p.ry, -p.rz, -p.tx, -p.ty, -p.tz, X, Y, Z, &outX,
                                      &outY, &outZ);
    else
        Helmert_Linear_xform3D_Pt_inverse(k, p.rx, p.ry, p.rz, p.tx, p.ty, p.tz, X, Y, Z, &outX, &outY,
                                          &outZ);
    return GeocentricToGeodetic(outX, outY, outZ, lat, lon, h, datum.semi_major_axis,
                                1.0 / datum.inverse_flattening) != 0;
}

// Runs both sides; on a failure the position is left as it was given.
ErrorID Shift(const Datum& fromDatum, const DatumShift7Parameters& fromParameters,
              TransformationMethod fromMethod, const Datum& toDatum,
              const DatumShift7Parameters& toParameters, TransformationMethod toMethod, double& lat,
              double& lon, double& h, const char* where)
{
    double la = lat, lo = lon, he = h;
    if (!ToWGS84(fromDatum, fromParameters, fromMethod, la, lo, he) ||
        !FromWGS84(toDatum, toParameters, toMethod, la, lo, he))
    {
        String text(where);
        text += L": a datum's ellipsoid has no flattening and cannot be shifted.";
        return ErrorString(kErrDescribed, text);
    }
    lat = la;
    lon = lo;
    h = he;
    return 0;
}
} // namespace

ToFromWGS84DatumTransformer::ToFromWGS84DatumTransformer()
    : m_source_method(TRANSFORM_METHOD_7_PARAMETER_APPROX), m_dest_method(TRANSFORM_METHOD_7_PARAMETER_APPROX)
{
}

ToFromWGS84DatumTransformer::ToFromWGS84DatumTransformer(const ProjectionParameters& parameters)
    : m_source(WGS84_SEMI_MAJOR_AXIS, WGS84_INVERSE_FLATTENING, "WGS84", "WGS84"),
      m_source_method(TRANSFORM_METHOD_7_PARAMETER_APPROX), m_dest(parameters), m_dest_params(parameters),
      m_dest_method(static_cast<TransformationMethod>(parameters.m_trans_method))
{
}

ToFromWGS84DatumTransformer::ToFromWGS84DatumTransformer(const Datum& source,
                                                         const DatumShift7Parameters& sourceParameters,
                                                         const Datum& dest,
                                                         const DatumShift7Parameters& destParameters,
                                                         TransformationMethod sourceMethod,
                                                         TransformationMethod destMethod)
    : m_source(source), m_source_params(sourceParameters), m_source_method(sourceMethod), m_dest(dest),
      m_dest_params(destParameters), m_dest_method(destMethod)
{
}

void ToFromWGS84DatumTransformer::SetSource(const Datum& datum, const DatumShift7Parameters& parameters,
                                            TransformationMethod method)
{
    m_source = datum;
    m_source_params = parameters;
    m_source_method = method;
}

void ToFromWGS84DatumTransformer::SetDest(const Datum& datum, const DatumShift7Parameters& parameters,
                                          TransformationMethod method)
{
    m_dest = datum;
    m_dest_params = parameters;
    m_dest_method = method;
}

ErrorID ToFromWGS84DatumTransformer::Transform(double latitude, double longitude, double height,
                                               bool& orthometric, double& outLatitude, double& outLongitude,
                                               double& outHeight, IntermediateValues*)
{
    double lat = latitude, lon = longitude, h = height;
    const char* where = "ToFromWGS84DatumTransformer::Transform";
    ErrorID result = CheckFinite(lat, lon, h, where);
    if (result == 0)
        result = Shift(m_source, m_source_params, m_source_method, m_dest, m_dest_params, m_dest_method, lat,
                       lon, h, where);
    if (result == 0)
    {
        if ((orthometric || m_using_grid_params) && m_geoid_relative_to_wgs84)
            h = height;
    }
    outLatitude = lat;
    outLongitude = lon;
    outHeight = h;
    return result;
}

ErrorID ToFromWGS84DatumTransformer::InverseTransform(double latitude, double longitude, double height,
                                                      bool& orthometric, double& outLatitude,
                                                      double& outLongitude, double& outHeight,
                                                      IntermediateValues*)
{
    double lat = latitude, lon = longitude, h = height;
    const char* where = "ToFromWGS84DatumTransformer::InverseTransform";
    ErrorID result = CheckFinite(lat, lon, h, where);
    if (result == 0)
        result = Shift(m_dest, m_dest_params, m_dest_method, m_source, m_source_params, m_source_method, lat,
                       lon, h, where);
    if (result == 0)
    {
        if (orthometric || m_using_grid_params)
            h = height;
    }
    outLatitude = lat;
    outLongitude = lon;
    outHeight = h;
    return result;
}

GeodeticToGeodeticTransformer* ToFromWGS84DatumTransformer::Clone() const
{
    return new (std::nothrow) ToFromWGS84DatumTransformer(*this);
}
} // namespace Geoshift
