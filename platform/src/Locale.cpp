#include <cstring>
#include <cwchar>
#include <platform/Locale.h>
#include <platform/Registry.h>
#include <vector>

namespace
{
struct Item
{
    LCTYPE type;
    const wchar_t* setting;
    const wchar_t* fallback;
};

constexpr Item kItems[] = {
    {LOCALE_SDECIMAL, L"sDecimal", L"."},
    {LOCALE_STHOUSAND, L"sThousand", L","},
    {LOCALE_SDATE, L"sDate", L"/"},
    {LOCALE_STIME, L"sTime", L":"},
    {LOCALE_SSHORTDATE, L"sShortDate", L"M/d/yyyy"},
    {LOCALE_SLONGDATE, L"sLongDate", L"dddd, MMMM dd, yyyy"},
    {LOCALE_STIMEFORMAT, L"sTimeFormat", L"h:mm:ss tt"},
};

// Longer texts are no locale setting of this program.
constexpr DWORD kMaxSettingBytes = 80 * sizeof(wchar_t);

std::wstring ReadSetting(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::wstring();
    std::wstring text;
    DWORD type = 0;
    std::vector<BYTE> bytes(kMaxSettingBytes);
    DWORD size = kMaxSettingBytes;
    if (RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS && type == REG_SZ)
    {
        text.assign(size / sizeof(wchar_t), L'\0');
        for (size_t i = 0; i < text.size(); ++i)
            std::memcpy(&text[i], bytes.data() + i * sizeof(wchar_t), sizeof(wchar_t));
        text.resize(std::wcslen(text.c_str()));
    }
    RegCloseKey(key);
    return text;
}
} // namespace

std::wstring LocaleText(LCTYPE type)
{
    for (const Item& item : kItems)
        if (item.type == type)
        {
            std::wstring text = ReadSetting(item.setting);
            return text.empty() ? std::wstring(item.fallback) : text;
        }
    return std::wstring();
}

int GetLocaleInfoW(LCID, LCTYPE type, LPWSTR data, int size)
{
    if (size < 0 || (size > 0 && data == nullptr))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::wstring text = LocaleText(type);
    if (text.empty())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(data, text.c_str(), static_cast<size_t>(needed));
    return needed;
}
