#include "ProtocolFakePort.h"

#include <basekit/Errors.h>
#include <cstring>
#include <devcore/ports/DirectConnection.h>
#include <devcore/protocols/Protocol.h>
#include <devcore/protocols/SimpleProtocol.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
// Opens the protected helpers of the base to the tests.
class OpenProtocol : public Protocol
{
public:
    using Protocol::AttemptNMEAMessageRecovery;
    using Protocol::ParseAsciiHex;
    using Protocol::Protocol;
    using Protocol::ReceiveMatchingID;
};

// A line protocol whose pattern waits are the base's.
class OpenSimpleProtocol : public SimpleProtocol
{
public:
    using SimpleProtocol::ReceiveMatchingID;
    using SimpleProtocol::SimpleProtocol;
};

// A connection that tells when it is destroyed.
class WatchedConnection : public DirectConnection
{
public:
    explicit WatchedConnection(bool& destroyed) : m_destroyed(destroyed) {}
    ~WatchedConnection() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

const unsigned char* U(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}
} // namespace

TEST(ProtocolChecksums, NMEAChecksumOfPublishedSentences)
{
    // Sentences with their published checksums.
    const char* sentences[] = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
        "$A*41",
        // Lower-case digits are read too.
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a",
    };
    for (const char* s : sentences)
    {
        EXPECT_TRUE(Protocol::VerifyNMEAChecksum(U(s), static_cast<unsigned int>(std::strlen(s)))) << s;
        std::string body(s, std::strlen(s) - 2);
        char sentence[128];
        std::strcpy(sentence, body.c_str());
        Protocol::AppendNMEAChecksumCRLF(sentence);
        std::string expected = body + std::string(s + std::strlen(s) - 2) + "\r\n";
        for (char& c : expected)
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
        EXPECT_STREQ(expected.c_str(), sentence);
    }
    EXPECT_FALSE(Protocol::VerifyNMEAChecksum(U("$A*40"), 5));
    EXPECT_FALSE(Protocol::VerifyNMEAChecksum(U("$A*4G"), 5));
    EXPECT_FALSE(Protocol::VerifyNMEAChecksum(U("$*0"), 3));
    EXPECT_FALSE(Protocol::VerifyNMEAChecksum(nullptr, 9));
}

TEST(ProtocolChecksums, XorSumAndCRC32)
{
    EXPECT_EQ(0x20, Protocol::CalcXORChecksum(U("PASHS,RST"), 9));
    EXPECT_EQ(0, Protocol::CalcXORChecksum(nullptr, 4));
    EXPECT_EQ(static_cast<unsigned char>(0x31 + 0x32 + 0x33 + 0xFF),
              Protocol::CalcSumChecksum(U("123\xFF"), 4));
    // The bare reflected register from 0, without inversion.
    EXPECT_EQ(0u, Protocol::CalculateCRC32(U(""), 0));
    EXPECT_EQ(0u, Protocol::CalculateCRC32(U("x"), -3));
    EXPECT_EQ(0x2DFD2D88u, Protocol::CalculateCRC32(U("123456789"), 9));

    unsigned int value = 0;
    EXPECT_TRUE(OpenProtocol::ParseAsciiHex(U(" 1aF"), 4, value));
    EXPECT_EQ(0x1AFu, value);
    EXPECT_FALSE(OpenProtocol::ParseAsciiHex(U("zz"), 2, value));
    EXPECT_FALSE(OpenProtocol::ParseAsciiHex(U(""), 0, value));
}

