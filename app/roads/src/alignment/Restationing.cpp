// Giving a road a new start station: its centerline and profile files are rewritten with every
// station shifted, keeping each line's layout, and the loaded lists are shifted with them.

#include "core/util/Conversions.h"
#include "design/RoadFileWriter.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::string WithoutBlanks(const std::string& line)
{
    std::string out;
    for (char c : line)
        if (c != ' ' && c != '\r' && c != '\n')
            out += c;
    return out;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t c = line.find(',', start);
        out.push_back(line.substr(start, c == std::string::npos ? std::string::npos : c - start));
        if (c == std::string::npos)
            return out;
        start = c + 1;
    }
}

std::string Trim(const std::string& t)
{
    const std::size_t b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    return t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

bool Number(const std::string& field, double& value)
{
    const std::string t = Trim(field);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

// "$!" + name + "!$" + extension, beside the file.
std::string RestationTemporaryName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string ext;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.size() - dot >= 2 && name.size() - dot <= 5)
    {
        ext = name.substr(dot);
        name = name.substr(0, dot);
    }
    else if (dot != std::string::npos)
    {
        name = name.substr(0, dot);
    }
    return "$!" + name + "!$" + ext;
}

std::string Utf8(const String& s)
{
    std::string t = String(s).c_utf8_str();
    for (char& c : t)
        if (c == '\\')
            c = '/';
    return t;
}
} // namespace

int RestationRoadFile(RoadDesign*, const String& path, double newStart, int stationFirst)
{
    if (path.IsEmpty())
        return 0;
    RoadTextFile in(path);
    if (!in.IsOpen())
        return 0;
    RoadFileWriter out(path, RestationTemporaryName(Utf8(path)));
    if (!out.IsOpen())
        return 0;
    bool firstConverted = true;
    double previousOld = 0.0;
    double previousNew = 0.0;
    int decimals = 5;
    std::string line;
    RoadTextFile::Result r;
    while ((r = in.ReadLine(line, 1023)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RestationRoadFile", in.Path(), in.LineNumber(), "line too long");
            return 0; // the file stays as it was
        }
        auto copy = [&]() { out.Printf("%s\n", line.c_str()); };
        const std::string key = WithoutBlanks(line);
        const std::size_t c1 = key.find(',');
        const std::size_t c2 = c1 == std::string::npos ? std::string::npos : key.find(',', c1 + 1);
        const std::string head = c2 == std::string::npos ? std::string() : key.substr(0, c2 + 1);
        if (head == "0,0," || head == "0.0,0.0,")
        {
            copy();
            continue;
        }
        if (!stationFirst && line.find('R') != std::string::npos)
        {
            copy();
            continue;
        }
        const std::size_t first = line.find(',');
        if (first == std::string::npos)
        {
            copy();
            continue;
        }
        std::string prefix, field, suffix;
        if (stationFirst)
        {
            field = line.substr(0, first);
            suffix = line.substr(first);
        }
        else
        {
            const std::size_t second = line.find(',', first + 1);
            if (second == std::string::npos)
            {
                copy();
                continue;
            }
            prefix = line.substr(0, first + 1);
            field = line.substr(first + 1, second - first - 1);
            suffix = line.substr(second);
        }
        const std::size_t lead = field.find_first_not_of(' ');
        if (lead == std::string::npos)
        {
            copy();
            continue;
        }
        const std::size_t trail = field.size() - 1 - field.find_last_not_of(' ');
        const std::string number = field.substr(lead, field.size() - lead - trail);
        double old = 0.0;
        if (number == "0" || !Number(number, old))
        {
            copy();
            continue;
        }
        double value = 0.0;
        if (firstConverted)
        {
            if (old == newStart)
                return 1; // already there: the file is left untouched
            const std::size_t dot = number.rfind('.');
            decimals = dot == std::string::npos ? 5 : static_cast<int>(number.size() - dot - 1);
            if (decimals > 9)
                decimals = 9;
            value = newStart;
            firstConverted = false;
        }
        else
        {
            value = previousNew + (old - previousOld);
        }
        previousOld = old;
        previousNew = value;
        out.Printf("%s%*s%.*f%*s%s\n", prefix.c_str(), static_cast<int>(lead), "", decimals, value,
                   static_cast<int>(trail), "", suffix.c_str());
    }
    return out.Commit() ? 1 : 0;
}

void RoadDesign::ShiftCenterlineStations(double newStart, const String& path)
{
    // Memory follows the file: a road whose file could not be rewritten keeps its stations, so
    // that what is staked stays what is stored.
    if (!RestationRoadFile(this, path, newStart, 0))
        return;
    m_start_station = newStart;
    if (!m_centerline_points || std::fabs(m_centerline_points->third - newStart) <= 0.001)
        return;
    const double b = m_centerline_points->third;
    for (AlignmentPoint* p = m_centerline_points; p; p = p->next)
    {
        if (p->third != 0.0)
            p->third -= b;
        p->third = p == m_centerline_points ? newStart : p->third + newStart;
    }
    if (!m_centerline)
        return;
    const double eb = m_centerline->station;
    for (CenterlineElement* e = m_centerline; e; e = e->next)
        e->station = e == m_centerline ? newStart : e->station - eb + newStart;
}

