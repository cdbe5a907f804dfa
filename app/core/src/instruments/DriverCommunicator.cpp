#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <cstring>
#include <devcore/GPSSettings.h>
#include <devcore/TSSettings.h>
#include <devcore/drivers/QueuedCommand.h>

namespace
{
constexpr MessageType kPositionStream = static_cast<MessageType>(2);

template <class Settings>
ErrorID LogNMEAToDataCollector(PositionDriverController& controller, Settings& settings, ErrorID started)
{
    const bool wanted = settings.m_dc_nmea_file[0] != '\0' || settings.m_dc_nmea_port.m_port != 0;
    // Only a driver that takes the command can log NMEA for the data
    // collector; asking any other would fail a sound thread start.
    if (!wanted || !controller.AcceptsCommand(CMD_LOG_NMEA_TO_DC_PORT))
        return started;
    return controller.ProcessCommand(
        CMD_LOG_NMEA_TO_DC_PORT, &settings.m_dc_nmea_port, static_cast<const char*>(settings.m_dc_nmea_file),
        static_cast<NMEAOutputRate*>(settings.m_dc_nmea_output), static_cast<StatusReport*>(nullptr));
}
} // namespace

DriverCommunicator::DriverCommunicator(IPositionDriver*& driver, PositionDriverController& controller)
    : LibraryDriverThread(driver), m_driver_communication(*this, controller),
      m_rtk_communication(m_status_tracker, controller), m_status_tracker(m_rtk_communication, controller),
      m_controller(controller)
{
}

DriverCommunicator::~DriverCommunicator()
{
    // The callbacks use the tracker and the keepers: the thread ends first.
    LibraryDriverThread::StopThread();
}

ErrorID DriverCommunicator::StartThread(unsigned long heartbeat_period)
{
    if (IsThreadRunning())
    {
        g_debug->WriteDebugComment(DRIVER_THREAD, "DriverCommunicator::StartThread already started");
        return 0;
    }
    if (!m_controller.GetPort())
    {
        g_debug->WriteDebugComment(DRIVER_THREAD, "StartThread aport == NULL");
        return ErrorString(20);
    }
    g_debug->WriteDebugComment(DRIVER_THREAD, "DriverCommunicator::StartThread");
    const ErrorID started = LibraryDriverThread::StartThread(heartbeat_period);
    SetStatusCallback(&DriverStatusCallback, 2000);
    if (m_controller.IsTotalStation())
        return LogNMEAToDataCollector(
            m_controller, static_cast<TSDriverController&>(m_controller).GetTSSettings(), started);
    return LogNMEAToDataCollector(m_controller,
                                  static_cast<GPSDriverController&>(m_controller).GetGPSSettings(), started);
}

ErrorID DriverCommunicator::StopThread()
{
    g_debug->WriteDebugComment(DRIVER_THREAD, "DriverCommunicator::StopThread");
    return LibraryDriverThread::StopThread();
}

ErrorID DriverCommunicator::StartStream(MessageType type, unsigned long interval, StreamCallback callback,
                                        unsigned long callback_interval, unsigned long restart_timeout)
{
    g_debug->WriteDebugComment(DRIVER_THREAD, "DriverCommunicator::StartStream type = %d",
                               static_cast<int>(type));
    if (type == kPositionStream)
        StartProjectionStream();
    return LibraryDriverThread::StartStream(type, interval, callback, callback_interval, restart_timeout);
}

ErrorID DriverCommunicator::StartProjectionStream()
{
    if (m_controller.IsGPS() && m_controller.HasDriver() &&
        static_cast<GPSDriverController&>(m_controller).GetGPSSettings().m_log_projection &&
        m_controller.AcceptsCommand(CMD_SET_PROJECTION_LOGGING))
        LibraryDriverThread::StartStream(MSG_TYPE_PROJECTION, 1000, &ProjectionCallback, 0, 0);
    return 0;
}

