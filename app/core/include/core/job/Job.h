#pragma once

// The open job together with the program settings. One Job holds the job's coordinate file, its
// coordinate-system state, one member for every key of the program settings file ("zyvant.ini")
// and of the job settings file ("<job>.inf"), the station set-up and the optional records of the
// laser range finder, the depth sounder and the light bar. Screens reach all of these through the
// Job only. Members carry the names of their settings keys, so the readers and writers of the two
// files and the screens agree on one spelling.
//
// Text settings are heap texts owned by the Job (null when empty); the few fixed-size texts are cut
// to fit when read.

#include <basekit/Coord.h>
#include <basekit/String.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/AlignTransform.h>
#include <core/job/ProjectScale.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/sidefiles/PointNotesFile.h>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/KorvaneGeodetic.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CrdFile;
class Job;
class JobCrdFileListener;
using CrdStatusTextFn = std::function<void(const String& text)>;
struct DrawListNode;
class CodeRecord;
class GridParameters;

// One feature code as the code list file stores it on one line.
struct FeatureCodeRecord
{
    std::string code;
    std::string description;
    const char* firstLink = nullptr;
    const char* secondLink = nullptr;
    bool lineSwitch = false;
    bool secondSwitch = false;
    // 0 no link active, 1 the first, 2 the second, any other value both.
    int32_t linkActivity = 3;
    double value = 0.0;
    int32_t number = -1;
    int32_t attributeIndex = -1;
    const char* extraText = nullptr;
    bool extraSwitch = false;
    const char* trailingText = nullptr;
    // Used when count is above 0 and the text is not empty.
    const char* prefixText = nullptr;
    int32_t prefixCount = 0;
};
struct RasterGrid;

// The residual grids a correction stream's projection brings, saved as raster grid files beside
// each other under one base path and loaded for the grid adjustment.
struct GridSet
{
    GridSet() = default;
    GridSet(const GridSet&) = delete;
    GridSet& operator=(const GridSet&) = delete;
    ~GridSet();
    void Release();
    // Releases the grids, deletes the six grid files of the base and makes it the set's base and
    // the grid-adjustment path.
    void ClearAndDeleteFiles(const std::string& basePath, char* adjustmentPath, std::size_t size);

    std::string base;
    // 0 geodetic (latitude and longitude residuals), other: plane (north and east residuals).
    int32_t kind = -1;
    RasterGrid* north = nullptr;
    RasterGrid* east = nullptr;
    RasterGrid* lat = nullptr;
    RasterGrid* lon = nullptr;
    RasterGrid* height = nullptr;
    RasterGrid* z = nullptr;
};

// A named group of field codes offered together by the store screens.
struct CodeGroupMember
{
    CodeRecord* record = nullptr;
    int32_t linked = 0;
    char* name = nullptr;
    CodeGroupMember* next = nullptr;
};

struct CodeGroup
{
    char* name = nullptr;
    int32_t count = 0;
    CodeGroupMember* first = nullptr;
    CodeGroup* next = nullptr;
};

// A symbol picture of the code-name table; the map derives its own.
struct CodePicture
{
    virtual ~CodePicture() = default;
};

// One name and value of the job's attribute list.
struct JobAttribute
{
    std::string name;
    std::string value;
};

// The note screen's dialog: gets the current text, returns 2 when the user cancels, else leaves
// the text to store in text.
using NoteEntryDialogRunner = std::function<int(String& text, int mruStyle, const String& category)>;

enum JobKind : int32_t
{
    SettingsJobKind = 0,
    CurrentJobKind = 1,
    ControlJobKind = 2,
};

// The job header of the job settings file: four whole header lines ("Start Date: ..." style), the
// set-up of the last session and the offset-stakeout file names.
struct JobInfo
{
    char start_date[100] = {};
    char start_time[100] = {};
    char last_modified_date[100] = {};
    char last_modified_time[100] = {};
    PointId occupied_pt;
    PointId backsight_pt;
    double backsight_azi = 0.0;
    char* cl_file_offsetstakeout = nullptr;
    char* pro_file_offsetstakeout = nullptr;
    double backsight_circle = 0.0;
    double f1_zenith_angle = 0.0;
    // Optional observations of the backsight: written only while held.
    bool has_f1_slope_distance = false;
    double f1_slope_distance = 0.0;
    bool has_f2_horizontal_angle = false;
    double f2_horizontal_angle = 0.0;
    bool has_f2_zenith_angle = false;
    double f2_zenith_angle = 0.0;
    bool has_f2_slope_distance = false;
    double f2_slope_distance = 0.0;
    int32_t reserved[4] = {};

    // Keeps the F1 slope distance only when positive, the F2 horizontal angle only when set (the F2
    // zenith with it) and the F2 slope distance only when not 0.
    void SetBacksightObservation(double circle, double f1Zenith, double f1SlopeDistance, double f2Horizontal,
                                 double f2Zenith, double f2SlopeDistance);
    void DropOptionalObservations(bool withF1SlopeDistance);
    void ClearBacksightObservation();
};

// Template stakeout values shared by every job of the run.
struct TemplateStakeData
{
    double station = 0.0;
    double elvdsgoffset = -98765432.1;
    double increment = 10.0;
    double setback = 0.0;
    double dsgoffset = 0.0;
    int32_t leftrightdsgoff0 = 1;
    double voffset = 0.0;
    double voffsetref = 0.0;
    char* desc = nullptr;
    char* descref = nullptr;
    char* srfref = nullptr;
    double offref = -98765432.1;
    double sel_grade_off1 = -98765432.1;
    double sel_grade_off2 = 98765432.1;
    double elv_grade_off1 = -98765432.1;
    double elv_grade_off2 = 98765432.1;
    char* desc_grade_off1 = nullptr;
    char* desc_grade_off2 = nullptr;
};

extern TemplateStakeData tplstkdata;
extern int32_t WarnUserIfOutsideRodInstHeightReminder;

// The base position the job's raw records refer to.
struct BaseInfo
{
    double base_lat_rad = 0.0;
    double base_long_rad = 0.0;
    double base_elev_m = 0.0;
    int32_t base_id_increment = 0;
    char base_id[32] = {};

    void Clear();
    // True when both ids are set and the stored one does not begin with the given one.
    bool IdDiffers(const char* id) const;
    // The settings-file line (after "job_info_baseinfo="), ended by a line feed; 0 when the buffer
    // cannot hold the whole line, which is then not written.
    int Format(char* text, std::size_t size) const;
    // 0 when fewer than three of the numbers are present.
    int Parse(const char* value);
};

struct LaserSettings
{
    int32_t laser_autotrig = 0;
    int32_t laser_autogpsupdate = 0;
    int32_t laser_ignore_vertical = 0;
    double laser_hgt = 0.0;
    double target_hgt = 0.0;
    double laser_azi = 0.0;
    int32_t laser_type_index = 0;
    int32_t laser_num_shots_to_avg = 0;
    int32_t laser_port_num = 0;
    int32_t laser_baud_index = 0;
    int32_t laser_parity_index = 0;
    int32_t laser_stopbits_index = 0;
    int32_t laser_databits_index = 0;
    char laser_bt_address[64] = {};
    int32_t laser_port_type = 0;
    int32_t laser_connection_type = 0;
    // Set once the device acknowledged the external-mode command.
    int32_t laser_external_mode = 0;
};

struct DepthSounderSettings
{
    int32_t depth_type_index = 0;
    int32_t depth_unit_mode = 0;
    int32_t depth_freq_mode = 0;
    double depth_water_elevation = 0.0;
    int32_t depth_use_water_elevation = 0;
    int32_t depth_port_num = 0;
    int32_t depth_baud_index = 0;
    int32_t depth_parity_index = 0;
    int32_t depth_stopbits_index = 0;
    int32_t depth_databits_index = 0;
    char depth_bt_address[64] = {};
    int32_t depth_port_type = 0;
    int32_t depth_connection_type = 0;
    int32_t depth_min_quality = 0;
};

struct LightBarSettings
{
    int32_t light_port_index = 0;
    int32_t light_type = 0;
    double grade_tolerance = 0.0;
};

struct SurveyLevelOptions
{
    int32_t m_bauds = 0;
    int32_t m_stop_bits = 0;
    int32_t m_parities = 0;
    int32_t m_portnum = 0;
    int32_t m_beep_on_chbx = 0;
    int32_t m_staff_mode = 0;
};

