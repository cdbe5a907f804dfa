#include "LRBTModuleSupport.h"

#include <basekit/DebugLog.h>
#include <devcore/drivers/PingBase.h>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/HC1BluetoothPort.h>
#include <devcore/ports/LBTGpioLibrary.h>
#include <devcore/protocols/ModemProtocol.h>
#include <new>
#include <vector>

using namespace lrbt;

namespace
{
constexpr int kModulePort = 2;
constexpr int kCommandBaud = 38400;
constexpr int kDataBaud = 115200;
constexpr int kPowerLine = 1;
constexpr int kResetLine = 2;
constexpr int kModeLine3 = 3;
constexpr int kModeLine4 = 4;
constexpr ErrorID kLinkRefused = 515;
constexpr ErrorID kLinkFailed = 77;
constexpr ErrorID kInquiryRefused = 375;

void Log(const char* format, const char* text = "")
{
    if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
        g_debug->WriteDebugComment(INSTRUMENT_PORT, format, text);
}
} // namespace

// ---- BTPower ---------------------------------------------------------------

BTPower::BTPower() : m_power_level(LBT_GPIO_LOW)
{
    if (LRBT_AllocGPIO() == 0)
        Log("BTPower class: LRBT_AllocGPIO Successful");
    else
        Log("BTPower class: LRBT_AllocGPIO Fail");
}

BTPower::~BTPower()
{
    LRBT_DeInitGPIO();
}

bool BTPower::BTPowerOn(bool on)
{
    m_power_level = static_cast<uint8_t>(on ? LBT_GPIO_HIGH : LBT_GPIO_LOW);
    LRBT_SetGPIO(kPowerLine, m_power_level);
    Wait(50);
    LRBT_SetGPIO(kModeLine4, LBT_GPIO_HIGH);
    Wait(50);
    LRBT_SetGPIO(kModeLine3, LBT_GPIO_LOW);
    Wait(100);
    return true;
}

bool BTPower::GetBTPowerStatus()
{
    m_power_level = static_cast<uint8_t>(LRBT_GetGPIOStatus(kPowerLine));
    if (m_power_level == LBT_GPIO_LOW)
    {
        Log("GetBTPowerStatus: OFF");
        return false;
    }
    Log("GetBTPowerStatus: ON");
    return true;
}

int BTPower::GetBTMode()
{
    if (LRBT_GetGPIOStatus(kPowerLine) != LBT_GPIO_HIGH)
    {
        Log("GetBTMode: Unknown");
        return 2;
    }
    const int line4 = LRBT_GetGPIOStatus(kModeLine4);
    Wait(20);
    const int line3 = LRBT_GetGPIOStatus(kModeLine3);
    if (line4 == LBT_GPIO_HIGH && line3 == LBT_GPIO_LOW)
    {
        Log("GetBTMode: Command Mode");
        return 0;
    }
    if (line4 == LBT_GPIO_LOW && line3 == LBT_GPIO_LOW)
    {
        Log("GetBTMode: Data Mode");
        return 1;
    }
    Log("GetBTMode: Unknown");
    return 2;
}

void BTPower::ResetBT()
{
    Log("BTPower::ResetBT");
    LRBT_SetGPIO(kResetLine, LBT_GPIO_HIGH);
    Wait(10);
    LRBT_SetGPIO(kResetLine, LBT_GPIO_LOW);
    Wait(20);
    LRBT_SetGPIO(kResetLine, LBT_GPIO_HIGH);
    Wait(20);
}

// ---- CBT ---------------------------------------------------------------------

CBT::CBT(IPort* serial_port, ModemProtocol* protocol) : m_serial_port(serial_port), m_protocol(protocol) {}

void CBT::BTReset()
{
    Log("CBT::BTReset");
    ResetBT();
}

