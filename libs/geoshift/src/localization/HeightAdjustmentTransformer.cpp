#include <geoshift/localization/HeightAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
HeightAdjustmentTransformer::HeightAdjustmentTransformer()
    : GridToGridTransformer(ETS_HEIGHT_ADJUSTMENT), m_dHeightAdjustment(0.0)
{
}

HeightAdjustmentTransformer::HeightAdjustmentTransformer(const HeightAdjustmentTransformer& other) = default;
HeightAdjustmentTransformer&
HeightAdjustmentTransformer::operator=(const HeightAdjustmentTransformer& other) = default;
HeightAdjustmentTransformer::~HeightAdjustmentTransformer() = default;

GridToGridTransformer* HeightAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) HeightAdjustmentTransformer(*this);
}

ErrorID HeightAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX, double& outY,
                                               double& outZ, IntermediateValues*)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "HeightAdjustmentTransformer::Transform"))
        return result;
    outZ = z - m_dHeightAdjustment;
    return 0;
}

ErrorID HeightAdjustmentTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                      double& outY, double& outZ, IntermediateValues*)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "HeightAdjustmentTransformer::InverseTransform"))
        return result;
    outZ = z + m_dHeightAdjustment;
    return 0;
}
} // namespace Geoshift
