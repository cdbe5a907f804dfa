#pragma once
// The base of every GNSS receiver driver.
//
// It adds to PositionDriver what every receiver shares: the GNSS settings
// with the driver's defaults and the receiver's capabilities as base and as
// rover; the antennas (the receiver's own antenna and height, the antenna
// used for receiver logging, the built-in antenna and the process-wide
// antenna database); a cache of the latest parsed position and of the
// visible satellites; the base position as a rover learns it and the
// correction forwarding; the data-collector log file; and the GNSS command
// set, whose operations the base mostly answers as not supported (29,
// recorded) so that a concrete driver overrides only what its receiver
// offers.
//
// All GNSS drivers of the process share one antenna database, loaded on first
// need from "antinfo.xml" in the driver configuration folder. The database
// stays while any GNSS driver exists; when the last driver is destroyed it is
// freed, and the next lookup loads the file anew.
//
// Angles are radians, heights metres, times milliseconds unless a comment
// says otherwise. The role is one bit: the first byte of m_gps_settings is
// true for a base receiver.

#include <basekit/Ephemeris.h>
#include <basekit/KorvaneTime.h>
#include <basekit/SatType.h>
#include <basekit/VisibleSat.h>
#include <cstdint>
#include <devcore/DatumShift7Parameter.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSAntennaInfo.h>
#include <devcore/GPSAntennas.h>
#include <devcore/GPSOptions.h>
#include <devcore/GPSReading.h>
#include <devcore/GPSSettings.h>
#include <devcore/INSSettings.h>
#include <devcore/LBandInfo.h>
#include <devcore/RawPoint.h>
#include <devcore/SatOnOffStatus.h>
#include <devcore/TypedElevation.h>
#include <devcore/drivers/PositionDriver.h>
#include <devcore/ports/RTCM3Parser.h>
#include <geoshift/ProjectionParameters.h>
#include <list>
#include <memory>

class RTKPortConnectorThread;
class RTKFromBasePort;
class FileEntryList;
struct LBandSat;
struct CalibrationStatus;
enum AntennaState : int32_t;
enum LogStorageLocations : int32_t;
enum USBMode : int32_t;
enum SensorMode : int32_t;
enum RTKMultiBaseID : int32_t;
enum GNSS_TiltCalibrationAction : int32_t;

class GPSDriver : public PositionDriver
{
public:
    // The latest tilt-sensor sample that a concrete driver read.
    struct TiltSample
    {
        double x_tilt = GPS_TILT_MISSING; // radians; below -pi means none
        double y_tilt = GPS_TILT_MISSING;
        double orientation = 0.0;
        uint32_t tick = 0; // Uclock when read; 0 means never
        int32_t sensor_status = 4;
        int32_t tilt_state = 32;
        int32_t driver_words[4] = {-1, -1, 0, 0}; // the concrete driver's own
    };

    GPSDriver(const DoDynObjectInfo& info, IProtocol* protocol);
    GPSDriver(const GPSDriver&) = delete;
    GPSDriver& operator=(const GPSDriver&) = delete;

