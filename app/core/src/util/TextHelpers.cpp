#include "core/util/TextHelpers.h"

#include <algorithm>
#include <basekit/StringList.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <platform/CodePage.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr unsigned char kDegreeByte = 0xB0;
constexpr wchar_t kWideDegreeEastAsian = 0x00BA;
constexpr wchar_t kWideDegree = 0x00B0;

bool EastAsianCodePage()
{
    const unsigned cp = GetLoadTimeCodePage();
    return cp == 936 || cp == 949;
}

int Upper(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 128 ? std::toupper(u) : u;
}

std::wstring Wide(const String& s)
{
    return std::wstring(s.c_str(), s.Length());
}

std::size_t LastSeparator(const std::wstring& path)
{
    const std::size_t a = path.rfind(L'\\');
    const std::size_t b = path.rfind(L'/');
    if (a == std::wstring::npos)
        return b;
    if (b == std::wstring::npos)
        return a;
    return std::max(a, b);
}

std::string NativePath(const char* path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}
} // namespace

const char* TextOrEmpty(char* const* holder)
{
    return holder != nullptr && *holder != nullptr ? *holder : "";
}

void AssignTextOrEmpty(char* const* holder, String& out)
{
    if (holder == nullptr)
        return;
    out = String(TextOrEmpty(holder));
}

char* SetHeapString(char** holder, const char* text, bool freeOld)
{
    if (holder == nullptr)
        return nullptr;
    if (text == nullptr)
        text = "";
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    if (freeOld)
        std::free(*holder);
    *holder = copy;
    return copy;
}

void FreeHeapString(char** holder)
{
    if (holder == nullptr)
        return;
    std::free(*holder);
    *holder = nullptr;
}

char* SetHeapStringLimited(char** holder, const char* text)
{
    char cut[256];
    std::snprintf(cut, sizeof cut, "%s", text == nullptr ? "" : text);
    return SetHeapString(holder, cut, true);
}

char* SetHeapStringFromString(char** holder, const String& text)
{
    char cut[256];
    CStringToChars(text, cut, sizeof cut);
    return SetHeapString(holder, cut, true);
}

void CopyHolderText(char** holder, char* const* source)
{
    SetHeapStringLimited(holder, TextOrEmpty(source));
}

bool NameEqualsOrDefault(char* const* holder, const char* text)
{
    return StrCmpNoCase(TextOrEmpty(holder), text == nullptr ? "" : text) == 0;
}

int IsBlankString(const char* text, int blankValue)
{
    const int blank = blankValue != 0 ? 1 : 0;
    if (text == nullptr)
        return blank;
    for (int i = 0; i < 256 && text[i] != '\0'; ++i)
        if (text[i] != ' ')
            return 0;
    return blank;
}

std::size_t PadString(char* text, std::size_t capacity, int width, char fill, bool inFront, bool alignOnPoint,
                      bool noRefusal)
{
    if (text == nullptr || capacity == 0)
        return 0;
    std::string s = text;
    const std::size_t length = s.size();
    const std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
    if (!noRefusal && length > w)
        return length;
    std::size_t target = w;
    if (alignOnPoint)
    {
        const std::size_t point = std::min(s.find('.'), length);
        const std::size_t counted = inFront ? point : length - std::min(length, point + 1);
        target = counted < w ? length + w - counted : length;
    }
    while (s.size() < target)
        s = inFront ? std::string(1, fill) + s : s + fill;
    const std::size_t before = s.size();
    s.resize(std::min({s.size(), target, capacity - 1}));
    std::memcpy(text, s.c_str(), s.size() + 1);
    return before;
}

const char* FindLastChar(const char* text, char c)
{
    return text == nullptr ? nullptr : std::strrchr(text, c);
}

void StripTrailingControlChars(char* text)
{
    if (text == nullptr)
        return;
    std::size_t n = std::strlen(text);
    while (n > 0)
    {
        const unsigned char c = static_cast<unsigned char>(text[n - 1]);
        if (c >= 0x21 && c < 0x80)
            break;
        text[--n] = '\0';
    }
}

