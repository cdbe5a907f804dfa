#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Korvane::Lib3D::Utilities
{

namespace
{

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        c = '?';
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x110000)
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
        out += '?';
}

} // namespace

NarrowText FileSystemName(const WideText& path)
{
    std::string out;
    out.reserve(path.Length());
    for (uint32_t i = 0; i < path.Length(); ++i)
    {
        const wchar_t c = path[i];
        AppendUtf8(out, c == L'\\' ? uint32_t('/') : uint32_t(c));
    }
    return NarrowText(out.data(), uint32_t(out.size()));
}

bool PathExists(const WideText& path)
{
    if (path.IsEmpty())
        return false;
    struct stat info;
    if (::stat(FileSystemName(path).Data(), &info) != 0)
        return false;
    if (IsSeparator(path[path.Length() - 1]))
        return S_ISDIR(info.st_mode);
    return true;
}

FilePath::FilePath(const WideText& path)
{
    SetPath(path);
}

FilePath::FilePath(const FilePath& other)
    : path(other.path), driveEnd(other.driveEnd), folderEnd(other.folderEnd), nameEnd(other.nameEnd)
{
}

FilePath& FilePath::operator=(const FilePath& other)
{
    if (this != &other)
    {
        Close();
        path = other.path;
        driveEnd = other.driveEnd;
        folderEnd = other.folderEnd;
        nameEnd = other.nameEnd;
    }
    return *this;
}

FilePath::~FilePath()
{
    Close();
}

void FilePath::SetPath(const WideText& text)
{
    path = text;
    driveEnd = folderEnd = nameEnd = 0;
    const uint32_t n = path.Length();
    if (n == 0)
        return;
    if (n >= 2 && path[1] == L':')
        driveEnd = 2;
    folderEnd = driveEnd;
    for (uint32_t i = driveEnd; i < n; ++i)
        if (IsSeparator(path[i]))
            folderEnd = i + 1;
    nameEnd = n;
    for (uint32_t i = n; i > folderEnd; --i)
        if (path[i - 1] == L'.')
        {
            nameEnd = i - 1;
            break;
        }
}

void FilePath::Close()
{
    if (handle != nullptr)
    {
        std::fclose(handle);
        handle = nullptr;
    }
}

WideText FilePath::GetComponents(int32_t selector) const
{
    if (selector == WholePath)
        return path;
    WideText result;
    const uint32_t n = path.Length();
    if (n == 0)
        return result;
    if (selector == LastFolderName)
    {
        // Walk back from the last-but-one character to a separator; the
        // first character is never taken.
        uint32_t start = n - 1;
        while (start > 1 && !IsSeparator(path[start - 1]))
            --start;
        if (n >= 2 && start < n - 1)
            return path.Mid(start, n - 1);
        return result;
    }
    if (selector & Drive)
        result.Append(path.Mid(0, driveEnd));
    if (selector & Folder)
        result.Append(path.Mid(driveEnd, folderEnd));
    if (selector & BaseName)
        result.Append(path.Mid(folderEnd, nameEnd));
    if (selector & Extension)
        result.Append(path.Mid(nameEnd, n));
    return result;
}

bool FilePath::Exists() const
{
    return PathExists(path);
}

FilePath FilePath::GetParent() const
{
    uint32_t end = path.Length();
    if (end > 0 && IsSeparator(path[end - 1]))
        --end;
    while (end > 0 && !IsSeparator(path[end - 1]))
        --end;
    return FilePath(path.Mid(0, end));
}

bool FilePath::ParentExists() const
{
    return GetParent().Exists();
}

bool FilePath::Create() const
{
    if (!ParentExists())
    {
        const FilePath parent = GetParent();
        if (parent.GetPath().IsEmpty())
            return false;
        parent.Create();
    }
    const NarrowText name = FileSystemName(path);
    if (nameEnd == folderEnd)
        return ::mkdir(name.Data(), 0777) == 0;
    FILE* file = std::fopen(name.Data(), "w");
    if (file == nullptr)
        return false;
    const bool written = std::fputs("File Created by Korvane Software\n\n", file) >= 0;
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed;
}

FILE* FilePath::Open(const char* mode)
{
    using Exception::InvalidFileException;
    if (mode == nullptr || mode[0] == 0)
        throw InvalidFileException(*this, Exception::FileOpenFailed);
    if (mode[0] == 'w' && !ParentExists())
        GetParent().Create();
    if (handle != nullptr)
        throw InvalidFileException(*this, Exception::FileAlreadyOpen);
    if (mode[0] == 'r' && !Exists())
        throw InvalidFileException(*this, Exception::FileMissing);
    FILE* file = std::fopen(FileSystemName(path).Data(), mode);
    if (file == nullptr)
        throw InvalidFileException(*this, Exception::FileOpenFailed);
    handle = file;
    return handle;
}

} // namespace Korvane::Lib3D::Utilities
