#pragma once
// CZyvantView: the one view of the program, the main screen behind every
// other screen. It owns the open job and the measurement hubs, and every
// measuring, storing and stakeout routine of the main screen is one of its
// operations. Its operations are grouped by theme below; each group has its
// own source file (ZyvantView*.cpp).
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <memory>
#include <platform/framework/View.h>
#include <shell/InstrumentStreams.h>
#include <string>

class Job;
class CrdPoint;
class MenuTabCtrl;
class CEGenericBitmapButton;
class StringList;
class Data;
class StakeReference;
class NavigationGuidance;
class StakeGuidance;
class PointIdDesc;
class CWnd;
struct StoreQualityValues;
struct CloudPointRecord;

class CZyvantView;

// The direction of travel of a walking rover: an anchor behind it, its
// latest and previous positions (northing, easting) and the unit vector from
// the anchor towards it. State 0 new, 2 started.
struct TravelDirection
{
    double anchor[2] = {0.0, 0.0};
    double latest[2] = {0.0, 0.0};
    double previous[2] = {0.0, 0.0};
    double vector[2] = {0.0, 1.0};
    int32_t state = 0;
};

// How far (job units) a rover must move before its travel direction turns:
// 0.7 for a total station, 2.0 for GNSS with a fixed solution, 25.0 for
// GNSS otherwise, in feet; the metre equivalent in a metric job.
double GetTravelMinimumMove(int status, bool gnss);

// The level bubble that the main screen draws for a tilt-sensing pole.
struct LevelBubbleState
{
    // 0 hidden, 1 shown, 2 shown while the pole is not level.
    int32_t display = 0;
    // 2 inside the inner circle, 1 between the circles, 0 outside.
    int32_t colour = 0;
    // The dot's offset from the centre in pixels, within the outer radius.
    int32_t x = 0;
    int32_t y = 0;
    // 0 undecided, 1 enabled; decided once per run.
    int32_t enabled = 0;
    // The geometry of the drawing: radii in pixels, the radius that stands
    // for the tilt tolerance, and the scale (pixels per radian) worked out
    // from the cached tolerance and rod height.
    int32_t innerRadius = 10;
    int32_t outerRadius = 30;
    int32_t scaleRadius = 20;
    double cachedTolerance = -1.0;
    double cachedRodHeight = -1.0;
    double scale = 0.0;
    bool recompute = true;
};
extern LevelBubbleState LevelBubble;

// The process-wide first-view pointer: code outside the view reaches the one
// view only through it, and does nothing while it is null.
CZyvantView* GetFirstView();
void SetFirstView(CZyvantView* view);

// Whether a position holds no coordinates (east and north both unset), or
// differs from the given pair.
struct ViewPosition
{
    double east = -98765432.1;
    double north = -98765432.1;
    double elevation = -98765432.1;
};
bool IsPositionUnset(const ViewPosition& position);
bool IsPositionDifferent(const ViewPosition& position, double east, double north);

class CZyvantView : public CView
{
    DECLARE_DYNCREATE(CZyvantView)

public:
    CZyvantView();
    ~CZyvantView() override;

    // ---------------------------------------------------------------------
    // Class, construction, commands and keys, start-up, exit, main menu,
    // drawing, error report (ZyvantView.cpp and its companions)
    // ---------------------------------------------------------------------

    void OnDraw(HDC hdc) override;
    void OnInitialUpdate() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    COLORREF BackgroundColour() const;
    // The routine screen the main view starts with (the start-up, once);
    // true when it runs.
    bool StartRoutineScreen();
    // After the device woke up: reconnects the instruments in use.
    void ReconnectWhenWakeup();
    // A tick of the frame's timer 8 or 26.
    void OnFrameTick(UINT_PTR id);
    BOOL OnEraseBkgnd(HDC hdc);

    // Redraws the main screen at once, outside the paint cycle. With the
    // first flag the main menu takes the screen back (routine 0), with the
    // second the map routine (12). 1 when the screen was drawn.
    int DrawNow(bool returnToMenu = false, bool mapRoutine = false);
    // Sets the routine that owns the main screen and redraws.
    void SetRoutine(int32_t routine);

