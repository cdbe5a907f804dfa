#include "DevcoreTestSupport.h"

#include <atomic>
#include <chrono>
#include <devcore/PortBitMaps.h>
#include <devcore/ports/Com232Port.h>
#include <fcntl.h>
#include <future>
#include <platform/SerialPort.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

// A pseudo-terminal pair: the test plays the instrument at the master side
// while the port under test opens the slave.
class SerialPty
{
public:
    SerialPty()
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
    ~SerialPty() { Hangup(); }
    void Hangup()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }
    const std::string& slave() const { return m_slave; }
    String Settings(const char* rest = ",9600,None,8,1") const { return String((m_slave + rest).c_str()); }
    void Write(const std::string& bytes)
    {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string Read(size_t expected)
    {
        std::string out;
        while (out.size() < expected)
        {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                break;
            char buf[512];
            ssize_t n = read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int m_master = -1;
    std::string m_slave;
};

// Exposes the members that the tests check.
class TestCom232Port : public Com232Port
{
public:
    using Com232Port::m_baud;
    using Com232Port::m_data_bits;
    using Com232Port::m_flow_control;
    using Com232Port::m_parity;
    using Com232Port::m_receive_timeout;
    using Com232Port::m_stop_bits;
    SerialTimeouts Timeouts()
    {
        SerialTimeouts t;
        m_handle.GetTimeouts(t);
        return t;
    }
    int Fd() { return m_handle.Handle(); }
};

class CancelReport : public StatusReport
{
public:
    bool UserCancelled() override { return cancel; }
    bool PulseUserCancelled() override { return cancel; }
    bool ShowProgress(int) override { return cancel; }
    std::atomic<bool> cancel{false};
};

// Waits (bounded) until the port has at least n bytes waiting.
bool WaitWaiting(IPort& port, int n)
{
    for (int i = 0; i < 500; ++i)
    {
        if (port.PeekReceiveBuffer() >= n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string Bytes(const unsigned char* data, unsigned n)
{
    return std::string(reinterpret_cast<const char*>(data), n);
}

} // namespace

TEST(Com232PortTest, DefaultsAndNames)
{
    TestCom232Port port;
    EXPECT_EQ(std::wstring(port.GetName().c_str()), L"RS-232");
    EXPECT_EQ(port.GetPortCategory(), PORT_CATEGORY_SERIAL);
    EXPECT_EQ(port.m_baud, 57600u);
    EXPECT_EQ(port.m_data_bits, 8);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.IsPurgeCommSupported());

    AlwaysOpenCOMPort always;
    EXPECT_EQ(std::wstring(always.GetName().c_str()), L"Always Open COM");
    EXPECT_STREQ(always.GetCurrentSettings().m_port_class, "Always Open COM");
    VirtualCOMPort virtual_bt(true), virtual_plain(false);
    EXPECT_TRUE(virtual_bt.IsBluetooth());
    EXPECT_FALSE(virtual_bt.IsPurgeCommSupported());
    EXPECT_TRUE(virtual_plain.IsPurgeCommSupported());
    LeicaRX1250GPSPort rx;
    EXPECT_FALSE(rx.IsPurgeCommSupported());
    EXPECT_EQ(std::wstring(rx.GetName().c_str()), L"RX1250 COM");

    IPort* created = NewCom232Port();
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->IsOpen());
    DeleteIPort(created);
    EXPECT_EQ(created, nullptr);
}

TEST(Com232PortTest, SettingsTexts)
{
    ErrorTextCapture errors;
    TestCom232Port port;
    port.m_flow_control = L"Rts/Cts";

    // Four fields or fewer fail and change nothing.
    for (const wchar_t* text : {L"", L"COM3", L"COM3,9600", L"COM3,9600,Even", L"COM3,9600,Even,7"})
    {
        EXPECT_EQ(port.SetSettings(String(text)), 40) << text;
        EXPECT_EQ(port.m_baud, 57600u);
    }

    // Five fields keep the flow control.
    ASSERT_EQ(port.SetSettings(String(L"COM 4,19200,Even,7,2")), 0);
    EXPECT_EQ(std::wstring(port.GetLocalName().c_str()), L"COM4");
    EXPECT_EQ(port.m_baud, 19200u);
    EXPECT_EQ(std::wstring(port.m_parity.c_str()), L"Even");
    EXPECT_EQ(port.m_data_bits, 7);
    EXPECT_EQ(std::wstring(port.m_stop_bits.c_str()), L"2");
    EXPECT_EQ(std::wstring(port.m_flow_control.c_str()), L"Rts/Cts");
    const PortSettings& s = port.GetCurrentSettings();
    EXPECT_EQ(MapComBitEncodedIntToComNum(static_cast<uint32_t>(s.m_port)), 4);
    EXPECT_EQ(s.m_baud, BAUD_19200);
    EXPECT_EQ(s.m_parity, PARITY_EVEN);
    EXPECT_EQ(s.m_data_bits, DATA_BITS_7);
    EXPECT_EQ(s.m_stop_bits, STOP_BITS_2);
    EXPECT_EQ(s.m_flow_control, FLOW_CONTROL_RTS_CTS);

    // A number is a COM port; an unknown text acts as its default.
    ASSERT_EQ(port.SetSettings(String(L"12,4800,Weird,8,1.5,None")), 0);
    EXPECT_EQ(std::wstring(port.GetLocalName().c_str()), L"COM12");
    EXPECT_EQ(port.GetCurrentSettings().m_parity, PARITY_NONE);
    EXPECT_EQ(port.GetCurrentSettings().m_stop_bits, STOP_BITS_1_5);
    EXPECT_EQ(port.GetCurrentSettings().m_flow_control, FLOW_CONTROL_NONE);

    // Anything else is a device name.
    ASSERT_EQ(port.SetSettings(String(L"/dev/ttyUSB3,9600,None,8,1")), 0);
    EXPECT_EQ(std::wstring(port.GetLocalName().c_str()), L"/dev/ttyUSB3");
    EXPECT_EQ(port.GetCurrentSettings().m_port, PORT_INTERNAL);
    EXPECT_STREQ(port.GetCurrentSettings().m_port_text, "/dev/ttyUSB3");
}

TEST(Com232PortTest, SettingsRecordAndNumericForm)
{
    TestCom232Port port;
    PortSettings s;
    Initialize(s);
    s.m_port = GetPortNamesFromInt(7);
    s.m_baud = BAUD_115200;
    s.m_parity = PARITY_SPACE;
    s.m_data_bits = DATA_BITS_7;
    s.m_stop_bits = STOP_BITS_2;
    s.m_flow_control = FLOW_CONTROL_XON_XOFF;
    ASSERT_EQ(port.SetSettings(s), 0);
    EXPECT_EQ(std::wstring(port.GetLocalName().c_str()), L"COM7");
    EXPECT_EQ(port.m_baud, 115200u);
    EXPECT_EQ(port.m_data_bits, 7);
    EXPECT_EQ(std::wstring(port.m_parity.c_str()), L"Space");
    EXPECT_EQ(std::wstring(port.m_stop_bits.c_str()), L"2");
    EXPECT_EQ(std::wstring(port.m_flow_control.c_str()), L"Xon/Xoff");

    s.m_port = PORT_INTERNAL;
    std::strcpy(s.m_port_text, "/dev/ttyACM0");
    ASSERT_EQ(port.SetSettings(s), 0);
    EXPECT_EQ(std::wstring(port.GetLocalName().c_str()), L"/dev/ttyACM0");

    ASSERT_EQ(port.SetSettings(3, 38400, PARITY_ODD, 8, STOP_BITS_1, FLOW_CONTROL_DSR_DTR), 0);
    EXPECT_EQ(std::wstring(port.GetLocalName().c_str()), L"COM3");
    EXPECT_EQ(port.GetCurrentSettings().m_baud, BAUD_38400);
    EXPECT_EQ(port.GetCurrentSettings().m_parity, PARITY_ODD);
    EXPECT_EQ(std::wstring(port.m_flow_control.c_str()), L"Dsr/Dtr");
}

TEST(Com232PortTest, OpenAppliesTheLineSettings)
{
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings(",19200,None,8,2,Rts/Cts")), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    ASSERT_TRUE(port.IsOpen());
    unsigned long baud = 0;
    ASSERT_EQ(port.GetBaud(baud), 0);
    EXPECT_EQ(baud, 19200u);
    termios tio{};
    ASSERT_EQ(tcgetattr(port.Fd(), &tio), 0);
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);

    // Settings given to an open port reach the device at once, including
    // rates outside the standard list.
    ASSERT_EQ(port.SetSettings(pty.Settings(",14400,None,8,1,Xon/Xoff")), 0);
    ASSERT_EQ(port.GetBaud(baud), 0);
    EXPECT_EQ(baud, 14400u);
    ASSERT_EQ(tcgetattr(port.Fd(), &tio), 0);
    EXPECT_NE(tio.c_iflag & IXON, 0u);
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_TRUE(port.CheckRTS());
    EXPECT_TRUE(port.CheckDTR());

    // Open of an open port reopens it; Close closes and clears the counts.
    ASSERT_EQ(port.Open(nullptr), 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Close(), 0);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Close(), 0);
}

