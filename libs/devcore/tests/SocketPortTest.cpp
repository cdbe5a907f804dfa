#include "DevcoreTestSupport.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <devcore/ports/SocketPort.h>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

class CancelReport : public StatusReport
{
public:
    bool UserCancelled() override { return cancel; }
    bool PulseUserCancelled() override { return cancel; }
    bool ShowProgress(int) override { return cancel; }
    std::atomic<bool> cancel{false};
};

struct PortDeleter
{
    void operator()(IPort* port) const
    {
        if (port != nullptr)
            port->Release();
    }
};
using PortPtr = std::unique_ptr<IPort, PortDeleter>;

// A listening server on a port the system chose, a client connected to it
// and the server's end of that connection.
struct Link
{
    SocketPort server{String(L""), 0};
    SocketPort client;
    PortPtr accepted;

    void Connect()
    {
        ASSERT_EQ(server.Open(nullptr), 0);
        String host;
        unsigned short port = 0;
        server.GetIP(host, port);
        ASSERT_NE(port, 0);
        ASSERT_EQ(client.SetIP(L"127.0.0.1", port), 0);
        ASSERT_EQ(client.Open(nullptr), 0);
        IPort* out = nullptr;
        ASSERT_EQ(server.AcceptNewPort(out, 10000), 0);
        accepted.reset(out);
    }
};

// A port number that nobody listens on (bound once, then released).
unsigned short UnusedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// Shows the address a listening port is bound to.
template <class P> class BoundPort : public P
{
public:
    using P::P;
    std::string BoundAddress()
    {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        if (getsockname(this->m_socket, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return "";
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        return text;
    }
};

std::wstring W(const String& text)
{
    return std::wstring(text.c_str());
}

} // namespace

TEST(SocketPortTest, ServerAcceptsAndNamesTheClient)
{
    ErrorTextCapture errors;
    SocketPort server(String(L""), 0);
    EXPECT_EQ(server.GetPortCategory(), PORT_CATEGORY_SOCKET);
    EXPECT_EQ(W(server.GetName()), L"Socket Port");
    ASSERT_EQ(server.Open(nullptr), 0);
    String host;
    unsigned short port = 0;
    server.GetIP(host, port);
    EXPECT_EQ(W(server.GetLocalName()), W(String::Format(L"Server Port %d", port)));

    IPort* out = nullptr;
    EXPECT_EQ(server.AcceptNewPort(out, 100), 4);
    EXPECT_EQ(out, nullptr);

    Link link;
    link.Connect();
    ASSERT_TRUE(link.accepted);
    EXPECT_EQ(W(link.accepted->GetRemoteName()), L"127.0.0.1");
    EXPECT_EQ(W(link.accepted->GetLocalName()), L"Client 127.0.0.1");
    EXPECT_EQ(W(link.client.GetLocalName()), L"127.0.0.1");

    // A server port closed a moment ago opens again on the same port.
    link.server.GetIP(host, port);
    EXPECT_EQ(link.server.Close(), 0);
    EXPECT_EQ(link.server.Open(nullptr), 0);
    unsigned short again = 0;
    link.server.GetIP(host, again);
    EXPECT_EQ(again, port);
}

TEST(SocketPortTest, ListenersWithoutAHostStayOnTheLoopbackAddress)
{
    ErrorTextCapture errors;
    BoundPort<SocketPort> server(String(L""), 0);
    ASSERT_EQ(server.Open(nullptr), 0);
    EXPECT_EQ(server.BoundAddress(), "127.0.0.1");
    BoundPort<UdpSocketPort> listener(String(L""), 0);
    ASSERT_EQ(listener.Open(nullptr), 0);
    EXPECT_EQ(listener.BoundAddress(), "127.0.0.1");
}

TEST(SocketPortTest, SendDeliversEveryByteAcrossPartialWrites)
{
    ErrorTextCapture errors;
    Link link;
    link.Connect();
    ASSERT_TRUE(link.accepted);
    // A short time-out of an earlier send must not cut a later, longer one:
    // the socket takes the big block in several partial writes while the far
    // end starts reading late.
    ASSERT_EQ(link.client.Send("x", 1, 100, nullptr), 0);
    const std::string block(8u << 20, 'b');
    std::atomic<size_t> received{0};
    std::thread reader(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            std::vector<char> buffer(1u << 16);
            while (received < block.size() + 1)
            {
                if (link.accepted->Receive(buffer.data(), static_cast<unsigned>(buffer.size()), 5000,
                                           nullptr) != 0)
                    break;
                received += link.accepted->GetReadCount();
            }
        });
    EXPECT_EQ(link.client.Send(block.data(), static_cast<unsigned>(block.size()), 4294967295ul, nullptr), 0);
    EXPECT_EQ(link.client.GetSendCount(), block.size());
    reader.join();
    EXPECT_EQ(received.load(), block.size() + 1);
}

