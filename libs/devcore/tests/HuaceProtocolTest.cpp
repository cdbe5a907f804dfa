#include "ProtocolFakePort.h"

#include <basekit/Errors.h>
#include <cstring>
#include <devcore/protocols/HuaceCommonProtocol.h>
#include <devcore/protocols/SouthProtocol.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{
std::string Frame(const char* type, const std::string& payload, unsigned char channel = 0x18)
{
    unsigned char frame[64];
    const unsigned int n = HuaceCommonProtocol::MakeFrame(
        frame, type, channel, reinterpret_cast<const unsigned char*>(payload.data()),
        static_cast<unsigned int>(payload.size()));
    return std::string(reinterpret_cast<char*>(frame), n);
}

struct Huace : HuaceCommonProtocol
{
};
} // namespace

TEST(SouthProtocol, AcknowledgedByASouthLine)
{
    g_errors->FlushErrors();
    SouthProtocol protocol;
    EXPECT_EQ(String(L"SimpleProtocol"), protocol.GetName());
    EXPECT_STREQ("\n", protocol.ReceiveTerminator());
    ProtocolFakePort* port = AttachFakePort(protocol);
    port->ReplyToNextSend("$GPGGA,1\r\nXSOUTH,\r\nSOUTH,OK\r\n");
    EXPECT_EQ(0, protocol.SendAndCheckAck("SET,1", 0, 200, nullptr));
    EXPECT_EQ("SET,1\r\n", port->sent.back());
    EXPECT_EQ(0u, port->Pending());

    port->ReplyToNextSend("$GPGGA,1\r\n");
    EXPECT_NE(0, protocol.SendAndCheckAck("SET,1", 0, 50, nullptr));
    g_errors->FlushErrors();
}

