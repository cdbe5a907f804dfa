#include <basekit/DebugLog.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/DriverFactory.h>
#include <core/instruments/PositionDriverController.h>
#include <cstdio>
#include <cstring>
#include <devcore/PortOptions.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/PortFactory.h>
#include <devcore/ports/PortSettingsClass.h>
#include <string>
#include <time.h>

namespace
{
unsigned long TickMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<unsigned long>(ts.tv_sec) * 1000ul + static_cast<unsigned long>(ts.tv_nsec / 1000000);
}

bool UsesReplyChecksum(int32_t make)
{
    return make == 63 || make == 64;
}
} // namespace

ControllerSettings::ControllerSettings()
{
    PortSettingsClass defaults;
    port = defaults.Get();
}

PositionDriverController::PositionDriverController() = default;

DriverCommunicator& PositionDriverController::GetCommunicator()
{
    if (!m_communicator)
        m_communicator = std::make_unique<DriverCommunicator>(m_driver, *this);
    return *m_communicator;
}

PositionDriverController::~PositionDriverController()
{
    // The thread works on the driver: it ends before the driver does, and the
    // communicator goes after the driver.
    if (m_communicator)
        m_communicator->StopThread();
    if (m_driver)
    {
        m_driver->Release();
        m_driver = nullptr;
    }
    m_communicator.reset();
}

bool PositionDriverController::IsLongRangeBluetooth() const
{
    IPort* port = GetPort();
    if (!port)
        return false;
    const String name = port->GetName();
    return name == String(L"HC1 LRBT") || name == String(L"Parani LRBT");
}

bool PositionDriverController::NeedsContinuousStream() const
{
    return IsGPS() && (AcceptsCommand(CMD_ALWAYS_STREAM) || AcceptsCommand(CMD_UPDATE_NMEA_WRITER) ||
                       AcceptsCommand(CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR));
}

bool PositionDriverController::IsBluetoothPort() const
{
    int32_t category = m_controller_settings.port.m_category;
    return category == PORT_CATEGORY_BLUETOOTH || category == PORT_CATEGORY_RADIO_BLUETOOTH ||
           category == PORT_CATEGORY_RC_ONLY_BLUETOOTH;
}

ErrorID PositionDriverController::Select(const ControllerSettings& settings)
{
    LogFunctionEntryExit scope(DRIVER, "PositionDriverController::Select");
    if (m_driver)
        ReleaseDriver();
    m_controller_settings = settings;
    m_driver = CreatePositionDriver(settings.instrument_type, static_cast<uint32_t>(settings.model));
    if (!m_driver && !CreateSimulationDriver())
        return ErrorString(494);
    if (!m_driver)
        return ErrorString(494);
    m_driver->ProcessCommand(CMD_SET_PRODUCT_ENUM, 1);
    if (m_driver->AcceptsCommand(CMD_GET_COM_OPTIONS))
    {
        PortOptions options{};
        if (m_driver->ProcessCommand(CMD_GET_COM_OPTIONS, &options) == 0)
        {
            if (options.m_categories == PORT_CATEGORY_INTERNAL)
                return 0;
            if (options.m_categories == PORT_CATEGORY_SOCKET)
                m_controller_settings.port.m_category = PORT_CATEGORY_SOCKET;
        }
    }
    PortSettings port = m_controller_settings.port;
    return SetPortSettings(port);
}

ErrorID PositionDriverController::SetPortSettings(const PortSettings& settings)
{
    // Compared in memory only: the stored form seals a Bluetooth PIN afresh
    // each time, so two equal settings would never compare equal in it.
    auto text = [](const PortSettings& p)
    {
        PortSettings standard = p;
        PortSettingsClass::Standardize(standard);
        return String(std::to_string(static_cast<int>(standard.m_category)).c_str()) + L"," +
               String(std::string(standard.m_port_class,
                                  strnlen(standard.m_port_class, sizeof(standard.m_port_class)))
                          .c_str()) +
               L"," + PortSettingsClass::PortSettingsString(standard);
    };
    IPort* port = GetPort();
    if (port && text(m_controller_settings.port) == text(settings))
        return 0;
    if (!m_driver || m_driver->AcceptsCommand(CMD_ESTABLISH_LINK))
    {
        ClosePort();
        m_controller_settings.port = settings;
        return GuaranteePortAssignedAndSet();
    }
    return 0;
}

