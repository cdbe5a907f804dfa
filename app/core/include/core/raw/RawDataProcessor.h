#pragma once

// Reads a job's raw data file into lists of RawRecord and writes them back.
//
// Two readers: BuildDisplayList for the raw editor keeps every line and parses what the editor
// shows; ProcessRawFile for processing parses what processing needs, applies point-id aliases
// and turns every total-station observation into an elevation angle (decimal degrees) and a
// slope distance. Lines are read whole, whatever their length, and fields are split at every
// comma, so an empty field stays in its place. SaveRecords writes the display list back through
// a temporary file and a rename: records that were not edited come back byte for byte, edited
// ones are formatted with the line end the file already uses (LF for a new file).

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <core/entry/PointRecords.h>
#include <core/raw/PointIdAliases.h>
#include <core/raw/RawRecord.h>
#include <core/raw/RepeatedMeasurements.h>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class BufferedTextFile;
class Job;
class RawEditSettings;

// A GNSS point as processing computed it, kept in point-id order for the driver's reports.
struct ProcessedGnssPoint
{
    CrdPoint m_Point;
    double m_Latitude = 0.0;  // decimal degrees
    double m_Longitude = 0.0; // decimal degrees
    double m_Elevation = 0.0; // computed, or with the rod height when not ground heights
    double m_EllipsoidHeight = 0.0;
    const RawRecord* m_Record = nullptr;
};

class RawDataProcessor
{
public:
    RawDataProcessor();
    // A processor working for the job: its settings are loaded and a working job holds the scale
    // factors and files of the processing.
    explicit RawDataProcessor(Job* job);
    ~RawDataProcessor();
    RawDataProcessor(const RawDataProcessor&) = delete;
    RawDataProcessor& operator=(const RawDataProcessor&) = delete;

    void SetRawFile(const std::string& path) { m_RawFile = path; }
    // The raw file (or path, when ownPath is false and a path is given) opened for reading, or
    // for appending records with the file's own line end; null when there is no path or the file
    // cannot be opened. The file is never truncated.
    std::unique_ptr<BufferedTextFile> OpenRawFile(bool forReading, bool ownPath, const char* path) const;
    // Copies the raw file path (size-1 characters at most, always terminated).
    void GetRawFileName(char* buffer, std::size_t size, bool forwardSlashes) const;

    // Reads the display list; the caller takes it over (FreeDisplayList or RawRecord::FreeList).
    int BuildDisplayList();
    RawRecord* DisplayList() const { return m_DisplayList; }
    RawRecord* TakeDisplayList();
    void SetDisplayList(RawRecord* head) { m_DisplayList = head; }

    int ProcessRawFile(int mode, bool aliases, bool progress, int* count);
    RawRecord* ProcessingList() const { return m_ProcessingList; }
    void CollectPointIds(bool storePoints, bool gnss);

    // Writes the display list back to the raw file, or to path when otherFile is set. 1 on
    // success, -1 when the list is empty, 0 when the file could not be written (error on the
    // Errors stack; the old file is left as it was).
    int SaveRecords(const char* path, bool otherFile);

    // The record's lines as the raw file holds them, each ending with a line feed.
    const std::string& FormatRecordText(const RawRecord* record, bool restoreRecords);

    // The editor's two lines for a record: the column header of its kind and the body, each cut
    // to 122 characters.
    void FormatRecordForDisplay(const RawRecord* record);
    const std::string& DisplayHeader() const { return m_Header; }
    const std::string& DisplayBody() const { return m_Body; }

    // The scale factors noted in the raw file (processing list): 1 when both were found. A later
    // note overrides an earlier one; "Project Scale:" supplies what is still missing.
    int ReadScaleNotes(bool& gnssFound, bool& tsFound, double& gnssScale, double& tsScale) const;

    // The "--GS" grid store note after the record, as a point; null when there is none.
    std::unique_ptr<CrdPoint> ReadGridNote(const RawRecord* record) const;

    static RawRecord* PropagateHeights(RawRecord* record);
    static RawRecord* PropagateOccupation(RawRecord* record);
    static RawRecord* RemoveZeroDistanceObservations(RawRecord* head);
    static bool IsObservationCode(const std::string& code);
    static bool IsLongerThanHours(double hours, double seconds) { return hours * 3600.0 > seconds; }
    static void ToForwardSlashes(std::string& text);

