#pragma once
// The measurement hub: the last GNSS reading and the last total-station
// reading in the form the point-storing code needs them, the two storage
// points (the grid coordinates the next stored point receives), and the
// working values of the measuring routines. Every hub reaches the current Job
// through its owner link, never through a global, and tests the link for null
// before it reads a job setting; without a job, distances stay in metres.

#include <basekit/KorvaneTime.h>
#include <basekit/Point.h>
#include <basekit/String.h>
#include <core/data/GPSVector.h>
#include <cstdint>
#include <devcore/GPSReading.h>
#include <devcore/PositionMessage.h>
#include <vector>

class Job;
class BaseFromRoverList;
class GPSDriverController;
class InstrumentSelection;
class PositionDriverController;
namespace SettingsManagement
{
class SettingsDB;
}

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
    // The backsight circle reading of the station set-up (packed degrees).
    void SetBacksightCircle(double circle) { m_ts.backsightReference = circle; }
    const TSReadingBlock& TSBlock() const { return m_ts; }

    // Copies the kept reading, shifted to the base, into the caller's
    // record with a ground-referred height; nothing without a record.
    void SaveGPSReading(GPSReading* reading, KorvaneTime* time, int32_t* hasPosition) const;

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

    // ---- switching instruments ----
    // Stops the controller's instrument: its relays, its position stream and
    // its driver. 0 when the user keeps the receiver logging to the data
    // collector (nothing stopped), else 1.
    int StopInstrument(PositionDriverController* controller);
    // Brings the current controller to the selected instrument (optionally
    // starting its stream); with reset the hub forgets its readings first.
    int RestartInstrument(bool start_stream, bool reset);
    // Between the GNSS receiver and the total station; 0 when the selection
    // is neither.
    int ToggleInstrument(bool reset);
    int SwitchToTotalStation(bool start_stream, bool already_stopped);
    // 1 at once when that instrument is selected already.
    int SelectInstrument(const InstrumentSelection& selection);
    // Whether a model may be offered on the data collector model.
    static bool ModelAllowedOnCollector(int32_t collector, int32_t make, int32_t model_index,
                                        int32_t sub_type);
    // The names of the saved configurations of the kind (1 rover, 2 base,
    // 3 raw logging, else total station) in the settings database.
    int ListInstrumentConfigurationsFromDatabase(SettingsManagement::SettingsDB& db,
                                                 std::vector<String>& list, int kind);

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
};
