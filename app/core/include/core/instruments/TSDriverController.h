#pragma once
// The controller of the total station: the instrument's settings (held by the
// driver), the controller-side settings (connection, observation order, rod
// heights) and the backsight/foresight state.

#include <core/instruments/PositionDriverController.h>
#include <core/instruments/TSControllerSettings.h>
#include <devcore/TSOptions.h>
#include <devcore/TSSettings.h>
#include <devcore/ThreadSafeTPSPositionMessage.h>

class TSDriverController : public PositionDriverController
{
public:
    TSDriverController();
    ~TSDriverController() override;

    bool IsGPS() const override { return false; }
    bool IsBase() const override { return false; }
    bool IsRover() const override { return false; }
    bool IsRawOnly() const override { return false; }
    bool IsTotalStation() const override { return true; }
    bool IsRoboticType() const override { return IsRoboticMake(m_controller_settings.instrument_type); }
    bool UsesIMUSensors() override { return false; }
    // The communicator streams measurements.
    bool IsPositionStreaming() override;
    // 0 no driver, 1 no link, 2 no measurement in the last 2000 ms, 4 a
    // fresh one.
    int GetStatus() override;
    // Every 1000 ms, restarted after 4000 ms of silence.
    ErrorID StartPositionStream() override;
    void OnPositionMessage(const SensorMessage* message) override;

    ErrorID Select(const ControllerSettings& settings) override;
    bool CreateSimulationDriver() override;
    void ReleaseDriver() override;

    // The driver's own settings record; without a driver a spare record reset
    // to the defaults, whose changes are lost.
    TSSettings& GetTSSettings();
    // Sends the settings to the instrument; 20 without a driver.
    ErrorID SetTSSettings(const TSSettings& settings);
    const TSControllerSettings& GetTSControllerSettings() const { return m_ts_controller_settings; }
    ErrorID ApplyTSControllerSettings(const TSControllerSettings& settings);

    // ---- options and defaults ----
    TSOptions& GetTSOptionsReference(int value, StatusReport* report);
    // The instrument's default settings and fresh controller settings; 20
    // without a driver.
    ErrorID GetDefaultTSSettings(TSSettings& settings, TSControllerSettings& defaults);
    bool CanTurn() const { return AcceptsCommand(CMD_TURN_TO_ANGLE_ABS); }
    bool CanSearch() const { return AcceptsCommand(CMD_START_SEARCH); }
    // Fine aiming is on, or the instrument aims by itself, or it can search.
    bool HasAutomaticAiming();
    // Whether the instrument can run robotically by its options and settings.
    bool IsRobotCapableByOptions();
    TPSPositionMessage& GetLatestTPSMessage() { return m_latest_position.GetTPSPositionMessage(); }

    // ---- readings ----
    // A measurement of the kind: a streamed one no older than 1000 ms when
    // use_stream is set and the stream runs (4 when none comes within
    // 2000 ms), else measured (shot kind 1 foresight, 2 backsight). The
    // message is the caller's.
    ErrorID GetTSReading(bool use_stream, MessageType kind, int shot_kind, SensorMessage*& message,
                         StatusReport* report);

    // ---- targets and rod heights ----
    void SetLaserRodHeight(bool laser) { m_ts_controller_settings.bIsLaserRodHgt = laser ? 1 : 0; }
    // The backsight target while a backsight is shot, else the foresight one.
    TSTarget GetCurrentTarget();
    void SetFsTarget(const TSTarget& target);
    void SetBkTarget(const TSTarget& target);
    bool IsReflectorless();
    bool IsReflectorlessCapable();
    bool IsBkReflectorless();
    bool IsFsReflectorless();
    // The current target is a prism the instrument can track.
    bool IsPrismTrackable();
    double GetBkRodHeightFor(bool reflectorless) const;
    double GetFsRodHeightFor(bool reflectorless) const;
    double GetBkRodHeight() { return GetBkRodHeightFor(IsBkReflectorless()); }
    double GetFsRodHeight() { return GetFsRodHeightFor(IsFsReflectorless()); }
    double GetTSRodHeight();
    // Each stores the height for the side's target kind and returns whether
    // that kind is reflectorless.
    bool SetBkRodHeight(double height);
    bool SetFsRodHeight(double height);
    // The current side's height, and the other side's too when one rod
    // height serves both.
    void SetTSRodHeight(double height);

    // While set, rod-height operations work on the backsight rod height.
    void SetBacksightShot(bool backsight) { m_backsight_shot = backsight; }
    bool IsBacksightShot() const { return m_backsight_shot; }
    bool GetUseBacksightRodHeightAtForesight() const { return m_ts_controller_settings.use_bs_rh_at_fs; }

private:
    void FetchSettingsPointer();

    TSSettings* m_ts_settings = nullptr;
    TSControllerSettings m_ts_controller_settings;
    TSOptions m_ts_options{};
    ThreadSafeTPSPositionMessage m_latest_position;
    bool m_backsight_shot = false;
};
