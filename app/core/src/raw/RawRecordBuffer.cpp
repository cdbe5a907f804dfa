#include <core/raw/RawRecordBuffer.h>
#include <cstdarg>
#include <cstdio>

namespace
{
std::string Replace(const std::string& text, bool commas)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n' || (commas && c == ','))
            c = ' ';
    return out;
}
} // namespace

std::string& RawRecordBuffer()
{
    static std::string buffer;
    return buffer;
}

void ClearPendingRawNote()
{
    RawRecordBuffer().clear();
}

std::string RawPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0u, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

std::string RawFieldText(const std::string& text)
{
    return Replace(text, true);
}

std::string RawNoteText(const std::string& text)
{
    return Replace(text, false);
}

std::string RawVersionNoteText()
{
    String name = String::FromResource(1120);
    std::string program = name.IsEmpty() ? std::string("Zyvant") : std::string(name.c_char_str());
    return program + " Version 6.08.11";
}