TEST(Com232PortTest, DeviceNamesOfNumberedPorts)
{
    ErrorTextCapture errors;
    SerialPty pty9, pty10;
    SerialPort::MapPortName("COM9", pty9.slave());
    SerialPort::MapPortName("COM10", pty10.slave());
    {
        TestCom232Port port;
        ASSERT_EQ(port.SetSettings(String(L"9,9600,None,8,1")), 0);
        EXPECT_EQ(port.Open(nullptr), 0); // COM9:
        TestCom232Port port10;
        ASSERT_EQ(port10.SetSettings(String(L"COM 10,9600,None,8,1")), 0);
        EXPECT_EQ(port10.Open(nullptr), 0); // $device\COM10:
    }
    {
        // A registry-style name of five characters goes the same way.
        TestCom232Port port;
        PortSettings s;
        Initialize(s);
        s.m_port = PORT_INTERNAL;
        std::strcpy(s.m_port_text, "COM9:");
        ASSERT_EQ(port.SetSettings(s), 0);
        EXPECT_EQ(port.Open(nullptr), 0);
    }
    SerialPort::MapPortName("COM9", "");
    SerialPort::MapPortName("COM10", "");

    TestCom232Port missing;
    ASSERT_EQ(missing.SetSettings(String(L"/dev/no-such-serial-device,9600,None,8,1")), 0);
    EXPECT_EQ(missing.Open(nullptr), 25);
    EXPECT_FALSE(missing.IsOpen());
    const auto recorded = ErrorTextCapture::Recorded();
    ASSERT_GE(recorded.size(), 2u);
    EXPECT_EQ(recorded[recorded.size() - 2].rfind(L"E30 ", 0), 0u);
    EXPECT_EQ(recorded.back(), L"E25 /dev/no-such-serial-device");
}

