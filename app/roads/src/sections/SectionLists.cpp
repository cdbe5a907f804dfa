// Section lists: section records at stations with their points in increasing offset, the
// cross-section listings written from them, and the point-list operations the section
// computations share.

#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
void SetCode(SectionPoint* p, const char* code)
{
    // Codes longer than the field are cut visibly at the field's end, never past it.
    if (code)
        std::snprintf(p->code, sizeof p->code, "%s", code);
    else
        p->code[0] = '\0';
}

struct LastWritten
{
    bool any = false;
    double offset = 0.0;
    double elevation = 0.0;
    std::string code;

    bool Same(double o, double z, const char* c) const
    {
        return any && std::round(o * 1000.0) == std::round(offset * 1000.0) &&
               std::round(z * 1000.0) == std::round(elevation * 1000.0) && code == c;
    }
};

void WritePoint(std::FILE* file, const RoadListNode* s, const SectionPoint* p, LastWritten& last)
{
    char code[80];
    if (s->has_pipes == 1)
        std::snprintf(code, sizeof code, "POINT-PIPE-%.4f-%s", p->value, p->code);
    else
        std::snprintf(code, sizeof code, "%s", p->code);
    if (last.Same(p->offset, p->elevation, code))
        return;
    std::fprintf(file, "  %.3f  %.3f  %s\n", std::fabs(p->offset), p->elevation, code);
    last.any = true;
    last.offset = p->offset;
    last.elevation = p->elevation;
    last.code = code;
}

bool OnLeft(const SectionPoint* p, int mode)
{
    return p->offset < 0.0 || (mode == 1 && std::strlen(p->code) >= 3 && p->code[1] == 'I');
}
} // namespace

SectionPoint* NewSectionPoint(double offset, double elevation, const char* code)
{
    auto* p = new (std::nothrow) SectionPoint{};
    if (!p)
        return nullptr;
    p->offset = offset;
    p->elevation = elevation;
    SetCode(p, code);
    return p;
}

RoadListNode* NewRoadListNode(double station)
{
    auto* s = new (std::nothrow) RoadListNode{};
    if (s)
        s->station = station;
    return s;
}

void WritePlainSectionListing(std::FILE* file, const SectionStationRecord* stations)
{
    for (const SectionStationRecord* s = stations; s; s = s->next)
    {
        if (!s->left && !s->right)
            continue;
        std::fprintf(file, "STATION\n%.3f\n", s->station);
        if (s->left)
        {
            std::fprintf(file, "START\nL\n");
            for (const SectionPoint* p = s->left; p; p = p->next)
                std::fprintf(file, "  %.5f  %.5f  %s\n", p->offset, p->elevation, p->code);
        }
        if (s->right)
        {
            std::fprintf(file, "START\nR\n");
            for (const SectionPoint* p = s->right; p; p = p->next)
                std::fprintf(file, "  %.5f  %.5f  %s\n", p->offset, p->elevation, p->code);
        }
    }
}

int WriteSectionListing(std::FILE* file, const RoadListNode* sections, int sideMode)
{
    for (const RoadListNode* s = sections; s; s = s->next)
    {
        if (s->source != 1 || !s->points)
            continue;
        double start[2] = {0.0, 0.0};
        for (const SectionItem* i = s->start_record; i; i = i->next)
            if (i->kind == kSectionPointItem)
            {
                start[0] += i->offset;
                start[1] += i->elevation;
            }
        std::fprintf(file, "STATION\n%.3f\nSTART %.5f %.5f\nL\n", s->station, start[0], start[1]);
        LastWritten last;
        const SectionPoint* p = s->points;
        if (sideMode == 2)
        {
            const SectionPoint* first = s->points;
            int left = first->offset < 0.0 ? 1 : 0;
            int right = 0;
            const SectionPoint* closing = nullptr;
            for (const SectionPoint* q = first->next; q; q = q->next)
            {
                if (std::fabs(q->offset - first->offset) <= 1e-6 &&
                    std::fabs(q->elevation - first->elevation) <= 1e-6)
                {
                    closing = q;
                    break;
                }
                if (q->offset > 1e-6)
                    ++right;
                else if (q->offset < -1e-6)
                    ++left;
            }
            if (closing && right == 0 && left > 0)
            {
                for (; p != closing; p = p->next)
                    WritePoint(file, s, p, last);
                p = closing->next;
            }
        }
        else
        {
            for (; p && OnLeft(p, sideMode); p = p->next)
                WritePoint(file, s, p, last);
        }
        std::fprintf(file, "START\nR\n");
        for (; p; p = p->next)
            WritePoint(file, s, p, last);
    }
    return 1;
}

