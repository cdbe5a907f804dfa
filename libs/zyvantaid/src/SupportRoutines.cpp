#include <cmath>
#include <cstring>
#include <string>
#include <zyvantaid/SupportRoutines.h>

namespace
{
// The key and the rest of a description hold at most this many characters.
constexpr size_t kMaxPart = 255;

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithNoCase(const char* text, const std::string& key)
{
    for (size_t i = 0; i < key.size(); ++i)
    {
        if (text[i] == '\0')
            return false;
        if (Upper(text[i]) != Upper(key[i]))
            return false;
    }
    return true;
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

extern "C"
{
    void make_upper(char* text)
    {
        if (text == nullptr)
            return;
        for (; *text != '\0'; ++text)
            *text = Upper(*text);
    }

    void prepare_description_imp_pts(const char* code, const char* separator, const char* suffix,
                                     const char* description, char* out, const char* outSeparator, int length,
                                     int* matched)
    {
        if (code == nullptr || separator == nullptr || description == nullptr || out == nullptr)
            return;
        if (outSeparator == nullptr)
            outSeparator = "";

        std::string key = code;
        key += separator;
        if (suffix != nullptr)
            key += suffix;
        if (key.size() > kMaxPart)
            return;
        if (!StartsWithNoCase(description, key))
            return;

        if (matched != nullptr)
            *matched = 1;
        std::string result = code;
        if (suffix != nullptr)
        {
            result += outSeparator;
            result += suffix;
        }

        if (length > static_cast<int>(key.size()))
        {
            const char* from = description + key.size();
            size_t count = static_cast<size_t>(length) - key.size();
            if (count > kMaxPart)
                count = kMaxPart;
            std::string rest(from, strnlen(from, count));
            if (!rest.empty() && rest[0] == separator[0])
                rest.erase(0, 1);
            if (!rest.empty())
            {
                result += outSeparator;
                result += rest;
            }
        }
        std::memcpy(out, result.c_str(), result.size() + 1);
    }

    void addon_description_imp_pts(char* text, int size, const char* prefix)
    {
        if (text == nullptr || prefix == nullptr || size <= 0)
            return;
        const size_t textLength = std::strlen(text);
        const size_t prefixLength = std::strlen(prefix);
        if (textLength + prefixLength >= static_cast<size_t>(size))
            return;
        std::memmove(text + prefixLength, text, textLength + 1);
        std::memcpy(text, prefix, prefixLength);
    }

    void reduce_description_imp_pts_first_chars(char* text, int mode)
    {
        if (text == nullptr || mode != 1 || text[0] == '\0')
            return;
        std::memmove(text, text + 1, std::strlen(text));
    }

    char* reduce_description_imp_pts(char* text, int normalize)
    {
        if (text == nullptr)
            return text;
        if (normalize != 0)
        {
            for (char* p = text; *p != '\0'; ++p)
                if (*p == ',' || *p == '\t')
                    *p = ' ';
            size_t length = std::strlen(text);
            while (length > 0 && IsWhite(text[length - 1]))
                text[--length] = '\0';
            size_t start = 0;
            while (start < length && IsWhite(text[start]))
                ++start;
            std::memmove(text, text + start, length - start + 1);
        }
        char* to = text;
        for (const char* from = text; *from != '\0'; ++from)
        {
            if (*from == ' ' && to != text && to[-1] == ' ')
                continue;
            *to++ = *from;
        }
        *to = '\0';
        return text;
    }

    double CalculatePPM_Lib(double temperature, double pressure, double humidity)
    {
        const double e =
            (humidity / 100.0) * 6.11 * std::pow(10.0, 7.5 * temperature / (237.3 + temperature));
        const double k = 1.0 + 0.003661 * temperature;
        return 282.324 - 0.294362 * pressure / k + 0.04127 * e / k;
    }

    int Do_JSSensor_Init(void* callback, int a, int b, int c)
    {
        (void)callback;
        (void)a;
        (void)b;
        (void)c;
        return 0;
    }

    void Do_JSSensor_Deinit(void) {}

    int Do_JSSensor_GetDeclinationAngle(double* angle)
    {
        (void)angle;
        return 0;
    }

    int Do_JSSensor_SetDeclinationAngle(double angle)
    {
        (void)angle;
        return 0;
    }
}
