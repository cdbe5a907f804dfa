#pragma once
// A differential levelling run (level loop) as an ordered list of raw records, and the run's
// computation: heights of instrument, point elevations, loop length, closure and the
// distribution of the misclosure.
//
// The record list is the single source of truth; computed values are derived from it on
// demand. A backsight on a point of known elevation gives the height of instrument
// HI = elevation - vertical difference, a foresight from that set-up gives the point's
// elevation = HI + vertical difference (the vertical difference runs from the instrument to
// the rod's zero point). The misclosure at the closing benchmark is distributed in
// proportion to the cumulative sight distance along the loop (or, without distances, in
// proportion to the number of loop sights passed), which is the least-squares solution of a
// single levelling line weighted by sight length. Repeated readings of one sight are stored
// as consecutive records and reduced with the statistics of ReadingList.
//
// -999999.0 (kLevelUnknown) marks an unknown value. A list is used by one thread at a time.

#include <basekit/LevelsShot.h>
#include <basekit/ReadingList.h>
#include <basekit/String.h>
#include <string>
#include <unordered_map>
#include <vector>

class LevelsFile;
class LevelsAdjustment;
class WriteLevelsReport;

struct LEVELS_RAW_LIST_ELEMENT
{
    LEVELS_RAWREC rec;
    LEVELS_RAW_LIST_ELEMENT* next = nullptr;
    LEVELS_RAW_LIST_ELEMENT* prev = nullptr;
};

// A doubly linked list of raw records with a cursor. The touched flag says that computed
// values are stale: every change sets it, and so does getRec, which hands out a writable
// record.
class LevelListParent
{
public:
    LevelListParent() = default;
    virtual ~LevelListParent();
    LevelListParent(const LevelListParent&) = delete;
    LevelListParent& operator=(const LevelListParent&) = delete;

    bool IsEmpty() const { return m_first == nullptr; }
    int getTtlRawObs() const { return m_count; }
    bool ClearList();

    // Cursor: setTop returns the first record's element (null when empty); setNext and
    // setPrev are false, leaving no current record, when there is no neighbour.
    LEVELS_RAW_LIST_ELEMENT* setTop();
    bool setNext();
    bool setPrev();

    // Appends a copy; the cursor stays. False when no element can be made.
    bool addRawRec(const LEVELS_RAWREC& rec);
    // Inserts a copy before the record at a 0-based index; appends for index >= count.
    // False for a negative index or a null record.
    bool insertRec(int index, const LEVELS_RAWREC* rec);

    bool GetCurrentRec(LEVELS_RAWREC& rec) const;
    LEVELS_RAWREC* GetCurrentRec() const;
    // The record at a 0-based index (marking the list touched), or null.
    LEVELS_RAWREC* getRec(int index);

    // From the current record itself, forward (backward) to the next record of the kind,
    // deleted or not; null, with no current record, at the end (start).
    LEVELS_RAWREC* ScanForRec(LEV_TYPE type);
    LEVELS_RAWREC* ScanPrevForRec(LEV_TYPE type);

protected:
    LEVELS_RAW_LIST_ELEMENT* GetPtr(int index) const;
    void SetCurrentPtr(LEVELS_RAW_LIST_ELEMENT* element);
    LEVELS_RAW_LIST_ELEMENT* GetEndPtr() const { return m_last; }
    bool IsTouched() const { return m_touched; }
    void ClearTouched() { m_touched = false; }

    LEVELS_RAW_LIST_ELEMENT* m_first = nullptr;
    LEVELS_RAW_LIST_ELEMENT* m_last = nullptr;
    LEVELS_RAW_LIST_ELEMENT* m_current = nullptr;
    int m_count = 0;
    bool m_touched = true;
};

// One point of the run. A benchmark is an element whose foresight distance is unknown.
class ZElement
{
public:
    ZElement() = default;
    ZElement(const char* name, double elevation, double distance, const char* description);
    virtual ~ZElement() = default;

    bool IsEqual(const char* name) const { return name != nullptr && m_name == name; }
    double GetZ() const { return m_elevation; }
    double GetAdjZ() const { return m_adjElevation; }
    double GetDistance() const { return m_distance; }
    bool IsTP() const { return m_turningPoint; }
    void SetAsTP() { m_turningPoint = true; }
    const char* GetName() const { return m_name.c_str(); }
    const char* GetDesc() const { return m_desc.c_str(); }
    void SetDesc(const char* description) { m_desc = description != nullptr ? description : ""; }
    bool IsBenchmark() const { return m_distance == kLevelUnknown; }

private:
    friend class ZContainer;

    ZElement* m_next = nullptr;
    double m_elevation = kLevelUnknown;
    double m_adjElevation = kLevelUnknown;
    double m_distance = kLevelUnknown;
    std::string m_name;
    std::string m_desc;
    bool m_turningPoint = false;
};

// The points of the run in insertion order, looked up by exact, case-sensitive name.
class ZContainer
{
public:
    ZContainer() = default;
    virtual ~ZContainer();
    ZContainer(const ZContainer&) = delete;
    ZContainer& operator=(const ZContainer&) = delete;

