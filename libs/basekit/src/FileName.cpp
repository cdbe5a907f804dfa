#include "basekit/FileName.h"

#include <basekit/KorvaneTime.h>
#include <cstdio>
#include <platform/Clock.h>
#include <platform/Files.h>
#include <string>
#include <vector>

namespace
{

std::wstring W(String const& s)
{
    wchar_t const* p = s.c_str();
    return p != nullptr ? std::wstring(p, s.Length()) : std::wstring();
}

String S(std::wstring const& w)
{
    return String(w.c_str(), static_cast<unsigned>(w.size()));
}

bool IsNativeSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

std::wstring Separators(PathFormat format)
{
    switch (FileName::GetFormat(format))
    {
    case PATH_FORMAT_UNIX:
        return L"/";
    case PATH_FORMAT_MAC:
        return L":";
    case PATH_FORMAT_VMS:
        return L".";
    case PATH_FORMAT_DOS:
    default:
        return L"\\/";
    }
}

std::wstring Terminators(PathFormat format)
{
    switch (FileName::GetFormat(format))
    {
    case PATH_FORMAT_VMS:
        return L"]";
    default:
        return Separators(format);
    }
}

// Two backslashes, then a name: '\\server\share'.
bool IsNetworkForm(std::wstring const& path)
{
    return path.size() >= 4 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
}

// The text a volume is written as in front of a path.
std::wstring VolumeText(std::wstring const& volume, PathFormat format)
{
    std::wstring out;
    if (volume.empty())
        return out;
    format = FileName::GetFormat(format);
    if (format == PATH_FORMAT_DOS)
    {
        if (volume.size() > 1)
            out = L"\\\\" + volume;
        else
            out = volume + W(FileName::GetVolumeSeparator(format));
    }
    else if (format == PATH_FORMAT_VMS)
    {
        out = volume + W(FileName::GetVolumeSeparator(format));
    }
    return out;
}

std::wstring Lower(std::wstring const& w)
{
    String s = S(w);
    s.MakeLower();
    return W(s);
}

std::string SystemPath(String const& path)
{
    return Files::ToSystemPath(std::wstring_view(W(path)));
}

} // namespace

FileName::FileName() : m_relative(true), m_hasExt(false) {}

FileName::FileName(FileName const& other) = default;

FileName::FileName(String const& fullpath, PathFormat format) : FileName()
{
    Assign(fullpath, format);
}

FileName::FileName(String const& path, String const& fullname, PathFormat format) : FileName()
{
    Assign(path, fullname, format);
}

FileName::FileName(String const& path, String const& name, String const& ext, PathFormat format) : FileName()
{
    Assign(path, name, ext, format);
}

FileName::FileName(String const& volume, String const& path, String const& name, String const& ext,
                   PathFormat format)
    : FileName()
{
    Assign(volume, path, name, ext, format);
}