ErrorID DriverCommunicator::SetGPSAntenna(const GPSAntennaHeight& antenna, StatusReport* report)
{
    if (IsCommunicationsActive())
    {
        auto* command = new SetGPSAntennaCommand(antenna);
        g_debug->WriteDebugComment(
            DRIVER_THREAD, "DriverCommunicator::SetGPSAntenna Calling WaitForCommand. APC to Ground %lf",
            antenna.APCToGround());
        // The queue owns the command unless the wait succeeds.
        if (WaitForCommand(command, 4000, report) == 0)
        {
            delete command;
            return 0;
        }
        CommunicationsPauseGuard guard(this, true);
        g_debug->WriteDebugComment(DRIVER_THREAD,
                                   "DriverCommunicator::SetGPSAntenna Calling CMD_SET_GPS_ANTENNA");
        return m_controller.ProcessCommand(CMD_SET_GPS_ANTENNA, &antenna, report);
    }
    g_debug->WriteDebugComment(DRIVER_THREAD, "DriverCommunicator::SetGPSAntenna APC to Ground %lf",
                               antenna.APCToGround());
    return m_controller.ProcessCommand(CMD_SET_GPS_ANTENNA, &antenna, report);
}

ErrorID DriverCommunicator::GetBasePositionFromRover(double& first, double& second, TypedElevation& elevation,
                                                     char* text, unsigned int size, StatusReport* report)
{
    if (IsCommunicationsActive())
    {
        auto* command = new GetBasePositionFromRoverCommand();
        const ErrorID waited = WaitForCommand(command, 4000, report);
        if (waited != 0)
            return waited;
        const ErrorID result = command->GetResults(first, second, elevation, text, size);
        delete command;
        return result;
    }
    // The driver writes an identifier of up to 64 characters: it gets a
    // buffer of that size whatever the caller's is.
    char id[64] = {};
    const ErrorID result = m_controller.ProcessCommand(CMD_GET_BASE_POSITION_FROM_ROVER, &first, &second,
                                                       &elevation, static_cast<char*>(id), report);
    if (text && size > 0)
    {
        std::strncpy(text, id, size - 1);
        text[size - 1] = 0;
    }
    return result;
}

ErrorID DriverCommunicator::StopStream(MessageType type)
{
    g_debug->WriteDebugComment(DRIVER_THREAD, "DriverCommunicator::StopStream type = %d",
                               static_cast<int>(type));
    if (type == kPositionStream && m_controller.IsGPS() &&
        (m_controller.AcceptsCommand(CMD_ALWAYS_STREAM) ||
         m_controller.AcceptsCommand(CMD_UPDATE_NMEA_WRITER) ||
         m_controller.AcceptsCommand(CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR)))
        return 0;
    return LibraryDriverThread::StopStream(type);
}

ErrorID DriverCommunicator::StopPositionStream()
{
    g_debug->WriteDebugComment(DRIVER_THREAD, "StopPositionStream");
    return LibraryDriverThread::StopStream(kPositionStream);
}

CommunicationsPauseGuard::CommunicationsPauseGuard(LibraryDriverThread* thread, bool pause)
    : m_thread(thread), m_wanted(pause)
{
    if (m_thread && m_wanted && m_thread->IsThreadRunning() && !m_thread->IsCommunicationsPaused())
    {
        m_paused = true;
        m_thread->PauseCommunications();
    }
}

CommunicationsPauseGuard::~CommunicationsPauseGuard()
{
    if (m_paused)
        m_thread->ResumeCommunications();
}

DriverCommunicator* GetGPSDriverCommunicator()
{
    return &GetGPSDriverController()->GetCommunicator();
}
DriverCommunicator* GetTSDriverCommunicator()
{
    return &GetTSDriverController()->GetCommunicator();
}
DriverCommunicator* GetDriverCommunicator(bool gps)
{
    return gps ? GetGPSDriverCommunicator() : GetTSDriverCommunicator();
}
