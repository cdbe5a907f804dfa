// A total-station shot: one or more readings of the connected total station
// averaged into the observation the store command needs, with the spread of
// the set checked against the job's tolerances and the sighted point
// computed from the station setup. The shot runs on the user-interface
// thread; the driver thread is paused while it reads.

#include <algorithm>
#include <basekit/DebugLog.h>
#include <chrono>
#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>
#include <core/util/Conversions.h>
#include <devcore/PositionMessage.h>
#include <devcore/TSOptionTexts.h>
#include <memory>
#include <platform/CheckedFormat.h>
#include <platform/MessageBox.h>
#include <platform/WindowMessages.h>
#include <thread>

int32_t SpecialStoreMode = 0;

namespace
{
constexpr double kUnsetAngle = 98765432.1;
constexpr double kNoDistance = -999999.0;
constexpr unsigned long kMeasurementTimeoutMs = 60000;
constexpr int kMaxReadingsInSet = 9;
constexpr auto kPauseBetweenReadings = std::chrono::milliseconds(500);

// Results of a shot.
constexpr ErrorID kShotCancelled = 234;
constexpr ErrorID kShotRefused = 227;
constexpr ErrorID kShotNoLink = 506;
constexpr ErrorID kShotNoDriver = 270;
constexpr ErrorID kShotBusy = 225;
constexpr ErrorID kOutOfLevel = 386;

String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

// Asks a Yes/No question; without a message box nothing can be confirmed.
bool AskYes(const String& text)
{
    return ShellMessageBox(ShellMainWindow(), text, nullptr, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// A spread question: the spread and the tolerance as angles.
String SpreadText(unsigned id, double spreadDegrees, double toleranceDegrees)
{
    char spread[64], tolerance[64];
    FormatAngleAsDMSText(spreadDegrees, spread);
    FormatAngleAsDMSText(toleranceDegrees, tolerance);
    return String(FormatArguments(Resource(id).c_str(), {spread, tolerance}).c_str());
}

double ReducedDegrees(double degrees)
{
    ReduceAngleInPlace(degrees);
    return degrees;
}

double PackedFromDegrees(double degrees)
{
    ToPackedDMSInPlace(degrees);
    return degrees;
}
} // namespace

ErrorID DriverGetZyvantReading(TSDriverController* controller, MessageType type, bool fromStream, int unit,
                               double& horizontalAngle, double& zenithAngle, double& slopeDistance,
                               int32_t& trackingStatus, int readParameter, StatusReport* report)
{
    (void)readParameter; // every driver here answers one kind of measurement
    horizontalAngle = zenithAngle = kUnsetAngle;
    slopeDistance = 0.0;
    if (!controller || !controller->HasDriver())
    {
        trackingStatus = 0;
        return ErrorString(20);
    }
    SensorMessage* received = nullptr;
    ErrorID error = fromStream
                        ? controller->GetCommunicator().GetNextMessage(type, received)
                        : controller->GetDriver()->GetMessageW(type, received, kMeasurementTimeoutMs, report);
    std::unique_ptr<SensorMessage, void (*)(SensorMessage*)> message(received,
                                                                     [](SensorMessage* m)
                                                                     {
                                                                         if (m)
                                                                             m->Release();
                                                                     });
    if (error != 0)
    {
        message.reset();
        if (error == 229 || error == 230 || error == 234 || error == 386 || error == 493)
            trackingStatus = 0;
        else
        {
            g_debug->WriteDebugComment(NOT_SPECIFIED,
                                       "TRKSTAT_CONNLOST set in DriverGetZyvantReading %d is_streaming=%d",
                                       static_cast<int>(error), fromStream ? 1 : 0);
            trackingStatus = TRKSTAT_CONNLOST;
        }
        return error;
    }
    trackingStatus = 0;
    if (!message)
        return ErrorString(20);
    if (message->GetMessageType() != type)
        return ErrorString(33);
    const auto* position = dynamic_cast<const TPSPositionMessage*>(message.get());
    if (!position)
        return ErrorString(33);
    double horizontal = 0, zenith = 0, distance = 0;
    position->GetHaVaSd(horizontal, zenith, distance);
    horizontalAngle = RadiansToPackedDMS(horizontal);
    zenithAngle = RadiansToPackedDMS(zenith);
    slopeDistance = (type == MSG_TYPE_ANGLES || static_cast<int>(type) == 19 || distance == kNoDistance)
                        ? 0.0
                        : MetersToFeet(distance, unit);
    return 0;
}

ErrorID ReadTSAnglesOnce(TSDriverController* controller, int unit, double& h, double& z, double& s,
                         int32_t& t, int readParameter, StatusReport* report)
{
    return DriverGetZyvantReading(controller, MSG_TYPE_ANGLES, false, unit, h, z, s, t, readParameter,
                                  report);
}

ErrorID ReadTSFromStream(TSDriverController* controller, MessageType type, int unit, double& h, double& z,
                         double& s, int32_t& t, int readParameter)
{
    return DriverGetZyvantReading(controller, type, true, unit, h, z, s, t, readParameter, nullptr);
}

ErrorID ReadTSMeasurementOnce(TSDriverController* controller, int unit, double& h, double& z, double& s,
                              int32_t& t, int readParameter, StatusReport* report)
{
    return DriverGetZyvantReading(controller, MSG_TYPE_POSITION, false, unit, h, z, s, t, readParameter,
                                  report);
}

ErrorID ReadTSMeasurementFromStream(TSDriverController* controller, int unit, double& h, double& z, double& s,
                                    int32_t& t, int readParameter)
{
    return DriverGetZyvantReading(controller, MSG_TYPE_POSITION, true, unit, h, z, s, t, readParameter,
                                  nullptr);
}

unsigned GetTSShotErrorString(const Data& hub, ErrorID error)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "GetTSShotErrorString %d", static_cast<int>(error));
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    if (ts->IsRoboticType() && hub.TSBlock().trackingStatus == TS_TRACKING_OUT_OF_LEVEL)
        error = kOutOfLevel;
    switch (error)
    {
    case kOutOfLevel:
        return 440;
    case 397:
        return 12696;
    case 229:
        return 4001;
    default:
        return 275;
    }
}

