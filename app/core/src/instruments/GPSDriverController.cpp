#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/DriverFactory.h>
#include <core/instruments/GPSDriverController.h>
#include <core/shell/ShellServices.h>
#include <cstring>
#include <devcore/GNSSConversions.h>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/FileEntryList.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <platform/MessageBox.h>

GPSDriverController::GPSDriverController()
{
    Initialize(m_gps_options);
    m_controller_settings.instrument_type = MAKE_GNSS_SIMULATION;
    m_controller_settings.model = 0;
}

GPSDriverController::~GPSDriverController()
{
    m_gps_settings = nullptr;
    ReleaseDriver();
}

void GPSDriverController::FetchSettingsPointer()
{
    m_gps_settings = nullptr;
    if (m_driver && m_driver->AcceptsCommand(CMD_GET_GPS_SETTINGS_POINTER))
    {
        GPSSettings* pointer = nullptr;
        if (m_driver->ProcessCommand(CMD_GET_GPS_SETTINGS_POINTER, &pointer) == 0)
            m_gps_settings = pointer;
    }
}

ErrorID GPSDriverController::Select(const ControllerSettings& settings)
{
    m_receiver_logging = false;
    ErrorID result = PositionDriverController::Select(settings);
    FetchSettingsPointer();
    if (m_driver)
    {
        // The receiver runs on its defaults until the stored settings are applied.
        GPSControllerSettings defaults;
        GPSSettings receiver;
        if (GetDefaultGPSSettings(receiver, defaults) == 0)
        {
            SendGPSSettings(receiver);
            ApplyGPSControllerSettings(defaults);
        }
        GetGPSOptionsReference(0, nullptr);
    }
    return result;
}

bool GPSDriverController::CreateSimulationDriver()
{
    m_controller_settings.instrument_type = MAKE_GNSS_SIMULATION;
    m_controller_settings.model = 0;
    m_driver = CreatePositionDriver(MAKE_GNSS_SIMULATION, 0);
    FetchSettingsPointer();
    return m_driver != nullptr;
}

void GPSDriverController::ReleaseDriver()
{
    m_gps_settings = nullptr;
    PositionDriverController::ReleaseDriver();
}

GPSSettings& GPSDriverController::GetGPSSettings()
{
    if (m_driver && m_gps_settings)
        return *m_gps_settings;
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED,
                                   "GPSDriverController::GetGPSSettings Driver not created !!");
    static GPSSettings spare;
    Initialize(spare);
    return spare;
}

ErrorID GPSDriverController::ApplyGPSControllerSettings(const GPSControllerSettings& settings)
{
    m_gps_controller_settings = settings;
    return 0;
}

ErrorID GPSDriverController::SendGPSSettings(const GPSSettings& settings)
{
    if (!m_driver)
        return ErrorString(20);
    if (m_driver->AcceptsCommand(CMD_SET_14_PARAM_DATUM_SHIFT))
        m_driver->ProcessCommand(CMD_SET_14_PARAM_DATUM_SHIFT, &m_gps_controller_settings.m_ds14, 0);
    if (m_driver->AcceptsCommand(CMD_SET_IGNORE_SENSOR_MOTION))
        m_driver->ProcessCommand(CMD_SET_IGNORE_SENSOR_MOTION,
                                 !m_gps_controller_settings.m_check_for_unit_motion);
    return m_driver->ProcessCommand(CMD_SET_GPS_SETTINGS, &settings);
}

namespace
{
const DebugFilter kGNSSLog = static_cast<DebugFilter>(1);
const DebugFilter kDriverLog = static_cast<DebugFilter>(8);
constexpr int32_t kLowRates = 0x7; // 1, 2 and 5 Hz

uint32_t Tick()
{
    return static_cast<uint32_t>(Uclock());
}
} // namespace

bool GPSDriverController::UsesIMUSensors()
{
    return m_driver && GetGPSSettings().m_use_IMU_sensors && m_gps_options.m_imu_tilt;
}

void GPSDriverController::OnPositionMessage(const SensorMessage* message)
{
    if (!message || message->GetMessageType() != MSG_TYPE_POSITION)
        return;
    if (const auto* position = dynamic_cast<const GPSPositionMessage*>(message))
        m_latest_position.SetGPSPositionMessage(*position);
}

