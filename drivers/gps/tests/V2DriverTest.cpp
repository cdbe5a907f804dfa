// The V2 receivers driven end to end by a scripted receiver on a serial
// pair: CCI framing, link and battery, streams and what each request
// answered, position, accuracy and satellite replies, settings that cannot
// split a sentence, corrections in base64, the internal modem with its
// source table, and commands answered while positions stream at 20 Hz.

#include "GPSTestSupport.h"

#include <devcore/SensorMessage.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/ModemDriver.h>
#include <devcore/rtk/Caster.h>
#include <filesystem>
#include <gps/v2/V2GPSDriver.h>
#include <gps/v2/V2InternalModem.h>
#include <gps/v2/V2Messages.h>
#include <map>
#include <set>

using namespace gps_test;
using namespace V2GPS;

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

std::string Frame(MessageDescription description, const std::string& text)
{
    ParsedMessage out(0ul);
    unsigned int skipped = 0;
    if (description.FindValidMessage(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<unsigned>(text.size()), out, skipped) != 0)
        return std::string();
    return Text(*out.MessagePtr());
}

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"V2";
    return info;
}

const std::string kTable =
    "STR;MOUNT1;Town;RTCM 3.2;1004(1);2;GPS;NET;DEU;50.1;8.6;1;0;sNTRIP;none;B;N;9600;\r\n"
    "STR;MOUNT2;Other, place*;RTCM 3.2;;2;GPS;NET;DEU;50.2;8.7;1;0;sNTRIP;none;B;N;9600;\r\n";

class V2Rig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_errors->FlushErrors();
        ASSERT_TRUE(receiver.Ok());
        receiver.SetResponder([this](const std::string& line) { return Answer(line); });
        driver = new V2GPSDriver(Info());
        driver->m_apply_drain_ms = 200;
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
        if (line.rfind("$CCIQ,POW", 0) == 0)
            return Sentence("CCIR,POW,0," + external + ",80,55");
        if (line.rfind("$CCIS,", 0) == 0)
        {
            const std::string id = line.substr(6, 3);
            return Sentence("CCIA," + id + "," + (refused.count(id) ? "1" : "0"));
        }
        if (line.rfind("$CCIU,NTRIP", 0) == 0)
            return "$CCIR,NTRIP\r\n" + table + "ENDSOURCETABLE";
        if (line.rfind("$CCIU,", 0) == 0)
        {
            const std::string id = line.substr(6, line.find_first_of(",\r", 6) - 6);
            return Sentence("CCIA," + id + "," + (refused.count(id) ? "1" : "0"));
        }
        if (line.rfind("$CCIQ,SETTINGS,", 0) == 0)
        {
            const std::string key = line.substr(15, line.find('\r') - 15);
            const auto found = settings.find(key);
            return Sentence("CCIR,SETTINGS,0," + key + "," + (found == settings.end() ? "" : found->second));
        }
        return std::string();
    }
    // The sentences the driver sent, without their line ends.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (std::string line : receiver.Received())
        {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    std::mutex lock;
    std::string external = "true";
    // The source table the receiver passes on from its caster.
    std::string table = kTable;
    std::set<std::string> refused;
    std::map<std::string, std::string> settings = {
        {"modemAccessPoint", "apn.example"}, {"modemUsername", "crew 7"}, {"ModemOn", "True"}};
    SimulatedReceiver receiver;
    V2GPSDriver* driver = nullptr;
};
} // namespace

