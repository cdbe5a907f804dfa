#pragma once

// State Plane Coordinates of 1927 for Alaska zone 1: the oblique Mercator of
// the zone on the Clarke 1866 ellipsoid, computed from the zone's table
// constants, with the grid turned by the fixed ratios 0.6 and 0.8 (the
// 3-4-5 azimuth of the zone's central line) and expressed in US survey feet
// before it is returned in metres. The inverse takes the latitude from the
// conformal latitude by a series with fixed Clarke 1866 coefficients. Needs
// no Init; heights pass through.

#include <geoshift/engine/PositionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
class ObliqueMercator27ProjectionTransformer : public ProjectionTransformer
{
public:
    // The published constants of Alaska zone 1.
    ObliqueMercator27ProjectionTransformer();
    // A to epsilon from the parameters' m_T1 to m_T10; lambda0 from m_T11
    // (seconds of arc, west-positive). The computation always uses the base
    // of natural logarithms and the zone's own central longitude, so these
    // two only travel with the coordinate system.
    explicit ObliqueMercator27ProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing (metres), z the height; scale receives the point
    // scale factor. Returns 0; 20 when the zone constants leave the formulas
    // without a scale (B or D of 0), 30 for a position that is not finite or
    // cannot be converted.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

private:
    void Get_OM27_ParamsPredefined();
    // A, B, C, D, F, G, H, I, e, then the base of natural logarithms and the
    // zone's central longitude (radians, west-positive).
    void Get_OM27_Params(double* values) const;
    void geod2OM27(double latitude, double westLongitude, double& x, double& y, double& scale) const;
    void OM272Geod(double y, double x, double& latitude, double& westLongitude, double& scale) const;
    ErrorID CheckConstants(const char* where) const;

    double m_A, m_B, m_C, m_D, m_F, m_G, m_H, m_I, m_e, m_epsilon, m_lambda0;
};
} // namespace Geoshift
