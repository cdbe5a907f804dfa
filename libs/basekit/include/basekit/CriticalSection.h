// Locks, events, mutexes and loaded libraries.
//
// A small class tree over the system's primitives: an abstract lock with Enter
// and Leave, a waitable variant with a time-out, a re-entrant critical section
// that reports long waits to the debug log, a named or unnamed mutex, scope
// guards that release on destruction, an auto-reset event that works together
// with a critical section, and a loaded-library handle. Nothing here records
// errors; results are booleans or wait codes (0 = signalled or acquired,
// WAIT_TIMEOUT, WAIT_FAILED).
//
// Scope guards belong to the thread that made them and cannot be copied: a copy
// would release the same lock a second time.
#pragma once

#include <memory>
#include <mutex>
#include <platform/Sync.h>

class LockObject
{
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;

protected:
    ~LockObject() = default;
};

class WaitableLockObject : public LockObject
{
public:
    void Enter() override = 0;
    void Leave() override = 0;
    // True exactly when Wait(timeout) answers 0.
    virtual bool TryToEnter(unsigned long timeout);
    virtual unsigned long Wait(unsigned long timeout) = 0;

protected:
    ~WaitableLockObject() = default;
};

// A re-entrant critical section: the owning thread may enter again; each entry
// needs one leave. Must not be destroyed while held.
class CriticalSection : public LockObject
{
public:
    explicit CriticalSection(bool lock_now = false);
    virtual ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Enters, and when the wait took more than 100 ms writes that to the debug
    // log (filter DRIVER_THREAD).
    void Lock() const;
    void Unlock() const;
    // Enters when free or already owned by the caller; false at once otherwise.
    bool TryLock() const;

    void Enter() override { Lock(); }
    void Leave() override { Unlock(); }

private:
    friend class Event;
    mutable std::recursive_mutex m_section;
};

class CriticalSectionLocker
{
public:
    explicit CriticalSectionLocker(const CriticalSection& section) : m_section(&section)
    {
        m_section->Lock();
    }
    virtual ~CriticalSectionLocker() { m_section->Unlock(); }
    CriticalSectionLocker(const CriticalSectionLocker&) = delete;
    CriticalSectionLocker& operator=(const CriticalSectionLocker&) = delete;

private:
    const CriticalSection* m_section;
};

// A mutex, re-entrant for its owner. A named mutex is shared with every other
// mutex of that name, also in other processes; an unnamed one only by
// reference. When creating it fails, every wait fails.
class Mutex : public WaitableLockObject
{
public:
    explicit Mutex(bool initial_owner = false, const wchar_t* name = nullptr);
    // name is 8-bit text in the current code page; a null name stays null.
    Mutex(bool initial_owner, const char* name);
    virtual ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Creates the mutex unless one exists already.
    void Init(bool initial_owner, const wchar_t* name);

    // 0 when acquired, WAIT_TIMEOUT, or WAIT_FAILED (also without a mutex).
    unsigned long Wait(unsigned long timeout) override;
    void Enter() override { Wait(INFINITE); }
    void Leave() override { Release(); }
    // Gives up one ownership level; false when the thread does not own it.
    bool Release() const;

    bool IsCreated() const { return m_handle != nullptr; }

private:
    std::shared_ptr<SyncMutex> m_handle;
};

// Waits up to timeout for a mutex and releases it when it dies; a wait that
// failed or timed out leaves nothing to release. Callers that must not go on
// without the mutex ask IsLocked.
class MutexLocker
{
public:
    MutexLocker(const Mutex& mutex, unsigned long timeout);
    virtual ~MutexLocker();
    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

    bool IsLocked() const { return m_locked; }

private:
    Mutex* m_mutex;
    bool m_locked;
};

// A scope guard that may be entered and left several times; it enters the
// object at most once and leaves it only when it holds it. A mutex that cannot
// be taken leaves the guard not held.
class SingleLock
{
public:
    SingleLock(const LockObject& object, bool lock_now);
    virtual ~SingleLock();
    SingleLock(const SingleLock&) = delete;
    SingleLock& operator=(const SingleLock&) = delete;

    virtual void Enter();
    virtual void Leave();
    bool IsHeld() const { return m_held; }

private:
    LockObject* m_object;
    bool m_held;
};

// As SingleLock, for a waitable object with a time-out.
class WaitingSingleLock
{
public:
    WaitingSingleLock(const WaitableLockObject& object, bool lock_now);
    virtual ~WaitingSingleLock();
    WaitingSingleLock(const WaitingSingleLock&) = delete;
    WaitingSingleLock& operator=(const WaitingSingleLock&) = delete;

    // True when held (already, or acquired within timeout).
    virtual bool Enter(unsigned long timeout);
    virtual void Leave();
    bool IsHeld() const { return m_held; }

private:
    WaitableLockObject* m_object;
    bool m_held;
};

// An unnamed auto-reset event, not signalled at first, that a thread holding
// the given critical section waits on: Wait leaves the section once while it
// waits. Must not outlive its section.
class Event
{
public:
    explicit Event(CriticalSection& section);
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Signal();
    bool Reset();
    // The caller holds the section. 0 when signalled within timeout, else
    // WAIT_TIMEOUT; the section is held again on return either way.
    unsigned long Wait(unsigned long timeout);

private:
    std::recursive_mutex* m_section;
    std::unique_ptr<SyncEvent> m_event;
};

// A shared library loaded by name while the program runs. Names are given as
// on the hand-held ("Gridcalc.dll") and mapped to the shared library's name.
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    explicit DynamicLibrary(const wchar_t* name);
    virtual ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Unloads what is loaded, loads name; answers IsLoaded().
    bool Load(const wchar_t* name);
    bool IsLoaded() const { return m_module != nullptr; }
    // The address of an exported symbol; null when nothing is loaded or the
    // symbol is absent.
    void* GetSymbol(const wchar_t* name) const;
    void Unload();

private:
    void* m_module = nullptr;
};