void CBT::SetBTMode(int mode)
{
    if (GetBTMode() == mode)
        return;
    if (mode == 0)
    {
        Log("SetBTMode::Command Mode");
        LRBT_SetGPIO(kModeLine4, LBT_GPIO_HIGH);
        Wait(20);
        LRBT_SetGPIO(kModeLine3, LBT_GPIO_LOW);
        Wait(20);
        Wait(500);
    }
    else if (mode == 1)
    {
        Log("SetBTMode::Data Mode");
        if (m_protocol != nullptr)
        {
            const std::string uart = Command("at+uart=%d,0,0", kDataBaud);
            m_protocol->SendAndCheckAck(uart.c_str(), static_cast<unsigned>(uart.size()), 5000, nullptr);
        }
        LRBT_SetGPIO(kModeLine4, LBT_GPIO_LOW);
        Wait(20);
        LRBT_SetGPIO(kModeLine3, LBT_GPIO_LOW);
        Wait(20);
    }
    Wait(500);
}

ErrorID CBT::BTOpenPort(StatusReport* report)
{
    Log("CBT::BTOpenPort");
    if (m_serial_port == nullptr)
        return 6;
    if (GetBTPowerStatus())
    {
        Log("opening port");
        m_serial_port->Close();
        m_serial_port->Open(report);
    }
    return m_serial_port->IsOpen() ? 0 : 6;
}

std::string CBT::AskText(const char* command, const char* prefix, unsigned long timeout)
{
    if (m_protocol == nullptr)
        return std::string();
    char answer[256] = {};
    unsigned received = 0;
    if (m_protocol->SendAndReceive(command, static_cast<unsigned>(std::strlen(command)), answer,
                                   sizeof answer, received, timeout, nullptr) != 0)
        return std::string();
    const std::string line(answer, received);
    if (!StartsWith(line, prefix))
        return std::string();
    return TrimRight(line.substr(std::strlen(prefix)));
}

std::string CBT::GetMostRecentDevice()
{
    return AskText("at+mrad?", "+MRAD:", 10000);
}

std::string CBT::GetState()
{
    return AskText("at+state?", "+STATE:", 10000);
}

ErrorID CBT::SetPin(const std::string& pin)
{
    // The module answers (or echoes) the PIN: the exchange stays out of the logs.
    QuietPort quiet(m_serial_port);
    return SendSecretAndCheckAck(m_protocol, Command("at+pswd=%s", pin.c_str()), 5000, nullptr);
}

ErrorID CBT::Bind(const std::string& address)
{
    if (m_protocol == nullptr)
        return 20;
    const std::string command = Command("at+bind=%s", address.c_str());
    return m_protocol->SendAndCheckAck(command.c_str(), static_cast<unsigned>(command.size()), 5000, nullptr);
}

ErrorID CBT::Link(const std::string& address)
{
    if (Bind(address) != 0)
        return kLinkRefused;
    const std::string command = Command("at+link=%s", address.c_str());
    return m_protocol->SendAndCheckAck(command.c_str(), static_cast<unsigned>(command.size()), 5000, nullptr);
}

ErrorID CBT::Disconnect()
{
    if (m_protocol == nullptr)
        return 20;
    return m_protocol->SendAndCheckAck("at+disc", 7, 8000, nullptr);
}

ErrorID CBT::CancelInquiry()
{
    if (m_protocol == nullptr)
        return 20;
    return m_protocol->SendAndCheckAck("at+inqc", 7, 5000, nullptr);
}

std::string CBT::GetRemoteName(const std::string& module_address)
{
    const std::string command = Command("at+rname?%s", module_address.c_str());
    return AskText(command.c_str(), "+RNAME:", 5000);
}

