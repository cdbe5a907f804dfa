// Sections between two stored sections: points paired by code, by position or, in utility
// sections, by the first word of their code, their offsets and elevations interpolated by
// station; points without a partner take the ground of the section list at their own offset.

#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
std::string FirstWord(const char* code)
{
    const char* comma = std::strchr(code, ',');
    return comma ? std::string(code, comma) : std::string(code);
}

bool SameSide(double a, double b)
{
    return (a < 0.0) == (b < 0.0);
}

bool HasOffset(const SectionPoint* list, double offset)
{
    for (; list; list = list->next)
        if (list->offset == offset)
            return true;
    return false;
}

bool Temporary(const char* code)
{
    return std::strstr(code, "*$") != nullptr;
}

struct Counts
{
    int left = 0, centre = 0, right = 0;
    bool operator==(const Counts&) const = default;
};

void CountPoint(Counts& c, double offset)
{
    if (std::fabs(offset) <= 0.001)
        ++c.centre;
    else if (offset < -0.001)
        ++c.left;
    else
        ++c.right;
}

void NamePositional(SectionPoint* p, int k)
{
    if (std::fabs(p->offset) <= 0.001)
        std::snprintf(p->code, sizeof p->code, "*$CENTER");
    else if (p->offset < -0.001)
        std::snprintf(p->code, sizeof p->code, "*$LEFT%d", k);
    else
        std::snprintf(p->code, sizeof p->code, "*$RIGHT%d", -k);
}

// True when the station index says the current section file covers the gap between two stations.
bool IndexCovers(const RoadDesign& d, double from, double to)
{
    auto holds = [&](const SectionStationIndexEntry& e)
    {
        for (int j = 0; j < e.slots->count; ++j)
            if (e.slots->slots[j] != -1 &&
                d.m_section_file_table[e.slots->slots[j]] == d.m_current_section_file)
                return true;
        return false;
    };
    const auto& index = d.m_section_station_index;
    int l = -1, r = -1, a1 = -1, a2 = -1, met = 0;
    for (int i = 0; i < static_cast<int>(index.size()); ++i)
    {
        if (l < 0 && std::fabs(index[i].station - from) <= 0.0009)
        {
            l = i;
            continue;
        }
        if (std::fabs(index[i].station - to) <= 0.0009)
        {
            r = i;
            break;
        }
        if (l >= 0)
        {
            if (a1 < 0)
                a1 = i;
            if (++met >= 2)
                a2 = i;
        }
    }
    if (a1 >= 0 && a2 >= 0 && holds(index[a1]) && holds(index[a2]))
        return true;
    return l >= 0 && r >= 0 && l != r && r == l + 1 && holds(index[l]) && holds(index[r]);
}
} // namespace

