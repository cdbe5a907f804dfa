#include <geoshift/grids/VerticalGridSet.h>
#include <geoshift/grids/WGS84ToNAD83DatumTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNoGrid = 20;
constexpr ErrorID kErrNoMemory = 161;
} // namespace

ErrorID WGS84ToNAD83DatumTransformer::Init(bool enable, const char* folder)
{
    m_enabled = enable;
    if (!enable)
        return 0;
    if (!m_grids)
    {
        VerticalGridSet* grids = new (std::nothrow) VerticalGridSet;
        if (grids == nullptr)
            return kErrNoMemory;
        m_grids.reset(grids);
    }
    m_grids->SetFolder(folder);
    return 0;
}

ErrorID WGS84ToNAD83DatumTransformer::Shift(double sign, double latitude, double longitude, double height,
                                            double& outLatitude, double& outLongitude, double& outHeight,
                                            const char* where)
{
    const ErrorID finite = CheckFinite(latitude, longitude, height, where);
    if (finite != 0)
        return finite;
    outLatitude = latitude;
    outLongitude = longitude;
    outHeight = height;
    if (!m_enabled)
        return 0;
    if (!m_grids)
        return kErrNoGrid;
    double shift = 0.0;
    const ErrorID result = m_grids->GetShift(latitude, longitude, shift);
    if (result == 0)
        outHeight = height + sign * shift;
    return result;
}

ErrorID WGS84ToNAD83DatumTransformer::Transform(double latitude, double longitude, double height, bool&,
                                                double& outLatitude, double& outLongitude, double& outHeight,
                                                IntermediateValues*)
{
    return Shift(-1.0, latitude, longitude, height, outLatitude, outLongitude, outHeight,
                 "WGS84ToNAD83DatumTransformer::Transform");
}

ErrorID WGS84ToNAD83DatumTransformer::InverseTransform(double latitude, double longitude, double height,
                                                       bool&, double& outLatitude, double& outLongitude,
                                                       double& outHeight, IntermediateValues*)
{
    return Shift(1.0, latitude, longitude, height, outLatitude, outLongitude, outHeight,
                 "WGS84ToNAD83DatumTransformer::InverseTransform");
}

GeodeticToGeodeticTransformer* WGS84ToNAD83DatumTransformer::Clone() const
{
    return new (std::nothrow) WGS84ToNAD83DatumTransformer(*this);
}
} // namespace Geoshift
