#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <platform/DynamicLoader.h>
#include <platform/Folders.h>
#include <platform/SystemError.h>
#include <platform/framework/WinApp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// $ZYVANT_HOME/<inside>, else $<xdg>/zyvant, else $HOME/<fallback>/zyvant.
std::string UserFolder(const char* inside, const char* xdg, const char* fallback)
{
    std::string home = Env("ZYVANT_HOME");
    if (!home.empty())
        return StripTrailingSlashes(home) + "/" + inside;
    std::string base = Env(xdg);
    // The XDG base directory rules ignore relative values.
    if (!base.empty() && base[0] == '/')
        return StripTrailingSlashes(base) + "/zyvant";
    std::string user = Env("HOME");
    if (user.empty())
        user = ".";
    return StripTrailingSlashes(user) + "/" + fallback + "/zyvant";
}

std::vector<std::string> SplitComponents(std::string_view path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path)
    {
        if (c == '/' || c == '\\')
        {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        }
        else
            current.push_back(c);
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool EnsureFolder(const std::string& path, bool makePrivate)
{
    // Parents first; only the last component gets the private mode.
    std::string::size_type slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        std::string parent = path.substr(0, slash);
        struct stat info
        {
        };
        if (::stat(parent.c_str(), &info) != 0 && !EnsureFolder(parent, false))
            return false;
    }
    if (::mkdir(path.c_str(), makePrivate ? 0700 : 0755) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (makePrivate && (info.st_mode & 077) != 0 && info.st_uid == ::geteuid())
        ::chmod(path.c_str(), 0700);
    return true;
}
} // namespace

