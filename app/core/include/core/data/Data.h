#pragma once
// The measurement hub: the last GNSS reading and the last total-station
// reading in the form the point-storing code needs them, the two storage
// points (the grid coordinates the next stored point receives), and the
// working values of the measuring routines. Every hub reaches the current Job
// through its owner link, never through a global, and tests the link for null
// before it reads a job setting; without a job, distances stay in metres.

#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/Point.h>
#include <basekit/String.h>
#include <core/data/GPSVector.h>
#include <core/data/PlaneGeometry.h>
#include <cstdint>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSReading.h>
#include <devcore/PositionMessage.h>
#include <memory>
#include <platform/SerialPort.h>
#include <platform/Window.h>
#include <string>
#include <vector>

class Job;
class BaseFromRoverList;
class GPSDriverController;
class InstrumentSelection;
class PositionDriverController;
class LaserOffset;
struct LaserReading;

// The newest position of the controller's receiver: 1 with a usable position
// message (the caller's), -5 no driver, no reading or one too old, -6 another
// failure of the driver, -7 a message without a position, -8 a position out
// of range or a lost link; text receives the message's status text.
// A store result as callers see it: 1 and -55 stay, every other value is -11.
int NormalizeStoreResult(int result);

int DriverGetGPSMessage(GPSDriverController* controller, int mode, GPSPositionMessage*& message,
                        String& text);

// The value that marks a missing coordinate, as in the coordinate file.
constexpr double kDataMissingValue = -98765432.1;

class PositionReadingRecord;

// One read-only query about the position block or the kept message, used
// like a property of the hub.
class DataAccessor
{
public:
    using Query = double (*)(const PositionReadingRecord&);
    DataAccessor(const PositionReadingRecord* owner, Query query) : m_owner(owner), m_query(query) {}
    virtual ~DataAccessor() = default;
    DataAccessor(const DataAccessor&) = delete;
    DataAccessor& operator=(const DataAccessor&) = delete;
    double operator()() const { return m_query ? m_query(*m_owner) : 0.0; }
    operator double() const { return (*this)(); }

private:
    const PositionReadingRecord* m_owner;
    Query m_query;
};

// The total-station part of a reading. Angles as read are packed
// degrees-minutes-seconds.
struct TSReadingBlock
{
    double slopeDistance = 0.0;
    double horizontalDistance = 0.0;
    double horizontalAngle = 0.0;
    double zenithAngle = 0.0;
    double verticalAngle = 0.0;
    double heightDifference = 0.0;
    double backsightReference = 0.0;
    double further[2] = {0.0, 0.0};
    int32_t readingIndex = -1; // -1: no total-station reading held
    int32_t trackingStatus = 0;
    double occupiedX = 0.0, occupiedY = 0.0, occupiedZ = 0.0;
};

// Everything that belongs to one reading.
class PositionReadingRecord
{
public:
    explicit PositionReadingRecord(Job** owner);
    virtual ~PositionReadingRecord() = default;
    PositionReadingRecord(const PositionReadingRecord&) = delete;
    PositionReadingRecord& operator=(const PositionReadingRecord&) = delete;

    // The current job, or null when none is open.
    Job* GetJob() const { return m_owner ? *m_owner : nullptr; }
    // A distance in metres in the job's length unit (metres without a job).
    double ToJobUnits(double metres) const;
    const GPSReading& PositionBlock() const;