RoadListNode* NewSymmetricSection(RoadDesign*, double station, double offset, double elevation,
                                  const char* code, SectionPoint** left, SectionPoint** right)
{
    RoadListNode* s = NewRoadListNode(station);
    SectionPoint* l = NewSectionPoint(-offset, elevation, code);
    SectionPoint* r = NewSectionPoint(offset, elevation, code);
    if (!s || !l || !r)
    {
        delete s;
        delete l;
        delete r;
        return nullptr;
    }
    l->next = r;
    r->previous = l;
    s->points = l;
    if (left)
        *left = l;
    if (right)
        *right = r;
    return s;
}

SectionPoint* InsertPointByOffset(RoadDesign*, SectionPoint* list, SectionPoint* point)
{
    SectionPoint* before = nullptr;
    SectionPoint* at = list;
    while (at && at->offset <= point->offset)
    {
        before = at;
        at = at->next;
    }
    point->next = at;
    point->previous = before;
    if (at)
        at->previous = point;
    if (!before)
        return point;
    before->next = point;
    return list;
}

SectionPoint* AppendPoint(RoadDesign*, SectionPoint* list, SectionPoint* point)
{
    point->next = nullptr;
    if (!list)
    {
        point->previous = nullptr;
        return point;
    }
    SectionPoint* last = list;
    while (last->next)
        last = last->next;
    last->next = point;
    point->previous = last;
    return list;
}

SectionPoint* ReversePoints(RoadDesign*, SectionPoint* list)
{
    SectionPoint* head = nullptr;
    while (list)
    {
        SectionPoint* next = list->next;
        list->next = head;
        list->previous = next;
        head = list;
        list = next;
    }
    return head;
}

SectionPoint* CopySectionPoints(RoadDesign*, const SectionPoint* list)
{
    SectionPoint* head = nullptr;
    SectionPoint* tail = nullptr;
    for (const SectionPoint* p = list; p; p = p->next)
    {
        SectionPoint* q = NewSectionPoint(p->offset, p->elevation, p->code);
        if (!q)
        {
            FreeSectionPoints(head);
            return nullptr;
        }
        q->kind = p->kind;
        q->previous = tail;
        if (tail)
            tail->next = q;
        else
            head = q;
        tail = q;
    }
    return head;
}

void FreeSectionPoints(SectionPoint* list)
{
    while (list)
    {
        SectionPoint* next = list->next;
        delete list;
        list = next;
    }
}

void FreeSectionPointList(SectionPoint** head)
{
    FreeSectionPoints(*head);
    *head = nullptr;
}

void FreeSectionList(RoadDesign*, RoadListNode* sections)
{
    while (sections)
    {
        RoadListNode* next = sections->next;
        FreeSectionPoints(sections->points);
        RoadDesign::FreeSectionItems(&sections->start_record);
        for (MedianSpan* list : {sections->median_spans, sections->left_layers, sections->right_layers})
            while (list)
            {
                MedianSpan* next = list->next;
                delete list;
                list = next;
            }
        for (CurbSpan* list : {sections->left_curbs, sections->right_curbs})
            while (list)
            {
                CurbSpan* next = list->next;
                delete list;
                list = next;
            }
        delete sections;
        sections = next;
    }
}

