#include "LRBTModuleSupport.h"

#include <basekit/DebugLog.h>
#include <devcore/drivers/PingBase.h>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/ParaniBluetoothPort.h>
#include <devcore/protocols/ModemProtocol.h>
#include <new>

using namespace lrbt;

namespace
{
constexpr int kModulePort = 6;
constexpr int kModuleBaud = 9600;
// Not recorded: the callers inside the port go on regardless.
constexpr ErrorID kNoCommandMode = 515;
constexpr ErrorID kLinkFailed = 77;
constexpr ErrorID kSearchFailed = 471;
} // namespace

ParaniBluetoothPort::ParaniBluetoothPort()
    : SerialModulePort(String(L"Parani LRBT")), m_connected(false), m_port_class_name(L"Parani LRBT"),
      m_protocol(nullptr), m_need_pairing(false)
{
    m_settings.m_category = PORT_CATEGORY_BLUETOOTH;
    SetupPort();
    Comment("Create class Parani Bluetooth Port!");
}

ParaniBluetoothPort::~ParaniBluetoothPort()
{
    Comment("Destroy class Parani Bluetooth Port");
    Close();
    if (m_protocol != nullptr)
        m_protocol->Release();
    m_protocol = nullptr;
    m_serial_port = nullptr;
}

void ParaniBluetoothPort::SetupPort()
{
    lrbt::OpenModuleLink(m_serial_port, m_protocol,
                         [] { return new (std::nothrow) ModemProtocol('\n', false); });
}

void ParaniBluetoothPort::Comment(const char* format, ...)
{
    if (m_debug_filter == 0 || !g_debug->IsDebugLoggingOn(m_debug_filter))
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    WriteDebugComment(text);
}

String ParaniBluetoothPort::GetName()
{
    return m_port_class_name;
}

ErrorID ParaniBluetoothPort::SetSettings(const PortSettings& settings)
{
    m_settings = settings;
    // Address 0 names no device.
    String address;
    if (settings.m_bt_address != 0)
        BluetoothList::ConvertBtAddressToSimpleStr(settings.m_bt_address, address);
    const String pin(
        std::string(settings.m_bt_pin, strnlen(settings.m_bt_pin, sizeof settings.m_bt_pin)).c_str());
    if (address != m_new_port_address || pin != m_pin)
    {
        m_need_pairing = true;
        m_new_port_address = address;
        m_pin = pin;
    }
    m_device_name = String(
        std::string(settings.m_bt_name, strnlen(settings.m_bt_name, sizeof settings.m_bt_name)).c_str());
    if (m_serial_port == nullptr)
        return ErrorString(20);
    return m_serial_port->SetSettings(settings);
}

ErrorID ParaniBluetoothPort::SetSettings(const String& settings)
{
    String address, pin, name;
    SplitModuleSettings(settings, address, pin, name);
    if (address != m_new_port_address || pin != m_pin)
    {
        m_need_pairing = true;
        m_new_port_address = address;
        m_pin = pin;
    }
    m_device_name = name;
    Comment("SetSettings new address: %s", Narrow(m_new_port_address).c_str());
    return 0;
}

ErrorID ParaniBluetoothPort::OpenSerialPort(StatusReport* report)
{
    auto* serial = dynamic_cast<Com232Port*>(m_serial_port);
    if (serial == nullptr || serial->IsOpen())
        return 0;
    serial->SetSettings(kModulePort, kModuleBaud, PARITY_NONE, 8, STOP_BITS_1, FLOW_CONTROL_NONE);
    serial->Open(report);
    return 0;
}

ErrorID ParaniBluetoothPort::SwitchToCommandMode(StatusReport* report)
{
    if (m_protocol == nullptr)
        return kNoCommandMode;
    auto escape = [this, report]()
    {
        m_protocol->SendRaw("+++\r", 4, 1000, report);
        Wait(100);
        return m_protocol->SendRaw("AT\r", 3, 1000, report);
    };
    if (escape() != 0)
    {
        m_protocol->ClearRcvr();
        return kNoCommandMode;
    }
    unsigned long start = Uclock();
    bool restarted = false;
    for (;;)
    {
        if (Elapsed(start) >= 2000)
        {
            m_protocol->ClearRcvr();
            return kNoCommandMode;
        }
        std::string line;
        if (ReceiveLine(m_protocol, line, 64, 500, report) != 0)
            continue;
        if (StartsWith(line, "OK"))
        {
            Comment("Command Mode");
            m_protocol->ClearRcvr();
            return 0;
        }
        if (StartsWith(line, "ERR"))
        {
            Comment("Error received. Sending soft reset");
            m_protocol->SendAndCheckAck("ATZ", 3, 4000, report);
            if (!restarted)
            {
                restarted = true;
                start = Uclock();
            }
            escape();
        }
    }
}

