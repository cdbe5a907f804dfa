#pragma once
// The controller of the GNSS receiver: the receiver's settings (held by the
// driver), the controller-side GNSS settings (antenna, datum shift,
// correction links, tolerances) and sending them to the receiver.

#include <core/instruments/GPSControllerSettings.h>
#include <core/instruments/PositionDriverController.h>
#include <devcore/GPSSettings.h>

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

private:
    void FetchSettingsPointer();

    GPSSettings* m_gps_settings = nullptr;
    GPSControllerSettings m_gps_controller_settings;
};
