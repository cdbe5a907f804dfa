#include "ProtocolFakePort.h"

#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <cstring>
#include <devcore/protocols/AshtechProtocol.h>
#include <devcore/protocols/ModemProtocol.h>
#include <devcore/protocols/NMEAProtocol.h>
#include <devcore/protocols/SimpleProtocol.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace
{
const std::string GGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string RMC = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

// Shows the text argument of the errors that carry one, so that tests can
// read what was recorded.
class RecordedTexts
{
public:
    RecordedTexts()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&Text);
        g_errors->FlushErrors();
    }
    ~RecordedTexts()
    {
        g_errors->AssignGetStringFunction(m_previous);
        g_errors->FlushErrors();
    }
    static std::wstring All()
    {
        StringList list;
        g_errors->PeekErrors(list);
        std::wstring all;
        for (const auto& text : list)
            all += std::wstring(text.c_str()) + L"|";
        return all;
    }

private:
    static bool Text(ErrorID code, String& text)
    {
        text = String::Format(code == 272 || code == 21 ? L"E%d %%s" : L"E%d", code);
        return true;
    }
    GetErrorStringFunction m_previous;
};

std::string Received(const unsigned char* buffer, unsigned int received)
{
    return Text(buffer, received);
}

// Sends a stream of garbage, truncated and corrupted frames with good ones
// among them through receive until the input is used up. Every message
// accepted must satisfy accept; the run ends by itself.
template <class Receive, class Accept>
void RandomRun(ProtocolFakePort* port, const std::vector<std::string>& good, unsigned int seed,
               Receive receive, Accept accept)
{
    std::mt19937 random(seed);
    std::string stream;
    for (int i = 0; i < 60; ++i)
    {
        std::string piece = good[random() % good.size()];
        switch (random() % 5)
        {
        case 0: // garbage bytes
            piece.clear();
            for (unsigned int n = random() % 40; n > 0; --n)
                piece += static_cast<char>(random() & 0xFF);
            break;
        case 1: // truncated
            piece.resize(random() % piece.size());
            break;
        case 2: // one byte changed
            piece[random() % piece.size()] ^= static_cast<char>(1 + random() % 255);
            break;
        default:
            break;
        }
        stream += piece;
    }
    port->Feed(stream);
    int accepted = 0;
    for (int i = 0; i < 2000 && port->Pending() > 0; ++i)
    {
        unsigned char buffer[100];
        std::memset(buffer, 0xEE, sizeof buffer);
        unsigned int received = 0;
        const ErrorID result = receive(buffer, 99u, received);
        ASSERT_LE(received, 99u);
        if (result == 0)
        {
            ++accepted;
            EXPECT_TRUE(accept(Received(buffer, received))) << Received(buffer, received);
        }
    }
    EXPECT_EQ(0u, port->Pending());
    EXPECT_GT(accepted, 0);
    g_errors->FlushErrors();
}
} // namespace

TEST(SimpleProtocol, SendsOneLineOfAtMost509BytesAndCRLF)
{
    SimpleProtocol protocol;
    EXPECT_EQ(String(L"SimpleProtocol"), protocol.GetName());
    ProtocolFakePort* port = AttachFakePort(protocol);
    port->Feed("stale");
    const std::string long_text(600, 'x');
    ASSERT_EQ(0, protocol.Send(long_text.c_str(), 0, 100, nullptr));
    ASSERT_EQ(1u, port->sent.size());
    EXPECT_EQ(std::string(509, 'x') + "\r\n", port->sent[0]);
    EXPECT_EQ(0u, port->Pending()); // the receive side was emptied first
    ASSERT_EQ(0, protocol.Send("ab\0cd", 5, 100, nullptr));
    EXPECT_EQ(std::string("ab\0cd\r\n", 7), port->sent[1]);

    Protocol no_port_yet;
    SimpleProtocol unconnected;
    EXPECT_EQ(21, unconnected.Send("x", 0, 10, nullptr));
    EXPECT_EQ(21, unconnected.SendAndCheckAck("x", 0, 10, nullptr));
}

