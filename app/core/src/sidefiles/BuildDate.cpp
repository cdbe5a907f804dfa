#include <core/sidefiles/BuildDate.h>
#include <cstdio>
#include <cstring>
#include <mutex>

const char* FormatBuildDate(const char* buildDate, char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return "";
    buffer[0] = 0;
    char month[5] = {};
    int day = 0, year = 0;
    if (!buildDate || std::sscanf(buildDate, "%4s %d 20%d", month, &day, &year) != 3)
        return buffer;
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* at = std::strlen(month) == 3 ? std::strstr(kMonths, month) : nullptr;
    if (!at || (at - kMonths) % 3 != 0)
        return buffer;
    std::snprintf(buffer, size, "%d/%d/%d", static_cast<int>((at - kMonths) / 3 + 1), day, year);
    return buffer;
}

const char* GetBuildDate()
{
    static char buffer[32];
    static std::once_flag once;
    std::call_once(once, [] { FormatBuildDate(__DATE__, buffer, sizeof buffer); });
    return buffer;
}
