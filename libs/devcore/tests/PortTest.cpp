#include "DevcoreTestSupport.h"
#include "ScriptedPort.h"

#include <basekit/DebugLog.h>
#include <cstring>
#include <devcore/drivers/PingBase.h>
#include <devcore/ports/DoNothingPort.h>
#include <devcore/ports/TrafficMasking.h>
#include <string>
#include <vector>

namespace
{
// A serial-like port whose rate can be set within a list of accepted rates;
// every rate change and ping is written to a shared event trace.
class BaudPort : public ScriptedPort
{
public:
    explicit BaudPort(std::string& trace) : m_trace(trace) {}

    ErrorID GetBaud(unsigned long& baud) override
    {
        if (!m_has_baud)
            return Port::GetBaud(baud);
        baud = m_baud;
        return 0;
    }
    ErrorID SetBaud(unsigned long baud) override
    {
        if (!m_can_set)
            return Port::SetBaud(baud);
        m_trace += "set" + std::to_string(baud) + " ";
        m_baud = baud;
        return 0;
    }

    unsigned long m_baud = 9600;
    bool m_has_baud = true;
    bool m_can_set = true;

private:
    std::string& m_trace;
};

// An instrument at a fixed rate: a ping answers when the port runs at that
// rate; the instrument can be asked to change it.
class FakeInstrument : public PingBase
{
public:
    FakeInstrument(BaudPort& port, std::string& trace) : m_port(port), m_trace(trace) {}

    ErrorID DoPing(StatusReport*) override
    {
        m_trace += "ping" + std::to_string(m_port.m_baud) + " ";
        ++m_pings;
        if (!m_answers.empty())
        {
            const ErrorID r = m_answers.front();
            m_answers.erase(m_answers.begin());
            return r;
        }
        return m_port.m_baud == m_baud ? 0 : ErrorString(4);
    }
    ErrorID SetBaud(unsigned long baud) override
    {
        m_trace += "instrument" + std::to_string(baud) + " ";
        if (m_set_result != 0)
            return ErrorString(m_set_result);
        m_baud = baud;
        return 0;
    }
    String Name() override { return String(L"Rover"); }

    unsigned long m_baud = 9600;
    ErrorID m_set_result = 0;
    int m_pings = 0;
    // Answers that come before the rate decides.
    std::vector<ErrorID> m_answers;

private:
    BaudPort& m_port;
    std::string& m_trace;
};

class CancellingReport : public StatusReport
{
public:
    bool UserCancelled() override { return m_cancel; }
    bool PulseUserCancelled() override { return m_cancel; }
    bool ShowProgress(int) override { return m_cancel; }
    bool m_cancel = false;
};

// Catches the comments that reach the debug log.
class CaptureLog : public DebugLog
{
public:
    bool IsDebugLoggingOn(unsigned) const override { return true; }
    ErrorID WriteDebugComment(const char* text, DebugFilter filter) override
    {
        m_lines.push_back(text);
        m_filters.push_back(filter);
        return 0;
    }
    std::vector<std::string> m_lines;
    std::vector<DebugFilter> m_filters;

    std::string m_written;

protected:
    void CloseFile() override {}
    ErrorID OpenFile() override { return 0; }
    void Write(const void* data, unsigned count) override
    {
        m_written.append(static_cast<const char*>(data), count);
    }
};

class DebugCapture
{
public:
    DebugCapture() { g_debug->AssignDebugLog(&m_log, true); }
    ~DebugCapture() { g_debug->AssignDebugLog(nullptr, true); }
    CaptureLog m_log;
};
} // namespace

