#include "DevcoreTestSupport.h"
#include "GNSSTestDriver.h"

#include <basekit/Thread.h>
#include <devcore/DriverEnvironment.h>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/NMEAWriter.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <platform/SerialPort.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace
{
const std::string kData = ZYVANT_TEST_DATA;

struct DriverRelease
{
    void operator()(PositionDriver* driver) const { driver->Release(); }
};
using DriverPtr = std::unique_ptr<TestGNSSDriver, DriverRelease>;

DriverPtr NewDriver()
{
    return DriverPtr(new TestGNSSDriver());
}

// The code of the newest recorded error, 0 when none.
ErrorID LastRecorded(const std::vector<std::wstring>& texts)
{
    return texts.empty() ? 0 : std::stoi(texts.back().substr(1));
}

class GPSDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_config = g_environment->ConfigPath();
        WriteBytes(m_folder.File("antinfo.xml"), ReadBytes(kData + "/antinfo_sample.xml"));
        g_environment->SetConfigPath(String((m_folder.Path().string() + "/").c_str()));
    }
    void TearDown() override { g_environment->SetConfigPath(m_saved_config); }

    ErrorTextCapture m_errors;
    ScratchFolder m_folder;
    String m_saved_config;
};
} // namespace

TEST_F(GPSDriverTest, FreshDriverIsARover)
{
    auto driver = NewDriver();
    EXPECT_EQ(driver->GetType(), String(L"GPS"));
    EXPECT_TRUE(driver->IsGPS());
    EXPECT_TRUE(driver->IsRover());
    EXPECT_FALSE(driver->IsBase());
    EXPECT_FALSE(driver->m_base_known);
    EXPECT_FALSE(driver->BasePositionExpected());
    EXPECT_EQ(driver->GetName(), String(L"Test receiver"));

    // GNSS receivers offer 9600 to 115200 baud and default to 115200.
    PortOptions options{};
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_COM_OPTIONS, &options), 0);
    EXPECT_EQ(options.m_baud_rates, 1984);
    PortSettings defaults{};
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_COM_DEFAULTS, &defaults), 0);
    EXPECT_EQ(defaults.m_baud, static_cast<BaudRate>(1024));

    EXPECT_EQ(driver->m_rinex_abbreviation, String(L"UNK"));
    EXPECT_EQ(driver->m_log_extension, String(L".log"));
    EXPECT_EQ(driver->m_log_interval, 1.0);
    EXPECT_EQ(driver->m_antenna.m_offset_type, ANTENNA_OFFSET_ABSOLUTE);
    EXPECT_EQ(driver->m_antenna.m_height, 0.0);
    EXPECT_EQ(driver->m_tilt_sample.x_tilt, -3.15);
    EXPECT_EQ(driver->m_tilt_sample.tick, 0u);
    EXPECT_EQ(driver->m_tilt_sample.tilt_state, 32);
    EXPECT_EQ(driver->m_tilt_sample.driver_words[0], -1);
    EXPECT_EQ(static_cast<int>(driver->GetAntennaState()), 6);
    EXPECT_NEAR(driver->GetTiltMaxStdDev(), 0.025 * 3.14159265358979323846 / 180.0, 1e-15);
    EXPECT_TRUE(driver->SupportsAbsoluteAntennaOffsets());
    EXPECT_TRUE(driver->SupportsRelativeAntennaOffsets());

    // The role bit decides.
    driver->m_gps_settings.m_reserved_flag = true;
    EXPECT_TRUE(driver->IsBase());
    EXPECT_FALSE(driver->IsRover());
}