    Job** m_owner;
    DataAccessor HDOP, VDOP, PDOP, TDOP, GDOP, NorthError, EastError, FigureOfMerit, HasPosition,
        PositionMode, CorrectionAge, Percentage;
    GPSVector m_vector;
    String m_message_text;
    DataAccessor DifferentialStationNumber;
    KorvaneTime m_reading_time;
    DataAccessor TiltX, TiltY, TiltThird, TiltAzimuth, TiltStatus, Latitude, Longitude, AntennaElevation,
        GroundElevation;
    TSReadingBlock m_ts;
    GPSPositionMessage m_last_message;
    // The message's raw point; its reading is the position block.
    GPSRawPoint m_raw_point;
    double m_kept_latitude = 0.0, m_kept_longitude = 0.0, m_kept_height = 0.0, m_second_height = 0.0;
    Point m_gps_storage;
    Point m_ts_storage;
    GPSErrorType m_error_type = GPS_ERROR_NONE;
    uint8_t m_gps_storage_set = 0;
    double m_storage_latitude = 0.0, m_storage_longitude = 0.0, m_storage_antenna_height = 0.0;
};

class Data : public PositionReadingRecord
{
public:
    explicit Data(Job** owner);
    ~Data() override;

    void InitData();
    void ClearGPSPositionData();
    void ClearTSPositionData();

    void SetRawGPSMessage(const GPSPositionMessage& message);
    void SetRawLLH(double latitude, double longitude, double antennaElevation, double groundElevation);
    void SetGPSLLH(double latitudeDegrees, double longitudeDegrees, double height, double extraHeight,
                   double secondHeight);
    void CopyTiltFromGPSReading(const GPSReading& reading);

    void SetForGPSPointStorage_xyz(double x, double y, double z);
    void SetForTSPointStorage_xyz(double x, double y, double z);
    void SetForGPSPointStorage_z(double z);
    void SetForTSPointStorage_z(double z);
    void SetForPointStorage_xyz(bool gnss, double x, double y, double z);
    Point GetForPointStorage_xyz(bool gnss) const;
    Point GetForTSPointStorage_xyz() const;
    void MarkGPSPointSet() { m_gps_storage_set = 1; }
    bool IsGPSPointSet() const { return m_gps_storage_set != 0; }
    void ClearPrecisionValues();

    Point GetCurrentPoint() const { return m_gps_storage; }
    double GetLatitudeDegrees() const;
    double GetLongitudeDegrees() const;
    double GetLatitude() const { return m_kept_latitude; }
    double GetLongitude() const { return m_kept_longitude; }
    double GetHeight() const { return m_kept_height; }
    double GetHeightInJobUnits() const { return ToJobUnits(m_kept_height); }
    double GetSecondHeightInJobUnits() const { return ToJobUnits(m_second_height); }
    // Latitude, longitude (radians) and antenna height handed to point storage.
    void GetStoragePosition(double& latitude, double& longitude, double& antennaHeight) const;
    int32_t GetSolutionStatus() const;
    int32_t GetSatellitesTracked() const;
    int32_t GetSatellitesUsed() const;
    GPSErrorType GetErrorType() const { return m_error_type; }
    void GetLastGPSMessage(GPSPositionMessage& message) const { message = m_last_message; }
    const GPSVector& GetVector() const { return m_vector; }
    const String& GetMessageText() const { return m_message_text; }

    void CopyGPSPart(const Data& from);
    void CopyTSPart(const Data& from);
    TSReadingBlock& TSBlock() { return m_ts; }
    const TSReadingBlock& TSBlock() const { return m_ts; }

    // Copies the kept reading, shifted to the base, into the caller's
    // record with a ground-referred height; nothing without a record.
    void SaveGPSReading(GPSReading* reading, KorvaneTime* time, int32_t* hasPosition) const;
    // Copies the slope distance, horizontal and zenith angle of the kept
    // total-station reading into the job's last observation.
    void StoreReadingInJob() const;

