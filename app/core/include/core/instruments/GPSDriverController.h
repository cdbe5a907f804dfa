#pragma once
// The controller of the GNSS receiver: the receiver's settings (held by the
// driver), the controller-side GNSS settings (antenna, datum shift,
// correction links, tolerances) and sending them to the receiver.

#include <core/instruments/GPSControllerSettings.h>
#include <core/instruments/PositionDriverController.h>
#include <devcore/GPSAntennaInfo.h>
#include <devcore/GPSOptions.h>
#include <devcore/GPSSettings.h>
#include <devcore/ThreadSafeGPSPositionMessage.h>
#include <platform/Window.h>

class GPSDriverController : public PositionDriverController
{
public:
    GPSDriverController();
    ~GPSDriverController() override;

    bool IsGPS() const override { return true; }
    bool IsBase() const override { return m_controller_settings.mode == 2; }
    bool IsRover() const override { return m_controller_settings.mode == 1; }
    bool IsRawOnly() const override { return m_controller_settings.mode == 3; }
    bool IsTotalStation() const override { return false; }
    bool IsRoboticType() const override { return false; }
    // The settings ask for the receiver's inertial sensors and it has them.
    bool UsesIMUSensors() override;
    bool IsPositionStreaming() override { return false; }
    // 0 no driver, 1 no link, 4 a high-quality reading at most 4000 ms old,
    // 2 otherwise.
    int GetStatus() override;
    // 20 without a driver; 0 when the position stream runs.
    ErrorID StartPositionStream() override;
    // Keeps position messages (kind 2) as the latest reading.
    void OnPositionMessage(const SensorMessage* message) override;

    ErrorID Select(const ControllerSettings& settings) override;
    bool CreateSimulationDriver() override;
    void ReleaseDriver() override;

    // The driver's own settings record; without a driver a spare record reset
    // to the defaults, whose changes are lost.
    GPSSettings& GetGPSSettings();
    const GPSControllerSettings& GetGPSControllerSettings() const { return m_gps_controller_settings; }
    // Replaces the controller-side settings when they differ. 0.
    ErrorID ApplyGPSControllerSettings(const GPSControllerSettings& settings);
    // Sends the datum shift, the motion check and the settings to the
    // receiver; 20 without a driver.
    ErrorID SendGPSSettings(const GPSSettings& settings);

    // ---- options, defaults and antenna ----
    // The receiver's capabilities, refreshed from the driver (position rates
    // limited to 1, 2 and 5 Hz).
    GPSOptions& GetGPSOptionsReference(int value, StatusReport* report);
    // The receiver's default settings for its role and the controller
    // defaults with its default antenna; 20 without a driver.
    ErrorID GetDefaultGPSSettings(GPSSettings& settings, GPSControllerSettings& defaults);
    GPSAntennaInfo GetDefaultAntenna(AntennaOffsetType& offset_type);
    void SetDatumShift14(const DatumShift14Parameter& shift) { m_gps_controller_settings.m_ds14 = shift; }
    void SetCheckSensorMotion(bool check) { m_gps_controller_settings.m_check_for_unit_motion = check; }
    void SetTiltTolerance(double tolerance) { m_gps_controller_settings.tol_tilt = tolerance; }
    void SetLogPath(const String& path) { m_gps_controller_settings.m_log_path = path; }
    void SetLogInterval(double interval) { m_gps_controller_settings.m_gps_log_interval = interval; }
    void SetObserverId(const char* observer);
    void SetStationarySiteDuration(int32_t minutes)
    {
        m_gps_controller_settings.m_gps_stationary_site_duration_m = minutes;
    }
    void SetGroundToARPHeight(double height, bool slant);
    void SetVerticalARPToGround(double vertical);
    double GetVerticalARPToGround() const
    {
        return m_gps_controller_settings.m_antenna.VerticalARPToGround();
    }
    double GetAPCToGround() const { return m_gps_controller_settings.m_antenna.APCToGround(); }

    // ---- readings ----
    // kind 0 the cached reading (4 when none or older than 4000 ms), 1 one no
    // older than two stream periods (waits up to 1000 ms), 2 the next one.
    // Without a stream the driver is asked directly. The message is the
    // caller's.
    ErrorID GetGPSReading(int kind, long& age, SensorMessage*& message, StatusReport* report);
    GPSPositionMessage& GetLatestGPSMessage() { return m_latest_position.GetGPSPositionMessage(); }

    // ---- receiver logging ----
    bool IsReceiverLogging() const { return m_receiver_logging; }
    void SetReceiverLogging(bool logging) { m_receiver_logging = logging; }
    bool SupportsStartLogTag() const;
    ErrorID StartLogTag(const char* name, const char* description, double rod_height, bool rod_flag,
                        int32_t attributes);
    ErrorID EndLogTag(int32_t attributes);
    // Whether logging to the data collector goes on (the user kept it).
    bool StopLoggingToCollector(HWND owner);
    // Asks a logging receiver whether to stop and fetch its log files; the
    // callback gets the status text. True when logging to the collector goes
    // on.
    using LogFilesCallback = void (*)(const String& status, int value);
    bool CollectReceiverLogFiles(HWND owner, LogFilesCallback callback, StatusReport* report);

    // ---- corrections ----
    // The corrections are expected to carry RTCM 3 transformation messages.
    bool ExpectsRTCM3Messages();
    bool UsesReceiverProjection();

private:
    void FetchSettingsPointer();

    unsigned long StreamPeriod();

    ThreadSafeGPSPositionMessage m_latest_position;
    GPSSettings* m_gps_settings = nullptr;
    GPSControllerSettings m_gps_controller_settings;
    GPSOptions m_gps_options;
    bool m_receiver_logging = false;
};

// The RTCM 3 rule of ExpectsRTCM3Messages for a configuration screen.
bool IsRTCM3Correction(RtkType rtk_type, RadioType radio, bool full_rtcm3, NetworkType network, bool is_base);
// Whether the GNSS controller's antenna height is a slant height.
bool IsGPSAntennaSlant();