int GPSDriverController::GetStatus()
{
    if (!m_driver)
        return 0;
    if (!GetCommunicator().GetDriverCommunication().HasCommunication())
        return 1;
    GPSPositionMessage& latest = m_latest_position.GetGPSPositionMessage();
    const uint32_t now = Tick(), created = latest.TimeCreated();
    const uint32_t age = now > created ? now - created : created - now;
    if (created != 0 && age <= 4000 && latest.GetQuality() == POSITION_QUALITY_HIGH)
        return 4;
    return 2;
}

unsigned long GPSDriverController::StreamPeriod()
{
    const int hertz = PosRateToHertz(GetGPSSettings().m_pos_rate);
    return hertz > 0 ? 1000ul / static_cast<unsigned long>(hertz) : 1000ul;
}

ErrorID GPSDriverController::StartPositionStream()
{
    if (!m_driver)
        return 20;
    DriverCommunicator& communicator = GetCommunicator();
    if (ErrorID result = communicator.GuaranteeCommunicationsActive())
        return result;
    if (communicator.IsStreaming(MSG_TYPE_POSITION))
        return 0;
    return communicator.StartStream(MSG_TYPE_POSITION, StreamPeriod(), m_position_callback, 0, 4000);
}

ErrorID GPSDriverController::GetGPSReading(int kind, long& age, SensorMessage*& message, StatusReport* report)
{
    message = nullptr;
    if (!m_driver)
    {
        g_debug->WriteDebugComment(kGNSSLog, "GetGPSReading Driver not created !!");
        return ErrorString(20);
    }
    DriverCommunicator& communicator = GetCommunicator();
    if (!communicator.IsStreaming(MSG_TYPE_POSITION))
    {
        const ErrorID result = m_driver->GetMessageW(MSG_TYPE_POSITION, message, 10000, report);
        OnPositionMessage(message);
        return result;
    }
    switch (kind)
    {
    case 0:
    {
        const unsigned long cached = communicator.GetCachedMessage(MSG_TYPE_POSITION, message);
        if (cached == 0xFFFFFFFFul || !message)
        {
            age = -1;
            return 4;
        }
        age = static_cast<long>(cached);
        if (cached > 4000)
        {
            g_debug->WriteDebugComment(kDriverLog, "GetGPSReading discarding %d ms old position",
                                       static_cast<int>(cached));
            return 4;
        }
        return 0;
    }
    case 1:
        if (!communicator.GetRecentMessage(MSG_TYPE_POSITION, message, 2 * StreamPeriod(), 1000))
        {
            age = -1;
            return ErrorString(4);
        }
        return 0;
    case 2:
        return communicator.GetNextMessage(MSG_TYPE_POSITION, message);
    default:
        return 0;
    }
}

GPSOptions& GPSDriverController::GetGPSOptionsReference(int value, StatusReport* report)
{
    if (!m_driver)
    {
        g_debug->WriteDebugComment(kGNSSLog, "GetGPSOptionsReference Driver not created !!");
        ErrorString(20);
        return m_gps_options;
    }
    m_driver->ProcessCommand(IsBase() ? CMD_GET_GPS_BASE_OPTIONS : CMD_GET_GPS_ROVER_OPTIONS, &m_gps_options,
                             value, report);
    m_gps_options.m_pos_rates &= kLowRates;
    return m_gps_options;
}

