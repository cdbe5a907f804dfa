#pragma once
// The list of Bluetooth devices that a port's device search fills and the
// set-up screens read back, kept in the device-list file "btconfig.txt" of a
// folder the caller names.
//
// File format: one device a line, the fields name, user name, address and
// PIN separated by the control character STX (2); the address is written as
// six lower-case hexadecimal bytes with colons, the most significant first.
// Lines without a separator are skipped. The PIN is stored sealed with the
// platform's secret store (a PIN in the clear, from an older list, is still
// read), and the file is written readable for its owner only.
//
// Address texts (six bytes, two hexadecimal digits each, the most
// significant first): "aa:bb:cc:dd:ee:ff", "aa.bb.cc.dd.ee.ff",
// "aabbccddeeff" and the NAP,UAP,LAP form "aabb,cc,ddeeff" of long-range
// modules. Bytes that a text does not supply count as 0; address 0 means
// "no address".
//
// A port's Bluetooth settings text is the address as an unsigned decimal
// number, "~" and the PIN, and "|" and the device name when there is a name;
// in the settings file's line the PIN stands sealed.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdint>
#include <vector>

// One device; a plain record copied by value. Texts are 8-bit, NUL-terminated
// and cut to fit.
struct BluetoothDevice
{
    char name[64];
    // The name the user knows the device by; a search sets it to name.
    char user_name[64];
    char pin[32];
    // NAP,UAP,LAP address as a long-range module's search reports it.
    char module_address[64];
    bool has_module_address;
    // Low 48 bits used; 0 means no address.
    uint64_t address;
};

class BluetoothList
{
public:
    BluetoothList();
    BluetoothList(const BluetoothList& other);
    virtual ~BluetoothList();
    // Copies the devices and the loaded flag.
    BluetoothList& operator=(const BluetoothList& other);

    bool IsLoaded() const { return m_loaded; }
    unsigned int DeviceCount() const { return static_cast<unsigned int>(m_devices.size()); }

    // 65 for an index out of range (outputs unchanged); the address comes in
    // the colon form.
    ErrorID GetDevice(unsigned int index, String& name, String& user_name, String& pin, String& address,
                      String& module_address, bool& has_module_address) const;
    ErrorID GetDevice(unsigned int index, BluetoothDevice& device) const;
    // By name (see FindDeviceIndex).
    ErrorID GetDevice(const String& name, String& user_name, String& pin, String& address) const;
    // Appends the names and user names in list order.
    void DeviceNames(StringList& names, StringList& user_names) const;

    // 0 and the index of the first match, else 48. Names are compared after
    // trimming blanks, user names exactly; an address text that does not
    // convert gives 38.
    ErrorID FindDeviceIndex(const String& name, unsigned int& index) const;
    ErrorID FindDeviceIndexByUserName(const String& user_name, unsigned int& index) const;
    ErrorID FindDeviceIndexByAddressString(const String& address, unsigned int& index) const;
    ErrorID FindDeviceAddress(const String& user_name, uint64_t& address) const;
    ErrorID FindDeviceAddress(const String& user_name, String& address) const;
    ErrorID FindDevicePin(const String& user_name, String& pin) const;
    // Colon-form address of the named device, with "~" and the PIN when it
    // has one.
    ErrorID MakeDeviceSettingsString(const String& name, String& settings) const;

    // 65 for an index out of range.
    ErrorID SetDeviceName(unsigned int index, const String& name);
    ErrorID SetUserName(unsigned int index, const String& user_name);
    ErrorID SetPIN(unsigned int index, const String& pin);
    // Appends a copy, duplicates included.
    ErrorID AddDevice(const BluetoothDevice& device);
    // Merges by address: a listed address gets the new user name and PIN
    // and keeps its name; otherwise a new device is appended (address 0 when
    // the text does not convert, which also records 38).
    ErrorID AddDevice(const String& name, const String& user_name, const String& pin, const String& address);
    // As above with the PIN of the device already listed at the address.
    ErrorID AddDevice(const String& name, const String& user_name, const String& address);
    // Merges every device of other, in its order.
    ErrorID AddDevices(const BluetoothList& other);
    void Assign(const std::vector<BluetoothDevice>& devices);
    // An index out of range changes nothing.
    void DeleteDevice(unsigned int index);
    // Removes every device whose address is that of a device of other.
    void DeleteDevices(const BluetoothList& other);
    void ClearDevices();

    // Reads the folder's device list: 0 and the list replaced; without the
    // file, 0 and the list kept. Either way the list counts as loaded. A file
    // with malformed lines (no separator, control characters, longer than
    // 478 characters) keeps its well-formed devices and gives 40 with the
    // path and the first bad line.
    ErrorID Load(const String& folder);
    // Replaces the folder's device list; 25 with the path when it cannot be
    // written (the earlier file then stays as it was).
    ErrorID Save(const String& folder) const;

    static bool ConvertStrToBtAddress(const String& text, uint64_t& address);
    static bool ConvertBtAddressToStr(uint64_t address, String& text);
    static bool ConvertBtAddressToSimpleStr(uint64_t address, String& text);
    // Arguments in the order name, PIN, address text. False (settings
    // unchanged) when the address does not convert.
    static bool ConvertNameAddrPINToBtSettings(const String& name, const String& pin, const String& address,
                                               String& settings);

protected:
    // folder, "\" and the file name; the bare file name for an empty folder.
    String GetPathName(const String& folder) const;

    char m_separator;
    String m_file_name;
    std::vector<BluetoothDevice> m_devices;
    bool m_loaded;
};

// Loads the folder's device list and appends its names and user names.
ErrorID GetBluetoothDevices(const String& folder, StringList& names, StringList& user_names);

// Copies text into a fixed 8-bit field of size bytes, cut to size - 1.
void CopyToBluetoothField(char* field, unsigned size, const String& text);
