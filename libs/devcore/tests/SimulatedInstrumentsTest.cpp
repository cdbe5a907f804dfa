// The simulated GNSS receiver and total stations: positions streamed through
// the worker thread to a callback, the satellite sky, the solution types,
// corrections and base position, tracking states and the manual stations.
// Every wait is bounded; nothing checks speed.

#include "DevcoreTestSupport.h"
#include "FakePositionDriver.h"

#include <cmath>
#include <devcore/DriverEnvironment.h>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/LibraryDriverThread.h>
#include <devcore/drivers/SimpleGPSSimulation.h>
#include <devcore/drivers/SimpleRTSSimulation.h>
#include <devcore/drivers/SimpleTSSimulationDriver.h>
#include <devcore/drivers/TPSSimulation.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/SimpleProtocol.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace
{
const double kPi = 3.14159265358979323846;

// What a stream callback heard.
struct Heard
{
    std::mutex mutex;
    std::vector<std::unique_ptr<SensorMessage>> messages;
    int nulls = 0;

    int Count(MessageType type)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int count = 0;
        for (const auto& message : messages)
            count += message->GetMessageType() == type ? 1 : 0;
        return count;
    }
};

void Hear(void* context, const SensorMessage* message, unsigned long)
{
    auto* heard = static_cast<Heard*>(context);
    std::lock_guard<std::mutex> lock(heard->mutex);
    if (message == nullptr)
        ++heard->nulls;
    else
        heard->messages.emplace_back(message->Clone());
}

// The owner of a worker thread whose stream callbacks reach a Heard.
class Communicator : public LibraryDriverThread
{
public:
    Communicator(IPositionDriver*& driver, Heard* heard) : LibraryDriverThread(driver), m_heard(heard) {}
    ~Communicator() override { StopThread(); }

    ErrorID Listen(MessageType type)
    {
        if (ErrorID e = StartStream(type, 200, &Trampoline, 0, 0))
            return e;
        {
            CriticalSectionLocker lock(m_message_streams.m_lock);
            if (MessageStream* stream = m_message_streams.Find(type))
                stream->m_context = m_heard;
        }
        return 0;
    }

private:
    static void Trampoline(void* context, const SensorMessage* message, unsigned long age)
    {
        auto* stream_context = static_cast<Heard*>(context);
        if (stream_context != nullptr)
            Hear(stream_context, message, age);
    }
    Heard* m_heard;
};

class SimulatedInstruments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = g_environment->ConfigPath();
        g_environment->SetConfigPath(String((folder.Path().string() + "/").c_str()));
        info.name = L"Simulator";
    }
    void TearDown() override
    {
        delete engine;
        g_environment->SetConfigPath(m_saved);
    }

    ScratchFolder folder;
    ErrorTextCapture errors;
    String m_saved;
    DoDynObjectInfo info;
    PositionSimulation* engine = nullptr;
};
} // namespace

TEST_F(SimulatedInstruments, GNSSReceiverStreamsPositionsThroughTheWorkerThread)
{
    auto* gps = new SimpleGPSSimulation(info, new SimpleProtocol(), engine);
    ASSERT_NE(nullptr, engine);
    gps->m_gps_settings.m_glonass = false;
    gps->m_gps_settings.m_use_sbas = false;
    gps->LoadSatList();
    IPositionDriver* driver = gps;
    Heard heard;
    {
        Communicator thread(driver, &heard);
        ASSERT_EQ(0, thread.StartThread(0));
        ASSERT_EQ(0, thread.Listen(MSG_TYPE_POSITION));
        ASSERT_EQ(0, thread.Listen(MSG_TYPE_SAT_INFO));
        EXPECT_TRUE(WaitUntil(
            [&] { return heard.Count(MSG_TYPE_POSITION) >= 2 && heard.Count(MSG_TYPE_SAT_INFO) >= 1; },
            20000));
        thread.StopThread();
    }
    std::lock_guard<std::mutex> lock(heard.mutex);
    bool saw_position = false;
    for (const auto& message : heard.messages)
    {
        if (auto* position = dynamic_cast<GPSPositionMessage*>(message.get()))
        {
            GPSRawPoint raw;
            ASSERT_EQ(0, position->GetRawPoint(raw));
            EXPECT_EQ(String(L"RTK Fixed (Sim)"), raw.m_status);
            EXPECT_EQ(POSITION_QUALITY_HIGH, raw.m_quality);
            EXPECT_NEAR(0.6742, raw.m_reading.m_latitude, 0.001);
            EXPECT_STREQ("Simulation", raw.m_reading.m_base_station_id);
            EXPECT_EQ(String(L"Simulator"), message->GetSensorName());
            saw_position = true;
        }
        else if (auto* sats = dynamic_cast<SatInfoMessage*>(message.get()))
        {
            VisibleSatList list;
            ASSERT_EQ(0, sats->GetInfo(list));
            EXPECT_EQ(11u, list.size());
            EXPECT_EQ(10, list.NumUsed());
        }
    }
    EXPECT_TRUE(saw_position);
    gps->Release();
}

