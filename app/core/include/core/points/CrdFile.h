#pragma once

// The job's coordinate file: every stored point's name, northing, easting, elevation and
// description. Three storage forms hide behind one object:
//   kind 0, numeric ".crd": 56-byte records, record n holds point n, record 0 is the header
//           (highest number and creation date as doubles);
//   kind 1, alphanumeric ".crd": a 104-byte header signed "New CRD Format2", then 66-byte
//           records kept in ascending compare_names order so a name is found by binary search;
//   kind 2, ".crdb": an SQLite database with one table `Coordinates` (P, N, E, Z, D).
// All binary fields are little-endian and written field by field. Next to the file the object
// keeps the in-memory point list (the map's draw list), the next proposed name and the last
// stored point. Rewrites of the file (sorted inserts, deletions, old-format conversion) go
// through a temporary file in the same folder and a rename, so a crash never loses the file.

#include <basekit/CppSQLite3.h>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <core/entry/PointRecords.h>
#include <core/points/DrawListNode.h>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Results of the reading operations.
constexpr int32_t CRD_READ_OK = 1;
constexpr int32_t CRD_READ_NOT_FOUND = 0;
constexpr int32_t CRD_READ_NO_FILE = -1;
constexpr int32_t CRD_READ_PAST_END = -2;
constexpr int32_t CRD_READ_BEFORE_START = -3;
constexpr int32_t CRD_READ_EMPTY = -4;

// Store modes for a name that already holds a point.
constexpr int32_t CRD_STORE_OVERWRITE = 0;
constexpr int32_t CRD_STORE_NEXT_FREE = 2;

// Layout of the binary forms.
constexpr int32_t kNumericRecordSize = 56;
constexpr int32_t kAlphaHeaderSize = 104;
constexpr int32_t kAlphaRecordSize = 66;
constexpr int32_t kMaxNumericName = 999999999;
// A numeric file holds a record for every number up to its highest; a new number further than
// this many records beyond the end would make the file grow by tens of megabytes of empty
// records, and is refused.
constexpr int32_t kMaxNumericGap = 1000000;

// Settles a store to a name that is already in use (see CrdFileObserver::CreateConflictResolver).
class PointNameConflictResolver
{
public:
    virtual ~PointNameConflictResolver() = default;
    // answer holds the suggested free name on entry (256 bytes); 0 goes on with the name left
    // there (the asked name itself means overwrite), any other value aborts the store.
    virtual ErrorID Resolve(int32_t mode, const char* askedName, const char* suggestion, char* answer,
                            const char* newDescription, const double* existingENZ) = 0;
};

// Disposes of nodes taken out of the point list.
class PointNodeReleaser
{
public:
    virtual ~PointNodeReleaser() = default;
    virtual void ReleaseNode(DrawListNode* node) = 0;
};

// What the coordinate file tells its owner.
class CrdFileObserver
{
public:
    virtual ~CrdFileObserver() = default;
    virtual void ReportOpenError(ErrorID code, const String& path) = 0;
    virtual void ReportInvalidNextName() = 0;
    virtual void FileCreated(int32_t flag, const String& date, const String& time) = 0;
    virtual int32_t PointLoaded(DrawListNode* node, const char* description, int32_t* flag) = 0;
    // enz points at the new point's easting, northing, elevation (the resolver may change
    // them); keep is set to 1 by the resolver to keep the existing point.
    virtual PointNameConflictResolver* CreateConflictResolver(double* enz, int32_t* keep,
                                                              int32_t context) = 0;
    virtual PointNodeReleaser* GetNodeReleaser() = 0;
    virtual void SetBusy(bool on) = 0;
};

// The status text of a long operation (deletions report each name).
using CrdStatusText = std::function<void(const String& text)>;

class CrdFile
{
public:
    CrdFile();
    CrdFile(const CrdFile&) = delete;
    CrdFile& operator=(const CrdFile&) = delete;
    virtual ~CrdFile();

    // ---- file ----
    void SetPath(const String& path);
    const String& GetPath() const { return path_; }
    const char* GetPathChars() const;
    ErrorID Open(int32_t quiet, int32_t resetNames, int32_t noCreateNotice);
    ErrorID EnsureOpen(bool& openedHere);
    bool IsOpen() const;
    void Close();
    ErrorID Reopen();
    void OpenAtStart();
    bool IsEmpty() const;
    // The name of the working copy kept beside the file while it is edited: "$JOB$.crd".
    std::string GetWorkingCopyPath() const;
    static void GetTodayText(String& out);
    static void GetNowText(String& out);

