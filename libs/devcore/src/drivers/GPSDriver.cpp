#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <devcore/DriverEnvironment.h>
#include <devcore/GNSSConversions.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/drivers/NMEAWriter.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/IProtocol.h>
#include <mutex>

namespace
{
// Guards the shared antenna database against being freed by one driver while
// another thread looks an antenna up, and counts the drivers that use it.
std::mutex s_antenna_lock;
int s_driver_count = 0;

// Empties and frees the shared database and leaves its holder without an
// object, so that the next use creates and loads a fresh one.
void ReleaseSharedAntennas(autocreate_ptr<GPSAntennas>& holder)
{
    if (!holder.exists())
        return;
    if (!holder->IsEmpty())
        holder->Clear();
    holder.reset();
}

// The cached reading's tilt status values.
constexpr int32_t TILT_STATUS_SENSOR_DELAY = 3;
constexpr int32_t TILT_STATUS_NONE = 4;
constexpr int32_t TILT_STATUS_NO_SAMPLE = 6;
// An antenna state that tells nothing about the antenna.
constexpr int32_t ANTENNA_STATE_UNKNOWN = 6;
} // namespace

GPSDriver::GPSDriver(const DoDynObjectInfo& info, IProtocol* protocol)
    : PositionDriver(info, protocol), m_log_extension(L".log"), m_rinex_abbreviation(L"UNK")
{
    // GNSS receivers are offered 9600 to 115200 baud and default to 115200.
    m_com_options.m_baud_rates = 1984;
    m_com_defaults.m_baud = static_cast<BaudRate>(1024);
    ::Initialize(m_gps_settings);
    ::Initialize(m_gps_defaults);
    ::Initialize(m_base_options);
    ::Initialize(m_rover_options);
    GPSDriver::ClearCachedBaseInfo();
    m_datum_shift_14.Clear();
    std::lock_guard<std::mutex> lock(s_antenna_lock);
    ++s_driver_count;
}

GPSDriver::~GPSDriver()
{
    // A log still being written is closed, so that nothing written is lost; a
    // close that fails is reported.
    if (m_dc_log.IsStarted())
        m_dc_log.End();
    m_external_port_thread.reset();
    m_rtcm3_parser.reset();
    m_projection.reset();

    std::lock_guard<std::mutex> lock(s_antenna_lock);
    // The database is shared: it goes only with the last driver, never from
    // under another driver that still reads it.
    if (--s_driver_count <= 0)
    {
        s_driver_count = 0;
        ReleaseSharedAntennas(m_antennas);
    }
}

String GPSDriver::GetType()
{
    return L"GPS";
}

bool GPSDriver::IsGPS()
{
    return true;
}

bool GPSDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_SUPPORTS_EXTERNAL_RADIO:
    case CMD_SUPPORTS_NETWORK_TYPE:
    case CMD_SET_GPS_SETTINGS:
    case CMD_GET_GPS_SETTINGS_POINTER:
    case CMD_GET_GPS_BASE_OPTIONS:
    case CMD_GET_GPS_ROVER_OPTIONS:
    case CMD_GET_GPS_BASE_DEFAULTS:
    case CMD_GET_GPS_ROVER_DEFAULTS:
    case CMD_START_SAT_INFO_STREAM:
    case CMD_START_FORECAST_STREAM:
    case CMD_SET_AS_ROVER:
    case CMD_QUICK_SET_AS_ROVER:
    case CMD_VALIDATE_BASE_ID:
    case CMD_SET_RADIO_TYPE:
    case CMD_GET_CACHED_GPSRAW:
    case CMD_SET_GPS_ANTENNA:
    case CMD_SET_LOG_TAG_ROD:
    case CMD_SUPPORTS_ABSOLUTE_ANTENNA_OFFSETS:
    case CMD_SUPPORTS_RELATIVE_ANTENNA_OFFSETS:
        return true;
    case CMD_QUERY_GPS_BASE_OPTIONS:
    case CMD_QUERY_GPS_ROVER_OPTIONS:
        // Carried out, but not offered to the screens.
        return false;
    case CMD_GET_ANTENNA_LIST:
        return AcceptsCommand(CMD_GET_INTERNAL_ANTENNA);
    case CMD_GET_DEFAULT_BASE_ANTENNA:
    case CMD_GET_DEFAULT_ROVER_ANTENNA:
        return AcceptsCommand(CMD_GET_ANTENNA_LIST);
    case CMD_SET_LOG_INTERVAL:
        return (IsBase() ? m_base_options : m_rover_options).m_log_rates != 0;
    default:
        return PositionDriver::AcceptsCommand(type);
    }
}