    // ---- commands, keys and numbered actions ----
    // Runs the main-menu command; 1 when the id is one of the menu's.
    BOOL OnCommandMainMenuHelper(UINT nIDCommand);
    // One of the ten menu buttons (61500 to 61509) was pressed.
    void OnMenuCommandRange(UINT nID);
    // The hot keys of the main screen; TRUE when the key was consumed.
    BOOL OnHotKey(UINT key);
    // A character typed on the main screen; TRUE when it was consumed.
    BOOL OnHotChar(wchar_t character);
    // Selects the item of the tab and runs its command.
    BOOL RunMenuItemAt(int tab, int item);
    // A numbered action asked for by another window, run on the first view;
    // the action number itself when there is no view.
    static int DoAction(int action, int argument);
    // Back to the main menu; the result of the message pump.
    int ReturnToMainMenu();
    void OnMenuTabChange(NMHDR* header, LRESULT* result);

    // The small command handlers; a handler whose screen belongs to a part
    // of the program not in this build says so and redraws.
    void OnOpenJob();
    void OnAppExit();
    void OnAppAbout();
    void OnMapPickCommand();
    void OnNotesCommand();
    void OnFeatureCodesCommand();
    // The commands whose screens come with later parts of the program.
    void OnGNSSStatusCommand();
    void OnProjectionCommand();
    void OnStorePoints();
    void OnStakeCenterline();
    void OnOffsetStakeout();
    void OnJobSettingsCommand();
    void OnHeightsCommand();
    void OnHybridSettingsCommand();
    void OnCommSetupCommand();
    void OnDeleteFiles();
    void OnRoadScreenCommand();
    void OnResectionCommand();
    void OnTSTargetsCommand();
    void OnSetupRoutine11();
    void OnSetupRoutine14();
    void OnPointEntryCommand();
    void OnSlopeStakeout();
    void OnCenterlineFileCommand();
    void OnOptionsScreenCommand();
    void OnAreaCalculator();
    void OnTwoPointCommand();
    void OnStakeRoadPoints();
    void OnRawScaleRotateCommand();
    void OnStakeSections();
    void OnRoadFileScreenCommand();
    void OnStakePattern();
    void OnFileScreen149Command();
    void OnConfigureTSCommand();
    void OnRoadScreenCommand2();
    void OnPointStakeout();
    void OnLineStakeout();
    void OnConfigureBase();
    void OnRawFileCommand();
    void OnRoadDesignFileCommand();
    void OnConfigureRawLogging();
    void OnConfigureRover();
    void OnGNSSUtilityCommand();
    void OnRoadScreenCommand3();
    void OnStakeStationRange();
    void OnTemplateFileCommand();
    void OnImportExportCommand();
    void OnRepeatRoadStakeout();
    void OnRoadToolsCommand();
    void OnTemplateStakeout();
    void OnInstrumentSheetCommand();
    void OnLevelLoopCommand();
    void OnReportCommand();
    void OnRawDataCommand();
    void OnTSInstrumentTools();
    // Says that the feature named by the text id is not in this build.
    void ShowNotInThisBuild(unsigned featureTextId);

    // ---- start-up and jobs ----
    int StartUp();
    bool OpenJob(int keepInstrument, int ignored1, int ignored2, int chooserMode, const char* defaultName);
    void ApplyJobFile(const char* path, int ignored, int keep);
    // The job's coordinate file name (".crd", or ".crdb" when the job uses
    // one) for the base name or the job's own; false when it does not fit.
    static bool GetJobCrdFileName(Job* job, const char* baseName, char* destination, int size);
    void RecreateWorkingJob();
    void ResetJobState(int flag);
    void ReloadJob();
    int OpenControlJob(int noWaitWindow);
    void CheckJobOnStartup();
    void CheckNewJobSetup(int force, int reset);
    int PromptNewJobAttributes();
    void StoreStartPoint(const CrdPoint* point);
    ErrorID initCommOnStartup(CWnd* owner);

