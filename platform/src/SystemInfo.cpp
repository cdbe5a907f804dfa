#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <platform/Files.h>
#include <platform/Folders.h>
#include <platform/Process.h>
#include <platform/SystemInfo.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// One "Name: value kB" figure of a /proc file, in bytes; false when absent.
bool ProcFigure(const char* file, const char* name, uint64_t& bytes)
{
    FILE* in = std::fopen(file, "re");
    if (in == nullptr)
        return false;
    char line[256];
    const size_t length = std::strlen(name);
    bool found = false;
    while (std::fgets(line, sizeof(line), in) != nullptr)
    {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':')
        {
            unsigned long long value = 0;
            if (std::sscanf(line + length + 1, "%llu", &value) == 1)
            {
                bytes = static_cast<uint64_t>(value) * 1024u;
                found = true;
            }
            break;
        }
    }
    std::fclose(in);
    return found;
}

SIZE_T Clamp(uint64_t value)
{
    return static_cast<SIZE_T>(std::min<uint64_t>(value, SIZE_MAX));
}

bool IsExistingFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The program found on PATH, or empty.
std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return std::string();
    std::string list = path;
    size_t start = 0;
    while (start <= list.size())
    {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string folder = list.substr(start, end - start);
        if (!folder.empty())
        {
            std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0 && IsExistingFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// Started handlers, reaped at the next call so none is left a zombie for long.
std::mutex g_handlersLock;
std::vector<std::unique_ptr<Process>> g_handlers;

void ReapHandlers()
{
    g_handlers.erase(std::remove_if(g_handlers.begin(), g_handlers.end(),
                                    [](const std::unique_ptr<Process>& process)
                                    { return process->Wait(0) != Process::WaitResult::TimedOut; }),
                     g_handlers.end());
}
} // namespace

void GlobalMemoryStatus(LPMEMORYSTATUS status)
{
    if (status == nullptr)
        return;
    const DWORD length = status->dwLength;
    *status = MEMORYSTATUS{};
    status->dwLength = length;

    uint64_t total = 0, available = 0, swapTotal = 0, swapFree = 0, mapped = 0;
    ProcFigure("/proc/meminfo", "MemTotal", total);
    if (!ProcFigure("/proc/meminfo", "MemAvailable", available))
        ProcFigure("/proc/meminfo", "MemFree", available);
    ProcFigure("/proc/meminfo", "SwapTotal", swapTotal);
    ProcFigure("/proc/meminfo", "SwapFree", swapFree);
    ProcFigure("/proc/self/status", "VmSize", mapped);

    status->dwTotalPhys = Clamp(total);
    status->dwAvailPhys = Clamp(available);
    status->dwMemoryLoad = total > 0 ? static_cast<DWORD>(100 - (available * 100) / total) : 0;
    status->dwTotalPageFile = Clamp(total + swapTotal);
    status->dwAvailPageFile = Clamp(available + swapFree);

    // The user address space of a 64-bit process (47 bits), or the process's
    // own limit when it has one.
    uint64_t space = sizeof(void*) >= 8 ? (uint64_t{1} << 47) : (uint64_t{1} << 32);
    struct rlimit limit
    {
    };
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        space = std::min<uint64_t>(space, limit.rlim_cur);
    status->dwTotalVirtual = Clamp(space);
    const uint64_t freeSpace = space > mapped ? space - mapped : 0;
    status->dwAvailVirtual = Clamp(std::min(freeSpace, available + swapFree));
}

bool NetworkInterfaces(std::vector<NetworkAddress>& addresses)
{
    addresses.clear();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* item = list; item != nullptr; item = item->ifa_next)
    {
        if (item->ifa_addr == nullptr)
            continue;
        const int family = item->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        NetworkAddress address;
        address.interfaceName = item->ifa_name != nullptr ? item->ifa_name : "";
        address.family = family;
        address.loopback = (item->ifa_flags & IFF_LOOPBACK) != 0;
        address.up = (item->ifa_flags & IFF_UP) != 0;
        char text[INET6_ADDRSTRLEN] = {};
        if (family == AF_INET)
        {
            const auto* in = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&in->sin_addr);
            address.bytes.assign(bytes, bytes + 4);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
        }
        else
        {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(item->ifa_addr);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&in6->sin6_addr);
            address.bytes.assign(bytes, bytes + 16);
            ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof(text));
        }
        address.text = text;
        addresses.push_back(std::move(address));
    }
    ::freeifaddrs(list);
    return true;
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (info == nullptr || info->lpFile == nullptr || *info->lpFile == L'\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring verb = info->lpVerb != nullptr ? info->lpVerb : L"";
    if ((!verb.empty() && verb != L"open") || (info->lpParameters != nullptr && *info->lpParameters != L'\0'))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string file = Files::ToSystemPath(std::wstring_view(info->lpFile));
    if (file[0] != '/')
    {
        std::string base;
        if (info->lpDirectory != nullptr && *info->lpDirectory != L'\0')
            base = Files::ToSystemPath(std::wstring_view(info->lpDirectory));
        else
        {
            char cwd[PATH_MAX];
            if (::getcwd(cwd, sizeof(cwd)) == nullptr)
            {
                SetLastErrorFromErrno(errno);
                return FALSE;
            }
            base = cwd;
        }
        file = base + "/" + file;
    }
    // The handler gets an absolute path, so a file name can never be read
    // as one of its options.
    file = Folders::FindCaseBlind(file);
    if (!IsExistingFile(file))
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty())
    {
        SetLastError(ERROR_NO_ASSOCIATION);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_handlersLock);
    ReapHandlers();
    auto process = std::make_unique<Process>();
    int error = 0;
    if (process->Start(opener, {file}, &error) != Process::StartResult::Started)
    {
        SetLastErrorFromErrno(error);
        return FALSE;
    }
    g_handlers.push_back(std::move(process));
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(42)); // above 32: success
    info->hProcess = nullptr;
    return TRUE;
}