    // Depth, water elevation and measurement quality read back from the lines of the records
    // from first up to and including end ("DZ,PN" records and the quality note); later lines
    // overwrite earlier values.
    struct DepthFigures
    {
        double m_Depth = 0.0;
        double m_WaterElevation = 0.0;
        int m_Quality = -1;
    };
    static void ReadDepthFigures(const RawRecord* first, const RawRecord* end, DepthFigures& figures);

    // The heading of the adjusted point comparison of the report, when the report is on.
    void WriteAdjustedPointComparisonHeader(std::string& report) const;
    bool m_ReportEnabled = true;

    // The column heading of the point listing of the processing report, or of the comma-separated
    // export when that is open.
    void WriteListingHeading(std::FILE* report) const;
    std::FILE* m_ExportStream = nullptr;
    int32_t m_VertErrAdj = 0; // 0: no vertical error adjustment

    // A direction (radians, counter-clockwise from grid east) as an azimuth text (clockwise from
    // grid north) in the report's angle format: 0 degrees-minutes-seconds, 1 decimal degrees,
    // 2 gons. An azimuth that reads as 360 is written as 0.
    static void FormatDirectionAsAzimuth(double direction, std::string& text, int format);

    // Puts the id (name, else the position's id) at the front of the first or, with selector 1,
    // the second point-id list: 1 when it was already in the first list, 2 when in the second
    // (case ignored), 0 when added or when there is no id.
    int AddToPointIdList(const char* name, const RawPosition* position, int selector);
    std::deque<std::string> m_SecondPointIds;
    // 1 when the id (name, else the position's id) is in the first list, 2 in the second, else 0.
    int FindInPointIdLists(const char* name, const RawPosition* position) const;
    static void FreePointIdList(std::deque<std::string>& list) { std::deque<std::string>().swap(list); }

    // The geoid and localization files the raw file last noted (processing list): 1 when the
    // note was found; the name is empty for "None".
    int ReadGeoidNote(std::string& name, bool& found) const;
    int ReadLocalizationNote(std::string& name, bool& found) const;
    // Adds the tilt offsets noted after the record ("--GSAL,TEL..,TNL..,TZL..") to the
    // coordinates; true when a tilt note was found.
    static bool ReadTiltOffsets(const RawRecord* record, double& east, double& north, double& elevation,
                                double& eastOffset, double& northOffset, double& elevationOffset);

    // Point ids replaced while reading for processing, looked up without regard to case.
    void SetPointIdAliases(const PointIdAliasList& aliases);
    std::unordered_map<std::string, std::string> m_PointIdAliases; // upper-case alias -> id
    std::deque<std::string> m_FirstPointIds;
    int32_t m_RowNumberedInput = 0;
    int32_t m_BaseProcessing = 0;
    int32_t m_HasTotalStation = 0;
    int32_t m_HasGnss = 0;

    // The line end edited and new records are written with.
    const std::string& LineEnd() const { return m_LineEnd; }

    // ---- direct and reverse sets ----
    // Reduces the face pairs (FD, FR, BD, BR) of the list to one observation per set of a setup and
    // averages repeated sets and reciprocal observations; mode 5 reduces and reports the reduction,
    // 6 reports every observation too, others only warn. The list's head may change; the records
    // taken out come back as a chain through m_Next, for the caller to free.
    RawRecord* ReduceDirectReverseSets(RawRecord*& list, int mode, int prepare, bool balanceForeBack,
                                       bool balanceDirectReverse, int angleFormat, double angleTolerance,
                                       double distanceTolerance, std::FILE* report);
    // Rewrites a packed angle text in the display format (0 DMS, 1 decimal degrees, 2 gons).
    static void FormatPackedAngleText(std::string& text, int angleFormat);
    int32_t m_BacksightReciprocalType = 0;

    // ---- the job's points ----
    // Looks the point up in the job's coordinate file; 1 when found, its coordinates and
    // description then in the cache (m_CachedPoint).
    int LookUpPoint(const char* name);
    // 1 when the point is in the job's coordinate file.
    int FindPointInJob(const std::string& id) const;
    // Stores the point through the job (overwriting); the store's result, 1 stored. Storing off:
    // nothing is stored and 1 is given.
    int StorePoint(const CrdPoint* point);
    // Stores the current coordinate under the name with the cached description. Refused (0): a
    // name that is a point list, a blank point at the origin, a name the coordinate file cannot hold.
    int StoreCurrentPoint(const char* name, const char* description);
    // Makes the position the current one, lists it as computed from the raw line and reduces it
    // with the earlier measurements of the same point by the method.
    void TakeComputedPosition(const std::string& id, int rawLine, double east, double north, double elevation,
                              int method, bool average);
    CrdPoint m_CachedPoint;
    bool m_StoreEnabled = true;
    double m_CurrentEast = 0.0, m_CurrentNorth = 0.0, m_CurrentElevation = 0.0;

