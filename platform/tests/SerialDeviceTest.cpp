#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <platform/SerialDevice.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

// A pseudo-terminal pair: the test plays the instrument at the master side
// while the device under test opens the slave.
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
    ~Pty()
    {
        if (m_master >= 0)
            close(m_master);
    }
    const std::string& slave() const { return m_slave; }
    void Write(const std::string& bytes)
    {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    std::string Read(size_t expected)
    {
        std::string out;
        while (out.size() < expected)
        {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                break;
            char buf[256];
            ssize_t n = read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, size_t(n));
        }
        return out;
    }

private:
    int m_master = -1;
    std::string m_slave;
};

// Waits (bounded) until the slave side has n bytes queued.
bool WaitQueued(SerialDevice& device, size_t n)
{
    for (int i = 0; i < 500; ++i)
    {
        size_t queued = 0;
        if (device.ClearError(&queued) && queued >= n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(SerialDeviceTest, DevicePathAcceptsTheHandheldForms)
{
    SerialPort::MapPortName("COM47", "/dev/pts/test47");
    EXPECT_EQ(SerialDevice::DevicePath("$device\\COM47:"), "/dev/pts/test47");
    EXPECT_EQ(SerialDevice::DevicePath("COM47:"), "/dev/pts/test47");
    SerialPort::MapPortName("COM47", "");
    EXPECT_EQ(SerialDevice::DevicePath("COM3:"), "/dev/ttyS2");
    EXPECT_EQ(SerialDevice::DevicePath("/dev/ttyUSB0:"), "/dev/ttyUSB0");
}

TEST(SerialDeviceTest, ControlBlockRoundTripIncludingOddRates)
{
    Pty pty;
    SerialDevice device;
    ASSERT_TRUE(device.Open(pty.slave()));
    for (uint32_t rate : {9600u, 14400u, 57600u, 256000u})
    {
        SerialControlBlock block;
        block.baudRate = rate;
        block.byteSize = 7;
        block.parity = SerialParity::Mark;
        block.stopBits = SerialStopBits::Two;
        block.outX = true;
        block.rtsControl = SerialLineControl::Handshake;
        ASSERT_TRUE(device.SetControlBlock(block)) << rate;
        SerialControlBlock read;
        ASSERT_TRUE(device.GetControlBlock(read));
        EXPECT_EQ(read.baudRate, rate);
        // A pseudo-terminal always runs 8 data bits without parity, so
        // byte size and parity are not read back here.
        EXPECT_EQ(read.stopBits, SerialStopBits::Two);
        EXPECT_TRUE(read.outX);
        EXPECT_TRUE(read.outxCtsFlow);
        EXPECT_EQ(read.rtsControl, SerialLineControl::Handshake);
    }
    SerialControlBlock bad;
    bad.byteSize = 9;
    EXPECT_FALSE(device.SetControlBlock(bad));
    bad.byteSize = 8;
    bad.baudRate = 0;
    EXPECT_FALSE(device.SetControlBlock(bad));
}

TEST(SerialDeviceTest, ReadTimeoutModel)
{
    Pty pty;
    SerialDevice device;
    ASSERT_TRUE(device.Open(pty.slave()));
    SerialControlBlock block;
    ASSERT_TRUE(device.SetControlBlock(block));

    // Return at once with what is waiting.
    SerialTimeouts atOnce;
    atOnce.readIntervalTimeout = SerialTimeouts::kReadReturnAtOnce;
    ASSERT_TRUE(device.SetTimeouts(atOnce));
    char buffer[16] = {};
    size_t got = 99;
    ASSERT_TRUE(device.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(got, 0u);
    pty.Write("abc");
    ASSERT_TRUE(WaitQueued(device, 3));
    ASSERT_TRUE(device.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(std::string(buffer, got), "abc");

    // The interval time-out ends a read once the line falls silent.
    SerialTimeouts interval;
    interval.readIntervalTimeout = 50;
    interval.readTotalTimeoutConstant = 20000;
    ASSERT_TRUE(device.SetTimeouts(interval));
    pty.Write("xyz");
    ASSERT_TRUE(device.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(std::string(buffer, got), "xyz");

    // Writes reach the other end.
    size_t written = 0;
    ASSERT_TRUE(device.Write("hello", 5, &written));
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(pty.Read(5), "hello");
}

TEST(SerialDeviceTest, PurgeDropsWaitingInput)
{
    Pty pty;
    SerialDevice device;
    ASSERT_TRUE(device.Open(pty.slave()));
    pty.Write(std::string(100, 'x'));
    ASSERT_TRUE(WaitQueued(device, 100));
    ASSERT_TRUE(device.Purge(true, false));
    size_t queued = 1;
    ASSERT_TRUE(device.ClearError(&queued));
    EXPECT_EQ(queued, 0u);
}

TEST(SerialDeviceTest, WaitForInputWakesOnDataAbortAndClose)
{
    Pty pty;
    SerialDevice device;
    ASSERT_TRUE(device.Open(pty.slave()));

    auto waiter = std::async(std::launch::async, [&] { return device.WaitForInput(); });
    pty.Write("z");
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), SerialDevice::WaitResult::Input);
    ASSERT_TRUE(device.Purge(true, false));

    waiter = std::async(std::launch::async, [&] { return device.WaitForInput(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    device.AbortWait();
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), SerialDevice::WaitResult::Aborted);

    // An abort given before the reader waits is not lost.
    device.AbortWait();
    EXPECT_EQ(device.WaitForInput(), SerialDevice::WaitResult::Aborted);

    // Closing the device releases a blocked reader before the descriptor goes.
    waiter = std::async(std::launch::async, [&] { return device.WaitForInput(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    device.Close();
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(waiter.get(), SerialDevice::WaitResult::Input);
    EXPECT_EQ(device.WaitForInput(), SerialDevice::WaitResult::Failed);
}

TEST(SerialDeviceTest, AttachedDescriptorStaysOpenAfterClose)
{
    Pty pty;
    int fd = open(pty.slave().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    SerialDevice device;
    ASSERT_TRUE(device.Attach(fd));
    EXPECT_TRUE(device.IsAttached());
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_GE(fcntl(fd, F_GETFD), 0);
    close(fd);
    EXPECT_FALSE(device.Attach(-1));
}

TEST(SerialDeviceTest, LinesAndBreakOnAPseudoTerminal)
{
    Pty pty;
    SerialDevice device;
    ASSERT_TRUE(device.Open(pty.slave()));
    // A pseudo-terminal has no modem lines: the line calls fail, break works.
    bool cts = true, dsr = true;
    EXPECT_FALSE(device.GetModemStatus(cts, dsr));
    EXPECT_FALSE(cts);
    EXPECT_FALSE(dsr);
    EXPECT_FALSE(device.SetDTR(false));
    EXPECT_TRUE(device.SetBreak(true));
    EXPECT_TRUE(device.SetBreak(false));
    EXPECT_TRUE(device.Drain());

    // A second opener is refused while the device is in use.
    SerialDevice second;
    EXPECT_FALSE(second.Open(pty.slave()));
    EXPECT_NE(second.LastError(), 0);
}
