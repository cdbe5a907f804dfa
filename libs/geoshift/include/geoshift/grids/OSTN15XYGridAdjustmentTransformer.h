#pragma once

// The OSTN15 corrections of Great Britain's National Grid from "OSTN15.bin";
// see OSTN02XYGridAdjustmentTransformer.h for the grid and its lookup.

#include <geoshift/engine/PositionTransformer.h>
#include <string>

namespace Geoshift
{
class OSTN15XYGridAdjustmentTransformer : public XYGridAdjustmentTransformer
{
public:
    OSTN15XYGridAdjustmentTransformer() = default;
    OSTN15XYGridAdjustmentTransformer(const OSTN15XYGridAdjustmentTransformer&) = default;
    OSTN15XYGridAdjustmentTransformer& operator=(const OSTN15XYGridAdjustmentTransformer&) = default;
    ~OSTN15XYGridAdjustmentTransformer() override = default;

    GridToGridTransformer* Clone() const override;
    // Adds the corrections; height out = height - geoid height. 5, with
    // nothing written, when the point is outside the coverage or the file
    // cannot be read; 30 for a position that is not finite.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    // Removes the corrections; height out = height + geoid height.
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // The folder followed directly by "OSTN15.bin"; nothing is opened.
    void Init(const char* folder);

private:
    ErrorID Apply(double sign, double x, double y, double z, double& outX, double& outY, double& outZ,
                  IntermediateValues* values, const char* where);

    std::string m_path;
};
} // namespace Geoshift