ErrorID CBT::QueryBTDev(BluetoothList* list, StatusReport* report)
{
    Log("QueryBTDev");
    if (list == nullptr || m_protocol == nullptr)
        return ErrorString(20);
    if (m_protocol->SendAndCheckAck("at+iac=9e8b33", 13, 5000, report) != 0)
    {
        BTReset();
        BTPowerOn(false);
        Wait(500);
        BTPowerOn(true);
        return kInquiryRefused;
    }
    ErrorID e = m_protocol->SendAndCheckAck("at+class=0", 10, 5000, report);
    if (e != 0)
        return e;
    e = m_protocol->SendAndCheckAck("at+inqm=1,25,35", 15, 5000, report);
    if (e != 0)
        return e;
    m_protocol->Send("at+inq", 6, 1000, report);
    const unsigned long start = Uclock();
    bool complete = false;
    ErrorID last = 0;
    while (!complete && Elapsed(start) < 60000)
    {
        ErrorID cancelled = 0;
        if (PulseCheckUserCancelled(report, cancelled))
        {
            CancelInquiry();
            return 234;
        }
        std::string line;
        last = ReceiveLine(m_protocol, line, 512, 1000, report);
        if (last != 0)
            continue;
        if (StartsWith(line, "OK"))
        {
            complete = true;
            break;
        }
        if (!StartsWith(line, "+INQ") || line.size() <= 5)
            continue;
        const std::string rest = TrimRight(line.substr(5));
        std::string address;
        size_t at = 0;
        for (int field = 0; field < 3 && at != std::string::npos; ++field)
        {
            const size_t comma = rest.find(',', at);
            if (field > 0)
                address += ",";
            address += rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            at = comma == std::string::npos ? comma : comma + 1;
        }
        bool repeat = false;
        for (unsigned i = 0; i < list->DeviceCount() && !repeat; ++i)
        {
            BluetoothDevice known{};
            repeat = list->GetDevice(i, known) == 0 && address == known.module_address;
        }
        if (repeat)
        {
            Log("Found Repeat (not added): %s", address.c_str());
            continue;
        }
        BluetoothDevice device{};
        std::snprintf(device.module_address, sizeof device.module_address, "%s", address.c_str());
        device.has_module_address = true;
        list->AddDevice(device);
    }
    for (unsigned i = 0; i < list->DeviceCount();)
    {
        BluetoothDevice device{};
        list->GetDevice(i, device);
        const std::string name = GetRemoteName(device.module_address);
        if (name.empty())
        {
            list->DeleteDevice(i);
            continue;
        }
        list->SetDeviceName(i, String(name.c_str()));
        list->SetUserName(i, String(name.c_str()));
        ++i;
    }
    return complete ? 0 : last;
}

// ---- HC1BluetoothPort ------------------------------------------------------

HC1BluetoothPort::HC1BluetoothPort()
    : SerialModulePort(String(L"HC1 LRBT")), m_connected(false), m_port_class_name(L"HC1 LRBT"),
      m_module(nullptr), m_protocol(nullptr), m_need_pairing(false)
{
    m_settings.m_category = PORT_CATEGORY_BLUETOOTH;
    Comment("Create class HC1 Bluetooth Port!");
    SetupPort();
}

HC1BluetoothPort::~HC1BluetoothPort()
{
    Comment("Destroy class HC1 Bluetooth Port");
    Close();
    if (m_module != nullptr)
        m_module->BTPowerOn(false);
    if (m_protocol != nullptr)
        m_protocol->Release();
    m_protocol = nullptr;
    m_serial_port = nullptr;
    delete m_module;
    m_module = nullptr;
}

void HC1BluetoothPort::SetupPort()
{
    if (lrbt::OpenModuleLink(m_serial_port, m_protocol,
                             [] { return new (std::nothrow) ModemProtocol('\n', false); }))
        m_module = new (std::nothrow) CBT(m_serial_port, m_protocol);
}

void HC1BluetoothPort::Comment(const char* format, ...)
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

String HC1BluetoothPort::GetName()
{
    return m_port_class_name;
}

ErrorID HC1BluetoothPort::SetSettings(const PortSettings& settings)
{
    m_settings = settings;
    const String address(std::string(settings.m_bt_address_text,
                                     strnlen(settings.m_bt_address_text, sizeof settings.m_bt_address_text))
                             .c_str());
    const String pin(
        std::string(settings.m_bt_pin, strnlen(settings.m_bt_pin, sizeof settings.m_bt_pin)).c_str());
    m_device_name = String(
        std::string(settings.m_bt_name, strnlen(settings.m_bt_name, sizeof settings.m_bt_name)).c_str());
    if (address != m_new_port_address || pin != m_pin)
    {
        m_need_pairing = true;
        m_new_port_address = address;
        m_pin = pin;
    }
    if (m_serial_port == nullptr)
        return ErrorString(20);
    return m_serial_port->SetSettings(settings);
}

ErrorID HC1BluetoothPort::SetSettings(const String& settings)
{
    String address, pin, name;
    SplitModuleSettings(settings, address, pin, name);
    Comment("SetSettings address: %s name: %s", Narrow(address).c_str(), Narrow(name).c_str());
    m_device_name = name;
    if (address != m_new_port_address || pin != m_pin)
    {
        m_need_pairing = true;
        m_new_port_address = address;
        m_pin = pin;
    }
    Comment("New address: %s", Narrow(m_new_port_address).c_str());
    return 0;
}

