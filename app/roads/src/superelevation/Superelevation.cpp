// Superelevation: the superelevation file (one value a line, the number first and its label
// after it) and the cross slope of a side as it rotates from normal crown through flat and
// reverse crown to full superelevation and back (linear runoff, AASHTO Green Book method).

#include "design/RoadFileWriter.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{
// The leading number of a line; false when the line does not begin with a finite number.
bool LeadingNumber(const std::string& line, double& value)
{
    const char* text = line.c_str();
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && std::isfinite(value);
}
} // namespace

void NewSuperelevationCurve(SuperelevationCurve* curve)
{
    *curve = SuperelevationCurve{};
}

SuperelevationCurve* FreeSuperelevationCurves(SuperelevationCurve* list)
{
    while (list)
    {
        SuperelevationCurve* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

int RoadDesign::LoadSuperelevation(const String& path)
{
    m_max_super_slope = 0.04;
    if (path.IsEmpty())
        return 1;
    RoadTextFile file(path);
    if (!file.IsOpen())
        return 6;

    SuperelevationCurve* head = nullptr;
    SuperelevationCurve** link = &head;
    bool warning = false;
    bool current = true;
    bool first = true;
    bool previousReverse = false;
    std::string line;
    bool refused = false;
    const char* why = "";

    auto next = [&](std::string& out)
    {
        const RoadTextFile::Result r = file.ReadLine(out, 1022);
        if (r == RoadTextFile::kTooLong)
        {
            refused = true;
            why = "line too long";
            return false;
        }
        return r == RoadTextFile::kLine;
    };
    auto value = [&](double& v)
    {
        if (!next(line))
        {
            if (!refused)
            {
                refused = true;
                why = "record cut short";
            }
            return false;
        }
        if (!LeadingNumber(line, v))
        {
            refused = true;
            why = "value is not a number";
            return false;
        }
        return true;
    };
    auto speed = [&](double v)
    {
        if (v > 100000000.0 || v < 0.0)
        {
            warning = true;
            return 0.0;
        }
        return v;
    };

    while (!refused && next(line))
    {
        if (line.size() < 3)
            continue;
        auto* curve = new (std::nothrow) SuperelevationCurve{};
        if (!curve)
        {
            FreeSuperelevationCurves(head);
            return 9;
        }
        *link = curve;
        link = &curve->next;
        double v = 0.0;
        if (first)
        {
            first = false;
            if (!LeadingNumber(line, v))
            {
                refused = true;
                why = "value is not a number";
                break;
            }
            m_max_super_slope = v;
            if (v > 1.0 || v < 0.0)
            {
                m_max_super_slope = 0.04;
                warning = true;
            }
            const std::size_t blank = line.find(' ', line.find_first_not_of(' '));
            std::string label = blank == std::string::npos ? std::string() : line.substr(blank + 1);
            current = label == "Maximum slope";
            if (current)
            {
                if (!value(v))
                    break;
                m_global_design_speed = speed(v);
                if (!next(line))
                {
                    refused = true;
                    why = "record cut short";
                    break;
                }
            }
            else
            {
                m_global_design_speed = 55.0;
            }
        }
        if (current)
        {
            if (!LeadingNumber(line, v))
            {
                refused = true;
                why = "value is not a number";
                break;
            }
            curve->design_speed = speed(v);
            const std::size_t comma = line.find(',');
            double n = 0.0;
            curve->normal_slope = 2.0;
            if (comma != std::string::npos && LeadingNumber(line.substr(comma + 1), n))
                curve->normal_slope = n;
            if (!next(line))
            {
                refused = true;
                why = "record cut short";
                break;
            }
        }
        else
        {
            curve->design_speed = 55.0;
            curve->normal_slope = 2.0;
        }
        // line now holds the curve-type line, the runout-begin line or (after a reverse curve)
        // the run-in line.
        bool haveRunIn = false;
        if (previousReverse)
        {
            curve->runout_begin = 0.0;
            haveRunIn = true;
        }
        else if (current)
        {
            curve->spiral = (!line.empty() && line[0] == 'S') ? 1 : 0;
            if (!value(curve->runout_begin))
                break;
        }
        else
        {
            if (!LeadingNumber(line, curve->runout_begin))
            {
                refused = true;
                why = "value is not a number";
                break;
            }
        }
        if (haveRunIn)
        {
            if (!LeadingNumber(line, curve->runin_flat))
            {
                refused = true;
                why = "value is not a number";
                break;
            }
        }
        else if (!value(curve->runin_flat))
            break;
        if (!value(curve->crown_rate_in) || !value(curve->full_super_slope))
            break;
        curve->full_super_slope = std::fabs(curve->full_super_slope);
        // A slope written in percent (6 for 6 %) is read as that percentage.
        if (curve->full_super_slope > 1.0)
            curve->full_super_slope *= 0.01;
        if (!value(curve->full_super_begin) || !value(curve->full_super_end) || !value(curve->crown_rate_out))
            break;
        if (!next(line))
        {
            refused = true;
            why = "record cut short";
            break;
        }
        // Reverse line: "Yes|No Reverse Curve,second,slope,begin,end".
        {
            std::size_t at = line.find(',');
            double fields[4] = {0.0, 0.0, 0.0, 0.0};
            for (int i = 0; i < 4 && at != std::string::npos; ++i)
            {
                const std::size_t end = line.find(',', at + 1);
                const std::string f =
                    line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
                if (!LeadingNumber(f, fields[i]))
                {
                    refused = true;
                    why = "value is not a number";
                    break;
                }
                at = end;
            }
            if (refused)
                break;
            curve->second_super = static_cast<std::int32_t>(fields[0]);
            curve->second_super_slope = fields[1];
            curve->second_super_begin = fields[2];
            curve->second_super_end = fields[3];
        }
        if (!line.empty() && line[0] == 'Y')
        {
            curve->reverse = 1;
            curve->runoff_flat = curve->runout_end = 0.0;
            previousReverse = true;
        }
        else
        {
            curve->reverse = 0;
            previousReverse = false;
            if (!value(curve->runoff_flat) || !value(curve->runout_end))
                break;
        }
    }
    if (refused)
    {
        // A damaged file is refused whole rather than read as fewer curves.
        LogRoadFileError("RoadDesign::LoadSuperelevation", file.Path(), file.LineNumber(), why);
        FreeSuperelevationCurves(head);
        return 6;
    }
    SuperelevationCurve** tail = &m_superelevation;
    while (*tail)
        tail = &(*tail)->next;
    *tail = head;
    return warning ? 7 : 0;
}

int RoadDesign::SaveSuperelevation(const String& path)
{
    if (path.IsEmpty())
        return 1;
    RoadFileWriter out(path);
    if (!out.IsOpen())
        return 6;
    out.Printf("%12.3f Maximum slope\n", m_max_super_slope);
    out.Printf("%12.3f Global Design Speed (mph)\n", m_global_design_speed);
    bool previousReverse = false;
    for (SuperelevationCurve* c = m_superelevation; c; c = c->next)
    {
        if (c->design_speed > 1000000000.0 || c->design_speed < 0.0)
            c->design_speed = 0.0;
        out.Printf("%12.3f Design Speed (mph), %12.3f Normal Slope (%%)\n", c->design_speed, c->normal_slope);
        if (!previousReverse)
        {
            out.Printf("%s\n", c->spiral ? "Spiral Curve" : "Circular Curve");
            out.Printf("%12.3f Tangent RunOut Begin\n", c->runout_begin);
        }
        out.Printf("%12.3f Super Run-In (flat)\n", c->runin_flat);
        out.Printf("%12.3f Normal Crown Rate In\n", c->crown_rate_in);
        // Slopes keep their precision: three decimals would round 0.0625 to 0.063.
        out.Printf("%12.8f Slope of Full Super\n", c->full_super_slope);
        out.Printf("%12.3f Begin Full Super\n", c->full_super_begin);
        out.Printf("%12.3f End Full Super\n", c->full_super_end);
        out.Printf("%12.3f Normal Crown Rate Out\n", c->crown_rate_out);
        out.Printf("%s Reverse Curve,%d,%.8f,%.3f,%.3f\n", c->reverse ? "Yes" : "No", c->second_super,
                   c->second_super_slope, c->second_super_begin, c->second_super_end);
        if (!c->reverse)
        {
            out.Printf("%12.3f Super Run-Off (flat)\n", c->runoff_flat);
            out.Printf("%12.3f Tangent RunOut End\n", c->runout_end);
        }
        previousReverse = c->reverse == 1;
    }
    return out.Commit() ? 0 : 6;
}

int RoadDesign::IsInSuperelevationRange(double station) const
{
    for (const SuperelevationCurve* c = m_superelevation; c; c = c->next)
    {
        const double end = c->reverse == 1 ? c->crown_rate_out : c->runout_end;
        if (station > c->runout_begin && station < end)
            return 1;
    }
    return 0;
}

int RoadDesign::IsSuperelevationCurveNegative(double station) const
{
    const SuperelevationCurve* rec = nullptr;
    for (const SuperelevationCurve* c = m_superelevation; c && !rec; c = c->next)
    {
        const double end = c->reverse == 1 ? c->crown_rate_out : c->runout_end;
        if (station > c->runout_begin && station < end)
            rec = c;
    }
    if (!rec || !m_centerline)
        return 0;
    const double m = (rec->full_super_begin + rec->full_super_end) * 0.5;
    const CenterlineElement* chosen = m_centerline;
    for (const CenterlineElement* e = m_centerline; e; e = e->next)
        if (e->station < m)
            chosen = e;
    if (chosen->curve_angle == 0.0 && chosen->next)
        chosen = chosen->next;
    return chosen->curve_angle < 0.0 ? 1 : 0;
}

double RoadDesign::GetSuperelevationSlope(double station, double q, int raised) const
{
    const double sign = raised ? 1.0 : -1.0;
    // Fraction of an interval; an interval of no length stands at its end value.
    auto fraction = [station](double a, double b) { return b == a ? 1.0 : (station - a) / (b - a); };
    const SuperelevationCurve* rec = nullptr;
    bool afterReverse = false;
    for (const SuperelevationCurve* c = m_superelevation; c; c = c->next)
    {
        const double start = afterReverse ? c->runin_flat : c->runout_begin;
        const double end = c->reverse == 1 ? c->crown_rate_out : c->runout_end;
        if (station > start && station < end)
        {
            rec = c;
            break;
        }
        if (c->reverse == 1 && c->next && station >= c->crown_rate_out && station <= c->next->crown_rate_in)
        {
            const double v = sign * std::fabs(q);
            if (station <= c->next->runin_flat)
                return v * (1.0 - fraction(c->crown_rate_out, c->next->runin_flat));
            return v * fraction(c->next->runin_flat, c->next->crown_rate_in);
        }
        afterReverse = c->reverse == 1;
    }
    if (!rec)
        return q;
    const double s = sign * rec->full_super_slope;
    const double b = sign * rec->second_super_slope;
    const double n = sign * std::fabs(rec->normal_slope) * 0.01;
    const bool sideSign = raised ? q >= 0.0 : q <= 0.0;
    if (sideSign && (station <= rec->crown_rate_in || station >= rec->crown_rate_out))
        return q;
    auto in = [station](double a, double z) { return station >= a && station <= z; };
    if (in(rec->runout_begin, rec->runin_flat))
        return q * (1.0 - fraction(rec->runout_begin, rec->runin_flat));
    if (in(rec->runin_flat, rec->crown_rate_in))
        return n * fraction(rec->runin_flat, rec->crown_rate_in);
    if (in(rec->crown_rate_in, rec->full_super_begin))
        return n + fraction(rec->crown_rate_in, rec->full_super_begin) * (s - n);
    if (in(rec->full_super_begin, rec->full_super_end))
        return s;
    if (rec->second_super == 1)
    {
        if (in(rec->full_super_end, rec->second_super_begin))
            return s + fraction(rec->full_super_end, rec->second_super_begin) * (b - s);
        if (in(rec->second_super_begin, rec->second_super_end))
            return b;
        if (in(rec->second_super_end, rec->crown_rate_out))
            return b + fraction(rec->second_super_end, rec->crown_rate_out) * (n - b);
    }
    if (in(rec->full_super_end, rec->crown_rate_out))
        return s + fraction(rec->full_super_end, rec->crown_rate_out) * (n - s);
    if (in(rec->crown_rate_out, rec->runoff_flat))
        return n * (1.0 - fraction(rec->crown_rate_out, rec->runoff_flat));
    if (in(rec->runoff_flat, rec->runout_end))
        return q * fraction(rec->runoff_flat, rec->runout_end);
    return q;
}