    // ---- coordinates from the records ----
    // The scale factors from the job, or from the notes of the raw file when not taken from the job.
    void PrepareScalesAndFiles(bool readFiles);
    // 0 when the report cannot be created, 2 when a processed GNSS point could not be kept, else 1.
    int ComputeCoordinates(bool gnss, bool points, bool keepList, bool groundHeights);
    // Shows a message of the processing: the text of the id with its one argument.
    void ShowWarning(unsigned textId, const std::string& argument);
    std::function<void(const String& text)> m_ShowMessage;
    Job* m_Job = nullptr;
    std::unique_ptr<Job> m_WorkingJob;
    std::unique_ptr<RawEditSettings> m_Settings;
    bool m_FilesFromJob = false;
    double m_GnssScale = 1.0, m_TSScale = 1.0;
    std::string m_GeoidFile, m_LocalizationFile;
    int32_t m_LastGnssResult = -1;
    // The processing report: written to this path (set by the caller) when reporting is on.
    std::string m_ReportPath;
    RepeatedMeasurements m_Computed;
    std::vector<ProcessedGnssPoint> m_ProcessedGnss;

    // ---- processing runs ----
    // The choices of the processing options screen, read before it is shown and written back on OK.
    struct ProcessOptions
    {
        bool m_DoAngleBalance = false;
        bool m_DoVertical = false;
        bool m_ReportAdjusted = false;
        bool m_ReportOriginal = false;
        bool m_ReportSideShots = false;
        bool m_ReportClosure = false;
        std::string m_ClosingPoint; // the closing reference point; empty: the closing point's own
        double m_North = 0.0, m_East = 0.0, m_Elevation = 0.0;
    };
    // One processing run over the raw file (modes: 0 compute, 1 balance angles, 2 transit,
    // 3 compass, 4 Crandall, 5 and 6 set reduction, 10 map lines, 12 editor, 13 coordinate
    // report). ask 0 or -1 shows the settings and options screens. 1 done, 0 settings
    // cancelled, -1 failed or cancelled later, 2 in mode 13 with ask -1 when the coordinate
    // report gave 2. The record list is freed on return, but in mode 13 with ask -1.
    int Process(int mode, int ask, unsigned captionId, int passThrough);
    // The processing settings screen; false when the user cancelled it. Without a screen the
    // stored settings are used.
    bool ShowProcessSettings(unsigned captionId, bool coordinateReport);
    // Opens the raw data editor on this processor; an error when the program has none.
    ErrorID ShowEditor();
    // The screens a run asks; set by the program's screens.
    std::function<bool(unsigned captionId, bool coordinateReport)> m_SettingsScreen;
    std::function<bool(int mode, ProcessOptions& options)> m_OptionsScreen;
    // The observation picked (1-based among the records holding one), 0 none, -1 cancelled.
    std::function<int(const RawRecord* list, bool closing)> m_ObservationScreen;
    std::function<void(RawDataProcessor& processor)> m_EditorScreen;
    // The known direction (radians, counter-clockwise from grid east) of the angle-balance
    // observation, shown its computed one; false when cancelled.
    std::function<bool(const std::string& from, const std::string& to, double computed, double& known)>
        m_DirectionScreen;
    // Map line from one point to another: 0 other, 1 side shot, 2 traverse leg.
    std::function<void(double e1, double n1, double e2, double n2, int kind)> m_DrawMapLine;
    std::string m_StartPoint, m_ClosingPoint;

private:
    // 1 inserted, -1 when it cannot be kept.
    int InsertProcessedPoint(const ProcessedGnssPoint& point);
    RawRecord* ReadList(bool display, int* count);
    bool ParseLine(RawRecord& record, const std::string& line, bool display);

    std::string m_RawFile;
    RawRecord* m_DisplayList = nullptr;
    RawRecord* m_ProcessingList = nullptr;
    std::string m_Text;
    std::string m_Header;
    std::string m_Body;
    std::string m_LineEnd = "\n";
    std::string m_Trailer; // lines after the last record that made no record
};

// WGS 84 latitude and longitude (degrees) and ellipsoid height (metres) to earth-centred x, y, z.
void GeodeticToEcef(double latitude, double longitude, double height, double* x, double* y, double* z);