int StrNCmpNoCase(const char* a, const char* b, std::size_t count)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (std::size_t i = 0; count == 0 || i < count; ++i)
    {
        const int ca = Upper(a[i]);
        const int cb = Upper(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            break;
    }
    return 0;
}

int StrCmpNoCase(const char* a, const char* b)
{
    return StrNCmpNoCase(a, b, 0);
}

const char* StrStrNoCase(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr)
        return nullptr;
    const std::size_t n = std::strlen(pattern);
    for (const char* p = text; *p != '\0' || n == 0; ++p)
    {
        if (StrNCmpNoCase(p, pattern, n) == 0)
            return p;
        if (*p == '\0')
            break;
    }
    return nullptr;
}

int CompareNatural(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    while (true)
    {
        if (std::isdigit(static_cast<unsigned char>(*a)) && std::isdigit(static_cast<unsigned char>(*b)))
        {
            char* endA = nullptr;
            char* endB = nullptr;
            const long long na = std::strtoll(a, &endA, 10);
            const long long nb = std::strtoll(b, &endB, 10);
            if (na != nb)
                return na < nb ? -1 : 1;
        }
        const int ca = Upper(*a);
        const int cb = Upper(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        ++a;
        ++b;
    }
}

void TrimCharString(char* text, bool left, bool right, bool blankHighBytes, std::size_t count)
{
    if (text == nullptr)
        return;
    if (blankHighBytes)
        for (std::size_t i = 0; i < count && text[i] != '\0'; ++i)
            if (static_cast<unsigned char>(text[i]) >= 0x80)
                text[i] = ' ';
    auto trimmable = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
    std::size_t n = std::strlen(text);
    if (right)
        while (n > 0 && trimmable(text[n - 1]))
            text[--n] = '\0';
    if (left)
    {
        std::size_t start = 0;
        while (start < n && trimmable(text[start]))
            ++start;
        std::memmove(text, text + start, n - start + 1);
    }
}

void StripTrailingNewline(char* text)
{
    if (text == nullptr)
        return;
    const std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == '\n')
        text[n - 1] = '\0';
}

int DigitOfNumber(int position, long number, int maximum)
{
    char text[32];
    std::snprintf(text, sizeof text, "%03ld", number);
    if (position < 0 || static_cast<std::size_t>(position) >= std::strlen(text))
        return 0;
    const int digit = text[position] - '0';
    return digit > maximum || digit < 0 ? 0 : digit;
}

long JoinNumbers(long a, long b, long c)
{
    char text[80];
    std::snprintf(text, sizeof text, "%ld%ld%ld", a, b, c);
    return std::strtol(text, nullptr, 10);
}

int HexPairToByte(wchar_t high, wchar_t low)
{
    auto value = [](wchar_t c)
    {
        if (c >= L'1' && c <= L'9')
            return static_cast<int>(c - L'0');
        if (c >= L'A' && c <= L'F')
            return static_cast<int>(c - L'A' + 10);
        return 0;
    };
    return 16 * value(high) + value(low);
}

bool DecimalTextAddSub(char* digits, std::size_t capacity, const char* value, bool add)
{
    if (digits == nullptr || value == nullptr)
        return false;
    std::string a = digits;
    const std::string b = value;
    auto allDigits = [](const std::string& s)
    { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    if (a.empty() || !allDigits(a) || !allDigits(b) || b.size() > a.size())
        return false;
    int carry = 0;
    std::size_t i = a.size();
    std::size_t j = b.size();
    while (i > 0)
    {
        --i;
        const int d = j > 0 ? b[--j] - '0' : 0;
        int r = (a[i] - '0') + (add ? d + carry : -(d + carry));
        carry = 0;
        if (r > 9)
        {
            r -= 10;
            carry = 1;
        }
        else if (r < 0)
        {
            r += 10;
            carry = 1;
        }
        a[i] = static_cast<char>('0' + r);
        if (carry == 0 && j == 0)
            break;
    }
    if (carry != 0)
    {
        // Going below zero has no digit form; a carry out of the front widens the number.
        if (!add)
            return false;
        a.insert(a.begin(), '1');
    }
    if (a.size() + 1 > capacity)
        return false;
    std::memcpy(digits, a.c_str(), a.size() + 1);
    return true;
}

void ReplaceSeparatorsWithUnderscore(char* text)
{
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text)
        if (*text == '-' || *text == ',')
            *text = '_';
}

