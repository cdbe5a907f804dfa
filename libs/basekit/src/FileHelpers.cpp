#include "basekit/FileHelpers.h"

#include <cctype>
#include <cstring>
#include <cwchar>
#include <platform/Files.h>
#include <string>
#include <vector>

namespace
{

constexpr size_t kCopyBlock = 16384;

template <typename Char> bool IsSeparator(Char c)
{
    return c == Char('\\') || c == Char('/');
}

template <typename Char> std::basic_string<Char> Text(Char const* p)
{
    return p != nullptr ? std::basic_string<Char>(p) : std::basic_string<Char>();
}

// Position after the last separator, 0 without one.
template <typename Char> size_t NameStart(std::basic_string<Char> const& path)
{
    for (size_t i = path.size(); i > 0; --i)
    {
        if (IsSeparator(path[i - 1]))
            return i;
    }
    return 0;
}

template <typename Char> std::basic_string<Char> FileNamePart(Char const* path)
{
    std::basic_string<Char> const p = Text(path);
    return p.substr(NameStart(p));
}

std::string NoExtension(char const* path)
{
    std::string name = FileNamePart(path);
    size_t const dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

template <typename Char> std::basic_string<Char> DirectoryPart(Char const* path)
{
    std::basic_string<Char> const p = Text(path);
    return p.substr(0, NameStart(p));
}

// Unbounded write: the caller sized out for the result.
template <typename Char> Char* Put(std::basic_string<Char> const& text, Char* out)
{
    if (out != nullptr)
        std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(Char));
    return out;
}

// Bounded write: a result that does not fit leaves out empty.
template <typename Char> bool Put(std::basic_string<Char> const& text, Char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return false;
    if (text.size() >= outSize)
    {
        out[0] = Char(0);
        return false;
    }
    std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(Char));
    return true;
}

std::string WithExtension(std::string const& path, char const* ext)
{
    std::string result = path;
    std::string const e = Text(ext);
    for (size_t i = result.size(); i > 0; --i)
    {
        char const c = result[i - 1];
        if (IsSeparator(c))
            break;
        if (c == '.')
        {
            result.erase(i);
            result += e;
            return result;
        }
    }
    result += '.';
    result += e;
    return result;
}

std::string NewExtensionName(char const* path, char const* newext)
{
    return DirectoryPart(path) + NoExtension(path) + Text(newext);
}

} // namespace

