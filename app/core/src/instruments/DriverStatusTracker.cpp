#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <core/instruments/CorrectionRelays.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunication.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/DriverStatusTracker.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/RTKCommunication.h>
#include <core/shell/ShellServices.h>
#include <devcore/GPSSettings.h>
#include <devcore/SensorMessage.h>
#include <devcore/ports/RTCM3Parser.h>
#include <platform/Window.h>

std::atomic<uint32_t> g_last_watchdog_run{0};

namespace
{
const DebugFilter kThreadLog = static_cast<DebugFilter>(2);
const DebugFilter kDriverLog = static_cast<DebugFilter>(8);

uint32_t Tick()
{
    return static_cast<uint32_t>(Uclock());
}

uint32_t Distance(uint32_t a, uint32_t b)
{
    return a > b ? a - b : b - a;
}

GPSSettings* LiveGPSSettings(PositionDriverController& controller)
{
    if (!controller.IsGPS() || !controller.AcceptsCommand(CMD_GET_GPS_SETTINGS_POINTER))
        return nullptr;
    GPSSettings* settings = nullptr;
    if (controller.ProcessCommand(CMD_GET_GPS_SETTINGS_POINTER, &settings) != 0)
        return nullptr;
    return settings;
}

DriverCommunicator* CommunicatorOf(void* context)
{
    return dynamic_cast<DriverCommunicator*>(static_cast<LibraryDriverThread*>(context));
}
} // namespace

bool PostInstrumentMessage(const char* log_text, unsigned message)
{
    HWND window = ShellPostTargetWindow();
    if (!window)
    {
        // Worker threads never show a window; the message is dropped.
        g_debug->WriteDebugComment(kThreadLog, "ERROR: GetAnyAppWndFromThread is NULL (%s)", log_text);
        return false;
    }
    g_debug->WriteDebugComment(kThreadLog, "%s", log_text);
    PostMessageW(window, message, 0, 0);
    return true;
}

DriverStatusTracker::DriverStatusTracker(RTKCommunication& rtk_communication,
                                         PositionDriverController& controller)
    : m_rtk_communication(rtk_communication), m_controller(controller)
{
}

DriverStatusTracker::~DriverStatusTracker()
{
    std::lock_guard<std::mutex> lock(m_rtcm3_lock);
    m_projection.reset();
    m_rtcm3_parser.reset();
}

void DriverStatusTracker::StartRTKWatch()
{
    m_rtk_watch = 1;
}

void DriverStatusTracker::StopRTKWatch()
{
    m_rtk_watch = 0;
    m_last_correction_time = Tick();
}

RTCM3Parser& DriverStatusTracker::Parser()
{
    if (!m_rtcm3_parser)
        m_rtcm3_parser = std::make_unique<RTCM3Parser>();
    if (!m_projection)
        m_projection = std::make_unique<ProjectionParameters>();
    return *m_rtcm3_parser;
}

int DriverStatusTracker::PositionMessageCallback(const SensorMessage* message, unsigned long value)
{
    g_debug->WriteDebugComment(kThreadLog, "DriverStatusTracker::PositionMessageCallback");
    m_last_message_time = Tick();
    m_controller.OnPositionMessage(message);
    if (!m_controller.IsGPS())
        return 0;
    return RunWatchdogs(Tick(), message, value);
}

int DriverStatusTracker::RunWatchdogs(uint32_t now, const SensorMessage* message, unsigned long value)
{
    uint32_t last = g_last_watchdog_run.load();
    const bool due = Distance(now, last) >= 1000 || (message == nullptr && value == 0);
    // One tracker runs them per period even when several streams call at once.
    if (!due || !g_last_watchdog_run.compare_exchange_strong(last, now))
        return 0;
    RTKReconnectCheck();
    // The StarFire check needs the receiver's automatic-connection state and
    // correction age, which the receiver settings and raw points do not carry
    // here: there is nothing it could judge.
    return 0;
}

void DriverStatusTracker::RTKReconnectCheck()
{
    auto* gps = dynamic_cast<GPSDriverController*>(&m_controller);
    if (!gps || !gps->IsRover() || gps->GetGPSControllerSettings().rtk_device != RADIO_DC_INTERNET)
        return;
    if (!DCInternetRelayExists() || m_rtk_watch.load() == 0)
        return;
    const uint32_t message_time = m_last_message_time.load();
    if (Distance(m_last_correction_time.load(), message_time) <= 20000)
        return;
    if (Distance(m_rtk_communication.GetLastChangeTime(), message_time) <= 20000)
        return;
    if (gps->GetCommunicator().GetDriverCommunication().HasFailed())
        return;
    if (!m_rtk_communication.NeedsGuarantee())
        return;
    PostInstrumentMessage("PostMessage WM_MESSAGE_RECONNECT_RTK", kMessageReconnectRTK);
}