void CStringToChars(const String& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    std::wstring wide = Wide(text);
    bool replaced = false;
    if (EastAsianCodePage())
        for (wchar_t& c : wide)
            if (c == kWideDegreeEastAsian)
            {
                c = 0x7F;
                replaced = true;
            }
    const int capped = std::min<int>(size, static_cast<int>(wide.size()) + 1);
    WideCharToMultiByteBounded(CP_ACP, wide.c_str(), static_cast<int>(wide.size()), buffer, capped);
    buffer[capped - 1] = '\0';
    if (replaced)
        for (char* p = buffer; *p != '\0'; ++p)
            if (*p == 0x7F)
                *p = static_cast<char>(kDegreeByte);
}

void CharsToCString(String& out, const char* text)
{
    if (text == nullptr)
        return;
    std::string bytes = text;
    bool had = false;
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) == kDegreeByte)
        {
            c = 0x7F;
            had = true;
        }
    const int needed = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, nullptr, 0);
    std::wstring wide(needed > 0 ? static_cast<std::size_t>(needed) : 1, L'\0');
    if (needed > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, wide.data(), needed);
    wide.resize(std::wcslen(wide.c_str()));
    if (had)
    {
        const wchar_t sign = GetLoadTimeCodePage() == 936 && GetUserDefaultUILanguage() == 1033
                                 ? kWideDegree
                                 : kWideDegreeEastAsian;
        for (wchar_t& c : wide)
            if (c == 0x7F)
                c = sign;
    }
    out = String(wide.c_str());
}

