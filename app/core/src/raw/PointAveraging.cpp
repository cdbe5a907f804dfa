#include <cmath>
#include <core/raw/PointAveraging.h>

AveragingResult AveragePositions(std::vector<AveragingItem>& items)
{
    AveragingResult r;
    double se = 0.0, sn = 0.0, sz = 0.0;
    int nh = 0, nv = 0;
    for (const AveragingItem& i : items)
    {
        if (i.m_UseHorizontal)
        {
            se += i.m_East;
            sn += i.m_North;
            ++nh;
        }
        if (i.m_UseVertical)
        {
            sz += i.m_Elevation;
            ++nv;
        }
    }
    if (nh > 0)
    {
        r.m_MeanEast = se / nh;
        r.m_MeanNorth = sn / nh;
        double qe = 0.0, qn = 0.0;
        for (const AveragingItem& i : items)
            if (i.m_UseHorizontal)
            {
                qe += (i.m_East - r.m_MeanEast) * (i.m_East - r.m_MeanEast);
                qn += (i.m_North - r.m_MeanNorth) * (i.m_North - r.m_MeanNorth);
            }
        r.m_SdEast = std::sqrt(qe / nh);
        r.m_SdNorth = std::sqrt(qn / nh);
    }
    if (nv > 0)
    {
        r.m_MeanElevation = sz / nv;
        double qz = 0.0;
        for (const AveragingItem& i : items)
            if (i.m_UseVertical)
                qz += (i.m_Elevation - r.m_MeanElevation) * (i.m_Elevation - r.m_MeanElevation);
        r.m_SdElevation = std::sqrt(qz / nv);
    }
    for (AveragingItem& i : items)
    {
        i.m_HorizontalResidual = i.m_UseHorizontal
                                     ? std::hypot(i.m_East - r.m_MeanEast, i.m_North - r.m_MeanNorth)
                                     : kAverageNotComputed;
        i.m_VerticalResidual =
            i.m_UseVertical ? std::fabs(i.m_Elevation - r.m_MeanElevation) : kAverageNotComputed;
    }
    return r;
}
