#include <core/raw/RawRecordBuffer.h>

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
