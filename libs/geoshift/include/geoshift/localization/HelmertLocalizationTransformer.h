#pragma once

// A localization given as seven parameters: a geodetic step that moves WGS84
// positions by a three-dimensional similarity transformation of their
// earth-centred coordinates (strict rotation matrix, coordinate-frame
// convention, as the legacy library's xform3D_Pt):
//   X' = (1 + s 1e-6) R1(rx) R2(ry) R3(rz) X + T.
// The inverse is the exact inverse of that formula. Positions stay on the
// WGS84 ellipsoid; the geodetic conversions are good to 0.1 mm.

#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/DatumShift7Parameters.h>

namespace Geoshift
{
class HelmertLocalizationTransformer : public GeodeticToGeodeticTransformer
{
public:
    // All seven parameters 0.
    HelmertLocalizationTransformer();
    HelmertLocalizationTransformer(const HelmertLocalizationTransformer& other);
    HelmertLocalizationTransformer& operator=(const HelmertLocalizationTransformer& other);
    ~HelmertLocalizationTransformer() override;

    // 0; 30 (with its text) for a position that is not finite, which then
    // passes unchanged. The flag and values are left alone.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

    // Translations in m, rotations in radians, scale difference in ppm.
    DatumShift7Parameters m_params;
};
} // namespace Geoshift
