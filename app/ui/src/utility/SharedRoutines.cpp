#include <cmath>
#include <core/util/Conversions.h>
#include <cstring>
#include <platform/framework/String.h>
#include <ui/utility/SharedRoutines.h>

int GetKindTextId(int kind)
{
    static const int kIds[15] = {0,     5954,  5955,  10719, 10711, 10712, 10715, 10713,
                                 10716, 10714, 10717, 11689, 11601, 11597, 11598};
    return kind >= 1 && kind <= 14 ? kIds[kind] : 0;
}

void LoadStationTypeText(CString& text, int type)
{
    text.LoadString(type == 1 ? 1232 : type == 2 ? 1231 : 1230);
}

void GetRegionCode(CString& text, int region)
{
    switch (region)
    {
    case 2:
        text = L"AP";
        break;
    case 6:
        text = L"SA";
        break;
    case 7:
        text = L"EA";
        break;
    case 8:
        text = L"IO";
        break;
    case 9:
        text = L"NA";
        break;
    case 10:
        text = L"MX";
        break;
    default:
        text = L"USER";
        break;
    }
}

int GetPointIdMaxLength(int mode)
{
    return mode == 2 ? 255 : 9;
}

int GetPointTextMaxLength(int mode)
{
    return mode == 2 ? 255 : 31;
}

bool IsWaitWindowTemplate(int templateId)
{
    return templateId == 148 || templateId == 179;
}

int GetPlatformSizeA(int type)
{
    return type == 2 ? 16 : 14;
}

int PickForPlatform(int a, int b)
{
    (void)a;
    return b;
}

int ReturnsTrue()
{
    return 1;
}

void LoadStringForPlatform(CString& text, unsigned idA, unsigned idB)
{
    (void)idB;
    text.Empty();
    text.LoadString(idA);
}

int GetFixedCount()
{
    return 374;
}

int ConcatIfFits(char* buffer, std::size_t capacity, const char* suffix, const char* prefix)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    buffer[0] = '\0';
    const std::size_t suffixLength = suffix != nullptr ? std::strlen(suffix) : 0;
    if (prefix == nullptr || *prefix == '\0')
        return 0;
    const std::size_t prefixLength = std::strlen(prefix);
    if (prefixLength + suffixLength >= capacity - 1)
        return static_cast<int>(suffixLength);
    std::memcpy(buffer, prefix, prefixLength);
    std::memcpy(buffer + prefixLength, suffix != nullptr ? suffix : "", suffixLength);
    buffer[prefixLength + suffixLength] = '\0';
    return static_cast<int>(prefixLength + suffixLength);
}

void AppendWithSeparator(const char* text, const char* separator, char* buffer, std::size_t capacity)
{
    if (text == nullptr || *text == '\0' || separator == nullptr || *separator == '\0' || buffer == nullptr)
        return;
    const std::size_t used = std::strlen(buffer);
    const std::size_t textLength = std::strlen(text);
    const std::size_t separatorLength = std::strlen(separator);
    if (textLength + separatorLength + used + 1 >= capacity)
        return;
    if (used == 0)
    {
        std::memcpy(buffer, text, textLength + 1);
        return;
    }
    std::memcpy(buffer + used, separator, separatorLength);
    std::memcpy(buffer + used + separatorLength, text, textLength + 1);
}

std::size_t AppendIfFits(std::size_t used, const char* text, std::size_t length, char* buffer,
                         std::size_t capacity)
{
    if (text == nullptr || buffer == nullptr || used + length >= capacity)
        return used;
    std::memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
    return used + length;
}

void ReplaceAll(const char* source, const char* pattern, const char* replacement, char* buffer,
                std::size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return;
    buffer[0] = '\0';
    if (source == nullptr)
        return;
    const std::size_t patternLength = pattern != nullptr ? std::strlen(pattern) : 0;
    const std::size_t replacementLength = replacement != nullptr ? std::strlen(replacement) : 0;
    std::size_t used = 0;
    if (patternLength == 0 || std::strlen(source) < patternLength)
    {
        std::strncpy(buffer, source, capacity - 1);
        buffer[capacity - 1] = '\0';
        return;
    }
    for (const char* p = source; *p != '\0';)
    {
        if (std::strncmp(p, pattern, patternLength) == 0)
        {
            used = AppendIfFits(used, replacement != nullptr ? replacement : "", replacementLength, buffer,
                                capacity);
            p += patternLength;
        }
        else
        {
            used = AppendIfFits(used, p, 1, buffer, capacity);
            ++p;
        }
    }
}