    void SetObserver(CrdFileObserver* observer) { observer_ = observer; }
    void SetAllPointsTextIds(unsigned first, unsigned second);
    void SetNewFileKind(int32_t kind) { newFileKind_ = kind; }
    void SetErrorLogFolder(const char* folder) { errorLogFolder_ = folder ? folder : ""; }
    void SetAlwaysInsert(bool on) { alwaysInsert_ = on; }
    void SetNodeRemovedCallback(std::function<void(DrawListNode*)> callback);

    int32_t GetKind() const { return kind_; }
    int32_t GetNameWidth() const { return nameWidth_; }
    int32_t GetDescWidth() const { return descWidth_; }
    int32_t GetRowCount() const { return rowCount_; }
    const PointId& GetHighestName() const { return highestName_; }
    const PointId& GetNextName() const { return nextName_; }
    const PointId& GetPreviousNextName() const { return previousNextName_; }
    const CrdPoint& GetLastStored() const { return lastStored_; }
    const CrdPoint& GetPreviousLastStored() const { return previousLastStored_; }

    // ---- SQLite form ----
    bool OpenTable();
    void CountTableRows();
    bool LoadTable(bool skip);
    bool WriteTableRow(const char* name, double east, double north, double elevation,
                       const char* description);
    int32_t DeleteTablePoints(const String& prefix, int32_t& deleted, const char* listText, int32_t size,
                              int32_t noAllWords, const CrdStatusText& status);
    // Groups many writes into one transaction (.crdb) or one rewrite (alphanumeric .crd).
    void BeginBatch();
    void EndBatch();
    void CloseDatabase();

    // ---- lookup and the point list ----
    int32_t GetPoint(CrdPoint& point, int32_t quiet);
    bool GetPointCoordinates(const PointId& id, double& east, double& north, double& elevation);
    int32_t GetPointXYZ(const PointId& id, double& east, double& north, double& elevation);
    void LoadPointList();
    int32_t CountListedPoints() const;
    void FreePointList();
    DrawListNode* GetPointList() const { return pointList_; }
    void RemoveListedPoint(const char* name, int32_t number);
    // Enters a stored point into the sorted point list, or updates its node.
    DrawListNode* InsertListedPoint(const char* name, double east, double north, double elevation,
                                    const char* description);
    void BeginScan(long& position);
    int32_t ReadNextPoint(CrdPoint& point, long& position, int32_t step);
    int32_t GetPointAt(long offset, CrdPoint& point);
    int32_t GetNextListedPoint(CrdPoint& point, std::string& listText);
    bool GetPreviousPoint(PointId& id, bool& wrapped);
    bool GetNextPoint(PointId& id, bool& wrapped);
    static DrawListNode* FindListedPoint(DrawListNode* first, const char* name, int32_t* count, bool after);
    void GetRangeText(String& out) const;

    // ---- storing ----
    void SetNextName(const char* text);
    // The name the next write stores under (the same as SetNextName).
    void SetCurrentPointId(const char* text) { SetNextName(text); }
    int32_t WritePoint(double east, double north, double elevation, const char* description,
                       int32_t storeMode, int32_t ask);

    // ---- deleting ----
    int32_t DeletePoints(const char* listText, int32_t size, int32_t noAllWords, const String& prefix,
                         const CrdStatusText& status);
    void CompactNumeric();

