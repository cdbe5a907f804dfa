#include "GNSSTestDriver.h"
#include "PortConnectorTestSupport.h"

#include <basekit/Thread.h>
#include <cmath>
#include <devcore/ports/RTKPort.h>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace
{

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A receiver driver that keeps the corrections it is handed and whose own
// port the test can close.
class CorrectionReceiver : public TestGNSSDriver
{
public:
    ErrorID SendRTKToRover(const unsigned char* data, unsigned int length) override
    {
        std::lock_guard<std::mutex> hold(m_corrections_lock);
        if (m_refuse)
            return ErrorString(8);
        m_corrections.append(reinterpret_cast<const char*>(data), length);
        return 0;
    }
    IPort* GetPort() override { return m_receiver_port; }
    std::string Corrections()
    {
        std::lock_guard<std::mutex> hold(m_corrections_lock);
        return m_corrections;
    }
    void SetPosition(bool valid, double latitude, double longitude, double height, int satellites,
                     const char* station)
    {
        CriticalSectionLocker lock(m_lock);
        ::Initialize(m_cached_raw.m_reading);
        m_cached_raw.m_quality = valid ? POSITION_QUALITY_HIGH : POSITION_QUALITY_NONE;
        m_cached_raw.m_reading.m_latitude = latitude * kDegree;
        m_cached_raw.m_reading.m_longitude = longitude * kDegree;
        m_cached_raw.m_reading.m_phase_center_elevation = height;
        m_cached_raw.m_reading.m_hdop = 0.9;
        m_cached_raw.m_reading.m_sats_used = satellites;
        m_cached_raw.m_reading.m_solution_type = static_cast<GPSSolutionType>(valid ? 4 : 0);
        std::snprintf(m_cached_raw.m_reading.m_base_station_id,
                      sizeof m_cached_raw.m_reading.m_base_station_id, "%s", station);
    }

    IPort* m_receiver_port = nullptr;
    bool m_refuse = false;

private:
    std::mutex m_corrections_lock;
    std::string m_corrections;
};

// The receiver-side port with a GGA interval short enough for a test.
class QuickRTKPort : public RTKPort
{
public:
    QuickRTKPort(GPSDriver* driver, bool send_gga, uint32_t interval) : RTKPort(nullptr, driver, send_gga)
    {
        m_gga_interval = interval;
    }
};

class QuickBasePort : public RTKFromBasePort
{
public:
    QuickBasePort(GPSDriver* driver, uint32_t max_age) : RTKFromBasePort(driver) { m_max_age = max_age; }
};

std::vector<std::string> Fields(const std::string& sentence)
{
    std::vector<std::string> fields;
    std::stringstream in(sentence.substr(0, sentence.find('*')));
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    return fields;
}

bool ChecksumValid(const std::string& sentence)
{
    const size_t star = sentence.find('*');
    if (sentence.empty() || sentence[0] != '$' || star == std::string::npos || star + 3 > sentence.size())
        return false;
    unsigned char check = 0;
    for (size_t i = 1; i < star; ++i)
        check ^= static_cast<unsigned char>(sentence[i]);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", check);
    return sentence.compare(star + 1, 2, hex) == 0;
}

std::string ReadSentence(RTKPort& port, ErrorID& result)
{
    char buffer[300] = {};
    result = port.Receive(buffer, sizeof buffer, 0, nullptr);
    return std::string(buffer, port.GetReadCount());
}

std::vector<std::string> Sentences(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = text.find("$GPGGA", at)) != std::string::npos)
    {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at, end + 2 - at));
        at = end;
    }
    return out;
}

} // namespace

