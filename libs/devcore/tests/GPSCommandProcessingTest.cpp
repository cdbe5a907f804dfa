// The GNSS command set: every GNSS command reaches its receiver operation
// with its arguments in order, under the driver lock where the command talks
// to the receiver, and returns the operation's result.

#include "DevcoreTestSupport.h"
#include "RecordingGNSSDriver.h"

#include <cstring>
#include <devcore/drivers/NoUIStatusReport.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{
struct DriverDeleter
{
    void operator()(GPSDriver* driver) const { driver->Release(); }
};
template <class D> using DriverPtr = std::unique_ptr<D, DriverDeleter>;

template <class T> CommandArgument W(T value)
{
    return ToCommandArgument(value);
}

// Runs a command with the given words, padded as a packed list is.
ErrorID RunCommand(GPSDriver& driver, CommandType type, std::vector<CommandArgument> words)
{
    words.resize(words.size() + COMMAND_ARGUMENT_PADDING, 0);
    return driver.ProcessCommandArguments(type, words.data());
}

constexpr ErrorID R = RecordingGNSSDriver::RESULT;

struct Row
{
    CommandType command;
    std::vector<CommandArgument> in;
    const char* operation;
    std::vector<CommandArgument> expected; // the operation's arguments
    bool locked;
    ErrorID result;
};
} // namespace

