#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/RadioOptions.h>
#include <filesystem>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaInternalModem.h>
#include <gps/leica/LeicaMessages.h>
#include <string>
#include <vector>

namespace LeicaGPS
{
namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::vector<std::string> PayloadFields(const ParsedMessage& message)
{
    const BinaryBuffer payload = message.Payload();
    const std::string text(payload.c_char_str(), payload.Size());
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

std::string Field(const std::vector<std::string>& f, size_t i)
{
    return i < f.size() ? f[i] : std::string();
}

void Copy(char* destination, size_t size, const std::string& text)
{
    std::strncpy(destination, text.c_str(), size - 1);
    destination[size - 1] = '\0';
}

const char* Safe(const char* text)
{
    return text != nullptr ? text : "";
}

bool AllSafe(std::initializer_list<const char*> values)
{
    for (const char* value : values)
        if (!IsOWIText(Safe(value)))
            return false;
    return true;
}

ErrorID Refused()
{
    return ErrorString(31, L"LeicaInternalModem: a value holds a character the receiver cannot take");
}

void Log(const char* format, int value = 0)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, format, value);
}
} // namespace

LeicaInternalModem::LeicaInternalModem(LeicaGPSDriver* driver, InternalRadio radio)
    : FirmwareInternalModem(nullptr, false), m_driver(driver), m_internal_radio(radio)
{
    m_name = L"Leica Modem";
    m_com_options.m_baud_rates = 2000;
    m_com_options.m_parities = PARITY_NONE;
    m_com_options.m_stop_bits = STOP_BITS_1;
    m_com_defaults.m_baud = BAUD_115200;
    m_com_defaults.m_parity = PARITY_NONE;
    m_com_defaults.m_data_bits = DATA_BITS_8;
    m_com_defaults.m_stop_bits = STOP_BITS_1;
    m_com_defaults.m_flow_control = static_cast<int>(radio) == 57 ? FLOW_CONTROL_RTS_CTS : FLOW_CONTROL_NONE;
    m_com_port_options = 7;
}

LeicaInternalModem::~LeicaInternalModem() = default;

bool LeicaInternalModem::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_GET_COM_DEFAULTS:
    case CMD_GET_COM_OPTIONS:
    case CMD_GET_COM_PORT_OPTIONS:
    case CMD_GET_MODEM_OPTIONS:
    case CMD_GET_MODEM_VARS:
    case CMD_SET_MODEM_VARS:
    case CMD_CONNECT_IP:
    case CMD_CONNECT_DIAL:
    case CMD_DISCONNECT_IP:
    case CMD_DISCONNECT_DIAL:
    case CMD_START_NTRIP_STREAM:
    case CMD_START_SPIDER_STREAM:
    case CMD_GET_SOURCETABLE:
    case CMD_GET_RADIO_EXT_RTK_ANTENNA:
    case CMD_SET_RADIO_EXT_RTK_ANTENNA:
        return true;
    default:
        return ModemDriver::AcceptsCommand(type);
    }
}

void LeicaInternalModem::DeviceTypeCodes(int& type, int& subtype)
{
    type = 2;
    switch (static_cast<int>(m_internal_radio))
    {
    case 50:
        subtype = 18;
        return;
    case 51:
    case 52:
    case 53:
    case 56:
        type = 17;
        subtype = 0;
        return;
    case 54:
        subtype = 9;
        return;
    case 55:
        subtype = 14;
        return;
    case 57:
        type = m_modem_vars.m_extra_flag ? 19 : 2;
        subtype = 16;
        return;
    case 58:
        subtype = 22;
        return;
    case 60:
        type = 20;
        subtype = 24;
        return;
    case 61:
        type = 20;
        subtype = 23;
        return;
    default:
        type = 3;
        subtype = 0;
    }
}

bool LeicaInternalModem::IsMobileDataType(int type)
{
    return type == 2 || type == 15 || type == 17 || type == 19 || type == 20;
}

bool LeicaInternalModem::IsCDMA()
{
    return static_cast<int>(m_internal_radio) == 56;
}

ErrorID LeicaInternalModem::GetRadioOptions(RadioOptions* options)
{
    if (options == nullptr)
        return ErrorString(20);
    options->m_ext_rtk_antenna = true;
    return 0;
}

ErrorID LeicaInternalModem::GetModemOptions(ModemOptions& options)
{
    const bool none = static_cast<int>(m_internal_radio) == 59;
    options.m_rover_networks = none ? 0 : 59;
    options.m_base_networks = none ? 0 : 225;
    return 0;
}

