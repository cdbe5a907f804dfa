// Side slopes to the existing ground: the ground under a point from station-sorted ground
// sections, where a slope segment meets it, the right-of-way clip, ties to ground points, the
// slope table walk from a hinge to its catch point, and the edges of subgrade layers.

#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr double kUnsetElevation = -kRoadUnset;

SlopeResult* NewSlopeResult(double offset, double elevation)
{
    auto* r = new (std::nothrow) SlopeResult{};
    if (r)
    {
        r->offset = offset;
        r->elevation = elevation;
    }
    return r;
}

const RoadListNode* FirstAtOrAfter(const RoadListNode* list, double station, const RoadListNode** before)
{
    *before = nullptr;
    for (const RoadListNode* s = list; s; s = s->next)
    {
        if (s->station >= station)
            return s;
        *before = s;
    }
    return nullptr;
}

// The gradient of the first element of a side chain: kind 2 a drop over the width, kind 1 a
// ratio, others a percentage.
double ElementGradient(const TemplateStep* e)
{
    if (e->slope_kind == 2)
        return e->width == 0.0 ? 0.0 : e->slope / e->width;
    if (e->slope_kind == 1)
        return e->slope == 0.0 ? 0.0 : 1.0 / e->slope;
    return e->slope * 0.01;
}
} // namespace

double RoadDesign::ElevationFromSections(double station, double offset, double reference,
                                         const RoadListNode* sections, int mode)
{
    if (!sections || station < sections->station)
        return kUnsetElevation;
    const RoadListNode* before = nullptr;
    const RoadListNode* r = FirstAtOrAfter(sections, station, &before);
    if (!r)
        return kUnsetElevation;
    double v = ElevationAtOffset(this, r->points, offset);
    if (before && r->station != station)
    {
        const double u = ElevationAtOffset(this, before->points, offset);
        v = u + (v - u) / (r->station - before->station) * (station - before->station);
    }
    return mode == 1 ? v : reference - v;
}

SlopeResult* RoadDesign::FindGroundCrossing(double station, double startOffset, double startElevation,
                                            double endOffset, double endElevation, double heightAboveGround,
                                            double step, const RoadListNode* ground)
{
    const RoadListNode* before = nullptr;
    const RoadListNode* exact = FirstAtOrAfter(ground, station, &before);
    if (exact && exact->station == station)
    {
        const PointXYZ s{startOffset, startElevation, 0.0}, e{endOffset, endElevation, 0.0};
        bool found = false;
        PointXYZ best{};
        for (const SectionPoint* p = exact->points; p && p->next; p = p->next)
        {
            PointXYZ x{};
            int kind = 0;
            if (ComputeSegmentIntersection(s, e, PointXYZ{p->offset, p->elevation, 0.0},
                                           PointXYZ{p->next->offset, p->next->elevation, 0.0}, true, x,
                                           &kind) != kIntersectionFound)
                continue;
            if (!found || std::fabs(x.x - startOffset) < std::fabs(best.x - startOffset))
                best = x;
            found = true;
        }
        if (found)
            return NewSlopeResult(best.x, best.y);
    }
    if (!(step > 0.0))
        return nullptr;
    const double dO = endOffset - startOffset, dH = endElevation - startElevation;
    const double d0 = heightAboveGround;
    double t = step;
    const double firstStep = step;
    while (t > 0.0 && t <= 1.0)
    {
        const double po = startOffset + t * dO, pz = startElevation + t * dH;
        const double g = ElevationFromSections(station, po, 0.0, ground, 1);
        if (g == kUnsetElevation)
        {
            if (t == firstStep)
                return nullptr;
            const double bo = startOffset + (t - step) * dO, bz = startElevation + (t - step) * dH;
            if (ElevationFromSections(station, bo, 0.0, ground, 1) == kUnsetElevation)
                return nullptr;
            return NewSlopeResult(bo, bz);
        }
        bool crossing = false;
        if (d0 >= 0.0)
        {
            if (pz <= g && step > 0.0)
                step *= -1.0 / 55.0;
            else if (pz >= g && step < 0.0)
                crossing = true;
        }
        if (!crossing && d0 <= 0.0)
        {
            if (pz >= g && step > 0.0)
                step *= -1.0 / 55.0;
            else if (pz <= g && step < 0.0)
                crossing = true;
        }
        if (crossing)
        {
            const double h = pz - g;
            if (d0 - h == 0.0)
                return NewSlopeResult(startOffset, startElevation);
            const double z = d0 / (d0 - h);
            return NewSlopeResult(startOffset + z * (po - startOffset),
                                  startElevation + z * (pz - startElevation));
        }
        t += step;
    }
    return nullptr;
}