ErrorID Data::GuaranteeControllerCommunication(PositionDriverController* controller, StatusReport* report)
{
    if (!controller || !controller->HasDriver())
        return ErrorString(494);
    if (ErrorID error = controller->GuaranteePortOpened(report))
        return error;
    return controller->GetCommunicator().GuaranteeCommunicationsActive();
}

ErrorID Data::TakeTSReading(int mode, int count, int kind, int faceTwo)
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    if (m_reading_busy)
    {
        ts->SetLastResult(-7);
        return kShotBusy;
    }
    m_reading_busy = 1;
    const Job* job = GetJob();
    const TSControllerSettings& settings = ts->GetTSControllerSettings();
    const double rodHeight =
        job ? MetersToFeet(ts->IsBacksightShot() ? settings.bk_ir_rod_hgt : settings.ir_rod_hgt,
                           job->is_metric)
            : 0.0;
    const ErrorID result = ReadTSShotSet(rodHeight, mode, count, kind, faceTwo);
    ts->SetLastResult(result == 0 ? 1 : result == kShotCancelled ? -2 : 0);
    m_reading_busy = 0;
    return result;
}

ErrorID Data::ReadTSShotSet(double rodHeight, int mode, int count, int kind, int faceTwo)
{
    (void)rodHeight; // the coordinates take the controller's own rod height
    (void)mode;      // no progress window or shot check in this build
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    Job* job = GetJob();
    const int unit = job ? job->is_metric : 1;
    if (ts->HasDriver())
        ts->GetCommunicator().StopPositionStream();
    CommunicationsPauseGuard pause(ts->HasDriver() ? &ts->GetCommunicator() : nullptr, ts->HasDriver());

    count = std::clamp(count, 1, kMaxReadingsInSet);
    const int32_t savedStoreMode = SpecialStoreMode;
    if (ts->GetTSControllerSettings().angle_only_f2 && faceTwo == 1)
        SpecialStoreMode = 2;
    const bool anglesOnly = SpecialStoreMode == 2 || SpecialStoreMode == 7;
    const int readParameter = kind == 6 ? 2 : 1;

    double horizontal[kMaxReadingsInSet], zenith[kMaxReadingsInSet], slope[kMaxReadingsInSet];
    ErrorID last = 0;
    bool cancelled = false;
    int j = 0;
    while (j < count)
    {
        if (ErrorID error = GuaranteeControllerCommunication(ts, nullptr))
        {
            (void)error;
            SpecialStoreMode = savedStoreMode;
            return ts->HasDriver() ? kShotNoLink : kShotNoDriver;
        }
        DriverCommunicator& communicator = ts->GetCommunicator();
        const int state = communicator.IsStreaming(MSG_TYPE_POSITION) ? 2
                          : communicator.IsStreaming(MSG_TYPE_ANGLES) ? 3
                                                                      : 0;
        double& h = m_ts.horizontalAngle;
        double& z = m_ts.zenithAngle;
        double& s = m_ts.slopeDistance;
        int32_t& t = m_ts.trackingStatus;
        if (anglesOnly)
            last = state == 3 ? ReadTSFromStream(ts, MSG_TYPE_ANGLES, unit, h, z, s, t, readParameter)
                              : ReadTSAnglesOnce(ts, unit, h, z, s, t, readParameter, nullptr);
        else if (state == 3 && kind != 8)
            last = ReadTSFromStream(ts, MSG_TYPE_ANGLES, unit, h, z, s, t, readParameter);
        else if (state == 2)
            last = ReadTSMeasurementFromStream(ts, unit, h, z, s, t, readParameter);
        else
            last = ReadTSMeasurementOnce(ts, unit, h, z, s, t, readParameter, nullptr);

        if (last == 0 || last == 26)
        {
            last = 0;
            horizontal[j] = h;
            zenith[j] = z;
            slope[j] = s;
            ++j;
        }
        else if (last == kShotCancelled)
        {
            cancelled = true;
            break;
        }
        else
        {
            if (last == kOutOfLevel)
                t = TS_TRACKING_OUT_OF_LEVEL;
            if (ReadingState != 5 && ts->AcceptsCommand(CMD_STOP_SEARCH))
                ts->ProcessCommand(CMD_STOP_SEARCH);
            --count; // the set shrinks by the failed reading
        }
        if (j < count)
            std::this_thread::sleep_for(kPauseBetweenReadings);
    }
    SpecialStoreMode = savedStoreMode;
    if (cancelled)
        return kShotCancelled;
    if (j < 1)
        return last;

    // Horizontal angles are averaged about the first reading, so a set that
    // straddles north does not average to south.
    const double first = DMSToDecimalDegrees(horizontal[0]);
    double sumH = 0, sumZ = 0, sumS = 0;
    double minH = 1e300, maxH = -1e300, minZ = 1e300, maxZ = -1e300, minS = 1e300, maxS = -1e300;
    for (int i = 0; i < j; ++i)
    {
        double a = DMSToDecimalDegrees(horizontal[i]);
        if (first - a > 180.0)
            a += 360.0;
        else if (first - a < -180.0)
            a -= 360.0;
        const double zd = DMSToDecimalDegrees(zenith[i]);
        sumH += a;
        sumZ += zd;
        sumS += slope[i];
        minH = std::min(minH, a);
        maxH = std::max(maxH, a);
        minZ = std::min(minZ, zd);
        maxZ = std::max(maxZ, zd);
        minS = std::min(minS, slope[i]);
        maxS = std::max(maxS, slope[i]);
    }
    m_ts.slopeDistance = sumS / j;
    m_ts.horizontalAngle = PackedFromDegrees(ReducedDegrees(sumH / j));
    m_ts.zenithAngle = PackedFromDegrees(sumZ / j);

    if (job)
    {
        // Each spread beyond its tolerance is a question; without a way to
        // ask, the shot is refused rather than stored unchecked.
        if (maxH - minH > job->tol_hobs && !AskYes(SpreadText(2353, maxH - minH, job->tol_hobs)))
            return kShotRefused;
        if (maxZ - minZ > job->tol_vobs && !AskYes(SpreadText(2359, maxZ - minZ, job->tol_vobs)))
            return kShotRefused;
        const double spreadMm = FeetToMeters(maxS - minS, unit) * 1000.0;
        if (spreadMm > job->tol_mm && !AskYes(String(L"EDM Tolerance (mm) Exceeded.  Continue?")))
            return kShotRefused;
    }

    double x = 0, y = 0, z = 0;
    ReadingToCoordinates(job, m_ts.horizontalAngle, m_ts.zenithAngle, m_ts.slopeDistance, x, y, z);
    if (!(kind == 5 && SpecialStoreMode == 7 && ts->IsRoboticType()))
        SetForTSPointStorage_xyz(x, y, z);
    return 0;
}

