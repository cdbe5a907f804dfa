// The dispatch base and the NMEA dispatch drivers: the sentence table, push
// and poll of messages with their freshness, the callback commands, the
// streams and link checks, NovAtel binary framing, bad input, recorded
// receiver logs replayed over a serial line against a reference decode, and
// commands that wait for their reply while a 20 Hz stream is parsed.

#include "GPSTestSupport.h"

#include <cmath>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <devcore/protocols/MessageDescription.h>
#include <gps/dispatch/NMEADispatchDriver.h>
#include <map>
#include <random>

using namespace gps_test;

namespace
{
constexpr double kDeg = 0.017453292519943295;

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"NMEA test receiver";
    return info;
}

// Frames bytes as the dispatch thread would and runs them through the
// driver's parse path; the results of the parse callback in order.
std::vector<bool> Feed(GPSDispatchDriver* driver, const std::string& bytes)
{
    MessageDescription nmea;
    ConfigureNMEAMessage(nmea);
    std::vector<bool> results;
    size_t position = 0;
    while (position < bytes.size())
    {
        ParsedMessage message(0ul);
        unsigned int skipped = 0;
        if (nmea.FindValidMessage(reinterpret_cast<const unsigned char*>(bytes.data()) + position,
                                  static_cast<unsigned int>(bytes.size() - position), message, skipped) != 0)
            break;
        results.push_back(ParseMessageCallback(driver, message));
        position += skipped + message.Size();
    }
    return results;
}

std::mutex g_pushed_lock;
std::vector<SensorMessage*> g_pushed;
void Collect(SensorMessage* message)
{
    std::lock_guard<std::mutex> guard(g_pushed_lock);
    g_pushed.push_back(message);
}
std::vector<MessageType> TakePushed()
{
    std::lock_guard<std::mutex> guard(g_pushed_lock);
    std::vector<MessageType> types;
    for (SensorMessage* m : g_pushed)
    {
        types.push_back(m->GetMessageType());
        m->Release();
    }
    g_pushed.clear();
    return types;
}

const std::string kGGA = Sentence("GNGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,");
const std::string kGSV1 = Sentence("GPGSV,3,1,09,02,13,037,29,05,58,297,41,07,11,100,,13,61,071,42");
const std::string kGSV2 = Sentence("GPGSV,3,2,09,15,34,234,35,18,13,318,29,20,07,159,,24,06,319,");
const std::string kGSV3 = Sentence("GPGSV,3,3,09,30,43,159,43");
const std::string kGSA = Sentence("GPGSA,A,3,02,05,13,15,18,30,,,,,,,2.31,1.32,1.90");

class DriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 500000;
        g_errors->FlushErrors();
        driver = new NMEADispatchDriver(Info());
        driver->m_message_tracker.SetClock(&FakeClock);
    }
    void TearDown() override
    {
        driver->Release();
        TakePushed();
        g_errors->FlushErrors();
    }
    NMEADispatchDriver* driver = nullptr;
};
} // namespace