TEST(SocketPortTest, TransfersBothWays)
{
    ErrorTextCapture errors;
    Link link;
    link.Connect();
    const std::string message = "SOURCETABLE 200 OK\r\n";
    ASSERT_EQ(link.client.Send(message.data(), static_cast<unsigned>(message.size()), 5000, nullptr), 0);
    EXPECT_EQ(link.client.GetSendCount(), message.size());
    char buffer[64];
    std::memset(buffer, 0x55, sizeof buffer);
    ASSERT_EQ(link.accepted->ReceiveExact(buffer, static_cast<unsigned>(message.size()), 5000, 1000, nullptr),
              0);
    EXPECT_EQ(std::string(buffer, message.size()), message);

    ASSERT_EQ(link.accepted->Send("ok", 2, 5000, nullptr), 0);
    ASSERT_EQ(link.client.Receive(buffer, sizeof buffer, 5000, nullptr), 0);
    EXPECT_EQ(link.client.GetReadCount(), 2u);
    EXPECT_EQ(std::string(buffer, 3), std::string("ok\0", 3));
}

TEST(SocketPortTest, IdleSocketWaits)
{
    ErrorTextCapture errors;
    Link link;
    link.Connect();
    char buffer[16];
    std::memset(buffer, 0x55, sizeof buffer);

    EXPECT_EQ(link.client.Receive(buffer, sizeof buffer, 0, nullptr), 4);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E4"));
    EXPECT_EQ(link.client.ReceiveUntilTimeout(buffer, sizeof buffer, 0, 0, nullptr), 0);
    EXPECT_EQ(link.client.GetReadCount(), 0u);
    EXPECT_EQ(buffer[0], 0x55);
    EXPECT_EQ(link.client.ReceiveUntilTimeout(buffer, sizeof buffer, 100, 50, nullptr), 41);
    EXPECT_EQ(link.client.PeekReceiveBuffer(), 0);

    CancelReport report;
    report.cancel = true;
    EXPECT_EQ(link.client.Receive(buffer, sizeof buffer, 5000, &report), 234);
    EXPECT_EQ(link.client.Send("x", 1, 5000, &report), 234);
    EXPECT_TRUE(link.client.IsOpen());
}

