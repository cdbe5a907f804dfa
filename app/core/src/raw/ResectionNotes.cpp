// Raw file notes of a total-station resection.

#include <algorithm>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/raw/ResectionNotes.h>
#include <cstdio>

namespace
{
template <typename... Args> std::string Printf(const char* format, Args... args)
{
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::string Angle(double degrees, bool tenths)
{
    char text[64];
    FormatAngleNumber(text, sizeof text, degrees, tenths);
    return text;
}

std::string Reading(int index, const char* face, const ResectionPointResult& point,
                    const ResectionReading& reading, bool tenths)
{
    return Printf("\n--Reading %d(%s):FP%s,AR%s,ZE%s,SD%.4lf--%s,HR%.3f", index, face,
                  RawFieldText(point.m_Id).c_str(), Angle(reading.m_HorizontalAngle, tenths).c_str(),
                  Angle(reading.m_ZenithAngle, tenths).c_str(), reading.m_Distance,
                  RawFieldText(point.m_Description).c_str(), point.m_RodHeight);
}
} // namespace

std::string FormatResectionNotes(const ResectionResult& result, const ResectionStation& station,
                                 bool totalStationMode, bool tenthsOfSecond)
{
    std::string notes;
    if (totalStationMode)
        notes += Printf("\n--Resection:HI%.3f,PN%s,N %.4lf,E %.4lf,EL%.4lf,--%s", station.m_InstrumentHeight,
                        RawFieldText(station.m_Id).c_str(), station.m_North, station.m_East,
                        station.m_Elevation, RawNoteText(station.m_Description).c_str());

    const int n = std::clamp(result.m_PointCount, 0, ResectionResult::kMaxPoints);
    std::string used = "\n--Points Used:";
    bool first = true;
    for (int i = 0; i < n; ++i)
    {
        const ResectionPointResult& p = result.m_Points[i];
        if (p.m_XYNotUsed && p.m_ZNotUsed)
            continue;
        if (!first)
            used += ",";
        used += RawFieldText(p.m_Id);
        first = false;
    }
    notes += used;

    if (result.m_Closure != 0.0 && n == 2)
        notes += Printf("\n--Closure:%.0f", result.m_Closure);
    else
    {
        notes += Printf("\n--StDev:N%.4f,E%.4f", result.m_StdDevNorth, result.m_StdDevEast);
        notes += Printf("\n--Dist RMS:%.4f", result.m_DistanceRms);
        notes += Printf("\n--Ang RMS(Sec):%.4f", result.m_AngularRms);
        notes += Printf("\n--Elev RMS:%.4f", result.m_ElevationRms);
    }

    for (int i = 0; i < n; ++i)
    {
        const ResectionPointResult& p = result.m_Points[i];
        notes += Reading(i + 1, "D", p, p.m_Direct, tenthsOfSecond);
        if (p.m_HasReverse)
            notes += Reading(i + 1, "R", p, p.m_Reverse, tenthsOfSecond);
        char angular[16] = "N/A";
        if (i > 0)
            std::snprintf(angular, sizeof angular, "%.1f", p.m_AngularResidual);
        notes += Printf("\n--Residuals:Dist %.4f,Ang(sec) %s,Elv %.4f", p.m_DistanceResidual, angular,
                        p.m_ElevationResidual);
        notes +=
            Printf("\n--Used XY: %s, Used Z: %s", p.m_XYNotUsed ? "No" : "Yes", p.m_ZNotUsed ? "No" : "Yes");
    }
    return notes;
}

ErrorID WriteResectionNotes(Job& job, const ResectionResult& result, const ResectionStation& station,
                            bool totalStationMode, bool tenthsOfSecond)
{
    RawRecordBuffer() = FormatResectionNotes(result, station, totalStationMode, tenthsOfSecond);
    return job.WriteRawRecord(0);
}
