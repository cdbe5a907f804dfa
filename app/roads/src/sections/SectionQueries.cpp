// Questions built on the cross section at a station: the typical section of the template, the
// template's surface as a line, the re-elevation of a caller's section between its PIVOT points,
// and the design elevation at a station and offset, optionally moved so that a chosen reference
// point of the section lies on the profile.

#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>

namespace
{
bool IsSubgrade(const char* code)
{
    return std::strstr(code, "SUBGRADE") != nullptr;
}

bool IsPivot(const SectionPoint* p)
{
    return std::strcmp(p->code, "PIVOT") == 0;
}
} // namespace

void RoadDesign::BuildTemplateOutline()
{
    CheckTemplateSymmetry(1);
    RoadListNode* ground = NewSymmetricSection(this, 0.0, 1000.0, 0.0, nullptr, nullptr, nullptr);
    if (!ground)
        return;
    // The section of an earlier outline stays in the work list; it would refuse the new one at
    // the same station.
    FreeSectionList(this, m_work_section);
    m_work_section = nullptr;
    RewindPointPool();
    BuildTemplateSection(0.0, 0.0, 1, nullptr, nullptr, nullptr, nullptr, 0.0, ground);
    FreeSectionList(this, ground);

    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (const SectionPoint* p = m_work_section ? m_work_section->points : nullptr; p; p = p->next)
        if (!IsSubgrade(p->code) &&
            !AppendAlignmentPoint(this, &head, &tail, p->offset + 1000.0, p->elevation, 0.0, 0.0, 1, 0))
            break;
    if (m_other_centerline_points == m_centerline_points)
        m_other_centerline_points = nullptr;
    FreeAlignmentPoints(m_centerline_points);
    m_centerline_points = head;
}

void RoadDesign::ApplyProfileReference(SectionItem* items, double station, RoadDesign** otherDesign)
{
    if (m_reference_kind == -1 || !items)
        return;
    SectionShapePoint* shape = nullptr;
    SectionShapePoint* shapeTail = nullptr;
    SectionItemsToShapePoints(&shape, &shapeTail, items);
    const double h = m_profile_height_offset;
    bool haveShift = false;
    double shift = 0.0;
    auto sectionElevation = [&](double offset)
    { return ShapeElevationAtOffset(this, shape, offset, nullptr, nullptr, nullptr, 0, 0); };

    if (m_reference_kind == 2)
    {
        RoadDesign* other = otherDesign ? *otherDesign : nullptr;
        if (other && other->m_centerline_points && m_centerline_points && shape)
        {
            double direction[2] = {0.0, 0.0};
            double point[3] = {0.0, 0.0, 0.0};
            if (PointAtStation(m_centerline_points, m_start_station, station, direction, point) == 1)
            {
                const double o = other->StationOffsetOfPoint(other->m_centerline_points, point, kRoadUnset);
                const double otherStation = other->m_start_station + other->m_distance_along;
                if (o != -kRoadUnset && m_profile)
                {
                    shift = GetProfileElevation(otherStation, m_profile, h) - sectionElevation(0.0);
                    haveShift = true;
                }
            }
        }
    }
    else if (m_reference_kind == 1 && m_reference_code[0] != '\0')
    {
        const double side = m_reference_right == 1 ? 1.0 : -1.0;
        const SectionShapePoint* p =
            FindSectionShapePoint(this, shape, side, 0.0, m_reference_code, m_reference_code[33], '1');
        if (p && m_profile)
        {
            shift = GetProfileElevation(station, m_profile, h) - p->elevation;
            haveShift = true;
        }
    }
    else if (shape)
    {
        const double o = m_reference_right == 0 ? -m_reference_offset : m_reference_offset;
        if (m_profile)
        {
            shift = GetProfileElevation(station, m_profile, h) - sectionElevation(o);
            haveShift = true;
        }
    }
    if (haveShift && shift != 0.0)
        ShiftSectionItemElevations(items, shift);
    FreeSectionShapePoints(shape);
}

void RoadDesign::UpdatePivotSpan(double station, std::uint8_t applyReference, RoadDesign** otherDesign,
                                 SectionPoint* points)
{
    SectionPoint* p1 = points;
    while (p1 && !IsPivot(p1))
        p1 = p1->next;
    if (!p1 || !p1->next)
        return;
    SectionPoint* e = p1;
    while (e->next && !IsPivot(e->next))
        e = e->next;
    if (!e->next || e == p1)
        return;
    SectionItem* items =
        ComputeCrossSection(1, station, 0.0, applyReference ? m_profile_height_offset : 0.0, 1, 0, 0);
    if (applyReference)
        ApplyProfileReference(items, station, otherDesign);
    if (!items)
        return;
    ApplySectionItemElevations(p1->next, e, items);
    FreeSectionItems(&items);
}

double RoadDesign::SectionElevationAtOffset(double station, double offset, std::uint8_t applyReference,
                                            RoadDesign** otherDesign, SectionItem** outPoints, int* outCount,
                                            int* outPosition)
{
    if (outPoints)
        *outPoints = nullptr;
    if (outCount)
        *outCount = 0;
    if (outPosition)
        *outPosition = 0;
    SectionItem* items = nullptr;
    if (m_section_mode != 0)
    {
        items = ComputeCrossSection(m_section_mode + 1, station, 0.0, 0.0, 1, 0, 0);
    }
    else
    {
        items = ComputeCrossSection(1, station, 0.0, applyReference ? m_profile_height_offset : 0.0, 1, 0, 0);
        if (applyReference)
            ApplyProfileReference(items, station, otherDesign);
    }
    if (!items)
        return -kRoadUnset;

    // Point items in order, offsets back in the section convention; code items freed.
    SectionItem* pointHead = nullptr;
    SectionItem* pointTail = nullptr;
    SectionItem* codes = nullptr;
    int count = 0;
    for (SectionItem* i = items; i;)
    {
        SectionItem* next = i->next;
        i->next = nullptr;
        if (i->kind == kSectionPointItem)
        {
            i->offset = -i->offset;
            (pointTail ? pointTail->next : pointHead) = i;
            pointTail = i;
            ++count;
        }
        else
        {
            i->next = codes;
            codes = i;
        }
        i = next;
    }
    FreeSectionItems(&codes);

    // The closing point: the first at the offset, else the first beyond it.
    const SectionItem* before = nullptr;
    const SectionItem* closing = pointHead;
    while (closing && !(std::fabs(closing->offset - offset) <= 1e-6))
    {
        before = closing;
        closing = closing->next;
    }
    if (!closing)
    {
        before = nullptr;
        closing = pointHead;
        while (closing && closing->offset < offset)
        {
            before = closing;
            closing = closing->next;
        }
    }
    double result = -kRoadUnset;
    int position = 0;
    if (!closing)
    {
        result = pointTail ? pointTail->elevation : -kRoadUnset;
        position = 1;
    }
    else if (!before)
    {
        result = closing->elevation;
        position = -1;
    }
    else
    {
        const double run = closing->offset - before->offset;
        result = run == 0.0 ? closing->elevation
                            : before->elevation +
                                  (closing->elevation - before->elevation) * (offset - before->offset) / run;
    }
    if (outPosition)
        *outPosition = position;
    if (outCount)
        *outCount = count;
    if (outPoints)
        *outPoints = pointHead;
    else
        FreeSectionItems(&pointHead);
    return result;
}
