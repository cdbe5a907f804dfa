#include <cstdio>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <devcore/ports/IConnection.h>
#include <filesystem>
#include <gps/satlab/SatlabGPSDriver.h>
#include <gps/satlab/SatlabInternalModem.h>
#include <string>

namespace SatlabGPS
{
namespace
{
BinaryBuffer Words(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

const char* Safe(const char* text)
{
    return text != nullptr ? text : "";
}

ErrorID Refused()
{
    return ErrorString(31,
                       L"SatlabInternalModem: a value holds a blank or a character the receiver cannot take");
}
} // namespace

SatlabInternalModem::SatlabInternalModem(SatlabGPSDriver* driver) : ModemDriver(nullptr), m_driver(driver) {}

SatlabInternalModem::~SatlabInternalModem() = default;

bool SatlabInternalModem::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_GET_MODEM_OPTIONS:
    case CMD_GET_MODEM_VARS:
    case CMD_SET_MODEM_VARS:
    case CMD_START_NTRIP_STREAM:
    case CMD_GET_SOURCETABLE:
    case CMD_CONNECT_LOCAL_RTK:
        return true;
    default:
        return ModemDriver::AcceptsCommand(type);
    }
}

ErrorID SatlabInternalModem::StartSession(IConnection* connection, StatusReport* report)
{
    if (connection != nullptr)
        connection->Release();
    return Initialize(report);
}

ErrorID SatlabInternalModem::Initialize(StatusReport*)
{
    GetNetworkProviderSettings(static_cast<NetworkProvider>(1), m_modem_vars.m_apn_server,
                               m_modem_vars.m_user_name, m_modem_vars.m_password, m_modem_vars.m_dial_number,
                               m_modem_vars.m_sim_pin, m_modem_vars.m_sim_puk, m_modem_vars.m_csd_mode);
    return 0;
}

ErrorID SatlabInternalModem::GetModemOptions(ModemOptions& options)
{
    options.m_rover_networks = 8203;
    options.m_base_networks = 1;
    return 0;
}

ErrorID SatlabInternalModem::ConnectIP(NetworkType, const char*, int, StatusReport*)
{
    return 29;
}

ErrorID SatlabInternalModem::DoEndSession(bool apply, StatusReport* report)
{
    if (!apply)
        return 0;
    if (m_driver == nullptr)
        return 29;
    SetNetworkProviderSettings(static_cast<NetworkProvider>(1), m_modem_vars.m_apn_server,
                               m_modem_vars.m_user_name, m_modem_vars.m_password, m_modem_vars.m_dial_number,
                               m_modem_vars.m_sim_pin, m_modem_vars.m_sim_puk, m_modem_vars.m_csd_mode);
    const std::string apn = m_modem_vars.m_apn_server;
    const std::string user = m_modem_vars.m_user_name[0] != '\0' ? m_modem_vars.m_user_name : "none";
    const std::string password = m_modem_vars.m_password[0] != '\0' ? m_modem_vars.m_password : "none";
    if (!SatlabGPSDriver::IsArgumentText(apn) || !SatlabGPSDriver::IsArgumentText(user) ||
        !SatlabGPSDriver::IsArgumentText(password))
        return Refused();
    std::string arguments = apn + " " + user + " " + password;
    if (arguments.size() > 511)
        arguments.resize(511);
    return m_driver->SetAndCheckAck(Words("APN"), Words(arguments), m_send_timeout, report);
}

ErrorID SatlabInternalModem::ConnectLocalRTK(NetworkType, const char* host, int port, int, int,
                                             StatusReport* report)
{
    if (m_driver == nullptr)
        return 29;
    const std::string serial = m_driver->GetSerialNumber().c_char_str();
    if (!SatlabGPSDriver::IsArgumentText(Safe(host)) || !SatlabGPSDriver::IsArgumentText(serial))
        return Refused();
    return m_driver->SetAndCheckAck(
        Words("DLK"), Words("CTR " + std::string(host) + " " + std::to_string(port) + " " + serial),
        m_send_timeout, report);
}

ErrorID SatlabInternalModem::StartNTRIPStream(const char* host, int port, const char* mount_point,
                                              const char* user, const char* password, bool, RtkType,
                                              StatusReport* report)
{
    if (m_driver == nullptr)
        return 29;
    for (const char* value : {host, mount_point, user, password})
        if (!SatlabGPSDriver::IsArgumentText(Safe(value)))
            return Refused();
    const std::string arguments = "VRS " + std::string(host) + " " + std::to_string(port) + " " +
                                  mount_point + " " + user + " " + password;
    return m_driver->SetAndCheckAck(Words("DLK"), Words(arguments), m_send_timeout, report);
}

ErrorID SatlabInternalModem::GetSourceTable(const wchar_t* path, const char* host, int port, const char*,
                                            const char*, StatusReport* report)
{
    if (m_driver == nullptr)
        return 29;
    if (path == nullptr || !SatlabGPSDriver::IsArgumentText(Safe(host)))
        return Refused();
    ParsedMessage reply;
    if (ErrorID e = m_driver->SendAndReceiveSourceTable(
            Words("MTP"), Words(std::string(host) + " " + std::to_string(port)), reply, 60000, report))
        return e;
    std::string target = std::filesystem::path(path).string();
    for (char& c : target)
        if (c == '\\')
            c = '/';
    // Replaced through a temporary file, so a failed write leaves the old
    // table.
    const std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return ErrorString(24);
    const BinaryBuffer payload = reply.Payload();
    const bool written = std::fputs("SOURCETABLE ", file) >= 0 &&
                         std::fwrite(payload.c_char_str(), 1, payload.Size(), file) == payload.Size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return ErrorString(24);
    }
    return 0;
}
} // namespace SatlabGPS
