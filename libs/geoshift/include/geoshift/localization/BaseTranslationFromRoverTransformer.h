#pragma once

// A geodetic step that passes coordinates through unchanged. It is abstract:
// a concrete step derives from it and supplies Transform, InverseTransform and
// Clone; the three values it holds are carried along by copies.

#include <geoshift/engine/PositionTransformer.h>

namespace Geoshift
{
class BaseTranslationFromRoverTransformer : public GeodeticToGeodeticTransformer
{
public:
    BaseTranslationFromRoverTransformer();
    BaseTranslationFromRoverTransformer(const BaseTranslationFromRoverTransformer& other);
    BaseTranslationFromRoverTransformer& operator=(const BaseTranslationFromRoverTransformer& other);
    ~BaseTranslationFromRoverTransformer() override;

    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override = 0;
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override = 0;
    GeodeticToGeodeticTransformer* Clone() const override = 0;

    // Copy the three values to the results; return 0.
    virtual ErrorID TransformGeodeticToGeodetic(double latitude, double longitude, double height,
                                                double& outLatitude, double& outLongitude, double& outHeight);
    virtual ErrorID InverseTransformGeodeticToGeodetic(double latitude, double longitude, double height,
                                                       double& outLatitude, double& outLongitude,
                                                       double& outHeight);

protected:
    double m_dValue1 = 0.0;
    double m_dValue2 = 0.0;
    double m_dValue3 = 0.0;
};
} // namespace Geoshift