struct TileMapDescription
{
    String name;
    String baseUrl;
    int32_t dimension = 0;
    int32_t format = 0;
    int32_t maxZoom = 0;
    int32_t minZoom = 0;
};

struct WmtsLayerDescription
{
    String title;
    String identifier;
    String baseUrl;
    String style;
    int32_t dimension = 0;
    int32_t encoding = 0;
    int32_t format = 0;
    int32_t maxZoom = 0;
    int32_t minZoom = 0;
    String tileMatrix;
};

// The offset-stakeout values shared by every job of the run.
struct OffsetStakeData
{
    double station = 0;
    double increment = 0;
    int32_t position = 0;
    double offsetl = 0;
    double offsetr = 0;
    double xslopel = 0;
    double xsloper = 0;
    int32_t stake_curb = 0;
    double heightl = 0;
    double heightr = 0;
    double offset_eorl = 0;
    double offset_eorr = 0;
    double cutsheet_elv = 0;
    int32_t cl_mode = 0;
    int32_t pro_mode = 0;
    char isright = 0;
    char* ha_string = nullptr;
    char* va_string = nullptr;
    char* crdfile = nullptr;
};

struct OffsetStakeSettings
{
    int32_t use_cutfile = 0;
    char* cutfile = nullptr;
    int32_t use_startend = 0;
    int32_t use_scttsf = 0;
    int32_t use_sctsta = 0;
    int32_t use_advbtnnone = 0;
    int32_t use_PI = 0;
    int32_t use_PVC = 0;
    int32_t use_highlow = 0;
};

extern OffsetStakeData os_data;
extern OffsetStakeSettings os_settings;

// Factory values of the program-wide stakeout records; texts are kept unless freed elsewhere.
void ResetTemplateStakeData();
void ResetStakeLimits();
void ResetOffsetStakeData();
void ResetOffsetStakeSettings();
// Stakeout limits that no settings file carries (unset until a screen sets them).
extern double g_StakeLimits[6];

// Process-wide copies that the value-entry fields read.
extern int32_t g_GlobalUnitSystem;
extern int32_t g_GlobalNorthAzimuth;
extern int32_t g_GlobalRodHeightReminder;
void SetGlobalUnitSystem(int32_t value);
void SetGlobalNorthAzimuth(int32_t value);
void SetGlobalRodHeightReminder(int32_t value);

// Program-wide switches kept in the program settings file.
extern int32_t UsePopupKeyboard;
extern int32_t AngleOnlyStopReminder;
extern int32_t BPRecordFailureStopReminder;
extern int32_t SetAngleAndReadPreferredStopReminder;
extern int32_t WarnRTCMProjReceivedReminder;
extern int32_t g_bUseSound;
extern int32_t GlobalNorthOrder;

// Seven-parameter Helmert localization: translations (m), rotations (arc-seconds), scale (ppm).
struct HelmertParameters
{
    double dX = 0.0;
    double dY = 0.0;
    double dZ = 0.0;
    double rotX = 0.0;
    double rotY = 0.0;
    double rotZ = 0.0;
    double scale = 0.0;
};

// The job's own coordinate system, kept while a projection received from a base replaces it.
class CachedCoordinateSystem
{
public:
    virtual ~CachedCoordinateSystem() = default;
    String crdsys_name;
    String datum_name;
    int32_t is_sp27 = 0;
    String grid_adjustment_path;
    int32_t mgrs_row_advance = 0;
    int32_t apply_base_translation = 0;
    int32_t apply_grd2gnd = 0;
    double project_scale_gps = 1.0;
    ProjectScale gps_combined_scale_factor;
    String loc_name_rtk;
    String align_gsf_file;
    String gsf_file;
};

struct LocalizationSummary
{
    double mean_horizontal = 0.0;
    double mean_vertical = 0.0;
    double scale = 0.0;
    int32_t horizontal_count = 0;
};

class Job
{
public:
    explicit Job(JobKind kind = SettingsJobKind);
    virtual ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    JobKind GetKind() const { return kind_; }
    // '0' for the current job, '1' for the control job, '2' for every other Job.
    char GetKindMark() const { return kindMark_; }

    // With freeTexts 0 sets every heap text setting to null and the offset prefixes to "Left " and
    // "Right "; with 1 releases them all.
    void InitOrFreeTexts(int freeTexts);
    // Factory values of every setting; the job's own names and paths stay.
    void SetDefaultSettings();
    void ResetToDefaults() { SetDefaultSettings(); }
    // Folds distance units that do not belong to the job's unit system into one that does.
    void NormalizeDistanceUnit(int apply);
    void SetNewJobPaths();
    void SetJobName(const char* name);
    const char* GetJobName() const { return job_name; }
    // The job name becomes the base name of the coordinate file (or of the path given).
    void UpdateJobName();
    void UpdateJobName(bool fromCoordinateFile, const char* path);
    // Sets the path as it stands (the job's own paths).
    void SetCoordinateFilePath(const char* path);
    // A path from outside: taken only when it names a ".crd" or ".crdb" file, is shorter than
    // maxLength, holds only accepted characters and its folder exists; the job name follows it.
    bool SetCoordinateFilePath(const char* path, int maxLength);
    const char* GetCoordinateFilePath() const { return crdfile; }
    CrdFile& GetCrdFile() { return *m_crd_file; }
    // ---- the coordinate file through the job ----
    void FreeJobNames();
    // The coordinate file becomes "NewJob.crd" in the data folder and the job "NewJob".
    void SetDefaultNewJob();
    String GetJobNameFromCrdPath() const;
    // A text that names a ".crd" or ".crdb" file replaces the control file; an empty one clears it.
    void SetControlFile(const char* text, int size);
    void AdvanceNextPointName(bool stepOne);
    void GetNextPointName(char* text, int size, bool stepOne);
    void FindNextFreePointName();
    bool IsBeyondLastPoint(const PointId* id);
    // Reason 0 valid, 1 missing or empty, 2 number out of range, 3 name too long or holding "," or "-".
    bool IsValidPointId(const PointId* id, int* reason) const;
    void GetSetupPointName(String& out, bool backsight);
    // 0 numeric; 1 alphanumeric when kindOnly, else the file's kind (1 or 2).
    int GetCrdFormatKind(bool kindOnly) const;
    // A failure other than a cancel (234) goes on the error stack.
    int32_t RunCrdPointOperation(const std::function<int32_t(CrdFile&)>& operation);
    int32_t RunCrdListOperation(const std::function<int32_t(CrdFile&, const CrdStatusTextFn&)>& operation,
                                int mode);
    void CheckSetupBacksightInCrd(bool clearWhenMissing);
    void CheckSetupBacksightAvailable(Job* controlJob);
    // Header of a new job: start and last-modified texts, occupied point "1", no backsight.
    void StartNewJobHeader(const char* date, const char* time);
    // -2 for a missing point or empty name, else the coordinate file's write result.
    int32_t StoreCrdPoint(const CrdPoint* point, int32_t storeMode);
    // Drops the records of deleted points from the point-link file.
    void RemovePointLinks(const char* text, int size, int single);
    int32_t StorePointValues(double east, double north, double elevation, const char* description, int sound,
                             int32_t storeMode, int32_t* kept, int followUp);
    int32_t StoreCoordinates(double east, double north, double elevation, const PointIdDesc* record,
                             int sound, int32_t storeMode, int32_t* kept, int followUp);
    JobCrdFileListener& GetCrdFileListener() { return *m_crd_listener; }

    // Inverse from start to end (x east, y north, z elevation in job units): azimuth (radians) and
    // horizontal distance, and when asked slope distance, height difference, run per unit of rise
    // and grade (per cent). Always 1.
    int InversePoints(const double end[3], const double start[3], double* azimuth, double* horizontal,
                      double* slope = nullptr, double* heightDifference = nullptr, double* ratio = nullptr,
                      double* grade = nullptr) const;
    // Gives the point the job's next point name without moving the coordinate file's own.
    void AssignNextPointName(PointId* point, bool stepOne);
    // 1 with the control point of a one-point localization (method 5), else 0.
    int GetSingleControlPoint(CrdPoint* point, int* method) const;