ErrorID LeicaInternalModem::Initialize(StatusReport* report)
{
    return InitializeModem(report);
}

ErrorID LeicaInternalModem::InitializeModem(StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    ErrorID result = 0;
    if (CheckUserCancelled(QueryGPRSSettings(report), result) ||
        CheckUserCancelled(QueryDCF(report), result) || CheckUserCancelled(QueryCTL(report), result))
        return result;
    CSDMode mode = m_modem_vars.m_csd_mode;
    CheckUserCancelled(QueryDCT(mode, report), result);
    return result;
}

ErrorID LeicaInternalModem::QueryCTL(StatusReport* report)
{
    m_modem_vars.m_extra_flag = false;
    if (static_cast<int>(m_internal_radio) != 57)
        return 0;
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), static_cast<InternalRadio>(57)).c_char_str();
    ParsedMessage reply;
    const ErrorID result =
        m_driver->QueryAndReceiveOWI(Bytes("CTL"), Bytes("0,200,1024," + device), reply, 1500, report);
    if (result == 0)
        m_modem_vars.m_extra_flag = Field(PayloadFields(reply), 0) == "1";
    return result;
}

ErrorID LeicaInternalModem::QueryGPRSSettings(StatusReport* report)
{
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    ParsedMessage first;
    if (m_driver->QueryAndReceiveOWI(Bytes("NET"), Bytes("0,200,101," + device), first, 3000, report) == 0)
    {
        const std::vector<std::string> f = PayloadFields(first);
        if (Field(f, 2) == "1")
        {
            Copy(m_modem_vars.m_sim_pin, sizeof m_modem_vars.m_sim_pin, Field(f, 4));
            Copy(m_modem_vars.m_sim_puk, sizeof m_modem_vars.m_sim_puk, Field(f, 5));
            Copy(m_modem_vars.m_apn_server, sizeof m_modem_vars.m_apn_server, Field(f, 6));
            if (Field(f, 7) == "1")
            {
                Log("QueryGPRSSettings got user defined GSM");
                ErrorString(45, L"User defined Modem");
            }
        }
    }
    ParsedMessage second;
    const std::string payload = "0,200,100," + std::to_string(m_driver->GetRTKPortNumber()) + "," + device;
    const ErrorID result = m_driver->QueryAndReceiveOWI(Bytes("NET"), Bytes(payload), second, 3000, report);
    if (result == 0)
    {
        const std::vector<std::string> f = PayloadFields(second);
        Copy(m_modem_vars.m_user_name, sizeof m_modem_vars.m_user_name, Field(f, 4));
        Copy(m_modem_vars.m_password, sizeof m_modem_vars.m_password, Field(f, 5));
    }
    return result;
}

ErrorID LeicaInternalModem::QueryDCF(StatusReport* report)
{
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    ParsedMessage reply;
    const ErrorID result =
        m_driver->QueryAndReceiveOWI(Bytes("DCF"), Bytes("0,200," + device), reply, 5000, report);
    if (result != 0)
        return result;
    m_modem_vars.m_sim_pin[0] = m_modem_vars.m_sim_puk[0] = '\0';
    const std::vector<std::string> f = PayloadFields(reply);
    const int type = std::atoi(Field(f, 2).c_str());
    if (IsMobileDataType(type))
    {
        Log("DCF device_type = mobile data");
        if (std::atoi(Field(f, 8).c_str()) == 0)
            Log("DCF gsm_type = 0");
        Copy(m_modem_vars.m_sim_pin, sizeof m_modem_vars.m_sim_pin, Field(f, 9));
        Copy(m_modem_vars.m_sim_puk, sizeof m_modem_vars.m_sim_puk, Field(f, 10));
    }
    else
        Log("DCF device_type = %d", type);
    return 0;
}

ErrorID LeicaInternalModem::QueryDCT(CSDMode& mode, StatusReport* report)
{
    ParsedMessage reply;
    const ErrorID result = m_driver->QueryAndReceiveOWI(
        Bytes("DCT"), Bytes("0,200," + std::to_string(m_driver->GetInternalModemPortNumber())), reply, 1500,
        report);
    if (result != 0)
        return result;
    const std::vector<std::string> f = PayloadFields(reply);
    if (IsMobileDataType(std::atoi(Field(f, 2).c_str())))
    {
        const int code = std::atoi(Field(f, 4).c_str());
        mode = static_cast<CSDMode>(code == 1 ? 4 : code == 2 ? 8 : 1);
        m_modem_vars.m_csd_mode = mode;
    }
    return 0;
}