    // ---- the GNSS road ----
    // Takes one GNSS reading for storing through the device manager's GNSS
    // controller; the reading's result also becomes the controller's last
    // result, which is returned.
    int TakeGPSReading(int kind, int mode);
    // 1 when the reading was taken and converted; -1 the controller cannot
    // communicate; the negative result of DriverGetGPSMessage; or 0 when the
    // conversion failed, and then nothing is left for storing.
    int ReadGPS(int kind, int mode);
    // Converts the last reading to the GNSS storage point; 1 when converted,
    // 0 when the coordinate system refused it (the storage point is then
    // unchanged and not marked set).
    int lat_to_local(int kind, bool withGeoid);
    double GetGeoidSeparation() const { return m_geoid_separation; }
    // The GNSS rod height and the receiver's antenna height (job units) that
    // the conversion removes for the kinds that measure with them.
    void SetGNSSHeights(double rodHeight, double antennaHeight)
    {
        m_gps_rod_height = rodHeight;
        m_antenna_height = antennaHeight;
    }
    bool IsGPSBusy() const { return m_gps_busy != 0; }

    // ---- plane geometry of the position solvers ----
    // Radians to seconds of arc.
    static constexpr double kRho = 206264.80624709636;

    static double PlaneAzimuth(const PlanePoint& a, const PlanePoint& b);
    static double PlaneDistance(const PlanePoint& a, const PlanePoint& b);
    static void PlaneInverse(const PlanePoint& a, const PlanePoint& b, double& azimuth, double& distance);
    // Derivative of the angle at v from p1 to p2 (points easting first, as
    // PlanePoint{east, north}) by one coordinate, kind 0 to 5; 0 otherwise.
    static double AnglePartial(const PlanePoint& p1, const PlanePoint& v, const PlanePoint& p2, int kind);
    // Tienstra's three-point resection from the angles A to B and B to C.
    static int TienstraResection(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, double alpha,
                                 double beta, PlanePoint& occupied);
    // The intersection of two circles left of the line p1 to p2.
    static int IntersectDistances(const PlanePoint& p1, const PlanePoint& p2, double r1, double r2,
                                  PlanePoint& out);
    static int IntersectAzimuths(const PlanePoint& p1, double alpha1, const PlanePoint& p2, double alpha2,
                                 PlanePoint& out);
    static int ResectAngleTwoDistances(const PlanePoint& p1, const PlanePoint& p2, double theta, double d1,
                                       double d2, PlanePoint& occupied);
    // Known points easting first ({east, north}) with their distances.
    static int ResectThreeDistances(const PlanePoint& u, double du, const PlanePoint& s, double ds,
                                    const PlanePoint& v, double dv, PlanePoint& occupied);
    // Least-squares position of a target seen from k stations (at most 50).
    // 0, or 519 too few observations, 520 the start rays are parallel, 521
    // no convergence.
    static int AdjustTriangulation(int k, TriangulationGroup* groups, double& northing, double& easting,
                                   double& sigmaEasting, double& sigmaNorthing);
    // Least-squares position of an occupied station from n known points (at
    // most 10). 1 on success, 0 when there are too few observations, no start
    // position or no convergence.
    static int AdjustResection(ResectionAdjustment& result, bool moveSecondPoint, int n,
                               ResectionGroup* groups);
    // Asks which of two equally possible start positions is meant; true for
    // the second. The screens install the question; without one the first is
    // taken.
    static bool ChooseResectionSolution(const PlanePoint& first, const PlanePoint& second);
    static void SetResectionSolutionChooser(bool (*chooser)(const PlanePoint&, const PlanePoint&));
    static int SolveAngleDistanceTriangle(const PlanePoint& p1, const PlanePoint& p2, double d, double theta,
                                          int i, int j, bool second, PlanePoint& occupied);