TEST_F(SimulatedInstruments, GNSSReceiverAnswersItsCommands)
{
    auto* gps = new SimpleGPSSimulation(info, nullptr, engine);
    g_errors->FlushErrors();
    EXPECT_EQ(String(L"SIM-GPS"), gps->GetType());
    ASSERT_NE(nullptr, gps->GetPort());
    EXPECT_TRUE(gps->GetPort()->IsOpen());
    EXPECT_FALSE(gps->AcceptsCommand(CMD_SET_BAUD));
    EXPECT_TRUE(gps->AcceptsCommand(CMD_CYCLE_GPS_SIMULATION_SOLUTION_TYPE));
    EXPECT_TRUE(gps->AcceptsCommand(CMD_STEP_LEFT));
    EXPECT_EQ(PORT_CATEGORY_DO_NOTHING, gps->m_com_defaults.m_category);
    EXPECT_STREQ("Null Port", gps->m_com_defaults.m_port_class);

    // Solution types step 4, 0, 1, 2, 3 and back.
    const char* texts[] = {"No solution (Sim)", "Autonomous (Sim)", "DGPS (Sim)", "RTK Float (Sim)",
                           "RTK Fixed (Sim)"};
    const PositionQuality qualities[] = {POSITION_QUALITY_NONE, POSITION_QUALITY_LOW, POSITION_QUALITY_MEDIUM,
                                         POSITION_QUALITY_MEDIUM, POSITION_QUALITY_HIGH};
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_EQ(0, gps->ProcessCommand(CMD_CYCLE_GPS_SIMULATION_SOLUTION_TYPE));
        SensorMessage* message = nullptr;
        ASSERT_EQ(0, gps->GetMessageW(MSG_TYPE_POSITION, message, 1000, nullptr));
        ASSERT_NE(nullptr, message);
        GPSRawPoint raw;
        static_cast<GPSPositionMessage*>(message)->GetRawPoint(static_cast<RawPoint&>(raw));
        EXPECT_EQ(String(texts[i]), raw.m_status);
        EXPECT_EQ(qualities[i], raw.m_quality);
        message->Release();
    }
    EXPECT_FALSE(gps->m_position_stream); // GetMessageW left the streams as they were

    // A type without a stream gives no message.
    SensorMessage* none = nullptr;
    EXPECT_EQ(5, gps->GetStreamMessage(none, 100, false, MSG_TYPE_ANGLES, nullptr));
    EXPECT_EQ(nullptr, none);

    // With GLONASS and SBAS on, nineteen satellites.
    gps->m_gps_settings.m_glonass = true;
    gps->m_gps_settings.m_use_sbas = true;
    gps->LoadSatList();
    EXPECT_EQ(19u, gps->m_visible_sats.size());
    EXPECT_EQ(18, gps->m_visible_sats.NumUsed());

    // Settings through the command channel.
    ASSERT_EQ(0, gps->ProcessCommand(CMD_SET_SIMULATION_SETTINGS, 0.5, 0.25, 30.0,
                                     SIMULATION_SOURCE_START_FROM_POSITION, static_cast<wchar_t*>(nullptr)));
    double lat = 0, lon = 0, hgt = 0;
    PositionSimulationSource source = SIMULATION_SOURCE_RW5;
    wchar_t file[16] = {};
    ASSERT_EQ(0, gps->ProcessCommand(CMD_GET_SIMULATION_SETTINGS, &lat, &lon, &hgt, &source, file, 16u));
    EXPECT_DOUBLE_EQ(0.5, lat);
    EXPECT_DOUBLE_EQ(30.0, hgt);
    EXPECT_EQ(SIMULATION_SOURCE_START_FROM_POSITION, source);

    // The base position from the rover is the simulation's start.
    double base_lat = 0, base_lon = 0;
    TypedElevation base_height{};
    char id[40] = {};
    ASSERT_EQ(0, gps->GetBasePositionFromRover(&base_lat, &base_lon, &base_height, id, nullptr));
    EXPECT_DOUBLE_EQ(0.5, base_lat);
    EXPECT_DOUBLE_EQ(30.0, base_height.value);
    EXPECT_EQ(0x20001, static_cast<int>(base_height.type));
    EXPECT_STREQ("Simulation", id);
    EXPECT_EQ(20, gps->GetBasePositionFromRover(nullptr, &base_lon, &base_height, id, nullptr));

    ASSERT_EQ(0, gps->GetModelInfo(nullptr));
    EXPECT_STREQ("13000015", gps->m_serial_number);

    gps->Release();
    // The engine outlives the driver.
    ASSERT_NE(nullptr, engine);
    EXPECT_FALSE(engine->IsPlayback());
}

