#include "LRBTModuleSupport.h"

#include <basekit/DebugLog.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/PingBase.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/GetacLRBluetoothPort.h>
#include <devcore/ports/PortSettingsClass.h>
#include <new>

using namespace lrbt;

namespace
{
constexpr int kModuleBaud = 115200;
constexpr unsigned long kConnectWait = 30000;
constexpr unsigned long kInquiryWait = 30000;

void ShowStatusText(StatusReport* report, const String& text)
{
    if (auto* shown = dynamic_cast<NoUIStatusReport*>(report))
        shown->ShowStatus(text);
}

void CopyField(char* field, size_t size, const String& text)
{
    const std::string narrow = Narrow(text);
    std::snprintf(field, size, "%s", narrow.c_str());
}

// Logs entry and exit of a step under the port's filter.
class StepLog
{
public:
    StepLog(GetacLRBluetoothPort& port, const char* name) : m_name(name)
    {
        if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
            g_debug->WriteDebugComment(INSTRUMENT_PORT, "Enter %s", m_name);
        (void)port;
    }
    ~StepLog()
    {
        if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
            g_debug->WriteDebugComment(INSTRUMENT_PORT, "Exit %s", m_name);
    }

private:
    const char* m_name;
};
} // namespace

GetacModemProtocol::GetacModemProtocol() : ModemProtocol('\n', true) {}

ErrorID GetacModemProtocol::SendAndCheckAck(const void* command, unsigned int, unsigned long timeout,
                                            StatusReport* report)
{
    ErrorID e = SendAndConfirmEcho(static_cast<const char*>(command), timeout, report);
    if (e != 0 && e != 31)
        return e;
    char scratch[512] = {};
    unsigned received = 0;
    return Receive(scratch, sizeof scratch - 1, received, timeout, report);
}

ErrorID GetacModemProtocol::SendAndReceive(const void* command, unsigned int, void* buffer, unsigned int size,
                                           unsigned int& received, unsigned long timeout,
                                           StatusReport* report)
{
    received = 0;
    ErrorID e = SendAndConfirmEcho(static_cast<const char*>(command), timeout, report);
    if (e != 0 && e != 31)
        return e;
    return Receive(buffer, size, received, timeout, report);
}

ErrorID GetacModemProtocol::WaitForSequence(const char* sequence, unsigned int length, unsigned long timeout,
                                            StatusReport* report)
{
    unsigned received = 0;
    return ReceiveSequence(nullptr, 0, reinterpret_cast<const unsigned char*>(sequence), length, received,
                           timeout, report);
}

GetacLRBluetoothPort::GetacLRBluetoothPort(int com_port)
    : SerialModulePort(String(L"Getac Long Range BT")), m_protocol(nullptr), m_com_port(com_port),
      m_GetExpansionUART(nullptr), m_SetExpansionUART(nullptr), m_port_opened(false)
{
    m_settings.m_category = PORT_CATEGORY_BLUETOOTH;
    if (!m_extern_api.Load(L"ExternAPI.dll"))
        return;
    m_GetExpansionUART = reinterpret_cast<int (*)()>(m_extern_api.GetSymbol(L"GetExpansionUART"));
    if (m_GetExpansionUART == nullptr)
        ErrorString(28, L"GetExpansionUART");
    m_SetExpansionUART = reinterpret_cast<int (*)(int)>(m_extern_api.GetSymbol(L"SetExpansionUART"));
    if (m_SetExpansionUART == nullptr)
        ErrorString(28, L"SetExpansionUART");
    else if (m_SetExpansionUART(1) != 0)
        Comment("m_SetExpansionUART SUCCESS: returned true");
    else
        Comment("m_SetExpansionUART FAIL: returned false!!");

    lrbt::OpenModuleLink(m_serial_port, m_protocol, [] { return new (std::nothrow) GetacModemProtocol(); });
}

