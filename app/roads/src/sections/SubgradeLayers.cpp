// Subgrade layers under one side of a template section. Each layer's bottom line starts at the
// outer end of a named template element at the layer's depth below the surface, follows the
// template steps (or its own slope) for its extent, and closes upward, by wrapping back, or with
// its own side slope until it meets the section outline. The line replaces the outline span above
// it, so the next layer is measured from it, and the area between them is kept per layer.

#include "core/util/Conversions.h"
#include "core/util/GeometryPrimitives.h"
#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"
#include "sections/TemplateStepGeometry.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

struct Corner
{
    double offset;
    double elevation;
};

// The extent of a layer from its text: terms joined by "+" and "-", each a number or the width of
// the element that bears the name.
double LayerExtent(RoadDesign* design, const char* text, const TemplateStep* chain)
{
    std::string rest = text ? text : "";
    double total = 0.0;
    double sign = 1.0;
    for (;;)
    {
        std::size_t cut = rest.find('+');
        double nextSign = 1.0;
        if (cut == std::string::npos)
        {
            cut = rest.find('-');
            nextSign = -1.0;
        }
        if (cut == std::string::npos)
        {
            total += sign * GetStepWidthByName(design, rest.c_str(), chain);
            return total;
        }
        total += sign * GetStepWidthByName(design, rest.substr(0, cut).c_str(), chain);
        rest = rest.substr(cut + 1);
        sign = nextSign;
    }
}

// The outline as a table of positions and elevations with the layer marks.
AlignmentPoint* OutlineTable(const OutlinePoint* outline)
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (const OutlinePoint* p = outline; p; p = p->next)
    {
        AlignmentPoint* a =
            AppendAlignmentPoint(nullptr, &head, &tail, p->offset, p->elevation, 0.0, 0.0, 1, 0);
        if (!a)
            break;
        a->kind = p->mark;
    }
    return head;
}

bool Cross(const PointXYZ& a, const PointXYZ& b, const PointXYZ& c, const PointXYZ& d, PointXYZ& out)
{
    return ComputeSegmentIntersection(a, b, c, d, true, out, nullptr) == kIntersectionFound;
}
} // namespace

