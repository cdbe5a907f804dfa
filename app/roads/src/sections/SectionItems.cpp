// Small operations on sections shared by the section readers, the cross-section computation and
// the road screens: station kind codes, pipe point codes, item and shape lists, lookups in a
// computed section, slope-stake texts and fillet centres.

#include "core/util/GeometryPrimitives.h"
#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"
#include "roads/design/SectionRecords.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

int StationKindOfCode(int code)
{
    if (code < 0)
        return -1;
    char d[32];
    std::snprintf(d, sizeof d, "%06d", code);
    if (std::strlen(d) != 6)
        return -1;
    if (d[3] == '1')
        return 14;
    if (d[3] == '2')
        return 15;
    if (d[1] == '1')
        return 5;
    if (d[1] == '2')
        return 6;
    if (d[4] == '1')
        return 16;
    if (d[5] == '1')
        return 17;
    if (d[2] >= '1' && d[2] <= '7')
        return 7 + (d[2] - '1');
    switch (d[0])
    {
    case '1':
        return 0;
    case '2':
        return 1;
    case '3':
        return 3;
    case '4':
        return 4;
    case '5':
        return 2;
    default:
        return -1;
    }
}

int ParsePipePointCode(char* code, double* size)
{
    static const char kPipe[] = "POINT-PIPE-";
    if (!code)
        return 0;
    char* at = std::strstr(code, kPipe);
    if (!at)
        return 0;
    char* rest = at + sizeof kPipe - 1;
    if (!*rest)
        return 0;
    char* dash = std::strchr(rest, '-');
    const std::string number = dash ? std::string(rest, dash) : std::string(rest);
    const std::string plain = dash ? std::string(dash + 1) : std::string();
    const double value = std::strtod(number.c_str(), nullptr);
    if (size)
        *size = value;
    // The plain code is never longer than the text it came from.
    std::memmove(code, plain.c_str(), plain.size() + 1);
    return value > 1e-6 ? 1 : 0;
}

void ClearUnsizedPipeFlags(RoadListNode* sections)
{
    bool unsized = false;
    for (const RoadListNode* s = sections; s && !unsized; s = s->next)
        if (s->has_pipes == 1)
            for (const SectionPoint* p = s->points; p; p = p->next)
                if (p->value == 0.0)
                {
                    unsized = true;
                    break;
                }
    if (unsized)
        for (RoadListNode* s = sections; s; s = s->next)
            s->has_pipes = 0;
}

void SectionItemsToShapePoints(SectionShapePoint** head, SectionShapePoint** tail, const SectionItem* items)
{
    *head = *tail = nullptr;
    for (const SectionItem* i = items; i; i = i->next)
    {
        if (i->kind != kSectionPointItem || !i->next || i->next->kind != kSectionCodeItem)
            continue;
        auto* p = new (std::nothrow) SectionShapePoint{};
        const char* text = i->next->text ? i->next->text : "";
        char* code = p ? new (std::nothrow) char[std::strlen(text) + 1] : nullptr;
        if (!code)
        {
            delete p;
            FreeSectionShapePoints(*head);
            *head = *tail = nullptr;
            return;
        }
        std::strcpy(code, text);
        p->offset = -i->offset;
        p->elevation = i->elevation;
        p->value = i->value;
        p->code = code;
        if (*tail)
            (*tail)->next = p;
        else
            *head = p;
        *tail = p;
        i = i->next;
    }
}

void ShiftSectionItemElevations(SectionItem* items, double height)
{
    for (SectionItem* i = items; i; i = i->next)
        if (i->kind == kSectionPointItem)
            i->elevation += height;
}

void ApplySectionItemElevations(SectionPoint* first, SectionPoint* last, const SectionItem* items)
{
    const SectionItem* cursor = items;
    for (SectionPoint* p = first; p; p = p->next)
    {
        for (const SectionItem* i = cursor; i; i = i->next)
            if (i->kind == kSectionPointItem && std::fabs(i->offset - p->offset) <= 0.001)
            {
                p->elevation = i->elevation;
                cursor = i->next;
                break;
            }
        if (p == last)
            break;
    }
}

void FreeSectionShapePoints(SectionShapePoint* list)
{
    while (list)
    {
        SectionShapePoint* next = list->next;
        delete[] list->code;
        delete list;
        list = next;
    }
}

int FreeMedianGrades(RoadDesign*, MedianGrade* grades)
{
    while (grades)
    {
        MedianGrade* next = grades->next;
        delete grades;
        grades = next;
    }
    return 0;
}