    // ---- leaving the program ----
    void ShutdownTotalStation();
    void FreeOwnedObjects();
    void DestroyMenuPages(int kind);
    // Whether the exit has begun (it is never cleared).
    static bool IsClosing();

    // ---- main menu ----
    int BuildMenuButtons(int withBar, const RECT& frame, int* gap, int* firstTop, int top, RECT* bounds);
    int LayoutMenuButtons(int withBar, const RECT& frame, int* gap, int* firstTop, int top, RECT* bounds);
    void FillMainMenu();
    int CreateMenuControl(int withBar, int createFonts);
    void SetMenuTabTexts(int menuWidth);
    void CenterMenuButtons(int height, int gap, int firstTop);
    void RemoveViewBorders();
    MenuTabCtrl* GetMenuControl() const { return m_menu; }
    CEGenericBitmapButton* GetMenuButton(int index) const;
    const RECT& MenuRect() const { return m_menu_rect; }

    // ---- small utilities for other screens ----
    // Cosine and sine of every whole degree, made once; 1, or 0 without
    // memory.
    int EnsureSinCosTables();
    const double* CosTable() const { return m_cos_table; }
    const double* SinTable() const { return m_sin_table; }
    // Repaints at once as the map routine, then puts the routine back.
    int RedrawWithMapRoutine();
    // "m" in a metric job, else "'" unless the job's distance unit is 2.
    void AppendDistanceUnitMark(String& text) const;
    // The file-type keys of job files, appended after a "," when they fit.
    static void GetJobFileFilterKeys(char* buffer, int size, void* unused, int* option);
    static void GetJobFileTypeKeys(char* buffer, int size);
    // Milliseconds to wait for a Bluetooth link of the port kind to wake.
    static int GetBluetoothWakeupMs(int portKind);

    // ---- error report ----
    // The error stack's report function: one box for the whole stack,
    // offering the full list when there are two or more errors.
    static ErrorID ReportErrors(const String& text, const StringList& errors);

    // ---------------------------------------------------------------------
    // Instrument read-outs, measuring and showing a reading
    // (ZyvantViewReadouts.cpp)
    // ---------------------------------------------------------------------

    // A new GNSS position arrived: the read-out takes it and is redrawn.
    void OnGPSPosition();
    // The read-out's text: the latest position, or a wait notice.
    const String& PositionText() const { return m_position_text; }
    unsigned long PositionUpdates() const { return m_position_updates; }

    // Refreshes the read-outs from a reading of the instrument: 1 with a good
    // reading, else the reading's failure code. Purpose 1 is the normal
    // refresh, 2 a stakeout's (no status line).
    int UpdateInstrumentStatus(int purpose, bool gnss, bool takeNoReading);
    // The GNSS reading of the refresh; the GNSS controller's last result.
    int TakeStatusGNSSReading(int purpose, bool takeNoReading);
    // An averaged reading of count readings with the job's averaging
    // options; the averaging's result, which becomes the receiver's last.
    int TakeAveragedGNSSReading(int count);
    // The precision display of a stakeout: -1 default, 0 fixed, 1 reduced.
    // With out given the answer goes there and the view's state stays.
    void GetPrecisionDisplayMode(int* out);
    int PrecisionDisplayMode() const { return m_precision_display_mode; }
    // "PDOP:" and the PDOP with the decimals, the label alone for a PDOP of
    // 0, into the caller's 8-bit buffer.
    static void FormatPDOPText(const Data& hub, int decimals, char* text, int size);
    static String LoadPDOPLabel();
    // The GNSS status line: precisions, then the figure of merit or the
    // dilutions of precision, and during store by interval by distance the
    // distance to the last stored point.
    String FormatGNSSStatusLine(const Data& hub) const;
    // The three coordinate texts of the hub's current point, as the bar
    // shows them ("N: ...", "E: ...", "Z: ..."); empty texts without a point.
    void FormatHubPointTexts(const Data& hub, String texts[3]) const;
    // The point id and description of the next store. Without a bottom bar
    // the job's next point id is the entry: 1; 0 when an entry was read.
    int GetPointFromBar(PointIdDesc* point, double* height, int flag, int mode);
    // Takes the reading a measuring routine asks for (or uses the one the
    // caller took: taken 1) and shows it; the reading's result, 1 good.
    int MeasureAndShowReading(bool gnss, const int* taken, bool force);
    // Reads the bar's entry and takes the reading; -1 for a total-station
    // reading without a distance.
    int ReadBarAndMeasure(bool gnss, PointIdDesc* point, bool force);
    // A rod height typed in the bar (job units); a change makes the readings
    // taken with the old height unusable.
    void CheckRodHeightChange(double height);
    // The first hub's reading copied into the second hub, which the store and
    // the read-outs use.
    void CopyReadingToSecondHub();
    // Follows the direction in which the rover walks: the direction turns
    // only once the position moved the minimum distance from the anchor.
    static void TrackTravelDirection(TravelDirection& record, double northing, double easting, int status,
                                     bool gnss, bool flag);
    TravelDirection* GetTravelDirection() const { return m_travel_direction.get(); }
    void UseTravelDirection(bool on);

