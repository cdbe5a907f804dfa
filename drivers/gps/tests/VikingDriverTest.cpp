// The Viking receivers driven end to end by a scripted receiver on a serial
// pair: framing of both dialects, the link and battery, streams and their
// JSON answers, settings that keep what the user typed, the internal modem,
// and battery queries answered while positions stream at 20 Hz.

#include "GPSTestSupport.h"

#include <cmath>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/ModemDriver.h>
#include <filesystem>
#include <gps/viking/VikingGPSDriver.h>
#include <gps/viking/VikingInternalModem.h>
#include <gps/viking/VikingMessages.h>

using namespace gps_test;
using namespace VikingGPS;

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

// Frames text with the description; the frame's text, empty when none.
std::string Frame(MessageDescription description, const std::string& text, std::string* id = nullptr)
{
    ParsedMessage out(0ul);
    unsigned int skipped = 0;
    if (description.FindValidMessage(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<unsigned>(text.size()), out, skipped) != 0)
        return std::string();
    if (id != nullptr)
        *id = Text(out.Id());
    return Text(*out.MessagePtr());
}

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"Viking";
    return info;
}

// The receiver's answers to the JSON requests.
std::string Answer(const std::string& line, std::string& current)
{
    if (line.find("\"id\":\"power\"") != std::string::npos)
        return "{\"id\":\"power\",\"message\":{\"PluggedIn\":true,\"BatteryCharges\":[81,0,57]}}\r\n";
    if (line.find("\"id\":\"position\"") != std::string::npos)
        return "{\"id\":\"position\",\"message\":{\"Latitude\":47.5,\"Longitude\":8.25,\"Altitude\":499.6,"
               "\"Time\":93015,\"Quality\":4,\"Errors\":{\"Horizontal\":0.012,\"Altitude\":0.02}}}\r\n";
    if (line.find("\"id\":\"settings-query\"") != std::string::npos)
        return "{\"id\":\"settings\",\"message\":{\"Current\":{" + current + "}}}\r\n";
    if (line.find("\"id\":\"settings-") != std::string::npos)
        return "{\"id\":\"settings\",\"message\":{}}\r\n";
    if (line.find("\"id\":\"ntrip\"") != std::string::npos)
        return line.substr(0, line.size() - 1) + "\r\n{\"id\":\"ntrip\",\"message\":\"ok\"}\r\n";
    return std::string();
}

class VikingRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_errors->FlushErrors();
        ASSERT_TRUE(receiver.Ok());
        receiver.SetResponder([this](const std::string& line) { return Answer(line, current); });
        driver = new VikingGPSDriver(Info());
        ASSERT_EQ(0, Connect(driver, receiver));
    }
    void TearDown() override
    {
        driver->Release();
        g_errors->FlushErrors();
    }
    // The JSON request lines the driver sent, in order.
    std::vector<std::string> Requests()
    {
        std::vector<std::string> lines;
        for (const std::string& line : receiver.Received())
            if (!line.empty() && line[0] == '{')
                lines.push_back(line);
        return lines;
    }
    std::string current = "\"modemAccessPoint\":\"internet.example\",\"modemUsername\":\"crew 7\","
                          "\"modemPassword\":\"p w\",\"modemOn\":\"true\"";
    SimulatedReceiver receiver;
    VikingGPSDriver* driver = nullptr;
};
} // namespace

TEST(VikingMessages, FramesOfBothDialects)
{
    VikingGPSDriver* driver = new VikingGPSDriver(Info());
    MessageDescription reply;
    driver->ConfigureJSONReplyMessage(reply, Bytes("\"position\""));
    const std::string line = "{\"id\":\"position\",\"message\":{\"Latitude\":1.5}}\r\n";
    std::string id;
    EXPECT_EQ(line, Frame(reply, "noise" + line, &id));
    EXPECT_EQ("\"position\"", id);
    EXPECT_EQ("", Frame(reply, "{\"id\":\"power\",\"message\":{}}\r\n")) << "another answer";
    driver->Release();

    EXPECT_EQ("HLOG GPGGA\r\n", Text(MakeLogMessage(Bytes("GPGGA"), BinaryBuffer())));
    EXPECT_EQ("HSET ELEVMASK 10\r\n", Text(MakeSetMessage(Bytes("ELEVMASK"), Bytes("10"))));
    EXPECT_EQ(0u, MakeSetMessage(Bytes("ELEVMASK"), Bytes("10\r\nHSET RESET")).Size()) << "no second command";
    EXPECT_EQ(0u, MakeLogMessage(Bytes("A#B"), BinaryBuffer()).Size());

    MessageDescription set;
    DescribeSetAckNakMessage(set, Bytes("ELEVMASK"));
    const std::string ok = "<SET OK>\r\nELEVMASK#";
    const std::string refused = "<SET ERR>\r\nELEVMASK#";
    EXPECT_EQ(ok, Frame(set, ok));
    EXPECT_FALSE(IsRefusal(Bytes(Frame(set, ok))));
    EXPECT_TRUE(IsRefusal(Bytes(Frame(set, refused))));
}