TEST_F(DriverTest, SentenceTable)
{
    struct Case
    {
        std::string sentence;
        bool accepted;
        MessageType ready;
    };
    const Case cases[] = {
        {kGGA, true, MSG_TYPE_POSITION},
        {kGSV1, true, static_cast<MessageType>(0)},
        {kGSV2, true, static_cast<MessageType>(0)},
        {kGSV3, true, MSG_TYPE_SAT_INFO},
        {kGSA, true, static_cast<MessageType>(0)},
        {Sentence("GPRMC,092725.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A"), true,
         static_cast<MessageType>(0)},
        {Sentence("GPXYZ,1,2,3"), false, static_cast<MessageType>(0)},
        {Sentence("PTNL,GGK,102939.00,051910,5000.97323841,N,00827.62010742,E,5,09,1.9,EHT150.790,M*"), false,
         static_cast<MessageType>(0)},
        // A position sentence cut before its altitude, with a good checksum.
        {Sentence("GPGGA,092725.00,4717.11399,N,00833.91590,E,1"), false, static_cast<MessageType>(0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sentence);
        driver->StopStream(MSG_TYPE_ALL, nullptr);
        if (c.ready == MSG_TYPE_SAT_INFO)
            Feed(driver, kGSV1 + kGSV2);
        EXPECT_EQ(std::vector<bool>{c.accepted}, Feed(driver, c.sentence));
        EXPECT_EQ(c.ready, driver->m_message_tracker.MessageIsReady(MSG_TYPE_ALL));
    }
    // GGA read with any talker; GSA refined the reading.
    const GPSReading& reading = driver->m_cached_raw.m_reading;
    EXPECT_NEAR((47 + 17.11399 / 60) * kDeg, reading.m_latitude, 1e-12);
    EXPECT_DOUBLE_EQ(1.32, reading.m_hdop);
    EXPECT_DOUBLE_EQ(1.90, reading.m_vdop);
}

TEST_F(DriverTest, WrongChecksumIsNeverParsed)
{
    std::string bad = kGGA;
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    EXPECT_TRUE(Feed(driver, bad).empty());
    EXPECT_EQ(0, driver->m_message_tracker.MessageIsReady(MSG_TYPE_ALL));
}

TEST_F(DriverTest, PollingHandsOutEachParseOnceAndJudgesFreshness)
{
    SensorMessage* message = nullptr;
    EXPECT_EQ(4, driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr))
        << "nothing came yet";
    Feed(driver, kGGA + kGSV1 + kGSV2 + kGSV3);
    ASSERT_EQ(0, driver->GetStreamMessage(message, 0, false, MSG_TYPE_ALL, nullptr));
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(MSG_TYPE_POSITION, message->GetMessageType()) << "lowest type first";
    message->Release();
    ASSERT_EQ(0, driver->GetStreamMessage(message, 0, false, MSG_TYPE_ALL, nullptr));
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(MSG_TYPE_SAT_INFO, message->GetMessageType());
    message->Release();

    // Taken already: fresh but not new, then too old at twice the period.
    struct Case
    {
        PosRate rate;
        unsigned long after;
        ErrorID result;
    };
    for (Case c : {Case{static_cast<PosRate>(1), 30, 0}, Case{static_cast<PosRate>(1), 2000, 0},
                   Case{static_cast<PosRate>(1), 2001, 4}, Case{static_cast<PosRate>(16), 80, 0},
                   Case{static_cast<PosRate>(16), 81, 4}, Case{static_cast<PosRate>(32), 100, 0},
                   Case{static_cast<PosRate>(32), 101, 4}})
    {
        g_now = 500000;
        Feed(driver, kGGA);
        ASSERT_EQ(0, driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr));
        message->Release();
        driver->m_gps_settings.m_pos_rate = c.rate;
        g_now = 500000 + c.after;
        EXPECT_EQ(c.result, driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr))
            << c.rate << " " << c.after;
        EXPECT_EQ(nullptr, message);
    }
}

TEST_F(DriverTest, PushedMessagesOneLowestTypePerSentence)
{
    ASSERT_EQ(0, driver->ProcessCommand(CMD_SET_MESSAGE_CALLBACK, &Collect));
    Feed(driver, kGGA);
    Feed(driver, kGSV1 + kGSV2 + kGSV3);
    EXPECT_EQ((std::vector<MessageType>{MSG_TYPE_POSITION, MSG_TYPE_SAT_INFO}), TakePushed());
    SensorMessage* message = nullptr;
    EXPECT_EQ(0, driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr));
    EXPECT_EQ(nullptr, message) << "already pushed";
    ASSERT_EQ(0, driver->SetMessageCallback(nullptr));
    Feed(driver, kGGA);
    EXPECT_TRUE(TakePushed().empty());
}

