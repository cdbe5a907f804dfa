// The template at a station: surface steps from the grade table and the template values blended
// by the transitions that cover the station, with the values found saved for their restore.

#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <cstring>

namespace
{
bool Set(double v)
{
    return v != -kRoadUnset;
}

bool SameText(const char* a, const char* b)
{
    if (!a || !b)
        return !a && !b;
    return std::strcmp(a, b) == 0;
}

// The value of a grade table entry at a station: interpolated between the nearest stations that
// have it set on both sides, else the nearer one's; unset when no station has it.
double TableValue(const GradeTableStation* list, double station, bool width)
{
    const GradeTableStation* before = nullptr;
    const GradeTableStation* after = nullptr;
    for (const GradeTableStation* g = list; g; g = g->next)
    {
        const double v = width ? g->width : g->grade;
        if (v == kRoadUnset)
            continue;
        if (g->station < station)
            before = g;
        else if (!after)
            after = g;
    }
    auto value = [&](const GradeTableStation* g) { return width ? g->width : g->grade; };
    if (before && after)
    {
        const double run = after->station - before->station;
        if (run == 0.0)
            return value(after);
        return value(before) + (value(after) - value(before)) * (station - before->station) / run;
    }
    if (after)
        return value(after);
    if (before)
        return value(before);
    return kRoadUnset;
}

const Median* FindMedian(const Median* list, int side, const char* name)
{
    for (; list; list = list->next)
        if (list->side == side && std::strcmp(list->name, name) == 0)
            return list;
    return nullptr;
}
} // namespace