ErrorID GPSDriver::GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                               StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    message = nullptr;
    if (GetStreamMessage(message, timeout, true, type, report) == 0)
    {
        // A stream of the kind runs already: drain it and keep the newest.
        SensorMessage* newest = message;
        for (;;)
        {
            SensorMessage* next = nullptr;
            if (GetStreamMessage(next, 20, false, type, report) != 0)
                break;
            if (next == nullptr)
                break;
            if (newest != nullptr)
                newest->Release();
            newest = next;
        }
        message = newest;
        return 0;
    }
    if (m_protocol != nullptr)
    {
        if (ErrorID e = m_protocol->ClearRcvr())
            return e;
    }
    if (ErrorID e = StartStream(type, nullptr))
        return e;
    if (ErrorID e = GetStreamMessage(message, timeout, true, type, report))
        return e;
    // The stream started here does not outlive the call.
    StopStream(MSG_TYPE_ALL, nullptr);
    return 0;
}

ErrorID GPSDriver::OpenCommunications(StatusReport* report)
{
    CreateExternalPortThread();
    return PositionDriver::OpenCommunications(report);
}

ErrorID GPSDriver::CloseCommunications()
{
    m_external_port_thread.reset();
    return PositionDriver::CloseCommunications();
}

ErrorID GPSDriver::UpdateNMEAWriter(NMEAData* data)
{
    // A receiver that logs its own NMEA to the data collector's port keeps
    // the sentences it outputs itself; the writer builds only the rest.
    const bool driver_logs_nmea = AcceptsCommand(CMD_LOG_NMEA_TO_DC_PORT);
    GPSRawPoint raw;
    if (ErrorID e = GetCachedGPSRaw(&raw))
        return e;
    VisibleSatList satellites;
    if (ErrorID e = GetCachedVisibleSatList(&satellites))
        return e;
    if (!m_nmea_writer)
        m_nmea_writer =
            std::unique_ptr<NMEAWriter, void (*)(NMEAWriter*)>(new NMEAWriter(), &NMEAWriter::Destroy);
    m_nmea_writer->m_extended_gga = m_gps_settings.m_nmea_use_extended_precision;
    return m_nmea_writer->Update(m_nmea_port, &m_nmea_log, data, m_gps_settings.m_dc_nmea_output,
                                 static_cast<uint32_t>(m_rover_options.m_nmea_msgs), driver_logs_nmea, &raw,
                                 &satellites, &m_gps_settings);
}