TEST(V2Messages, SentencesToAndFromTheReceiver)
{
    EXPECT_EQ("$CCIU,SETTINGS\r\n", Text(MakeCCIUpdateMessage(Bytes("SETTINGS"), BinaryBuffer())));
    EXPECT_EQ("$CCIQ,POW\r\n", Text(MakeCCIQueryMessage(Bytes("POW"), BinaryBuffer())));
    EXPECT_EQ("$CCIS,POS,0,0.2\r\n", Text(MakeCCIStreamMessage(Bytes("POS"), Bytes("0,0.2"))));

    MessageDescription pos;
    MessageDescription any;
    ConfigureCCIReplyMessage(pos, Bytes("POS"));
    ConfigureCCIReplyMessage(any, BinaryBuffer());
    const std::string sat = Sentence("CCIR,SAT,0,5,1,1,45,90,41,,");
    EXPECT_EQ("", Frame(pos, sat));
    EXPECT_EQ(sat, Frame(any, sat));
    std::string damaged = sat;
    damaged[10] = '6';
    EXPECT_EQ("", Frame(any, damaged)) << "checksum checked";

    MessageDescription table;
    DescribeSourceTableMessage(table);
    const std::string frame = "$CCIR,NTRIP\r\n" + kTable + "ENDSOURCETABLE";
    EXPECT_EQ(frame, Frame(table, frame + "\r\n$CCIR,POS"));

    struct Case
    {
        std::string bytes;
        std::string base64;
    };
    for (const Case& c : {Case{"", ""}, Case{"M", "TQ=="}, Case{"Ma", "TWE="}, Case{"Man", "TWFu"},
                          Case{std::string("\xD3\x00\x13\x3E\xD0", 5), "0wATPtA="}})
        EXPECT_EQ(c.base64, Base64(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()));
    // Decoded by coreutils' base64 back to the same bytes.
    std::string block;
    for (int i = 0; i < 1001; ++i)
        block += static_cast<char>((i * 37 + 11) & 0xFF);
    const std::filesystem::path encoded =
        std::filesystem::temp_directory_path() / ("v2-base64-" + std::to_string(::getpid()));
    {
        std::ofstream(encoded) << Base64(reinterpret_cast<const unsigned char*>(block.data()), block.size());
    }
    const std::string command = "base64 -d '" + encoded.string() + "' > '" + encoded.string() + ".out'";
    ASSERT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ(block, ReadFile(encoded.string() + ".out"));
    std::filesystem::remove(encoded);
    std::filesystem::remove(encoded.string() + ".out");

    EXPECT_FALSE(IsCCIText("a,b"));
    EXPECT_FALSE(IsCCIText("a\r\n$CCIU,SETTINGS"));
    EXPECT_TRUE(IsCCIText("pass word"));
}

TEST_F(V2Rig, LinkBatteryAndStreams)
{
    ASSERT_EQ(0, driver->EstablishLink(nullptr));
    BatteryStatus battery;
    ASSERT_EQ(0, driver->GetBatteryStatus(&battery, nullptr));
    Battery a, b, ext;
    ASSERT_EQ(0, battery.GetBatteryStatus_A(a));
    ASSERT_EQ(0, battery.GetBatteryStatus_B(b));
    EXPECT_DOUBLE_EQ(80, a.m_percent);
    EXPECT_DOUBLE_EQ(55, b.m_percent);
    EXPECT_EQ(0, battery.GetBatteryStatus_Ext(ext));
    external = "false";
    BatteryStatus unplugged;
    ASSERT_EQ(0, driver->GetBatteryStatus(&unplugged, nullptr));
    EXPECT_NE(0, unplugged.GetBatteryStatus_Ext(ext));
    g_errors->FlushErrors();

    const size_t before = Sent().size();
    driver->m_gps_settings.m_pos_rate = static_cast<PosRate>(4);
    ASSERT_EQ(0, driver->StartStream(MSG_TYPE_POSITION, nullptr));
    ASSERT_EQ(0, driver->StartStream(MSG_TYPE_SAT_INFO, nullptr));
    ASSERT_EQ(0, driver->StopStream(MSG_TYPE_ALL, nullptr));
    const std::vector<std::string> all = Sent();
    const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    const std::vector<std::string> expected = {"$CCIS,POS,0,0.2", "$CCIS,ACC,0,0.2", "$CCIS,SAT,0,5",
                                               "$CCIS,POS,0,0",   "$CCIS,SAT,0,0",   "$CCIS,ACC,0,0"};
    EXPECT_EQ(expected, sent);

    // A refused position stream is reported though the accuracy stream that
    // follows it is accepted.
    refused.insert("POS");
    EXPECT_EQ(294, driver->StartStream(MSG_TYPE_POSITION, nullptr));
    EXPECT_EQ(294, driver->StopStream(MSG_TYPE_ALL, nullptr));
    EXPECT_EQ(29, driver->PowerOn());
    g_errors->FlushErrors();
}