RoadListNode* RoadDesign::InterpolateStoredSection(double station, RoadListNode* sections, int pairByPosition)
{
    if (!sections)
        return nullptr;
    RoadListNode* w = nullptr;
    RoadListNode* f = nullptr;
    for (RoadListNode* s = sections; s; s = s->next)
    {
        if (s->station >= station)
        {
            w = s;
            break;
        }
        f = s;
    }
    if (w && std::fabs(w->station - station) <= 1e-6)
        return sections;
    RoadListNode* n = NewRoadListNode(station);
    if (!n)
        return sections;
    const double dF = f ? std::fabs(station - f->station) : 0.0;
    const double dW = w ? std::fabs(w->station - station) : 0.0;
    auto blend = [&](double vF, double vW) { return (vF * dW + vW * dF) / (dW + dF); };
    auto append = [&](double offset, double elevation, const char* code, double value)
    {
        SectionPoint* p = NewSectionPoint(offset, elevation, code);
        if (!p)
            return;
        p->value = value;
        n->points = AppendPoint(this, n->points, p);
    };

    if (sections->has_pipes)
    {
        if (w && w != sections)
        {
            for (SectionPoint* p = f->points; p; p = p->next)
                p->matched = 0;
            for (const SectionPoint* g = w->points; g; g = g->next)
            {
                const std::string word = FirstWord(g->code);
                if (word.empty())
                    continue;
                for (SectionPoint* p = f->points; p; p = p->next)
                    if (FirstWord(p->code) == word && SameSide(p->offset, g->offset))
                    {
                        append(blend(p->offset, g->offset), blend(p->elevation, g->elevation), word.c_str(),
                               g->value);
                        p->matched = 1;
                        break;
                    }
            }
        }
    }
    else if (!w || w == sections)
    {
        if (m_station_limits_on == '1' || m_sections_within_range != 1)
        {
            const RoadListNode* source = w ? w : f;
            for (const SectionPoint* p = source->points; p; p = p->next)
                append(p->offset, p->elevation, nullptr, 0.0);
        }
    }
    else if (m_station_limits_on != '1' && m_use_station_index == 1 && m_section_file_table &&
             m_current_section_file && !m_section_station_index.empty() &&
             !IndexCovers(*this, f->station, w->station))
    {
        // The current section file has no sections on both sides of this gap.
    }
    else
    {
        double a = 0.0;
        if (m_sections_follow_profile == '1')
            a = GetProfileElevation(station, m_section_profile, 0.0) -
                (dW * GetProfileElevation(f->station, m_section_profile, 0.0) +
                 dF * GetProfileElevation(w->station, m_section_profile, 0.0)) /
                    (dW + dF);

        bool named = false;
        if (pairByPosition)
        {
            bool stopped = false;
            Counts cw, cf;
            SectionPoint* p = w->points;
            SectionPoint* q = f->points;
            for (; p && q; p = p->next, q = q->next)
            {
                if (p->code[0])
                {
                    if (StrCmpNoCase(p->code, q->code) != 0)
                    {
                        stopped = true;
                        break;
                    }
                    continue;
                }
                if (q->code[0])
                {
                    stopped = true;
                    break;
                }
                CountPoint(cw, p->offset);
                CountPoint(cf, q->offset);
            }
            if (!stopped && cw == cf)
            {
                int k = 0;
                for (p = w->points, q = f->points; p && q; p = p->next, q = q->next)
                {
                    if (p->code[0])
                        continue;
                    const bool centre = std::fabs(p->offset) <= 0.001;
                    if (!centre)
                        ++k;
                    NamePositional(p, k);
                    NamePositional(q, k);
                    named = true;
                }
            }
        }
        else if (m_current_section_file && m_current_section_file->section_data &&
                 static_cast<const RoadListNode*>(m_current_section_file->section_data)->closed_sides != 0)
        {
            for (RoadListNode* s : {w, f})
            {
                int k = 0;
                for (SectionPoint* p = s->points; p; p = p->next)
                    if (!p->code[0])
                    {
                        std::snprintf(p->code, sizeof p->code, "*$%d", ++k);
                        named = true;
                    }
            }
        }

        for (SectionPoint* q = f->points; q; q = q->next)
            q->matched = 0;
        for (const SectionPoint* g = w->points; g; g = g->next)
        {
            if (!g->code[0])
                continue;
            for (SectionPoint* q = f->points; q; q = q->next)
                if (std::strcmp(q->code, g->code) == 0 && SameSide(q->offset, g->offset))
                {
                    q->matched = 1;
                    append(blend(q->offset, g->offset), blend(q->elevation, g->elevation) + a,
                           named && Temporary(g->code) ? "" : g->code, 0.0);
                    break;
                }
        }
        auto addFromGround = [&](const SectionPoint* p)
        {
            if (HasOffset(n->points, p->offset))
                return;
            const double z = ElevationFromSections(station, p->offset, 0.0, sections, 1);
            if (z == -kRoadUnset)
                return;
            if (SectionPoint* q = NewSectionPoint(p->offset, z + a, nullptr))
                n->points = InsertPointByOffset(this, n->points, q);
        };
        for (const SectionPoint* g = w->points; g; g = g->next)
            if (!g->code[0])
                addFromGround(g);
        for (const SectionPoint* q = f->points; q; q = q->next)
            if (!q->code[0] && !q->matched)
                addFromGround(q);
        if (named)
            for (RoadListNode* s : {w, f})
                for (SectionPoint* p = s->points; p; p = p->next)
                    if (Temporary(p->code))
                        p->code[0] = '\0';
    }

    m_temp_section = n;
    m_temp_section_prev = nullptr;
    if (w == sections)
    {
        n->next = w;
        return n;
    }
    RoadListNode* before = f;
    if (!before)
        for (before = sections; before->next; before = before->next)
        {
        }
    n->next = before->next;
    before->next = n;
    m_temp_section_prev = before;
    return sections;
}