ErrorID PositionDriverController::GuaranteePortAssignedAndSet()
{
    LogFunctionEntryExit scope(INSTRUMENT_PORT, "PositionDriverController::GuaranteePortAssignedAndSet");
    if (!m_driver)
    {
        if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
            g_debug->WriteDebugComment(
                INSTRUMENT_PORT, "GuaranteePortAssignedAndSet not creating port because m_driver is NULL");
        return 0;
    }
    if (!m_driver->AcceptsCommand(CMD_ESTABLISH_LINK))
        return 0;
    PortSettings& wanted = m_controller_settings.port;
    if (IPort* port = m_driver->GetPort())
    {
        String name = port->GetName();
        if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
            g_debug->WriteDebugComment(INSTRUMENT_PORT, "iport:m_controller_settings %d:%d %s:%s",
                                       static_cast<int>(port->GetPortCategory()),
                                       static_cast<int>(wanted.m_category), name.c_char_str(),
                                       wanted.m_port_class);
        if (name == String(L"Always Open COM"))
        {
            wanted = port->GetCurrentSettings();
            return 0;
        }
        if (port->GetPortCategory() == wanted.m_category && name == String(wanted.m_port_class))
        {
            port->Close();
            port->SetSettings(wanted);
            return 0;
        }
    }
    ClosePort();
    IPort* port = nullptr;
    ErrorID result = CreatePortAndSetSettings(port, wanted);
    if (result != 0 || !port)
        return result != 0 ? result : ErrorString(20);
    IConnection* connection = new DirectConnection();
    connection->Assign(port, true);
    return m_driver->Assign(connection);
}

ErrorID PositionDriverController::GuaranteePortOpened(StatusReport* report)
{
    LogFunctionEntryExit scope(INSTRUMENT_PORT, "GuaranteePortOpened");
    if (!m_driver)
        return ErrorString(494);
    IPort* port = m_driver->GetPort();
    if (!port)
    {
        if (!m_driver->AcceptsCommand(CMD_ESTABLISH_LINK))
            return 0;
        if (GuaranteePortAssignedAndSet() != 0)
            return 9;
        port = m_driver->GetPort();
        if (!port)
            return 0;
    }
    if (port->IsOpen())
        return 0;
    if (report)
        report->PulseUserCancelled();
    ErrorID result = port->Open(report);
    if (result == 0)
        return 0;
    if (m_driver->AcceptsCommand(CMD_GET_DEFAULT_PIN) && IsBluetoothPort())
    {
        // A device that was never paired may still take the maker's PIN.
        char pin[33] = {};
        if (m_driver->ProcessCommand(CMD_GET_DEFAULT_PIN, static_cast<char*>(pin), 32) == 0)
        {
            PortSettings settings = m_controller_settings.port;
            std::memset(settings.m_bt_pin, 0, sizeof(settings.m_bt_pin));
            std::strncpy(settings.m_bt_pin, pin, sizeof(settings.m_bt_pin) - 1);
            SetPortSettings(settings);
            GuaranteePortAssignedAndSet();
            if (IPort* retry = m_driver->GetPort(); retry && retry->Open(report) == 0)
            {
                g_errors->FlushErrors();
                return 0;
            }
        }
    }
    if (IsBluetoothPort())
        result = ErrorString(6115);
    GetCommunicator().GetDriverCommunication().SetFailedFlag();
    return result;
}

bool PositionDriverController::IsPortOpen() const
{
    IPort* port = GetPort();
    return port && port->IsOpen();
}

ErrorID PositionDriverController::ReadPortSettingsFromPort()
{
    IPort* port = GetPort();
    if (!port)
        return ErrorString(20);
    m_controller_settings.port = port->GetCurrentSettings();
    return 0;
}

bool PositionDriverController::AcceptsCommand(CommandType type) const
{
    return m_driver && m_driver->AcceptsCommand(type);
}

ErrorID PositionDriverController::ProcessCommandArguments(CommandType type, const CommandArgument* list)
{
    if (!m_driver)
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(
                DRIVER, "PositionDriverController::ProcessCommand(%s ...) called with m_driver=NULL",
                GetCommandTypeName(type));
        return 20;
    }
    bool timing = g_debug->IsDebugLoggingOn(EXTRA_TIMING);
    unsigned long start = TickMs();
    if (timing)
        g_debug->WriteDebugComment(EXTRA_TIMING,
                                   "PositionDriverController::ProcessCommand action %s, ticks %u",
                                   GetCommandTypeName(type), static_cast<unsigned>(start));
    ErrorID result = m_driver->ProcessCommandArguments(type, list);
    if (timing)
        g_debug->WriteDebugComment(EXTRA_TIMING,
                                   "PositionDriverController::ProcessCommand action %s, elapsed:%u",
                                   GetCommandTypeName(type), static_cast<unsigned>(TickMs() - start));
    return result;
}

