#include "core/util/SystemUtilities.h"

#include "core/util/TextHelpers.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <platform/Process.h>
#include <platform/Registry.h>
#include <platform/WindowMessages.h>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <tiltwise/InclineSensor_MagneticAdjust.h>
#include <vector>

namespace
{
HKEY Root(int kind)
{
    return kind == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::wstring Widen(const char* text)
{
    String w;
    CharsToCString(w, text);
    return std::wstring(w.c_str(), w.Length());
}

std::vector<std::wstring> Components(const char* path)
{
    std::vector<std::wstring> parts;
    std::string current;
    for (const char* p = path; *p != '\0'; ++p)
    {
        if (*p == '\\')
        {
            if (!current.empty())
                parts.push_back(Widen(current.c_str()));
            current.clear();
        }
        else
            current += *p;
    }
    if (!current.empty())
        parts.push_back(Widen(current.c_str()));
    return parts;
}

std::wstring WidePath(const char* path)
{
    std::wstring joined;
    for (const std::wstring& part : Components(path))
        joined += (joined.empty() ? L"" : L"\\") + part;
    return joined;
}

bool MissingName(const char* name)
{
    return name == nullptr || *name == '\0';
}
} // namespace

int EnsureRegistryKeyPath(int rootKind, const char* keyPath)
{
    if (rootKind == 2 || rootKind < 0 || rootKind > 2)
        return 1011;
    if (keyPath == nullptr)
        return 0;
    const std::vector<std::wstring> parts = Components(keyPath);
    if (parts.empty())
        return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(Root(rootKind), parts[0].c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1011;
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        HKEY next = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExW(key, parts[i].c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_CREATE_SUB_KEY, nullptr, &next, &disposition) != ERROR_SUCCESS &&
            RegOpenKeyExW(key, parts[i].c_str(), 0, KEY_READ, &next) != ERROR_SUCCESS)
        {
            RegCloseKey(key);
            return 1011;
        }
        RegCloseKey(key);
        key = next;
    }
    RegCloseKey(key);
    return 0;
}

