#include <atomic>
#include <basekit/DebugLog.h>
#include <core/data/LocalCoordinates.h>
#include <core/instruments/BaseFromRoverList.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>

using Geoshift::LocalOutput;

namespace
{
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr ErrorID kOutsideGrid = 65;

// Texts of the grid-file warnings: the file cannot be used, the point lies
// outside it.
constexpr int kTextGridUnusable = 288;
constexpr int kTextOutsideGrid = 6369;

// One-shot flags: [outside grid?][first or second file].
std::atomic<bool> g_gridWarningShown[2][2];

void ReportGridFile(int slot, ErrorID error, const String& file)
{
    const int outside = error == kOutsideGrid ? 1 : 0;
    if (g_gridWarningShown[outside][slot].exchange(true))
        return;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "ReportTransformationWarning text %d grid file %ls",
                               outside ? kTextOutsideGrid : kTextGridUnusable, file.c_str());
}

bool WasShown(int slot, ErrorID error)
{
    return g_gridWarningShown[error == kOutsideGrid ? 1 : 0][slot].load();
}

int Convert(double latitude, double longitude, double height, Job& job, unsigned mask, double* northing,
            double* easting, double* elevation, Geoshift::IntermediateValues* values)
{
    LocalOutput out;
    const ErrorID error = job.GetGeodetic().TransformGeodeticToLocal(latitude, longitude, height, out, mask);
    if (values)
        *values = out.values;
    if (error != 0)
    {
        ReportTransformationWarning(error, out, job);
        g_debug->WriteDebugComment(NOT_SPECIFIED, "CalcLocalCoordinates transformation failed, error %d",
                                   static_cast<int>(error));
        return 0;
    }
    *northing = MetersToFeet(out.y, job.is_metric);
    *easting = MetersToFeet(out.x, job.is_metric);
    *elevation = MetersToFeet(out.z, job.is_metric);
    return 1;
}
} // namespace

int CalcLocalCoordinates(const GPSReading& reading, Job& job, unsigned mask, double* northing,
                         double* easting, double* elevation, Geoshift::IntermediateValues* values,
                         BaseFromRoverList* baseShift)
{
    // The job holds no pole-tilt correction setting yet, so tilt never
    // takes part and no tilt set earlier may linger.
    mask &= ~static_cast<unsigned>(Geoshift::ETS_TILT);
    job.GetGeodetic().DeleteTiltTransformer();

    double latitude = reading.m_latitude;
    double longitude = reading.m_longitude;
    double height = reading.m_phase_center_elevation;
    if (job.m_apply_base_translation && baseShift)
    {
        latitude -= baseShift->GetAverageShiftLatitude();
        longitude -= baseShift->GetAverageShiftLongitude();
        height -= baseShift->GetAverageShiftHeight();
    }
    return Convert(latitude, longitude, height, job, mask, northing, easting, elevation, values);
}

bool CalcLocalCoordinates(double latitude, double longitude, double height, Job& job, unsigned mask,
                          double* northing, double* easting, double* elevation,
                          Geoshift::IntermediateValues* values)
{
    if (mask & (Geoshift::ETS_TILT | Geoshift::ETS_HEIGHT_ADJUSTMENT))
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "CalcLocalCoordinates invalid step");
        return false;
    }
    return Convert(latitude * kDegreesToRadians, longitude * kDegreesToRadians, height, job, mask, northing,
                   easting, elevation, values) == 1;
}

void ReportTransformationWarning(ErrorID error, const LocalOutput& output, Job&)
{
    const InstrumentSelection& selection = InstrumentSelection::Current();
    const bool simulated = selection.mode == InstrumentSelection::MODE_GNSS_SIMULATION ||
                           (selection.IsRover() && selection.rover.make == MAKE_GNSS_SIMULATION);
    if (error == 0 || simulated)
        return;
    const Geoshift::IntermediateValues& v = output.values;
    switch (output.failed_step)
    {
    case Geoshift::ETS_GEOID:
        if (error == kOutsideGrid)
            g_debug->WriteDebugComment(
                NOT_SPECIFIED,
                "ReportTransformationWarning point %.6f %.6f outside geoid %.6f %.6f %.6f %.6f",
                v.geoid_lookup_lat, v.geoid_lookup_lon, v.geoid_south, v.geoid_north, v.geoid_west,
                v.geoid_east);
        break;
    case Geoshift::ETS_GEODETIC_GRID:
        ReportGridFile(0, error, v.geodetic_grid_name);
        break;
    case Geoshift::ETS_PROJECTION:
    {
        const bool firstTookPart = v.lat_grid_error || v.lon_grid_error;
        const bool secondTookPart = v.x_grid_error || v.y_grid_error;
        if (firstTookPart && !WasShown(0, error))
            ReportGridFile(0, error, v.geodetic_grid_name);
        else if (secondTookPart && !WasShown(1, error))
            ReportGridFile(1, error, v.xy_grid_name);
        break;
    }
    case Geoshift::ETS_XY_GRID:
        ReportGridFile(1, error, v.xy_grid_name);
        break;
    default:
        break;
    }
}