int RoadDesign::ClipSlopeAtRightOfWay(double station, double hingeOffset, double hingeElevation,
                                      SlopeResult* catchPoint, AlignmentPoint* chain, double startStation,
                                      double direction, const RoadListNode* ground)
{
    if (!chain || !catchPoint)
        return 0;
    double d[2], q[3];
    if (PointAtStation(chain, startStation, station, d, q) != 1)
        return 0;
    const PointXYZ from{q[0] + catchPoint->offset * d[0], q[1] + catchPoint->offset * d[1], 0.0};
    const PointXYZ to{q[0] + hingeOffset * d[0], q[1] + hingeOffset * d[1], 0.0};
    const int kind = direction < 0.0 ? -1 : -2;
    for (const AlignmentSet* set = m_alignment_sets; set; set = set->next)
    {
        if (set->kind != kind)
            continue;
        for (const AlignmentPoint* a = set->points; a && a->next; a = a->next)
        {
            PointXYZ x{};
            int k = 0;
            if (ComputeSegmentIntersection(from, to, PointXYZ{a->east, a->north, 0.0},
                                           PointXYZ{a->next->east, a->next->north, 0.0}, true, x,
                                           &k) != kIntersectionFound)
                continue;
            double r = std::hypot(x.x - q[0], x.y - q[1]);
            if (direction < 0.0)
                r = -r;
            const int wall = direction < 0.0 ? m_left_retaining_wall : m_right_retaining_wall;
            if (wall == 1)
            {
                const double run = catchPoint->offset - hingeOffset;
                const double z = run == 0.0 ? hingeElevation
                                            : hingeElevation + (catchPoint->elevation - hingeElevation) *
                                                                   (r - hingeOffset) / run;
                AddSectionPoint(direction < 0.0 ? r + 0.001 : r - 0.001, z, 0.0, 0.0, 0.0, "RETWALL");
            }
            catchPoint->offset = r;
            const double g = ElevationFromSections(station, r, 0.0, ground, 1);
            if (g != kUnsetElevation)
                catchPoint->elevation = g;
            return 1;
        }
    }
    return 0;
}

SlopeResult* RoadDesign::TieToGroundPoint(double station, double offset, const RoadListNode* ground, int tie,
                                          const char* description)
{
    if (!ground || station < ground->station)
        return nullptr;
    const RoadListNode* before = nullptr;
    const RoadListNode* r = FirstAtOrAfter(ground, station, &before);
    if (!r)
        return nullptr;
    auto tiePoint = [&](const RoadListNode* s) -> const SectionPoint*
    {
        const SectionPoint* first = s->points;
        const SectionPoint* last = first;
        while (last && last->next)
            last = last->next;
        if (tie == 2 && description)
        {
            if (offset >= 0.0)
            {
                for (const SectionPoint* p = last; p; p = p->previous)
                    if (std::strcmp(p->code, description) == 0)
                        return p;
            }
            else
            {
                for (const SectionPoint* p = first; p; p = p->next)
                    if (std::strcmp(p->code, description) == 0)
                        return p;
            }
        }
        return offset >= 0.0 ? last : first;
    };
    const SectionPoint* rp = tiePoint(r);
    if (!rp)
        return nullptr;
    if (!before || r->station == station)
        return NewSlopeResult(rp->offset, rp->elevation);
    const SectionPoint* pp = tiePoint(before);
    if (!pp)
        return nullptr;
    const double f = (station - before->station) / (r->station - before->station);
    return NewSlopeResult(pp->offset + (rp->offset - pp->offset) * f,
                          pp->elevation + (rp->elevation - pp->elevation) * f);
}

