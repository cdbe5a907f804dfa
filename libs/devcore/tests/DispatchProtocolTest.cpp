// The dispatch protocol: commands answered through the dispatch thread
// (answers, acknowledgements and refusals, time-outs, cancels), callback
// registrations, refused byte-level operations, the port wrapper and its
// effect on the thread's reading, connection changes while traffic flows,
// and a serial pseudo-terminal carrying interleaved NMEA 0183 and RTCM 3.

#include "DevcoreTestSupport.h"
#include "DispatchTestSupport.h"

#include <devcore/drivers/PingBase.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <fcntl.h>
#include <future>
#include <termios.h>
#include <unistd.h>

using namespace dispatch_test;

namespace
{
// A dispatch protocol with its own thread on a stream port.
class ProtocolRig
{
public:
    ProtocolRig()
    {
        port = new StreamPort();
        DirectConnection* direct = new DirectConnection();
        direct->Assign(port, true);
        protocol = std::make_unique<DispatchProtocol>();
        protocol->Assign(direct);
    }
    ~ProtocolRig() { protocol.reset(); }
    unsigned long Listen(const MessageDescription& description, int tag)
    {
        return protocol->RegisterCallbackMessage(description, collector.Context(tag), &Collector::Callback);
    }
    bool Drained()
    {
        if (!WaitUntil([&] { return port->Pending() == 0; }))
            return false;
        const int reads = port->reads;
        return WaitUntil([&] { return port->reads >= reads + 3; });
    }

    StreamPort* port = nullptr;
    std::unique_ptr<DispatchProtocol> protocol;
    Collector collector;
};

MessageDescription NMEAWithIDs(std::vector<std::string> ids)
{
    MessageDescription description = NMEA();
    std::vector<BinaryBuffer> valid;
    for (const std::string& id : ids)
        valid.push_back(Bytes(id));
    description.SetValidIDs(valid);
    return description;
}

class CancelReport : public StatusReport
{
public:
    bool UserCancelled() override { return cancel; }
    bool PulseUserCancelled() override { return cancel; }
    bool ShowProgress(int) override { return cancel; }
    std::atomic<bool> cancel{false};
};

class NoPing : public PingBase
{
public:
    ErrorID DoPing(StatusReport*) override { return 0; }
    ErrorID SetBaud(unsigned long) override { return 0; }
    String Name() override { return String(L"test"); }
};
} // namespace