TEST(PortBase, ConstructionGivesNamesSettingsAndDefaults)
{
    ScriptedPort port(L"A port name longer than thirty-one characters");
    EXPECT_EQ(port.GetName(), String(L"A port name longer than thirty-one characters"));
    EXPECT_EQ(port.GetLocalName(), port.GetName());
    EXPECT_TRUE(port.GetRemoteName().IsEmpty());
    EXPECT_STREQ(port.GetCurrentSettings().m_port_class, "A port name longer than thirty-");
    EXPECT_EQ(port.GetPortCategory(), port.GetCurrentSettings().m_category);
    EXPECT_EQ(port.PeekReceiveBuffer(), -1);
    EXPECT_TRUE(port.IsHardwareAvailable());
    EXPECT_FALSE(port.IsBluetooth());
    EXPECT_FALSE(port.CheckDSR());
    EXPECT_FALSE(port.CheckCTS());
    EXPECT_EQ(port.SetSettings(String(L"anything")), 0);

    g_errors->FlushErrors();
    unsigned long baud = 1234;
    IPort* accepted = nullptr;
    EXPECT_EQ(port.GetBaud(baud), 29);
    EXPECT_EQ(baud, 1234u);
    EXPECT_EQ(port.SetBaud(4800), 29);
    EXPECT_EQ(port.BreakXmit(10), 29);
    EXPECT_EQ(port.SetDTRState(true), 29);
    EXPECT_EQ(port.AcceptNewPort(accepted, 10), 29);
    EXPECT_EQ(port.SearchForDevices(nullptr, nullptr), 29);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 29);
    g_errors->FlushErrors();
}

TEST(PortLog, SizeModeFramesEachRecordAndPlainModeKeepsOnlyBytes)
{
    ScratchFolder folder;
    const std::string sized = folder.File("sized.log");
    {
        ScriptedPort port;
        ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("sized.log"), true), 0);
        port.AddBytes("abc");
        char buffer[8];
        ASSERT_EQ(port.Receive(buffer, sizeof buffer, 100, nullptr), 0);
        ASSERT_EQ(port.WriteLog(buffer, 0), 0); // an empty receive still leaves its record
        port.Send("PIN1234", 7, 100, nullptr);  // sent bytes never reach the log
    }
    EXPECT_EQ(ReadBytes(sized), std::string("PORT LOG:SIZES***\x03\x00"
                                            "abc\x03\x00\x00\x00\x00\x00",
                                            28));

    const std::string plain = folder.File("plain.log");
    {
        ScriptedPort port;
        ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("plain.log"), false), 0);
        port.AddBytes("ab");
        port.AddBytes("c");
        char buffer[8];
        port.Receive(buffer, sizeof buffer, 100, nullptr);
        port.Receive(buffer, sizeof buffer, 100, nullptr);
        ASSERT_EQ(port.WriteLog(buffer, 0), 0);
    }
    EXPECT_EQ(ReadBytes(plain), "abc");
}

TEST(PortLog, CredentialsInTrafficNeverReachTheLogs)
{
    const struct
    {
        const char* traffic;
        const char* secret;
        const char* kept;
    } cases[] = {
        {"AT+CPIN=1234\r\nOK\r\n", "1234", "AT+CPIN=****\r\nOK\r\n"},
        {"at+cpwd=\"SC\",\"0000\",\"4321\"\r\n", "4321", "at+cpwd=****\r\n"},
        {"GET /MP HTTP/1.1\r\nAuthorization: Basic dXNlcjpwdw==\r\n\r\n",
         "dXNlcjpwdw==", "Authorization: ****\r\n"},
        {"$GPUID,bob,hunter2*5A\r\n", "hunter2", "$GPUID,****,****"},
        {"AT+BTKEY=8642\r", "8642", "AT+BTKEY=****\r"},
        {"at+pswd=8642\r", "8642", "at+pswd=****\r"},
        {"SET BT AUTH * 8642\r", "8642", "SET BT AUTH * ****\r"},
    };
    for (const auto& c : cases)
    {
        const std::string masked = MaskTrafficSecrets(c.traffic);
        EXPECT_EQ(masked.find(c.secret), std::string::npos) << c.traffic;
        EXPECT_NE(masked.find(c.kept), std::string::npos) << masked;
    }
    const std::string binary("\xD3\x00\x13\x00\xFF"
                             "abc",
                             8);
    EXPECT_EQ(MaskTrafficSecrets(binary), binary);

    ScratchFolder folder;
    DebugCapture capture;
    {
        ScriptedPort port(L"COM3");
        ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("port.log"), false), 0);
        port.AddBytes("AT+CPIN=1234\r\nOK\r\n");
        char buffer[32];
        ASSERT_EQ(port.Receive(buffer, sizeof buffer, 100, nullptr), 0);
        port.WriteDebugLog("RX", buffer, port.GetReadCount(), false);
    }
    EXPECT_EQ(ReadBytes(folder.File("port.log")), "AT+CPIN=****\r\nOK\r\n");
    EXPECT_EQ(capture.m_log.m_written.find("1234"), std::string::npos);

    // A line reader takes one byte per receive: the secret is masked over
    // the stream, in both logs.
    capture.m_log.m_written.clear();
    {
        ScriptedPort port(L"COM3");
        ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("bytes.log"), false), 0);
        const std::string traffic = "AT+BTKEY=8642\r\nOK\r\n$GPUID,bob,hunter2*5A\r\n";
        port.AddBytes(traffic);
        char byte = 0;
        for (size_t i = 0; i < traffic.size(); ++i)
        {
            ASSERT_EQ(port.Receive(&byte, 1, 100, nullptr), 0);
            port.WriteDebugLog("RX", &byte, 1, false);
        }
    }
    EXPECT_EQ(ReadBytes(folder.File("bytes.log")), "AT+BTKEY=****\r\nOK\r\n$GPUID,****,*****5A\r\n");
    EXPECT_EQ(capture.m_log.m_written.find("8642"), std::string::npos);
    EXPECT_EQ(capture.m_log.m_written.find("hunter2"), std::string::npos);

    // A paused log takes nothing; resumed, it goes on.
    {
        ScriptedPort port(L"COM3");
        ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("paused.log"), false), 0);
        {
            QuietPort quiet(&port);
            EXPECT_TRUE(port.TrafficLogPaused());
            EXPECT_EQ(port.GetDebugFilter(), 0);
            port.AddBytes("secret");
            char buffer[16];
            port.Receive(buffer, sizeof buffer, 100, nullptr);
        }
        EXPECT_FALSE(port.TrafficLogPaused());
        EXPECT_EQ(port.GetDebugFilter(), INSTRUMENT_PORT);
        port.AddBytes("after");
        char buffer[16];
        port.Receive(buffer, sizeof buffer, 100, nullptr);
    }
    EXPECT_EQ(ReadBytes(folder.File("paused.log")), "after");
}