ErrorID ParaniBluetoothPort::GetCurrentPairedDevice(String& address)
{
    SwitchToCommandMode(nullptr);
    if (m_protocol == nullptr)
        return 0;
    char answer[256] = {};
    unsigned received = 0;
    if (m_protocol->SendAndReceive("AT+BTLAST?", 10, answer, sizeof answer, received, 1000, nullptr) == 0)
    {
        const std::string line(answer, received);
        address = String(TrimRight(line.size() > 6 ? line.substr(6) : std::string()).c_str());
    }
    Comment("CurrentlyPairedDevice: %s", Narrow(address).c_str());
    return 0;
}

ErrorID ParaniBluetoothPort::DisconnectFromCurrentDevice(StatusReport* report)
{
    Comment("Disconnecting from device");
    if (m_protocol != nullptr)
    {
        const std::string command = m_connected_address.IsEmpty()
                                        ? std::string("ATH")
                                        : Command("ATH%s", Narrow(m_connected_address).c_str());
        if (m_protocol->SendAndCheckAck(command.c_str(), static_cast<unsigned>(command.size()), 2000,
                                        report) == 0)
        {
            m_connected = false;
            const unsigned long start = Uclock();
            while (Elapsed(start) < 3000)
            {
                std::string line;
                if (ReceiveLine(m_protocol, line, 256, 1000, report) != 0)
                    continue;
                if (StartsWith(line, "DISCONNECT") || StartsWith(line, "ERROR"))
                    break;
            }
        }
    }
    m_connected = false;
    return 0;
}

bool ParaniBluetoothPort::IsAlreadyConnected(StatusReport* report)
{
    if (m_protocol == nullptr)
        return false;
    char answer[256] = {};
    unsigned received = 0;
    if (m_protocol->SendAndReceive("AT+BTINFO?", 10, answer, sizeof answer, received, 2000, report) != 0)
        return false;
    if (!Holds(std::string(answer, received), "CONNECT"))
        return false;
    String current;
    GetCurrentPairedDevice(current);
    if (current == m_new_port_address)
        return true;
    DisconnectFromCurrentDevice(report);
    return false;
}

ErrorID ParaniBluetoothPort::PairDevice(const String& address, const String& pin, StatusReport* report)
{
    Comment("Parnai (Link)PairDevice: %s ", Narrow(address).c_str());
    if (m_protocol == nullptr)
        return kLinkFailed;
    SwitchToCommandMode(report);
    IsAlreadyConnected(report);
    m_protocol->SendAndCheckAck("AT+BTCANCEL", 11, 20000, report);
    DisconnectFromCurrentDevice(report);
    Wait(1000);
    if (!pin.IsEmpty())
    {
        // The module answers (or echoes) the PIN: the exchange stays out of the logs.
        QuietPort quiet(m_serial_port);
        SendSecretAndCheckAck(m_protocol, Command("AT+BTKEY=%s", Narrow(pin).c_str()), 5000, report);
    }
    const std::string dial = Command("ATD%s", Narrow(address).c_str());
    if (m_protocol->SendAndCheckAck(dial.c_str(), static_cast<unsigned>(dial.size()), 2000, report) == 0)
    {
        m_connected = false;
        const unsigned long start = Uclock();
        while (Elapsed(start) < 10000)
        {
            std::string line;
            if (ReceiveLine(m_protocol, line, 256, 1000, report) != 0)
                continue;
            if (StartsWith(line, "CONNECT"))
            {
                m_connected = true;
                m_connected_address = address;
                break;
            }
        }
    }
    if (m_connected)
    {
        Comment("Successful Parani Connection");
        return 0;
    }
    Comment("Failed Parani Connection");
    return kLinkFailed;
}

