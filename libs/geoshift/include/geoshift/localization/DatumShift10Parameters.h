#pragma once

// The parameters of a Molodensky-Badekas datum shift: the seven parameters of
// a similarity transformation plus the earth-centred rotation point about
// which rotation and scale act.

#include <geoshift/grids/DatumShift7Parameters.h>

namespace Geoshift
{
class DatumShift10Parameters : public DatumShift7Parameters
{
public:
    DatumShift10Parameters();
    // Translations in m, rotations in radians, rotation point in earth-centred
    // m; the scale difference (ppm) comes last, after the rotation point.
    DatumShift10Parameters(double tx, double ty, double tz, double rx, double ry, double rz, double X0,
                           double Y0, double Z0, double scale);
    // The seven parameters as DatumShift7Parameters takes them, and the
    // rotation point as it stands.
    explicit DatumShift10Parameters(const ProjectionParameters& parameters);
    DatumShift10Parameters(const DatumShift10Parameters&) = default;
    DatumShift10Parameters& operator=(const DatumShift10Parameters&) = default;

    // True when all ten values are exactly 0.
    bool HasAllZeroParams() const override;

    double X0; // rotation point, earth-centred m
    double Y0;
    double Z0;
};
} // namespace Geoshift