int RoadDesign::ApplyStepTransitions(double station, int side)
{
    const bool profiles = m_use_list_slots ? CurrentProfileSlot() != nullptr : m_profile_list != nullptr;
    if (!m_transitions && !m_grade_table && !profiles)
        return 0;

    TemplateStep* chains[6] = {m_left_surface,         m_right_surface,      m_left_ditch_elements,
                               m_right_ditch_elements, m_left_berm_elements, m_right_berm_elements};
    for (TemplateStep* chain : chains)
        for (TemplateStep* s = chain; s; s = s->next)
        {
            s->saved_width = s->width;
            s->saved_slope = s->slope;
        }
    for (Median* m = m_medians; m; m = m->next)
        for (MedianGrade* g = m->grades; g; g = g->next)
        {
            g->saved_width = g->width;
            g->saved_value = g->value;
        }
    double* series[8] = {m_left_cut_slopes,  m_left_cut_heights,  m_right_cut_slopes,  m_right_cut_heights,
                         m_left_fill_slopes, m_left_fill_heights, m_right_fill_slopes, m_right_fill_heights};
    for (int k = 0; k < 8; ++k)
        for (int j = 1; j <= 5; ++j)
            m_slope_work_arrays[k * 5 + j - 1] = series[k][j];

    for (const GradeTableEntry* e = m_grade_table; e; e = e->next)
    {
        if (!e->stations || !e->name)
            continue;
        TemplateStep* step = nullptr;
        for (TemplateStep* s = e->side == 0 ? m_left_surface : m_right_surface; s && !step; s = s->next)
            if (s->text && !s->curb && !s->median && StrCmpNoCase(s->text, e->name) == 0)
                step = s;
        if (!step)
            continue;
        const double width = TableValue(e->stations, station, true);
        if (width != kRoadUnset)
            step->width = width;
        const double grade = TableValue(e->stations, station, false);
        if (grade != kRoadUnset)
        {
            const double v = grade * 0.01;
            step->slope = step->slope_kind == 2   ? step->width * v
                          : step->slope_kind == 1 ? 1.0 / v
                                                  : v * 100.0;
        }
    }

    int result = m_transitions ? 0 : 1;
    if (profiles)
        result = 1;
    int last = 0;
    for (const TemplateTransition* t = m_transitions; t; t = t->next)
        if (t->series > last)
            last = t->series;
    for (int n = 1; n <= last; ++n)
    {
        bool linked = false;
        const TemplateTransition* previous = nullptr;
        for (const TemplateTransition* t = m_transitions; t; t = t->next)
        {
            if (t->series != n || (side == 1 && t->side == -1) || (side != 1 && t->side == 1))
                continue;
            if (t->sta1 <= station && station <= t->sta4)
            {
                double u = 1.0;
                if (station < t->sta2)
                    u = (station - t->sta1) / (t->sta2 - t->sta1);
                else
                    linked = false;
                if (station > t->sta3)
                    u = (t->sta4 - station) / (t->sta4 - t->sta3);
                const double w = 1.0 - u;
                const bool useLink = linked && previous;

                const double* ts[8] = {t->cut_left_slopes,   t->cut_left_heights,  t->cut_right_slopes,
                                       t->cut_right_heights, t->fill_left_slopes,  t->fill_left_heights,
                                       t->fill_right_slopes, t->fill_right_heights};
                const double* ps[8] = {};
                if (useLink)
                {
                    const double* p[8] = {previous->cut_left_slopes,   previous->cut_left_heights,
                                          previous->cut_right_slopes,  previous->cut_right_heights,
                                          previous->fill_left_slopes,  previous->fill_left_heights,
                                          previous->fill_right_slopes, previous->fill_right_heights};
                    std::memcpy(ps, p, sizeof ps);
                }
                for (int k = 0; k < 8; ++k)
                    for (int j = 1; j <= 5; ++j)
                    {
                        const double T = ts[k][j - 1];
                        const double S = m_slope_work_arrays[k * 5 + j - 1];
                        double& C = series[k][j];
                        if (useLink)
                        {
                            const double P = ps[k][j - 1];
                            if (Set(T) && Set(P) && (S != T || S != P))
                                C = P * w + T * u;
                        }
                        else if (Set(T) && Set(C) && S != T)
                            C = C * w + T * u;
                    }

                for (const Median* tm = t->medians; tm; tm = tm->next)
                    for (Median* dm = m_medians; dm; dm = dm->next)
                    {
                        if (dm->side != tm->side || std::strcmp(dm->name, tm->name) != 0)
                            continue;
                        const Median* pm =
                            useLink ? FindMedian(previous->medians, tm->side, tm->name) : nullptr;
                        const MedianGrade* pg = pm ? pm->grades : nullptr;
                        for (MedianGrade *dg = dm->grades, *tg = tm->grades; dg && tg;
                             dg = dg->next, tg = tg->next)
                        {
                            if (pm)
                            {
                                if (pg && (dg->saved_width != tg->width || dg->saved_value != tg->value ||
                                           dg->saved_width != pg->width || dg->saved_value != pg->value))
                                {
                                    dg->width = tg->width * u + pg->width * w;
                                    dg->value = pg->value * w + tg->value * u;
                                }
                            }
                            else if (dg->saved_width != tg->width || dg->saved_value != tg->value)
                            {
                                dg->width = tg->width * u + dg->width * w;
                                dg->value = dg->value * w + tg->value * u;
                            }
                            if (pg)
                                pg = pg->next;
                        }
                    }

                struct
                {
                    const TemplateStep* from;
                    const TemplateStep* previous;
                    TemplateStep* design;
                } lists[6] = {
                    {t->left_side_steps, useLink ? previous->left_side_steps : nullptr, m_left_surface},
                    {t->right_side_steps, useLink ? previous->right_side_steps : nullptr, m_right_surface},
                    {t->left_ditch_steps, useLink ? previous->left_ditch_steps : nullptr,
                     m_left_ditch_elements},
                    {t->right_ditch_steps, useLink ? previous->right_ditch_steps : nullptr,
                     m_right_ditch_elements},
                    {t->left_berm_steps, useLink ? previous->left_berm_steps : nullptr, m_left_berm_elements},
                    {t->right_berm_steps, useLink ? previous->right_berm_steps : nullptr,
                     m_right_berm_elements}};
                for (const auto& l : lists)
                    for (const TemplateStep* ts2 = l.from; ts2; ts2 = ts2->next)
                        for (TemplateStep* d = l.design; d; d = d->next)
                        {
                            if (!SameText(d->text, ts2->text))
                                continue;
                            bool done = false;
                            for (const TemplateStep* p = l.previous; p; p = p->next)
                            {
                                if (!SameText(p->text, ts2->text))
                                    continue;
                                if (d->saved_width != ts2->width || d->saved_slope != ts2->slope ||
                                    d->saved_width != p->width || d->saved_slope != p->slope)
                                {
                                    d->width = p->width * w + ts2->width * u;
                                    d->slope = p->slope * w + ts2->slope * u;
                                    done = true;
                                }
                            }
                            if (!done && (d->saved_width != ts2->width || d->saved_slope != ts2->slope))
                            {
                                d->width = ts2->width * u + d->width * w;
                                d->slope = ts2->slope * u + d->slope * w;
                            }
                        }
                result = 1;
            }
            previous = t;
            linked = t->is_link != 0;
        }
    }
    return result;
}
