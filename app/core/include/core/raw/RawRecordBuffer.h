#pragma once

// The pending raw record: callers put one or more records into it, each beginning with a line
// feed, and the job's writer (Job::WriteRawRecord) appends it to the raw file and empties it.
// The buffer grows with the record, so names and descriptions of any length fit. User texts go
// into it through RawFieldText and RawNoteText, so a comma or line break in a name or a
// description cannot add fields or records.

#include <basekit/Errors.h>
#include <cmath>
#include <cstdint>
#include <string>

std::string& RawRecordBuffer();
void ClearPendingRawNote();

// A value of a field that other fields follow: commas and line breaks become blanks.
std::string RawFieldText(const std::string& text);
// The trailing note of a record, which may hold commas: line breaks become blanks.
std::string RawNoteText(const std::string& text);

// What the writer last noted in the raw file, so that a state note is written only when its
// subject changed.
struct RawWriterMemory
{
    bool m_JobOpened = true; // set when a job is opened; the first full write clears it
    // 2 and 3 total station, 0, 1, 4 and 5 GNSS.
    int32_t m_InstrumentMode = 2;
    bool m_Hybrid = false;
    std::string m_CoordinateSystemNoted;
    bool m_CoordinateSystemWritten = false;
    double m_ScaleFactorNoted = NAN;
    int32_t m_Env3DNoted = -1;
    double m_LastInstrumentHeight = -98765432.1;
    double m_LastRodHeight = -98765432.1;
    double m_LastTemperature = NAN;
    double m_LastPressure = NAN;
    std::string m_LastBacksightOccupied;
    std::string m_LastBacksightPoint;
    double m_LastBacksightCircle = 0.0;
    // A set-up note after the BK record: 11656 when on, else 2171 for the backsight method 1.
    bool m_SetupNote = false;
    int32_t m_BacksightMethod = 0;
};

// The program's version note: the program name, "Version" and the version number.
std::string RawVersionNoteText();
