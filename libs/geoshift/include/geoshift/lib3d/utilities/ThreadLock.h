#pragma once

// ThreadLock: a recursive lock owned by one thread at a time. The owner may
// take it again and must release it as often; a release by another thread is
// ignored. A thread that finds the lock owned by another polls every 50 ms,
// so the lock suits short, rare regions such as posting a status message.

#include <cstdint>
#include <mutex>

namespace Korvane::Lib3D::Utilities
{

class ThreadLock
{
public:
    ThreadLock() = default;
    ~ThreadLock() = default;
    ThreadLock(const ThreadLock&) = delete;
    ThreadLock& operator=(const ThreadLock&) = delete;

    // Takes the lock when it is free or already the caller's; never waits.
    bool TryAcquire();
    // Returns (true) once the calling thread owns the lock.
    bool Acquire();
    void Release();

    // The owning thread (0 when free) and its depth, for inspection.
    uint32_t Owner() const;
    int32_t Depth() const;

private:
    mutable std::mutex criticalSection;
    uint32_t ownerThread = 0;
    int32_t depth = 0;
};

// Holds a ThreadLock for the guard's lifetime.
class ThreadLockGuard
{
public:
    explicit ThreadLockGuard(ThreadLock* lock) : lock(lock) { lock->Acquire(); }
    ~ThreadLockGuard() { lock->Release(); }
    ThreadLockGuard(const ThreadLockGuard&) = delete;
    ThreadLockGuard& operator=(const ThreadLockGuard&) = delete;

private:
    ThreadLock* lock;
};

} // namespace Korvane::Lib3D::Utilities
