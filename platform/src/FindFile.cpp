#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <platform/Files.h>
#include <platform/FindFile.h>
#include <platform/Folders.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
struct Listing
{
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

std::mutex g_lock;
std::set<Listing*> g_listings;

wchar_t FoldChar(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool MatchOne(std::wstring_view name, std::wstring_view pattern)
{
    // Iterative wildcard match with one back-track point for "*".
    size_t n = 0, p = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == L'?' || FoldChar(pattern[p]) == FoldChar(name[n])))
        {
            ++n;
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == L'*')
        {
            starP = p++;
            starN = n;
        }
        else if (starP != std::wstring_view::npos)
        {
            p = starP + 1;
            n = ++starN;
        }
        else
            return false;
    }
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

std::wstring Widen(const std::string& utf8)
{
    std::wstring out;
    for (size_t i = 0; i < utf8.size();)
    {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        uint32_t c = 0xFFFD;
        size_t length = 1;
        if (b < 0x80)
            c = b;
        else if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, length = 2;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, length = 3;
        else if ((b & 0xF8) == 0xF0)
            c = b & 0x07, length = 4;
        if (length > 1)
        {
            bool valid = i + length <= utf8.size();
            for (size_t k = 1; valid && k < length; ++k)
            {
                unsigned char n = static_cast<unsigned char>(utf8[i + k]);
                valid = (n & 0xC0) == 0x80;
                c = (c << 6) | (n & 0x3F);
            }
            if (!valid)
                c = 0xFFFD, length = 1;
        }
        out.push_back(static_cast<wchar_t>(c));
        i += length;
    }
    return out;
}

DWORD AttributesOf(const std::string& path, const std::string& name, const struct stat& info)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
    {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (Folders::IsStorageCard(path))
            attributes |= FILE_ATTRIBUTE_TEMPORARY;
    }
    else
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if ((info.st_mode & 0222) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

bool StatEntry(const std::string& path, struct stat& info)
{
    // A dangling symbolic link still lists, as the link itself.
    return ::stat(path.c_str(), &info) == 0 || ::lstat(path.c_str(), &info) == 0;
}

void Fill(WIN32_FIND_DATAW& data, const std::string& path, const std::string& name, const struct stat& info)
{
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = AttributesOf(path, name, info);
    const uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    data.ftLastWriteTime = FileTimeFromUnix(info.st_mtim.tv_sec, static_cast<int32_t>(info.st_mtim.tv_nsec));
    data.ftLastAccessTime = FileTimeFromUnix(info.st_atim.tv_sec, static_cast<int32_t>(info.st_atim.tv_nsec));
    data.ftCreationTime = data.ftLastWriteTime;
    const std::wstring wide = Widen(name);
    const size_t count = std::min<size_t>(wide.size(), MAX_PATH - 1);
    std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(count), data.cFileName);
    data.cFileName[count] = L'\0';
}

std::wstring Fold(std::wstring_view text)
{
    std::wstring folded(text);
    for (wchar_t& c : folded)
        c = FoldChar(c);
    return folded;
}
} // namespace

bool MatchesFilePattern(std::wstring_view name, std::wstring_view patterns)
{
    size_t start = 0;
    while (start <= patterns.size())
    {
        size_t end = patterns.find(L';', start);
        if (end == std::wstring_view::npos)
            end = patterns.size();
        std::wstring_view pattern = patterns.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == L' ')
            pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == L' ')
            pattern.remove_suffix(1);
        if (pattern == L"*.*")
            pattern = L"*";
        if (!pattern.empty() && MatchOne(name, pattern))
            return true;
        start = end + 1;
    }
    return false;
}

FILETIME FileTimeFromUnix(int64_t seconds, int32_t nanoseconds)
{
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
    int64_t ticks = (seconds + kSecondsFrom1601To1970) * 10000000LL + nanoseconds / 100;
    if (ticks < 0)
        ticks = 0;
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
    return time;
}

HANDLE FindFirstFileW(LPCWSTR path, WIN32_FIND_DATAW* data)
{
    if (path == nullptr || data == nullptr || *path == L'\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring text(path);
    const size_t slash = text.find_last_of(L"\\/");
    const std::wstring patterns = slash == std::wstring::npos ? text : text.substr(slash + 1);
    std::string folder;
    if (slash == std::wstring::npos)
        folder = ".";
    else if (slash == 0)
        folder = "/";
    else
        folder = Folders::FindCaseBlind(Files::ToSystemPath(std::wstring_view(text).substr(0, slash)));

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
    {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto listing = std::make_unique<Listing>();
    std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> found;
    while (dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!MatchesFilePattern(Widen(name), patterns))
            continue;
        const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
        struct stat info
        {
        };
        if (!StatEntry(full, info))
            continue; // removed while listing
        WIN32_FIND_DATAW record;
        Fill(record, full, name, info);
        found.emplace_back(Fold(record.cFileName), record);
    }
    ::closedir(dir);
    if (found.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b)
              {
                  if (a.first != b.first)
                      return a.first < b.first;
                  return std::wstring_view(a.second.cFileName) < std::wstring_view(b.second.cFileName);
              });
    for (auto& item : found)
        listing->entries.push_back(item.second);
    *data = listing->entries[0];
    listing->next = 1;
    std::lock_guard<std::mutex> guard(g_lock);
    Listing* handle = listing.release();
    g_listings.insert(handle);
    return reinterpret_cast<HANDLE>(handle);
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_listings.find(reinterpret_cast<Listing*>(find));
    if (it == g_listings.end() || data == nullptr)
    {
        SetLastError(data == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Listing* listing = *it;
    if (listing->next >= listing->entries.size())
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = listing->entries[listing->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_listings.find(reinterpret_cast<Listing*>(find));
    if (it == g_listings.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete *it;
    g_listings.erase(it);
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    if (path == nullptr || *path == L'\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string system = Folders::FindCaseBlind(Files::ToSystemPath(std::wstring_view(path)));
    while (system.size() > 1 && system.back() == '/')
        system.pop_back();
    struct stat info
    {
    };
    if (!StatEntry(system, info))
    {
        SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    const size_t slash = system.find_last_of('/');
    const std::string name = slash == std::string::npos ? system : system.substr(slash + 1);
    return AttributesOf(system, name, info);
}

BOOL SetEndOfFile(FILE* file)
{
    if (file == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (std::fflush(file) != 0)
    {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    const off_t position = ::ftello(file);
    if (position < 0 || ::ftruncate(::fileno(file), position) != 0)
    {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
