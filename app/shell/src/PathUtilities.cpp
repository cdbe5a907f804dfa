#include "TextConvert.h"

#include <algorithm>
#include <basekit/CStringHelpers.h>
#include <basekit/String.h>
#include <core/job/Job.h>
#include <core/util/DisplayFormatting.h>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <map>
#include <platform/Files.h>
#include <platform/Folders.h>
#include <platform/SystemInfo.h>
#include <shell/FirstStart.h>
#include <shell/PathUtilities.h>
#include <shell/ProgramFolders.h>
#include <sys/stat.h>
#include <vector>

namespace
{
std::wstring Slashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

bool EqualsBlind(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

bool EnsureFolder(const std::string& folder)
{
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    return std::filesystem::create_directory(folder, ec);
}
} // namespace

void SplitPathToNameAndFolder(const std::wstring& input, std::string& name, std::string& folder, char mode)
{
    std::wstring path = Slashed(input);
    if (EqualsBlind(path, String::FromResource(1831).c_str()) ||
        EqualsBlind(path, String::FromResource(1202).c_str()))
        path.clear();
    std::size_t slash = path.rfind(L'/');
    std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.rfind(L'.');
    if (dot != std::wstring::npos)
    {
        std::size_t extension = file.size() - dot;
        if (extension < 2 || extension > 5)
            file.resize(dot);
    }
    name = Utf8FromWide(file);
    folder = slash == std::wstring::npos ? std::string() : Utf8FromWide(path.substr(0, slash + 1));
    if (folder.empty() || mode == 1)
        folder = GetDataFolder();
}

void GetJobNameFromPath(std::wstring& path)
{
    std::wstring p = Slashed(path);
    std::size_t slash = p.rfind(L'/');
    if (slash == std::wstring::npos)
    {
        path.clear();
        return;
    }
    std::wstring file = p.substr(slash + 1);
    std::size_t dot = file.rfind(L'.');
    path = dot == std::wstring::npos ? file : file.substr(0, dot);
}

bool EnsureFileSubfolders(const std::string& filePath, const std::string& subfolder, std::string& output)
{
    output.clear();
    if (subfolder.empty())
        return false;
    std::filesystem::path file(Utf8FromWide(Slashed(WideFromUtf8(filePath))));
    std::string first;
    if (!Folders::ComposeInside(file.parent_path().string(), subfolder, first))
        return false;
    std::string second;
    if (!Folders::ComposeInside(first, file.stem().string(), second))
        return false;
    bool ok = EnsureFolder(first) && EnsureFolder(second);
    output = second + "/";
    return ok;
}

bool DeleteFilesMatching(const std::string& folder)
{
    std::string pattern = Utf8FromWide(String::FromResource(5293).c_str());
    if (pattern.empty())
        return true;
    std::vector<std::filesystem::path> matches;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        std::string name = entry.path().filename().string();
        std::error_code statError;
        if (name == "." || name == ".." || Folders::IsHidden(name) || !entry.is_regular_file(statError) ||
            entry.is_symlink(statError))
            continue;
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            matches.push_back(entry.path());
    }
    for (const auto& path : matches)
        if (!std::filesystem::remove(path, ec))
            return false;
    return true;
}

void FormatDistanceForScreen(String& out, double value, int precision, bool keepZeros, CWnd*)
{
    const Job* job = GetOpenJob();
    FormatDistanceValue(out, value, precision, job ? job->DistanceUnit : 0, keepZeros, nullptr, true,
                        nullptr);
}

void LoadDistanceUnitText(std::wstring& text, int kind)
{
    text = String::FromResource(kind == 1 ? 1232 : kind == 2 ? 1231 : 1230).c_str();
}

void SortReportSections(const std::string& path, const std::string& prefix, const std::string& footerMarker)
{
    if (path.empty() || prefix.empty() || footerMarker.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::vector<std::string> header, footer;
    std::map<std::string, std::vector<std::string>, bool (*)(const std::string&, const std::string&)>
        sections([](const std::string& a, const std::string& b)
                 { return compare_names(a.c_str(), b.c_str()) < 0; });
    std::vector<std::string>* current = &header;
    bool inFooter = false;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2048)
            line.resize(2048);
        if (!inFooter && line.compare(0, footerMarker.size(), footerMarker) == 0)
        {
            inFooter = true;
            current = &footer;
        }
        else if (!inFooter && line.compare(0, prefix.size(), prefix) == 0)
        {
            std::string key = line.substr(prefix.size());
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            if (sections.count(key))
            {
                current = nullptr; // a repeated section is dropped with its lines
                continue;
            }
            current = &sections[key];
        }
        else if (!inFooter && current != &header && line == " ")
            continue;
        if (current)
            current->push_back(line);
    }
    in.close();
    std::string text;
    for (const std::string& l : header)
        text += l + "\n";
    for (const auto& [key, lines] : sections)
    {
        for (const std::string& l : lines)
            text += l + "\n";
        text += " \n";
    }
    if (!footer.empty())
    {
        text += " \n";
        for (const std::string& l : footer)
            text += l + "\n";
    }
    Files::ReplaceFileContents(path, text);
}

bool OpenWithShell(const std::wstring& path)
{
    std::wstring file = Slashed(path);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

int GetMainButtonsPerRow()
{
    return 5;
}
