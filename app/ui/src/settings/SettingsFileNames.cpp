#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <platform/Folders.h>
#include <string>
#include <sys/stat.h>
#include <ui/settings/SettingsFileNames.h>
#include <unistd.h>
#include <vector>

namespace
{
bool Put(char* buffer, std::size_t capacity, const std::string& text)
{
    if (buffer == nullptr || capacity == 0)
        return false;
    if (text.size() + 1 > capacity)
    {
        buffer[0] = 0;
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

std::string Str(const char* text)
{
    return text ? text : "";
}

std::string Narrow(const wchar_t* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    // UTF-8, as the file system holds names.
    for (; *text; ++text)
    {
        const auto c = static_cast<uint32_t>(*text);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string SystemPathOf(const std::string& name)
{
    if (!name.empty() && name[0] != '\\' && name[0] != '/' && name.find(":\\") == std::string::npos)
        return name; // already a system-relative path given by the program itself
    return DeviceNameToSystemPath(name);
}
} // namespace

int GetWindowsFolder(char* buffer, int capacity)
{
    if (buffer == nullptr || capacity < 9)
        return 0;
    std::memcpy(buffer, "\\Windows", 9);
    return 8;
}

std::string GetProgramFolderName()
{
    return "\\";
}

std::string GetDataFolderName()
{
    return "\\Data\\";
}

std::string DeviceNameToSystemPath(const std::string& deviceName)
{
    static const std::string windows = "\\Windows";
    std::string lower = deviceName.substr(0, windows.size());
    for (auto& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "\\windows" && (deviceName.size() == windows.size() || deviceName[windows.size()] == '\\'))
    {
        std::string rest =
            deviceName.size() > windows.size() + 1 ? deviceName.substr(windows.size() + 1) : "";
        if (rest.empty())
            return Folders::SystemFolder();
        std::string result;
        return Folders::ComposeInside(Folders::SystemFolder(), rest, result) ? result : std::string();
    }
    std::string result;
    return Folders::ResolveDevicePath(deviceName, result) ? result : std::string();
}

bool BuildIniName(char* buffer, std::size_t capacity, const char* folder, const char* name, bool work)
{
    if (work)
        return Put(buffer, capacity, Str(folder) + "\\$" + Str(name) + "$.ini");
    return Put(buffer, capacity, GetProgramFolderName() + Str(name) + ".ini");
}

bool BuildCnfName(char* buffer, std::size_t capacity, const char* folder, const char* name,
                  const char* suffix, bool work)
{
    if (work)
        return Put(buffer, capacity, Str(folder) + "\\$" + Str(name) + Str(suffix) + "$.cnf");
    return Put(buffer, capacity, Str(folder) + Str(name) + Str(suffix) + ".cnf");
}

bool BuildWorkCopyName(char* buffer, std::size_t capacity, const char* folder, const char* name,
                       const char* extension)
{
    return Put(buffer, capacity, Str(folder) + "\\$" + Str(name) + "$." + Str(extension));
}

bool OpenIniFile(char* buffer, int capacity, const char* name, FILE** file, bool read)
{
    if (file == nullptr || name == nullptr || name[0] == 0 || buffer == nullptr || capacity <= 0)
        return false;
    *file = nullptr;
    const int length = GetWindowsFolder(buffer, capacity);
    if (length > 0)
    {
        if (capacity - 1 < static_cast<int>(std::strlen(name)) + length + 7)
            return false;
        const std::string work = std::string(buffer) + "\\$" + name + "$.ini";
        std::memcpy(buffer, work.c_str(), work.size() + 1);
        const std::string path = DeviceNameToSystemPath(work);
        if (!path.empty())
            *file = std::fopen(path.c_str(), read ? "r" : "w");
        if (*file != nullptr)
            return true;
    }
    const std::string folder = GetProgramFolderName();
    if (capacity - 1 < static_cast<int>(std::strlen(name) + folder.size()) + 4)
        return false;
    const std::string plain = folder + name + ".ini";
    std::memcpy(buffer, plain.c_str(), plain.size() + 1);
    const std::string path = DeviceNameToSystemPath(plain);
    if (!path.empty())
        *file = std::fopen(path.c_str(), read ? "r" : "w");
    return *file != nullptr;
}

void BuildReportTempName(char* buffer, std::size_t capacity)
{
    Put(buffer, capacity, GetDataFolderName() + "scadrprt.tmp");
}

bool BuildFolderPath(char* buffer, int capacity, const char* name)
{
    if (buffer == nullptr || capacity <= 0)
        return false;
    buffer[0] = 0;
    if (name == nullptr || name[0] == 0)
        return false;
    return Put(buffer, static_cast<std::size_t>(capacity), GetProgramFolderName() + name + "\\");
}

bool CopyFormattedFile(const wchar_t* source, const wchar_t* target)
{
    // The names are file names, never formats: a "%" in a name is a
    // character of the name.
    const std::string from = SystemPathOf(Narrow(source));
    const std::string to = SystemPathOf(Narrow(target));
    if (from.empty() || to.empty())
        return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const std::string temp = to + ".tmp";
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
    {
        ::close(in);
        return false;
    }
    std::vector<char> block(65536);
    bool ok = true;
    for (;;)
    {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0)
        {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        ssize_t done = 0;
        while (done < n)
        {
            const ssize_t w = ::write(out, block.data() + done, static_cast<std::size_t>(n - done));
            if (w <= 0)
            {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), to.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool FileHasMoreThanFourBytes(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return false;
    const std::string system = SystemPathOf(path);
    struct stat st
    {
    };
    if (system.empty() || ::stat(system.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return st.st_size > 4;
}

bool IsNewDrawingFile(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return false;
    const std::string system = SystemPathOf(path);
    FILE* f = system.empty() ? nullptr : std::fopen(system.c_str(), "rb");
    if (f == nullptr)
        return false;
    char head[8] = {};
    const std::size_t got = std::fread(head, 1, sizeof(head), f);
    std::fclose(f);
    if (got < 6 || head[0] != 'A' || head[1] != 'C')
        return false;
    int version = 0;
    for (int i = 2; i < 6; ++i)
    {
        if (head[i] < '0' || head[i] > '9')
            return false;
        version = version * 10 + (head[i] - '0');
    }
    return version > 1024;
}

void AvoidReservedDeviceName(char* name, int capacity)
{
    if (name == nullptr)
        return;
    std::string upper(name);
    for (auto& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    int needed = 0;
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        needed = 4;
    else if (upper == "CLOCK$")
        needed = 7;
    else if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
             upper[3] >= '1' && upper[3] <= '9')
        needed = 5;
    if (needed == 0 || capacity <= needed)
        return;
    std::strcat(name, "_");
}