SlopeResult* RoadDesign::SlopeToGround(double station, double hingeOffset, double hingeElevation,
                                       double direction, double* S, double* D, int smooth, int series,
                                       double sense, double heightAboveGround, const RoadListNode* ground,
                                       AlignmentPoint* chain, double chainStart, int firstSegment)
{
    double ho = hingeOffset, hz = hingeElevation;
    const double g = sense;
    const double q = heightAboveGround;
    double s = -(g * q);
    const bool cut = g > 0.0;
    const int bench = cut ? m_bench_mode : 0;
    const int layers = cut ? m_cut_depth : 0;

    if ((q >= 0.0 && m_fill_tie_extension != 0) || (q < 0.0 && m_cut_tie_extension != 0))
    {
        const int tie = q >= 0.0 ? m_fill_tie_extension : m_cut_tie_extension;
        const char* desc = q >= 0.0 ? m_fill_extension_desc : m_cut_extension_desc;
        if (SlopeResult* t = TieToGroundPoint(station, ho, ground, tie, desc))
            return t;
        s = 0.0;
    }
    if (s < 0.001)
        return NewSlopeResult(ho, hz);

    // Height of the current hinge above the ground; the given height while no ground is known there.
    auto heightHere = [&]()
    {
        const double ground0 = ElevationFromSections(station, ho, 0.0, ground, 1);
        return ground0 == kUnsetElevation ? q : hz - ground0;
    };
    auto clipped = [&](SlopeResult* r)
    {
        if (r)
            ClipSlopeAtRightOfWay(station, ho, hz, r, chain, chainStart, direction, ground);
        return r;
    };
    auto stepFor = [&](double divisor)
    {
        double step = 0.003;
        if (divisor > 0.0 && 1.0 / divisor < step)
        {
            step = 1.0 / divisor;
            if (step > s)
                step = s * 2.0 / 3.0;
        }
        return step;
    };
    auto lineToGround = [&](double slope)
    {
        const double step = s < 0.003 ? s * 2.0 / 3.0 : 0.003;
        return clipped(FindGroundCrossing(station, ho, hz, ho + 1000.0 * direction, hz + slope * g * 1000.0,
                                          heightHere(), step, ground));
    };

    for (int i = 0; i < 25; ++i)
    {
        if (layers == 0 && i < 4 && m_layer_sections[i] && S[i] != -kRoadUnset)
        {
            const double d0 = ElevationFromSections(station, ho, hz, m_layer_sections[i], 0);
            if (d0 != kUnsetElevation)
                if (SlopeResult* x =
                        FindGroundCrossing(station, ho, hz, ho + 1000.0 * direction, hz + S[i] * g * 1000.0,
                                           d0, 0.003, m_layer_sections[i]))
                {
                    D[i] = std::fabs(x->elevation - hz);
                    delete x;
                }
        }
        if (S[i] == -kRoadUnset)
        {
            if (i == 0)
                return nullptr;
            return lineToGround(S[i - 1]);
        }
        if (i > 0 && smooth == 1 && series != 1)
        {
            double step = 0.1;
            if (D[i - 1] > 0.0 && 1.0 / D[i - 1] < step)
            {
                step = 1.0 / D[i - 1];
                if (step > s)
                    step = s * 2.0 / 3.0;
            }
            const double h = D[i] > 0.0 ? D[i] - D[i - 1] : D[i - 1] / 2.0;
            const double target = D[i - 1] + h / 4.0;
            for (int k = 1; k <= 9; ++k)
            {
                const double slope = S[i - 1] + k * (S[i] - S[i - 1]) / 10.0;
                if (slope == 0.0)
                    continue;
                if (SlopeResult* x = FindGroundCrossing(station, ho, hz, ho + target / slope * direction,
                                                        hz + target * g, heightHere(), step, ground))
                    return clipped(x);
            }
        }
        if (D[i] > 0.0)
        {
            const double h = series == 1 && i > 0 ? D[i] - D[i - 1] : D[i];
            const double po = ho + h / S[i] * direction, pz = hz + h * g;
            if (SlopeResult* x =
                    FindGroundCrossing(station, ho, hz, po, pz, heightHere(), stepFor(D[i]), ground))
                return clipped(x);
            if (series == 1)
            {
                if (firstSegment)
                    return NewSlopeResult(po, pz);
                SlopeResult point{po, pz, {0, 0}, 0};
                int moved =
                    ClipSlopeAtRightOfWay(station, ho, hz, &point, chain, chainStart, direction, ground);
                ho = point.offset;
                hz = point.elevation;
                char code[16];
                std::snprintf(code, sizeof code, cut ? "CUT%d" : "FILL%d", i + 1);
                AddSectionPoint(ho, hz, 0.0, 0.0, 0.0, code);
                if (bench == 1)
                {
                    const double bo = ho + m_bench_value2 * direction,
                                 bz = hz + m_bench_value2 * m_bench_value3 * 0.01;
                    if (SlopeResult* x =
                            FindGroundCrossing(station, ho, hz, bo, bz, heightHere(), stepFor(D[i]), ground))
                        return clipped(x);
                    SlopeResult benchEnd{bo, bz, {0, 0}, 0};
                    moved = ClipSlopeAtRightOfWay(station, ho, hz, &benchEnd, chain, chainStart, direction,
                                                  ground);
                    ho = benchEnd.offset;
                    hz = benchEnd.elevation;
                    std::snprintf(code, sizeof code, "BENCH%d", i + 1);
                    AddSectionPoint(ho, hz, 0.0, 0.0, 0.0, code);
                }
                const double height = heightHere();
                if ((!cut && height < 0.0) || (cut && height > 0.0) || moved)
                    return NewSlopeResult(ho, hz);
                s = 0.04 * std::fabs(height);
            }
            continue;
        }
        return lineToGround(S[i]);
    }
    if (S[4] == -kRoadUnset)
        return nullptr;
    return lineToGround(S[4]);
}

