#include <basekit/DebugLog.h>
#include <cmath>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <cstdio>

namespace
{
constexpr double kDegToRad = 0.017453292519943295;
} // namespace

double GetGeoidSeparationForJob(Job* job, double latitude, double longitude, int)
{
    if (job == nullptr)
        return 0.0;
    double separation = 0.0;
    if (job->GetGeodetic().GetGeoidSeparation(latitude * kDegToRad, longitude * kDegToRad, separation) != 0)
        return 0.0;
    return separation;
}

double Job::GetCombinedScaleAtPoint(double east, double north, double elevation)
{
    // Ellipsoid heights need the geoid whenever the heights come from GNSS or are reduced to grid.
    double height = elevation;
    if (InstrumentSelection::Current().IsGNSSMode() || apply_gnd2grd != 0 || apply_ts_auto_scale != 0)
    {
        double latitude = 0, longitude = 0, h = 0;
        local_to_lat(east, north, elevation, &latitude, &longitude, &h, 0);
        const double separation = GetGeoidSeparationForJob(this, latitude, longitude, 0);
        height = elevation + MetersToFeet(separation, is_metric);
    }
    const double grid = ComputeGridScaleFactor(east, north, elevation, 1);
    const double combined = GetHeightFactor(height) * grid;
    if (combined > 2.0 || combined < 0.5)
    {
        char text[200];
        std::snprintf(text, sizeof text, "x: %.2f y: %.2f z: %.2f combined scale: %f out of range!!", east,
                      north, elevation, combined);
        LogAndOutputDebugString(text);
        return 1.0;
    }
    return combined;
}

double Job::GetMeanCombinedScale(double east1, double north1, double elevation1, double east2, double north2,
                                 double elevation2)
{
    return (GetCombinedScaleAtPoint(east1, north1, elevation1) +
            GetCombinedScaleAtPoint(east2, north2, elevation2)) *
           0.5;
}

double Job::GetLineCombinedScale(double east, double north, double elevation, double angleDegrees,
                                 double distance, double heightDifference)
{
    const double alpha = angleDegrees * kDegToRad;
    return GetMeanCombinedScale(east, north, elevation, east + distance * std::cos(alpha),
                                north + distance * std::sin(alpha), elevation + heightDifference);
}

double Job::GetTSAutoScaleFactor(double east, double north, double elevation, double angleDegrees,
                                 double slopeDistance, double zenithDegrees)
{
    if (apply_ts_auto_scale == 0)
        return 1.0;
    const double zenith = zenithDegrees * kDegToRad;
    return GetLineCombinedScale(east, north, elevation, angleDegrees, slopeDistance * std::sin(zenith),
                                slopeDistance * std::cos(zenith));
}
