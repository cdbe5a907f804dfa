#include "SerialRead.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <initializer_list>
#include <map>
#include <mutex>
#include <platform/SerialPort.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace
{

std::mutex g_mapLock;
std::map<std::string, std::string>& PortMap()
{
    static std::map<std::string, std::string> map;
    return map;
}

// "com3:" and "COM3" name the same port.
std::string NormalisePortName(const std::string& name)
{
    std::string key = name;
    while (!key.empty() && key.back() == ':')
        key.pop_back();
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

struct BaudEntry
{
    uint32_t rate;
    speed_t speed;
};

constexpr BaudEntry kBaudRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedFromRate(uint32_t rate, speed_t& speed)
{
    for (const BaudEntry& e : kBaudRates)
        if (e.rate == rate)
        {
            speed = e.speed;
            return true;
        }
    return false;
}

uint32_t RateFromSpeed(speed_t speed)
{
    for (const BaudEntry& e : kBaudRates)
        if (e.speed == speed)
            return e.rate;
    return 0;
}

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > INT_MAX ? INT_MAX : int(left);
}

} // namespace

SerialPort::~SerialPort()
{
    Close();
}

void SerialPort::MapPortName(const std::string& name, const std::string& devicePath)
{
    std::lock_guard<std::mutex> lock(g_mapLock);
    if (devicePath.empty())
        PortMap().erase(NormalisePortName(name));
    else
        PortMap()[NormalisePortName(name)] = devicePath;
}

