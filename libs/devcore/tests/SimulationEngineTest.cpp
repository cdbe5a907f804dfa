// The simulation engine: its settings file, the moving point and its
// commands, the jitter, measurements from a station, the playback of raw data
// files and the movement keys of SimulationConfiguration. Random numbers run
// from fixed seeds; nothing here depends on speed.

#include "DevcoreTestSupport.h"

#include <basekit/Format.h>
#include <basekit/Point.h>
#include <cmath>
#include <devcore/DriverEnvironment.h>
#include <devcore/GeoTransform.h>
#include <devcore/drivers/PositionSimulation.h>
#include <devcore/drivers/SimpleGPSSimulation.h>
#include <devcore/drivers/SimulationConfiguration.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{
const double kPi = 3.14159265358979323846;
const double A = 6378137.0;
const double F = 1.0 / 298.257223563;

double Distance(double lat1, double lon1, double lat2, double lon2, double* azimuth = nullptr)
{
    double az = 0.0, back = 0.0, distance = 0.0;
    GeoTransform::Inverse(lat1, lon1, lat2, lon2, az, back, distance, A, F);
    if (azimuth != nullptr)
        *azimuth = az;
    return distance;
}

// Points the driver configuration folder at a scratch folder for one test.
class SimulationFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = g_environment->ConfigPath();
        g_environment->SetConfigPath(String((folder.Path().string() + "/").c_str()));
    }
    void TearDown() override { g_environment->SetConfigPath(m_saved); }
    std::string IniPath() const { return folder.File("GPSSimulation.ini"); }

    // Writes a settings file of the right form from name=value pairs.
    void WriteIni(const std::vector<std::pair<std::string, std::string>>& lines)
    {
        std::string text;
        for (const auto& line : lines)
        {
            std::string body = line.first + "=" + line.second;
            const size_t width = line.first == "m_playback_file" ? 512 : 64;
            body.resize(width - 2, ' ');
            text += body + "\r\n";
        }
        WriteBytes(IniPath(), text);
    }

    ScratchFolder folder;
    ErrorTextCapture errors;
    String m_saved;
};

CommandArgument Word(double value)
{
    return ToCommandArgument(value);
}
} // namespace

using SimulationSettingsFile = SimulationFolder;

TEST_F(SimulationSettingsFile, SourceIsWrittenAsItsTextAndReadBackInAnyCase)
{
    PositionSimulation* engine = nullptr;
    ASSERT_EQ(0, SetPositionSimulationSettings(engine, 0.5, -1.0, 12.5, SIMULATION_SOURCE_RW5, L"track.rw5"));
    std::unique_ptr<PositionSimulation> owner(engine);
    EXPECT_TRUE(engine->IsPlayback());
    const std::string written = ReadBytes(IniPath());
    EXPECT_NE(std::string::npos, written.find("m_source=RW5 Simulator"));

    {
        PositionSimulationSettings settings;
        ASSERT_EQ(0, settings.Read());
        EXPECT_EQ(2, static_cast<int16_t>(settings.m_source));
        EXPECT_DOUBLE_EQ(0.5, static_cast<double>(settings.m_lat));
        EXPECT_EQ(String(L"track.rw5"), static_cast<String>(settings.m_playback_file));
    }
    WriteIni({{"m_lat", "0.5"},
              {"m_lon", "-1"},
              {"m_hgt", "3"},
              {"m_source", "rw5 simulator"},
              {"m_playback_file", "x"}});
    PositionSimulationSettings lower;
    lower.Read();
    EXPECT_EQ(2, static_cast<int16_t>(lower.m_source));

    // The kind follows the saved source.
    PositionSimulation* created = nullptr;
    ASSERT_EQ(0, CreatePositionSimulation(created));
    std::unique_ptr<PositionSimulation> created_owner(created);
    EXPECT_TRUE(created->IsPlayback());
}