GetacLRBluetoothPort::~GetacLRBluetoothPort()
{
    Comment("~GetacLRBluetoothPort");
    if (m_serial_port != nullptr && m_serial_port->IsOpen())
        Close();
    if (m_protocol != nullptr)
        m_protocol->Release();
    m_protocol = nullptr;
    m_serial_port = nullptr;
    if (m_extern_api.IsLoaded() && m_SetExpansionUART != nullptr)
    {
        if (m_SetExpansionUART(0) != 0)
            Comment("m_SetExpansionUART returned true");
        else
            Comment("m_SetExpansionUART returned false!!");
    }
    m_extern_api.Unload();
    Comment("~GetacLRBluetoothPort");
}

void GetacLRBluetoothPort::Comment(const char* format, ...)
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

void GetacLRBluetoothPort::Release()
{
    delete this;
}

String GetacLRBluetoothPort::GetName()
{
    return String(L"Getac Long Range BT");
}

ErrorID GetacLRBluetoothPort::SetSettings(const PortSettings& settings)
{
    m_settings = settings;
    return 0;
}

ErrorID GetacLRBluetoothPort::SetSettings(const String& settings)
{
    // The log shows the settings without the PIN.
    const unsigned tilde = settings.Find(L'~');
    String shown = settings;
    if (tilde != String::npos)
    {
        const unsigned bar = settings.Find(L'|', tilde);
        shown = settings.Left(tilde) + (bar == String::npos ? String() : settings.Mid(bar));
    }
    Comment("GetacLRBluetoothPort::SetSettings = %s", Narrow(shown).c_str());
    m_settings.m_bt_address = 0;
    m_settings.m_bt_pin[0] = '\0';
    m_settings.m_bt_name[0] = '\0';
    uint64_t address = 0;
    String pin, name;
    ParseBluetoothSettings(settings, address, pin, name);
    m_settings.m_bt_address = address;
    CopyField(m_settings.m_bt_pin, 32, pin);
    CopyField(m_settings.m_bt_name, 64, name);
    return 0;
}

ErrorID GetacLRBluetoothPort::CloseAndOpenRS232(StatusReport* report)
{
    auto* serial = dynamic_cast<Com232Port*>(m_serial_port);
    if (serial == nullptr)
        return ErrorString(20);
    serial->Close();
    serial->SetSettings(m_com_port, kModuleBaud, PARITY_NONE, 8, STOP_BITS_1, FLOW_CONTROL_RTS_CTS);
    return serial->Open(report);
}

ErrorID GetacLRBluetoothPort::SetCommandMode(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(20);
    m_protocol->SendRaw("AT\r", 3, 500, report);
    ErrorID e = m_protocol->WaitForSequence("AT\r\nOK\r\n", 8, 2000, report);
    if (e == 0 || e == 234)
        return e;
    Wait(1000);
    for (int i = 0; i < 3; ++i)
        m_protocol->SendRaw("+", 1, 1500, report);
    return m_protocol->WaitForSequence("READY.\r\n", 8, 3000, report);
}

ErrorID GetacLRBluetoothPort::CloseBond(StatusReport* report)
{
    StepLog log(*this, "CloseBond");
    if (m_protocol == nullptr)
        return ErrorString(20);
    const ErrorID sent = m_protocol->Send("CLOSE 0", 7, 1000, report);
    if (sent == 234)
        return 234;
    const ErrorID echo = m_protocol->WaitForSequence("CLOSE 0\r\n", 9, 1000, report);
    if (echo == 234)
        return 234;
    std::string line;
    ReceiveLine(m_protocol, line, 512, 2000, report);
    m_port_opened = false;
    if (echo != 0)
        return echo;
    return sent;
}

