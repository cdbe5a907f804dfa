// The centerline file written from the alignment edit list: one line per alignment point, the
// centre lines of curves and spiral groups, the terminator and the station equations.

#include "core/util/Conversions.h"
#include "design/RoadFileWriter.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const char* PointNameOrZero(const EditPoint* p)
{
    const char* name = p ? p->id.GetNameChars() : nullptr;
    return name && *name ? name : "0";
}

std::string Packed(double radians)
{
    char text[64] = {};
    if (radians < 0.0)
    {
        RadiansToPackedDMSText(-radians, text);
        return std::string("-") + text;
    }
    RadiansToPackedDMSText(radians, text);
    return text;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string PointLine(const char* name, const EditPoint* p, const char* kind)
{
    return Format("%s,%.8f,%s,%.10f,%.10f", name, p->station, kind, p->north, p->east);
}

bool ZeroLength(const EditLine* l)
{
    return l && l->start && l->end && std::fabs(l->start->east - l->end->east) <= 1e-6 &&
           std::fabs(l->start->north - l->end->north) <= 1e-6;
}

void WriteTextLines(const std::vector<std::string>& lines, RoadFileWriter& file)
{
    for (const std::string& line : lines)
        file.Printf("%s\n", line.c_str());
}

void FreeTextLines(std::vector<std::string>& lines)
{
    lines.clear();
    lines.shrink_to_fit();
}

void WriteStationEquationLines(const StationEquation* equations, RoadFileWriter& file)
{
    for (const StationEquation* q = equations; q; q = q->next)
        file.Printf("EQ,   %.12lf,   %.12lf\n", q->back, q->ahead);
}

// The direction in which an element ends.
double EndDirection(const AlignmentEditElement* e)
{
    switch (e->kind)
    {
    case 2:
        return e->arcs ? e->arcs->end_azimuth : 0.0;
    case 3:
        return e->lines[1] ? e->lines[1]->azimuth : (e->arcs ? e->arcs->end_azimuth : 0.0);
    case 4:
        return e->end_azimuth;
    default:
        return e->lines[0] ? e->lines[0]->azimuth : 0.0;
    }
}
} // namespace

int RoadDesign::WriteCenterline(const String& path, const StationEquation* equations)
{
    RoadFileWriter file(path);
    if (!file.IsOpen())
        return 1;
    if (!m_edit_elements)
        return file.Commit() ? 2 : 1;

    RestationEditElements(0, nullptr);
    std::vector<std::string> lines;
    const AlignmentEditElement* first = m_edit_elements;
    if ((first->kind == 1 || first->kind == 3) && first->lines[0])
        lines.push_back(PointLine(PointNameOrZero(first->lines[0]->start), first->lines[0]->start, "L"));

    for (const AlignmentEditElement* e = m_edit_elements; e; e = e->next)
    {
        switch (e->kind)
        {
        case 1:
        {
            const EditLine* l = e->lines[0];
            if (!l)
                break;
            const EditPoint* p = l->end;
            const char* name = PointNameOrZero(p);
            if (p->east == 0.0 && p->north == 0.0 && p->station == 0.0)
                name = "0";
            if (e->next && e->next->kind == 3 && ZeroLength(e->next->lines[0]))
                name = PointNameOrZero(e->next->lines[0]->end);
            lines.push_back(PointLine(name, p, "L"));
            break;
        }
        case 2:
            if (!e->arcs)
                break;
            lines.push_back(PointLine(PointNameOrZero(e->arcs->start), e->arcs->start, "PC"));
            lines.push_back(Format("%s,%s,R,%.10f,%.10f", PointNameOrZero(e->arcs->centre),
                                   Packed(e->arcs->central_angle).c_str(), e->arcs->centre->north,
                                   e->arcs->centre->east));
            lines.push_back(PointLine(PointNameOrZero(e->arcs->end), e->arcs->end, "PT"));
            break;
        case 3:
        {
            const EditLine* entry = e->lines[0];
            const EditLine* exit = e->lines[1];
            if (!entry || !exit || !e->arcs)
                break;
            double back = entry->azimuth;
            if (ZeroLength(entry) && e->previous)
                back = EndDirection(e->previous);
            EditPoint ts = *entry->end;
            ts.next = nullptr;
            if (e->previous && e->previous->kind == 1 && e->previous->lines[0])
            {
                const EditPoint* end = e->previous->lines[0]->end;
                if (std::fabs(end->station - ts.station) <= 0.0009 &&
                    std::hypot(end->east - ts.east, end->north - ts.north) <= 0.0009)
                {
                    ts.station = end->station;
                    ts.east = end->east;
                    ts.north = end->north;
                }
            }
            lines.push_back(PointLine(PointNameOrZero(entry->end), &ts, "TS") + Format(",%.12f", back));
            lines.push_back(Format("%s,%s,R,%.10f,%.10f", PointNameOrZero(e->first_point),
                                   Packed(e->first_point->station).c_str(), e->first_point->north,
                                   e->first_point->east));
            lines.push_back(PointLine(PointNameOrZero(e->arcs->start), e->arcs->start, "SC"));
            lines.push_back(Format("%s,%s,R,%.10f,%.10f", PointNameOrZero(e->arcs->centre),
                                   Packed(e->arcs->central_angle).c_str(), e->arcs->centre->north,
                                   e->arcs->centre->east));
            lines.push_back(PointLine(PointNameOrZero(e->arcs->end), e->arcs->end, "CS"));
            lines.push_back(PointLine(PointNameOrZero(exit->start), exit->start, "ST") + "," +
                            Packed(e->second_point->station));
            lines.push_back(PointLine(PointNameOrZero(exit->end), exit->end, "L"));
            break;
        }
        case 4:
            lines.push_back(Format("0,%.8f,SP,%.10f,%.10f,%.12f,%.12f,%.1f", e->second_point->station,
                                   e->second_point->north, e->second_point->east, e->end_radius,
                                   e->start_azimuth, e->turn_direction));
            break;
        default:
            break;
        }
    }
    lines.push_back("0,0,L,0,0");
    WriteTextLines(lines, file);
    WriteStationEquationLines(equations, file);
    FreeTextLines(lines);
    if (!file.Commit())
        return 1;
    m_edit_flag = 0;
    return 0;
}