FileName& FileName::operator=(FileName const& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

FileName& FileName::operator=(String const& fullpath)
{
    Assign(fullpath, PATH_FORMAT_NATIVE);
    return *this;
}

void FileName::Assign(FileName const& other)
{
    if (this == &other)
        return;
    m_volume = other.m_volume;
    m_dirs = other.m_dirs;
    m_name = other.m_name;
    m_ext = other.m_ext;
    m_relative = other.m_relative;
    m_hasExt = other.m_hasExt;
}

void FileName::Assign(String const& fullpath, PathFormat format)
{
    String volume, path, name, ext;
    bool hasExt = false;
    SplitPath(fullpath, &volume, &path, &name, &ext, &hasExt, format);
    Assign(volume, path, name, ext, hasExt, format);
}

void FileName::Assign(String const& path, String const& fullname, PathFormat format)
{
    std::wstring folder = W(path);
    if (!folder.empty() && !IsNativeSeparator(folder.back()))
        folder += GetPathSeparator(format);
    String volume, dir, name, ext;
    bool hasExt = false;
    SplitPath(fullname, nullptr, nullptr, &name, &ext, &hasExt, format);
    SplitPath(S(folder), &volume, &dir, nullptr, nullptr, format);
    Assign(volume, dir, name, ext, hasExt, format);
}

void FileName::Assign(String const& path, String const& name, String const& ext, PathFormat format)
{
    String volume, rest;
    SplitVolume(path, &volume, &rest, format);
    Assign(volume, rest, name, ext, format);
}

void FileName::Assign(String const& volume, String const& path, String const& name, String const& ext,
                      PathFormat format)
{
    Assign(volume, path, name, ext, ext.Length() != 0, format);
}

void FileName::Assign(String const& volume, String const& path, String const& name, String const& ext,
                      bool hasExt, PathFormat format)
{
    // The network form counts only when the DOS form is asked for by name.
    std::wstring const p = W(path);
    if (format == PATH_FORMAT_DOS && IsNetworkForm(p))
        SetPath(S(p.substr(1)), format);
    else
        SetPath(path, format);
    m_volume = volume;
    m_ext = ext;
    m_name = name;
    m_hasExt = hasExt;
}

void FileName::AssignDir(String const& dir, PathFormat format)
{
    Assign(dir, String(), format);
}

void FileName::AssignCwd(String const& volume)
{
    AssignDir(GetCwd(volume));
}

void FileName::AssignHomeDir()
{
    AssignDir(GetHomeDir());
}

void FileName::Clear()
{
    m_volume.Clear();
    m_dirs.clear();
    m_name.Clear();
    m_ext.Clear();
    m_relative = true;
    m_hasExt = false;
}

FileName FileName::GetFileName(String const& fullpath, PathFormat format)
{
    return FileName(fullpath, format);
}

FileName FileName::GetDirName(String const& dir, PathFormat format)
{
    FileName f;
    f.AssignDir(dir, format);
    return f;
}

void FileName::SetPath(String const& pathOrig, PathFormat format)
{
    m_dirs.clear();
    if (pathOrig.Length() == 0)
    {
        m_relative = true;
        return;
    }
    format = GetFormat(format);
    String volume, rest;
    SplitVolume(pathOrig, &volume, &rest, format);
    if (volume.Length() != 0)
    {
        m_volume = volume;
        m_relative = false;
    }
    std::wstring path = W(rest);
    if (path.empty())
    {
        m_relative = true;
        return;
    }
    wchar_t const first = path[0];
    switch (format)
    {
    case PATH_FORMAT_MAC:
        m_relative = first == L':';
        if (m_relative)
            path.erase(0, 1);
        break;
    case PATH_FORMAT_DOS:
        m_relative = !IsPathSeparator(first, format);
        break;
    case PATH_FORMAT_VMS:
        m_relative = false;
        break;
    default:
        m_relative = !(first == L'/' || first == L'~');
        break;
    }

    std::wstring const seps = Separators(format);
    size_t pos = 0;
    while (pos < path.size())
    {
        size_t const start = path.find_first_not_of(seps, pos);
        if (start == std::wstring::npos)
            break;
        size_t end = path.find_first_of(seps, start);
        if (end == std::wstring::npos)
            end = path.size();
        m_dirs.push_back(S(path.substr(start, end - start)));
        pos = end;
    }
}

void FileName::SetFullName(String const& fullname)
{
    String name, ext;
    bool hasExt = false;
    SplitPath(fullname, nullptr, nullptr, &name, &ext, &hasExt, PATH_FORMAT_NATIVE);
    m_name = name;
    m_ext = ext;
    m_hasExt = hasExt;
}

void FileName::SetExt(String const& ext)
{
    m_ext = ext;
    m_hasExt = ext.Length() != 0;
}

void FileName::ClearExt()
{
    m_ext.Clear();
    m_hasExt = false;
}

void FileName::SetEmptyExt()
{
    m_ext.Clear();
    m_hasExt = true;
}

void FileName::AppendDir(String const& dir)
{
    if (IsValidDirComponent(dir))
        m_dirs.push_back(dir);
}

void FileName::InsertDir(unsigned int before, String const& dir)
{
    if (!IsValidDirComponent(dir) || before >= m_dirs.size())
        return;
    auto it = m_dirs.begin();
    std::advance(it, before);
    m_dirs.insert(it, dir);
}

void FileName::PrependDir(String const& dir)
{
    InsertDir(0, dir);
}

void FileName::RemoveDir(unsigned int pos)
{
    if (pos >= m_dirs.size())
        return;
    auto it = m_dirs.begin();
    std::advance(it, pos);
    m_dirs.erase(it);
}

void FileName::RemoveLastDir()
{
    RemoveDir(GetDirCount() - 1);
}

bool FileName::IsOk() const
{
    return !m_dirs.empty() || m_name.Length() != 0 || !m_relative || m_ext.Length() != 0 || m_hasExt;
}

bool FileName::IsDir() const
{
    return m_name.Length() == 0 && m_ext.Length() == 0;
}

bool FileName::IsAbsolute(PathFormat) const
{
    return !m_relative;
}

bool FileName::IsRelative(PathFormat format) const
{
    return !IsAbsolute(format);
}

String FileName::GetFullName() const
{
    std::wstring out = W(m_name);
    if (m_hasExt)
    {
        out += L'.';
        out += W(m_ext);
    }
    return S(out);
}

String FileName::GetPath(int flags, PathFormat format) const
{
    format = GetFormat(format);
    std::wstring out;
    if ((flags & PATH_WITH_VOLUME) != 0)
        out += VolumeText(W(m_volume), format);

    switch (format)
    {
    case PATH_FORMAT_MAC:
        if (m_relative)
            out += L':';
        break;
    case PATH_FORMAT_DOS:
        if (!m_relative)
            out += L'\\';
        break;
    case PATH_FORMAT_VMS:
        flags &= ~PATH_WITH_SEPARATOR;
        break;
    default:
        if (!m_relative && (m_dirs.empty() || !(m_dirs.front() == L"~")))
            out += L'/';
        break;
    }
    if (m_dirs.empty())
        return S(out);

    if (format == PATH_FORMAT_VMS)
        out += L'[';
    wchar_t const sep = GetPathSeparator(format);
    size_t i = 0;
    size_t const count = m_dirs.size();
    for (String const& dir : m_dirs)
    {
        ++i;
        std::wstring const d = W(dir);
        if (format == PATH_FORMAT_MAC && d == L".")
            continue;
        if (!((format == PATH_FORMAT_MAC || format == PATH_FORMAT_VMS) && d == L".."))
            out += d;
        if ((flags & PATH_WITH_SEPARATOR) != 0 || i != count)
            out += sep;
    }
    if (format == PATH_FORMAT_VMS)
        out += L']';
    return S(out);
}

String FileName::GetFullPath(PathFormat format) const
{
    return S(W(GetPath(PATH_WITH_VOLUME | PATH_WITH_SEPARATOR, format)) + W(GetFullName()));
}

String FileName::GetShortPath() const
{
    return GetFullPath(PATH_FORMAT_NATIVE);
}

String FileName::GetLongPath() const
{
    return GetFullPath(PATH_FORMAT_NATIVE);
}

bool FileName::Normalize(int flags, String const& cwd, PathFormat format)
{
    StringList dirs = m_dirs;
    format = GetFormat(format);
    FileName base;
    if ((flags & NORMALIZE_ABSOLUTE) != 0 && m_relative)
    {
        if (cwd.Length() == 0)
            base.AssignCwd(m_volume);
        else
            base.AssignDir(cwd);
    }
    if (base.IsOk())
    {
        if (!HasVolume() && base.HasVolume())
        {
            m_volume = base.m_volume;
            if (!m_relative)
                base.Clear();
        }
        dirs.insert(dirs.begin(), base.m_dirs.begin(), base.m_dirs.end());
        if (base.IsAbsolute(format))
            m_relative = false;
    }

    m_dirs.clear();
    bool const dots = (flags & NORMALIZE_DOTS) != 0;
    bool const lower = (flags & NORMALIZE_CASE) != 0 && !IsCaseSensitive(format);
    if (dots)
        dirs.remove_if([](String const& d) { return d == L"."; });
    for (String const& dir : dirs)
    {
        if (dots && dir == L"..")
        {
            if (m_dirs.empty())
                return false;
            m_dirs.pop_back();
            continue;
        }
        m_dirs.push_back(lower ? S(Lower(W(dir))) : dir);
    }
    if (lower)
    {
        m_volume = S(Lower(W(m_volume)));
        m_name = S(Lower(W(m_name)));
        m_ext = S(Lower(W(m_ext)));
    }
    if ((flags & NORMALIZE_LONG) != 0 && format == PATH_FORMAT_DOS)
        Assign(GetLongPath(), PATH_FORMAT_NATIVE);
    return true;
}

PathFormat FileName::GetFormat(PathFormat format)
{
    return format == PATH_FORMAT_NATIVE ? PATH_FORMAT_DOS : format;
}

bool FileName::IsCaseSensitive(PathFormat format)
{
    return GetFormat(format) == PATH_FORMAT_UNIX;
}

String FileName::GetForbiddenChars(PathFormat format)
{
    switch (GetFormat(format))
    {
    case PATH_FORMAT_MAC:
        return String();
    case PATH_FORMAT_DOS:
        return String(L"*?\\/:\"<>|");
    default:
        return String(L"*?");
    }
}

String FileName::GetVolumeSeparator(PathFormat)
{
    return String();
}

String FileName::GetPathSeparators(PathFormat format)
{
    return S(Separators(format));
}

String FileName::GetPathTerminators(PathFormat format)
{
    return S(Terminators(format));
}

wchar_t FileName::GetPathSeparator(PathFormat format)
{
    return Separators(format)[0];
}

bool FileName::IsPathSeparator(wchar_t ch, PathFormat format)
{
    return ch != L'\0' && Separators(format).find(ch) != std::wstring::npos;
}

void FileName::SplitVolume(String const& fullpath, String* volume, String* path, PathFormat format)
{
    (void)volume; // the volume separator is empty: no volume is ever found in a text
    format = GetFormat(format);
    std::wstring text = W(fullpath);
    if (format == PATH_FORMAT_DOS && IsNetworkForm(text))
    {
        text.erase(0, 2);
        size_t const slash = text.find_first_of(Terminators(format));
        if (slash != std::wstring::npos)
        {
            text[slash] = L':';
            text.insert(slash + 1, 1, L'\\');
        }
    }
    if (path != nullptr)
        *path = S(text);
}

void FileName::SplitPath(String const& fullpathOrig, String* volume, String* path, String* name, String* ext,
                         bool* hasExt, PathFormat format)
{
    format = GetFormat(format);
    String rest;
    SplitVolume(fullpathOrig, volume, &rest, format);
    std::wstring const full = W(rest);

    size_t const lastDot = full.rfind(L'.');
    size_t lastSlash = full.find_last_of(Terminators(format));

    bool dotIsExt = lastDot != std::wstring::npos;
    if (dotIsExt)
    {
        if (lastDot == 0 || IsNativeSeparator(full[lastDot - 1]) ||
            (format == PATH_FORMAT_VMS && full[lastDot - 1] == L']') ||
            (lastSlash != std::wstring::npos && lastDot < lastSlash))
            dotIsExt = false;
    }

    if (path != nullptr)
    {
        std::wstring p;
        if (lastSlash != std::wstring::npos)
        {
            size_t len = lastSlash;
            if (lastSlash == 0 && format != PATH_FORMAT_MAC)
                len = 1; // a file in the root keeps the root
            p = full.substr(0, len);
            if (format == PATH_FORMAT_VMS && !p.empty() && p[0] == L'[')
                p.erase(0, 1);
        }
        *path = S(p);
    }

    if (name != nullptr)
    {
        size_t const start = lastSlash == std::wstring::npos ? 0 : lastSlash + 1;
        size_t const end = dotIsExt ? lastDot : full.size();
        *name = S(end > start ? full.substr(start, end - start) : std::wstring());
    }

    if (dotIsExt)
    {
        if (ext != nullptr)
            *ext = S(full.substr(lastDot + 1));
    }
    else if (ext != nullptr)
    {
        ext->Clear();
    }
    if (hasExt != nullptr)
        *hasExt = dotIsExt;
}

void FileName::SplitPath(String const& fullpath, String* volume, String* path, String* name, String* ext,
                         PathFormat format)
{
    SplitPath(fullpath, volume, path, name, ext, nullptr, format);
}

void FileName::SplitPath(String const& fullpath, String* path, String* name, String* ext, PathFormat format)
{
    String volume;
    SplitPath(fullpath, &volume, path, name, ext, nullptr, format);
    if (path != nullptr)
        *path = S(VolumeText(W(volume), format) + W(*path));
}

bool FileName::IsValidDirComponent(String const& dir)
{
    std::wstring const d = W(dir);
    return !d.empty() && d.find_first_of(L"\\/") == std::wstring::npos;
}

bool FileName::FileExists(String const& path)
{
    return Files::FileExists(SystemPath(path));
}

bool FileName::FileExists() const
{
    return FileExists(GetFullPath(PATH_FORMAT_NATIVE));
}

bool FileName::DirExists(String const& dir)
{
    std::wstring path = W(dir);
    // Trailing separators go, but a lone separator and 'X:\' stay as they are.
    while (!path.empty() && IsNativeSeparator(path.back()))
    {
        size_t const len = path.size();
        if (len == 1 || (len == 3 && path[1] == L':'))
            break;
        path.pop_back();
    }
    if (path.empty())
        return false;
    return Files::DirExists(Files::ToSystemPath(std::wstring_view(path)));
}

bool FileName::DirExists() const
{
    return DirExists(GetPath(PATH_WITH_VOLUME, PATH_FORMAT_NATIVE));
}

bool FileName::Mkdir(String const& dir, int perm, int flags)
{
    (void)perm; // folders get the default mode of the file system
    if ((flags & MKDIR_WHOLE_PATH) == 0)
        return Files::CreateDir(SystemPath(dir));

    FileName f;
    f.AssignDir(dir, PATH_FORMAT_NATIVE);
    std::wstring current = VolumeText(W(f.m_volume), PATH_FORMAT_NATIVE);
    bool first = true;
    for (String const& d : f.m_dirs)
    {
        if (!(first && f.m_relative))
            current += L'\\';
        first = false;
        current += W(d);
        if (!DirExists(S(current)) && !Mkdir(S(current), perm, 0))
            return false;
    }
    return true;
}

bool FileName::Mkdir(int perm, int flags) const
{
    return Mkdir(GetPath(PATH_WITH_VOLUME, PATH_FORMAT_NATIVE), perm, flags);
}

bool FileName::Rmdir(String const& dir)
{
    return Files::RemoveDir(SystemPath(dir));
}

bool FileName::Rmdir() const
{
    return Rmdir(GetPath(PATH_WITH_VOLUME, PATH_FORMAT_NATIVE));
}

bool FileName::SetCwd(String const&)
{
    return false;
}

bool FileName::SetCwd() const
{
    return SetCwd(GetPath(PATH_WITH_VOLUME, PATH_FORMAT_NATIVE));
}

String FileName::GetCwd(String const&)
{
    return String();
}

String FileName::GetHomeDir()
{
    return String();
}

String FileName::GetTempDir()
{
    // There is no environment for paths here: TMPDIR, TMP and TEMP are always empty,
    // so only the fixed temporary folder remains.
    String const temp(L"\\temp");
    return DirExists(temp) ? temp : String();
}

String FileName::CreateTempFileName(String const& prefix)
{
    String folderText, nameText;
    SplitPath(prefix, &folderText, &nameText, nullptr, PATH_FORMAT_NATIVE);
    std::wstring folder = W(folderText);
    if (folder.empty())
        folder = W(GetTempDir());
    // A folder that ends in a separator ('\') gets no second one: '\\name' would be
    // read as a network path.
    if (folder.empty() || !IsNativeSeparator(folder.back()))
        folder += L'\\';
    std::wstring const base = folder + W(nameText);
    std::wstring candidate = base;
    for (unsigned long n = 1; FileExists(S(candidate)); ++n)
        candidate = base + std::to_wstring(n);
    return S(candidate);
}

int64_t FileName::GetSize(String const& path)
{
    int64_t size = 0;
    if (!Files::GetSize(SystemPath(path), size))
        return InvalidSize;
    return size;
}

int64_t FileName::GetSize() const
{
    return GetSize(GetFullPath(PATH_FORMAT_NATIVE));
}

String FileName::GetHumanReadableSize(int64_t const& size, String const& nullsize, int precision)
{
    if (size == 0 || size == InvalidSize)
        return nullsize;
    double const d = static_cast<double>(size);
    double const kilo = 1024.0;
    char const* format = nullptr;
    double value = d;
    if (d < kilo)
    {
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%lld B", static_cast<long long>(size));
        return String(buf);
    }
    if (d < kilo * kilo)
    {
        format = "%.*f kB";
        value = d / kilo;
    }
    else if (d < kilo * kilo * kilo)
    {
        format = "%.*f MB";
        value = d / (kilo * kilo);
    }
    else if (d < kilo * kilo * kilo * kilo)
    {
        format = "%.*f GB";
        value = d / (kilo * kilo * kilo);
    }
    else
    {
        format = "%.*f TB";
        value = d / (kilo * kilo * kilo * kilo);
    }
    int const n = std::snprintf(nullptr, 0, format, precision, value);
    if (n < 0)
        return nullsize;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), format, precision, value);
    return String(buf.data());
}

