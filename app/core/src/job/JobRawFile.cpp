#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/util/Conversions.h>
#include <core/util/TextHelpers.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Text that goes into one record line must not carry a line break: it would start a record of
// its own.
std::string OneLine(std::string text)
{
    text.resize(text.find_first_of("\r\n") == std::string::npos ? text.size() : text.find_first_of("\r\n"));
    return text;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& endsWithNewline)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string content = buffer.str();
    endsWithNewline = !content.empty() && content.back() == '\n';
    std::size_t start = 0;
    while (start < content.size())
    {
        const std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
        {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool Contains(const std::string& line, const std::string& text)
{
    return line.find(text) != std::string::npos;
}
} // namespace

std::string Job::GetRawFilePath() const
{
    if (crdfile == nullptr)
        return {};
    std::string path = crdfile;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(0, dot + 1) + "rw5";
}

bool Job::FindGPSPointInRawFile(const PointId& point, double* latitude, double* longitude,
                                double* height) const
{
    const char* name = point.GetNameChars();
    std::ifstream in(GetRawFilePath(), std::ios::binary);
    if (name == nullptr || !in.is_open())
        return false;
    const std::string key = std::string("GPS,PN") + name + ",";
    double rodHeight = 0.0;
    bool found = false;
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind("LS,HR", 0) == 0)
        {
            rodHeight = std::atof(line.c_str() + 5);
            continue;
        }
        if (line.rfind(key, 0) != 0)
            continue;
        found = true;
        *latitude = *longitude = *height = 0.0;
        std::vector<std::string> fields;
        std::stringstream rest(line.substr(key.size()));
        for (std::string field; std::getline(rest, field, ',');)
            fields.push_back(field);
        if (fields.size() > 0 && (fields[0].rfind("N", 0) == 0 || fields[0].rfind("LA", 0) == 0) &&
            fields[0].size() > 2)
            *latitude = DMSToDecimalDegrees(std::atof(fields[0].c_str() + 2));
        if (fields.size() > 1 && (fields[1].rfind("E", 0) == 0 || fields[1].rfind("LN", 0) == 0) &&
            fields[1].size() > 2)
            *longitude = DMSToDecimalDegrees(std::atof(fields[1].c_str() + 2));
        if (fields.size() > 2 && fields[2].rfind("EL", 0) == 0)
            *height = std::atof(fields[2].c_str() + 2) - FeetToMeters(rodHeight, is_metric);
    }
    return found;
}

int Job::SetPointDescriptionInRawFile(const PointIdDesc& point) const
{
    const char* name = point.GetNameChars();
    if (name == nullptr || *name == '\0')
        return 0;
    const std::string path = GetRawFilePath();
    std::vector<std::string> lines;
    bool endsWithNewline = false;
    if (path.empty() || !ReadLines(path, lines, endsWithNewline))
        return -1;
    const std::string n = name;
    const std::string texts[] = {",FP" + n + ",AR", ",PN" + n + ",N ", "OC,OP" + n + ",N ",
                                 ",PN" + n + ",LA"};
    const std::string description = OneLine(point.GetDescChars() != nullptr ? point.GetDescChars() : "");
    bool changed = false;
    for (std::string& line : lines)
    {
        bool belongs = false;
        for (const std::string& text : texts)
            belongs = belongs || Contains(line, text);
        const std::size_t note = line.find(",--");
        if (!belongs || note == std::string::npos)
            continue;
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        line = line.substr(0, note + 3) + description + (carriageReturn ? "\r" : "");
        changed = true;
    }
    if (!changed)
        return 0;
    std::string content;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        content += lines[i];
        if (i + 1 < lines.size() || endsWithNewline)
            content += '\n';
    }
    return WriteSettingsFileAtomically(path, content) ? 1 : -1;
}

int Job::InsertTextAfterPointRecords(const PointId& point, const String& text) const
{
    const char* name = point.GetNameChars();
    const std::string path = GetRawFilePath();
    std::vector<std::string> lines;
    bool endsWithNewline = false;
    if (name == nullptr || path.empty() || !ReadLines(path, lines, endsWithNewline))
        return -1;
    std::string narrow(text.Length() * 4 + 1, '\0');
    CStringToChars(text, narrow.data(), static_cast<int>(narrow.size()));
    // The caller builds the inserted text (a note record, often starting with its own line break).
    const std::string insert = narrow.c_str();
    const std::string n = name;
    const std::string texts[] = {",FP" + n + ",AR", ",PN" + n + ",N ", ",PN" + n + ",LA"};
    std::string content;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        std::string line = lines[i];
        bool belongs = false;
        for (const std::string& t : texts)
            belongs = belongs || Contains(line, t);
        if (belongs && !Contains(line, "GPS"))
        {
            const bool carriageReturn = !line.empty() && line.back() == '\r';
            if (carriageReturn)
                line.pop_back();
            line += insert;
            if (carriageReturn)
                line += '\r';
        }
        content += line;
        if (i + 1 < lines.size() || endsWithNewline)
            content += '\n';
    }
    return WriteSettingsFileAtomically(path, content) ? 1 : 255;
}

int Job::UpdateRawDescriptions(const std::vector<std::pair<std::string, std::string>>& descriptions) const
{
    const std::string path = GetRawFilePath();
    std::vector<std::string> lines;
    bool endsWithNewline = false;
    if (path.empty() || !ReadLines(path, lines, endsWithNewline))
        return -1;
    bool changed = false;
    for (std::string& line : lines)
    {
        for (const auto& [name, description] : descriptions)
        {
            const std::string texts[] = {",FP" + name + ",AR", ",PN" + name + ",N ", "OC,OP" + name + ",N ",
                                         ",PN" + name + ",LA"};
            bool belongs = false;
            for (const std::string& text : texts)
                belongs = belongs || Contains(line, text);
            const std::size_t note = line.find(",--");
            if (!belongs || note == std::string::npos)
                continue;
            const bool carriageReturn = !line.empty() && line.back() == '\r';
            line = line.substr(0, note + 3) + OneLine(description) + (carriageReturn ? "\r" : "");
            changed = true;
            break;
        }
    }
    if (!changed)
        return 0;
    std::string content;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        content += lines[i];
        if (i + 1 < lines.size() || endsWithNewline)
            content += '\n';
    }
    return WriteSettingsFileAtomically(path, content) ? 1 : 255;
}