TEST(Com232PortTest, ReceiveExactCountsAndTimeouts)
{
    ErrorTextCapture errors;
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    unsigned char buffer[16] = {};

    // The bytes arrive in bursts; Receive waits for all of them.
    auto writer = std::async(std::launch::async,
                             [&]
                             {
                                 pty.Write("abc");
                                 std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                 pty.Write("defg");
                             });
    EXPECT_EQ(port.Receive(buffer, 7, 5000, nullptr), 0);
    writer.wait();
    EXPECT_EQ(port.GetReadCount(), 7u);
    EXPECT_EQ(Bytes(buffer, 7), "abcdefg");

    // Time-out 0: one read of what is waiting, a short read is no error.
    EXPECT_EQ(port.Receive(buffer, 8, 0, nullptr), 0);
    EXPECT_EQ(port.GetReadCount(), 0u);
    pty.Write("xy");
    ASSERT_TRUE(WaitWaiting(port, 2));
    EXPECT_EQ(port.Receive(buffer, 8, 0, nullptr), 0);
    EXPECT_EQ(port.GetReadCount(), 2u);

    // With a time-out a short read is 26 and an empty one 41.
    pty.Write("q");
    EXPECT_EQ(port.Receive(buffer, 4, 100, nullptr), 26);
    EXPECT_EQ(port.GetReadCount(), 1u);
    EXPECT_EQ(port.Receive(buffer, 4, 100, nullptr), 41);
    EXPECT_EQ(port.GetReadCount(), 0u);

    // A cancelled report stops the read.
    CancelReport report;
    report.cancel = true;
    EXPECT_EQ(port.Receive(buffer, 4, 100, &report), 234);

    port.Close();
    EXPECT_EQ(port.Receive(buffer, 4, 100, nullptr), 6);
}

