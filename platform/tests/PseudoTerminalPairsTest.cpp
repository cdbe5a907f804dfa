#include <gtest/gtest.h>
#include <platform/PseudoTerminalPairs.h>
#include <platform/SerialPort.h>
#include <string>

namespace
{
// Reads what arrives within about a second.
std::string ReadSome(SerialPort& port, size_t wanted)
{
    SerialTimeouts timeouts;
    timeouts.readTotalTimeoutConstant = 1000;
    port.SetTimeouts(timeouts);
    std::string text(wanted, '\0');
    size_t received = 0;
    port.Read(text.data(), wanted, &received);
    text.resize(received);
    return text;
}
} // namespace

TEST(PseudoTerminalPairsTest, PairCarriesBytesBothWays)
{
    ASSERT_TRUE(PseudoTerminalPairsAvailable());
    ASSERT_TRUE(CreatePseudoTerminalPair("COM41", "COM42:"));
    EXPECT_FALSE(CreatePseudoTerminalPair("com41", "COM43")) << "a port is in one pair only";
    EXPECT_FALSE(CreatePseudoTerminalPair("COM44", "COM44"));
    const auto ports = ListPseudoTerminalPairPorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].first, "COM41");
    EXPECT_EQ(ports[1].first, "COM42");
    EXPECT_EQ(SerialPort::DevicePath("COM42"), ports[1].second);

    SerialPort a;
    SerialPort b;
    ASSERT_TRUE(a.Open("COM41"));
    ASSERT_TRUE(b.Open("COM42"));
    SerialSettings settings;
    settings.baudRate = 4800;
    a.SetSettings(settings);
    ASSERT_TRUE(a.Write("ping\n", 5));
    EXPECT_EQ(ReadSome(b, 5), "ping\n");
    // Binary bytes pass unchanged, CR included.
    const std::string binary("\xD3\x00\x13\r\n\x11\x13", 7);
    ASSERT_TRUE(b.Write(binary.data(), binary.size()));
    EXPECT_EQ(ReadSome(a, binary.size()), binary);
    a.Close();
    b.Close();

    EXPECT_TRUE(DeletePseudoTerminalPair("COM42"));
    EXPECT_FALSE(DeletePseudoTerminalPair("COM41"));
    EXPECT_TRUE(ListPseudoTerminalPairPorts().empty());
    EXPECT_EQ(SerialPort::DevicePath("COM41"), "/dev/ttyS40") << "the name is free again";
    EXPECT_TRUE(DeleteAllPseudoTerminalPairs());
}