TEST(GPSCommandProcessing, EveryCommandReachesItsOperation)
{
    DriverPtr<RecordingGNSSDriver> owner(new RecordingGNSSDriver);
    RecordingGNSSDriver& d = *owner;

    // Objects that the command level reads or writes itself; the others only
    // need to be distinct addresses.
    alignas(16) char dummy[64 * 16] = {};
    auto P = [&](int k) { return W(static_cast<void*>(dummy + 16 * k)); };
    NoUIStatusReport report;
    const CommandArgument rep = W(static_cast<StatusReport*>(&report));
    GPSSettings settings{};
    GPSOptions options{};
    TypedElevation elevation{};
    SatOnOffStatus sat_status{};
    GPSAntennaHeight antenna;
    FileEntryList files;
    const double d1 = 0.5, d2 = -1.25, d3 = 123.75;

    const std::vector<Row> rows = {
        // Role, settings and options.
        {CMD_SUPPORTS_NETWORK_TYPE, {W(8), P(1)}, "SupportsNetworkType", {W(8)}, false, 0},
        {CMD_SUPPORTS_EXTERNAL_RADIO, {W(21), P(1)}, "SupportsExternalRadio", {W(21)}, false, 0},
        {CMD_RESET_RTK, {rep}, "ResetRTK", {rep}, true, R},
        {CMD_SET_GPS_SETTINGS, {P(0)}, "SetGPSSettings", {P(0)}, false, R},
        {CMD_GET_GPS_BASE_OPTIONS, {W(&options), W(1), rep}, "QueryRuntimeBaseOptions", {rep}, true, R},
        {CMD_QUERY_GPS_ROVER_OPTIONS, {W(&options), rep}, "QueryRuntimeRoverOptions", {rep}, true, R},
        {CMD_QUERY_GPS_BASE_OPTIONS, {W(&options), rep}, "QueryRuntimeBaseOptions", {rep}, true, R},
        {CMD_GET_GPS_BASE_DEFAULTS, {W(&settings)}, "GetGPSDefaults", {W(&settings)}, false, R},
        {CMD_GET_GPS_ROVER_DEFAULTS, {W(&settings)}, "GetGPSDefaults", {W(&settings)}, false, R},
        {CMD_SET_AS_BASE, {rep}, "SetAsBase", {rep}, true, R},
        {CMD_SET_AS_ROVER, {rep}, "SetAsRover", {rep}, true, R},
        {CMD_QUICK_SET_AS_ROVER, {rep}, "QuickSetAsRover", {rep}, false, R},
        {CMD_CONFIGURE_RTK_PORT, {rep}, "ConfigureRTKPort", {rep}, true, R},
        {CMD_VALIDATE_BASE_ID, {W(31), W(12)}, "ValidateBaseID", {W(31), W(12)}, true, R},
        {CMD_CHECK_BASE, {rep}, "CheckBase", {rep}, true, R},
        {CMD_CHECK_ROVER, {rep}, "CheckRover", {rep}, true, R},
        {CMD_SET_BASE_POSITION,
         {W(d1), W(d2), W(d3), rep},
         "SetBasePosition",
         {W(d1), W(d2), W(d3), rep},
         true,
         R},
        {CMD_SET_ROVER_POSITION,
         {W(d1), W(d2), W(d3), rep},
         "SetRoverPosition",
         {W(d1), W(d2), W(d3), rep},
         true,
         R},
        {CMD_SET_RADIO_TYPE, {W(24), W(10)}, "SetRadio", {W(24), W(10)}, false, R},
        {CMD_SET_PROJECTION_LOGGING, {P(2)}, "SetProjectionLogging", {P(2)}, false, R},
        {CMD_SET_14_PARAM_DATUM_SHIFT, {P(3), rep}, "Set14ParameterDatum", {P(3), rep}, true, R},
        {CMD_GET_14_PARAM_DATUM_SHIFT, {P(3)}, "Get14ParameterDatum", {P(3)}, false, R},
        // Antennas.
        {CMD_GET_INTERNAL_ANTENNA, {P(4)}, "GetInternalAntenna", {P(4)}, false, R},
        {CMD_GET_BASE_ANT_FROM_ROVER, {P(4), rep}, "GetBaseAntFromRover", {P(4), rep}, true, R},
        {CMD_GET_ANTENNA_LIST, {P(5)}, "GetAntennaList", {P(5)}, false, R},
        {CMD_GET_DEFAULT_BASE_ANTENNA, {P(4)}, "GetDefaultBaseAntenna", {P(4)}, false, R},
        {CMD_GET_DEFAULT_ROVER_ANTENNA, {P(4)}, "GetDefaultRoverAntenna", {P(4)}, false, R},
        {CMD_GET_BASE_ROD_HEIGHT_FROM_ROVER, {P(6), rep}, "GetBaseRodHeightFromRover", {P(6), rep}, true, R},
        {CMD_SET_GPS_ANTENNA, {W(&antenna), rep}, "SetGPSAntenna", {W(&antenna), rep}, true, R},
        // Streams, almanac, satellites.
        {CMD_START_SAT_INFO_STREAM, {}, "StartStream", {W(4), W(0)}, true, R},
        {CMD_START_FORECAST_STREAM, {rep}, "StartStream", {W(6), rep}, true, R},
        {CMD_GET_ALMANAC, {W(1), P(7), P(8), rep}, "GetAlmanac", {W(1), P(7), P(8), rep}, true, R},
        {CMD_GET_CACHED_GPSRAW, {P(9)}, "GetCachedGPSRaw", {P(9)}, false, R},
        {CMD_GET_SAT_ON_OFF, {W(&sat_status), rep}, "GetSatOnOff", {W(&sat_status), rep}, true, R},
        {CMD_SET_SAT_ON_OFF, {W(&sat_status), rep}, "SetSatOnOff", {W(&sat_status), rep}, true, R},
        // Corrections, ports and NMEA output.
        {CMD_GET_BASE_POSITION_FROM_ROVER,
         {P(10), P(11), W(&elevation), P(12), rep},
         "GetBasePositionFromRover",
         {P(10), P(11), W(&elevation), P(12), rep},
         true,
         R},
        {CMD_START_NMEA, {W(2), W(64), P(13), rep}, "StartNMEA", {W(2), W(64), P(13), rep}, true, R},
        {CMD_UPDATE_NMEA_WRITER, {P(14)}, "UpdateNMEAWriter", {P(14)}, false, R},
        {CMD_SEND_RTK_TO_ROVER, {P(15), W(9)}, "SendRTKToRover", {P(15), W(9)}, true, R},
        {CMD_SET_BASE_POINT_ID, {P(16), W(59), rep}, "SetBasePointID", {P(16), W(59), rep}, true, R},
        {CMD_GET_DCI_DC_PORT, {P(17)}, "GetDCIDCPort", {P(17)}, false, R},
        {CMD_DISCOVER_PORTS, {rep}, "DiscoverPorts", {rep}, true, R},
        {CMD_GET_RTK_THREAD_STATUS, {P(18)}, "GetRTKThreadStatus", {P(18)}, false, R},
        {CMD_START_RTK_MESSAGE_STREAM, {rep}, "StartRtkMessages", {rep}, true, R},
        {CMD_STOP_RTK_MESSAGE_STREAM, {rep}, "StopRtkMessages", {rep}, true, R},
        {CMD_GET_MULTIBASE_ID, {P(19), W(2), W(1), rep}, "GetMultiBaseID", {P(19), W(2), W(1), rep}, true, R},
        {CMD_SET_MULTIBASE_ID, {W(3), rep}, "SetMultiBaseID", {W(3), rep}, true, R},
        // Receiver logging.
        {CMD_FORMAT_CARD, {rep}, "FormatCard", {rep}, true, R},
        {CMD_DOWNLOAD_LOG_FILE,
         {P(20), P(21), W(5), rep},
         "DownloadLogFile",
         {P(20), P(21), W(5), rep},
         true,
         R},
        {CMD_DELETE_LOG_FILE, {P(22), rep}, "DeleteLogFile", {P(22), rep}, true, R},
        {CMD_COPY_LOG_FILE, {P(22), W(1), W(2), rep}, "CopyLogFile", {P(22), W(1), W(2), rep}, true, R},
        {CMD_GET_LOG_STATUS,
         {P(24), P(32), P(40), P(41), rep},
         "GetLogStatus",
         {P(24), P(32), P(40), P(41), rep},
         true,
         R},
        {CMD_OPEN_LOG_FILE_WITHOUT_PROMPTS, {rep}, "OpenLogFilesWithoutPrompts", {rep}, true, R},
        {CMD_SET_LOG_FILE_AUTO_START, {W(1)}, "SetLogFileAutoStart", {W(1)}, false, R},
        {CMD_SET_LOG_FILE_DIAGNOSTIC, {W(-1)}, "SetLogFileDiagnostic", {W(0)}, false, R},
        {CMD_CLOSE_LOG_FILE, {rep}, "CloseLogFile", {rep}, true, R},
        {CMD_SET_LOG_PATH, {P(23)}, "SetLogPath", {P(23)}, true, R},
        {CMD_GET_LOG_FILES, {W(&files), rep}, "GetLogFiles", {W(&files), rep}, true, R},
        {CMD_EJECT_FILECARD, {rep}, "EjectFileCard", {rep}, true, R},
        {CMD_SET_LOG_DRIVE, {W(2), rep}, "SetCurrentLogDrive", {W(2), rep}, true, R},
        {CMD_GET_LOG_DRIVE, {P(24), rep}, "GetCurrentLogDrive", {P(24), rep}, true, R},
        {CMD_START_LOG_TAG, {rep}, "StartLogTag", {rep}, true, R},
        {CMD_START_LOG_TAG_WITH_ATTRIB, {rep}, "StartLogTag", {rep}, true, R},
        {CMD_START_LOG_TAG_WITHOUT_ATTRIB, {rep}, "StartLogTag", {rep}, true, R},
        {CMD_END_LOG_TAG, {rep}, "EndLogTag", {rep}, true, R},
        {CMD_END_LOG_TAG_WITH_ATTRIB, {rep}, "EndLogTag", {rep}, true, R},
        {CMD_END_LOG_TAG_WITHOUT_ATTRIB, {rep}, "EndLogTag", {rep}, true, R},
        {CMD_SET_LOG_INTERVAL, {W(d3)}, "SetLogInterval", {W(d3)}, true, R},
        // Tilt, heading, L-band and other receiver features.
        {CMD_SET_HEADING, {W(d2)}, "SetHeading", {W(d2)}, false, R},
        {CMD_GNSS_TILT_CALIBRATE,
         {W(2), rep, P(0), P(8), P(16), W(1)},
         "CalibrateTiltInitialize",
         {P(8), P(16), rep},
         true,
         R},
        {CMD_GNSS_TILT_CALIBRATE, {W(4), rep}, "CalibrateTiltZero", {rep}, true, R},
        {CMD_GNSS_TILT_CALIBRATE,
         {W(8), rep, P(0), P(8), P(16)},
         "CalibrateTiltXY",
         {P(8), P(16), rep},
         true,
         R},
        {CMD_GNSS_TILT_CALIBRATE,
         {W(4096), rep, P(0), P(8), P(16)},
         "CalibrateTiltXY",
         {P(8), P(16), rep},
         true,
         R},
        {CMD_GNSS_TILT_CALIBRATE, {W(16), rep}, "CalibrateRotation", {rep}, true, R},
        {CMD_GNSS_TILT_CALIBRATE, {W(128), rep}, "CalibrateCompassAuto", {rep}, true, R},
        {CMD_GNSS_TILT_CALIBRATE, {W(1024), rep}, "CalibrateTiltFinalize", {rep}, true, R},
        {CMD_GNSS_TILT_CALIBRATE, {W(2048), rep}, "CalibrateCompassAlignment", {rep}, true, R},
        {CMD_GNSS_TILT_CALIBRATE,
         {W(8192), rep, P(0), P(8), P(16), W(1)},
         "CalibrateIMUPole",
         {W(1), rep},
         true,
         R},
        {CMD_GNSS_TILT_CALIBRATE,
         {W(16384), rep, P(0), P(8), P(16), W(0)},
         "CalibrateIMUDriverDriven",
         {W(0), rep},
         true,
         R},
        {CMD_GNSS_GET_CALIBRATION_STATUS,
         {P(25), W(1), rep},
         "GetCalibrationStatus",
         {P(25), W(1), rep},
         true,
         R},
        {CMD_ENABLE_WIFI_ACCESSPOINT, {rep}, "EnableWiFiAccessPoint", {rep}, true, R},
        {CMD_DISABLE_WIFI_ACCESSPOINT, {rep}, "DisableWiFiAccessPoint", {rep}, true, R},
        {CMD_GET_LBAND_INFO, {P(26), rep}, "GetLBandInfo", {P(26), rep}, true, R},
        {CMD_GET_LBAND_SAT_LIST, {P(27), rep}, "GetLBandSatList", {P(27), rep}, true, R},
        {CMD_GET_OMNISTAR_POS,
         {P(8), P(16), P(24), P(28), rep},
         "GetOmniStarPos",
         {P(8), P(16), P(24), P(28), rep},
         true,
         R},
        {CMD_SET_OMNISTAR_POS,
         {W(d1), W(d2), W(d3), rep},
         "SetOmniStarPos",
         {W(d1), W(d2), W(d3), rep},
         true,
         R},
        {CMD_SEED_POSITION, {W(d1), W(d2), W(d3), rep}, "SeedPosition", {W(d1), W(d2), W(d3), rep}, true, R},
        {CMD_USE_OMNISTAR_STATIC_INIT, {W(1), rep}, "UseOmniStarStaticInit", {W(1), rep}, true, R},
        {CMD_SET_LBAND_FREQ, {W(1545000L), rep}, "SetLBandFreq", {W(1545000L), rep}, true, R},
        {CMD_SYNC_LBAND_WITH_RTK,
         {P(8), P(16), P(24), rep},
         "SyncLbandWithRTK",
         {P(8), P(16), P(24), rep},
         true,
         R},
        {CMD_QUICKSTART_POS,
         {W(d1), W(d2), W(d3), P(29), W(1), rep},
         "SetQuickStartPos",
         {W(d1), W(d2), W(d3), P(29), W(1), rep},
         true,
         R},
        {CMD_ACCESS_INTERNAL_MEMORY, {rep}, "AccessInternalMemory", {rep}, true, R},
        {CMD_CHECK_USBMODE, {P(32), rep}, "GetUSBMode", {P(32), rep}, true, R},
        {CMD_GET_INS_SETTINGS, {P(32), rep}, "GetINSSettings", {P(32), rep}, true, R},
        {CMD_SET_INS_SETTINGS, {P(32), rep}, "SetINSSettings", {P(32), rep}, true, R},
        {CMD_SET_GPS_READING, {P(33)}, "SetGPSReading", {P(33)}, false, R},
        {CMD_SET_SLOPE_FILTER, {W(d1), rep}, "FilterSlopeSensor", {W(d1), rep}, true, R},
        {CMD_GET_FLIPBRD, {P(34), rep}, "GetFlipBoard", {P(34), rep}, true, R},
        {CMD_SET_FLIPBRD, {W(1), rep}, "SetFlipBoard", {W(1), rep}, true, R},
        {CMD_GET_GPS_FOR_TILT, {P(34), rep}, "GetGPSForTilt", {P(34), rep}, true, R},
        {CMD_SET_GPS_FOR_TILT, {W(0), rep}, "SetGPSForTilt", {W(0), rep}, true, R},
        {CMD_SET_SENSOR_MODE, {W(3), rep}, "SetSensorMode", {W(3), rep}, true, R},
        {CMD_GET_TILT_VALUES, {P(8), P(16)}, "GetTiltValues", {P(8), P(16)}, true, R},
        {CMD_GET_REMOTE_CONTROL, {P(34), rep}, "GetRemoteControl", {P(34), rep}, true, R},
        {CMD_SET_REMOTE_CONTROL, {W(1), rep}, "SetRemoteControl", {W(1), rep}, true, R},
        {CMD_START_CALIBRATION_MESSAGE_STREAM, {rep}, "StartCalibrationMessages", {rep}, true, R},
        {CMD_STOP_CALIBRATION_MESSAGE_STREAM, {rep}, "StopCalibrationMessages", {rep}, true, R},
    };

    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << "command " << static_cast<int>(row.command) << " -> " << row.operation);
        d.calls.clear();
        d.m_options_queried = false;
        EXPECT_EQ(row.result, RunCommand(d, row.command, row.in));
        ASSERT_EQ(1u, d.calls.size());
        EXPECT_EQ(row.operation, d.calls[0].name);
        EXPECT_EQ(row.expected, d.calls[0].args);
        EXPECT_EQ(row.locked, d.calls[0].locked);
    }

    // The log file opens with the driver's logging antenna, which takes the
    // caller's antenna first.
    antenna.m_height = 1.875;
    d.calls.clear();
    EXPECT_EQ(R, RunCommand(d, CMD_OPEN_LOG_FILE, {P(22), W(&antenna), W(1), rep}));
    ASSERT_EQ(1u, d.calls.size());
    EXPECT_EQ((std::vector<CommandArgument>{P(22), W(&d.m_log_antenna), W(1), rep}), d.calls[0].args);
    EXPECT_EQ(1.875, d.m_log_antenna.m_height);
}

