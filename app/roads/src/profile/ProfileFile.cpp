// The vertical profile file: one point a line, "station,elevation[,curve]", where the curve is a
// symmetric length, two lengths "before-after", or a radius ending in "R".

#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
std::string StripLine(const std::string& line)
{
    std::size_t b = 0;
    while (b < line.size() && line[b] == ' ')
        ++b;
    std::size_t e = line.size();
    while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\r' || line[e - 1] == '\n'))
        --e;
    return line.substr(b, e - b);
}

std::vector<std::string> SplitCommas(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// A number field; false when it is no finite number.
bool Number(const std::string& field, double& value)
{
    const std::string t = StripLine(field);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end != t.c_str() && std::isfinite(value);
}
} // namespace

bool FitProfileCircle(const double p[2], const double v[2], const double n[2], double radius,
                      double centre[2])
{
    const double l1 = std::hypot(p[0] - v[0], p[1] - v[1]);
    const double l2 = std::hypot(n[0] - v[0], n[1] - v[1]);
    if (l1 <= 1e-9 || l2 <= 1e-9 || radius <= 0.0)
        return false;
    const double u1[2] = {(p[0] - v[0]) / l1, (p[1] - v[1]) / l1};
    const double u2[2] = {(n[0] - v[0]) / l2, (n[1] - v[1]) / l2};
    const double cosPhi = u1[0] * u2[0] + u1[1] * u2[1];
    const double phi = std::acos(cosPhi > 1.0 ? 1.0 : (cosPhi < -1.0 ? -1.0 : cosPhi));
    if (std::fabs(std::sin(phi)) < 1e-9)
        return false; // in line: no circle touches both grades
    const double tangent = radius / std::tan(phi / 2.0);
    if (tangent >= l1 || tangent >= l2)
        return false;
    double w[2] = {u1[0] + u2[0], u1[1] + u2[1]};
    const double lw = std::hypot(w[0], w[1]);
    w[0] /= lw;
    w[1] /= lw;
    const double d = radius / std::sin(phi / 2.0);
    centre[0] = v[0] + d * w[0];
    centre[1] = v[1] + d * w[1];
    return true;
}

ProfilePoint* RoadDesign::ReadProfileFile(int* status, const String& path, std::uint8_t useEquations,
                                          const String& centerlinePath)
{
    int localStatus = 0;
    int& st = status ? *status : localStatus;
    st = 0;
    m_profile_grades_only = '0';
    if (path.IsEmpty())
        return nullptr;
    RoadTextFile file(path);
    if (!file.IsOpen())
    {
        st = 6;
        return nullptr;
    }
    StationEquation* equations = nullptr;
    if (useEquations == 1 && !centerlinePath.IsEmpty())
        equations = ReadStationEquations(centerlinePath);

    std::vector<ProfilePoint> points;
    bool radiusCode = false;
    std::string raw;
    RoadTextFile::Result r;
    auto refuse = [&](const char* what) -> ProfilePoint*
    {
        LogRoadFileError("RoadDesign::ReadProfileFile", file.Path(), file.LineNumber(), what);
        FreeStationEquations(&equations);
        st = 6;
        return nullptr;
    };
    while ((r = file.ReadLine(raw, 254)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
            return refuse("line too long");
        std::string line = StripLine(raw);
        if (line.size() < 3)
            continue;
        if (line.back() == ',')
            line += ' ';
        const std::vector<std::string> f = SplitCommas(line);
        if (f.size() < 2)
            continue;
        ProfilePoint p;
        if (!Number(f[0], p.station) || !Number(f[1], p.elevation))
            return refuse("station or elevation is not a number");
        if (f.size() >= 3)
        {
            const std::string curve = StripLine(f[2]);
            const std::size_t dash = curve.find('-');
            if (!curve.empty() && (curve.back() == 'r' || curve.back() == 'R'))
            {
                double radius = 0.0;
                if (!Number(curve.substr(0, curve.size() - 1), radius))
                    return refuse("radius is not a number");
                p.radius = std::fabs(radius);
            }
            else if (dash != std::string::npos)
            {
                double a = 0.0, b = 0.0;
                const std::string first = curve.substr(0, dash);
                const std::string second = curve.substr(dash + 1);
                if ((!first.empty() && !Number(first, a)) || !Number(second, b))
                    return refuse("curve lengths are not numbers");
                p.length_before = std::fabs(a);
                p.length_after = std::fabs(b);
                if (f.size() == 3 && p.length_before == 0.0)
                {
                    // Codes of three-field files: 1.5 and 3 say no curve, 4 marks radii.
                    if (p.length_after == 1.5 || p.length_after == 3.0)
                        p.length_after = 0.0;
                    else if (p.length_after == 4.0)
                        radiusCode = true;
                }
            }
            else if (!curve.empty())
            {
                double length = 0.0;
                if (!Number(curve, length))
                    return refuse("curve length is not a number");
                p.length_before = p.length_after = std::fabs(length) / 2.0;
            }
        }
        if (!points.empty() && p.station < points.back().station)
            return refuse("station lower than the station before it");
        points.push_back(p);
    }

    if (!points.empty())
    {
        points.front().length_before = points.front().length_after = points.front().radius = 0.0;
        bool curves = false;
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
        {
            ProfilePoint& v = points[i];
            if (radiusCode && v.length_before != 0.0 &&
                std::fabs(v.length_before - v.length_after) <= 0.000001)
            {
                v.radius = 2.0 * v.length_before;
                v.length_before = v.length_after = 0.0;
            }
            if (v.radius != 0.0)
            {
                const double a[2] = {points[i - 1].station, points[i - 1].elevation};
                const double b[2] = {v.station, v.elevation};
                const double c[2] = {points[i + 1].station, points[i + 1].elevation};
                double centre[2];
                if (FitProfileCircle(a, b, c, v.radius, centre))
                {
                    v.length_before = centre[0];
                    v.length_after = centre[1];
                    curves = true;
                }
                else
                {
                    v.length_before = v.length_after = v.radius = 0.0;
                }
            }
            else if (v.length_before != 0.0 || v.length_after != 0.0)
            {
                curves = true;
            }
        }
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            if (std::fabs(points[i].station - points.front().station) <= 0.000001)
                points[i].station = points.front().station + 0.00001;
        m_profile_grades_only = curves ? '0' : '1';
    }
    else
    {
        m_profile_grades_only = '1';
    }

    if (equations)
    {
        double previous = -kRoadUnset;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            SlopeValueNode* candidates = InternalStationsOf(points[i].station, equations, m_equation_mode);
            for (SlopeValueNode* c = candidates; c; c = c->next)
                if (i == 0 || c->value >= previous)
                {
                    points[i].station = c->value;
                    break;
                }
            FreeNodeList(nullptr, &candidates);
            previous = points[i].station;
        }
        FreeStationEquations(&equations);
    }
    if (points.size() < 2)
        return nullptr;
    ProfilePoint* head = nullptr;
    for (auto it = points.rbegin(); it != points.rend(); ++it)
    {
        auto* node = new (std::nothrow) ProfilePoint(*it);
        if (!node)
        {
            st = 9;
            return FreeProfilePoints(head);
        }
        node->next = head;
        head = node;
    }
    return head;
}

int RoadDesign::ReloadProfile(const String& path, std::uint8_t useEquations, const String& centerlinePath)
{
    m_section_profile = FreeProfilePoints(m_section_profile);
    int status = 0;
    m_section_profile = ReadProfileFile(&status, path, useEquations, centerlinePath);
    return status;
}