TEST(RTKPortTest, RelaysCorrectionsToTheReceiverAndItsPositionBackEveryInterval)
{
    PortErrorCapture errors;
    CorrectionReceiver receiver;
    receiver.SetPosition(true, 45.5, -122.25, 100.5, 0, "0042");
    auto* modem = new QueuePort(L"COM2");
    auto* gps_side = new QuickRTKPort(&receiver, true, 300);
    RTKPortConnectorThread relay(modem, gps_side);
    EXPECT_EQ(relay.GetDC_RTKPort(), modem);
    EXPECT_EQ(relay.GetGPS_RTKPort(), gps_side);
    ASSERT_EQ(relay.StartStreaming(nullptr), 0);

    modem->Feed(std::string("\xD3\x00\x04RTCM", 7));
    for (int i = 0; i < 100 && receiver.Corrections().size() < 7; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(receiver.Corrections(), std::string("\xD3\x00\x04RTCM", 7));

    // The correction source gets the rover's position at once, then once per
    // interval and no more often.
    const auto start = std::chrono::steady_clock::now();
    std::string sent = modem->WaitForSent(1);
    ASSERT_FALSE(sent.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    sent = modem->Sent();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    const auto sentences = Sentences(sent);
    EXPECT_GE(sentences.size(), 2u);
    EXPECT_LE(static_cast<long>(sentences.size()), elapsed / 300 + 2);

    const std::string& gga = sentences.front();
    EXPECT_TRUE(ChecksumValid(gga)) << gga;
    const auto f = Fields(gga);
    ASSERT_EQ(f.size(), 15u) << gga;
    EXPECT_EQ(f[0], "$GPGGA");
    EXPECT_EQ(f[2].substr(0, 7), "4530.00");
    EXPECT_EQ(f[3], "N");
    EXPECT_EQ(f[4].substr(0, 8), "12215.00");
    EXPECT_EQ(f[5], "W");
    EXPECT_EQ(f[6], "4");
    EXPECT_EQ(f[7], "10"); // a position that counts no satellites claims ten
    EXPECT_EQ(f[9], "100.500");
    EXPECT_EQ(f[14], "0042");

    EXPECT_TRUE(EndsWithinSeconds([&] { relay.StopStreaming(false); }, 20));
}

TEST(RTKPortTest, SentenceRulesWithoutAConnector)
{
    PortErrorCapture errors;
    CorrectionReceiver receiver;
    QuickRTKPort port(&receiver, true, 300);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.PeekReceiveBuffer(), 1);

    // Never a valid position: the invalid one is used.
    receiver.SetPosition(false, 10.0, 20.0, 5.0, 7, "");
    ErrorID result = 0;
    std::string gga = ReadSentence(port, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Fields(gga)[6], "0");
    EXPECT_EQ(Fields(gga)[7], "07");

    // Nothing more until the interval has passed.
    EXPECT_EQ(ReadSentence(port, result), "");
    EXPECT_EQ(result, 46);
    EXPECT_EQ(port.PeekReceiveBuffer(), 0);
    EXPECT_EQ(port.WaitForReadEvent(), 0);
    EXPECT_EQ(port.PeekReceiveBuffer(), 1);

    // A valid position, then the fix lost: the last valid one is repeated.
    receiver.SetPosition(true, 45.5, 7.25, 400.0, 12, "12");
    gga = ReadSentence(port, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Fields(gga)[2].substr(0, 7), "4530.00");
    receiver.SetPosition(false, 0.0, 0.0, 0.0, 0, "");
    ASSERT_EQ(port.WaitForReadEvent(), 0);
    gga = ReadSentence(port, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Fields(gga)[2].substr(0, 7), "4530.00");
    EXPECT_EQ(Fields(gga)[7], "12");
    EXPECT_EQ(Fields(gga)[14], "0012");

    // A buffer too small for a sentence gets no bytes at all.
    ASSERT_EQ(port.WaitForReadEvent(), 0);
    char small[64];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(port.Receive(small, sizeof small, 0, nullptr), 235);
    EXPECT_EQ(port.GetReadCount(), 0u);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(port.Receive(nullptr, 300, 0, nullptr), 46);

    // An aborted port is closed to its reader until opened again.
    port.AbortReadEvent();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.WaitForReadEvent(), 46);
    EXPECT_EQ(port.Open(nullptr), 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.WaitForReadEvent(), 0);

    // Without GGA the port never has anything to read.
    QuickRTKPort silent(&receiver, false, 300);
    EXPECT_EQ(ReadSentence(silent, result), "");
    EXPECT_EQ(result, 46);
    EXPECT_EQ(silent.WaitForReadEvent(), 46);
    EXPECT_EQ(silent.PeekReceiveBuffer(), 0);

    RTKPort driverless(nullptr, nullptr, true);
    EXPECT_FALSE(driverless.IsOpen());
}

TEST(RTKPortTest, CorrectionsReachOnlyAReceiverThatCanTakeThem)
{
    PortErrorCapture errors;
    CorrectionReceiver receiver;
    QueuePort receiver_port(L"COM1");
    receiver.m_receiver_port = &receiver_port;
    RTKPort port(nullptr, &receiver, true);

    EXPECT_EQ(port.Send("abc", 3, 0, nullptr), 0);
    EXPECT_EQ(port.GetSendCount(), 3u);
    EXPECT_EQ(receiver.Corrections(), "abc");

    receiver_port.m_open = false;
    g_errors->FlushErrors();
    EXPECT_EQ(port.Send("def", 3, 0, nullptr), 6);
    EXPECT_EQ(port.GetSendCount(), 0u);
    EXPECT_EQ(receiver.Corrections(), "abc");
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0); // dropped, not an error

    receiver_port.m_open = true;
    receiver.m_refuse = true;
    EXPECT_EQ(port.Send("ghi", 3, 0, nullptr), 8);

    RTKPort driverless(nullptr, nullptr, true);
    g_errors->FlushErrors();
    EXPECT_EQ(driverless.Send("x", 1, 0, nullptr), 8);
    EXPECT_TRUE(PortErrorCapture::Contains(L"E20"));
}