ErrorID GPSDriver::StartNMEA(PortNames /*port*/, BaudRate /*baud*/, NMEAOutputRate* /*rates*/,
                             StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetCachedGPSRaw(GPSRawPoint* out)
{
    if (out == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    out->Copy(m_cached_raw);
    return 0;
}

ErrorID GPSDriver::GetCachedVisibleSatList(VisibleSatList* out)
{
    if (out == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    *out = m_visible_sats;
    return 0;
}

ErrorID GPSDriver::GetSatOnOff(SatOnOffStatus*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetSatOnOff(SatOnOffStatus*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetAlmanac(SatType, EphemerisList*, KorvaneTime*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::ConfigureRTKPort(StatusReport* report)
{
    return IsBase() ? ConfigureBaseRTKPort(report) : ConfigureRoverRTKPort(report);
}

ErrorID GPSDriver::SetRadio(RadioType type, InternalRadio radio)
{
    m_radio_type = type;
    m_internal_radio = radio;
    return 0;
}

ErrorID GPSDriver::ConfigureBaseRTKPort(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::ConfigureRoverRTKPort(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetInternalAntenna(GPSAntennaInfo& out)
{
    if (m_internal_antenna_cached)
    {
        out = m_internal_antenna_info;
        return 0;
    }
    if (!m_internal_antenna_manufacturer.IsEmpty() || !m_internal_antenna_model.IsEmpty())
    {
        GPSAntennaInfo found;
        if (ErrorID e =
                FindAntenna(m_internal_antenna_manufacturer.c_str(), m_internal_antenna_model.c_str(), found))
            return e;
        out = found;
    }
    else
    {
        GPSAntennaInfo none(L"None", L"NONE                ");
        none.m_description = L"NONE";
        out = none;
    }
    m_internal_antenna_info = out;
    m_internal_antenna_cached = true;
    return 0;
}

ErrorID GPSDriver::GetAntennaList(std::list<GPSAntennaInfo>& list)
{
    GPSAntennaInfo antenna;
    if (ErrorID e = GetInternalAntenna(antenna))
        return e;
    list.push_back(antenna);
    return 0;
}

ErrorID GPSDriver::GetDefaultBaseAntenna(GPSAntennaInfo& out)
{
    if (AcceptsCommand(CMD_GET_INTERNAL_ANTENNA))
        return ProcessCommand(CMD_GET_INTERNAL_ANTENNA, &out);
    if (!AcceptsCommand(CMD_GET_ANTENNA_LIST))
        return ErrorString(29);
    std::list<GPSAntennaInfo> list;
    ErrorID const e = GetAntennaList(list);
    if (e == 0 && !list.empty())
        out = list.front();
    return e;
}

ErrorID GPSDriver::GetDefaultRoverAntenna(GPSAntennaInfo& out)
{
    return GetDefaultBaseAntenna(out);
}

ErrorID GPSDriver::SetGPSSettings(const GPSSettings* settings)
{
    if (settings == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    m_gps_settings = *settings;
    return 0;
}

ErrorID GPSDriver::GetGPSDefaults(GPSSettings* out)
{
    if (out == nullptr)
        return ErrorString(20);
    *out = m_gps_defaults;
    return 0;
}

ErrorID GPSDriver::SetAsBase(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetAsRover(StatusReport*)
{
    return 0;
}

ErrorID GPSDriver::QuickSetAsRover(StatusReport* report)
{
    return SetAsRover(report);
}

ErrorID GPSDriver::CheckBase(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CheckRover(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetBasePosition(double, double, double, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::DeleteLogFile(const char*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CopyLogFile(const char*, LogStorageLocations, LogStorageLocations, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::FormatCard(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetLogStatus(long&, long&, bool&, bool&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetLogFiles(FileEntryList&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::DownloadLogFile(char*, char*, int, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::OpenLogFile(const char*, GPSAntennaHeight*, bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::OpenLogFilesWithoutPrompts(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CloseLogFile(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetCurrentLogDrive(LogStorageLocations, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetCurrentLogDrive(LogStorageLocations&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetLogAntenna(const GPSAntennaHeight*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetGPSAntenna(GPSAntennaHeight* antenna, StatusReport*)
{
    if (antenna == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    m_antenna = *antenna;
    return 0;
}

AntennaState GPSDriver::GetAntennaState()
{
    return static_cast<AntennaState>(ANTENNA_STATE_UNKNOWN);
}

ErrorID GPSDriver::PingBattery()
{
    return 0;
}

ErrorID GPSDriver::StartLogTag(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::EndLogTag(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetLogInterval(double seconds)
{
    m_log_interval = seconds;
    return 0;
}

ErrorID GPSDriver::EjectFileCard(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::AccessInternalMemory(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetUSBMode(USBMode&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::ResetRTK(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::QueryRuntimeBaseOptions(StatusReport*)
{
    return 0;
}

ErrorID GPSDriver::QueryRuntimeRoverOptions(StatusReport*)
{
    return 0;
}

ErrorID GPSDriver::SetRoverPosition(double, double, double, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetINSSettings(INSSettings&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetINSSettings(const INSSettings&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetBasePointID(char*, RtkType, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetDCIDCPort(int&)
{
    return ErrorString(29);
}

ErrorID GPSDriver::DiscoverPorts(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetLogFileAutoStart(bool)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetLogFileDiagnostic(bool on)
{
    m_log_diagnostic = on;
    return 0;
}

ErrorID GPSDriver::Set14ParameterDatum(DatumShift14Parameter* datum, StatusReport*)
{
    if (datum != nullptr)
        m_datum_shift_14 = *datum;
    else
        m_datum_shift_14.Clear();
    return 0;
}

ErrorID GPSDriver::Get14ParameterDatum(DatumShift14Parameter* out)
{
    if (out != nullptr)
        *out = m_datum_shift_14;
    return 0;
}

void GPSDriver::ResetTiltValues()
{
    GPSReading& reading = m_cached_raw.m_reading;
    reading.m_tilt[0] = GPS_TILT_MISSING;
    reading.m_tilt[1] = GPS_TILT_MISSING;
    reading.m_tilt[2] = 0.0;
    reading.m_tilt_companion = 0.0;
    m_cached_tilt_status = TILT_STATUS_NONE;
}

ErrorID GPSDriver::SendNMEAToDCPort(const char* data, unsigned int length, StatusReport* report)
{
    if (data == nullptr && length > 0)
        return ErrorString(20);
    ErrorID result = 0;
    if (m_nmea_port != nullptr)
        result = m_nmea_port->Send(data, length, 500, report);
    if (m_nmea_log.IsStarted())
        result = m_nmea_log.Write(reinterpret_cast<const unsigned char*>(data), length);
    return result;
}

ErrorID GPSDriver::AddTiltInfo()
{
    if (!m_rover_options.m_supports_tilt)
        return 0;
    unsigned long const interval = PosRateInterval();
    if (m_tilt_sample.tick == 0)
    {
        m_cached_tilt_status = TILT_STATUS_NO_SAMPLE;
        return 0;
    }
    unsigned long const now = Uclock() & 0xFFFFFFFFul;
    unsigned long const tick = m_tilt_sample.tick;
    unsigned long const age = now >= tick ? now - tick : tick - now;
    GPSReading& reading = m_cached_raw.m_reading;
    if (age < 5 * interval)
    {
        reading.m_tilt[1] = m_tilt_sample.y_tilt;
        reading.m_tilt[0] = m_tilt_sample.x_tilt;
        m_cached_tilt_status = m_tilt_sample.sensor_status;
        if (m_rover_options.m_supports_tilt_orientation)
            reading.m_tilt[2] = m_tilt_sample.orientation;
    }
    else if (m_gps_settings.m_use_IMU_sensors && m_rover_options.m_supports_tilt)
        m_cached_tilt_status = TILT_STATUS_SENSOR_DELAY;
    return 0;
}

ErrorID GPSDriver::GetLBandInfo(LBandInfo*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetLBandSatList(std::list<LBandSat*>&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetOmniStarPos(double*, double*, double*, char*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetOmniStarPos(double, double, double, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SeedPosition(double, double, double, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::UseOmniStarStaticInit(bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetLBandFreq(long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SyncLbandWithRTK(double*, double*, double*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetRTKThreadStatus(bool& running)
{
    running = m_external_port_thread != nullptr && m_rtk_port_callback != nullptr;
    return 0;
}

ErrorID GPSDriver::SetGPSReading(const GPSReading*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetHeading(double)
{
    return ErrorString(29);
}

ErrorID GPSDriver::FilterSlopeSensor(double, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetProjectionLogging(ProjectionParameters* projection)
{
    if (projection == nullptr)
        return ErrorString(20);
    if (!m_projection)
        m_projection = std::make_unique<ProjectionParameters>();
    *m_projection = *projection;
    return 0;
}

ErrorID GPSDriver::StartRtkMessages(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::StopRtkMessages(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::StartCalibrationMessages(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::StopCalibrationMessages(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetFlipBoard(bool&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetFlipBoard(bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetQuickStartPos(double, double, double, bool*, bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetGPSForTilt(bool&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetGPSForTilt(bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateTiltZero(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateIMUPole(bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateIMUDriverDriven(bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetSensorMode(SensorMode, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateTiltXY(double*, double*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateRotation(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateCompassAuto(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateCompassAlignment(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetCalibrationStatus(CalibrationStatus*, bool, StatusReport*)
{
    return ErrorString(29);
}

double GPSDriver::GetTiltMaxStdDev()
{
    return 0.0004363323129985824;
}

ErrorID GPSDriver::CalibrateTiltInitialize(double*, double*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateTiltFinalize(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateSpinInitialize(GNSS_TiltCalibrationAction, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateSpinFinalize(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::CalibrateCancel(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetMultiBaseID(RTKMultiBaseID*, RadioType, InternalRadio, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetMultiBaseID(RTKMultiBaseID, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetTiltValues(double&, double&)
{
    return ErrorString(29);
}

bool GPSDriver::SupportsNetworkType(NetworkType type)
{
    uint32_t const offered = IsBase() ? m_base_network_types : m_rover_network_types;
    return (static_cast<uint32_t>(type) & offered) != 0;
}

ErrorID GPSDriver::DisableWiFiAccessPoint(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::EnableWiFiAccessPoint(StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetRemoteControl(bool&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::SetRemoteControl(bool, StatusReport*)
{
    return ErrorString(29);
}

bool GPSDriver::SupportsAbsoluteAntennaOffsets()
{
    return true;
}

bool GPSDriver::SupportsRelativeAntennaOffsets()
{
    return true;
}

ErrorID GPSDriver::GetBaseAntFromRover(GPSAntennaInfo*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID GPSDriver::GetBaseRodHeightFromRover(double*, StatusReport*)
{
    return ErrorString(29);
}

bool GPSDriver::IsBase() const
{
    return m_gps_settings.m_reserved_flag;
}

bool GPSDriver::IsRover() const
{
    return !IsBase();
}

unsigned int GPSDriver::PosRateInterval()
{
    int const hertz = PosRateToHertz(m_gps_settings.m_pos_rate);
    return static_cast<unsigned int>(1000.0 / (hertz > 0 ? hertz : 1));
}

ErrorID GPSDriver::GetGPSBaseOptions(GPSOptions& options, bool query, StatusReport* report)
{
    ErrorID e = 0;
    if (query && !m_options_queried)
    {
        CriticalSectionLocker lock(m_lock);
        e = QueryRuntimeBaseOptions(report);
        m_options_queried = true;
    }
    options = m_base_options;
    return e;
}

ErrorID GPSDriver::GetGPSRoverOptions(GPSOptions& options, bool query, StatusReport* report)
{
    ErrorID e = 0;
    if (query && !m_options_queried)
    {
        CriticalSectionLocker lock(m_lock);
        e = QueryRuntimeRoverOptions(report);
        m_options_queried = true;
    }
    options = m_rover_options;
    return e;
}

GPSAntennas* GPSDriver::GetGPSAntennas()
{
    return m_antennas.get();
}

GPSAntennas* GPSDriver::LoadedAntennas()
{
    GPSAntennas* antennas = m_antennas.get();
    if (antennas->IsEmpty())
    {
        String const path = g_environment->ConfigPath() + L"antinfo.xml";
        // A missing or broken list shows up as a failed lookup.
        antennas->LoadXML(path.c_str(), true);
    }
    return antennas;
}

ErrorID GPSDriver::FindAntenna(const wchar_t* manufacturer, const wchar_t* model, GPSAntennaInfo& out)
{
    std::lock_guard<std::mutex> lock(s_antenna_lock);
    GPSAntennas* antennas = LoadedAntennas();
    GPSAntennaInfo antenna(String(manufacturer != nullptr ? manufacturer : L""),
                           String(model != nullptr ? model : L""));
    ErrorID const e = antennas->GetAntenna(antenna);
    if (e == 0)
        out = antenna;
    return e;
}

double GPSDriver::ReferenceStationAntenna(const String& model, AntennaOffsetType current_type)
{
    // What the last reference station announced, shared by every GNSS driver
    // of the process.
    static String last_model;
    static AntennaOffsetType last_type = current_type;
    static double last_l1_offset = 0.0;

    std::lock_guard<std::mutex> lock(s_antenna_lock);
    if (model.IsEmpty() || (model == last_model && current_type == last_type))
        return last_l1_offset;
    last_model = model;

    GPSAntennas* antennas = LoadedAntennas();
    if (antennas->IsEmpty())
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER, "Antenna list is empty!!  Name is %s", model.c_char_str());
        return last_l1_offset;
    }
    GPSAntennaInfo found;
    if (antennas->GetAntenna(model, found) != 0)
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER, "Antenna Model %s not found!", model.c_char_str());
        return last_l1_offset;
    }
    GPSAntennaHeight height;
    height.SetAntenna(found, current_type);
    last_type = current_type;
    last_l1_offset = height.L1Offset();
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "Reference station antenna %s: L1 %.4f L2 %.4f",
                                   found.m_model.c_char_str(), height.L1Offset(), height.L2Offset());
    return last_l1_offset;
}