ErrorID LeicaInternalModem::SelectDevice(StatusReport* report)
{
    ErrorID result = 0;
    const int port = m_driver->GetRTKPortNumber();
    if (static_cast<int>(m_internal_radio) == 57)
    {
        const std::string device =
            m_driver->GetRTKDeviceName(static_cast<RadioType>(0), static_cast<InternalRadio>(57))
                .c_char_str();
        const std::string payload = "1024," + device + "," + (m_modem_vars.m_extra_flag ? "1" : "0");
        if (CheckUserCancelled(m_driver->SetAndCheckAckOWI(Bytes("CTL"), Bytes(payload), 3000, report),
                               result))
            return result;
    }
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    const int interface = IsCDMA() ? 112 : m_driver->GetRTKInterface();
    const std::string payload = std::to_string(interface) + "," + device + "," + std::to_string(port);
    CheckUserCancelled(m_driver->SetAndCheckAckOWI(Bytes("DPM"), Bytes(payload), 3000, report), result);
    return result;
}

ErrorID LeicaInternalModem::SetAPN(StatusReport* report)
{
    if (!AllSafe({m_modem_vars.m_sim_pin, m_modem_vars.m_sim_puk, m_modem_vars.m_apn_server}))
        return Refused();
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    const std::string payload = "101," + device + ",1,0," + m_modem_vars.m_sim_pin + "," +
                                m_modem_vars.m_sim_puk + "," + m_modem_vars.m_apn_server + ",0,0";
    return m_driver->SetAndCheckAckOWI(Bytes("NET"), Bytes(payload), m_send_timeout, report);
}

ErrorID LeicaInternalModem::SetDCF(StatusReport* report)
{
    if (!AllSafe({m_modem_vars.m_sim_pin, m_modem_vars.m_sim_puk}))
        return Refused();
    int type = 0;
    int subtype = 0;
    DeviceTypeCodes(type, subtype);
    const PortSettings& rtk = m_driver->m_gps_settings.m_rtk_port;
    const int parity = rtk.m_parity == PARITY_EVEN ? 1 : rtk.m_parity == PARITY_ODD ? 2 : 0;
    const int stop = rtk.m_stop_bits == STOP_BITS_2 ? 2 : 1;
    const int value = static_cast<int>(m_internal_radio);
    const int flow = value == 56 || value == 57 || value == 61 ? 2 : 0;
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    char payload[256];
    std::snprintf(payload, sizeof payload, "1,%s,%d,%d,%d,8,%d,%d,%d,%s,%s", device.c_str(), type,
                  BaudRateToLeicaCode(rtk.m_baud), parity, stop, flow, subtype, m_modem_vars.m_sim_pin,
                  m_modem_vars.m_sim_puk);
    std::string text = payload;
    if (subtype == 0)
        text += ",,,,,";
    return m_driver->SetAndCheckAckOWI(Bytes("DCF"), Bytes(text), m_send_timeout, report);
}

ErrorID LeicaInternalModem::SetNET100(StatusReport* report)
{
    if (!AllSafe({m_modem_vars.m_user_name, m_modem_vars.m_password}))
        return Refused();
    const std::string payload = "100," + std::to_string(m_driver->GetRTKPortNumber()) + ",1,0," +
                                m_modem_vars.m_user_name + "," + m_modem_vars.m_password;
    return m_driver->SetAndCheckAckOWI(Bytes("NET"), Bytes(payload), 10000, report);
}

ErrorID LeicaInternalModem::SetPRT(const char* host, int port, StatusReport* report)
{
    if (!AllSafe({host}))
        return Refused();
    const std::string payload = std::string("100,2,0,") + Safe(host) + "," + std::to_string(port) + "," +
                                (m_modem_vars.m_auto_dial ? "1" : "0");
    return m_driver->SetAndCheckAckOWI(Bytes("PRT"), Bytes(payload), m_send_timeout, report);
}

ErrorID LeicaInternalModem::SetNET102(const char* mount_point, const char* user, const char* password,
                                      StatusReport* report)
{
    if (!AllSafe({mount_point, user, password}))
        return Refused();
    const std::string payload =
        std::string("102,100,2,0,") + Safe(mount_point) + "," + Safe(user) + "," + Safe(password);
    return m_driver->SetAndCheckAckOWI(Bytes("NET"), Bytes(payload), 20000, report);
}

