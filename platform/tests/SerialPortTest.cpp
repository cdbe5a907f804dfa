#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <platform/SerialPort.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

// A pseudo-terminal pair: the test plays the device at the master side while
// the port under test opens the slave.
class PtyPair
{
public:
    PtyPair()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slave = ptsname(m_master);
        // The master side must pass bytes through unchanged too.
        termios tio{};
        if (m_master >= 0 && tcgetattr(m_master, &tio) == 0)
        {
            cfmakeraw(&tio);
            tcsetattr(m_master, TCSANOW, &tio);
        }
    }
    ~PtyPair()
    {
        if (m_master >= 0)
            close(m_master);
    }
    bool ok() const { return m_master >= 0 && !m_slave.empty(); }
    const std::string& slave() const { return m_slave; }
    int master() const { return m_master; }

    std::string ReadMaster(size_t expected, int timeoutMs = 2000)
    {
        std::string out;
        while (out.size() < expected)
        {
            pollfd pfd{m_master, POLLIN, 0};
            if (poll(&pfd, 1, timeoutMs) <= 0)
                break;
            char buf[256];
            ssize_t n = read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, size_t(n));
        }
        return out;
    }
    void WriteMaster(const std::string& s)
    {
        ASSERT_EQ(write(m_master, s.data(), s.size()), ssize_t(s.size()));
    }

private:
    int m_master = -1;
    std::string m_slave;
};

} // namespace

TEST(SerialPortTest, PortNamesMapToDevices)
{
    EXPECT_EQ(SerialPort::DevicePath("COM1:"), "/dev/ttyS0");
    EXPECT_EQ(SerialPort::DevicePath("com4"), "/dev/ttyS3");
    EXPECT_EQ(SerialPort::DevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPort::DevicePath("COM0:"), "COM0:");
    SerialPort::MapPortName("COM7:", "/dev/pts/99");
    EXPECT_EQ(SerialPort::DevicePath("COM7"), "/dev/pts/99");
    SerialPort::MapPortName("COM7", "");
    EXPECT_EQ(SerialPort::DevicePath("COM7:"), "/dev/ttyS6");
}

TEST(SerialPortTest, OpensOnlyExistingDevicesAndOnlyOnce)
{
    SerialPort port;
    EXPECT_FALSE(port.Open("/nonexistent/tty"));
    EXPECT_EQ(port.LastError(), ENOENT);
    EXPECT_FALSE(port.Open("/dev/null")); // not a terminal
    EXPECT_EQ(port.LastError(), ENOTTY);

    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(port.Open(pty.slave()));
    SerialPort second;
    EXPECT_FALSE(second.Open(pty.slave()));
    port.Close();
    EXPECT_TRUE(second.Open(pty.slave()));
}

TEST(SerialPortTest, SettingsRoundTrip)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slave()));
    SerialSettings s;
    s.baudRate = 115200;
    // A pseudo-terminal keeps 8 data bits without parity whatever is asked,
    // so those two are not checked on the way back.
    s.stopBits = SerialStopBits::Two;
    s.parityCheck = true;
    s.xonXoffOut = true;
    ASSERT_TRUE(port.SetSettings(s));
    SerialSettings r;
    ASSERT_TRUE(port.GetSettings(r));
    EXPECT_EQ(r.baudRate, 115200u);
    EXPECT_EQ(r.stopBits, SerialStopBits::Two);
    EXPECT_TRUE(r.parityCheck);
    EXPECT_TRUE(r.xonXoffOut);
    EXPECT_FALSE(r.xonXoffIn);

    s.baudRate = 12345;
    EXPECT_FALSE(port.SetSettings(s));
    EXPECT_EQ(port.LastError(), EINVAL);
    s.baudRate = 9600;
    s.dataBits = 9;
    EXPECT_FALSE(port.SetSettings(s));
}

