#pragma once
// The port over the HC1 long-range Bluetooth module built into the hand-held
// on its serial port COM2. The module is powered, reset and switched between
// command mode (38400 baud, lower-case AT commands: inquiry, remote name,
// bind, link, disconnect) and data mode (115200 baud, bytes passed through to
// the linked device) by GPIO lines of the hand-held, driven through the
// long-range Bluetooth GPIO library:
//
//   line 1  power: high on, low off
//   line 2  reset: pulsed high, low, high
//   line 3, 4  mode: 4 high and 3 low command mode, both low data mode
//
// The module controller CBT holds the GPIO and AT-command steps; the port
// owns it, the AT-command protocol (which owns its direct connection, which
// owns the serial port) and forwards every data operation to the serial port.
// Without the GPIO library the line writes do nothing and the reads answer a
// fixed level. The PIN goes to the module only and is masked in the logs.

#include <basekit/String.h>
#include <cstdint>
#include <devcore/ports/SerialModulePort.h>

class BluetoothList;
class ModemProtocol;

// The GPIO part of the module controller: power, reset and mode lines.
class BTPower
{
public:
    // Allocates the GPIO lines (loads the GPIO library).
    BTPower();
    // Releases the GPIO library.
    virtual ~BTPower();
    BTPower(const BTPower&) = delete;
    BTPower& operator=(const BTPower&) = delete;

    // Writes the power line and sets the mode lines to command mode; true.
    bool BTPowerOn(bool on);
    // False when the power line reads low.
    bool GetBTPowerStatus();
    // 0 command mode, 1 data mode, 2 no defined mode (also while unpowered).
    int GetBTMode();
    void ResetBT();

protected:
    uint8_t m_power_level;
};

class CBT : public BTPower
{
public:
    CBT(IPort* serial_port, ModemProtocol* protocol);

    void BTReset();
    // Switches the mode lines (and the module's rate before data mode).
    void SetBTMode(int mode);
    // Reopens the serial port of a powered module; 6 when it is not open then.
    ErrorID BTOpenPort(StatusReport* report);
    // The device search into the list (see HC1BluetoothPort).
    ErrorID QueryBTDev(BluetoothList* list, StatusReport* report);

    // AT steps; text answers are empty when the module does not give them.
    std::string GetMostRecentDevice();
    std::string GetState();
    ErrorID SetPin(const std::string& pin);
    ErrorID Bind(const std::string& address);
    // Bind, then link; 515 when the bind is refused.
    ErrorID Link(const std::string& address);
    ErrorID Disconnect();
    ErrorID CancelInquiry();
    std::string GetRemoteName(const std::string& module_address);

private:
    std::string AskText(const char* command, const char* prefix, unsigned long timeout);

    IPort* m_serial_port;
    ModemProtocol* m_protocol;
};

class HC1BluetoothPort : public SerialModulePort
{
public:
    HC1BluetoothPort();
    ~HC1BluetoothPort() override;

    String GetName() override;
    // Links a new device when the settings named one, then switches the
    // module to data mode.
    ErrorID Open(StatusReport* report) override;
    // Drops a link made by PairDevice and closes the serial port; the module
    // stays powered.
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    // "address|PIN|name", the address in the module's notation.
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    // Adds the devices that answer the inquiry within 60 s (each once) and
    // names them; devices without a name are removed. 375 when the module
    // refuses the inquiry (it is then reset and power-cycled), 234 cancelled.
    ErrorID SearchForDevices(BluetoothList* list, StatusReport* report) override;

    // 77 when bind or link is refused.
    virtual ErrorID PairDevice(const String& address, const String& pin, StatusReport* report);
    virtual ErrorID SwitchToCommandMode(StatusReport* report);
    virtual ErrorID SwitchToDataMode(StatusReport* report);
    virtual ErrorID GetCurrentPairedDevice(String& address);

protected:
    void SetupPort();
    ErrorID SwitchMode(int mode, int baud, StatusReport* report);
    void Comment(const char* format, ...) __attribute__((format(printf, 2, 3)));

    String m_new_port_address;
    String m_connected_address;
    String m_pin;
    String m_device_name;
    bool m_connected;
    String m_port_class_name;
    CBT* m_module;
    ModemProtocol* m_protocol;
    bool m_need_pairing;
};
