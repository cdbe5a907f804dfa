#pragma once
// The port over a Parani long-range Bluetooth serial module built into the
// hand-held on its serial port COM6 (9600 baud, 8N1, no flow control). In
// command mode the module takes AT commands (device inquiry, PIN, dial and
// hang-up of a device); once linked it passes bytes through, so every data
// operation of this port goes straight to the serial port.
//
// The port owns the AT-command protocol, which owns its direct connection,
// which owns the serial port. A new device address or PIN in the settings
// makes every later Open link anew. The PIN goes to the module only; it is
// masked in the debug and traffic logs and never recorded with an error.
//
// Command sequences (search, link, close) run on the caller's thread while no
// data moves through the port; the serial port serialises its own operations.

#include <devcore/ports/SerialModulePort.h>

class BluetoothList;
class ModemProtocol;

class ParaniBluetoothPort : public SerialModulePort
{
public:
    ParaniBluetoothPort();
    ~ParaniBluetoothPort() override;

    String GetName() override;
    // Opens the serial port; with a new device to link to, links it (77 when
    // the module reports no connection within 10 s).
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    // Takes address, PIN and name of the record's device and hands the record
    // to the serial port.
    ErrorID SetSettings(const PortSettings& settings) override;
    // "address|PIN|name", the address as the module writes it.
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    // Opens when needed, then runs the link test up to six times.
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    // Appends the devices the module finds within 60 s to the list; 20
    // without a list, 471 when the module reports an error, 234 cancelled.
    ErrorID SearchForDevices(BluetoothList* list, StatusReport* report) override;

    // Links the module to the device (plain 12-digit address); 77 when no
    // connection is reported.
    virtual ErrorID PairDevice(const String& address, const String& pin, StatusReport* report);
    // Escape to command mode; 515 when the module does not answer "OK".
    virtual ErrorID SwitchToCommandMode(StatusReport* report);
    // The module's last device; the output is untouched when it cannot tell.
    virtual ErrorID GetCurrentPairedDevice(String& address);
    virtual ErrorID DisconnectFromCurrentDevice(StatusReport* report);
    // Whether the module is linked to the wanted device; a link to another
    // device is dropped.
    virtual bool IsAlreadyConnected(StatusReport* report);
    virtual bool IsDuplicateDevice(BluetoothList* list, String& address);
    virtual ErrorID OpenSerialPort(StatusReport* report);

protected:
    void SetupPort();
    void Comment(const char* format, ...) __attribute__((format(printf, 2, 3)));

    String m_new_port_address;
    String m_connected_address;
    String m_pin;
    String m_device_name;
    bool m_connected;
    String m_port_class_name;
    ModemProtocol* m_protocol;
    bool m_need_pairing;
};