int SetRegistryString(int rootKind, const char* keyPath, const char* valueName, const char* text)
{
    if (MissingName(valueName) || keyPath == nullptr || text == nullptr)
        return 13;
    if (EnsureRegistryKeyPath(rootKind, keyPath) != 0)
        return 1011;
    HKEY key = nullptr;
    if (RegOpenKeyExW(Root(rootKind), WidePath(keyPath).c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return 1011;
    const LONG r =
        RegSetValueExW(key, Widen(valueName).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? 0 : 1013;
}

int GetRegistryString(int rootKind, const char* keyPath, const char* valueName, char* buffer, int size)
{
    if (MissingName(valueName) || keyPath == nullptr || buffer == nullptr || size <= 0)
        return 13;
    buffer[0] = '\0';
    if (EnsureRegistryKeyPath(rootKind, keyPath) != 0)
        return 1011;
    HKEY key = nullptr;
    if (RegOpenKeyExW(Root(rootKind), WidePath(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1011;
    BYTE area[256] = {};
    DWORD type = 0;
    DWORD length = sizeof area;
    const LONG r = RegQueryValueExW(key, Widen(valueName).c_str(), nullptr, &type, area, &length);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS)
        return 1012;
    area[sizeof area - 1] = 0;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", reinterpret_cast<const char*>(area));
    if (type != REG_SZ)
    {
        buffer[0] = '\0';
        return 1010;
    }
    return 0;
}

int DeleteRegistryValue(int rootKind, const char* keyPath, const char* valueName)
{
    if (MissingName(valueName) || keyPath == nullptr)
        return 13;
    if (EnsureRegistryKeyPath(rootKind, keyPath) != 0)
        return 1011;
    HKEY key = nullptr;
    if (RegOpenKeyExW(Root(rootKind), WidePath(keyPath).c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return 1011;
    const LONG r = RegDeleteValueW(key, Widen(valueName).c_str());
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? 0 : 1013;
}

void LocalDateTime::SetNow()
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    dayOfWeek = local.tm_wday;
    milliseconds = static_cast<int32_t>(now.tv_usec / 1000);
    unixSeconds = static_cast<int32_t>(static_cast<uint32_t>(now.tv_sec));
}

int FormatDateTimeTextsOf(const LocalDateTime& when, char* date, char* time, bool shortForm)
{
    int length = 0;
    if (date != nullptr)
        length = std::snprintf(date, 32, shortForm ? "%d/%d/%d" : "%02d-%02d-%04d", when.month, when.day,
                               when.year);
    if (time != nullptr)
        length = std::snprintf(time, 32, shortForm ? "%d:%d:%d" : "%02d:%02d:%02d", when.hour, when.minute,
                               when.second);
    return length;
}

int FormatDateTimeTexts(char* date, char* time)
{
    LocalDateTime now;
    now.SetNow();
    return FormatDateTimeTextsOf(now, date, time, false);
}

int FormatDateTimeTextsShort(char* date, char* time)
{
    LocalDateTime now;
    now.SetNow();
    return FormatDateTimeTextsOf(now, date, time, true);
}

void ReorderDateText(char* text, char* output, char separator, int order)
{
    if (text == nullptr || output == nullptr)
        return;
    std::snprintf(output, 64, "%s", text);
    char* a = text;
    char* b = std::strchr(a, '-');
    if (b == nullptr)
        return;
    *b++ = '\0';
    char* c = std::strchr(b, '-');
    if (c == nullptr)
        return;
    *c++ = '\0';
    if (order == 1)
        std::snprintf(output, 64, "%s%c%s%c%s", c, separator, a, separator, b);
    else if (order == 2)
        std::snprintf(output, 64, "%s%c%s%c%s", b, separator, a, separator, c);
    else if (separator != '-')
        std::snprintf(output, 64, "%s%c%s%c%s", a, separator, b, separator, c);
}

std::atomic<int32_t>& OperationCancelFlag()
{
    static std::atomic<int32_t> flag{0};
    return flag;
}

namespace
{
std::atomic<int32_t> g_pumpDepth{0};
bool g_idle = true;
bool g_firstCall = true;
bool g_showWhenIdle = false;
constexpr uint32_t kShowOnIdleOption = 4;
uint32_t g_options = kShowOnIdleOption;
} // namespace

void PumpMessagesCheckCancel(HWND window, bool escapeAllowed)
{
    int32_t expected = 0;
    // A pump inside a pump does nothing.
    if (!g_pumpDepth.compare_exchange_strong(expected, 1))
        return;
    if (g_firstCall)
    {
        g_firstCall = false;
        g_showWhenIdle =
            (g_options & kShowOnIdleOption) != 0 && window != nullptr && !IsWindowVisible(window);
    }
    auto showNow = [window]()
    {
        if (g_showWhenIdle && window != nullptr)
        {
            ShowWindow(window, SW_SHOWNORMAL);
            UpdateWindow(window);
            g_showWhenIdle = false;
        }
    };
    MSG msg{};
    if (g_idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        showNow();
        g_idle = false;
    }
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == kMessageCancelRequest ||
            (escapeAllowed && msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_ESCAPE)))
        {
            int32_t clear = 0;
            OperationCancelFlag().compare_exchange_strong(clear, 1);
            break;
        }
        if (msg.message == kMessageWakeWorkers)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (msg.message == WM_SYSTIMER || msg.message == WM_SYSKEYDOWN)
            showNow();
        if (msg.message == WM_PAINT || msg.message == WM_TIMER)
            g_idle = true;
    }
    g_pumpDepth.store(0);
}

bool IsWindowOfClass(HWND window, const char* className)
{
    if (window == nullptr || className == nullptr || *className == '\0')
        return false;
    wchar_t buffer[261] = {};
    GetClassNameW(window, buffer, 260);
    const String actual(buffer);
    const String name(Widen(className).c_str());
    return actual.CompareNoCase(name) == 0 || actual.CompareNoCase(String(L"wce_") + name) == 0;
}

int GetButtonKind(HWND window)
{
    if (window == nullptr)
        return -1;
    const uint32_t style = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    if (style & 0x20)
        return 32;
    for (uint32_t all : {0xBu, 9u, 7u, 6u, 5u})
        if ((style & all) == all)
            return static_cast<int>(all);
    if (style & 4)
        return 4;
    if ((style & 3) == 3)
        return 3;
    if (style & 2)
        return 2;
    return static_cast<int>(style & 1);
}

void GetScreenSize(int& width, int& height)
{
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

COLORREF LightenColour(COLORREF colour, double factor)
{
    if (factor <= 0.0 || factor > 1.0)
        return colour;
    auto channel = [factor](unsigned value) { return static_cast<unsigned>((value + 255) * factor) & 0xFF; };
    return RGB(channel(colour & 0xFF), channel((colour >> 8) & 0xFF), channel((colour >> 16) & 0xFF));
}

int RunProcessAndWait(const std::wstring& program, const std::wstring& commandLine, unsigned long timeoutMs,
                      unsigned long* exitCode)
{
    if (program.empty())
        return 2;
    if (exitCode != nullptr)
        *exitCode = 0;
    char path[1024];
    CStringToChars(String(program.c_str()), path, sizeof path);
    std::vector<char> line(commandLine.size() * 4 + 1);
    CStringToChars(String(commandLine.c_str()), line.data(), static_cast<int>(line.size()));
    Process process;
    if (process.Start(path, Process::SplitCommandLine(line.data())) != Process::StartResult::Started)
        return 1;
    Process::WaitResult waited = Process::WaitResult::TimedOut;
    if (timeoutMs != 0)
        waited = process.Wait(timeoutMs);
    else
        // No limit: wait in hour-long steps until the program ends.
        while ((waited = process.Wait(3600000ul)) == Process::WaitResult::TimedOut)
        {
        }
    if (exitCode != nullptr)
    {
        if (waited == Process::WaitResult::Exited)
        {
            const int status = process.GetStatus();
            *exitCode = WIFEXITED(status) ? static_cast<unsigned long>(WEXITSTATUS(status)) : 1ul;
        }
        else
            *exitCode = kStillActive;
    }
    return 0;
}

void FillGradientRect(HDC dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second,
                      bool vertical)
{
    if (dc == nullptr)
        return;
    const double length = vertical ? bottom - top : right - left;
    const double step = length / 255.0;
    auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int i = 0; i < 255; ++i)
    {
        const int from = static_cast<int>(i * step);
        const int to = static_cast<int>((i + 1) * step);
        RECT band =
            vertical ? RECT{left, top + from, right, top + to} : RECT{left + from, top, left + to, bottom};
        auto mix = [&](int shift)
        {
            return static_cast<unsigned>(channel(first, shift) +
                                         (channel(second, shift) - channel(first, shift)) * i / 255);
        };
        HBRUSH brush = CreateSolidBrush(RGB(mix(0), mix(8), mix(16)));
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
}

int SwapDlgItemPositions(HWND dialog, int firstId, int secondId, const char* firstText,
                         const char* secondText)
{
    if (dialog == nullptr || firstId == 0 || secondId == 0)
        return 0;
    HWND a = GetDlgItem(dialog, firstId);
    HWND b = GetDlgItem(dialog, secondId);
    if (a == nullptr || b == nullptr)
        return 0;
    RECT ra{};
    RECT rb{};
    if (!GetWindowRect(a, &ra) || !GetWindowRect(b, &rb))
        return 0;
    POINT pa{ra.left, ra.top};
    POINT pb{rb.left, rb.top};
    if (!ScreenToClient(dialog, &pa) || !ScreenToClient(dialog, &pb))
        return 0;
    HWND beforeA = GetWindow(a, GW_HWNDPREV);
    HWND beforeB = GetWindow(b, GW_HWNDPREV);
    MoveWindow(a, pb.x, pb.y, ra.right - ra.left, ra.bottom - ra.top, TRUE);
    MoveWindow(b, pa.x, pa.y, rb.right - rb.left, rb.bottom - rb.top, TRUE);
    if (firstText != nullptr && *firstText != '\0')
        SetWindowTextW(a, Widen(firstText).c_str());
    if (secondText != nullptr && *secondText != '\0')
        SetWindowTextW(b, Widen(secondText).c_str());
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (beforeB != nullptr)
        SetWindowPos(a, beforeB, 0, 0, 0, 0, flags);
    if (beforeA != nullptr)
        SetWindowPos(b, beforeA, 0, 0, 0, 0, flags);
    return 1;
}

void MagneticAdjustHorizontalClear(CInclineSensor_MagneticAdjust* adjustment)
{
    if (adjustment != nullptr)
        adjustment->Horizontal_Clear();
}

void MagneticAdjustHorizontalAdd(CInclineSensor_MagneticAdjust* adjustment, const PoseSensorData* sample)
{
    if (adjustment != nullptr)
        adjustment->Horizontal_Add(sample);
}
