#include <geoshift/localization/ScaleFactorTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;

// A factor of 0 would divide by zero one way and put every point on the
// origin the other way.
ErrorID CheckFactor(double factor, const char* where)
{
    if (factor != 0.0)
        return 0;
    String text(where);
    text += L": the scale factor is 0.";
    return ErrorString(kErrDescribed, text);
}
} // namespace

ScaleFactorTransformer::ScaleFactorTransformer()
    : GridToGridTransformer(ETS_SCALE_FACTOR), m_dScaleFactor(1.0), m_origin(0.0, 0.0)
{
}

ScaleFactorTransformer::ScaleFactorTransformer(const ScaleFactorTransformer& other) = default;
ScaleFactorTransformer& ScaleFactorTransformer::operator=(const ScaleFactorTransformer& other) = default;
ScaleFactorTransformer::~ScaleFactorTransformer() = default;

GridToGridTransformer* ScaleFactorTransformer::Clone() const
{
    return new (std::nothrow) ScaleFactorTransformer(*this);
}

ErrorID ScaleFactorTransformer::Transform(double x, double y, double z, bool, double& outX, double& outY,
                                          double& outZ, IntermediateValues*)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "ScaleFactorTransformer::Transform"))
        return result;
    if (const ErrorID result = CheckFactor(m_dScaleFactor, "ScaleFactorTransformer::Transform"))
        return result;
    if (m_dScaleFactor != 1.0)
    {
        outX = m_origin.x + (x - m_origin.x) / m_dScaleFactor;
        outY = m_origin.y + (y - m_origin.y) / m_dScaleFactor;
    }
    return 0;
}

ErrorID ScaleFactorTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                 double& outY, double& outZ, IntermediateValues*)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "ScaleFactorTransformer::InverseTransform"))
        return result;
    if (const ErrorID result = CheckFactor(m_dScaleFactor, "ScaleFactorTransformer::InverseTransform"))
        return result;
    if (m_dScaleFactor != 1.0)
    {
        outX = m_origin.x + (x - m_origin.x) * m_dScaleFactor;
        outY = m_origin.y + (y - m_origin.y) * m_dScaleFactor;
    }
    return 0;
}
} // namespace Geoshift
