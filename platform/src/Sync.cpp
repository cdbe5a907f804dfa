#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <platform/Sync.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

bool IsInfinite(unsigned long timeout_ms)
{
    return timeout_ms >= INFINITE;
}

Clock::time_point DeadlineAfter(unsigned long timeout_ms)
{
    return Clock::now() + std::chrono::milliseconds(timeout_ms);
}
} // namespace

uint32_t CurrentThreadId()
{
    thread_local const uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
    return id;
}

// ---------------------------------------------------------------------------
// Events

SyncEvent::SyncEvent(bool manual_reset, bool initially_set)
    : m_manualReset(manual_reset), m_set(initially_set)
{
}

SyncEvent::~SyncEvent() = default;

bool SyncEvent::Set()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_set = true;
    }
    if (m_manualReset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
    return true;
}

bool SyncEvent::Reset()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_set = false;
    return true;
}

unsigned long SyncEvent::Wait(unsigned long timeout_ms)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (IsInfinite(timeout_ms))
        m_changed.wait(hold, [this] { return m_set; });
    else if (!m_changed.wait_until(hold, DeadlineAfter(timeout_ms), [this] { return m_set; }))
        return WAIT_TIMEOUT;
    if (!m_manualReset)
        m_set = false;
    return WAIT_OBJECT_0;
}

std::shared_ptr<SyncEvent> SyncEvent::OpenNamed(const std::string& name, bool manual_reset,
                                                bool initially_set)
{
    if (name.empty())
        return std::make_shared<SyncEvent>(manual_reset, initially_set);

    // Leaked on purpose: named events may be opened and closed by static
    // objects while the program is being unloaded.
    static std::mutex* registryLock = new std::mutex;
    static auto* registry = new std::map<std::string, std::weak_ptr<SyncEvent>>;

    std::lock_guard<std::mutex> hold(*registryLock);
    auto& slot = (*registry)[name];
    if (auto existing = slot.lock())
        return existing;
    auto created = std::make_shared<SyncEvent>(manual_reset, initially_set);
    slot = created;
    // Drop entries of events that no longer exist.
    for (auto it = registry->begin(); it != registry->end();)
        it = it->second.expired() ? registry->erase(it) : std::next(it);
    return created;
}

// ---------------------------------------------------------------------------
// Mutexes

struct SyncMutex::Shared
{
    std::string name;
    int lockFile = -1; // named mutexes: the lock file that excludes other processes

    std::mutex lock;
    std::condition_variable released;
    uint32_t owner = 0; // thread id of the owner, 0 when free (in this process)
    unsigned count = 0; // ownership levels of the owner

    ~Shared()
    {
        if (lockFile >= 0)
            ::close(lockFile);
    }
};

namespace
{
// The folder for lock files: $XDG_RUNTIME_DIR/zyvant when the system gives the
// user a runtime folder, else /tmp/zyvant-<uid>. The folder must be a real
// directory of this user that nobody else may write to, so that no other user
// can plant or hold our lock files.
bool EnsurePrivateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info = {};
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
    {
        std::string folder = std::string(runtime) + "/zyvant";
        if (EnsurePrivateFolder(folder))
            return folder;
    }
    std::string folder = "/tmp/zyvant-" + std::to_string(::geteuid());
    if (EnsurePrivateFolder(folder))
        return folder;
    return std::string();
}

// A file name for any mutex name: letters, digits, '-', '_' and '.' stay, every
// other byte becomes %XX; over-long names are cut and completed with a hash of
// the whole name, so that distinct names keep distinct files.
std::string LockFileName(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : name)
    {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || (c == '.' && !escaped.empty());
        if (plain)
            escaped += static_cast<char>(c);
        else
        {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    if (escaped.size() > 180)
    {
        uint64_t hash = 1469598103934665603ull; // FNV-1a
        for (unsigned char c : name)
        {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        escaped.resize(160);
        for (int shift = 60; shift >= 0; shift -= 4)
            escaped += hex[(hash >> shift) & 15];
    }
    return "mutex-" + escaped + ".lock";
}

// Takes the lock file within the deadline. The in-process owner check has
// already let only this thread through, so one descriptor per process is enough.
unsigned long LockFileWait(int fd, bool infinite, Clock::time_point deadline)
{
    if (infinite)
    {
        while (::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR)
                return WAIT_FAILED;
        return WAIT_OBJECT_0;
    }
    for (;;)
    {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return WAIT_OBJECT_0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return WAIT_FAILED;
        auto now = Clock::now();
        if (now >= deadline)
            return WAIT_TIMEOUT;
        auto pause = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(5));
        std::this_thread::sleep_for(pause);
    }
}
} // namespace

