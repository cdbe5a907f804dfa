#include <basekit/CStringHelpers.h>
#include <basekit/TextEncoding.h>
#include <cstring>
#include <platform/CodePage.h>
#include <vector>

int UTF8_to_Unicode(const char* p, unsigned* code)
{
    if (!p || !code)
        return 0;
    const auto lead = static_cast<unsigned char>(p[0]);
    if (lead < 0x80)
    {
        *code = lead;
        return 1;
    }
    int length;
    unsigned value;
    unsigned smallest;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    }
    else
    {
        *code = lead;
        return 1;
    }
    // Each continuation byte is looked at only after the one before it was a
    // continuation byte, so the terminator always stops the walk.
    for (int i = 1; i < length; ++i)
    {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80)
        {
            *code = lead;
            return 1;
        }
        value = (value << 6) | (b & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        value = '?';
    *code = value;
    return length;
}

unsigned UTF8_strlen(const char* p)
{
    if (!p)
        return 0;
    unsigned count = 0;
    while (*p)
    {
        unsigned code = 0;
        const int n = UTF8_to_Unicode(p, &code);
        if (code == 0)
            break;
        ++count;
        p += n;
    }
    return count;
}

unsigned UTF8_strcpy(const char* src, wchar_t* dst, unsigned dst_size, bool* truncated)
{
    if (truncated)
        *truncated = false;
    if (!dst || dst_size == 0)
    {
        if (truncated && src && *src)
            *truncated = true;
        return 0;
    }
    dst[0] = 0;
    if (!src)
        return 0;
    unsigned written = 0;
    const char* p = src;
    while (*p && written + 1 < dst_size)
    {
        unsigned code = 0;
        const int n = UTF8_to_Unicode(p, &code);
        if (code == 0)
            break;
        // wchar_t holds 32 bits here, so characters above U+FFFF keep their
        // own value.
        dst[written++] = static_cast<wchar_t>(code);
        p += n;
    }
    dst[written] = 0;
    if (truncated)
        *truncated = *p != 0;
    return written;
}

namespace
{
std::vector<wchar_t> ToWide(unsigned code_page, const char* s)
{
    const int need = MultiByteToWideChar(code_page, 0, s, -1, nullptr, 0);
    if (need <= 0)
        return {};
    std::vector<wchar_t> wide(static_cast<size_t>(need));
    if (MultiByteToWideChar(code_page, 0, s, -1, wide.data(), need) <= 0)
        return {};
    return wide;
}

// Converts count wide characters (-1: up to the terminator) into a qxString;
// false when nothing could be converted.
bool FromWide(unsigned code_page, const wchar_t* wide, int count, qxString& out)
{
    if (count == 0)
        return false;
    const int need = WideCharToMultiByte(code_page, 0, wide, count, nullptr, 0);
    if (need <= 0)
        return false;
    std::vector<char> text(static_cast<size_t>(need) + 1, 0);
    const int written = WideCharToMultiByte(code_page, 0, wide, count, text.data(), need);
    if (written <= 0)
        return false;
    text[static_cast<size_t>(written)] = 0;
    out.Set(text.data());
    return true;
}
} // namespace

qxString ASCIItoUTF8(const char* s)
{
    if (!s)
        return qxString("");
    qxString out;
    const std::vector<wchar_t> wide = ToWide(CP_ACP, s);
    if (wide.empty() || !FromWide(CP_UTF8, wide.data(), -1, out))
        return qxString(s);
    return out;
}

qxString Utf8toAnsi(const char* s)
{
    qxString out("");
    if (!s)
        return out;
    const std::vector<wchar_t> wide = ToWide(CP_UTF8, s);
    if (!wide.empty())
        FromWide(CP_ACP, wide.data(), -1, out);
    return out;
}

qxString UnicodeToUtf8(const wchar_t* s, int count)
{
    qxString out("");
    if (s && count != 0)
        FromWide(CP_UTF8, s, count, out);
    return out;
}

void EncodeXMLStr(qxString& s)
{
    QxStrReplace(s, "&", "&amp;", 1);
    QxStrReplace(s, ">", "&gt;", 1);
    QxStrReplace(s, "<", "&lt;", 1);
    QxStrReplace(s, "\"", "&quot;", 1);
    QxStrReplace(s, "'", "&apos;", 1);
    QxStrReplace(s, "\r\n", "&#13;", 1);
}

void DecodeXMLStr(qxString& s)
{
    QxStrReplace(s, "&gt;", ">", 1);
    QxStrReplace(s, "&lt;", "<", 1);
    QxStrReplace(s, "&quot;", "\"", 1);
    QxStrReplace(s, "&apos;", "'", 1);
    // Before "&amp;", so that an escaped "&#13;" in the text stays as it was.
    QxStrReplace(s, "&#13;", "\r\n", 1);
    QxStrReplace(s, "&amp;", "&", 1);
}
