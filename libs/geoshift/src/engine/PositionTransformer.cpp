#include <cmath>
#include <geoshift/engine/PositionTransformer.h>

namespace Geoshift
{
namespace
{
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;
} // namespace

const char* GetTransformationStepName(TransformationStep step)
{
    switch (step)
    {
    case ETS_GEOID:
        return "ETS_GEOID";
    case ETS_HELMERT_LOCALIZATION:
        return "ETS_HELMERT_LOCALIZATION";
    case ETS_DATUM_SHIFT:
        return "ETS_DATUM_SHIFT";
    case ETS_GRID_PARAMETERS_GEODETIC:
        return "ETS_GRID_PARAMETERS_GEODETIC";
    case ETS_GEODETIC_GRID:
        return "ETS_GEODETIC_GRID";
    case ETS_PROJECTION:
        return "ETS_PROJECTION";
    case ETS_XY_GRID:
        return "ETS_XY_GRID";
    case ETS_GRID_PARAMETERS_GRID:
        return "ETS_GRID_PARAMETERS_GRID";
    case ETS_TILT:
        return "ETS_TILT";
    case ETS_POINT_LOCALIZATION:
        return "ETS_POINT_LOCALIZATION";
    case ETS_SCALE_FACTOR:
        return "ETS_SCALE_FACTOR";
    case ETS_HEIGHT_ADJUSTMENT:
        return "ETS_HEIGHT_ADJUSTMENT";
    case ETS_INVALID:
        return "ETS_INVALID";
    }
    return "Unknown";
}

ErrorID PositionTransformer::ReportNotFinite(const char* where)
{
    String text(where);
    text += L": the position holds a value that is not a finite number.";
    return ErrorString(kErrDescribed, text);
}

ErrorID GeodeticToGeodeticTransformer::PassThrough(double a, double b, double c, double& outA, double& outB,
                                                   double& outC)
{
    outA = a;
    outB = b;
    outC = c;
    return 0;
}

ErrorID GridToGridTransformer::PassThrough(double a, double b, double c, double& outA, double& outB,
                                           double& outC)
{
    outA = a;
    outB = b;
    outC = c;
    return 0;
}

String ProjectionTransformer::GetGridName() const
{
    return String();
}

void ProjectionTransformer::GetGridFilePaths(StringList&) const {}

bool ProjectionTransformer::SetProjectionZone(int, bool)
{
    return false;
}

void ProjectionTransformer::ClearGridErrors()
{
    m_x_grid_error = m_y_grid_error = m_lat_grid_error = m_lon_grid_error = false;
}
} // namespace Geoshift