    // ---- pole tilt ----
    // Both tilt angles known (at most π; -3.15 marks unknown).
    static bool TiltValuesValid(double tiltX, double tiltY);
    // Status 0, 1, 2 and 6 carry a usable lean.
    static bool TiltStatusUsable(int32_t status);
    // The pole foot's offsets (north, east, elevation; pole length units)
    // from the lean; 0 for unknown tilt.
    static void TiltOffsets(const Job* job, double tiltX, double tiltY, double tiltAzimuth, double poleLength,
                            double& north, double& east, double& elevation);
    // 1 with the foot's horizontal offset (metres) when it exceeds the
    // receiver's tilt tolerance; the GNSS antenna or the total-station rod.
    int TiltExceedsDistanceTolerance(double& offset, bool gnss) const;
    bool IsTiltBeyondTolerance(bool gnss) const;
    // Moves a total-station point to the foot of a tilted pole when the job
    // corrects for tilt.
    void AdjustCoordinateForPeripheralsAndSensors(double& x, double& y, double& z) const;
    // True with a text when the lean must refuse the reading.
    bool GetInclineToleranceErrorStatus(String& text, bool gnssPole) const;
    int GetTiltToleranceText(String& text, bool gnss) const;
    bool CheckTiltTolerance(String& text) const;
    static unsigned GetTiltStatusText(int32_t status);
    static void GetTiltStatusDetail(int32_t status, String& text);
    bool AreTiltAnglesPresent() const;
    bool IsTiltStatusChecked() const;
    String FormatTiltStatus() const;

    // ---- total-station shot ----
    // Takes count readings (1 to 9) of the total station, averages them into
    // the hub and sets the total-station storage point. 0 taken, 234
    // cancelled, 227 refused at a spread question, 506 no link, 270 no
    // driver, 225 a shot already runs. The controller's last result becomes
    // 1, -2, 0 or -7 accordingly. Kind 5 with store mode 7 on a robot keeps
    // the storage point; kind 6 asks the second read parameter; kind 8 needs
    // a distance.
    ErrorID TakeTSReading(int mode, int count, int kind, int faceTwo);
    // The shot with its retries, the question after a failure and the check
    // that the zenith angle fits the face; the controller's last result.
    int TakeTSReadingChecked(int mode, int count, int faceTwo, int attempts);
    // The controller has its driver, its port open and its thread talking.
    ErrorID GuaranteeControllerCommunication(PositionDriverController* controller, StatusReport* report);

    // ---- face one and face two ----
    // Face one with num_rdgs readings, asking whether to try again after a
    // failure; 1, or 0 when the user stops.
    int MeasureFaceOne();
    // Face two of the point, checked against face one and the job's
    // tolerances: 1 accepted and averaged into the hub, 0 measure face two
    // again, -1 given up at a tolerance question, -2 the shot failed and the
    // user stopped. Face one stays in the hub unless the result is 1.
    int MeasureFaceTwo(const char* pointId);
    // The user turns the instrument to face two and confirms; then face two
    // until it is accepted or given up, and the averaged point is computed.
    int TurnAndMeasureFaceTwo();
    int MeasureDirectAndReverse();

    // ---- total-station start-up ----
    // Sets the instrument's horizontal circle to the angle (packed DMS), or
    // zeroes it when the instrument only zeroes; true when the circle was
    // set. An instrument that takes no circle command has not set it.
    bool zeroHz(HWND owner, double horizontalAngle, bool fine, bool show);
    // Switches the compensator; 0, or the instrument's error.
    ErrorID SetCompensator(int value);

    // ---- total-station reading to coordinates ----
    // Reads the occupied point of the job's setup into the hub and, unless
    // the setup gives the backsight by azimuth, computes the backsight
    // azimuth from the backsight point.
    void LoadOccupiedAndBacksight();
    // Stores the north azimuth from the occupied point to (x, y) as the
    // job's backsight azimuth (packed DMS).
    void ComputeBacksightAzimuth(double x, double y);
    // The sighted point of an observation (packed DMS angles, job units): the
    // hub keeps its vertical angle, height difference and horizontal
    // distance. 0.
    int ReadingToCoordinates(Job* job, double horizontalAngle, double zenithAngle, double slopeDistance,
                             double& x, double& y, double& z);
    // Keeps the observation and makes its point the total-station storage
    // point. 1.
    int ComputeTSReading(double zenithAngle, double horizontalAngle, double slopeDistance);
    // The observation that would measure the total-station storage point; 0
    // when an output is missing.
    int ReadingFromStoredPoint(double* zenithAngle, double* horizontalAngle, double* slopeDistance) const;
    // Saves and replaces the occupied point (three values) and the backsight
    // values (reference angle, slope and horizontal distance) around a
    // temporary setup; each part only when given.
    void SwapStationSetup(double* savedOccupied, const double* newOccupied, double* savedBacksight,
                          const double* newBacksightReference);
    void RestoreStationSetup(const double* savedOccupied, const double* savedBacksight);
    // The station from observations of 1 to 10 known points: the observations
    // are reduced with the job's scale settings, repeated observations of a
    // point are merged, the plane position is adjusted and the elevation
    // averaged; residuals go back into the observations. 1, or -1 when the
    // adjustment fails (with a message unless quiet).
    int ComputeResection(ResectionAdjustment& result, ResectionObservation* observations,
                         bool moveSecondPoint, double scale, int count, double instrumentHeight, bool quiet);

