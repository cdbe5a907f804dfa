#pragma once

// The Hungarian EOV grid correction: easting, northing and height
// corrections from three binary grids (by kind: "HungarianEOV_dEast.grd",
// "HungarianEOV_dNorth.grd", "HungarianEOV_dHeight.grd"; the 2009 and 2014
// sets "HungarianEOV2009_dE.grd" ... "HungarianEOV2014_dH.grd"),
// interpolated bilinearly at the given point. A correction is applied only
// when plausible: not the marker 999.999, below 1 m for easting and
// northing, below 8 m for the height. Easting and northing are added and the
// height correction subtracted (the reverse on the way back).

#include <cstdint>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/CountryGridFiles.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
enum HungarianGridType : int32_t
{
    HGT_EOV = 1,
    HGT_EOV2009 = 2,
    HGT_EOV2014 = 3,
};

class HungarianEOVXYGridAdjustmentTransformer : public XYGridAdjustmentTransformer
{
public:
    HungarianEOVXYGridAdjustmentTransformer() = default;
    HungarianEOVXYGridAdjustmentTransformer(const HungarianEOVXYGridAdjustmentTransformer& other);
    HungarianEOVXYGridAdjustmentTransformer& operator=(const HungarianEOVXYGridAdjustmentTransformer& other);
    ~HungarianEOVXYGridAdjustmentTransformer() override;

    GridToGridTransformer* Clone() const override;
    // The first failing grid's result (65 outside), 20 without grids.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // The grids of the kind in folder (followed directly by the file names).
    // The first failing Open result (25 recorded with the path when no grid
    // can be made), else 0.
    ErrorID Init(HungarianGridType type, const char* folder);
    // Frees the grids; the paths stay.
    void Cleanup();

private:
    ErrorID Adjust(double sign, double x, double y, double z, double& outX, double& outY, double& outZ,
                   IntermediateValues* values, const char* where);
    ErrorID GetOffsets(double x, double y, double& dE, double& dN, double& dH);
    void CopyGrids(const HungarianEOVXYGridAdjustmentTransformer& other);

    HungarianGridType m_type = HGT_EOV;
    CountryGridFiles m_files{3};
};
} // namespace Geoshift
