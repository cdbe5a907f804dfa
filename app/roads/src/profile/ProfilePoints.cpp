// The vertical profile as a point chain (x the station, y the design elevation), so that the
// operations that draw and measure point lists work on a profile too.

#include "roads/design/RoadDesign.h"

#include <cmath>

int RoadDesign::AppendProfilePoint(double station, AlignmentPoint** head, AlignmentPoint** tail)
{
    if (*tail && !(station >= (*tail)->east + 0.000001))
        return 0;
    const double z = GetProfileElevation(station, m_section_profile, 0.0, nullptr);
    return AppendAlignmentPoint(this, head, tail, station, z, 0.0, 0.0, 1, 0) ? 0 : 1;
}

AlignmentPoint* RoadDesign::BuildProfilePoints(int* status, int keyStations)
{
    int localStatus = 0;
    int& st = status ? *status : localStatus;
    st = 0;
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    auto fail = [&]()
    {
        st = 9;
        return FreeAlignmentPoints(head);
    };
    const ProfilePoint* first = m_section_profile;
    if (!first)
        return nullptr;
    if (keyStations)
    {
        if (!first->next)
            return nullptr;
        if (AppendProfilePoint(first->station, &head, &tail))
            return fail();
        for (const ProfilePoint* a = first; a->next; a = a->next)
        {
            const ProfilePoint* b = a->next;
            if (b->station - a->station < 0.000001)
                continue;
            const double h = (b->station - a->station) * 0.02;
            double after = a->length_after;
            double before = b->length_before;
            if (a->radius != 0.0)
            {
                const double back[2] = {b->station, b->elevation};
                const double vpi[2] = {a->station, a->elevation};
                const double centre[2] = {a->length_before, a->length_after};
                double tangent[2];
                CircleCurveTangent(back, vpi, centre, a->radius, tangent);
                after = tangent[0];
            }
            if (b->radius != 0.0)
            {
                const double back[2] = {a->station, a->elevation};
                const double vpi[2] = {b->station, b->elevation};
                const double centre[2] = {b->length_before, b->length_after};
                double tangent[2];
                CircleCurveTangent(back, vpi, centre, b->radius, tangent);
                before = tangent[0];
            }
            // Count the samples rather than add the step, so that the stations stay exact.
            for (int k = 1;; ++k)
            {
                const double s = a->station + h * k;
                if (!(s < b->station - 1e-9))
                    break;
                if (AppendProfilePoint(s, &head, &tail))
                    return fail();
                const double next = a->station + h * (k + 1);
                if (after >= 0.000001 && next > a->station + after && s < a->station + after &&
                    AppendProfilePoint(a->station + after, &head, &tail))
                    return fail();
                if (before >= 0.000001 && next > b->station - before && s < b->station - before &&
                    AppendProfilePoint(b->station - before, &head, &tail))
                    return fail();
            }
            if (AppendProfilePoint(b->station, &head, &tail))
                return fail();
        }
        return head;
    }
    const ProfilePoint* last = first;
    while (last->next)
        last = last->next;
    double h = (last->station - first->station) * 0.02;
    if (std::fabs(h) <= 0.000001)
        h = 0.05;
    for (int k = 0;; ++k)
    {
        const double s = first->station + h * k;
        if (s > last->station + 1e-9 && k > 0)
            break;
        const double z = GetProfileElevation(s, m_section_profile, 0.0, nullptr);
        if (!AppendAlignmentPoint(this, &head, &tail, s, z, 0.0, 0.0, 1, 1))
            return fail();
        if (s > last->station)
            break;
    }
    return head;
}