TEST(DispatchProtocol, SendAndReceiveWaitsInSlicesForTheAnswer)
{
    ProtocolRig rig;
    const std::string command = "$PCMD,1*hh\r\n";
    const std::string answer = Sentence("PANS", "42");
    rig.port->ReplyTo(command, Sentence("GPZDA", "201530.00,04,07,2002,00,00")); // not the answer
    rig.port->ReplyTo(command, answer, 700);

    ParsedMessage out(0ul);
    EXPECT_EQ(0, rig.protocol->SendAndReceive(Bytes(command), NMEAWithIDs({"PANS"}), &out, 2000, nullptr));
    EXPECT_EQ(answer, Text(*out.MessagePtr()));
    EXPECT_EQ("PANS", Text(out.Id()));
    EXPECT_EQ(std::vector<std::string>{command}, rig.port->Sent());

    // Too short a wait: no answer in time.
    ParsedMessage late(0ul);
    EXPECT_EQ(4, rig.protocol->SendAndReceive(Bytes(command), NMEAWithIDs({"PANS"}), &late, 300, nullptr));
    // The late answer arrives after the registration ended: out stays as it was.
    ASSERT_TRUE(WaitUntil([&] { return rig.port->Pending() == 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0u, late.Size());
}

TEST(DispatchProtocol, AcknowledgementsAndRefusals)
{
    struct Case
    {
        std::vector<std::string> ack_ids;
        std::vector<std::string> nak_ids;
        std::string reply_id;
        ErrorID expected;
    };
    const Case cases[] = {
        {{"PACK"}, {"PNAK"}, "PACK", 0},
        {{"PACK"}, {"PNAK"}, "PNAK", 294},
        {{"PACK"}, {"PNAK"}, "PXYZ", 4}, // neither: not accepted, time-out
        {{}, {}, "PXYZ", 0},             // no identifiers: any frame of the framing
    };
    for (const Case& c : cases)
    {
        ProtocolRig rig;
        const std::string command = "CMD\r\n";
        rig.port->ReplyTo(command, Sentence(c.reply_id, "7"), 20);
        g_errors->FlushErrors();
        EXPECT_EQ(c.expected, rig.protocol->SendAndCheckAck(Bytes(command), NMEAWithIDs(c.ack_ids),
                                                            NMEAWithIDs(c.nak_ids), 400, nullptr))
            << c.reply_id;
    }
}

TEST(DispatchProtocol, SendAndReceiveWithAckTakesTheAcknowledgementFirst)
{
    ProtocolRig rig;
    const std::string command = "CMD\r\n";
    const std::string ack = Sentence("PACK", "0");
    const std::string answer = Sentence("PANS", "1,2");
    rig.port->ReplyTo(command, ack + answer, 30);
    ParsedMessage out(0ul);
    // The answer description accepts any sentence; the acknowledgement is
    // registered later and so gets the first.
    EXPECT_EQ(0,
              rig.protocol->SendAndReceiveWithAck(Bytes(command), NMEAWithIDs({"PACK"}),
                                                  NMEAWithIDs({"PNAK"}), NMEA(), &out, 1000, 2000, nullptr));
    EXPECT_EQ(answer, Text(*out.MessagePtr()));

    // A refusal ends the operation without waiting for the answer.
    rig.port->ReplyTo("NO\r\n", Sentence("PNAK", "0"), 10);
    ParsedMessage none(0ul);
    EXPECT_EQ(294, rig.protocol->SendAndReceiveWithAck(Bytes("NO\r\n"), NMEAWithIDs({"PACK"}),
                                                       NMEAWithIDs({"PNAK"}), NMEAWithIDs({"PANS"}), &none,
                                                       1000, 2000, nullptr));
}

TEST(DispatchProtocol, ACancelEndsTheWaitBetweenSlices)
{
    ProtocolRig rig;
    CancelReport report;
    auto cancel = std::async(std::launch::async,
                             [&]
                             {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                 report.cancel = true;
                             });
    ParsedMessage out(0ul);
    EXPECT_EQ(234, rig.protocol->SendAndReceive(Bytes("CMD"), NMEA(), &out, 600000, &report));
    cancel.get();
}

TEST(DispatchProtocol, ByteLevelOperationsAreRefused)
{
    for (bool legacy : {false, true})
    {
        std::unique_ptr<DispatchProtocol> protocol =
            legacy ? std::make_unique<DispatchProtocolLegacy>() : std::make_unique<DispatchProtocol>();
        IProtocol& p = *protocol;
        unsigned char buffer[16];
        unsigned int received = 0;
        const unsigned char* patterns[] = {nullptr};
        EXPECT_EQ(legacy ? L"DispatchProtocolLegacy" : L"DispatchProtocol",
                  std::wstring(p.GetName().c_str()));
        EXPECT_EQ(29, p.SendAndCheckAck("x", 1, 100, nullptr));
        EXPECT_EQ(29, p.SendAndWaitForAck("x", 1, 100, nullptr));
        EXPECT_EQ(29, p.SendAndReceive("x", 1, buffer, sizeof buffer, received, 100, nullptr));
        EXPECT_EQ(29, p.Receive(buffer, sizeof buffer, received, 100, nullptr));
        EXPECT_EQ(29, p.ReceiveMatching(buffer, 1, buffer, sizeof buffer, received, 100, nullptr));
        EXPECT_EQ(29, p.ReceiveMatchingArray(patterns, 1, buffer, sizeof buffer, received, 100, nullptr));
        EXPECT_EQ(29, p.ReceiveStartStop(buffer, sizeof buffer, '$', '\n', received, 100, nullptr));
        EXPECT_EQ(29, p.ReceiveSequence(buffer, sizeof buffer, buffer, 1, received, 100, nullptr));
        EXPECT_EQ(29, p.ReceiveRaw(buffer, sizeof buffer, received, 0, 100, nullptr));

        // Without a connection nothing is sent or waited for.
        ParsedMessage out(0ul);
        NoPing ping;
        unsigned long bauds[] = {9600, 0};
        EXPECT_EQ(21, p.SendAndReceive(Bytes("x"), NMEA(), &out, 100, nullptr));
        EXPECT_EQ(21, p.SendAndReceiveWithAck(Bytes("x"), NMEA(), NMEA(), NMEA(), &out, 100, 100, nullptr));
        EXPECT_EQ(21, p.EstablishLink(bauds, ping, nullptr));
        EXPECT_EQ(21, p.Assign(nullptr));
        EXPECT_EQ(nullptr, p.GetPort());
        EXPECT_EQ(nullptr, p.GetConnection());
    }
}

TEST(DispatchProtocol, CallbackRegistrationsBelongToTheProtocol)
{
    ProtocolRig rig;
    const unsigned long id = rig.Listen(NMEA(), 1);
    ASSERT_NE(0u, id);
    const std::string first = Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    rig.port->Feed(first);
    ASSERT_TRUE(rig.collector.WaitFor(1));

    // Identifiers not registered through this protocol are ignored.
    EXPECT_EQ(0, rig.protocol->UnRegisterMessage(id + 1000));
    rig.port->Feed(first);
    ASSERT_TRUE(rig.collector.WaitFor(2));

    EXPECT_EQ(0, rig.protocol->UnRegisterMessage(id));
    rig.port->Feed(first);
    ASSERT_TRUE(rig.Drained());
    EXPECT_EQ(2u, rig.collector.Count());
}

TEST(DispatchProtocol, ThePortIsHandedOutInAWrapper)
{
    ProtocolRig rig;
    IPort* wrapper = rig.protocol->GetPort();
    ASSERT_NE(nullptr, wrapper);
    EXPECT_NE(static_cast<IPort*>(rig.port), wrapper);
    EXPECT_EQ(wrapper, rig.protocol->GetPort());
    EXPECT_TRUE(wrapper->IsOpen());
    EXPECT_EQ(std::wstring(rig.port->GetName().c_str()), std::wstring(wrapper->GetName().c_str()));
    unsigned char buffer[8];
    EXPECT_EQ(29, wrapper->Receive(buffer, sizeof buffer, 10, nullptr));
    EXPECT_EQ(29, wrapper->ReceiveExact(buffer, sizeof buffer, 10, 10, nullptr));
    EXPECT_EQ(29, wrapper->ReceiveUntilTimeout(buffer, sizeof buffer, 10, 10, nullptr));
    EXPECT_EQ(29, wrapper->WaitForReadEvent());
    EXPECT_EQ(0u, wrapper->GetReadCount());
    EXPECT_EQ(0u, wrapper->GetSendCount());
    EXPECT_EQ(1, wrapper->PeekReceiveBuffer());
    unsigned long baud = 0;
    EXPECT_EQ(0, wrapper->GetBaud(baud));
    EXPECT_EQ(9600ul, baud);
    EXPECT_EQ(0, wrapper->Send("abc", 3, 100, nullptr));
    EXPECT_EQ(std::vector<std::string>{"abc"}, rig.port->Sent());

    // Another connection with another port: a new wrapper around it.
    StreamPort* other = new StreamPort();
    DirectConnection* direct = new DirectConnection();
    direct->Assign(other, true);
    EXPECT_EQ(0, rig.protocol->Assign(direct));
    rig.port = other;
    IPort* second = rig.protocol->GetPort();
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(static_cast<DispatchPortWrapper*>(second)->PortPointerIsSame(other));
    EXPECT_EQ(second, rig.protocol->GetPort());
    // The thread reads the new connection.
    rig.Listen(NMEA(), 1);
    rig.port->Feed(Sentence("GPZDA", "201530.00,04,07,2002,00,00"));
    EXPECT_TRUE(rig.collector.WaitFor(1));
}

TEST(DispatchProtocol, WrapperOperationsSwitchTheThreadsReading)
{
    ProtocolRig rig;
    rig.Listen(NMEA(), 1);
    IPort* wrapper = rig.protocol->GetPort();
    ASSERT_NE(nullptr, wrapper);
    const std::string sentence = Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    size_t expected = 0;

    // Closed and opened again: read again.
    EXPECT_EQ(0, wrapper->Close());
    EXPECT_FALSE(rig.port->IsOpen());
    EXPECT_EQ(0, wrapper->Open(nullptr));
    rig.port->Feed(sentence);
    ASSERT_TRUE(rig.collector.WaitFor(++expected));

    // ClearXmit leaves the thread off the connection ...
    EXPECT_EQ(0, wrapper->ClearXmit());
    rig.port->Feed(sentence);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(expected, rig.collector.Count());
    EXPECT_NE(0u, rig.port->Pending());
    // ... until a bracketed operation puts it back.
    EXPECT_EQ(0, wrapper->Flush());
    ASSERT_TRUE(rig.collector.WaitFor(++expected));

    // Settings stop the reading too; SetBaud brackets and resumes.
    EXPECT_EQ(0, wrapper->SetSettings(String(L"COM7,9600,None,8,1")));
    rig.port->Feed(sentence);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(expected, rig.collector.Count());
    EXPECT_EQ(0, wrapper->SetBaud(9600));
    ASSERT_TRUE(rig.collector.WaitFor(++expected));

    // ClearRcvr through the protocol or the wrapper drops what the thread
    // holds and what the port queued.
    rig.port->Feed(sentence.substr(0, 10));
    ASSERT_TRUE(rig.Drained());
    EXPECT_EQ(0, rig.protocol->ClearRcvr());
    EXPECT_GE(rig.port->clears.load(), 1);
    rig.port->Feed(sentence.substr(10));
    ASSERT_TRUE(rig.Drained());
    EXPECT_EQ(expected, rig.collector.Count());
    EXPECT_EQ(0, wrapper->ClearRcvr());
    rig.port->Feed(sentence);
    ASSERT_TRUE(rig.collector.WaitFor(++expected));
}

TEST(DispatchProtocol, TheConnectionCanGoWhileTrafficFlows)
{
    // The port belongs to the test, so that bytes can keep arriving while
    // the protocol deletes its connection.
    StreamPort port;
    DirectConnection* direct = new DirectConnection();
    direct->Assign(&port, false);
    DispatchProtocol protocol;
    Collector collector;
    EXPECT_EQ(0, protocol.Assign(direct));
    protocol.RegisterCallbackMessage(NMEA(), collector.Context(1), &Collector::Callback);
    protocol.RegisterCallbackMessage(RTCM3(), collector.Context(2), &Collector::Callback);
    const std::vector<std::string> rtcm = RealRTCM3Frames();
    std::string traffic;
    for (size_t i = 0; i < 6 && i < rtcm.size(); ++i)
        traffic += rtcm[i] + Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    std::atomic<bool> stop{false};
    auto feeder = std::async(std::launch::async,
                             [&]
                             {
                                 for (int i = 0; i < 2000 && !stop; ++i)
                                 {
                                     if (port.Pending() < 4096)
                                         port.Feed(traffic);
                                     std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                 }
                             });
    ASSERT_TRUE(collector.WaitFor(4));
    EXPECT_EQ(0, protocol.DeleteConnection());
    EXPECT_EQ(nullptr, protocol.GetPort());
    const size_t after_delete = collector.Count();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(after_delete, collector.Count());

    // A new connection to the same port: read again.
    DirectConnection* again = new DirectConnection();
    again->Assign(&port, false);
    EXPECT_EQ(0, protocol.Assign(again));
    EXPECT_TRUE(collector.WaitFor(after_delete + 2));
    stop = true;
    feeder.get();
    // The protocol goes before the port it reads.
    EXPECT_EQ(0, protocol.DeleteConnection());
}

namespace
{
// A pseudo-terminal pair: the test plays the receiver at the master side.
class Pty
{
public:
    Pty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slave = ptsname(m_master);
        termios tio{};
        if (m_master >= 0 && tcgetattr(m_master, &tio) == 0)
        {
            cfmakeraw(&tio);
            tcsetattr(m_master, TCSANOW, &tio);
        }
    }
    ~Pty() { Hangup(); }
    void Hangup()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }
    bool Ok() const { return m_master >= 0 && !m_slave.empty(); }
    String Settings() const { return String((m_slave + ",115200,None,8,1").c_str()); }
    void Write(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }
    std::string ReadSome()
    {
        std::string out;
        char buffer[256];
        for (int i = 0; i < 200 && out.empty(); ++i)
        {
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0)
                out.append(buffer, static_cast<size_t>(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return out;
    }
    void NonBlocking() { fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK); }

private:
    int m_master = -1;
    std::string m_slave;
};
} // namespace

TEST(DispatchProtocol, SerialLineWithInterleavedTrafficAndAHangUp)
{
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    pty.NonBlocking();
    Com232Port* serial = new Com232Port();
    DirectConnection* direct = new DirectConnection();
    direct->Assign(serial, true);
    DispatchProtocol protocol;
    Collector collector;
    EXPECT_EQ(0, protocol.Assign(direct));
    IPort* port = protocol.GetPort();
    ASSERT_NE(nullptr, port);
    ASSERT_EQ(0, port->SetSettings(pty.Settings()));
    ASSERT_EQ(0, port->Open(nullptr));
    ASSERT_NE(0u, protocol.RegisterCallbackMessage(NMEA(), collector.Context(1), &Collector::Callback));
    ASSERT_NE(0u, protocol.RegisterCallbackMessage(RTCM3(), collector.Context(2), &Collector::Callback));

    const std::vector<std::string> rtcm = RealRTCM3Frames();
    const std::vector<std::string> nmea = RealNMEASentences();
    ASSERT_GE(rtcm.size(), 5u);
    ASSERT_GE(nmea.size(), 5u);
    std::vector<std::string> expected;
    for (size_t i = 0; i < 5; ++i)
    {
        pty.Write(nmea[i]);
        pty.Write(std::string("\x01\x02noise", 7));
        pty.Write(rtcm[i]);
        expected.push_back(nmea[i]);
        expected.push_back(rtcm[i]);
    }
    ASSERT_TRUE(collector.WaitFor(expected.size()));
    EXPECT_EQ(expected, collector.Bytes());

    // A command answered over the line while the thread reads it.
    const std::string answer = Sentence("PANS", "ok");
    auto receiver = std::async(std::launch::async,
                               [&]
                               {
                                   const std::string command = pty.ReadSome();
                                   pty.Write(nmea[5 % nmea.size()] + answer);
                                   return command;
                               });
    ParsedMessage out(0ul);
    EXPECT_EQ(0, protocol.SendAndReceive(Bytes("$PCMD*00\r\n"), NMEAWithIDs({"PANS"}), &out, 3000, nullptr));
    EXPECT_EQ("$PCMD*00\r\n", receiver.get());
    EXPECT_EQ(answer, Text(*out.MessagePtr()));

    // The far end goes away: reads fail, nothing crashes, and the protocol
    // still ends cleanly.
    pty.Hangup();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(0, protocol.SendAndReceive(Bytes("$PCMD*00\r\n"), NMEAWithIDs({"PANS"}), &out, 200, nullptr));
}