    // ---- reading status texts ----
    // The status text of a solution status and position mode; the short form
    // fits the status bar.
    void FormatSolutionStatus(int32_t status, int32_t mode, String& text, bool shortForm);
    // The kept reading's status text; in a depth set-up whose sounder has
    // no depth, the sounder's text instead.
    void GetSolutionStatusText(String& text, bool shortForm);
    // "used/tracked" of the kept reading, or the one count there is.
    void FormatSatelliteCount(String& text) const;
    String FormatSatelliteCounts() const;
    // 1 with the tolerance text when HRMS or VRMS is above its tolerance.
    int PrecisionExceedsTolerance(String* text) const;
    // The tolerance text of a value and its tolerance (metres); unit kind 1
    // shows millimetres, every other the job's length unit.
    void FormatToleranceText(String& text, double value, const String& label, double tolerance,
                             int unitKind) const;
    // 1 with a text when a precision the receiver should give is exactly 0.
    int MissingPrecisionText(String& text) const;
    void BothPrecisionLabelsText(String& text) const;
    // The kept message's own text, else the text of a reading result code.
    void GetReadingFailureText(String& text, int code, bool flag) const;
    String FormatResultText(int code) const;
    void GetReadingStateText(int state, int code, String& text) const;
    bool IsPrecisionWithinTolerance() const { return m_precision_within_tolerance != 0; }

    // ---- datum of the corrections ----
    // The job's datum is one the receiver's ITRF corrections are transformed
    // to (NAD83, GDA94, ETRS89 or a datum of the transformation list).
    bool UsesITRFDatumTransformation() const;

    // ---- solution checks and alerts ----
    bool IsVerifiedFix() const;
    // The kept solution meets the job's fix verification, SureFix and
    // minimum solution settings.
    bool IsSolutionAcceptable() const;
    // Takes a position from the current instrument, sounding the alerts of a
    // fixed solution gained or lost; true when a position was taken.
    bool GetLibraryPosition(int mode, bool gnss);
    bool GetPosition(int mode);

    // ---- receiver antenna ----
    // Sends the antenna to the receiver when its ground height (job units)
    // differs from the last one sent; gives up after four failures in a row
    // until the height changes again. The send's result, 0 when nothing was
    // sent.
    ErrorID SendGPSAntennaIfChanged(const GPSAntennaHeight& antenna, double& lastHeightSent,
                                    StatusReport* report);
    static void SetAntennaWithHeight(GPSAntennaHeight& antenna, const GPSAntennaInfo& info, double height,
                                     int slant, AntennaOffsetType offsetType);

