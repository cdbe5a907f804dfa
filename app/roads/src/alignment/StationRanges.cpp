// The first and last station of a road file (centerline, profile or cross sections), and the
// check that a centerline and its profile cover the same stations.

#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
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
    return end != t.c_str() && std::isfinite(value);
}
} // namespace

void RoadDesign::GetFileStationRange(const String& path, int mode, std::uint8_t chained, int useEquations,
                                     double* first, double* last, std::uint8_t useChord, double interval,
                                     const String& centerlinePath, std::uint8_t skipDesignSteps, int convert)
{
    *first = -kRoadUnset;
    *last = -kRoadUnset;
    if (path.IsEmpty() || mode > 2 || mode < 0)
        return;
    {
        RoadTextFile file(path);
        if (!file.IsOpen())
            return;
        bool have = false;
        bool nextIsStation = false;
        std::string line;
        RoadTextFile::Result r;
        while ((r = file.ReadLine(line, 1022)) != RoadTextFile::kEnd)
        {
            if (r == RoadTextFile::kTooLong)
                continue;
            double candidate = 0.0;
            bool found = false;
            if (mode == 2)
            {
                const std::string t = Trim(line);
                if (nextIsStation)
                    found = Number(t, candidate);
                nextIsStation = t == "STATION";
            }
            else
            {
                const std::vector<std::string> f = Split(line);
                if (mode == 0)
                {
                    if (f.size() > 2 && Trim(f[2]).rfind("R", 0) == 0)
                        continue;
                    found = f.size() > 1 && Number(f[1], candidate);
                }
                else if (convert == 1)
                {
                    found = !f.empty() && Number(f[0], candidate);
                }
                else
                {
                    if (f.size() > 1 && Number(f[1], candidate))
                    {
                        if (!have)
                            *first = candidate;
                        *last = candidate;
                        have = true;
                    }
                    continue;
                }
            }
            if (!found)
                continue;
            if (!have)
            {
                *first = *last = candidate;
                have = true;
            }
            else if (candidate < *last)
            {
                break;
            }
            else
            {
                *last = candidate;
            }
        }
    }
    const String& cl = mode == 0 ? path : centerlinePath;
    if (mode != 0 && (centerlinePath.IsEmpty() || skipDesignSteps))
        return;
    if (m_station_limits_on == '1')
    {
        double ls = kRoadUnset, le = kRoadUnset;
        ReadStationLimitsFile(cl, &ls, &le);
        if (ls != kRoadUnset && ls > *first + 0.000001)
            *first = ls;
        if (le != kRoadUnset && le < *last - 0.000001)
            *last = le;
    }
    StationEquation* equations = ReadStationEquations(cl);
    SetStationInterval(interval);
    bool loaded = false;
    if (!m_centerline)
    {
        int status = 0;
        m_centerline = LoadCenterline(&status, cl, 0);
        loaded = true;
    }
    ChordStationNode* table = BuildChordTable();
    if (*first != -kRoadUnset && *last != -kRoadUnset && convert)
    {
        if (useChord == 1 && table)
        {
            *first = ArcToChordStation(*first, table);
            *last = ArcToChordStation(*last, table);
        }
        if (useEquations == 1 && equations)
        {
            *first = EquationStation(*first, equations, chained);
            *last = EquationStation(*last, equations, chained);
        }
    }
    FreeChordTable(&table);
    FreeStationEquations(&equations);
    if (loaded)
        m_centerline = FreeCenterlineElements(m_centerline);
}

int RoadDesign::GetCenterlineProfileRanges(const String& centerlinePath, const String& profilePath,
                                           double* c1, double* c2, double* p1, double* p2)
{
    *c1 = *c2 = *p1 = *p2 = -kRoadUnset;
    if (centerlinePath.IsEmpty() && profilePath.IsEmpty())
        return 1;
    if (centerlinePath.IsEmpty() || profilePath.IsEmpty())
        return 0;
    GetFileStationRange(centerlinePath, 0, 0, 0, c1, c2, 0, 100.0, centerlinePath, 0, 1);
    GetFileStationRange(profilePath, 1, 0, 0, p1, p2, 0, 100.0, centerlinePath, 0, 1);
    return (*c1 != -kRoadUnset && *c2 != -kRoadUnset && *p1 != -kRoadUnset && *p2 != -kRoadUnset) ? 1 : 0;
}

int RoadDesign::MatchCenterlineToProfile(const String& centerlinePath, const String& profilePath, double* c1,
                                         double* c2, double* p1, double* p2, int allowShift)
{
    if (!GetCenterlineProfileRanges(centerlinePath, profilePath, c1, c2, p1, p2))
        return 0;
    if (centerlinePath.IsEmpty() && profilePath.IsEmpty())
        return 1;
    if (std::fabs(*c1 - *p1) <= 0.0005 && std::fabs(*c2 - *p2) <= 0.0005)
        return 1;
    if (!allowShift)
        return 0;
    if (*p1 > *c1 + 0.0005 && *p2 < *c2 - 0.0005)
        return 1;
    if (std::fabs(std::fabs(*c2 - *c1) - std::fabs(*p2 - *p1)) <= 0.0005)
        return RestationCenterlineFile(centerlinePath, *p1 - *c1);
    return 0;
}
