#include "DevcoreTestSupport.h"
#include "ScriptedPort.h"

#include <cstring>
#include <devcore/drivers/IDriver.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/DoNothingPort.h>
#include <devcore/ports/PassThruConnection.h>
#include <devcore/ports/PassThruPort.h>
#include <random>
#include <string>

namespace
{
// A port that tells when it is released.
class CountedPort : public ScriptedPort
{
public:
    explicit CountedPort(int& released) : m_released(released) {}
    ~CountedPort() override { ++m_released; }

private:
    int& m_released;
};

// The pass-through side of a driver, with the rest answering 29.
class PassThruDriver : public IDriver
{
public:
    void Release() override {}
    ErrorID Assign(IConnection*&) override { return 29; }
    ErrorID EstablishLink(StatusReport*) override { return 29; }
    ErrorID Ping(StatusReport*) override { return 29; }
    String GetName() override { return String(L"Host"); }
    String GetType() override { return String(L"GPS"); }
    ErrorID Initialize(StatusReport*) override { return 29; }
    bool AcceptsCommand(CommandType) override { return false; }
    ErrorID ProcessCommandArguments(CommandType, const CommandArgument*) override { return 29; }
    ErrorID DoProcessCommand(CommandType, const CommandArgument*) override { return 29; }
    ErrorID Send(const void*, unsigned int, unsigned long, StatusReport*) override { return 29; }
    ErrorID Receive(void*, unsigned int, unsigned int&, unsigned long, StatusReport*) override { return 29; }

    ErrorID GetPassThruData(void* buffer, unsigned int wanted, unsigned int& received, unsigned long,
                            StatusReport*) override
    {
        const unsigned int n = static_cast<unsigned int>(std::min<size_t>(wanted, m_incoming.size()));
        std::memcpy(buffer, m_incoming.data(), n);
        m_incoming.erase(0, n);
        received = n + m_overclaim;
        return 0;
    }
    ErrorID SendPassThruData(const void* data, unsigned int length, unsigned long, StatusReport*) override
    {
        m_outgoing.append(static_cast<const char*>(data), length);
        return 0;
    }
    ErrorID InitPassThru(StatusReport*) override
    {
        ++m_inits;
        return m_init_result;
    }
    ErrorID StopPassThru(StatusReport*) override
    {
        ++m_stops;
        return 0;
    }
    ErrorID ClearPassThru() override
    {
        m_incoming.clear();
        return 0;
    }

    std::string m_incoming;
    std::string m_outgoing;
    ErrorID m_init_result = 0;
    unsigned int m_overclaim = 0;
    int m_inits = 0;
    int m_stops = 0;
};

struct Framed
{
    ErrorID result;
    unsigned int received;
    std::string bytes;
};

Framed StartStop(const std::string& input, unsigned int size, unsigned char start, unsigned char stop,
                 unsigned long timeout = 60, bool bytewise = true)
{
    auto* port = new ScriptedPort();
    if (bytewise)
        port->AddEachByte(input);
    else
        port->AddBytes(input);
    DirectConnection connection;
    connection.Assign(port, true);
    std::string buffer(size + 1, '\x7F');
    unsigned int received = 12345;
    const ErrorID result = connection.ReceiveStartStop(reinterpret_cast<unsigned char*>(buffer.data()), size,
                                                       start, stop, received, timeout, nullptr);
    g_errors->FlushErrors();
    EXPECT_EQ(buffer[size], '\x7F') << "written past the buffer";
    return {result, received, buffer.substr(0, std::min(received + 1, size))};
}

Framed Sequence(const std::string& input, unsigned int size, const std::string& sequence,
                bool with_buffer = true, unsigned long timeout = 300)
{
    auto* port = new ScriptedPort();
    port->AddEachByte(input);
    DirectConnection connection;
    connection.Assign(port, true);
    std::string buffer(size + 1, '\x7F');
    unsigned int received = 12345;
    const ErrorID result =
        connection.ReceiveSequence(with_buffer ? reinterpret_cast<unsigned char*>(buffer.data()) : nullptr,
                                   size, reinterpret_cast<const unsigned char*>(sequence.data()),
                                   static_cast<unsigned int>(sequence.size()), received, timeout, nullptr);
    g_errors->FlushErrors();
    EXPECT_EQ(buffer[size], '\x7F') << "written past the buffer";
    return {result, received, buffer.substr(0, std::min(received + 1, size))};
}
} // namespace

