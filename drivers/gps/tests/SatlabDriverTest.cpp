// The Satlab and HiTarget receivers driven end to end by a scripted receiver
// on a serial pair: command and log formats, identity and battery, streams,
// the receiver's logs with their check digits and field counts, tilt, and
// the models.

#include "GPSTestSupport.h"

#include <basekit/Checksum.h>
#include <cmath>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/IRadioDriver.h>
#include <gps/satlab/SatlabInternalRadio.h>
#include <gps/satlab/SatlabMessages.h>
#include <gps/satlab/SatlabModelDrivers.h>
#include <map>
#include <set>

using namespace gps_test;
using namespace SatlabGPS;

namespace
{
constexpr double kDeg = 0.017453292519943295;

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Text(const BinaryBuffer& buffer)
{
    return std::string(buffer.c_char_str(), buffer.Size());
}

// A NovAtel ASCII log with its CRC-32 digits.
std::string NovatelLog(const std::string& body)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "*%08x\r\n",
                  CRC32CharBuffer(reinterpret_cast<const unsigned char*>(body.data()),
                                  static_cast<unsigned>(body.size()), 0));
    return "#" + body + digits;
}

std::string Frame(MessageDescription description, const std::string& text, ParsedMessage* out = nullptr)
{
    ParsedMessage message(0ul);
    unsigned int skipped = 0;
    if (description.FindValidMessage(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<unsigned>(text.size()), message, skipped) != 0)
        return std::string();
    if (out != nullptr)
        *out = message;
    return Text(*message.MessagePtr());
}

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"Satlab";
    return info;
}

// A GNPOS sentence: 23 fields, the head first.
std::string GNPOS(const std::string& latitude, const std::string& hemisphere, const std::string& tail = "")
{
    return Sentence("GNPOS,T:10-20-30-50," + latitude + "," + hemisphere +
                    ",00833.91590,E,450.5,49.1,0.003,0.004,0.02,4,14,20,x,0.8,1.3,2,45.5,8.25,400.0,a,b" +
                    tail);
}

template <class Driver> class SatlabRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_errors->FlushErrors();
        ASSERT_TRUE(receiver.Ok());
        receiver.SetResponder([this](const std::string& line) { return Answer(line); });
        driver = new Driver(Info());
        ASSERT_EQ(0, Connect(driver, receiver));
    }
    void TearDown() override
    {
        driver->Release();
        g_errors->FlushErrors();
    }
    std::string Answer(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(lock);
        std::string command = line.substr(0, line.find('\r'));
        const auto found = replies.find(command);
        if (found != replies.end())
            return found->second;
        if (command.rfind("HLOG ", 0) == 0 || command.rfind("HSET ", 0) == 0)
        {
            const std::string id = command.substr(5, command.find(' ', 5) - 5);
            const bool no = refused.count(command) > 0;
            return (command[1] == 'L' ? "<LOG " : "<SET ") + std::string(no ? "ERR>" : "OK>") + "\r\n" + id +
                   "#";
        }
        return std::string();
    }
    std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (std::string line : receiver.Received())
            lines.push_back(line.substr(0, line.find('\r')));
        return lines;
    }
    std::mutex lock;
    std::map<std::string, std::string> replies = {
        {"HLOG DEV HTB", "<LOG OK>\r\nDEV HTB SL900 Pro 5812345 2.4.1 2027-06-30#\r\n"},
        {"HLOG VER", "<LOG OK>\r\nVER 3.0#\r\n"},
        {"HLOG PWR", "<LOG OK>\r\nPWR 85.5 2#\r\n"},
    };
    std::set<std::string> refused;
    SimulatedReceiver receiver;
    Driver* driver = nullptr;
};

using SL900Rig = SatlabRig<SatlabSL900GPSDriver>;
} // namespace

