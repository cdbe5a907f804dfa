// Sections of a divided road between two stored sections: points paired by code and side, their
// depths below the edge profile of their side interpolated, and each side moved so that its edge
// lies where the edge alignment is at the station.

#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
bool Known(double distance)
{
    return distance != kRoadUnset;
}

void LinkPrevious(SectionPoint* list)
{
    SectionPoint* before = nullptr;
    for (SectionPoint* p = list; p; p = p->next)
    {
        p->previous = before;
        before = p;
    }
}

bool HasOffset(const SectionPoint* list, double offset)
{
    for (; list; list = list->next)
        if (list->offset == offset)
            return true;
    return false;
}

// The nearest point to each edge: left candidates lie left of the centerline before any point at
// or right of it.
void NearestEdgePoints(const SectionPoint* list, double left, double right, const SectionPoint** nearLeft,
                       double* leftDistance, const SectionPoint** nearRight, double* rightDistance)
{
    *nearLeft = *nearRight = nullptr;
    *leftDistance = *rightDistance = kRoadUnset * kRoadUnset;
    bool rightSeen = false;
    for (const SectionPoint* p = list; p; p = p->next)
    {
        if (p->offset < 0.0 && !rightSeen)
        {
            const double d = std::fabs(p->offset + left);
            if (d < *leftDistance)
            {
                *leftDistance = d;
                *nearLeft = p;
            }
        }
        else
        {
            rightSeen = true;
            const double d = std::fabs(p->offset - right);
            if (d < *rightDistance)
            {
                *rightDistance = d;
                *nearRight = p;
            }
        }
    }
}

// Names the unnamed points of one side around the edge: "LEFT"/"RIGHT", then onward and backward
// with counters; the named points are remembered for their clean-up.
void NameSide(SectionPoint* list, bool right, double edge, std::vector<SectionPoint*>& named)
{
    auto onSide = [&](const SectionPoint* p) { return right ? p->offset > 0.0 : p->offset < 0.0; };
    SectionPoint* anchor = nullptr;
    for (SectionPoint* p = list; p && !anchor; p = p->next)
        if (!p->code[0] && onSide(p) && std::fabs(right ? p->offset - edge : p->offset + edge) < 0.1)
            anchor = p;
    if (!anchor)
        return;
    const char* base = right ? "RIGHT" : "LEFT";
    std::snprintf(anchor->code, sizeof anchor->code, "%s", base);
    named.push_back(anchor);
    int counter = 2;
    for (SectionPoint* p = anchor->next; p; p = p->next)
        if (!p->code[0] && onSide(p))
        {
            std::snprintf(p->code, sizeof p->code, "%sA%d", base, counter++);
            named.push_back(p);
        }
    counter = 2;
    for (SectionPoint* p = anchor->previous; p; p = p->previous)
        if (!p->code[0] && onSide(p))
        {
            std::snprintf(p->code, sizeof p->code, "%sB%d", base, counter++);
            named.push_back(p);
        }
}

void SeparateEqualOffsets(SectionPoint* list)
{
    for (SectionPoint* p = list; p && p->next; p = p->next)
        if (p->next->offset == p->offset)
            p->next->offset += 0.0001;
}
} // namespace