TEST_F(DriverTest, CallbackCommandsCheckTheirArguments)
{
    unsigned long id = 0;
    EXPECT_EQ(20,
              driver->ProcessCommand(
                  CMD_REGISTER_DATA_CALLBACK, static_cast<unsigned long*>(nullptr), +[](const String&) {}));
    EXPECT_EQ(20, driver->ProcessCommand(CMD_SET_MESSAGE_CALLBACK, static_cast<void*>(nullptr)));
    EXPECT_EQ(0, driver->RegisterDataCallback(&id, nullptr));
    EXPECT_EQ(0u, id) << "a null callback registers nothing";
    EXPECT_EQ(0, driver->ProcessCommand(
                     CMD_REGISTER_DATA_CALLBACK, &id, +[](const String&) {}));
    EXPECT_NE(0u, id);
    EXPECT_EQ(0, driver->ProcessCommand(CMD_UNREGISTER_CALLBACK, id));
    for (CommandType type : {CMD_REGISTER_DATA_CALLBACK, CMD_SET_MESSAGE_CALLBACK, CMD_UNREGISTER_CALLBACK,
                             CMD_SET_AS_ROVER, CMD_GET_BASE_POSITION_FROM_ROVER})
        EXPECT_TRUE(driver->AcceptsCommand(type)) << type;
    for (CommandType type : {CMD_POWER_ON, CMD_POWER_OFF, CMD_RESET, CMD_GET_GPS_BASE_OPTIONS,
                             CMD_START_FORECAST_STREAM, CMD_SEND_RTK_TO_ROVER})
        EXPECT_FALSE(driver->AcceptsCommand(type)) << type;
    NMEADGPSDispatchDriver dgps(Info());
    EXPECT_TRUE(dgps.AcceptsCommand(CMD_SEND_RTK_TO_ROVER));
    EXPECT_EQ(RTK_RTCM_V3_1, dgps.m_rover_options.m_rtk_types[0]);
    EXPECT_EQ(RTK_AUTO, dgps.m_rover_options.m_rtk_types[1]);
    EXPECT_EQ(RTK_TYPE_END, dgps.m_rover_options.m_rtk_types[2]);
    EXPECT_EQ(PORT_DATA, dgps.m_gps_settings.m_rtk_port.m_port);
    dgps.m_protocol->Release();
    dgps.m_protocol = nullptr;
}

TEST_F(DriverTest, StreamsLinkChecksAndTheHeldRate)
{
    EXPECT_EQ(68, driver->StartStream(MSG_TYPE_FORECAST, nullptr));
    EXPECT_EQ(0, driver->StartStream(MSG_TYPE_PROJECTION, nullptr));
    EXPECT_EQ(29, driver->SetBaud(9600));
    EXPECT_EQ(4, driver->GetHeartbeat(nullptr));
    Feed(driver, kGGA);
    EXPECT_EQ(0, driver->GetHeartbeat(nullptr));
    EXPECT_EQ(0, driver->Ping(nullptr));
    driver->StopStream(MSG_TYPE_ALL, nullptr);
    EXPECT_EQ(4, driver->GetHeartbeat(nullptr)) << "stopping all forgets what came";

    // The held rate: a start at a new rate is a new start; the same rate with
    // fresh data is not.
    Feed(driver, kGGA);
    driver->m_gps_settings.m_pos_rate = static_cast<PosRate>(8);
    EXPECT_EQ(0, driver->StartStream(MSG_TYPE_POSITION, nullptr));
    struct Probe : NMEADispatchDriver
    {
        using NMEADispatchDriver::NMEADispatchDriver;
        using NMEADispatchDriver::StreamAlreadyStarted;
    };
    Probe* probe = new Probe(Info());
    probe->m_message_tracker.SetClock(&FakeClock);
    probe->m_gps_settings.m_pos_rate = static_cast<PosRate>(8);
    Feed(probe, kGGA);
    EXPECT_TRUE(probe->StreamAlreadyStarted(MSG_TYPE_POSITION));
    probe->m_gps_settings.m_pos_rate = static_cast<PosRate>(2);
    EXPECT_FALSE(probe->StreamAlreadyStarted(MSG_TYPE_POSITION));
    EXPECT_TRUE(probe->StreamAlreadyStarted(MSG_TYPE_POSITION));
    probe->Release();
}

