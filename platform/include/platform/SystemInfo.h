// SystemInfo: facts about the machine that the program shows or checks, and
// opening a file with the desktop's own program for it.
//
// - GlobalMemoryStatus: physical memory from the kernel's counters (available
//   = what can be had without swapping). The free virtual memory is the
//   address space still free for the process (within its address-space
//   limit), bounded by the memory the system can still give (available
//   physical memory plus free swap): on Linux the address space alone never
//   runs out before memory does, and callers use the figure to stop loading
//   before memory runs out.
// - NetworkInterfaces: the machine's interfaces and their IPv4 and IPv6
//   addresses (getifaddrs).
// - ShellExecuteExW with the verb "open" (or none) hands one existing file to
//   the desktop's "xdg-open", started with an argument vector (never through
//   a shell) and not waited for. Without xdg-open the call fails with
//   ERROR_NO_ASSOCIATION, as for a file type that has no program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <platform/SystemError.h>
#include <platform/WindowMessages.h>
#include <string>
#include <vector>

typedef size_t SIZE_T;
typedef void* HANDLE;

struct MEMORYSTATUS
{
    DWORD dwLength;
    DWORD dwMemoryLoad; // percent of physical memory in use
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

// Fills every field but dwLength, which the caller sets and the call keeps.
void GlobalMemoryStatus(LPMEMORYSTATUS status);

struct NetworkAddress
{
    std::string interfaceName;
    int family = 0;             // AF_INET or AF_INET6
    std::vector<uint8_t> bytes; // 4 or 16 bytes, network order
    std::string text;           // numeric form ("192.0.2.1", "fe80::1")
    bool loopback = false;
    bool up = false;
};
// The IPv4 and IPv6 addresses of every interface; false when the system
// cannot list them.
bool NetworkInterfaces(std::vector<NetworkAddress>& addresses);

constexpr ULONG_PTR SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOW
{
    DWORD cbSize;
    ULONG_PTR fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    HANDLE hProcess;
};
typedef SHELLEXECUTEINFOW SHELLEXECUTEINFO;

// Opens lpFile with the desktop's program for it. Only the verb "open" (or
// none) is offered, and no parameters: the desktop's handler takes the file
// alone. A relative file name is taken in lpDirectory when given. FALSE with
// the last error set: ERROR_INVALID_PARAMETER, ERROR_FILE_NOT_FOUND,
// ERROR_NO_ASSOCIATION (no xdg-open) or the start's own error.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
inline BOOL ShellExecuteEx(SHELLEXECUTEINFOW* info)
{
    return ShellExecuteExW(info);
}
