// The Leica and GeoMax driver core driven by a scripted receiver on a serial
// pair: queries and sets with their acknowledgements, link and model
// information, ports, power, typed commands and rate codes.

#include "GPSTestSupport.h"

#include <cstring>
#include <devcore/SatOnOffStatusFunctions.h>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/RadioOptions.h>
#include <filesystem>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaInternalModem.h>
#include <gps/leica/LeicaInternalRadio.h>
#include <gps/leica/LeicaModelDrivers.h>
#include <map>

using namespace gps_test;
using namespace LeicaGPS;

namespace
{
// While it lives, an error of code 55 reads as its text argument.
class ReasonShown
{
public:
    ReasonShown()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&Text);
    }
    ~ReasonShown() { g_errors->AssignGetStringFunction(m_previous); }

private:
    static bool Text(ErrorID code, String& text)
    {
        text = code == 55 ? String(L"%s") : String(L"error");
        return true;
    }
    GetErrorStringFunction m_previous;
};

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"Leica";
    return info;
}

class Probe : public LeicaGPSDriver
{
public:
    using LeicaGPSDriver::IntervalToOWIRate;
    using LeicaGPSDriver::LeicaGPSDriver;
};

class LeicaRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_errors->FlushErrors();
        ASSERT_TRUE(receiver.Ok());
        receiver.SetResponder([this](const std::string& line) { return Answer(line); });
        driver = new Probe(Info());
        ASSERT_EQ(0, Connect(driver, receiver));
    }
    void TearDown() override
    {
        for (std::thread& thread : later)
            thread.join();
        if (driver != nullptr)
            driver->Release();
        g_errors->FlushErrors();
    }
    // The sentence without its checksum and line end.
    static std::string Body(const std::string& line) { return line.substr(0, line.find('*')); }
    std::string Answer(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(lock);
        const std::string body = Body(line);
        const auto found = replies.find(body);
        if (found != replies.end())
            return found->second.empty() ? std::string() : Sentence(found->second);
        if (body.rfind("$PLEIQ,", 0) == 0 && acknowledge_queries)
            return Sentence("PLEIR,ACK," + body.substr(7, 3) + ",0");
        if (body.rfind("$PLEIS,NET,102,", 0) == 0)
        {
            // The receiver reports the connection a moment later.
            later.emplace_back(
                [this]
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    receiver.Write(Sentence("PLEIR,MSG,0,1,a,b,Connected to NTRIP caster"));
                });
            return Sentence("PLEIR,ACK,NET,0");
        }
        if (body.rfind("$PLEIS,", 0) == 0)
        {
            const std::string id = body.substr(7, 3);
            return Sentence("PLEIR,ACK," + id + "," + (refused.count(id) ? refused[id] : "0"));
        }
        return std::string();
    }
    std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (const std::string& line : receiver.Received())
            lines.push_back(Body(line));
        return lines;
    }
    std::mutex lock;
    std::map<std::string, std::string> replies = {
        {"$PLEIQ,INF,0,200,2,5", "PLEIR,INF,58,1850123,a,b,c,7,3,d,2,1"},
        {"$PLEIQ,DPM,0,200,101,1,0", "PLEIR,DPM,1"},
        {"$PLEIQ,PWR,0,200,", "PLEIR,PWR,1"},
        {"$PLEIQ,CTL,0,200,128", "PLEIR,CTL,0"},
    };
    std::map<std::string, std::string> refused;
    bool acknowledge_queries = false;
    SimulatedReceiver receiver;
    std::vector<std::thread> later;
    Probe* driver = nullptr;
};
} // namespace