ErrorID LeicaInternalModem::SetRTK(int port, const char* user, const char* password, StatusReport* report)
{
    if (!AllSafe({user, password, m_driver->m_gps_settings.m_station_id}))
        return Refused();
    std::string payload = m_driver->MakeRTKCommandToRTCMField(port).c_char_str();
    payload +=
        ",1,1," +
        std::to_string(BitToIndex(static_cast<unsigned>(m_driver->m_gps_settings.network_solution_type)));
    if (static_cast<int>(m_driver->m_gps_settings.rtk_network) == 16)
        payload += std::string(",1,") + Safe(user) + "," + Safe(password) + ",0";
    else
        payload += ",0,0";
    return m_driver->SetAndCheckAckOWI(Bytes("RTK"), Bytes(payload), 20000, report);
}

ErrorID LeicaInternalModem::WaitForConnection(const char* first, const char* second, unsigned long timeout,
                                              StatusReport* report)
{
    Log("WaitForConnection");
    ParsedMessage reply;
    m_driver->QueryAndReceiveOWI(Bytes("MSG"), Bytes("0,201,0"), reply, m_send_timeout, report);
    const uint32_t start = static_cast<uint32_t>(Uclock());
    m_driver->m_status_time = 0;
    for (;;)
    {
        if (static_cast<uint32_t>(Uclock()) - start >= timeout)
            return g_errors->GetLastErrorCode();
        if (UsleepAndCheckForCancel(500, report))
            return ErrorString(234);
        if (g_errors->GetLastErrorCode() == 391)
            return 391;
        String text;
        if (!m_driver->GetRecentStatus(text, 500))
            continue;
        const std::string status = text.c_char_str();
        if (status.compare(0, 22, "SIM card not available") == 0)
            return ErrorString(391);
        if (status == Safe(first) || status == Safe(second))
            return 0;
        if (report != nullptr)
            report->PulseUserCancelled();
    }
}

ErrorID LeicaInternalModem::ConnectDirectDial(const char* number, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    if (!AllSafe({number}))
        return Refused();
    ErrorID result = 0;
    if (CheckUserCancelled(SelectDevice(report), result))
        return result;
    int type = 0;
    int subtype = 0;
    DeviceTypeCodes(type, subtype);
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    std::string payload = std::to_string(m_driver->GetRTKPortNumber()) + "," + device + "," +
                          std::to_string(type) + "," + Safe(number);
    if (IsMobileDataType(type))
    {
        const int mode = static_cast<int>(m_modem_vars.m_csd_mode);
        const int isdn = mode == 4 ? 1 : mode == 8 ? 2 : 0;
        payload += "," + std::to_string(isdn) + ",0," + std::to_string(isdn != 0 ? 3 : 0) + ",1";
    }
    payload += ",0";
    if (CheckUserCancelled(m_driver->SetAndCheckAckOWI(Bytes("DCT"), Bytes(payload), 20000, report), result))
        return result;
    if (UsleepAndCheckForCancel(5000, report))
        return ErrorString(234);
    if (CheckUserCancelled(m_driver->StopRTKOnAllPorts(report), result) ||
        CheckUserCancelled(SetRTK(m_driver->GetInternalModemPortNumber(), "", "", report), result))
        return result;
    if (UsleepAndCheckForCancel(5000, report))
        return ErrorString(234);
    CheckUserCancelled(m_driver->ConnectRTKRover(report), result);
    return result;
}

ErrorID LeicaInternalModem::ConnectIP(NetworkType, const char* host, int port, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    if (!AllSafe({host}))
        return Refused();
    ParsedMessage reply;
    m_driver->QueryAndReceiveOWI(Bytes("MSG"), Bytes("0,201,0"), reply, m_send_timeout, report);
    g_errors->FlushErrors();
    ErrorID result = 0;
    if (CheckUserCancelled(m_driver->StopRTKOnAllPorts(report), result) ||
        CheckUserCancelled(m_driver->DisconnectRTKRover(report), result))
        return result;
    int type = 0;
    int subtype = 0;
    DeviceTypeCodes(type, subtype);
    if (type == 3)
    {
        char number[32];
        std::snprintf(number, sizeof number, "%s/%d", Safe(host), port);
        return ConnectDirectDial(number, report);
    }
    if (CheckUserCancelled(SelectDevice(report), result))
        return result;
    if (!IsCDMA() && CheckUserCancelled(SetAPN(report), result))
        return result;
    if (CheckUserCancelled(SetNET100(report), result) ||
        CheckUserCancelled(SetRTK(100, "", "", report), result) ||
        CheckUserCancelled(SetPRT(host, port, report), result))
        return result;
    CheckUserCancelled(m_driver->ConnectRTKRover(report), result);
    return result;
}

