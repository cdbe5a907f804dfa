#include <geoshift/lib3d/utilities/FileStatus.h>
#include <geoshift/lib3d/utilities/ThreadLock.h>

namespace Korvane::Lib3D::Utilities
{

namespace
{
constexpr uint32_t PollMilliseconds = 50;
}

bool ThreadLock::TryAcquire()
{
    const uint32_t self = CurrentThreadId();
    std::lock_guard<std::mutex> guard(criticalSection);
    if (ownerThread == 0)
        ownerThread = self;
    if (ownerThread != self)
        return false;
    ++depth;
    return true;
}

bool ThreadLock::Acquire()
{
    while (!TryAcquire())
        SleepMilliseconds(PollMilliseconds);
    return true;
}

void ThreadLock::Release()
{
    const uint32_t self = CurrentThreadId();
    std::lock_guard<std::mutex> guard(criticalSection);
    if (ownerThread != self)
        return;
    if (--depth <= 0)
    {
        depth = 0;
        ownerThread = 0;
    }
}

uint32_t ThreadLock::Owner() const
{
    std::lock_guard<std::mutex> guard(criticalSection);
    return ownerThread;
}

int32_t ThreadLock::Depth() const
{
    std::lock_guard<std::mutex> guard(criticalSection);
    return depth;
}

} // namespace Korvane::Lib3D::Utilities
