#include "DevcoreTestSupport.h"
#include "PortConnectorTestSupport.h"

#include <arpa/inet.h>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <devcore/ports/CEPortConnectorThread.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/SocketPort.h>
#include <future>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace
{

struct FlowReport
{
    unsigned int status;
    std::string data;
};

// The flow reports of one direction, written by the copying thread.
struct FlowRecorder
{
    std::mutex lock;
    std::condition_variable added;
    std::vector<FlowReport> reports;

    void Add(unsigned int status, const unsigned char* data, unsigned int count)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            reports.push_back({status, std::string(reinterpret_cast<const char*>(data), count)});
        }
        added.notify_all();
    }
    std::vector<FlowReport> Take()
    {
        std::lock_guard<std::mutex> hold(lock);
        return reports;
    }
    // The copying thread reports a block after it has passed it on, so the far end can
    // see the bytes before the report is made: wait for the first report.
    std::vector<FlowReport> TakeAtLeastOne()
    {
        std::unique_lock<std::mutex> hold(lock);
        added.wait_for(hold, std::chrono::seconds(10), [this] { return !reports.empty(); });
        return reports;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(lock);
        reports.clear();
    }
};

FlowRecorder g_first_flow;
FlowRecorder g_second_flow;

void RecordFirst(unsigned int status, const unsigned char* data, unsigned int count)
{
    g_first_flow.Add(status, data, count);
}

void RecordSecond(unsigned int status, const unsigned char* data, unsigned int count)
{
    g_second_flow.Add(status, data, count);
}

