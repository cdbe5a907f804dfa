#pragma once
// The program's side of one instrument: owns the driver of the selected
// instrument (created by the driver factory), the record of which instrument
// and port were chosen, and gives the driver its port. The GNSS and the
// total-station controllers derive from it.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <core/instruments/InstrumentSelection.h>
#include <cstdint>
#include <devcore/CommandType.h>
#include <devcore/PortSettings.h>
#include <devcore/drivers/IPositionDriver.h>
#include <devcore/ports/IPort.h>
#include <memory>

class DriverCommunicator;
class SensorMessage;

// Which instrument and port a controller drives.
struct ControllerSettings
{
    int32_t instrument_type = -1;
    int32_t model = 0;
    int32_t mode = 1; // GNSS role: 1 rover, 2 base, 3 raw logging only
    PortSettings port;

    ControllerSettings();
};

class PositionDriverController
{
public:
    PositionDriverController();
    virtual ~PositionDriverController();
    PositionDriverController(const PositionDriverController&) = delete;
    PositionDriverController& operator=(const PositionDriverController&) = delete;

    virtual bool IsGPS() const = 0;
    virtual bool IsBase() const = 0;
    virtual bool IsRover() const = 0;
    virtual bool IsRawOnly() const = 0;
    virtual bool IsTotalStation() const = 0;
    virtual bool IsRoboticType() const = 0;
    virtual bool IsBluetoothPort() const;
    // The driver's port is a long-range Bluetooth module ("HC1 LRBT",
    // "Parani LRBT").
    virtual bool IsLongRangeBluetooth() const;
    virtual bool UsesIMUSensors() = 0;
    virtual bool IsPositionStreaming() = 0;
    // 0 no driver, 1 no link, 2 linked, 4 linked with a fresh, high-quality
    // reading (GNSS).
    virtual int GetStatus() = 0;

    // Creates the driver of the instrument in settings (the controller's
    // simulation when the factory has none) and gives it its port.
    virtual ErrorID Select(const ControllerSettings& settings);
    const ControllerSettings& GetControllerSettings() const { return m_controller_settings; }
    bool HasDriver() const { return m_driver != nullptr; }
    IPositionDriver* GetDriver() const { return m_driver; }
    virtual ErrorID GuaranteePortAssignedAndSet();
    virtual ErrorID GuaranteePortOpened(StatusReport* report);
    bool IsPortOpen() const;
    virtual ErrorID SetPortSettings(const PortSettings& settings);
    ErrorID ReadPortSettingsFromPort();
    const PortSettings& GetPortSettings() const { return m_controller_settings.port; }
    bool AcceptsCommand(CommandType type) const;

    // ---- streams ----
    // The callback handed to the communicator when the position stream starts.
    void SetPositionCallback(StreamCallback callback) { m_position_callback = callback; }
    StreamCallback GetPositionCallback() const { return m_position_callback; }
    virtual ErrorID StartPositionStream() = 0;
    // A message of the instrument's stream or of a polled reading; called on
    // the driver thread.
    virtual void OnPositionMessage(const SensorMessage* message) = 0;
    // A GNSS receiver whose driver keeps its stream running by itself.
    bool NeedsContinuousStream() const;

    template <class... Args> ErrorID ProcessCommand(CommandType type, Args... args)
    {
        const auto list = PackCommandArguments(args...);
        return ProcessCommandArguments(type, list.data());
    }
    ErrorID ProcessCommandArguments(CommandType type, const CommandArgument* list);

    virtual bool CreateSimulationDriver() { return false; }
    virtual void ReleaseDriver();
    virtual ErrorID ClosePort();
    void ClearReceiveBuffer();

    // One line from the instrument, without its CR LF. 1 ok, -1 nothing came
    // within the time-out, -3 port not open or line too short, -1001 the
    // reply's three-digit checksum does not match (the families of make codes
    // 63 and 64).
    int ReadLine(char* buffer, unsigned long timeout, unsigned capacity);
    // Sends the text followed by CR LF: 1 ok, -1 failed, -3 port not open.
    int SendLine(const char* text, unsigned long timeout);

    IPort* GetPort() const;
    bool IsInstrument(int32_t type, int32_t model) const
    {
        return m_controller_settings.instrument_type == type && m_controller_settings.model == model;
    }
    bool IsInstrumentType(int32_t type) const { return m_controller_settings.instrument_type == type; }
    bool IsGPSSimulation() const { return IsInstrumentType(MAKE_GNSS_SIMULATION); }
    bool IsTSSimulation() const { return IsInstrumentType(MAKE_TS_SIMULATION); }
    bool IsRTSSimulation() const { return IsInstrumentType(MAKE_RTS_SIMULATION); }

    // The selection derived from the controller's own instrument and role.
    InstrumentSelection GetInstrumentSelection() const;
    // The driver's default port settings; 20 without a driver.
    ErrorID GetDefaultPortSettings(PortSettings& settings);

    int GetLastResult() const { return m_last_result; }
    void SetLastResult(int result) { m_last_result = result; }
    void SetFullyConfigured(bool configured) { m_fully_configured = configured; }
    bool IsFullyConfigured() const { return m_fully_configured; }

    // The driver thread that works on this controller's driver.
    DriverCommunicator& GetCommunicator();
    DriverCommunicator& GetDriverThread() { return GetCommunicator(); }

    // The checksum rule of the replies of make codes 63 and 64.
    static int CheckReplyChecksum(const char* line);

protected:
    IPositionDriver* m_driver = nullptr;
    ControllerSettings m_controller_settings;
    bool m_fully_configured = false;
    int m_last_result = 0;
    StreamCallback m_position_callback = nullptr;
    std::unique_ptr<DriverCommunicator> m_communicator;
};
