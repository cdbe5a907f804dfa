// The GNSS command set of GPSDriver: each GNSS command becomes a call of one
// receiver operation, the caller's outputs are filled, and every command that
// this level does not know goes to the position-driver level.
//
// Order inside one command: the arguments are read, required pointers are
// checked (20, nothing else happens), members that the command sets are
// changed, the status text is shown, and then the operation runs, under the
// driver lock where the operation talks to the receiver.

#include <basekit/BufferSearch.h>
#include <cstring>
#include <devcore/drivers/FileEntryList.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/drivers/NMEAWriter.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/protocols/IProtocol.h>
#include <new>

namespace
{
// Shows a status text on the caller's report when the report can show one.
void ShowStatusText(StatusReport* report, const wchar_t* text)
{
    if (auto* shown = dynamic_cast<NoUIStatusReport*>(report))
        shown->ShowStatus(text);
}

// A bool argument is true when its word, read as a signed number, is above 0.
bool NextBool(CommandArgumentReader& args)
{
    return args.Next<intptr_t>() > 0;
}

// Copies at most 63 characters of text into a 64-byte member, terminated.
void CopyName(char (&out)[64], const char* text)
{
    safe_strcpy(out, text, sizeof out);
}

// Copies a member text as 8-bit text into the caller's buffer.
void CopyNarrow(char* out, const String& text)
{
    const char* narrow = text.c_char_str();
    std::strcpy(out, narrow != nullptr ? narrow : "");
}

// The tilt-calibration steps that the command selects by their bit value.
enum TiltCalibrationStep : intptr_t
{
    TILT_STEP_GET_CALIBRATION = 1,
    TILT_STEP_INITIALIZE = 2,
    TILT_STEP_ZERO = 4,
    TILT_STEP_XY = 8,
    TILT_STEP_ROTATION = 16,
    TILT_STEP_MAX_STD_DEV = 32,
    TILT_STEP_COMPASS_AUTO = 128,
    TILT_STEP_FINALIZE = 1024,
    TILT_STEP_COMPASS_ALIGNMENT = 2048,
    TILT_STEP_XY_AGAIN = 4096,
    TILT_STEP_IMU_POLE = 8192,
    TILT_STEP_IMU_DRIVER_DRIVEN = 16384
};

constexpr MessageType SATELLITE_INFO_MESSAGES = static_cast<MessageType>(4);
constexpr MessageType FORECAST_MESSAGES = static_cast<MessageType>(6);
} // namespace