TEST(SerialPortTest, BytesPassUnchangedBothWays)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    ASSERT_TRUE(port.Open("COM9:") == false);
    SerialPort::MapPortName("COM9:", pty.slave());
    ASSERT_TRUE(port.Open("COM9:"));
    SerialPort::MapPortName("COM9:", "");
    SerialSettings s;
    s.baudRate = 115200;
    ASSERT_TRUE(port.SetSettings(s));
    SerialTimeouts t;
    t.readTotalTimeoutConstant = 2000;
    t.writeTotalTimeoutConstant = 2000;
    ASSERT_TRUE(port.SetTimeouts(t));

    const std::string out("a\r\nb\0\x11\x13\xff", 8);
    size_t written = 0;
    ASSERT_TRUE(port.Write(out.data(), out.size(), &written));
    EXPECT_EQ(written, out.size());
    EXPECT_EQ(pty.ReadMaster(out.size()), out);

    pty.WriteMaster(out);
    char buf[8] = {};
    size_t got = 0;
    ASSERT_TRUE(port.Read(buf, sizeof buf, &got));
    EXPECT_EQ(std::string(buf, got), out);
}

TEST(SerialPortTest, ReadTimeoutsReturnWhatArrived)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slave()));
    ASSERT_TRUE(port.SetSettings(SerialSettings{}));
    char buf[16];
    size_t got = 99;

    // Return at once: nothing there yet, no wait.
    SerialTimeouts atOnce;
    atOnce.readIntervalTimeout = SerialTimeouts::kReadReturnAtOnce;
    ASSERT_TRUE(port.SetTimeouts(atOnce));
    ASSERT_TRUE(port.Read(buf, sizeof buf, &got));
    EXPECT_EQ(got, 0u);

    // A total time-out with fewer bytes than asked returns those bytes.
    SerialTimeouts total;
    total.readTotalTimeoutConstant = 50;
    ASSERT_TRUE(port.SetTimeouts(total));
    pty.WriteMaster("xyz");
    ASSERT_TRUE(port.Read(buf, sizeof buf, &got));
    EXPECT_EQ(std::string(buf, got), "xyz");

    // An interval time-out ends the read after a pause following the first
    // byte.
    SerialTimeouts interval;
    interval.readIntervalTimeout = 20;
    ASSERT_TRUE(port.SetTimeouts(interval));
    pty.WriteMaster("12");
    ASSERT_TRUE(port.Read(buf, sizeof buf, &got));
    EXPECT_EQ(std::string(buf, got), "12");
}

TEST(SerialPortTest, PurgeDiscardsPendingInput)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slave()));
    ASSERT_TRUE(port.SetSettings(SerialSettings{}));
    pty.WriteMaster("stale");
    // Let the bytes reach the slave's input queue before purging.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(port.Purge(true, true));
    SerialTimeouts atOnce;
    atOnce.readIntervalTimeout = SerialTimeouts::kReadReturnAtOnce;
    ASSERT_TRUE(port.SetTimeouts(atOnce));
    char buf[8];
    size_t got = 99;
    ASSERT_TRUE(port.Read(buf, sizeof buf, &got));
    EXPECT_EQ(got, 0u);
}

TEST(SerialPortTest, ClosedPortFailsCleanly)
{
    SerialPort port;
    char b = 0;
    size_t n = 5;
    EXPECT_FALSE(port.Write(&b, 1, &n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(port.LastError(), EBADF);
    port.ClearError();
    EXPECT_EQ(port.LastError(), 0);
    EXPECT_FALSE(port.Read(&b, 1, &n));
    EXPECT_FALSE(port.Purge(true, true));
    SerialSettings s;
    EXPECT_FALSE(port.GetSettings(s));
}

TEST(SerialPortTest, WriteTimeoutEndsABlockedWrite)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slave(), SerialPort::Access::Write));
    ASSERT_TRUE(port.SetSettings(SerialSettings{}));
    SerialTimeouts t;
    t.writeTotalTimeoutConstant = 50;
    ASSERT_TRUE(port.SetTimeouts(t));
    // Nobody reads the other end, so the terminal's buffer fills up.
    std::string big(1 << 20, 'x');
    size_t written = 0;
    EXPECT_FALSE(port.Write(big.data(), big.size(), &written));
    EXPECT_EQ(port.LastError(), ETIMEDOUT);
    EXPECT_LT(written, big.size());
}
