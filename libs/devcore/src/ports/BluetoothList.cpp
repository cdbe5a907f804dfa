#include <basekit/DebugLog.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <devcore/ports/BluetoothList.h>
#include <fcntl.h>
#include <platform/Files.h>
#include <platform/SecretStore.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr uint64_t kAddressMask = 0xFFFFFFFFFFFFull;
// Line buffer of the reader: longer lines are malformed.
constexpr unsigned kLineBuffer = 479;

String FieldText(const char* field, unsigned size)
{
    std::string copy(field, strnlen(field, size));
    return String(copy.c_str());
}

#define BT_FIELD_TEXT(field) FieldText(field, sizeof(field))
#define BT_COPY_TO_FIELD(field, text) CopyToBluetoothField(field, sizeof(field), text)

BluetoothDevice EmptyDevice()
{
    BluetoothDevice device;
    std::memset(&device, 0, sizeof(device));
    return device;
}

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Reads six octets following pattern: 'x' an octet of one or two
// hexadecimal digits, 'X' one of exactly two, any other character itself.
// Reading stops at the first mismatch; octets not read stay 0.
uint64_t ReadOctets(const String& text, const char* pattern)
{
    uint64_t octets[6] = {};
    int octet = 0;
    unsigned pos = 0;
    const unsigned length = text.Length();
    for (const char* p = pattern; *p && octet < 6; ++p)
    {
        if (*p == 'x' || *p == 'X')
        {
            int digits = 0;
            int value = 0;
            while (digits < 2 && pos < length && HexValue(text[pos]) >= 0)
            {
                value = value * 16 + HexValue(text[pos]);
                ++pos;
                ++digits;
            }
            if (digits == 0 || (*p == 'X' && digits != 2))
                break;
            octets[octet++] = static_cast<uint64_t>(value);
        }
        else
        {
            if (pos >= length || text[pos] != static_cast<wchar_t>(*p))
                break;
            ++pos;
        }
    }
    uint64_t address = 0;
    for (uint64_t value : octets)
        address = (address << 8) | value;
    return address;
}

String OsPath(const String& path)
{
    String copy(path);
    copy.Replace(L'\\', L'/');
    return copy;
}

// Splits a line at the separator into up to four fields with their limits.
void SplitLine(const std::string& line, char separator, std::string fields[4])
{
    // The PIN field is cut to 31 characters once opened; its sealed form is longer.
    static const size_t kLimits[4] = {63, 63, 63, 255};
    size_t start = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (start > line.size())
            break;
        size_t end = line.find(separator, start);
        const bool last = end == std::string::npos;
        if (last)
            end = line.size();
        fields[i] = line.substr(start, std::min(end - start, kLimits[i]));
        if (last)
            break;
        start = end + 1;
    }
}

bool HasControlCharacter(const std::string& line, char separator)
{
    for (unsigned char c : line)
        if (c < 0x20 && c != static_cast<unsigned char>(separator) && c != '\t')
            return true;
    return false;
}

} // namespace

void CopyToBluetoothField(char* field, unsigned size, const String& text)
{
    if (size == 0)
        return;
    const char* narrow = text.c_char_str();
    size_t n = narrow ? std::strlen(narrow) : 0;
    if (n > size - 1)
        n = size - 1;
    if (n)
        std::memcpy(field, narrow, n);
    field[n] = '\0';
}

BluetoothList::BluetoothList() : m_separator(2), m_file_name(L"btconfig.txt"), m_loaded(false) {}

BluetoothList::BluetoothList(const BluetoothList& other)
    : m_separator(2), m_file_name(L"btconfig.txt"), m_devices(other.m_devices), m_loaded(other.m_loaded)
{
}

BluetoothList::~BluetoothList() = default;

BluetoothList& BluetoothList::operator=(const BluetoothList& other)
{
    if (this != &other)
    {
        m_devices = other.m_devices;
        m_loaded = other.m_loaded;
    }
    return *this;
}

ErrorID BluetoothList::GetDevice(unsigned int index, String& name, String& user_name, String& pin,
                                 String& address, String& module_address, bool& has_module_address) const
{
    if (index >= DeviceCount())
        return ErrorString(65);
    const BluetoothDevice& device = m_devices[index];
    name = BT_FIELD_TEXT(device.name);
    user_name = BT_FIELD_TEXT(device.user_name);
    pin = BT_FIELD_TEXT(device.pin);
    ConvertBtAddressToStr(device.address, address);
    module_address = BT_FIELD_TEXT(device.module_address);
    has_module_address = device.has_module_address;
    return 0;
}

