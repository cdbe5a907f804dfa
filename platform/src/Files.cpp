#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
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

bool StatPath(std::string_view path, struct stat& st)
{
    if (path.empty())
        return false;
    std::string const sys = Files::ToSystemPath(path);
    return ::stat(sys.c_str(), &st) == 0;
}

FileTime ToFileTime(struct statx_timestamp const& ts)
{
    FileTime t;
    t.seconds = ts.tv_sec;
    t.nanoseconds = static_cast<int32_t>(ts.tv_nsec);
    return t;
}

} // namespace

std::string Files::ToSystemPath(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
    {
        if (c == '\\')
            c = '/';
    }
    return out;
}

std::string Files::ToSystemPath(std::wstring_view path)
{
    std::string out;
    out.reserve(path.size());
    for (wchar_t wc : path)
    {
        char32_t const c = static_cast<char32_t>(wc);
        AppendUtf8(out, c == U'\\' ? U'/' : c);
    }
    return out;
}

bool Files::FileExists(std::string_view path)
{
    struct stat st;
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool Files::DirExists(std::string_view path)
{
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool Files::CreateDir(std::string_view path)
{
    if (path.empty())
        return false;
    std::string const sys = ToSystemPath(path);
    return ::mkdir(sys.c_str(), 0777) == 0;
}

bool Files::RemoveDir(std::string_view path)
{
    if (path.empty())
        return false;
    std::string const sys = ToSystemPath(path);
    return ::rmdir(sys.c_str()) == 0;
}

bool Files::GetSize(std::string_view path, int64_t& size)
{
    if (path.empty())
        return false;
    std::string const sys = ToSystemPath(path);
    // Non-blocking, so that a FIFO cannot stall the caller.
    int const fd = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool const ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!ok)
        return false;
    size = static_cast<int64_t>(st.st_size);
    return true;
}

bool Files::GetTimes(std::string_view path, bool directory, FileTimes& times)
{
    if (path.empty())
        return false;
    std::string const sys = ToSystemPath(path);
    int const fd = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (directory ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    struct statx sx;
    bool ok = ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
    ::close(fd);
    if (!ok || S_ISDIR(sx.stx_mode) != directory)
        return false;
    times.access = ToFileTime(sx.stx_atime);
    times.modification = ToFileTime(sx.stx_mtime);
    times.creation = (sx.stx_mask & STATX_BTIME) ? ToFileTime(sx.stx_btime) : times.modification;
    return true;
}

bool Files::IsSameFile(std::string_view a, std::string_view b)
{
    struct stat sa;
    struct stat sb;
    if (!StatPath(a, sa) || !StatPath(b, sb))
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FILE* Files::Open(std::string_view path, char const* mode)
{
    if (path.empty() || mode == nullptr)
        return nullptr;
    std::string const sys = ToSystemPath(path);
    std::string m(mode);
    if (m.find('e') == std::string::npos)
        m += 'e'; // close on exec
    return std::fopen(sys.c_str(), m.c_str());
}

bool Files::IsSpecialFile(std::string_view path)
{
    struct stat st;
    return StatPath(path, st) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool Files::RemoveFile(std::string_view path)
{
    if (path.empty())
        return false;
    std::string const sys = ToSystemPath(path);
    return ::unlink(sys.c_str()) == 0;
}

bool Files::Rename(std::string_view from, std::string_view to)
{
    if (from.empty() || to.empty())
        return false;
    std::string const f = ToSystemPath(from);
    std::string const t = ToSystemPath(to);
    return std::rename(f.c_str(), t.c_str()) == 0;
}

std::string Files::ReplaceTarget(std::string_view target)
{
    std::string sys = ToSystemPath(target);
    // Follow a chain of symbolic links, so that replacing the file keeps the link.
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (::lstat(sys.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::error_code ec;
        std::filesystem::path const link = std::filesystem::read_symlink(sys, ec);
        if (ec)
            break;
        std::filesystem::path const next =
            link.is_absolute() ? link : std::filesystem::path(sys).parent_path() / link;
        sys = next.string();
    }
    return sys;
}

bool Files::CreateTempBeside(std::string_view target, std::string& tempPath)
{
    if (target.empty())
        return false;
    std::string const real = ReplaceTarget(target);
    struct stat st;
    bool const targetExists = ::stat(real.c_str(), &st) == 0;
    if (targetExists && !S_ISREG(st.st_mode))
        return false;

    static char const digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string candidate = real + ".~";
        uint64_t r = gen();
        for (int i = 0; i < 8; ++i)
        {
            candidate += digits[r % 36];
            r /= 36;
        }
        int const fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (targetExists)
            (void)::fchmod(fd, st.st_mode & 07777);
        ::close(fd);
        tempPath = candidate;
        return true;
    }
    return false;
}

bool Files::Flush(FILE* file)
{
    if (file == nullptr)
        return false;
    if (std::fflush(file) != 0)
        return false;
    return ::fsync(::fileno(file)) == 0;
}

bool Files::SyncFolderOf(std::string_view path)
{
    std::filesystem::path folder = std::filesystem::path(ToSystemPath(path)).parent_path();
    if (folder.empty())
        folder = ".";
    int const fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool const ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool Files::CommitReplace(std::string_view tempPath, std::string_view target)
{
    std::string const real = ReplaceTarget(target);
    if (!Rename(tempPath, real))
    {
        RemoveFile(tempPath);
        return false;
    }
    // The new file is in place; only an I/O error while forcing the folder
    // means the rename may not survive a power cut.
    return SyncFolderOf(real) || errno != EIO;
}

bool Files::ReplaceFile(std::string_view target, const std::function<bool(FILE*)>& write)
{
    std::string temp;
    if (!CreateTempBeside(target, temp))
        return false;
    FILE* file = Open(temp, "wb");
    if (file == nullptr)
    {
        RemoveFile(temp);
        return false;
    }
    bool ok = write(file);
    ok = Flush(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
    {
        RemoveFile(temp);
        return false;
    }
    return CommitReplace(temp, target);
}

bool Files::ReplaceFileContents(std::string_view target, std::string_view bytes)
{
    return ReplaceFile(
        target, [&](FILE* file)
        { return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