    // The level bubble of a tilt-sensing pole from the tilt of the last
    // reading (LevelBubble).
    void UpdateLevelBubble(bool gnss);
    bool IsPoleLevel(bool inner) const;
    bool IsBubbleAllowed() const;

    // The status line and the coordinate texts of the last refresh.
    const String& StatusLine() const { return m_status_line; }
    const String& CoordinateText(int index) const { return m_coordinate_texts[index % 3]; }

    // ---------------------------------------------------------------------
    // Storing a measured point, its raw records and side files, blunder
    // checks, store by interval (ZyvantViewStore*.cpp)
    // ---------------------------------------------------------------------

    // The store command: takes or re-takes the reading, checks it, stores the
    // point with its raw records and refreshes the view. 1 stored; 0 refused
    // or declined; -1 store by interval without point id; -2 cancelled; -8
    // refused by a hybrid check; -11 any other failure of the store; -55 the
    // coordinate file could not be written; else a failed reading's result.
    int OnStoreStore(bool fromGPS);
    // Steps of the store command.
    int PrepareStoreReading(bool fromGPS, bool& rawTextPending, char* note, int noteSize);
    bool RereadIfNeeded(int& readingResult);
    bool ConfirmStakeTolerance();
    bool CheckErrorsAndBlunders(bool fromGPS, char* note, int noteSize, int& result);
    int CheckPointBeforeStore(bool fromGPS, PointIdDesc& point, double& newHeight);
    void ClearPendingObservation();
    // The GPS week and the milliseconds of the week of the reading, for its
    // time tag; false when the store writes none.
    bool GetStoreGPSTime(bool fromGPS, long& week, long& milliseconds) const;
    // A key while the store routine owns the screen: Enter stores from the
    // instrument in use, Escape goes back to the main menu. TRUE when used.
    BOOL OnStoreRoutineKey(UINT key);

