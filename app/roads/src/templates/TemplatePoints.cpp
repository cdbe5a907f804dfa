// Named points of the finished template: distances along a step chain, steps that reach to an
// alignment of the road, edge alignments across the road at a station, and the switch to the
// single stake slopes.

#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
double MedianWidth(const Median* m)
{
    double w = 0.0;
    for (const MedianGrade* g = m->grades; g && g->end_flag != 1; g = g->next)
        w += g->width;
    return w;
}

bool StepMatches(const TemplateStep* s, const std::string& name)
{
    if (s->curb && name == s->curb->name)
        return true;
    if (s->median && name == s->median->name)
        return true;
    return !s->curb && !s->median && s->text && name == s->text;
}

// A straight two-point probe from s to e.
struct Probe
{
    AlignmentPoint start;
    AlignmentPoint end;
    Probe(double sx, double sy, double ex, double ey)
    {
        start.east = sx;
        start.north = sy;
        end.east = ex;
        end.north = ey;
        start.next = &end;
    }
};

// Probes from p along n (right) or against it (left) with lengths 50, 75, 100 and 500, then once
// through both sides; true and the crossing when one met the chain, with twoSided telling which.
// A left probe may also run inwards from its far end (farStart), so that the crossing farthest from
// the base point is met first.
// Where a probe line meets a chain: the edge alignments take the line's own meeting with the
// chain's lines and arcs, the step widths the crossing of two point chains.
bool ProbeMeets(RoadDesign* design, const Probe& probe, const AlignmentPoint* chain, double x[3], bool asLine)
{
    if (asLine)
    {
        const PointXYZ line[2] = {{probe.start.east, probe.start.north, 0.0},
                                  {probe.end.east, probe.end.north, 0.0}};
        PointXYZ hit;
        if (IntersectLineWithPolyline(design, line, chain, &hit) != 1)
            return false;
        x[0] = hit.x;
        x[1] = hit.y;
        x[2] = 0.0;
        return true;
    }
    double along = 0.0;
    int unused = 0;
    return IntersectPointChains(design, &probe.start, chain, &along, &unused, x, 1e-6, nullptr, 0) == 1;
}

bool ProbeAcross(RoadDesign* design, const double p[2], const double n[2], bool right,
                 const AlignmentPoint* chain, double x[3], bool* twoSided, bool farStart = false,
                 bool asLine = false)
{
    *twoSided = false;
    for (double length : {50.0, 75.0, 100.0, 500.0})
    {
        double s = right ? -0.01 : 0.01;
        double e = right ? length : -length;
        if (!right && farStart)
            std::swap(s, e);
        Probe probe(p[0] + s * n[0], p[1] + s * n[1], p[0] + e * n[0], p[1] + e * n[1]);
        if (ProbeMeets(design, probe, chain, x, asLine))
            return true;
    }
    *twoSided = true;
    Probe probe(p[0] - 500.0 * n[0], p[1] - 500.0 * n[1], p[0] + 500.0 * n[0], p[1] + 500.0 * n[1]);
    return ProbeMeets(design, probe, chain, x, asLine);
}

} // namespace

double DistanceAlongChain(const AlignmentPoint* chain, const double x[2], bool* found)
{
    std::vector<PolylineVertex> v;
    for (; chain; chain = chain->next)
        v.push_back(PolylineVertex{chain->east, chain->north, chain->bulge});
    PointXYZ point{x[0], x[1], 0.0};
    bool met = false;
    const double along = DistanceAlongPolyline(v.data(), v.size(), point, met);
    if (found)
        *found = met;
    return along;
}