    // ---- names and point-list texts ----
    void IncrementPointName(PointId& id, int32_t step, int32_t kind = -1) const;
    void SetIncrement(int32_t value);
    int32_t GetIncrement() const { return increment_; }
    void FindNextFreeName(bool force);
    void StepNextName();
    void SyncNextName();
    void ResetNextName(bool afterLoad);
    bool IsReservedName(const PointId& id) const;
    void AddReservedName(const char* name);
    void ClearReservedNames();
    int32_t IsNameInPointList(const char* name, const char* listText, int32_t size, int32_t noAllWords) const;
    bool IsAllPointsWord(const char* text) const;
    // Whether a point-list text names the point (the all-points words included).
    bool IsIdInRangeList(const char* name, const char* listText) const
    {
        return IsNameInPointList(name, listText, -1, 0) != 0;
    }
    // The first stored point a list text names, and the text that remains to be taken.
    void TakeFirstOfList(std::string& first, std::string& text, bool allWords);
    void ResolvePointName(PointId& id, std::string& text, bool allWords);
    // Steps a name text by step under a kind (0 numeric, else alphanumeric) within width.
    static std::string IncrementNameText(const std::string& name, int32_t step, int32_t kind, int32_t width);
    // Splits the first item off text: 0 none follows, 1 a "-" followed, 2 a "," followed.
    static int32_t SplitListToken(std::string& token, std::string& text, int32_t width);
    // A name as the alphanumeric and .crdb forms store it: cut, upper-cased, stripped, "," and
    // "-" turned into "_".
    std::string NormaliseName(const char* text) const;

private:
    struct AlphaRecord
    {
        double north = 0, east = 0, elevation = 0;
        std::string description, name;
    };
    struct NameLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    bool IsSqlite() const { return kind_ == 2; }
    ErrorID OpenBinary(bool& created);
    int32_t ConvertOldAlphaFile();
    long FileSize();
    bool ReadAt(long offset, void* buffer, size_t size);
    bool WriteAt(long offset, const void* buffer, size_t size);
    bool ReplaceFileWith(const std::vector<unsigned char>& content);
    void ReopenStream();
    int32_t ReadAlphaRecord(long offset, AlphaRecord& record);
    int32_t ReadNumericRecord(int32_t number, double& east, double& north, double& elevation,
                              std::string& description);
    long SearchSortedRecord(const std::string& name, long& insertAt);
    int32_t LookupPoint(std::string& name, double& east, double& north, double& elevation,
                        std::string& description, int32_t quiet);
    int32_t PrepareWrite(int32_t storeMode, int32_t ask, double* enz, int32_t& keep, long& position,
                         long& fileEnd);
    int32_t ResolveNameConflict(int32_t storeMode, PointNameConflictResolver* resolver, double* enz,
                                int32_t& keep, long& position);
    int32_t ZeroFillRecords(int32_t from, int32_t to);
    std::string AdvanceToFreeName(const std::string& name, long* insertAt);
    bool WriteAlphaRecord(long position, long fileEnd, const AlphaRecord& record);
    void UpdateLastStored(const char* description, double east, double north, double elevation);
    void LogDatabaseError(const CppSQLite3Exception& e) const;
    void AppendNode(DrawListNode*& head, DrawListNode*& tail, DrawListNode* node);
    void ReleaseNode(DrawListNode* node);
    DrawListNode* MakeNode(const char* name, double east, double north, double elevation,
                           const char* description);
    void FlushAlphaBatch();
    void RemoveStaleWorkingCopy();
    std::vector<std::string> ListStoredNames();
    bool NumberHoldsPoint(long number);
    bool StepToStoredPoint(PointId& id, bool& wrapped, bool forward);
    int32_t ReadRecord(long offset, std::string& name, double& east, double& north, double& elevation,
                       std::string& description);
    int32_t FirstStoredNumber(long from, long to, int step);
    int32_t WriteBatchedAlpha(const double* enz, const std::string& desc, int32_t storeMode);

    DrawListNode* pointList_ = nullptr;
    std::vector<std::string> reservedNames_;
    FILE* file_ = nullptr;
    int32_t nameWidth_ = 9;
    int32_t descWidth_ = 31;
    int32_t increment_ = 1;
    int32_t kind_ = -1;
    int32_t newFileKind_ = 1;
    String path_;
    long readCursor_ = 0;
    PointId highestName_;
    PointId nextName_;
    PointId previousNextName_;
    CrdFileObserver* observer_ = nullptr;
    unsigned allPointsIds_[2] = {0, 0};
    std::unique_ptr<std::map<std::string, DrawListNode*, NameLess>> batchIndex_;
    bool batch_ = false;
    std::unique_ptr<CppSQLite3DB> db_;
    bool dbOpen_ = false;
    bool alwaysInsert_ = false;
    int32_t rowCount_ = -1;
    bool tableVerified_ = false;
    std::string errorLogFolder_;
    std::function<void(DrawListNode*)> nodeRemoved_;
    DrawListNode* scanCursor_ = nullptr;
    bool scanAtStart_ = false;
    CrdPoint lastStored_;
    CrdPoint previousLastStored_;
    // Alphanumeric batch: the records held in memory, written once when the batch ends.
    std::unique_ptr<std::vector<AlphaRecord>> alphaBatch_;
    mutable std::string pathChars_;
    // The description of the point being stored, shown to the conflict resolver.
    std::string pendingDescription_;
};

// True when text is a point list (holds "," or "-" among its first 256 non-blank characters)
// rather than one name; blankResult for a null, empty or blank text.
bool IsPointListText(const char* text, bool blankResult);

// Reads the 104-byte header at the start of file: 1 (and found set) when it carries the
// alphanumeric signature "New CRD Format", else 0.
int32_t IsNewCrdFormatHeader(FILE* file, bool* found);

// The 8-bit name of a list node's text, or "" for none.
inline const char* NodeText(const char* text)
{
    return text ? text : "";
}
