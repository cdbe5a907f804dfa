#include "SerialDeviceTermios.h"
#include "SerialRead.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <platform/SerialDevice.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > INT_MAX ? INT_MAX : int(left);
}

// A device without modem lines (a pseudo-terminal) answers these.
bool NoModemLines(int error)
{
    return error == ENOTTY || error == EINVAL;
}

} // namespace

SerialDevice::SerialDevice()
{
    if (::pipe2(m_abortPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_abortPipe[0] = m_abortPipe[1] = -1;
}

SerialDevice::~SerialDevice()
{
    Close();
    for (int fd : m_abortPipe)
        if (fd >= 0)
            ::close(fd);
}

std::string SerialDevice::DevicePath(const std::string& name)
{
    std::string key = name;
    static const std::string kDeviceSpace = "$device\\";
    if (key.size() >= kDeviceSpace.size() &&
        std::equal(kDeviceSpace.begin(), kDeviceSpace.end(), key.begin(),
                   [](char a, char b)
                   { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); }))
        key.erase(0, kDeviceSpace.size());
    while (!key.empty() && key.back() == ':')
        key.pop_back();
    return SerialPort::DevicePath(key);
}

bool SerialDevice::Fail(int error)
{
    m_lastError = error ? error : EIO;
    return false;
}

bool SerialDevice::Open(const std::string& name)
{
    Close();
    const std::string path = DevicePath(name);
    // No O_CREAT: only an existing device is opened.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
    if (!MakeLineRaw(fd))
    {
        int e = errno;
        ::close(fd);
        return Fail(e);
    }
    std::lock_guard<std::mutex> lock(m_state);
    DrainAbortPipe();
    m_timeouts = SerialTimeouts();
    m_dtr = SerialLineControl::On;
    m_rts = SerialLineControl::On;
    m_dsrFlow = false;
    m_attached = false;
    m_lastError = 0;
    m_fd = fd;
    return true;
}

bool SerialDevice::Attach(int descriptor)
{
    Close();
    if (descriptor < 0 || ::fcntl(descriptor, F_GETFD) < 0)
        return Fail(EBADF);
    // The reads and writes below wait with poll and never block in the call.
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(m_state);
    DrainAbortPipe();
    m_timeouts = SerialTimeouts();
    m_attached = true;
    m_lastError = 0;
    m_fd = descriptor;
    return true;
}

void SerialDevice::Close()
{
    std::unique_lock<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return;
    // Wake every reader thread and let it leave before the descriptor goes.
    while (m_waiters > 0)
    {
        AbortWait();
        m_waiterLeft.wait_for(lock, std::chrono::milliseconds(20));
    }
    m_fd = -1;
    if (!m_attached)
    {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
    m_attached = false;
    DrainAbortPipe();
}

bool SerialDevice::GetControlBlock(SerialControlBlock& block)
{
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    if (!ReadLineSettings(fd, block))
        return Fail(errno);
    block.outxDsrFlow = m_dsrFlow;
    block.dtrControl = m_dtr;
    block.rtsControl = block.outxCtsFlow ? SerialLineControl::Handshake : m_rts;
    return true;
}

bool SerialDevice::SetControlBlock(const SerialControlBlock& block)
{
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    if (!WriteLineSettings(fd, block))
        return Fail(errno);
    m_dsrFlow = block.outxDsrFlow;
    const bool ctsFlow = block.outxCtsFlow || block.rtsControl == SerialLineControl::Handshake;
    return ApplyLines(block.dtrControl, block.rtsControl, ctsFlow);
}

bool SerialDevice::ApplyLines(SerialLineControl dtr, SerialLineControl rts, bool handshake)
{
    int fd = m_fd;
    int raise = 0, drop = 0;
    (dtr == SerialLineControl::Off ? drop : raise) |= TIOCM_DTR;
    if (!handshake)
        (rts == SerialLineControl::Off ? drop : raise) |= TIOCM_RTS;
    if (raise && ::ioctl(fd, TIOCMBIS, &raise) != 0 && !NoModemLines(errno))
        return Fail(errno);
    if (drop && ::ioctl(fd, TIOCMBIC, &drop) != 0 && !NoModemLines(errno))
        return Fail(errno);
    m_dtr = dtr;
    m_rts = handshake ? SerialLineControl::Handshake : rts;
    return true;
}

bool SerialDevice::GetTimeouts(SerialTimeouts& timeouts) const
{
    std::lock_guard<std::mutex> lock(m_state);
    if (m_fd < 0)
        return false;
    timeouts = m_timeouts;
    return true;
}

bool SerialDevice::SetTimeouts(const SerialTimeouts& timeouts)
{
    std::lock_guard<std::mutex> lock(m_state);
    if (m_fd < 0)
        return Fail(EBADF);
    m_timeouts = timeouts;
    return true;
}

bool SerialDevice::Read(void* data, size_t length, size_t* received)
{
    if (received)
        *received = 0;
    const int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    if (length && !data)
        return Fail(EINVAL);
    SerialTimeouts t;
    {
        std::lock_guard<std::mutex> lock(m_state);
        t = m_timeouts;
    }
    const int error = ReadWithTimeouts(fd, data, length, t, received);
    return error == 0 ? true : Fail(error);
}

bool SerialDevice::Write(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    const int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    if (length && !data)
        return Fail(EINVAL);
    SerialTimeouts t;
    {
        std::lock_guard<std::mutex> lock(m_state);
        t = m_timeouts;
    }
    const uint64_t total = uint64_t(t.writeTotalTimeoutMultiplier) * length + t.writeTotalTimeoutConstant;
    const bool timed = total != 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(total);
    const auto* p = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < length)
    {
        ssize_t n = ::write(fd, p + done, length - done);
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
        int wait = -1;
        if (timed)
        {
            wait = MillisecondsLeft(deadline);
            if (wait == 0)
                break; // time-out: the count tells how much went out
        }
        pollfd pfd{fd, POLLOUT, 0};
        int r = ::poll(&pfd, 1, wait);
        if (r < 0 && errno != EINTR)
            return Fail(errno);
        if (r == 0)
            break;
        if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL)))
            return Fail(EIO);
    }
    return true;
}

