#pragma once

// What the job keeps of the last point averaging for its raw notes: the number of measurements,
// the standard deviations of northing, easting and elevation, and one entry per reading or point
// taken part in the average (its text and how it was used).

#include <cstdint>
#include <string>
#include <vector>

struct PtAvgEntry
{
    std::string m_Text;
    int32_t m_Usage = 0;
};

struct PointAveragingBlock
{
    int32_t m_Count = 0;
    double m_StdDevNorth = -98765432.1;
    double m_StdDevEast = -98765432.1;
    double m_StdDevElevation = -98765432.1;
    std::vector<PtAvgEntry> m_Entries;
};