TEST(RTKPortTest, BasePortQueuesCorrectionsWithAnAgeLimit)
{
    PortErrorCapture errors;
    CorrectionReceiver base;
    {
        QuickBasePort port(&base, 200);
        EXPECT_EQ(base.m_rtk_from_base_port, &port);
        EXPECT_TRUE(port.IsOpen());

        char buffer[128];
        EXPECT_EQ(port.Receive(buffer, sizeof buffer, 0, nullptr), 46);
        std::string hundred;
        for (int i = 0; i < 100; ++i)
            hundred += static_cast<char>(i);
        ASSERT_EQ(port.Send(hundred.data(), 100, 0, nullptr), 0);
        EXPECT_EQ(port.PeekReceiveBuffer(), 100);
        ASSERT_EQ(port.Receive(buffer, 60, 0, nullptr), 0);
        EXPECT_EQ(port.GetReadCount(), 60u);
        EXPECT_EQ(std::string(buffer, 60), hundred.substr(0, 60));
        EXPECT_EQ(port.PeekReceiveBuffer(), 40);

        // Corrections that waited longer than the limit are dropped first.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(port.Send("new", 3, 0, nullptr), 0);
        ASSERT_EQ(port.Receive(buffer, sizeof buffer, 0, nullptr), 0);
        EXPECT_EQ(std::string(buffer, port.GetReadCount()), "new");

        // An abort ends a wait on an empty queue; the next wait works.
        auto waiting = std::async(std::launch::async, [&] { return port.WaitForReadEvent(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port.AbortReadEvent();
        ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(waiting.get(), 46);
        ASSERT_EQ(port.Send("x", 1, 0, nullptr), 0);
        EXPECT_EQ(port.WaitForReadEvent(), 0);
        EXPECT_EQ(port.Close(), 0);
        EXPECT_EQ(port.PeekReceiveBuffer(), 0);
    }
    EXPECT_EQ(base.m_rtk_from_base_port, nullptr);
}

TEST(RTKPortTest, PassThroughToTheRTKDeviceWhileTheRelayIsPaused)
{
    PortErrorCapture errors;
    CorrectionReceiver receiver;
    auto* modem = new QueuePort(L"COM2");
    RTKPortConnectorThread relay(modem, new QuickRTKPort(&receiver, false, 300));
    ASSERT_EQ(relay.StartStreaming(nullptr), 0);

    ASSERT_EQ(relay.InitPassThru(nullptr), 0);
    EXPECT_TRUE(modem->IsOpen());
    EXPECT_EQ(relay.SendPassThruData("AT\r", 3, 100, nullptr), 0);
    EXPECT_EQ(modem->Sent(), "AT\r");

    char buffer[32];
    unsigned int received = 99;
    modem->m_receives = 0;
    EXPECT_EQ(relay.PollPassThruData(buffer, sizeof buffer, 50, received, nullptr), 7);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(modem->m_receives.load(), 1);
    modem->m_receives = 0;
    EXPECT_EQ(relay.PollPassThruData(buffer, sizeof buffer, 1000, received, nullptr), 7);
    EXPECT_EQ(modem->m_receives.load(), 10);

    modem->Feed("OK\r\n");
    EXPECT_EQ(relay.PollPassThruData(buffer, sizeof buffer, 1000, received, nullptr), 0);
    EXPECT_EQ(std::string(buffer, received), "OK\r\n");

    EXPECT_EQ(relay.StopPassThru(nullptr), 0);
    modem->Feed("corr");
    for (int i = 0; i < 100 && receiver.Corrections().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(receiver.Corrections(), "corr");

    RTKPortConnectorThread missing(nullptr, nullptr);
    EXPECT_EQ(missing.InitPassThru(nullptr), 9);
    EXPECT_EQ(missing.SendPassThruData("x", 1, 10, nullptr), 47);
    EXPECT_EQ(missing.PollPassThruData(buffer, sizeof buffer, 10, received, nullptr), 47);
}
