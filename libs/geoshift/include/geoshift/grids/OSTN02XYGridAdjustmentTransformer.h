#pragma once

// The easting and northing corrections of Great Britain's National Grid:
// added to a Transverse Mercator easting and northing computed on ETRS89
// they give National Grid coordinates, and are removed the other way (taken
// at the given point, without iteration). The corrections are interpolated
// bilinearly on a 1 km grid from (0, 0) with 701 nodes a row; a node with a
// correction of exactly 0 lies outside the coverage.
//
// OSTN02 keeps the easting and northing corrections in "ostn02_x.bin" and
// "ostn02_y.bin" (single-precision values, node i at byte 4 i); OSTN15 in
// "OSTN15.bin" (25-byte records of easting and northing corrections and the
// geoid height as doubles, node i at byte 25 i), and also turns ellipsoidal
// heights into heights above the geoid.
//
// The four corners of the last cell read are kept process-wide per format
// (with the files they came from), so points in one cell read the files
// once; the lookups serve one thread at a time.

#include <geoshift/engine/PositionTransformer.h>
#include <string>

namespace Geoshift
{
class OSTN02XYGridAdjustmentTransformer : public XYGridAdjustmentTransformer
{
public:
    OSTN02XYGridAdjustmentTransformer() = default;
    OSTN02XYGridAdjustmentTransformer(const OSTN02XYGridAdjustmentTransformer&) = default;
    OSTN02XYGridAdjustmentTransformer& operator=(const OSTN02XYGridAdjustmentTransformer&) = default;
    ~OSTN02XYGridAdjustmentTransformer() override = default;

    GridToGridTransformer* Clone() const override;
    // Adds the corrections; the height passes. 5 when the point is outside
    // the coverage or the files cannot be read (only the height is written);
    // 30 for a position that is not finite.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    // Removes the corrections, with the same results.
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // The folder followed directly by the file names; nothing is opened.
    void Init(const char* folder);

private:
    ErrorID Apply(double sign, double x, double y, double z, double& outX, double& outY, double& outZ,
                  IntermediateValues* values, const char* where);

    std::string m_xPath;
    std::string m_yPath;
};
} // namespace Geoshift
