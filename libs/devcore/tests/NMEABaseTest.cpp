#include "NMEADriverTestSupport.h"

#include <atomic>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <chrono>
#include <cmath>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/LibraryDriverThread.h>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr double kDeg = 0.017453292519943295;

std::string GGAAt(int latitude_minutes)
{
    char body[128];
    std::snprintf(body, sizeof body, "GPGGA,123519.00,48%02d.0000,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,",
                  latitude_minutes);
    return NMEASentence(body);
}

double LatitudeOf(int latitude_minutes)
{
    return (48.0 + latitude_minutes / 60.0) * kDeg;
}

const std::string kGSV1 = NMEASentence("GPGSV,2,1,05,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
const std::string kGSV2 = NMEASentence("GPGSV,2,2,05,20,80,100,30");

class NMEABaseTest : public ::testing::Test
{
protected:
    void SetUp() override { g_errors->FlushErrors(); }
    void TearDown() override { g_errors->FlushErrors(); }
};

TEST_F(NMEABaseTest, ConstructionAndFixedAnswers)
{
    NMEAReceiverChain chain;
    NMEABase* d = chain.driver;
    EXPECT_EQ(2012, d->m_com_options.m_baud_rates);
    EXPECT_DOUBLE_EQ(0.0, d->m_cached_raw.m_reading.m_horizontal_precision);
    EXPECT_DOUBLE_EQ(0.0, d->m_cached_raw.m_reading.m_vertical_precision);
    EXPECT_EQ(0, d->m_cached_raw.m_reading.m_word_after_counts);
    EXPECT_EQ(0u, d->m_unsent_position + d->m_position_interval + d->m_last_gga_tick);

    EXPECT_FALSE(d->AcceptsCommand(CMD_POWER_ON));
    EXPECT_FALSE(d->AcceptsCommand(CMD_RESET));
    EXPECT_FALSE(d->AcceptsCommand(CMD_START_FORECAST_STREAM));
    EXPECT_TRUE(d->AcceptsCommand(CMD_SET_AS_ROVER));
    EXPECT_TRUE(d->AcceptsCommand(CMD_GET_BASE_POSITION_FROM_ROVER));
    EXPECT_TRUE(d->AcceptsCommand(CMD_START_SAT_INFO_STREAM));
    EXPECT_EQ(0, d->PowerOn());
    EXPECT_EQ(0, d->Reset(nullptr));
    EXPECT_EQ(29, d->SetBaud(9600));

    EXPECT_EQ(0, d->StartStream(MSG_TYPE_ALL, nullptr));
    EXPECT_EQ(1000u, d->m_position_interval);
    EXPECT_EQ(1000u, d->m_heading_interval);
    EXPECT_EQ(5000u, d->m_satinfo_interval);
    EXPECT_EQ(10000u, d->m_forecast_interval);
    EXPECT_EQ(0, d->StopStream(MSG_TYPE_SAT_INFO, nullptr));
    EXPECT_EQ(0u, d->m_satinfo_interval);
    EXPECT_EQ(1000u, d->m_position_interval);
    EXPECT_EQ(0, d->StopStream(MSG_TYPE_ALL, nullptr));
    EXPECT_EQ(0u, d->m_position_interval + d->m_heading_interval + d->m_forecast_interval);
}

TEST_F(NMEABaseTest, WithoutProtocolTheLinkOperationsFail)
{
    NMEABase* d = new NMEABase(NMEAReceiverInfo(), nullptr);
    SensorMessage* message = nullptr;
    EXPECT_EQ(21, d->EstablishLink(nullptr));
    EXPECT_EQ(21, d->Ping(nullptr));
    EXPECT_EQ(21, d->GetStreamMessage(message, 10, false, MSG_TYPE_POSITION, nullptr));
    EXPECT_EQ(nullptr, message);
    d->Release();
}

TEST_F(NMEABaseTest, SentenceDispatch)
{
    struct Case
    {
        const char* name;
        std::string sentence;
        bool recognised;
        uint32_t NMEABase::*stamp; // set by the sentence, or null
    };
    const Case cases[] = {
        {"GGA", GGAAt(7), true, &NMEABase::m_unsent_position},
        {"GGA sets its tick", GGAAt(7), true, &NMEABase::m_last_gga_tick},
        {"GSA", "$GNGSA,A,3,01,02,03,04,,,,,,,,,1.5,1.0,1.0*00", true, &NMEABase::m_last_gsa_tick},
        {"GST", "$GPGST,1,2,3,4,5,0.1,0.1,0.2*00", true, &NMEABase::m_last_gst_tick},
        {"ZDA", "$GPZDA,123519.00,26,05,2014,,*5D", true, nullptr},
        {"GSV not last", kGSV1, true, nullptr},
        {"GSV last", kGSV2, true, &NMEABase::m_unsent_satinfo},
        {"base position", "$PTNL,BPQ,224445.06,021207,3723.0,N,12200.0,W,EHT-5.9,M,5*00", true, nullptr},
        {"other proprietary", "$PTNL,PJK,224445.06,021207,3723.0,N,12200.0,W,EHT-5.9,M,5*00", false, nullptr},
        {"identification", "$GPXXX,SN-42,b,c,d,FW 1.2*00", true, nullptr},
        {"GGK", "$GPGGK,1,2,3,N,4,E,5,9,1.9,EHT1,M*00", true, nullptr},
        {"LLQ", "$GPLLQ,1,2,3,M,4,M,3,9,0.02,1,M*00", true, nullptr},
        {"HDT", "$GPHDT,123.4,T*00", true, &NMEABase::m_unsent_heading},
        {"RMC", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", false, nullptr},
        {"shorter than an address", "$GPGG", false, nullptr},
        {"longer than a receive buffer", "$GPGGA," + std::string(1100, '1'), false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NMEABase* d = new NMEABase(NMEAReceiverInfo(), nullptr);
        EXPECT_EQ(c.recognised,
                  d->ParseMessage(c.sentence.c_str(), static_cast<unsigned>(c.sentence.size())));
        if (c.stamp != nullptr)
        {
            EXPECT_NE(0u, d->*c.stamp);
        }
        EXPECT_EQ(c.stamp == &NMEABase::m_unsent_satinfo, d->m_unsent_satinfo != 0);
        d->Release();
    }

    NMEABase* d = new NMEABase(NMEAReceiverInfo(), nullptr);
    const std::string xxx = "$GPXXX,SN-42,b,c,d,FW 1.2*00";
    ASSERT_TRUE(d->ParseMessage(xxx.c_str(), static_cast<unsigned>(xxx.size())));
    EXPECT_STREQ("SN-42", d->m_serial_number);
    EXPECT_STREQ("FW 1.2", d->m_firmware_version);
    const std::string bpq = "$PTNL,BPQ,224445.06,021207,3723.0,N,12200.0,W,EHT-5.9,M,5*00";
    ASSERT_TRUE(d->ParseMessage(bpq.c_str(), static_cast<unsigned>(bpq.size())));
    EXPECT_TRUE(d->m_base_known);
    // Only length characters are read: the GGA behind the cut is not seen.
    const std::string cut = GGAAt(7);
    EXPECT_TRUE(d->ParseMessage(cut.c_str(), 7));
    EXPECT_EQ(POSITION_QUALITY_NONE, d->m_cached_raw.m_quality);
    d->Release();
}

TEST_F(NMEABaseTest, PendingMessagesAreFreshForTwoIntervals)
{
    NMEABase* d = new NMEABase(NMEAReceiverInfo(), nullptr);
    d->m_position_interval = 1000;
    const unsigned long start = 100000;
    struct Case
    {
        const char* name;
        uint32_t stamp;
        uint32_t interval;
        bool created;
    };
    const Case cases[] = {
        {"1.5 intervals before", 98500, 1000, true}, {"2 intervals before", 98000, 1000, false},
        {"after the start", 100500, 1000, true},     {"nothing pending", 0, 1000, false},
        {"stream stopped", 100500, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        d->m_unsent_position = c.stamp;
        d->m_position_interval = c.interval;
        SensorMessage* message = nullptr;
        EXPECT_EQ(c.created, d->CreateMessage(MSG_TYPE_POSITION, start, message));
        EXPECT_EQ(c.created, message != nullptr);
        if (message != nullptr)
        {
            EXPECT_EQ(MSG_TYPE_POSITION, message->GetMessageType());
            EXPECT_EQ(0u, d->m_unsent_position);
            message->Release();
        }
    }

    // All kinds: position first, then satellites, then heading.
    d->m_position_interval = d->m_satinfo_interval = d->m_heading_interval = 1000;
    d->m_unsent_satinfo = d->m_unsent_heading = d->m_unsent_position = 100001;
    d->m_heading = 90.0;
    std::vector<MessageType> kinds;
    SensorMessage* message = nullptr;
    while (d->CreateMessage(MSG_TYPE_ALL, start, message))
    {
        kinds.push_back(message->GetMessageType());
        if (auto* heading = dynamic_cast<HeadingMessage*>(message))
        {
            EXPECT_DOUBLE_EQ(90.0 * kDeg, heading->m_heading);
            EXPECT_TRUE(heading->m_first_flag);
            EXPECT_TRUE(heading->m_second_flag);
        }
        message->Release();
    }
    EXPECT_EQ((std::vector<MessageType>{MSG_TYPE_POSITION, MSG_TYPE_SAT_INFO, MSG_TYPE_HEADING}), kinds);
    d->Release();
}

TEST_F(NMEABaseTest, StreamsPositionsAtOnceAndSatellitesAfterTheGroup)
{
    NMEAReceiverChain chain;
    NMEABase* d = chain.driver;
    ASSERT_EQ(0, d->StartStream(MSG_TYPE_ALL, nullptr));
    chain.port->AddBytes(GGAAt(7) + kGSV1);

    SensorMessage* message = nullptr;
    ASSERT_EQ(0, d->GetStreamMessage(message, 2000, false, MSG_TYPE_POSITION, nullptr));
    ASSERT_NE(nullptr, message);
    EXPECT_NEAR(LatitudeOf(7), MessageLatitude(message), 1e-12);
    message->Release();

    // Half a group gives no satellite message.
    EXPECT_EQ(4, d->GetStreamMessage(message, 150, false, MSG_TYPE_SAT_INFO, nullptr));
    EXPECT_EQ(nullptr, message);
    chain.port->AddBytes(kGSV2);
    ASSERT_EQ(0, d->GetStreamMessage(message, 2000, false, MSG_TYPE_SAT_INFO, nullptr));
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(MSG_TYPE_SAT_INFO, message->GetMessageType());
    message->Release();

    // Nothing waiting at the port: no read when asked not to wait.
    EXPECT_EQ(34, d->GetStreamMessage(message, 100, true, MSG_TYPE_ALL, nullptr));
}

TEST_F(NMEABaseTest, SingleMessages)
{
    NMEAReceiverChain chain;
    NMEABase* d = chain.driver;
    SensorMessage* message = nullptr;
    EXPECT_EQ(39, d->GetMessageW(MSG_TYPE_ALL, message, 100, nullptr));
    EXPECT_EQ(0u, d->m_position_interval + d->m_satinfo_interval + d->m_heading_interval);

    chain.port->AddBytes(NMEASentence("GPHDT,271.5,T") + GGAAt(9));
    ASSERT_EQ(0, d->GetMessageW(MSG_TYPE_POSITION, message, 2000, nullptr));
    ASSERT_NE(nullptr, message);
    EXPECT_NEAR(LatitudeOf(9), MessageLatitude(message), 1e-12);
    message->Release();
    EXPECT_EQ(0u, d->m_position_interval);
    EXPECT_DOUBLE_EQ(271.5, d->m_heading);
    EXPECT_EQ(1, chain.port->m_clears);

    EXPECT_EQ(4, d->GetMessageW(MSG_TYPE_POSITION, message, 100, nullptr));
    EXPECT_EQ(nullptr, message);

    // Ping: any sentence answers.
    chain.port->AddBytes(kGSV1);
    EXPECT_EQ(0, d->Ping(nullptr));
}

// A port that closes under a stream that waits without a limit ends the
// wait instead of spinning.
TEST_F(NMEABaseTest, ClosedPortEndsAWaitWithoutLimit)
{
    NMEAReceiverChain chain;
    ASSERT_EQ(0, chain.driver->StartStream(MSG_TYPE_POSITION, nullptr));
    chain.port->m_open = false;
    SensorMessage* message = nullptr;
    EXPECT_EQ(6, chain.driver->GetStreamMessage(message, 0xFFFFFFFF, false, MSG_TYPE_POSITION, nullptr));
    EXPECT_EQ(nullptr, message);
}

// Bad input on the wire is dropped and the driver goes on with the next
// good sentence; a sentence whose checksum is right but whose fields are
// nonsense is parsed without reading outside it.
TEST_F(NMEABaseTest, BadInputIsDroppedAndTheDriverKeepsRunning)
{
    const std::string good = GGAAt(11);
    std::string wrong_checksum = GGAAt(3);
    wrong_checksum[wrong_checksum.size() - 3] ^= 1;
    std::string binary;
    for (int i = 0; i < 300; ++i)
        binary.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    struct Case
    {
        const char* name;
        std::string input;
        int positions_before; // positions the bad input itself gives
    };
    const Case cases[] = {
        {"wrong checksum", wrong_checksum, 0},
        {"truncated", GGAAt(3).substr(0, 30), 0},
        {"cut inside the checksum", GGAAt(3).substr(0, GGAAt(3).size() - 3), 0},
        {"oversized", "$GPGGA," + std::string(3000, '7') + "*00\r\n", 0},
        {"oversized with a valid checksum", NMEASentence("GPGGA," + std::string(3000, '7')), 0},
        {"binary garbage", binary, 0},
        {"garbage without line ends", std::string(2000, 'x'), 0},
        {"valid checksum, nonsense fields", NMEASentence("GPGGA,ab,c,Q,,,,,,,,,,,,,,,,,,,,,"), 1},
        {"valid checksum, huge numbers",
         NMEASentence("GPGGA,9e999,1e308,S,-1e308,W,99999999999,-5,nan,inf,M,1,M,"
                      "1e400,xyz"),
         1},
        {"valid checksum, nonsense everywhere",
         NMEASentence("GPGSV,9,9,99,-1,99,999,x") + NMEASentence("GPGSA,,,,,,,,,,,,,,,,,,,,,,") +
             NMEASentence("GPZDA,x,99,99,99999") + NMEASentence("GPGST") + NMEASentence("PTNL,BPQ") +
             NMEASentence("GPXXX") + NMEASentence("GPHDT") + NMEASentence("GPGGQ,,,,,,,,,,,") +
             NMEASentence("XXGGK"),
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NMEAReceiverChain chain;
        ASSERT_EQ(0, chain.driver->StartStream(MSG_TYPE_POSITION, nullptr));
        chain.port->AddBytes(c.input);
        chain.port->AddBytes(good);
        std::vector<double> latitudes;
        for (;;)
        {
            SensorMessage* message = nullptr;
            if (chain.driver->GetStreamMessage(message, 300, false, MSG_TYPE_POSITION, nullptr) != 0)
                break;
            latitudes.push_back(MessageLatitude(message));
            message->Release();
        }
        ASSERT_EQ(static_cast<size_t>(c.positions_before + 1), latitudes.size());
        EXPECT_NEAR(LatitudeOf(11), latitudes.back(), 1e-12);
        g_errors->FlushErrors();
    }
}

// Mutated sentences straight into every parser, and through the framing:
// nothing reads outside the input (checked by the sanitizers) and the run
// ends by itself.
TEST_F(NMEABaseTest, RandomisedSentencesNeverReadOutside)
{
    const std::vector<std::string> seeds = {
        GGAAt(7),
        "$GNGSA,A,3,21,30,46,13,17,51,14,44,15,19,07,01,0.98,0.49,0.84,1*0C\r\n",
        "$GPGST,172814.0,0.006,0.023,0.020,273.6,0.030,0.040,0.031*6A\r\n",
        "$GPZDA,081411.000,26,05,2014,,*5D\r\n",
        kGSV1,
        kGSV2,
        "$PTNL,BPQ,224445.06,021207,3723.09383914,N,12200.32620132,W,EHT-5.923,M,5*00\r\n",
        "$GPGGK,102939.00,051910,5000.97323841,N,00827.62010742,E,5,09,1.9,EHT150.790,M*73\r\n",
        "$GPLLQ,015454.00,041006,1.0,M,2.0,M,3,09,0.125,1.0,M*00\r\n",
        "$GPHDT,123.4,T*00\r\n",
        "$GPXXX,SN-42,b,c,d,FW 1.2*00\r\n",
        "#BESTPOSA,COM1,0,55.0,FINESTEERING,1419,340033.000,00000040,2d4d,1984;SOL_COMPUTED,NARROW_INT,"
        "51.11636937989,-114.03825348307,1064.533,-16.9000,WGS84,0.0138,0.0136,0.0257,\"AAAA\",1.000,0.000,"
        "12,11,"
        "0,0,0,06,0,03*6d5ca2b7\r\n",
    };
    std::mt19937 random(20261217);
    auto mutate = [&](std::string s)
    {
        const int edits = static_cast<int>(random() % 6);
        for (int i = 0; i < edits && !s.empty(); ++i)
        {
            const size_t at = random() % s.size();
            switch (random() % 5)
            {
            case 0:
                s[at] = static_cast<char>(random() & 0xFF);
                break;
            case 1:
                s.erase(at);
                break;
            case 2:
                s.insert(at, 1 + random() % 40, ",*;$"[random() % 4]);
                break;
            case 3:
                s.erase(at, 1 + random() % 8);
                break;
            default:
                s[at] = '\0';
                break;
            }
        }
        return s;
    };

    NMEABase* d = new NMEABase(NMEAReceiverInfo(), nullptr);
    d->StartStream(MSG_TYPE_ALL, nullptr);
    for (int i = 0; i < 20000; ++i)
    {
        const std::string s = mutate(seeds[random() % seeds.size()]);
        // Each parser gets its own exact-size copy, so that a read past the
        // end is seen.
        std::vector<char> text(s.begin(), s.end());
        text.push_back('\0');
        const char* p = text.data();
        d->ParseMessage(p, static_cast<unsigned>(s.size()));
        switch (i % 11)
        {
        case 0:
            d->ParseGGA(p);
            break;
        case 1:
            d->ParseDOP(p);
            break;
        case 2:
            d->ParseRMS(p);
            break;
        case 3:
            d->ParseUTC(p);
            break;
        case 4:
            d->ParsePTNL_BPQ(p);
            break;
        case 5:
            d->ParseBestPOSA(p);
            break;
        case 6:
            d->Parse_errh_FromGGQorLLQ(p);
            d->ParseGDOPFromGGKorLLK(p);
            break;
        case 7:
            d->ParseSAT(p, true, true);
            break;
        case 8:
            d->ParseHDT(p);
            d->ParseGPXXX(p);
            break;
        default:
            break;
        }
        SensorMessage* message = nullptr;
        if (d->CreateMessage(MSG_TYPE_ALL, Uclock(), message))
            message->Release();
        if (i % 500 == 0)
            g_errors->FlushErrors();
    }
    d->Release();

    // The same through framing and driver: the stream of mutated sentences
    // ends, and a good sentence after it is still delivered.
    NMEAReceiverChain chain;
    ASSERT_EQ(0, chain.driver->StartStream(MSG_TYPE_ALL, nullptr));
    std::string stream;
    for (int i = 0; i < 400; ++i)
        stream += mutate(seeds[random() % seeds.size()]);
    chain.port->AddBytes(stream);
    chain.port->AddBytes(GGAAt(13));
    // Read until the closing position arrives; the wait per message is generous so that a
    // loaded machine does not end the stream early.
    double last = 0.0;
    for (int reads = 0; reads < 2000; ++reads)
    {
        SensorMessage* message = nullptr;
        if (chain.driver->GetStreamMessage(message, 5000, false, MSG_TYPE_POSITION, nullptr) != 0)
            break;
        last = MessageLatitude(message);
        message->Release();
        if (std::fabs(last - LatitudeOf(13)) < 1e-12)
            break;
    }
    EXPECT_EQ(0u, chain.port->StepsLeft());
    EXPECT_NEAR(LatitudeOf(13), last, 1e-12);
    g_errors->FlushErrors();
}

std::mutex s_positions_lock;
std::vector<double> s_positions;

void CollectPosition(void*, const SensorMessage* message, unsigned long)
{
    if (message == nullptr)
        return;
    std::lock_guard<std::mutex> lock(s_positions_lock);
    s_positions.push_back(MessageLatitude(message));
}

// End to end: sentences on the port become positions at a stream callback of
// the driver's worker thread.
TEST_F(NMEABaseTest, PositionsStreamThroughTheWorkerThread)
{
    {
        std::lock_guard<std::mutex> lock(s_positions_lock);
        s_positions.clear();
    }
    NMEAReceiverChain chain;
    IPositionDriver* driver = chain.driver;
    {
        LibraryDriverThread thread(driver);
        ASSERT_EQ(0, thread.StartThread(0));
        ASSERT_EQ(0, thread.StartStream(MSG_TYPE_POSITION, 1000, CollectPosition, 0, 0));
        // One fix at a time, each once the previous one has been delivered: the stream hands on
        // the latest position, so fixes that arrive together on a busy machine would be merged.
        for (size_t minute = 0; minute < 5; ++minute)
        {
            chain.port->AddBytes(GGAAt(static_cast<int>(minute)) +
                                 NMEASentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (;;)
            {
                {
                    std::lock_guard<std::mutex> lock(s_positions_lock);
                    if (s_positions.size() > minute)
                        break;
                }
                if (std::chrono::steady_clock::now() > deadline)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        thread.StopThread();
    }
    std::lock_guard<std::mutex> lock(s_positions_lock);
    ASSERT_EQ(5u, s_positions.size());
    for (int minute = 0; minute < 5; ++minute)
        EXPECT_NEAR(LatitudeOf(minute), s_positions[static_cast<size_t>(minute)], 1e-12);
}
} // namespace
