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

// A record or note built with a printf format of the program's own (never a user's text).
std::string RawPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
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
    // The coordinate system last noted for GNSS work: its name, datum kind, geoid file, the
    // geoid model switch, the scale point northing and the EDM mode.
    std::string m_ProjectionNoted;
    int32_t m_DatumKindNoted = -1;
    std::string m_GeoidNoted;
    bool m_GeoidWritten = false;
    int32_t m_GeoOnNoted = -1;
    double m_ScalePointNoted = NAN;
    std::string m_EdmModeNoted;
    int32_t m_BaseTranslationNoted = 0; // off until switched on
    bool m_EdmModeWritten = false;
    // The name of the last target noted (targets are told apart by name, blind to case).
    std::string m_LastTargetName;
    bool m_TargetNoted = false;

    // What the instruments in use tell the writer; the program keeps these current.
    // The job's target-note option: '1' writes no target notes.
    char m_TargetNoteOption = '0';
    // The total station's target mode: 0 no target notes, 0x8000000 target types, else prism constants.
    int32_t m_TargetMode = 0;
    bool m_BacksightShot = false;
    bool m_TenthsOfSecond = false; // the total station reads tenths of a second
    std::string m_EdmModeText;     // the total station's EDM mode as shown
    double m_TSRodHeight = 0.0;    // metres
    // The GNSS pole: rod height in job units, the receiver's tilt limit in metres and whether its
    // settings allow tilt correction.
    double m_GnssRodHeight = 0.0;
    double m_TiltLimit = 0.0;
    bool m_ReceiverAllowsTilt = false;
    // The current instrument: its class (make code) and model index; -1 for none.
    int32_t m_InstrumentClass = -1;
    int32_t m_InstrumentModel = 0;
    // GNSS logging: the receiver runs as a base (and its receiver mode), the log file extension,
    // the logging interval (seconds) and the receiver's own texts (empty when it gives none).
    bool m_GnssBase = false;
    int32_t m_ReceiverMode = 0;
    std::string m_LogFileExtension;
    double m_LogIntervalSeconds = 0.0;
    std::string m_ReceiverSerial, m_ReceiverRinex, m_ReceiverFirmware;
};

// The program's version note: the program name, "Version" and the version number.
std::string RawVersionNoteText();
