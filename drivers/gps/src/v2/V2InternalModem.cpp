#include <cstdio>
#include <cstring>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <devcore/ports/IConnection.h>
#include <filesystem>
#include <gps/v2/V2GPSDriver.h>
#include <gps/v2/V2InternalModem.h>
#include <gps/v2/V2Messages.h>
#include <string>

namespace V2GPS
{
namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Field(const ParsedMessage& message, unsigned int index)
{
    const BinaryBuffer field = message.Payload().GetField(index, ',');
    return std::string(field.c_char_str(), field.Size());
}

const char* Safe(const char* text)
{
    return text != nullptr ? text : "";
}

std::string PathText(const wchar_t* path)
{
    std::string text = std::filesystem::path(path).string();
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// Writes the whole text to path through a temporary file beside it.
bool ReplaceFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace

V2InternalModem::V2InternalModem(V2GPSDriver* driver) : ModemDriver(nullptr), m_driver(driver) {}

V2InternalModem::~V2InternalModem() = default;

bool V2InternalModem::AcceptsCommand(CommandType type)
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

ErrorID V2InternalModem::ConnectIP(NetworkType, const char*, int, StatusReport*)
{
    return 29;
}

ErrorID V2InternalModem::GetModemOptions(ModemOptions& options)
{
    options.m_rover_networks = 0x200B;
    options.m_base_networks = 1;
    options.m_option_flag3 = true;
    options.m_option_flag4 = true;
    options.m_option_flag7 = true;
    return 0;
}

ErrorID V2InternalModem::StartSession(IConnection* connection, StatusReport* report)
{
    if (connection != nullptr)
        connection->Release();
    return Initialize(report);
}

ErrorID V2InternalModem::Initialize(StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    struct Field
    {
        const char* key;
        char* destination;
        size_t size;
    };
    for (Field field :
         {Field{"modemAccessPoint", m_modem_vars.m_apn_server, sizeof m_modem_vars.m_apn_server},
          Field{"modemUsername", m_modem_vars.m_user_name, sizeof m_modem_vars.m_user_name},
          Field{"modemPassword", m_modem_vars.m_password, sizeof m_modem_vars.m_password}})
    {
        ParsedMessage reply;
        if (m_driver->QueryAndReceive(Bytes("SETTINGS"), Bytes(field.key), reply, m_driver->m_default_timeout,
                                      report) != 0)
            continue;
        if (V2GPS::Field(reply, 1) != field.key)
            continue;
        const std::string value = V2GPS::Field(reply, 2);
        std::strncpy(field.destination, value.c_str(), field.size - 1);
        field.destination[field.size - 1] = '\0';
    }
    return 0;
}

ErrorID V2InternalModem::DoEndSession(bool save, StatusReport* report)
{
    if (!save)
        return 0;
    if (m_driver == nullptr)
        return ErrorString(20);
    const unsigned long timeout = m_driver->m_default_timeout;
    m_driver->UpdateSettingAndCheckAck(Bytes(std::string("modemAccessPoint,") + m_modem_vars.m_apn_server),
                                       timeout, report);
    if (m_modem_vars.m_user_name[0] != '\0')
        m_driver->UpdateSettingAndCheckAck(Bytes(std::string("modemUsername,") + m_modem_vars.m_user_name),
                                           timeout, report);
    if (m_modem_vars.m_password[0] != '\0')
        m_driver->UpdateSettingAndCheckAck(Bytes(std::string("modemPassword,") + m_modem_vars.m_password),
                                           timeout, report);
    return m_driver->ApplySettings(timeout, report);
}

ErrorID V2InternalModem::SetNtripCaster(const char* host, int port, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    const unsigned long timeout = m_driver->m_default_timeout;
    m_driver->UpdateSettingAndCheckAck(Bytes(std::string("ntripHost,") + Safe(host)), timeout, report);
    return m_driver->UpdateSettingAndCheckAck(Bytes("ntripPort," + std::to_string(port)), timeout, report);
}

ErrorID V2InternalModem::StartNTRIPStream(const char* host, int port, const char* mount_point,
                                          const char* user, const char* password, bool, RtkType,
                                          StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    const unsigned long timeout = m_driver->m_default_timeout;
    SetNtripCaster(host, port, report);
    m_driver->UpdateSettingAndCheckAck(Bytes(std::string("ntripMountPoint,") + Safe(mount_point)), timeout,
                                       report);
    m_driver->UpdateSettingAndCheckAck(Bytes(std::string("ntripUsername,") + Safe(user)), timeout, report);
    m_driver->UpdateSettingAndCheckAck(Bytes(std::string("ntripPassword,") + Safe(password)), timeout,
                                       report);
    return m_driver->ApplySettings(timeout, report);
}

ErrorID V2InternalModem::GetSourceTable(const wchar_t* path, const char* host, int port, const char*,
                                        const char*, StatusReport* report)
{
    if (m_driver == nullptr || path == nullptr)
        return ErrorString(20);
    SetNtripCaster(host, port, report);
    m_driver->ApplySettings(m_driver->m_default_timeout, report);
    MessageDescription table;
    DescribeSourceTableMessage(table);
    ParsedMessage reply;
    if (ErrorID e = m_driver->SendAndReceive(MakeCCIUpdateMessage(Bytes("NTRIP"), BinaryBuffer()), table,
                                             &reply, m_source_table_timeout, report))
        return e;
    // The table between the head and the end marker, each on lines of its
    // own, as a caster sends it.
    const BinaryBuffer* frame = reply.MessagePtr();
    std::string body(frame->c_char_str(), frame->Size());
    const std::string head = "$CCIR,NTRIP";
    const std::string end = "ENDSOURCETABLE";
    if (body.compare(0, head.size(), head) == 0)
        body.erase(0, head.size());
    if (body.size() >= end.size() && body.compare(body.size() - end.size(), end.size(), end) == 0)
        body.erase(body.size() - end.size());
    while (!body.empty() && (body.front() == '\r' || body.front() == '\n' || body.front() == ','))
        body.erase(0, 1);
    if (!body.empty() && body.back() != '\n')
        body += "\r\n";
    const std::string text = "SOURCETABLE 200 OK\r\n" + body + end + "\r\n";
    if (!ReplaceFile(PathText(path), text))
        return ErrorString(24);
    return 0;
}

ErrorID V2InternalModem::QueryModemOn(bool& on, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    ParsedMessage reply;
    if (ErrorID e = m_driver->QueryAndReceive(Bytes("SETTINGS"), Bytes("ModemOn"), reply,
                                              m_driver->m_default_timeout, report))
        return e;
    if (Field(reply, 1) != "ModemOn")
        return ErrorString(31);
    const std::string value = Field(reply, 2);
    on = value == "true" || value == "TRUE";
    return 0;
}
} // namespace V2GPS