TEST(SatlabMessages, CommandsAnswersAndFrames)
{
    EXPECT_EQ("HLOG VER\r\n", Text(MakeLogMessage(Bytes("VER"), BinaryBuffer())));
    EXPECT_EQ("HLOG DEV HTB\r\n", Text(MakeLogMessage(Bytes("DEV"), Bytes("HTB"))));
    EXPECT_EQ("HSET TRACK QZSS OFF\r\n", Text(MakeSetMessage(Bytes("TRACK"), Bytes("QZSS OFF"))));
    EXPECT_EQ("log BESTPOSA ontime 1\r\n", Text(MakeNovatelLogMessage(Bytes("BESTPOSA"), Bytes("ontime 1"))));
    EXPECT_EQ(0u, MakeSetMessage(Bytes("MODE"), Bytes("STC 1 a\r\nHSET RST CSD")).Size())
        << "no second command";

    MessageDescription dev;
    DescribeReceiveMessage(dev, Bytes("DEV"));
    const std::string reply = "<LOG OK>\r\nDEV HTB SL900 None 1 2 3#\r\n";
    ParsedMessage framed;
    EXPECT_EQ(reply, Frame(dev, reply, &framed));
    EXPECT_EQ("OK>\r\nDEV", Text(framed.Id()));
    EXPECT_EQ(0u, Text(framed.Payload()).find("HTB"));
    MessageDescription ver;
    DescribeReceiveMessage(ver, Bytes("VER"));
    EXPECT_EQ("", Frame(ver, reply));

    MessageDescription set;
    DescribeSetAckNakMessage(set, Bytes("TRACK"));
    EXPECT_FALSE(IsRefusal(Bytes(Frame(set, "<SET OK>\r\nTRACK#"))));
    EXPECT_TRUE(IsRefusal(Bytes(Frame(set, "<SET ERR>\r\nTRACK#"))));
    EXPECT_EQ("", Frame(set, "<SET OK>\r\nTRA")) << "never framed before its '#'";

    const unsigned char zeros[2] = {0, 0};
    EXPECT_EQ((std::vector<unsigned char>{0x24, 0x24, 0x56, 0x43, 0x00, 0x00, 0x15, 0x0D, 0x0A}),
              MakeHiTargetFrame("VC", zeros, 2));
    std::vector<unsigned char> corrections(1000, 0xD3);
    const auto frames = MakeCorrectionFrames(corrections.data(), 1000);
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(800u, frames[0].size());
    EXPECT_EQ(220u, frames[1].size());
    EXPECT_EQ(211, frames[1][4] | (frames[1][5] << 8));

    EXPECT_TRUE(HasValidChecksum(NovatelLog("PSRDOP2A,COM1,0;1.6,1.2,0.9,0.7,0,0")));
    EXPECT_FALSE(HasValidChecksum(NovatelLog("PSRDOP2A,COM1,0;1.6,1.2,0.9,0.7,0,0").replace(20, 1, "7")));
    EXPECT_TRUE(HasValidChecksum(GNPOS("3953.1234", "S")));
    EXPECT_FALSE(HasValidChecksum("$GNPOS,1,2*00\r\n"));
}

TEST_F(SL900Rig, LinkIdentityBatteryAndStreams)
{
    ASSERT_EQ(0, driver->EstablishLink(nullptr));
    EXPECT_STREQ("SL900 Pro", driver->m_model_name);
    EXPECT_STREQ("5812345", driver->m_serial_number);
    EXPECT_STREQ("2.4.1", driver->m_firmware_version);
    EXPECT_EQ("HLOG COM1 OFF 0.0", Sent().front());

    BatteryStatus battery;
    ASSERT_EQ(0, driver->GetBatteryStatus(&battery, nullptr));
    Battery a;
    ASSERT_EQ(0, battery.GetBatteryStatus_A(a));
    EXPECT_DOUBLE_EQ(85.5, a.m_voltage);

    // The periodic query's reply reaches the battery parser and is kept.
    EXPECT_EQ(430, driver->GetCachedBatteryStatus(&battery));
    ASSERT_EQ(0, driver->PingBattery());
    ASSERT_TRUE(WaitUntil([&] { return driver->m_battery_callback_id == 0; }));
    BatteryStatus cached;
    ASSERT_EQ(0, driver->GetCachedBatteryStatus(&cached));
    ASSERT_EQ(0, cached.GetBatteryStatus_A(a));
    EXPECT_DOUBLE_EQ(85.5, a.m_voltage);
    EXPECT_DOUBLE_EQ(2, a.m_percent);

    driver->m_gps_settings.m_use_IMU_sensors = true;
    ASSERT_EQ(0, driver->StartStream(MSG_TYPE_POSITION, nullptr));
    ASSERT_EQ(0, driver->StartStream(MSG_TYPE_SAT_INFO, nullptr));
    std::vector<std::string> sent = Sent();
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "HLOG COM1 GNPOS 1"));
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "HLOG COM1 HITGSV 5"));
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "HLOG IMU 0.2"));

    // Calibration steps report what the receiver answered.
    refused.insert("HSET IMU ADJ 1");
    EXPECT_EQ(294, driver->CalibrateTiltZero(nullptr));
    refused.clear();
    EXPECT_EQ(0, driver->CalibrateTiltZero(nullptr));
    g_errors->FlushErrors();
}