TEST(ConnectionFraming, StartStopCases)
{
    struct Case
    {
        const char* name;
        std::string input;
        unsigned int size;
        unsigned char start;
        ErrorID result;
        unsigned int received;
        std::string bytes; // what the buffer holds, with the terminator when there is room
    };
    const Case cases[] = {
        {"garbage before the start", std::string("xy\x01$AB\r\n", 8), 16, '$', 0, 5,
         std::string("$AB\r\n\0", 6)},
        {"no start byte", std::string("AB\r\n", 4), 16, 0, 0, 4, std::string("AB\r\n\0", 5)},
        {"buffer too small", std::string("xy$AB\r\n", 7), 3, '$', 235, 3, "$AB"},
        {"stop fills the buffer", std::string("$AB\n", 4), 4, '$', 235, 4, "$AB\n"},
        {"silence", "", 16, '$', 41, 0, std::string("\0", 1)},
        {"bytes but no start", "garbage", 16, '$', 57, 0, std::string("e", 1)},
        {"start then silence", "$AB", 16, '$', 56, 3, std::string("$AB\x7F", 4)},
        {"silence without start byte", "", 16, 0, 41, 0, std::string("\0", 1)},
        {"truncated without start byte", "AB", 16, 0, 56, 2, std::string("AB\x7F", 3)},
        {"second message stays", std::string("$A\n$B\n", 6), 16, '$', 0, 3, std::string("$A\n\0", 4)},
    };
    for (const Case& c : cases)
    {
        const Framed f = StartStop(c.input, c.size, c.start, '\n');
        EXPECT_EQ(f.result, c.result) << c.name;
        EXPECT_EQ(f.received, c.received) << c.name;
        EXPECT_EQ(f.bytes, c.bytes) << c.name;
    }
}

TEST(ConnectionFraming, StartStopPassesPortFailuresWhileHunting)
{
    for (ErrorID e : {234, 6, 263})
    {
        auto* port = new ScriptedPort();
        port->AddBytes("x");
        port->AddError(e);
        port->AddBytes("$A\n");
        DirectConnection connection;
        connection.Assign(port, true);
        unsigned char buffer[8];
        unsigned int received = 0;
        EXPECT_EQ(connection.ReceiveStartStop(buffer, sizeof buffer, '$', '\n', received, 500, nullptr), e);
    }
    // Other failures are passed over.
    auto* port = new ScriptedPort();
    port->AddError(8);
    port->AddBytes("$A");
    port->AddError(8);
    port->AddBytes("\n");
    DirectConnection connection;
    connection.Assign(port, true);
    unsigned char buffer[8];
    unsigned int received = 0;
    EXPECT_EQ(connection.ReceiveStartStop(buffer, sizeof buffer, '$', '\n', received, 500, nullptr), 0);
    EXPECT_EQ(received, 3u);
    // A port that closes while a message is collected ends it with 6.
    port->AddBytes("$A");
    port->AddError(8);
    port->m_open = false;
    EXPECT_EQ(connection.ReceiveStartStop(buffer, sizeof buffer, '$', '\n', received, 500, nullptr), 6);
    g_errors->FlushErrors();
}

TEST(ConnectionFraming, SequenceCases)
{
    const std::string crlf = "\r\n";
    struct Case
    {
        const char* name;
        std::string input;
        unsigned int size;
        ErrorID result;
        unsigned int received;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain", "abc\r\n", 16, 0, 5, std::string("abc\r\n\0", 6)},
        {"restart on a repeated first byte", "\r\r\n", 16, 0, 3, std::string("\r\r\n\0", 4)},
        {"exactly full", "ab\r\n", 4, 0, 4, "ab\r\n"},
        {"oversized", "abcdefgh\r\n", 4, 7, 4, "abcd"},
        {"truncated", "abc\r", 16, 57, 4, std::string("abc\r\x7F", 5)},
        {"silence", "", 16, 41, 0, std::string("\0", 1)},
    };
    for (const Case& c : cases)
    {
        const Framed f = Sequence(c.input, c.size, crlf);
        EXPECT_EQ(f.result, c.result) << c.name;
        EXPECT_EQ(f.received, c.received) << c.name;
        EXPECT_EQ(f.bytes, c.bytes) << c.name;
    }
    // Without a buffer the bytes are consumed and nothing is counted.
    auto* port = new ScriptedPort();
    port->AddEachByte("abc\r\nrest");
    DirectConnection connection;
    connection.Assign(port, true);
    unsigned int received = 99;
    const unsigned char seq[] = {'\r', '\n'};
    EXPECT_EQ(connection.ReceiveSequence(nullptr, 0, seq, 2, received, 300, nullptr), 0);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(port->StepsLeft(), 4u);
    // An empty sequence succeeds at once.
    EXPECT_EQ(connection.ReceiveSequence(nullptr, 0, seq, 0, received, 300, nullptr), 0);
    EXPECT_EQ(port->StepsLeft(), 4u);
    // An occurrence overlapping a false start is found.
    const Framed overlap = Sequence("xaaab!", 16, "aab");
    EXPECT_EQ(overlap.result, 0);
    EXPECT_EQ(overlap.bytes, std::string("xaaab\0", 6));
    EXPECT_EQ(Sequence("abababac", 16, "ababac").result, 0);
}

