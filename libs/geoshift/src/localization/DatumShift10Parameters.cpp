#include <geoshift/ProjectionParameters.h>
#include <geoshift/localization/DatumShift10Parameters.h>

namespace Geoshift
{
DatumShift10Parameters::DatumShift10Parameters() : X0(0.0), Y0(0.0), Z0(0.0) {}

DatumShift10Parameters::DatumShift10Parameters(double tx_, double ty_, double tz_, double rx_, double ry_,
                                               double rz_, double X0_, double Y0_, double Z0_, double scale_)
    : DatumShift7Parameters(tx_, ty_, tz_, rx_, ry_, rz_, scale_), X0(X0_), Y0(Y0_), Z0(Z0_)
{
}

DatumShift10Parameters::DatumShift10Parameters(const ProjectionParameters& parameters)
    : DatumShift7Parameters(parameters), X0(parameters.m_dRotPtX), Y0(parameters.m_dRotPtY),
      Z0(parameters.m_dRotPtZ)
{
}

bool DatumShift10Parameters::HasAllZeroParams() const
{
    return DatumShift7Parameters::HasAllZeroParams() && X0 == 0.0 && Y0 == 0.0 && Z0 == 0.0;
}
} // namespace Geoshift
