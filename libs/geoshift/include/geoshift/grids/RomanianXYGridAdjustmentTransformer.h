#pragma once

// The Romanian Stereo70 / Stereo30 grid correction: a plane similarity
// transformation (two translations, a scale difference in ppm and a rotation
// in arc-seconds), then easting and northing corrections from
// "Romanian_Stereo70_dEast.grd" and "Romanian_Stereo70_dNorth.grd" (or the
// Stereo30 pair), binary or text grids, interpolated bicubically at the
// transformed point and added (removed on the way back, with the inverse
// similarity). A forward result outside the kind's accepted area raises both
// error flags of the object without changing the result.

#include <cstdint>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/CountryGridFiles.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
enum RomanianGridType : int32_t
{
    RGT_STEREO30 = 0,
    RGT_STEREO70 = 1,
};

class RomanianXYGridAdjustmentTransformer : public XYGridAdjustmentTransformer
{
public:
    RomanianXYGridAdjustmentTransformer() = default;
    RomanianXYGridAdjustmentTransformer(const RomanianXYGridAdjustmentTransformer& other);
    RomanianXYGridAdjustmentTransformer& operator=(const RomanianXYGridAdjustmentTransformer& other);
    ~RomanianXYGridAdjustmentTransformer() override;

    GridToGridTransformer* Clone() const override;
    // The first failing grid's result (65 outside), 20 without grids.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // The kind's parameters and grids in folder (followed directly by the
    // file names). The first failing Open result (25 recorded with the path
    // when no grid can be made), else 0.
    ErrorID Init(RomanianGridType type, const char* folder);
    // Frees the grids; the paths stay.
    void Cleanup();

private:
    ErrorID Adjust(bool forward, double x, double y, double z, double& outX, double& outY, double& outZ,
                   IntermediateValues* values, const char* where);
    ErrorID GetShiftedXandY(bool forward, double x, double y, double& outX, double& outY);
    void CopyGrids(const RomanianXYGridAdjustmentTransformer& other);

    RomanianGridType m_type = RGT_STEREO30;
    // Forward similarity: translations, scale difference (ppm), rotation (").
    double m_t1 = 0.0;
    double m_t2 = 0.0;
    double m_scale = 0.0;
    double m_rotation = 0.0;
    // Accepted area of the forward result.
    double m_min1 = 0.0;
    double m_max1 = 0.0;
    double m_min2 = 0.0;
    double m_max2 = 0.0;
    // Inverse similarity.
    double m_inverseT1 = 0.0;
    double m_inverseT2 = 0.0;
    double m_inverseScale = 0.0;
    double m_inverseRotation = 0.0;
    CountryGridFiles m_files{2};
};
} // namespace Geoshift