std::string SerialPort::DevicePath(const std::string& name)
{
    std::string key = NormalisePortName(name);
    {
        std::lock_guard<std::mutex> lock(g_mapLock);
        auto it = PortMap().find(key);
        if (it != PortMap().end())
            return it->second;
    }
    // COMn is the n-th serial device, counted from 1.
    if (key.size() > 3 && key.compare(0, 3, "COM") == 0 &&
        std::all_of(key.begin() + 3, key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        key.size() <= 6)
    {
        int n = std::stoi(key.substr(3));
        if (n >= 1)
            return "/dev/ttyS" + std::to_string(n - 1);
    }
    return name;
}

bool SerialPort::Fail(int error)
{
    m_lastError = error ? error : EIO;
    return false;
}

bool SerialPort::Open(const std::string& name, Access access)
{
    Close();
    std::string path = DevicePath(name);
    int flags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    flags |= access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    // No O_CREAT: only an existing device is opened.
    int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return Fail(errno);
    if (!::isatty(fd))
    {
        ::close(fd);
        return Fail(ENOTTY);
    }
    // Exclusive use: a second opener, in this process or another, is refused.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        int e = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return Fail(e);
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    m_name = name;
    m_lastError = 0;
    return true;
}

void SerialPort::Close()
{
    if (m_fd >= 0)
    {
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
    m_fd = -1;
    m_name.clear();
}

bool SerialPort::GetSettings(SerialSettings& settings)
{
    if (m_fd < 0)
        return Fail(EBADF);
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return Fail(errno);
    settings.baudRate = RateFromSpeed(::cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE)
    {
    case CS5:
        settings.dataBits = 5;
        break;
    case CS6:
        settings.dataBits = 6;
        break;
    case CS7:
        settings.dataBits = 7;
        break;
    default:
        settings.dataBits = 8;
        break;
    }
    if (!(tio.c_cflag & PARENB))
        settings.parity = SerialParity::None;
    else if (tio.c_cflag & CMSPAR)
        settings.parity = (tio.c_cflag & PARODD) ? SerialParity::Mark : SerialParity::Space;
    else
        settings.parity = (tio.c_cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
    settings.stopBits = (tio.c_cflag & CSTOPB) ? SerialStopBits::Two : SerialStopBits::One;
    settings.parityCheck = (tio.c_iflag & INPCK) != 0;
    settings.rtsCtsFlow = (tio.c_cflag & CRTSCTS) != 0;
    settings.xonXoffOut = (tio.c_iflag & IXON) != 0;
    settings.xonXoffIn = (tio.c_iflag & IXOFF) != 0;
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) == 0)
    {
        settings.dtr = (lines & TIOCM_DTR) != 0;
        settings.rts = (lines & TIOCM_RTS) != 0;
    }
    return true;
}

bool SerialPort::SetSettings(const SerialSettings& settings)
{
    if (m_fd < 0)
        return Fail(EBADF);
    speed_t speed;
    if (!SpeedFromRate(settings.baudRate, speed) || settings.dataBits < 5 || settings.dataBits > 8)
        return Fail(EINVAL);
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return Fail(errno);

    // Binary mode: bytes pass unchanged in both directions, nulls included.
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | IGNPAR);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;

    tio.c_cflag &= ~CSIZE;
    tio.c_cflag |= settings.dataBits == 5   ? CS5
                   : settings.dataBits == 6 ? CS6
                   : settings.dataBits == 7 ? CS7
                                            : CS8;
    tio.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (settings.parity)
    {
    case SerialParity::None:
        break;
    case SerialParity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case SerialParity::Even:
        tio.c_cflag |= PARENB;
        break;
    case SerialParity::Mark:
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SerialParity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (settings.stopBits == SerialStopBits::One)
        tio.c_cflag &= ~CSTOPB;
    else
        tio.c_cflag |= CSTOPB;
    if (settings.parityCheck)
        tio.c_iflag |= INPCK;
    else
        tio.c_iflag &= ~INPCK;
    if (settings.rtsCtsFlow)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~CRTSCTS;
    if (settings.xonXoffOut)
        tio.c_iflag |= IXON;
    else
        tio.c_iflag &= ~IXON;
    if (settings.xonXoffIn)
        tio.c_iflag |= IXOFF;
    else
        tio.c_iflag &= ~IXOFF;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return Fail(errno);

    // Modem lines; a device without them (a pseudo-terminal) is no failure.
    int raise = 0, drop = 0;
    (settings.dtr ? raise : drop) |= TIOCM_DTR;
    if (!settings.rtsCtsFlow)
        (settings.rts ? raise : drop) |= TIOCM_RTS;
    for (auto [request, bits] : {std::pair{TIOCMBIS, raise}, std::pair{TIOCMBIC, drop}})
    {
        if (bits && ::ioctl(m_fd, request, &bits) != 0 && errno != ENOTTY && errno != EINVAL)
            return Fail(errno);
    }
    return true;
}

bool SerialPort::GetTimeouts(SerialTimeouts& timeouts) const
{
    timeouts = m_timeouts;
    return true;
}

bool SerialPort::SetTimeouts(const SerialTimeouts& timeouts)
{
    m_timeouts = timeouts;
    return true;
}

bool SerialPort::Write(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (m_fd < 0)
        return Fail(EBADF);
    if (length && !data)
        return Fail(EINVAL);
    uint64_t total =
        uint64_t(m_timeouts.writeTotalTimeoutMultiplier) * length + m_timeouts.writeTotalTimeoutConstant;
    bool timed = total != 0;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(total);
    const auto* p = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < length)
    {
        ssize_t n = ::write(m_fd, p + done, length - done);
        if (n > 0)
        {
            done += size_t(n);
            if (written)
                *written = done;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return Fail(errno);
        pollfd pfd{m_fd, POLLOUT, 0};
        int wait = timed ? MillisecondsLeft(deadline) : -1;
        if (timed && wait == 0)
            return Fail(ETIMEDOUT);
        int r = ::poll(&pfd, 1, wait);
        if (r < 0 && errno != EINTR)
            return Fail(errno);
        if (r == 0)
            return Fail(ETIMEDOUT);
        if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL)))
            return Fail(EIO);
    }
    return true;
}

bool SerialPort::Read(void* data, size_t length, size_t* received)
{
    if (received)
        *received = 0;
    if (m_fd < 0)
        return Fail(EBADF);
    if (length && !data)
        return Fail(EINVAL);
    const int error = ReadWithTimeouts(m_fd, data, length, m_timeouts, received);
    return error == 0 ? true : Fail(error);
}

bool SerialPort::Purge(bool input, bool output)
{
    if (m_fd < 0)
        return Fail(EBADF);
    int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : output ? TCOFLUSH : -1;
    if (which >= 0 && ::tcflush(m_fd, which) != 0)
        return Fail(errno);
    return true;
}

void SerialPort::ClearError()
{
    m_lastError = 0;
}