TEST(Com232PortTest, ReceiveUntilTimeoutEndsWhenTheLineFallsSilent)
{
    ErrorTextCapture errors;
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);

    unsigned char buffer[10];
    std::memset(buffer, 0xEE, sizeof buffer);
    pty.Write("1234");
    EXPECT_EQ(port.ReceiveUntilTimeout(buffer, sizeof buffer, 5000, 100, nullptr), 0);
    EXPECT_EQ(port.GetReadCount(), 4u);
    EXPECT_EQ(Bytes(buffer, 4), "1234");
    EXPECT_EQ(buffer[4], 0);
    EXPECT_EQ(buffer[5], 0xEE);

    // A full buffer gets no terminator.
    pty.Write("0123456789ABC");
    EXPECT_EQ(port.ReceiveUntilTimeout(buffer, sizeof buffer, 5000, 100, nullptr), 0);
    EXPECT_EQ(Bytes(buffer, 10), "0123456789");
    port.ClearRcvr();

    // Nothing at all within the first time-out is 41; a first time-out of
    // 0 is a poll.
    EXPECT_EQ(port.ReceiveUntilTimeout(buffer, sizeof buffer, 100, 50, nullptr), 41);
    EXPECT_EQ(port.ReceiveUntilTimeout(buffer, sizeof buffer, 0, 50, nullptr), 0);
    EXPECT_EQ(port.GetReadCount(), 0u);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Com232PortTest, ReceiveTimeoutBookkeeping)
{
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    unsigned long timeout = 0;
    ASSERT_EQ(port.GetReceiveTimeout(timeout), 0);
    EXPECT_EQ(timeout, 1000u);
    ASSERT_EQ(port.GetSendTimeout(timeout), 0);
    EXPECT_EQ(timeout, 200u);

    // Only the total is compared: a second call with another interval
    // leaves the device alone.
    ASSERT_EQ(port.SetReceiveTimeout(500, 20, 1), 0);
    ASSERT_EQ(port.SetReceiveTimeout(500, 70, 3), 0);
    EXPECT_EQ(port.Timeouts().readIntervalTimeout, 20u);
    EXPECT_EQ(port.Timeouts().readTotalTimeoutMultiplier, 1u);
    ASSERT_EQ(port.SetReceiveTimeout(0xFFFFFFFE, 9, 9), 0);
    EXPECT_EQ(port.Timeouts().readTotalTimeoutConstant, 500u);

    ASSERT_EQ(port.SetReceiveTimeout(0xFFFFFFFF, 5, 2), 0);
    EXPECT_EQ(port.Timeouts().readTotalTimeoutConstant, 30000u);
    EXPECT_EQ(port.Timeouts().readIntervalTimeout, 0u);
    ASSERT_EQ(port.SetReceiveTimeout(0, 5, 2), 0);
    EXPECT_EQ(port.Timeouts().readIntervalTimeout, SerialTimeouts::kReadReturnAtOnce);
    ASSERT_EQ(port.SetSendTimeout(0xFFFFFFFF, 10), 0);
    EXPECT_EQ(port.Timeouts().writeTotalTimeoutConstant, 0u);
    EXPECT_EQ(port.Timeouts().writeTotalTimeoutMultiplier, 0u);

    // Close forgets the applied total; the next Open applies 1000 ms again.
    port.Close();
    EXPECT_EQ(port.m_receive_timeout, 0xFFFFFFFFu);
    ASSERT_EQ(port.Open(nullptr), 0);
    ASSERT_EQ(port.GetReceiveTimeout(timeout), 0);
    EXPECT_EQ(timeout, 1000u);
    EXPECT_EQ(port.m_receive_timeout, 1000u);
}

