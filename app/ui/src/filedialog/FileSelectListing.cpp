#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwctype>
#include <platform/framework/String.h>
#include <ui/filedialog/FileSelectListing.h>

namespace
{
std::wstring Lower(std::wstring text)
{
    for (auto& ch : text)
        ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    return text;
}

std::wstring Upper(std::wstring text)
{
    for (auto& ch : text)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return text;
}

std::wstring Extension(const std::wstring& name)
{
    const auto dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::vector<std::wstring> SplitPatterns(const std::wstring& filter)
{
    std::vector<std::wstring> patterns;
    std::size_t start = 0;
    while (start <= filter.size())
    {
        const auto end = filter.find(L';', start);
        const std::wstring part =
            filter.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!part.empty())
            patterns.push_back(part);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return patterns;
}

bool CaseBlindLess(const std::wstring& a, const std::wstring& b)
{
    return Lower(a) < Lower(b);
}

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || folder.back() == L'/' || folder.back() == L'\\')
        return folder + name;
    return folder + L"/" + name;
}
} // namespace

int FileSelectListing::ImageIndexForName(const std::wstring& name, const std::wstring& markedName)
{
    const std::wstring ext = Lower(Extension(name));
    if (ext == L"crd" || ext == L"crdb")
        return (!markedName.empty() && Upper(name) == Upper(markedName)) ? 3 : 2;
    static const std::pair<const wchar_t*, int> table[] = {
        {L"cl", 4},   {L"not", 5},  {L"txt", 5},  {L"asc", 5},  {L"dat", 5},  {L"csv", 5},  {L"cr5", 5},
        {L"pf", 5},   {L"pfn", 5},  {L"xyz", 5},  {L"ref", 5},  {L"fcl", 5},  {L"cut", 5},  {L"att", 5},
        {L"xml", 6},  {L"dxf", 7},  {L"pro", 8},  {L"sct", 9},  {L"tpl", 10}, {L"tpt", 11}, {L"sup", 12},
        {L"flt", 13}, {L"grd", 14}, {L"gsb", 14}, {L"top", 15}, {L"htm", 16},
    };
    for (const auto& [e, index] : table)
        if (ext == e)
            return index;
    return 1;
}

std::wstring FileSelectListing::SizeText(uint64_t size)
{
    if (size < 1)
        return L"0 bytes";
    wchar_t buffer[64];
    if (size < 1000)
    {
        std::swprintf(buffer, 64, L"%llu bytes", static_cast<unsigned long long>(size));
        return buffer;
    }
    const bool kilo = size < 1000000;
    std::swprintf(buffer, 64, L"%.3lf", static_cast<double>(size) * (kilo ? 0.001 : 0.000001));
    std::wstring text = buffer;
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    return text + (kilo ? L"KB" : L"MB");
}

std::wstring FileSelectListing::DateText(const FILETIME& lastWrite)
{
    const uint64_t ticks = (static_cast<uint64_t>(lastWrite.dwHighDateTime) << 32) | lastWrite.dwLowDateTime;
    constexpr uint64_t kUnixEpoch = 116444736000000000ull; // 1970-01-01 in 100 ns since 1601
    if (ticks < kUnixEpoch)
        return L"";
    const auto seconds = static_cast<time_t>((ticks - kUnixEpoch) / 10000000ull);
    struct tm local
    {
    };
    if (localtime_r(&seconds, &local) == nullptr)
        return L"";
    long hour = local.tm_hour % 12;
    if (hour == 0)
        hour = 12;
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%02ld/%02ld/%ld %ld:%02ld:%02ld %ls", static_cast<long>(local.tm_mon + 1),
                  static_cast<long>(local.tm_mday), static_cast<long>(local.tm_year + 1900), hour,
                  static_cast<long>(local.tm_min), static_cast<long>(local.tm_sec),
                  local.tm_hour < 12 ? L"AM" : L"PM");
    std::wstring text = buffer;
    if (text.size() > 29)
        text.resize(29);
    return text;
}

std::wstring FileSelectListing::TypeText(const std::wstring& name)
{
    const std::wstring ext = Extension(name);
    if (ext.empty())
        return L"";
    CString word;
    if (!word.LoadString(1654))
        word = L"file";
    return Upper(ext) + L" " + word.str();
}

bool FileSelectListing::ComposeTypedPath(const std::wstring& folder, const std::wstring& typed,
                                         std::wstring& path)
{
    if (typed.empty() || typed == L"." || typed == L".." ||
        typed.find_first_of(L"\\/:") != std::wstring::npos || typed.find(L'\0') != std::wstring::npos)
        return false;
    path = Join(folder, typed);
    return true;
}

void FileSelectListing::Refresh(const std::wstring& folder, const std::wstring& filter,
                                const std::wstring& markedName, bool excludeFile,
                                const std::wstring& excludedPath)
{
    m_folders.clear();
    m_files.clear();
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(Join(folder, L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0)
                m_folders.push_back({data.cFileName});
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    for (const std::wstring& pattern : SplitPatterns(filter))
    {
        // "*.ab*" asks for extensions of exactly that length; "*.*" asks
        // for every file.
        std::size_t fixedLength = 0;
        if (pattern.size() > 3 && pattern.compare(0, 2, L"*.") == 0 && pattern.back() == L'*')
            fixedLength = pattern.size() - 2;
        find = FindFirstFileW(Join(folder, pattern).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do
        {
            if ((data.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
                continue;
            std::wstring name = data.cFileName;
            if (fixedLength != 0 && Extension(name).size() != fixedLength)
                continue;
            const auto dot = name.rfind(L'.');
            if (dot != std::wstring::npos)
                name = name.substr(0, dot + 1) + Lower(name.substr(dot + 1));
            const int image = ImageIndexForName(name, markedName);
            if (excludeFile && (image == 2 || image == 3) && Upper(Join(folder, name)) == Upper(excludedPath))
                continue;
            FileEntry entry;
            entry.name = name;
            entry.imageIndex = image;
            entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            entry.dateText = DateText(data.ftLastWriteTime);
            m_files.push_back(std::move(entry));
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    std::stable_sort(m_folders.begin(), m_folders.end(),
                     [](const FolderEntry& a, const FolderEntry& b)
                     { return CaseBlindLess(a.name, b.name); });
    std::stable_sort(m_files.begin(), m_files.end(),
                     [](const FileEntry& a, const FileEntry& b) { return CaseBlindLess(a.name, b.name); });
}
