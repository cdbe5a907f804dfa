#include <cJSON.h>
#include <cstring>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <devcore/ports/IConnection.h>
#include <gps/viking/VikingGPSDriver.h>
#include <gps/viking/VikingInternalModem.h>
#include <string>

namespace VikingGPS
{
namespace
{
const char* Safe(const char* text)
{
    return text != nullptr ? text : "";
}

void CopyText(char* destination, size_t size, const char* text)
{
    std::strncpy(destination, text, size - 1);
    destination[size - 1] = '\0';
}
} // namespace

VikingInternalModem::VikingInternalModem(VikingGPSDriver* driver) : ModemDriver(nullptr), m_driver(driver) {}

VikingInternalModem::~VikingInternalModem() = default;

bool VikingInternalModem::AcceptsCommand(CommandType type)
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

ErrorID VikingInternalModem::StartSession(IConnection* connection, StatusReport* report)
{
    if (connection != nullptr)
        connection->Release();
    return Initialize(report);
}

ErrorID VikingInternalModem::GetModemOptions(ModemOptions& options)
{
    options.m_rover_networks = 1 | 2 | 8 | 8192;
    options.m_base_networks = 1;
    options.m_option_flag3 = true;
    options.m_option_flag4 = true;
    return 0;
}

ErrorID VikingInternalModem::ConnectIP(NetworkType, const char*, int, StatusReport*)
{
    return ErrorString(29);
}

ErrorID VikingInternalModem::Initialize(StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    StringList keys;
    keys.push_back(String(L"modemAccessPoint"));
    keys.push_back(String(L"modemPassword"));
    keys.push_back(String(L"modemUsername"));
    ParsedMessage answer;
    if (ErrorID e = m_driver->GetSettingsJson(keys, answer, report))
        return e;
    const BinaryBuffer* bytes = answer.MessagePtr();
    cJSON* root = cJSON_ParseWithLength(bytes->c_char_str(), bytes->Size());
    cJSON* message = cJSON_GetObjectItem(root, "message");
    // A query answers with the current values; values updated and not yet
    // applied, when the receiver reports them, are the newer ones.
    for (const char* group : {"Current", "Updated"})
    {
        cJSON* values = cJSON_GetObjectItem(message, group);
        struct Field
        {
            const char* key;
            char* destination;
            size_t size;
        };
        for (Field field :
             {Field{"modemAccessPoint", m_modem_vars.m_apn_server, sizeof m_modem_vars.m_apn_server},
              Field{"modemPassword", m_modem_vars.m_password, sizeof m_modem_vars.m_password},
              Field{"modemUsername", m_modem_vars.m_user_name, sizeof m_modem_vars.m_user_name}})
        {
            cJSON* item = cJSON_GetObjectItem(values, field.key);
            if (cJSON_IsString(item))
                CopyText(field.destination, field.size, item->valuestring);
        }
    }
    cJSON_Delete(root);
    return 0;
}

ErrorID VikingInternalModem::DoEndSession(bool save, StatusReport* report)
{
    if (!save)
        return 0;
    if (m_driver == nullptr)
        return ErrorString(20);
    SetNetworkProviderSettings(static_cast<NetworkProvider>(1), m_modem_vars.m_apn_server,
                               m_modem_vars.m_user_name, m_modem_vars.m_password, m_modem_vars.m_dial_number,
                               m_modem_vars.m_sim_pin, m_modem_vars.m_sim_puk, m_modem_vars.m_csd_mode);
    cJSON* settings = cJSON_CreateObject();
    cJSON_AddItemToObject(settings, "modemAccessPoint", cJSON_CreateString(m_modem_vars.m_apn_server));
    cJSON_AddItemToObject(settings, "modemPassword", cJSON_CreateString(m_modem_vars.m_password));
    cJSON_AddItemToObject(settings, "modemUsername", cJSON_CreateString(m_modem_vars.m_user_name));
    return m_driver->SendJSONSettings(settings, report);
}

ErrorID VikingInternalModem::SetNtripCaster(const char* host, int port, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    cJSON* settings = cJSON_CreateObject();
    cJSON_AddItemToObject(settings, "ntripHost", cJSON_CreateString(Safe(host)));
    cJSON_AddItemToObject(settings, "ntripPort", cJSON_CreateString(std::to_string(port).c_str()));
    return m_driver->SendJSONSettings(settings, report);
}

ErrorID VikingInternalModem::SetNtripLogin(const char* user, const char* password, const char* mount_point,
                                           StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    cJSON* settings = cJSON_CreateObject();
    cJSON_AddItemToObject(settings, "ntripUsername", cJSON_CreateString(Safe(user)));
    cJSON_AddItemToObject(settings, "ntripPassword", cJSON_CreateString(Safe(password)));
    cJSON_AddItemToObject(settings, "ntripMountPoint", cJSON_CreateString(Safe(mount_point)));
    return m_driver->SendJSONSettings(settings, report);
}

ErrorID VikingInternalModem::StartNTRIPStream(const char* host, int port, const char* mount_point,
                                              const char* user, const char* password, bool, RtkType,
                                              StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    SetNtripCaster(host, port, report);
    SetNtripLogin(user, password, mount_point, report);
    return m_driver->ApplyJSONSettings(report);
}

ErrorID VikingInternalModem::GetSourceTable(const wchar_t*, const char* host, int port, const char*,
                                            const char*, StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    SetNtripCaster(host, port, report);
    m_driver->ApplyJSONSettings(report);
    cJSON* request = cJSON_CreateObject();
    cJSON_AddItemToObject(request, "id", cJSON_CreateString("ntrip"));
    const std::string caster = std::string(Safe(host)) + ":" + std::to_string(port);
    cJSON_AddItemToObject(request, "message", cJSON_CreateString(caster.c_str()));
    String id(L"\"ntrip\"");
    ParsedMessage answer;
    const ErrorID result = m_driver->SendAndReceiveJSONSimpleWithEcho(request, id, answer, report);
    cJSON_Delete(request);
    if (result != 0)
        return result;
    return ErrorString(29, L"VikingInternalModem::GetSourceTable: the receiver gives no source table");
}
} // namespace VikingGPS