TEST(SocketPortTest, ReceiveUntilTimeoutGathersBursts)
{
    ErrorTextCapture errors;
    Link link;
    link.Connect();
    auto writer = std::async(std::launch::async,
                             [&]
                             {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                 link.accepted->Send("0123456789", 10, 5000, nullptr);
                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                 link.accepted->Send("abcdefghij", 10, 5000, nullptr);
                             });
    char buffer[100];
    std::memset(buffer, 0x55, sizeof buffer);
    // A generous gap: the second burst must not be taken for silence.
    EXPECT_EQ(link.client.ReceiveUntilTimeout(buffer, sizeof buffer, 10000, 2000, nullptr), 0);
    writer.wait();
    EXPECT_EQ(link.client.GetReadCount(), 20u);
    EXPECT_EQ(std::string(buffer, 20), "0123456789abcdefghij");
    EXPECT_EQ(buffer[20], 0);
    EXPECT_EQ(link.client.PeekReceiveBuffer(), 0);

    link.accepted->Send(std::string(3000, 'c').data(), 3000, 5000, nullptr);
    for (int i = 0; i < 500 && link.client.PeekReceiveBuffer() != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(link.client.ClearRcvr(), 0);
}

TEST(SocketPortTest, PeerClosingClosesThePort)
{
    ErrorTextCapture errors;
    Link link;
    link.Connect();
    auto closer = std::async(std::launch::async,
                             [&]
                             {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                 link.accepted->Close();
                             });
    char buffer[16];
    EXPECT_EQ(link.client.Receive(buffer, sizeof buffer, 10000, nullptr), 280);
    closer.wait();
    EXPECT_FALSE(link.client.IsOpen());
    EXPECT_EQ(link.client.Send("x", 1, 1000, nullptr), 263);
    EXPECT_EQ(link.client.Receive(buffer, sizeof buffer, 0, nullptr), 263);
    EXPECT_EQ(link.client.PeekReceiveBuffer(), -1);
}

TEST(SocketPortTest, SendToAGonePeerFailsAndClosesThePort)
{
    ErrorTextCapture errors;
    Link link;
    link.Connect();
    link.accepted.reset();
    // The first sends may still be taken by the system; once the peer's
    // reset arrives a send fails (and must not end the process).
    ErrorID e = 0;
    for (int i = 0; i < 100 && e == 0; ++i)
    {
        e = link.client.Send("data", 4, 1000, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(e, 261);
    EXPECT_FALSE(link.client.IsOpen());
}

TEST(SocketPortTest, SettingsForms)
{
    ErrorTextCapture errors;
    SocketPort port;
    EXPECT_EQ(port.SetSettings(String(L"host")), 40);
    String host;
    unsigned short number = 1;
    port.GetIP(host, number);
    EXPECT_EQ(W(host), L"");
    EXPECT_EQ(number, 0);
    EXPECT_EQ(port.SetSettings(String(L"caster.example:2101:extra")), 0);
    port.GetIP(host, number);
    EXPECT_EQ(W(host), L"caster.example");
    EXPECT_EQ(number, 2101);
    EXPECT_EQ(port.SetSettings(String(L"h:70000")), 0);
    port.GetIP(host, number);
    EXPECT_EQ(number, 70000 & 0xFFFF);

    PortSettings s;
    Initialize(s);
    EXPECT_EQ(port.SetSettings(s), 488);
    std::strcpy(s.m_host, "10.0.0.7");
    s.m_ip_port = 5017;
    EXPECT_EQ(port.SetSettings(s), 0);
    port.GetIP(host, number);
    EXPECT_EQ(W(host), L"10.0.0.7");
    EXPECT_EQ(number, 5017);

    unsigned long timeout = 0;
    EXPECT_EQ(port.GetReceiveTimeout(timeout), 29);
    EXPECT_EQ(port.SetSendTimeout(1, 1), 29);
    EXPECT_EQ(port.ChangeSettings(), 29);
    EXPECT_EQ(port.ClearErrs(), 0);
}

TEST(SocketPortTest, FailedConnectLeavesThePortClosed)
{
    ErrorTextCapture errors;
    SocketPort refused(String(L"127.0.0.1"), UnusedPort());
    EXPECT_EQ(refused.Open(nullptr), 265);
    EXPECT_FALSE(refused.IsOpen());

    SocketPort nameless(String(L"no-such-host.invalid"), 2101);
    EXPECT_EQ(nameless.Open(nullptr), 265);
    EXPECT_FALSE(nameless.IsOpen());
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E265"));
}

namespace
{
// A listener whose accept queue is full: a further connect to it hangs.
// The sockets that fill it are kept for the listener's life.
class FullListener
{
public:
    FullListener()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_listener, 0) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        m_port = ntohs(a.sin_port);
        for (int i = 0; i < 16 && !m_full; ++i)
        {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            m_fillers.push_back(fd);
            if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
                continue;
            pollfd p{fd, POLLOUT, 0};
            m_full = poll(&p, 1, 200) == 0;
        }
    }
    ~FullListener()
    {
        for (int fd : m_fillers)
            close(fd);
        close(m_listener);
    }
    bool Full() const { return m_full; }
    unsigned short Port() const { return m_port; }

private:
    int m_listener = -1;
    unsigned short m_port = 0;
    bool m_full = false;
    std::vector<int> m_fillers;
};

// A report that tells, the first time the port asks it, that the connect
// is under way.
class WatchedReport : public CancelReport
{
public:
    bool PulseUserCancelled() override
    {
        if (!m_told.exchange(true))
            m_waiting.set_value();
        return cancel;
    }
    std::promise<void> m_waiting;
    std::atomic<bool> m_told{false};
};
} // namespace

// A connect that hangs ends at its deadline, at the user's cancel, or when
// another thread closes the port.
TEST(SocketPortTest, HangingConnectEndsAtDeadlineCancelOrClose)
{
    ErrorTextCapture errors;
    FullListener full;
    if (!full.Full())
        GTEST_SKIP() << "the system accepted every connection";

    SocketPort timed(String(L"127.0.0.1"), full.Port());
    timed.SetConnectTimeout(300);
    EXPECT_EQ(timed.Open(nullptr), 265);
    EXPECT_FALSE(timed.IsOpen());
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E488"));

    SocketPort cancelled(String(L"127.0.0.1"), full.Port());
    WatchedReport report;
    auto open = std::async(std::launch::async, [&] { return cancelled.Open(&report); });
    report.m_waiting.get_future().wait();
    report.cancel = true;
    ASSERT_EQ(open.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(open.get(), 234);
    EXPECT_FALSE(cancelled.IsOpen());

    SocketPort closed(String(L"127.0.0.1"), full.Port());
    WatchedReport watch;
    open = std::async(std::launch::async, [&] { return closed.Open(&watch); });
    watch.m_waiting.get_future().wait();
    EXPECT_EQ(closed.Close(), 0);
    ASSERT_EQ(open.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(open.get(), 263);
    EXPECT_FALSE(closed.IsOpen());
}

TEST(SocketPortTest, AbortReadEventReleasesABlockedReader)
{
    ErrorTextCapture errors;
    Link link;
    link.Connect();
    auto reader = std::async(std::launch::async, [&] { return link.client.WaitForReadEvent(); });
    link.accepted->Send("!", 1, 1000, nullptr);
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(reader.get(), 0);
    link.client.ClearRcvr();

    reader = std::async(std::launch::async, [&] { return link.client.WaitForReadEvent(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    link.client.AbortReadEvent();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(reader.get(), 263);
    EXPECT_FALSE(link.client.IsOpen());
    EXPECT_EQ(link.client.WaitForReadEvent(), 263);
}

TEST(SocketPortTest, UdpListenerAndSender)
{
    ErrorTextCapture errors;
    UdpSocketPort listener(String(L""), 0);
    ASSERT_EQ(listener.Open(nullptr), 0);
    String host;
    unsigned short port = 0;
    listener.GetIP(host, port);
    ASSERT_NE(port, 0);

    UdpSocketPort sender(String(L"127.0.0.1"), port);
    ASSERT_EQ(sender.Open(nullptr), 0);
    ASSERT_EQ(sender.Send("\x01\x02login", 7, 1000, nullptr), 0);
    char buffer[64];
    ASSERT_EQ(listener.Receive(buffer, sizeof buffer, 5000, nullptr), 0);
    EXPECT_EQ(listener.GetReadCount(), 7u);
    EXPECT_EQ(std::string(buffer, 7), "\x01\x02login");
    EXPECT_EQ(W(listener.GetFromIP()), L"127.0.0.1");

    // An empty datagram is no closed peer: the listener stays open.
    ASSERT_EQ(sender.Send("", 0, 1000, nullptr), 0);
    EXPECT_EQ(listener.Receive(buffer, sizeof buffer, 5000, nullptr), 0);
    EXPECT_EQ(listener.GetReadCount(), 0u);
    EXPECT_TRUE(listener.IsOpen());

    // A datagram bigger than the buffer is never cut: it is refused, the
    // port stays open and the next datagram comes whole.
    ASSERT_EQ(sender.Send(std::string(100, 'd').data(), 100, 1000, nullptr), 0);
    ASSERT_EQ(sender.Send("next", 4, 1000, nullptr), 0);
    EXPECT_EQ(listener.Receive(buffer, 10, 5000, nullptr), 262);
    EXPECT_EQ(listener.GetReadCount(), 0u);
    EXPECT_TRUE(listener.IsOpen());
    ASSERT_EQ(listener.Receive(buffer, 10, 5000, nullptr), 0);
    EXPECT_EQ(std::string(buffer, listener.GetReadCount()), "next");

    // Gathering datagrams stops before one that no longer fits; it stays
    // queued for the next read.
    ASSERT_EQ(sender.Send("12345678", 8, 1000, nullptr), 0);
    ASSERT_EQ(sender.Send("abcdefgh", 8, 1000, nullptr), 0);
    ASSERT_EQ(listener.ReceiveUntilTimeout(buffer, 12, 5000, 500, nullptr), 0);
    EXPECT_EQ(std::string(buffer, listener.GetReadCount()), "12345678");
    ASSERT_EQ(listener.Receive(buffer, sizeof buffer, 5000, nullptr), 0);
    EXPECT_EQ(std::string(buffer, listener.GetReadCount()), "abcdefgh");
}

TEST(SocketPortTest, UdpSenderReceivesOnlyFromItsPeer)
{
    ErrorTextCapture errors;
    // A plain socket stands in for the server and learns the sender's port.
    int server = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t n = sizeof a;
    getsockname(server, reinterpret_cast<sockaddr*>(&a), &n);

    UdpSocketPort sender(String(L"127.0.0.1"), ntohs(a.sin_port));
    ASSERT_EQ(sender.Open(nullptr), 0);
    ASSERT_EQ(sender.Send("hello", 5, 1000, nullptr), 0);
    char buffer[16];
    sockaddr_in from{};
    socklen_t from_length = sizeof from;
    ASSERT_EQ(recvfrom(server, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length),
              5);

    // A stranger's datagram never arrives; the peer's does.
    int other = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_EQ(sendto(other, "forged", 6, 0, reinterpret_cast<sockaddr*>(&from), sizeof from), 6);
    ASSERT_EQ(sendto(server, "reply", 5, 0, reinterpret_cast<sockaddr*>(&from), sizeof from), 5);
    ASSERT_EQ(sender.Receive(buffer, sizeof buffer, 5000, nullptr), 0);
    EXPECT_EQ(std::string(buffer, sender.GetReadCount()), "reply");
    EXPECT_EQ(W(sender.GetFromIP()), L"127.0.0.1");
    EXPECT_EQ(sender.Receive(buffer, sizeof buffer, 100, nullptr), 4);
    close(other);
    close(server);

    UdpSocketPort lost(String(L"no-such-host.invalid"), 9);
    EXPECT_EQ(lost.Open(nullptr), 264);
    EXPECT_FALSE(lost.IsOpen());
}

TEST(SocketPortTest, PortLogHoldsTheReceivedBytes)
{
    ErrorTextCapture errors;
    ScratchFolder folder;
    Link link;
    ASSERT_EQ(link.client.TurnLoggingOn(folder.WideFile("port.log"), true), 0);
    link.Connect();
    ASSERT_EQ(link.accepted->Send("RTCM", 4, 1000, nullptr), 0);
    char buffer[8];
    ASSERT_EQ(link.client.ReceiveExact(buffer, 4, 5000, 1000, nullptr), 0);
    ASSERT_EQ(link.client.Send("GGA", 3, 1000, nullptr), 0);
    link.client.Close();
    const std::string log = ReadBytes(folder.File("port.log"));
    EXPECT_NE(log.find("RTCM"), std::string::npos);
    EXPECT_EQ(log.find("GGA"), std::string::npos);

    // A log that cannot be created does not make an open port look closed.
    Link unlogged;
    EXPECT_EQ(unlogged.client.TurnLoggingOn(folder.WideFile("missing/port.log"), false), 25);
    unlogged.Connect();
    EXPECT_TRUE(unlogged.client.IsOpen());
    EXPECT_TRUE(
        ErrorTextCapture::Contains(L"E25 " + std::wstring(folder.WideFile("missing/port.log").c_str())));
}