ErrorID ParaniBluetoothPort::Open(StatusReport* report)
{
    OpenSerialPort(report);
    if (!m_need_pairing || m_new_port_address.IsEmpty())
        return 0;
    Comment("New port addr:%s, Old port addr: %s - need to re-pair", Narrow(m_new_port_address).c_str(),
            Narrow(m_connected_address).c_str());
    uint64_t value = 0;
    if (BluetoothList::ConvertStrToBtAddress(m_new_port_address, value))
        BluetoothList::ConvertBtAddressToSimpleStr(value, m_new_port_address);
    return PairDevice(m_new_port_address, m_pin, report);
}

ErrorID ParaniBluetoothPort::Close()
{
    Comment("ParaniBluetoothPort::Close");
    if (m_serial_port == nullptr)
        return ErrorString(20);
    if (m_serial_port->IsOpen())
    {
        SwitchToCommandMode(nullptr);
        DisconnectFromCurrentDevice(nullptr);
    }
    m_connected = false;
    return m_serial_port->Close();
}

bool ParaniBluetoothPort::IsOpen() const
{
    return m_serial_port != nullptr && m_serial_port->IsOpen() && m_connected;
}

ErrorID ParaniBluetoothPort::EstablishLink(unsigned long* const, PingBase& ping, StatusReport* report)
{
    Comment("ParaniBluetoothPort::EstablishLink");
    if (!IsOpen())
    {
        Comment("IsOpen returned false -- Open port");
        const ErrorID e = Open(report);
        if (e != 0)
            return e;
    }
    ErrorID e = 0;
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        e = ping.DoPing(report);
        if (e == 0)
        {
            g_errors->FlushErrors();
            return 0;
        }
        ErrorID cancelled = e;
        if (report != nullptr && CheckUserCancelled(report, cancelled))
            return cancelled;
    }
    Comment("ParaniBluetoothPort::EstablishLink END");
    return e;
}

ErrorID ParaniBluetoothPort::SearchForDevices(BluetoothList* list, StatusReport* report)
{
    Comment("ParaniBluetoothPort::SearchForDevices");
    if (list == nullptr)
        return ErrorString(20);
    if (m_protocol == nullptr)
        return ErrorString(20);
    OpenSerialPort(report);
    SwitchToCommandMode(report);
    m_protocol->SendAndCheckAck("AT+BTCANCEL", 11, 20000, report);
    char scratch[256] = {};
    unsigned received = 0;
    m_protocol->SendAndReceive("ATS24=10", 8, scratch, sizeof scratch, received, 2000, report);
    m_protocol->Send("AT+BTINQ?", 9, 60000, report);
    const unsigned long start = Uclock();
    while (Elapsed(start) < 60000)
    {
        ErrorID e = 0;
        if (PulseCheckUserCancelled(report, e))
            return 234;
        std::string line;
        if (ReceiveLine(m_protocol, line, 256, 1000, report) != 0)
            continue;
        if (StartsWith(line, "OK"))
        {
            Comment("SEARCH COMPLETE");
            break;
        }
        if (StartsWith(line, "ER"))
        {
            Comment("Error Search Bluetooth");
            m_protocol->SendAndCheckAck("AT+BTCANCEL", 11, 20000, report);
            return kSearchFailed;
        }
        line = TrimRight(line);
        if (line.size() <= 2)
            continue;
        const size_t comma = line.find(',');
        const std::string address_text = line.substr(0, comma);
        std::string name;
        if (comma != std::string::npos)
        {
            const size_t end = line.find(',', comma + 1);
            name = line.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
        }
        BluetoothDevice device{};
        uint64_t address = 0;
        BluetoothList::ConvertStrToBtAddress(String(address_text.c_str()), address);
        device.address = address;
        CopyToBluetoothField(device.name, sizeof device.name, String(name.c_str()));
        CopyToBluetoothField(device.user_name, sizeof device.user_name, String(name.c_str()));
        list->AddDevice(device);
        Comment("Found: %s", name.c_str());
    }
    return 0;
}

bool ParaniBluetoothPort::IsDuplicateDevice(BluetoothList* list, String& address)
{
    if (list == nullptr)
        return false;
    const std::string wanted = Narrow(address);
    for (unsigned i = 0; i < list->DeviceCount(); ++i)
    {
        BluetoothDevice device{};
        if (list->GetDevice(i, device) == 0 && wanted == device.module_address)
            return true;
    }
    return false;
}
