// The finished template section at one station: the template's step chains walked outward from
// the centre, pavement rotated about the superelevation pivots with its rollover limited, medians
// and their closing lines, and end elevations taken from edge profiles named like the steps.

#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"
#include "sections/TemplateStepGeometry.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

// A pivot split inside a plain step: the step cut at the pivot and the part inserted after it.
struct PivotSplit
{
    TemplateStep* pivot = nullptr;
    TemplateStep* cut = nullptr; // the step that was split, or none
};

// Finds the step that starts at (or holds) a pivot a distance out from the chain's start, splitting
// a plain step that the pivot falls inside of.
PivotSplit FindPivotStep(TemplateStep* chain, double distance)
{
    PivotSplit result;
    if (distance == 0.0 || !chain)
        return result;
    double sum = 0.0;
    double before = 0.0;
    TemplateStep* last = nullptr;
    for (TemplateStep* s = chain; s && sum < distance; s = s->next)
    {
        before = sum;
        // The head of a chain only holds the chain's offsets.
        if (s != chain)
            sum += TemplateStepWidth(s);
        last = s;
    }
    if (!last)
        return result;
    if (sum == distance)
    {
        result.pivot = last->next;
        return result;
    }
    if (sum < distance)
        return result; // the pivot lies beyond the chain
    if (last->curb || last->median)
    {
        result.pivot = last;
        return result;
    }
    if (last == chain)
        return result;
    TemplateStep* part = NewTemplateStep();
    if (!part)
        return result;
    const double d = std::fabs(before - distance);
    SetHeapString(&part->text, last->text ? last->text : "", false);
    part->slope = last->slope;
    part->slope_kind = last->slope_kind;
    part->width = last->width - d;
    part->next = last->next;
    last->width = d;
    SetHeapString(&last->text, "SUPER PIVOT", true);
    last->next = part;
    result.pivot = part;
    result.cut = last;
    return result;
}

// Undoes a pivot split: the cut step gets its text and width back.
void MergePivotSplit(PivotSplit& split)
{
    if (!split.cut)
        return;
    TemplateStep* cut = split.cut;
    TemplateStep* part = cut->next;
    FreeHeapString(&cut->text);
    cut->text = part->text;
    part->text = nullptr;
    cut->width += part->width;
    cut->next = part->next;
    delete part;
    split.pivot = nullptr;
    split.cut = nullptr;
}

// The slope of a neighbouring step that a matching gutter follows; 0 when there is none to follow.
double NeighbourSlope(const TemplateStep* step)
{
    if (!step || step->curb || step->slope == 0.0 || (step->slope_kind == 2 && step->width == 0.0))
        return 0.0;
    return TemplateStepSlope(step);
}

OutlinePoint* ReverseOutlinePoints(OutlinePoint* list)
{
    OutlinePoint* reversed = nullptr;
    while (list)
    {
        OutlinePoint* next = list->next;
        list->next = reversed;
        reversed = list;
        list = next;
    }
    return reversed;
}

const TemplateStep* StepBefore(const TemplateStep* chain, const TemplateStep* step)
{
    for (const TemplateStep* s = chain; s; s = s->next)
        if (s->next == step)
            return s;
    return nullptr;
}

} // namespace

OutlinePoint* RoadDesign::TakeOutlineBlock()
{
    if (!m_point_pool_free)
    {
        auto* block = new OutlinePoint();
        block->pool_next = nullptr;
        if (!m_point_pool_first)
            m_point_pool_first = block;
        else
            m_point_pool_last->pool_next = block;
        m_point_pool_last = block;
        m_point_pool_registry[block] = block;
        m_point_pool_free = block;
    }
    OutlinePoint* taken = m_point_pool_free;
    m_point_pool_free = taken->pool_next;
    return taken;
}

