// Preparing the total station before a routine measures, and setting its
// horizontal circle when a station is set up.

#include <basekit/DebugLog.h>
#include <chrono>
#include <core/data/Data.h>
#include <core/data/LocalCoordinates.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/SettingsWorkingCopies.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>
#include <core/util/Conversions.h>
#include <platform/MessageBox.h>
#include <platform/SerialPort.h>
#include <platform/WindowMessages.h>
#include <thread>

namespace
{
String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

// Sets the circle with the first command the driver takes; 29 when it takes
// none, so that a circle that was never set is not reported as set.
ErrorID SetCircle(TSDriverController& ts, double angle, bool fine)
{
    if (fine && ts.AcceptsCommand(CMD_SET_HA_FINE_ADJUST))
    {
        double adjusted = angle;
        return ts.ProcessCommand(CMD_SET_HA_FINE_ADJUST, angle, &adjusted,
                                 static_cast<StatusReport*>(nullptr));
    }
    if (ts.AcceptsCommand(CMD_SET_HA))
        return ts.ProcessCommand(CMD_SET_HA, angle, static_cast<StatusReport*>(nullptr));
    if (ts.AcceptsCommand(CMD_ZERO_HA))
        return ts.ProcessCommand(CMD_ZERO_HA, static_cast<StatusReport*>(nullptr));
    return 29;
}
} // namespace

void InitTSRead(Data& hub, TSDriverController& ts)
{
    CommunicationsPauseGuard pause(ts.HasDriver() ? &ts.GetCommunicator() : nullptr, true);
    if (hub.GuaranteeControllerCommunication(&ts, nullptr) != 0)
        return;
    if (ts.AcceptsCommand(CMD_INIT_TS_READ))
        ts.ProcessCommand(CMD_INIT_TS_READ, static_cast<StatusReport*>(nullptr));
    const TSSettings& settings = ts.GetTSSettings();
    if (ts.AcceptsCommand(CMD_SET_TRACK_LIGHT) && static_cast<int32_t>(settings.m_tracklights) == 4)
        ts.ProcessCommand(CMD_SET_TRACK_LIGHT, 2, settings.m_egl_intensity,
                          static_cast<StatusReport*>(nullptr));
}

bool Data::zeroHz(HWND owner, double horizontalAngle, bool fine, bool show)
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    if (GuaranteeControllerCommunication(ts, nullptr) != 0)
        return false;
    CommunicationsPauseGuard pause(&ts->GetCommunicator(), true);
    if (ts->AcceptsCommand(CMD_GOTO_STANDBY))
        ts->ProcessCommand(CMD_GOTO_STANDBY, static_cast<StatusReport*>(nullptr));
    for (;;)
    {
        const ErrorID error = SetCircle(*ts, horizontalAngle, fine);
        if (error == 0)
        {
            ShellAlertSound(2);
            return true;
        }
        g_debug->WriteDebugComment(NOT_SPECIFIED, " Data::zeroHz called e != ERR_OK e:%d",
                                   static_cast<int>(error));
        g_errors->FlushErrors();
        if (show && error != 29)
        {
            const String caption = Resource(141);
            if (ShellMessageBox(owner, Resource(4395), &caption, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY)
                continue;
            return false;
        }
        const String caption = Resource(141);
        ShellMessageBox(owner, Resource(3586), &caption, MB_OK | MB_ICONWARNING);
        return false;
    }
}

ErrorID Data::SetCompensator(int value)
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    if (GuaranteeControllerCommunication(ts, nullptr) != 0 || !ts->AcceptsCommand(CMD_SET_COMPENSATOR))
        return 0;
    return ts->ProcessCommand(CMD_SET_COMPENSATOR, value, 0);
}

ErrorID Data::SendRemoteUnitCommand(SerialPort& port, bool send, StatusReport* report)
{
    (void)report; // the status window's texts are not part of this build
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    if (send)
    {
        // Wakes the remote unit: STX "Yg63" ETX, polled for an answer four
        // times, sent once more when none came.
        static const char frame[] = {0x02, 'Y', 'g', '6', '3', 0x03};
        port.Purge(true, true);
        port.Write(frame, sizeof frame);
        bool answered = false;
        for (int poll = 0; poll < 4 && !answered; ++poll)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            SerialTimeouts timeouts;
            timeouts.readTotalTimeoutConstant = 1000;
            port.SetTimeouts(timeouts);
            char reply[50];
            std::size_t received = 0;
            answered = port.Read(reply, sizeof reply, &received) && received > 0;
        }
        if (!answered)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            port.Write(frame, sizeof frame);
        }
        if (ts->GetTSControllerSettings().rc2_connection == 2)
        {
            port.Close();
            ts->GuaranteePortOpened(nullptr);
        }
    }
    if (ts->AcceptsCommand(CMD_STOP_SEARCH))
        ts->ProcessCommand(CMD_STOP_SEARCH, static_cast<StatusReport*>(nullptr));
    return 0;
}

int SendStationSetup(TSDriverController& controller, Job& job, double northing, double easting,
                     double elevation, StatusReport* report)
{
    const bool takesGeodetic = controller.AcceptsCommand(CMD_SEND_STATION_SETUP_LLH);
    if (takesGeodetic && controller.AcceptsCommand(CMD_SEND_STATION_SETUP))
    {
        const int unit = job.is_metric;
        const double n = FeetToMeters(northing, unit), e = FeetToMeters(easting, unit);
        const double z = FeetToMeters(elevation, unit), height = FeetToMeters(job.insthgt, unit);
        // The instrument's answers do not change the setup already stored.
        controller.ProcessCommand(CMD_SEND_STATION_SETUP, n, e, z, height, report);
        Geoshift::GeodeticOutput geodetic;
        if (job.GetGeodetic().TransformLocalToGeodetic(e, n, z, true, geodetic, kAllTransformationSteps) == 0)
            controller.ProcessCommand(CMD_SEND_STATION_SETUP_LLH, geodetic.latitude, geodetic.longitude,
                                      geodetic.height, report);
    }
    write_ini(&job, 0, 0);
    return RestoreSettingsFromTemp(RESTORE_ALL_FILES, RESTORE_EVERY_GROUP);
}
