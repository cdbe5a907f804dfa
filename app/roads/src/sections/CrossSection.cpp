// The cross section at a station handed to stakeout and the section screens: built from stored
// cross sections or two pivot points, carried out to the ground on both sides, optionally filled
// between its PIVOT points from a second section, as point and code items.

#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{
SectionItem* NewPointItem(const SectionPoint* p)
{
    auto* i = new (std::nothrow) SectionItem{};
    if (i)
    {
        i->kind = kSectionPointItem;
        i->offset = -p->offset;
        i->elevation = p->elevation;
        i->value = p->value;
    }
    return i;
}

SectionItem* NewCodeItem(const char* code)
{
    auto* i = new (std::nothrow) SectionItem{};
    if (!i)
        return nullptr;
    i->kind = kSectionCodeItem;
    i->text = new (std::nothrow) char[std::strlen(code) + 1];
    if (!i->text)
    {
        delete i;
        return nullptr;
    }
    std::strcpy(i->text, code);
    return i;
}

// Appends a point and its code item after *tail; false when memory ran out.
bool AppendPair(SectionItem** head, SectionItem** tail, const SectionPoint* p)
{
    SectionItem* a = NewPointItem(p);
    SectionItem* b = a ? NewCodeItem(p->code) : nullptr;
    if (!b)
    {
        delete a;
        return false;
    }
    a->next = b;
    if (*tail)
        (*tail)->next = a;
    else
        *head = a;
    *tail = b;
    return true;
}

RoadListNode* CopySection(const RoadListNode* source, double station)
{
    RoadListNode* s = NewRoadListNode(station);
    if (!s)
        return nullptr;
    for (const SectionPoint* p = source->points; p; p = p->next)
    {
        SectionPoint* q = NewSectionPoint(p->offset, p->elevation, p->code);
        if (!q)
            break;
        q->value = p->value;
        s->points = AppendPoint(nullptr, s->points, q);
    }
    return s;
}

const RoadListNode* SectionAt(const RoadListNode* list, double station, double tolerance)
{
    for (; list; list = list->next)
        if (std::fabs(list->station - station) <= tolerance)
            return list;
    return nullptr;
}

void FreeFirstAndLast(RoadListNode* s)
{
    SectionPoint* first = s->points;
    SectionPoint* last = first;
    while (last->next)
        last = last->next;
    s->points = first->next;
    s->points->previous = nullptr;
    delete first;
    last->previous->next = nullptr;
    delete last;
}
} // namespace

