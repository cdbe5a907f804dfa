// Locale: the user's number, date and time conventions, shaped like the
// hand-held's GetLocaleInfo.
//
// The answers come from the user's settings in the registry
// (HKEY_CURRENT_USER\Control Panel\International, REG_SZ wide texts named
// "sDecimal", "sThousand", "sDate", "sTime", "sShortDate", "sLongDate",
// "sTimeFormat"), and where a setting is missing, empty or unreadable, from
// the defaults of the program: "." decimal, "," thousands, "/" between date
// parts, ":" between time parts, "M/d/yyyy", "dddd, MMMM dd, yyyy" and
// "h:mm:ss tt". The C library's locale is never read or changed: the program
// parses numbers with the C functions, which must keep reading ".".
#pragma once

#include <platform/SystemError.h>
#include <platform/WindowMessages.h>
#include <string>

typedef DWORD LCID;
typedef DWORD LCTYPE;

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
constexpr LCTYPE LOCALE_STHOUSAND = 0x000F;
constexpr LCTYPE LOCALE_SDATE = 0x001D;
constexpr LCTYPE LOCALE_STIME = 0x001E;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;
constexpr LCTYPE LOCALE_SLONGDATE = 0x0020;
constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;

// Copies the text of the item with its terminating zero into data (size in
// characters) and returns the count copied. With size 0 the needed count is
// returned and data is not touched. 0 with the last error set for an item not
// offered (ERROR_INVALID_PARAMETER) or a buffer
// that is too small (ERROR_INSUFFICIENT_BUFFER).
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
inline int GetLocaleInfo(LCID locale, LCTYPE type, LPWSTR data, int size)
{
    return GetLocaleInfoW(locale, type, data, size);
}

// The text of an item (empty for an item not offered).
std::wstring LocaleText(LCTYPE type);
