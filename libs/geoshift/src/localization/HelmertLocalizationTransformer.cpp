#include <geoshift/legacy/Xform3D7Param.h>
#include <geoshift/localization/HelmertLocalizationTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
typedef int (*Xform3D)(double k, double rx, double ry, double rz, double tx, double ty, double tz, double X,
                       double Y, double Z, double* Xout, double* Yout, double* Zout);

// Geodetic to earth-centred on WGS84, the similarity transformation, and back.
void ShiftOnWGS84(Xform3D xform, const DatumShift7Parameters& p, double latitude, double longitude,
                  double height, double& outLatitude, double& outLongitude, double& outHeight)
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    GeodeticToGeocentric(latitude, longitude, height, X, Y, Z, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);
    double X2 = X, Y2 = Y, Z2 = Z;
    xform(1.0 + p.scale * 0.000001, p.rx, p.ry, p.rz, p.tx, p.ty, p.tz, X, Y, Z, &X2, &Y2, &Z2);
    GeocentricToGeodetic(X2, Y2, Z2, outLatitude, outLongitude, outHeight, WGS84_SEMI_MAJOR_AXIS,
                         WGS84_FLATTENING);
}
} // namespace

HelmertLocalizationTransformer::HelmertLocalizationTransformer()
    : GeodeticToGeodeticTransformer(ETS_HELMERT_LOCALIZATION)
{
}

HelmertLocalizationTransformer::HelmertLocalizationTransformer(const HelmertLocalizationTransformer& other) =
    default;

HelmertLocalizationTransformer&
HelmertLocalizationTransformer::operator=(const HelmertLocalizationTransformer& other) = default;

HelmertLocalizationTransformer::~HelmertLocalizationTransformer() = default;

ErrorID HelmertLocalizationTransformer::Transform(double latitude, double longitude, double height, bool&,
                                                  double& outLatitude, double& outLongitude,
                                                  double& outHeight, IntermediateValues*)
{
    PassThrough(latitude, longitude, height, outLatitude, outLongitude, outHeight);
    if (const ErrorID result =
            CheckFinite(latitude, longitude, height, "HelmertLocalizationTransformer::Transform"))
        return result;
    ShiftOnWGS84(xform3D_Pt, m_params, latitude, longitude, height, outLatitude, outLongitude, outHeight);
    return 0;
}

ErrorID HelmertLocalizationTransformer::InverseTransform(double latitude, double longitude, double height,
                                                         bool&, double& outLatitude, double& outLongitude,
                                                         double& outHeight, IntermediateValues*)
{
    PassThrough(latitude, longitude, height, outLatitude, outLongitude, outHeight);
    if (const ErrorID result =
            CheckFinite(latitude, longitude, height, "HelmertLocalizationTransformer::InverseTransform"))
        return result;
    ShiftOnWGS84(xform3D_Pt_inverse, m_params, latitude, longitude, height, outLatitude, outLongitude,
                 outHeight);
    return 0;
}

GeodeticToGeodeticTransformer* HelmertLocalizationTransformer::Clone() const
{
    return new (std::nothrow) HelmertLocalizationTransformer(*this);
}
} // namespace Geoshift
