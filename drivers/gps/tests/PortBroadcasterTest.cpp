// The base-station relays: a TCP server on loopback relaying a base
// receiver's serial output to its clients, dropping clients that go away or
// stall without holding up the others, with a cap on the number of clients;
// and the phone relay to one output port.

#include "GPSTestSupport.h"

#include <arpa/inet.h>
#include <devcore/ports/DoNothingPort.h>
#include <gps/dispatch/PortBroadcaster.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace gps_test;

namespace
{
int FreeTcpPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

// A rover connected to the server; reads what arrives into a string.
class Rover
{
public:
    Rover(int port, bool reads, int receive_buffer = 0)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        if (receive_buffer > 0)
            setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (reads && m_connected)
            m_reader = std::thread(
                [this]
                {
                    char buffer[4096];
                    for (;;)
                    {
                        const ssize_t n = recv(m_socket, buffer, sizeof buffer, 0);
                        if (n <= 0)
                            return;
                        std::lock_guard<std::mutex> guard(m_lock);
                        m_data.append(buffer, static_cast<size_t>(n));
                    }
                });
    }
    ~Rover() { Close(); }
    void Close()
    {
        if (m_socket >= 0)
            shutdown(m_socket, SHUT_RDWR);
        if (m_reader.joinable())
            m_reader.join();
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
    }
    bool Connected() const { return m_connected; }
    std::string Data()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_data;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
    std::thread m_reader;
    std::mutex m_lock;
    std::string m_data;
};

IPort* OpenBasePort(SimulatedReceiver& base)
{
    Com232Port* port = new Com232Port();
    port->SetSettings(base.DriverSettings());
    return port;
}
} // namespace

TEST(DCIBaseServer, RelaysToEveryClientAndDropsTheOnesThatGo)
{
    SimulatedReceiver base;
    ASSERT_TRUE(base.Ok());
    const int tcp = FreeTcpPort();
    DCIBaseServer server(OpenBasePort(base), tcp);
    EXPECT_EQ(-1, server.GetPortInactiveMS()) << "no data yet";
    ASSERT_EQ(0, server.Start(nullptr));
    EXPECT_EQ(0, server.Start(nullptr)) << "a second start changes nothing";
    EXPECT_TRUE(server.IsValid());

    // Data with nobody listening is dropped but counts as activity.
    base.Write("before anyone");
    ASSERT_TRUE(WaitUntil([&] { return server.GetPortInactiveMS() >= 0; }));

    Rover first(tcp, true);
    Rover second(tcp, true);
    ASSERT_TRUE(first.Connected() && second.Connected());
    ASSERT_TRUE(WaitUntil([&] { return server.ConnectedCount() == 2; }));
    base.Write("chunk one;");
    ASSERT_TRUE(WaitUntil([&] { return first.Data() == "chunk one;" && second.Data() == "chunk one;"; }));

    first.Close();
    // The first send after the hang-up may still succeed; the next ones fail.
    for (int i = 0; i < 50 && server.ConnectedCount() > 1; ++i)
    {
        base.Write("more;");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_EQ(1, server.ConnectedCount());
    base.Write("last");
    EXPECT_TRUE(WaitUntil([&] { return second.Data().find("last") != std::string::npos; }));
    EXPECT_EQ(0u, second.Data().find("chunk one;more;")) << "nothing lost for the client that stayed";
    g_errors->FlushErrors();
}

// A client port that records what it is sent; a stalled one never takes
// anything and answers each send with a time-out after waiting for it.
class ClientPort : public DoNothingPort
{
public:
    explicit ClientPort(bool stalled) : m_stalled(stalled) {}
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport*) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_timeouts.push_back(timeout);
        if (m_stalled)
            return 4;
        m_data.append(static_cast<const char*>(data), count);
        return 0;
    }
    std::string Data()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_data;
    }
    std::vector<unsigned long> Timeouts()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_timeouts;
    }

private:
    bool m_stalled;
    std::mutex m_lock;
    std::string m_data;
    std::vector<unsigned long> m_timeouts;
};

TEST(PortBroadcaster, AStalledClientIsDroppedAndTheOthersGetEveryChunk)
{
    SimulatedReceiver base;
    ASSERT_TRUE(base.Ok());
    PortBroadcaster relay(OpenBasePort(base), true);
    ClientPort* before = new ClientPort(false);
    ClientPort* stalled = new ClientPort(true);
    ClientPort* after = new ClientPort(false);
    relay.Add(before);
    relay.Add(stalled);
    relay.Add(after);
    ASSERT_EQ(0, relay.Start(nullptr));
    base.Write("first");
    ASSERT_TRUE(WaitUntil([&] { return relay.ConnectedCount() == 2; }));
    base.Write("second");
    EXPECT_TRUE(WaitUntil([&] { return before->Data() == "firstsecond" && after->Data() == "firstsecond"; }));
    for (unsigned long timeout : after->Timeouts())
        EXPECT_GE(PortBroadcaster::kOwnedClientSendTimeout, timeout)
            << "a stall costs the others at most this";
    g_errors->FlushErrors();
}

TEST(DCIBaseServer, ServesAtMostItsCapOfClients)
{
    SimulatedReceiver base;
    ASSERT_TRUE(base.Ok());
    const int tcp = FreeTcpPort();
    DCIBaseServer server(OpenBasePort(base), tcp);
    ASSERT_EQ(0, server.Start(nullptr));
    std::vector<std::unique_ptr<Rover>> rovers;
    for (int i = 0; i < DCIBaseServer::kMaxClients + 3; ++i)
        rovers.push_back(std::make_unique<Rover>(tcp, false));
    ASSERT_TRUE(WaitUntil([&] { return server.ConnectedCount() == DCIBaseServer::kMaxClients; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(DCIBaseServer::kMaxClients, server.ConnectedCount());
    g_errors->FlushErrors();
}

TEST(PortBroadcaster, MissingSourceAndPhoneRelay)
{
    PortBroadcaster none(nullptr, false);
    EXPECT_EQ(21, none.Start(nullptr));
    EXPECT_FALSE(none.IsValid());

    SimulatedReceiver base;
    SimulatedReceiver line;
    ASSERT_TRUE(base.Ok() && line.Ok());
    IPort* source = OpenBasePort(base);
    IPort* output = OpenBasePort(line);
    ASSERT_EQ(0, output->Open(nullptr));
    {
        DCIPhoneServer phone(source, output);
        EXPECT_FALSE(phone.IsRunning());
        ASSERT_EQ(0, phone.Start(nullptr));
        EXPECT_TRUE(phone.IsRunning());
        base.Write("RTCM over the phone");
        EXPECT_TRUE(WaitUntil([&] { return line.ReceivedBytes() == "RTCM over the phone"; }));
        EXPECT_EQ(0, phone.Stop());
        EXPECT_FALSE(phone.IsRunning());
        // The line dropped: sends fail, the relay goes on with the port kept.
        base.Write("into the void");
        EXPECT_TRUE(WaitUntil([&] { return phone.GetPortInactiveMS() >= 0; }));
        EXPECT_EQ(output, phone.GetOutputPort());
    }
    // The phone relay leaves both ports to their owner.
    source->Release();
    output->Release();
    g_errors->FlushErrors();
}
