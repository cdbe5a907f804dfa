#pragma once

// Takes over a station set-up recorded in another job's raw file: the occupied and backsight
// points are copied into the current job's coordinate file, and the heights, the backsight record,
// the backsight observations and the notes that went with them are written to the current job's
// raw file between an "Orientation imported" note and an "End imported data" note.

#include <deque>
#include <string>

class Data;
class Job;
class RawDataProcessor;
class RawRecord;

class OrientationImport
{
public:
    OrientationImport(RawDataProcessor& source, Job& job) : m_Source(source), m_Job(job) {}

    // -2 when no occupation or no backsight record is chosen, else 1.
    int Import();
    void AddWrittenPoint(const std::string& id);
    // 1 when the id was written in this import (blind to case), else 0.
    int IsPointWritten(const std::string& id) const;
    // Copies the backsight observations that follow the start record, with their points.
    void WriteBacksightObservations(Job& sourceJob);

    const RawRecord* m_Occupation = nullptr;
    const RawRecord* m_Backsight = nullptr;
    const RawRecord* m_Start = nullptr;
    const RawRecord* m_AlternativeStart = nullptr;
    // The measurement hub whose backsight circle follows the import; may be null.
    Data* m_Hub = nullptr;
    // The backsight circle reading taken over (packed degrees as recorded).
    double m_BacksightCircle = 0.0;

private:
    // Stores the point into the current coordinate file; the id it was stored under, or empty.
    std::string StorePoint(const std::string& id, double east, double north, double elevation,
                           const std::string& description, bool compare);
    void Write(const std::string& text);

    RawDataProcessor& m_Source;
    Job& m_Job;
    std::deque<std::string> m_Written;
};