TEST_F(LeicaRig, LinkModelAndAcknowledgements)
{
    ASSERT_EQ(0, driver->EstablishLink(nullptr));
    EXPECT_STREQ("GS14", driver->m_model_name);
    EXPECT_STREQ("1850123", driver->m_serial_number);
    EXPECT_STREQ("System 3.7 M.E. 1.2", driver->m_firmware_version);
    const std::vector<std::string> sent = Sent();
    for (const char* stop : {"$PLEIS,STP,1,0", "$PLEIS,STP,2,0", "$PLEIS,STP,3,0", "$PLEIS,STP,4,0"})
        EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), stop)) << stop;

    // Refusals carry the sentence and the reason.
    struct Case
    {
        std::string code;
        const wchar_t* reason;
    };
    ReasonShown shown;
    for (const Case& c :
         {Case{"3", L"\"Unrecognized ID\""}, Case{"13", L"\"Unknown\""}, Case{"-1", L"\"Unknown\""}})
    {
        refused["PRT"] = c.code;
        g_errors->FlushErrors();
        EXPECT_EQ(55, driver->SetPortBaud(PORT_COM1, 9600, nullptr));
        const std::wstring text = g_errors->GetLastErrorString().c_str();
        EXPECT_NE(std::wstring::npos, text.find(c.reason)) << c.code;
    }
    refused.clear();
    ASSERT_EQ(0, driver->SetPortBaud(PORT_COM1, 9600, nullptr));
    EXPECT_EQ("$PLEIS,PRT,1,6,0,8,1,0", Sent().back()) << "9600 has the code of any rate not in the table";
    ASSERT_EQ(0, driver->SetPortBaud(PORT_COM2, 115200, nullptr));
    EXPECT_EQ("$PLEIS,PRT,2,10,0,8,1,0", Sent().back());
    driver->m_gps_settings.m_rtk_port.m_port = PORT_DATA;
    const size_t before = Sent().size();
    EXPECT_EQ(0, driver->SetPortBaud(PORT_COM1, 9600, nullptr));
    EXPECT_EQ(before, Sent().size()) << "nothing sent while the corrections come through the data port";

    // A query refused in acknowledgement form.
    replies["$PLEIQ,NET"] = "PLEIR,ACK,NET,4";
    ParsedMessage reply;
    EXPECT_EQ(55, driver->QueryAndReceiveOWI(Bytes("NET"), BinaryBuffer(), reply, 2000, nullptr));
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, PowerTypedCommandsAndRates)
{
    ASSERT_EQ(0, driver->PowerOff());
    EXPECT_EQ("$PLEIS,PWR,0", Sent().back());
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["$PLEIQ,PWR,0,200,"] = "";
    }
    driver->m_default_timeout = 300;
    EXPECT_NE(0, driver->PowerOff()) << "a receiver that does not answer is not reported as switched off";
    g_errors->FlushErrors();

    const std::string typed = "$PLEIQ,INF,0,200,2,5";
    ASSERT_EQ(0, driver->Send(typed.data(), static_cast<unsigned>(typed.size()), 1000, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return Sent().back() == typed; }));
    EXPECT_EQ(Sentence(typed.substr(1)), receiver.Received().back()) << "sealed with its checksum";
    const std::string two = "$PLEIQ,INF\r\n$PLEIS,FMT,18,";
    const size_t before = Sent().size();
    EXPECT_EQ(31, driver->Send(two.data(), static_cast<unsigned>(two.size()), 1000, nullptr));
    EXPECT_EQ(before, Sent().size());

    struct Rate
    {
        unsigned long ms;
        const char* code;
    };
    for (Rate r : {Rate{0, "0"}, Rate{50, "150"}, Rate{51, "1"}, Rate{1000, "4"}, Rate{300000, "19"},
                   Rate{300001, "26"}})
        EXPECT_STREQ(r.code, driver->IntervalToOWIRate(r.ms).c_char_str()) << r.ms;
    EXPECT_EQ(String(L"Unknown Model"), LeicaModelName(71));
    EXPECT_EQ(String(L"Unknown Model"), LeicaModelName(-1));
    EXPECT_EQ(String(L"Zenith45 Pro"), LeicaModelName(70));
    g_errors->FlushErrors();
}

namespace
{
// A POS sentence in the short form: age, solution code, heights and RMS.
std::string POS(int age, int code, const std::string& tail = "")
{
    return Sentence("PLEIR,POS,123456.50,181220," + std::to_string(age) + ",0,0," + std::to_string(code) +
                    ",0,0,4,0,4717.1139900,00833.9159000,499.600,0.030,0.040,0.020" + tail);
}

template <class Condition> GPSRawPoint WaitForPoint(Probe* driver, Condition condition)
{
    GPSRawPoint raw;
    WaitUntil(
        [&]
        {
            driver->GetCachedGPSRaw(&raw);
            return condition(raw);
        });
    return raw;
}
} // namespace