TEST(SimpleProtocol, TerminatorsAndAcknowledgement)
{
    g_errors->FlushErrors();
    // Three nulls: lines end in LF and any line acknowledges.
    SimpleProtocol plain(nullptr, nullptr, nullptr);
    EXPECT_STREQ("\n", plain.ReceiveTerminator());
    ProtocolFakePort* port = AttachFakePort(plain);
    port->ReplyToNextSend("whatever\n");
    EXPECT_EQ(0, plain.SendAndCheckAck("CMD", 0, 200, nullptr));
    EXPECT_EQ("CMD\r\n", port->sent.back());

    SimpleProtocol ok("\r\n", "\r\n", "OK");
    port = AttachFakePort(ok);
    port->ReplyToNextSend("ERR\r\n");
    EXPECT_EQ(42, ok.SendAndCheckAck("CMD", 0, 200, nullptr));
    port->ReplyToNextSend("xOKx\r\n");
    EXPECT_EQ(0, ok.SendAndCheckAck("CMD", 0, 200, nullptr));
    EXPECT_EQ(41, ok.SendAndCheckAck("CMD", 0, 30, nullptr));

    port->ReplyToNextSend("VALUE 7\r\nnext\r\n");
    unsigned char buffer[32] = {};
    unsigned int received = 0;
    ASSERT_EQ(0, ok.SendAndReceive("Q", 0, buffer, sizeof buffer, received, 200, nullptr));
    EXPECT_EQ("VALUE 7\r\n", Received(buffer, received));
    EXPECT_EQ(0, buffer[received]);

    // Texts longer than 31 characters are cut.
    const std::string long_ack(40, 'a');
    SimpleProtocol cut(nullptr, nullptr, long_ack.c_str());
    EXPECT_EQ(31u, std::strlen(cut.Acknowledgement()));
    SimpleProtocol copy(cut);
    EXPECT_STREQ(cut.Acknowledgement(), copy.Acknowledgement());
}