void PositionDriverController::ReleaseDriver()
{
    if (!m_driver)
        return;
    m_fully_configured = false;
    if (m_communicator)
        m_communicator->StopThread();
    m_driver->Release();
    m_driver = nullptr;
}

ErrorID PositionDriverController::ClosePort()
{
    if (m_communicator)
    {
        m_communicator->StopThread();
        m_communicator->GetDriverCommunication().Reset();
    }
    IPort* port = GetPort();
    return port ? port->Close() : 0;
}

void PositionDriverController::ClearReceiveBuffer()
{
    if (IPort* port = GetPort())
        port->ClearRcvr();
}

IPort* PositionDriverController::GetPort() const
{
    return m_driver ? m_driver->GetPort() : nullptr;
}

InstrumentSelection PositionDriverController::GetInstrumentSelection() const
{
    InstrumentSelection selection;
    int32_t role = IsTotalStation() ? ROLE_TOTAL_STATION
                   : IsBase()       ? ROLE_BASE
                   : IsRawOnly()    ? ROLE_RAW_ONLY
                                    : ROLE_ROVER;
    InstrumentSelection::SetRole(selection, m_controller_settings.instrument_type, role,
                                 m_controller_settings.model, true);
    return selection;
}

ErrorID PositionDriverController::GetDefaultPortSettings(PortSettings& settings)
{
    PortSettingsClass defaults;
    settings = defaults.Get();
    settings.m_category = PORT_CATEGORY_BLUETOOTH;
    String name = PortSettingsClass::PortClassFromPortCategory(PORT_CATEGORY_BLUETOOTH);
    std::memset(settings.m_port_class, 0, sizeof(settings.m_port_class));
    std::strncpy(settings.m_port_class, name.c_char_str(), sizeof(settings.m_port_class) - 1);
    if (!m_driver)
    {
        if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
            g_debug->WriteDebugComment(INSTRUMENT_PORT,
                                       "GetDefaultPortSettings called when m_driver is NULL!!");
        return 20;
    }
    if (m_driver->AcceptsCommand(CMD_GET_COM_DEFAULTS))
        return m_driver->ProcessCommand(CMD_GET_COM_DEFAULTS, &settings);
    return 0;
}

int PositionDriverController::CheckReplyChecksum(const char* line)
{
    std::size_t length = std::strlen(line);
    if (length < 4)
        return 1;
    unsigned value = 0;
    for (std::size_t i = 0; i + 3 < length; ++i)
    {
        if (line[i] == 3)
            value = 0;
        else
            value ^= static_cast<unsigned char>(line[i]);
    }
    char expected[8];
    std::snprintf(expected, sizeof(expected), "%03u", value);
    return std::strncmp(line + length - 3, expected, 3) == 0 ? 1 : -1001;
}

int PositionDriverController::ReadLine(char* buffer, unsigned long timeout, unsigned capacity)
{
    if (!buffer || capacity == 0)
        return -3;
    buffer[0] = 0;
    IPort* port = GetPort();
    if (!port || !port->IsOpen() || capacity < 2)
        return -3;
    bool checksum = UsesReplyChecksum(m_controller_settings.instrument_type);
    unsigned stored = 0;
    for (;;)
    {
        char c = 0;
        if (port->ReceiveExact(&c, 1, timeout, timeout, nullptr) != 0)
        {
            buffer[stored] = 0;
            if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
                g_debug->WriteDebugComment(INSTRUMENT_PORT, "get failed : %s", buffer);
            return -1;
        }
        if (checksum && c == 3)
        {
            buffer[stored] = 0;
            if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
                g_debug->WriteDebugComment(INSTRUMENT_PORT, "get : %s", buffer);
            return CheckReplyChecksum(buffer);
        }
        buffer[stored++] = c;
        bool lineEnd = c == '\n' && stored >= 2 && buffer[stored - 2] == '\r';
        if (lineEnd || stored >= capacity - 1)
            break;
    }
    if (stored < 2)
    {
        buffer[0] = 0;
        return -3;
    }
    buffer[stored - 2] = 0;
    if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
        g_debug->WriteDebugComment(INSTRUMENT_PORT, "get : %s", buffer);
    return checksum ? CheckReplyChecksum(buffer) : 1;
}

int PositionDriverController::SendLine(const char* text, unsigned long /*timeout*/)
{
    IPort* port = GetPort();
    if (!port || !port->IsOpen())
        return -3;
    std::string line = std::string(text ? text : "") + "\r\n";
    return port->Send(line.data(), static_cast<unsigned>(line.size()), 500, nullptr) == 0 ? 1 : -1;
}