GPSAntennaInfo GPSDriverController::GetDefaultAntenna(AntennaOffsetType& offset_type)
{
    GPSAntennaInfo antenna;
    if (!m_driver)
        return antenna;
    m_driver->ProcessCommand(
        IsRover() || IsRawOnly() ? CMD_GET_DEFAULT_ROVER_ANTENNA : CMD_GET_DEFAULT_BASE_ANTENNA, &antenna);
    bool absolute = true, relative = true;
    if (m_driver->AcceptsCommand(CMD_SUPPORTS_ABSOLUTE_ANTENNA_OFFSETS))
        m_driver->ProcessCommand(CMD_SUPPORTS_ABSOLUTE_ANTENNA_OFFSETS, &absolute);
    if (m_driver->AcceptsCommand(CMD_SUPPORTS_RELATIVE_ANTENNA_OFFSETS))
        m_driver->ProcessCommand(CMD_SUPPORTS_RELATIVE_ANTENNA_OFFSETS, &relative);
    if (absolute)
    {
        if (antenna.m_has_absolute && offset_type == ANTENNA_OFFSET_RELATIVE &&
            antenna.m_absolute_source == String(L"NGS"))
            offset_type = ANTENNA_OFFSET_ABSOLUTE;
    }
    else if (antenna.m_has_relative)
        offset_type = ANTENNA_OFFSET_RELATIVE;
    return antenna;
}

ErrorID GPSDriverController::GetDefaultGPSSettings(GPSSettings& settings, GPSControllerSettings& defaults)
{
    if (!m_driver)
    {
        g_debug->WriteDebugComment(kGNSSLog, "GetDefaultGPSSettings Driver not created !!");
        return ErrorString(20);
    }
    Initialize(settings);
    const int32_t mode = m_controller_settings.mode;
    m_driver->ProcessCommand(mode == 1 || mode == 3 ? CMD_GET_GPS_ROVER_DEFAULTS : CMD_GET_GPS_BASE_DEFAULTS,
                             &settings);
    if ((static_cast<int32_t>(settings.m_pos_rate) & kLowRates) == 0)
        settings.m_pos_rate = static_cast<PosRate>(1);
    settings.m_vectors = true;
    GPSControllerSettings::InitializeGPSControllerSettings(defaults);
    AntennaOffsetType offset_type = defaults.m_antenna.m_offset_type;
    GPSAntennaInfo antenna = GetDefaultAntenna(offset_type);
    defaults.m_antenna.m_offset_type = offset_type;
    defaults.m_antenna.SetAntenna(antenna, offset_type);
    if (m_controller_settings.instrument_type == '4' &&
        (m_controller_settings.model == 31 || m_controller_settings.model == 35))
        defaults.m_antenna.SetGroundToARPHeight(2.0, defaults.m_antenna.GetSlant());
    return 0;
}

void GPSDriverController::SetObserverId(const char* observer)
{
    std::memset(m_gps_controller_settings.m_observer_id, 0, sizeof(m_gps_controller_settings.m_observer_id));
    if (observer)
        std::strncpy(m_gps_controller_settings.m_observer_id, observer,
                     sizeof(m_gps_controller_settings.m_observer_id) - 1);
}

void GPSDriverController::SetGroundToARPHeight(double height, bool slant)
{
    g_debug->WriteDebugComment(
        kDriverLog,
        "GPSDriverController::SetGroundToARPHeight calling SetGroundToARPHeight height = %lf slant = %s",
        height, slant ? "True" : "False");
    m_gps_controller_settings.m_antenna.SetGroundToARPHeight(height, slant);
}

void GPSDriverController::SetVerticalARPToGround(double vertical)
{
    g_debug->WriteDebugComment(
        kDriverLog,
        "GPSDriverController::SetVerticalARPToGround calling SetVerticalARPToGround vert_arp = %lf",
        vertical);
    m_gps_controller_settings.m_antenna.SetVerticalARPToGround(vertical);
}

bool GPSDriverController::SupportsStartLogTag() const
{
    return AcceptsCommand(CMD_START_LOG_TAG) || AcceptsCommand(CMD_START_LOG_TAG_WITH_ATTRIB) ||
           AcceptsCommand(CMD_START_LOG_TAG_WITHOUT_ATTRIB);
}

ErrorID GPSDriverController::StartLogTag(const char* name, const char* description, double rod_height,
                                         bool rod_flag, int32_t attributes)
{
    ProcessCommand(CMD_SET_LOG_TAG_NAME, name);
    ProcessCommand(CMD_SET_LOG_TAG_DESCRIPTION, description);
    const ErrorID rod = ProcessCommand(CMD_SET_LOG_TAG_ROD, rod_height, rod_flag);
    for (CommandType start :
         {CMD_START_LOG_TAG, CMD_START_LOG_TAG_WITH_ATTRIB, CMD_START_LOG_TAG_WITHOUT_ATTRIB})
        if (AcceptsCommand(start))
            return ProcessCommand(start, attributes);
    return rod;
}