TEST(NMEAProtocol, ReceivesOnlyValidSentences)
{
    struct Case
    {
        const char* name;
        std::string input;
        ErrorID result;
        std::string sentence;
    };
    const Case cases[] = {
        {"good", GGA, 0, GGA},
        {"garbage before the start", "\x01\xFFxyz" + RMC, 0, RMC},
        {"wrong checksum skipped", GGA.substr(0, GGA.size() - 4) + "48\r\n" + RMC, 0, RMC},
        {"recovered from a broken sentence", "$GPGSV,3,1$x" + GGA, 0, GGA},
        {"without checksum", "$PXXX,1,2\r\n", 0, "$PXXX,1,2\r\n"},
        {"without checksum or CR", "$PXXX,1,2\n" + RMC, 0, RMC},
        {"truncated", GGA.substr(0, 20), 56, ""},
        {"nothing", "", 41, ""},
        {"only garbage", "abc\r\n", 57, ""},
        {"longer than the buffer", "$" + std::string(200, 'A') + "*00\r\n", 235, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NMEAProtocol protocol;
        EXPECT_EQ(String(L"SimpleProtocol"), protocol.GetName());
        ProtocolFakePort* port = AttachFakePort(protocol);
        port->Feed(c.input);
        unsigned char buffer[128];
        unsigned int received = 0;
        EXPECT_EQ(c.result, protocol.Receive(buffer, sizeof buffer, received, 80, nullptr));
        if (c.result == 0)
        {
            EXPECT_EQ(c.sentence, Received(buffer, received));
        }
        g_errors->FlushErrors();
    }
}

TEST(NMEAProtocol, RandomisedStreamStopsAndYieldsOnlyValidSentences)
{
    NMEAProtocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    RandomRun(
        port, {GGA, RMC, "$PXXX,1\r\n"}, 1234,
        [&](unsigned char* b, unsigned int size, unsigned int& r)
        { return protocol.Receive(b, size, r, 20, nullptr); },
        [](const std::string& s)
        {
            if (s.size() >= 5 && s[s.size() - 5] == '*')
                return Protocol::VerifyNMEAChecksum(reinterpret_cast<const unsigned char*>(s.data()),
                                                    static_cast<unsigned int>(s.size() - 2));
            return s.size() >= 2 && s[0] == '$' && s.substr(s.size() - 2) == "\r\n";
        });
}

TEST(AshtechProtocol, FramesCommandsWithTheirChecksum)
{
    AshtechProtocol protocol;
    EXPECT_EQ(String(L"NMEA Protocol"), protocol.GetName());
    EXPECT_EQ(1u, protocol.GetRetries());
    ProtocolFakePort* port = AttachFakePort(protocol);
    ASSERT_EQ(0, protocol.Send("PASHS,RST", 0, 100, nullptr));
    ASSERT_EQ(0, protocol.Send("$PASHS,RST", 0, 100, nullptr));
    ASSERT_EQ(2u, port->sent.size());
    EXPECT_EQ("$PASHS,RST*20\r\n", port->sent[0]);
    EXPECT_EQ(port->sent[0], port->sent[1]);

    EXPECT_EQ(21, protocol.Send(nullptr, 0, 100, nullptr));
    EXPECT_EQ(235, protocol.Send(std::string(1100, 'A').c_str(), 0, 100, nullptr));
    port->sendResult = 7;
    g_errors->FlushErrors();
    EXPECT_EQ(8, protocol.Send("PASHS,RST", 0, 100, nullptr));
    g_errors->FlushErrors();
}

TEST(AshtechProtocol, RequiresChecksumsAndRetries)
{
    g_errors->FlushErrors();
    AshtechProtocol protocol(3);
    ProtocolFakePort* port = AttachFakePort(protocol);
    unsigned char buffer[128];
    unsigned int received = 0;

    // A line without a checksum is not an Ashtech sentence.
    port->Feed("$PXXX,1,2\r\n" + GGA);
    ASSERT_EQ(0, protocol.Receive(buffer, sizeof buffer, received, 100, nullptr));
    EXPECT_EQ(GGA, Received(buffer, received));

    // A receiver that only chatters: three tries, then the time-out.
    port->SetIdleChatter(GGA);
    EXPECT_EQ(4, protocol.SendAndCheckAck("PASHS,RST", 0, 60, nullptr));
    EXPECT_EQ(3u, port->sent.size());
    // A silent one likewise.
    port->SetIdleChatter("");
    EXPECT_EQ(4, protocol.SendAndCheckAck("PASHS,RST", 0, 30, nullptr));
    EXPECT_EQ(6u, port->sent.size());
    port->sent.clear();

    port->ReplyToNextSend(GGA + "$PASHR,ACK*3D\r\n");
    EXPECT_EQ(0, protocol.SendAndCheckAck("PASHS,RST", 0, 200, nullptr));
    port->ReplyToNextSend("$PASHR,NAK*30\r\n");
    EXPECT_EQ(42, protocol.SendAndCheckAck("PASHS,RST", 0, 200, nullptr));

    // A query is answered by PASHR and the query's first field.
    port->sent.clear();
    port->ReplyToNextSend("$PASHR,POS,1*25\r\n$PASHR,PRT,A,5*56\r\n");
    ASSERT_EQ(0, protocol.SendAndReceive("PASHQ,PRT,A", 0, buffer, sizeof buffer, received, 200, nullptr));
    EXPECT_EQ("$PASHR,PRT,A,5*56\r\n", Received(buffer, received));
    port->ReplyToNextSend("$PASHR,NAK*30\r\n");
    EXPECT_EQ(294, protocol.SendAndReceive("PASHQ,PRT", 0, buffer, sizeof buffer, received, 200, nullptr));
    EXPECT_EQ(2u, port->sent.size());

    AshtechProtocol none(0);
    ProtocolFakePort* silent = AttachFakePort(none);
    EXPECT_EQ(0, none.SendAndCheckAck("PASHS,RST", 0, 60, nullptr));
    EXPECT_TRUE(silent->sent.empty());
    g_errors->FlushErrors();
}

TEST(AshtechProtocol, RandomisedStreamStopsAndYieldsOnlyValidSentences)
{
    AshtechProtocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    RandomRun(
        port, {GGA, RMC, "$PASHR,ACK*3D\r\n", "$PXXX,1\r\n"}, 99,
        [&](unsigned char* b, unsigned int size, unsigned int& r)
        { return protocol.Receive(b, size, r, 20, nullptr); },
        [](const std::string& s)
        {
            return s.size() >= 5 &&
                   Protocol::VerifyNMEAChecksum(reinterpret_cast<const unsigned char*>(s.data()),
                                                static_cast<unsigned int>(s.size() - 2));
        });
}

TEST(ModemProtocol, CommandsAndAnswers)
{
    RecordedTexts texts;
    ModemProtocol modem;
    EXPECT_EQ(String(L"Modem Protocol"), modem.GetName());
    EXPECT_EQ('\n', modem.GetTerminator());
    EXPECT_FALSE(modem.GetConfirmEcho());
    ProtocolFakePort* port = AttachFakePort(modem);
    char answer[64];
    unsigned int received = 0;

    port->ReplyToNextSend("\r\n+CSQ: 20,0\r\n\r\nOK\r\n");
    ASSERT_EQ(0, modem.SendAndReceive("AT+CSQ", 0, answer, sizeof answer, received, 200, nullptr));
    EXPECT_STREQ("+CSQ: 20,0\r\n", answer);
    EXPECT_EQ(12u, received);
    EXPECT_EQ("AT+CSQ\r", port->sent.back());
    EXPECT_EQ(0u, port->Pending());

    port->ReplyToNextSend("ERROR\r\n");
    ASSERT_EQ(0, modem.SendAndReceive("AT+CSQ", 0, answer, sizeof answer, received, 200, nullptr));
    EXPECT_STREQ("ERROR\r\n", answer);

    // A small buffer gets as much of the line as fits, zero-ended.
    port->ReplyToNextSend("+CSQ: 20,0\r\n");
    ASSERT_EQ(0, modem.SendAndReceive("AT+CSQ", 0, answer, 5, received, 200, nullptr));
    EXPECT_STREQ("+CSQ", answer);

    port->ReplyToNextSend("\r\nOK\r\n");
    EXPECT_EQ(0, modem.SendAndCheckAck("ATE0", 0, 200, nullptr));
    port->ReplyToNextSend("OK\r\n");
    EXPECT_EQ(0, modem.SendAndCheckAck("ATE0", 0, 200, nullptr));

    g_errors->FlushErrors();
    port->ReplyToNextSend("huh\r\nNO CARRIER\r\n");
    EXPECT_EQ(272, modem.SendAndCheckAck("ATD123", 0, 200, nullptr));
    EXPECT_NE(std::wstring::npos, texts.All().find(L"E272 ATD123: NO CARRIER"));

    // A SIM PIN never reaches the recorded text.
    g_errors->FlushErrors();
    port->ReplyToNextSend("ERROR\r\n\r\n");
    EXPECT_EQ(272, modem.SendAndCheckAck("AT+CPIN=4711", 0, 200, nullptr));
    EXPECT_EQ(std::wstring::npos, texts.All().find(L"4711"));
    EXPECT_NE(std::wstring::npos, texts.All().find(L"AT+CPIN=****"));

    // A device that only ever says OK: the answer wait ends with the time-out.
    port->SetIdleChatter("OK\r\n");
    EXPECT_EQ(4, modem.SendAndReceive("AT+CSQ", 0, answer, sizeof answer, received, 50, nullptr));
    port->SetIdleChatter("");
    port->ClearRcvr();
    g_errors->FlushErrors();

    // Nothing, or half a line.
    EXPECT_EQ(41, modem.Receive(answer, sizeof answer, received, 30, nullptr));
    port->Feed("+CS");
    EXPECT_EQ(56, modem.Receive(answer, sizeof answer, received, 30, nullptr));
    EXPECT_EQ(235, modem.Send(std::string(1100, 'A').c_str(), 0, 30, nullptr));
    EXPECT_EQ(21, modem.Send(nullptr, 0, 30, nullptr));
}

TEST(ModemProtocol, WaitsForTheEchoWhenAsked)
{
    g_errors->FlushErrors();
    ModemProtocol modem('\n', true);
    ProtocolFakePort* port = AttachFakePort(modem);
    port->SetEcho(true);
    port->ReplyToNextSend("\r\nOK\r\n");
    EXPECT_EQ(0, modem.SendAndCheckAck("ATZ", 0, 200, nullptr));

    // No echo comes back, only other bytes: the echo wait's time-out.
    port->SetEcho(false);
    port->ReplyToNextSend("OK\r\n");
    EXPECT_EQ(57, modem.SendAndCheckAck("ATZ", 0, 50, nullptr));
    g_errors->FlushErrors();
}

TEST(ModemProtocol, RandomisedLinesStop)
{
    ModemProtocol modem;
    ProtocolFakePort* port = AttachFakePort(modem);
    RandomRun(
        port, {"OK\r\n", "+CSQ: 9,9\r\n", "ERROR\r\n"}, 7,
        [&](unsigned char* b, unsigned int size, unsigned int& r)
        { return modem.Receive(b, size, r, 20, nullptr); },
        [](const std::string& s) { return !s.empty() && s.back() == '\n'; });
}

namespace
{
// The checksum check of the test itself: the XOR of the characters between
// '$' and '*' against the two hexadecimal digits after the '*'.
bool ChecksumHolds(const std::string& line)
{
    const size_t star = line.rfind('*');
    if (star == std::string::npos || star + 3 != line.size())
        return false;
    unsigned int sum = 0;
    for (size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    return std::stoul(line.substr(star + 1), nullptr, 16) == sum && std::isxdigit(line[star + 1]) &&
           std::isxdigit(line[star + 2]);
}
} // namespace

TEST(NMEAProtocol, ReadsEverySentenceOfRealReceiverLogs)
{
    const std::filesystem::path folder = std::filesystem::path(ZYVANT_TEST_DATA) / "nmea";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no receiver logs";
    int logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".log")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++logs;
        // The wire: every sentence line ended by CR LF as a receiver sends
        // it; the comment lines of the capture are no part of it.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line, wire;
        std::vector<std::string> expected;
        while (std::getline(in, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            wire += line + "\r\n";
            // Bytes before the '$' are noise on the line.
            const size_t dollar = line.find('$');
            if (dollar == std::string::npos)
                continue;
            const std::string sentence = line.substr(dollar);
            if (sentence.find('$', 1) == std::string::npos &&
                (sentence.find('*') == std::string::npos || ChecksumHolds(sentence)))
                expected.push_back(sentence + "\r\n");
        }
        NMEAProtocol protocol;
        ProtocolFakePort* port = AttachFakePort(protocol);
        port->Feed(wire);
        std::vector<std::string> accepted;
        // Every byte is already waiting, so a reply never needs the time-out; a generous one
        // keeps a loaded machine from cutting a sentence short.
        for (int i = 0; i < 100000 && port->Pending() > 0; ++i)
        {
            unsigned char buffer[1024];
            unsigned int received = 0;
            if (protocol.Receive(buffer, sizeof buffer, received, 2000, nullptr) == 0)
                accepted.push_back(Received(buffer, received));
        }
        g_errors->FlushErrors();
        EXPECT_EQ(expected.size(), accepted.size());
        for (size_t i = 0; i < expected.size() && i < accepted.size(); ++i)
            if (expected[i] != accepted[i])
            {
                ADD_FAILURE() << "sentence " << i << ": " << expected[i] << " read as " << accepted[i];
                break;
            }
        EXPECT_GT(expected.size(), 50u);
    }
    EXPECT_GT(logs, 0);
}
