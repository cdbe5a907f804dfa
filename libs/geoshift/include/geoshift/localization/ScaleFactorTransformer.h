#pragma once

// Grid to ground: a grid step that divides easting and northing offsets from
// an origin by a combined scale factor (the inverse multiplies them).
// Elevations pass unchanged; a factor of exactly 1 changes nothing.

#include <basekit/Coord.h>
#include <geoshift/engine/PositionTransformer.h>

namespace Geoshift
{
class ScaleFactorTransformer : public GridToGridTransformer
{
public:
    ScaleFactorTransformer();
    ScaleFactorTransformer(const ScaleFactorTransformer& other);
    ScaleFactorTransformer& operator=(const ScaleFactorTransformer& other);
    ~ScaleFactorTransformer() override;

    GridToGridTransformer* Clone() const override;
    // 0; 30 (with its text) for a point that is not finite or a scale factor
    // of 0, the point then passing unchanged.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;

    double m_dScaleFactor; // 1.0
    Coord m_origin;        // easting, northing; (0, 0)
};
} // namespace Geoshift