ErrorID BluetoothList::GetDevice(unsigned int index, BluetoothDevice& device) const
{
    if (index >= DeviceCount())
        return ErrorString(65);
    // The colon form holds all 48 bits, so the record comes back unchanged.
    device = m_devices[index];
    device.address &= kAddressMask;
    return 0;
}

ErrorID BluetoothList::GetDevice(const String& name, String& user_name, String& pin, String& address) const
{
    unsigned int index = 0;
    ErrorID e = FindDeviceIndex(name, index);
    if (e != 0)
        return e;
    String found_name, module_address;
    bool has_module_address = false;
    return GetDevice(index, found_name, user_name, pin, address, module_address, has_module_address);
}

void BluetoothList::DeviceNames(StringList& names, StringList& user_names) const
{
    for (const BluetoothDevice& device : m_devices)
    {
        names.push_back(BT_FIELD_TEXT(device.name));
        user_names.push_back(BT_FIELD_TEXT(device.user_name));
    }
}

ErrorID BluetoothList::FindDeviceIndex(const String& name, unsigned int& index) const
{
    String wanted(name);
    wanted.Trim();
    for (unsigned int i = 0; i < DeviceCount(); ++i)
    {
        String candidate = BT_FIELD_TEXT(m_devices[i].name);
        candidate.Trim();
        if (candidate == wanted)
        {
            index = i;
            return 0;
        }
    }
    return ErrorString(48);
}

ErrorID BluetoothList::FindDeviceIndexByUserName(const String& user_name, unsigned int& index) const
{
    for (unsigned int i = 0; i < DeviceCount(); ++i)
    {
        if (BT_FIELD_TEXT(m_devices[i].user_name) == user_name)
        {
            index = i;
            return 0;
        }
    }
    return ErrorString(48);
}

ErrorID BluetoothList::FindDeviceIndexByAddressString(const String& address, unsigned int& index) const
{
    uint64_t value = 0;
    if (!ConvertStrToBtAddress(address, value))
        return ErrorString(38, L"BtAddress from supplied address string.");
    for (unsigned int i = 0; i < DeviceCount(); ++i)
    {
        if (m_devices[i].address == value)
        {
            index = i;
            return 0;
        }
    }
    return ErrorString(48);
}

ErrorID BluetoothList::FindDeviceAddress(const String& user_name, uint64_t& address) const
{
    unsigned int index = 0;
    ErrorID e = FindDeviceIndexByUserName(user_name, index);
    if (e == 0)
        address = m_devices[index].address;
    return e;
}

ErrorID BluetoothList::FindDeviceAddress(const String& user_name, String& address) const
{
    unsigned int index = 0;
    ErrorID e = FindDeviceIndexByUserName(user_name, index);
    if (e == 0)
        ConvertBtAddressToStr(m_devices[index].address, address);
    return e;
}

ErrorID BluetoothList::FindDevicePin(const String& user_name, String& pin) const
{
    unsigned int index = 0;
    ErrorID e = FindDeviceIndexByUserName(user_name, index);
    if (e == 0)
        pin = BT_FIELD_TEXT(m_devices[index].pin);
    return e;
}

ErrorID BluetoothList::MakeDeviceSettingsString(const String& name, String& settings) const
{
    unsigned int index = 0;
    ErrorID e = FindDeviceIndex(name, index);
    if (e != 0)
        return e;
    String text;
    ConvertBtAddressToStr(m_devices[index].address, text);
    String pin = BT_FIELD_TEXT(m_devices[index].pin);
    if (!pin.IsEmpty())
    {
        text += L'~';
        text += pin;
    }
    settings = text;
    return 0;
}

ErrorID BluetoothList::SetDeviceName(unsigned int index, const String& name)
{
    if (index >= DeviceCount())
        return ErrorString(65);
    BT_COPY_TO_FIELD(m_devices[index].name, name);
    return 0;
}

ErrorID BluetoothList::SetUserName(unsigned int index, const String& user_name)
{
    if (index >= DeviceCount())
        return ErrorString(65);
    BT_COPY_TO_FIELD(m_devices[index].user_name, user_name);
    return 0;
}

ErrorID BluetoothList::SetPIN(unsigned int index, const String& pin)
{
    if (index >= DeviceCount())
        return ErrorString(65);
    BT_COPY_TO_FIELD(m_devices[index].pin, pin);
    return 0;
}

ErrorID BluetoothList::AddDevice(const BluetoothDevice& device)
{
    m_devices.push_back(device);
    return 0;
}