int Data::TakeTSReadingChecked(int mode, int count, int faceTwo, int attempts)
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    for (;;)
    {
        LoadOccupiedAndBacksight();
        ErrorID result = kShotNoDriver;
        for (int attempt = 0; attempt < std::max(attempts, 1); ++attempt)
        {
            result = TakeTSReading(mode, count, ReadingState == 8 ? 8 : 1, faceTwo);
            if (result == 0 || result == kShotCancelled)
                break;
        }
        if (result != 0 && result != kShotCancelled && ReadingState != 5)
        {
            ShellAlertSound(0);
            const String caption = Resource(141);
            if (ShellMessageBox(ShellMainWindow(), Resource(GetTSShotErrorString(*this, result)), &caption,
                                MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY)
            {
                attempts = 1;
                continue;
            }
        }
        if (result == 0 && ReadingState != 8 && (!GetJob() || GetJob()->vobs_type != 2))
        {
            // A zenith angle on the wrong side of the circle for the face.
            const double zenith = DMSToDecimalDegrees(m_ts.zenithAngle);
            const bool wrongFace =
                faceTwo == 1 ? (zenith > 0.0 && zenith < 180.0) : (zenith < 0.0 || zenith > 180.0);
            if (wrongFace)
            {
                ShellAlertSound(0);
                if (AskYes(Resource(996)))
                {
                    attempts = 1;
                    continue;
                }
            }
        }
        return ts->GetLastResult();
    }
}
