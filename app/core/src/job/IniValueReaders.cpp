#include <core/job/IniValueReaders.h>
#include <core/util/TextHelpers.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr std::size_t kMaxValueLength = 1023;

// Only the first `count` characters are judged; each must be allowed or be the end of the text.
bool LeadingCharsAllowed(const char* value, std::size_t count, const char* allowed)
{
    for (std::size_t i = 0; i < count && value[i] != '\0'; ++i)
    {
        const char c = value[i];
        if (!(c >= '0' && c <= '9') && std::strchr(allowed, c) == nullptr)
            return false;
    }
    return true;
}

bool ReadLeadingLong(const char* value, long& out)
{
    if (value == nullptr || !LeadingCharsAllowed(value, 12, "-"))
        return false;
    char head[13] = {};
    std::strncpy(head, value, 12);
    out = std::strtol(head, nullptr, 10);
    return true;
}
} // namespace

int ReadIniFlag(const char* value, int defaultValue)
{
    const unsigned char c = value != nullptr ? static_cast<unsigned char>(value[0]) : 0;
    if (c >= 128)
        return defaultValue;
    const int digit = (c >= '0' && c <= '9') ? c - '0' : 0;
    return digit == 0 || digit == 1 ? digit : defaultValue;
}

int ReadIniBool(const char* value, int defaultValue)
{
    long number = 0;
    if (!ReadLeadingLong(value, number))
        return defaultValue;
    return number == 0 || number == 1 ? static_cast<int>(number) : defaultValue;
}

long ReadIniInt(const char* value, long defaultValue, long lowest, long highest)
{
    long number = 0;
    if (!ReadLeadingLong(value, number))
        return defaultValue;
    return number >= lowest && number <= highest ? number : defaultValue;
}

long ReadIniIntInList(const char* value, long defaultValue, const char* allowed)
{
    if (allowed == nullptr || *allowed == '\0')
        return defaultValue;
    long number = 0;
    if (!ReadLeadingLong(value, number))
        return defaultValue;
    // Whole items only: 1 is not an item of "11,2".
    const std::string wanted = std::to_string(number);
    const char* item = allowed;
    while (true)
    {
        const char* comma = std::strchr(item, ',');
        const std::size_t length =
            comma != nullptr ? static_cast<std::size_t>(comma - item) : std::strlen(item);
        if (length == wanted.size() && std::strncmp(item, wanted.c_str(), length) == 0)
            return number;
        if (comma == nullptr)
            return defaultValue;
        item = comma + 1;
    }
}

double ReadIniDouble(const char* value, double defaultValue, double lowest, double highest)
{
    if (value == nullptr || !LeadingCharsAllowed(value, 16, "+-."))
        return defaultValue;
    char head[17] = {};
    std::strncpy(head, value, 16);
    const double number = std::atof(head);
    return number >= lowest && number <= highest ? number : defaultValue;
}

char ReadIniChar(const char* value, char defaultValue)
{
    if (value == nullptr)
        return 0;
    const unsigned char c = static_cast<unsigned char>(value[0]);
    return c < 128 ? static_cast<char>(c) : defaultValue;
}

char ReadIniCharInSet(const char* value, const char* allowed, int count, char defaultValue)
{
    if (value == nullptr || allowed == nullptr)
        return defaultValue;
    const unsigned char c = static_cast<unsigned char>(value[0]);
    if (c >= 128 || c == 0)
        return defaultValue;
    for (int i = 0; i < count; ++i)
        if (allowed[i] == static_cast<char>(c))
            return static_cast<char>(c);
    return defaultValue;
}

int IsAllowedPathByte(unsigned byte)
{
    if (byte < 128 || byte > 255)
        return 0;
    switch (byte)
    {
    case 129:
    case 137:
    case 139:
    case 141:
    case 143:
    case 144:
    case 155:
    case 157:
    case 160:
    case 164:
    case 215:
    case 247:
        return 0;
    default:
        break;
    }
    if ((byte >= 131 && byte <= 135) || (byte >= 149 && byte <= 153) || (byte >= 166 && byte <= 190))
        return 0;
    return 1;
}

int IsValidIniPath(char* value, int size, int allowBareName, int /*reserved*/)
{
    if (value == nullptr || *value == '\0' || size < 1)
        return 0;
    std::string text(value, strnlen(value, kMaxValueLength));
    for (unsigned char c : text)
        if (c >= 128 && IsAllowedPathByte(c) == 0)
            return 0;
    if (text.size() >= static_cast<std::size_t>(size))
        return 0;
    std::memcpy(value, text.c_str(), text.size() + 1);
    // Settings written on the device hold "\"; both separators end the folder part.
    const std::size_t slash = text.find_last_of("\\/");
    if (allowBareName != 0 && slash == std::string::npos)
        return 1;
    std::string folder = slash == std::string::npos ? text : text.substr(0, slash + 1);
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    return IsFolder(folder.c_str()) ? 1 : 0;
}

int CopyTextIfFits(char* text, int size)
{
    if (text == nullptr || *text == '\0' || size < 1)
        return 0;
    const std::size_t length = strnlen(text, kMaxValueLength);
    if (length >= static_cast<std::size_t>(size))
        return 0;
    text[length] = '\0';
    return 1;
}