TEST(Com232PortTest, SetBaudRange)
{
    ErrorTextCapture errors;
    TestCom232Port port;
    EXPECT_EQ(port.SetBaud(109), 10);
    EXPECT_EQ(port.SetBaud(256001), 10);
    EXPECT_EQ(port.m_baud, 57600u);
    // In range on a closed port: kept for the next Open, but reported.
    EXPECT_EQ(port.SetBaud(110), 6);
    EXPECT_EQ(port.m_baud, 110u);

    SerialPty pty;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    for (unsigned long rate : {110ul, 256000ul, 4800ul})
    {
        EXPECT_EQ(port.SetBaud(rate), 0) << rate;
        unsigned long baud = 0;
        ASSERT_EQ(port.GetBaud(baud), 0);
        EXPECT_EQ(baud, rate);
    }
}

TEST(Com232PortTest, SendReachesTheDevice)
{
    ErrorTextCapture errors;
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    EXPECT_EQ(port.Send("x", 1, 1000, nullptr), 6);
    ASSERT_EQ(port.Open(nullptr), 0);
    const std::string message = "$PASHQ,PRT*21\r\n";
    EXPECT_EQ(port.Send(message.data(), static_cast<unsigned>(message.size()), 1000, nullptr), 0);
    EXPECT_EQ(port.GetSendCount(), message.size());
    EXPECT_EQ(pty.Read(message.size()), message);
    EXPECT_EQ(port.Flush(), 0);
    EXPECT_EQ(port.ClearXmit(), 0);

    CancelReport report;
    report.cancel = true;
    EXPECT_EQ(port.Send("x", 1, 1000, &report), 234);
}

TEST(Com232PortTest, ClearRcvrPurgesOrDrains)
{
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    pty.Write(std::string(300, 'p'));
    ASSERT_TRUE(WaitWaiting(port, 300));
    EXPECT_EQ(port.ClearRcvr(), 0);
    EXPECT_EQ(port.PeekReceiveBuffer(), 0);

    // A Bluetooth virtual port is not purged: what waits is read away.
    SerialPty pty2;
    VirtualCOMPort bluetooth(true);
    ASSERT_EQ(bluetooth.SetSettings(pty2.Settings()), 0);
    ASSERT_EQ(bluetooth.Open(nullptr), 0);
    pty2.Write(std::string(3000, 'b'));
    ASSERT_TRUE(WaitWaiting(bluetooth, 3000));
    EXPECT_EQ(bluetooth.ClearRcvr(), 0);
    EXPECT_EQ(bluetooth.PeekReceiveBuffer(), 0);

    port.Close();
    EXPECT_EQ(port.PeekReceiveBuffer(), -1);
}