TEST_F(SimulationSettingsFile, MalformedValuesFallBackToTheDefaults)
{
    const double default_lat = Format::dms2r(38.385);
    const double default_lon = Format::dms2r(-83.4547);
    struct Case
    {
        const char* lat;
        const char* lon;
        const char* hgt;
        const char* source;
    } cases[] = {
        {"abc", "1e999", "nan", "Walk about"},
        {"4.0", "-9", "1e300", "7"},
        {"", "0.3x", "inf", ""},
        {"-1.6", "7", "-200000", "-1"},
    };
    for (const Case& c : cases)
    {
        WriteIni({{"m_lat", c.lat},
                  {"m_lon", c.lon},
                  {"m_hgt", c.hgt},
                  {"m_source", c.source},
                  {"m_playback_file", ""}});
        PositionSimulationSettings settings;
        EXPECT_EQ(0, settings.Read()) << c.lat;
        EXPECT_DOUBLE_EQ(default_lat, static_cast<double>(settings.m_lat)) << c.lat;
        EXPECT_DOUBLE_EQ(default_lon, static_cast<double>(settings.m_lon)) << c.lon;
        EXPECT_DOUBLE_EQ(100.0, static_cast<double>(settings.m_hgt)) << c.hgt;
        EXPECT_EQ(0, static_cast<int16_t>(settings.m_source)) << c.source;
    }

    // Missing keys keep their defaults; a file of the wrong size is still read
    // and its error named with the path.
    WriteBytes(IniPath(), "m_hgt=55.5\r\ngarbage without equals\r\n\x01\x02\xff=\r\n");
    PositionSimulationSettings partial;
    EXPECT_EQ(23, partial.Read());
    EXPECT_DOUBLE_EQ(55.5, static_cast<double>(partial.m_hgt));
    EXPECT_DOUBLE_EQ(default_lat, static_cast<double>(partial.m_lat));
    EXPECT_EQ(0, static_cast<int16_t>(partial.m_source));
}

TEST_F(SimulationSettingsFile, NoFileMeansDefaultsWithoutAnError)
{
    PositionSimulation* engine = nullptr;
    ASSERT_EQ(0, CreatePositionSimulation(engine));
    std::unique_ptr<PositionSimulation> owner(engine);
    EXPECT_FALSE(engine->IsPlayback());
    EXPECT_TRUE(ErrorTextCapture::Recorded().empty());

    double lat = 0, lon = 0, hgt = 0;
    PositionSimulationSource source = SIMULATION_SOURCE_RW5;
    wchar_t file[4] = L"zzz";
    EXPECT_EQ(20, engine->GetSettings(nullptr, &lon, &hgt, &source, file, 4));
    ASSERT_EQ(0, engine->GetSettings(&lat, &lon, &hgt, &source, file, 4));
    EXPECT_DOUBLE_EQ(Format::dms2r(38.385), lat);
    EXPECT_EQ(SIMULATION_SOURCE_START_FROM_POSITION, source);
    EXPECT_EQ(std::wstring(L""), std::wstring(file));

    // A second call keeps the engine; a source of the other kind replaces it.
    PositionSimulation* same = engine;
    EXPECT_EQ(0, CreatePositionSimulation(engine));
    EXPECT_EQ(same, engine);
    owner.release();
    ASSERT_EQ(0, SetPositionSimulationSettings(engine, 0.6, 0.1, 5.0, SIMULATION_SOURCE_RW5,
                                               L"a-rather-long-playback-name.rw5"));
    owner.reset(engine);
    EXPECT_TRUE(engine->IsPlayback());
    ASSERT_EQ(0, engine->GetSettings(&lat, &lon, &hgt, &source, file, 4));
    EXPECT_EQ(std::wstring(L"a-r"), std::wstring(file));
    EXPECT_EQ(20, SetPositionSimulationSettings(engine, 0.6, 0.1, 5.0,
                                                static_cast<PositionSimulationSource>(9), L""));
}

class MovingEngine : public SimulationFolder
{
protected:
    void SetUp() override
    {
        SimulationFolder::SetUp();
        engine = std::make_unique<MovingPositionSimulation>();
        engine->SetRandomSeed(7);
    }
    ErrorID Run(CommandType type, std::initializer_list<CommandArgument> words = {})
    {
        std::vector<CommandArgument> list(words);
        list.resize(list.size() + COMMAND_ARGUMENT_PADDING, 0);
        return engine->ProcessCommand(type, list.data());
    }
    std::unique_ptr<MovingPositionSimulation> engine;
};