TEST_F(GPSDriverTest, AcceptsCommandLayers)
{
    auto driver = NewDriver();
    for (CommandType accepted : {CMD_SET_GPS_SETTINGS, CMD_GET_GPS_ROVER_OPTIONS, CMD_SET_AS_ROVER,
                                 CMD_SUPPORTS_NETWORK_TYPE, CMD_SET_LOG_TAG_ROD, CMD_POWER_ON})
        EXPECT_TRUE(driver->AcceptsCommand(accepted)) << GetCommandTypeName(accepted);
    // Carried out, never announced.
    EXPECT_FALSE(driver->AcceptsCommand(CMD_QUERY_GPS_BASE_OPTIONS));
    EXPECT_FALSE(driver->AcceptsCommand(CMD_QUERY_GPS_ROVER_OPTIONS));

    // Antenna commands follow the internal antenna through two levels.
    EXPECT_FALSE(driver->AcceptsCommand(CMD_GET_ANTENNA_LIST));
    EXPECT_FALSE(driver->AcceptsCommand(CMD_GET_DEFAULT_ROVER_ANTENNA));
    driver->m_accepted.insert(CMD_GET_INTERNAL_ANTENNA);
    EXPECT_TRUE(driver->AcceptsCommand(CMD_GET_ANTENNA_LIST));
    EXPECT_TRUE(driver->AcceptsCommand(CMD_GET_DEFAULT_BASE_ANTENNA));
    EXPECT_TRUE(driver->AcceptsCommand(CMD_GET_DEFAULT_ROVER_ANTENNA));

    // The log interval follows the capability of the current role.
    driver->m_rover_options.m_log_rates = 0;
    EXPECT_FALSE(driver->AcceptsCommand(CMD_SET_LOG_INTERVAL));
    driver->m_base_options.m_log_rates = 0;
    driver->m_rover_options.m_log_rates = 4;
    EXPECT_TRUE(driver->AcceptsCommand(CMD_SET_LOG_INTERVAL));
    driver->m_gps_settings.m_reserved_flag = true;
    EXPECT_FALSE(driver->AcceptsCommand(CMD_SET_LOG_INTERVAL));
}

TEST_F(GPSDriverTest, InternalAntennaWithoutNamesIsNone)
{
    auto driver = NewDriver();
    GPSAntennaInfo out;
    ASSERT_EQ(driver->GetInternalAntenna(out), 0);
    EXPECT_EQ(out.m_manufacturer, String(L"None"));
    EXPECT_EQ(out.m_model, String(L"NONE                "));
    EXPECT_EQ(out.m_model.Length(), 20u);
    EXPECT_EQ(out.m_description, String(L"NONE"));
    EXPECT_TRUE(driver->m_internal_antenna_cached);

    // Cached: later names change nothing.
    driver->m_internal_antenna_manufacturer = L"Trimble";
    driver->m_internal_antenna_model = L"TRMDEMO1.00     NONE";
    GPSAntennaInfo again;
    ASSERT_EQ(driver->GetInternalAntenna(again), 0);
    EXPECT_EQ(again.m_manufacturer, String(L"None"));
}