int RoadDesign::SubgradeSideToGround(double hingeOffset, double hingeElevation, int side, double direction,
                                     const RoadListNode* ground, double station, double hinge[2],
                                     double end[2])
{
    hinge[0] = end[0] = hingeOffset;
    hinge[1] = end[1] = hingeElevation;
    int result = 1;
    if (m_current_section)
        station = m_current_section->station;
    const bool right = side == 1;
    double d = ground ? ElevationFromSections(station, hingeOffset, hingeElevation, ground, 0) : -100.0;
    if (ground && (right ? m_right_fill_ditch_on : m_left_fill_ditch_on))
        d -= right ? m_right_fill_ditch_depth : m_left_fill_ditch_depth;

    auto moveBy = [&](const TemplateStep* e)
    {
        end[0] = hingeOffset + e->width * direction;
        end[1] = hingeElevation + e->width * ElementGradient(e);
    };
    if (d < 0.0)
    {
        const TemplateStep* ditch = right ? m_right_ditch_elements : m_left_ditch_elements;
        if (ditch)
        {
            moveBy(ditch);
            return 0;
        }
    }
    else
    {
        const TemplateStep* berm = right ? m_right_berm_elements : m_left_berm_elements;
        if ((right ? m_right_berm_on : m_left_berm_on) &&
            d >= (right ? m_right_berm_depth : m_left_berm_depth) && berm)
        {
            moveBy(berm);
            return 1;
        }
        if ((right ? m_right_guard_rail_on : m_left_guard_rail_on) &&
            d >= (right ? m_right_guard_rail_height : m_left_guard_rail_height))
        {
            // The gradient of the section's outer edge on this side, subgrade points left out.
            const SectionPoint* a = nullptr;
            const SectionPoint* b = nullptr;
            if (m_current_section)
                for (const SectionPoint* p = m_current_section->points; p; p = p->next)
                {
                    if (std::strstr(p->code, "SUBGRADE"))
                        continue;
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
            double gradient = 0.0;
            if (a && b && b->offset != a->offset)
                gradient = right ? (b->elevation - a->elevation) / (b->offset - a->offset)
                                 : (a->elevation - b->elevation) / (b->offset - a->offset);
            const double width = right ? m_right_guard_rail_width : m_left_guard_rail_width;
            hinge[0] = end[0] = hingeOffset + width * direction;
            hinge[1] = end[1] = hingeElevation + width * gradient;
        }
    }
    if (!ground)
        return result;
    const double height = ElevationFromSections(station, hinge[0], hinge[1], ground, 0);
    SlopeResult* slope = nullptr;
    if (height >= 0.0)
    {
        slope = SlopeToGround(station, hinge[0], hinge[1], direction,
                              right ? m_right_fill_slopes : m_left_fill_slopes,
                              right ? m_right_fill_heights : m_left_fill_heights, m_fill_smooth,
                              m_fill_series, -1.0, height, ground, nullptr, 0.0, 1);
        result = 0;
    }
    else
        slope = SlopeToGround(station, hinge[0], hinge[1], direction,
                              right ? m_right_cut_slopes : m_left_cut_slopes,
                              right ? m_right_cut_heights : m_left_cut_heights, m_cut_smooth, m_cut_series,
                              1.0, height, ground, nullptr, 0.0, 1);
    if (slope)
    {
        end[0] = slope->offset;
        end[1] = slope->elevation;
        delete slope;
    }
    return result;
}