    // ---- combined scale (grid factor times height factor), east, north, elevation in job units ----
    // 1.0 (logged) when the factor is below 0.5 or above 2.0.
    double GetCombinedScaleAtPoint(double east, double north, double elevation);
    double GetMeanCombinedScale(double east1, double north1, double elevation1, double east2, double north2,
                                double elevation2);
    // From a start point along a mathematical angle (degrees from east, counter-clockwise).
    double GetLineCombinedScale(double east, double north, double elevation, double angleDegrees,
                                double distance, double heightDifference);
    // 1.0 unless "apply_ts_auto_scale" is on; the zenith angle in degrees.
    double GetTSAutoScaleFactor(double east, double north, double elevation, double angleDegrees,
                                double slopeDistance, double zenithDegrees);

    // Magnetic declination (degrees, east positive) for the compass: the user's value, or the model's
    // at the position, renewed after a move whose squared degree distance exceeds threshold.
    double GetCompassDeclination(double latitude, double longitude, double height, double threshold);

    // ---- a projection received from a base in place of the job's own ----
    // Keeps a copy of the job's own coordinate system (made when missing).
    CachedCoordinateSystem* EnsureCachedCoordinateSystem();
    CachedCoordinateSystem* GetCachedCoordinateSystem() const { return m_cached_crdsys.get(); }
    void RestoreCachedCoordinateSystem(const CachedCoordinateSystem& cached);
    // Puts the job's own system back, drops the received grids, rebuilds the coordinate system and
    // writes the program settings.
    void StopUsingRTCM3Projection();
    bool IsUsingRTCM3Projection() const { return m_rtcm3_projection_in_use; }
    void SetUsingRTCM3Projection(bool on) { m_rtcm3_projection_in_use = on; }

    // ---- grid files of the coordinate system and job messages ----
    // Loads the system's grid files (names relative to the program folder) once per datum; on a
    // failure shows text 288 with the subject and keeps no grid.
    void CheckGridFileLoad(const char* first, const char* second, const char* third, const char* subject);
    RasterGrid* GetSystemGrid(int index) const
    {
        return index >= 0 && index < 3 ? m_system_grids[index] : nullptr;
    }
    void ReleaseSystemGrids();
    // The format with the argument put in place of its "%s" (the argument alone for an empty
    // format), shown with the exclamation icon; the text shown is returned.
    String ShowMessage(const String& format, const String& argument, const String& caption);
    String ShowMessage(unsigned formatId, unsigned argumentId, unsigned captionId);
    String ShowMessage(unsigned formatId, const String& argument, unsigned captionId);
    // Like ShowMessage, but a message equal to the last one shown this way is not shown again.
    String ShowMessageOnce(const String& format, const String& argument);
    String ShowMessageOnce(unsigned formatId, const String& argument);

    // One line of the code list file for the record, ended by a line feed.
    void WriteFeatureCodeLine(FILE* file, const FeatureCodeRecord* record) const;
    // Names of the job's attribute tables, which code records refer to by index.
    std::vector<std::string> m_attribute_table_names;

    // ---- residual grids of a correction stream's projection ----
    // Writes residual `component` (0 north or latitude, 1 east or longitude, 2 height) of the
    // record's 16 nodes into a new grid in the slot and saves it; 1 when saved.
    int SaveRTCMResidualGrid(RasterGrid** slot, int component, const GridParameters& record,
                             const String& path, bool negate);
    // Both horizontal grids of the record's kind under the set's base path; 1 when both were saved.
    int SaveHorizontalGrids(GridSet& set, const GridParameters& record);
    // The height residuals into "_z.grd" (plane grid) or "_h.grd" (geodetic grid); 1 when saved.
    int SaveVerticalGrid(GridSet& set, const GridParameters& record);
    // Replaces the set's grid files, named after the coordinate system in the data folder, with the
    // received grids asked for; 1 when every asked grid was saved.
    int SaveRTCMGrids(GridSet& set, const GridParameters& horizontal, const GridParameters& vertical,
                      bool saveHorizontal, bool saveVertical);

    // ---- point notes (the ".not" file beside the coordinate file) ----
    std::string GetPointNotesPath() const;
    int HasNotesFile() const;
    std::unique_ptr<PointNotes> ReadPointNotes(const PointId* point, int kind, int* opened) const;
    void DeletePointNotes(const PointId* point);
    // 1 rewritten, 0 cancelled, 255 no temporary file, -1 the file can neither be read nor made.
    int EditPointNotes(const PointId* point, const String& text, const std::vector<String>* categories,
                       int noDialog);
    // Summaries of at most 79 characters into 80-byte buffers; 1 when the notes file was read.
    int GetPointNoteSummaries(const PointId* points, char (*summaries)[80], int count) const;

    // ---- code groups, attributes and symbol tables ----
    CodeGroup* FindOrAddCodeGroup(const char* name, int* created);
    int RenameCodeGroup(const char* oldName, const char* newName);
    int AddCodeToGroup(const char* codeName, const char* groupName, int* added);
    void LinkGroupMembers(const char* codeName, CodeRecord* record);
    int WriteCodeGroupsFile(const char* path) const;
    void FreeCodeGroups();
    CodeGroup* GetCodeGroups() const { return m_code_groups; }
    bool AreCodeGroupsModified() const { return m_code_groups_modified; }
    // The job's code list, searched by AddCodeToGroup to link new members.
    void SetCodeList(CodeRecord* first) { m_code_list = first; }
    int WriteJobAttributes(int namesOnly) const;
    // The slot of the name in the 512-slot table, stored in the first free one when new; -1 when
    // the table is full.
    int GetCodeNameIndex(const String& name);
    void FreeCodeNames(bool freeTable);
    void FreeCodePictures(bool freeTable);
    const char* GetCodeName(int index) const;

    // The coordinate file's next point id and point-id increment, kept in step with the file.
    void SetNextPointId(const char* name);
    void SetPointIdIncrement(int32_t increment);
    void SetControlFile(const char* path);
    void SetControlFileFromSetting(const char* value);
    const char* GetControlFile() const { return controlfile; }
    void MakeCodeFilePath(const char* value, char** holder) const;
    bool HasJobSettingsFile() const;
    int GetAngleUnit() const { return AngleUnit; }
    int GetLatLonUnit() const { return LLUnit; }
    // 0 for a numeric coordinate file, else 1, judged by the file name.
    static int GetCrdFormatKind(const char* path);

    // Raw file of the job (the coordinate file's path with the extension "rw5"); empty when the
    // coordinate file has no extension.
    std::string GetRawFilePath() const;
    // Appends the pending raw record (RawRecordBuffer) to the raw file: a new file starts with the
    // job and mode records, and state notes come first when their subject changed (none with
    // recordsOnly). An error when the file cannot be written; the record then stays pending.
    ErrorID WriteRawRecord(int recordsOnly);
    RawWriterMemory m_raw_writer;
    // Formatters of the common raw records; each writes through WriteRawRecord and gives its
    // result (ERR_OK as well when there was nothing to write).
    ErrorID WriteGPSRecord(const char* id, double latitude, double longitude, double height,
                           const char* description, bool asNote);
    ErrorID WriteGSRecord(const char* id, double east, double north, double elevation,
                          const char* description, bool asNote);
    ErrorID WriteRodHeightRecord(double entered, bool slant, double vertical, bool base, bool noteOnly);
    ErrorID WriteStorePointRecord(const CrdPoint* point);
    ErrorID WriteHeightRecord(double instrumentHeight, double rodHeight, bool force);
    ErrorID WriteWeatherNote(double temperature, double pressure, int temperatureUnit, int pressureUnit);
    ErrorID WriteDeletedPointNote(const char* id);
    ErrorID WriteDeletedPointsNote(const char* ids);
    ErrorID WriteGNSSQualityNoteFromValues(const char* horizontalLabel, double horizontal,
                                           const char* verticalLabel, double vertical, const char* status,
                                           int satellites, double age, double hdop, double vdop, double gdop);
    ErrorID WriteBacksightRawRecord(double circle, double instrumentHeight, double rodHeight, bool force);
    // The last "GPS" record of the point: latitude and longitude in decimal degrees and the ground
    // height (antenna height less the rod height in force).
    bool FindGPSPointInRawFile(const PointId& point, double* latitude, double* longitude,
                               double* height) const;
    // 1 when a line changed, 0 when none did (or the point has no name), -1 when the raw file
    // cannot be read or rewritten.
    int SetPointDescriptionInRawFile(const PointIdDesc& point) const;
    // New descriptions for the records of several points (point name, description), in the
    // caller's order; 1 when a line changed, 0 when none did, -1 when the raw file cannot be read,
    // 255 when it cannot be rewritten.
    int UpdateRawDescriptions(const std::vector<std::pair<std::string, std::string>>& descriptions) const;
    // 1 when rewritten, -1 when the raw file cannot be read, 255 when it cannot be rewritten.
    int InsertTextAfterPointRecords(const PointId& point, const String& text) const;

