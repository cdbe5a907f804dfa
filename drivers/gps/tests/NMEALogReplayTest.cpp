// Recorded receiver logs sent over a serial line to the NMEA dispatch driver,
// whose positions are compared with the reference decode that another NMEA
// decoder made of the same log (the ".chk" file beside it: each sentence
// followed by that decoder's JSON reports; "TPV" reports carry latitude and
// longitude in degrees). Then the lock rule: commands that wait for their
// reply while holding the driver's lock, against a 20 Hz stream.

#include "GPSTestSupport.h"

#include <cmath>
#include <devcore/PositionMessage.h>
#include <devcore/protocols/MessageDescription.h>
#include <gps/dispatch/NMEADispatchDriver.h>
#include <map>

using namespace gps_test;

namespace
{
constexpr double kDeg = 0.017453292519943295;

double JsonNumber(const std::string& line, const std::string& key)
{
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

// The reference position of each GGA of the log, by its time field: the
// first TPV report after the sentence.
std::map<std::string, std::pair<double, double>> ReferenceFixes(const std::string& path)
{
    std::map<std::string, std::pair<double, double>> fixes;
    std::string time;
    for (const std::string& line : Lines(ReadFile(path)))
    {
        if (line.size() > 7 && line[0] == '$' && line.compare(3, 3, "GGA") == 0)
        {
            time = line.substr(7, line.find(',', 7) - 7);
            continue;
        }
        if (!time.empty() && line.rfind("{\"class\":\"TPV\"", 0) == 0 && !std::isnan(JsonNumber(line, "lat")))
        {
            fixes.emplace(time, std::make_pair(JsonNumber(line, "lat"), JsonNumber(line, "lon")));
            time.clear();
        }
    }
    return fixes;
}

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"Replay";
    return info;
}

class LogReplay : public ::testing::TestWithParam<const char*>
{
};
} // namespace

TEST_P(LogReplay, PositionsAgreeWithTheReferenceDecode)
{
    const std::string path = std::string(ZYVANT_TEST_DATA) + "/nmea/" + GetParam();
    const auto reference = ReferenceFixes(path + ".chk");
    ASSERT_FALSE(reference.empty());

    SimulatedReceiver receiver;
    ASSERT_TRUE(receiver.Ok());
    NMEADispatchDriver* driver = new NMEADispatchDriver(Info());
    ASSERT_EQ(0, Connect(driver, receiver));

    // Sentences in the wire's CR LF, paced so that every GGA is polled once.
    std::vector<std::string> epochs(1);
    for (const std::string& line : Lines(ReadFile(path)))
    {
        if (line.empty() || line[0] != '$')
            continue;
        if (line.compare(3, 3, "GGA") == 0 && !epochs.back().empty())
            epochs.emplace_back();
        epochs.back() += line + "\r\n";
    }
    int compared = 0;
    for (const std::string& epoch : epochs)
    {
        const size_t gga = epoch.find("GGA,");
        receiver.Write(epoch);
        if (gga == std::string::npos || epoch.compare(gga - 3, 1, "$") != 0)
            continue;
        const std::string time = epoch.substr(gga + 4, epoch.find(',', gga + 4) - gga - 4);
        SensorMessage* message = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                return driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr) == 0 &&
                       message != nullptr;
            }))
            << time;
        GPSRawPoint raw;
        static_cast<GPSPositionMessage*>(message)->GetRawPoint(raw);
        message->Release();
        const auto found = reference.find(time);
        if (found == reference.end() || raw.m_quality == POSITION_QUALITY_NONE)
            continue;
        ++compared;
        EXPECT_NEAR(found->second.first * kDeg, raw.m_reading.m_latitude, 1e-9 * kDeg) << time;
        EXPECT_NEAR(found->second.second * kDeg, raw.m_reading.m_longitude, 1e-9 * kDeg) << time;
    }
    EXPECT_GT(compared, 3);
    driver->Release();
    g_errors->FlushErrors();
}

