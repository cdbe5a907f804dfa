#include "tiltwise/ConfigFile.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string nativePath(const std::wstring& path)
{
    std::wstring p = path;
    for (wchar_t& c : p)
        if (c == L'\\')
            c = L'/';
    const int n = WideCharToMultiByte(CP_UTF8, 0, p.c_str(), static_cast<int>(p.size()), nullptr, 0);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, p.c_str(), static_cast<int>(p.size()), out.data(), n);
    return out;
}
} // namespace

CConfigFile::~CConfigFile()
{
    if (m_file)
    {
        // Never completed: the previous file stays as it was.
        std::fclose(m_file);
        ::unlink(m_tempPath.c_str());
    }
}

bool CConfigFile::Load(const std::wstring& path)
{
    const std::string native = nativePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return false;
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f)
        return false;
    // The whole file, whatever its length.
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return false;
    m_strContent.clear();
    if (bytes.empty())
        return true;
    const int count = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), count, nullptr, 0);
    if (wide <= 0)
        return false;
    m_strContent.assign(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), count, m_strContent.data(), wide);
    return true;
}

std::wstring CConfigFile::FindValue(const std::wstring& key) const
{
    if (m_strContent.empty())
        return std::wstring();
    const std::wstring pattern = L"[" + key + L"]";
    const size_t at = m_strContent.find(pattern);
    if (at == std::wstring::npos)
        return std::wstring();
    const size_t start = at + pattern.size();
    const size_t end = m_strContent.find(L'\r', start);
    if (end == std::wstring::npos)
        return std::wstring();
    return m_strContent.substr(start, end - start);
}

bool CConfigFile::ReadString(const std::wstring& key, std::wstring& value) const
{
    const std::wstring v = FindValue(key);
    if (v.empty())
        return false;
    value = v;
    return true;
}

bool CConfigFile::ReadInt(const std::wstring& key, int32_t& value) const
{
    const std::wstring v = FindValue(key);
    if (v.empty())
        return false;
    const long long n = std::wcstoll(v.c_str(), nullptr, 10);
    value = static_cast<int32_t>(n < INT32_MIN ? INT32_MIN : (n > INT32_MAX ? INT32_MAX : n));
    return true;
}

bool CConfigFile::ReadDouble(const std::wstring& key, double& value) const
{
    const std::wstring v = FindValue(key);
    if (v.empty())
        return false;
    // A number too large for a double (a damaged file) is not taken: an
    // infinite calibration value would spoil every later heading.
    const double d = std::wcstod(v.c_str(), nullptr);
    if (!std::isfinite(d))
        return false;
    value = d;
    return true;
}

bool CConfigFile::OpenForWrite(const std::wstring& path)
{
    if (m_file)
        return false;
    m_path = nativePath(path);
    m_tempPath = m_path + ".tmp" + std::to_string(::getpid());
    m_file = std::fopen(m_tempPath.c_str(), "wb");
    m_writeFailed = false;
    return m_file != nullptr;
}

void CConfigFile::writeLine(const std::wstring& line)
{
    if (!m_file)
        return;
    const int n = WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), n);
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        m_writeFailed = true;
}

void CConfigFile::WriteString(const std::wstring& key, const std::wstring& value)
{
    // A value holding a line end would split the line and forge another key.
    std::wstring v = value;
    for (wchar_t& c : v)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    writeLine(L"[" + key + L"]" + v + L"\r\n");
}

void CConfigFile::WriteInt(const std::wstring& key, int32_t value)
{
    writeLine(L"[" + key + L"]" + std::to_wstring(value) + L"\r\n");
}

void CConfigFile::WriteDouble(const std::wstring& key, double value)
{
    // Fixed notation with ten decimals; very large values make long lines,
    // written whole.
    const int n = std::snprintf(nullptr, 0, "%.10f", value);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.10f", value);
    writeLine(L"[" + key + L"]" + std::wstring(text.begin(), text.end()) + L"\r\n");
}

bool CConfigFile::Close()
{
    if (!m_file)
        return false;
    bool ok = !m_writeFailed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    if (ok)
        ok = std::rename(m_tempPath.c_str(), m_path.c_str()) == 0;
    if (!ok)
        ::unlink(m_tempPath.c_str());
    return ok;
}
