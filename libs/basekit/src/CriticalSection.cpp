#include <basekit/CriticalSection.h>
#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <basekit/Thread.h>
#include <cstdint>
#include <platform/DynamicLoader.h>
#include <platform/Files.h>
#include <string>

namespace
{
// Names reach the system as UTF-8.
std::string ToUtf8(const wchar_t* text)
{
    if (text == nullptr || text[0] == L'\0')
        return std::string();
    return std::string(String(text).c_utf8_str());
}
} // namespace

bool WaitableLockObject::TryToEnter(unsigned long timeout)
{
    return Wait(timeout) == WAIT_OBJECT_0;
}

// ---------------------------------------------------------------------------

CriticalSection::CriticalSection(bool lock_now)
{
    if (lock_now)
        Lock();
}

CriticalSection::~CriticalSection() = default;

void CriticalSection::Lock() const
{
    // An uncontended lock is taken without reading the clock: only a wait is
    // worth timing, and the clock read costs more than the lock itself.
    if (m_section.try_lock())
        return;
    uint32_t t0 = static_cast<uint32_t>(Uclock());
    m_section.lock();
    uint32_t waited = static_cast<uint32_t>(Uclock()) - t0;
    if (waited > 100 && g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER_THREAD, "CriticalSection::Lock Address = %X locked for %d ms",
                                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(&m_section)),
                                   static_cast<int>(waited));
}

void CriticalSection::Unlock() const
{
    m_section.unlock();
}

bool CriticalSection::TryLock() const
{
    return m_section.try_lock();
}

// ---------------------------------------------------------------------------

Mutex::Mutex(bool initial_owner, const wchar_t* name)
{
    Init(initial_owner, name);
}

Mutex::Mutex(bool initial_owner, const char* name)
{
    if (name == nullptr)
    {
        Init(initial_owner, nullptr);
        return;
    }
    // 8-bit text of the current code page.
    String wide(name);
    Init(initial_owner, wide.c_str());
}

Mutex::~Mutex() = default;

void Mutex::Init(bool initial_owner, const wchar_t* name)
{
    if (m_handle)
        return;
    m_handle = SyncMutex::Create(ToUtf8(name), initial_owner);
}

unsigned long Mutex::Wait(unsigned long timeout)
{
    if (!m_handle)
        return WAIT_FAILED;
    return m_handle->Wait(timeout);
}

bool Mutex::Release() const
{
    if (!m_handle)
        return false;
    return m_handle->Release();
}

// ---------------------------------------------------------------------------

MutexLocker::MutexLocker(const Mutex& mutex, unsigned long timeout)
    : m_mutex(const_cast<Mutex*>(&mutex)), m_locked(m_mutex->Wait(timeout) == WAIT_OBJECT_0)
{
}

MutexLocker::~MutexLocker()
{
    if (m_locked)
        m_mutex->Release();
}

namespace
{
// Enters the object; a waitable one (a mutex) may fail, and then is not held.
bool EnterObject(LockObject* object)
{
    if (auto* waitable = dynamic_cast<WaitableLockObject*>(object))
        return waitable->TryToEnter(INFINITE);
    object->Enter();
    return true;
}
} // namespace

SingleLock::SingleLock(const LockObject& object, bool lock_now)
    : m_object(const_cast<LockObject*>(&object)), m_held(false)
{
    if (lock_now)
        m_held = EnterObject(m_object);
}

SingleLock::~SingleLock()
{
    if (m_held)
        m_object->Leave();
}

void SingleLock::Enter()
{
    if (!m_held)
        m_held = EnterObject(m_object);
}

void SingleLock::Leave()
{
    if (m_held)
        m_object->Leave();
    m_held = false;
}

WaitingSingleLock::WaitingSingleLock(const WaitableLockObject& object, bool lock_now)
    : m_object(const_cast<WaitableLockObject*>(&object)), m_held(false)
{
    // A waitable object can fail to be taken; the guard is held only when it was.
    if (lock_now)
        m_held = m_object->TryToEnter(INFINITE);
}

WaitingSingleLock::~WaitingSingleLock()
{
    if (m_held)
        m_object->Leave();
}

bool WaitingSingleLock::Enter(unsigned long timeout)
{
    if (m_held)
        return true;
    if (!m_object->TryToEnter(timeout))
        return false;
    m_held = true;
    return true;
}

void WaitingSingleLock::Leave()
{
    if (m_held)
        m_object->Leave();
    m_held = false;
}

// ---------------------------------------------------------------------------

Event::Event(CriticalSection& section)
    : m_section(&section.m_section), m_event(std::make_unique<SyncEvent>(false, false))
{
}

Event::~Event() = default;

bool Event::Signal()
{
    return m_event->Set();
}

bool Event::Reset()
{
    return m_event->Reset();
}

unsigned long Event::Wait(unsigned long timeout)
{
    m_section->unlock();
    unsigned long result = m_event->Wait(timeout);
    m_section->lock();
    return result;
}

// ---------------------------------------------------------------------------

DynamicLibrary::DynamicLibrary(const wchar_t* name)
{
    Load(name);
}

DynamicLibrary::~DynamicLibrary()
{
    Unload();
}

bool DynamicLibrary::Load(const wchar_t* name)
{
    Unload();
    if (name != nullptr && name[0] != L'\0')
        m_module = LoadSharedLibrary(Files::ToSystemPath(std::wstring_view(name)));
    return IsLoaded();
}

void* DynamicLibrary::GetSymbol(const wchar_t* name) const
{
    if (m_module == nullptr || name == nullptr)
        return nullptr;
    return FindSharedLibrarySymbol(m_module, ToUtf8(libsymbol(name).c_str()));
}

void DynamicLibrary::Unload()
{
    if (m_module == nullptr)
        return;
    FreeSharedLibrary(m_module);
    m_module = nullptr;
}