    // Localization point pairs and the fit through them.
    void AllocLocalizationPoints(int count);
    void FreeLocalizationPoints();
    int GetLocalizationPointCount() const { return static_cast<int>(m_localization_points.size()); }
    LocalizationPoint* GetLocalizationPoint(int index) const;
    void RemoveLocalizationPoint(int index);
    void ResetLocalizationParameters();
    int ComputeLocalizationResiduals(double* meanHorizontal, double* meanVertical, double* scale,
                                     int* horizontalCount) const;
    void UpdateLocalizationSummary();
    int GetLocalizationHorizontalCount() const
    {
        return m_localization_summary ? m_localization_summary->horizontal_count : 0;
    }
    void GetLocalizationResiduals(double* horizontal, double* vertical) const;
    double GetLocalizationScale() const
    {
        return m_localization_summary ? m_localization_summary->scale : 0.0;
    }
    bool HasLocalization() const;
    // Hands the localization (point pairs or Helmert parameters, by "rigid_on") to the
    // transformation; 0 or the transformation's error.
    ErrorID ApplyLocalization();
    ErrorID ApplyScaleFactor();
    HelmertParameters* GetHelmertParameters() const { return m_helmert.get(); }
    HelmertParameters* EnsureHelmertParameters();

    // Quadrant bearing of an azimuth in radians ("N45°30'00\"E", "Due North"); the 8-bit text
    // (degree sign 176) goes into the buffer, the wide text into out. Form 1 writes the quadrant
    // form for the four cardinal directions too.
    void FormatBearingText(double angle, char* buffer, std::size_t size, String& out, int form) const;

    // Units, azimuths and switches read by the screens.
    void SetIsNorthAzimuth(int value);
    int GetIsNorthAzimuth() const { return is_north_azi; }
    // Azimuths in degrees; a south azimuth system turns them by 180 degrees.
    double ToNorthAzimuth(double azimuth, bool reduce) const;
    int GetAzimuthDisplayMode() const;
    int GetAzimuthModeByReference() const;
    bool IsAngleUnit1() const { return AngleUnit == 1; }
    int GetAngleUnitDefaulted() const { return AngleUnit == 0 ? 2 : AngleUnit; }
    int GetLatLonUnitDefaulted() const { return LLUnit == 0 ? 2 : LLUnit; }
    void GetUnitAbbreviation(char* text, int size) const;
    void SetDistanceUnitForUnits();
    void SetUsesCodeTable(bool on) { usecodetable = on ? 1 : 0; }
    bool IsPointSymbolsOn() const { return uPointSymbolsIsOn != 0; }
    bool IsPolylineDetailsOn() const { return uPlineDetailsIsOn != 0; }
    bool IsControlMapPointsOn() const { return uCtrlMapPts != 0; }
    bool IsLayerizedPointsOn() const { return uLayerizedPtsIsOn != 0; }
    bool IsPointInfoColorLayerOn() const { return uPtsInfoColorLayerOn != 0; }
    bool ShowPolylineDetails(bool suppress) const { return uPlineDetailsIsOn != 0 && !suppress; }
    bool ShowsCodeDescriptions() const { return showcodelistdesc == 1 || showcodelistdesc == 2; }
    bool IsTemplateOffsetStakeOption() const { return lst_tplstkopt == 4 || lst_tplstkopt == 5; }
    bool SkipsAutoSaveOfPointBlocks() const { return uautosaveptsblkscrtdxf == 0; }
    int GetDxfLayerOption() const;
    void GetDxfImportOptions(int* blocks, int* texts, int* hatches, int* insertMode) const;
    int GetGisPromptMode(int force, int atStart) const;
    bool UsesStationAdjustments() const { return uRRCurveDef != 0 || uApplyStaEq != 0; }
    bool UsesJobNLSStyleForFinland() const { return m_finnish_system != 0 && uUseJobNLSStyle != 0; }
    int DropSWCStyleIfNLS();
    void SuspendSpecialStoreAverage(bool suspend);
    bool UsesSpecialStoreAverageDuplicate(bool asked) const
    {
        return asked && use_special_store_pt_avg_duplicate != 0;
    }
    // After each point of a batch: 1 to go on, 0 to stop.
    int SetStoreDirectionMark(int storeResult, int* prompt, bool onFailure);
    char GetStoreDirectionMark() const { return m_store_direction_mark; }
    void SetSetupFlag(uint8_t flag) { m_setup_flag = flag; }
    uint8_t GetSetupFlag() const { return m_setup_flag; }
    void CopySetupBacksightFromHeader() { setup_points[2].CopyName(&m_job_info.backsight_pt); }
    void CopySetupOccupiedFromHeader() { setup_points[0].CopyName(&m_job_info.occupied_pt); }
    void RememberLastBacksight() { last_bptstr.CopyName(&setup_points[2]); }
    void RememberLastOccupied() { last_optstr.CopyName(&setup_points[0]); }
    bool IsSetupChanged(const PointId* backsight, const PointId* occupied) const;

    // Coordinate-system block of both settings files.
    void WriteCoordinateSystemSettings(std::string& out) const;
    int ReadCoordinateSystemSetting(char* value, int size, const char* key);
    // The cut-sheet kind code as the cut-sheet screens read it (five decimal switches).
    int32_t GetCutSheetKind() const { return cutsheet_kind; }

    // The job's coordinate system: kind (is_sp27) and zone from and to the system name, the
    // projection parameters of the kind, and the transformation set up from them.
    void ParseCoordinateSystemName();
    void BuildCoordinateSystemName();
    ProjectionParameters* GetOrCreateProjectionParameters();
    ProjectionParameters* GetProjectionParameters() const { return m_projection_parameters.get(); }
    void ApplyProjectionParameters(const char* path = nullptr);
    // 0 on success, else the transformation library's error.
    ErrorID InitGeodetic();
    Geoshift::KorvaneGeodetic& GetGeodetic() { return m_geodetic; }

    // Grid position in job units to latitude and longitude (degrees) and height (metres); 1 when
    // converted, 0 when the transformation failed (outputs untouched).
    int sp_to_lat(double northing, double easting, double elevation, double* latitude, double* longitude,
                  double* height, int flag);
    int lat_to_sp(double latitude, double longitude, double height, double* northing, double* easting,
                  double* elevation);
    // Local (localized, scaled) east, north and elevation in job units to latitude and longitude
    // (degrees) and height; 1 when converted, 0 when the transformation failed.
    int local_to_lat(double east, double north, double elevation, double* latitude, double* longitude,
                     double* height, int flag);
    // Antenna phase-centre position (radians, metres) to local east, north and elevation in job units.
    int TransformGeodeticToLocalAPC(double latitude, double longitude, double height, double* east,
                                    double* north, double* elevation);
    double GetMeanEarthRadius() const;
    // Projection scale factor at a grid point (job units), from the job's coordinate system: the
    // ratio of a short grid distance to the same distance on the ellipsoid. 1.0 when the point
    // cannot be converted.
    double ComputeGridScaleFactor(double east, double north, double elevation, int option);
    double GetProjectScaleTS() const { return project_scale_ts; }
    void SetProjectScaleTS(double value);
    void ResetLocalizationAndScale();
    // R / (R + h) for an ellipsoid height in job units.
    double GetHeightFactor(double height) const;
    void IsometricLatitude(double latitude, double* isometric, double* w) const;
    bool IsEtrs89UtmSystem() const;

    // Road settings block of both settings files.
    void WriteRoadSettings(std::string& out, int omitDesignFiles) const;
    int ReadRoadSetting(char* value, int size, const char* key);