SectionItem* RoadDesign::ComputeCrossSection(int mode, double station, double groundElevation,
                                             double heightOffset, int skipSideFeatures, int trimEnds,
                                             int pairByPosition)
{
    if (mode < 1 || mode > 4)
        return nullptr;
    TemplateStep* chains[4] = {m_left_ditch_elements, m_right_ditch_elements, m_left_berm_elements,
                               m_right_berm_elements};
    auto restoreChains = [&]()
    {
        m_left_ditch_elements = chains[0];
        m_right_ditch_elements = chains[1];
        m_left_berm_elements = chains[2];
        m_right_berm_elements = chains[3];
    };
    RoadListNode* ground =
        NewSymmetricSection(this, station, 1000.0, groundElevation, nullptr, nullptr, nullptr);
    if (!ground)
        return nullptr;
    RewindPointPool();
    const bool templatePivot = m_super_pivot == '1' && m_pivot_section_source == 0;
    if (templatePivot)
        m_left_ditch_elements = m_right_ditch_elements = m_left_berm_elements = m_right_berm_elements =
            nullptr;

    auto unlinkTemporary = [&]()
    {
        if (!m_temp_section)
            return;
        if (m_cross_sections == m_temp_section)
            m_cross_sections = m_temp_section->next;
        else if (m_temp_section_prev)
            m_temp_section_prev->next = m_temp_section->next;
        m_temp_section->next = nullptr;
        FreeSectionList(this, m_temp_section);
        m_temp_section = m_temp_section_prev = nullptr;
    };
    auto freeWork = [&]()
    {
        FreeSectionList(this, m_work_section);
        m_work_section = nullptr;
        m_current_section = nullptr;
    };
    auto finish = [&](SectionItem* items)
    {
        FreeSectionList(this, ground);
        if (templatePivot)
            restoreChains();
        if (m_use_list_slots)
            RestoreLibrarySteps();
        return items;
    };

    // The template section is built on the profile; the super-pivot pass then stands on it too.
    double pivotGround = groundElevation;
    freeWork();
    if (mode == 1)
    {
        const double e = GetProfileElevation(station, m_profile, heightOffset);
        pivotGround = e;
        BuildTemplateSection(station, e, 0, nullptr, nullptr, nullptr, nullptr, 0.0, ground);
        if (!m_work_section || !m_work_section->points)
        {
            freeWork();
            return finish(nullptr);
        }
    }

    m_temp_section = m_temp_section_prev = nullptr;
    if (mode == 2)
    {
        m_cross_sections = m_edge_mode ? InterpolateDividedSection(station, m_cross_sections)
                                       : InterpolateStoredSection(station, m_cross_sections, pairByPosition);
        const RoadListNode* found = SectionAt(m_cross_sections, station, 1e-6);
        if (!found || !found->points)
        {
            unlinkTemporary();
            return finish(nullptr);
        }
        m_work_section = CopySection(found, station);
        if (!m_work_section)
        {
            unlinkTemporary();
            return finish(nullptr);
        }
        int count = 0;
        for (const SectionPoint* p = m_work_section->points; p; p = p->next)
            ++count;
        if (trimEnds == 1 && count >= 6)
        {
            const SectionPoint* r = m_work_section->points;
            while (r->next)
                r = r->next;
            const SectionPoint* q = r->previous;
            const double right = r->offset == q->offset ? 999.9
                                                        : std::fabs(r->elevation - q->elevation) /
                                                              std::fabs(r->offset - q->offset);
            m_right_fill_slopes[0] = m_right_cut_slopes[0] = right;
            const SectionPoint* f = m_work_section->points;
            const SectionPoint* g = f->next;
            while (g && g->offset == f->offset)
                g = g->next;
            const double left =
                g ? std::fabs(f->elevation - g->elevation) / std::fabs(f->offset - g->offset) : right;
            m_left_fill_slopes[0] = m_left_cut_slopes[0] = left;
            FreeFirstAndLast(m_work_section);
        }
    }
    else if (mode == 3 || mode == 4)
    {
        if (mode == 4 || m_pivot_elevation_from_profile == '1')
            m_pivot_elevation = GetProfileElevation(station, m_profile, heightOffset);
        m_work_section =
            NewSymmetricSection(this, station, m_pivot_offset, m_pivot_elevation, "PIVOT", nullptr, nullptr);
        if (!m_work_section)
            return finish(nullptr);
    }

    const SectionPoint* first = m_work_section->points;
    if (mode != 1 && first)
    {
        const SectionPoint* last = first;
        while (last->next)
            last = last->next;
        m_section_left_end[0] = first->offset;
        m_section_left_end[1] = first->elevation;
        m_section_right_end[0] = last->offset;
        m_section_right_end[1] = last->elevation;
        m_current_section = m_work_section;
    }

    if (!skipSideFeatures && first)
    {
        m_current_side = -1;
        ExtendSectionSide(m_section_left_end[0], m_section_left_end[1], 0, -1.0, ground,
                          m_other_centerline_points, m_other_start_station, station);
        m_current_side = 1;
        ExtendSectionSide(m_section_right_end[0], m_section_right_end[1], 1, 1.0, ground,
                          m_other_centerline_points, m_other_start_station, station);
    }

    SectionItem* head = nullptr;
    SectionItem* tail = nullptr;
    for (const SectionPoint* p = m_work_section->points; p; p = p->next)
        if (!std::strstr(p->code, "SUBGRADE") && !AppendPair(&head, &tail, p))
        {
            FreeSectionItems(&head);
            break;
        }
    freeWork();
    unlinkTemporary();

    if (m_super_pivot == '1' && head)
    {
        RoadListNode* pivotGroundLine =
            NewSymmetricSection(this, station, 1000.0, pivotGround, nullptr, nullptr, nullptr);
        RewindPointPool();
        const RoadListNode* fill = nullptr;
        if (m_pivot_section_source == 0 && pivotGroundLine)
        {
            const double e = GetProfileElevation(station, m_profile, heightOffset);
            BuildTemplateSection(station, e, 0, nullptr, nullptr, nullptr, nullptr, 0.0, pivotGroundLine);
            fill = m_work_section;
        }
        m_temp_section = m_temp_section_prev = nullptr;
        if (m_pivot_section_source == 1)
        {
            m_cross_sections = InterpolateStoredSection(station, m_cross_sections, pairByPosition);
            fill = SectionAt(m_cross_sections, station, 0.0);
        }
        // The first PIVOT point must be the second point of the output, the second PIVOT later.
        SectionItem* p1 = head->next && head->next->next ? head->next->next : nullptr;
        SectionItem* p1Code = p1 ? p1->next : nullptr;
        SectionItem* p2 = nullptr;
        if (p1Code && p1Code->kind == kSectionCodeItem && p1Code->text &&
            std::strcmp(p1Code->text, "PIVOT") == 0)
            for (SectionItem* i = p1Code->next; i && i->next; i = i->next)
                if (i->next->kind == kSectionCodeItem && i->next->text &&
                    std::strcmp(i->next->text, "PIVOT") == 0)
                {
                    p2 = i;
                    break;
                }
        if (fill && fill->points && p2)
        {
            const double o1 = std::fabs(p1->offset), o2 = std::fabs(p2->offset);
            SectionItem* insertHead = nullptr;
            SectionItem* insertTail = nullptr;
            bool started = false;
            for (const SectionPoint* q = fill->points; q; q = q->next)
            {
                if (std::strstr(q->code, "SUBGRADE"))
                    continue;
                if (!started)
                {
                    if (std::fabs(q->offset) >= o1)
                        continue;
                    started = true;
                }
                else if (std::fabs(q->offset) >= o2)
                    break;
                AppendPair(&insertHead, &insertTail, q);
            }
            if (insertHead)
            {
                insertTail->next = p1Code->next;
                p1Code->next = insertHead;
            }
        }
        FreeSectionList(this, pivotGroundLine);
        freeWork();
        unlinkTemporary();
    }

    if (m_is_intersection && head && head->kind == kSectionPointItem && std::fabs(head->offset) <= 1e-6 &&
        head->next && head->next->text && std::strcmp(head->next->text, "CENTER") == 0)
    {
        SectionItem* rest = head->next->next;
        head->next->next = nullptr;
        FreeSectionItems(&head);
        head = rest;
    }
    if (!templatePivot)
        restoreChains();
    return finish(head);
}

