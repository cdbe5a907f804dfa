// File-name texts, row clean-up, number and station texts, code-page copies
// and the narrow tokenisers declared in StringList.h.

#include "NumberText.h"

#include <atomic>
#include <basekit/StringList.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <glob.h>
#include <platform/CodePage.h>
#include <platform/Files.h>
#include <string>
#include <sys/stat.h>
#include <type_traits>

namespace
{
Locale_info* g_localeInfo = nullptr;
std::atomic<unsigned> g_loadTimeCodePage{0};

const wchar_t kPathSeparator = L'\\';

bool IsEastAsianDegreeCodePage(unsigned code_page)
{
    return code_page == 936 || code_page == 949;
}

// Writes the ANSI form of text into out: at most size - 1 bytes of whole
// characters, the rest of them zero, and out[size - 1] = 0.
void CopyAnsiPadded(const String& text, char* out, unsigned size)
{
    if (!out || size == 0)
        return;
    int limit = size > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    int n = WideCharToMultiByteBounded(CP_ACP, text.c_str(), static_cast<int>(text.Length()), out, limit);
    std::memset(out + n, 0, static_cast<std::size_t>(size) - static_cast<std::size_t>(n));
}
} // namespace

// ---- File-name texts --------------------------------------------------------------

String getNameFromFile(const String& path)
{
    if (path.IsEmpty())
        return String();
    unsigned dot = path.ReverseFind(L'.');
    String stem = dot == String::npos ? path : path.Left(dot);
    unsigned slash = stem.ReverseFind(kPathSeparator);
    return slash == String::npos ? stem : stem.Mid(slash + 1);
}

String getNameWithExtFromFile(const String& path)
{
    unsigned slash = path.ReverseFind(kPathSeparator);
    return slash == String::npos ? path : path.Mid(slash + 1);
}

String getDirFromFile(const String& path)
{
    if (path.IsEmpty())
        return String();
    unsigned slash = path.ReverseFind(kPathSeparator);
    String dir = slash == String::npos ? path : path.Left(slash);
    if (dir.IsEmpty() || dir[dir.Length() - 1] != kPathSeparator)
        dir.Append(kPathSeparator);
    return dir;
}

String getExtFromFile(const String& path)
{
    unsigned dot = path.ReverseFind(L'.');
    if (dot == String::npos)
        return String();
    unsigned length = path.Length() - dot;
    if (length < 2 || length > 5)
        return String();
    return path.Mid(dot);
}

int RemCrdExtFileHelper(String& path)
{
    String tail = path.Right(5);
    if (path.Length() >= 5 && tail.MakeUpper(false).IsSame(L".CRDB"))
    {
        path.TruncateAt(path.Length() - 5);
        return 2;
    }
    tail = path.Right(4);
    if (path.Length() >= 4 && tail.MakeUpper(false).IsSame(L".CRD"))
    {
        path.TruncateAt(path.Length() - 4);
        return 1;
    }
    return 0;
}