TEST_F(SL900Rig, LogsWithTheirCheckDigitsAndFieldCounts)
{
    receiver.Write(NovatelLog("PSRDOP2A,COM1,0;1.6,1.2,0.9,0.7,0,0"));
    receiver.Write(GNPOS("3953.1234", "S"));
    SensorMessage* message = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        { return driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr) == 0 && message; }));
    message->Release();
    GPSRawPoint raw;
    driver->GetCachedGPSRaw(&raw);
    EXPECT_NEAR(-(39 + 53.1234 / 60) * kDeg, raw.m_reading.m_latitude, 1e-12);
    EXPECT_NEAR((8 + 33.91590 / 60) * kDeg, raw.m_reading.m_longitude, 1e-12);
    EXPECT_DOUBLE_EQ(499.6, raw.m_reading.m_phase_center_elevation);
    EXPECT_NEAR(0.005, raw.m_reading.m_horizontal_precision, 1e-12);
    EXPECT_DOUBLE_EQ(0.9, raw.m_reading.m_hdop) << "the PSRDOP2A values are in range";
    EXPECT_DOUBLE_EQ(0.7, raw.m_reading.m_vdop);
    EXPECT_EQ(GPS_SOLUTION_FIXED, raw.m_reading.m_solution_type);
    EXPECT_NEAR(45.5 * kDeg, raw.m_reading.m_base_latitude, 1e-12) << "base position in radians";
    tm utc{};
    raw.m_time.GetUtcTime(utc);
    EXPECT_EQ(10, utc.tm_hour);
    EXPECT_EQ(20, utc.tm_min);
    EXPECT_EQ(30, utc.tm_sec);

    // Damaged or cut short: dropped, the position stays.
    driver->m_message_tracker.Reset();
    std::string damaged = GNPOS("0000.0000", "N");
    damaged[damaged.size() - 4] = damaged[damaged.size() - 4] == '0' ? '1' : '0';
    receiver.Write(damaged);
    receiver.Write(Sentence("GNPOS,T:10-20-31-00,0000.0000,N,00000.0000,E"));
    receiver.Write(NovatelLog("REFSTATIONINFOA,COM1,0;45.5,8.25,400.0,0,0"));
    ASSERT_TRUE(WaitUntil([&] { return driver->m_base_known; }));
    driver->GetCachedGPSRaw(&raw);
    EXPECT_NEAR(-(39 + 53.1234 / 60) * kDeg, raw.m_reading.m_latitude, 1e-12);
    EXPECT_EQ(0, driver->m_message_tracker.MessageIsReady(MSG_TYPE_POSITION));

    // Satellites: HITGSV records; BESTSATSA GLONASS 3 becomes 41 and is
    // found again at its next report.
    receiver.Write(Sentence("HITGSV,1,1,2,x;a,b,c,d,5,GPS,1,45,90,41,38,35,x,y,7,IRNSS,0,10,20,30,0,0,x,y"));
    receiver.Write(NovatelLog("BESTSATSA,COM1,0;2,GLONASS,3,GOOD,0,GPS,5,BADHEALTH,0"));
    receiver.Write(NovatelLog("BESTSATSA,COM1,0;1,GLONASS,3,LOCKEDOUT,0"));
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            VisibleSatList sats;
            driver->GetCachedVisibleSatList(&sats);
            VisibleSat* glonass = sats.FindSatPtr(41, SatGLONASS);
            return glonass != nullptr && glonass->use == 3;
        }));
    VisibleSatList sats;
    driver->GetCachedVisibleSatList(&sats);
    EXPECT_EQ(3u, sats.size()) << "GPS 5, the IRNSS satellite as system 0, and one GLONASS entry";
    ASSERT_NE(nullptr, sats.FindSatPtr(5, SatGPS));
    EXPECT_EQ(2, sats.FindSatPtr(5, SatGPS)->use);
    EXPECT_NEAR(45 * kDeg, sats.FindSatPtr(5, SatGPS)->elevation, 1e-12);

    // The tilt line.
    receiver.Write("+IMU:1.5 0 2.5 0 90.0#\r\n");
    ASSERT_TRUE(WaitUntil([&] { return driver->m_tilt_sample.sensor_status == 0; }));
    EXPECT_NEAR(-1.5 * kDeg, driver->m_tilt_sample.y_tilt, 1e-12);
    EXPECT_NEAR(2.5 * kDeg, driver->m_tilt_sample.x_tilt, 1e-12);
    EXPECT_GT(driver->m_tilt_sample.orientation, 0.0);
    EXPECT_LE(driver->m_tilt_sample.orientation, 2 * 3.14159265358979323846);
}

