#include "SerialRead.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <poll.h>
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
} // namespace

int ReadWithTimeouts(int fd, void* data, size_t length, const SerialTimeouts& t, size_t* received)
{
    const bool atOnce = t.readIntervalTimeout == SerialTimeouts::kReadReturnAtOnce &&
                        t.readTotalTimeoutMultiplier == 0 && t.readTotalTimeoutConstant == 0;
    const uint64_t total = uint64_t(t.readTotalTimeoutMultiplier) * length + t.readTotalTimeoutConstant;
    const bool timed = total != 0;
    const bool interval = !atOnce && t.readIntervalTimeout != 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(total);
    auto* p = static_cast<unsigned char*>(data);
    size_t done = 0;
    while (done < length)
    {
        ssize_t n = ::read(fd, p + done, length - done);
        if (n > 0)
        {
            done += size_t(n);
            if (received)
                *received = done;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (n < 0 && errno != EAGAIN))
        {
            // The other end has gone (hang-up); what arrived is kept.
            return done ? 0 : (n == 0 ? EIO : errno);
        }
        if (atOnce)
            break;
        int wait = -1;
        if (timed)
        {
            wait = MillisecondsLeft(deadline);
            if (wait == 0)
                break;
        }
        if (interval && done > 0)
        {
            int gap = t.readIntervalTimeout > INT_MAX ? INT_MAX : int(t.readIntervalTimeout);
            wait = wait < 0 ? gap : std::min(wait, gap);
        }
        pollfd pfd{fd, POLLIN, 0};
        int r = ::poll(&pfd, 1, wait);
        if (r < 0 && errno != EINTR)
            return errno;
        if (r == 0)
            break;
        if (r > 0 && (pfd.revents & POLLNVAL))
            return EBADF;
        if (r > 0 && !(pfd.revents & POLLIN) && (pfd.revents & (POLLHUP | POLLERR)))
            return done ? 0 : EIO;
    }
    return 0;
}