    // What a store is asked to do besides storing the point.
    struct StoreRequest
    {
        CWnd* parent = nullptr;
        bool gnss = true;
        int storeToFile = 1;
        int labelA = 0;
        int labelB = 0;
        // A raw note prepared by the measuring screen, at most 499
        // characters; one "%s" in it stands for the point id.
        const char* pendingNote = nullptr;
        int forceLinework = 0;
        int keepReading = 0;
        int noGeodeticUpdate = 0;
        int secondPoint = 0;
        // GPS week and time of week (ms) of the reading, for the time tag.
        const long* gpsTime = nullptr;
    };
    struct StoreOutcome
    {
        int result = 0;
        String id;
        String description;
        bool stored = false;
        int codeResult = 0;
    };
    // Stores the reading held by the second hub under the point record: the
    // coordinate file first, then the raw records, the store notice and the
    // routine's follow-up; the next point id advances only after a store.
    void StoreActual(const StoreRequest& request, PointIdDesc* point, StoreOutcome& outcome);
    // The store operation of the store command: StoreActual with its result
    // normalised (1, -55 or -11).
    int StorePoint(const StoreRequest& request, PointIdDesc& point);
    // After a store: the bar's refresh and the job's keep-description flag
    // put back.
    void FinishStore(bool fromGPS, double newHeight, bool stored);
    // The raw records of a stored GNSS or total-station reading.
    void WriteGNSSStoreRecords(const StoreRequest& request, const PointIdDesc& point, const char* id);
    void WriteTSStoreRecords(const StoreRequest& request, const PointIdDesc& point, const char* id);
    // The receiver's own tilt sensor measures the lean of the pole.
    bool IsGNSSTiltSensorInUse() const;
    // Asks before storing a shot that repeats the current point or the
    // backsight; true when the store goes on.
    bool ConfirmStoreAgainstSetup();
    void GetStoreQualityValues(StoreQualityValues& values) const;
    static void BuildCloudPointRecord(CloudPointRecord& record, const char* jobName, const PointIdDesc& point,
                                      double east, double north, double elevation, const Data& reading);
    void AppendCrossSectionPointFile();
    void AppendPointAveragingLog();
    int GetRoutineTitleId() const;
    // The notice shown after a store, and how long it shows (ms).
    String StoreNoticeText(bool gnss, int* milliseconds) const;
    // The bar's height applied to the position about to be stored.
    void ApplyRodHeightToStorePosition(double rodHeight, bool gnss);
    // After a store (stored true) or an abandoned store (false).
    void AfterStoreUpdate(bool gnss, double enteredHeight, bool stored);
    // Stores a point at a position picked on the map with the bar's entry:
    // 0 when the entry is invalid, else 1.
    int StorePointAtPosition(double east, double north);
    void ShowResourceMessage(unsigned textId, unsigned captionId);
    // Tells the user that a raw record of the stored point is missing.
    void ReportRawWriteFailure();
    void ResetPointHolders();

    // Store by interval (routine 7). The menu command asks for the settings
    // and starts the routine with them; a tick refreshes the read-outs and
    // stores when the interval is reached: the refresh result when nothing
    // was stored, 1 paused, 2 stored, 3 refused (the routine stops), 4 the
    // maximum number of points reached, -55 a failed write.
    void OnAutoByInterval();
    void StartAutoByInterval();
    int AutoByInterval(bool gnss, bool gnssButton);
    int GetAutoType() const;

    // The store position (job units) and the store-by-interval kind (1 by
    // time, 0 by distance, 2 by level set).
    double m_store_east = 0.0;
    double m_store_north = 0.0;
    double m_store_elevation = 0.0;
    int32_t m_auto_type = 1;
    // 1 while staking from a point list.
    int32_t m_stake_list_mode = 0;
    int32_t GetStakeListMode() const { return m_stake_list_mode; }
    // The two positions picked on the map and the ids stored at them.
    double m_picked[2][2] = {{-98765432.1, -98765432.1}, {-98765432.1, -98765432.1}};
    String m_picked_ids[2];
    // The current section point of the cross-section routine: station,
    // offset and elevation joined by commas.
    std::string m_section_point_text;
    // The view's remembered description mode of the job.
    uint8_t m_saved_description_mode = 0;

    // ---------------------------------------------------------------------
    // Stake guidance, reference direction, navigation, design read-outs
    // (ZyvantViewGuidance*.cpp)
    // ---------------------------------------------------------------------

    // ---------------------------------------------------------------------
    // Instruments: switching, configuration, total-station set-up and
    // routines, offset shots (ZyvantViewInstruments*.cpp)
    // ---------------------------------------------------------------------

    // ---------------------------------------------------------------------
    // Point codes and line work (ZyvantViewCodes*.cpp)
    // ---------------------------------------------------------------------

