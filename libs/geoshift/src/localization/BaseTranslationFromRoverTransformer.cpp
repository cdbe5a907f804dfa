#include <geoshift/localization/BaseTranslationFromRoverTransformer.h>

namespace Geoshift
{
BaseTranslationFromRoverTransformer::BaseTranslationFromRoverTransformer()
    : GeodeticToGeodeticTransformer(ETS_INVALID)
{
}

BaseTranslationFromRoverTransformer::BaseTranslationFromRoverTransformer(
    const BaseTranslationFromRoverTransformer& other) = default;

BaseTranslationFromRoverTransformer&
BaseTranslationFromRoverTransformer::operator=(const BaseTranslationFromRoverTransformer& other) = default;

BaseTranslationFromRoverTransformer::~BaseTranslationFromRoverTransformer() = default;

ErrorID BaseTranslationFromRoverTransformer::TransformGeodeticToGeodetic(double latitude, double longitude,
                                                                         double height, double& outLatitude,
                                                                         double& outLongitude,
                                                                         double& outHeight)
{
    return PassThrough(latitude, longitude, height, outLatitude, outLongitude, outHeight);
}

ErrorID BaseTranslationFromRoverTransformer::InverseTransformGeodeticToGeodetic(
    double latitude, double longitude, double height, double& outLatitude, double& outLongitude,
    double& outHeight)
{
    return PassThrough(latitude, longitude, height, outLatitude, outLongitude, outHeight);
}
} // namespace Geoshift