TEST_F(VikingRig, LinkBatteryAndPositionQuery)
{
    ASSERT_EQ(0, driver->EstablishLink(nullptr));
    BatteryStatus battery;
    ASSERT_EQ(0, driver->GetBatteryStatus(&battery, nullptr));
    Battery a, b, ext;
    ASSERT_EQ(0, battery.GetBatteryStatus_A(a));
    ASSERT_EQ(0, battery.GetBatteryStatus_B(b));
    ASSERT_EQ(0, battery.GetBatteryStatus_Ext(ext));
    EXPECT_DOUBLE_EQ(81, a.m_voltage);
    EXPECT_DOUBLE_EQ(57, b.m_voltage) << "the last battery wins";
    EXPECT_DOUBLE_EQ(100, ext.m_percent);

    ASSERT_EQ(0, driver->GetPositionJSON(nullptr));
    GPSRawPoint raw;
    driver->GetCachedGPSRaw(&raw);
    EXPECT_NEAR(47.5 * kDeg, raw.m_reading.m_latitude, 1e-12);
    EXPECT_NEAR(8.25 * kDeg, raw.m_reading.m_longitude, 1e-12);
    EXPECT_EQ(GPS_SOLUTION_FIXED, raw.m_reading.m_solution_type);
    EXPECT_EQ(POSITION_QUALITY_LOW, raw.m_quality);
    EXPECT_DOUBLE_EQ(0.012, raw.m_reading.m_horizontal_precision);
    tm utc{};
    raw.m_time.GetUtcTime(utc);
    EXPECT_EQ(9, utc.tm_hour);
    EXPECT_EQ(30, utc.tm_min);
    EXPECT_EQ(15, utc.tm_sec);
    EXPECT_NE(70, utc.tm_year) << "a time never set takes today's date";

    EXPECT_EQ(29, driver->PowerOff());
    EXPECT_TRUE(driver->AcceptsCommand(CMD_SELECT_RADIO));
}

TEST_F(VikingRig, StreamsAndTheirAnswers)
{
    driver->m_gps_settings.m_pos_rate = static_cast<PosRate>(8); // 10 Hz: the receiver's fastest is 5
    ASSERT_EQ(0, driver->StartStream(MSG_TYPE_POSITION, nullptr));
    ASSERT_EQ(0, driver->StartStream(MSG_TYPE_SAT_INFO, nullptr));
    ASSERT_EQ(0, driver->StopStream(MSG_TYPE_ALL, nullptr));
    const std::vector<std::string> expected = {
        "{\"id\":\"settings-update\",\"message\":{\"unitPositionStreamingRate\":\"1\"}}\n",
        "{\"id\":\"settings-apply\"}\n",
        "{\"id\":\"settings-update\",\"message\":{\"unitSatelliteStreamingRate\":\".2\"}}\n",
        "{\"id\":\"settings-apply\"}\n",
        "{\"id\":\"settings-update\",\"message\":{\"unitPositionStreamingRate\":\"0\"}}\n",
        "{\"id\":\"settings-update\",\"message\":{\"unitSatelliteStreamingRate\":\"0\"}}\n",
        "{\"id\":\"settings-apply\"}\n"};
    EXPECT_EQ(expected, Requests());

    // Streamed answers: satellites replace the list; "Disabled" false is used.
    receiver.Write(
        "{\"id\":\"satellites\",\"message\":[{\"SRC\":\"GPS\",\"PRN\":5,\"EL\":45,\"AZM\":90,\"SNR\":41,"
        "\"Disabled\":false},{\"SRC\":\"GLONASS\",\"PRN\":70,\"EL\":10,\"AZM\":180,\"SNR\":30,"
        "\"Disabled\":true},{\"SRC\":\"BEIDOU\",\"PRN\":201,\"EL\":60,\"AZM\":270}]}\r\n");
    SensorMessage* message = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        { return driver->GetStreamMessage(message, 0, false, MSG_TYPE_SAT_INFO, nullptr) == 0 && message; }));
    message->Release();
    VisibleSatList sats;
    driver->GetCachedVisibleSatList(&sats);
    ASSERT_EQ(3u, sats.size());
    auto it = sats.begin();
    EXPECT_EQ(SatGPS, it->system);
    EXPECT_EQ(1, it->use);
    EXPECT_NEAR(45 * kDeg, it->elevation, 1e-12);
    ++it;
    EXPECT_EQ(SatGLONASS, it->system);
    EXPECT_EQ(0, it->use);
    ++it;
    EXPECT_EQ(SatBeiDou, it->system);
    EXPECT_EQ(0, it->use) << "no Disabled member: not used";

    // NMEA still reaches the NMEA parser of the base.
    receiver.Write(Sentence("GNGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,"));
    ASSERT_TRUE(WaitUntil(
        [&]
        { return driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr) == 0 && message; }));
    message->Release();
}

