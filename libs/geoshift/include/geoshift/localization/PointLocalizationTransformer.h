#pragma once

// A localization given by point pairs or a localization file: a grid step
// that applies an Alignlist's solution to grid coordinates. The vertical
// plane changes elevations only while m_bAllowZAdjust is set.

#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/localization/Alignlist.h>

namespace Geoshift
{
class PointLocalizationTransformer : public LocalizationTransformer
{
public:
    explicit PointLocalizationTransformer(LocalizationMethod method = LOCALIZATION_METHOD_WITH_SCALE);
    PointLocalizationTransformer(const PointLocalizationTransformer& other);
    PointLocalizationTransformer& operator=(const PointLocalizationTransformer& other);
    ~PointLocalizationTransformer() override;

    GridToGridTransformer* Clone() const override;
    // Raw to local. 0; 30 (with its text) for a point that is not finite,
    // which then passes unchanged.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    // Local to raw.
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;

    bool m_bAllowZAdjust;
    Alignlist m_alignlist;
};
} // namespace Geoshift