TEST(PortLog, EachOpenStartsTheLogAfreshInPlainMode)
{
    ScratchFolder folder;
    const std::string path = folder.File("port.log");
    ScriptedPort port;
    ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("port.log"), true), 0);
    port.AddBytes("old");
    char buffer[8];
    port.Receive(buffer, sizeof buffer, 100, nullptr);
    ASSERT_EQ(port.Open(nullptr), 0);
    port.AddBytes("new");
    port.Receive(buffer, sizeof buffer, 100, nullptr);
    port.CloseLog();
    EXPECT_EQ(ReadBytes(path), "new");
}

TEST(PortLog, FailuresAreReportedAndTheLogRecovers)
{
    ScratchFolder folder;
    ScriptedPort port;
    char byte = 'x';
    // Logging off: writes are ignored.
    EXPECT_EQ(port.WriteLog(&byte, 1), 0);
    EXPECT_EQ(port.OpenLog(true), 0);

    EXPECT_EQ(port.TurnLoggingOn(folder.WideFile("missing/folder/port.log"), false), 25);
    EXPECT_EQ(port.WriteLog(&byte, 1), 6);
    EXPECT_EQ(port.WriteLog(&byte, 1), 6);

    // A path written with backslashes reaches the file system with "/".
    const String backslashed = String((folder.Path().string() + "\\recovered.log").c_str());
    ASSERT_EQ(port.TurnLoggingOn(backslashed, false), 0);
    EXPECT_EQ(port.WriteLog(nullptr, 1), 20);
    EXPECT_EQ(port.WriteLog(&byte, 1), 0);
    port.CloseLog();
    EXPECT_EQ(port.WriteLog(&byte, 1), 6);
    EXPECT_EQ(ReadBytes(folder.File("recovered.log")), "x");
    g_errors->FlushErrors();
}

TEST(PortDebugOutput, CommentsArePrefixedLiteralAndFiltered)
{
    DebugCapture capture;
    ScriptedPort port(L"COM3");
    EXPECT_EQ(port.WriteDebugComment("opened %s%n"), 0);
    ASSERT_EQ(capture.m_log.m_lines.size(), 1u);
    EXPECT_NE(capture.m_log.m_lines[0].find("COM3 opened %s%n"), std::string::npos);
    EXPECT_EQ(capture.m_log.m_filters[0], INSTRUMENT_PORT);

    port.UseGlobalDebugLog(DCI_PORT);
    port.WriteDebugComment("again");
    ASSERT_EQ(capture.m_log.m_filters.size(), 2u);
    EXPECT_EQ(capture.m_log.m_filters[1], DCI_PORT);

    port.UseGlobalDebugLog(static_cast<DebugFilter>(0));
    port.WriteDebugComment("silenced");
    EXPECT_EQ(port.WriteDebugLog("RX", "abc", 3, false), 0);
    EXPECT_EQ(capture.m_log.m_lines.size(), 2u);
}