TEST_F(LeicaRig, StreamsAndTheirSentences)
{
    acknowledge_queries = true;
    const size_t before = Sent().size();
    ASSERT_EQ(0, driver->StartStream(MSG_TYPE_POSITION, nullptr));
    const std::vector<std::string> all = Sent();
    const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    const std::vector<std::string> expected = {"$PLEIS,STP,0,0",   "$PLEIQ,MSG,0,201,0", "$PLEIQ,POS,0,4,5",
                                               "$PLEIQ,BAT,0,8,0", "$PLEIQ,TPV,0,5,0",   "$PLEIQ,GSA,0,5",
                                               "$PLEIQ,SVP,0,5",   "$PLEIQ,GSV,0,5",     "$PLEIQ,RTD,0,201"};
    EXPECT_EQ(expected, sent);
    EXPECT_EQ(68, driver->StartStream(MSG_TYPE_FORECAST, nullptr));
    g_errors->FlushErrors();

    // A fix: position, precisions, and the base queries sent once.
    receiver.Write(POS(500, 2));
    GPSRawPoint raw =
        WaitForPoint(driver, [](const GPSRawPoint& p) { return p.m_status == String(L"RTK Fixed"); });
    EXPECT_NEAR((47 + 17.11399 / 60) * 0.017453292519943295, raw.m_reading.m_latitude, 1e-12);
    EXPECT_DOUBLE_EQ(0.05, raw.m_reading.m_horizontal_precision);
    EXPECT_EQ(POSITION_QUALITY_HIGH, raw.m_quality);
    ASSERT_TRUE(WaitUntil([&] { return Sent().back() == "$PLEIQ,AHT,0,200,1"; }));
    receiver.Write(POS(500, 2));
    receiver.Write(POS(2001, 2));
    raw = WaitForPoint(driver, [](const GPSRawPoint& p) { return p.m_status == String(L"Old data"); });
    EXPECT_EQ(GPS_SOLUTION_NONE, raw.m_reading.m_solution_type);
    std::vector<std::string> after = Sent();
    EXPECT_EQ(1, std::count(after.begin(), after.end(), "$PLEIQ,RTP,0,200,0"))
        << "only on the way into a fix";

    // Wrong counts are dropped.
    receiver.Write(POS(500, 4, ",1.0"));
    receiver.Write(POS(100, 4));
    raw = WaitForPoint(driver, [](const GPSRawPoint& p) { return p.m_status == String(L"Unrecognized"); });
    EXPECT_DOUBLE_EQ(0.1, raw.m_latency) << "the sentence with an extra value never counted";

    // Satellites: SVP numbers matched with the GSV list of their system.
    receiver.Write(Sentence("GAGSV,1,1,01,11,45,090,42"));
    receiver.Write(Sentence("PLEIR,SVP,x,y,3,150,90,45,7,50,180,10,3,12,270,30,0"));
    SensorMessage* message = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        { return driver->GetStreamMessage(message, 0, false, MSG_TYPE_SAT_INFO, nullptr) == 0 && message; }));
    message->Release();
    VisibleSatList sats;
    driver->GetCachedVisibleSatList(&sats);
    ASSERT_EQ(3u, sats.size());
    EXPECT_EQ(SatGalileo, sats.front().system);
    EXPECT_EQ(42, sats.front().signalToNoise[0]) << "Galileo 150 is GSV satellite 11";
    EXPECT_EQ(1, sats.front().use);
    GPSRawPoint counts;
    driver->GetCachedGPSRaw(&counts);
    EXPECT_EQ(1, counts.m_reading.m_sats_used);

    // Status text handed out once; battery keeps a missing level.
    receiver.Write(Sentence("PLEIR,MSG,0,1,a,b,Low battery"));
    receiver.Write(Sentence("PLEIR,BAT,0,8,6,"));
    BatteryStatus battery;
    ASSERT_TRUE(WaitUntil([&] { return driver->GetCachedBatteryStatus(&battery) == 0; }));
    String text;
    ASSERT_TRUE(WaitUntil([&] { return driver->GetRecentStatus(text, 5000); }));
    EXPECT_EQ(String(L"Low battery"), text);
    EXPECT_FALSE(driver->GetRecentStatus(text, 5000));
    receiver.Write(Sentence("PLEIR,BAT,0,9,,"));
    ASSERT_TRUE(WaitUntil([&] { return driver->m_battery_a == 90; }));
    EXPECT_DOUBLE_EQ(60, driver->m_battery_b);

    // Projection data whose length reaches past the sentence are not read.
    driver->m_message_tracker.Reset();
    receiver.Write(Sentence("PLEIR,RTM,0,1,5000,abc"));
    receiver.Write(Sentence("PLEIR,RTM,0,1,0,"));
    receiver.Write(POS(100, 3));
    WaitForPoint(driver, [](const GPSRawPoint& p) { return p.m_status == String(L"Autonomous"); });
    EXPECT_EQ(0, driver->m_message_tracker.MessageIsReady(MSG_TYPE_PROJECTION));

    ASSERT_EQ(0, driver->StopStream(MSG_TYPE_ALL, nullptr));
    EXPECT_EQ(0, driver->m_message_tracker.MessageIsReady(MSG_TYPE_ALL));
    g_errors->FlushErrors();
}

