#include <cmath>
#include <geoshift/projections/UTMProjectionTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;
} // namespace

UTMProjectionTransformer::UTMProjectionTransformer() : m_zone_number(17), m_north(true), m_automatic(true) {}

UTMProjectionTransformer::UTMProjectionTransformer(const ProjectionParameters& parameters)
    : TransverseMercatorProjectionTransformer(parameters), m_zone_number(17), m_north(true), m_automatic(true)
{
}

UTMProjectionTransformer::UTMProjectionTransformer(int zone, bool north)
    : m_zone_number(zone), m_north(north), m_automatic(false)
{
}

void UTMProjectionTransformer::Init()
{
    m_scale_factor = 0.9996;
    m_false_easting = 500000.0;
    m_lat_origin = 0.0;
    m_central_meridian = ((m_zone_number - 1) * 6 + 3 - 180) * kRadiansPerDegree;
    m_false_northing = m_north ? 0.0 : 10000000.0;
    TransverseMercatorProjectionTransformer::Init();
    m_set_up_zone = m_zone_number;
    m_set_up_north = m_north;
}

bool UTMProjectionTransformer::SetProjectionZone(int zone, bool north)
{
    m_zone_number = zone;
    m_north = north;
    Init();
    return true;
}

int UTMProjectionTransformer::GetUTMZone(double latitude, double longitude)
{
    const double lat = latitude * kDegreesPerRadian;
    const double lon = longitude * kDegreesPerRadian;
    // Also refuses values that are not numbers, and longitudes too far out to
    // count in whole degrees.
    if (!(lat >= -80.0 && lat <= 84.0) || !(std::fabs(lon) < 1e6))
        return 0;

    const double west = longitude > 0.0 ? 360.0 - lon : -lon;
    const int t = static_cast<int>(west);
    const int m = static_cast<int>(t * (1.0 / 6.0));
    int zone = t < 180 ? 30 - m : 90 - m;

    if (lat > 0.0)
    {
        // lat + 80 is positive here, so truncation is the floor.
        int band = static_cast<int>((lat + 80.0) * 0.125);
        if (band > 19)
            band = 19;
        if (band == 19)
        {
            if (lon >= 0.0 && lon < 9.0)
                zone = 31;
            else if (lon >= 9.0 && lon < 21.0)
                zone = 33;
            else if (lon >= 21.0 && lon < 33.0)
                zone = 35;
            else if (lon >= 33.0 && lon < 42.0)
                zone = 37;
        }
        else if (band == 17)
        {
            if (lon >= 0.0 && lon < 3.0)
                zone = 31;
            else if (lon >= 3.0 && lon < 12.0)
                zone = 32;
        }
    }
    return zone;
}

ErrorID UTMProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude, double height,
                                                          bool orthometric, double& x, double& y, double& z,
                                                          double* scale)
{
    if (m_automatic)
    {
        const int zone = GetUTMZone(latitude, longitude);
        m_north = latitude >= 0.0;
        m_zone_number = zone;
        if (zone == 0)
        {
            const char* where = "UTMProjectionTransformer::TransformGeodeticToGrid";
            if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
                return result;
            String text(where);
            text +=
                String::Format(L": latitude %.6f lies outside every UTM zone.", latitude * kDegreesPerRadian);
            return ErrorString(kErrDescribed, text);
        }
        // Init gives the same records for the same zone and hemisphere.
        if (zone != m_set_up_zone || m_north != m_set_up_north)
            Init();
    }
    return TransverseMercatorProjectionTransformer::TransformGeodeticToGrid(latitude, longitude, height,
                                                                            orthometric, x, y, z, scale);
}

ProjectionTransformer* UTMProjectionTransformer::Clone() const
{
    return new (std::nothrow) UTMProjectionTransformer(*this);
}
} // namespace Geoshift