double RoadDesign::TemplatePointDistance(const char* text, const TemplateStep* first, int includeOwn,
                                         double side, double station, int alignmentControl, double baseOffset)
{
    if (!text)
        return 0.0;
    std::string name(text);
    std::size_t cut = name.find('+');
    if (cut == std::string::npos)
        cut = name.find('-');
    if (cut != std::string::npos)
        name.resize(cut);
    if (!name.empty() && ((name[0] >= '0' && name[0] <= '9') || name[0] == '.'))
        return std::strtod(name.c_str(), nullptr);

    auto elementWidth = [&](const TemplateStep* s, double before)
    {
        double w = 0.0;
        if (s->curb)
            w += s->curb->base;
        if (s->median)
            w += MedianWidth(s->median);
        if (s->curb || s->median)
            return w;
        if (alignmentControl == 1 && m_alignment_list)
        {
            const double a = GetStepWidthToAlignment(m_alignment_list, s->text, s->width, before,
                                                     m_centerline_points, m_start_station, station, side,
                                                     baseOffset, nullptr, nullptr, 0, nullptr);
            return a == kRoadUnset ? 0.0 : a;
        }
        return s->width;
    };

    double d = 0.0;
    const TemplateStep* match = nullptr;
    for (const TemplateStep* s = first ? first->next : nullptr; s; s = s->next)
    {
        if (StepMatches(s, name))
        {
            match = s;
            break;
        }
        d += elementWidth(s, d);
    }
    if (!match)
        d = 0.0;
    else if (includeOwn == 1)
        d += elementWidth(match, d);
    if (const char* plus = std::strchr(text, '+'))
        d += std::strtod(plus + 1, nullptr);
    if (const char* minus = std::strchr(text, '-'))
        d -= std::strtod(minus + 1, nullptr);
    return d;
}

void RoadDesign::UseStakeSlopes(int on)
{
    if (m_slope_lists_state <= 1)
        return;
    double* cut[4] = {m_left_cut_slopes, m_left_cut_heights, m_right_cut_slopes, m_right_cut_heights};
    double* fill[4] = {m_left_fill_slopes, m_left_fill_heights, m_right_fill_slopes, m_right_fill_heights};
    auto copy = [&](bool toLists)
    {
        for (int k = 0; k < 4; ++k)
            for (auto [series, list] :
                 {std::pair{cut[k], m_cut_slope_lists[k]}, std::pair{fill[k], m_fill_slope_lists[k]}})
            {
                SlopeValueNode* n = list;
                for (int i = 0; i < 25 && n; ++i, n = n->next)
                    toLists ? (void)(n->value = series[i]) : (void)(series[i] = n->value);
            }
    };
    if (on)
    {
        // Only the outermost switch saves: a nested one would otherwise save the stake slopes
        // over the template's own series and lose them.
        if (m_slope_lists_state == 2)
        {
            m_saved_fill_ratio = m_fill_ratio;
            m_saved_cut_ratio = m_cut_ratio;
            copy(true);
        }
        ResetSlopeTables();
        m_left_cut_slopes[0] = m_right_cut_slopes[0] = m_default_cut_ratio;
        m_left_fill_slopes[0] = m_right_fill_slopes[0] = m_default_fill_ratio;
        m_fill_ratio = m_cut_ratio = 1;
        ConvertSlopeTables();
        ++m_slope_lists_state;
        return;
    }
    if (m_slope_lists_state == 3)
    {
        m_fill_ratio = m_saved_fill_ratio;
        m_cut_ratio = m_saved_cut_ratio;
        copy(false);
    }
    if (m_slope_lists_state > 2)
        --m_slope_lists_state;
}