    // Overrides of IDriver, IPositionDriver and PositionDriver.
    String GetType() override;
    bool IsGPS() override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;
    // One message of the kind, whether or not its stream runs; a stream that
    // this call starts is stopped again.
    ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                        StatusReport* report) override;
    ~GPSDriver() override;
    ErrorID OpenCommunications(StatusReport* report) override;
    ErrorID CloseCommunications() override;
    bool SupportsExternalRadio(RadioType type) override;
    ErrorID SetRTKPortCallback(PortDataCallback callback) override;
    ErrorID UpdateNMEAWriter(NMEAData* data) override;
    ErrorID StartNMEA(PortNames port, BaudRate baud, NMEAOutputRate* rates, StatusReport* report) override;

    // Operations that GPSDriver adds, in slot order.

    // Correction forwarding.
    virtual ErrorID SendRTKToRover(const unsigned char* data, unsigned int length);
    virtual ErrorID GetReferenceStationFromRTCM3(const unsigned char* data, unsigned int length);
    virtual ErrorID SendRTCM3ToRover(const unsigned char* data, unsigned int length);
    virtual ErrorID SendProcessedRTKToRover(const unsigned char* data, unsigned int length);
    // Copies of the cached position and satellites (20 for a null pointer).
    virtual ErrorID GetCachedGPSRaw(GPSRawPoint* out);
    virtual ErrorID GetCachedVisibleSatList(VisibleSatList* out);
    // Sentence parsers, filling the cached reading under the driver lock.
    virtual bool ParseGGA(const char* sentence);
    virtual void ParseDOP(const char* sentence);
    virtual bool ParseRMS(const char* sentence);
    virtual bool ParseUTC(const char* sentence);
    virtual bool ParsePTNL_BPQ(const char* sentence);
    virtual bool ParseSAT(const char* sentence, bool first, bool last);
    virtual bool ParseALM(const char* sentence, int& count, int& number, Ephemeris& ephemeris);
    virtual bool ParseMLA(const char* sentence, const KorvaneTime* time, int& count, int& number,
                          Ephemeris& ephemeris);
    virtual bool ParseGDOPFromGGKorLLK(const char* sentence);
    virtual bool Parse_errh_FromGGQorLLQ(const char* sentence);
    virtual void SetNMEASolutionStatus(int status);
    virtual void VerifySolutionLimits();
    virtual ErrorID ParseBestPOSA(const char* sentence);
    virtual ErrorID GetBasePositionFromRover(double* latitude, double* longitude, TypedElevation* elevation,
                                             char* id, StatusReport* report);
    virtual ErrorID GetSatOnOff(SatOnOffStatus* status, StatusReport* report);
    virtual ErrorID SetSatOnOff(SatOnOffStatus* status, StatusReport* report);
    virtual ErrorID GetAlmanac(SatType type, EphemerisList* list, KorvaneTime* time, StatusReport* report);
    // ConfigureBaseRTKPort for a base, else ConfigureRoverRTKPort.
    virtual ErrorID ConfigureRTKPort(StatusReport* report);
    // Stores the radio selection; 0.
    virtual ErrorID SetRadio(RadioType type, InternalRadio radio);
    virtual ErrorID ValidateBaseID(int id, RtkType type);
    virtual ErrorID ConfigureBaseRTKPort(StatusReport* report);
    virtual ErrorID ConfigureRoverRTKPort(StatusReport* report);
    // The receiver's built-in antenna, looked up once and kept.
    virtual ErrorID GetInternalAntenna(GPSAntennaInfo& out);
    virtual ErrorID GetAntennaList(std::list<GPSAntennaInfo>& list);
    virtual ErrorID GetDefaultBaseAntenna(GPSAntennaInfo& out);
    virtual ErrorID GetDefaultRoverAntenna(GPSAntennaInfo& out);
    // Takes the settings; sends nothing.
    virtual ErrorID SetGPSSettings(const GPSSettings* settings);
    virtual ErrorID GetGPSDefaults(GPSSettings* out);
    virtual ErrorID SetAsBase(StatusReport* report);
    virtual ErrorID SetAsRover(StatusReport* report);
    virtual ErrorID QuickSetAsRover(StatusReport* report);
    virtual ErrorID CheckBase(StatusReport* report);
    virtual ErrorID CheckRover(StatusReport* report);
    virtual ErrorID SetBasePosition(double latitude, double longitude, double height, StatusReport* report);
    // Receiver log files.
    virtual ErrorID DeleteLogFile(const char* name, StatusReport* report);
    virtual ErrorID CopyLogFile(const char* name, LogStorageLocations from, LogStorageLocations to,
                                StatusReport* report);
    virtual ErrorID FormatCard(StatusReport* report);
    virtual ErrorID GetLogStatus(long& free_space, long& total_space, bool& logging, bool& card,
                                 StatusReport* report);
    virtual ErrorID GetLogFiles(FileEntryList& list, StatusReport* report);
    virtual ErrorID DownloadLogFile(char* name, char* destination, int flags, StatusReport* report);
    virtual ErrorID OpenLogFile(const char* name, GPSAntennaHeight* antenna, bool append,
                                StatusReport* report);
    virtual ErrorID OpenLogFilesWithoutPrompts(StatusReport* report);
    virtual ErrorID CloseLogFile(StatusReport* report);
    virtual ErrorID SetLogPath(const wchar_t* path);
    virtual ErrorID SetCurrentLogDrive(LogStorageLocations drive, StatusReport* report);
    virtual ErrorID GetCurrentLogDrive(LogStorageLocations& drive, StatusReport* report);
    virtual ErrorID SetLogAntenna(const GPSAntennaHeight* antenna, StatusReport* report);
    // Takes the antenna, offset type, height and flag into m_antenna.
    virtual ErrorID SetGPSAntenna(GPSAntennaHeight* antenna, StatusReport* report);
    virtual AntennaState GetAntennaState();
    virtual ErrorID PingBattery();
    virtual ErrorID StartLogTag(StatusReport* report);
    virtual ErrorID EndLogTag(StatusReport* report);
    virtual ErrorID SetLogInterval(double seconds);
    virtual ErrorID EjectFileCard(StatusReport* report);
    virtual ErrorID AccessInternalMemory(StatusReport* report);
    virtual ErrorID GetUSBMode(USBMode& mode, StatusReport* report);
    virtual ErrorID ResetRTK(StatusReport* report);
    // Concrete drivers ask the receiver and fill m_base_options or
    // m_rover_options; the base does nothing (0).
    virtual ErrorID QueryRuntimeBaseOptions(StatusReport* report);
    virtual ErrorID QueryRuntimeRoverOptions(StatusReport* report);
    virtual ErrorID SetRoverPosition(double latitude, double longitude, double height, StatusReport* report);
    virtual ErrorID GetINSSettings(INSSettings& settings, StatusReport* report);
    virtual ErrorID SetINSSettings(const INSSettings& settings, StatusReport* report);
    virtual ErrorID SetBasePointID(char* id, RtkType type, StatusReport* report);
    virtual ErrorID GetDCIDCPort(int& port);
    virtual ErrorID DiscoverPorts(StatusReport* report);
    virtual ErrorID SetLogFileAutoStart(bool on);
    virtual ErrorID SetLogFileDiagnostic(bool on);
    // A null record clears the receiver's datum shift.
    virtual ErrorID Set14ParameterDatum(DatumShift14Parameter* datum, StatusReport* report);
    virtual ErrorID Get14ParameterDatum(DatumShift14Parameter* out);
    // Marks the cached reading's tilt missing.
    virtual void ResetTiltValues();
    // Writes the bytes to the NMEA port and the NMEA log, when present.
    virtual ErrorID SendNMEAToDCPort(const char* data, unsigned int length, StatusReport* report);
    // Copies a fresh tilt sample into the cached reading.
    virtual ErrorID AddTiltInfo();
    // L-band and seeding.
    virtual ErrorID GetLBandInfo(LBandInfo* info, StatusReport* report);
    virtual ErrorID GetLBandSatList(std::list<LBandSat*>& list, StatusReport* report);
    virtual ErrorID GetOmniStarPos(double* latitude, double* longitude, double* height, char* id,
                                   StatusReport* report);
    virtual ErrorID SetOmniStarPos(double latitude, double longitude, double height, StatusReport* report);
    virtual ErrorID SeedPosition(double latitude, double longitude, double height, StatusReport* report);
    virtual ErrorID UseOmniStarStaticInit(bool on, StatusReport* report);
    virtual ErrorID SetLBandFreq(long frequency, StatusReport* report);
    virtual ErrorID SyncLbandWithRTK(double* latitude, double* longitude, double* height,
                                     StatusReport* report);
    virtual ErrorID GetRTKThreadStatus(bool& running);
    virtual ErrorID SetGPSReading(const GPSReading* reading);
    virtual ErrorID SetHeading(double heading);
    virtual ErrorID FilterSlopeSensor(double value, StatusReport* report);
    // Keeps a copy of the projection for receiver logging.
    virtual ErrorID SetProjectionLogging(ProjectionParameters* projection);
    virtual ErrorID StartRtkMessages(StatusReport* report);
    virtual ErrorID StopRtkMessages(StatusReport* report);
    virtual ErrorID StartCalibrationMessages(StatusReport* report);
    virtual ErrorID StopCalibrationMessages(StatusReport* report);
    virtual ErrorID GetFlipBoard(bool& flipped, StatusReport* report);
    virtual ErrorID SetFlipBoard(bool flipped, StatusReport* report);
    virtual ErrorID SetQuickStartPos(double latitude, double longitude, double height, bool* done, bool flag,
                                     StatusReport* report);
    virtual ErrorID GetGPSForTilt(bool& on, StatusReport* report);
    virtual ErrorID SetGPSForTilt(bool on, StatusReport* report);
    // Tilt, IMU and compass calibration.
    virtual ErrorID CalibrateTiltZero(StatusReport* report);
    virtual ErrorID CalibrateIMUPole(bool flag, StatusReport* report);
    virtual ErrorID CalibrateIMUDriverDriven(bool flag, StatusReport* report);
    virtual ErrorID SetSensorMode(SensorMode mode, StatusReport* report);
    virtual ErrorID CalibrateTiltXY(double* x, double* y, StatusReport* report);
    virtual ErrorID CalibrateRotation(StatusReport* report);
    virtual ErrorID CalibrateCompassAuto(StatusReport* report);
    virtual ErrorID CalibrateCompassAlignment(StatusReport* report);
    virtual ErrorID GetCalibrationStatus(CalibrationStatus* status, bool flag, StatusReport* report);
    // The largest standard deviation of a tilt sample, radians (0.025 degrees).
    virtual double GetTiltMaxStdDev();
    virtual ErrorID CalibrateTiltInitialize(double* x, double* y, StatusReport* report);
    virtual ErrorID CalibrateTiltFinalize(StatusReport* report);
    virtual ErrorID CalibrateSpinInitialize(GNSS_TiltCalibrationAction action, StatusReport* report);
    virtual ErrorID CalibrateSpinFinalize(StatusReport* report);
    virtual ErrorID CalibrateCancel(StatusReport* report);
    virtual ErrorID GetMultiBaseID(RTKMultiBaseID* id, RadioType type, InternalRadio radio,
                                   StatusReport* report);
    virtual ErrorID SetMultiBaseID(RTKMultiBaseID id, StatusReport* report);
    virtual ErrorID GetTiltValues(double& x, double& y);
    // Whether the type's bits meet the network types of the current role.
    virtual bool SupportsNetworkType(NetworkType type);
    virtual ErrorID DisableWiFiAccessPoint(StatusReport* report);
    virtual ErrorID EnableWiFiAccessPoint(StatusReport* report);
    virtual ErrorID GetRemoteControl(bool& on, StatusReport* report);
    virtual ErrorID SetRemoteControl(bool on, StatusReport* report);
    virtual bool SupportsAbsoluteAntennaOffsets();
    virtual bool SupportsRelativeAntennaOffsets();
    virtual ErrorID GetBaseAntFromRover(GPSAntennaInfo* antenna, StatusReport* report);
    virtual ErrorID GetBaseRodHeightFromRover(double* height, StatusReport* report);
    virtual ErrorID CreateExternalPortThread();
    // Data-collector log files.
    virtual ErrorID GetDCLogStatus(long& free_space, long& total_space, bool& logging, bool& card,
                                   StatusReport* report);
    virtual ErrorID GetDCLogFiles(FileEntryList& list, StatusReport* report);
    virtual ErrorID DeleteDCLogFile(const char* name, StatusReport* report);
    virtual void ClearCachedBaseInfo();
    virtual bool BasePositionExpected();

    // The role bit and its negation.
    bool IsBase() const;
    bool IsRover() const;
    // Milliseconds between positions at the position rate of the settings.
    unsigned int PosRateInterval();

    // Looks the antenna up in the shared database, loading the database first
    // when it is empty; out is changed only on success.
    static ErrorID FindAntenna(const wchar_t* manufacturer, const wchar_t* model, GPSAntennaInfo& out);
    // The shared antenna database, created empty on first use.
    static GPSAntennas* GetGPSAntennas();

    // Takes the antenna model name that a reference station announced in its
    // corrections. When the name or the offset type differs from the last
    // call, the antenna is looked up in the shared database and its L1
    // phase-centre offset of that type remembered. Returns the remembered
    // offset, in metres, which lifts the station's reference point to its
    // phase centre (0 until an antenna was found).
    double ReferenceStationAntenna(const String& model, AntennaOffsetType current_type);

    static autocreate_ptr<GPSAntennas> m_antennas;

    // The receiver's state, read and written by the derived drivers.
    VisibleSatList m_visible_sats;
    GPSAntennaHeight m_antenna;
    GPSSettings m_gps_settings;
    GPSSettings m_gps_defaults;
    GPSOptions m_base_options;
    GPSOptions m_rover_options;
    void* m_tilt_calibration = nullptr; // the concrete driver's calibration record
    GPSAntennaHeight m_log_antenna;
    char m_log_tag_name[64] = {};
    char m_log_tag_description[64] = {};
    double m_log_interval = 1.0; // seconds
    String m_log_path;
    String m_log_extension;
    SimpleFileCache m_dc_log;
    bool m_log_diagnostic = false;
    char m_rinex_agency[64] = {};
    char m_rinex_observer[64] = {};
    TiltSample m_tilt_sample;
    int32_t m_sat_breakdown[12] = {};
    GPSRawPoint m_cached_raw;
    // The tilt status that belongs to the cached reading.
    int32_t m_cached_tilt_status = 4;
    std::unique_ptr<ProjectionParameters> m_projection;
    // The thread that copies corrections from the data collector's port to the
    // receiver, with the function that destroys it (set by its creator).
    std::unique_ptr<RTKPortConnectorThread, void (*)(RTKPortConnectorThread*)> m_external_port_thread{
        nullptr, nullptr};
    PortDataCallback m_rtk_port_callback = nullptr;
    String m_rinex_abbreviation;
    String m_internal_antenna_manufacturer;
    String m_internal_antenna_model;
    GPSAntennaInfo m_internal_antenna_info;
    bool m_internal_antenna_cached = false;
    uint32_t m_base_network_types = 0;
    uint32_t m_rover_network_types = 0;
    double m_base_latitude = 0.0;
    double m_base_longitude = 0.0;
    TypedElevation m_base_elevation{};
    bool m_base_known = false;
    // Where a base driver writes the corrections it produces; set and cleared
    // by the port itself. Read and written only under m_lock.
    RTKFromBasePort* m_rtk_from_base_port = nullptr;
    DatumShift14Parameter m_datum_shift_14;
    bool m_almanac_started = false;
    bool m_almanac_complete = false;
    Ephemeris m_almanac_ephemeris;
    std::unique_ptr<RTCM3Parser> m_rtcm3_parser;

private:
    // Copies the options of the role out, asking the receiver first when
    // asked to and no query ran since the last refresh.
    ErrorID GetGPSBaseOptions(GPSOptions& options, bool query, StatusReport* report);
    ErrorID GetGPSRoverOptions(GPSOptions& options, bool query, StatusReport* report);
    // Creates the shared database when needed and loads it when it is empty.
    // The caller holds the antenna lock.
    static GPSAntennas* LoadedAntennas();
};
