#include "TextConvert.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <platform/framework/String.h>
#include <shell/SharedFunctions.h>
#include <sys/stat.h>

void MapExtent::Add(double x, double y)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

bool FitExtentToWindow(MapExtent& e, int width, int height)
{
    if (!e.IsSet())
        return false;
    if (std::hypot(e.maxX - e.minX, e.maxY - e.minY) <= 1.0)
    {
        double cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
        e.minX = cx - 0.5, e.maxX = cx + 0.5, e.minY = cy - 0.5, e.maxY = cy + 0.5;
    }
    if (width > 0 && height > 0)
    {
        double ratio = static_cast<double>(width) / height;
        double w = e.maxX - e.minX, h = e.maxY - e.minY;
        if (w / h <= ratio)
        {
            double grow = (h * ratio - w) / 2;
            e.minX -= grow, e.maxX += grow;
        }
        else
        {
            double grow = (w / ratio - h) / 2;
            e.minY -= grow, e.maxY += grow;
        }
    }
    double mx = (e.maxX - e.minX) * 0.1, my = (e.maxY - e.minY) * 0.1;
    e.minX -= mx, e.maxX += mx, e.minY -= my, e.maxY += my;
    return true;
}

bool PointsCoincide(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1) <= 0.000001;
}

bool ReadFileStamp(const std::string& path, std::string& timeText, unsigned long long& size)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    timeText = text;
    size = static_cast<unsigned long long>(st.st_size);
    return true;
}

bool IsCompanionStampStale(const std::string& sourcePath)
{
    std::filesystem::path source(sourcePath);
    std::filesystem::path stamp = source.parent_path() / (source.stem().string() + ".cle");
    std::string timeText;
    unsigned long long size = 0;
    ReadFileStamp(sourcePath, timeText, size);
    std::ifstream in(stamp);
    if (!in)
        return true;
    std::string lines[2];
    int found = 0;
    std::string line;
    while (found < 2 && std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        lines[found++] = line;
    }
    if (!timeText.empty() && !lines[0].empty() && timeText != lines[0])
        return true;
    unsigned long long stored = std::strtoull(lines[1].c_str(), nullptr, 10);
    return size != 0 && stored != 0 && size != stored;
}

void FileNameFromPath(String& out, const wchar_t* path)
{
    std::wstring p = path ? path : L"";
    std::size_t slash = p.find_last_of(L"\\/");
    out = (slash == std::wstring::npos ? p : p.substr(slash + 1)).c_str();
}

bool StartsWithDash(const wchar_t* text)
{
    return text && text[0] == L'-' && text[1] != L'\0';
}

bool LoadResourceTextNarrow(unsigned id, char* buffer, std::size_t size)
{
    String text = String::FromResource(id);
    if (!buffer || text.IsEmpty())
        return false;
    std::string narrow = Utf8FromWide(text.c_str());
    if (narrow.size() + 1 > size)
        return false;
    std::memcpy(buffer, narrow.c_str(), narrow.size() + 1);
    return true;
}

void StringFromCString(String& out, const CString& text)
{
    out = String(static_cast<const wchar_t*>(text));
}