RoadListNode* RoadDesign::InterpolateDividedSection(double station, RoadListNode* sections)
{
    if (!sections)
        return nullptr;
    RoadListNode* f = nullptr;
    RoadListNode* p = nullptr;
    for (RoadListNode* s = sections; s; s = s->next)
    {
        if (s->station >= station)
        {
            f = s;
            break;
        }
        p = s;
    }
    if (f && std::fabs(f->station - station) <= 1e-6)
        return sections;
    RoadListNode* n = NewRoadListNode(station);
    if (!n)
        return sections;

    if (f == sections || !f)
    {
        const RoadListNode* source = f ? f : p;
        for (const SectionPoint* q = source->points; q; q = q->next)
            if (SectionPoint* c = NewSectionPoint(q->offset, q->elevation, nullptr))
                n->points = AppendPoint(this, n->points, c);
    }
    else
    {
        const double t = (station - f->station) / (p->station - f->station);
        double LF, RF, LS, RS, LP, RP;
        const AlignmentPoint* leftChain =
            m_left_edge_alignment ? m_left_edge_alignment->centerline_points : nullptr;
        const AlignmentPoint* rightChain =
            m_right_edge_alignment ? m_right_edge_alignment->centerline_points : nullptr;
        EdgeDistancesAtStation(f->station, &LF, &RF, leftChain, rightChain);
        EdgeDistancesAtStation(station, &LS, &RS, leftChain, rightChain);
        EdgeDistancesAtStation(p->station, &LP, &RP, leftChain, rightChain);

        LinkPrevious(f->points);
        LinkPrevious(p->points);
        const SectionPoint *fl, *fr, *pl, *pr;
        double dfl, dfr, dpl, dpr;
        NearestEdgePoints(f->points, LF, RF, &fl, &dfl, &fr, &dfr);
        NearestEdgePoints(p->points, LP, RP, &pl, &dpl, &pr, &dpr);
        if (fl && fr && pl && pr)
        {
            if (dfl < 0.009 && Known(LF))
                LF = std::fabs(fl->offset);
            if (dfr < 0.009 && Known(RF))
                RF = std::fabs(fr->offset);
            if (dpl < 0.009 && Known(LP))
                LP = std::fabs(pl->offset);
            if (dpr < 0.009 && Known(RP))
                RP = std::fabs(pr->offset);
        }
        const double ELF = LF - m_left_edge_shift, ERF = m_right_edge_shift + RF;
        const double ELS = LS - m_left_edge_shift, ERS = m_right_edge_shift + RS;
        const double ELP = LP - m_left_edge_shift, ERP = m_right_edge_shift + RP;

        bool unnamed = false;
        for (const RoadListNode* s : {f, p})
            for (const SectionPoint* q = s->points; q; q = q->next)
                if (!q->code[0])
                    unnamed = true;
        std::vector<SectionPoint*> named;
        if (unnamed)
        {
            if (Known(LF) && Known(LP))
            {
                NameSide(f->points, false, ELF, named);
                NameSide(p->points, false, ELP, named);
            }
            if (Known(RF) && Known(RP))
            {
                NameSide(f->points, true, ERF, named);
                NameSide(p->points, true, ERP, named);
            }
        }

        for (SectionPoint* q = p->points; q; q = q->next)
            q->matched = 0;
        SeparateEqualOffsets(f->points);
        SeparateEqualOffsets(p->points);

        const ProfilePoint* leftProfile = m_left_edge_profile ? m_left_edge_profile->profile : nullptr;
        const ProfilePoint* rightProfile = m_right_edge_profile ? m_right_edge_profile->profile : nullptr;
        auto edge = [&](double offset, double at)
        {
            return offset < 0.0 ? GetProfileElevation(at, leftProfile, m_left_edge_height)
                                : GetProfileElevation(at, rightProfile, m_right_edge_height);
        };
        auto add = [&](double offset, double dF, double dP, const char* code)
        {
            SectionPoint* q = NewSectionPoint(offset, edge(offset, station) - (dF + (dP - dF) * t), code);
            if (q)
                n->points = InsertPointByOffset(this, n->points, q);
        };
        std::vector<const SectionPoint*> unpaired;
        for (const SectionPoint* v = f->points; v; v = v->next)
        {
            SectionPoint* w = nullptr;
            if (v->code[0])
                for (SectionPoint* c = p->points; c && !w; c = c->next)
                    if (std::strcmp(c->code, v->code) == 0 && ((c->offset < 0.0) == (v->offset < 0.0)))
                        w = c;
            if (!w)
            {
                unpaired.push_back(v);
                continue;
            }
            w->matched = 1;
            const double o = v->offset + (w->offset - v->offset) * t;
            add(o, edge(o, f->station) - v->elevation, edge(o, p->station) - w->elevation, v->code);
        }
        for (const SectionPoint* v : unpaired)
        {
            if (HasOffset(n->points, v->offset))
                continue;
            add(v->offset, edge(v->offset, f->station) - v->elevation,
                edge(v->offset, p->station) - ElevationAtOffset(this, p->points, v->offset), v->code);
        }
        for (const SectionPoint* w = p->points; w; w = w->next)
        {
            if (w->matched || HasOffset(n->points, w->offset))
                continue;
            add(w->offset, edge(w->offset, f->station) - ElevationAtOffset(this, f->points, w->offset),
                edge(w->offset, p->station) - w->elevation, w->code);
        }

        if (Known(LF) && Known(LS) && Known(LP))
        {
            const double x = ELS - (ELF + (ELP - ELF) * t);
            if (std::fabs(x) > 0.001)
                for (SectionPoint* q = n->points; q; q = q->next)
                    if (q->offset < 0.0)
                        q->offset -= x;
        }
        if (Known(RF) && Known(RS) && Known(RP))
        {
            const double x = ERS - (ERF + (ERP - ERF) * t);
            if (std::fabs(x) > 0.001)
                for (SectionPoint* q = n->points; q; q = q->next)
                    if (q->offset > 0.0)
                        q->offset += x;
        }

        if (unnamed)
        {
            double dL = 0.0, dR = 0.0;
            bool haveL = false, haveR = false;
            for (const SectionPoint* q = n->points; q; q = q->next)
            {
                if (!haveL && std::strcmp(q->code, "LEFT") == 0)
                {
                    dL = GetProfileElevation(station, leftProfile, m_left_edge_height) - q->elevation;
                    haveL = true;
                }
                if (!haveR && std::strcmp(q->code, "RIGHT") == 0)
                {
                    dR = GetProfileElevation(station, rightProfile, m_right_edge_height) - q->elevation;
                    haveR = true;
                }
            }
            for (SectionPoint* q = n->points; q; q = q->next)
            {
                if (q->code[0] == 'L')
                    q->elevation += dL;
                else if (q->code[0] == 'R')
                    q->elevation += dR;
                q->code[0] = '\0';
            }
            for (SectionPoint* q : named)
                q->code[0] = '\0';
        }
    }

    m_temp_section = n;
    m_temp_section_prev = nullptr;
    if (f == sections)
    {
        n->next = f;
        return n;
    }
    RoadListNode* before = p;
    if (!before)
        for (before = sections; before->next; before = before->next)
        {
        }
    n->next = before->next;
    before->next = n;
    m_temp_section_prev = before;
    return sections;
}