    LaserSettings* GetLaserSettings() const { return laser_.get(); }
    DepthSounderSettings* GetDepthSounderSettings() const { return depth_.get(); }
    LightBarSettings* GetLightBarSettings() const { return lightbar_.get(); }
    LaserSettings* EnsureLaserSettings();
    DepthSounderSettings* EnsureDepthSounderSettings();
    LightBarSettings* EnsureLightBarSettings();
    void DropLaserSettings() { laser_.reset(); }
    void DropLightBarSettings() { lightbar_.reset(); }

    JobInfo m_job_info;
    Job* m_self = this;

    // The job's files.
    char* job_name = nullptr;
    char* crdfile = nullptr;
    int32_t new_format = 0;
    int32_t nPtIdIncrement = 1;
    PointIdDesc pntno2;

    // The station set-up.
    PointId setup_points[7];
    CrdPoint start_point;
    PointIdDesc intervalpnt2;
    double setup_backsight_azi = 0.0;

    // Fixed-size texts.
    char loc_name_rtk[260] = {};
    char gps_search_bt_address[64] = {};
    char InstConfigFile[100] = {};
    char NTRIPMountPoint[100] = {};
    String m_dc_internet_ras_sel;

    // Settings of the program settings file, named by their keys.
    int32_t m_min_solution_type = 0;
    char uAllowNumAutoCodes = '1';
    int32_t cutsheet_kind = 0;
    std::vector<Coord> m_mp_obstructions;
    TileMapDescription m_tile_image_map_tms_tile_map;
    WmtsLayerDescription m_tile_image_map_wmts_layer;
    SurveyLevelOptions m_level_settings;
    int32_t bDefCsv = 0;
    int32_t bMachineControlActivated = 0;
    int32_t m_ts_channel = 0;
    int32_t m_ts_is_base = 0;
    int32_t use_single_btclick_store_cols = 5;
    int32_t use_single_btclick_store_rows = 3;
    int32_t use_single_btclick_store_cols_p = 3;
    int32_t use_single_btclick_store_rows_p = 5;
    int32_t m_base_from_rover_in_use = 0;

    // Remembered raw-note texts, so an unchanged note is not written again: 1 when the text is new.
    int RememberNoteText(int index, const char* text);
    void FreeNoteTexts();

    // Job settings file.
    BaseInfo m_base_info;
    char m_base_translation_filename[260] = {};
    int32_t m_apply_base_translation = 0;
    char* last_used_surface = nullptr;
    char* last_used_surface_mult_landxml = nullptr;
    char* last_gis_stk_code = nullptr;
    char* last_used_category = nullptr;
    char* last_used_group = nullptr;
    char* IsoPtsUse = nullptr;
    char* trigLevLastFile = nullptr;
    PointId pntno2_start;
    PointId orient_stake_ptstr;
    PointId orient_stake_ptstr_ts;
    PointId orient_navigate_ptstr;
    PointId orient_navigate_ptstr_ts;
    PointId last_optstr;
    PointId last_bptstr;
    int32_t showPointNotes = 0;
    int32_t bVertinStakeCL = 0;
    int32_t bForceSCTDescs = 0;
    int32_t currentSiteUniqID = 0;
    int32_t e_dif_Auto_recalibrated = 1;
    int32_t isEnv3D = 1;
    int32_t zoneUTM_read = 0;
    // The program settings file could not be read to its end; the job then leaves it alone.
    int32_t m_settings_read_failed = 0;
    int32_t m_finnish_system = 0;
    char m_store_direction_mark = '-';
    uint8_t m_setup_flag = 0;
    String m_parcelo_recipient;
    std::vector<PointId> m_ang_points_list;

    // Coordinate-system block.
    int32_t geo_on = 0;
    int32_t bGeotiffFile = 0;
    int32_t store_gps_vectors = 0;
    int32_t b_append_base_id_suffix = 0;
    int32_t bImpDXFDWGOpt = 0;
    int32_t zone27 = 0;
    int32_t zone83 = 0;
    int32_t zone3TM = 0;
    int32_t zoneNZCS = 0;
    int32_t zoneNTF = 0;
    int32_t datum_type = 0;
    int32_t is_sp27 = 0;
    int32_t rigid_on = 0;
    int32_t rotate_only = 0;
    int32_t use_controlfile = 0;
    int32_t c_and_r = 0;
    int32_t use_slc = 0;
    int32_t apply_gnd2grd = 0;
    int32_t apply_ts_auto_scale = 0;
    int32_t apply_grd2gnd = 0;
    double project_scale_gps = 0;
    double project_scale_ts = 0;
    int32_t project_pt_gps_method = 0;
    int32_t is_north_azi = 0;
    int32_t orient_stk_view_gps = 0;
    int32_t orient_stk_view_ts = 0;
    int32_t orient_stk_view_gps_adv = 0;
    int32_t orient_nav_view_gps = 0;
    int32_t orient_nav_view_ts = 0;
    int32_t orient_nav_view_gps_adv = 0;
    int32_t uazi_brg = 0;
    int32_t uautomagndecl = 0;
    double userenteredmagndecl = 0;
    char grid_adjustment_path[260] = {};
    char gsf_file[260] = {};
    int32_t uGeoid_Interp_Method = 0;
    char last_sys_file[260] = {};
    char crdsys_name[260] = {};
    int32_t m_use_RTCM_hprojection = 0;
    int32_t m_use_RTCM_vprojection = 0;
    int32_t m_show_rtcm_projection_popups = 0;
    int32_t nz_circuit = 0;
    double sim_lat = 0;
    double sim_lon = 0;
    double sim_elv = 0;
    double m_eccentricity = 0.0818191908426215;
    CrdPoint project_point;
    ProjectScale m_gps_combined_scale_factor;
    ProjectScale m_ts_combined_scale_factor;
    int32_t apply_gnd2grd_read = 0;

    // Road block.
    char* rnfil = nullptr;
    char* clfil = nullptr;
    char* refclfil = nullptr;
    char* masterclfil = nullptr;
    char* profil = nullptr;
    char* tplfil = nullptr;
    char* tsffil = nullptr;
    char* tpsfil = nullptr;
    char* supfil = nullptr;
    char* tptfil = nullptr;
    char* tgtfil = nullptr;
    char* sctfil = nullptr;
    char* fltfile = nullptr;
    char* grdfile = nullptr;
    char* rmfil = nullptr;
    char* hdivclleftfil = nullptr;
    char* hdivproleftfil = nullptr;
    char* hdivclrightfil = nullptr;
    char* hdivprorightfil = nullptr;
    int32_t uHDivided = 0;
    int32_t nDividedUse = 0;
    double highway_div_off_left = 0.0;
    double highway_div_voff_left = 0.0;
    double highway_div_off_right = 0.0;
    double highway_div_voff_right = 0.0;
    int32_t uApplySctsGaps = 0;
    int32_t uExtendScts = 0;
    int32_t uCrossOverScts = 0;