    // An existing point takes the new elevation, distance and description and keeps its
    // adjusted elevation and turning-point flag; otherwise a point is appended.
    bool Set(const char* name, double elevation, double distance, const char* description);
    bool SetAdjZ(const char* name, double value);
    bool SetAsTP(const char* name);
    bool IsTP(const char* name) const;
    // The adjusted elevation (unknown for an unknown name); whether it is known.
    bool GetAdjZ(const char* name, double& value) const;
    // False with both values unknown (description untouched) for an unknown name. The
    // description is cut to descriptionSize - 1 characters.
    bool Get(const char* name, double& elevation, double& distance, char* description,
             unsigned descriptionSize = kLevelDescSize) const;
    unsigned Count() const { return m_count; }
    // Name of the last point, or null.
    const char* GetLast() const;
    void Clear();
    // A new array (delete[] by the caller) of the points in order, benchmarks only with
    // includeBenchmarks; null with count 0 when nothing qualifies.
    ZElement** NewArray(unsigned& count, int includeBenchmarks) const;

private:
    ZElement* Find(const char* name) const;

    ZElement* m_first = nullptr;
    ZElement* m_last = nullptr;
    unsigned m_count = 0;
    std::unordered_map<std::string, ZElement*> m_index; // name lookup for long runs
};

class LevelList : public LevelListParent
{
public:
    LevelList();
    ~LevelList() override;

    // The level file that new records are appended to; empty: nothing is written.
    void AssignOutputFile(const String& path) { m_outputFile = path; }
    void GetOutputFile(char* out, unsigned size) const;
    const String& GetOutputFileName() const { return m_outputFile; }
    ZContainer* GetPtList() { return &m_points; }
    bool GetPointData(const char* name, double& elevation, double& distance, char* description,
                      unsigned descriptionSize = kLevelDescSize) const;

    // Adding measurements: each computes the new records and appends them to the output
    // file. False (with the error recorded) when the output file cannot be opened or
    // written; the records stay in the list either way.
    bool AddBMPlus(const char* name, const char* description, double rodHeight, double elevation,
                   const ReadingList& readings);
    bool AddBMMinus(const char* name, const char* description, double rodHeight, double elevation,
                    const ReadingList& readings);
    bool AddTPPlus(const char* name, const char* description, double rodHeight, const ReadingList& readings);
    bool AddTPMinus(const char* name, const char* description, double rodHeight, const ReadingList& readings);
    bool AddSSMinus(const char* name, const char* description, double rodHeight, const ReadingList& readings);
    bool AddRodHtIfChanged(LEVELS_RAWREC& scratch, double rodHeight);
    bool AddBM(LEVELS_RAWREC& scratch, const char* name, const char* description, double elevation);

    // Display line of a record, cut to outSize.
    void FormatRec(const LEVELS_RAWREC& rec, char* out, unsigned outSize = kLevelLineSize) const;
    // Whether the next sight is a plus sight (backsight).
    bool NextRecIsPlus();

    // Rewrites the whole file through a temporary file; false (error recorded) on failure.
    bool writeLevFile(const String& path);
    // Writes the current record and all following ones; false when a write failed.
    bool WriteFromCurrent(LevelsFile& file);

    // Computation: full recomputation and adjustment.
    bool Compute();
    double GetStartBMElev();
    double GetEndBMElev();
    double GetLastHIElev();
    double GetLastTPElev();
    double GetLastRodHt();
    double GetFShdist();
    double GetBShdist();
    int GetNumTurns();
    // End benchmark elevation - last turning-point elevation, or unknown without a closing
    // benchmark.
    double GetClosure();
    const char* GetEndBMName();
    const char* GetLastPtName();
    const LEVELS_RAWREC* GetHeader1();
    const LEVELS_RAWREC* GetHeader2();

protected:
    bool AddMeasRecs(LEV_TYPE type, const char* name, const char* description, const ReadingList& readings);
    bool FinishAdding(LEVELS_RAW_LIST_ELEMENT* previousLast);
    // A turning-point sight (type LEV_BS or LEV_FS) with its rod height when that changed.
    bool AddTPShots(LEV_TYPE type, const char* name, const char* description, double rodHeight,
                    const ReadingList& readings);

    bool ComputeFromCurrent();
    bool ComputeRec(LEVELS_RAWREC* rec);
    LevelsShot* computeVHDiff(const char* point, double* vertical, double* horizontal, LEV_TYPE type);
    bool ComputeLoopLength();

    // Collects the run of readings of the kind on the point that starts at the cursor. The
    // run ends at a benchmark, a shot of the other direction, a shot of the same direction
    // on another point, or the end of the list; rod heights, comments and headers inside it
    // are passed over (an active rod height is reported through rodHeightChange). The
    // cursor is left on the run's last record (or the record before the one that ended it).
    void WalkRun(const char* point, LEV_TYPE type, std::vector<LEVELS_RAWREC*>& shots,
                 double* rodHeightChange = nullptr);

private:
    friend class LevelsAdjustment;
    friend class WriteLevelsReport;

    void ComputeIfTouched();

    String m_outputFile;
    double m_startBMElev = kLevelUnknown;
    double m_endBMElev = kLevelUnknown;
    double m_lastHIElev = kLevelUnknown;
    double m_lastTPElev = kLevelUnknown;
    double m_rodHt = 0.0;
    double m_fsDistSum = 0.0;
    double m_bsDistSum = 0.0;
    int m_numTurns = 0;
    ZContainer m_points;
    char m_endBMName[128] = {};
    LEVELS_RAWREC* m_header1 = nullptr;
    LEVELS_RAWREC* m_header2 = nullptr;
};
