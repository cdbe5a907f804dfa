#include <cstdint>
#include <cstdio>
#include <platform/DebugOutput.h>
#include <string>

namespace
{

// Appends the UTF-8 form of one code point; values that are no character
// become U+FFFD so that the output stays valid text.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80)
    {
        out += char(c);
    }
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void WriteWhole(const std::string& text)
{
    // One locked write per call keeps concurrent messages apart.
    flockfile(stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    funlockfile(stderr);
}

} // namespace

void OutputDebugText(const wchar_t* text)
{
    if (!text)
        return;
    std::string out;
    for (const wchar_t* p = text; *p; ++p)
        AppendUtf8(out, uint32_t(*p));
    WriteWhole(out);
}

void OutputDebugText(const char* text)
{
    if (!text)
        return;
    WriteWhole(text);
}