TEST_F(GPSDriverTest, InternalAntennaFromDatabase)
{
    auto driver = NewDriver();
    driver->m_internal_antenna_manufacturer = L"TRIMBLE";
    driver->m_internal_antenna_model = L"TRMDEMO1.00     NONE";
    std::list<GPSAntennaInfo> list;
    ASSERT_EQ(driver->GetAntennaList(list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().m_model, String(L"TRMDEMO1.00     NONE"));
    EXPECT_NEAR(list.front().m_radius, 0.0805, 1e-12);
    EXPECT_TRUE(driver->m_internal_antenna_cached);

    // A model missing from the database: its error, nothing cached or changed.
    auto other = NewDriver();
    other->m_internal_antenna_manufacturer = L"Trimble";
    other->m_internal_antenna_model = L"NOT THERE";
    GPSAntennaInfo untouched(L"keep", L"keep");
    EXPECT_EQ(other->GetInternalAntenna(untouched), 329);
    EXPECT_EQ(untouched.m_model, String(L"keep"));
    EXPECT_FALSE(other->m_internal_antenna_cached);
    list.clear();
    EXPECT_EQ(other->GetAntennaList(list), 329);
    EXPECT_TRUE(list.empty());
}

TEST_F(GPSDriverTest, DefaultAntennas)
{
    auto driver = NewDriver();
    GPSAntennaInfo out(L"keep", L"keep");
    EXPECT_EQ(driver->GetDefaultBaseAntenna(out), 29);
    EXPECT_EQ(driver->GetDefaultRoverAntenna(out), 29);
    EXPECT_EQ(out.m_model, String(L"keep"));

    // A driver that lists antennas gives the first of its list.
    driver->m_accepted.insert(CMD_GET_ANTENNA_LIST);
    driver->m_internal_antenna_manufacturer = L"Sokkia";
    driver->m_internal_antenna_model = L"SOKDEMO         NONE";
    ASSERT_EQ(driver->GetDefaultRoverAntenna(out), 0);
    EXPECT_EQ(out.m_manufacturer, String(L"Sokkia"));
    EXPECT_EQ(out.m_model, String(L"SOKDEMO         NONE"));
}

TEST_F(GPSDriverTest, PositionRateInterval)
{
    auto driver = NewDriver();
    const std::pair<PosRate, unsigned> cases[] = {
        {POS_RATE_1HZ, 1000}, {POS_RATE_2HZ, 500}, {POS_RATE_5HZ, 200},
        {POS_RATE_10HZ, 100}, {POS_RATE_20HZ, 50}, {POS_RATE_25HZ, 40},
    };
    for (const auto& [rate, interval] : cases)
    {
        driver->m_gps_settings.m_pos_rate = rate;
        EXPECT_EQ(driver->PosRateInterval(), interval) << rate;
    }
}

TEST_F(GPSDriverTest, TiltSampleReachesCachedReading)
{
    auto driver = NewDriver();
    GPSReading& reading = driver->m_cached_raw.m_reading;
    driver->m_gps_settings.m_pos_rate = POS_RATE_1HZ;

    // Tilt not offered: nothing happens.
    driver->m_cached_tilt_status = 0;
    ASSERT_EQ(driver->AddTiltInfo(), 0);
    EXPECT_EQ(driver->m_cached_tilt_status, 0);

    driver->m_rover_options.m_supports_tilt = true;
    ASSERT_EQ(driver->AddTiltInfo(), 0);
    EXPECT_EQ(driver->m_cached_tilt_status, 6); // no sample read yet

    // A fresh sample is taken; the orientation only when offered.
    driver->m_tilt_sample.x_tilt = 0.01;
    driver->m_tilt_sample.y_tilt = 0.02;
    driver->m_tilt_sample.orientation = 1.5;
    driver->m_tilt_sample.sensor_status = 1;
    driver->m_tilt_sample.tick = static_cast<uint32_t>(Uclock()) | 1u;
    ASSERT_EQ(driver->AddTiltInfo(), 0);
    EXPECT_EQ(reading.m_tilt[0], 0.01);
    EXPECT_EQ(reading.m_tilt[1], 0.02);
    EXPECT_EQ(reading.m_tilt[2], GPS_TILT_MISSING);
    EXPECT_EQ(driver->m_cached_tilt_status, 1);
    driver->m_rover_options.m_supports_tilt_orientation = true;
    ASSERT_EQ(driver->AddTiltInfo(), 0);
    EXPECT_EQ(reading.m_tilt[2], 1.5);

    // A sample six intervals old: with the IMU on, "sensor delay" and the
    // old values stay.
    driver->m_tilt_sample.x_tilt = 0.5;
    driver->m_tilt_sample.tick = static_cast<uint32_t>(Uclock() - 6000);
    ASSERT_EQ(driver->AddTiltInfo(), 0);
    EXPECT_EQ(driver->m_cached_tilt_status, 1); // IMU off: untouched
    driver->m_gps_settings.m_use_IMU_sensors = true;
    ASSERT_EQ(driver->AddTiltInfo(), 0);
    EXPECT_EQ(driver->m_cached_tilt_status, 3);
    EXPECT_EQ(reading.m_tilt[0], 0.01);

    driver->ResetTiltValues();
    EXPECT_EQ(reading.m_tilt[0], GPS_TILT_MISSING);
    EXPECT_EQ(reading.m_tilt[1], GPS_TILT_MISSING);
    EXPECT_EQ(reading.m_tilt[2], 0.0);
    EXPECT_EQ(reading.m_tilt_companion, 0.0);
    EXPECT_EQ(driver->m_cached_tilt_status, 4);
}

TEST_F(GPSDriverTest, GetMessageFromRunningStreamTakesNewest)
{
    auto driver = NewDriver();
    driver->m_running.insert(MSG_TYPE_POSITION);
    for (int i = 1; i <= 3; ++i)
        driver->QueueMessage(i);
    SensorMessage* message = nullptr;
    ASSERT_EQ(driver->GetMessageW(MSG_TYPE_POSITION, message, 100, nullptr), 0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetSensorName(), String(L"3"));
    message->Release();
    EXPECT_EQ(driver->m_running.count(MSG_TYPE_POSITION), 1u); // still running
    EXPECT_TRUE(driver->m_stream.empty());
    for (const auto& call : driver->m_calls)
        EXPECT_NE(call, "StopStream");
}

TEST_F(GPSDriverTest, GetMessageStartsAndStopsStream)
{
    auto driver = NewDriver();
    driver->QueueMessage(7);
    SensorMessage* message = nullptr;
    ASSERT_EQ(driver->GetMessageW(MSG_TYPE_POSITION, message, 100, nullptr), 0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetSensorName(), String(L"7"));
    message->Release();
    EXPECT_EQ(driver->m_calls, (std::vector<std::string>{"StartStream", "StopStream"}));
    EXPECT_TRUE(driver->m_running.empty());

    // Nothing arrives: the reader's error, no message.
    EXPECT_EQ(driver->GetMessageW(MSG_TYPE_SAT_INFO, message, 50, nullptr), 4);
    EXPECT_EQ(message, nullptr);
}

TEST_F(GPSDriverTest, UnsupportedOperationsAnswer29)
{
    auto driver = NewDriver();
    bool flag = false;
    double x = 0, y = 0;
    long a = 0, b = 0;
    int port = 0;
    INSSettings ins{};
    const std::vector<std::pair<const char*, std::function<ErrorID()>>> cases = {
        {"SetAsBase", [&] { return driver->SetAsBase(nullptr); }},
        {"CheckRover", [&] { return driver->CheckRover(nullptr); }},
        {"SetBasePosition", [&] { return driver->SetBasePosition(0.1, 0.2, 3.0, nullptr); }},
        {"ConfigureRTKPort", [&] { return driver->ConfigureRTKPort(nullptr); }},
        {"GetSatOnOff", [&] { return driver->GetSatOnOff(nullptr, nullptr); }},
        {"GetAlmanac", [&] { return driver->GetAlmanac(SatGPS, nullptr, nullptr, nullptr); }},
        {"DeleteLogFile", [&] { return driver->DeleteLogFile("a.log", nullptr); }},
        {"GetLogStatus", [&] { return driver->GetLogStatus(a, b, flag, flag, nullptr); }},
        {"CloseLogFile", [&] { return driver->CloseLogFile(nullptr); }},
        {"StartLogTag", [&] { return driver->StartLogTag(nullptr); }},
        {"ResetRTK", [&] { return driver->ResetRTK(nullptr); }},
        {"GetINSSettings", [&] { return driver->GetINSSettings(ins, nullptr); }},
        {"GetDCIDCPort", [&] { return driver->GetDCIDCPort(port); }},
        {"SetLogFileAutoStart", [&] { return driver->SetLogFileAutoStart(true); }},
        {"SeedPosition", [&] { return driver->SeedPosition(0, 0, 0, nullptr); }},
        {"SetHeading", [&] { return driver->SetHeading(1.0); }},
        {"CalibrateTiltXY", [&] { return driver->CalibrateTiltXY(&x, &y, nullptr); }},
        {"GetTiltValues", [&] { return driver->GetTiltValues(x, y); }},
        {"SetRemoteControl", [&] { return driver->SetRemoteControl(true, nullptr); }},
        {"GetBaseRodHeightFromRover", [&] { return driver->GetBaseRodHeightFromRover(&x, nullptr); }},
        {"StartNMEA",
         [&] {
             return driver->StartNMEA(static_cast<PortNames>(1), static_cast<BaudRate>(64), nullptr, nullptr);
         }},
        {"GetBatteryStatus", [&] { return driver->GetBatteryStatus(nullptr, nullptr); }},
        {"InitPassThru", [&] { return driver->InitPassThru(nullptr); }},
    };
    for (const auto& [name, call] : cases)
    {
        g_errors->FlushErrors();
        EXPECT_EQ(call(), 29) << name;
        EXPECT_EQ(LastRecorded(ErrorTextCapture::Recorded()), 29) << name;
    }
    // ConfigureRTKPort asks the role's own operation.
    driver->m_gps_settings.m_reserved_flag = true;
    EXPECT_EQ(driver->ConfigureRTKPort(nullptr), 29);

    // What the base does quietly.
    EXPECT_EQ(driver->SetAsRover(nullptr), 0);
    EXPECT_EQ(driver->QuickSetAsRover(nullptr), 0);
    EXPECT_EQ(driver->PingBattery(), 0);
    EXPECT_EQ(driver->QueryRuntimeBaseOptions(nullptr), 0);
    EXPECT_EQ(driver->QueryRuntimeRoverOptions(nullptr), 0);
}

TEST_F(GPSDriverTest, NetworkTypesFollowRole)
{
    auto driver = NewDriver();
    driver->m_rover_network_types = 8 | 2; // NTRIP, TCP/IP direct
    driver->m_base_network_types = 256;    // TCP/IP server
    EXPECT_TRUE(driver->SupportsNetworkType(static_cast<NetworkType>(8)));
    EXPECT_FALSE(driver->SupportsNetworkType(static_cast<NetworkType>(256)));
    driver->m_gps_settings.m_reserved_flag = true;
    EXPECT_TRUE(driver->SupportsNetworkType(static_cast<NetworkType>(256)));
    EXPECT_FALSE(driver->SupportsNetworkType(static_cast<NetworkType>(8)));
}

TEST_F(GPSDriverTest, SettingsAndRecords)
{
    auto driver = NewDriver();
    EXPECT_EQ(driver->SetGPSSettings(nullptr), 20);
    GPSSettings settings;
    ::Initialize(settings);
    settings.m_pos_rate = POS_RATE_5HZ;
    settings.m_elv_mask = 0.2;
    ASSERT_EQ(driver->SetGPSSettings(&settings), 0);
    EXPECT_EQ(driver->m_gps_settings.m_pos_rate, POS_RATE_5HZ);
    EXPECT_EQ(driver->m_gps_settings.m_elv_mask, 0.2);

    EXPECT_EQ(driver->GetGPSDefaults(nullptr), 20);
    driver->m_gps_defaults.m_elv_mask = 0.3;
    GPSSettings defaults;
    ASSERT_EQ(driver->GetGPSDefaults(&defaults), 0);
    EXPECT_EQ(defaults.m_elv_mask, 0.3);

    EXPECT_EQ(driver->SetGPSAntenna(nullptr, nullptr), 20);
    GPSAntennaHeight antenna;
    antenna.m_model = L"POLE";
    antenna.m_offset_type = ANTENNA_OFFSET_RELATIVE;
    antenna.SetGroundToARPHeight(1.8, true);
    ASSERT_EQ(driver->SetGPSAntenna(&antenna, nullptr), 0);
    EXPECT_EQ(driver->m_antenna.m_model, String(L"POLE"));
    EXPECT_EQ(driver->m_antenna.m_offset_type, ANTENNA_OFFSET_RELATIVE);
    EXPECT_TRUE(driver->m_antenna.GetSlant());

    DatumShift14Parameter datum;
    datum.m_dX = 12.5;
    ASSERT_EQ(driver->Set14ParameterDatum(&datum, nullptr), 0);
    DatumShift14Parameter back;
    ASSERT_EQ(driver->Get14ParameterDatum(&back), 0);
    EXPECT_EQ(back.m_dX, 12.5);
    ASSERT_EQ(driver->Set14ParameterDatum(nullptr, nullptr), 0);
    ASSERT_EQ(driver->Get14ParameterDatum(&back), 0);
    EXPECT_EQ(back.m_dX, DatumShift14Parameter().m_dX);
    EXPECT_EQ(driver->Get14ParameterDatum(nullptr), 0);

    EXPECT_EQ(driver->SetProjectionLogging(nullptr), 20);
    EXPECT_FALSE(driver->m_projection);
    ProjectionParameters projection;
    projection.m_dA = 6378137.0;
    ASSERT_EQ(driver->SetProjectionLogging(&projection), 0);
    ASSERT_TRUE(driver->m_projection);
    EXPECT_EQ(driver->m_projection->m_dA, 6378137.0);

    ASSERT_EQ(driver->SetLogInterval(5.0), 0);
    EXPECT_EQ(driver->m_log_interval, 5.0);
    ASSERT_EQ(driver->SetLogFileDiagnostic(true), 0);
    EXPECT_TRUE(driver->m_log_diagnostic);
    ASSERT_EQ(driver->SetRadio(static_cast<RadioType>(0), static_cast<InternalRadio>(4)), 0);
    EXPECT_EQ(driver->m_internal_radio, static_cast<InternalRadio>(4));

    EXPECT_EQ(driver->GetCachedGPSRaw(nullptr), 20);
    EXPECT_EQ(driver->GetCachedVisibleSatList(nullptr), 20);
    driver->m_cached_raw.m_reading.m_sats_used = 11;
    driver->m_visible_sats.GetSatPtr(5, SatGPS);
    GPSRawPoint raw;
    VisibleSatList sats;
    ASSERT_EQ(driver->GetCachedGPSRaw(&raw), 0);
    ASSERT_EQ(driver->GetCachedVisibleSatList(&sats), 0);
    EXPECT_EQ(raw.m_reading.m_sats_used, 11);
    EXPECT_EQ(sats.size(), 1u);

    bool running = true;
    ASSERT_EQ(driver->GetRTKThreadStatus(running), 0);
    EXPECT_FALSE(running);
}

TEST_F(GPSDriverTest, ReleasedWhileLoggingKeepsTheLog)
{
    bool destroyed = false;
    auto* driver = new TestGNSSDriver(new Protocol(), &destroyed);
    ASSERT_EQ(driver->m_dc_log.Start(m_folder.WideFile("rover.log")), 0);
    const std::string bytes = "raw receiver data";
    ASSERT_EQ(driver->m_dc_log.Write(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned>(bytes.size())),
              0);
    driver->Release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ReadBytes(m_folder.File("rover.log")), bytes);
}