TEST(HuaceProtocol, CommandsGoOutInRZFrames)
{
    struct Case
    {
        unsigned int count;
        std::vector<unsigned int> payloads;
    };
    const Case cases[] = {{120, {55, 55, 10}}, {55, {55}}, {0, {0}}, {56, {55, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        Protocol protocol;
        ProtocolFakePort* port = AttachFakePort(protocol);
        port->SetEcho(true);
        std::string command;
        for (unsigned int i = 0; i < c.count; ++i)
            command += static_cast<char>('A' + i % 26);
        Huace huace;
        ASSERT_EQ(0, huace.SendRZMessage(&protocol, command.data(), c.count, 200, nullptr));
        ASSERT_EQ(c.payloads.size() + 1, port->sent.size());
        EXPECT_EQ(std::string("$$RG\x18\x01\xFF\xF3\r\n", 10), port->sent[0]);
        unsigned int offset = 0;
        for (size_t i = 0; i < c.payloads.size(); ++i)
        {
            const unsigned int n = c.payloads[i];
            EXPECT_EQ(Frame("RZ", command.substr(offset, n)), port->sent[i + 1]);
            offset += n;
        }
        EXPECT_EQ(0, port->opens);
    }

    Protocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    Huace huace;
    g_errors->FlushErrors();
    const std::string too_long(1015, 'x');
    EXPECT_EQ(235, huace.SendRZMessage(&protocol, too_long.data(), 1015, 200, nullptr));
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(21, huace.SendRZMessage(nullptr, "x", 1, 200, nullptr));
    port->sendResult = 7;
    EXPECT_EQ(8, huace.SendRZMessage(&protocol, "x", 1, 200, nullptr));
    g_errors->FlushErrors();
}

TEST(HuaceProtocol, ASilentBluetoothLinkIsRebuilt)
{
    g_errors->FlushErrors();
    Protocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol, true);
    Huace huace;
    // No echo: the link is closed and opened again, then the frame goes out.
    EXPECT_EQ(0, huace.SendRZMessage(&protocol, "AB", 2, 200, nullptr));
    EXPECT_EQ(std::string("$$RG\x38\x01\xFF\xD3\r\n", 10), port->sent[0]);
    EXPECT_EQ(Frame("RZ", "AB", 0x38), port->sent[1]);
    EXPECT_EQ(1, port->closes);
    EXPECT_EQ(1, port->opens);

    // The wake-up send timing out also rebuilds the link.
    port->SetEcho(true);
    port->sendResult = 4;
    EXPECT_EQ(8, huace.SendRZMessage(&protocol, "AB", 2, 200, nullptr));
    EXPECT_EQ(2, port->opens);
    g_errors->FlushErrors();
}

TEST(HuaceProtocol, AnswersAreJoinedAndChecked)
{
    const std::string first(55, 'a');
    const std::string second(10, 'b');
    std::string bad = Frame("RG", "xyz");
    bad[bad.size() - 3] ^= 0x01;
    std::string wide_frame = Frame("RG", "q");
    wide_frame[5] = 56; // a length no frame has

    struct Case
    {
        const char* name;
        std::string input;
        unsigned int size;
        ErrorID result;
        std::string answer;
    };
    // The first frame's header, both payloads, the second frame's checksum and
    // CR LF.
    const std::string second_frame = Frame("RG", second);
    const std::string joined =
        Frame("RG", first).substr(0, 6) + first + second + second_frame.substr(second_frame.size() - 3);
    const Case cases[] = {
        {"two frames", Frame("RG", first) + Frame("RG", second), 256, 0, joined},
        {"garbage before", "\x01\x02$x\r\n" + Frame("RG", "hello"), 256, 0, Frame("RG", "hello")},
        {"acknowledgement clears", Frame("RG", first) + Frame("RG", "") + Frame("RG", second), 256, 0,
         Frame("RG", second)},
        {"other type not collected", Frame("RG", first) + Frame("XX", second), 256, 0, Frame("RG", first)},
        {"bad checksum", bad + Frame("RG", "ok"), 256, 3, ""},
        {"length over 55 dropped", wide_frame + Frame("RG", "ok"), 256, 0, Frame("RG", "ok")},
        {"truncated", Frame("RG", "hello").substr(0, 8), 256, 4, ""},
        {"buffer too small", Frame("RG", "hello"), 10, 4, ""},
        {"nothing", "", 256, 4, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Protocol protocol;
        ProtocolFakePort* port = AttachFakePort(protocol);
        port->Feed(c.input);
        Huace huace;
        std::vector<unsigned char> buffer(c.size, 0xEE);
        unsigned int received = 0;
        const ErrorID result = huace.Huace_Receive(&protocol, buffer.data(), c.size, Huace::BOARD_TRIMBLE,
                                                   received, 80, nullptr);
        // A time-out may come from the hunt for "$$" as well as the loop.
        if (c.result == 4)
        {
            EXPECT_TRUE(result == 4 || result == 41 || result == 57) << result;
        }
        else
        {
            EXPECT_EQ(c.result, result);
        }
        if (c.result == 0)
        {
            EXPECT_EQ(c.answer, std::string(reinterpret_cast<char*>(buffer.data()), received));
        }
        g_errors->FlushErrors();
    }
}

TEST(HuaceProtocol, FullFramesEndWithTheBoardMessage)
{
    // A Trimble packet: STX, status, type, length 49, data, checksum, ETX.
    std::string trimble =
        std::string("\x02\x00\x40", 3) + static_cast<char>(49) + std::string(49, 'd') + "c\x03";
    ASSERT_EQ(55u, trimble.size());
    // A NovAtel message: sync, header length 28, message length 27 (LE).
    std::string novatel = std::string("\xAA\x44\x12\x1C", 4) + std::string(4, '\0') +
                          std::string("\x1B\x00", 2) + std::string(45, 'n');
    ASSERT_EQ(55u, novatel.size());
    struct Case
    {
        Huace::HuaceBoard board;
        std::string payload;
    };
    for (const Case& c : {Case{Huace::BOARD_TRIMBLE, trimble}, Case{Huace::BOARD_NOVATEL, novatel}})
    {
        SCOPED_TRACE(static_cast<int>(c.board));
        Protocol protocol;
        ProtocolFakePort* port = AttachFakePort(protocol);
        port->Feed(Frame("RG", c.payload) + Frame("RG", "later"));
        Huace huace;
        unsigned char buffer[256];
        unsigned int received = 0;
        ASSERT_EQ(0, huace.Huace_Receive(&protocol, buffer, sizeof buffer, c.board, received, 200, nullptr));
        EXPECT_EQ(64u, received);
        EXPECT_EQ(Frame("RG", "later").size(), port->Pending());
        // The other board does not recognise it and reads on.
        Protocol other;
        port = AttachFakePort(other);
        port->Feed(Frame("RG", c.payload) + Frame("RG", "later"));
        const Huace::HuaceBoard wrong =
            c.board == Huace::BOARD_TRIMBLE ? Huace::BOARD_NOVATEL : Huace::BOARD_TRIMBLE;
        ASSERT_EQ(0, huace.Huace_Receive(&other, buffer, sizeof buffer, wrong, received, 200, nullptr));
        EXPECT_EQ(69u, received);
    }

    // A packet shorter than the payload: the rest after ETX STX starts over.
    std::string two_packets = std::string("\x02\x00\x40\x01", 4) + "dc\x03" + trimble.substr(0, 48);
    ASSERT_EQ(55u, two_packets.size());
    Protocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    port->Feed(Frame("RG", two_packets) + Frame("RG", trimble.substr(48)));
    Huace huace;
    unsigned char buffer[256];
    unsigned int received = 0;
    ASSERT_EQ(0, huace.Huace_Receive(&protocol, buffer, sizeof buffer, Huace::BOARD_TRIMBLE, received, 200,
                                     nullptr));
    EXPECT_EQ(trimble, std::string(reinterpret_cast<char*>(buffer) + 6, received - 9));
}

TEST(HuaceProtocol, RandomisedStreamStops)
{
    std::mt19937 random(4242);
    std::string stream;
    for (int i = 0; i < 80; ++i)
    {
        std::string payload;
        for (unsigned int n = random() % 56; n > 0; --n)
            payload += static_cast<char>(random() & 0xFF);
        std::string piece = Frame(random() % 2 ? "RG" : "RZ", payload);
        switch (random() % 4)
        {
        case 0:
            piece.resize(random() % piece.size());
            break;
        case 1:
            piece[random() % piece.size()] ^= static_cast<char>(1 + random() % 255);
            break;
        default:
            break;
        }
        stream += piece;
    }
    Protocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    port->Feed(stream);
    Huace huace;
    int answers = 0;
    for (int i = 0; i < 2000 && port->Pending() > 0; ++i)
    {
        unsigned char buffer[200];
        unsigned int received = 0;
        const ErrorID result = huace.Huace_Receive(
            &protocol, buffer, sizeof buffer, static_cast<Huace::HuaceBoard>(i % 3), received, 20, nullptr);
        ASSERT_LE(received, sizeof buffer);
        if (result == 0)
        {
            ++answers;
            ASSERT_GE(received, 9u);
            EXPECT_EQ(0, std::memcmp(buffer, "$$", 2));
        }
    }
    EXPECT_EQ(0u, port->Pending());
    EXPECT_GT(answers, 0);
    g_errors->FlushErrors();
}