double ElevationAtOffset(RoadDesign*, const SectionPoint* list, double offset)
{
    if (!list)
        return -kRoadUnset;
    for (const SectionPoint* p = list; p; p = p->next)
        if (std::fabs(p->offset - offset) <= 1e-6)
            return p->elevation;
    const SectionPoint* before = nullptr;
    const SectionPoint* at = list;
    for (; at && at->offset < offset; at = at->next)
        before = at;
    if (!at)
        return before->elevation;
    if (!before)
        return at->elevation;
    const double run = at->offset - before->offset;
    if (run == 0.0)
        return at->elevation;
    return before->elevation + (at->elevation - before->elevation) * (offset - before->offset) / run;
}

const SectionPoint* FindSidePoint(RoadDesign*, const SectionPoint* list, double offset, int mode,
                                  const char* code, double out[2])
{
    out[0] = out[1] = 0.0;
    if (!list)
        return nullptr;
    const SectionPoint* last = list;
    while (last->next)
        last = last->next;
    const SectionPoint* candidate = offset >= 0.0 ? last : list;
    const SectionPoint* coded = nullptr;
    if (mode == 2 && code)
    {
        if (offset >= 0.0)
        {
            for (const SectionPoint* p = last; p && !coded; p = p->previous)
                if (std::strcmp(p->code, code) == 0)
                    coded = p;
        }
        else
        {
            for (const SectionPoint* p = list; p && !coded; p = p->next)
                if (std::strcmp(p->code, code) == 0)
                    coded = p;
        }
        if (coded)
            candidate = coded;
    }
    out[0] = candidate->offset;
    out[1] = candidate->elevation;
    return coded;
}

void FreeSectionFileEntry(SectionFileEntry* entry)
{
    if (!entry)
        return;
    FreeHeapString(&entry->name);
    FreeHeapString(&entry->path);
    FreeSectionList(nullptr, static_cast<RoadListNode*>(entry->section_data));
    delete entry;
}

void RoadDesign::AddSectionPoint(double offset, double elevation, double pivotOffset, double pivotElevation,
                                 double slope, const char* code)
{
    if (slope != 0.0)
        RotateAboutPivot(this, &offset, &elevation, pivotOffset, pivotElevation, slope);
    if (!m_current_section || m_current_side < -1 || m_current_side > 1)
        return;
    SectionPoint* p = NewSectionPoint(offset, elevation, code);
    if (!p)
        return;
    SectionPoint*& list = m_current_section->points;
    if (m_current_side == -1)
    {
        p->next = list;
        if (list)
            list->previous = p;
        list = p;
    }
    else if (m_current_side == 1)
        list = AppendPoint(this, list, p);
    else
        list = InsertPointByOffset(this, list, p);
}

void RoadDesign::GetSubgradeOffsetAtStation(const AlignmentPoint* table, double position,
                                            double* interpolated, double* offset, const Subgrade* subgrade,
                                            const Subgrade* subgrades) const
{
    const double own = subgrade ? subgrade->offset_value : 0.0;
    *offset = own;
    *interpolated = 0.0;
    if (!table || !table->next || position < table->east)
        return;
    const AlignmentPoint* before = table;
    const AlignmentPoint* after = table->next;
    while (after && !(after->east > position))
    {
        before = after;
        after = after->next;
    }
    if (!after)
        return;
    const double run = after->east - before->east;
    *interpolated = run == 0.0
                        ? after->north
                        : before->north + (after->north - before->north) * (position - before->east) / run;
    auto nth = [](const Subgrade* list, int n)
    {
        for (int i = 1; list && i < n; ++i)
            list = list->next;
        return list;
    };
    double subgradeOffset = own;
    const int lo = std::min(before->kind, after->kind);
    const int hi = std::max(before->kind, after->kind);
    if (lo >= 1)
        if (const Subgrade* s = nth(subgrades, lo))
            subgradeOffset -= s->offset_value;
    if (hi <= -1)
        if (const Subgrade* s = nth(m_left_subgrades, -hi))
            subgradeOffset -= s->offset_value;
    *offset = *interpolated + subgradeOffset;
}