std::shared_ptr<SyncMutex> SyncMutex::Create(const std::string& name, bool initial_owner)
{
    std::shared_ptr<Shared> shared;
    bool created = true;
    if (name.empty())
        shared = std::make_shared<Shared>();
    else
    {
        // Leaked on purpose, as for named events.
        static std::mutex* registryLock = new std::mutex;
        static auto* registry = new std::map<std::string, std::weak_ptr<Shared>>;

        std::lock_guard<std::mutex> hold(*registryLock);
        auto& slot = (*registry)[name];
        shared = slot.lock();
        if (shared)
            created = false;
        else
        {
            std::string folder = LockFolder();
            if (folder.empty())
            {
                registry->erase(name);
                return nullptr;
            }
            std::string path = folder + "/" + LockFileName(name);
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0)
            {
                registry->erase(name);
                return nullptr;
            }
            shared = std::make_shared<Shared>();
            shared->name = name;
            shared->lockFile = fd;
            slot = shared;
            for (auto it = registry->begin(); it != registry->end();)
                it = it->second.expired() ? registry->erase(it) : std::next(it);
        }
    }
    std::shared_ptr<SyncMutex> mutex(new SyncMutex(shared));
    // As on the hand-held, the initial ownership is given only to the creator
    // of a mutex; here: to the first in this process, when no other process
    // holds it.
    if (initial_owner && created)
        mutex->Wait(0);
    return mutex;
}

SyncMutex::SyncMutex(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

SyncMutex::~SyncMutex() = default;

unsigned long SyncMutex::Wait(unsigned long timeout_ms)
{
    Shared& s = *m_shared;
    const uint32_t self = CurrentThreadId();
    const bool infinite = IsInfinite(timeout_ms);
    const auto deadline = infinite ? Clock::time_point::max() : DeadlineAfter(timeout_ms);

    std::unique_lock<std::mutex> hold(s.lock);
    if (s.owner == self)
    {
        ++s.count;
        return WAIT_OBJECT_0;
    }
    auto isFree = [&s] { return s.owner == 0; };
    if (infinite)
        s.released.wait(hold, isFree);
    else if (!s.released.wait_until(hold, deadline, isFree))
        return WAIT_TIMEOUT;

    // Claim it in this process, then take the lock file without holding the
    // in-process lock.
    s.owner = self;
    s.count = 1;
    if (s.lockFile < 0)
        return WAIT_OBJECT_0;
    hold.unlock();
    unsigned long result = LockFileWait(s.lockFile, infinite, deadline);
    if (result != WAIT_OBJECT_0)
    {
        hold.lock();
        s.owner = 0;
        s.count = 0;
        hold.unlock();
        s.released.notify_one();
    }
    return result;
}

bool SyncMutex::Release()
{
    Shared& s = *m_shared;
    std::unique_lock<std::mutex> hold(s.lock);
    if (s.owner != CurrentThreadId() || s.count == 0)
        return false;
    if (--s.count > 0)
        return true;
    if (s.lockFile >= 0)
        ::flock(s.lockFile, LOCK_UN);
    s.owner = 0;
    hold.unlock();
    s.released.notify_one();
    return true;
}

// ---------------------------------------------------------------------------
// Threads

struct OsThread::State
{
    Routine routine = nullptr;
    void* argument = nullptr;
    pthread_t thread{};
    uint32_t id = 0;

    std::mutex lock;
    std::condition_variable changed;
    unsigned suspendCount = 1; // created suspended
    bool started = false;      // the routine has been entered
    bool abandoned = false;    // the handle was closed (or killed) before the start
    bool ended = false;
    int priority = 3;
    std::atomic<bool> inSuspendHandler{false};
};

namespace
{
// A running thread is suspended by a signal whose handler waits for the resume
// signal; the resume signal is blocked while the handler checks the count, so
// that a resume between the check and the wait is never lost.
int SuspendSignal()
{
    return SIGRTMIN + 6;
}
int ResumeSignal()
{
    return SIGRTMIN + 7;
}

thread_local OsThread::State* t_currentState = nullptr;

void OnSuspendSignal(int)
{
    OsThread::State* state = t_currentState;
    if (state == nullptr)
        return;
    int saved = errno;
    sigset_t waitMask;
    pthread_sigmask(SIG_BLOCK, nullptr, &waitMask);
    sigdelset(&waitMask, ResumeSignal());
    state->inSuspendHandler.store(true);
    // The count is read without the state's lock: a signal handler must not
    // take a lock that the interrupted code may hold.
    while (__atomic_load_n(&state->suspendCount, __ATOMIC_ACQUIRE) > 0)
        sigsuspend(&waitMask);
    state->inSuspendHandler.store(false);
    errno = saved;
}

void OnResumeSignal(int) {}

void InstallSuspendHandlers()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       struct sigaction resume = {};
                       resume.sa_handler = OnResumeSignal;
                       sigemptyset(&resume.sa_mask);
                       sigaction(ResumeSignal(), &resume, nullptr);

                       struct sigaction suspend = {};
                       suspend.sa_handler = OnSuspendSignal;
                       sigemptyset(&suspend.sa_mask);
                       sigaddset(&suspend.sa_mask, ResumeSignal());
                       suspend.sa_flags = SA_RESTART;
                       sigaction(SuspendSignal(), &suspend, nullptr);
                   });
}

