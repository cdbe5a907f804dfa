#include <basekit/Format.h>
#include <cctype>
#include <core/raw/NgsDatasheet.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

double ParseNgsAngle(const char* text)
{
    if (!text)
        return 0.0;
    int digits = 0;
    double sign = 1.0;
    switch (text[0])
    {
    case 'N':
        digits = 2;
        break;
    case 'S':
        digits = 2;
        sign = -1.0;
        break;
    case 'E':
        digits = 3;
        break;
    case 'W':
        digits = 3;
        sign = -1.0;
        break;
    default:
        return 0.0;
    }
    const std::size_t length = std::strlen(text);
    if (length < static_cast<std::size_t>(1 + digits))
        return 0.0;
    std::string number(text + 1, static_cast<std::size_t>(digits));
    number += '.';
    for (const char* p = text + 1 + digits; *p; ++p)
        if (*p != '.')
            number += *p;
    return Format::dms2r(sign * std::atof(number.c_str()));
}

bool ParseNgsStationLine(const std::string& line, const std::string& publishedMarker, NgsStation& station)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() < 4)
        return false;
    station.m_Pid = fields[0];
    station.m_Designation = fields[1];
    station.m_Latitude = ParseNgsAngle(fields[2].c_str());
    station.m_Longitude = ParseNgsAngle(fields[3].c_str());
    station.m_HasPublishedHeight = fields.size() > 4 && fields[4] == publishedMarker;
    return true;
}

namespace
{
// The number after the "-" that follows a label ("... ELLIP HT-    85.204 (meters)",
// "GEOID HEIGHT    -       -32.87  (meters)").
bool ValueAfterLabel(const std::string& line, const char* label, double& value)
{
    const std::size_t at = line.find(label);
    if (at == std::string::npos)
        return false;
    const std::size_t dash = line.find('-', at + std::strlen(label));
    if (dash == std::string::npos)
        return false;
    const char* p = line.c_str() + dash + 1;
    char* end = nullptr;
    value = std::strtod(p, &end);
    return end != p;
}
} // namespace

void ReadNgsDatasheetHeight(const std::string& path, const std::string& pid, double& height, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || pid.empty())
    {
        found = false;
        return;
    }
    std::string line;
    bool pidSeen = false;
    while (!pidSeen && std::getline(in, line))
        pidSeen = line.find(pid) != std::string::npos;
    // The starred block of the station's current control values holds the ellipsoid height, or
    // the orthometric height; the geoid height follows it further down the station's sheet.
    bool inBlock = false;
    bool haveOrtho = false;
    double ortho = 0.0;
    while (pidSeen && std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool starred = line.size() > 7 && line[7] == '*';
        double value = 0.0;
        if (haveOrtho)
        {
            if (line.find(pid) == std::string::npos)
                break; // the next station's sheet
            if (ValueAfterLabel(line, "GEOID HEIGHT", value))
            {
                height = ortho + value;
                return;
            }
            continue;
        }
        if (!starred)
        {
            if (inBlock)
                break;
            continue;
        }
        inBlock = true;
        if (ValueAfterLabel(line, "ELLIP HT", value))
        {
            height = value;
            return;
        }
        if (ValueAfterLabel(line, "ORTHO HEIGHT", value))
        {
            ortho = value;
            haveOrtho = true;
        }
    }
    found = false;
}

std::string NgsDatasheetPath(const std::string& stationListPath, const std::string& pid)
{
    if (stationListPath.empty() || pid.empty())
        return {};
    for (char c : pid)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    std::string folder = stationListPath;
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + pid + ".htm";
}
