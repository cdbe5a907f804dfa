#include <basekit/CStringHelpers.h>
#include <core/sidefiles/SourceStamp.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <platform/Files.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr size_t kTextSize = 1024;
constexpr const char* kExtensions[] = {".flk", ".glk", ".alk", ".rmk"};

bool IsFile(const std::string& path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string StampName(const std::string& path, int32_t kind)
{
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    const size_t slash = p.find_last_of('/');
    const size_t dot = p.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        p.erase(dot);
    return p + kExtensions[kind];
}

const std::string& SourceOf(const std::string& path, int32_t kind, const std::string& source)
{
    return kind == 0 || kind == 2 ? path : source;
}
} // namespace

std::string GetFileTimeText(const std::string& path, uint32_t* size)
{
    if (size)
        *size = 0;
    struct stat st
    {
    };
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::string();
    tm local{};
    const time_t t = st.st_mtime;
    localtime_r(&t, &local);
    long hour = local.tm_hour % 12;
    if (hour == 0)
        hour = 12;
    char text[96];
    std::snprintf(text, sizeof text, "%02ld/%02ld/%ld %ld:%ld:%ld %s", static_cast<long>(local.tm_mday),
                  static_cast<long>(local.tm_mon + 1), static_cast<long>(local.tm_year + 1900), hour,
                  static_cast<long>(local.tm_min), static_cast<long>(local.tm_sec),
                  local.tm_hour < 12 ? "AM" : "PM");
    if (size)
        *size = static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
    return text;
}

int32_t WriteSourceStamp(const std::string& path, int32_t kind, const std::string& source)
{
    if (kind < 0 || kind > 3)
        return 0;
    if ((kind == 0 || kind == 2) && !IsFile(path))
        return 0;
    uint32_t size = 0;
    const std::string text = GetFileTimeText(SourceOf(path, kind, source), &size);
    unsigned char stamp[4 + kTextSize] = {};
    for (int i = 0; i < 4; ++i)
        stamp[i] = static_cast<unsigned char>(size >> (8 * i));
    std::memcpy(stamp + 4, text.data(), std::min(text.size(), kTextSize - 1));
    // Replaced whole, so a stamp is never half written.
    if (!Files::ReplaceFileContents(StampName(path, kind),
                                    std::string_view(reinterpret_cast<const char*>(stamp), sizeof stamp)))
        return 0;
    return 1;
}

int32_t IsSourceStampStale(const std::string& path, int32_t kind, const std::string& source)
{
    if (kind < 0 || kind > 3)
        return 1;
    if ((kind == 0 || kind == 2) && !IsFile(path))
        return 0;
    FILE* f = std::fopen(StampName(path, kind).c_str(), "rb");
    if (!f)
        return 1;
    unsigned char stamp[4 + kTextSize] = {};
    const bool whole = std::fread(stamp, 1, sizeof stamp, f) == sizeof stamp;
    std::fclose(f);
    if (!whole)
        return 1;
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<uint32_t>(stamp[i]) << (8 * i);
    stamp[sizeof stamp - 1] = 0;
    uint32_t size = 0;
    const std::string text = GetFileTimeText(SourceOf(path, kind, source), &size);
    return stricmp(reinterpret_cast<const char*>(stamp + 4), text.c_str()) == 0 && stored == size ? 0 : 1;
}