void* ThreadStart(void* raw)
{
    // The thread keeps its own reference, so the handle may be closed at any time.
    auto* holder = static_cast<std::shared_ptr<OsThread::State>*>(raw);
    std::shared_ptr<OsThread::State> state = std::move(*holder);
    delete holder;
    t_currentState = state.get();

    bool run = false;
    {
        std::unique_lock<std::mutex> hold(state->lock);
        state->id = CurrentThreadId();
        state->changed.notify_all();
        state->changed.wait(hold, [&] { return state->suspendCount == 0 || state->abandoned; });
        run = !state->abandoned;
        state->started = run;
    }
    if (run)
        state->routine(state->argument);

    t_currentState = nullptr;
    {
        std::lock_guard<std::mutex> hold(state->lock);
        state->ended = true;
    }
    state->changed.notify_all();
    return nullptr;
}
} // namespace

std::unique_ptr<OsThread> OsThread::CreateSuspended(Routine routine, void* argument)
{
    if (routine == nullptr)
        return nullptr;
    auto state = std::make_shared<State>();
    state->routine = routine;
    state->argument = argument;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto* holder = new std::shared_ptr<State>(state);
    int rc = pthread_create(&state->thread, &attributes, ThreadStart, holder);
    pthread_attr_destroy(&attributes);
    if (rc != 0)
    {
        delete holder;
        return nullptr;
    }
    // Wait until the thread has its id, so that Id() is valid at once.
    std::unique_lock<std::mutex> hold(state->lock);
    state->changed.wait(hold, [&] { return state->id != 0; });
    hold.unlock();
    return std::unique_ptr<OsThread>(new OsThread(state));
}

OsThread::OsThread(std::shared_ptr<State> state) : m_state(std::move(state)) {}

OsThread::~OsThread()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    if (!m_state->started && !m_state->ended)
    {
        m_state->abandoned = true;
        m_state->changed.notify_all();
    }
}

bool OsThread::Resume()
{
    State& s = *m_state;
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.suspendCount == 0 || s.ended || s.abandoned)
        return false;
    unsigned before = s.suspendCount;
    __atomic_store_n(&s.suspendCount, before - 1, __ATOMIC_RELEASE);
    if (before != 1)
        return false;
    if (!s.started)
        s.changed.notify_all();
    else if (!s.ended)
        pthread_kill(s.thread, ResumeSignal());
    return true;
}

bool OsThread::Suspend()
{
    State& s = *m_state;
    std::unique_lock<std::mutex> hold(s.lock);
    if (s.ended || s.abandoned)
        return false;
    unsigned before = s.suspendCount;
    __atomic_store_n(&s.suspendCount, before + 1, __ATOMIC_RELEASE);
    if (before != 0)
        return false;
    if (s.started)
    {
        InstallSuspendHandlers();
        if (s.id == CurrentThreadId())
        {
            // The handler runs at once and waits there: not with the lock held.
            hold.unlock();
            pthread_kill(s.thread, SuspendSignal());
        }
        else
        {
            // Signalled under the lock: the thread cannot have ended (and its
            // id cannot have been reused) before it sets the ended flag.
            pthread_kill(s.thread, SuspendSignal());
            hold.unlock();
            // Return once the thread has stopped, as the caller expects, or
            // once it was resumed or has ended meanwhile.
            for (;;)
            {
                if (s.inSuspendHandler.load())
                    break;
                {
                    std::lock_guard<std::mutex> check(s.lock);
                    if (s.ended || s.suspendCount == 0)
                        break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    return true;
}

bool OsThread::Terminate()
{
    State& s = *m_state;
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.ended || s.abandoned)
        return true;
    if (s.started)
        return false;
    s.abandoned = true;
    s.changed.notify_all();
    return true;
}

unsigned long OsThread::Join(unsigned long timeout_ms)
{
    State& s = *m_state;
    if (s.id == CurrentThreadId())
        return IsInfinite(timeout_ms) ? WAIT_FAILED : WAIT_TIMEOUT; // a thread never sees its own end
    std::unique_lock<std::mutex> hold(s.lock);
    auto ended = [&s] { return s.ended; };
    if (IsInfinite(timeout_ms))
        s.changed.wait(hold, ended);
    else if (!s.changed.wait_until(hold, DeadlineAfter(timeout_ms), ended))
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
}

void OsThread::SetPriority(int priority)
{
    State& s = *m_state;
    std::lock_guard<std::mutex> hold(s.lock);
    s.priority = priority;
    if (s.ended)
        return;
    // Below normal: nice 0 (normal) to 12 (idle); a raise back to normal may be
    // refused without rights, which leaves the lower weight in place.
    int nice = priority > 3 ? (priority - 3) * 3 : 0;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(s.id), nice);
}

int OsThread::GetPriority() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->priority;
}

uint32_t OsThread::Id() const
{
    return m_state->id;
}

bool OsThread::HasEnded() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->ended;
}