ErrorID LeicaInternalModem::DisconnectDial(StatusReport* report)
{
    return m_driver != nullptr ? m_driver->DisconnectRTKRover(report) : ErrorString(20);
}

ErrorID LeicaInternalModem::DisconnectIP(StatusReport* report)
{
    return m_driver != nullptr ? m_driver->DisconnectRTKRover(report) : ErrorString(20);
}

ErrorID LeicaInternalModem::StartSpiderStream(const char* host, int port, const char* user,
                                              const char* password, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    ErrorID result = 0;
    if (CheckUserCancelled(SelectDevice(report), result))
        return result;
    if (!IsCDMA() && CheckUserCancelled(SetAPN(report), result))
        return result;
    if (CheckUserCancelled(SetNET100(report), result) ||
        CheckUserCancelled(SetRTK(100, user, password, report), result) ||
        CheckUserCancelled(SetPRT(host, port, report), result))
        return result;
    CheckUserCancelled(m_driver->ConnectRTKRover(report), result);
    return result;
}

ErrorID LeicaInternalModem::ConnectToNTRIPCaster(const char* host, int port, const char* mount_point,
                                                 const char* user, const char* password, StatusReport* report)
{
    Log("ConnectToNTRIPCaster");
    if (!AllSafe({host, mount_point, user, password}))
        return Refused();
    ParsedMessage reply;
    m_driver->QueryAndReceiveOWI(Bytes("MSG"), Bytes("0,201,0"), reply, m_send_timeout, report);
    g_errors->FlushErrors();
    ErrorID result = 0;
    if (CheckUserCancelled(m_driver->StopRTKOnAllPorts(report), result) ||
        CheckUserCancelled(m_driver->DisconnectRTKRover(report), result) ||
        CheckUserCancelled(SelectDevice(report), result))
        return result;
    if (!IsCDMA() && CheckUserCancelled(SetAPN(report), result))
        return result;
    if (SetNET100(report) == 234)
        return 234;
    if (CheckUserCancelled(SetRTK(100, "", "", report), result) ||
        CheckUserCancelled(SetPRT(host, port, report), result))
        return result;
    const ErrorID net102 = SetNET102(mount_point, user, password, report);
    if (net102 == 391 || net102 == 234)
        return net102;
    if (SetNET100(report) == 234)
        return 234;
    CheckUserCancelled(WaitForConnection("Connected to the internet", "Connected to NTRIP caster",
                                         m_connect_timeout, report),
                       result);
    return result;
}

ErrorID LeicaInternalModem::StartNTRIPStream(const char* host, int port, const char* mount_point,
                                             const char* user, const char* password, bool, RtkType,
                                             StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    const ErrorID connected = ConnectToNTRIPCaster(host, port, mount_point, user, password, report);
    if (connected == 234 || connected == 31)
        return connected;
    if (connected != 0)
        return ErrorString(479);
    return m_driver->ConnectRTKRover(report);
}

ErrorID LeicaInternalModem::GetMountpoints(std::vector<std::string>& list, StatusReport* report)
{
    list.clear();
    ParsedMessage reply;
    ErrorID result = 4;
    for (int attempt = 0; attempt < 5 && result != 0 && result != 234; ++attempt)
        result = m_driver->QueryAndReceiveOWI(Bytes("NET"), Bytes("0,200,103"), reply, 10000, report);
    if (result == 234)
        return result;
    if (result != 0)
        return ErrorString(476);
    const std::vector<std::string> f = PayloadFields(reply);
    if (f.size() < 3)
        return ErrorString(409);
    for (size_t i = 2; i < f.size(); ++i)
        if (!f[i].empty())
            list.push_back(f[i]);
    return 0;
}

ErrorID LeicaInternalModem::GetMountpointRecord(const std::string& name, std::vector<std::string>& record,
                                                StatusReport* report)
{
    ParsedMessage reply;
    const ErrorID result =
        m_driver->QueryAndReceiveOWI(Bytes("NET"), Bytes("0,200,104," + name), reply, 14000, report);
    if (result == 0)
        record = PayloadFields(reply);
    return result;
}