TEST(ProtocolChecksums, RecoveryFindsALaterValidSentence)
{
    OpenProtocol protocol;
    const std::string good = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    std::string received = "$GPGSV,3,1,1$%" + good;
    std::string buffer = received + '\0';
    unsigned int length = static_cast<unsigned int>(received.size());
    ASSERT_TRUE(protocol.AttemptNMEAMessageRecovery(reinterpret_cast<unsigned char*>(&buffer[0]), length));
    EXPECT_EQ(good.size(), length);
    EXPECT_EQ(good, buffer.substr(0, length));

    // Nothing valid later: the buffer stays as it was.
    std::string bad = "$GPGGA,1$GPGGA,2*00\r\n";
    std::string copy = bad;
    length = static_cast<unsigned int>(bad.size());
    EXPECT_FALSE(protocol.AttemptNMEAMessageRecovery(reinterpret_cast<unsigned char*>(&bad[0]), length));
    EXPECT_EQ(copy, bad);
    EXPECT_FALSE(protocol.AttemptNMEAMessageRecovery(nullptr, length));
    // A '$' among the last bytes is never read past the end.
    std::string tail = "xx$";
    length = 3;
    EXPECT_FALSE(protocol.AttemptNMEAMessageRecovery(reinterpret_cast<unsigned char*>(&tail[0]), length));
}

TEST(ProtocolBase, WithoutConnectionOperationsReport21)
{
    g_errors->FlushErrors();
    Protocol protocol;
    EXPECT_EQ(String(L"Protocol"), protocol.GetName());
    EXPECT_EQ(nullptr, protocol.GetPort());
    EXPECT_EQ(nullptr, protocol.GetConnection());
    unsigned char buffer[16];
    unsigned int received = 0;
    EXPECT_EQ(21, protocol.Send("x", 1, 10, nullptr));
    EXPECT_EQ(21, protocol.Receive(buffer, sizeof buffer, received, 10, nullptr));
    EXPECT_EQ(21, protocol.ReceiveRaw(buffer, sizeof buffer, received, '\n', 10, nullptr));
    EXPECT_EQ(21, protocol.SendRaw("x", 1, 10, nullptr));
    EXPECT_EQ(
        21, static_cast<IProtocol&>(protocol).ReceiveSequence(buffer, 16, U("\n"), 1, received, 10, nullptr));
    EXPECT_EQ(21, protocol.Assign(nullptr));
    EXPECT_EQ(0, protocol.ClearRcvr());
    EXPECT_EQ(0, protocol.ClearXmit());
    EXPECT_EQ(0, protocol.Reset());
    EXPECT_EQ(0, protocol.DeleteConnection());
    EXPECT_EQ(21, g_errors->GetLastErrorCode());

    // What the base does not offer.
    g_errors->FlushErrors();
    EXPECT_EQ(29, protocol.SendAndCheckAck("x", 1, 10, nullptr));
    EXPECT_EQ(29, protocol.SendAndWaitForAck("x", 1, 10, nullptr));
    EXPECT_EQ(29, protocol.SendAndReceive("x", 1, buffer, sizeof buffer, received, 10, nullptr));
    EXPECT_EQ(29, g_errors->GetLastErrorCode());
    g_errors->FlushErrors();
    EXPECT_EQ(29, protocol.UnRegisterMessage(3));
    EXPECT_EQ(0, g_errors->GetLastErrorCode());
}

TEST(ProtocolBase, OwnsItsConnectionUntilGivenBack)
{
    bool destroyed = false;
    {
        Protocol protocol(String(L"Mine"));
        EXPECT_EQ(String(L"Mine"), protocol.GetName());
        auto* connection = new WatchedConnection(destroyed);
        ASSERT_EQ(0, protocol.Assign(connection));
        EXPECT_EQ(0, protocol.Assign(connection)); // the same one: kept
        EXPECT_FALSE(destroyed);
        {
            // A copy uses the connection but never releases it.
            Protocol copy(protocol);
            EXPECT_EQ(connection, copy.GetConnection());
        }
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);

    destroyed = false;
    auto* kept = new WatchedConnection(destroyed);
    {
        Protocol protocol;
        protocol.Assign(kept);
        protocol.ReleaseConnection();
        EXPECT_EQ(nullptr, protocol.GetConnection());
    }
    EXPECT_FALSE(destroyed);

    // A new connection replaces (and releases) the old one.
    bool second_destroyed = false;
    Protocol protocol;
    protocol.Assign(kept);
    protocol.Assign(new WatchedConnection(second_destroyed));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(second_destroyed);
    protocol.DeleteConnection();
    EXPECT_TRUE(second_destroyed);
    EXPECT_EQ(nullptr, protocol.GetConnection());
}