int FindFileHnd(String path)
{
    if (path.IsEmpty())
        return 0;
    std::string system = Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
    std::string found = system;
    if (system.find_first_of("*?") != std::string::npos)
    {
        // A pattern names its first match, as the system's file search does.
        glob_t matches{};
        int r = glob(system.c_str(), GLOB_NOESCAPE, nullptr, &matches);
        if (r != 0 || matches.gl_pathc == 0)
        {
            globfree(&matches);
            return 0;
        }
        found = matches.gl_pathv[0];
        globfree(&matches);
    }
    struct stat info;
    if (stat(found.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 0;
    // Hidden files are those whose name starts with a dot.
    std::size_t slash = found.find_last_of('/');
    std::string name = slash == std::string::npos ? found : found.substr(slash + 1);
    if (!name.empty() && name[0] == '.')
        return 0;
    return S_ISREG(info.st_mode) ? 1 : 0;
}

int IsValidNameFindFile(String& name)
{
    if (name.IsEmpty() || name.IsSame(L".") || name.IsSame(L".."))
        return 0;
    return 1;
}

int IsFileWithData(const String& path)
{
    if (path.IsEmpty())
        return 1;
    std::string system = Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
    struct stat info;
    if (stat(system.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 2;
    FILE* file = Files::Open(system, "rb");
    if (!file)
        return 2;
    int c = std::fgetc(file);
    bool error = std::ferror(file) != 0;
    std::fclose(file);
    if (error)
        return 2;
    return c == EOF ? 3 : 0;
}

int cleansRowFromTextFile(String& row, int mode)
{
    if (row.IsEmpty())
        return 1;
    if (row[row.Length() - 1] == L'\n')
        row.TruncateAt(row.Length() - 1);
    switch (mode)
    {
    case 0:
        row.Trim();
        break;
    case 1:
        row.TrimLeft();
        break;
    case 2:
        row.TrimRight();
        break;
    default:
        break;
    }
    return 0;
}

// ---- Characters and numbers ---------------------------------------------------------

int isCharacterFromStringNumeric(String text)
{
    return text.Length() == 1 && text[0] >= L'0' && text[0] <= L'9' ? 1 : 0;
}

int IsStringNumerical(const char* text, double* value, int)
{
    if (!text || !*text)
        return -1;
    String wide(text);
    if (wide.IsEmpty() || !IsDecimalText(wide.c_str(), true))
        return 0;
    wchar_t* end = nullptr;
    errno = 0;
    long long integer = std::wcstoll(wide.c_str(), &end, 10);
    // Integers are those of a 32-bit long; its limits are what an overflow gives.
    if (errno != ERANGE && end && *end == 0 && integer > -2147483648LL && integer < 2147483647LL)
    {
        if (value)
            *value = static_cast<double>(integer);
        return 2;
    }
    end = nullptr;
    double real = std::wcstod(wide.c_str(), &end);
    if (!end || *end != 0 || std::isnan(real) || real == HUGE_VAL || real == -HUGE_VAL || real > 1.7e308 ||
        real < -1.7e308)
        return 0;
    if (value)
        *value = real;
    return 1;
}

void ads_rtos(double value, int decimals, char* out)
{
    if (!out)
        return;
    int digits = decimals <= 0 ? 0 : (decimals > 8 ? 9 : decimals);
    std::sprintf(out, "%.*f", digits, value);
}

double sta_to_dec(char* text)
{
    if (!text)
        return 0.0;
    char copy[256];
    std::size_t n = 0;
    for (std::size_t i = 0; text[i] && i < 255; ++i)
        if (text[i] != '+')
            copy[n++] = text[i];
    copy[n] = 0;
    if (n == 0 || IsStringNumerical(copy, nullptr, 0) == 0)
        return 0.0;
    return std::atof(copy);
}

void dec_to_sta(char* out, double value, int mode, int decimals)
{
    if (!out)
        return;
    if (mode == 2)
    {
        ads_rtos(value, decimals, out);
        return;
    }
    const double unit = mode == 1 ? 1000.0 : 100.0;
    const int places = (decimals == 4 || decimals == 3 || decimals == 1 || decimals == 0) ? decimals : 2;
    out[0] = 0;
    double a = std::fabs(value);
    double x = a / unit;
    // A station count beyond what the text form holds gives an empty text.
    if (!std::isfinite(x) || x >= 2147483647.0)
        return;
    bool negative = value < 0;
    double h = std::fabs(x - std::ceil(x)) < 1e-11 ? std::ceil(x) : std::floor(x);
    int stations = static_cast<int>(h);
    double r = a - h * unit;
    if (std::fabs(r) < 1e-6)
        r = 0;

    char number[64];
    std::snprintf(number, sizeof number, "%.*f", places, r);
    double v = std::atof(number);

    // The forms of the table: plain "%d+%.Nlf", padded with one or two zeros,
    // the carry text "%d+00" / "%d+000" with N decimals, and the zero text.
    char text[128];
    auto fraction = [places](char* buffer, std::size_t size, double f)
    { std::snprintf(buffer, size, "%.*f", places, f); };
    char digits[64];
    auto carry = [&](int h1, int zeros)
    {
        std::string s = std::to_string(h1) + "+" + std::string(static_cast<std::size_t>(zeros), '0');
        if (places > 0)
            s += "." + std::string(static_cast<std::size_t>(places), '0');
        std::snprintf(text, sizeof text, "%s", s.c_str());
    };
    auto form = [&](int pad)
    {
        fraction(digits, sizeof digits, v);
        std::snprintf(text, sizeof text, "%d+%s%s", stations, pad == 2 ? "00" : (pad == 1 ? "0" : ""),
                      digits);
    };
    auto rounded = [&](double f)
    {
        char b[64];
        fraction(b, sizeof b, f);
        return std::atof(b);
    };
    if (unit == 100.0)
    {
        if (v < 10)
            form(1);
        else if (rounded(v) == 100.0)
            carry(stations + 1, 2);
        else
            form(0);
    }
    else
    {
        if (v < 10)
            form(2);
        else if (v < 100)
            form(1);
        else if (rounded(v) == 1000.0)
            carry(stations + 1, 3);
        else
            form(0);
    }
    std::string zero = std::string("0+") + (unit == 100.0 ? "00" : "000");
    if (places > 0)
        zero += "." + std::string(static_cast<std::size_t>(places), '0');
    if (negative && zero != text)
        std::sprintf(out, "-%s", text);
    else
        std::strcpy(out, text);
}

// ---- Code pages and the degree sign ---------------------------------------------------

void SetSharedLocaleInfo(Locale_info* info)
{
    if (info)
        g_localeInfo = info;
}

int CheckSpecialSupportedCodePages()
{
    return g_localeInfo && IsEastAsianDegreeCodePage(g_localeInfo->code_page) ? 1 : 0;
}

void SetLoadTimeCodePage(unsigned code_page)
{
    g_loadTimeCodePage.store(code_page);
}

unsigned GetLoadTimeCodePage()
{
    return g_loadTimeCodePage.load();
}

void StringtoChar(const String& text, char* out, int size)
{
    if (!out || size < 1)
        return;
    // Wide text shows the degree sign as U+00BA; narrow files carry it as the
    // byte 0xB0 under every code page, so that a text read by MakeStringSafe
    // is written back with the byte it came with. Each U+00BA is placed as
    // that byte and the runs between are converted whole, so no other byte
    // (a DEL, or the second byte of an East Asian character) is touched.
    std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t written = 0;
    const wchar_t* p = text.c_str();
    while (*p && written < room)
    {
        if (*p == wchar_t(0x00BA))
        {
            out[written++] = static_cast<char>(0xB0);
            ++p;
            continue;
        }
        const wchar_t* run = p;
        while (*p && *p != wchar_t(0x00BA))
            ++p;
        int n = WideCharToMultiByteBounded(CP_ACP, run, static_cast<int>(p - run), out + written,
                                           static_cast<int>(room - written + 1));
        written += static_cast<std::size_t>(n);
        if (GetLastCodePageError() == CODEPAGE_ERROR_INSUFFICIENT_BUFFER)
            break;
    }
    out[written] = 0;
}

void MakeStringSafe(String& text, char* narrow)
{
    if (!narrow)
        return;
    // Worked on a copy, so the caller's text stays as it is.
    std::string bytes(narrow);
    int changes = 0;
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) == 0xB0)
        {
            c = 0x7F;
            ++changes;
        }
    text = bytes.c_str();
    if (changes > 0)
    {
        bool latinDegree =
            g_localeInfo && g_localeInfo->code_page == 936 && g_localeInfo->language_id == 1033;
        text.Replace(wchar_t(0x007F), latinDegree ? wchar_t(0x00B0) : wchar_t(0x00BA));
    }
}

// ---- Reference-counted copies ------------------------------------------------------------

namespace
{
unsigned BoundedCount(unsigned n)
{
    return n > 0x7FFFFFFEu ? 0x7FFFFFFEu : n;
}

// A new zero-ended copy of at most n characters of s (empty for none).
template <class C> counted_str_ptr<C> CopyBounded(const C* s, unsigned n)
{
    n = BoundedCount(n);
    C* array = new C[static_cast<std::size_t>(n) + 1]();
    if (s)
    {
        if constexpr (std::is_same_v<C, char>)
            std::strncpy(array, s, n);
        else
            std::wcsncpy(array, s, n);
    }
    array[n] = 0;
    return counted_str_ptr<C>(array);
}
} // namespace

counted_str_ptr<char> ConvertCharToChar(const char* s, unsigned n)
{
    return CopyBounded(s, n);
}

counted_str_ptr<char> CovertWCharToChar(const wchar_t* s, unsigned n)
{
    n = BoundedCount(n);
    char* array = new char[static_cast<std::size_t>(n) + 1]();
    if (s && n)
        WideCharToMultiByteBounded(CP_ACP, s, static_cast<int>(wcsnlen(s, n)), array,
                                   static_cast<int>(n) + 1);
    return counted_str_ptr<char>(array);
}

counted_str_ptr<wchar_t> ConvertCharToWChar(const char* s, unsigned n)
{
    n = BoundedCount(n);
    wchar_t* array = new wchar_t[static_cast<std::size_t>(n) + 1]();
    if (s && n)
    {
        std::size_t length = strnlen(s, n);
        if (length)
            MultiByteToWideChar(CP_ACP, 0, s, static_cast<int>(length), array, static_cast<int>(n));
    }
    array[n] = 0;
    return counted_str_ptr<wchar_t>(array);
}

counted_str_ptr<wchar_t> CovertWCharToWChar(const wchar_t* s, unsigned n)
{
    return CopyBounded(s, n);
}

counted_str_ptr<char> StringToChar(const String& s)
{
    return CovertWCharToChar(s.c_str(), s.Length());
}

counted_str_ptr<wchar_t> StringToWChar(const String& s)
{
    return CovertWCharToWChar(s.c_str(), s.Length());
}

// ---- Narrow tokenisers -------------------------------------------------------------------

unsigned library_NewFrontStrtok(const char* text, char* out, char separator, unsigned size)
{
    if (!out || size == 0)
        return StringList::npos;
    out[0] = 0;
    if (!text)
        return StringList::npos;
    const char* found = std::strchr(text, separator);
    std::size_t length = found ? static_cast<std::size_t>(found - text) : std::strlen(text);
    std::size_t copy = length < size - 1 ? length : size - 1;
    std::memcpy(out, text, copy);
    out[copy] = 0;
    out[size - 1] = 0;
    return found && separator != 0 ? static_cast<unsigned>(found - text) : StringList::npos;
}

unsigned library_NewEndStrtok(const char* text, char* out, char separator, unsigned size, unsigned count)
{
    if (!out || size == 0)
        return StringList::npos;
    String current(text);
    wchar_t sep = static_cast<unsigned char>(separator);
    if (separator != 0)
    {
        // The separator as the ANSI code page reads it.
        String s(std::string(1, separator).c_str());
        if (s.Length() == 1)
            sep = s[0];
    }
    unsigned pos = String::npos;
    if (count == StringList::npos)
    {
        pos = current.ReverseFind(sep);
        CopyAnsiPadded(pos == String::npos ? current : current.Mid(pos + 1), out, size);
        return pos;
    }
    for (unsigned pass = 0; pass < count; ++pass)
    {
        pos = current.Find(sep);
        if (pos == String::npos)
        {
            CopyAnsiPadded(current, out, size);
            return String::npos;
        }
        current = current.Mid(pos + 1);
    }
    CopyAnsiPadded(current, out, size);
    return pos;
}