void CopyTruncated(char* buffer, const char* text, std::size_t count)
{
    if (buffer == nullptr)
        return;
    if (text == nullptr || *text == '\0')
    {
        buffer[0] = '\0';
        return;
    }
    std::size_t i = 0;
    for (; i < count && text[i] != '\0'; ++i)
        buffer[i] = text[i];
    buffer[i] = '\0';
    buffer[count] = '\0';
}

void InsertThousandsSeparators(char* text, std::size_t capacity)
{
    if (text == nullptr || capacity == 0)
        return;
    const std::size_t length = std::strlen(text);
    std::size_t start = 0;
    while (start < length && (text[start] < '0' || text[start] > '9'))
        ++start;
    if (start == length)
        return;
    std::size_t end = start;
    while (end < length && text[end] >= '0' && text[end] <= '9')
        ++end;
    const std::size_t digits = end - start;
    const std::size_t commas = (digits - 1) / 3;
    if (commas == 0)
        return;
    std::string grouped;
    for (std::size_t i = 0; i < digits; ++i)
    {
        if (i > 0 && (digits - i) % 3 == 0)
            grouped += ',';
        grouped += text[start + i];
    }
    std::string head(text, start);
    // A right-aligned number keeps its width: leading blanks give room.
    std::size_t blanks = 0;
    while (blanks < head.size() && blanks < commas && head[blanks] == ' ')
        ++blanks;
    head.erase(0, blanks);
    const std::string result = head + grouped + std::string(text + end);
    // Commas that found no blank to replace make the text longer: it is
    // left as it was when the longer text would not fit.
    if (result.size() + 1 > capacity)
        return;
    std::memcpy(text, result.c_str(), result.size() + 1);
}

void ReplaceNonAsciiText(char* text, std::size_t capacity, const char* fallback)
{
    if (text == nullptr || capacity == 0)
        return;
    for (const char* p = text; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) & 0x80)
        {
            std::strncpy(text, fallback != nullptr ? fallback : "", capacity - 1);
            text[capacity - 1] = '\0';
            return;
        }
}

bool MarkNonAsciiBytes(char* text, bool reportOnly)
{
    if (text == nullptr)
        return false;
    bool found = false;
    for (char* p = text; *p != '\0'; ++p)
    {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (byte >= 0x80 && byte <= 0xFE)
        {
            if (reportOnly)
                return true;
            *p = '_';
            found = true;
        }
    }
    return found;
}

bool StartsWithAnyPrefix(const char* text, const std::vector<const char*>& prefixes)
{
    if (text == nullptr || *text == '\0')
        return false;
    for (const char* prefix : prefixes)
        if (prefix != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

String LoadResourceString(unsigned id)
{
    CString text;
    text.LoadString(id);
    return String(text.GetString());
}

void StringFromResource(String& text, unsigned id)
{
    text = LoadResourceString(id);
}

double ConvertArea(double value, int fromUnit, int toUnit)
{
    auto toSquareMetres = [](int unit)
    {
        switch (unit)
        {
        case 1:
            return 0.09290341162286488;
        case 2:
            return 0.09290304005791145;
        case 3:
            return 0.8361310172654658;
        case 5:
            return 4046.879046879047;
        case 6:
            return 10000.0;
        case 7:
            return 2590002.59000259;
        default:
            return 1.0;
        }
    };
    auto fromSquareMetres = [](int unit)
    {
        switch (unit)
        {
        case 1:
            return 10.76386736;
        case 2:
            return 10.76391041;
        case 3:
            return 1.195984815;
        case 5:
            return 0.000247104;
        case 6:
            return 0.0001;
        case 7:
            return 3.861e-07;
        default:
            return 1.0;
        }
    };
    return value * toSquareMetres(fromUnit) * fromSquareMetres(toUnit == 0 ? fromUnit : toUnit);
}

int ComparePointsByValue(const double* a, const double* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    const double difference = *a - *b;
    if (std::fabs(difference) <= 0.001)
        return 0;
    return difference > 0 ? 1 : -1;
}

double DoubleFromWords(const void* pointer)
{
    if (pointer == nullptr)
        return 0.0;
    double value = 0.0;
    std::memcpy(&value, pointer, sizeof(value));
    return value;
}

double RadiansToDms(const double* radians)
{
    return radians != nullptr ? RadiansToPackedDMS(*radians) : 0.0;
}

double RadiansToDegrees(const double* radians)
{
    return radians != nullptr ? *radians * core::kRadToDeg : 0.0;
}

LONG SetRegistryDword(HKEY key, const wchar_t* valueName, DWORD value)
{
    return RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}