TEST(SatlabModels, NamesAntennasAndTilt)
{
    struct Case
    {
        SatlabGPSDriver* driver;
        const wchar_t* name;
        const wchar_t* antenna;
        bool tilt;
        int32_t steps;
    };
    const Case cases[] = {
        {new SatlabSL800GPSDriver(Info()), L"SL800", L"SLGSL800        NONE", false, 6},
        {new SatlabSL900GPSDriver(Info()), L"SL900", L"SLGSL900        NONE", true, 2244},
        {new SatlabSL700GPSDriver(Info()), L"SL700", L"SLGSL700        NONE", false, 0},
        {new HiTargetiRTK5Driver(Info()), L"iRTK5", L"HITRTK5         NONE", true, 2244},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(String(c.name), c.driver->GetName());
        EXPECT_EQ(String(c.antenna), c.driver->m_internal_antenna_model);
        EXPECT_EQ(c.tilt, c.driver->m_rover_options.m_supports_tilt);
        EXPECT_EQ(c.steps, c.driver->m_rover_options.m_calibration_type);
        EXPECT_FALSE(c.driver->AcceptsCommand(CMD_SET_MESSAGE_CALLBACK));
        EXPECT_TRUE(c.driver->AcceptsCommand(CMD_SET_AS_BASE));
        c.driver->Release();
    }
    g_errors->FlushErrors();
}

TEST_F(SL900Rig, ConfigurationCommands)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["HLOG ELM"] = "<LOG OK>\r\nELM 15#\r\n";
        replies["HLOG MODE"] = "<LOG OK>\r\nMODE BASE#\r\n";
    }
    size_t before = Sent().size();
    ASSERT_EQ(0, driver->SetElevationMask(0.2618, nullptr));
    EXPECT_EQ(before + 1, Sent().size()) << "the receiver has 15 degrees already";
    ASSERT_EQ(0, driver->SetElevationMask(0.26, nullptr));
    EXPECT_EQ("HSET ELM 14", Sent().back());

    driver->m_gps_settings.m_use_gps_sats = true;
    driver->m_gps_settings.m_glonass = false;
    before = Sent().size();
    ASSERT_EQ(0, driver->SetConstellations(nullptr));
    std::vector<std::string> all = Sent();
    ASSERT_EQ(before + 6, all.size());
    EXPECT_EQ("HSET TRACK GLO OFF", all[before + 1]);
    driver->m_gps_settings.m_use_galileo = false;
    refused.insert("HSET TRACK GAL OFF");
    EXPECT_EQ(294, driver->SetConstellations(nullptr)) << "a refused constellation is reported";
    EXPECT_EQ("HSET TRACK QZSS OFF", Sent().back()) << "and the others are still set";
    refused.clear();

    ASSERT_EQ(0, driver->SetRoverMode(nullptr));
    EXPECT_EQ("HSET MODE ROVER", Sent().back());

    driver->m_gps_settings.m_rtk_type = static_cast<RtkType>(39);
    ASSERT_EQ(0, driver->SetBasePosition(0.5, -0.25, 412.5, nullptr));
    EXPECT_EQ("HSET MODE BASE 28.647890 -14.323945 412.5000 RTCM3.0", Sent().back()) << "degrees on the wire";

    driver->m_log_interval = 0.5;
    ASSERT_EQ(0, driver->OpenLogFile("day1", nullptr, false, nullptr));
    EXPECT_EQ("HSET MODE PPK 0.5 day1", Sent().back());
    before = Sent().size();
    EXPECT_EQ(31, driver->OpenLogFile("day 1 HTB", nullptr, false, nullptr)) << "a blank would add a word";
    EXPECT_EQ(before, Sent().size());

    std::vector<unsigned char> corrections(1581, 0x5A);
    ASSERT_EQ(0, driver->SendProcessedRTKToRover(corrections.data(), 1581));
    auto frames = [&]
    {
        const std::string wire = receiver.ReceivedBytes();
        size_t count = 0;
        for (size_t at = wire.find("$$GI"); at != std::string::npos; at = wire.find("$$GI", at + 1))
            ++count;
        return count;
    };
    EXPECT_TRUE(WaitUntil([&] { return frames() == 3u; })) << "790, 790 and 1 correction bytes";
    g_errors->FlushErrors();
}

