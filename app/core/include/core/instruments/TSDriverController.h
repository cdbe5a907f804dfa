#pragma once
// The controller of the total station: the instrument's settings (held by the
// driver), the controller-side settings (connection, observation order, rod
// heights) and the backsight/foresight state.

#include <core/instruments/PositionDriverController.h>
#include <core/instruments/TSControllerSettings.h>
#include <devcore/TSSettings.h>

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

    // While set, rod-height operations work on the backsight rod height.
    void SetBacksightShot(bool backsight) { m_backsight_shot = backsight; }
    bool IsBacksightShot() const { return m_backsight_shot; }
    bool GetUseBacksightRodHeightAtForesight() const { return m_ts_controller_settings.use_bs_rh_at_fs; }
    // The rod height in force (metres): the backsight's while a backsight is shot, else the
    // foresight's; the reflectorless one while the laser rod height is on.
    double GetTSRodHeight();
    void SetTSRodHeight(double metres);

private:
    void FetchSettingsPointer();

    TSSettings* m_ts_settings = nullptr;
    TSControllerSettings m_ts_controller_settings;
    bool m_backsight_shot = false;
};