TEST(Com232PortTest, LinesAndBreak)
{
    ErrorTextCapture errors;
    SerialPty pty;
    TestCom232Port port;
    EXPECT_FALSE(port.CheckDSR());
    EXPECT_EQ(port.BreakXmit(10), 6);
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    EXPECT_EQ(port.BreakXmit(0), 0);
    EXPECT_EQ(port.ClearErrs(), 0);
    EXPECT_EQ(port.SetQueueSizes(4096, 4096), 0);
    // A pseudo-terminal has no modem lines to read or drive.
    EXPECT_FALSE(port.CheckDSR());
    EXPECT_FALSE(port.CheckCTS());
    EXPECT_EQ(port.SetDTRState(false), 343);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E343"));
    EXPECT_TRUE(port.CheckDTR());
}

TEST(Com232PortTest, WaitForReadEventAndAbort)
{
    ErrorTextCapture errors;
    SerialPty pty;
    TestCom232Port port;
    EXPECT_EQ(port.WaitForReadEvent(), 20);
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);

    auto reader = std::async(std::launch::async, [&] { return port.WaitForReadEvent(); });
    pty.Write("!");
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(reader.get(), 0);
    port.ClearRcvr();

    // Another thread ends a blocked wait, also while it sends.
    reader = std::async(std::launch::async, [&] { return port.WaitForReadEvent(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(port.Send("ok", 2, 1000, nullptr), 0);
    port.AbortReadEvent();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(reader.get(), 377);

    // Closing the port also releases the reader.
    reader = std::async(std::launch::async, [&] { return port.WaitForReadEvent(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    port.Close();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(reader.get(), 377);
}

TEST(Com232PortTest, HungUpLineIsAReadFailure)
{
    ErrorTextCapture errors;
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    pty.Hangup();
    unsigned char buffer[8];
    EXPECT_NE(port.Receive(buffer, 4, 100, nullptr), 0);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E7"));
    EXPECT_EQ(port.ReceiveUntilTimeout(buffer, 4, 0, 0, nullptr), 7);
    // The port stays open until its owner closes it.
    EXPECT_TRUE(port.IsOpen());
}

TEST(Com232PortTest, AlwaysOpenPortIgnoresCloseAndRetriesASend)
{
    ErrorTextCapture errors;
    SerialPty pty;
    AlwaysOpenCOMPort port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    EXPECT_EQ(port.Close(), 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Open(nullptr), 0);
    EXPECT_EQ(port.Send("abc", 3, 1000, nullptr), 0);
    EXPECT_EQ(pty.Read(3), "abc");

    // With the other end gone the send fails, the reopen fails too, and
    // the first failure is returned.
    pty.Hangup();
    EXPECT_EQ(port.Send("abc", 3, 1000, nullptr), 8);
}

TEST(Com232PortTest, AdoptedHandleStaysOpen)
{
    SerialPty pty;
    const int fd = open(pty.slave().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    {
        TestCom232Port port;
        port.SetHandle(reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
        EXPECT_TRUE(port.IsOpen());
        ASSERT_EQ(port.Open(nullptr), 0);
        EXPECT_EQ(port.Fd(), fd);
        EXPECT_EQ(port.Send("hi", 2, 1000, nullptr), 0);
        EXPECT_EQ(pty.Read(2), "hi");
        EXPECT_EQ(port.Close(), 0);
        EXPECT_TRUE(port.IsOpen());
    }
    EXPECT_GE(fcntl(fd, F_GETFD), 0);
    close(fd);
}

TEST(Com232PortTest, PortLogHoldsTheReceivedBytes)
{
    ScratchFolder folder;
    SerialPty pty;
    TestCom232Port port;
    ASSERT_EQ(port.SetSettings(pty.Settings()), 0);
    ASSERT_EQ(port.TurnLoggingOn(folder.WideFile("port.log"), false), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    pty.Write("GGA");
    unsigned char buffer[8];
    ASSERT_EQ(port.Receive(buffer, 3, 5000, nullptr), 0);
    EXPECT_EQ(port.Send("sent", 4, 1000, nullptr), 0);
    port.Close();
    EXPECT_EQ(ReadBytes(folder.File("port.log")), "GGA");
}