    // ---------------------------------------------------------------------
    // Road and surface stakeout commands (ZyvantViewRoads*.cpp)
    // ---------------------------------------------------------------------

private:
    // ---- Class, construction, commands, start-up, exit, menu
    void ReadSavedValues();
    void BuildMainMenu();
    // True when the receiver logs raw data and the user keeps the program
    // running for it.
    bool KeepRunningForReceiverLog();
    void LoadSpecialCodeConvention();
    void ResetReferencePoints(int kind);
    BOOL HandleKeyDown(UINT key);
    void DrawPositionStrip(HDC hdc, const RECT& client);
    bool m_started_up = false;

public:
    // Owned objects, freed at exit (null when their creation failed).
    Job* m_job = nullptr;
    Job* m_control_job = nullptr;
    Data* m_data = nullptr;
    Data* m_data_aux = nullptr;
    StakeReference* m_stake_reference = nullptr;
    NavigationGuidance* m_stake_state = nullptr;
    StakeGuidance* m_guidance = nullptr;

    // The routine that owns the main screen; 0 = the main menu.
    int32_t m_routine = 0;
    int32_t m_starting = 1;
    int32_t m_active = 1;
    int32_t m_redraw_state = 0;
    double m_bar_scale = 100.0;
    uint8_t m_point_id_limit = 255;
    // '0' confirm and shut the total station down, '2' shut down without
    // asking, anything else neither.
    char m_exit_mode = '0';
    // Saved display options of the map (colour index, switches, mode).
    int32_t m_map_colour_index = 0;
    bool m_map_display_switch = true;
    bool m_map_display_option = false;
    int32_t m_map_display_mode = 0;
    // The road stakeout options, filled from the saved values.
    struct RoadOptions
    {
        int32_t option = 0;
        int32_t second = 0;
        double value = -98765432.1;
        double distances[4] = {10.0, 10.0, 10.0, 10.0};
        double angle = 0.0;
    } m_road_options;
    double m_limits[6] = {9999999999.0, 9999999999.0, 9999999999.0, 9999999999.0, 9999999999.0, 9999999999.0};
    double m_reference_points[2][2] = {{-98765432.1, -98765432.1}, {-98765432.1, -98765432.1}};
    int32_t m_reference_set[2] = {0, 0};
    char m_option_bytes[9] = {'0', '0', '0', '0', '0', '0', '0', '0', '0'};
    // The main menu: the tab control, its ten buttons and their fonts.
    MenuTabCtrl* m_menu = nullptr;
    CEGenericBitmapButton* m_menu_buttons[10] = {};
    RECT m_menu_rect{};
    RECT m_layout_rect{};
    HFONT m_menu_fonts[2] = {nullptr, nullptr};
    COLORREF m_menu_background = 0;
    COLORREF m_background = 0;
    bool m_narrow_spacing = false;
    double* m_cos_table = nullptr;
    double* m_sin_table = nullptr;

private:
    // The stream kind of each instrument controller while this view lives.
    DriverStreamState m_stream_state;

    // ---- Read-outs
    // The routine's read-outs drawn on the view while a routine owns the screen.
    void DrawRoutineReadouts(HDC hdc, const RECT& client);
    // True while a reading is being taken, so a new position does not start another.
    bool IsGPSBusyForReadouts() const;

    String m_position_text = L"Waiting for a position";
    unsigned long m_position_updates = 0;
    int32_t m_precision_display_mode = -1;
    std::unique_ptr<TravelDirection> m_travel_direction;
    // The rod height (job units) last applied from the bar.
    double m_bar_rod_height = 98765432.1;
    void ShowNoReading(bool gnss, int result);
    String m_status_line;
    String m_coordinate_texts[3];

    // ---- Storing

    int32_t m_gis_marker = -1;
    int32_t m_pending_index = 0;
    int32_t m_asked_duplicate_average = 0;
    int32_t m_catch_selection_mode = 0;
    uint8_t m_saved_keep_description = 0;
    bool m_pending_observation = false;
    // The antenna height (job units) last written to the raw file.
    double m_written_antenna_height = -98765432.1;

    // ---- Stake guidance and design read-outs

    // ---- Instruments

    // ---- Codes and line work

    // ---- Road and surface stakeout

public:
    DECLARE_MESSAGE_MAP()
};