    // ---- point averaging ----
    // Averages readingCount GNSS readings (below 2: one reading) taken with
    // the conversion kind; 1 with the average set in the hub, 0 none
    // accepted, -2 cancelled.
    int AverageGPSPoints(HWND parent, int readingCount, int conversionKind, int averagingKind,
                         bool countValidOnly, bool beepOnReject, bool showTimeRemaining, bool writeAverageLog,
                         bool offerResults, bool appendNotes);
    // The store command's averaged reading of count readings with the job's
    // averaging options; the averaging's result.
    int TakeAveragedGPSReading(HWND frame, int count, bool countValidOnly, bool beepOnReject,
                               bool writeAverageLog);
    // The text of an averaging reject code; code 1 with the text of the
    // reading result.
    void GetRejectText(int code, int readingResult, String& text) const;
    // The raw-file notes of the last averaging with the stored point's id in
    // its place.
    std::string AveragingNotesFor(const char* pointId) const;
    // The reject code of every attempt of the last averaging.
    const std::vector<int>& GetAveragingAttempts() const { return m_averaging_attempts; }

    // ---- instrument in use ----
    // Lets the controller's instrument go: its position stream ends and its
    // driver is released. True.
    bool ReleaseCurrentController(PositionDriverController* controller);
    // Gives the controller of the selected class the selected instrument
    // (resetting the hub first when asked), and opens its link when asked.
    ErrorID RestartInstrument(HWND panel, bool connect, bool reinitialise);
    // The GNSS receiver's first connection when the program starts.
    ErrorID EstablishFirstReceiverConnection(HWND owner);
    // Make the selection's class rover, base, raw logger or total station
    // (nothing when it already is), releasing the other instrument unless
    // told to keep it, then restart the instrument with a reset hub.
    ErrorID SelectGNSSRover(bool ready, bool keepOtherController);
    ErrorID SelectGNSSBase(bool ready, bool keepOtherController);
    ErrorID SelectGNSSRawLogger(bool ready, bool keepOtherController);
    ErrorID SelectTotalStation(bool ready, bool keepOtherController);
    // Puts a saved selection back and gives its controller its instrument.
    ErrorID RestoreSelection(const InstrumentSelection& saved);
    // Switches between the GNSS receiver and the total station; 1 when the
    // new instrument is ready, 0 when the class has no counterpart or the
    // instrument could not be readied.
    int UpdateSensorThenMeasure(bool initialise);
    // 1 when a GNSS position was taken for mission planning.
    int TakePlanningPosition(int kind, int mode);

    // ---- laser rangefinder ----
    // Compares the first length characters of both texts without regard to
    // case, like strcmp.
    static int CompareNoCase(const char* a, const char* b, int length);
    // Opens the hub's laser port from the job's laser settings.
    bool OpenLaserPort();
    // Sends the external-mode command once, until the device acknowledges.
    void EnterLaserExternalMode(SerialPort& port);
    // Zeroes the pole encoder of device kind 6: 0, 1 when the device did not
    // confirm, 20 without a port, 29 for other kinds, 213 when the port does
    // not open.
    ErrorID ZeroLaserEncoder(SerialPort* port);
    // Brings the device into a state in which it answers: 1, -2 no laser in
    // use, -4 no port or no job.
    int PrepareLaser(SerialPort* port);
    // One measurement from the laser port; 0 at once while a reading runs.
    // The result is also the current controller's last result.
    int ReadLaser(LaserReading& reading);
    SerialPort& GetLaserPort() { return m_laser_port; }
    LaserOffset& GetLaserOffset();

    // ---- storing ----
    // Stores the GNSS storage point under the id: the reading's raw record
    // (storage position, degrees and metres) first, then the coordinate-file
    // point; the job's next point id moves on only when the point was stored.
    // The result is normalised like every store result: 1 stored, -55 the
    // coordinate file could not be written, -11 anything else (also no job,
    // no converted reading or a raw file that cannot be written).
    int StoreGPSPoint(const char* id, const char* description);

    // The list whose average shift moves readings when the job applies the
    // base translation; null for none.
    void SetBaseFromRoverList(BaseFromRoverList* list) { m_base_list = list; }

    // The program-wide step word that screens set for the length of a
    // measuring step; InitData sets it back to 0.
    static int32_t s_step;

private:
    ErrorID ReadTSShotSet(double rodHeight, int mode, int count, int kind, int faceTwo);
    ErrorID SelectInstrumentClass(int32_t mode, bool ready, bool keepOtherController);
    void ApplyMessage(const GPSPositionMessage& message, bool applyBaseShift);