    int32_t is_metric = 0;
    int32_t note_on = 0;
    char* previous_job_name = nullptr;
    char* controlfile = nullptr;
    double stake_diff = 0;
    double stake_diff_proximity = 0;
    double navigate_diff = 0;
    double shp_dist_diff = 0;
    double shp_defl_ang_diff = 0;
    int32_t auto_type = 0;
    double auto_valXY = 0;
    double auto_valZ = 0;
    double auto_valTime = 0;
    double auto_valTimeTol = 0;
    double auto_valDistTol = 0;
    int32_t auto_maxstop = 0;
    int32_t UseLaserInABI = 0;
    int32_t auto_maxstop_pts = 0;
    int32_t ashtech_dynamics = 0;
    int32_t fast_cpd = 0;
    int32_t verified_fix_only_ = 0;
    int32_t surefix_only = 0;
    int32_t mpath = 0;
    int32_t rms_on = 0;
    int32_t rh_on = 0;
    int32_t showcodelistdesc = 0;
    int32_t time_on = 0;
    int32_t m_note_scale_per_point = 0;
    int32_t after_reading_trackstat = 0;
    int32_t bDoHeartbeat = 0;
    int32_t bdisplaysunposition = 0;
    int32_t is_optical_communication = 0;
    int32_t bSendStationSetup = 0;
    int32_t bWarnDuplicateShot = 0;
    int32_t bShowAdvBacksight = 0;
    double m_mp_latitude = 0;
    double m_mp_longitude = 0;
    double m_mp_elv = 0;
    int32_t m_mp_period_len = 0;
    int32_t m_mp_hour_start = 0;
    double m_mp_elv_mask = 0;
    int32_t m_mp_data_granularity = 0;
    double m_ts_gridifier_delta = 0;
    double m_ts_gridifier_min_dist = 0;
    double m_ts_gridifier_max_dist = 0;
    double m_ts_gridifier_diff_dist = 0;
    int32_t m_ts_gridifier_is_topo = 0;
    int32_t m_tile_image_map_is_active = 0;
    int32_t m_tile_image_map_tile_provider = 0;
    int32_t m_tile_image_map_layer = 0;
    int32_t m_tile_image_map_dimension = 0;
    int32_t m_tile_image_map_format = 0;
    String m_tile_image_map_wms_url;
    String m_tile_image_map_wms_url_dcp;
    String m_tile_image_map_wms_layer;
    int32_t m_ts_radio = 0;
    int32_t m_machine_control_radio = 0;
    int32_t m_mc_comport = 0;
    int32_t m_mc_baud_index = 0;
    int32_t m_mc_parity_index = 0;
    int32_t m_mc_charlen_index = 0;
    int32_t m_mc_stopbit_index = 0;
    int32_t m_mc_channel = 0;
    int32_t m_mc_is_base = 0;
    int32_t m_atm_correction = 0;
    int32_t QModel = 0;
    double insthgt = 0;
    int32_t bInsthgt_slant_measure = 0;
    int32_t hangle_type = 0;
    int32_t num_rdgs = 0;
    int32_t info_blks = 0;
    int32_t topov_stored = 0;
    int32_t bs_comb_f1f2 = 0;
    int32_t trav_comb_f1f2 = 0;
    int32_t resec_comb_f1f2 = 0;
    int32_t topo_comb_f1f2 = 0;
    int32_t stk_comb_f1f2 = 0;
    int32_t ts_prompt_setup = 0;
    int32_t RightJustify_PtIDTxt = 0;
    double backsight_azi_val_resection = 0;
    int32_t uAllowNavigate = 0;
    int32_t uAutofillStyle = 0;
    int32_t uAllowGPSCheckLevel = 0;
    int32_t uCorrectForTilt = 0;
    int32_t uAllowProximityStk = 0;
    int32_t uAllowRVQAnalysis = 0;
    int32_t ushowsosicode = 0;
    int32_t uRepFooter = 0;
    double val_apriori = 0;
    double val_chi_g2 = 0;
    double val_chi_h = 0;
    double err_level_g2 = 0;
    double err_level_h = 0;
    double signif_level_g2 = 0;
    double signif_level_h = 0;
    int32_t uUseRVQAnalysisNew = 0;
    char uShowTextViewBtns = 0;
    int32_t uFitStringsNEZ = 0;
    int32_t uUseSmallFont = 0;
    int32_t uautosaveptsblkscrtdxf = 0;
    int32_t uforceunusedcodeslay = 0;
    int32_t recip_calc = 0;
    int32_t uWriteMOAsNoteInRW5 = 0;
    int32_t uPCF2FOldUsage = 0;
    int32_t uGisEqTimeRedux = 0;
    int32_t uShowAttribTypes = 0;
    int32_t uDisableDescF2F = 0;
    int32_t autostorerawonly = 0;
    double tol_hobs = 0;
    double tol_vobs = 0;
    int32_t tol_mm = 0;
    int32_t gps_ave = 0;
    int32_t align_ave = 0;
    int32_t istsfseries = 0;
    int32_t stake_ave = 0;
    int32_t uHt2HotList = 0;
    int32_t uHt2RunAction = 0;
    int32_t uCreateF2FPts = 0;
    int32_t uApplyOffsetProfile = 0;
    int32_t uRemStaEqSct = 0;
    int32_t uRemStaEqPro = 0;
    char chGISAttribute = 0;
    int32_t uFitArcByPCPTOnlyMaxDev = 0;
    int32_t uFitArcByPCPTBestFitMinRad = 0;
    int32_t uFitTgs = 0;
    int32_t uTrimEnds = 0;
    double pcptdmaxdeviation = 0;
    double pcptdminradiusbestfitcircle = 0;
    int32_t uUseJobNLSStyle = 0;
    int32_t uJobIsGISPromptStkPtsStyle = 0;
    int32_t uJobIsGISPromptStkPts = 0;
    int32_t uJobStorePhotoPtToRw5 = 0;
    int32_t uSkipGISStoreBtnHgtDesc = 0;
    int32_t uUseJobSWCStyle = 0;
    int32_t uUseStkNearPt = 0;
    char uMaxMapViewOption = 0;
    int32_t chSmartZoom = 0;
    int32_t chVwCodeTable = 0;
    int32_t chVwCoord = 0;
    int32_t chOnlyVwNavData = 0;
    int32_t chCutFillCellColorbyGrade = 0;
    int32_t chVwStkoutDataHead = 0;
    int32_t chWCSIcon = 0;
    int32_t chScalebar = 0;
    int32_t uAlwaysZoomAll = 0;
    int32_t uAlwaysHold = 0;
    int32_t uOvrlpStaEq = 0;
    int32_t uApplyStaEq = 0;
    int32_t uGapType = 0;
    int32_t uRefCenterline = 0;
    int32_t uMasterCenterline = 0;
    int32_t uSctsHaveCPts = 0;
    int32_t use_mru_style_notes = 0;
    int32_t use_mru_save_style_notes = 0;
    int32_t uonegisfeatperpt = 0;
    int32_t use_code_notes_only = 0;
    int32_t use_mru_style_codes = 0;
    int32_t use_template_code_list = 0;
    int32_t use_pref_group = 0;
    int32_t use_buttons_for_list_codes = 0;
    int32_t use_smart_view_ts_stk_meas_data = 0;
    int32_t ustore_attorw5 = 0;
    int32_t uSaveStartPromptFirstOnlyVertex2Rw5 = 0;
    int32_t uSave2Rw5AsFC = 0;
    int32_t uForceOVs = 0;
    int32_t uAutoRecallLastGISValues = 0;
    int32_t uF2FElevDiff = 0;
    int32_t uSkipLinCode = 0;
    int32_t uIncrVisStkGps = 0;
    int32_t uAfterStoreHDesc = 0;
    int32_t uLPDigitsMeasPositions = 0;
    int32_t uUniqueColLines = 0;
    int32_t uUniqueLayLines = 0;
    int32_t uCombineCodeLayer = 0;
    int32_t uForceCodeSepBefNumVal = 0;
    char expdxfopt = 0;
    int32_t isShowStaOff = 0;
    int32_t isGraphicIcons = 0;
    int32_t uUseHighestPtIDStore = 0;
    int32_t uPointSymbolsIsOn = 0;
    int32_t uPlineDetailsIsOn = 0;
    int32_t uLayerizedPtsIsOn = 0;
    int32_t uPtsInfoColorLayerOn = 0;
    int32_t uAutoStorePtCentroid = 0;
    int32_t uAutoStorePtF2FMap = 0;
    int32_t uFastGISPointFeature = 0;
    int32_t uPrependPtNameToPhotoName = 0;
    int32_t cameraResolutionOption = 0;
    int32_t uCtrlMapPts = 0;
    int32_t uUseUniqueLineIDs = 0;
    int32_t usetemplatedxf = 0;
    int32_t uRRCurveDef = 0;
    int32_t uGeotiffFile = 0;
    int32_t isViewCoordinates = 0;
    int32_t useUtilXSct = 0;
    int32_t isCutFillFromCatch = 0;
    int32_t isContLastSlope = 0;
    int32_t isStakeGrades = 0;
    int32_t isMirrorCP = 0;
    char* geotifffil = nullptr;
    char* last_used_symbol = nullptr;
    char* codefile = nullptr;
    char* templatedxffile = nullptr;
    int32_t set_hz_mode = 0;
    int32_t num_colsets = 0;
    int32_t offset_type = 0;
    int32_t m_inet_connection = 0;
    int32_t stop_stbgcl = 0;
    int32_t inc_staintvlbeg = 0;
    int32_t useOnlyCodes = 0;
    int32_t gps_offset_ref = 0;
    int32_t bm_method = 0;
    int32_t prompt_first_coord = 0;
    int32_t prompt_units = 0;
    int32_t store_cutsheet = 0;
    int32_t use_cfile_in_stkout = 0;
    int32_t merge_cfile_in_stkout = 0;
    int32_t nTypeDwgCrt = 0;
    int32_t auto_load_map = 0;
    int32_t use_automatic_desc = 0;
    int32_t use_repeat_store = 0;
    int32_t use_special_store_pt_avg = 0;
    int32_t use_special_store_pt_avg_duplicate = 0;
    int32_t uIncludeSymbolsDXF = 0;
    int32_t uForceHigherVersionDxf = 0;
    int32_t bIncludeCadPoints = 0;
    int32_t nDigitsTxtElev = 0;
    int32_t auto_save_map = 0;
    int32_t hgtdsc_prompt_on_save = 0;
    int32_t enter_action = 0;
    int32_t enter_action_robotic = 0;
    int32_t enter_action_gps = 0;
    int32_t auto_zoom = 0;
    int32_t draw_trail = 0;
    int32_t load_roads = 0;
    int32_t load_dtm_files = 0;
    int32_t aligncorner = 0;
    int32_t numbercells = 0;
    double gridinterval = 0;
    double dDegreeCurv = 0;
    double ss_first_offset = 0;
    double voffset1 = 0;
    double voffset2 = 0;
    double ss_second_offset = 0;
    int32_t ss_offset_type = 0;
    int32_t lst_slopestkopt = 0;
    int32_t lst_tplstkopt = 0;
    int32_t roadFilesCnvSett = 0;
    int32_t vobs_type = 0;
    int32_t dobs_type = 0;
    int32_t hobs_type = 0;
    int32_t AngleUnit = 0;
    int32_t LLUnit = 0;
    int32_t DistanceUnit = 0;
    int32_t sta_format = 0;
    int32_t sta_format_prec = 0;
    int32_t transfer_port = 0;
    int32_t transfer_baud = 0;
    int32_t transfer_parity = 0;
    int32_t export_notes = 0;
    int32_t export_gisdata = 0;
    int32_t stake_decimals = 0;
    int32_t OptimalDistUnitsStyles = 0;
    int32_t store_stake_crd = 0;
    int32_t store_sct_crd = 0;
    int32_t increment_method = 0;
    int32_t uprocess_blocks = 0;
    int32_t u_allow_pp_sp = 0;
    int32_t uViewResMax = 0;
    int32_t uallow_free_sketch = 0;
    int32_t uPtAvgForceXYZECEF = 0;
    int32_t uPtAvgResult = 0;
    int32_t uMultipleMPtID = 0;
    int32_t uskip_hgtdesc_off = 0;
    int32_t uprocess_texts = 0;
    int32_t nprocess_blkins_spec = 0;
    int32_t uprocess_hatchsolid = 0;
    int32_t stake_station_interval = 0;
    int32_t lastTypeFlDel = 0;
    int32_t store_slope_crd = 0;
    int32_t store_slope_cut = 0;
    int32_t store_slope_cut_reference = 0;
    int32_t store_slope_cut_grd_only = 0;
    int32_t store_slope_cut_both_sides = 0;
    char* loff_prefix = nullptr;
    char* roff_prefix = nullptr;
    int32_t store_slope_cut_add_offset2grdid = 0;
    int32_t store_slope_cut_stkroad = 0;
    int32_t incl_progr_rep = 0;
    int32_t incl_progr_rep_stkroad = 0;
    int32_t azi_type = 0;
    int32_t slope_type = 0;
    int32_t increment_next_stk_pt = 0;
    int32_t bUseCutFillTpl = 0;
    int32_t bUseCalculate = 0;
    int32_t bUsePivot = 0;
    int32_t bUseStakeStaInt = 0;
    int32_t use_last_align = 0;
    int32_t use_last_cutsheets = 0;
    char* f_name = nullptr;
    int32_t usecodetable = 0;
    int32_t skipstknextpt = 0;
    int32_t useeglpnt = 0;
    int32_t promptgis = 0;
    int32_t promptgisbeg = 0;
    int32_t zoneDANE34 = 0;
    int32_t CurrentZone = 0;
    int32_t bSouthernHemisphere = 0;
    char lastUsedExtAscii = 0;
    int32_t uRefShowStkPos = 0;
    int32_t uRefShowStkPosDirections = 0;
    int32_t uUseRefStkPosAutoDesc = 0;
    char uTypeValueRefPos = 0;
    int32_t xs_store_cutsheet = 0;
    int32_t xs_store_sct = 0;
    int32_t draw_cont = 0;
    int32_t draw_trgs = 0;
    int32_t prompt_inclexcl = 0;
    int32_t store_flt = 0;
    double cont_intvl = 0;
    char* xs_cutsheet_file = nullptr;
    int32_t xs_round_sta = 0;
    double xs_round_val = 0;
    int32_t xs_default_desc = 0;
    int32_t Limit_to_Instrument_Precision = 0;
    int32_t xs_sta_off_not = 0;
    int32_t use_laser = 0;
    int32_t use_depth = 0;
    int32_t show_depth = 0;
    int32_t use_lightbar = 0;
    int32_t use_quick_inspect = 0;
    int32_t offsetMethod = 0;
    int32_t gps_search_port_num = 0;
    int32_t gps_search_baud_index = 0;
    int32_t gps_search_databits_index = 0;
    int32_t gps_search_parity_index = 0;
    int32_t gps_search_stopbits_index = 0;
    int32_t gps_search_connection_type = 0;
    int32_t gps_search_port_type = 0;
    int32_t gps_search_ignore_verticals = 0;
    int32_t gps_search_auto_localization = 0;
    int32_t gps_search_lock_localization = 0;
    double gps_search_elv_offset = 0;
    char* gps_search_filename = nullptr;
    int32_t monitoring_enabled = 0;
    int32_t monitoring_num_retries = 0;
    int32_t monitoring_time_between_cycles = 0;
    int32_t monitoring_cycle_period = 0;
    int32_t monitoring_num_cyles = 0;
    int32_t monitoring_num_sets = 0;
    double monitoring_tol_ref_3d = 0;
    double monitoring_tol_ref_2d = 0;
    double monitoring_tol_ref_elv = 0;
    double monitoring_tol_stat_3d = 0;
    double monitoring_tol_stat_2d = 0;
    double monitoring_tol_stat_elv = 0;
    double monitoring_tol_kin_3d = 0;
    double monitoring_tol_kin_2d = 0;
    double monitoring_tol_kin_elv = 0;
    int32_t bSDRreduce = 0;
    int32_t bStkByIntersect = 0;
    int32_t bInverse2D = 0;
    int32_t offsetPtStkMethod = 0;
    int32_t bReviewSetReadings = 0;
    int32_t bReviewSetReports = 0;
    int32_t angle_only_resec = 0;
    int32_t ignoreElev = 0;
    int32_t ttlSets = 0;
    double distSE_cnstnt = 0;
    int32_t distSE_PPM = 0;
    double angSE_point = 0;
    double angSE_read = 0;
    double IPSE = 0;
    double rodSE = 0;
    double trigLevStnInterval = 0;
    int32_t trigLevReviewBeforeStore = 0;
    int32_t trigLevUseRoad = 0;
    int32_t trigLevDirRev_BMTP = 0;
    int32_t trigLevDirRev_SS = 0;
    int32_t trigLevDirRev_STA = 0;
    double base_hgt_at_rover_meters = 0;
    int32_t base_slant_at_rover = 0;
    char* base_ant_at_rover = nullptr;
    int32_t base_ant_at_rover_offset_type = 0;
    int32_t base_oem_ver = 0;
    double advavg_dminutes = 0;
    int32_t advavg_busetime = 0;
    int32_t advavg_isbeepon = 0;
    int32_t advavg_isincrementonlyvalidreading = 0;
    int32_t advavg_islogaverage = 0;
    int32_t advavg_isAlwaysDisplayAverageStats = 0;
    int32_t showslpstakeinstk = 0;
    int32_t showTurnToZero = 0;
    int32_t bUseInternalGNSSTiltSensor = 0;
    int32_t use_last_control = 0;
    int32_t m_survey_level_instrument = 0;
    char* flctpt = nullptr;
    char* flctcl = nullptr;
    char* repfil = nullptr;
    char* flctgrd = nullptr;
    char* flctsts = nullptr;
    int32_t use_virtual_joystick = 0;
    int32_t m_dc_compass_use_auto_magnetic_declination = 0;
    double m_dc_compass_user_magnetic_declination_deg = 0;
    int32_t bUseInstrViewpoint = 0;