TEST_F(VikingRig, SettingsKeepWhatTheUserTyped)
{
    ASSERT_EQ(0, driver->SendSingleStringSetting(String(L"ntripPassword"), String(L"two words \"and\"\nmore"),
                                                 nullptr));
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(1u, requests.size()) << "one line: the line end inside the value is escaped";
    EXPECT_EQ(
        "{\"id\":\"settings-update\",\"message\":{\"ntripPassword\":\"two words \\\"and\\\"\\nmore\"}}\n",
        requests[0]);
    bool on = false;
    ASSERT_EQ(0, driver->IsSettingOnOff(String(L"modemOn"), on, nullptr));
    EXPECT_TRUE(on);
}

TEST_F(VikingRig, InternalModem)
{
    IRadioDriver* radio = nullptr;
    EXPECT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(1)));
    EXPECT_EQ(nullptr, radio);
    g_errors->FlushErrors();
    ASSERT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(10)));
    ASSERT_NE(nullptr, radio);
    auto* modem = static_cast<VikingInternalModem*>(radio);

    // The query answers with the current values: the modem takes them.
    ASSERT_EQ(0, modem->StartSession(nullptr, nullptr));
    ModemVars vars;
    ASSERT_EQ(0, radio->ProcessCommand(CMD_GET_MODEM_VARS, &vars));
    EXPECT_STREQ("internet.example", vars.m_apn_server);
    EXPECT_STREQ("crew 7", vars.m_user_name);
    EXPECT_STREQ("p w", vars.m_password);

    const size_t before = Requests().size();
    ASSERT_EQ(0, modem->StartNTRIPStream("caster.example", 2101, "MOUNT1", "user", "pass", false,
                                         static_cast<RtkType>(59), nullptr));
    const std::vector<std::string> all = Requests();
    std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    const std::vector<std::string> ntrip = {
        "{\"id\":\"settings-update\",\"message\":{\"ntripHost\":\"caster.example\",\"ntripPort\":\"2101\"}}"
        "\n",
        "{\"id\":\"settings-update\",\"message\":{\"ntripUsername\":\"user\",\"ntripPassword\":\"pass\","
        "\"ntripMountPoint\":\"MOUNT1\"}}\n",
        "{\"id\":\"settings-apply\"}\n"};
    EXPECT_EQ(ntrip, sent);

    // No source table comes from the receiver: failure, and a file at the
    // path is left as it was.
    const std::filesystem::path table =
        std::filesystem::temp_directory_path() / ("viking-table-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream(table) << "old";
    }
    EXPECT_EQ(29, modem->GetSourceTable(table.wstring().c_str(), "caster.example", 2101, "u", "p", nullptr));
    EXPECT_EQ("old", ReadFile(table.string()));
    std::filesystem::remove(table);

    const size_t ended = Requests().size();
    ASSERT_EQ(0, modem->DoEndSession(false, nullptr));
    EXPECT_EQ(ended, Requests().size()) << "nothing saved";
    radio->Release();
    g_errors->FlushErrors();
}

TEST_F(VikingRig, BatteryQueriesDuringATwentyHertzStream)
{
    std::vector<std::string> stream;
    for (int i = 0; i < 20; ++i)
        stream.push_back(Sentence("GPGGA,1200" + std::to_string(10 + i) +
                                  ".00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,"));
    PacedStream paced(receiver, stream, 50, true);
    for (int i = 0; i < 8; ++i)
    {
        BatteryStatus battery;
        CriticalSectionLocker lock(driver->m_lock);
        ASSERT_EQ(0, driver->GetBatteryStatus(&battery, nullptr)) << i;
    }
    SensorMessage* message = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        { return driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr) == 0 && message; }));
    message->Release();
    paced.Stop();
}
