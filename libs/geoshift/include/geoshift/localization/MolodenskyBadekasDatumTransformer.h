#pragma once

// The datum step of a Molodensky-Badekas shift (EPSG method 1034, coordinate
// frame rotations): a similarity transformation of earth-centred coordinates
// whose rotation and scale act about a rotation point near the area of use:
//   X' = X0 + tx + k (dX + rz dY - ry dZ)
//   Y' = Y0 + ty + k (-rz dX + dY + rx dZ)
//   Z' = Z0 + tz + k (ry dX - rx dY + dZ),   with dX = X - X0, ...
//
// The parameters describe the shift from the local datum to WGS84 and
// InverseTransform applies them as they stand. Transform (WGS84 to the local
// datum) applies the same formula with negated translations and rotations and
// the reciprocal scale about the same point, which undoes the shift to first
// order in the parameters: with translations of some hundred metres and
// rotations of a few arc-seconds the two directions differ by up to about a
// centimetre from an exact inverse.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/localization/DatumShift10Parameters.h>

class ProjectionParameters;

namespace Geoshift
{
class MolodenskyBadekasDatumTransformer : public DatumTransformer
{
public:
    // WGS84 with a zero parameter set: the step changes nothing.
    MolodenskyBadekasDatumTransformer();
    explicit MolodenskyBadekasDatumTransformer(const ProjectionParameters& parameters);
    MolodenskyBadekasDatumTransformer(const Datum& datum, const DatumShift10Parameters& parameters);

    // WGS84 to the local datum. The height stays as given when it is an
    // elevation (the flag, or grid parameters in use) and the geoid model is
    // relative to WGS84. Returns 0; 30 for a position that is not finite or a
    // local ellipsoid without flattening.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // The local datum to WGS84. The height stays as given when it is an
    // elevation (the flag, or grid parameters in use).
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

protected:
    Datum m_datum;
    DatumShift10Parameters m_params;
};
} // namespace Geoshift