ErrorID GPSDriver::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    CommandArgumentReader args(list);
    switch (type)
    {
    // Role, settings and options.
    case CMD_SUPPORTS_NETWORK_TYPE:
    {
        auto network = args.Next<NetworkType>();
        auto* out = args.Next<bool*>();
        if (out == nullptr)
            return ErrorString(20);
        *out = SupportsNetworkType(network);
        return 0;
    }
    case CMD_RESET_RTK:
    {
        auto* report = args.Next<StatusReport*>();
        ShowStatusText(report, L"Resetting RTK\n");
        CriticalSectionLocker lock(m_lock);
        return ResetRTK(report);
    }
    case CMD_SET_GPS_SETTINGS:
    {
        auto* settings = args.Next<const GPSSettings*>();
        if (settings == nullptr)
            return ErrorString(20);
        return SetGPSSettings(settings);
    }
    case CMD_GET_GPS_SETTINGS_POINTER:
    {
        auto** out = args.Next<GPSSettings**>();
        if (out == nullptr)
            return ErrorString(20);
        *out = &m_gps_settings;
        return 0;
    }
    case CMD_GET_GPS_BASE_OPTIONS:
    case CMD_GET_GPS_ROVER_OPTIONS:
    {
        auto* options = args.Next<GPSOptions*>();
        const bool query = NextBool(args);
        auto* report = args.Next<StatusReport*>();
        if (options == nullptr)
            return ErrorString(20);
        return type == CMD_GET_GPS_BASE_OPTIONS ? GetGPSBaseOptions(*options, query, report)
                                                : GetGPSRoverOptions(*options, query, report);
    }
    case CMD_QUERY_GPS_BASE_OPTIONS:
    case CMD_QUERY_GPS_ROVER_OPTIONS:
    {
        auto* options = args.Next<GPSOptions*>();
        auto* report = args.Next<StatusReport*>();
        if (options == nullptr)
            return ErrorString(20);
        m_options_queried = false;
        return type == CMD_QUERY_GPS_BASE_OPTIONS ? GetGPSBaseOptions(*options, true, report)
                                                  : GetGPSRoverOptions(*options, true, report);
    }
    case CMD_GET_GPS_BASE_DEFAULTS:
    case CMD_GET_GPS_ROVER_DEFAULTS:
    {
        auto* out = args.Next<GPSSettings*>();
        if (out == nullptr)
            return ErrorString(20);
        const ErrorID e = GetGPSDefaults(out);
        if (e == 0)
            out->m_reserved_flag = type == CMD_GET_GPS_BASE_DEFAULTS;
        return e;
    }
    case CMD_GET_GPS_ERROR_TYPE:
    {
        auto* out = args.Next<GPSErrorType*>();
        if (out == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        *out = m_cached_raw.m_reading.m_error_type;
        return 0;
    }
    case CMD_SET_AS_BASE:
    {
        auto* report = args.Next<StatusReport*>();
        m_gps_settings.m_reserved_flag = true;
        CriticalSectionLocker lock(m_lock);
        return SetAsBase(report);
    }
    case CMD_SET_AS_ROVER:
    {
        auto* report = args.Next<StatusReport*>();
        m_gps_settings.m_reserved_flag = false;
        ClearCachedBaseInfo();
        CriticalSectionLocker lock(m_lock);
        return SetAsRover(report);
    }
    case CMD_QUICK_SET_AS_ROVER:
        return QuickSetAsRover(args.Next<StatusReport*>());
    case CMD_CONFIGURE_RTK_PORT:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return ConfigureRTKPort(report);
    }
    case CMD_VALIDATE_BASE_ID:
    {
        auto id = args.Next<int>();
        auto rtk = args.Next<RtkType>();
        CriticalSectionLocker lock(m_lock);
        return ValidateBaseID(id, rtk);
    }
    case CMD_CHECK_BASE:
    case CMD_CHECK_ROVER:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return type == CMD_CHECK_BASE ? CheckBase(report) : CheckRover(report);
    }
    case CMD_SET_BASE_POSITION:
    case CMD_SET_ROVER_POSITION:
    {
        auto latitude = args.Next<double>();
        auto longitude = args.Next<double>();
        auto height = args.Next<double>();
        auto* report = args.Next<StatusReport*>();
        if (type == CMD_SET_BASE_POSITION)
        {
            // The receiver is a base from now on, even when it refuses the
            // position.
            m_gps_settings.m_reserved_flag = true;
            CriticalSectionLocker lock(m_lock);
            return SetBasePosition(latitude, longitude, height, report);
        }
        CriticalSectionLocker lock(m_lock);
        return SetRoverPosition(latitude, longitude, height, report);
    }
    case CMD_SET_RADIO_TYPE:
    {
        auto radio = args.Next<RadioType>();
        auto internal = args.Next<InternalRadio>();
        return SetRadio(radio, internal);
    }
    case CMD_SET_PROJECTION_LOGGING:
        return SetProjectionLogging(args.Next<ProjectionParameters*>());
    case CMD_SET_14_PARAM_DATUM_SHIFT:
    {
        auto* datum = args.Next<DatumShift14Parameter*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return Set14ParameterDatum(datum, report);
    }
    case CMD_GET_14_PARAM_DATUM_SHIFT:
        return Get14ParameterDatum(args.Next<DatumShift14Parameter*>());
    case CMD_SUPPORTS_ABSOLUTE_ANTENNA_OFFSETS:
    case CMD_SUPPORTS_RELATIVE_ANTENNA_OFFSETS:
    {
        auto* out = args.Next<bool*>();
        if (out == nullptr)
            return ErrorString(20);
        *out = type == CMD_SUPPORTS_ABSOLUTE_ANTENNA_OFFSETS ? SupportsAbsoluteAntennaOffsets()
                                                             : SupportsRelativeAntennaOffsets();
        return 0;
    }

    // Antennas.
    case CMD_GET_INTERNAL_ANTENNA:
    case CMD_GET_DEFAULT_BASE_ANTENNA:
    case CMD_GET_DEFAULT_ROVER_ANTENNA:
    {
        auto* out = args.Next<GPSAntennaInfo*>();
        if (out == nullptr)
            return ErrorString(20);
        if (type == CMD_GET_INTERNAL_ANTENNA)
            return GetInternalAntenna(*out);
        return type == CMD_GET_DEFAULT_BASE_ANTENNA ? GetDefaultBaseAntenna(*out)
                                                    : GetDefaultRoverAntenna(*out);
    }
    case CMD_GET_BASE_ANT_FROM_ROVER:
    {
        auto* out = args.Next<GPSAntennaInfo*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetBaseAntFromRover(out, report);
    }
    case CMD_GET_ANTENNA_LIST:
    {
        auto* out = args.Next<std::list<GPSAntennaInfo>*>();
        if (out == nullptr)
            return ErrorString(20);
        return GetAntennaList(*out);
    }
    case CMD_GET_BASE_ROD_HEIGHT_FROM_ROVER:
    {
        auto* out = args.Next<double*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetBaseRodHeightFromRover(out, report);
    }
    case CMD_SET_GPS_ANTENNA:
    {
        auto* antenna = args.Next<GPSAntennaHeight*>();
        auto* report = args.Next<StatusReport*>();
        if (antenna != nullptr)
        {
            m_log_antenna = *antenna;
            m_antenna = *antenna;
        }
        CriticalSectionLocker lock(m_lock);
        return SetGPSAntenna(antenna, report);
    }
    case CMD_GET_ANTENNA_STATUS:
    {
        auto* out = args.Next<AntennaState*>();
        if (out == nullptr)
            return ErrorString(20);
        *out = GetAntennaState();
        return 0;
    }

    // Streams, almanac, satellites.
    case CMD_START_SAT_INFO_STREAM:
    {
        CriticalSectionLocker lock(m_lock);
        return StartStream(SATELLITE_INFO_MESSAGES, nullptr);
    }
    case CMD_START_FORECAST_STREAM:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return StartStream(FORECAST_MESSAGES, report);
    }
    case CMD_GET_ALMANAC:
    {
        auto system = args.Next<SatType>();
        auto* almanac = args.Next<EphemerisList*>();
        auto* time = args.Next<KorvaneTime*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetAlmanac(system, almanac, time, report);
    }
    case CMD_GET_CACHED_GPSRAW:
    {
        auto* out = args.Next<GPSRawPoint*>();
        if (out == nullptr)
            return ErrorString(20);
        return GetCachedGPSRaw(out);
    }
    case CMD_GET_SAT_ON_OFF:
    case CMD_SET_SAT_ON_OFF:
    {
        auto* status = args.Next<SatOnOffStatus*>();
        auto* report = args.Next<StatusReport*>();
        if (type == CMD_GET_SAT_ON_OFF)
        {
            if (status == nullptr)
                return ErrorString(20);
            *status = SatOnOffStatus{};
            ShowStatusText(report, L"Getting satellite status\n");
            CriticalSectionLocker lock(m_lock);
            return GetSatOnOff(status, report);
        }
        ShowStatusText(report, L"Setting satellite status\n");
        CriticalSectionLocker lock(m_lock);
        return SetSatOnOff(status, report);
    }
    case CMD_GET_SAT_NUM_BREAKDOWN:
    {
        auto* out = args.Next<int32_t*>();
        if (out != nullptr)
        {
            CriticalSectionLocker lock(m_lock);
            std::memcpy(out, m_sat_breakdown, sizeof m_sat_breakdown);
        }
        return 0;
    }

    // Corrections, ports and NMEA output.
    case CMD_GET_BASE_POSITION_FROM_ROVER:
    {
        auto* latitude = args.Next<double*>();
        auto* longitude = args.Next<double*>();
        auto* elevation = args.Next<TypedElevation*>();
        auto* id = args.Next<char*>();
        auto* report = args.Next<StatusReport*>();
        if (latitude == nullptr || longitude == nullptr || elevation == nullptr)
            return ErrorString(20);
        ShowStatusText(report, L"Getting base position\n");
        elevation->type = static_cast<ElevationType>(0);
        CriticalSectionLocker lock(m_lock);
        return GetBasePositionFromRover(latitude, longitude, elevation, id, report);
    }
    case CMD_START_NMEA:
    {
        auto port = args.Next<PortNames>();
        auto baud = args.Next<BaudRate>();
        auto* rates = args.Next<NMEAOutputRate*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return StartNMEA(port, baud, rates, report);
    }
    case CMD_SEND_NMEA_TO_DC_PORT:
    {
        auto* data = args.Next<const char*>();
        auto length = args.Next<unsigned int>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        if (!m_nmea_writer)
            m_nmea_writer = std::unique_ptr<NMEAWriter, void (*)(NMEAWriter*)>(
                new (std::nothrow) NMEAWriter(), &NMEAWriter::Destroy);
        if (!m_nmea_writer)
            return 29; // nothing to send with; not worth an error of its own
        return SendNMEAToDCPort(data, length, report);
    }
    case CMD_UPDATE_NMEA_WRITER:
        return UpdateNMEAWriter(args.Next<NMEAData*>());
    case CMD_SEND_RTK_TO_ROVER:
    {
        auto* data = args.Next<const unsigned char*>();
        auto length = args.Next<unsigned int>();
        if (data == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return SendRTKToRover(data, length);
    }
    case CMD_SET_BASE_POINT_ID:
    {
        auto* id = args.Next<char*>();
        auto rtk = args.Next<RtkType>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SetBasePointID(id, rtk, report);
    }
    case CMD_GET_DCI_DC_PORT:
    {
        auto* out = args.Next<int*>();
        if (out == nullptr)
            return ErrorString(20);
        return GetDCIDCPort(*out);
    }
    case CMD_DISCOVER_PORTS:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return DiscoverPorts(report);
    }
    case CMD_GET_RTK_THREAD_STATUS:
    {
        auto* out = args.Next<bool*>();
        if (out == nullptr)
            return ErrorString(20);
        return GetRTKThreadStatus(*out);
    }
    case CMD_START_RTK_MESSAGE_STREAM:
    case CMD_STOP_RTK_MESSAGE_STREAM:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return type == CMD_START_RTK_MESSAGE_STREAM ? StartRtkMessages(report) : StopRtkMessages(report);
    }
    case CMD_GET_MULTIBASE_ID:
    {
        auto* id = args.Next<RTKMultiBaseID*>();
        auto radio = args.Next<RadioType>();
        auto internal = args.Next<InternalRadio>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetMultiBaseID(id, radio, internal, report);
    }
    case CMD_SET_MULTIBASE_ID:
    {
        auto id = args.Next<RTKMultiBaseID>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SetMultiBaseID(id, report);
    }
    case CMD_ASSIGN_RTK_FROM_BASE_PORT:
    {
        // The port registers and unregisters from the base server's thread
        // while the driver's thread writes corrections into it: the driver
        // lock keeps a port from going away in the middle of a write.
        auto* port = args.Next<RTKFromBasePort*>();
        CriticalSectionLocker lock(m_lock);
        m_rtk_from_base_port = port;
        return 0;
    }

    // Receiver logging.
    case CMD_FORMAT_CARD:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return FormatCard(report);
    }
    case CMD_DOWNLOAD_LOG_FILE:
    {
        auto* name = args.Next<char*>();
        auto* destination = args.Next<char*>();
        auto flags = args.Next<int>();
        auto* report = args.Next<StatusReport*>();
        if (name == nullptr || destination == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return DownloadLogFile(name, destination, flags, report);
    }
    case CMD_DELETE_LOG_FILE:
    {
        auto* name = args.Next<const char*>();
        auto* report = args.Next<StatusReport*>();
        if (name == nullptr)
            return ErrorString(20);
        ShowStatusText(report, L"Deleting log file\n");
        CriticalSectionLocker lock(m_lock);
        return DeleteLogFile(name, report);
    }
    case CMD_COPY_LOG_FILE:
    {
        auto* name = args.Next<const char*>();
        auto from = args.Next<LogStorageLocations>();
        auto to = args.Next<LogStorageLocations>();
        auto* report = args.Next<StatusReport*>();
        if (name == nullptr)
            return ErrorString(20);
        ShowStatusText(report, L"Copying log file\n");
        CriticalSectionLocker lock(m_lock);
        return CopyLogFile(name, from, to, report);
    }
    case CMD_GET_LOG_STATUS:
    {
        auto* total = args.Next<long*>();
        auto* free_space = args.Next<long*>();
        auto* logging = args.Next<bool*>();
        auto* second = args.Next<bool*>();
        auto* report = args.Next<StatusReport*>();
        if (total == nullptr || free_space == nullptr || logging == nullptr || second == nullptr)
            return ErrorString(20);
        ShowStatusText(report, L"Getting log status\n");
        CriticalSectionLocker lock(m_lock);
        return GetLogStatus(*total, *free_space, *logging, *second, report);
    }
    case CMD_OPEN_LOG_FILE:
    {
        auto* name = args.Next<const char*>();
        auto* antenna = args.Next<GPSAntennaHeight*>();
        const bool append = NextBool(args);
        auto* report = args.Next<StatusReport*>();
        if (antenna != nullptr)
            m_log_antenna = *antenna;
        CriticalSectionLocker lock(m_lock);
        return OpenLogFile(name, &m_log_antenna, append, report);
    }
    case CMD_OPEN_LOG_FILE_WITHOUT_PROMPTS:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return OpenLogFilesWithoutPrompts(report);
    }
    case CMD_SET_LOG_FILE_AUTO_START:
        return SetLogFileAutoStart(NextBool(args));
    case CMD_SET_LOG_FILE_DIAGNOSTIC:
        return SetLogFileDiagnostic(NextBool(args));
    case CMD_CLOSE_LOG_FILE:
    {
        auto* report = args.Next<StatusReport*>();
        ShowStatusText(report, L"Closing log file\n");
        CriticalSectionLocker lock(m_lock);
        return CloseLogFile(report);
    }
    case CMD_SET_LOG_PATH:
    {
        auto* folder = args.Next<const wchar_t*>();
        if (folder == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return SetLogPath(folder);
    }
    case CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR:
    {
        auto* out = args.Next<bool*>();
        if (out == nullptr)
            return ErrorString(20);
        *out = m_dc_log.IsStarted();
        return 0;
    }
    case CMD_GET_LOG_FILES:
    {
        auto* files = args.Next<FileEntryList*>();
        auto* report = args.Next<StatusReport*>();
        if (files == nullptr)
            return ErrorString(20);
        ShowStatusText(report, L"Getting logging information\n");
        files->SimpleList::Clear();
        CriticalSectionLocker lock(m_lock);
        return GetLogFiles(*files, report);
    }
    case CMD_SET_RINEX_OBSERVER_AND_AGENCY:
    {
        auto* observer = args.Next<const char*>();
        auto* agency = args.Next<const char*>();
        if (observer == nullptr || agency == nullptr)
            return ErrorString(20);
        CopyName(m_rinex_observer, observer);
        CopyName(m_rinex_agency, agency);
        return 0;
    }
    case CMD_EJECT_FILECARD:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return EjectFileCard(report);
    }
    case CMD_SET_LOG_DRIVE:
    {
        auto drive = args.Next<LogStorageLocations>();
        auto* report = args.Next<StatusReport*>();
        ShowStatusText(report, L"Setting log drive.\n");
        CriticalSectionLocker lock(m_lock);
        return SetCurrentLogDrive(drive, report);
    }
    case CMD_GET_LOG_DRIVE:
    {
        auto* drive = args.Next<LogStorageLocations*>();
        auto* report = args.Next<StatusReport*>();
        if (drive == nullptr)
            return ErrorString(20);
        ShowStatusText(report, L"Getting log drive.\n");
        CriticalSectionLocker lock(m_lock);
        return GetCurrentLogDrive(*drive, report);
    }
    case CMD_SET_LOG_TAG_NAME:
    case CMD_SET_LOG_TAG_DESCRIPTION:
    {
        auto* text = args.Next<const char*>();
        if (text == nullptr)
            return ErrorString(20);
        CopyName(type == CMD_SET_LOG_TAG_NAME ? m_log_tag_name : m_log_tag_description, text);
        return 0;
    }
    case CMD_SET_LOG_TAG_ROD:
    {
        auto height = args.Next<double>();
        const bool slant = NextBool(args);
        m_log_antenna.m_height = height;
        m_log_antenna.m_slant = slant;
        return 0;
    }
    case CMD_START_LOG_TAG:
    case CMD_START_LOG_TAG_WITH_ATTRIB:
    case CMD_START_LOG_TAG_WITHOUT_ATTRIB:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return StartLogTag(report);
    }
    case CMD_END_LOG_TAG:
    case CMD_END_LOG_TAG_WITH_ATTRIB:
    case CMD_END_LOG_TAG_WITHOUT_ATTRIB:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return EndLogTag(report);
    }
    case CMD_SET_LOG_INTERVAL:
    {
        auto seconds = args.Next<double>();
        m_log_interval = seconds;
        CriticalSectionLocker lock(m_lock);
        return SetLogInterval(seconds);
    }
    case CMD_GET_RINEX_ABBREVIATION:
    case CMD_GET_LOG_FILE_EXTENSION:
    {
        auto* out = args.Next<char*>();
        if (out == nullptr)
            return ErrorString(20);
        CopyNarrow(out, type == CMD_GET_RINEX_ABBREVIATION ? m_rinex_abbreviation : m_log_extension);
        return 0;
    }

    // Tilt, heading, L-band and other receiver features.
    case CMD_SET_HEADING:
        return SetHeading(args.Next<double>());
    case CMD_GNSS_TILT_CALIBRATE:
    {
        auto action = args.Next<intptr_t>();
        auto* report = args.Next<StatusReport*>();
        auto** calibration = args.Next<void**>();
        auto* x = args.Next<double*>();
        auto* y = args.Next<double*>();
        const bool flag = NextBool(args);
        CriticalSectionLocker lock(m_lock);
        switch (action)
        {
        case TILT_STEP_GET_CALIBRATION:
            if (calibration == nullptr)
                return 20;
            *calibration = m_tilt_calibration;
            return 0;
        case TILT_STEP_INITIALIZE:
            return CalibrateTiltInitialize(x, y, report);
        case TILT_STEP_ZERO:
            return CalibrateTiltZero(report);
        case TILT_STEP_XY:
        case TILT_STEP_XY_AGAIN:
            return CalibrateTiltXY(x, y, report);
        case TILT_STEP_ROTATION:
            return CalibrateRotation(report);
        case TILT_STEP_MAX_STD_DEV:
            if (x == nullptr)
                return 20;
            *x = GetTiltMaxStdDev();
            return 0;
        case TILT_STEP_COMPASS_AUTO:
            return CalibrateCompassAuto(report);
        case TILT_STEP_FINALIZE:
            return CalibrateTiltFinalize(report);
        case TILT_STEP_COMPASS_ALIGNMENT:
            return CalibrateCompassAlignment(report);
        case TILT_STEP_IMU_POLE:
            return CalibrateIMUPole(flag, report);
        case TILT_STEP_IMU_DRIVER_DRIVEN:
            return CalibrateIMUDriverDriven(flag, report);
        default:
            return 35;
        }
    }
    case CMD_GNSS_GET_CALIBRATION_STATUS:
    {
        auto* status = args.Next<CalibrationStatus*>();
        const bool flag = NextBool(args);
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetCalibrationStatus(status, flag, report);
    }
    case CMD_ENABLE_WIFI_ACCESSPOINT:
    case CMD_DISABLE_WIFI_ACCESSPOINT:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return type == CMD_ENABLE_WIFI_ACCESSPOINT ? EnableWiFiAccessPoint(report)
                                                   : DisableWiFiAccessPoint(report);
    }
    case CMD_GET_LBAND_INFO:
    {
        auto* info = args.Next<LBandInfo*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetLBandInfo(info, report);
    }
    case CMD_GET_LBAND_SAT_LIST:
    {
        auto* satellites = args.Next<std::list<LBandSat*>*>();
        auto* report = args.Next<StatusReport*>();
        if (satellites == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return GetLBandSatList(*satellites, report);
    }
    case CMD_GET_OMNISTAR_POS:
    {
        auto* latitude = args.Next<double*>();
        auto* longitude = args.Next<double*>();
        auto* height = args.Next<double*>();
        auto* id = args.Next<char*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetOmniStarPos(latitude, longitude, height, id, report);
    }
    case CMD_SET_OMNISTAR_POS:
    case CMD_SEED_POSITION:
    {
        auto latitude = args.Next<double>();
        auto longitude = args.Next<double>();
        auto height = args.Next<double>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return type == CMD_SET_OMNISTAR_POS ? SetOmniStarPos(latitude, longitude, height, report)
                                            : SeedPosition(latitude, longitude, height, report);
    }
    case CMD_USE_OMNISTAR_STATIC_INIT:
    {
        const bool on = NextBool(args);
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return UseOmniStarStaticInit(on, report);
    }
    case CMD_SET_LBAND_FREQ:
    {
        auto frequency = args.Next<long>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SetLBandFreq(frequency, report);
    }
    case CMD_SYNC_LBAND_WITH_RTK:
    {
        auto* latitude = args.Next<double*>();
        auto* longitude = args.Next<double*>();
        auto* height = args.Next<double*>();
        auto* report = args.Next<StatusReport*>();
        if (latitude == nullptr || longitude == nullptr || height == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return SyncLbandWithRTK(latitude, longitude, height, report);
    }
    case CMD_QUICKSTART_POS:
    {
        auto latitude = args.Next<double>();
        auto longitude = args.Next<double>();
        auto height = args.Next<double>();
        auto* done = args.Next<bool*>();
        const bool flag = NextBool(args);
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SetQuickStartPos(latitude, longitude, height, done, flag, report);
    }
    case CMD_ACCESS_INTERNAL_MEMORY:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return AccessInternalMemory(report);
    }
    case CMD_CHECK_USBMODE:
    {
        auto* mode = args.Next<USBMode*>();
        auto* report = args.Next<StatusReport*>();
        if (mode == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return GetUSBMode(*mode, report);
    }
    case CMD_GET_INS_SETTINGS:
    case CMD_SET_INS_SETTINGS:
    {
        auto* settings = args.Next<INSSettings*>();
        auto* report = args.Next<StatusReport*>();
        if (settings == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return type == CMD_GET_INS_SETTINGS ? GetINSSettings(*settings, report)
                                            : SetINSSettings(*settings, report);
    }
    case CMD_SET_GPS_READING:
    {
        auto* reading = args.Next<const GPSReading*>();
        if (reading == nullptr)
            return ErrorString(20);
        return SetGPSReading(reading);
    }
    case CMD_SET_SLOPE_FILTER:
    {
        auto value = args.Next<double>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return FilterSlopeSensor(value, report);
    }
    case CMD_GET_FLIPBRD:
    case CMD_GET_GPS_FOR_TILT:
    case CMD_GET_REMOTE_CONTROL:
    {
        auto* out = args.Next<bool*>();
        auto* report = args.Next<StatusReport*>();
        if (out == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        if (type == CMD_GET_FLIPBRD)
            return GetFlipBoard(*out, report);
        return type == CMD_GET_GPS_FOR_TILT ? GetGPSForTilt(*out, report) : GetRemoteControl(*out, report);
    }
    case CMD_SET_FLIPBRD:
    case CMD_SET_GPS_FOR_TILT:
    case CMD_SET_REMOTE_CONTROL:
    {
        const bool on = NextBool(args);
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        if (type == CMD_SET_FLIPBRD)
            return SetFlipBoard(on, report);
        return type == CMD_SET_GPS_FOR_TILT ? SetGPSForTilt(on, report) : SetRemoteControl(on, report);
    }
    case CMD_SET_SENSOR_MODE:
    {
        auto mode = args.Next<SensorMode>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SetSensorMode(mode, report);
    }
    case CMD_GET_TILT_VALUES:
    {
        auto* x = args.Next<double*>();
        auto* y = args.Next<double*>();
        if (x == nullptr || y == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return GetTiltValues(*x, *y);
    }
    case CMD_START_CALIBRATION_MESSAGE_STREAM:
    case CMD_STOP_CALIBRATION_MESSAGE_STREAM:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return type == CMD_START_CALIBRATION_MESSAGE_STREAM ? StartCalibrationMessages(report)
                                                            : StopCalibrationMessages(report);
    }
    default:
        return PositionDriver::DoProcessCommand(type, list);
    }
}
