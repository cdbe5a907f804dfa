#include <cmath>
#include <geoshift/localization/TiltAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
TiltAdjustmentTransformer::TiltAdjustmentTransformer()
    : GridToGridTransformer(ETS_TILT), m_dTilt1(0.0), m_dTilt2(0.0), m_dTiltAzimuth(0.0), m_dPoleLength(0.0),
      m_bSouthOriented(false), m_bWestOriented(false)
{
}

TiltAdjustmentTransformer::TiltAdjustmentTransformer(const TiltAdjustmentTransformer& other) = default;
TiltAdjustmentTransformer&
TiltAdjustmentTransformer::operator=(const TiltAdjustmentTransformer& other) = default;
TiltAdjustmentTransformer::~TiltAdjustmentTransformer() = default;

GridToGridTransformer* TiltAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) TiltAdjustmentTransformer(*this);
}

void TiltAdjustmentTransformer::CalculateTiltPositionAdjustment(double t1, double t2, double azimuth,
                                                                double length, double& dN, double& dE,
                                                                double& dH) const
{
    const double c = std::cos(t1) * std::cos(t2);
    // Rounding can carry the product a hair past 1 for tiny tilts.
    const double theta = std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
    const double h = length * std::sin(theta);
    dN = std::cos(azimuth) * h;
    if (m_bSouthOriented)
        dN = -dN;
    dE = std::sin(azimuth) * h;
    if (m_bWestOriented)
        dE = -dE;
    dH = length - length * c;
}

ErrorID TiltAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX, double& outY,
                                             double& outZ, IntermediateValues* values)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "TiltAdjustmentTransformer::Transform"))
        return result;
    double dN = 0.0, dE = 0.0, dH = 0.0;
    CalculateTiltPositionAdjustment(m_dTilt1, m_dTilt2, m_dTiltAzimuth, m_dPoleLength, dN, dE, dH);
    outX = x + dE;
    outY = y + dN;
    outZ = z + dH;
    if (values)
    {
        values->tilt_dx = dE;
        values->tilt_dy = dN;
        values->tilt_dz = dH;
    }
    return 0;
}

ErrorID TiltAdjustmentTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                    double& outY, double& outZ, IntermediateValues* values)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "TiltAdjustmentTransformer::InverseTransform"))
        return result;
    double dN = 0.0, dE = 0.0, dH = 0.0;
    CalculateTiltPositionAdjustment(m_dTilt1, m_dTilt2, m_dTiltAzimuth, m_dPoleLength, dN, dE, dH);
    outX = x - dE;
    outY = y - dN;
    outZ = z - dH;
    if (values)
    {
        values->tilt_dx = dE;
        values->tilt_dy = dN;
        values->tilt_dz = dH;
    }
    return 0;
}
} // namespace Geoshift