extern "C"
{

    int get_fileext(char const* path, char* out, int maxlen)
    {
        if (out != nullptr)
            out[0] = '\0';
        std::string const p = Text(path);
        size_t const dot = p.rfind('.');
        if (dot == std::string::npos || out == nullptr)
            return 0;
        std::string const ext = p.substr(dot + 1);
        if (maxlen != -1 && (maxlen < 0 || ext.size() > static_cast<size_t>(maxlen)))
            return 0;
        Put(ext, out);
        return 1;
    }

    char* get_filenm(char const* path, char* out)
    {
        return Put(FileNamePart(path), out);
    }

    wchar_t* get_filenm_w(wchar_t const* path, wchar_t* out)
    {
        return Put(FileNamePart(path), out);
    }

    char* get_file_no_ext(char const* path, char* out)
    {
        return Put(NoExtension(path), out);
    }

    int get_directory(char const* path, char* out, unsigned int maxlen)
    {
        if (out != nullptr)
            out[0] = '\0';
        std::string const dir = DirectoryPart(path);
        if (dir.empty() || dir.size() > maxlen || out == nullptr)
            return 0;
        Put(dir, out);
        return 1;
    }

    wchar_t* get_directory_w(wchar_t const* path, wchar_t* out)
    {
        return Put(DirectoryPart(path), out);
    }

    int CheckDOSFileName(char const* path)
    {
        std::string const name = FileNamePart(path);
        if (name.size() > 12)
            return 0;
        if (name.empty())
            return 1;
        bool dot = false;
        for (size_t i = 0; i < name.size(); ++i)
        {
            unsigned char const c = static_cast<unsigned char>(name[i]);
            if (c < 128 && std::isalnum(c))
                continue;
            if (std::strchr("~_#^$@%-", c) != nullptr && c != '\0')
                continue;
            if (c == '.' && !dot && i <= 8 && name.size() - i - 1 <= 3)
            {
                dot = true;
                continue;
            }
            return 0;
        }
        return (dot || name.size() <= 8) ? 1 : 0;
    }

    void SetExtension(char* path, char const* ext)
    {
        if (path == nullptr)
            return;
        Put(WithExtension(path, ext), path);
    }

    int make_filenm_with_new_ext(char* out, char const* path, char const* newext)
    {
        if (out != nullptr)
            out[0] = '\0';
        if (path == nullptr || path[0] == '\0' || out == nullptr)
            return 0;
        Put(NewExtensionName(path, newext), out);
        return 1;
    }

    int make_valid_filenm(char* name, int nameonly)
    {
        if (name == nullptr)
            return 0;
        size_t len = std::strlen(name);
        if (len > 1)
        {
            while (len > 0 && std::isspace(static_cast<unsigned char>(name[len - 1])))
                name[--len] = '\0';
        }
        if (len == 0)
            return 0;
        size_t start = 0;
        if (nameonly != 0)
        {
            for (size_t i = len; i > 0; --i)
            {
                if (IsSeparator(name[i - 1]))
                {
                    start = i;
                    break;
                }
            }
        }
        char* const lastDot = std::strrchr(name + start, '.');
        for (char* p = name + start; *p != '\0'; ++p)
        {
            if (std::strchr("\"*/:<>?\\|", *p) != nullptr || (*p == '.' && p != lastDot))
                *p = '_';
        }
        return 1;
    }

    int copy_file(char const* source, char const* destination)
    {
        if (source == nullptr || destination == nullptr || source[0] == '\0' || destination[0] == '\0')
            return 0;
        // Copying a file onto itself would destroy it; two paths are one file only when
        // they name the same file, so names that differ only in case are two files.
        if (Files::IsSameFile(source, destination))
            return 0;
        FILE* in = Files::Open(source, "rb");
        if (in == nullptr)
            return 0;
        // A device or a pipe cannot be replaced: it is written to directly. A regular
        // file is written as a temporary file beside it that replaces it when whole.
        bool const direct = Files::IsSpecialFile(destination);
        std::string temp;
        if (!direct && !Files::CreateTempBeside(destination, temp))
        {
            std::fclose(in);
            return 0;
        }
        std::string const target = direct ? std::string(destination) : temp;
        FILE* out = repository_fopen(target.c_str(), "wb", nullptr);
        if (out == nullptr)
        {
            std::fclose(in);
            if (!direct)
                Files::RemoveFile(temp);
            return 0;
        }
        std::vector<char> block(kCopyBlock);
        bool ok = true;
        for (;;)
        {
            size_t const got = std::fread(block.data(), 1, block.size(), in);
            if (got == 0)
            {
                // A read error is no end of file: the copy would be short.
                ok = std::ferror(in) == 0;
                break;
            }
            if (std::fwrite(block.data(), 1, got, out) != got)
            {
                ok = false;
                break;
            }
        }
        std::fclose(in);
        if (ok && !direct)
            ok = Files::Flush(out);
        if (repository_fclose(out, target.c_str(), nullptr) != 0)
            ok = false;
        if (direct)
            return ok ? 1 : 0;
        if (ok)
            ok = Files::CommitReplace(temp, destination);
        if (!ok)
            Files::RemoveFile(temp);
        return ok ? 1 : 0;
    }

    FILE* repository_fopen(char const* path, char const* mode, RepositoryOpenFunction open)
    {
        if (path == nullptr || mode == nullptr)
            return nullptr;
        if (open != nullptr)
            return open(path, mode);
        return Files::Open(path, mode);
    }

    int repository_fclose(FILE* file, char const* path, RepositoryCloseFunction close)
    {
        if (close != nullptr)
            return close(file, path);
        if (file == nullptr)
            return EOF;
        return std::fclose(file);
    }

    int repository_begin_save(void)
    {
        return 1;
    }

    int repository_end_save(int value)
    {
        return value;
    }
}

char* get_filenm(char const* path, char* out, size_t outSize)
{
    Put(FileNamePart(path), out, outSize);
    return out;
}

wchar_t* get_filenm_w(wchar_t const* path, wchar_t* out, size_t outSize)
{
    Put(FileNamePart(path), out, outSize);
    return out;
}

char* get_file_no_ext(char const* path, char* out, size_t outSize)
{
    Put(NoExtension(path), out, outSize);
    return out;
}

wchar_t* get_directory_w(wchar_t const* path, wchar_t* out, size_t outSize)
{
    Put(DirectoryPart(path), out, outSize);
    return out;
}

int SetExtension(char* path, size_t pathSize, char const* ext)
{
    if (path == nullptr || pathSize == 0)
        return 0;
    std::string const result = WithExtension(std::string(path, strnlen(path, pathSize)), ext);
    if (result.size() >= pathSize)
        return 0;
    std::memcpy(path, result.c_str(), result.size() + 1);
    return 1;
}

int make_filenm_with_new_ext(char* out, size_t outSize, char const* path, char const* newext)
{
    if (out == nullptr || outSize == 0)
        return 0;
    out[0] = '\0';
    if (path == nullptr || path[0] == '\0')
        return 0;
    return Put(NewExtensionName(path, newext), out, outSize) ? 1 : 0;
}