ErrorID LeicaInternalModem::WriteSourceTable(const wchar_t* path, const char* host, int port,
                                             StatusReport* report)
{
    std::vector<std::string> mountpoints;
    if (ErrorID e = GetMountpoints(mountpoints, report))
        return e;
    if (mountpoints.empty())
        return ErrorString(409);
    if (path == nullptr)
        return ErrorString(24);
    if (report != nullptr)
        report->ShowProgress(static_cast<int>(4 * mountpoints.size()));
    if (UsleepAndCheckForCancel(m_table_pause_ms, report))
        return ErrorString(234);
    std::string target = std::filesystem::path(path).string();
    for (char& c : target)
        if (c == '\\')
            c = '/';
    const std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return ErrorString(24);
    bool written = std::fprintf(file, "SOURCETABLE 200 OK\r\nCAS;%s;%d;;;0;;;;\r\n", Safe(host), port) > 0;
    ErrorID result = 0;
    for (const std::string& name : mountpoints)
    {
        std::vector<std::string> r;
        result = GetMountpointRecord(name, r, report);
        if (result == 234)
            break;
        if (result != 0)
            continue;
        auto at = [&](size_t i) { return Field(r, i); };
        const std::string line = "STR;" + name + ";" + at(2) + ";" + at(3) + ";" + at(4) + ";" + at(8) + ";" +
                                 at(9) + ";" + at(10) + ";" + at(11) + ";" + at(12) + ";" + at(13) + ";" +
                                 at(6) + ";" + at(14) + ";" + at(15) + ";" + at(16) + ";" + at(5) + ";" +
                                 (at(7).rfind("1", 0) == 0 ? "Y" : "N") + ";" + at(17) + ";" + at(18) +
                                 "\r\n";
        written = written && std::fputs(line.c_str(), file) >= 0;
    }
    written = written && std::fputs("ENDSOURCETABLE\r\n", file) >= 0;
    written = std::fclose(file) == 0 && written;
    if (!written || result == 234 || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return result == 234 ? result : ErrorString(24);
    }
    return result;
}

ErrorID LeicaInternalModem::GetSourceTable(const wchar_t* path, const char* host, int port, const char*,
                                           const char*, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    const ErrorID connected = ConnectToNTRIPCaster(host, port, "", "", "", report);
    if (connected == 234 || connected == 31)
        return connected;
    const ErrorID written = WriteSourceTable(path, host, port, report);
    if (written == 234)
        return written;
    return written != 0 ? ErrorString(409) : 0;
}

ErrorID LeicaInternalModem::DoEndSession(bool apply, StatusReport* report)
{
    if (!apply)
        return 0;
    if (m_driver == nullptr)
        return ErrorString(20);
    ErrorID result = 0;
    if (CheckUserCancelled(m_driver->DisconnectRTKRover(report), result) ||
        CheckUserCancelled(SelectDevice(report), result) || CheckUserCancelled(SetAPN(report), result))
        return result;
    CheckUserCancelled(SetNET100(report), result);
    return result;
}

LeicaGS14InternalModem::LeicaGS14InternalModem(LeicaGPSDriver* driver, InternalRadio radio)
    : LeicaInternalModem(driver, radio)
{
    m_com_defaults.m_port = PORT_INTERNAL;
    m_com_defaults.m_baud = BAUD_115200;
    m_com_defaults.m_flow_control = FLOW_CONTROL_RTS_CTS;
    m_com_options.m_baud_rates = BAUD_115200;
    m_com_port_options = 0x8000;
}

ErrorID LeicaGS14InternalModem::GetRadioOptions(RadioOptions*)
{
    return 0;
}

ErrorID LeicaGS14InternalModem::GetModemOptions(ModemOptions& options)
{
    options.m_rover_networks = 8251;
    options.m_base_networks = 225;
    return 0;
}

LeicaGS15InternalModem::LeicaGS15InternalModem(LeicaGPSDriver* driver, InternalRadio radio)
    : LeicaInternalModem(driver, radio)
{
    m_com_defaults.m_port = PORT_INTERNAL;
    m_com_defaults.m_baud = BAUD_115200;
    m_com_defaults.m_flow_control = FLOW_CONTROL_RTS_CTS;
    m_com_options.m_baud_rates = BAUD_115200;
    m_com_port_options = 0x8000;
}

ErrorID LeicaGS15InternalModem::GetRadioOptions(RadioOptions*)
{
    return 0;
}
} // namespace LeicaGPS