    uint8_t m_flag = 0;
    char m_base_id[32] = {};
    double m_cleared[4] = {};
    int32_t m_word_a = -1, m_word_b = 0;
    GPSVector m_averaged_vector;
    KorvaneTime m_working_time;
    double m_missing_a = kDataMissingValue, m_missing_b = kDataMissingValue;
    double m_base_latitude = 0.0, m_base_longitude = 0.0, m_base_height = 0.0, m_height_adjustment = 0.0;
    int32_t m_reading_table[64][11] = {};
    int32_t m_reading_count = 0;
    int32_t m_zone_check = 1;
    int32_t m_reading_busy = 0;
    int32_t m_precision_within_tolerance = 0;
    BaseFromRoverList* m_base_list = nullptr;
    double m_geoid_separation = 0.0;
    double m_gps_rod_height = 0.0;
    double m_antenna_height = 0.0;
    int32_t m_gps_busy = 0;
    int32_t m_rtx_state = 0;
    std::vector<int> m_averaging_attempts;
    std::string m_averaging_notes;
    SerialPort m_laser_port;
    std::unique_ptr<LaserOffset> m_laser_offset;
    int32_t m_rtx_state_announced = 0;
};

// The GNSS controller's receiver is of make 60 or 85, which report no
// precision values.
bool IsGPSType60Or85();

// The program-wide reading state that tells the instrument handlers and the
// store road that a store reading runs (5: readings for a background reading
// thread, 8: checked shots of a face set).
extern int32_t ReadingState;

// The program-wide store mode of the store road (2 and 7: the shot measures
// angles only).
extern int32_t SpecialStoreMode;

// The tracking status of a total station whose link was lost.
constexpr int32_t TRKSTAT_CONNLOST = 10;

class TSDriverController;
// One reading of the total station into packed DMS angles and a slope
// distance in the unit (0 when the message has none): from the running
// stream or asked for once.
ErrorID DriverGetZyvantReading(TSDriverController* controller, MessageType type, bool fromStream, int unit,
                               double& horizontalAngle, double& zenithAngle, double& slopeDistance,
                               int32_t& trackingStatus, int readParameter, StatusReport* report);
ErrorID ReadTSAnglesOnce(TSDriverController* controller, int unit, double& h, double& z, double& s,
                         int32_t& t, int readParameter, StatusReport* report);
ErrorID ReadTSFromStream(TSDriverController* controller, MessageType type, int unit, double& h, double& z,
                         double& s, int32_t& t, int readParameter);
ErrorID ReadTSMeasurementOnce(TSDriverController* controller, int unit, double& h, double& z, double& s,
                              int32_t& t, int readParameter, StatusReport* report);
ErrorID ReadTSMeasurementFromStream(TSDriverController* controller, int unit, double& h, double& z, double& s,
                                    int32_t& t, int readParameter);
// Readies the total station before a routine measures: its link, its
// measuring state and its track light.
void InitTSRead(Data& hub, TSDriverController& controller);
// The mean turned angle of both faces (decimal degrees), face two brought
// next to face one.
double MeanFaceAngle(double foresight1, double foresight2, double backsight1, double backsight2);
// One direction-set observation: backsight and foresight in face one, then
// in face two, each (H, Z, S) with packed DMS angles and 98765432.1 for not
// observed, reduced to the 24 means, extremes and spreads. 0.
int ReduceDirectionSetRound(const double in[12], double out[24]);
// The text id of a failed shot.
unsigned GetTSShotErrorString(const Data& hub, ErrorID error);

// Whether the datum name is one that ITRF corrections are transformed to
// (exact, case-sensitive names).
bool IsITRFTransformationDatum(const char* name);

// The labels of the horizontal and the vertical precision value.
String LoadCoordLabelA();
String LoadCoordLabelB();
