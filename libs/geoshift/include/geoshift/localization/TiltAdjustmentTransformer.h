#pragma once

// Moves a GNSS antenna position on a tilted pole to the pole tip. The two
// tilt angles are inclinations about two perpendicular axes; their combined
// tilt theta satisfies cos(theta) = cos(t1) cos(t2). The tip lies
// L sin(theta) away in plan, toward the tilt azimuth, and L (1 - cos(theta))
// higher than the antenna would sit on a plumb pole of length L.

#include <geoshift/engine/PositionTransformer.h>

namespace Geoshift
{
class TiltAdjustmentTransformer : public GridToGridTransformer
{
public:
    TiltAdjustmentTransformer();
    TiltAdjustmentTransformer(const TiltAdjustmentTransformer& other);
    TiltAdjustmentTransformer& operator=(const TiltAdjustmentTransformer& other);
    ~TiltAdjustmentTransformer() override;

    GridToGridTransformer* Clone() const override;
    // Adds the offsets (easting dE, northing dN, elevation dH) and reports
    // them in values (tilt_dx, tilt_dy, tilt_dz) when given. 0; 30 (with its
    // text) for a point that is not finite, which then passes unchanged.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    // Subtracts them, and reports them alike.
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;

    double m_dTilt1;       // radians
    double m_dTilt2;       // radians
    double m_dTiltAzimuth; // radians from north toward east
    double m_dPoleLength;  // m
    bool m_bSouthOriented; // northings grow southward: dN changes sign
    bool m_bWestOriented;  // eastings grow westward: dE changes sign

private:
    void CalculateTiltPositionAdjustment(double t1, double t2, double azimuth, double length, double& dN,
                                         double& dE, double& dH) const;
};
} // namespace Geoshift