String FileName::GetHumanReadableSize(String const& nullsize, int precision) const
{
    return GetHumanReadableSize(GetSize(), nullsize, precision);
}

bool FileName::GetTimes(KorvaneTime* access, KorvaneTime* modification, KorvaneTime* creation) const
{
    FileTimes times;
    bool const directory = IsDir();
    String const path =
        directory ? GetPath(PATH_WITH_VOLUME, PATH_FORMAT_NATIVE) : GetFullPath(PATH_FORMAT_NATIVE);
    if (!Files::GetTimes(SystemPath(path), directory, times))
        return false;

    // Each stamp as the local clock reads it, stored as if that reading were UTC.
    SYSTEMTIME a{}, m{}, c{};
    auto local = [](FileTime const& t, SYSTEMTIME& out)
    { return UtcSecondsToLocalSystemTime(t.seconds, t.nanoseconds / 1000000, out); };
    if (!local(times.access, a) || !local(times.modification, m) || !local(times.creation, c))
        return false;
    if (access != nullptr)
        access->SetTime(a);
    if (modification != nullptr)
        modification->SetTime(m);
    if (creation != nullptr)
        creation->SetTime(c);
    return true;
}

KorvaneTime FileName::GetModificationTime() const
{
    KorvaneTime t;
    GetTimes(nullptr, &t, nullptr);
    return t;
}

String CombinePath(String const& path, String const& name, String const& ext)
{
    FileName f;
    f.Assign(path, name, ext, PATH_FORMAT_NATIVE);
    return f.GetFullPath(PATH_FORMAT_NATIVE);
}