ErrorID GPSDriverController::EndLogTag(int32_t attributes)
{
    ErrorID result = 0;
    for (CommandType end : {CMD_END_LOG_TAG, CMD_END_LOG_TAG_WITH_ATTRIB, CMD_END_LOG_TAG_WITHOUT_ATTRIB})
        if (AcceptsCommand(end))
        {
            result = ProcessCommand(end, attributes);
            break;
        }
    if (result == 501 && AcceptsCommand(CMD_FORCE_END_LOG_TAG))
    {
        const String caption(L"Receiver logging");
        if (ShellMessageBox(nullptr, L"The receiver could not end the log tag. End it anyway?", &caption,
                            MB_YESNO | MB_ICONWARNING) == IDYES)
            return ProcessCommand(CMD_FORCE_END_LOG_TAG);
    }
    return result;
}

bool GPSDriverController::StopLoggingToCollector(HWND owner)
{
    bool logging = false;
    if (!m_driver || !GetCommunicator().IsHeartbeatOK() ||
        !AcceptsCommand(CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR) ||
        ProcessCommand(CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR, &logging) != 0 || !logging)
        return false;
    if (owner && ShellMessageBox(owner, L"The receiver is logging to the data collector. Stop logging?",
                                 nullptr, MB_OKCANCEL) == IDCANCEL)
        return true;
    ProcessCommand(CMD_CLOSE_LOG_FILE);
    return false;
}

bool IsRTCM3Correction(RtkType rtk_type, RadioType radio, bool full_rtcm3, NetworkType network, bool is_base)
{
    if (is_base || network == NETWORK_NONE)
        return false;
    if (full_rtcm3)
        return IsRTCM_3(rtk_type);
    return IsRTCM_3_1(rtk_type) || (IsRTCM_3(rtk_type) && radio == RADIO_DC_INTERNET);
}

bool GPSDriverController::ExpectsRTCM3Messages()
{
    const GPSSettings& settings = GetGPSSettings();
    return IsRTCM3Correction(settings.m_rtk_type, m_gps_controller_settings.rtk_device,
                             m_gps_options.m_supports_full_rtcm3, settings.rtk_network, IsBase());
}

bool GPSDriverController::UsesReceiverProjection()
{
    return m_gps_controller_settings.m_use_rtcm3_1021_1027 || GetGPSSettings().m_log_projection;
}

bool IsGPSAntennaSlant()
{
    return GetGPSDriverController()->GetGPSControllerSettings().m_antenna.GetSlant();
}

bool GPSDriverController::CollectReceiverLogFiles(HWND owner, LogFilesCallback callback, StatusReport* report)
{
    if (!m_driver || !AcceptsCommand(CMD_GET_LOG_STATUS) || !GetCommunicator().IsHeartbeatOK())
        return false;
    if (auto* status = dynamic_cast<NoUIStatusReport*>(report))
        status->ShowStatus(String());
    long total = 0, free_space = 0;
    bool logging = false, second = false;
    ProcessCommand(CMD_GET_LOG_STATUS, &total, &free_space, &logging, &second, report);
    m_receiver_logging = logging;
    if (!logging)
        return false;
    if (AcceptsCommand(CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR))
    {
        if (ShellMessageBox(owner, L"The receiver is logging to the data collector. Stop logging?", nullptr,
                            MB_OKCANCEL) == IDCANCEL)
            return true;
    }
    else
    {
        if (ShellMessageBox(owner, L"The receiver is logging. Stop logging and collect its files?", nullptr,
                            MB_YESNO) != IDYES)
            return false;
        if (AcceptsCommand(CMD_GET_LOG_FILES))
        {
            FileEntryList files;
            if (ProcessCommand(CMD_GET_LOG_FILES, &files, report) != 0)
                return false;
            if (callback)
                callback(String(L"Receiver log files"), 0);
        }
    }
    ProcessCommand(CMD_CLOSE_LOG_FILE, report);
    return false;
}
