// The lean of a range pole reported by a receiver's tilt sensor: the offset
// of the pole foot, whether the lean is within the user's tolerances, and the
// texts that explain a refused lean. A lean is cos(lean) = cos(tilt X) ·
// cos(tilt Y); the foot lies sin(lean) · pole length away horizontally.

#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <geoshift/ProjectionParameters.h>
#include <platform/CheckedFormat.h>

namespace
{
String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

// The rod height of the current total-station shot, metres.
double TSRodHeight()
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    const TSControllerSettings& settings = ts->GetTSControllerSettings();
    return ts->IsBacksightShot() ? settings.bk_ir_rod_hgt : settings.ir_rod_hgt;
}

int UnitKind(const Job* job)
{
    return job ? job->is_metric : 1;
}
} // namespace

bool Data::TiltValuesValid(double tiltX, double tiltY)
{
    return std::fabs(tiltX) <= M_PI && std::fabs(tiltY) <= M_PI;
}

bool Data::TiltStatusUsable(int32_t status)
{
    return status == 0 || status == 1 || status == 2 || status == 6;
}

void Data::TiltOffsets(const Job* job, double tiltX, double tiltY, double tiltAzimuth, double poleLength,
                       double& north, double& east, double& elevation)
{
    north = east = elevation = 0.0;
    if (!TiltValuesValid(tiltX, tiltY))
        return;
    const double c = std::cos(tiltX) * std::cos(tiltY);
    const double horizontal = std::sin(std::acos(c)) * poleLength;
    north = std::cos(tiltAzimuth) * horizontal;
    east = std::sin(tiltAzimuth) * horizontal;
    const ProjectionParameters* projection = job ? job->GetProjectionParameters() : nullptr;
    if (projection && projection->m_south_oriented)
        north = -north;
    if (projection && projection->m_west_oriented)
        east = -east;
    elevation = poleLength - c * poleLength;
}

int Data::TiltExceedsDistanceTolerance(double& offset, bool gnss) const
{
    const double tiltX = TiltX(), tiltY = TiltY();
    if (!TiltValuesValid(tiltX, tiltY) || !TiltStatusUsable(static_cast<int32_t>(TiltStatus())))
        return 0;
    // Metres, like the tolerance.
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    const double pole = gnss ? gps->GetGPSControllerSettings().m_antenna.APCToGround() : TSRodHeight();
    offset = std::sin(std::acos(std::cos(tiltX) * std::cos(tiltY))) * pole;
    return offset > gps->GetGPSControllerSettings().tol_tilt ? 1 : 0;
}

bool Data::IsTiltBeyondTolerance(bool gnss) const
{
    double offset = 0.0;
    return TiltExceedsDistanceTolerance(offset, gnss) == 1;
}

void Data::AdjustCoordinateForPeripheralsAndSensors(double& x, double& y, double& z) const
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::AdjustCoordinateForPeripheralsAndSensors");
    const Job* job = GetJob();
    const int32_t status = static_cast<int32_t>(TiltStatus());
    if (job && job->IsTiltCorrectionActive() && (status == 0 || status == 2))
    {
        double north = 0, east = 0, elevation = 0;
        TiltOffsets(job, TiltX(), TiltY(), TiltAzimuth(), MetersToFeet(TSRodHeight(), UnitKind(job)), north,
                    east, elevation);
        x += east;
        y += north;
        z += elevation;
        g_debug->WriteDebugComment(
            NOT_SPECIFIED,
            "Data::AdjustCoordinateForPeripheralsAndSensors n_offset: %lf, e_offset: %lf, "
            "elv_offset: %lf",
            north, east, elevation);
        g_debug->WriteDebugComment(
            NOT_SPECIFIED,
            "Data::AdjustCoordinateForPeripheralsAndSensors new: ts_x: %lf, ts_y: %lf, ts_z: %lf", x, y, z);
    }
}

bool Data::GetInclineToleranceErrorStatus(String& text, bool gnssPole) const
{
    const double tiltX = TiltX(), tiltY = TiltY();
    g_debug->WriteDebugComment(NOT_SPECIFIED, "GetInclineToleranceErrorStatus xtilt %.6lf ytilt %.6lf", tiltX,
                               tiltY);
    if (!TiltValuesValid(tiltX, tiltY))
        return false;
    const double lean = std::acos(std::cos(tiltX) * std::cos(tiltY));
    const int32_t status = static_cast<int32_t>(TiltStatus());
    const GPSControllerSettings& settings =
        DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings();
    if (status != 0)
    {
        // The offset in metres, like the tolerance.
        const double pole = gnssPole ? FeetToMeters(m_gps_rod_height, UnitKind(GetJob())) : TSRodHeight();
        const double offset = std::sin(lean) * pole;
        if (offset >= settings.tol_tilt || !TiltStatusUsable(status))
        {
            String detail;
            GetTiltStatusDetail(status, detail);
            text = Resource(GetTiltStatusText(status));
            text += L" [";
            text += detail;
            text += L" ]";
            return true;
        }
        return false;
    }
    if (lean > settings.tol_incline)
    {
        text = Resource(12820);
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Error INCLINE %.6lf", lean);
        return true;
    }
    return false;
}

int Data::GetTiltToleranceText(String& text, bool gnss) const
{
    double offset = 0.0;
    if (TiltExceedsDistanceTolerance(offset, gnss) != 1)
        return 0;
    const GPSControllerSettings& settings =
        DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings();
    FormatToleranceText(text, offset, Resource(8078), settings.tol_tilt, UnitKind(GetJob()));
    return 1;
}

bool Data::CheckTiltTolerance(String& text) const
{
    return GetTiltToleranceText(text, true) == 1;
}

unsigned Data::GetTiltStatusText(int32_t status)
{
    switch (status)
    {
    case 1:
        return 12821;
    case 2:
        return 12822;
    case 6:
        return 15337;
    case 7:
        return 15339;
    case 8:
        return 15341;
    case 9:
        return 15342;
    case 15:
        return 12820;
    case 17:
        return 15382;
    case 18:
        return 15378;
    default:
        return 12823;
    }
}

void Data::GetTiltStatusDetail(int32_t status, String& text)
{
    unsigned id = 2541;
    switch (status)
    {
    case 0:
        id = 5221;
        break;
    case 1:
        id = 12835;
        break;
    case 2:
        id = 12836;
        break;
    case 3:
        id = 10992;
        break;
    case 5:
        id = 3240;
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        id = 15338;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        id = 3241 + static_cast<unsigned>(status - 10);
        break;
    case 17:
        id = 15381;
        break;
    case 18:
        id = 15383;
        break;
    default:
        break;
    }
    text = Resource(id);
}

bool Data::AreTiltAnglesPresent() const
{
    return TiltValuesValid(TiltX(), TiltY());
}

bool Data::IsTiltStatusChecked() const
{
    return TiltStatusUsable(static_cast<int32_t>(TiltStatus()));
}

String Data::FormatTiltStatus() const
{
    return Resource(GetTiltStatusText(static_cast<int32_t>(TiltStatus())));
}