ErrorID GetacLRBluetoothPort::InitandSetCommandMode(StatusReport* report)
{
    StepLog log(*this, "InitandSetCommandMode");
    ErrorID e = CloseAndOpenRS232(report);
    if (e != 0)
        return e;
    e = SetCommandMode(report);
    if (e != 0)
        return e;
    const ErrorID bond = CloseBond(report);
    if (bond == 234)
        return bond;
    m_protocol->SendAndCheckAck("SET RESET", 9, 1500, report);
    m_protocol->WaitForSequence("READY.\r\n", 8, 3000, report);
    m_protocol->SendAndCheckAck("SET PROFILE SPP ON", 18, 1500, report);
    const std::string pin(m_settings.m_bt_pin, strnlen(m_settings.m_bt_pin, sizeof m_settings.m_bt_pin));
    {
        // The module answers (or echoes) the PIN: the exchange stays out of the logs.
        QuietPort quiet(m_serial_port);
        const std::string auth = Command("SET BT AUTH * %s", pin.c_str());
        m_protocol->SendAndCheckAck(auth.c_str(), static_cast<unsigned>(auth.size()), 1500, report);
    }
    m_protocol->SendAndCheckAck("SET BT SSP 3 0", 14, 1500, report);
    return bond;
}

ErrorID GetacLRBluetoothPort::WaitForConnect(StatusReport* report)
{
    std::string last;
    const unsigned long start = Uclock();
    bool failed = false;
    while (!failed && Elapsed(start) < kConnectWait)
    {
        std::string line;
        const ErrorID e = ReceiveLine(m_protocol, line, 128, 5000, report);
        if (e == 234)
            return 234;
        if (e != 0)
            continue;
        last = TrimRight(line);
        if (Holds(line, "CONNECT") && !Holds(line, "NO CARRIER"))
        {
            g_errors->FlushErrors();
            return 0;
        }
        for (const char* refusal : {"NO CARRIER", "ERROR", "NO DIALTONE", "BUSY", "NO ANSWER"})
            if (Holds(line, refusal))
                failed = true;
    }
    return ErrorString(272, String(last.c_str()));
}

ErrorID GetacLRBluetoothPort::Open(StatusReport* report)
{
    StepLog log(*this, "GetacLRBluetoothPort::Open");
    if (m_protocol == nullptr || m_serial_port == nullptr)
        return ErrorString(20);
    if (InitandSetCommandMode(report) == 234)
        return 234;
    String address;
    BluetoothList::ConvertBtAddressToStr(m_settings.m_bt_address, address);
    const std::string call = Command("CALL %s 1101 RFCOMM", Narrow(address).c_str());
    if (m_protocol->SendAndCheckAck(call.c_str(), static_cast<unsigned>(call.size()), 1000, report) == 234)
        return 234;
    const ErrorID e = WaitForConnect(report);
    if (e == 0)
    {
        Comment("Open Successful");
        m_port_opened = true;
    }
    return e;
}

ErrorID GetacLRBluetoothPort::Close()
{
    Comment("GetacLRBluetoothPort::Close()");
    if (m_serial_port == nullptr || !m_serial_port->IsOpen())
        return 0;
    if (SetCommandMode(nullptr) == 0)
        CloseBond(nullptr);
    return m_serial_port->Close();
}

bool GetacLRBluetoothPort::IsOpen() const
{
    return m_serial_port != nullptr && m_serial_port->IsOpen() && m_port_opened;
}

bool GetacLRBluetoothPort::IsHardwareAvailable() const
{
    bool available = false;
    if (!m_extern_api.IsLoaded())
        return false;
    if (m_port_opened)
    {
        const_cast<GetacLRBluetoothPort*>(this)->Comment(
            "GetacLRBluetoothPort::IsHardwareAvailable() m_port_opened==true");
        available = true;
    }
    else if (m_SetExpansionUART != nullptr)
    {
        available = m_SetExpansionUART(1) != 0;
        if (!available)
            const_cast<GetacLRBluetoothPort*>(this)->Comment(
                "GetacLRBluetoothPort::IsHardwareAvailable() m_SetGetacExpansionUART returned false!!");
    }
    const_cast<GetacLRBluetoothPort*>(this)->Comment(
        "GetacLRBluetoothPort::IsHardwareAvailable() returning %s", available ? "TRUE" : "FALSE");
    return available;
}