TEST(ProtocolBase, RawOperationsBypassDerivedFraming)
{
    SimpleProtocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    EXPECT_EQ(port, protocol.GetPort());
    ASSERT_EQ(0, protocol.SendRaw("raw", 3, 100, nullptr));
    ASSERT_EQ(0, protocol.Send("framed", 0, 100, nullptr));
    ASSERT_EQ(2u, port->sent.size());
    EXPECT_EQ("raw", port->sent[0]);
    EXPECT_EQ("framed\r\n", port->sent[1]);

    port->Feed("ab;cd");
    unsigned char buffer[16] = {};
    unsigned int received = 0;
    ASSERT_EQ(0, protocol.ReceiveRaw(buffer, sizeof buffer, received, ';', 100, nullptr));
    EXPECT_EQ("ab;", Text(buffer, received));
    ASSERT_EQ(0, protocol.ReceiveRaw(buffer, sizeof buffer, received, 0, 100, nullptr));
    EXPECT_EQ("cd", Text(buffer, received));
}

TEST(ProtocolBase, ReceiveMatchingWaitsForThePattern)
{
    g_errors->FlushErrors();
    SimpleProtocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    unsigned char buffer[64] = {};
    unsigned int received = 0;

    port->Feed("XX1\nA\nAB1\n");
    EXPECT_EQ(0, protocol.ReceiveMatching(U("AB?"), 0, buffer, sizeof buffer, received, 200, nullptr));
    EXPECT_EQ("AB1\n", Text(buffer, received));

    // The line receive itself runs out of time: its result stands.
    port->Feed("XY\n");
    EXPECT_EQ(41, protocol.ReceiveMatching(U("AB"), 0, buffer, sizeof buffer, received, 60, nullptr));

    // Anywhere in the text, or at the start only.
    const unsigned char* patterns[] = {U("ZZ"), U("GGA"), nullptr};
    port->Feed("$GPGGA,1\n");
    EXPECT_EQ(0, protocol.ReceiveMatchingArray(patterns, 0xFFFFFFFFu, buffer, sizeof buffer, received, 200,
                                               nullptr));
    EXPECT_EQ("$GPGGA,1\n", Text(buffer, received));
    port->Feed("$GPGGA,1\nGGA\n");
    EXPECT_EQ(0, protocol.ReceiveMatchingArray(patterns, 0, buffer, sizeof buffer, received, 200, nullptr));
    EXPECT_EQ("GGA\n", Text(buffer, received));

    // A time-out of 0 reads nothing.
    port->Feed("GGA\n");
    EXPECT_EQ(4, protocol.ReceiveMatchingArray(patterns, 0, buffer, sizeof buffer, received, 0, nullptr));
    EXPECT_EQ(4u, port->Pending());

    // The port goes away while waiting.
    port->Close();
    EXPECT_EQ(6, protocol.ReceiveMatching(U("AB"), 0, buffer, sizeof buffer, received, 200, nullptr));
}

TEST(ProtocolBase, ReceiveMatchingIDLooksOnlyInsideTheMessage)
{
    g_errors->FlushErrors();
    OpenSimpleProtocol protocol;
    ProtocolFakePort* port = AttachFakePort(protocol);
    unsigned char buffer[32] = {};
    unsigned int received = 0;
    unsigned char ids[] = "BC";

    port->Feed("AX\nAC\n");
    EXPECT_EQ(0, protocol.ReceiveMatchingID(ids, 2, buffer, sizeof buffer, 1, received, 200, nullptr));
    EXPECT_EQ("AC\n", Text(buffer, received));

    // An index past the received bytes never matches the stale buffer.
    port->Feed("A\n");
    buffer[5] = 'B';
    EXPECT_EQ(4, protocol.ReceiveMatchingID(ids, 2, buffer, sizeof buffer, 5, received, 50, nullptr));
    port->Feed("AB\n");
    EXPECT_EQ(4, protocol.ReceiveMatchingID(ids, 2, buffer, sizeof buffer, -1, received, 50, nullptr));
}