ErrorID BluetoothList::AddDevice(const String& name, const String& user_name, const String& pin,
                                 const String& address)
{
    unsigned int index = 0;
    if (FindDeviceIndexByAddressString(address, index) == 0)
    {
        ErrorID pin_result = SetPIN(index, pin);
        ErrorID user_result = SetUserName(index, user_name);
        return pin_result != 0 ? pin_result : user_result;
    }
    BluetoothDevice device = EmptyDevice();
    BT_COPY_TO_FIELD(device.name, name);
    BT_COPY_TO_FIELD(device.user_name, user_name);
    BT_COPY_TO_FIELD(device.pin, pin);
    uint64_t value = 0;
    if (ConvertStrToBtAddress(address, value))
        device.address = value;
    m_devices.push_back(device);
    return 0;
}

ErrorID BluetoothList::AddDevice(const String& name, const String& user_name, const String& address)
{
    String pin;
    unsigned int index = 0;
    uint64_t value = 0;
    // Looked up without recording anything: a new device simply has no PIN.
    if (ConvertStrToBtAddress(address, value))
    {
        for (index = 0; index < DeviceCount(); ++index)
            if (m_devices[index].address == value)
            {
                pin = BT_FIELD_TEXT(m_devices[index].pin);
                break;
            }
    }
    return AddDevice(name, user_name, pin, address);
}

ErrorID BluetoothList::AddDevices(const BluetoothList& other)
{
    // A copy, so that adding a list to itself walks a list that stays put.
    const std::vector<BluetoothDevice> devices = other.m_devices;
    for (const BluetoothDevice& device : devices)
    {
        String address;
        ConvertBtAddressToStr(device.address, address);
        AddDevice(BT_FIELD_TEXT(device.name), BT_FIELD_TEXT(device.user_name), BT_FIELD_TEXT(device.pin),
                  address);
    }
    return 0;
}

void BluetoothList::Assign(const std::vector<BluetoothDevice>& devices)
{
    m_devices = devices;
}

void BluetoothList::DeleteDevice(unsigned int index)
{
    if (index < DeviceCount())
        m_devices.erase(m_devices.begin() + index);
}

void BluetoothList::DeleteDevices(const BluetoothList& other)
{
    const std::vector<BluetoothDevice> others = other.m_devices;
    std::vector<BluetoothDevice> kept;
    for (const BluetoothDevice& device : m_devices)
    {
        bool listed = false;
        for (const BluetoothDevice& o : others)
            if (o.address == device.address)
                listed = true;
        if (!listed)
            kept.push_back(device);
    }
    m_devices.swap(kept);
}

void BluetoothList::ClearDevices()
{
    m_devices.clear();
    m_loaded = false;
}

String BluetoothList::GetPathName(const String& folder) const
{
    String path(folder);
    if (!path.IsEmpty() && path[path.Length() - 1] != L'\\')
        path += L'\\';
    path += m_file_name;
    return path;
}