INSTANTIATE_TEST_SUITE_P(Receivers, LogReplay,
                         ::testing::Values("bu353-glonass.log", "garmin25lp.log", "beidou-bd.log",
                                           "nmea-rtk.log"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

namespace
{
std::mutex g_chunks_lock;
std::string g_chunks;
void CollectChunk(const String& chunk)
{
    std::lock_guard<std::mutex> guard(g_chunks_lock);
    g_chunks += std::string(chunk.c_char_str());
}
} // namespace

// Commands that hold the driver's lock while they wait for their reply get
// it while a 20 Hz stream goes on, and no position of the stream is lost.
TEST(DispatchLockRule, CommandsAnsweredDuringATwentyHertzStream)
{
    SimulatedReceiver receiver;
    ASSERT_TRUE(receiver.Ok());
    NMEADispatchDriver* driver = new NMEADispatchDriver(Info());
    ASSERT_EQ(0, Connect(driver, receiver));
    receiver.SetResponder(
        [](const std::string& line)
        { return line.rfind("$PQRY", 0) == 0 ? Sentence("PANS," + line.substr(6, 2)) : std::string(); });

    std::vector<std::string> stream;
    for (int i = 0; i < 20; ++i)
    {
        char body[128];
        std::snprintf(body, sizeof body,
                      "GPGGA,1200%02d.%02d,4717.%05d,N,00833.91590,E,4,12,0.8,499.6,M,48.0,M,1.0,0001",
                      i / 20, (i % 20) * 5, 10000 + i);
        stream.push_back(Sentence(body));
    }
    PacedStream paced(receiver, stream, 50, true);
    MessageDescription answer;
    ConfigureNMEAMessage(answer);
    answer.SetValidIDs({BinaryBuffer("PANS", 4)});
    for (int i = 0; i < 10; ++i)
    {
        char body[16];
        std::snprintf(body, sizeof body, "PQRY,%02d", i);
        const std::string command = Sentence(body);
        ParsedMessage reply(0ul);
        {
            CriticalSectionLocker lock(driver->m_lock);
            ASSERT_EQ(0, driver->m_protocol->SendAndReceive(
                             BinaryBuffer(command.c_str(), static_cast<unsigned>(command.size())), answer,
                             &reply, 2000, nullptr))
                << i;
            // Held a while longer, as a slow command does.
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
        }
        EXPECT_EQ(Sentence(std::string("PANS,") + (body + 5)), std::string(reply.MessagePtr()->c_char_str()));
        // What came while the command ran was kept and reaches the poller.
        SensorMessage* message = nullptr;
        ASSERT_EQ(0, driver->GetStreamMessage(message, 0, false, MSG_TYPE_POSITION, nullptr)) << i;
        ASSERT_NE(nullptr, message) << i;
        message->Release();
    }
    // A console's data callback gets the raw traffic.
    unsigned long id = 0;
    ASSERT_EQ(0, driver->ProcessCommand(CMD_REGISTER_DATA_CALLBACK, &id, &CollectChunk));
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            std::lock_guard<std::mutex> guard(g_chunks_lock);
            return g_chunks.find("$GPGGA,1200") != std::string::npos;
        }));
    EXPECT_EQ(0, driver->ProcessCommand(CMD_UNREGISTER_CALLBACK, id));
    paced.Stop();
    driver->Release();
    g_errors->FlushErrors();
}

TEST(DispatchLockRule, GetMessageWaitsWithoutTheLockAndStopsWhatItStarted)
{
    SimulatedReceiver receiver;
    ASSERT_TRUE(receiver.Ok());
    NMEADispatchDriver* driver = new NMEADispatchDriver(Info());
    ASSERT_EQ(0, Connect(driver, receiver));
    PacedStream paced(receiver,
                      {Sentence("GPGGA,120000.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,")},
                      300, true);
    SensorMessage* message = nullptr;
    {
        // Even a caller that holds the lock gets the position.
        CriticalSectionLocker lock(driver->m_lock);
        ASSERT_EQ(0, driver->GetMessageW(MSG_TYPE_POSITION, message, 0, nullptr));
    }
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(MSG_TYPE_POSITION, message->GetMessageType());
    message->Release();
    paced.Stop();
    driver->Release();
    g_errors->FlushErrors();
}