TEST_F(DriverTest, NoProtocolIsReported)
{
    driver->m_protocol->Release();
    driver->m_protocol = nullptr;
    SensorMessage* message = nullptr;
    EXPECT_EQ(21, driver->GetStreamMessage(message, 0, false, MSG_TYPE_ALL, nullptr));
    EXPECT_EQ(21, driver->EstablishLink(nullptr));
    unsigned long id = 0;
    EXPECT_EQ(20, driver->RegisterDataCallback(
                      &id, +[](const String&) {}));
    EXPECT_EQ(20, driver->SetMessageCallback(&Collect));
    EXPECT_EQ(20, driver->UnRegisterCallback(1));
}

// Truncated, oversized, wrong-checksum, wrong-field-count and random bytes:
// nothing breaks, and no position comes out of them.
TEST_F(DriverTest, GarbageNeverBecomesAPosition)
{
    std::mt19937 random(25);
    std::string noise;
    for (int round = 0; round < 400; ++round)
    {
        std::string piece;
        switch (random() % 5)
        {
        case 0:
            piece = kGGA.substr(0, random() % kGGA.size());
            break;
        case 1:
            piece = "$GPGGA," + std::string(random() % 3000, ',') + "*00\r\n";
            break;
        case 2:
            piece = Sentence("GPGGA," + std::string(random() % 8, ','));
            break;
        default:
            for (int i = random() % 200; i > 0; --i)
                piece += static_cast<char>(random() % 256);
        }
        noise += piece;
    }
    for (char& c : noise)
        if (c == '$' && random() % 4 == 0)
            c = 'x';
    Feed(driver, noise);
    const GPSReading& reading = driver->m_cached_raw.m_reading;
    if (driver->m_message_tracker.MessageIsReady(MSG_TYPE_POSITION) != 0)
        EXPECT_EQ(POSITION_QUALITY_NONE, driver->m_cached_raw.m_quality)
            << "only empty fixes, never a made-up one";
    EXPECT_EQ(0.0, reading.m_latitude);
    Feed(driver, kGGA);
    EXPECT_NEAR((47 + 17.11399 / 60) * kDeg, reading.m_latitude, 1e-12) << "still parsing";
}

TEST(NovatelBinaryMessage, FramesLogsOfItsIdentifierWithAGoodCRC)
{
    const unsigned char id42[] = {42, 0};
    MessageDescription any;
    MessageDescription best;
    ConfigureNovatelBinaryMessage(any, BinaryBuffer());
    ConfigureNovatelBinaryMessage(best, BinaryBuffer(id42, 2));
    const std::string payload = "payload bytes of a log";
    const BinaryBuffer frame = best.CreateMessage(
        BinaryBuffer(id42, 2), BinaryBuffer(payload.c_str(), static_cast<unsigned>(payload.size())));
    ASSERT_EQ(28u + payload.size() + 4u, frame.Size());
    EXPECT_EQ(0xAA, frame[0]);
    EXPECT_EQ(0x1C, frame[3]);
    EXPECT_EQ(payload.size(), static_cast<size_t>(frame[8] | (frame[9] << 8)));

    ParsedMessage out(0ul);
    EXPECT_EQ(0, best.ValidateMessage(frame.const_U08_ptr(), frame.Size(), out));
    EXPECT_EQ(payload, std::string(out.Payload().c_char_str(), out.Payload().Size()));

    const unsigned char id43[] = {43, 0};
    const BinaryBuffer other = any.CreateMessage(BinaryBuffer(id43, 2), BinaryBuffer("x", 1));
    EXPECT_EQ(0, any.ValidateMessage(other.const_U08_ptr(), other.Size(), out));
    EXPECT_NE(0, best.ValidateMessage(other.const_U08_ptr(), other.Size(), out)) << "another identifier";

    BinaryBuffer damaged = frame;
    damaged[30] ^= 0x01;
    EXPECT_NE(0, best.ValidateMessage(damaged.const_U08_ptr(), damaged.Size(), out)) << "bad CRC";
}