TEST_F(MovingEngine, DisplacementsMoveThePointOverTheEllipsoid)
{
    const double lat = engine->m_lat, lon = engine->m_lon, hgt = engine->m_hgt;
    ASSERT_EQ(0, Run(CMD_CHANGE_POSITION_NORTH, {Word(10.0)}));
    EXPECT_GT(engine->m_lat, lat);
    EXPECT_NEAR(lon, engine->m_lon, 1e-12);
    EXPECT_NEAR(10.0, Distance(lat, lon, engine->m_lat, engine->m_lon), 1e-3);

    ASSERT_EQ(0, Run(CMD_SET_SPEED, {Word(2.0)}));
    ASSERT_EQ(0, Run(CMD_MOVE_DIRECTION, {Word(kPi / 2)}));
    const double lat2 = engine->m_lat, lon2 = engine->m_lon;
    ASSERT_EQ(0, Run(CMD_STEP_FORWARD, {Word(98765432.1)}));
    double azimuth = 0;
    EXPECT_NEAR(2.0, Distance(lat2, lon2, engine->m_lat, engine->m_lon, &azimuth), 1e-3);
    EXPECT_NEAR(kPi / 2, azimuth, 1e-6);

    ASSERT_EQ(0, Run(CMD_MOVE_UP));
    ASSERT_EQ(0, Run(CMD_MOVE_UP));
    ASSERT_EQ(0, Run(CMD_MOVE_DOWN));
    EXPECT_NEAR(hgt + 0.02, engine->m_hgt, 1e-12);

    Point point(0.2, 0.7, 12.0);
    EXPECT_EQ(0, Run(CMD_SET_POSITION, {ToCommandArgument(&point)}));
    EXPECT_DOUBLE_EQ(0.7, engine->m_lat);
    EXPECT_DOUBLE_EQ(0.2, engine->m_lon);
    Point equator(0.2, 0.0, 12.0);
    EXPECT_EQ(20, Run(CMD_SET_POSITION, {ToCommandArgument(&equator)}));
    EXPECT_EQ(20, Run(CMD_SET_POSITION, {0}));
    EXPECT_TRUE(ErrorTextCapture::Recorded().empty());
}

TEST_F(MovingEngine, SpeedAndTurns)
{
    EXPECT_DOUBLE_EQ(0.001, engine->m_meters_per_second);
    Run(CMD_SET_SPEED, {Word(0.0)});
    Run(CMD_MOVE_FASTER);
    EXPECT_DOUBLE_EQ(0.001, engine->m_meters_per_second);
    Run(CMD_MOVE_FASTER);
    EXPECT_DOUBLE_EQ(0.0015, engine->m_meters_per_second);
    Run(CMD_SET_SPEED, {Word(9.0)});
    Run(CMD_MOVE_FASTER);
    EXPECT_DOUBLE_EQ(10.0, engine->m_meters_per_second);
    Run(CMD_SET_SPEED, {Word(0.0005)});
    Run(CMD_MOVE_SLOWER);
    EXPECT_DOUBLE_EQ(0.0, engine->m_meters_per_second);

    Run(CMD_MOVE_DIRECTION, {Word(3.1)});
    Run(CMD_SIMULATION_TURN_RIGHT, {0});
    EXPECT_NEAR(3.3 - 2 * kPi, engine->m_azimuth, 1e-12);
    EXPECT_DOUBLE_EQ(0.001, engine->m_meters_per_second);
    Run(CMD_MOVE_REVERSE);
    EXPECT_NEAR(3.3 - kPi, engine->m_azimuth, 1e-12);

    // A behaviour that cannot slow down leaves the speed a number.
    SimulationBehavior stationary = SimulationConfiguration::s_stationary_behavior;
    Run(CMD_SET_SIMULATION_BEHAVIOR, {ToCommandArgument(&stationary)});
    Run(CMD_MOVE_SLOWER);
    EXPECT_EQ(0.0, engine->m_meters_per_second);

    EXPECT_TRUE(engine->AcceptsCommand(CMD_MOVE_FASTER));
    EXPECT_FALSE(engine->AcceptsCommand(CMD_SET_ROVER_POSITION));
    EXPECT_EQ(29, Run(CMD_SEND_STATION_SETUP));
}