TEST_F(V2Rig, PositionAccuracyAndSatelliteReplies)
{
    receiver.Write(Sentence("CCIR,POS,0,7,123456.50,1.5,47.5,-8.25,512.125"));
    receiver.Write(Sentence("CCIR,ACC,0,0.012,0.025,x,x,x,x,0.9,1.4"));
    SensorMessage* message = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        { return driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr) == 0 && message; }));
    message->Release();
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            GPSRawPoint raw;
            driver->GetCachedGPSRaw(&raw);
            return raw.m_reading.m_vdop == 1.4;
        }));
    GPSRawPoint raw;
    driver->GetCachedGPSRaw(&raw);
    EXPECT_EQ(String(L"RTK Fixed"), raw.m_status);
    EXPECT_EQ(POSITION_QUALITY_HIGH, raw.m_quality);
    EXPECT_EQ(GPS_SOLUTION_FIXED, raw.m_reading.m_solution_type);
    EXPECT_NEAR(47.5 * kDeg, raw.m_reading.m_latitude, 1e-12);
    EXPECT_NEAR(-8.25 * kDeg, raw.m_reading.m_longitude, 1e-12);
    EXPECT_DOUBLE_EQ(512.125, raw.m_reading.m_phase_center_elevation);
    EXPECT_DOUBLE_EQ(0.012, raw.m_reading.m_horizontal_precision);
    EXPECT_DOUBLE_EQ(0.9, raw.m_reading.m_hdop);
    tm utc{};
    raw.m_time.GetUtcTime(utc);
    EXPECT_EQ(12, utc.tm_hour);
    EXPECT_EQ(34, utc.tm_min);
    EXPECT_EQ(56, utc.tm_sec);
    EXPECT_NE(70, utc.tm_year);

    receiver.Write(Sentence("CCIR,POS,0,5,123457.00,1.5,47.5,-8.25,512.125"));
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            driver->GetCachedGPSRaw(&raw);
            return raw.m_status == String(L"Unrecognized Status: 5");
        }));
    EXPECT_EQ(GPS_SOLUTION_DGPS, raw.m_reading.m_solution_type);

    // Satellites: one per reply; a second reply replaces, system 0 matches
    // any entry of the number.
    receiver.Write(Sentence("CCIR,SAT,0,5,1,1,45,90,41,,") + Sentence("CCIR,SAT,0,70,2,2,10,180,30,28,") +
                   Sentence("CCIR,SAT,0,5,1,1,50,91,43,40,39") + Sentence("CCIR,SAT,0,70,0,0,11,181,31,,"));
    ASSERT_TRUE(WaitUntil(
        [&]
        { return driver->GetStreamMessage(message, 0, false, MSG_TYPE_SAT_INFO, nullptr) == 0 && message; }));
    message->Release();
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            VisibleSatList sats;
            driver->GetCachedVisibleSatList(&sats);
            return sats.size() == 2 && sats.back().signalToNoise[0] == 31;
        }));
    VisibleSatList sats;
    driver->GetCachedVisibleSatList(&sats);
    EXPECT_NEAR(50 * kDeg, sats.front().elevation, 1e-12);
    EXPECT_EQ(40, sats.front().signalToNoise[1]);
    EXPECT_EQ(0, sats.back().use);
}

