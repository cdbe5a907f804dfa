#pragma once

// The block of a stored point in the point notes file (".not") and the raw notes that go with
// it: the user's note, the GNSS quality figures, date and time, heights, prism constants, point
// class and the pending cut-sheet and extra texts, each as the job's options ask.

#include <basekit/Errors.h>
#include <cmath>
#include <optional>
#include <string>

class Job;

struct PointNoteQuality
{
    std::string m_HorizontalLabel;
    double m_Horizontal = 0.0;
    std::string m_VerticalLabel;
    double m_Vertical = 0.0;
    std::string m_Status;
    int m_Satellites = 0;
    // Satellites per system when the receiver gives them (-1: no answer).
    int m_Gps = -1;
    int m_Glonass = 0;
    int m_BeiDou = 0;
    int m_Galileo = 0;
    double m_Age = 999.0;
    double m_Pdop = 0.0, m_Hdop = 0.0, m_Vdop = 0.0, m_Tdop = 0.0, m_Gdop = 0.0;
    std::string m_NorthLabel;
    double m_North = 0.0;
    std::string m_EastLabel;
    double m_East = 0.0;
};

struct PointNoteInput
{
    std::string m_PointId;
    // Options of the job.
    bool m_NoteOn = false;
    bool m_RmsOn = false;
    int m_TimeOn = 0;
    bool m_HeightsOn = false;
    bool m_Env3D = true;
    bool m_StoreCutSheet = false;
    bool m_CutSheetToNotes = true; // the cut-sheet output includes the note file
    // The store.
    int m_StoreKind = 0; // 7: no note prompt
    bool m_Gnss = false;
    bool m_CutSheetStore = false;
    int m_ViewStoreMode = 0; // 4: no raw quality note; 2 with an offset: offset heights
    // What the note prompt gave; none when it was cancelled or not shown.
    std::optional<std::string> m_Note;
    const PointNoteQuality* m_Quality = nullptr;
    std::string m_Date, m_Time;
    double m_CalculatedScale = NAN; // GNSS scale at the position, when it is noted per point
    double m_AntennaHeight = 0.0;
    bool m_HasOffset = false;
    bool m_OffsetKind3 = false;
    double m_OffsetHeight1 = 0.0, m_OffsetHeight2 = 0.0;
    double m_InstrumentHeight = 0.0;
    std::optional<double> m_RodHeight;
    std::string m_PointClass;
    double m_BacksightPrism = 0.0, m_ForesightPrism = 0.0;
    // Pending texts; the writer takes them (empties what it used).
    std::string* m_CutSheetText = nullptr;
    std::string* m_ExtraText = nullptr;
};

struct PointNoteOutput
{
    std::string m_Block; // empty: no block for the point
    std::string m_Raw;   // raw notes, each beginning with a line feed
};

// The raw GNSS quality note of a block: the horizontal and vertical figures and the status, then
// the satellites (with their breakdown by system when known), the correction age, the DOPs and the
// north and east figures that are given.
std::string GNSSQualityNoteText(const PointNoteQuality& quality);
// False when there is nothing to write for the store.
bool NeedsPointNotes(const PointNoteInput& input);
// Builds the block and the raw notes; takes the pending texts it uses.
PointNoteOutput BuildPointNotes(PointNoteInput& input);
// Replaces the point's block in the notes file and appends the raw notes to the job's raw
// file. When the notes file cannot be written nothing is written to either file.
ErrorID WritePointNotes(Job& job, const std::string& notesFile, PointNoteInput& input);