void DriverStatusTracker::RTKCorrectionReceivedCallback(unsigned int status, const unsigned char* data,
                                                        unsigned int length)
{
    if (status == 0)
        return;
    m_last_correction_time = Tick();
    auto* gps = dynamic_cast<GPSDriverController*>(&m_controller);
    if (!gps || !gps->ExpectsRTCM3Messages() || !data || length == 0)
        return;
    bool changed = false, unprocessed = false;
    String changed_text, unprocessed_text, text_1029;
    {
        std::lock_guard<std::mutex> lock(m_rtcm3_lock);
        g_debug->WriteDebugComment(kThreadLog, "RTKCorrectionReceivedCallback buf_len=%d",
                                   static_cast<int>(length));
        RTCM3Parser& parser = Parser();
        parser.GetLocalizationChanges(data, length, *m_projection);
        changed = parser.ProjectionChanged();
        if (changed)
            changed_text = RTCMTranformationMessagesString(parser.GetMessagesUsed());
        unprocessed = parser.IgnoredMessagesNotReported();
        if (unprocessed)
            unprocessed_text = RTCMTranformationMessagesString(parser.PeekMessagesIgnored());
        text_1029 = parser.Get1029Message();
    }
    if (changed)
        PostInstrumentMessage(
            (std::string("PostMessage WM_MESSAGE_PROJECTION_CHANGED ") + changed_text.c_char_str()).c_str(),
            kMessageProjectionChanged);
    if (unprocessed)
        PostInstrumentMessage(
            (std::string("PostMessage WM_MESSAGE_UNPROCESSED_RTCM3 ") + unprocessed_text.c_char_str())
                .c_str(),
            kMessageUnprocessedRTCM3);
    if (!text_1029.IsEmpty())
        PostInstrumentMessage(
            (std::string("PostMessage WM_MESSAGE_REPORT_RTCM3_1029 ") + text_1029.c_char_str()).c_str(),
            kMessageReportRTCM3_1029);
}

void DriverStatusTracker::OnProjectionMessage(const SensorMessage* message)
{
    if (!m_controller.IsGPS())
        return;
    GPSSettings* settings = LiveGPSSettings(m_controller);
    if (!settings || !settings->m_log_projection || !message ||
        message->GetMessageType() != MSG_TYPE_PROJECTION)
        return;
    const auto* projection = dynamic_cast<const ProjectionMessage*>(message);
    if (!projection)
        return;
    String changed_text;
    {
        std::lock_guard<std::mutex> lock(m_rtcm3_lock);
        RTCM3Parser& parser = Parser();
        *m_projection = projection->m_parameters;
        parser.CacheMessages(projection->m_messages_used, projection->m_messages_ignored);
        changed_text = RTCMTranformationMessagesString(parser.GetMessagesUsed());
    }
    if (projection->m_projection_changed)
        PostInstrumentMessage(
            (std::string("PostMessage WM_MESSAGE_PROJECTION_CHANGED ") + changed_text.c_char_str()).c_str(),
            kMessageProjectionChanged);
}

void DriverStatusTracker::SendProjectionLogging()
{
    GPSSettings* settings = LiveGPSSettings(m_controller);
    if (!settings)
        return;
    if (settings->m_log_projection && m_controller.AcceptsCommand(CMD_SET_PROJECTION_LOGGING))
    {
        ProjectionParameters copy;
        {
            std::lock_guard<std::mutex> lock(m_rtcm3_lock);
            Parser();
            copy = *m_projection;
        }
        m_controller.ProcessCommand(CMD_SET_PROJECTION_LOGGING, &copy);
    }
    else if (!settings->m_log_projection)
    {
        std::lock_guard<std::mutex> lock(m_rtcm3_lock);
        if (m_rtcm3_parser)
            m_rtcm3_parser->Clear();
    }
}

