// Files of further alignments in the centerline layout: element lines numbered by a negative
// alignment index, each alignment ended by a line of zeros.

#include "core/util/Conversions.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

std::vector<std::string> Fields(const std::string& line)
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

std::string Trimmed(const std::string& t)
{
    const std::size_t a = t.find_first_not_of(" \t");
    const std::size_t b = t.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// The negative alignment index of an element line, or 0 when the line is not one.
int ElementIndex(const std::string& field)
{
    char* end = nullptr;
    const long v = std::strtol(field.c_str(), &end, 10);
    return end != field.c_str() && v < 0 && v >= -1000000 ? static_cast<int>(v) : 0;
}

double Number(const std::vector<std::string>& f, std::size_t i)
{
    return i < f.size() ? std::atof(f[i].c_str()) : 0.0;
}
} // namespace

AlignmentSet* RoadDesign::FreeAlignmentSets(AlignmentSet* list)
{
    while (list)
    {
        AlignmentSet* next = list->next;
        FreeAlignmentPoints(list->points);
        FreeCenterlineElements(list->elements);
        delete list;
        list = next;
    }
    return nullptr;
}

AlignmentSet* RoadDesign::ReadAlignmentSetFile(int* status, const String& path)
{
    *status = 0;
    if (path.IsEmpty())
        return nullptr;
    RoadTextFile file(path);
    if (!file.IsOpen())
    {
        *status = 6;
        return nullptr;
    }
    // The alignment under construction is kept apart from the design's own centerline, which
    // stays loaded.
    AlignmentSet* result = nullptr;
    CenterlineElement* building = nullptr;
    CenterlineElement* tail = nullptr;
    auto fail = [&](int code)
    {
        FreeCenterlineElements(building);
        *status = code;
        return FreeAlignmentSets(result);
    };
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, 98)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RoadDesign::ReadAlignmentSetFile", file.Path(), file.LineNumber(),
                             "line too long");
            return fail(6);
        }
        const std::vector<std::string> f = Fields(line);
        const int index = ElementIndex(f[0]);
        if (index == 0)
            continue;
        int st = 0;
        CenterlineElement* e = NewCenterlineElement(&st);
        if (!e)
            return fail(st);
        if (!building)
        {
            auto* set = new (std::nothrow) AlignmentSet{};
            if (!set)
            {
                FreeCenterlineElements(e);
                return fail(9);
            }
            set->kind = index;
            set->next = result;
            result = set;
            building = e;
        }
        else
            tail->next = e;
        tail = e;
        e->station = Number(f, 1);
        e->north = Number(f, 3);
        e->east = Number(f, 4);
        if (e->station == 0.0 && e->north == 0.0 && e->east == 0.0)
        {
            // The terminator ends the alignment and is not one of its elements.
            if (building != e)
            {
                CenterlineElement* before = building;
                while (before->next != e)
                    before = before->next;
                before->next = nullptr;
                FreeCenterlineElements(e);
            }
            result->elements = building;
            building = tail = nullptr;
            continue;
        }
        const std::string kind = f.size() > 2 ? Trimmed(f[2]) : std::string();
        if (kind == "PC" || kind == "TS" || kind == "SC")
        {
            if (kind != "PC")
                e->kind = 1;
            std::string rLine;
            const RoadTextFile::Result rr = file.ReadLine(rLine, 98);
            if (rr == RoadTextFile::kTooLong)
            {
                LogRoadFileError("RoadDesign::ReadAlignmentSetFile", file.Path(), file.LineNumber(),
                                 "line too long");
                return fail(6);
            }
            if (rr == RoadTextFile::kLine)
            {
                const std::vector<std::string> g = Fields(rLine);
                const double packed = Number(g, 1);
                double d = 0.0, m = 0.0, s = 0.0;
                SplitAngleToDMS(std::fabs(packed), d, m, s);
                e->curve_angle = (packed < 0.0 ? -1.0 : 1.0) * (d + m / 60.0 + s / 3600.0) * kPi / 180.0;
                e->radius = std::hypot(e->east - Number(g, 4), e->north - Number(g, 3));
            }
        }
    }
    // An alignment that the file leaves without its terminator keeps its elements.
    if (building)
        result->elements = building;
    return result;
}