TEST_F(MovingEngine, ReadingsAreRepeatableForASeedAndJitterStaysInItsBounds)
{
    MovingPositionSimulation twin;
    twin.SetRandomSeed(7);
    const CommandArgument stop[COMMAND_ARGUMENT_PADDING + 1] = {Word(0.0)};
    engine->ProcessCommand(CMD_SET_SPEED, stop);
    twin.ProcessCommand(CMD_SET_SPEED, stop);

    GPSReading a, b;
    Initialize(a);
    Initialize(b);
    a.m_solution_type = b.m_solution_type = GPS_SOLUTION_FIXED;
    ASSERT_EQ(0, engine->GetReading(&a));
    ASSERT_EQ(0, twin.GetReading(&b));
    // Not yet updated: the fixed precision of a fixed solution.
    EXPECT_DOUBLE_EQ(0.005, a.m_north_precision);
    EXPECT_DOUBLE_EQ(0.01, a.m_vertical_precision);
    EXPECT_DOUBLE_EQ(engine->m_lat, a.m_latitude);

    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(0, engine->GetReading(&a));
        ASSERT_EQ(0, twin.GetReading(&b));
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
        const double j = engine->m_behavior.m_latlon_jitter;
        const double v = engine->m_behavior.m_height_jitter;
        const double d = Distance(engine->m_lat, engine->m_lon, a.m_latitude, a.m_longitude);
        EXPECT_LE(d, j + 1e-6);
        EXPECT_NEAR(std::max(2 * j - d, 0.003), a.m_horizontal_precision, 1e-6);
        EXPECT_NEAR(a.m_horizontal_precision * 5 / 7, a.m_north_precision, 1e-12);
        EXPECT_LE(std::fabs(a.m_raw_elevation - engine->m_hgt), v / 2 + 1e-12);
        EXPECT_GE(a.m_vertical_precision, 0.004);
        EXPECT_EQ(0, engine->GetTiltStatus());
        EXPECT_DOUBLE_EQ(engine->m_azimuth, a.m_tilt_companion);
    }

    // A float solution scatters a hundred times as far.
    a.m_solution_type = GPS_SOLUTION_FLOAT;
    ASSERT_EQ(0, engine->GetReading(&a));
    EXPECT_LE(Distance(engine->m_lat, engine->m_lon, a.m_latitude, a.m_longitude), 2.0 + 1e-6);

    // Without jitter the reading is the point itself.
    SimulationBehavior still(0, 0, 0, 0, 0, 0, 0);
    const CommandArgument behavior[COMMAND_ARGUMENT_PADDING + 1] = {ToCommandArgument(&still)};
    engine->ProcessCommand(CMD_SET_SIMULATION_BEHAVIOR, behavior);
    ASSERT_EQ(0, engine->GetReading(&a));
    ASSERT_EQ(0, engine->GetReading(&a));
    EXPECT_DOUBLE_EQ(engine->m_lat, a.m_latitude);
    EXPECT_EQ(4, engine->GetTiltStatus());
}

TEST_F(MovingEngine, MeasuresFromTheStation)
{
    double m[3] = {-1, -1, -1};
    ASSERT_EQ(0, engine->UpdateMeasurement(m));
    EXPECT_NEAR(0.0, m[2], 0.01);
    EXPECT_DOUBLE_EQ(kPi / 2, m[1]);

    Run(CMD_SET_SPEED, {Word(0.0)});
    const double station_lat = engine->m_lat, station_lon = engine->m_lon;
    Run(CMD_CHANGE_POSITION_NORTH, {Word(-30.0)});
    Run(CMD_CHANGE_POSITION_EAST, {Word(30.0)});
    ASSERT_EQ(0, Run(CMD_SEND_STATION_SETUP_LLH, {Word(station_lat), Word(station_lon), Word(100.0)}));
    ASSERT_EQ(0, engine->UpdateMeasurement(m));
    EXPECT_NEAR(3 * kPi / 4, m[0], 1e-3);
    EXPECT_NEAR(std::sqrt(1800.0), m[2], 0.01);
}

TEST_F(SimulationSettingsFile, AlwaysUseThisPositionKeepsTheStart)
{
    PositionSimulation* engine = nullptr;
    ASSERT_EQ(
        0, SetPositionSimulationSettings(engine, 0.7, 0.2, 50.0, SIMULATION_SOURCE_ALWAYS_USE_POSITION, L""));
    std::unique_ptr<PositionSimulation> owner(engine);
    const CommandArgument north[COMMAND_ARGUMENT_PADDING + 1] = {Word(25.0)};
    engine->ProcessCommand(CMD_CHANGE_POSITION_NORTH, north);
    EXPECT_FALSE(engine->AcceptsCommand(CMD_CHANGE_POSITION_NORTH));
    GPSReading reading;
    Initialize(reading);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(0, engine->GetReading(&reading));
        EXPECT_DOUBLE_EQ(0.7, reading.m_latitude);
        EXPECT_DOUBLE_EQ(0.2, reading.m_longitude);
        EXPECT_DOUBLE_EQ(50.0, reading.m_phase_center_elevation);
    }
    double m[3] = {1, 2, 3};
    ASSERT_EQ(0, engine->UpdateMeasurement(m));
    EXPECT_EQ(1, m[0]);
    EXPECT_EQ(3, m[2]);
}