ErrorID BluetoothList::Load(const String& folder)
{
    const String path = GetPathName(folder);
    FILE* file = std::fopen(OsPath(path).c_utf8_str(), "r");
    if (!file)
    {
        m_loaded = true;
        return 0;
    }
    m_devices.clear();
    m_loaded = false;

    unsigned line_number = 0;
    unsigned first_bad_line = 0;
    std::string line;
    bool overlong = false;
    bool at_end = false;
    while (!at_end)
    {
        // One line, kept up to the reader's limit; a NUL byte stays in it and
        // marks the line as malformed.
        line.clear();
        overlong = false;
        int c = 0;
        while ((c = std::fgetc(file)) != EOF && c != '\n')
        {
            if (line.size() < kLineBuffer - 1)
                line += static_cast<char>(c);
            else
                overlong = true;
        }
        if (c == EOF)
        {
            at_end = true;
            if (line.empty() && !overlong)
                break;
        }
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        bool bad = overlong || HasControlCharacter(line, m_separator);
        if (!bad && line.find(m_separator) == std::string::npos)
        {
            // Blank lines are harmless; other text without a separator is not
            // a device line.
            bad = line.find_first_not_of(" \t") != std::string::npos;
            if (!bad)
                continue;
        }
        if (bad)
        {
            if (first_bad_line == 0)
                first_bad_line = line_number;
            continue;
        }
        std::string fields[4];
        SplitLine(line, m_separator, fields);
        // Lists written before PINs were sealed hold them in the clear.
        if (SecretStore::IsProtected(fields[3]))
        {
            std::string pin;
            if (!SecretStore::Unprotect(fields[3], pin) && g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
                g_debug->WriteDebugComment(INSTRUMENT_PORT, "%s",
                                           "BluetoothList::Load a stored PIN could not be opened");
            fields[3] = pin;
        }
        if (fields[3].size() > 31)
            fields[3].resize(31);
        AddDevice(String(fields[0].c_str()), String(fields[1].c_str()), String(fields[3].c_str()),
                  String(fields[2].c_str()));
    }
    const bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    m_loaded = true;
    if (read_error)
        return ErrorString(25, path);
    if (first_bad_line != 0)
        return ErrorString(40, String::Format(L"%ls, line %u", path.c_str(), first_bad_line));
    return 0;
}

ErrorID BluetoothList::Save(const String& folder) const
{
    const String path = GetPathName(folder);
    const std::string target = OsPath(path).c_utf8_str();
    // PINs are stored sealed. While the key of stored secrets is lost, an empty
    // PIN may be one that could not be opened; saving would destroy the sealed
    // one in the file, so the list is not saved.
    std::string content;
    for (const BluetoothDevice& device : m_devices)
    {
        const std::string pin(device.pin, strnlen(device.pin, sizeof(device.pin)));
        std::string sealed;
        if (pin.empty() ? SecretStore::IsKeyLost() : !SecretStore::Protect(pin, sealed))
            return ErrorString(25, path);
        String address;
        ConvertBtAddressToStr(device.address, address);
        content.append(device.name, strnlen(device.name, sizeof(device.name)));
        content += m_separator;
        content.append(device.user_name, strnlen(device.user_name, sizeof(device.user_name)));
        content += m_separator;
        content += address.c_char_str();
        content += m_separator;
        content += sealed;
        content += '\n';
    }
    const bool written =
        Files::ReplaceFile(target,
                           [&](FILE* file)
                           {
                               // Readable by its owner only, like every file of secrets.
                               return ::fchmod(::fileno(file), 0600) == 0 &&
                                      (content.empty() || std::fwrite(content.data(), 1, content.size(),
                                                                      file) == content.size());
                           });
    if (!written)
        return ErrorString(25, path);
    return 0;
}

bool BluetoothList::ConvertStrToBtAddress(const String& text, uint64_t& address)
{
    const char* pattern = nullptr;
    if (text.Contains(L':'))
        pattern = "x:x:x:x:x:x";
    else if (text.Contains(L'.'))
        pattern = "x.x.x.x.x.x";
    else if (text.Length() == 12)
        pattern = "XXXXXX";
    else if (text.Contains(L','))
        pattern = "xx,x,xxx";
    else
        return false;
    address = ReadOctets(text, pattern);
    return address != 0;
}

bool BluetoothList::ConvertBtAddressToStr(uint64_t address, String& text)
{
    text = String::Format(
        L"%02x:%02x:%02x:%02x:%02x:%02x", static_cast<unsigned>((address >> 40) & 0xFF),
        static_cast<unsigned>((address >> 32) & 0xFF), static_cast<unsigned>((address >> 24) & 0xFF),
        static_cast<unsigned>((address >> 16) & 0xFF), static_cast<unsigned>((address >> 8) & 0xFF),
        static_cast<unsigned>(address & 0xFF));
    return true;
}

bool BluetoothList::ConvertBtAddressToSimpleStr(uint64_t address, String& text)
{
    text = String::Format(
        L"%02x%02x%02x%02x%02x%02x", static_cast<unsigned>((address >> 40) & 0xFF),
        static_cast<unsigned>((address >> 32) & 0xFF), static_cast<unsigned>((address >> 24) & 0xFF),
        static_cast<unsigned>((address >> 16) & 0xFF), static_cast<unsigned>((address >> 8) & 0xFF),
        static_cast<unsigned>(address & 0xFF));
    return true;
}

bool BluetoothList::ConvertNameAddrPINToBtSettings(const String& name, const String& pin,
                                                   const String& address, String& settings)
{
    uint64_t value = 0;
    if (!ConvertStrToBtAddress(address, value))
        return false;
    String text = String::Format(L"%llu", static_cast<unsigned long long>(value));
    text += L'~';
    text += pin;
    if (!name.IsEmpty())
    {
        text += L'|';
        text += name;
    }
    settings = text;
    return true;
}

ErrorID GetBluetoothDevices(const String& folder, StringList& names, StringList& user_names)
{
    BluetoothList list;
    ErrorID e = list.Load(folder);
    // A file with malformed lines still shows its good devices.
    if (list.IsLoaded())
        list.DeviceNames(names, user_names);
    return e;
}