TEST_F(GPSDriverTest, NMEAToLogFile)
{
    String const saved = g_environment->NMEALogPath();
    g_environment->SetNMEALogPath(String((m_folder.Path().string() + "/").c_str()));
    auto driver = NewDriver();
    EXPECT_EQ(driver->SendNMEAToDCPort("$GPGGA\r\n", 8, nullptr), 0); // nowhere to go
    PortSettings none;
    ::Initialize(none);
    none.m_port = static_cast<PortNames>(0);
    ASSERT_EQ(driver->LogNMEAToDCPort(none, L"gga.nmea", nullptr, nullptr), 0);
    ASSERT_EQ(driver->SendNMEAToDCPort("$GPGGA\r\n", 8, nullptr), 0);
    driver->m_nmea_log.End();
    EXPECT_EQ(ReadBytes(m_folder.File("gga.nmea")), "$GPGGA\r\n");
    EXPECT_EQ(driver->SendNMEAToDCPort(nullptr, 4, nullptr), 20);
    g_environment->SetNMEALogPath(saved);
}

TEST_F(GPSDriverTest, NMEAOutputIsBuiltFromTheCachedReading)
{
    String const saved = g_environment->NMEALogPath();
    g_environment->SetNMEALogPath(String((m_folder.Path().string() + "/").c_str()));
    auto driver = NewDriver();
    ASSERT_TRUE(driver->ParseGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"));
    PortSettings none;
    ::Initialize(none);
    none.m_port = static_cast<PortNames>(0);
    ASSERT_EQ(driver->LogNMEAToDCPort(none, L"out.nmea", nullptr, nullptr), 0);
    for (auto& rate : driver->m_gps_settings.m_dc_nmea_output)
        rate = NMEA_RATE_OFF;
    driver->m_gps_settings.m_dc_nmea_output[0] = NMEA_RATE_IMMEDIATE; // GGA

    ASSERT_EQ(driver->ProcessCommand(CMD_UPDATE_NMEA_WRITER, static_cast<NMEAData*>(nullptr)), 0);
    ASSERT_TRUE(driver->m_nmea_writer);
    // A receiver that outputs GGA itself and logs its own NMEA keeps it.
    driver->m_rover_options.m_nmea_msgs = NMEA_MSG_GGA;
    driver->m_accepted.insert(CMD_LOG_NMEA_TO_DC_PORT);
    ASSERT_EQ(driver->ProcessCommand(CMD_UPDATE_NMEA_WRITER, static_cast<NMEAData*>(nullptr)), 0);
    driver->m_nmea_log.End();

    const std::string written = ReadBytes(m_folder.File("out.nmea"));
    ASSERT_EQ(written.find("GGA,123519"), 3u) << written;
    EXPECT_EQ(written.find("GGA", 4), std::string::npos) << written; // one sentence only
    EXPECT_NE(written.find(",4807.0380"), std::string::npos) << written;
    g_environment->SetNMEALogPath(saved);
}

TEST_F(GPSDriverTest, NMEAOutputReachesTheDataCollectorPort)
{
    // The data-collector port is a pseudo-terminal: the test reads what the
    // driver writes at the master side.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(master, &tio), 0);
    cfmakeraw(&tio);
    ASSERT_EQ(tcsetattr(master, TCSANOW, &tio), 0);
    SerialPort::MapPortName("COM7", ptsname(master));

    auto driver = NewDriver();
    ASSERT_TRUE(driver->ParseGGA("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"));
    for (auto& rate : driver->m_gps_settings.m_dc_nmea_output)
        rate = NMEA_RATE_OFF;
    driver->m_gps_settings.m_dc_nmea_output[0] = NMEA_RATE_IMMEDIATE; // GGA
    EXPECT_FALSE(driver->AcceptsCommand(CMD_UPDATE_NMEA_WRITER));

    PortSettings settings;
    ::Initialize(settings);
    settings.m_port = PORT_COM7;
    ASSERT_EQ(driver->ProcessCommand(CMD_LOG_NMEA_TO_DC_PORT, &settings, L"",
                                     static_cast<NMEAOutputRate*>(nullptr),
                                     static_cast<StatusReport*>(nullptr)),
              0);
    ASSERT_NE(driver->m_nmea_port, nullptr);
    EXPECT_TRUE(driver->AcceptsCommand(CMD_UPDATE_NMEA_WRITER));
    ASSERT_EQ(driver->ProcessCommand(CMD_UPDATE_NMEA_WRITER, static_cast<NMEAData*>(nullptr)), 0);

    std::string written;
    while (written.find("\r\n") == std::string::npos)
    {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        written.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(written.find("GGA,123519"), 3u) << written;
    EXPECT_NE(written.find(",4807.0380"), std::string::npos) << written;

    // A port that cannot be opened is reported, and turning the output off
    // releases the port.
    SerialPort::MapPortName("COM7", "/dev/no-such-serial-device");
    EXPECT_NE(driver->ProcessCommand(CMD_LOG_NMEA_TO_DC_PORT, &settings, L"",
                                     static_cast<NMEAOutputRate*>(nullptr),
                                     static_cast<StatusReport*>(nullptr)),
              0);
    settings.m_port = PORT_NONE;
    ASSERT_EQ(driver->ProcessCommand(CMD_LOG_NMEA_TO_DC_PORT, &settings, L"",
                                     static_cast<NMEAOutputRate*>(nullptr),
                                     static_cast<StatusReport*>(nullptr)),
              0);
    EXPECT_EQ(driver->m_nmea_port, nullptr);
    SerialPort::MapPortName("COM7", "");
    close(master);
}

namespace
{
// A receiver with a radio inside that it reaches with its own channel
// commands.
class ReceiverWithRadio : public TestGNSSDriver
{
public:
    int32_t channel = 5;
    bool AcceptsCommand(CommandType type) override
    {
        return type == CMD_GET_INTERNAL_RADIO_CHANNEL || type == CMD_SET_INTERNAL_RADIO_CHANNEL ||
               TestGNSSDriver::AcceptsCommand(type);
    }
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override
    {
        CommandArgumentReader args(list);
        if (type == CMD_GET_INTERNAL_RADIO_CHANNEL)
        {
            *args.Next<int32_t*>() = channel;
            return 0;
        }
        if (type == CMD_SET_INTERNAL_RADIO_CHANNEL)
        {
            channel = args.Next<int32_t>();
            return 0;
        }
        return TestGNSSDriver::DoProcessCommand(type, list);
    }
};
} // namespace

TEST_F(GPSDriverTest, InternalRadioIsConfiguredThroughTheReceiver)
{
    std::unique_ptr<ReceiverWithRadio, DriverRelease> receiver(new ReceiverWithRadio);
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(receiver->ProcessCommand(CMD_GET_INTERNAL_RADIO, static_cast<InternalRadio>(2), &radio), 0);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(static_cast<InternalRadio>(2), receiver->m_internal_radio);
    ASSERT_EQ(radio->StartSession(nullptr, nullptr), 0);
    int32_t channel = -1;
    ASSERT_EQ(radio->ProcessCommand(CMD_GET_RADIO_CHANNEL, &channel), 0);
    EXPECT_EQ(5, channel);
    ASSERT_EQ(radio->ProcessCommand(CMD_SET_RADIO_CHANNEL, 9), 0);
    ASSERT_EQ(radio->EndSession(true, nullptr), 0);
    EXPECT_EQ(9, receiver->channel);
    radio->Release();

    // The instrument radio of a total station comes the same way, whatever
    // its kind; a missing output is refused.
    IRadioDriver* ts_radio = nullptr;
    ASSERT_EQ(receiver->ProcessCommand(CMD_GET_TS_RADIO, static_cast<TSRadio>(3), &ts_radio), 0);
    ASSERT_NE(ts_radio, nullptr);
    EXPECT_TRUE(ts_radio->AcceptsCommand(CMD_SET_RADIO_CHANNEL));
    ts_radio->Release();
    EXPECT_EQ(receiver->ProcessCommand(CMD_GET_INTERNAL_RADIO, static_cast<InternalRadio>(2),
                                       static_cast<IRadioDriver**>(nullptr)),
              20);
}