class Playback : public SimulationFolder
{
protected:
    ErrorID Use(const std::string& path)
    {
        PositionSimulation* created = nullptr;
        const ErrorID e = SetPositionSimulationSettings(created, 0.1, 0.1, 1.0, SIMULATION_SOURCE_RW5,
                                                        String(path.c_str()).c_str());
        engine.reset(created);
        return e;
    }
    void Used()
    {
        const CommandArgument none[COMMAND_ARGUMENT_PADDING] = {};
        ASSERT_EQ(0, engine->ProcessCommand(CMD_POSITION_USED, none));
    }
    std::unique_ptr<PositionSimulation> engine;
};

TEST_F(Playback, ReadsOneRecordGroupPerUsedPosition)
{
    ASSERT_EQ(0, Use(std::string(ZYVANT_TEST_DATA) + "/simulation/playback.rw5"));
    ASSERT_EQ(0, engine->Restart());
    GPSReading reading;
    Initialize(reading);
    ASSERT_EQ(0, engine->GetReading(&reading));
    EXPECT_NEAR(Format::dms2r(38.385), reading.m_latitude, 1e-12);
    EXPECT_NEAR(Format::dms2r(-83.4547), reading.m_longitude, 1e-12);
    EXPECT_DOUBLE_EQ(100.5, reading.m_raw_elevation);
    EXPECT_DOUBLE_EQ(100.5, reading.m_ground_elevation);
    EXPECT_STREQ("BASE1", reading.m_base_station_id);
    EXPECT_DOUBLE_EQ(-1.25, reading.m_vector_x);
    EXPECT_DOUBLE_EQ(3.75, reading.m_vector_z);
    EXPECT_DOUBLE_EQ(0.0002, reading.m_vector_covariance[1]);
    EXPECT_DOUBLE_EQ(0.00003, reading.m_vector_covariance[5]);
    EXPECT_DOUBLE_EQ(0.012, reading.m_horizontal_precision);
    EXPECT_DOUBLE_EQ(0.025, reading.m_vertical_precision);
    EXPECT_EQ(GPS_SOLUTION_FIXED, reading.m_solution_type);
    EXPECT_EQ(14, reading.m_sats_used);
    EXPECT_DOUBLE_EQ(0.9, reading.m_hdop);
    EXPECT_DOUBLE_EQ(1.5, reading.m_vdop);
    EXPECT_DOUBLE_EQ(2.2, reading.m_gdop);

    // Without CMD_POSITION_USED the reading stays.
    GPSReading again = reading;
    ASSERT_EQ(0, engine->GetReading(&again));
    EXPECT_EQ(0, std::memcmp(&reading, &again, sizeof reading));

    Used();
    EXPECT_EQ(482, engine->GetReading(&reading)); // the last group runs to the end of the file
    EXPECT_NEAR(Format::dms2r(38.39), reading.m_latitude, 1e-12);
    EXPECT_EQ(GPS_SOLUTION_FLOAT, reading.m_solution_type);
    EXPECT_EQ(9, reading.m_sats_tracked);
    EXPECT_DOUBLE_EQ(2.0, reading.m_gdop);
    EXPECT_DOUBLE_EQ(1.0, reading.m_hdop);
    EXPECT_NEAR(std::sqrt(3.0), reading.m_vdop, 1e-12);

    Used();
    EXPECT_EQ(482, engine->GetReading(&reading));
    // Restart rewinds.
    ASSERT_EQ(0, engine->Restart());
    ASSERT_EQ(0, engine->GetReading(&reading));
    EXPECT_EQ(GPS_SOLUTION_FIXED, reading.m_solution_type);
}

