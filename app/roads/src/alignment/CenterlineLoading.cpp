// Loading a centerline into the design: its elements, the station equations of its "EQ" lines
// with the stationing options, and the computed points.

#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && line[i] == ',')
            ++i;
        if (i >= line.size())
            break;
        std::size_t j = line.find(',', i);
        if (j == std::string::npos)
            j = line.size();
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string Trim(const std::string& t)
{
    std::size_t b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    std::size_t e = t.find_last_not_of(" \t\r\n");
    return t.substr(b, e - b + 1);
}

std::size_t DecimalsOf(const std::string& field)
{
    const std::size_t dot = field.find('.');
    return dot == std::string::npos ? 0 : Trim(field.substr(dot + 1)).size();
}

// The writer's own form: three blanks, then a number with many decimals.
bool SystemForm(const std::string& field, std::size_t minDecimals)
{
    return field.size() > 3 && field.compare(0, 3, "   ") == 0 && DecimalsOf(field) >= minDecimals;
}
} // namespace

StationEquation* RoadDesign::ReadStationEquations(const String& path)
{
    if (path.IsEmpty())
        return nullptr;
    RoadTextFile file(path);
    if (!file.IsOpen())
        return nullptr;
    StationEquation* list = nullptr;
    int a = 0;
    bool chain = false;
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, 254)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RoadDesign::ReadStationEquations", file.Path(), file.LineNumber(),
                             "line too long");
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        if (a == 0 && line.find('R') != std::string::npos && f.size() > 1)
        {
            const std::size_t dot = f[1].find('.');
            if (dot != std::string::npos && Trim(f[1].substr(dot + 1)).size() < 10)
            {
                a = 1;
                chain = true;
            }
        }
        if (f.size() < 3 || f[0] != "EQ")
            continue;
        if (a != 2 && SystemForm(f[1], 6) && SystemForm(f[2], 6))
            chain = false;
        char* end1 = nullptr;
        char* end2 = nullptr;
        const std::string t1 = Trim(f[1]);
        const std::string t2 = Trim(f[2]);
        const double back = std::strtod(t1.c_str(), &end1);
        const double ahead = std::strtod(t2.c_str(), &end2);
        if (*end1 != '\0' || *end2 != '\0' || !std::isfinite(back) || !std::isfinite(ahead))
        {
            LogRoadFileError("RoadDesign::ReadStationEquations", file.Path(), file.LineNumber(),
                             "station equation is not a pair of numbers");
            continue;
        }
        SetStationEquation(back, ahead, &list);
        a = 2;
    }
    if (chain && list)
    {
        for (StationEquation* e = list; e->next; e = e->next)
            e->next->back = e->next->back - e->ahead + e->back;
    }
    return list;
}

void RoadDesign::LoadStationEquations(const String& path, std::uint8_t chained, int applyOptions,
                                      std::uint8_t useEquations, std::uint8_t chordDefinition,
                                      double interval, const StationRange* range)
{
    FreeStationEquations(&m_station_equations);
    m_station_equations = ReadStationEquations(path);
    if (applyOptions)
        m_use_station_equations = useEquations;
    m_equation_mode = chained;
    FreeChordTable(&m_chord_table);
    m_chord_definition = 0;
    if (!applyOptions || chordDefinition != 1)
        return;
    m_chord_definition = 1;
    SetStationInterval(interval);
    CenterlineElement* own = m_centerline;
    CenterlineElement* temporary = nullptr;
    if (range && own && own->next && (range->kind == 2 || range->kind == 3) && own->radius != 0.0)
    {
        int status = 0;
        CenterlineElement* first = NewCenterlineElement(&status);
        CenterlineElement* second = NewCenterlineElement(&status);
        if (first && second)
        {
            first->station = range->start;
            first->radius = own->radius;
            first->curve_angle = std::fabs(range->end - range->start) / own->radius;
            if (own->curve_angle < 0.0)
                first->curve_angle = -first->curve_angle;
            second->station = range->end;
            first->next = second;
            temporary = first;
        }
        else
        {
            delete first;
            delete second;
        }
    }
    if (temporary)
        m_centerline = temporary;
    m_chord_table = BuildChordTable();
    if (temporary)
    {
        FreeCenterlineElements(temporary);
        m_centerline = own;
    }
}

int RoadDesign::LoadCenterlineFile(const String& path, std::uint8_t chained, std::uint8_t useEquations,
                                   std::uint8_t chordDefinition, double interval)
{
    Clear(0, 0);
    int status = 0;
    m_centerline = LoadCenterline(&status, path, 0);
    if (status != 0)
        return status;
    LoadStationEquations(path, chained, 1, useEquations, chordDefinition, interval, nullptr);
    if (!m_centerline)
        return 10;
    m_start_station = m_centerline->station;
    const int built = BuildCenterlinePoints(0);
    if (m_centerline_points)
        return 0;
    return built == 1 ? 11 : 10;
}
