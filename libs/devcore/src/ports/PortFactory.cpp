#include <algorithm>
#include <basekit/DebugLog.h>
#include <cerrno>
#include <cstdlib>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/DoNothingPort.h>
#include <devcore/ports/GetacLRBluetoothPort.h>
#include <devcore/ports/HC1BluetoothPort.h>
#include <devcore/ports/MicrosoftBluetoothPort.h>
#include <devcore/ports/ParaniBluetoothPort.h>
#include <devcore/ports/PortFactory.h>
#include <devcore/ports/PortSettingsClass.h>
#include <devcore/ports/SocketPort.h>
#include <filesystem>
#include <new>
#include <platform/PseudoTerminalPairs.h>
#include <platform/SerialPort.h>
#include <platform/SerialPortList.h>
#include <string>
#include <vector>

namespace
{

// COM numbers tried when a device without a COM name of its own gets one.
constexpr int kMaxComNumber = 256;

std::string ComName(int n)
{
    return "COM" + std::to_string(n);
}

// Releases what the pointer holds and creates the port of the class; 0 with
// no port for an empty class, 9 for an unknown one.
ErrorID CreatePort(IPort*& port, const String& port_class)
{
    DeleteIPort(port);
    if (port_class.IsEmpty())
        return 0;
    if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
        g_debug->WriteDebugComment(INSTRUMENT_PORT, "CreatePort: %s", port_class.c_char_str());

    if (port_class == L"Null Port")
        port = new (std::nothrow) DoNothingPort();
    else if (port_class == L"RS-232" || port_class == L"Virtual COM")
        port = NewCom232Port();
    else if (port_class == L"Virtual BT COM" || port_class == L"Other Bluetooth")
        port = new (std::nothrow) VirtualCOMPort(true);
    else if (port_class == L"Socket Port")
        port = new (std::nothrow) SocketPort();
    else if (port_class == L"MS Bluetooth")
        port = new (std::nothrow) MicrosoftBluetoothPort();
    else if (port_class == L"Getac336 Long Range BT")
        port = new (std::nothrow) GetacLRBluetoothPort(6);
    else if (port_class == L"Getac Long Range BT")
        port = new (std::nothrow) GetacLRBluetoothPort(1);
    else if (port_class == L"HC1 LRBT")
        port = new (std::nothrow) HC1BluetoothPort();
    else if (port_class == L"Parani LRBT")
        port = new (std::nothrow) ParaniBluetoothPort();
    else
        return ErrorString(9);
    if (port == nullptr)
        return ErrorString(20);
    return 0;
}

struct ListedPort
{
    int number;
    std::string friendly_name;
};

// The machine's serial devices under their COM numbers, ascending.
std::vector<ListedPort> ListComPorts()
{
    const std::vector<SerialDeviceInfo> devices = ListSerialDevices();
    std::vector<std::string> paths;
    for (const SerialDeviceInfo& device : devices)
        paths.push_back(device.path);
    auto listed = [&paths](const std::string& path)
    { return std::find(paths.begin(), paths.end(), path) != paths.end(); };

    std::vector<ListedPort> ports;
    std::vector<int> used;
    std::vector<const SerialDeviceInfo*> unnamed;
    for (const SerialDeviceInfo& device : devices)
    {
        int number = 0;
        for (int n = 1; n <= kMaxComNumber && number == 0; ++n)
            if (SerialPort::DevicePath(ComName(n)) == device.path)
                number = n;
        if (number == 0)
        {
            unnamed.push_back(&device);
            continue;
        }
        used.push_back(number);
        ports.push_back({number, device.friendly_name});
    }
    // The ports of virtual serial port pairs are the system's ports too.
    for (const auto& [name, path] : ListPseudoTerminalPairPorts())
    {
        if (name.size() <= 3 || name.compare(0, 3, "COM") != 0)
            continue;
        const int number = std::atoi(name.c_str() + 3);
        if (number < 1 || std::find(used.begin(), used.end(), number) != used.end())
            continue;
        paths.push_back(path);
        used.push_back(number);
        ports.push_back({number, "Virtual Serial Port"});
    }
    // A free number is one that opens no listed device and no other device
    // mapped to it.
    int next = 1;
    for (const SerialDeviceInfo* device : unnamed)
    {
        for (; next <= kMaxComNumber; ++next)
        {
            if (std::find(used.begin(), used.end(), next) != used.end())
                continue;
            const std::string current = SerialPort::DevicePath(ComName(next));
            std::error_code ec;
            const bool default_name = current == "/dev/ttyS" + std::to_string(next - 1);
            if (listed(current) || (!default_name && std::filesystem::exists(current, ec)))
                continue;
            break;
        }
        if (next > kMaxComNumber)
            break;
        SerialPort::MapPortName(ComName(next), device->path);
        used.push_back(next);
        ports.push_back({next, device->friendly_name});
        ++next;
    }
    std::stable_sort(ports.begin(), ports.end(),
                     [](const ListedPort& a, const ListedPort& b) { return a.number < b.number; });
    return ports;
}

} // namespace

ErrorID CreatePortAndSetSettings(IPort*& port, const PortSettings& settings)
{
    std::string class_text(settings.m_port_class,
                           strnlen(settings.m_port_class, sizeof settings.m_port_class));
    String port_class(class_text.c_str());
    if (port_class.IsEmpty() || settings.m_category == PORT_CATEGORY_NOT_SET)
        port_class = PortSettingsClass::PortClassFromPortCategory(settings.m_category);
    ErrorID e = CreatePort(port, port_class);
    if (e != 0 || port == nullptr)
        return e;
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
    {
        // The log form masks the Bluetooth PIN.
        const String line = PortSettingsClass(settings).GetIniStringForLog();
        g_debug->WriteDebugComment(INSTRUMENT_PORT, "CreatePortAndSetSettings: %s", line.c_char_str());
    }
    return port->SetSettings(settings);
}

ErrorID GetOSPorts(StringList& names, StringList& friendly_names)
{
    names.clear();
    friendly_names.clear();
    for (const ListedPort& listed : ListComPorts())
    {
        names.push_back(String(ComName(listed.number).c_str()) + L":");
        String friendly;
        friendly.AssignUTF8(listed.friendly_name.c_str());
        friendly_names.push_back(friendly);
    }
    if (names.empty())
    {
        for (int n = 1; n <= 9; ++n)
        {
            names.push_back(String(ComName(n).c_str()));
            friendly_names.push_back(String());
        }
    }
    return 0;
}

ErrorID GetOSPortsByName(const String& name, StringList& ports)
{
    ports.clear();
    StringList names;
    StringList friendly_names;
    GetOSPorts(names, friendly_names);
    if (names.size() != friendly_names.size())
        return ErrorString(1);
    auto friendly = friendly_names.begin();
    for (auto port = names.begin(); port != names.end(); ++port, ++friendly)
        if (friendly->ContainsNoCase(name))
            ports.push_back(*port);
    return 0;
}

ErrorID GetOSPorts(std::list<int>& numbers)
{
    numbers.clear();
    for (const ListedPort& listed : ListComPorts())
        numbers.push_back(listed.number);
    numbers.sort();
    return 0;
}
