#pragma once
// A port's settings record and its one-line text form.
//
// The settings files keep one instrument connection as a line of three
// comma-separated fields: the category's settings text, the port class and a
// settings text whose form depends on the port class (or, when the class is
// empty, on the category):
//   serial          COM1,9600,None,8,1,None   (port, baud, parity, data bits,
//                                              stop bits, flow control)
//   port text       the device or file path as it stands
//   socket          host:port
//   Bluetooth       address~PIN|name           (address as an unsigned decimal
//                                              number of its 48 bits; "|name"
//                                              only with a name)
//   long range BT   the Bluetooth text, "~true" or "~false", "~" and the
//                   remote address text of the module
//   null port       USB, RADIO_BT,port, RADIO,Internal, BLUETOOTH,port or
//                   INVALID
//
// The line carries the Bluetooth PIN, because the instrument needs it; use
// GetIniStringForLog wherever a line is written to a log.
//
// Also here: the Bluetooth settings parser, the combined device name with a
// serial-port service instance ("name|instance"), and the test that tells a
// dotted IPv4 address from a host name.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <devcore/PortSettings.h>

class PortSettingsClass
{
public:
    // The defaults of Initialize.
    PortSettingsClass();
    // A copy of settings, standardized.
    PortSettingsClass(const PortSettings& settings);
    PortSettingsClass(const PortSettingsClass& other) = default;
    PortSettingsClass& operator=(const PortSettingsClass& other) = default;
    ~PortSettingsClass() = default;

    const PortSettings& Get() const { return m_settings; }
    PortSettings& Get() { return m_settings; }

    // The class used for a category whose record names no port class.
    static String PortClassFromPortCategory(PortCategory category);
    // Fills an empty port class with the category's default class.
    static void Standardize(PortSettings& settings);
    // The settings text of the record (the third field of the line).
    static String PortSettingsString(const PortSettings& settings);
    // Reads a settings text into the record in the form that its port class
    // or category calls for; false when the text cannot be read so. Fields
    // the form does not carry keep their values.
    static bool PortSettingsFromSettingsString(const String& text, PortSettings& settings);

    // "category,port class,settings text".
    String GetIniString() const;
    // The same line with the Bluetooth PIN masked, for logs.
    String GetIniStringForLog() const;
    // Starts from the defaults and reads a line; false when it has no "," or
    // its settings text cannot be read (what was read before stays).
    bool ParseIni(const String& line);

private:
    PortSettings m_settings;
};

// Splits a Bluetooth settings text "address~PIN|name" (also "address|name" and
// "address") into its parts. The address is an unsigned decimal number or
// hexadecimal bytes with colons. 0, or 32 (recorded) when the address part
// cannot be read; address, PIN and name are cleared first.
ErrorID ParseBluetoothSettings(const String& text, uint64_t& address, String& pin, String& name);
// Reads a Bluetooth settings text into the record (port "Bluetooth",
// address, PIN and name); false when the address cannot be read.
bool BluetoothPort_ParseSettings(const String& text, PortSettings& settings);

// "name|instance", "name" without an instance, "|instance" without a name,
// empty when both are empty.
String CombineBTDeviceNameAndSPP_service_instance(const String& device_name, const String& instance);
// The text before the first "|", or all of it.
String ExtractBTDeviceNameFromCombinedName(const String& combined);
// The text after the first "|", or empty.
String ExtractSPP_service_instanceFromCombinedName(const String& combined);

// True when the text looks like a dotted IPv4 address: it begins with a
// non-zero number, has at least three dots, and a non-zero number follows the
// third dot. Host names that do not begin with digits are not addresses.
bool IsIPAddress(const String& text);