ErrorID GetacLRBluetoothPort::EstablishLink(unsigned long* const, PingBase& ping, StatusReport* report)
{
    Comment("EstablishLink");
    if (!IsOpen())
    {
        const ErrorID e = Open(report);
        if (e != 0)
            return e;
    }
    for (int attempt = 0;; ++attempt)
    {
        const ErrorID e = ping.DoPing(report);
        if (e == 0)
            break;
        ErrorID cancelled = e;
        if ((report != nullptr && CheckUserCancelled(report, cancelled)) || attempt >= 1)
            return e;
    }
    g_errors->FlushErrors();
    return 0;
}

ErrorID GetacLRBluetoothPort::SearchForDevices(BluetoothList* list, StatusReport* report)
{
    if (list == nullptr || m_protocol == nullptr)
        return ErrorString(20);
    if (InitandSetCommandMode(report) == 234)
        return 234;
    std::vector<BluetoothDevice> devices;
    GetRawSearchString(devices, report);
    list->Assign(devices);
    return 0;
}

ErrorID GetacLRBluetoothPort::GetRawSearchString(std::vector<BluetoothDevice>& devices, StatusReport* report)
{
    StepLog log(*this, "GetRawSearchString");
    if (m_protocol == nullptr)
        return ErrorString(20);
    ShowStatusText(report, String(L"Searching..."));
    ErrorID e = m_protocol->Send("INQUIRY 5 NAME", 14, 1000, report);
    if (e == 234)
        return 234;
    e = m_protocol->WaitForSequence("INQUIRY 5 NAME", 14, 1000, report);
    if (e != 0)
    {
        Comment("No echo to INQUIRY");
        return e;
    }
    int total = -1;
    int names = 0;
    int lines = 0;
    const unsigned long start = Uclock();
    while (Elapsed(start) < kInquiryWait)
    {
        std::string line;
        e = ReceiveLine(m_protocol, line, 1024, 3000, report);
        if (report != nullptr)
            ShowStatusText(report, String::Format(L"%d", lines++));
        if (e == 234)
            return 234;
        if (e != 0)
            continue;
        const size_t inquiry = line.find("INQUIRY ");
        if (inquiry != std::string::npos && line.size() < 16)
        {
            total = std::atoi(line.c_str() + 8);
            Comment("inquiry_total = %d", total);
            continue;
        }
        const size_t name = line.find("NAME ");
        if (name == std::string::npos)
            continue;
        const std::string rest = line.substr(name);
        if (Holds(rest, "ERROR"))
            return ErrorString(30, String(TrimRight(rest).c_str()));
        ParseAddress(rest.c_str(), devices);
        ++names;
        if (names == total)
            return 0;
        Comment("name_cnt = %d inquiry_total = %d", names, total);
    }
    return 0;
}

bool GetacLRBluetoothPort::ParseAddress(const char* text, std::vector<BluetoothDevice>& devices)
{
    if (text == nullptr)
        return false;
    const std::string line = text;
    size_t start = line.find(' ');
    while (start != std::string::npos && start < line.size() && line[start] == ' ')
        ++start;
    if (start == std::string::npos || start >= line.size())
        return false;
    const size_t end = line.find_first_of(" \r\n", start);
    const std::string address_text =
        line.substr(start, std::min<size_t>(31, (end == std::string::npos ? line.size() : end) - start));
    if (address_text.empty())
        return false;
    uint64_t address = 0;
    if (!BluetoothList::ConvertStrToBtAddress(String(address_text.c_str()), address) || address == 0)
    {
        Comment("address parse failed!!");
        return false;
    }
    Comment("%s", address_text.c_str());
    BluetoothDevice device{};
    device.address = address;
    std::string name;
    const size_t open = end == std::string::npos ? std::string::npos : line.find('"', end);
    if (open != std::string::npos)
    {
        const size_t close = line.find('"', open + 1);
        if (close != std::string::npos)
            name = line.substr(open + 1, close - open - 1);
    }
    if (name.empty())
        name = address_text;
    std::snprintf(device.name, sizeof device.name, "%s", name.c_str());
    std::snprintf(device.user_name, sizeof device.user_name, "%s", device.name);
    devices.push_back(device);
    Comment("added");
    return true;
}