TEST(ConnectionFraming, RandomInputNeverOverrunsTheBuffer)
{
    std::mt19937 random(20261217);
    const std::string crlf = "\r\n";
    for (int run = 0; run < 150; ++run)
    {
        std::string input(random() % 40, '\0');
        for (char& c : input)
        {
            const unsigned pick = random() % 8;
            c = pick == 0 ? '$' : pick == 1 ? '\n' : pick == 2 ? '\r' : static_cast<char>(random() & 0xFF);
        }
        const unsigned int size = 1 + random() % 24;
        const Framed a = StartStop(input, size, '$', '\n', 5, random() % 2 == 0);
        EXPECT_LE(a.received, size);
        EXPECT_TRUE(a.result == 0 || a.result == 41 || a.result == 56 || a.result == 57 || a.result == 235)
            << a.result;
        if (a.result == 0)
        {
            ASSERT_GE(a.received, 2u);
            EXPECT_EQ(a.bytes[0], '$');
            EXPECT_EQ(a.bytes[a.received - 1], '\n');
        }
        const Framed b = Sequence(input, size, crlf, true, 5);
        EXPECT_LE(b.received, size);
        EXPECT_TRUE(b.result == 0 || b.result == 41 || b.result == 57 || b.result == 7) << b.result;
        if (b.result == 0)
        {
            ASSERT_GE(b.received, 2u);
            EXPECT_EQ(b.bytes.substr(b.received - 2, 2), crlf);
            EXPECT_EQ(b.bytes.find(crlf), b.received - 2); // the first occurrence ends the read
        }
    }
}

TEST(Connection, OwnershipOfThePort)
{
    int released = 0;
    {
        DirectConnection connection;
        EXPECT_EQ(connection.GetName(), String(L"Direct"));
        auto* first = new CountedPort(released);
        EXPECT_EQ(connection.Assign(first, true), 0);
        EXPECT_EQ(connection.Assign(first, true), 0);
        EXPECT_EQ(released, 0);
        EXPECT_EQ(connection.GetLocalName(), String(L"COM1"));

        CountedPort kept(released);
        EXPECT_EQ(connection.Assign(&kept, false), 0);
        EXPECT_EQ(released, 1); // the owned one went
        EXPECT_EQ(connection.GetPort(), &kept);
        auto* last = new CountedPort(released);
        EXPECT_EQ(connection.Assign(last, true), 0);
        EXPECT_EQ(released, 1); // the borrowed one stays
    }
    EXPECT_EQ(released, 3); // the last owned port with the connection, then the borrowed one
}

TEST(Connection, ForwardsAndAnswersWithoutAPort)
{
    DirectConnection connection;
    int type = 0, subtype = 0;
    connection.GetConnectionType(&type, &subtype);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(subtype, 19);
    connection.SetConnectionType(14, 3);
    connection.GetConnectionType(&type, &subtype);
    EXPECT_EQ(type, 14);
    EXPECT_EQ(subtype, 3);

    unsigned char buffer[4];
    unsigned int received = 0;
    unsigned long timeout = 0;
    IConnection* accepted = nullptr;
    EXPECT_EQ(connection.Open(nullptr), 20);
    EXPECT_EQ(connection.Close(), 0);
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(connection.Receive(buffer, 4, 10, nullptr), 20);
    EXPECT_EQ(connection.Send("a", 1, 10, nullptr), 20);
    EXPECT_EQ(connection.ReceiveStartStop(buffer, 4, '$', '\n', received, 10, nullptr), 20);
    EXPECT_EQ(connection.ReceiveSequence(buffer, 4, buffer, 1, received, 10, nullptr), 20);
    EXPECT_EQ(connection.GetReceiveTimeout(timeout), 20);
    EXPECT_EQ(connection.GetSendCount(), 20u);
    EXPECT_TRUE(connection.GetLocalName().IsEmpty());
    EXPECT_EQ(connection.AcceptNewConnection(accepted, 10), 29);
    EXPECT_EQ(connection.Assign(static_cast<IDriver*>(nullptr)), 29);
    EXPECT_EQ(connection.SetSettings(String(L"x")), 0);

    auto* port = new ScriptedPort();
    connection.Assign(port, true);
    EXPECT_EQ(connection.Send("hello", 5, 10, nullptr), 0);
    EXPECT_EQ(port->m_sent, "hello");
    EXPECT_EQ(connection.GetSendCount(), 5u);
    port->AddBytes("xyz");
    EXPECT_EQ(connection.ReceiveExact(buffer, 3, 100, 10, nullptr), 0);
    EXPECT_EQ(connection.GetReadCount(), 3u);
    EXPECT_EQ(connection.BreakXmit(5), 29);
    g_errors->FlushErrors();
}