bool SerialDevice::Purge(bool input, bool output)
{
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : output ? TCOFLUSH : -1;
    if (which >= 0 && ::tcflush(fd, which) != 0)
        return Fail(errno);
    return true;
}

bool SerialDevice::ClearError(size_t* queued)
{
    if (queued)
        *queued = 0;
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    // termios keeps no sticky error state; what remains is the queue count.
    int count = 0;
    if (::ioctl(fd, FIONREAD, &count) != 0)
        return Fail(errno);
    if (queued)
        *queued = count > 0 ? size_t(count) : 0;
    m_lastError = 0;
    return true;
}

bool SerialDevice::Drain()
{
    const int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    while (::tcdrain(fd) != 0)
        if (errno != EINTR)
            return Fail(errno);
    return true;
}

bool SerialDevice::SetQueueSizes(size_t, size_t)
{
    return m_fd >= 0 ? true : Fail(EBADF);
}

bool SerialDevice::GetModemStatus(bool& cts, bool& dsr)
{
    cts = dsr = false;
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    int lines = 0;
    if (::ioctl(fd, TIOCMGET, &lines) != 0)
        return Fail(errno);
    cts = (lines & TIOCM_CTS) != 0;
    dsr = (lines & TIOCM_DSR) != 0;
    return true;
}

bool SerialDevice::SetDTR(bool on)
{
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    int bits = TIOCM_DTR;
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0)
        return Fail(errno);
    m_dtr = on ? SerialLineControl::On : SerialLineControl::Off;
    return true;
}

bool SerialDevice::SetRTS(bool on)
{
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    int bits = TIOCM_RTS;
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0)
        return Fail(errno);
    m_rts = on ? SerialLineControl::On : SerialLineControl::Off;
    return true;
}

bool SerialDevice::SetBreak(bool on)
{
    std::lock_guard<std::mutex> lock(m_state);
    int fd = m_fd;
    if (fd < 0)
        return Fail(EBADF);
    if (::ioctl(fd, on ? TIOCSBRK : TIOCCBRK) != 0)
        return Fail(errno);
    return true;
}

SerialDevice::WaitResult SerialDevice::WaitForInput()
{
    std::unique_lock<std::mutex> lock(m_state);
    const int fd = m_fd;
    if (fd < 0)
    {
        Fail(EBADF);
        return WaitResult::Failed;
    }
    ++m_waiters;
    lock.unlock();

    WaitResult result = WaitResult::Failed;
    for (;;)
    {
        pollfd pfd[2] = {{fd, POLLIN, 0}, {m_abortPipe[0], POLLIN, 0}};
        int r = ::poll(pfd, 2, -1);
        if (r < 0)
        {
            if (errno == EINTR)
                continue;
            Fail(errno);
            break;
        }
        if (pfd[1].revents & POLLIN)
        {
            result = WaitResult::Aborted;
            break;
        }
        if (pfd[0].revents & POLLIN)
        {
            result = WaitResult::Input;
            break;
        }
        if (pfd[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        {
            Fail(EIO);
            break;
        }
    }

    lock.lock();
    if (result == WaitResult::Aborted)
        DrainAbortPipe();
    --m_waiters;
    m_waiterLeft.notify_all();
    return result;
}

void SerialDevice::AbortWait()
{
    if (m_abortPipe[1] < 0)
        return;
    const char wake = 1;
    // A full pipe already holds a wake-up.
    ssize_t ignored = ::write(m_abortPipe[1], &wake, 1);
    (void)ignored;
}

void SerialDevice::DrainAbortPipe()
{
    if (m_abortPipe[0] < 0)
        return;
    char scratch[64];
    while (::read(m_abortPipe[0], scratch, sizeof scratch) > 0)
    {
    }
}