TEST(LeicaModels, AntennasPortsRadiosAndRates)
{
    struct Case
    {
        LeicaGPSDriver* driver;
        const wchar_t* antenna;
        int32_t ports;
        int32_t rates;
        bool internal_antenna_command;
    };
    const Case cases[] = {
        {new LeicaGPSGS10(Info()), L"LEIAS10         NONE", 6, 15, false},
        {new LeicaGPSGS14(Info()), L"LEIGS14         NONE", 0x18001, 15, true},
        {new LeicaGPSGS15(Info()), L"LEIGS15         NONE", 0x18007, 15, true},
        {new LeicaGPSGS16(Info()), L"LEIGS16         NONE", 0x18001, 15, true},
        {new GeomaxZenith25(Info()), L"GMXZENITH25     NONE", 0x18001, 15, true},
        {new GeomaxZenith16(Info()), L"GMXZENITH16     NONE", 0x18001, 7, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(String(c.antenna), c.driver->m_internal_antenna_model);
        EXPECT_EQ(c.ports, c.driver->m_rover_options.m_ports);
        EXPECT_EQ(c.rates, c.driver->m_rover_options.m_pos_rates);
        EXPECT_EQ(c.internal_antenna_command, c.driver->AcceptsCommand(CMD_GET_INTERNAL_ANTENNA));
        c.driver->Release();
    }
    // A value the model does not carry gets a radio that sends nothing.
    auto* gs14 = new LeicaGPSGS14(Info());
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(0, gs14->CreateInternalRadio(radio, static_cast<InternalRadio>(56)));
    ASSERT_NE(nullptr, radio);
    radio->Release();
    EXPECT_EQ(2, gs14->GetInternalRadioPortNumber());
    gs14->Release();
    auto* zenith = new GeomaxZenith25(Info());
    EXPECT_EQ(static_cast<RtkType>(39), zenith->m_rover_options.m_rtk_types[0]);
    zenith->Release();
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, BaseInformationAntennaConstellationsAndNMEA)
{
    // The base as a rover learns it, unasked.
    receiver.Write(Sentence("PLEIR,RTP,1,x,y,4717.1139900,00833.9159000,412.5"));
    receiver.Write(Sentence("PLEIR,ANT,0,Other,x,0,x,0.1,0.2"));
    receiver.Write(Sentence("PLEIR,ANT,1,LEIGS14,x,0.01,x,0.0612,0.0598"));
    ASSERT_TRUE(WaitUntil([&] { return driver->m_base_known && driver->m_base_antenna_known; }));
    EXPECT_EQ(String(L"LEIGS14"), driver->m_base_antenna.m_model);
    EXPECT_DOUBLE_EQ(0.0612, driver->m_base_antenna.m_absolute_l1);
    double latitude = 0, longitude = 0;
    TypedElevation elevation{};
    const size_t before = Sent().size();
    ASSERT_EQ(0, driver->GetBasePositionFromRover(&latitude, &longitude, &elevation, nullptr, nullptr));
    EXPECT_EQ(before, Sent().size()) << "known already: nothing asked";
    EXPECT_NEAR((47 + 17.11399 / 60) * 0.017453292519943295, latitude, 1e-12);
    EXPECT_DOUBLE_EQ(412.5, elevation.value);
    EXPECT_EQ(0x10001, static_cast<int>(elevation.type)) << "height type 1 is a ground height";

    // Constellations: GPS off sets bit 128; a refusal is ErrorID 45.
    driver->m_gps_settings.m_use_gps_sats = false;
    driver->m_gps_settings.m_glonass = true;
    driver->m_gps_settings.m_use_galileo = false;
    driver->m_gps_settings.m_use_beidou = false;
    ASSERT_EQ(0, driver->SetConstellations(nullptr));
    EXPECT_EQ("$PLEIS,CFG,64,129", Sent().back());
    refused["CFG"] = "2";
    EXPECT_EQ(45, driver->SetConstellations(nullptr));
    refused.clear();

    // The own antenna: every step counts, and offsets that did not take are
    // reported.
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["$PLEIQ,ANT,0,200,0"] = "PLEIR,ANT,0,x,x,0,x,0.000,0.000";
    }
    GPSAntennaHeight antenna;
    refused["AHT"] = "2";
    EXPECT_EQ(55, driver->SetGPSAntenna(&antenna, nullptr)) << "the refused height is not hidden";
    refused.clear();
    EXPECT_EQ(0, driver->SetGPSAntenna(&antenna, nullptr));
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["$PLEIQ,ANT,0,200,0"] = "PLEIR,ANT,0,x,x,0,x,0.020,0.000";
    }
    EXPECT_EQ(318, driver->SetGPSAntenna(&antenna, nullptr));

    // NMEA output: GGA at 1 Hz on COM 1; nothing while the NMEA port is None.
    acknowledge_queries = true;
    NMEAOutputRate rates[27] = {};
    rates[0] = static_cast<NMEAOutputRate>(NMEA_RATE_1HZ);
    driver->m_gps_settings.m_rcvr_nmea_port.m_port = PORT_COM1;
    ASSERT_EQ(0, driver->StartNMEA(PORT_COM1, BAUD_115200, rates, nullptr));
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ("$PLEIQ,GGA,1,4", sent.back());
    EXPECT_EQ(sent.end(), std::find(sent.begin(), sent.end(), "$PLEIQ,GLL,1,0"));
    driver->m_gps_settings.m_rcvr_nmea_port.m_port = static_cast<PortNames>(0);
    const size_t quiet = Sent().size();
    EXPECT_EQ(0, driver->StartNMEA(PORT_COM1, BAUD_115200, rates, nullptr));
    EXPECT_EQ(quiet, Sent().size());
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, SatelliteOnOffTableReadAndWritten)
{
    driver->m_rover_options.m_supports_gps = true;
    driver->m_rover_options.m_supports_glonass = true;
    driver->m_rover_options.m_supports_galileo = true;
    driver->m_rover_options.m_supports_beidou = true;
    driver->m_gps_settings.m_use_gps_sats = true;
    driver->m_gps_settings.m_glonass = true;
    driver->m_gps_settings.m_use_galileo = false;
    driver->m_gps_settings.m_use_beidou = true;
    {
        std::lock_guard<std::mutex> guard(lock);
        // GPS 5 off, and a number without a bit that changes nothing.
        replies["$PLEIQ,CSS,0,200,0,0"] = "PLEIR,CSS,0,3,1,0,0,5,2,0,40,2,0";
        replies["$PLEIQ,CSS,0,200,1,0"] = "PLEIR,CSS,0,2,3,2,0,24,2,0";
        // Five entries announced, one present: cut short.
        replies["$PLEIQ,CSS,0,200,3,0"] = "PLEIR,CSS,0,5,1,2,0";
    }
    SatOnOffStatus status;
    EXPECT_EQ(31, driver->GetSatOnOff(&status, nullptr)) << "the cut-short BeiDou reply is reported";
    EXPECT_EQ(~(1u << 4), status.m_gps_mask);
    EXPECT_EQ(~((1u << 2) | (1u << 23)), status.m_glonass_mask);
    EXPECT_EQ(0xFFFFFFFFu, status.m_beidou_mask) << "a reply cut short changes nothing";
    EXPECT_EQ(0xFFFFFFFFu, status.m_galileo_mask);
    EXPECT_EQ((std::vector<int>{1, 1, 0, 1}),
              (std::vector<int>{status.m_gps_enabled, status.m_glonass_enabled, status.m_galileo_enabled,
                                status.m_beidou_enabled}));
    // The screens' numbers: GLONASS satellite 3 is 67.
    SatOnOffStatusFunctions sats(&status);
    EXPECT_FALSE(sats.IsOn(67, static_cast<SatType>(1)));
    EXPECT_TRUE(sats.IsOn(66, static_cast<SatType>(1)));
    const std::vector<std::string> asked = Sent();
    EXPECT_EQ(asked.end(), std::find(asked.begin(), asked.end(), "$PLEIQ,CSS,0,200,2,0"))
        << "Galileo is not tracked: not asked";

    // Written back: the settings follow the table, the constellations first,
    // then each tracked constellation whole.
    status.m_glonass_enabled = 0;
    status.m_galileo_enabled = 1;
    status.m_galileo_mask = 0xFFFFFFFEu;
    const size_t before = Sent().size();
    ASSERT_EQ(0, driver->SetSatOnOff(&status, nullptr));
    std::vector<std::string> sent = Sent();
    sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
    auto switched = [](int constellation, int count, uint32_t mask)
    {
        std::string line = "$PLEIS,CSS," + std::to_string(constellation) + "," + std::to_string(count);
        for (int i = 1; i <= count; ++i)
            line += "," + std::to_string(i) + (i <= 32 && (mask >> (i - 1) & 1) ? ",0" : ",2");
        return line;
    };
    EXPECT_EQ((std::vector<std::string>{"$PLEIS,CFG,64,20", switched(0, 32, ~(1u << 4)),
                                        switched(2, 36, 0xFFFFFFFEu), switched(3, 37, 0xFFFFFFFFu)}),
              sent);
    EXPECT_FALSE(driver->m_gps_settings.m_glonass);
    EXPECT_TRUE(driver->m_gps_settings.m_use_galileo);

    // A refused step is reported even when a later one succeeds.
    {
        std::lock_guard<std::mutex> guard(lock);
        replies[switched(0, 32, ~(1u << 4))] = "PLEIR,ACK,CSS,2";
    }
    EXPECT_EQ(55, driver->SetSatOnOff(&status, nullptr));
    EXPECT_EQ(switched(3, 37, 0xFFFFFFFFu), Sent().back()) << "the later steps still ran";
    EXPECT_EQ(20, driver->GetSatOnOff(nullptr, nullptr));
    EXPECT_EQ(20, driver->SetSatOnOff(nullptr, nullptr));
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, RoverAndBaseRTKSettings)
{
    driver->m_gps_settings.m_rtk_port.m_port = PORT_COM2;
    driver->m_gps_settings.m_rtk_type = static_cast<RtkType>(39);
    driver->m_gps_settings.m_use_any_base = true;
    ASSERT_EQ(0, driver->SetRoverRTKMode(nullptr));
    const std::string rover = Sent().back();
    EXPECT_EQ(0u, rover.find("$PLEIS,RTK,1,1,2,13,65535,,0,0,4,1,1,")) << rover;

    driver->m_gps_settings.m_use_any_base = false;
    std::strcpy(driver->m_gps_settings.m_station_id, "12");
    driver->m_gps_settings.m_rtk_type = static_cast<RtkType>(1);
    ASSERT_EQ(0, driver->SetRoverRTKMode(nullptr));
    EXPECT_EQ(0u, Sent().back().find("$PLEIS,RTK,1,1,2,3,12,12,0,6,3,")) << Sent().back();

    // A base at 45.5 degrees north sends 4530 (degrees times 100 plus
    // minutes); a refused base position is reported.
    driver->m_gps_settings.m_reserved_flag = true;
    driver->m_gps_settings.m_rtk_type = static_cast<RtkType>(39);
    const double latitude = 45.5 * 0.017453292519943295;
    ASSERT_EQ(0, driver->SetBasePosition(latitude, -0.1, 100.0, nullptr));
    const std::string base = Sent().back();
    EXPECT_EQ(0u, base.find("$PLEIS,RTK,0,1,2,13,1,12,0,0,4,4530.0000000000,")) << base;
    EXPECT_NE(std::string::npos, base.find(",0,0,1,4,8,8,0,1")) << base;
    refused["RTK"] = "2";
    EXPECT_EQ(55, driver->SetBasePosition(latitude, -0.1, 100.0, nullptr));
    refused.clear();

    // A station identifier cannot add fields to the sentence.
    std::strcpy(driver->m_gps_settings.m_station_id, "12,1,1*00");
    const size_t before = Sent().size();
    EXPECT_EQ(31, driver->SetBasePosition(latitude, -0.1, 100.0, nullptr));
    EXPECT_EQ(before, Sent().size());
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, LogFilesListAndDownload)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["$PLEIQ,DYN,0,200"] = "PLEIR,DYN,1";
        replies["$PLEIQ,MST,0,200"] = "PLEIR,MST,3,1,2,3,4,8000,3000";
        replies["$PLEIQ,LOG,0,200"] = "PLEIR,LOG,1,x,x,x,x,day";
        replies["$PLEIQ,DIR,0,200,4,200,0,DBX/_Owi_LogSession/|.m00"] =
            "PLEIR,DIR,1,3,x,day.m00,999,1200,181220,x,../../"
            "etc,5000,1200,181220,x,two.m00,20000,1300,181220,x";
        for (int block = 1; block <= 3; ++block)
            replies["$PLEIQ,DLF,0,200,4,200,DBX/_Owi_LogSession/day.m00,1024," + std::to_string(block)] =
                "PLEIR,DLF,3," + std::to_string(block) + ",a,b,4,ab,\n";
    }
    driver->m_log_interval = 1.0;
    ASSERT_EQ(0, driver->OpenLogFile("day.one.m00", nullptr, false, nullptr));
    std::vector<std::string> sent = Sent();
    EXPECT_EQ("$PLEIS,LOG,4,0,0,0,0,day.one,0,0.0,0", sent.back());
    EXPECT_EQ("$PLEIS,POE,ABC,0,0", sent[sent.size() - 2]) << "a static receiver ends its occupation first";
    EXPECT_EQ(31, driver->OpenLogFile("a,b.m00", nullptr, false, nullptr));

    FileEntryList list;
    ASSERT_EQ(0, driver->GetLogFiles(list, nullptr));
    ASSERT_EQ(2, list.Count()) << "a name with a path is not listed";
    EXPECT_STREQ("day.m00", list.GetEntry(0)->Name());
    EXPECT_EQ(0, list.GetEntry(0)->Size());
    EXPECT_EQ(8000, list.m_total_space);
    EXPECT_TRUE(list.m_logging);
    EXPECT_STREQ("day", list.m_current_file);

    driver->m_download_pause_ms = 0;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("leica-log-" + std::to_string(::getpid()) + ".m00"))
            .string();
    char name[] = "day.m00";
    std::vector<char> destination(path.begin(), path.end());
    destination.push_back('\0');
    ASSERT_EQ(0, driver->DownloadLogFile(name, destination.data(), 0, nullptr));
    EXPECT_EQ("ab,\nab,\nab,\n", ReadFile(path))
        << "three blocks of four bytes, commas and line ends included";
    std::filesystem::remove(path);
    char outside[] = "../../etc/passwd";
    EXPECT_EQ(31, driver->DownloadLogFile(outside, destination.data(), 0, nullptr));
    EXPECT_EQ(31, driver->DeleteLogFile("../x", nullptr));

    // A listing the receiver breaks off is reported.
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["$PLEIQ,DIR,0,200,4,200,0,DBX/_Owi_LogSession/|.m00"] = "";
        replies["$PLEIQ,DIR,0,200,4,200,3,DBX/_Owi_LogSession/|.m00"] = "PLEIR,DIR,1,0";
    }
    driver->m_default_timeout = 300;
    FileEntryList none;
    EXPECT_NE(0, driver->GetFileList(4, Bytes("DBX/_Owi_LogSession/|.m00"), none, nullptr));
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, InternalRadioKeepsItsProtocolAndTable)
{
    // The same receiver, now driven as a GS14.
    driver->Release();
    driver = nullptr;
    auto* gs14 = new LeicaGPSGS14(Info());
    ASSERT_EQ(0, Connect(gs14, receiver));
    acknowledge_queries = false;
    const std::string device =
        gs14->GetRTKDeviceName(static_cast<RadioType>(0), static_cast<InternalRadio>(72)).c_char_str();
    {
        std::lock_guard<std::mutex> guard(lock);
        const std::string port = std::to_string(gs14->GetInternalRadioPortNumber());
        replies["$PLEIQ,DCF,0,200," + device] = "PLEIR,DCF,0";
        replies["$PLEIQ,DPM,0,200,102," + port + ",0"] = "PLEIR,DPM,0,0,1,0," + device;
        replies["$PLEIQ,DCT,0,200," + port] = "PLEIR,DCT,0,0,1,5";
        replies["$PLEIQ,CFG,0,200,32768," + port] =
            "PLEIR,CFG,0,22,2,8,0,2,5,410.10000,410.20000,1,500,6,411.10000,0.00000,3,1000";
    }
    gs14->m_gps_settings.m_rtk_port.m_port = PORT_INTERNAL;
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(0, gs14->CreateInternalRadio(radio, static_cast<InternalRadio>(72)));
    ASSERT_NE(nullptr, radio);
    auto* uhf = static_cast<LeicaInternalRadio*>(radio);
    ASSERT_EQ(0, radio->StartSession(nullptr, nullptr));
    EXPECT_EQ(2, uhf->m_channel_count);
    EXPECT_EQ(0, uhf->ChannelIndex()) << "channel 5 is the first entry of the table";
    EXPECT_EQ(0x1000000, uhf->ProtocolValue()) << "code 8";

    RadioOptions options;
    ASSERT_EQ(0, uhf->GetRadioOptions(&options));
    String channel;
    ASSERT_TRUE(options.GetChannel(0, channel));
    EXPECT_EQ(String(L"5: 410.2000MHz"), channel);
    EXPECT_FALSE(options.GetChannel(1, channel)) << "a rover does not offer a channel without its frequency";

    ASSERT_EQ(0, radio->EndSession(true, nullptr));
    const std::vector<std::string> sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ("$PLEIS,CFG,32768,22,2,8,0,2,5,410.10000,410.20000,1,500,6,411.10000,0.00000,3,1000",
              sent[sent.size() - 2])
        << "the protocol read is the protocol written, and the whole table goes back";
    EXPECT_EQ("$PLEIS,DCT,2," + device + ",1,5", sent.back());
    radio->Release();
    gs14->Release();
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, InternalModemConnectsAndWritesASourceTable)
{
    driver->Release();
    driver = nullptr;
    auto* gs14 = new LeicaGPSGS14(Info());
    ASSERT_EQ(0, Connect(gs14, receiver));
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["$PLEIQ,NET,0,200,103"] = "PLEIR,NET,0,103,MP1,MP2";
        replies["$PLEIQ,NET,0,200,104,MP1"] = "PLEIR,ACK,NET,4";
        replies["$PLEIQ,NET,0,200,104,MP2"] =
            "PLEIR,NET,0,104,Town,RTCM 3.2,1004(1),2,0,GPS+GLO,NET,DEU,50.10,8.60,1,none,sNTRIP,B,N,9600";
    }
    acknowledge_queries = true;
    gs14->m_default_timeout = 400;
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(0, gs14->CreateInternalRadio(radio, static_cast<InternalRadio>(61)));
    auto* modem = dynamic_cast<LeicaInternalModem*>(radio);
    ASSERT_NE(nullptr, modem);
    modem->m_table_pause_ms = 0;

    // User text cannot add fields to a sentence.
    const size_t before = Sent().size();
    EXPECT_EQ(31, modem->StartNTRIPStream("caster.example", 2101, "MP1", "user", "pa,ss", false,
                                          static_cast<RtkType>(59), nullptr));
    EXPECT_EQ(before, Sent().size());

    const std::filesystem::path table =
        std::filesystem::temp_directory_path() / ("leica-table-" + std::to_string(::getpid()) + ".txt");
    EXPECT_EQ(0, modem->GetSourceTable(table.wstring().c_str(), "caster.example", 2101, "", "", nullptr));
    const std::string text = ReadFile(table.string());
    EXPECT_EQ(0u,
              text.find("SOURCETABLE 200 OK\r\nCAS;caster.example;2101;;;0;;;;\r\nSTR;MP2;Town;RTCM 3.2;"));
    EXPECT_NE(std::string::npos, text.find("ENDSOURCETABLE\r\n"));
    EXPECT_EQ(std::string::npos, text.find("STR;MP1;")) << "a mountpoint without a record is left out";
    std::filesystem::remove(table);
    radio->Release();
    gs14->Release();
    g_errors->FlushErrors();
}
