#include "platform/Process.h"

#include "platform/Files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{

Process::StartResult Classify(int err)
{
    switch (err)
    {
    case ENOENT:
    case ENOTDIR:
    case ENOEXEC:
    case ELOOP:
    case ENAMETOOLONG:
    case EISDIR:
        return Process::StartResult::NotFound;
    case EACCES:
    case EPERM:
        return Process::StartResult::AccessDenied;
    case ENOMEM:
    case EAGAIN:
        return Process::StartResult::OutOfMemory;
    default:
        return Process::StartResult::Failed;
    }
}

// A descriptor that becomes readable when the process ends, or -1 where the kernel
// offers none; the caller then polls.
int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    long const fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
#else
    (void)pid;
    return -1;
#endif
}

} // namespace

Process::~Process()
{
    if (m_pid > 0)
        Reap(false);
}

bool Process::Reap(bool block)
{
    int status = 0;
    pid_t r;
    do
    {
        r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == m_pid)
    {
        m_status = status;
        m_pid = -1;
        return true;
    }
    if (r < 0)
        m_pid = -1; // not our child any more (already reaped elsewhere)
    return false;
}

Process::StartResult Process::Start(std::string_view program, std::vector<std::string> const& arguments,
                                    int* errorNumber)
{
    if (errorNumber != nullptr)
        *errorNumber = 0;
    m_pid = -1;
    m_status = 0;
    if (program.empty())
    {
        if (errorNumber != nullptr)
            *errorNumber = ENOENT;
        return StartResult::NotFound;
    }
    std::string const path = Files::ToSystemPath(program);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (std::string const& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    int const err = path.find('/') == std::string::npos
                        ? ::posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ)
                        : ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0)
    {
        if (errorNumber != nullptr)
            *errorNumber = err;
        return Classify(err);
    }
    m_pid = pid;
    return StartResult::Started;
}

Process::WaitResult Process::Wait(unsigned long timeoutMs)
{
    if (m_pid <= 0)
        return WaitResult::Failed;
    if (Reap(false))
        return WaitResult::Exited;
    if (m_pid <= 0)
        return WaitResult::Failed;

    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int const pidfd = OpenPidFd(m_pid);
    for (;;)
    {
        auto const now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        if (pidfd >= 0)
        {
            struct pollfd p
            {
                pidfd, POLLIN, 0
            };
            int const n = ::poll(&p, 1, static_cast<int>(left > 60000 ? 60000 : left + 1));
            if (n < 0 && errno != EINTR)
            {
                ::close(pidfd);
                return WaitResult::Failed;
            }
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 5 ? left : 5));
        }
        if (Reap(false))
        {
            if (pidfd >= 0)
                ::close(pidfd);
            return WaitResult::Exited;
        }
        if (m_pid <= 0)
        {
            if (pidfd >= 0)
                ::close(pidfd);
            return WaitResult::Failed;
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return Reap(false) ? WaitResult::Exited : WaitResult::TimedOut;
}

bool Process::Terminate()
{
    if (m_pid <= 0)
        return false;
    if (::kill(m_pid, SIGKILL) != 0 && errno != ESRCH)
        return false;
    Reap(true);
    m_pid = -1;
    return true;
}

std::vector<std::string> Process::SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool inQuotes = false;
    size_t i = 0;
    size_t const n = commandLine.size();
    while (i < n)
    {
        char const c = commandLine[i];
        if (!inQuotes && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'))
        {
            if (inArgument)
            {
                args.push_back(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\')
        {
            size_t count = 0;
            while (i < n && commandLine[i] == '\\')
            {
                ++count;
                ++i;
            }
            if (i < n && commandLine[i] == '"')
            {
                current.append(count / 2, '\\');
                if (count % 2 == 1)
                {
                    current += '"';
                    ++i;
                }
                // An even count leaves the quote to the next round, where it groups.
            }
            else
            {
                current.append(count, '\\');
            }
            continue;
        }
        if (c == '"')
        {
            // Inside quotes, a doubled quote stands for one literal quote.
            if (inQuotes && i + 1 < n && commandLine[i + 1] == '"')
            {
                current += '"';
                i += 2;
                continue;
            }
            inQuotes = !inQuotes;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArgument)
        args.push_back(current);
    return args;
}
