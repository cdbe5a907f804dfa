#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <core/instruments/CorrectionRelays.h>
#include <core/instruments/CorrectionServices.h>
#include <core/instruments/DriverStatusTracker.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/RTKCommunication.h>
#include <core/shell/ShellServices.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/NoUIStatusReport.h>

namespace
{
const DebugFilter kLinkLog = static_cast<DebugFilter>(2);

bool IsNetworkStart(NetworkType network)
{
    switch (network)
    {
    case NETWORK_NTRIP:
    case NETWORK_TCPIP_NETWORK:
    case NETWORK_UDPIP_NETWORK:
    case NETWORK_INTRTK:
    case NETWORK_DYNDNS:
    case NETWORK_KORVANE_CONNECT:
        return true;
    default:
        return false;
    }
}
} // namespace

RTKCommunication::RTKCommunication(DriverStatusTracker& tracker, PositionDriverController& controller)
    : m_tracker(tracker), m_controller(controller)
{
}

RTKCommunication::~RTKCommunication() = default;

bool RTKCommunication::HasCommunication()
{
    if (m_needs_check)
        m_has_communication = false;
    auto* gps = dynamic_cast<GPSDriverController*>(&m_controller);
    if (gps && gps->GetGPSControllerSettings().rtk_device != RADIO_DC_INTERNET)
        return m_has_communication;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    if (now - m_tracker.GetLastCorrectionTime() > 5000)
        m_has_communication = false;
    return m_has_communication;
}

ErrorID RTKCommunication::GuaranteeCommunication(HWND& owner, StatusReport* report)
{
    g_debug->WriteDebugComment(kLinkLog, "RTKCommunication::GuaranteeCommunication");
    auto* gps = dynamic_cast<GPSDriverController*>(&m_controller);
    if (!gps || !gps->HasDriver())
    {
        g_debug->WriteDebugComment(kLinkLog,
                                   "RTKCommunication::GuaranteeCommunication should not be called!!");
        return ErrorString(20);
    }
    if (HasCommunication())
        return 0;
    if (!owner)
        owner = ShellMainWindow();
    if (report)
    {
        if (auto* status = dynamic_cast<NoUIStatusReport*>(report))
            status->ShowStatus(L"Starting corrections...");
        if (report->UserCancelled())
            return ErrorString(234);
    }
    const GPSControllerSettings& controller_settings = gps->GetGPSControllerSettings();
    GPSSettings& settings = gps->GetGPSSettings();
    ErrorID result = 0;
    if (gps->IsBase())
    {
        if (IsNetworkStart(settings.rtk_network))
            result = ConnectToRTKNetwork(owner, nullptr, 0, report, gps, false);
        else
            result = StartBaseRadio(*gps, controller_settings.rtk_device,
                                    static_cast<InternalRadio>(controller_settings.internal_rtk_device),
                                    settings.rtk_network, settings.network_solution_type, report);
        if (result == 0)
            m_has_communication = true;
    }
    else
    {
        result = SelectRoverRadio(*gps, report);
        const bool backup_device = RTKDeviceConnectedToDC(controller_settings.rtk_device_BackupRTK) ||
                                   (controller_settings.rtk_device_BackupRTK == RADIO_INTERNAL &&
                                    controller_settings.internal_rtk_device_BackupRTK == 10);
        // The receiver's options carry no separate backup-link capability:
        // a receiver that cannot take one never has the setting turned on.
        if (settings.m_use_backup_rtk && backup_device && result != 234)
        {
            ErrorID configure = 0;
            if (gps->AcceptsCommand(CMD_CONFIGURE_RTK_PORT))
                configure = gps->ProcessCommand(CMD_CONFIGURE_RTK_PORT, static_cast<StatusReport*>(report));
            if (configure != 234)
            {
                g_debug->WriteDebugComment(kLinkLog,
                                           "GuaranteeCommunication connecting to backup RTK Network");
                result = ConnectToRTKNetwork(owner, nullptr, 0, report, gps, true);
            }
        }
        const bool main_device =
            RTKDeviceConnectedToDC(controller_settings.rtk_device) ||
            (controller_settings.rtk_device == RADIO_INTERNAL &&
             (IsModem(static_cast<InternalRadio>(controller_settings.internal_rtk_device)) ||
              controller_settings.internal_rtk_device == 37));
        if (main_device && result != 234)
        {
            ErrorID configure = 0;
            if (gps->AcceptsCommand(CMD_CONFIGURE_RTK_PORT))
                configure = gps->ProcessCommand(CMD_CONFIGURE_RTK_PORT, static_cast<StatusReport*>(report));
            if (configure != 234)
            {
                g_debug->WriteDebugComment(kLinkLog, "GuaranteeCommunication calling ConnectToRTKNetwork");
                result = ConnectToRTKNetwork(owner, nullptr, 0, report, gps, false);
            }
        }
        // StarFire automatic connection in use, over IP.
        if (gps->AcceptsCommand(CMD_START_RUVIV_STREAM) && settings.m_use_starfire_automatic &&
            (settings.network_solution_type == 512 || settings.network_solution_type == 1024))
        {
            ReleasePortConnectorThread();
            result = StartStarFireOverIP(*gps, report);
        }
    }
    m_last_change_time = static_cast<uint32_t>(Uclock());
    m_last_result = result;
    return result;
}
