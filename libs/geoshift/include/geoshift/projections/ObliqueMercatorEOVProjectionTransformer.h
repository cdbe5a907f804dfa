#pragma once

// The Hungarian national grid EOV from WGS84 positions: the legacy
// coordinate library's EOV conversions, which shift the datum with the
// coordinate system's seven parameters and then project. The height output
// is the height on the Hungarian datum (forward) or on WGS84 (inverse), as
// the conversions give it. Needs no Init.

#include <geoshift/engine/PositionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
class ObliqueMercatorEOVProjectionTransformer : public ProjectionTransformer
{
public:
    // No datum shift.
    ObliqueMercatorEOVProjectionTransformer();
    // The seven shift values of a coordinate system (m_dDX, m_dDY, m_dDZ in
    // metres, m_dRX, m_dRY, m_dRZ in arc-seconds, m_dK in ppm), unchanged.
    explicit ObliqueMercatorEOVProjectionTransformer(const ProjectionParameters& parameters);

    // x easting (EOV y), y northing (EOV x), z the shifted height. The scale
    // output is not written. Returns 0; 30 for a position that is not finite
    // or that the conversion refuses.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

private:
    double m_dx, m_dy, m_dz; // metres
    double m_rx, m_ry, m_rz; // arc-seconds
    double m_scale;          // ppm
};
} // namespace Geoshift