int FilletCentre(RoadDesign*, double centre[2], const double a[2], const double b[2], const double c[2],
                 double radius)
{
    const double area = TriangleSignedArea(a[0], a[1], b[0], b[1], c[0], c[1]);
    if (std::fabs(area) <= 1e-6 || std::fabs(radius) <= 1e-6)
        return 0;
    const double ax = a[0] - b[0], ay = a[1] - b[1];
    const double cx = c[0] - b[0], cy = c[1] - b[1];
    const double la = std::hypot(ax, ay), lc = std::hypot(cx, cy);
    if (la <= 1e-6 || lc <= 1e-6)
        return 0;
    const double cross = ax * cy - ay * cx;
    const double t = std::fabs(radius * (ax * cx + ay * cy + la * lc) / cross);
    if (!(t < la - 1e-6 && t < lc - 1e-6))
        return 0;
    const double ux = cx / lc, uy = cy / lc;
    const double sense = area < 0.0 ? 1.0 : -1.0;
    centre[0] = b[0] + t * ux + sense * radius * uy;
    centre[1] = b[1] + t * uy - sense * radius * ux;
    return 1;
}

const SectionShapePoint* FindSectionShapePoint(RoadDesign*, const SectionShapePoint* list, double side,
                                               double elevation, const char* code, char matchMode,
                                               char elevationMatch)
{
    if (code && *code)
    {
        for (const SectionShapePoint* p = list; p; p = p->next)
        {
            if (!p->code || p->offset * side < 0.0)
                continue;
            bool match = false;
            switch (matchMode)
            {
            case '1':
                match = std::strstr(p->code, code) != nullptr;
                break;
            case '2':
            {
                const char* at = std::strstr(p->code, code);
                match = at && StrCmpNoCase(at, code) == 0;
                break;
            }
            default:
                match = StrCmpNoCase(p->code, code) == 0;
                break;
            }
            if (match)
                return p;
        }
        if (matchMode == '3')
        {
            const SectionShapePoint* centre = nullptr;
            for (const SectionShapePoint* p = list; p; p = p->next)
                if (std::fabs(p->offset) <= 1e-6)
                    centre = p;
            return centre;
        }
        return nullptr;
    }
    const double offset = side;
    const SectionShapePoint* p = list;
    while (p && p->offset < offset - 0.0009)
        p = p->next;
    for (; p && p->offset <= offset + 0.0009; p = p->next)
        if (elevationMatch != '0' || std::fabs(p->elevation - elevation) <= 0.0009)
            return p;
    return nullptr;
}

double ShapeElevationAtOffset(RoadDesign*, const SectionShapePoint* list, double offset,
                              const SectionShapePoint** before, const SectionShapePoint** after, int* status,
                              int skip, int skipSegment)
{
    if (before)
        *before = nullptr;
    if (after)
        *after = nullptr;
    if (status)
        *status = 0;
    if (!list)
        return kRoadUnset;
    const SectionShapePoint* previous = nullptr;
    const SectionShapePoint* q = list;
    int n = 0;
    for (; q; previous = q, q = q->next, ++n)
        if (std::fabs(q->offset - offset) <= 1e-6 || q->offset >= offset)
            break;
    if (!q)
    {
        if (before)
            *before = previous;
        if (status && std::fabs(previous->offset - offset) <= 1e-6)
            *status = 2;
        return previous->elevation;
    }
    if (!previous)
    {
        if (after)
            *after = q;
        if (status && std::fabs(q->offset - offset) <= 1e-6)
            *status = 2;
        return q->elevation;
    }
    if (skip == 1 && n == skipSegment)
    {
        if (status)
            *status = -1;
        return kRoadUnset;
    }
    const double run = q->offset - previous->offset;
    const double z = std::fabs(run) <= 1e-12 ? q->elevation
                                             : previous->elevation + (q->elevation - previous->elevation) /
                                                                         run * (offset - previous->offset);
    if (before)
        *before = previous;
    if (z == previous->elevation && std::fabs(offset - previous->offset) <= 1e-6)
    {
        if (status)
            *status = 1;
        return z;
    }
    if (after)
        *after = q;
    if (z == q->elevation && std::fabs(offset - q->offset) <= 1e-6)
    {
        if (status)
            *status = 1;
        if (before)
            *before = q;
        if (after)
            *after = nullptr;
    }
    return z;
}