ErrorID HC1BluetoothPort::SwitchMode(int mode, int baud, StatusReport* report)
{
    if (m_module == nullptr)
        return 20;
    if (!m_module->GetBTPowerStatus())
        m_module->BTPowerOn(true);
    m_module->SetBTMode(mode);
    if (auto* serial = dynamic_cast<Com232Port*>(m_serial_port))
        serial->SetSettings(kModulePort, baud, PARITY_NONE, 8, STOP_BITS_1, FLOW_CONTROL_NONE);
    if (!IsOpen())
        m_module->BTOpenPort(report);
    return 0;
}

ErrorID HC1BluetoothPort::SwitchToCommandMode(StatusReport* report)
{
    Comment("SwitchToCommandMode");
    return SwitchMode(0, kCommandBaud, report);
}

ErrorID HC1BluetoothPort::SwitchToDataMode(StatusReport* report)
{
    Comment("HC1BluetoothPort::SwitchToDataMode");
    return SwitchMode(1, kDataBaud, report);
}

ErrorID HC1BluetoothPort::GetCurrentPairedDevice(String& address)
{
    if (m_module == nullptr)
        return 20;
    SwitchToCommandMode(nullptr);
    address = String(m_module->GetMostRecentDevice().c_str());
    Comment("CurrentlyPairedDevice: %s", Narrow(address).c_str());
    return 0;
}

ErrorID HC1BluetoothPort::PairDevice(const String& address, const String& pin, StatusReport* report)
{
    Comment("(Link)PairDevice: %s ", Narrow(address).c_str());
    if (m_module == nullptr)
        return 20;
    SwitchToCommandMode(report);
    m_module->GetState();
    if (!pin.IsEmpty())
        m_module->SetPin(Narrow(pin));
    if (m_module->Link(Narrow(address)) != 0)
    {
        Comment("FAIL");
        return kLinkFailed;
    }
    Comment("SUCCESS");
    m_connected = true;
    return 0;
}

ErrorID HC1BluetoothPort::Open(StatusReport* report)
{
    if (m_need_pairing && !m_new_port_address.IsEmpty())
    {
        Comment("New port addr:%s, Old port addr: %s - need to re-pair", Narrow(m_new_port_address).c_str(),
                Narrow(m_connected_address).c_str());
        if (PairDevice(m_new_port_address, m_pin, report) == 0)
        {
            GetCurrentPairedDevice(m_connected_address);
            if (m_connected_address == m_new_port_address)
                m_need_pairing = false;
        }
    }
    return SwitchToDataMode(report);
}

ErrorID HC1BluetoothPort::Close()
{
    Comment("HC1BluetoothPort::Close");
    if (m_connected && m_module != nullptr)
    {
        Comment("Disconnecting from device");
        SwitchToCommandMode(nullptr);
        m_module->GetState();
        m_module->Disconnect();
        m_module->GetState();
        m_connected = false;
    }
    if (m_serial_port == nullptr)
        return ErrorString(20);
    return m_serial_port->Close();
}

bool HC1BluetoothPort::IsOpen() const
{
    return m_module != nullptr && m_module->GetBTPowerStatus() && m_serial_port != nullptr &&
           m_serial_port->IsOpen();
}

ErrorID HC1BluetoothPort::EstablishLink(unsigned long* const, PingBase& ping, StatusReport* report)
{
    Comment("HC1BluetoothPort::EstablishLink");
    if (!IsOpen())
    {
        Comment("IsOpen returned false -- Open port");
        const ErrorID e = Open(report);
        if (e != 0)
            return e;
    }
    Comment("Got Here");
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
    Comment("HC1BluetoothPort::EstablishLink END");
    return e;
}

ErrorID HC1BluetoothPort::SearchForDevices(BluetoothList* list, StatusReport* report)
{
    Comment("HC1BluetoothPort::SearchForDevices");
    if (list == nullptr || m_module == nullptr)
        return ErrorString(20);
    SwitchToCommandMode(report);
    return m_module->QueryBTDev(list, report);
}