int CopyLeftOfChar(const String& text, char* buffer, wchar_t c, int size)
{
    const std::wstring w = Wide(text);
    const std::size_t p = w.find(c);
    CStringToChars(String(w.substr(0, p).c_str()), buffer, size);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CopyAfterChar(const String& text, char* buffer, wchar_t c, int size, int count)
{
    const std::wstring w = Wide(text);
    int found = -1;
    std::size_t start = 0;
    if (count == -1)
    {
        const std::size_t p = w.rfind(c);
        if (p != std::wstring::npos)
        {
            found = static_cast<int>(p);
            start = p + 1;
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            const std::size_t p = w.find(c, start);
            if (p == std::wstring::npos)
                break;
            found = static_cast<int>(p);
            start = p + 1;
        }
    }
    CStringToChars(String(w.substr(start).c_str()), buffer, size);
    return found;
}

int TrimTrailingNewline(String& text, int kind)
{
    if (text.IsEmpty())
        return 1;
    std::wstring w = Wide(text);
    if (!w.empty() && w.back() == L'\n')
        w.pop_back();
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    if (kind == 0 || kind == 2)
        while (!w.empty() && blank(w.back()))
            w.pop_back();
    if (kind == 0 || kind == 1)
    {
        std::size_t s = 0;
        while (s < w.size() && blank(w[s]))
            ++s;
        w.erase(0, s);
    }
    text = String(w.c_str());
    return 0;
}

int SplitFirstWord(String& rest, String& first)
{
    if (rest.IsEmpty())
        return 0;
    std::wstring w = Wide(rest);
    const std::size_t blank = w.find(L' ');
    if (blank == std::wstring::npos)
    {
        first = rest;
        rest = String();
        return 1;
    }
    std::wstring head = w.substr(0, blank);
    std::wstring tail = w.substr(blank + 1);
    while (!head.empty() && (head.back() == L' ' || head.back() == L'\t'))
        head.pop_back();
    tail.erase(0, std::min(tail.find_first_not_of(L" \t"), tail.size()));
    first = String(head.c_str());
    rest = String(tail.c_str());
    return 1;
}

bool IsSingleDigitText(const String& text)
{
    return text.Length() == 1 && text.c_str()[0] >= L'0' && text.c_str()[0] <= L'9';
}

bool IsAllowedFileNameChar(const String& text)
{
    static const wchar_t* const kRefused[] = {L".", L"\\", L"/", L":", L"*", L"?", L"\"", L">", L"<", L"|"};
    for (const wchar_t* r : kRefused)
        if (Wide(text) == r)
            return false;
    return true;
}

void ResourceKeyText(String& out, unsigned id, int)
{
    out = String::Format(L"IDS_QX%ldSC_SDI", static_cast<long>(id));
}

void ExpandResourceKeys(String& out, const char* text)
{
    CharsToCString(out, text);
    std::wstring w = Wide(out);
    while (!w.empty())
    {
        const std::size_t open = w.find(L"IDS_QX");
        if (open == std::wstring::npos)
            break;
        const std::size_t close = w.find(L"SC_SDI", open + 6);
        if (close == std::wstring::npos)
            break;
        const long id = std::wcstol(w.substr(open + 6, close - open - 6).c_str(), nullptr, 10);
        String replacement;
        if (id > 0 && replacement.LoadStringW(static_cast<unsigned>(id)) <= 0)
            replacement = String();
        w = w.substr(0, open) + (id > 0 ? Wide(replacement) : std::wstring()) + w.substr(close + 6);
    }
    out = String(w.c_str());
}

void EncodeQuotedUtf8(String& out, const wchar_t* text)
{
    std::wstring result;
    auto hex = [&result](unsigned byte)
    {
        wchar_t b[8];
        std::swprintf(b, 8, L"=%02X", byte & 0xFF);
        result += b;
    };
    for (const wchar_t* p = text; p != nullptr && *p != L'\0'; ++p)
    {
        // Each character is taken as one 16-bit code unit, as 8-bit files of the program hold them.
        const unsigned c = static_cast<unsigned>(*p) & 0xFFFF;
        if (c == '=')
            result += L"=3D";
        else if (c < 128)
            result += static_cast<wchar_t>(c);
        else if (c < 2048)
        {
            hex(0xC0 | (c >> 6));
            hex(0x80 | (c & 0x3F));
        }
        else
        {
            hex(0xE0 | (c >> 12));
            hex(0x80 | ((c >> 6) & 0x3F));
            hex(0x80 | (c & 0x3F));
        }
    }
    out = String(result.c_str());
}

void EncodeQuotedUtf8ToChars(const String& text, char* buffer, int size)
{
    String encoded;
    EncodeQuotedUtf8(encoded, text.c_str());
    CStringToChars(encoded, buffer, size);
}

void DecodeQuotedUtf8(String& out, const wchar_t* text)
{
    std::wstring in = text != nullptr ? text : L"";
    std::wstring result;
    std::size_t i = 0;
    // Reads one "=XX" continuation at position p; -1 when there is none.
    auto continuation = [&](std::size_t p) -> int
    {
        if (p + 2 >= in.size() || in[p] != L'=')
            return -1;
        return HexPairToByte(in[p + 1], in[p + 2]);
    };
    while (i < in.size())
    {
        if (in[i] != L'=')
        {
            result += in[i++];
            continue;
        }
        if (i + 2 >= in.size())
            break;
        const int b = HexPairToByte(in[i + 1], in[i + 2]);
        int more = 0;
        if (b <= 126)
        {
            result += static_cast<wchar_t>(b);
            i += 3;
            continue;
        }
        if (b >= 192 && b < 224)
            more = 1;
        else if (b >= 224 && b < 240)
            more = 2;
        else if (b >= 240 && b <= 247)
            more = 3;
        else if (b > 247 && b <= 251)
            more = 4;
        else if (b > 251 && b <= 253)
            more = 5;
        else
        {
            result += in[i + 1];
            result += in[i + 2];
            i += 3;
            continue;
        }
        int c[5] = {};
        bool complete = true;
        for (int k = 0; k < more; ++k)
        {
            c[k] = continuation(i + 3 + 3 * static_cast<std::size_t>(k));
            if (c[k] < 0)
                complete = false;
        }
        if (!complete)
            break;
        unsigned value = 0;
        if (more == 1)
            value = static_cast<unsigned>((b - 192) * 64 + (c[0] - 128));
        else if (more == 2)
            value = static_cast<unsigned>(b * 4096 + c[0] * 64 + c[1] - 8320) & 0xFFFF;
        else
            value = static_cast<unsigned>(((c[more - 3] & 0x3F) << 12) | ((c[more - 2] & 0x3F) << 6) |
                                          (c[more - 1] & 0x3F)) &
                    0xFFFF;
        result += static_cast<wchar_t>(value);
        i += 3 + 3 * static_cast<std::size_t>(more);
    }
    out = String(result.c_str());
}

char* OwnedText::Release()
{
    char* released = text;
    text = nullptr;
    return released;
}

bool DiffersFromAll(const String& text, const String& a, const String& b, const String& c, const String& d,
                    const String& e, const String& f)
{
    for (const String* other : {&a, &b, &c, &d, &e, &f})
        if (text.CompareNoCase(*other) == 0)
            return false;
    return true;
}

bool EqualsResourceString(unsigned firstId, const String& text, unsigned secondId)
{
    for (unsigned id : {secondId, firstId})
    {
        String resource;
        if (id != 0 && resource.LoadStringW(id) > 0 && text.CompareNoCase(resource) == 0)
            return true;
    }
    return false;
}

bool IsListEntryText0(const String& text)
{
    return EqualsResourceString(3569, text, 14920);
}

bool IsListEntryText1(const String& text)
{
    return EqualsResourceString(11716, text, 14921);
}

bool IsListEntryText2(const String& text)
{
    return EqualsResourceString(9743, text, 14919);
}

void LoadListEntryText0(String& out, bool longForm)
{
    out.LoadStringW(longForm ? 14920u : 3569u);
}

void LoadListEntryText1(String& out, bool longForm)
{
    out.LoadStringW(longForm ? 14921u : 11716u);
}

void LoadListEntryText2(String& out, bool longForm)
{
    out.LoadStringW(longForm ? 14919u : 9743u);
}

void LoadListEntryTexts(String& short0, String& short1, String& short2, String& long0, String& long1,
                        String& long2)
{
    LoadListEntryText0(short0, false);
    LoadListEntryText1(short1, false);
    LoadListEntryText2(short2, false);
    LoadListEntryText0(long0, true);
    LoadListEntryText1(long1, true);
    LoadListEntryText2(long2, true);
}

const SpecialTextPair& SpecialTextPair::Instance()
{
    static const SpecialTextPair pair = []
    {
        SpecialTextPair p;
        LoadListEntryText2(p.shortText, false);
        LoadListEntryText2(p.longText, true);
        return p;
    }();
    return pair;
}

bool IsAllPointsText(const String& text, unsigned firstId, unsigned secondId)
{
    if (text.IsEmpty())
        return false;
    for (unsigned id : {firstId, secondId})
    {
        String word;
        if (id != 0 && word.LoadStringW(id) > 0 && text.CompareNoCase(word) == 0)
            return true;
    }
    return text.CompareNoCase(L"*") == 0 || text.CompareNoCase(L"ALL") == 0 || text.CompareNoCase(L"A") == 0;
}

bool IsPointListText(const String& text)
{
    return IsAllPointsText(text, 0, 0) || text.Find(L',') != String::npos || text.Find(L'-') != String::npos;
}

String GetFileBaseName(const String& path)
{
    std::wstring w = Wide(path);
    const std::size_t sep = LastSeparator(w);
    std::wstring name = sep == std::wstring::npos ? w : w.substr(sep + 1);
    // Only a point within the file name starts its extension, never one in a folder name.
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return String(name.c_str());
}

String GetFileNameWithExtension(const String& path)
{
    const std::wstring w = Wide(path);
    const std::size_t sep = LastSeparator(w);
    return sep == std::wstring::npos ? path : String(w.substr(sep + 1).c_str());
}

String GetFileExtension(const String& path)
{
    const std::wstring name = Wide(GetFileNameWithExtension(path));
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return String();
    const std::wstring ext = name.substr(dot);
    return ext.size() >= 2 && ext.size() <= 5 ? String(ext.c_str()) : String();
}

String GetFolderOfPath(const String& path)
{
    if (path.IsEmpty())
        return String();
    const std::wstring w = Wide(path);
    const std::size_t sep = LastSeparator(w);
    if (sep == std::wstring::npos)
        return String((w + L"\\").c_str());
    return String(w.substr(0, sep + 1).c_str());
}

int GetFolderPart(const char* path, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (path == nullptr)
        return 0;
    const std::string p = path;
    const std::size_t sep = p.find_last_of("\\/");
    if (sep == std::string::npos || sep + 1 > static_cast<std::size_t>(size - 1))
        return 0;
    std::memcpy(buffer, p.c_str(), sep + 1);
    buffer[sep + 1] = '\0';
    return 1;
}

bool ReplaceFileExtension(const char* source, const char* part, char* buffer, std::size_t size, bool byName)
{
    if (buffer == nullptr || size == 0)
        return false;
    buffer[0] = '\0';
    if (source == nullptr)
        return false;
    const std::string s = source;
    const std::size_t sep = s.find_last_of("\\/");
    std::size_t cut = std::string::npos;
    if (byName)
        cut = sep;
    else
    {
        const std::size_t dot = s.rfind('.');
        // A point in a folder name is no extension.
        if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
            cut = dot;
    }
    if (cut == std::string::npos)
        return false;
    const std::string result = s.substr(0, cut + 1) + (part != nullptr ? part : "");
    if (result.size() + 1 > size)
        return false;
    std::memcpy(buffer, result.c_str(), result.size() + 1);
    return true;
}

bool FileExists(const String& path)
{
    const std::string p = NativePath(path.c_char_str());
    struct stat st
    {
    };
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // Hidden entries (a leading point in the name) do not count as the user's files.
    const std::size_t sep = p.rfind('/');
    const std::string name = sep == std::string::npos ? p : p.substr(sep + 1);
    return !name.empty() && name[0] != '.';
}

bool IsFolder(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    struct stat st
    {
    };
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long GetFileLength(const char* path, bool* empty)
{
    if (empty != nullptr)
        *empty = false;
    if (path == nullptr || *path == '\0')
        return 0;
    FILE* f = std::fopen(NativePath(path).c_str(), "rb");
    if (f == nullptr)
        return 0;
    long length = 0;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    std::fclose(f);
    if (length <= 0)
    {
        if (empty != nullptr)
            *empty = true;
        return 10;
    }
    return length;
}

bool DeleteFileAnsi(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    return ::unlink(NativePath(path).c_str()) == 0;
}

bool IsNotDotsName(const String& name)
{
    return !name.IsEmpty() && Wide(name) != L"." && Wide(name) != L"..";
}

bool FindData::LacksAttributes(const WIN32_FIND_DATAW& found, DWORD mask)
{
    return (found.dwFileAttributes & mask) == 0;
}

bool FindData::IsNotDirectory(const WIN32_FIND_DATAW& found)
{
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