std::string Folders::ProgramPath()
{
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

std::string Folders::ProgramFolder()
{
    return LoaderProgramFolder();
}

std::string Folders::ProgramName()
{
    std::string path = ProgramPath();
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folders::DataRoot()
{
    return UserFolder("data", "XDG_DATA_HOME", ".local/share");
}

std::string Folders::DeviceRoot()
{
    return DataRoot();
}

std::string Folders::SystemFolder()
{
    return UserFolder("state", "XDG_STATE_HOME", ".local/state");
}

std::string Folders::ConfigFolder()
{
    return UserFolder("config", "XDG_CONFIG_HOME", ".config");
}

std::string Folders::PrivateStateFolder()
{
    const std::string folder = SystemFolder();
    if (folder.empty() || folder[0] != '/')
        return std::string(); // never a folder relative to the current one
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return std::string();
    // A folder that others could enter is closed; one they could write into
    // cannot be trusted with files created by name.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return std::string();
    return folder;
}

bool Folders::EnsureFolders()
{
    bool ok = EnsureFolder(DataRoot(), false);
    ok = EnsureFolder(SystemFolder(), true) && ok;
    ok = EnsureFolder(ConfigFolder(), true) && ok;
    return ok;
}

bool Folders::ResolveDevicePath(std::string_view devicePath, std::string& systemPath)
{
    std::string root = DeviceRoot();
    // The device path is rooted at the device root whether or not it starts
    // with a separator.
    size_t start = 0;
    while (start < devicePath.size() && (devicePath[start] == '/' || devicePath[start] == '\\'))
        ++start;
    std::string_view relative = devicePath.substr(start);
    if (relative.empty())
    {
        systemPath = root;
        return true;
    }
    std::string composed;
    if (!ComposeInside(root, relative, composed))
        return false;
    systemPath = FindCaseBlind(composed);
    return true;
}

std::string Folders::FindCaseBlind(std::string_view path)
{
    if (path.empty())
        return std::string();
    const bool absolute = path[0] == '/' || path[0] == '\\';
    std::vector<std::string> parts = SplitComponents(path);
    std::string result = absolute ? "/" : "";
    bool searching = true;
    for (const std::string& part : parts)
    {
        std::string base = result.empty() ? "." : result;
        std::string candidate = result.empty() || result.back() == '/' ? result + part : result + "/" + part;
        if (searching && part != "." && part != "..")
        {
            struct stat info
            {
            };
            if (::lstat(candidate.c_str(), &info) != 0)
            {
                std::string found;
                if (DIR* dir = ::opendir(base.c_str()))
                {
                    // Several spellings may differ only in case: take the
                    // first in byte order so the answer does not depend on
                    // the directory's order.
                    while (dirent* entry = ::readdir(dir))
                    {
                        std::string_view name = entry->d_name;
                        if (SameIgnoringAsciiCase(name, part) && (found.empty() || name < found))
                            found = name;
                    }
                    ::closedir(dir);
                }
                if (found.empty())
                    searching = false;
                else
                    candidate =
                        result.empty() || result.back() == '/' ? result + found : result + "/" + found;
            }
        }
        result = candidate;
    }
    if (result.empty())
        result = ".";
    return result;
}

bool Folders::IsSafeRelativeName(std::string_view name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    // A drive letter ("C:") names another root on the device.
    if (name.size() >= 2 && name[1] == ':')
        return false;
    if (name.find('\0') != std::string_view::npos)
        return false;
    std::vector<std::string> parts = SplitComponents(name);
    if (parts.empty())
        return false;
    for (const std::string& part : parts)
        if (part == "..")
            return false;
    return true;
}

bool Folders::ComposeInside(std::string_view folder, std::string_view name, std::string& result)
{
    if (folder.empty() || !IsSafeRelativeName(name))
        return false;
    std::string composed = StripTrailingSlashes(std::string(folder));
    for (const std::string& part : SplitComponents(name))
    {
        if (part == ".")
            continue;
        if (composed.back() != '/')
            composed.push_back('/');
        composed += part;
    }
    result = composed;
    return true;
}

bool Folders::IsLanguageCode(std::wstring_view code)
{
    if (code.empty() || code.size() > 16)
        return false;
    for (wchar_t c : code)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')))
            return false;
    return true;
}

bool Folders::IsLanguageCode(std::string_view code)
{
    if (code.empty() || code.size() > 16)
        return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

bool Folders::IsHidden(std::string_view path)
{
    std::vector<std::string> parts = SplitComponents(path);
    if (parts.empty())
        return false;
    const std::string& name = parts.back();
    return name.size() > 1 && name[0] == '.' && name != "..";
}

bool Folders::IsStorageCard(std::string_view path)
{
    std::string folder = StripTrailingSlashes(std::string(path));
    struct stat self
    {
    };
    if (::stat(folder.c_str(), &self) != 0 || !S_ISDIR(self.st_mode))
        return false;
    struct stat parent
    {
    };
    std::string up = folder == "/" ? folder : folder + "/..";
    if (::stat(up.c_str(), &parent) != 0)
        return false;
    // The root is its own parent and is no card.
    if (self.st_ino == parent.st_ino && self.st_dev == parent.st_dev)
        return false;
    return self.st_dev != parent.st_dev;
}

DWORD GetModuleFileNameW(HINSTANCE module, LPWSTR buffer, DWORD size)
{
    if (module != nullptr && module != AfxGetInstanceHandle())
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr || size == 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string path = Folders::ProgramPath();
    if (path.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        buffer[0] = L'\0';
        return 0;
    }
    // The path is UTF-8; the program reads it as wide text.
    std::wstring wide;
    for (size_t i = 0; i < path.size();)
    {
        const unsigned char b = static_cast<unsigned char>(path[i]);
        size_t length = b < 0x80             ? 1
                        : (b & 0xE0) == 0xC0 ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                        : (b & 0xF8) == 0xF0 ? 4
                                             : 1;
        uint32_t c = length == 1 ? (b < 0x80 ? b : 0xFFFD) : (b & (0x7F >> length));
        if (i + length > path.size())
            length = 1, c = 0xFFFD;
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(path[i + k]) & 0x3F);
        wide.push_back(static_cast<wchar_t>(c));
        i += length;
    }
    if (wide.size() + 1 > size)
    {
        wide.resize(size - 1);
        wide.copy(buffer, wide.size());
        buffer[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    wide.copy(buffer, wide.size());
    buffer[wide.size()] = L'\0';
    return static_cast<DWORD>(wide.size());
}