OutlinePoint* RoadDesign::AddOutlinePoint(double offset, double elevation, double pivotOffset,
                                          double pivotElevation, double slope, std::int32_t insertAfter)
{
    if (slope != 0.0)
        RotateAboutPivot(this, &offset, &elevation, pivotOffset, pivotElevation, slope);
    OutlinePoint* p = TakeOutlineBlock();
    p->offset = offset;
    p->elevation = elevation;
    p->value = 0.0;
    p->mark = 0;
    p->next = nullptr;
    if (m_current_side == -1)
    {
        p->next = m_section_outline;
        m_section_outline = p;
        return p;
    }
    if (m_current_side == 1)
    {
        if (!m_section_outline)
            m_section_outline = p;
        else
        {
            OutlinePoint* last = m_section_outline;
            while (last->next)
                last = last->next;
            last->next = p;
        }
        return p;
    }
    OutlinePoint* before = nullptr;
    OutlinePoint* q = m_section_outline;
    while (q && q->offset < offset)
    {
        before = q;
        q = q->next;
    }
    if (!before)
    {
        p->next = m_section_outline;
        m_section_outline = p;
        return p;
    }
    if (q && insertAfter == 1)
    {
        p->next = q->next;
        q->next = p;
        return p;
    }
    if (q && q->offset == offset)
    {
        if (elevation < q->elevation)
            q->elevation = elevation;
        return q;
    }
    p->next = q;
    before->next = p;
    return p;
}

double RoadDesign::ReplaceOutlineSpan(double x1, double z1, double x2, double z2, double y1, double y2,
                                      const Subgrade* subgrade, const Subgrade* firstSubgrade,
                                      double direction, std::int32_t endLine, std::int32_t insertAfter,
                                      OutlinePoint** layerPoints)
{
    std::int32_t k = 0;
    for (const Subgrade* s = firstSubgrade; s; s = s->next)
    {
        ++k;
        if (s == subgrade)
            break;
    }
    if (firstSubgrade && firstSubgrade == m_left_subgrades)
        k = -k;
    const double v = direction * 0.001;

    // A layer line goes into the outline by offset, whichever side is being built.
    const std::int32_t side = m_current_side;
    m_current_side = 0;
    OutlinePoint* c1 = AddOutlinePoint(x1, y1, 0.0, 0.0, 0.0, 0);
    OutlinePoint* c2 = AddOutlinePoint(x2, y2, 0.0, 0.0, 0.0, insertAfter);
    OutlinePoint* a = m_section_outline;
    while (a && a != c1 && a != c2)
        a = a->next;
    OutlinePoint* b = a ? a->next : nullptr;
    while (b && b != c1 && b != c2)
        b = b->next;
    if (!a || !b)
    {
        m_current_side = side;
        return 0.0;
    }

    OutlinePoint* layer = layerPoints ? *layerPoints : nullptr;
    if (direction < 0.0)
        layer = ReverseOutlinePoints(layer);
    auto between = [&](double x, double from, double to)
    { return std::fabs(x - from) > 0.01 && std::fabs(x - to) > 0.01; };

    // The polygon: the old outline from A to B, then back along the new line.
    std::vector<std::array<double, 2>> ring;
    for (OutlinePoint* p = a->next; p && p != b->next; p = p->next)
        ring.push_back({p->offset, p->elevation});
    std::vector<std::array<double, 2>> line;
    if (direction >= 0.0)
    {
        line.push_back({x1, y1});
        line.push_back({x1 + v, z1});
        for (OutlinePoint* p = layer; p; p = p->next)
            if (between(p->offset, x1, x2))
                line.push_back({p->offset, p->elevation});
        if (endLine == 1)
            line.push_back({x2 - v, z2});
        line.push_back({x2, y2});
    }
    else
    {
        line.push_back({x2, y2});
        if (endLine == 1)
            line.push_back({x2 - v, z2});
        for (OutlinePoint* p = layer; p; p = p->next)
            if (between(p->offset, x1, x2))
                line.push_back({p->offset, p->elevation});
        line.push_back({x1 + v, z1});
        line.push_back({x1, y1});
    }
    for (auto it = line.rbegin(); it != line.rend(); ++it)
        ring.push_back(*it);
    AlignmentPoint* chain = nullptr;
    for (auto it = ring.rbegin(); it != ring.rend(); ++it)
    {
        auto* n = new AlignmentPoint();
        n->east = (*it)[0];
        n->north = (*it)[1];
        n->next = chain;
        chain = n;
    }
    const double area = AlignmentPointsArea(this, chain);
    FreeAlignmentPoints(chain);

    a->next = b;
    a->mark = k;
    b->mark = k;
    const double lineStart = x1 + v;
    const double lineEnd = insertAfter == 1 ? x2 : x2 - v;
    AddOutlinePoint(lineStart, z1, 0.0, 0.0, 0.0, 0)->mark = k;
    AddOutlinePoint(lineEnd, z2, 0.0, 0.0, 0.0, insertAfter)->mark = k;
    for (OutlinePoint* p = layer; p; p = p->next)
        if (between(p->offset, lineStart, lineEnd))
            AddOutlinePoint(p->offset, p->elevation, 0.0, 0.0, 0.0, 0)->mark = k;
    m_current_side = side;
    if (direction < 0.0)
        layer = ReverseOutlinePoints(layer);
    if (layerPoints)
        *layerPoints = layer;
    return area;
}

