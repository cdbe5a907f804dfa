// One geodetic position to grid coordinates through the job's coordinate
// system, for screens that convert a single position.

#include <core/data/Data.h>
#include <core/data/LocalCoordinates.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>

int Data::GeodeticToLocal(double latitudeDegrees, double longitudeDegrees, double height, int unitKind,
                          double& north, double& east, double& elevation)
{
    Job* job = GetJob();
    if (!job)
        return 0;
    // The geodetic form takes no tilt and no antenna height adjustment.
    unsigned mask = kAllTransformationSteps &
                    ~static_cast<unsigned>(Geoshift::ETS_TILT | Geoshift::ETS_HEIGHT_ADJUSTMENT);
    if (!job->GetGeodetic().IsGeoidLoaded())
        mask &= ~static_cast<unsigned>(Geoshift::ETS_GEOID);
    if (job->rigid_on == 2 && !job->GetHelmertParameters())
        mask &= ~static_cast<unsigned>(Geoshift::ETS_HELMERT_LOCALIZATION);
    double n = 0, e = 0, z = 0;
    // A position the coordinate system refuses gives no coordinates.
    if (!CalcLocalCoordinates(latitudeDegrees, longitudeDegrees, height, *job, mask, &n, &e, &z, nullptr))
        return 0;
    north = MetersToFeet(FeetToMeters(n, job->is_metric), unitKind);
    east = MetersToFeet(FeetToMeters(e, job->is_metric), unitKind);
    elevation = MetersToFeet(FeetToMeters(z, job->is_metric), unitKind);
    return 1;
}
