// Preparing the total station before a routine measures, and setting its
// horizontal circle when a station is set up.

#include <basekit/DebugLog.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/TSDriverController.h>
#include <core/shell/ShellServices.h>
#include <platform/MessageBox.h>
#include <platform/WindowMessages.h>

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
