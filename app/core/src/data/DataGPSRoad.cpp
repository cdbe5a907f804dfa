#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/data/LocalCoordinates.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/util/Conversions.h>
#include <devcore/drivers/IPositionDriver.h>
#include <memory>

namespace
{
// How long a reading may take before the receiver counts as silent.
constexpr unsigned long kReadingTimeoutMs = 4000;

// Driver results the reading road tells apart.
constexpr ErrorID kErrTooOld = 4;
constexpr ErrorID kErrNotPosition = 5;
constexpr ErrorID kErrNoMessage = 30;
constexpr ErrorID kErrNoReading = 41;
constexpr ErrorID kErrLinkLost = 43;
} // namespace

int DriverGetGPSMessage(GPSDriverController* controller, int mode, GPSPositionMessage*& message, String& text)
{
    (void)mode; // every mode asks for the newest position
    message = nullptr;
    if (!controller || !controller->HasDriver())
        return -5;
    SensorMessage* received = nullptr;
    ErrorID error =
        controller->GetDriver()->GetMessageW(MSG_TYPE_POSITION, received, kReadingTimeoutMs, nullptr);
    std::unique_ptr<SensorMessage> owned(received);
    if (owned && !IsGPSPositionMessage(owned.get()))
    {
        owned.reset();
        error = kErrNotPosition;
    }
    else if (owned && error != 0)
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "DriverGetGPSMessage got position message but e == %d!!",
                                   static_cast<int>(error));
        error = 0;
    }
    else if (!owned && error == 0)
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "DriverGetGPSMessage got ERR_OK but msg is NULL!!");
        error = kErrNoMessage;
    }
    if (owned)
    {
        message = static_cast<GPSPositionMessage*>(owned.release());
        text = message->GetStatus();
    }

    switch (error)
    {
    case 0:
    {
        double latitude = 0.0, longitude = 0.0, elevation = 0.0;
        const bool hasPosition = message->GetQuality() != POSITION_QUALITY_NONE &&
                                 message->GetLatLonElv(latitude, longitude, elevation) == 0;
        if (!hasPosition || (latitude == 0.0 && longitude == 0.0))
        {
            g_debug->WriteDebugComment(NOT_SPECIFIED, "DriverGetGPSMessage got msg but no position");
            return -7;
        }
        if (std::fabs(latitude) > M_PI / 2 || std::fabs(longitude) > M_PI)
        {
            g_debug->WriteDebugComment(NOT_SPECIFIED, "DriverGetGPSMessage got msg but lat/lon out of range");
            return -8;
        }
        return 1;
    }
    case kErrTooOld:
    case kErrNoReading:
        return -5;
    case kErrLinkLost:
    case kErrNoMessage:
        return -8;
    default:
        return -6;
    }
}

int Data::TakeGPSReading(int kind, int mode)
{
    m_gps_busy = 1;
    const int result = ReadGPS(kind, mode);
    GPSDriverController* controller = DeviceManager::Instance().GetGPSController();
    controller->SetLastResult(result);
    m_gps_busy = 0;
    return controller->GetLastResult();
}

int Data::ReadGPS(int kind, int mode)
{
    GPSDriverController* controller = DeviceManager::Instance().GetGPSController();
    if (!controller->HasDriver() || controller->GuaranteePortOpened(nullptr) != 0)
        return -1;
    // The receiver removes its antenna height itself: it must have the one
    // the user set before the reading is taken. A failed send does not stop
    // the reading.
    SendGPSAntennaIfChanged(controller->GetGPSControllerSettings().m_antenna, m_last_antenna_height_sent,
                            nullptr);

    GPSPositionMessage* message = nullptr;
    String text;
    const int got = DriverGetGPSMessage(controller, mode, message, text);
    if (message)
    {
        SetRawGPSMessage(*message);
        delete message;
    }
    if (got != 1)
        return got;
    if (m_zone_check && CheckPositionInZone(GetLatitudeDegrees(), GetLongitudeDegrees()) != 1)
        return 0;
    return lat_to_local(kind, true);
}

int Data::lat_to_local(int kind, bool withGeoid)
{
    Job* job = GetJob();
    if (!job)
        return 0;

    double removed = 0.0;
    if (kind == 0 || kind == 1 || kind == 12)
        removed = m_gps_rod_height;
    else if (kind == 10)
        removed = m_antenna_height;
    const double removedMetres = FeetToMeters(removed, job->is_metric);

    unsigned mask = kAllTransformationSteps;
    if (kind == 12)
        mask &= ~static_cast<unsigned>(Geoshift::ETS_HELMERT_LOCALIZATION);
    if (kind == 13)
        mask &= ~static_cast<unsigned>(Geoshift::ETS_HEIGHT_ADJUSTMENT | Geoshift::ETS_TILT |
                                       Geoshift::ETS_POINT_LOCALIZATION | Geoshift::ETS_SCALE_FACTOR |
                                       Geoshift::ETS_HELMERT_LOCALIZATION);
    if (kind == 22 || !withGeoid)
        mask &= ~static_cast<unsigned>(Geoshift::ETS_GEOID);

    Geoshift::KorvaneGeodetic& geodetic = job->GetGeodetic();
    geodetic.SetHeightAdjustment(removedMetres);
    geodetic.DeleteTiltTransformer();
    if (kind == 22)
        geodetic.SetPointLocalizationAllowZAdjust(false);

    double northing = 0.0, easting = 0.0, elevation = 0.0;
    Geoshift::IntermediateValues values;
    const int converted = CalcLocalCoordinates(PositionBlock(), *job, mask, &northing, &easting, &elevation,
                                               &values, m_base_list);
    if (kind == 22)
        geodetic.SetPointLocalizationAllowZAdjust(true);
    if (converted != 1)
        return 0;
    m_geoid_separation = values.geoid_separation;
    SetForGPSPointStorage_xyz(northing, easting, elevation);
    return 1;
}

int NormalizeStoreResult(int result)
{
    if (result == 1 || result == -55)
        return result;
    return -11;
}

int Data::StoreGPSPoint(const char* id, const char* description)
{
    Job* job = GetJob();
    if (!job || !id || !*id || !IsGPSPointSet())
        return NormalizeStoreResult(0);
    const char* text = description ? description : "";

    // The raw record goes first: a point whose observation could not be
    // written would leave the raw file unable to rebuild the job.
    if (job->WriteGPSRecord(id, m_storage_latitude * 57.29577951308232,
                            m_storage_longitude * 57.29577951308232, m_storage_antenna_height, text,
                            false) != 0)
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::StoreGPSPoint raw record of %s not written", id);
        return NormalizeStoreResult(0);
    }
    job->GetCrdFile().SetNextName(id);
    int32_t kept = 0;
    const int32_t written =
        job->StorePointValues(m_gps_storage.y, m_gps_storage.x, m_gps_storage.z, text, 0, 0, &kept, 0);
    const int result = NormalizeStoreResult(written);
    if (result == 1)
        job->AdvanceNextPointName(false);
    else
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::StoreGPSPoint point %s not stored (%d)", id,
                                   static_cast<int>(written));
    return result;
}