TEST(PortReceiveExact, GathersBurstsAndReportsShortReads)
{
    ScriptedPort port;
    port.AddBytes("ab");
    port.AddBytes("cde");
    port.AddBytes("fgh");
    port.AddBytes("tail");
    char buffer[9] = {};
    EXPECT_EQ(port.ReceiveExact(buffer, 8, 2000, 50, nullptr), 0);
    EXPECT_EQ(port.GetReadCount(), 8u);
    EXPECT_STREQ(buffer, "abcdefgh");
    EXPECT_EQ(port.StepsLeft(), 1u); // nothing read beyond the count

    DebugCapture capture;
    ScriptedPort half;
    half.AddBytes("wxyz");
    char small[8] = {};
    g_errors->FlushErrors();
    EXPECT_EQ(half.ReceiveExact(small, 8, 60, 10, nullptr), 26);
    EXPECT_EQ(half.GetReadCount(), 4u);
    EXPECT_EQ(std::string(small, 4), "wxyz");
    ASSERT_FALSE(capture.m_log.m_lines.empty());
    EXPECT_NE(capture.m_log.m_lines.back().find("Error (26): Port::ReceiveExact 4 of 8 in "),
              std::string::npos);
    EXPECT_NE(capture.m_log.m_lines.back().find("/60 ms"), std::string::npos);
    g_errors->FlushErrors();
}

TEST(PortReceiveExact, StopsAtAFailureOtherThanSilence)
{
    ScriptedPort port;
    port.AddBytes("ab");
    port.AddError(6);
    port.AddBytes("cd");
    char buffer[4];
    EXPECT_EQ(port.ReceiveExact(buffer, 4, 1000, 50, nullptr), 26);
    EXPECT_EQ(port.GetReadCount(), 2u);
    EXPECT_EQ(port.StepsLeft(), 1u);
    g_errors->FlushErrors();
}

TEST(PortEstablishLink, ClosedPortAndFirstAnswer)
{
    std::string trace;
    BaudPort port(trace);
    FakeInstrument instrument(port, trace);
    unsigned long bauds[] = {4800, 19200, 0};

    port.m_open = false;
    EXPECT_EQ(port.EstablishLink(bauds, instrument, nullptr), 6);
    EXPECT_EQ(instrument.m_pings, 0);

    port.m_open = true;
    EXPECT_EQ(port.EstablishLink(bauds, instrument, nullptr), 0);
    EXPECT_EQ(trace, "ping9600 ");
    g_errors->FlushErrors();
}

TEST(PortEstablishLink, SearchesTheListAndReturnsToTheStartingRate)
{
    std::string trace;
    BaudPort port(trace);
    FakeInstrument instrument(port, trace);
    instrument.m_baud = 19200;
    unsigned long bauds[] = {4800, 9600, 19200, 0};
    EXPECT_EQ(port.EstablishLink(bauds, instrument, nullptr), 0);
    EXPECT_EQ(
        trace,
        "ping9600 ping9600 set4800 ping4800 ping4800 set19200 ping19200 instrument9600 set9600 ping9600 ");
    EXPECT_EQ(port.m_baud, 9600u);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
}

TEST(PortEstablishLink, InstrumentThatKeepsItsRateLeavesThePortAtTheFoundRate)
{
    std::string trace;
    BaudPort port(trace);
    FakeInstrument instrument(port, trace);
    instrument.m_baud = 4800;
    instrument.m_set_result = 29;
    unsigned long bauds[] = {4800, 0};
    EXPECT_EQ(port.EstablishLink(bauds, instrument, nullptr), 0);
    EXPECT_EQ(port.m_baud, 4800u);
    g_errors->FlushErrors();
}

