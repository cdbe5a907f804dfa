#pragma once

// The Hessen (Germany) grid correction: easting and northing corrections from
// "German_Hessen_dx.grd" and "German_Hessen_dy.grd" (binary or text grids),
// interpolated biquadratically at the point and added (removed on the way
// back, taken at the given point).
//
// A point outside a grid keeps that coordinate uncorrected, raises its error
// flag and is reported with the grid's result (65); without grids both flags
// and 20.

#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/CountryGridFiles.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
class HessenXYGridAdjustmentTransformer : public XYGridAdjustmentTransformer
{
public:
    HessenXYGridAdjustmentTransformer() = default;
    HessenXYGridAdjustmentTransformer(const HessenXYGridAdjustmentTransformer& other);
    HessenXYGridAdjustmentTransformer& operator=(const HessenXYGridAdjustmentTransformer& other);
    ~HessenXYGridAdjustmentTransformer() override;

    GridToGridTransformer* Clone() const override;
    // Easting (x) and northing (y) corrected; the height passes.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // The grids in folder (followed directly by the file names). The first
    // failing Open result (25 recorded with the path when no grid can be
    // made), else 0.
    ErrorID Init(const char* folder);
    // Frees the grids; the paths stay.
    void Cleanup();

private:
    ErrorID Adjust(double sign, double x, double y, double z, double& outX, double& outY, double& outZ,
                   IntermediateValues* values, const char* where);
    ErrorID GetOffsets(double x, double y, double& dE, double& dN);
    void CopyGrids(const HessenXYGridAdjustmentTransformer& other);

    CountryGridFiles m_files{2};
};
} // namespace Geoshift
