#include <geoshift/localization/PointLocalizationTransformer.h>
#include <new>

namespace Geoshift
{
PointLocalizationTransformer::PointLocalizationTransformer(LocalizationMethod method)
    : LocalizationTransformer(ETS_POINT_LOCALIZATION), m_bAllowZAdjust(true)
{
    m_alignlist.m_method = method;
}

PointLocalizationTransformer::PointLocalizationTransformer(const PointLocalizationTransformer& other) =
    default;

PointLocalizationTransformer&
PointLocalizationTransformer::operator=(const PointLocalizationTransformer& other)
{
    if (this != &other)
    {
        LocalizationTransformer::operator=(other);
        m_bAllowZAdjust = other.m_bAllowZAdjust;
        m_alignlist = other.m_alignlist;
    }
    return *this;
}

PointLocalizationTransformer::~PointLocalizationTransformer() = default;

GridToGridTransformer* PointLocalizationTransformer::Clone() const
{
    return new (std::nothrow) PointLocalizationTransformer(*this);
}

ErrorID PointLocalizationTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                double& outY, double& outZ, IntermediateValues*)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "PointLocalizationTransformer::Transform"))
        return result;
    const Point q = m_alignlist.RawToLocal(Point(x, y, z));
    outX = q.x;
    outY = q.y;
    outZ = m_bAllowZAdjust ? q.z : z;
    return 0;
}

ErrorID PointLocalizationTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                       double& outY, double& outZ, IntermediateValues*)
{
    PassThrough(x, y, z, outX, outY, outZ);
    if (const ErrorID result = CheckFinite(x, y, z, "PointLocalizationTransformer::InverseTransform"))
        return result;
    const Point q = m_alignlist.LocalToRaw(Point(x, y, z));
    outX = q.x;
    outY = q.y;
    outZ = m_bAllowZAdjust ? q.z : z;
    return 0;
}
} // namespace Geoshift