TEST_F(SimulatedInstruments, GNSSReceiverLogFile)
{
    auto* gps = new SimpleGPSSimulation(info, new SimpleProtocol(), engine);
    gps->m_log_path = String((folder.Path().string() + "/").c_str());
    GPSAntennaHeight antenna;
    EXPECT_EQ(20, gps->OpenLogFile(nullptr, &antenna, false, nullptr));
    EXPECT_EQ(20, gps->OpenLogFile("day1", nullptr, false, nullptr));
    ASSERT_EQ(0, gps->OpenLogFile("day1", &antenna, false, nullptr));
    ASSERT_EQ(0, gps->CloseLogFile(nullptr));
    EXPECT_EQ("Simulation Log File\r\n", ReadBytes(folder.File("day1.log")));
    gps->Release();
}

TEST_F(SimulatedInstruments, RoboticStationStreamsThroughTheWorkerThread)
{
    auto* rts = new SimpleRTSSimulation(info, new SimpleProtocol(), engine);
    ASSERT_NE(nullptr, engine);
    // The prism stands 30 m east of the station.
    ASSERT_EQ(0, rts->ProcessCommand(CMD_SET_SPEED, 0.0));
    ASSERT_EQ(0, rts->ProcessCommand(CMD_CHANGE_POSITION_EAST, 30.0));
    IPositionDriver* driver = rts;
    Heard heard;
    {
        Communicator thread(driver, &heard);
        ASSERT_EQ(0, thread.StartThread(0));
        ASSERT_EQ(0, thread.Listen(MSG_TYPE_POSITION));
        EXPECT_TRUE(WaitUntil([&] { return heard.Count(MSG_TYPE_POSITION) >= 2; }, 20000));
        thread.StopThread();
    }
    std::lock_guard<std::mutex> lock(heard.mutex);
    ASSERT_GE(heard.messages.size(), 2u);
    auto* first = dynamic_cast<TPSPositionMessage*>(heard.messages.front().get());
    ASSERT_NE(nullptr, first);
    double ha = 0, za = 0, sd = 0;
    ASSERT_EQ(0, first->GetHaVaSd(ha, za, sd));
    EXPECT_NEAR(kPi / 2, ha, 1e-3);
    EXPECT_DOUBLE_EQ(kPi / 2, za);
    EXPECT_NEAR(30.0, sd, 0.01);
    rts->Release();
}

