#pragma once

// The result of the reliability (RVQ) analysis of repeated GNSS readings of one point, kept by the
// job until its notes are written.

#include <cstdint>
#include <string>
#include <vector>

struct RvqReadingEntry
{
    std::string m_Text;
    int32_t m_First = 0;
    int32_t m_Second = 0;
};

struct RvqAnalysisResult
{
    bool m_Failed = false;
    int32_t m_HorizontalCount = 0;
    int32_t m_VerticalCount = 0;
    double m_StdH = 0.0, m_StdV = 0.0;
    double m_ExtR_H = 0.0, m_ExtR_V = 0.0;
    int32_t m_Number = 0;
    std::string m_Area;
    std::string m_Delay;
    int32_t m_Significance = 0;
    std::string m_Probability; // empty: no probability
    int32_t m_AntennaFreehand = 0;
    std::vector<RvqReadingEntry> m_Entries;
};