TEST(GPSCommandProcessing, MissingRequiredPointersAreRefusedBeforeAnythingRuns)
{
    DriverPtr<RecordingGNSSDriver> owner(new RecordingGNSSDriver);
    RecordingGNSSDriver& d = *owner;
    ErrorTextCapture errors;
    alignas(16) char dummy[64] = {};
    const CommandArgument p = W(static_cast<void*>(dummy));

    const std::vector<std::pair<CommandType, std::vector<CommandArgument>>> cases = {
        {CMD_SET_GPS_SETTINGS, {}},
        {CMD_GET_GPS_SETTINGS_POINTER, {}},
        {CMD_GET_GPS_BASE_OPTIONS, {0, 1}},
        {CMD_QUERY_GPS_ROVER_OPTIONS, {}},
        {CMD_GET_GPS_ROVER_DEFAULTS, {}},
        {CMD_GET_GPS_ERROR_TYPE, {}},
        {CMD_GET_INTERNAL_ANTENNA, {}},
        {CMD_GET_ANTENNA_LIST, {}},
        {CMD_GET_CACHED_GPSRAW, {}},
        {CMD_GET_BASE_POSITION_FROM_ROVER, {p, 0, p}},
        {CMD_SEND_RTK_TO_ROVER, {0, 10}},
        {CMD_GET_DCI_DC_PORT, {}},
        {CMD_GET_RTK_THREAD_STATUS, {}},
        {CMD_DOWNLOAD_LOG_FILE, {p, 0}},
        {CMD_DELETE_LOG_FILE, {}},
        {CMD_COPY_LOG_FILE, {}},
        {CMD_GET_LOG_STATUS, {p, p, p, 0}},
        {CMD_SET_LOG_PATH, {}},
        {CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR, {}},
        {CMD_GET_LOG_FILES, {}},
        {CMD_SET_RINEX_OBSERVER_AND_AGENCY, {p, 0}},
        {CMD_GET_LOG_DRIVE, {}},
        {CMD_SET_LOG_TAG_NAME, {}},
        {CMD_SYNC_LBAND_WITH_RTK, {p, p, 0}},
        {CMD_GET_INS_SETTINGS, {}},
        {CMD_SET_GPS_READING, {}},
        {CMD_GET_FLIPBRD, {}},
        {CMD_GET_SAT_ON_OFF, {}},
        {CMD_GET_TILT_VALUES, {p, 0}},
    };
    for (const auto& [command, words] : cases)
    {
        SCOPED_TRACE(static_cast<int>(command));
        g_errors->FlushErrors();
        EXPECT_EQ(20, RunCommand(d, command, words));
        EXPECT_EQ(20, g_errors->GetLastErrorCode());
    }
    EXPECT_TRUE(d.calls.empty());
}