TEST_F(SL900Rig, InternalRadioAndModem)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["HLOG MODE"] = "<LOG OK>\r\nMODE ROVER#\r\n";
        replies["HLOG DEV RDO"] = "<LOG OK>\r\nDEV RDO SATEL_M3_TR3 1.0#\r\n";
        replies["HLOG DLK UHF"] = "<LOG OK>\r\nDLK UHF 3 9 MID ON#\r\n";
        for (int channel = 1; channel <= 40; ++channel)
            replies["HLOG CFG FRQ " + std::to_string(channel)] =
                "<LOG OK>\r\nCFG FRQ " + std::to_string(channel) + " " + std::to_string(410 + channel) +
                ".1250 25.0000#\r\n";
    }
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(1)));
    ASSERT_NE(nullptr, radio);
    auto* uhf = static_cast<SatlabInternalRadio*>(radio);
    ASSERT_EQ(0, uhf->StartSession(nullptr, nullptr));
    ASSERT_EQ(40u, uhf->ChannelList().size());
    EXPECT_EQ(String(L"1: 411.1250"), uhf->ChannelList().front());
    EXPECT_EQ(2, uhf->Channel()) << "channel 3 of a radio that counts from 1";
    ASSERT_EQ(0, radio->EndSession(true, nullptr));
    std::vector<std::string> sent = Sent();
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "HLOG CFG FRQ 3"))
        << "the channel in use is read back";
    EXPECT_EQ("HSET DLK UHF 3 9 AUTO ON AUTO", sent.back());
    radio->Release();

    ASSERT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(10)));
    ASSERT_EQ(0, radio->ProcessCommand(CMD_START_NTRIP_STREAM, "caster.example", 2101, "MOUNT1", "user",
                                       "pass", false, 59, static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ("HSET DLK VRS caster.example 2101 MOUNT1 user pass", Sent().back());
    const size_t before = Sent().size();
    EXPECT_EQ(31, radio->ProcessCommand(CMD_START_NTRIP_STREAM, "caster.example", 2101, "MOUNT1", "user",
                                        "pass HSET RST CSD", false, 59, static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(before, Sent().size()) << "a password cannot add words to the command";
    radio->Release();

    ASSERT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(24)));
    ASSERT_NE(nullptr, radio);
    radio->Release();
    g_errors->FlushErrors();
}

// A radio that counts its channels from 0: the channel in use is the one
// read back and written, and a receiver that does not answer frequency
// queries is asked once, not for all 116 channels.
TEST_F(SL900Rig, RadioOfAMuteReceiverAndItsChannelNumbers)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["HLOG MODE"] = "<LOG OK>\r\nMODE ROVER#\r\n";
        replies["HLOG DEV RDO"] = "<LOG OK>\r\nDEV RDO HIT_M20_TR4601 1.0#\r\n";
        replies["HLOG DLK UHF"] = "<LOG OK>\r\nDLK UHF 5 1 OFF#\r\n";
        for (int channel = 0; channel < 116; ++channel)
            replies["HLOG CFG FRQ " + std::to_string(channel)] = ""; // no answer
    }
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(1)));
    auto* uhf = static_cast<SatlabInternalRadio*>(radio);
    uhf->m_query_timeout = 300;
    const size_t before = Sent().size();
    ASSERT_EQ(0, uhf->StartSession(nullptr, nullptr));
    std::vector<std::string> sent = Sent();
    EXPECT_EQ(1, std::count_if(sent.begin() + static_cast<long>(before), sent.end(),
                               [](const std::string& line) { return line.rfind("HLOG CFG", 0) == 0; }));
    EXPECT_TRUE(uhf->ChannelList().empty());
    EXPECT_EQ(5, uhf->Channel());
    EXPECT_EQ(0x2000000, uhf->RadioProtocolValue());

    radio->EndSession(true, nullptr);
    sent = Sent();
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "HLOG CFG FRQ 5")) << "channel 5, not 6";
    EXPECT_EQ("HSET DLK UHF 5 1 AUTO OFF AUTO", sent.back());
    radio->Release();
    g_errors->FlushErrors();
}
