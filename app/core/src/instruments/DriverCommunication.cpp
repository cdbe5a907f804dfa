#include <basekit/DebugLog.h>
#include <core/instruments/CorrectionServices.h>
#include <core/instruments/DriverCommunication.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/PositionDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <core/shell/ShellServices.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/RadioDriver.h>

namespace
{
const DebugFilter kLinkLog = static_cast<DebugFilter>(2);

void ShowStatus(StatusReport* report, const String& text)
{
    if (auto* status = dynamic_cast<NoUIStatusReport*>(report))
        status->ShowStatus(text);
}

// Shows the pending errors to the user at once and clears them.
void ReportPendingErrors()
{
    if (g_errors->GetLastErrorString().IsEmpty())
        return;
    g_errors->ReportAndFlushErrors();
}
} // namespace

DriverCommunication::DriverCommunication(DriverCommunicator& thread, PositionDriverController& controller)
    : m_controller(controller), m_thread(thread)
{
}

DriverCommunication::~DriverCommunication() = default;

bool DriverCommunication::HasCommunication()
{
    if (!m_controller.HasDriver())
    {
        g_debug->WriteDebugComment(kLinkLog, "DriverCommunication::HasCommunication NULL");
        m_has_communication = false;
        return false;
    }
    if (m_controller.IsPortOpen() && !m_needs_check)
    {
        if (m_thread.IsHeartbeatOK() && m_thread.IsCommunicationsActive())
            return true;
        if (!m_has_communication)
            return false;
        return true;
    }
    g_debug->WriteDebugComment(kLinkLog, "DriverCommunication::HasCommunication %d",
                               static_cast<int>(m_needs_check.load()));
    m_has_communication = false;
    return false;
}

ErrorID DriverCommunication::EstablishLink(StatusReport* report)
{
    g_debug->WriteDebugComment(kLinkLog, "DriverCommunicator::EstablishLink");
    IPositionDriver* driver = m_controller.GetDriver();
    if (!driver)
        return ErrorString(20);
    if (!driver->AcceptsCommand(CMD_ESTABLISH_LINK))
    {
        SetEstablished(0);
        return 0;
    }
    ErrorID result = driver->EstablishLink(report);
    if (result == 0)
    {
        const BaudRate configured = m_controller.GetPortSettings().m_baud;
        unsigned long actual = 0;
        const ErrorID baud = driver->GetActualBaud(actual);
        if (baud == 29)
            g_errors->FlushErrors();
        else if (baud == 0 && GetBaudRateFromLong(actual) != configured)
            m_controller.ReadPortSettingsFromPort();
    }
    if (result != 0 && result != 523)
        return result;
    SetEstablished(result);
    return result;
}

ErrorID DriverCommunication::GuaranteeCommunication(HWND& owner, StatusReport* report, bool report_errors)
{
    IPositionDriver* driver = m_controller.GetDriver();
    if (!driver)
        return ErrorString(494);
    if (!m_needs_check)
    {
        if (m_thread.IsCommunicationsActive() && m_thread.IsHeartbeatOK())
        {
            m_has_communication = true;
            return 0;
        }
        if (!m_thread.IsCommunicationsActive() && m_controller.IsPortOpen())
            m_has_communication = m_controller.ProcessCommand(CMD_GET_HEARTBEAT) == 0;
        if (m_has_communication)
            return m_last_result;
        if (m_failed)
            return 282;
    }
    if (!owner)
        owner = ShellMainWindow();
    const bool links = driver->AcceptsCommand(CMD_ESTABLISH_LINK);
    const bool bluetooth = m_controller.IsBluetoothPort();

    // Port. A Bluetooth link is kept through a reset unless it is a
    // long-range module: dropping it costs the user a new pairing wait.
    bool open = false;
    if (m_needs_check)
    {
        if (bluetooth && !m_controller.IsLongRangeBluetooth())
            open = m_controller.IsPortOpen();
        else
            m_controller.ClosePort();
    }
    else
        open = m_controller.IsPortOpen();
    if (!open)
    {
        if (report && links)
            ShowStatus(report,
                       bluetooth ? L"Connecting over Bluetooth..." : L"Opening the instrument port...");
        open = m_controller.GuaranteePortOpened(report) == 0;
    }
    m_controller.ProcessCommand(CMD_REFRESH_DRIVER);

    bool connected = false;
    ErrorID result = 0;
    bool report_at_end = report_errors;
    if (open && links)
    {
        result = EstablishLink(report);
        switch (result)
        {
        case 0:
            connected = true;
            break;
        case 432:
            // The link works; the user is told why it needs attention.
            g_errors->FlushErrors();
            ErrorString(432);
            if (report_errors)
                ReportPendingErrors();
            connected = true;
            report_at_end = false;
            break;
        case 467:
        case 516:
        case 531:
        case 533:
            g_errors->FlushErrors();
            ErrorString(result);
            if (report_errors)
                ReportPendingErrors();
            connected = true;
            break;
        default:
            break;
        }
        if (connected && m_controller.UsesIMUSensors())
            CheckIMUCalibrationStatus(m_controller);
    }
    else
    {
        connected = open;
        result = 0;
    }

    if (connected)
    {
        if ((m_controller.IsRover() || m_controller.IsRawOnly()) &&
            m_controller.AcceptsCommand(CMD_QUERY_GPS_ROVER_OPTIONS))
            static_cast<GPSDriverController&>(m_controller).GetGPSOptionsReference(1, report);
        else if (m_controller.IsBase() && m_controller.AcceptsCommand(CMD_QUERY_GPS_BASE_OPTIONS))
            static_cast<GPSDriverController&>(m_controller).GetGPSOptionsReference(1, report);
        else if (m_controller.IsTotalStation() && m_controller.AcceptsCommand(CMD_QUERY_TS_OPTIONS))
            static_cast<TSDriverController&>(m_controller).GetTSOptionsReference(1, report);
    }
    m_needs_check = false;
    if (!links && connected)
        report_at_end = false;

    if (connected)
    {
        if (!links)
            SetEstablished(0);
        m_has_communication = true;
        if (report_errors && m_last_result == 523)
            ShowNoticeDialog(Errors::LoadErrorString(523), owner);
        else if (report_at_end && report)
            ShowStatus(report, String(L"Connected to ") + driver->GetName());
        m_failed = false;
        return m_last_result;
    }
    ShellAlertSound(0);
    if (report_errors)
        ReportPendingErrors();
    SetFailed();
    if (result == 234 || result == 523)
        return result;
    return ErrorString(282);
}