ErrorID GetacLRBluetoothPort::GetChannels(std::vector<BluetoothDevice>& devices, StatusReport* report)
{
    Comment("GetChannels");
    if (m_protocol == nullptr)
        return ErrorString(20);
    for (const BluetoothDevice& device : devices)
    {
        String address;
        BluetoothList::ConvertBtAddressToStr(device.address, address);
        const std::string query = Command("SDP %s 1101", Narrow(address).c_str());
        if (m_protocol->Send(query.c_str(), static_cast<unsigned>(query.size()), 1000, report) == 234)
            return 234;
        const unsigned long start = Uclock();
        while (Elapsed(start) < 5000)
        {
            std::string line;
            const ErrorID e = ReceiveLine(m_protocol, line, 1024, 5000, report);
            if (e == 234)
                return 234;
            if (e != 0)
                continue;
            if (Holds(line, "RFCOMM"))
            {
                Comment("found RFCOMM");
                const size_t bar = line.find('|', line.find("RFCOMM"));
                if (bar != std::string::npos)
                    Comment("found channel %d", std::atoi(line.c_str() + bar + 1));
            }
            if (Holds(line, "SDP ERROR"))
                break;
            if (line == "SDP\r\n")
            {
                Comment("found SDP end");
                break;
            }
        }
    }
    return 0;
}

ErrorID GetacLRBluetoothPort::SetQueueSizes(unsigned long input, unsigned long output)
{
    auto* serial = dynamic_cast<Com232Port*>(m_serial_port);
    return serial != nullptr ? serial->SetQueueSizes(input, output) : ErrorString(20);
}

#define FORWARD(call, fallback) return m_serial_port != nullptr ? m_serial_port->call : (fallback)

String GetacLRBluetoothPort::GetLocalName()
{
    FORWARD(GetLocalName(), String());
}
String GetacLRBluetoothPort::GetRemoteName()
{
    FORWARD(GetRemoteName(), String());
}
ErrorID GetacLRBluetoothPort::AcceptNewPort(IPort*& port, unsigned long timeout)
{
    FORWARD(AcceptNewPort(port, timeout), ErrorString(20));
}
void GetacLRBluetoothPort::UseGlobalDebugLog(DebugFilter filter)
{
    Port::UseGlobalDebugLog(filter);
    if (m_serial_port != nullptr)
        m_serial_port->UseGlobalDebugLog(filter);
}
int GetacLRBluetoothPort::PeekReceiveBuffer()
{
    FORWARD(PeekReceiveBuffer(), 0);
}
ErrorID GetacLRBluetoothPort::SetReceiveTimeout(unsigned long total, unsigned long interval,
                                                unsigned long multiplier)
{
    FORWARD(SetReceiveTimeout(total, interval, multiplier), ErrorString(20));
}
ErrorID GetacLRBluetoothPort::SetSendTimeout(unsigned long total, unsigned long multiplier)
{
    FORWARD(SetSendTimeout(total, multiplier), ErrorString(20));
}
ErrorID GetacLRBluetoothPort::GetBaud(unsigned long& baud)
{
    FORWARD(GetBaud(baud), ErrorString(20));
}
ErrorID GetacLRBluetoothPort::SetBaud(unsigned long baud)
{
    FORWARD(SetBaud(baud), ErrorString(20));
}
bool GetacLRBluetoothPort::CheckDSR() const
{
    FORWARD(CheckDSR(), false);
}
bool GetacLRBluetoothPort::CheckCTS() const
{
    FORWARD(CheckCTS(), false);
}
ErrorID GetacLRBluetoothPort::SetDTRState(bool on)
{
    FORWARD(SetDTRState(on), ErrorString(20));
}
bool GetacLRBluetoothPort::IsBluetooth() const
{
    return true;
}