TEST(GPSCommandProcessing, CommandsThatKeepValuesInTheDriver)
{
    DriverPtr<RecordingGNSSDriver> owner(new RecordingGNSSDriver);
    RecordingGNSSDriver& d = *owner;

    GPSSettings* live = nullptr;
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_GPS_SETTINGS_POINTER, &live));
    EXPECT_EQ(&d.m_gps_settings, live);

    d.m_cached_raw.m_reading.m_error_type = GPS_ERROR_EP;
    GPSErrorType error_type = GPS_ERROR_NONE;
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_GPS_ERROR_TYPE, &error_type));
    EXPECT_EQ(GPS_ERROR_EP, error_type);

    // Names are cut to 63 characters.
    const std::string long_name(100, 'n');
    EXPECT_EQ(0, d.ProcessCommand(CMD_SET_LOG_TAG_NAME, long_name.c_str()));
    EXPECT_EQ(std::string(63, 'n'), d.m_log_tag_name);
    EXPECT_EQ(0, d.ProcessCommand(CMD_SET_LOG_TAG_DESCRIPTION, "north corner"));
    EXPECT_STREQ("north corner", d.m_log_tag_description);
    EXPECT_EQ(0, d.ProcessCommand(CMD_SET_RINEX_OBSERVER_AND_AGENCY, long_name.c_str(), "Agency"));
    EXPECT_EQ(std::string(63, 'n'), d.m_rinex_observer);
    EXPECT_STREQ("Agency", d.m_rinex_agency);

    EXPECT_EQ(0, d.ProcessCommand(CMD_SET_LOG_TAG_ROD, 2.25, true));
    EXPECT_EQ(2.25, d.m_log_antenna.m_height);
    EXPECT_TRUE(d.m_log_antenna.m_slant);

    EXPECT_EQ(R, d.ProcessCommand(CMD_SET_LOG_INTERVAL, 5.0));
    EXPECT_EQ(5.0, d.m_log_interval);

    // The breakdown is copied when there is somewhere to copy it to.
    for (int i = 0; i < 12; ++i)
        d.m_sat_breakdown[i] = i + 1;
    int32_t breakdown[12] = {};
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_SAT_NUM_BREAKDOWN, breakdown));
    EXPECT_EQ(0, std::memcmp(breakdown, d.m_sat_breakdown, sizeof breakdown));
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_SAT_NUM_BREAKDOWN, static_cast<int32_t*>(nullptr)));

    alignas(16) char text[16] = {};
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_RINEX_ABBREVIATION, text));
    EXPECT_STREQ("UNK", text);
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_LOG_FILE_EXTENSION, text));
    EXPECT_STREQ(".log", text);

    bool flag = false;
    EXPECT_EQ(0, d.ProcessCommand(CMD_SUPPORTS_ABSOLUTE_ANTENNA_OFFSETS, &flag));
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_EQ(0, d.ProcessCommand(CMD_SUPPORTS_RELATIVE_ANTENNA_OFFSETS, &flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(0, d.ProcessCommand(CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR, &flag));
    EXPECT_FALSE(flag);

    auto* base_port = reinterpret_cast<RTKFromBasePort*>(text);
    EXPECT_EQ(0, d.ProcessCommand(CMD_ASSIGN_RTK_FROM_BASE_PORT, base_port));
    EXPECT_EQ(base_port, d.m_rtk_from_base_port);
    EXPECT_EQ(0, d.ProcessCommand(CMD_ASSIGN_RTK_FROM_BASE_PORT, static_cast<RTKFromBasePort*>(nullptr)));
    EXPECT_EQ(nullptr, d.m_rtk_from_base_port);

    // Outputs that the calibration command fills itself.
    void* calibration = nullptr;
    d.m_tilt_calibration = text;
    EXPECT_EQ(
        0, d.ProcessCommand(CMD_GNSS_TILT_CALIBRATE, 1, static_cast<StatusReport*>(nullptr), &calibration));
    EXPECT_EQ(static_cast<void*>(text), calibration);
    double max_std_dev = 0;
    EXPECT_EQ(0, d.ProcessCommand(CMD_GNSS_TILT_CALIBRATE, 32, static_cast<StatusReport*>(nullptr),
                                  static_cast<void**>(nullptr), &max_std_dev));
    EXPECT_DOUBLE_EQ(0.0004363323129985824, max_std_dev);
}

TEST(GPSCommandProcessing, RoleAndDefaultsEdgeCases)
{
    DriverPtr<MinimalGNSSDriver> owner(new MinimalGNSSDriver);
    MinimalGNSSDriver& d = *owner;
    ErrorTextCapture errors;

    // A base position that the receiver refuses still makes it a base.
    EXPECT_TRUE(d.IsRover());
    EXPECT_EQ(29,
              d.ProcessCommand(CMD_SET_BASE_POSITION, 0.1, 0.2, 3.0, static_cast<StatusReport*>(nullptr)));
    EXPECT_TRUE(d.IsBase());

    // Becoming a rover forgets the learned base position.
    d.m_base_known = true;
    EXPECT_EQ(0, d.ProcessCommand(CMD_SET_AS_ROVER, static_cast<StatusReport*>(nullptr)));
    EXPECT_TRUE(d.IsRover());
    double latitude = 0, longitude = 0;
    TypedElevation elevation{};
    EXPECT_EQ(313, d.ProcessCommand(CMD_GET_BASE_POSITION_FROM_ROVER, &latitude, &longitude, &elevation,
                                    static_cast<char*>(nullptr), static_cast<StatusReport*>(nullptr)));

    // Rover defaults say rover whatever the defaults record says.
    d.m_gps_defaults.m_reserved_flag = true;
    GPSSettings out{};
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_GPS_ROVER_DEFAULTS, &out));
    EXPECT_FALSE(out.m_reserved_flag);
    d.m_gps_defaults.m_reserved_flag = false;
    EXPECT_EQ(0, d.ProcessCommand(CMD_GET_GPS_BASE_DEFAULTS, &out));
    EXPECT_TRUE(out.m_reserved_flag);

    // An unknown calibration step and missing outputs answer without
    // recording anything.
    g_errors->FlushErrors();
    EXPECT_EQ(35, d.ProcessCommand(CMD_GNSS_TILT_CALIBRATE, 64, static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(20, d.ProcessCommand(CMD_GNSS_TILT_CALIBRATE, 1, static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(20, d.ProcessCommand(CMD_GNSS_TILT_CALIBRATE, 32, static_cast<StatusReport*>(nullptr)));
    EXPECT_TRUE(ErrorTextCapture::Recorded().empty());

    // The NMEA output writer is made on first use; with neither an output
    // port nor a log file the sentence goes nowhere, which is no error.
    EXPECT_EQ(0,
              d.ProcessCommand(CMD_SEND_NMEA_TO_DC_PORT, "$GPGGA", 6u, static_cast<StatusReport*>(nullptr)));
    EXPECT_TRUE(ErrorTextCapture::Recorded().empty());

    // Commands of other levels pass through.
    EXPECT_EQ(0, d.ProcessCommand(CMD_SET_PRODUCT_ENUM, 7));
    EXPECT_EQ(7, d.m_product);
}

TEST(GPSCommandProcessing, StatusTextsReachTheReport)
{
    DriverPtr<RecordingGNSSDriver> owner(new RecordingGNSSDriver);
    RecordingGNSSDriver& d = *owner;
    NoUIStatusReport report;
    auto* r = static_cast<StatusReport*>(&report);

    d.ProcessCommand(CMD_RESET_RTK, r);
    EXPECT_EQ(L"Resetting RTK\n", std::wstring(report.TakeText().c_str()));
    d.ProcessCommand(CMD_CLOSE_LOG_FILE, r);
    EXPECT_EQ(L"Closing log file\n", std::wstring(report.TakeText().c_str()));
    d.ProcessCommand(CMD_SET_LOG_DRIVE, 1, r);
    EXPECT_EQ(L"Setting log drive.\n", std::wstring(report.TakeText().c_str()));
    d.ProcessCommand(CMD_DELETE_LOG_FILE, "a.log", r);
    EXPECT_EQ(L"Deleting log file\n", std::wstring(report.TakeText().c_str()));
}