double ItemElevationAtOffset(RoadDesign*, const SectionItem* items, double offset, int* status)
{
    if (status)
        *status = 0;
    std::vector<const SectionItem*> points;
    for (const SectionItem* i = items; i; i = i->next)
        if (i->kind == kSectionPointItem)
            points.push_back(i);
    if (points.empty())
        return kRoadUnset;
    // Computed sections run from the left end (positive offsets) to the right end; the walk
    // follows whichever way the list runs.
    const double sense = points.back()->offset < points.front()->offset ? -1.0 : 1.0;
    if ((offset - points.front()->offset) * sense < 0.0)
    {
        if (status)
            *status = -1;
        return points.front()->elevation;
    }
    if ((offset - points.back()->offset) * sense > 0.0)
    {
        if (status)
            *status = 1;
        return points.back()->elevation;
    }
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        const SectionItem* p = points[k - 1];
        const SectionItem* q = points[k];
        if ((offset - q->offset) * sense > 0.0)
            continue;
        const double run = q->offset - p->offset;
        if (std::fabs(run) <= 1e-12)
            return q->elevation;
        return p->elevation + (q->elevation - p->elevation) / run * (offset - p->offset);
    }
    return points.back()->elevation;
}

namespace
{
struct WorkPoint
{
    double offset;
    double elevation;
};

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

// Grade and ratio from a point to another; the ratio shown is capped at 999.9.
double RatioBetween(double h, double v)
{
    double grade = v / h;
    if (std::fabs(grade) <= 1e-6)
        grade = 0.0001;
    const double ratio = 1.0 / grade;
    return ratio > 1000.0 ? 999.9 : ratio;
}
} // namespace

double SlopeStakeTexts(RoadDesign* design, std::string& slopeText, std::string& distanceText,
                       const SlopeStakeLabels& labels, const SectionItem* items, double offset,
                       double elevation, std::string* shortText, int shortFlag, char* side)
{
    if (side)
        *side = '0';
    slopeText.clear();
    distanceText.clear();
    std::vector<WorkPoint> points;
    for (const SectionItem* i = items; i; i = i->next)
        if (i->kind == kSectionPointItem)
            points.push_back({i->offset, i->elevation});
    if (points.size() < 2)
        return kRoadUnset;
    const WorkPoint& e = offset > 0.0 ? points[1] : points[points.size() - 2];
    const WorkPoint& u = offset > 0.0 ? points[0] : points.back();

    double h = std::fabs(offset - e.offset);
    if (h <= 1e-6)
        h = 0.0001;
    const double v = std::fabs(elevation - e.elevation);
    const double positionRatio = RatioBetween(h, v);

    bool cut = false;
    double ratio = 0.0;
    if (design->m_section_mode == 0 || (design->m_section_mode == 2 && design->m_pivot_flag != 0))
    {
        double hs = std::fabs(u.offset - e.offset);
        if (hs <= 1e-6)
            hs = 0.0001;
        ratio = RatioBetween(hs, std::fabs(u.elevation - e.elevation));
        cut = u.elevation > e.elevation;
    }
    else if (elevation < e.elevation - 1e-6)
    {
        ratio = design->m_default_fill_ratio;
    }
    else
    {
        ratio = design->m_default_cut_ratio;
        cut = true;
    }
    const char* label = cut ? labels.cut : labels.fill;
    if (side && std::fabs(ratio) <= 0.00001)
        *side = cut ? '1' : '2';
    slopeText = Format("%s %s%s:1 %s %s", labels.slope, label, Format("%.3lf", ratio).c_str(),
                       labels.elevation, Format("%.3lf", e.elevation).c_str());
    if (shortFlag && shortText)
    {
        *shortText = Format(cut ? "-%.3lf:1" : "+%.3lf:1", ratio);
        if (shortText->size() > 12)
            shortText->resize(11);
    }
    distanceText =
        Format("%s%s@%s:1 %s %s", label, Format("%.3lf", v).c_str(), Format("%.3lf", positionRatio).c_str(),
               labels.distance, Format("%.3lf", h).c_str());
    return cut ? -ratio : ratio;
}

void RoadDesign::FreeSectionItems(SectionItem** head)
{
    SectionItem* i = *head;
    while (i)
    {
        SectionItem* next = i->next;
        if (i->kind == kSectionCodeItem)
            delete[] i->text;
        delete i;
        i = next;
    }
    *head = nullptr;
}