    // The coordinate file; its point list is the map's draw list.
    std::unique_ptr<CrdFile> m_crd_file;
    // Hands the coordinate file's reports to the job and the screens.
    std::unique_ptr<JobCrdFileListener> m_crd_listener;
    // Tilt correction is on for the job and a GNSS receiver is there to
    // report the lean.
    bool IsTiltCorrectionActive() const;
    // The last total-station observation kept for storing: slope distance,
    // horizontal angle and zenith angle (angles packed degrees-minutes-seconds).
    double m_last_observation[3] = {0.0, 0.0, 0.0};
    // The alignment grid file of the job's own coordinate system.
    char align_gsf_file[260] = {};
    // Grid files of the coordinate system, the datum they were loaded for, the last show-once text
    // and the mark of a load in progress.
    RasterGrid* m_system_grids[3] = {nullptr, nullptr, nullptr};
    char* m_grid_datum_name = nullptr;
    char* m_last_once_message = nullptr;
    uint8_t m_grid_loading = 0;
    // The note screen's dialog, set by the screens.
    NoteEntryDialogRunner m_note_dialog;
    std::vector<JobAttribute> m_job_attributes;
    // Pictures of the symbol table, parallel to the code names; owned by the job, set by the map.
    std::unique_ptr<std::vector<std::unique_ptr<CodePicture>>> m_code_pictures;
    // Set by a measuring screen for one store: the stored point keeps the previous description.
    int32_t m_keep_description = 0;
    // '1' once a stored point overwrote an existing one / once a labelled node left the list.
    char m_overwrite_mark = '0';
    char m_rebuild_mark = '0';
    // The setup's backsight point is in neither the job's nor the control job's coordinate file.
    bool m_backsight_missing = false;
    // 0 when the backsight point is in the coordinate file, else 1.
    int32_t m_setup_mode = 0;
    bool m_unit_line_read = false;
    // The node the map has selected, and the node of the special point; both leave with their point.
    DrawListNode* m_current_node = nullptr;
    DrawListNode* m_special_node = nullptr;

private:
    JobKind kind_;
    char kindMark_ = '2';
    std::unique_ptr<LaserSettings> laser_;
    std::unique_ptr<DepthSounderSettings> depth_;
    std::unique_ptr<LightBarSettings> lightbar_;
    std::unique_ptr<ProjectionParameters> m_projection_parameters;
    std::string m_note_texts[4];
    std::vector<std::unique_ptr<LocalizationPoint>> m_localization_points;
    std::unique_ptr<LocalizationSummary> m_localization_summary;
    std::unique_ptr<HelmertParameters> m_helmert;
    // Fit parameters: rotation (radians), translations, similarity terms A and B, height plane.
    double m_loc_rotation = 0.0;
    double m_loc_tx = 0.0;
    double m_loc_ty = 0.0;
    double m_loc_a = 1.0;
    double m_loc_b = 0.0;
    double m_loc_c[4] = {1.0, 0.0, 0.0, 0.0};
    int32_t m_saved_special_store_pt_avg = 0;
    bool m_note_set[4] = {};
    // Readers of the coordinate-system block's projection, Helmert and cached keys: 1 when taken.
    int ReadProjectionSetting(const char* value, const std::string& key);
    int ReadHelmertSetting(const char* value, const std::string& key);
    int ReadCachedSetting(const char* value, const std::string& key);
    double m_declination_cache = 0.0;
    double m_declination_latitude = 1e9;
    double m_declination_longitude = 1e9;
    CodeGroup* m_code_groups = nullptr;
    std::unique_ptr<CachedCoordinateSystem> m_cached_crdsys;
    bool m_rtcm3_projection_in_use = false;
    CodeGroup* m_code_groups_tail = nullptr;
    bool m_code_groups_modified = false;
    CodeRecord* m_code_list = nullptr;
    std::unique_ptr<std::vector<std::string>> m_code_names;
    Geoshift::KorvaneGeodetic m_geodetic;
};