void DriverStatusTracker::ImportRTCM3Localization(const ProjectionParameters& parameters,
                                                  const double* extents, const int* counts)
{
    g_debug->WriteDebugComment(kThreadLog, "ImportRTCM3Localization pp.m_dCentralMeridian = %lf",
                               parameters.m_dCentralMeridian);
    {
        std::lock_guard<std::mutex> lock(m_rtcm3_lock);
        Parser();
        *m_projection = parameters;
        if (extents && counts)
            m_projection->m_grid_params.SetExtentsFromCorner(extents[0], extents[1], extents[2], extents[3],
                                                             counts[0], counts[1]);
    }
    SendProjectionLogging();
}

void DriverStatusTracker::ExportRTCM3Localization(ProjectionParameters& parameters)
{
    std::lock_guard<std::mutex> lock(m_rtcm3_lock);
    Parser();
    parameters = *m_projection;
    g_debug->WriteDebugComment(kThreadLog, "ExportRTCM3Localization pp.m_dCentralMeridian = %lf",
                               parameters.m_dCentralMeridian);
}

void DriverStatusTracker::ResetRTCM3()
{
    m_last_correction_time = 0;
    m_last_message_time = 0;
    {
        std::lock_guard<std::mutex> lock(m_rtcm3_lock);
        if (m_rtcm3_parser)
            m_rtcm3_parser->Clear();
    }
    GPSSettings* settings = LiveGPSSettings(m_controller);
    if (settings && settings->m_log_projection && m_controller.AcceptsCommand(CMD_SET_PROJECTION_LOGGING))
        SendProjectionLogging();
}

bool DriverStatusTracker::IsRTCM3Stale()
{
    std::lock_guard<std::mutex> lock(m_rtcm3_lock);
    const uint32_t received = static_cast<uint32_t>(Parser().LastReceived());
    return static_cast<uint32_t>(Tick() - received) > 180000;
}

bool DriverStatusTracker::IsRTKThreadRunning()
{
    if (GetGPSDriverCommunicator()->IsStreaming(MSG_TYPE_PROJECTION))
        return true;
    bool running = false;
    if (m_controller.AcceptsCommand(CMD_GET_RTK_THREAD_STATUS) &&
        m_controller.ProcessCommand(CMD_GET_RTK_THREAD_STATUS, &running) == 0)
        return running;
    return false;
}

String DriverStatusTracker::GetChangedMessagesText()
{
    std::lock_guard<std::mutex> lock(m_rtcm3_lock);
    return RTCMTranformationMessagesString(Parser().GetMessagesUsed());
}

String DriverStatusTracker::GetUsedMessagesText()
{
    std::lock_guard<std::mutex> lock(m_rtcm3_lock);
    return RTCMTranformationMessagesString(Parser().GetLastMessagesUsed());
}

String DriverStatusTracker::GetUnprocessedMessagesText()
{
    std::lock_guard<std::mutex> lock(m_rtcm3_lock);
    return RTCMTranformationMessagesString(Parser().ReportMessagesIgnored());
}

RTKWatchPauseGuard::RTKWatchPauseGuard()
{
    GetGPSDriverCommunicator()->GetStatusTracker().StopRTKWatch();
}

RTKWatchPauseGuard::~RTKWatchPauseGuard()
{
    GetGPSDriverCommunicator()->GetStatusTracker().StartRTKWatch();
}

void DriverStatusCallback(void* context)
{
    g_debug->WriteDebugComment(kThreadLog, "DriverStatusCallback");
    DriverCommunicator* communicator = CommunicatorOf(context);
    if (!communicator)
    {
        g_debug->WriteDebugComment(kDriverLog, "DriverStatusCallback null pointer!!");
        return;
    }
    if (communicator->m_post_driver_status.load() == 0)
        return;
    if (communicator->GetController().IsGPS())
        PostInstrumentMessage("PostMessage WM_MESSAGE_GPS_DRIVER_STATUS", kMessageGPSDriverStatus);
    else
        PostInstrumentMessage("PostMessage WM_MESSAGE_TPS_DRIVER_STATUS", kMessageTPSDriverStatus);
}

void ProjectionCallback(void* context, const SensorMessage* message, unsigned long)
{
    DriverCommunicator* communicator = CommunicatorOf(context);
    if (!communicator)
    {
        g_debug->WriteDebugComment(kDriverLog, "ProjectionCallback null pointer!!");
        return;
    }
    communicator->GetStatusTracker().OnProjectionMessage(message);
}

void RTKCorrectionCallback(unsigned int status, const unsigned char* data, unsigned int length)
{
    if (!DeviceManager::Exists() || !DeviceManager::Instance().HasGPSController())
        return;
    GetGPSDriverCommunicator()->GetStatusTracker().RTKCorrectionReceivedCallback(status, data, length);
}
