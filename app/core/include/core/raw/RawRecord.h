#pragma once

// One line of a job's raw data file (".rw5"), parsed. The raw file is a text file of
// comma-separated records, one per line, each opening with a two- or three-letter tag
// ("SS", "SP", "BK", "LS", ...). Readers turn it into a doubly linked list of RawRecord;
// editing, processing and reports share this model.
//
// Besides the parsed payloads, a record keeps the exact bytes it was read from (the line, its
// line end and any lines before it that made no record), so the editor can write back every
// record it did not change byte for byte.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The value of a height or azimuth that was not given.
constexpr double kRawMissingValue = -98765432.1;

struct RawObservation
{
    std::string m_FromId;  // "OP"
    std::string m_ToId;    // "FP"
    std::string m_ThirdId; // not filled by the readers
    double m_Distance = 0.0;
    double m_Horizontal = 0.0;
    double m_Vertical = 0.0; // decimal degrees, or a length for "CE"
    double m_VerticalAsRead = 0.0;
    // 1..4 bearing NE, SE, SW, NW; 5 AZ; 6 AL; 7 AR; 8 DL; 9 DR; 10 GN; 0 none.
    int32_t m_HorizontalType = 0;
    // 1 VA, 2 ZE, 3 CE, 0 none.
    int32_t m_VerticalType = 0;
    // The distance field was "HD" (horizontal) rather than "SD"; kept so a record is written
    // back with the distance kind it was read with.
    bool m_HorizontalDistance = false;
    std::string m_Description;
    int32_t m_SideShot = 1;
    int32_t m_CL = 0;
    int32_t m_AB = 0;
    int32_t m_FD = 0;
    int32_t m_FR = 0;
    int32_t m_BD = 0;
    int32_t m_BR = 0;
    std::array<int32_t, 4> m_ReductionWords{};
};

struct RawPosition
{
    double m_EastOrLongitude = 0.0;
    double m_NorthOrLatitude = 0.0;
    double m_Elevation = 0.0;
    std::string m_PointId;
    std::string m_Description;
};

// The point part of a record (SP, OC, GS note, GPS and BP).
using RawRecordPoint = RawPosition;

struct RawBacksight
{
    std::string m_OccupiedId;
    std::string m_BacksightId;
    double m_Azimuth = kRawMissingValue;
    double m_Circle = 0.0;
};

struct RawHeights
{
    double m_RodHeight = kRawMissingValue;
    double m_InstrumentHeight = kRawMissingValue;
};

// Coordinate (4 values: easting, northing, elevation, azimuth), setup (4: TE, IE, HI, RD) or
// measurement (6: PE, RE, DT, PP, VP, VR) standard errors. -1, -2 and -3 are the markers
// "*", "!" and "#".
struct RawStandardErrors
{
    std::array<double, 6> m_Values{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    int32_t m_Word = 0;
};

struct RawNote
{
    std::string m_Text;
};

// Kind codes shared by every consumer of the list.
enum RawKind : int
{
    kRawNone = -1,
    kRawCL = 0,
    kRawCLAB = 1,
    kRawAB = 2,
    kRawBD = 3,
    kRawBR = 4,
    kRawFD = 5,
    kRawFR = 6,
    kRawSS = 7,
    kRawTR = 8,
    kRawHeights = 9,
    kRawNote = 10,
    kRawStorePoint = 11,
    kRawGridStorePoint = 12,
    kRawGps = 13,
    kRawBacksight = 14,
    kRawAddedNote = 15,
    kRawEditedNote = 16,
    kRawRemovedNote = 17,
    kRawEmptyNote = 18,
    kRawCSE = 19,
    kRawMSE = 20,
    kRawSSE = 21,
    kRawAzimuth = 22,
    kRawElevation = 23,
    kRawJobNote = 24,
    kRawModeNote = 25,
    kRawOccupation = 26,
    kRawBasePoint = 28,
};

class RawRecord
{
public:
    RawRecord() = default;
    RawRecord(const RawRecord&) = delete;
    RawRecord& operator=(const RawRecord&) = delete;

    std::unique_ptr<RawObservation> m_Observation;
    std::unique_ptr<RawHeights> m_Heights;
    std::unique_ptr<RawBacksight> m_Backsight;
    std::unique_ptr<RawNote> m_Note;
    std::unique_ptr<RawNote> m_SecondNote;
    std::unique_ptr<RawPosition> m_StorePoint;
    std::unique_ptr<RawPosition> m_GridStorePoint;
    std::unique_ptr<RawPosition> m_Gps;
    std::unique_ptr<RawPosition> m_Occupation;
    std::unique_ptr<RawBacksight> m_AzimuthRecord;
    std::unique_ptr<RawPosition> m_ElevationPoint;
    std::unique_ptr<RawStandardErrors> m_CoordinateErrors;
    std::unique_ptr<RawStandardErrors> m_SetupErrors;
    std::unique_ptr<RawStandardErrors> m_MeasurementErrors;

    int32_t m_ProcessingState = 1;
    int32_t m_Row = 0;
    int32_t m_RunStart = 0;
    double m_CarriedRodHeight = 0.0;
    double m_CarriedInstrumentHeight = 0.0;
    std::string m_OccupiedId; // set by PropagateOccupation

    RawRecord* m_Next = nullptr;
    RawRecord* m_Previous = nullptr;

    // What the record was read from. A record that has a source and is not marked modified is
    // written back exactly as read.
    bool m_HasSource = false;
    bool m_Modified = false;
    std::string m_Line;    // the line, without its line end
    std::string m_LineEnd; // "\n", "\r\n", or empty for a last line without end
    std::string m_Leading; // lines before this one that made no record, with ends
    std::unique_ptr<RawObservation> m_ObservationAsRead; // to keep unedited fields' text
    std::string m_Fields[7];                             // the line's first fields, as read

    static int GetKind(const RawRecord* record);
    // 0 AB, 1 BD, 2 BR, 3 CL, 4 CL+AB, 5 FD, 6 FR, 7 SS, 8 TR; -1 without a record.
    static int GetObservationType(const RawRecord* record);
    static int SetObservationType(RawRecord* record, int type);
    static bool IsSameFamily(const RawRecord* record, const RawRecord* other);
    static RawRecord* CreateBlank();
    static void Free(RawRecord* record);
    static void FreeList(RawRecord* head);
    static void AppendToList(RawRecord*& head, RawRecord*& tail, RawRecord* record);
    static void CopyObservation(RawObservation& target, const RawObservation& source);
    // Replaces the note by one edit-history note. noteKind 15 "Added", 16 "Edited",
    // 17 "Removed", 18 no prefix.
    static void SetEditNote(RawRecord* record, const char* text, int noteKind);
};

// "" or "*" -> -1, "!" -> -2, "#" -> -3, else the number.
double ParseRawNumber(const char* text);
// The markers for -1, -2, -3, else the value with the given decimals.
std::string FormatRawNumber(double value, int decimals);
