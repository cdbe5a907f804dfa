#pragma once

// Shifts every elevation by a constant: Transform subtracts the adjustment,
// InverseTransform adds it back. Easting and northing pass unchanged.

#include <geoshift/engine/PositionTransformer.h>

namespace Geoshift
{
class HeightAdjustmentTransformer : public GridToGridTransformer
{
public:
    HeightAdjustmentTransformer();
    HeightAdjustmentTransformer(const HeightAdjustmentTransformer& other);
    HeightAdjustmentTransformer& operator=(const HeightAdjustmentTransformer& other);
    ~HeightAdjustmentTransformer() override;

    GridToGridTransformer* Clone() const override;
    // 0; 30 (with its text) for a point that is not finite, which then passes
    // unchanged.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;

    double m_dHeightAdjustment; // m
};
} // namespace Geoshift