void RoadDesign::ShiftProfileStations(double newStart, const String& path)
{
    if (!RestationRoadFile(this, path, newStart, 1))
        return;
    if (!m_profile || std::fabs(m_profile->station - newStart) <= 0.001)
        return;
    const double b = m_profile->station;
    for (ProfilePoint* p = m_profile; p; p = p->next)
        p->station = p == m_profile ? newStart : p->station - b + newStart;
}

void ShiftLineStation(std::string& prefix, double shift)
{
    const std::size_t a = prefix.find(',');
    const std::size_t b = a == std::string::npos ? std::string::npos : prefix.find(',', a + 1);
    if (b == std::string::npos)
        return;
    const double station = std::strtod(prefix.substr(a + 1, b - a - 1).c_str(), nullptr);
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", station + shift);
    prefix = prefix.substr(0, a) + "," + text + prefix.substr(b);
}

int RestationCenterlineFile(const String& path, double shift)
{
    RoadTextFile in(path);
    if (!in.IsOpen())
        return 0;
    RoadFileWriter out(path);
    if (!out.IsOpen())
        return 0;
    std::string pending;
    bool havePending = false;
    bool pendingIsTerminator = false;
    bool firstElement = true;
    std::string raw;
    RoadTextFile::Result r;
    auto flush = [&]()
    {
        if (havePending)
            out.Printf("%s\n", pending.c_str());
        havePending = false;
    };
    while ((r = in.ReadLine(raw, 1022)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RestationCenterlineFile", in.Path(), in.LineNumber(), "line too long");
            return 0;
        }
        const std::string line = Trim(raw);
        std::vector<std::string> f = Split(line);
        const bool element =
            line.size() >= 3 && f.size() >= 5 && Trim(f[0]) != "EQ" && std::atoi(f[0].c_str()) >= 0;
        double north = 0.0, east = 0.0;
        if (!element || !Number(f[3], north) || !Number(f[4], east))
        {
            flush();
            out.Printf("%s\n", line.c_str());
            continue;
        }
        const std::string kind = Trim(f[2]);
        std::string prefix = f[0] + "," + f[1] + "," + f[2];
        if (kind != "R")
            ShiftLineStation(prefix, shift);
        char tail[256];
        tail[0] = '\0';
        bool rebuilt = true;
        double x = 0.0, y = 0.0, z = 0.0;
        if (kind == "L" || kind == "PC" || kind == "R" || kind == "SC" || kind == "CS" || kind == "PT" ||
            kind == "STARTPT")
            std::snprintf(tail, sizeof tail, ",%.12lf,%.12lf", north, east);
        else if (kind == "TS")
        {
            if (f.size() > 5 && Number(f[5], x))
                std::snprintf(tail, sizeof tail, ",%.12lf,%.12lf,%.12lf", north, east, x);
            else
                std::snprintf(tail, sizeof tail, ",%.12lf,%.12lf", north, east);
        }
        else if (kind == "SP" && f.size() > 7 && Number(f[5], x) && Number(f[6], y) && Number(f[7], z))
            std::snprintf(tail, sizeof tail, ",%.12lf,%.12lf,%.12lf,%.12lf,%.1lf", north, east, x, y, z);
        else if (kind == "ST" && f.size() > 5 && Number(f[5], x))
        {
            double d = 0.0, m = 0.0, s = 0.0;
            SplitAngleToDMS(std::fabs(x), d, m, s);
            const double radians =
                (x < 0 ? -1.0 : 1.0) * (d + m / 60.0 + s / 3600.0) * 3.14159265358979323846 / 180.0;
            char packed[64];
            RadiansToDMSText(radians, packed);
            std::snprintf(tail, sizeof tail, ",%.12lf,%.12lf,%s", north, east, packed);
        }
        else
            rebuilt = false;
        flush();
        const bool terminator = line == "0,0,L,0,0";
        if (kind == "L" && north == 0.0 && east == 0.0 && !firstElement && !terminator)
        {
            firstElement = false;
            continue;
        }
        pending = rebuilt ? prefix + tail : line;
        havePending = true;
        pendingIsTerminator = terminator;
        firstElement = false;
    }
    // The terminator is written anew below; a file without one keeps its last point.
    if (havePending && !pendingIsTerminator)
        flush();
    out.Printf("0,0,L,0,0\n");
    return out.Commit() ? 1 : 0;
}
