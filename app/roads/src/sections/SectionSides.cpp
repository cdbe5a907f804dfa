// The sides of a design section carried from their hinges out to the existing ground: ditches in
// cut, berms or a guard rail in fill, then the side slope to its catch point.

#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>

namespace
{
// The gradient of a step; kind 2 steps change height by their value instead.
double StepGradient(const TemplateStep* s)
{
    if (s->slope_kind == 1)
        return s->slope == 0.0 ? 0.0 : 1.0 / s->slope;
    return s->slope * 0.01;
}

// The outer gradient of a section on one side, subgrade points and repeated offsets left out.
double OuterGradient(const SectionPoint* points, bool right)
{
    const SectionPoint* a = nullptr;
    const SectionPoint* b = nullptr;
    const SectionPoint* last = nullptr;
    for (const SectionPoint* p = points; p; p = p->next)
    {
        if (std::strstr(p->code, "SUBGRADE"))
            continue;
        if (last && last->offset == p->offset)
            continue;
        last = p;
        if (right)
        {
            a = b;
            b = p;
        }
        else if (!a)
            a = p;
        else if (!b)
            b = p;
    }
    if (!a || !b || a->offset == b->offset)
        return 0.0;
    return right ? (b->elevation - a->elevation) / (b->offset - a->offset)
                 : (a->elevation - b->elevation) / (b->offset - a->offset);
}
} // namespace

void RoadDesign::ExtendSectionSide(double hingeOffset, double hingeElevation, int side, double direction,
                                   const RoadListNode* ground, AlignmentPoint* chain, double chainStart,
                                   double station)
{
    if ((m_intersection_side == 1 && side == 1) || (m_intersection_side == 2 && side != 1))
        return;
    if (!m_current_section)
        return;
    const bool right = side == 1;
    const double S = m_current_section->station;
    const bool groundTie = (right ? m_right_fill_ditch_ground : m_left_fill_ditch_ground) == 1;
    const bool applied = ApplyStepTransitions(station, right ? 1 : 0) == 1;
    double ho = hingeOffset, hz = hingeElevation;

    auto heightAbove = [&](double o, double z) { return ElevationFromSections(S, o, z, ground, 0); };
    double d = heightAbove(ho, hz);
    if (right ? m_right_fill_ditch_on : m_left_fill_ditch_on)
        d -= right ? m_right_fill_ditch_depth : m_left_fill_ditch_depth;

    if ((d < 0.0 && m_cut_pivot) || (d >= 0.0 && m_fill_pivot))
    {
        const double* stored = direction > 0.0 ? m_right_hinge : m_left_hinge;
        ho = stored[0];
        hz = stored[1];
        if (SectionPoint* end = direction > 0.0 ? m_right_end_point : m_left_end_point)
        {
            end->offset = ho;
            end->elevation = hz;
        }
    }

    // Walks a side chain from the hinge, adding a point per step; named profiles may set a step's
    // end elevation (and with their first integer 1, its offset along the last gradient).
    const AlignmentFileEntry* profiles = m_use_list_slots ? CurrentProfileSlot() : m_profile_list;
    auto walk = [&](const TemplateStep* chainSteps)
    {
        double po = ho, pz = hz;
        double lastGradient = 1e-6;
        for (const TemplateStep* s = chainSteps; s; s = s->next)
        {
            double eo = po + direction * s->width, ez;
            if (s->slope_kind == 2)
                ez = pz + s->slope;
            else
            {
                lastGradient = StepGradient(s);
                ez = pz + s->width * lastGradient;
            }
            for (const AlignmentFileEntry* e = profiles; e; e = e->next)
            {
                if (!e->profile || !e->name || !*e->name || !s->text || std::strcmp(e->name, s->text) != 0)
                    continue;
                if ((right && e->side == 0) || (!right && e->side == 1) || e->profile->station > station)
                    continue;
                const double z = GetProfileElevationInRange(station, e->profile, 0.0);
                if (z == kRoadUnset)
                    continue;
                ez = z;
                if (e->integers[0] == 1 && lastGradient != 0.0)
                    eo = po + direction * std::fabs((z - pz) / lastGradient);
            }
            AddSectionPoint(eo, ez, 0.0, 0.0, 0.0, s->text ? s->text : "");
            po = eo;
            pz = ez;
        }
        ho = po;
        hz = pz;
    };

    bool fill = false;
    const TemplateStep* ditch = right ? m_right_ditch_elements : m_left_ditch_elements;
    if (d < 0.0 && ditch)
    {
        SectionPoint* kept = CopySectionPoints(this, m_current_section->points);
        const double startOffset = ho, startElevation = hz;
        walk(ditch);
        const double reached = heightAbove(ho, hz);
        if (reached > 0.0)
        {
            // The ditch stays above the ground: take it back whole.
            FreeSectionPoints(m_current_section->points);
            m_current_section->points = kept;
            m_left_end_point = m_right_end_point = nullptr;
            ho = startOffset;
            hz = startElevation;
        }
        else
            FreeSectionPoints(kept);
        d = reached;
    }
    if (d >= 0.0)
    {
        fill = true;
        const TemplateStep* berm = right ? m_right_berm_elements : m_left_berm_elements;
        if ((right ? m_right_berm_on : m_left_berm_on) &&
            d >= (right ? m_right_berm_depth : m_left_berm_depth))
            walk(berm);
        else if ((right ? m_right_guard_rail_on : m_left_guard_rail_on) &&
                 d >= (right ? m_right_guard_rail_height : m_left_guard_rail_height))
        {
            const double width = right ? m_right_guard_rail_width : m_left_guard_rail_width;
            const double g = OuterGradient(m_current_section->points, right);
            ho += direction * width;
            hz += width * g;
            AddSectionPoint(ho, hz, 0.0, 0.0, 0.0, "GUARD RAIL");
        }
    }

    const double q = heightAbove(ho, hz);
    SlopeResult* slope =
        q >= 0.0 ? SlopeToGround(S, ho, hz, direction, right ? m_right_fill_slopes : m_left_fill_slopes,
                                 right ? m_right_fill_heights : m_left_fill_heights, m_fill_smooth,
                                 m_fill_series, -1.0, q, ground, chain, chainStart, 0)
                 : SlopeToGround(S, ho, hz, direction, right ? m_right_cut_slopes : m_left_cut_slopes,
                                 right ? m_right_cut_heights : m_left_cut_heights, m_cut_smooth, m_cut_series,
                                 1.0, q, ground, chain, chainStart, 0);
    double co = ho, cz = hz;
    if (slope && !(slope->offset == 0.0 && slope->elevation == 0.0))
    {
        co = slope->offset;
        cz = slope->elevation;
    }
    delete slope;
    const bool gnd = groundTie && fill;
    if (!gnd && m_mirror_catch_point)
    {
        const double shift = 2.0 * std::fabs(co - ho);
        if (m_current_side == -1)
            co += shift;
        else if (m_current_side == 1)
            co -= shift;
    }
    AddSectionPoint(co, cz, 0.0, 0.0, 0.0, gnd ? "GND" : "TIE");
    // A ground tie carries the side on from just below the ground; a template that keeps finding
    // fill there (a negative fill-ditch depth) must not recurse without end.
    if (gnd && m_ground_tie_depth < 8)
    {
        ++m_ground_tie_depth;
        ExtendSectionSide(co, cz - 0.02, side, direction, ground, chain, chainStart, station);
        --m_ground_tie_depth;
    }
    if (applied)
        RestoreTemplateValues();
}