TEST_F(SimulatedInstruments, RoboticStationTrackingStates)
{
    auto* rts = new SimpleRTSSimulation(info, nullptr, engine);
    EXPECT_EQ(String(L"SIM-RTS"), rts->GetType());
    ASSERT_EQ(0, rts->ProcessCommand(CMD_SET_SPEED, 0.0));
    ASSERT_EQ(0, rts->ProcessCommand(CMD_CHANGE_POSITION_NORTH, 12.0));

    // Starting the position stream from standby turns tracking on.
    ASSERT_EQ(0, rts->StartStream(MSG_TYPE_POSITION, nullptr));
    EXPECT_EQ(TS_TRACKING_TRACKING, rts->m_tracking_status.load());
    SensorMessage* message = nullptr;
    ASSERT_EQ(0, rts->GetStreamMessage(message, 1000, false, MSG_TYPE_POSITION, nullptr));
    double ha = 0, za = 0, sd = 0;
    ASSERT_EQ(0, static_cast<TPSPositionMessage*>(message)->GetHaVaSd(ha, za, sd));
    EXPECT_NEAR(12.0, sd, 0.01);
    message->Release();
    ASSERT_EQ(0, rts->StopStream(MSG_TYPE_ALL, nullptr));
    EXPECT_EQ(TS_TRACKING_STANDBY, rts->m_tracking_status.load());

    // Standby -> Locked: positions then carry angles only.
    ASSERT_EQ(0, rts->ProcessCommand(CMD_CYCLE_TRACKING_STATUS));
    EXPECT_EQ(TS_TRACKING_LOCKED, rts->m_tracking_status.load());
    rts->m_position_stream = true;
    ASSERT_EQ(0, rts->GetStreamMessage(message, 1000, false, MSG_TYPE_POSITION, nullptr));
    static_cast<TPSPositionMessage*>(message)->GetHaVaSd(ha, za, sd);
    EXPECT_EQ(0.0, sd);
    EXPECT_EQ(MSG_TYPE_ANGLES, rts->GetStreamState());
    TPSRawPoint raw;
    static_cast<TPSPositionMessage*>(message)->GetRawPoint(raw);
    EXPECT_EQ(TS_TRACKING_LOCKED,
              raw.m_reading.m_measurement_words[SimpleRTSSimulation::TRACKING_STATUS_WORD]);
    message->Release();
    rts->m_position_stream = false;

    // One angle measurement leaves the stream flags alone.
    SensorMessage* angles = nullptr;
    ASSERT_EQ(0, rts->ProcessCommand(CMD_GET_TS_MEASUREMENT, MSG_TYPE_ANGLES, &angles, 0UL,
                                     static_cast<StatusReport*>(nullptr)));
    ASSERT_NE(nullptr, angles);
    EXPECT_EQ(MSG_TYPE_ANGLES, angles->GetMessageType());
    angles->Release();
    EXPECT_FALSE(rts->m_angle_stream);
    EXPECT_FALSE(rts->m_position_stream);

    EXPECT_EQ(0, rts->ProcessCommand(CMD_STOP_SEARCH, static_cast<StatusReport*>(nullptr)));
    EXPECT_TRUE(rts->AcceptsCommand(CMD_SEND_STATION_SETUP));
    EXPECT_EQ(29, rts->ProcessCommand(CMD_SEND_STATION_SETUP, 0.0, 0.0, 0.0, 0.0,
                                      static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(5, rts->GetStreamMessage(message, 100, false, MSG_TYPE_ANGLES, nullptr));

    // A new driver on the same engine continues the prism's track.
    rts->Release();
    auto* again = new SimpleRTSSimulation(info, nullptr, engine);
    SensorMessage* next = nullptr;
    ASSERT_EQ(0, again->GetMessageW(MSG_TYPE_POSITION, next, 1000, nullptr));
    static_cast<TPSPositionMessage*>(next)->GetHaVaSd(ha, za, sd);
    EXPECT_NEAR(12.0, sd, 0.01);
    next->Release();
    again->Release();
}

namespace
{
ErrorID Level(double& h, double& v, double& d)
{
    h = 1.0;
    v = 0.0;
    d = 25.0;
    return 0;
}
ErrorID Refuse(double&, double&, double&)
{
    return 234;
}
} // namespace

TEST_F(SimulatedInstruments, ManualStations)
{
    auto* manual = new SimpleTSSimulationDriver(info, nullptr, &Level, nullptr);
    SensorMessage* message = nullptr;
    ASSERT_EQ(0, manual->GetMessageW(MSG_TYPE_POSITION, message, 0, nullptr));
    double ha = 0, za = 0, sd = 0;
    ASSERT_EQ(0, static_cast<TPSPositionMessage*>(message)->GetHaVaSd(ha, za, sd));
    EXPECT_DOUBLE_EQ(1.0, ha);
    EXPECT_DOUBLE_EQ(kPi / 2, za);
    EXPECT_DOUBLE_EQ(25.0, sd);
    message->Release();
    EXPECT_EQ(1, manual->MeasureAngle(message, nullptr));
    EXPECT_EQ(nullptr, message);
    EXPECT_FALSE(manual->AcceptsCommand(CMD_SET_HA));
    manual->Release();

    auto* refusing = new SimpleTSSimulationDriver(info, nullptr, &Refuse, nullptr);
    EXPECT_EQ(234, refusing->MeasurePosition(message, nullptr));
    refusing->Release();

    auto* counter = new TPSSimulation(info, new SimpleProtocol());
    EXPECT_EQ(String(L"SIM-TPS"), counter->GetType());
    EXPECT_TRUE(counter->AcceptsCommand(CMD_MOVE_LEFT));
    EXPECT_EQ(0, counter->ProcessCommand(CMD_MOVE_LEFT));
    double previous = -1;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(0, counter->GetMessageW(MSG_TYPE_POSITION, message, 0, nullptr));
        ASSERT_NE(nullptr, message);
        static_cast<TPSPositionMessage*>(message)->GetHaVaSd(ha, za, sd);
        EXPECT_NEAR(ha - 2.0, za - 1.5, 1e-9);
        EXPECT_NEAR(ha - 2.0, sd - 100.0, 1e-9);
        if (previous >= 0)
        {
            EXPECT_NEAR(0.001, ha - previous, 1e-9);
        }
        previous = ha;
        message->Release();
    }
    counter->StopStream(MSG_TYPE_ALL, nullptr);
    EXPECT_EQ(0, counter->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr));
    EXPECT_EQ(nullptr, message);
    counter->Release();
}