void RoadDesign::BuildSubgradeLayers(const Subgrade* first, TemplateStep* chain, double sigma, int raised,
                                     int inSuper, double station, const TemplateStep* pivot1,
                                     const TemplateStep* pivot2, double c, const RoadListNode* ground)
{
    if (m_fill_pivot == 2)
        m_fill_pivot = 0;
    if (m_cut_pivot == 2)
        m_cut_pivot = 0;
    m_current_side = 0;
    const double M = m_super_max_difference;
    MedianSpan* records = nullptr;
    MedianSpan** link = &records;
    auto gss = [&](double q) { return GetSuperelevationSlope(station, q, raised); };
    auto distance = [&](const char* name)
    { return TemplatePointDistance(name, chain, 1, 1.0, kRoadUnset, 0, 0.0); };
    // The rollover limit between the slope before a pivot step and the slope after it.
    auto holdAgainst = [&](const TemplateStep* at, double before, double value)
    {
        const bool a = !pivot2 ? raised != 1 : !(at->pivot_state == -1 && raised == 1);
        if (value >= before)
        {
            if (!a && value - before > M)
                return before + M;
            if (a && m_super_low_adjust == 1 && before < 0.0)
                return before;
        }
        else
        {
            if (!a && before - value > M)
                return before - M;
            if (a && m_super_low_adjust == 1 && before > 0.0)
                return before;
        }
        return value;
    };
    auto rollover = [&](const TemplateStep* st, double& u, double& p)
    {
        const bool beforeSecond = pivot2 && st->next == pivot2;
        if (st != pivot1 && !beforeSecond)
            return;
        if (beforeSecond)
            p = GetStepCrossSlope(st->next, chain, st->pivot_state, inSuper, raised, pivot1, pivot2, station);
        u = holdAgainst(st, p, u);
        p = u;
    };

    int k = 0;
    for (const Subgrade* R = first; R; R = R->next)
    {
        ++k;
        // 1. Layer values.
        const double d = R->direction == 1 ? 1.0 : -1.0;
        const double delta = d * sigma;
        const int type = inSuper == 1 ? (raised == 1 ? R->high_type : R->low_type) : 0;
        const double s1 = (raised == 1 ? R->high_slope : R->low_slope) / 100.0;
        const double s2 = (raised == 1 ? R->high_slope2 : R->low_slope2) / 100.0;
        const double s3 = (raised == 1 ? R->high_slope3 : R->low_slope3) / 100.0;
        int F = inSuper;
        char code[36];
        std::snprintf(code, sizeof code, "SUBGRADE%d", k);

        // 2.-7. Start distance, superelevation range, extent and pivot.
        double t = distance(R->offset_name);
        if (R->move_kind != 2)
        {
            if (t < distance(raised == 1 ? m_super_high_point2 : m_super_low_point2))
                F = 0;
            if (t > distance(raised == 1 ? m_super_high_point : m_super_low_point))
                F = 0;
        }
        double E = LayerExtent(this, R->move_name, chain);
        const double P = F == 1 ? distance(raised == 1 ? R->high_pivot : R->low_pivot) : 0.0;
        if (t <= 0.0)
            t = 0.001;
        if (m_intersection_step_name && *m_intersection_step_name && m_intersection_side != 0 &&
            !std::strstr(R->move_name, m_intersection_step_name))
        {
            double V = 0.0;
            for (const TemplateStep* s = chain ? chain->next : nullptr; s; s = s->next)
                if (s->text && StrCmpNoCase(s->text, m_intersection_step_name) == 0)
                    V = s->saved_width;
            if (V > 0.0)
            {
                if (t > V)
                    t -= V;
                else
                    E -= V - t;
            }
        }

        // 8. Start points: on the surface and at the layer's depth below it.
        double Ys = 0.0, Zs = 0.0;
        AlignmentPoint* table = OutlineTable(m_section_outline);
        GetSubgradeOffsetAtStation(table, c + t * sigma + 0.001 * delta, &Ys, &Zs, R, first);
        FreeAlignmentPoints(table);
        const double X0 = c + t * sigma;
        if (delta < 0.0)
        {
            AddSectionPoint(X0, Zs, 0.0, 0.0, 0.0, code);
            AddSectionPoint(X0, Ys, 0.0, 0.0, 0.0, code);
        }
        else
        {
            AddSectionPoint(X0, Ys, 0.0, 0.0, 0.0, code);
            AddSectionPoint(X0, Zs, 0.0, 0.0, 0.0, code);
        }
        double X = X0, Z = Zs;
        double p = 0.0, u = 0.0;
        double lastCorner = X0;
        std::vector<Corner> corners;
        const TemplateStep* stopStep = nullptr;
        auto addCorner = [&](double x, double z)
        {
            AddSectionPoint(x, z, 0.0, 0.0, 0.0, code);
            corners.push_back({x, z});
        };

        // 9. The layer line.
        if (R->move_kind == 2)
        {
            u = R->move_value / 100.0;
            if (F == 1)
                u = gss(u) * d;
        }
        else if (R->direction == 1)
        {
            // Outward along the steps.
            double S = 0.0;
            TemplateStep* st = chain ? chain->next : nullptr;
            while (st)
            {
                double w = TemplateStepWidth(st);
                if (st->curb || st->median)
                {
                    S += w;
                    st = st->next;
                    continue;
                }
                if (S + w < t)
                {
                    p = TemplateStepSlope(st);
                    if (inSuper == 1 && st->pivot_state == 0)
                        p = gss(p) * d;
                    S += w;
                    st = st->next;
                    continue;
                }
                u = TemplateStepSlope(st);
                if (F == 1 && st->pivot_state == 0)
                    u = gss(u) * d;
                rollover(st, u, p);
                stopStep = st;
                TemplateStep* following = st->next;
                while (following && (following->curb || following->median))
                {
                    w += TemplateStepWidth(following);
                    following = following->next;
                }
                if (!following)
                    break;
                const double inner = S + w;
                if ((F == 1 && P != 0.0 && inner >= P) || inner >= t + E)
                    break;
                const double r = inner - t;
                if (r != 0.0)
                {
                    const double x = X + delta * r;
                    const double z = following->slope_kind == 2 ? Z + following->slope : Z + u * r;
                    addCorner(x, z);
                    lastCorner = x;
                    E -= r;
                    t = inner;
                    X = x;
                    Z = z;
                }
                S = inner;
                st = following;
            }
        }
        else
        {
            // Inward along the steps, from the chain's outer end.
            std::vector<TemplateStep*> steps;
            double T = 0.0;
            for (TemplateStep* s = chain ? chain->next : nullptr; s; s = s->next)
            {
                steps.push_back(s);
                T += TemplateStepWidth(s);
            }
            if (P < t && P > t - E)
                E = t - P;
            const double layerEnd = t - E;
            double D = 0.0;
            for (std::size_t i = steps.size(); i-- > 0;)
            {
                TemplateStep* st = steps[i];
                D += TemplateStepWidth(st);
                if (st->curb || st->median)
                    continue;
                const double e = T - D;
                if (e < t)
                {
                    u = TemplateStepSlope(st);
                    p = u;
                    if (F == 1 && st->pivot_state == 0)
                        u = gss(u);
                    if (inSuper == 1 && st->pivot_state == 0)
                        p = gss(p) * d;
                    rollover(st, u, p);
                    stopStep = st;
                    double r = t - e;
                    if (r != 0.0)
                    {
                        if (r > E)
                            r = E;
                        const double x = X + delta * r;
                        const double z = st->slope_kind == 2 ? Z - st->slope : Z - u * r;
                        addCorner(x, z);
                        lastCorner = x;
                        t -= r;
                        E -= r;
                        X = x;
                        Z = z;
                    }
                }
                T = e;
                D = 0.0;
                if (!(e > layerEnd))
                    break;
            }
            u = -u;
        }

        // 10. The end point: at the pivot when it lies ahead, else at the extent.
        double end[2];
        const bool pivotAhead = F == 1 && P != 0.0 && (R->direction == 1 ? t < P : P < t);
        if (pivotAhead)
        {
            const double r = std::fabs(P - t);
            end[0] = X + delta * r;
            end[1] = Z + u * r;
        }
        else
        {
            end[0] = X + delta * E;
            end[1] = Z + u * E;
        }
        if (pivotAhead || E > 0.0)
            addCorner(end[0], end[1]);
        else
            AddSectionPoint(end[0], end[1], 0.0, 0.0, 0.0, code);
        const double before[2] = {X, Z};

        // 11. The end line.
        double lineStart[2] = {end[0], end[1]};
        double reference = end[0];
        double angle = kPi / 2.0;
        if (R->move_direction == 2)
        {
            const double wrap[2] = {end[0] + 0.001 * delta, end[1] + R->wrap_height};
            addCorner(wrap[0], wrap[1]);
            lastCorner = end[0];
            reference = wrap[0];
            lineStart[1] = end[1] + R->wrap_height;
            angle = DirectionAngleXY(lineStart[0], lineStart[1], before[0], before[1] + R->wrap_height);
        }
        else if (R->move_direction != 1)
        {
            double g = u;
            if (type == 1 && F == 1 && pivotAhead)
            {
                g = s1;
                if (s3 > 0.0 && g > s3)
                    g = s3;
                if (s3 < 0.0 && g < s3)
                    g = s3;
                const bool a =
                    !pivot2 ? raised != 1 : !(stopStep && stopStep->pivot_state == -1 && raised == 1);
                if (g > u)
                {
                    if (!a && g - u > M)
                        g = u + M;
                    else if (a && m_super_low_adjust == 1 && u > 0.0)
                        g = u;
                }
                else
                {
                    if (!a && u - g > M)
                        g = u - M;
                    else if (a && m_super_low_adjust == 1 && u < 0.0)
                        g = u;
                }
                if (s1 <= s2 && g > s2)
                    g = s2;
                if (s1 > s2 && g < s2)
                    g = s2;
            }
            else
            {
                if (s3 > 0.0 && g > s3)
                    g = s3;
                if (s3 < 0.0 && g < s3)
                    g = s3;
            }
            angle = DirectionAngleXY(end[0], end[1], end[0] + delta, end[1] + g);
        }
        const PointXYZ startPoint{lineStart[0], lineStart[1], 0.0};
        PointXYZ lineEnd, lineBack;
        PolarPointOrSame(startPoint, angle, 500.0, lineEnd);
        PolarPointOrSame(lineEnd, angle, -500.1, lineBack);

        // 12. Where the end line meets the outline.
        bool found = false;
        PointXYZ crossing;
        std::int32_t insertAfter = 0;
        auto runsInward = [&](double a, double b) { return sigma < 0.0 ? a >= b : a > b; };
        for (const OutlinePoint* q = m_section_outline; q && q->next; q = q->next)
        {
            PointXYZ x;
            if (!Cross(lineBack, lineEnd, PointXYZ{q->offset, q->elevation, 0.0},
                       PointXYZ{q->next->offset, q->next->elevation, 0.0}, x))
                continue;
            const double dNew = std::fabs(x.x - reference);
            const double dKept = std::fabs(crossing.x - reference);
            if (!found || dNew < dKept || dKept < 0.1)
            {
                crossing = x;
                found = true;
                insertAfter = R->move_direction == 0 && runsInward(q->offset, q->next->offset) ? 1 : 0;
            }
        }

        // 13. Nothing met: the side slope, the extended outline, or the layer's own line.
        double endCorner[2] = {end[0], end[1]};
        double outlineElevation = end[1];
        bool closing = found;
        if (!found && m_section_outline)
        {
            OutlinePoint* outer = m_section_outline;
            OutlinePoint* inner = outer->next;
            if (sigma > 0.0)
            {
                OutlinePoint* q = m_section_outline;
                inner = nullptr;
                while (q->next)
                {
                    inner = q;
                    q = q->next;
                }
                outer = q;
            }
            double hinge[2], groundEnd[2];
            const int side = sigma < 0.0 ? 0 : 1;
            const int r = SubgradeSideToGround(outer->offset, outer->elevation, side, sigma, ground, station,
                                               hinge, groundEnd);
            const double* fPrime = r == 1 ? hinge : groundEnd;
            PointXYZ x;
            if (Cross(lineBack, lineEnd, PointXYZ{hinge[0], hinge[1], 0.0},
                      PointXYZ{groundEnd[0], groundEnd[1], 0.0}, x))
            {
                crossing = x;
                found = closing = true;
                insertAfter = 0;
            }
            else if (inner)
            {
                const double dir =
                    DirectionAngleXY(inner->offset, inner->elevation, outer->offset, outer->elevation);
                PointXYZ extended;
                PolarPointOrSame(PointXYZ{outer->offset, outer->elevation, 0.0}, dir, 10.0, extended);
                if (Cross(lineBack, lineEnd, PointXYZ{inner->offset, inner->elevation, 0.0}, extended, x))
                {
                    outer->offset = x.x;
                    outer->elevation = x.y;
                    if (m_fill_pivot == 0)
                        m_fill_pivot = 2;
                    if (m_cut_pivot == 0)
                        m_cut_pivot = 2;
                    crossing = x;
                    found = closing = true;
                    const double a = sigma < 0.0 ? extended.x : inner->offset;
                    const double b = sigma < 0.0 ? inner->offset : extended.x;
                    insertAfter = R->move_direction == 0 && runsInward(a, b) ? 1 : 0;
                }
            }
            if (!found && R->move_direction == 0)
            {
                // The point of the layer's own line at the offset where the side slope ends.
                const double run = lineEnd.x - lineBack.x;
                const double z = run == 0.0
                                     ? lineEnd.y
                                     : lineBack.y + (lineEnd.y - lineBack.y) * (fPrime[0] - lineBack.x) / run;
                addCorner(fPrime[0], z);
                crossing = PointXYZ{fPrime[0], fPrime[1], 0.0};
                found = closing = true;
            }
        }
        if (!found)
        {
            const double from[2] = {R->move_direction == 2 ? end[0] + 0.001 * delta : end[0],
                                    R->move_direction == 2 ? end[1] + R->wrap_height : end[1]};
            PointXYZ beyond;
            PolarPointOrSame(PointXYZ{from[0], from[1], 0.0}, angle, 1.0, beyond);
            AddSectionPoint(beyond.x, beyond.y, 0.0, 0.0, 0.0, code);
            endCorner[0] = beyond.x;
            endCorner[1] = beyond.y;
            outlineElevation = beyond.y;
        }

        // 14. The closing point on the outline.
        if (closing)
        {
            if (R->direction == 1)
            {
                m_current_side = sigma < 0.0 ? -1 : 1;
                AddSectionPoint(crossing.x, crossing.y, 0.0, 0.0, 0.0, code);
            }
            else
            {
                AddSectionPoint(crossing.x + 0.001 * delta, crossing.y, 0.0, 0.0, 0.0, code);
            }
            m_current_side = 0;
            outlineElevation = crossing.y;
            if (R->move_direction == 1)
            {
                endCorner[0] = end[0];
                endCorner[1] = end[1];
            }
            else
            {
                endCorner[0] = crossing.x;
                endCorner[1] = crossing.y;
            }
        }

        // 15. The layer line takes the place of the outline above it.
        std::vector<OutlinePoint> nodes(corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            nodes[i].offset = corners[i].offset;
            nodes[i].elevation = corners[i].elevation;
            nodes[i].next = i + 1 < corners.size() ? &nodes[i + 1] : nullptr;
        }
        OutlinePoint* layer = nodes.empty() ? nullptr : &nodes[0];
        const double area = ReplaceOutlineSpan(X0, Zs, endCorner[0], endCorner[1], Ys, outlineElevation, R,
                                               first, delta, R->move_direction, insertAfter, &layer);

        // 16.-17. The hinge moves to the layer's end; the layer is recorded.
        double* hingeField = sigma < 0.0 ? m_left_hinge : m_right_hinge;
        hingeField[0] = endCorner[0];
        hingeField[1] = endCorner[1];
        auto* record = new (std::nothrow) MedianSpan{};
        if (record)
        {
            record->values[0] = area;
            record->values[1] = 0.0;
            record->start_offset = lastCorner;
            record->end_offset = endCorner[0];
            *link = record;
            link = &record->next;
        }
    }

    if (m_current_section)
    {
        MedianSpan*& list = sigma < 0.0 ? m_current_section->left_layers : m_current_section->right_layers;
        for (MedianSpan* old = list; old;)
        {
            MedianSpan* next = old->next;
            delete old;
            old = next;
        }
        list = records;
    }
    else
    {
        while (records)
        {
            MedianSpan* next = records->next;
            delete records;
            records = next;
        }
    }
}