SectionItem* RoadDesign::TypicalSectionItems()
{
    RoadListNode* ground = NewSymmetricSection(this, 0.0, 1000.0, 0.0, nullptr, nullptr, nullptr);
    if (!ground)
        return nullptr;
    RewindPointPool();
    FreeSectionList(this, m_work_section);
    m_work_section = nullptr;
    BuildTemplateSection(0.0, 0.0, 0, nullptr, nullptr, nullptr, nullptr, 0.0, ground);
    SectionItem* head = nullptr;
    SectionItem* tail = nullptr;
    if (m_work_section && m_work_section->points)
    {
        m_current_side = -1;
        ExtendSectionSide(m_section_left_end[0], m_section_left_end[1], 0, -1.0, ground,
                          m_other_centerline_points, m_other_start_station, 0.0);
        m_current_side = 1;
        ExtendSectionSide(m_section_right_end[0], m_section_right_end[1], 1, 1.0, ground,
                          m_other_centerline_points, m_other_start_station, 0.0);
        for (const SectionPoint* p = m_work_section->points; p; p = p->next)
        {
            if (std::strstr(p->code, "SUBGRADE"))
                continue;
            if (!AppendPair(&head, &tail, p))
            {
                FreeSectionItems(&head);
                break;
            }
        }
        // The typical section shows the template's shape, not the sizes of its pipes.
        for (SectionItem* i = head; i; i = i->next)
            i->value = 0.0;
    }
    FreeSectionList(this, ground);
    FreeSectionList(this, m_work_section);
    m_work_section = nullptr;
    m_current_section = nullptr;
    return head;
}