double RoadDesign::GetStepWidthToAlignment(const AlignmentFileEntry* entries, const char* text,
                                           double nominalWidth, double precedingWidth,
                                           AlignmentPoint* centerline, double startStation, double station,
                                           double side, double baseOffset, double* stationOut, int* entryOut,
                                           int keepNegative, std::string* textOut)
{
    if (stationOut)
        *stationOut = station;
    if (entryOut)
        *entryOut = 0;
    bool fallback = false;
    const bool right = side == 1.0;
    for (const AlignmentFileEntry* e = entries; e; e = e->next)
    {
        if (!e->centerline_points || !centerline || e->side != (right ? 1 : 0) || !text || !e->name ||
            std::strcmp(e->name, text) != 0)
            continue;
        double n[2], c[3];
        if (PointAtStation(centerline, startStation, station, n, c) == 1)
        {
            const double b[2] = {c[0] + n[0] * baseOffset, c[1] + n[1] * baseOffset};
            double x[3] = {0.0, 0.0, 0.0};
            bool twoSided = false;
            if (ProbeAcross(this, b, n, right, e->centerline_points, x, &twoSided, true))
            {
                double w = std::hypot(x[0] - b[0], x[1] - b[1]);
                double foot[2], where[2];
                const int placed = StationOffsetOnPointChain(this, centerline, x, 0, kRoadUnset, foot, where,
                                                             0, 1, nullptr, 0, 0);
                const bool elsewhere = placed == 1 && std::fabs(station - (where[0] + startStation)) > 0.1 &&
                                       w - std::fabs(where[1]) > 0.1;
                if (!elsewhere)
                {
                    if (twoSided && placed == 1 && ((where[1] > 0.0 && right) || (where[1] < 0.0 && !right)))
                        w = -w;
                    w -= precedingWidth;
                    double own[2];
                    if (StationOffsetOnPointChain(this, e->centerline_points, x, 0, kRoadUnset, foot, own, 0,
                                                  0, nullptr, 0, 0) == 1)
                    {
                        if (stationOut)
                            *stationOut = own[0];
                        if (entryOut)
                            *entryOut = e->integers[1];
                        if (textOut)
                            textOut->clear();
                        return w < 0.0 && keepNegative == 0 ? 0.0 : w;
                    }
                }
            }
        }
        if (e->integers[2] == 1)
        {
            fallback = true;
            if (entryOut)
                *entryOut = e->integers[1];
            if (textOut)
                *textOut = e->description ? e->description : "";
        }
    }
    return fallback ? kRoadUnset : nominalWidth;
}

int RoadDesign::EdgeDistancesAtStation(double station, double* left, double* right,
                                       const AlignmentPoint* leftChain, const AlignmentPoint* rightChain)
{
    *left = *right = kRoadUnset;
    double n[2], p[3];
    if (PointAtStation(m_centerline_points, m_start_station, station, n, p) != 1)
        return 0;
    double x[3];
    int met = 0;
    if (leftChain)
    {
        Probe probe(p[0] + 0.01 * n[0], p[1] + 0.01 * n[1], p[0] - kRoadUnset * n[0],
                    p[1] - kRoadUnset * n[1]);
        if (ProbeMeets(this, probe, leftChain, x, true))
        {
            *left = std::hypot(x[0] - p[0], x[1] - p[1]);
            ++met;
        }
    }
    if (rightChain)
    {
        Probe probe(p[0] - 0.01 * n[0], p[1] - 0.01 * n[1], p[0] + kRoadUnset * n[0],
                    p[1] + kRoadUnset * n[1]);
        if (ProbeMeets(this, probe, rightChain, x, true))
        {
            *right = std::hypot(x[0] - p[0], x[1] - p[1]);
            ++met;
        }
    }
    return met == 2 ? 1 : 0;
}

double RoadDesign::ApplyEdgeAlignment(const TemplateStep* step, double centre[2], int leftSide,
                                      double station, double slope, double centreOffset, double startOffset,
                                      double* endOffset, double startElevation, double* endElevation)
{
    double result = kRoadUnset;
    const AlignmentFileEntry* list = m_use_list_slots ? CurrentAlignmentSlot() : m_alignment_list;
    if (!list || !step || !step->text)
        return result;
    const bool left = leftSide == 1;
    for (const AlignmentFileEntry* e = list; e; e = e->next)
    {
        if (!e->centerline_points || !m_centerline_points || e->side != (left ? 0 : 1) || !e->name ||
            !*e->name || std::strcmp(step->text, e->name) != 0)
            continue;
        double n[2], p[3];
        if (PointAtStation(m_centerline_points, m_start_station, station, n, p) != 1)
            continue;
        centre[0] = p[0];
        centre[1] = p[1];
        double x[3];
        bool twoSided = false;
        if (!ProbeAcross(this, p, n, !left, e->centerline_points, x, &twoSided, false, true))
            continue;
        bool found = false;
        const double along = DistanceAlongChain(e->centerline_points, x, &found);
        result = found ? along : kRoadUnset;
        const double d = std::hypot(p[0] - x[0], p[1] - x[1]);
        double w = left ? d - (centreOffset - startOffset) : d - (startOffset - centreOffset);
        if (w < 0.0)
            w = 0.0;
        *endOffset = left ? startOffset - w : startOffset + w;
        *endElevation = slope * w + startElevation;
    }
    return result;
}