// A TCP listener on 127.0.0.1 with a port chosen by the system.
class LoopbackListener
{
public:
    LoopbackListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 2);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        if (m_client >= 0)
            ::close(m_client);
        if (m_socket >= 0)
            ::close(m_socket);
    }
    void CloseListener()
    {
        ::close(m_socket);
        m_socket = -1;
    }
    bool Accept()
    {
        pollfd p{m_socket, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        m_client = ::accept(m_socket, nullptr, nullptr);
        return m_client >= 0;
    }
    std::string Read(size_t expected)
    {
        std::string out;
        while (out.size() < expected)
        {
            pollfd p{m_client, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::recv(m_client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    void Write(const std::string& bytes) { ::send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void Hangup()
    {
        ::close(m_client);
        m_client = -1;
    }
    unsigned short Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_client = -1;
    unsigned short m_port = 0;
};

class PortConnectorThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_first_flow.Clear();
        g_second_flow.Clear();
    }
    PortErrorCapture m_errors;
};

} // namespace

TEST_F(PortConnectorThreadTest, CopiesBothDirectionsBetweenSerialPorts)
{
    PtyPair left, right;
    ASSERT_TRUE(left.Valid() && right.Valid());
    auto* first = new Com232Port();
    auto* second = new Com232Port();
    ASSERT_EQ(first->SetSettings(left.Settings()), 0);
    ASSERT_EQ(second->SetSettings(right.Settings()), 0);

    CEPortConnectorThread connector(first, second, false);
    EXPECT_TRUE(connector.IsRunning());
    connector.SetFirstPortCallback(&RecordFirst, 3000);
    connector.SetSecondPortCallback(&RecordSecond, 3000);
    ASSERT_EQ(connector.StartStreaming(nullptr), 0);
    EXPECT_TRUE(connector.IsRunning());

    ASSERT_TRUE(left.Write("to the receiver"));
    EXPECT_EQ(right.Read(15), "to the receiver");
    ASSERT_TRUE(right.Write("to the caster"));
    EXPECT_EQ(left.Read(13), "to the caster");
    EXPECT_LT(connector.GetTimeInactive(), 5000u);

    // Each direction reports its first block at once, with every status bit.
    const auto first_reports = g_first_flow.TakeAtLeastOne();
    ASSERT_FALSE(first_reports.empty());
    EXPECT_EQ(first_reports[0].status, 7u);
    EXPECT_EQ(first_reports[0].data, std::string("to the receiver").substr(0, first_reports[0].data.size()));
    const auto second_reports = g_second_flow.TakeAtLeastOne();
    ASSERT_FALSE(second_reports.empty());
    EXPECT_EQ(second_reports[0].status, 7u);

    // Paused with the ports kept open, then resumed on new threads.
    EXPECT_TRUE(EndsWithinSeconds([&] { connector.StopStreaming(true); }, 20));
    EXPECT_TRUE(first->IsOpen());
    EXPECT_TRUE(second->IsOpen());
    ASSERT_EQ(connector.StartStreaming(nullptr), 0);
    ASSERT_TRUE(left.Write("again"));
    EXPECT_EQ(right.Read(5), "again");

    EXPECT_TRUE(EndsWithinSeconds([&] { connector.StopStreaming(false); }, 20));
    EXPECT_FALSE(first->IsOpen());
    EXPECT_FALSE(second->IsOpen());
}

TEST_F(PortConnectorThreadTest, StopsCleanlyWhenTheFarEndDisappears)
{
    PtyPair left, right;
    ASSERT_TRUE(left.Valid() && right.Valid());
    auto* first = new Com232Port();
    auto* second = new Com232Port();
    ASSERT_EQ(first->SetSettings(left.Settings()), 0);
    ASSERT_EQ(second->SetSettings(right.Settings()), 0);
    auto connector = std::make_unique<CEPortConnectorThread>(first, second, false);
    ASSERT_EQ(connector->StartStreaming(nullptr), 0);
    ASSERT_TRUE(left.Write("abc"));
    EXPECT_EQ(right.Read(3), "abc");

    left.Hangup();
    right.Hangup();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(EndsWithinSeconds([&] { connector.reset(); }, 30));
}

TEST_F(PortConnectorThreadTest, SocketPeerClosingMidStreamIsReportedOnceAndStopsCleanly)
{
    LoopbackListener server;
    auto* first = new QueuePort(L"DC");
    auto* second = new SocketPort(L"127.0.0.1", server.Port());
    auto connector = std::make_unique<CEPortConnectorThread>(first, second, false);
    connector->SetSecondPortCallback(&RecordSecond, 3000);
    ASSERT_EQ(connector->StartStreaming(nullptr), 0);
    ASSERT_TRUE(server.Accept());

    first->Feed("GGA");
    EXPECT_EQ(server.Read(3), "GGA");
    server.Write("RTCM");
    EXPECT_EQ(first->WaitForSent(4), "RTCM");

    server.Hangup();
    // The flow breakdown is reported once, with no bytes.
    for (int i = 0; i < 50; ++i)
    {
        const auto reports = g_second_flow.Take();
        if (!reports.empty() && reports.back().status == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const auto reports = g_second_flow.Take();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().status, 7u);
    EXPECT_EQ(reports.back().status, 0u);
    EXPECT_TRUE(reports.back().data.empty());
    EXPECT_EQ(
        std::count_if(reports.begin(), reports.end(), [](const FlowReport& r) { return r.status == 0; }), 1);

    first->Feed("more");
    EXPECT_TRUE(EndsWithinSeconds([&] { connector.reset(); }, 30));
}

TEST_F(PortConnectorThreadTest, CallbackComesWithTheFirstBlockThenAtMostOncePerInterval)
{
    QueuePort first(L"IN");
    QueuePort second(L"OUT");
    OneWayPortThread thread(&first, &second);
    thread.SetReceiveCallback(&RecordFirst, 300);
    ASSERT_EQ(thread.StartStreaming(nullptr), 0);
    // A second start neither fails nor copies anything twice.
    ASSERT_EQ(thread.StartStreaming(nullptr), 0);
    EXPECT_TRUE(thread.IsRunning());

    const auto start = std::chrono::steady_clock::now();
    std::string fed;
    for (int i = 0; i < 40; ++i)
    {
        const std::string block = "block" + std::to_string(i) + ";";
        fed += block;
        first.Feed(block);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(second.WaitForSent(fed.size()), fed);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();

    auto reports = g_first_flow.Take();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].status, 7u);
    EXPECT_EQ(reports[0].data, fed.substr(0, reports[0].data.size()));
    EXPECT_LE(static_cast<long>(reports.size()), elapsed / 300 + 2);
    for (const auto& report : reports)
        EXPECT_EQ(report.status, 7u);

    // A failing wait after data flowed is reported once, with no bytes.
    first.FailWaits(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    reports = g_first_flow.Take();
    EXPECT_EQ(reports.back().status, 0u);
    EXPECT_TRUE(reports.back().data.empty());
    EXPECT_EQ(
        std::count_if(reports.begin(), reports.end(), [](const FlowReport& r) { return r.status == 0; }), 1);

    first.FailWaits(false);
    EXPECT_TRUE(EndsWithinSeconds([&] { EXPECT_TRUE(thread.StopStreaming()); }, 20));
    EXPECT_FALSE(thread.IsRunning());
}

TEST_F(PortConnectorThreadTest, StartFailuresCreateNoThread)
{
    QueuePort first(L"IN");
    QueuePort second(L"OUT");
    first.m_open = false;
    first.m_open_result = 25;
    OneWayPortThread failing(&first, &second);
    EXPECT_EQ(failing.StartStreaming(nullptr), 25);
    EXPECT_FALSE(failing.IsRunning());

    OneWayPortThread no_first(nullptr, &second);
    EXPECT_EQ(no_first.StartStreaming(nullptr), 21);
    EXPECT_TRUE(PortErrorCapture::Contains(L"E21 m_first_port in OneWayPortThread::StartStreaming"));
    OneWayPortThread no_second(&second, nullptr);
    EXPECT_EQ(no_second.StartStreaming(nullptr), 21);
    EXPECT_TRUE(PortErrorCapture::Contains(L"E21 m_second_port in OneWayPortThread::StartStreaming"));

    // The connector returns the first direction's failure.
    auto* failing_first = new QueuePort(L"IN");
    failing_first->m_open = false;
    failing_first->m_open_result = 25;
    CEPortConnectorThread connector(failing_first, new QueuePort(L"OUT"), false);
    EXPECT_EQ(connector.StartStreaming(nullptr), 25);
    EXPECT_FALSE(connector.IsRunning());
}

TEST_F(PortConnectorThreadTest, SecondPortOperationsNeedASecondPort)
{
    CEPortConnectorThread connector(new QueuePort(L"IN"), nullptr, false);
    String host;
    unsigned short port = 0;
    unsigned int received = 0;
    char buffer[8];
    const struct
    {
        ErrorID result;
        const wchar_t* text;
    } cases[] = {
        {connector.SetIPSecondPort(L"127.0.0.1", 1),
         L"E21 m_second_port in CEPortConnectorThread::SetIPSecondPort"},
        {connector.GetIPSecondPort(host, port),
         L"E21 m_second_port in CEPortConnectorThread::GetIPSecondPort"},
        {connector.OpenSecondPort(nullptr), L"E21 m_second_port in CEPortConnectorThread::OpenSecondPort"},
        {connector.SendSecondPort("x", 1, 100),
         L"E21 m_second_port in CEPortConnectorThread::SendSecondPort"},
        {connector.ReceiveSecondPort(buffer, sizeof buffer, received, 100, nullptr),
         L"E21 m_second_port in CEPortConnectorThread::ReceiveSecondPort"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.result, 21);
        EXPECT_TRUE(PortErrorCapture::Contains(c.text)) << c.text;
    }
}

TEST_F(PortConnectorThreadTest, SecondSocketPortIsOpenedOnDemandAndMoved)
{
    LoopbackListener server;
    bool released = false;
    {
        CEPortConnectorThread connector(new QueuePort(L"IN", &released), new SocketPort(), false);
        ASSERT_EQ(connector.SetIPSecondPort(L"127.0.0.1", server.Port()), 0);
        String host;
        unsigned short port = 0;
        ASSERT_EQ(connector.GetIPSecondPort(host, port), 0);
        EXPECT_EQ(std::wstring(host.c_str()), L"127.0.0.1");
        EXPECT_EQ(port, server.Port());

        ASSERT_EQ(connector.SendSecondPort("hello", 5, 1000), 0);
        ASSERT_TRUE(server.Accept());
        EXPECT_EQ(server.Read(5), "hello");
        server.Write("back");
        char buffer[16] = {};
        unsigned int received = 0;
        EXPECT_EQ(connector.ReceiveSecondPort(buffer, sizeof buffer, received, 5000, nullptr), 0);
        EXPECT_EQ(std::string(buffer, received), "back");

        // Moved to a port where nothing listens, the open on demand fails.
        LoopbackListener gone;
        const unsigned short dead = gone.Port();
        gone.CloseListener();
        ASSERT_EQ(connector.SetIPSecondPort(L"127.0.0.1", dead), 0);
        EXPECT_FALSE(connector.GetSecondPort()->IsOpen());
        EXPECT_EQ(connector.SendSecondPort("x", 1, 1000), 283);
        EXPECT_EQ(connector.ReceiveSecondPort(buffer, sizeof buffer, received, 100, nullptr), 283);
    }
    EXPECT_TRUE(released);
}