TEST(PortEstablishLink, EndsEarlyOnAnswersThatAreNotPlainSuccess)
{
    struct Case
    {
        std::vector<ErrorID> answers;
        ErrorID expected;
        int pings;
    };
    const Case cases[] = {
        {{523}, 523, 1},          // on the first tries 523 is an answer
        {{4, 45}, 45, 2},         // second try at the starting rate
        {{4, 4, 4, 432}, 432, 4}, // at 4800, second try
        {{4, 4, 523, 4}, 63, 4},  // 523 at a searched rate is no answer
    };
    for (const Case& c : cases)
    {
        std::string trace;
        BaudPort port(trace);
        FakeInstrument instrument(port, trace);
        instrument.m_baud = 1; // never answers by rate
        instrument.m_answers = c.answers;
        unsigned long bauds[] = {4800, 0};
        EXPECT_EQ(port.EstablishLink(bauds, instrument, nullptr), c.expected) << trace;
        EXPECT_EQ(instrument.m_pings, c.pings) << trace;
        g_errors->FlushErrors();
    }
}

TEST(PortEstablishLink, PortThatCannotSetRatesOnlyTriesItsOwn)
{
    std::string trace;
    BaudPort port(trace);
    port.m_can_set = false;
    port.m_has_baud = false;
    FakeInstrument instrument(port, trace);
    instrument.m_baud = 19200;
    unsigned long bauds[] = {4800, 19200, 38400, 0};
    EXPECT_EQ(port.EstablishLink(bauds, instrument, nullptr), 63);
    EXPECT_EQ(trace, "ping9600 ping9600 ");
    EXPECT_EQ(port.m_clears, 0);
    g_errors->FlushErrors();
}

TEST(PortEstablishLink, ClearFailureAndCancelRestoreTheStartingRate)
{
    {
        std::string trace;
        BaudPort port(trace);
        port.m_clear_result = 7;
        FakeInstrument instrument(port, trace);
        instrument.m_baud = 19200;
        unsigned long bauds[] = {19200, 0};
        EXPECT_EQ(port.EstablishLink(bauds, instrument, nullptr), 63);
        EXPECT_EQ(port.m_baud, 9600u);
    }
    {
        std::string trace;
        BaudPort port(trace);
        FakeInstrument instrument(port, trace);
        instrument.m_baud = 19200;
        CancellingReport report;
        report.m_cancel = true;
        unsigned long bauds[] = {19200, 0};
        EXPECT_EQ(port.EstablishLink(bauds, instrument, &report), 234);
        EXPECT_EQ(instrument.m_pings, 0);
    }
    {
        std::string trace;
        BaudPort port(trace);
        FakeInstrument instrument(port, trace);
        instrument.m_baud = 1;
        unsigned long* no_list = nullptr;
        EXPECT_EQ(port.EstablishLink(no_list, instrument, nullptr), 63);
        EXPECT_EQ(trace, "ping9600 ping9600 set9600 ");
    }
    g_errors->FlushErrors();
}

TEST(DoNothingPort, SucceedsWithoutMovingBytes)
{
    IPort* port = new DoNothingPort();
    EXPECT_EQ(port->GetName(), String(L"Null Port"));
    EXPECT_STREQ(port->GetCurrentSettings().m_port_class, "Null Port");
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(port->PeekReceiveBuffer(), 1);
    EXPECT_EQ(port->Open(nullptr), 0);

    unsigned char buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(port->Receive(buffer, 4, 10, nullptr), 0);
    EXPECT_EQ(port->ReceiveExact(buffer, 4, 10, 10, nullptr), 0);
    EXPECT_EQ(port->ReceiveUntilTimeout(buffer, 4, 10, 10, nullptr), 0);
    EXPECT_EQ(port->Send("abc", 3, 10, nullptr), 0);
    const unsigned char untouched[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(buffer, untouched, 4), 0);
    EXPECT_EQ(port->GetReadCount(), 0u);
    EXPECT_EQ(port->GetSendCount(), 0u);

    unsigned long timeout = 77;
    EXPECT_EQ(port->GetReceiveTimeout(timeout), 0);
    EXPECT_EQ(timeout, 77u);

    PortSettings settings;
    Initialize(settings);
    std::strcpy(settings.m_host, "example");
    EXPECT_EQ(port->SetSettings(settings), 0);
    EXPECT_STREQ(port->GetCurrentSettings().m_host, "example");

    std::string trace;
    BaudPort other(trace);
    FakeInstrument instrument(other, trace);
    EXPECT_EQ(port->EstablishLink(nullptr, instrument, nullptr), 0);
    EXPECT_EQ(instrument.m_pings, 0);
    port->Release();
}
