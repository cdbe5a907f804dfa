#pragma once

// The evidence of a total-station resection, written into the job's raw file as notes after the
// setup records: the resulting station, the points used, the adjustment's quality figures and,
// per point, its readings, residuals and whether it took part in each solution.

#include <basekit/Errors.h>
#include <cstdint>
#include <string>

class Job;

struct ResectionReading
{
    double m_HorizontalAngle = 0.0; // decimal degrees
    double m_ZenithAngle = 0.0;     // decimal degrees
    double m_Distance = 0.0;
};

struct ResectionPointResult
{
    std::string m_Id;
    std::string m_Description;
    ResectionReading m_Direct;
    bool m_HasReverse = false;
    ResectionReading m_Reverse;
    double m_RodHeight = 0.0;
    double m_DistanceResidual = 0.0;
    double m_ElevationResidual = 0.0;
    double m_AngularResidual = 0.0; // arc seconds; none for the first point
    int32_t m_XYNotUsed = 0;
    int32_t m_ZNotUsed = 0;
};

struct ResectionResult
{
    static constexpr int kMaxPoints = 10;
    int m_PointCount = 0;
    ResectionPointResult m_Points[kMaxPoints];
    double m_AngularRms = 0.0; // arc seconds
    double m_DistanceRms = 0.0;
    double m_ElevationRms = 0.0;
    double m_StdDevNorth = 0.0;
    double m_StdDevEast = 0.0;
    double m_Closure = 0.0; // 0 when there is none
};

// The station the resection gave, as the job holds it after the setup was stored.
struct ResectionStation
{
    std::string m_Id;
    std::string m_Description;
    double m_North = 0.0;
    double m_East = 0.0;
    double m_Elevation = 0.0;
    double m_InstrumentHeight = 0.0;
};

// The note lines, each beginning with a line feed (what WriteResectionNotes appends).
std::string FormatResectionNotes(const ResectionResult& result, const ResectionStation& station,
                                 bool totalStationMode, bool tenthsOfSecond);

// Appends the notes to the job's raw file; the first failed write is given back.
ErrorID WriteResectionNotes(Job& job, const ResectionResult& result, const ResectionStation& station,
                            bool totalStationMode, bool tenthsOfSecond);
