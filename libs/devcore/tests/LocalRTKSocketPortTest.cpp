#include "DevcoreTestSupport.h"
#include "PortConnectorTestSupport.h"

#include <arpa/inet.h>
#include <atomic>
#include <basekit/DebugLog.h>
#include <devcore/ports/LocalRTKSocketPort.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace
{

constexpr int kSerial = 12345678;

// One message of the server's format, built independently of the port.
std::string Message(char letter, const std::string& payload, int serial = kSerial, int group = 7003,
                    bool break_header = false)
{
    std::string m = "$G";
    m += letter;
    for (int shift = 24; shift >= 0; shift -= 8)
        m += static_cast<char>((serial >> shift) & 0xFF);
    for (int shift = 24; shift >= 0; shift -= 8)
        m += static_cast<char>((group >> shift) & 0xFF);
    const size_t length = payload.size() + (letter == 'L' ? 1 : 0);
    m += static_cast<char>(length >> 8);
    m += static_cast<char>(length & 0xFF);
    unsigned char check = 0;
    for (char c : m)
        check ^= static_cast<unsigned char>(c);
    m += static_cast<char>(break_header ? check ^ 0x5A : check);
    unsigned char payload_check = 0;
    for (char c : payload)
        payload_check ^= static_cast<unsigned char>(c);
    m += static_cast<char>(payload_check);
    return m + payload;
}

// A reply payload: code, an unused byte, value.
std::string Reply(unsigned code, unsigned value)
{
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0,
                       static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// A UDP socket on 127.0.0.1 with a port chosen by the system.
struct UdpEnd
{
    UdpEnd()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~UdpEnd() { ::close(fd); }
    UdpEnd(const UdpEnd&) = delete;
    UdpEnd& operator=(const UdpEnd&) = delete;
    void SendTo(const sockaddr_in& to, const std::string& bytes)
    {
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    int fd = -1;
    unsigned short port = 0;
};

// The fake local RTK server: answers log-ins and hellos as set, keeps every
// datagram it got and remembers the rover's address.
class FakeRTKServer
{
public:
    FakeRTKServer() : m_thread([this] { Run(); }) {}
    ~FakeRTKServer()
    {
        m_stop = true;
        m_thread.join();
    }
    FakeRTKServer(const FakeRTKServer&) = delete;
    FakeRTKServer& operator=(const FakeRTKServer&) = delete;

    unsigned short Port() const { return m_end.port; }
    std::vector<std::string> Received()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_received;
    }
    void SendToRover(const std::string& bytes) { m_end.SendTo(Rover(), bytes); }
    sockaddr_in Rover()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_rover;
    }
    bool WaitForCount(size_t count)
    {
        for (int i = 0; i < 250; ++i)
        {
            if (Received().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string m_login_reply = Message('L', Reply(400, 230));
    std::string m_hello_reply = Message('H', Reply(0, 200));

private:
    void Run()
    {
        while (!m_stop)
        {
            pollfd p{m_end.fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buffer[4096];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n =
                ::recvfrom(m_end.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n <= 0)
                continue;
            const std::string datagram(buffer, static_cast<size_t>(n));
            {
                std::lock_guard<std::mutex> hold(m_lock);
                m_received.push_back(datagram);
                m_rover = from;
            }
            if (datagram.compare(0, 3, "$GL") == 0)
                m_end.SendTo(from, m_login_reply);
            else if (datagram.compare(0, 3, "$GH") == 0)
                m_end.SendTo(from, m_hello_reply);
        }
    }

    UdpEnd m_end;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_received;
    sockaddr_in m_rover{};
    std::thread m_thread;
};

// The port with hellos 10 ms apart instead of a second.
class QuickLocalRTKPort : public LocalRTKSocketPort
{
public:
    QuickLocalRTKPort() : LocalRTKSocketPort(kSerial) { m_hello_interval = 10; }
};

std::string ReceiveText(LocalRTKSocketPort& port, ErrorID& result, unsigned int size = 256,
                        unsigned long timeout = 2000)
{
    std::vector<char> buffer(size);
    result = port.Receive(buffer.data(), size, timeout, nullptr);
    return std::string(buffer.data(), std::min<size_t>(port.GetReadCount(), size));
}

} // namespace

TEST(LocalRTKSocketPortTest, LogsInSaysHelloAndUnwrapsOnlyTheServersMessages)
{
    PortErrorCapture errors;
    FakeRTKServer server;
    QuickLocalRTKPort port;
    ASSERT_EQ(port.Open(L"127.0.0.1", server.Port(), 7, 3, nullptr), 0);
    ASSERT_TRUE(server.WaitForCount(6));
    const auto got = server.Received();
    // The log-in and the hellos carry the serial number, the group and the
    // fixed payloads, each with both checks right.
    EXPECT_EQ(got[0].substr(0, 11), Message('L', "").substr(0, 11));
    unsigned int length = 0;
    unsigned char expected[64];
    ASSERT_EQ(port.CreateMessage(expected, sizeof expected, "$GL", "\x01\x90\x01", 3, length), 0);
    EXPECT_EQ(got[0], std::string(reinterpret_cast<char*>(expected), length));
    ASSERT_EQ(port.CreateMessage(expected, sizeof expected, "$GH", "\x01\x90\x01\x00\x00", 5, length), 0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(got[i], std::string(reinterpret_cast<char*>(expected), length));
    EXPECT_EQ(got[1], Message('H', std::string("\x01\x90\x01\x00\x00", 5)));

    // Send wraps the caller's bytes in one data message.
    ASSERT_EQ(port.Send("request", 7, 1000, nullptr), 0);
    ASSERT_TRUE(server.WaitForCount(7));
    EXPECT_EQ(server.Received()[6], Message('M', "request"));

    ErrorID result = 0;
    // Two messages in one datagram, in order.
    server.SendToRover(Message('M', "first,") + Message('M', "second"));
    EXPECT_EQ(ReceiveText(port, result), "first,second");
    EXPECT_EQ(result, 0);

    // A datagram from another sender is dropped unread.
    UdpEnd intruder;
    intruder.SendTo(server.Rover(), Message('M', "forged"));
    EXPECT_EQ(ReceiveText(port, result, 256, 300), "");
    EXPECT_NE(result, 0);
    server.SendToRover(Message('M', "genuine"));
    EXPECT_EQ(ReceiveText(port, result), "genuine");

    const struct
    {
        const char* name;
        std::vector<std::string> datagrams;
        std::string delivered;
        ErrorID result;
    } cases[] = {
        {"garbage", {std::string("\x00\xFF garbage $G", 13)}, "", 40},
        {"truncated", {Message('M', "0123456789").substr(0, 20)}, "", 40},
        {"bad header then good",
         {Message('M', "bad", kSerial, 7003, true) + Message('M', "good")},
         "good",
         0},
        {"bad payload check", {Message('M', "abc").replace(15, 1, "x")}, "", 40},
        {"split over two datagrams",
         {Message('M', "whole one").substr(0, 18), Message('M', "whole one").substr(18)},
         "whole one",
         0},
        {"empty L reply",
         {std::string("$GL") + Message('M', "").substr(3, 8) + std::string("\x00\x00", 2)},
         "",
         40},
    };
    for (const auto& c : cases)
    {
        for (const auto& datagram : c.datagrams)
            server.SendToRover(datagram);
        EXPECT_EQ(ReceiveText(port, result, 256, 300), c.delivered) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }

    // The largest messages come whole, beyond a few kilobytes too.
    const std::string large(20000, 'r');
    server.SendToRover(Message('M', large));
    EXPECT_EQ(ReceiveText(port, result, 32768), large);
    EXPECT_EQ(result, 0);

    // A buffer smaller than the payload gets its first part.
    server.SendToRover(Message('M', "0123456789"));
    EXPECT_EQ(ReceiveText(port, result, 4), "0123");
    EXPECT_EQ(port.GetReadCount(), 4u);
    port.Close();
}

TEST(LocalRTKSocketPortTest, MovesToTheAssignedPortBeforeTheHellos)
{
    PortErrorCapture errors;
    FakeRTKServer assigned;
    FakeRTKServer server;
    server.m_login_reply = Message('L', Reply(200, assigned.Port()));
    QuickLocalRTKPort port;
    ASSERT_EQ(port.Open(L"127.0.0.1", server.Port(), 1, 2, nullptr), 0);
    EXPECT_EQ(port.GetAssignedPort(), assigned.Port());
    EXPECT_EQ(server.Received().size(), 1u);
    ASSERT_TRUE(assigned.WaitForCount(5));
    for (const auto& hello : assigned.Received())
        EXPECT_EQ(hello.substr(0, 3), "$GH");

    // Only the assigned port speaks for the server now.
    server.SendToRover(Message('M', "old port"));
    ErrorID result = 0;
    EXPECT_EQ(ReceiveText(port, result, 256, 300), "");
    assigned.SendToRover(Message('M', "new port"));
    EXPECT_EQ(ReceiveText(port, result), "new port");
}

TEST(LocalRTKSocketPortTest, RefusalsComeBackWithTheServersReason)
{
    PortErrorCapture errors;
    {
        FakeRTKServer server;
        server.m_hello_reply = Message('H', Reply(0, 571));
        QuickLocalRTKPort port;
        EXPECT_EQ(port.Open(L"127.0.0.1", server.Port(), 1, 2, nullptr), 272);
        EXPECT_TRUE(PortErrorCapture::Contains(L"E272 No Base corrections available"));
        EXPECT_EQ(server.Received().size(), 2u); // the log-in and one hello
    }
    {
        FakeRTKServer server;
        server.m_login_reply = Message('L', Reply(400, 999));
        QuickLocalRTKPort port;
        EXPECT_EQ(port.Open(L"127.0.0.1", server.Port(), 1, 2, nullptr), 2);
        EXPECT_TRUE(PortErrorCapture::Contains(L"E2 999"));
    }
    {
        // No server at all: the log-in reply never comes.
        UdpEnd nobody;
        QuickLocalRTKPort port;
        EXPECT_NE(port.Open(L"127.0.0.1", nobody.port, 1, 2, nullptr), 0);
    }
}

TEST(LocalRTKSocketPortTest, MessageBuilding)
{
    PortErrorCapture errors;
    LocalRTKSocketPort port(kSerial);
    unsigned char buffer[600];
    unsigned int length = 99;
    ASSERT_EQ(port.CreateMessage(buffer, sizeof buffer, "$GM", nullptr, 0, length), 0);
    EXPECT_EQ(length, 15u);
    EXPECT_EQ(buffer[14], 0);
    EXPECT_EQ(port.CreateMessage(buffer, 20, "$GM", "0123456789", 10, length), 235);
    EXPECT_EQ(length, 0u);
    const std::string big(497, 'x');
    EXPECT_EQ(port.Send(big.data(), static_cast<unsigned>(big.size()), 100, nullptr), 235);
}

TEST(LocalRTKSocketPortTest, UserAndPasswordNeverReachTheLogs)
{
    PortErrorCapture errors;
    ScratchFolder folder;
    const std::string debug = folder.File("debug.txt");
    ASSERT_EQ(g_debug->TurnDebugLoggingOn(String(debug.c_str()), true, true, false, false, false, 0xFFFFFFFFu,
                                          false),
              0);
    {
        FakeRTKServer server;
        QuickLocalRTKPort port;
        ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("port.log"), false), 0);
        ASSERT_EQ(port.Open(L"127.0.0.1", server.Port(), 1, 2, nullptr), 0);
        const std::string login = "$GPUID,someuser,secretpw*00\r\n";
        ASSERT_EQ(port.Send(login.data(), static_cast<unsigned>(login.size()), 1000, nullptr), 0);
        server.SendToRover(Message('M', login));
        ErrorID result = 0;
        EXPECT_EQ(ReceiveText(port, result), login);
    }
    g_debug->TurnDebugLoggingOff();
    const std::string logged = ReadBytes(debug) + ReadBytes(folder.File("port.log"));
    EXPECT_NE(logged.find("$GPUID"), std::string::npos);
    EXPECT_EQ(logged.find("someuser"), std::string::npos);
    EXPECT_EQ(logged.find("secretpw"), std::string::npos);
}
