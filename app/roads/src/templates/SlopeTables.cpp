// Cut and fill slope tables (slopes with the heights up to which they apply), their conversion
// to gradients, their list copies, and the small template record operations.

#include "core/util/Conversions.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

void RoadDesign::ResetSlopeTables()
{
    for (double* t : {m_left_cut_slopes, m_right_cut_slopes, m_left_fill_slopes, m_right_fill_slopes})
        for (int i = 0; i < 25; ++i)
            t[i] = -kRoadUnset;
    for (double* t : {m_left_cut_heights, m_right_cut_heights, m_left_fill_heights, m_right_fill_heights})
        for (int i = 0; i < 25; ++i)
            t[i] = 0.0;
}

void RoadDesign::ClearSlopeWorkArrays()
{
    for (double& v : m_slope_work_arrays)
        v = 0.0;
}

void RoadDesign::ConvertSlopeTables()
{
    struct Table
    {
        double* slopes;
        int ratio;
    } tables[] = {{m_left_fill_slopes, m_fill_ratio},
                  {m_right_fill_slopes, m_fill_ratio},
                  {m_left_cut_slopes, m_cut_ratio},
                  {m_right_cut_slopes, m_cut_ratio}};
    for (const Table& t : tables)
        for (int i = 0; i < 25; ++i)
        {
            double& v = t.slopes[i];
            if (v == -kRoadUnset)
                continue;
            if (v >= -1e-6 && v <= 1e-6)
                v = 1e-6;
            v = t.ratio == 1 ? 1.0 / v : v * 0.01;
        }
}

SlopeValueNode* AppendValueNode(RoadDesign*, SlopeValueNode** head, SlopeValueNode** tail, double value,
                                int duplicates, const void* reference)
{
    if (!duplicates)
        for (SlopeValueNode* n = *head; n; n = n->next)
            if (n->value == value)
                return n;
    auto* node = new (std::nothrow) SlopeValueNode{value, reference, nullptr};
    if (!node)
        return nullptr;
    if (*tail)
        (*tail)->next = node;
    else
        *head = node;
    *tail = node;
    return node;
}

int RoadDesign::BuildSlopeList(int number)
{
    if (number < 0 || number > 7)
        return 0;
    double* tables[8] = {m_left_fill_slopes, m_left_fill_heights, m_right_fill_slopes, m_right_fill_heights,
                         m_left_cut_slopes,  m_left_cut_heights,  m_right_cut_slopes,  m_right_cut_heights};
    SlopeValueNode*& slot = number < 4 ? m_fill_slope_lists[number] : m_cut_slope_lists[number - 4];
    SlopeValueNode* head = nullptr;
    SlopeValueNode* tail = nullptr;
    for (int i = 0; i < 25; ++i)
        if (!AppendValueNode(this, &head, &tail, 0.0, 1, nullptr))
        {
            slot = head;
            return 0;
        }
    slot = head;
    int i = 0;
    for (SlopeValueNode* n = head; n; n = n->next)
        n->value = tables[number][i++];
    return 1;
}

void RoadDesign::BuildSlopeLists()
{
    if (m_slope_lists_state != 0)
        return;
    for (int n = 0; n < 8; ++n)
        if (!BuildSlopeList(n))
        {
            FreeSlopeLists();
            return;
        }
    m_slope_lists_state = 2;
}

void RoadDesign::FreeSlopeLists()
{
    for (SlopeValueNode*& l : m_cut_slope_lists)
        FreeNodeList(nullptr, &l);
    for (SlopeValueNode*& l : m_fill_slope_lists)
        FreeNodeList(nullptr, &l);
}

double GetStepWidthByName(RoadDesign*, const char* text, const TemplateStep* first)
{
    if (!text)
        return 0.0;
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '.')
        return std::strtod(text, nullptr);
    if (!first)
        return 0.0;
    for (const TemplateStep* s = first->next; s; s = s->next)
    {
        if (s->curb)
        {
            if (std::strcmp(s->curb->name, text) == 0)
                return s->curb->base;
        }
        else if (s->median)
        {
            if (std::strcmp(s->median->name, text) == 0)
            {
                double width = 0.0;
                for (const MedianGrade* g = s->median->grades; g && g->end_flag != 1; g = g->next)
                    width += g->width;
                return width;
            }
        }
        else if (s->text && std::strcmp(s->text, text) == 0)
        {
            return s->width;
        }
    }
    return 0.0;
}

void RotateAboutPivot(RoadDesign*, double* offset, double* elevation, double pivotOffset,
                      double pivotElevation, double slope)
{
    const double dx = *offset - pivotOffset;
    const double dy = *elevation - pivotElevation;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double a = DirectionAngleXY(0.0, 0.0, dx, dy);
    const double t = std::atan(slope);
    *offset = pivotOffset + d * std::cos(a - t);
    *elevation = pivotElevation + d * std::sin(a - t);
}

void ClearTransitionSlopes(RoadDesign*, TemplateTransition* t)
{
    for (double* s : {t->cut_left_slopes, t->cut_left_heights, t->cut_right_slopes, t->cut_right_heights,
                      t->fill_left_slopes, t->fill_left_heights, t->fill_right_slopes, t->fill_right_heights})
        for (int i = 0; i < 5; ++i)
            s[i] = -kRoadUnset;
}

double RoadDesign::GetProfileElevationInRange(double station, const ProfilePoint* profile,
                                              double addedHeight) const
{
    if (!profile)
        return kRoadUnset;
    const ProfilePoint* last = profile;
    while (last->next)
        last = last->next;
    if (station < profile->station || station > last->station)
        return kRoadUnset;
    return GetProfileElevation(station, profile, addedHeight, nullptr);
}