TEST(PassThru, TunnelsThroughTheDriver)
{
    PassThruDriver driver;
    PassThruConnection connection(&driver);
    EXPECT_EQ(connection.GetName(), String(L"Pass Thru"));
    IPort* port = connection.GetPort();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetName(), String(L"Pass Thru Port"));
    EXPECT_FALSE(connection.IsOpen());

    ASSERT_EQ(connection.Open(nullptr), 0);
    EXPECT_EQ(connection.Open(nullptr), 0);
    EXPECT_EQ(driver.m_inits, 1);
    EXPECT_EQ(connection.Send("radio", 5, 100, nullptr), 0);
    EXPECT_EQ(driver.m_outgoing, "radio");
    EXPECT_EQ(port->GetSendCount(), 5u);

    driver.m_incoming = "$OK\r\n";
    unsigned char buffer[16];
    unsigned int received = 0;
    EXPECT_EQ(connection.ReceiveStartStop(buffer, sizeof buffer, '$', '\n', received, 200, nullptr), 0);
    EXPECT_EQ(received, 5u);

    // A driver that claims more than it was asked for is held to the buffer.
    driver.m_incoming = "abcd";
    driver.m_overclaim = 100;
    EXPECT_EQ(connection.Receive(buffer, 4, 100, nullptr), 0);
    EXPECT_EQ(connection.GetReadCount(), 4u);
    driver.m_overclaim = 0;

    driver.m_incoming = "junk";
    EXPECT_EQ(connection.ClearRcvr(), 0);
    EXPECT_TRUE(driver.m_incoming.empty());
    EXPECT_EQ(port->WaitForReadEvent(), 29);
    unsigned long timeout = 55;
    EXPECT_EQ(port->GetReceiveTimeout(timeout), 0);
    EXPECT_EQ(timeout, 55u);

    EXPECT_EQ(connection.Close(), 0);
    EXPECT_EQ(driver.m_stops, 1);
    EXPECT_EQ(connection.Close(), 0);
    EXPECT_EQ(driver.m_stops, 1);

    // A new driver replaces the port; the open one is stopped on its way.
    PassThruDriver other;
    ASSERT_EQ(connection.Open(nullptr), 0);
    EXPECT_EQ(connection.Assign(&other), 0);
    EXPECT_EQ(driver.m_stops, 2);
    EXPECT_NE(connection.GetPort(), nullptr);
    EXPECT_EQ(connection.Assign(static_cast<IDriver*>(nullptr)), 20);
    g_errors->FlushErrors();
}

TEST(PassThru, RefusedStartLeavesThePortClosed)
{
    PassThruDriver driver;
    driver.m_init_result = 42;
    PassThruPort port;
    unsigned char buffer[4];
    EXPECT_EQ(port.Open(nullptr), 20); // no driver yet
    EXPECT_EQ(port.Assign(nullptr), 20);
    EXPECT_EQ(port.Send("a", 1, 10, nullptr), 20);
    ASSERT_EQ(port.Assign(&driver), 0);
    EXPECT_EQ(port.Open(nullptr), 42);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Receive(buffer, 4, 10, nullptr), 6);
    EXPECT_EQ(port.Receive(buffer, 4, 10, nullptr), 6);
    EXPECT_EQ(port.ClearRcvr(), 6);
    EXPECT_EQ(port.Close(), 0);
    EXPECT_EQ(driver.m_stops, 0);
    g_errors->FlushErrors();
}

TEST(DoNothingPort, ThroughAConnection)
{
    DirectConnection connection;
    connection.Assign(new DoNothingPort(), true);
    EXPECT_TRUE(connection.IsOpen());
    unsigned char buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(connection.Receive(buffer, 4, 10, nullptr), 0);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(connection.GetReadCount(), 0u);
    unsigned int received = 0;
    EXPECT_EQ(connection.ReceiveStartStop(buffer, 4, '$', '\n', received, 20, nullptr), 41);
    g_errors->FlushErrors();
}
