#include <cmath>
#include <geoshift/grids/Nad27ToNad83DatumTransformer.h>
#include <new>
#include <zyvantaid/NADConverter.h>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrOutside = 65;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// One NADCON conversion; the converter takes degrees with longitudes
// positive west (0 to 360). A point it cannot convert passes unchanged and
// is reported.
ErrorID Convert(bool toNad83, double latitude, double longitude, double height, double& outLatitude,
                double& outLongitude, double& outHeight, const std::string& folder)
{
    const double west = std::fabs((longitude < 0.0 ? -longitude : kTwoPi - longitude) * kDegreesPerRadian);
    double resultLatitude = 0.0, resultWest = 0.0;
    const int converted = toNad83 ? ConvertNAD27ToNAD83(latitude * kDegreesPerRadian, west, &resultLatitude,
                                                        &resultWest, folder.c_str())
                                  : ConvertNAD83ToNAD27(latitude * kDegreesPerRadian, west, &resultLatitude,
                                                        &resultWest, folder.c_str());
    outHeight = height;
    if (converted != 1)
    {
        outLatitude = latitude;
        outLongitude = longitude;
        return kErrOutside;
    }
    outLatitude = resultLatitude * kRadiansPerDegree;
    const double w = resultWest * kRadiansPerDegree;
    outLongitude = w < kPi ? -w : kTwoPi - w;
    return 0;
}
} // namespace

Nad27ToNad83DatumTransformer::Nad27ToNad83DatumTransformer(const char* folder)
    : m_folder(folder != nullptr ? folder : "")
{
}

ErrorID Nad27ToNad83DatumTransformer::Transform(double latitude, double longitude, double height, bool&,
                                                double& outLatitude, double& outLongitude, double& outHeight,
                                                IntermediateValues*)
{
    const ErrorID result =
        CheckFinite(latitude, longitude, height, "Nad27ToNad83DatumTransformer::Transform");
    if (result != 0)
        return result;
    return Convert(true, latitude, longitude, height, outLatitude, outLongitude, outHeight, m_folder);
}

ErrorID Nad27ToNad83DatumTransformer::InverseTransform(double latitude, double longitude, double height,
                                                       bool&, double& outLatitude, double& outLongitude,
                                                       double& outHeight, IntermediateValues*)
{
    const ErrorID result =
        CheckFinite(latitude, longitude, height, "Nad27ToNad83DatumTransformer::InverseTransform");
    if (result != 0)
        return result;
    return Convert(false, latitude, longitude, height, outLatitude, outLongitude, outHeight, m_folder);
}

GeodeticToGeodeticTransformer* Nad27ToNad83DatumTransformer::Clone() const
{
    return new (std::nothrow) Nad27ToNad83DatumTransformer(*this);
}

Nad83ToNad27DatumTransformer::Nad83ToNad27DatumTransformer(const char* folder)
    : m_folder(folder != nullptr ? folder : "")
{
}

ErrorID Nad83ToNad27DatumTransformer::Transform(double latitude, double longitude, double height, bool&,
                                                double& outLatitude, double& outLongitude, double& outHeight,
                                                IntermediateValues*)
{
    const ErrorID result =
        CheckFinite(latitude, longitude, height, "Nad83ToNad27DatumTransformer::Transform");
    if (result != 0)
        return result;
    return Convert(false, latitude, longitude, height, outLatitude, outLongitude, outHeight, m_folder);
}

ErrorID Nad83ToNad27DatumTransformer::InverseTransform(double latitude, double longitude, double height,
                                                       bool&, double& outLatitude, double& outLongitude,
                                                       double& outHeight, IntermediateValues*)
{
    const ErrorID result =
        CheckFinite(latitude, longitude, height, "Nad83ToNad27DatumTransformer::InverseTransform");
    if (result != 0)
        return result;
    return Convert(true, latitude, longitude, height, outLatitude, outLongitude, outHeight, m_folder);
}

GeodeticToGeodeticTransformer* Nad83ToNad27DatumTransformer::Clone() const
{
    return new (std::nothrow) Nad83ToNad27DatumTransformer(*this);
}
} // namespace Geoshift