TEST_F(V2Rig, SettingsCorrectionsAndRadio)
{
    // A value that would add a sentence is refused before anything is sent.
    const size_t before = Sent().size();
    EXPECT_EQ(31,
              driver->UpdateSettingAndCheckAck(Bytes("ntripPassword,x\r\n$CCIU,SETTINGS"), 1000, nullptr));
    EXPECT_EQ(31, driver->UpdateSettingAndCheckAck(Bytes("ntripPassword,a,b"), 1000, nullptr));
    EXPECT_EQ(before, Sent().size());

    const unsigned char five[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(0, driver->SendRTKToRover(five, 5));
    EXPECT_EQ("$CCIU,DCI,AQIDBAU=", Sent().back());
    refused.insert("DCI");
    EXPECT_EQ(294, driver->SendRTKToRover(five, 5)) << "the refusal is reported";

    ASSERT_EQ(0, driver->SelectRadio(static_cast<RadioType>(0), static_cast<InternalRadio>(1), nullptr));
    const size_t quiet = Sent().size();
    EXPECT_EQ(quiet, Sent().size());
    ASSERT_EQ(0, driver->SelectRadio(static_cast<RadioType>(0), static_cast<InternalRadio>(10), nullptr));
    EXPECT_EQ("$CCIU,SETTINGS,unitCorrections,NtripBaseConnector", Sent().back());
    ASSERT_EQ(0, driver->SetAsRover(nullptr));
    EXPECT_EQ("$CCIU,SETTINGS", Sent().back());
    g_errors->FlushErrors();
}

TEST_F(V2Rig, InternalModemAndSourceTable)
{
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(10)));
    ASSERT_NE(nullptr, radio);
    auto* modem = static_cast<V2InternalModem*>(radio);
    ASSERT_EQ(0, modem->StartSession(nullptr, nullptr));
    ModemVars vars;
    ASSERT_EQ(0, radio->ProcessCommand(CMD_GET_MODEM_VARS, &vars));
    EXPECT_STREQ("apn.example", vars.m_apn_server);
    EXPECT_STREQ("crew 7", vars.m_user_name);
    bool on = true;
    ASSERT_EQ(0, modem->QueryModemOn(on, nullptr));
    EXPECT_FALSE(on) << "\"True\" is not on";

    size_t before = Sent().size();
    ASSERT_EQ(0, modem->StartNTRIPStream("caster.example", 2101, "MOUNT1", "user", "pass word", false,
                                         static_cast<RtkType>(59), nullptr));
    std::vector<std::string> all = Sent();
    const std::vector<std::string> ntrip(all.begin() + static_cast<long>(before), all.end());
    const std::vector<std::string> expected = {
        "$CCIU,SETTINGS,ntripHost,caster.example", "$CCIU,SETTINGS,ntripPort,2101",
        "$CCIU,SETTINGS,ntripMountPoint,MOUNT1",   "$CCIU,SETTINGS,ntripUsername,user",
        "$CCIU,SETTINGS,ntripPassword,pass word",  "$CCIU,SETTINGS"};
    EXPECT_EQ(expected, ntrip);

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("v2-table-" + std::to_string(::getpid()) + ".txt");
    ASSERT_EQ(0, modem->GetSourceTable(path.wstring().c_str(), "caster.example", 2101, "u", "p", nullptr));
    EXPECT_EQ("SOURCETABLE 200 OK\r\n" + kTable + "ENDSOURCETABLE\r\n", ReadFile(path.string()));
    std::filesystem::remove(path);

    radio->Release();
    g_errors->FlushErrors();
}

TEST_F(V2Rig, SourceTableFileReadsBackAsTheTableAStandardClientReceived)
{
    // str2str-table.txt is what rtklib's str2str received from a caster
    // serving table.txt (make-reference.sh beside them).
    const std::string folder = ZYVANT_TEST_DATA "/sourcetable";
    {
        std::lock_guard<std::mutex> guard(lock);
        table = ReadFile(folder + "/table.txt");
    }
    ASSERT_FALSE(table.empty());
    IRadioDriver* radio = nullptr;
    ASSERT_EQ(0, driver->CreateInternalRadio(radio, static_cast<InternalRadio>(10)));
    auto* modem = static_cast<V2InternalModem*>(radio);
    ASSERT_EQ(0, modem->StartSession(nullptr, nullptr));
    const std::filesystem::path written =
        std::filesystem::temp_directory_path() / ("v2-tmp_source-" + std::to_string(::getpid()) + ".txt");
    ASSERT_EQ(0, modem->GetSourceTable(written.wstring().c_str(), "127.0.0.1", 2101, "u", "p", nullptr));
    radio->Release();

    auto mount_points = [](const std::string& in, const std::string& name)
    {
        CasterList list;
        Caster* owner = new Caster();
        list.Add(owner);
        std::vector<std::string> lines;
        EXPECT_EQ(0, list.Load(String(in.c_str()), String(name.c_str()), String(L"txt"), true, owner))
            << name;
        NTRIPBaseList& points = owner->MountPoints();
        for (SimpleElement* e = points.First(); e != nullptr; e = points.Next())
        {
            std::string line;
            static_cast<NTRIPBase*>(e)->FormatLine(false, line);
            lines.push_back(line);
        }
        return lines;
    };
    const std::vector<std::string> ours =
        mount_points(written.parent_path().string(), written.stem().string());
    std::filesystem::remove(written);
    // Loaded from a copy whose name marks a downloaded table.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("str2str-tmp_source-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::copy_file(folder + "/str2str-table.txt", copy,
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> theirs = mount_points(copy.parent_path().string(), copy.stem().string());
    std::filesystem::remove(copy);
    ASSERT_EQ(3u, theirs.size());
    EXPECT_EQ(theirs, ours);
    g_errors->FlushErrors();
}

TEST_F(V2Rig, CommandsDuringATwentyHertzStream)
{
    std::vector<std::string> stream;
    for (int i = 0; i < 20; ++i)
        stream.push_back(Sentence("CCIR,POS,0,7,1200" + std::to_string(10 + i) + ".00,1.0,47.5,8.25,500.0"));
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