OutlinePoint* RoadDesign::BuildTemplateSection(double station, double centreElevation, std::int32_t variant,
                                               double* leftDistance, double* rightDistance,
                                               const char* pointName, const char* secondPointName,
                                               double centreOffset, const RoadListNode* ground)
{
    const double S = station;
    double e = centreElevation;
    const double c = centreOffset;

    SelectTemplateAtStation(S);
    // A hinge held by an earlier subgrade pass makes this section run its layers again.
    const bool hingeFlag = variant == 0 && (m_fill_pivot != 0 || m_cut_pivot != 0);
    int processedSteps = 0;
    m_left_end_point = nullptr;
    m_right_end_point = nullptr;
    m_section_centre_elevation = e;

    // The section record, kept in station order; a second section at one station is refused.
    RoadListNode* node = NewRoadListNode(S);
    if (!node)
        return nullptr;
    node->source = variant;
    RoadListNode* before = nullptr;
    RoadListNode* at = m_work_section;
    while (at && at->station < S)
    {
        before = at;
        at = at->next;
    }
    if (at && at->station == S)
    {
        FreeSectionList(this, node);
        return nullptr;
    }
    node->next = at;
    if (before)
        before->next = node;
    else
        m_work_section = node;
    m_current_section = node;

    OutlinePoint* start = TakeOutlineBlock();
    start->offset = c;
    start->elevation = e;
    start->value = 0.0;
    start->mark = 0;
    start->next = nullptr;
    m_section_outline = start;

    const int L = ApplyStepTransitions(S, 0);
    const int I = IsInSuperelevationRange(S);
    const int N = I == 1 ? IsSuperelevationCurveNegative(S) : 0;

    // With the low-edge setting the centre is moved so that the low edge stays where the normal
    // crown puts it.
    if (I == 1 && m_super_edge_spec == 1 && m_super_high_point2[0] == '\0')
    {
        const double g = GetSuperelevationSlope(S, 0.0, 0);
        const bool lowRight = N == 1;
        TemplateStep* chain = lowRight ? m_right_surface : m_left_surface;
        const double D = TemplatePointDistance(m_super_low_point, chain, 1, lowRight ? 1.0 : -1.0, S, 1, c);
        double a = 0.0;
        double h = 0.0;
        bool applies = false;
        for (TemplateStep* s = chain ? chain->next : nullptr; s && a < D; s = s->next)
        {
            if (s->curb || s->median)
            {
                a += TemplateStepWidth(s);
                continue;
            }
            double w = s->width;
            a += w;
            if (a > D)
                w -= a - D;
            if (s->slope_kind == 2)
                h += s->slope;
            else
            {
                const double u = TemplateStepSlope(s);
                h += w * u;
                if (g < u)
                    applies = true;
            }
        }
        if (applies)
        {
            e = e + h - D * g;
            m_section_centre_elevation = e;
        }
    }

    const char* leftFirst = N == 1 ? m_super_high_point : m_super_low_point;
    const char* leftSecond = N == 1 ? m_super_high_point2 : m_super_low_point2;
    const char* rightFirst = N == 1 ? m_super_low_point : m_super_high_point;
    const char* rightSecond = N == 1 ? m_super_low_point2 : m_super_high_point2;
    const int leftRaised = N == 1 ? 1 : 0;
    const int rightRaised = N == 1 ? 0 : 1;

    // Walks one side's steps outward from the centre point.
    auto runSide = [&](TemplateStep* chain, double outward, int raised, const TemplateStep* firstPivot,
                       const TemplateStep* secondPivot, int symmetricChain, double point[2])
    {
        double X = c;
        double Z = e;
        double p = 0.0;
        double lastEdgeStation = kRoadUnset;
        int state = secondPivot ? -1 : 0;
        const bool left = outward < 0.0;
        for (TemplateStep* step = chain ? chain->next : nullptr; step; step = step->next)
        {
            ++processedSteps;
            if (step == secondPivot)
                state = 0;
            if (step == firstPivot)
                state = 1;
            step->pivot_state = state;

            if (step->curb)
            {
                // The gutter follows a flat line, a given slope or the slope of a neighbouring step.
                const Curb* curb = step->curb;
                m_curb_end[0] = X;
                m_curb_end[1] = Z;
                double k = 0.0;
                if (curb->slope_kind == 3)
                    k = curb->slope * 0.01;
                else if (curb->slope_kind == 2)
                {
                    if (left)
                        k = curb->left == 1 ? NeighbourSlope(StepBefore(chain, step))
                                            : -NeighbourSlope(step->next);
                    else if ((curb->left == 1 && m_template_symmetric != 1) ||
                             (curb->left != 1 && m_template_symmetric == 1))
                        k = -NeighbourSlope(step->next);
                    else
                        k = NeighbourSlope(
                            StepBefore(symmetricChain ? m_left_surface : m_right_surface, step));
                }
                if (curb->slope_kind != 1 && state == 0 && I == 1)
                    k = GetSuperelevationSlope(S, k, raised);
                bool reversed;
                double sign;
                if (left)
                {
                    reversed = curb->left == 1;
                    sign = reversed ? 1.0 : -1.0;
                }
                else if (m_template_symmetric == 1)
                {
                    reversed = curb->left == 1;
                    sign = reversed ? -1.0 : 1.0;
                }
                else
                {
                    reversed = curb->left != 1;
                    sign = reversed ? -1.0 : 1.0;
                }
                switch (curb->type)
                {
                case 1:
                    reversed ? BuildCurbType1Reversed(variant, curb, sign, X, Z, k)
                             : BuildCurbType1(variant, curb, sign, X, Z, k);
                    break;
                case 2:
                    reversed ? BuildCurbType2Reversed(variant, curb, sign, X, Z, k)
                             : BuildCurbType2(variant, curb, sign, X, Z, k);
                    break;
                case 3:
                    reversed ? BuildCurbType3Reversed(variant, curb, sign, X, Z, k)
                             : BuildCurbType3(variant, curb, sign, X, Z, k);
                    break;
                default:
                    break;
                }
                X = m_curb_end[0];
                Z = m_curb_end[1];
                p = k;
                continue;
            }

            if (step->median)
            {
                const Median* median = step->median;
                const char* name = median->name;
                auto* span = new MedianSpan();
                span->start_offset = X;
                span->end_offset = X + outward * TemplateStepWidth(step);
                span->next = node->median_spans;
                node->median_spans = span;

                const double q = (state == 0 && I == 1) ? GetSuperelevationSlope(S, 0.0, raised) : 0.0;
                // q rises outward; the rotation's slope rises to the left, so the right side turns
                // the other way to follow its pavement.
                const double turn = outward > 0.0 ? -q : q;
                const double X0 = X;
                const double Z0 = Z;
                double W = 0.0;
                double H = 0.0;
                MedianGrade* previous = nullptr;
                MedianGrade* lastGrade = nullptr;
                const MedianGrade* closing = nullptr;
                for (MedianGrade* g = median->grades; g; g = g->next)
                {
                    g->previous = previous;
                    previous = g;
                    lastGrade = g;
                    W += g->width;
                    H += g->value;
                    if (!closing && g->end_flag == 1)
                        closing = g;
                }
                char code[160];
                int number = 0;
                double px = X0;
                double pz = Z0;
                for (const MedianGrade* g = median->grades; g && g != closing; g = g->next)
                {
                    px += outward * g->width;
                    pz += g->value;
                    std::snprintf(code, sizeof code, "%s%d", name, ++number);
                    AddSectionPoint(px, pz, X0, Z0, turn, code);
                }
                if (closing)
                {
                    const double T[2] = {px, pz};
                    std::snprintf(code, sizeof code, "SUBGRADE--%s", name);
                    AddSectionPoint(X0, Z0, X0, Z0, turn, code);
                    double fx = X0 + outward * W;
                    double fz = Z0 + H;
                    AddOutlinePoint(fx, fz, X0, Z0, turn, 0);
                    AddSectionPoint(fx, fz, X0, Z0, turn, code);
                    for (const MedianGrade* g = lastGrade; g && g != closing; g = g->previous)
                    {
                        fx -= outward * g->width;
                        fz -= g->value;
                        AddOutlinePoint(fx, fz, X0, Z0, turn, 0);
                        AddSectionPoint(fx, fz, X0, Z0, turn, code);
                    }
                    AddSectionPoint(T[0], T[1], X0, Z0, turn, code);
                    px = T[0];
                    pz = T[1];
                    AddOutlinePoint(px, pz, X0, Z0, turn, 0);
                }
                // The current point is where the top line ends, rotated like the points.
                if (turn != 0.0)
                    RotateAboutPivot(this, &px, &pz, X0, Z0, turn);
                X = px;
                Z = pz;
                p = q;
                continue;
            }

            double endX;
            double endZ;
            double u = p;
            double edgeStation = lastEdgeStation;
            if (step->width == 0.0 && step->slope_kind == 2)
            {
                // A vertical step: a drop or a rise at the point.
                endX = X + outward * 0.001;
                endZ = Z + step->slope;
            }
            else
            {
                u = TemplateStepSlope(step);
                if (state == 0 && I == 1)
                    u = GetSuperelevationSlope(S, u, raised);
                // The change of cross slope over a pivot is limited.
                const bool beforeSecond = secondPivot && step->next == secondPivot;
                if (step == firstPivot || beforeSecond)
                {
                    if (beforeSecond)
                        p = GetStepCrossSlope(secondPivot, chain, state, I, raised, firstPivot, secondPivot,
                                              S);
                    const bool A = secondPivot ? (raised == 1 ? state == -1 : state == 1) : raised != 1;
                    const double M = m_super_max_difference;
                    if (u < p)
                    {
                        if (p - u > M && !A && step->slope_kind != 2)
                            u = p - M;
                        else if (A && m_super_low_adjust == 1 && p > 0.0)
                            u = p;
                    }
                    else
                    {
                        if (u - p > M && !A && step->slope_kind != 2)
                            u = p + M;
                        else if (A && m_super_low_adjust == 1 && p < 0.0)
                            u = p;
                    }
                }
                endX = X + outward * step->width;
                endZ = Z + step->width * u;
                double centre[2] = {0.0, 0.0};
                const double s = ApplyEdgeAlignment(step, centre, left ? 1 : 0, S, u, c, X, &endX, Z, &endZ);
                edgeStation = s != kRoadUnset ? s : kRoadUnset;
                lastEdgeStation = edgeStation;
            }

            const AlignmentFileEntry* profiles = m_use_list_slots ? CurrentProfileSlot() : m_profile_list;
            for (const AlignmentFileEntry* entry = profiles; entry; entry = entry->next)
            {
                if (!entry->profile || entry->side == (left ? 1 : 0) || !entry->name || !step->text ||
                    std::strcmp(entry->name, step->text) != 0)
                    continue;
                const bool ranged = entry->doubles[0] != kRoadUnset && entry->doubles[1] != kRoadUnset;
                const bool outside = ranged && (S < std::fmin(entry->doubles[0], entry->doubles[1]) ||
                                                S > std::fmax(entry->doubles[0], entry->doubles[1]));
                const double at =
                    edgeStation != kRoadUnset && (m_use_list_slots || outside) ? edgeStation : S;
                const double elevation = GetProfileElevationInRange(at, entry->profile, 0.0);
                if (elevation == kRoadUnset)
                    continue;
                endZ = elevation;
                if (entry->integers[0] == 1 && u != 0.0)
                    endX = X + outward * std::fabs((elevation - Z) / u);
            }

            AddOutlinePoint(endX, endZ, 0.0, 0.0, 0.0, 0);
            AddSectionPoint(endX, endZ, 0.0, 0.0, 0.0, step->text ? step->text : "");
            X = endX;
            Z = endZ;
            p = u;
        }
        point[0] = X;
        point[1] = Z;
    };

    PivotSplit leftP1, leftP2;
    if (I == 1)
    {
        const double d1 = TemplatePointDistance(leftFirst, m_left_surface, 1, 1.0, kRoadUnset, 0, 0.0);
        const double d2 = TemplatePointDistance(leftSecond, m_left_surface, 1, 1.0, kRoadUnset, 0, 0.0);
        leftP1 = FindPivotStep(m_left_surface, d1);
        leftP2 = FindPivotStep(m_left_surface, d2);
    }
    m_current_side = -1;
    AddSectionPoint(c, e, 0.0, 0.0, 0.0, "CENTER");
    double point[2] = {c, e};
    if (m_intersection_side != 2)
        runSide(m_left_surface, -1.0, leftRaised, leftP1.pivot, leftP2.pivot, 0, point);
    MergePivotSplit(leftP2);
    MergePivotSplit(leftP1);
    m_left_hinge[0] = point[0];
    m_left_hinge[1] = point[1];
    m_left_end_point = node->points;
    if (hingeFlag || (variant != 0 && processedSteps > 0))
        BuildSubgradeLayers(m_left_subgrades, m_left_surface, -1.0, leftRaised, I, S, leftP1.pivot,
                            leftP2.pivot, c, ground);
    m_section_left_end[0] = point[0];
    m_section_left_end[1] = point[1];
    if (L == 1)
        RestoreTemplateValues();

    const int L2 = ApplyStepTransitions(S, 1);
    const int symmetric = m_template_symmetric == 1 && L2 == 0 ? 1 : 0;
    TemplateStep* R = symmetric ? m_left_surface : m_right_surface;
    PivotSplit rightP1, rightP2;
    if (I == 1)
    {
        const double d1 = TemplatePointDistance(rightFirst, R, 1, 1.0, kRoadUnset, 0, 0.0);
        const double d2 = TemplatePointDistance(rightSecond, R, 1, 1.0, kRoadUnset, 0, 0.0);
        rightP1 = FindPivotStep(R, d1);
        rightP2 = FindPivotStep(R, d2);
    }
    m_current_side = 1;
    point[0] = c;
    point[1] = e;
    if (m_intersection_side != 1)
        runSide(R, 1.0, rightRaised, rightP1.pivot, rightP2.pivot, symmetric, point);
    MergePivotSplit(rightP2);
    MergePivotSplit(rightP1);
    m_right_hinge[0] = point[0];
    m_right_hinge[1] = point[1];
    m_right_end_point = node->points;
    while (m_right_end_point && m_right_end_point->next)
        m_right_end_point = m_right_end_point->next;
    if (hingeFlag || (variant != 0 && processedSteps > 0))
        BuildSubgradeLayers(m_right_subgrades, R, 1.0, rightRaised, I, S, rightP1.pivot, rightP2.pivot, c,
                            ground);
    m_section_right_end[0] = point[0];
    m_section_right_end[1] = point[1];

    if (pointName && *pointName)
    {
        if (leftDistance)
            *leftDistance = TemplatePointDistance(pointName, m_left_surface, 1, 1.0, kRoadUnset, 0, 0.0);
        if (rightDistance)
            *rightDistance = TemplatePointDistance(pointName, m_right_surface, 1, 1.0, kRoadUnset, 0, 0.0);
        m_named_offset_left =
            TemplatePointDistance(secondPointName, m_left_surface, 1, 1.0, kRoadUnset, 0, 0.0);
        m_named_offset_right =
            TemplatePointDistance(secondPointName, m_right_surface, 1, 1.0, kRoadUnset, 0, 0.0);
    }
    if (L2 == 1)
        RestoreTemplateValues();
    return m_section_outline;
}
