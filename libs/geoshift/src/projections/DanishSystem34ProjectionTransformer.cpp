#include "ProjectionChecks.h"

#include <geoshift/ProjectionParameters.h>
#include <geoshift/legacy/Sys34Conversions.h>
#include <geoshift/projections/DanishSystem34ProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
typedef int (*ForwardRoutine)(double, double, double, double*, double*, double*);
typedef int (*InverseRoutine)(double, double, double, double*, double*, double*);

const ForwardRoutine kForward[4] = {latlongWGS84ToXYSys34UTM32ED50, latlongWGS84ToXYSys34Jylland,
                                    latlongWGS84ToXYSys34Sjlland, latlongWGS84ToXYSys45Bornholm};
const InverseRoutine kInverse[4] = {XYSys34UTM32ED502latlongWGS84, XYSys34Jylland2latlongWGS84,
                                    XYSys34Sjlland2latlongWGS84, XYSys34Bornholm2latlongWGS84};

bool KnownArea(int area)
{
    return area >= 0 && area <= 3;
}

ErrorID ReportArea(int area, const char* where)
{
    String text(where);
    text += String::Format(L": there is no Danish grid area %d (0 to 3).", area);
    return ErrorString(kErrDescribed, text);
}

ErrorID ReportRefused(int status, const char* where)
{
    String text(where);
    switch (status)
    {
    case -1:
        text += L": the position lies outside the grid's zone.";
        break;
    case -2:
        text += L": the position fails the grid's back-transformation check.";
        break;
    case -3:
        text += L": the position lies outside the grid's zone box.";
        break;
    default:
        text += String::Format(L": the conversion refuses the position (status %d).", status);
        break;
    }
    return ErrorString(kErrDescribed, text);
}
} // namespace

DanishSystem34ProjectionTransformer::DanishSystem34ProjectionTransformer() : m_area(0) {}

DanishSystem34ProjectionTransformer::DanishSystem34ProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_area(parameters.m_denmark_area == 4 ? 0 : parameters.m_denmark_area)
{
}

ErrorID DanishSystem34ProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                     double height, bool, double& x,
                                                                     double& y, double& z, double* scale)
{
    const char* where = "DanishSystem34ProjectionTransformer::TransformGeodeticToGrid";
    if (scale != nullptr)
        *scale = 1.0;
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    if (!KnownArea(m_area))
        return ReportArea(m_area, where);
    double easting = 0.0, northing = 0.0, outHeight = 0.0;
    const int status = kForward[m_area](latitude, longitude, height, &easting, &northing, &outHeight);
    if (status != 0)
        return ReportRefused(status, where);
    if (!Finite(easting, northing) || !std::isfinite(outHeight))
        return ReportNoResult(where);
    x = easting;
    y = northing;
    z = outHeight;
    return 0;
}

ErrorID DanishSystem34ProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                     double& latitude, double& longitude,
                                                                     double& height)
{
    const char* where = "DanishSystem34ProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    if (!KnownArea(m_area))
        return ReportArea(m_area, where);
    double lat = 0.0, lon = 0.0, outHeight = 0.0;
    const int status = kInverse[m_area](x, y, z, &lat, &lon, &outHeight);
    if (status != 0)
        return ReportRefused(status, where);
    if (!Finite(lat, lon) || !std::isfinite(outHeight))
        return ReportNoResult(where);
    latitude = lat;
    longitude = lon;
    height = outHeight;
    return 0;
}

ProjectionTransformer* DanishSystem34ProjectionTransformer::Clone() const
{
    return new (std::nothrow) DanishSystem34ProjectionTransformer(*this);
}
} // namespace Geoshift