TEST_F(Playback, MissingFilesAreNamedAndBadLinesAreSkipped)
{
    ASSERT_EQ(0, Use(""));
    GPSReading reading;
    Initialize(reading);
    EXPECT_EQ(25, engine->GetReading(&reading));
    ASSERT_EQ(0, Use(folder.File("absent.rw5")));
    EXPECT_EQ(25, engine->Restart());
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E25 " + std::wstring(folder.WideFile("absent.rw5").c_str())));

    std::string bad =
        "GPS\r\nGPS,,,,\r\nGPS,PN1,LAx,LN1e999,EL\r\nG0\r\nG0,no colon\r\nG0,ends with:\r\nG1,\r\nG2\r\n"
        "--PDOP:\r\n--X, , STATUS, SATS:-4, PDOP:, GDOP:zz\r\n";
    bad += std::string(2000, 'G') + "\r\n";
    bad += std::string("\x00\x01\xff,\xfe", 5) + "\r\n";
    bad += "GPS,PN9," + std::string(600, '9') + "\r\n";
    WriteBytes(folder.File("bad.rw5"), bad);
    ASSERT_EQ(0, Use(folder.File("bad.rw5")));
    ASSERT_EQ(0, engine->Restart());
    for (int i = 0; i < 5; ++i)
    {
        const ErrorID e = engine->GetReading(&reading);
        EXPECT_TRUE(e == 0 || e == 482) << e;
        Used();
    }
    EXPECT_EQ(0.0, reading.m_latitude);
    EXPECT_TRUE(std::isfinite(reading.m_hdop));
}

using MovementKeys = SimulationFolder;

TEST_F(MovementKeys, TurnOutsideAndStepInsideTheProximityMode)
{
    PositionSimulation* engine = nullptr;
    DoDynObjectInfo info;
    SimpleGPSSimulation* driver = new SimpleGPSSimulation(info, nullptr, engine);
    std::unique_ptr<PositionSimulation> owner(engine);
    auto* moving = dynamic_cast<MovingPositionSimulation*>(engine);
    ASSERT_NE(nullptr, moving);

    SimulationConfiguration::Command(driver, SIMULATION_COMMAND_LEFT, 0, 0);
    EXPECT_NEAR(-0.2, moving->m_azimuth, 1e-12);

    ASSERT_FALSE(SimulationConfiguration::GetProximityMode());
    ASSERT_EQ(0, SimulationConfiguration::SetProximityMode(
                     driver, SimulationConfiguration::s_proximity_behavior, true));
    EXPECT_TRUE(SimulationConfiguration::GetProximityMode());
    EXPECT_DOUBLE_EQ(0.05, moving->m_behavior.m_max_speed);
    double lat = moving->m_lat, lon = moving->m_lon;
    SimulationConfiguration::Command(driver, SIMULATION_COMMAND_LEFT, 8.0, 2.0);
    double azimuth = 0;
    EXPECT_NEAR(2.0, Distance(lat, lon, moving->m_lat, moving->m_lon, &azimuth), 1e-3);
    EXPECT_NEAR(-kPi / 2, azimuth, 1e-6);
    lat = moving->m_lat;
    lon = moving->m_lon;
    SimulationConfiguration::Command(driver, SIMULATION_COMMAND_FORWARD, 1.5, 2.0);
    EXPECT_NEAR(0.5, Distance(lat, lon, moving->m_lat, moving->m_lon, &azimuth), 1e-3);
    EXPECT_NEAR(0.0, azimuth, 1e-6);

    ASSERT_EQ(
        0, SimulationConfiguration::StopProximityMode(driver, SimulationConfiguration::s_default_behavior));
    EXPECT_FALSE(SimulationConfiguration::GetProximityMode());
    EXPECT_DOUBLE_EQ(50.0, moving->m_behavior.m_max_speed);

    // A scope's temporary behaviour ends with the scope.
    {
        SimulationConfiguration scope;
        ASSERT_EQ(0, scope.SetTemporaryBehavior(driver, SimulationConfiguration::s_stationary_behavior));
        EXPECT_DOUBLE_EQ(0.0, moving->m_behavior.m_max_speed);
    }
    EXPECT_DOUBLE_EQ(50.0, moving->m_behavior.m_max_speed);
    EXPECT_EQ(29, SimulationConfiguration::SetBehavior(nullptr, SimulationConfiguration::s_default_behavior));
    driver->Release();
}