// The name of NAD 83 state plane zone `zone` as the zone table gives it; null outside the table.
const char* StatePlane83ZoneName(int zone);

// Plane similarity transformation: scale 1 + ppm 1e-6, rotation in arc-seconds.
void Helmert2D(double offset1, double offset2, double ppm, double rotationSeconds, double first,
               double second, double* result1, double* result2);
void LocalPolynomial654(double first, double second, double* result1, double* result2);
double MathAngleToAzimuthRad(double angle);
// angle (radians) plus one and minus another packed dd.mmss angle, reduced into 0 to 360 degrees;
// degrees, or radians when asked.
double CombineAngles(double angle, double addPacked, double subtractPacked, bool inRadians);
// An angle (decimal degrees) as a packed dd.mmss number with 4 decimals, or 5 for instruments
// reading tenths of a second.
void FormatAngleNumber(char* text, std::size_t size, double angle, bool tenthsOfSecond = false);
// Azimuth (radians) and horizontal distance between two (x, y) points; equal points give 0 and 0.
void InverseRad(const double from[2], const double to[2], double* azimuth, double* distance);
// RMS of the perpendicular distances from the best-fit line, over the line's length; 98765432.1
// when the points do not spread.
double LineFitSpread(const double* x, const double* y, int count);

struct GridFileName
{
    static std::string Base(const std::string& base) { return base; }
    static std::string Lat(const std::string& base) { return base + "_lat.grd"; }
    static std::string Lon(const std::string& base) { return base + "_lon.grd"; }
    static std::string Height(const std::string& base) { return base + "_h.grd"; }
    static std::string North(const std::string& base) { return base + "_n.grd"; }
    static std::string East(const std::string& base) { return base + "_e.grd"; }
    static std::string Z(const std::string& base) { return base + "_z.grd"; }
};

// Set once the grids of the current system have been looked at.
extern int32_t g_GridsSeen;
// Set around position refreshes of the network connection's waiting loop: no job messages then.
extern int32_t g_MessagesSilenced;
// Loads a grid file; null when its header cannot be read.
RasterGrid* read_grid_file(const char* path);
// A grid of this many rows and columns takes long enough to load that a wait window is shown.
bool GridLoadShowsWaitWindow(int rows, int columns);

// Stores a grid-adjustment path: a path naming one of the grid files ("_lat.grd", "_lon.grd",
// "_h.grd", "_n.grd", "_e.grd", "_z.grd", "_*.grd") is cut before its last underscore.
void SetGridAdjustmentPath(char* target, std::size_t size, const char* text);

// Geoid separation (metres) at a position in degrees from the job's geoid; 0 when it has none.
double GetGeoidSeparationForJob(Job* job, double latitude, double longitude, int simulation);

// Magnetic declination (degrees) at a position (degrees, height in metres) today, from the
// geomagnetic model file in the program folder. 43 for an empty position (all three 0, or the
// height unset), 23 when the model fails (the value is stored all the same).
ErrorID ComputeMagneticDeclination(double latitude, double longitude, double height, double* declination);
// The same at a decimal year with the model file in folder.
ErrorID ComputeMagneticDeclinationAt(const String& folder, double year, double latitude, double longitude,
                                     double height, double* declination);

// Restarts the one-minute projection timer of the main frame; nothing while there is none.
void RestartProjectionTimer();

// Stores the point under its own name, with the follow-up of an interactive store (sound, point
// list, last-modified texts, job settings file) when followUp is set. -2 for no point or no name.
int32_t putcrdpoint_(Job* job, const CrdPoint* point, int sound, int32_t storeMode, int32_t* kept,
                     int followUp);

// Job settings file of the Job's coordinate file; isCurrentJob is 1 for the current job only.
void read_inf_file(Job* job, int isCurrentJob);

// Program settings file: rewrites the working copy from the Job (mode 0, 1 or 2, see the source).
void write_ini(Job* job, int mode, int omitDesignFiles);
// Reads the program settings file into the Job; missing keys keep their values.
void read_ini(Job* job);
