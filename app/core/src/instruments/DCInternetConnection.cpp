#include <basekit/DebugLog.h>
#include <chrono>
#include <core/instruments/DCInternetConnection.h>
#include <cstdio>
#include <devcore/drivers/NoUIStatusReport.h>
#include <fstream>
#include <platform/Files.h>
#include <platform/Folders.h>
#include <platform/SecretStore.h>
#include <platform/SystemInfo.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>

const wchar_t* const DCInternetConnection::kNoEntryName = L"<None>";
const wchar_t* const DCInternetConnection::kPasswordMask = L"********";

namespace
{
constexpr uint32_t kRasConnected = 0x2000;
constexpr uint32_t kRasDisconnected = 0x2001;
constexpr size_t kMaxEntries = 20;

// One stored entry; the password is kept sealed.
struct StoredEntry
{
    std::string name, device, phone, user, sealed_password;
};

std::string Narrow(const String& text)
{
    return text.c_char_str();
}

std::vector<StoredEntry> LoadPhonebook()
{
    std::vector<StoredEntry> entries;
    std::ifstream in(DCInternetConnection::PhonebookPath());
    std::string line;
    while (std::getline(in, line) && entries.size() < 1000)
    {
        std::vector<std::string> fields;
        std::stringstream fieldsIn(line);
        std::string field;
        while (std::getline(fieldsIn, field, '\t'))
            fields.push_back(field);
        if (fields.size() < 4 || fields[0].empty())
            continue; // a damaged line is skipped; the others stay usable
        fields.resize(5);
        entries.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return entries;
}

bool SavePhonebook(const std::vector<StoredEntry>& entries)
{
    std::string text;
    for (const auto& e : entries)
        text += e.name + "\t" + e.device + "\t" + e.phone + "\t" + e.user + "\t" + e.sealed_password + "\n";
    Folders::EnsureFolders();
    return Files::ReplaceFileContents(DCInternetConnection::PhonebookPath(), text);
}

// Tabs and line ends would split a stored line.
bool FitsOneField(const std::string& text, size_t limit)
{
    return text.size() <= limit && text.find_first_of("\t\r\n") == std::string::npos;
}

bool IsNoEntry(const String& name)
{
    return name == String(DCInternetConnection::kNoEntryName);
}
} // namespace

DCInternetConnection::~DCInternetConnection() = default;

std::string DCInternetConnection::PhonebookPath()
{
    return Folders::ConfigFolder() + "/phonebook.txt";
}

bool DCInternetConnection::HasNetworkAddress()
{
    std::vector<NetworkAddress> addresses;
    if (!NetworkInterfaces(addresses))
        return false;
    for (const auto& address : addresses)
        if (address.up && !address.loopback)
            return true;
    return false;
}

bool DCInternetConnection::GetLocalAddressText(String& text)
{
    std::vector<NetworkAddress> addresses;
    if (!NetworkInterfaces(addresses))
        return false;
    std::string result;
    bool any = false;
    for (const auto& address : addresses)
    {
        if (!address.up || address.loopback)
            continue;
        any = true;
        if (address.family == AF_INET && address.bytes.size() == 4)
        {
            char part[32];
            std::snprintf(part, sizeof(part), "%.3d.%.3d.%.3d.%.3d ", address.bytes[0], address.bytes[1],
                          address.bytes[2], address.bytes[3]);
            result += part;
        }
    }
    if (!any)
        return false;
    text = String(result.c_str());
    return true;
}

ErrorID DCInternetConnection::StartConnMgrConnection()
{
    if (m_connection_handle != 0)
        return 0;
    if (!HasNetworkAddress())
    {
        g_debug->WriteDebugComment(static_cast<DebugFilter>(1), "StartConnMgrConnection result is %d", 63);
        return ErrorString(63, L"The data collector has no network connection");
    }
    m_connection_handle = 1;
    return 0;
}

ErrorID DCInternetConnection::Connect(int, StatusReport* report)
{
    if (IsConnected())
        return 0;
    if (report)
        report->ShowProgress(100);
    g_debug->WriteDebugComment(static_cast<DebugFilter>(1), "Calling StartConnection");
    if (StartConnection() != 0)
        return 0;
    String text;
    while (GetRasStatusText(text) != 1)
    {
        if (auto* status = dynamic_cast<NoUIStatusReport*>(report))
            status->ShowStatus(text);
        if (!report || report->PulseUserCancelled())
            return ErrorString(234);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}

ErrorID DCInternetConnection::Disconnect()
{
    HangUpModemConnection();
    m_connection_handle = 0;
    return 0;
}

bool DCInternetConnection::IsConnected()
{
    String text;
    return GetRasStatusText(text) == 1;
}

bool DCInternetConnection::IsDisconnected()
{
    String text;
    return GetRasStatusText(text) == 0;
}

int DCInternetConnection::GetRasStatusText(String& text)
{
    if (HasNetworkAddress())
    {
        text = L"Connected";
        return 1;
    }
    String entry;
    uint32_t state = kRasDisconnected;
    const int answer = GetRasConnectionState(entry, state);
    String prefix = entry.IsEmpty() ? String(L"Modem: ") : entry + L": ";
    switch (state)
    {
    case 0:
        text = prefix + L"Opening port";
        break;
    case 2:
        text = prefix + L"Connecting device";
        break;
    case 4:
        text = prefix + L"Dialling";
        break;
    case 14:
        text = prefix + L"Connecting";
        break;
    case kRasConnected:
        text = prefix + L"Connected";
        break;
    case kRasDisconnected:
        text = prefix + L"Disconnected";
        break;
    default:
        text = prefix + String::Format(L"%ls %d", L"Connecting", static_cast<int>(state));
        break;
    }
    return answer;
}

int DCInternetConnection::GetConnectionStatusText(String& text)
{
    String status;
    const int answer = GetRasStatusText(status);
    text = String(L"Internet: ") + status;
    return answer;
}

ErrorID DCInternetConnection::FindModemConnection(intptr_t& handle, String& entry_name)
{
    handle = 0;
    entry_name = String();
    return 0;
}

int DCInternetConnection::GetRasConnectionState(String& entry_name, uint32_t& state)
{
    state = kRasDisconnected;
    intptr_t handle = 0;
    FindModemConnection(handle, entry_name);
    if (state == kRasConnected)
        return 1;
    return state == kRasDisconnected ? 0 : 2;
}

ErrorID DCInternetConnection::HangUpModemConnection()
{
    return 0;
}

ErrorID DCInternetConnection::ListPhonebookEntries(std::vector<PhonebookEntryName>& entries, uint32_t& count)
{
    entries.clear();
    for (const auto& stored : LoadPhonebook())
    {
        if (entries.size() >= kMaxEntries)
            break;
        entries.push_back({String(stored.name.c_str())});
    }
    count = static_cast<uint32_t>(entries.size());
    return 0;
}

ErrorID DCInternetConnection::IsModemEntry(const String& entry_name, bool& modem)
{
    const std::string name = Narrow(entry_name);
    for (const auto& stored : LoadPhonebook())
        if (stored.name == name)
        {
            modem = true; // every entry kept here dials through a modem
            return 0;
        }
    return ErrorString(388, entry_name);
}

ErrorID DCInternetConnection::ReadPhonebookEntry(DialUpEntry& entry)
{
    entry.PhoneNumber = String();
    entry.DeviceName = String();
    entry.UserName = String();
    entry.Password = String();
    if (IsNoEntry(entry.EntryName))
        return 0;
    const std::string name = Narrow(entry.EntryName);
    for (const auto& stored : LoadPhonebook())
        if (stored.name == name)
        {
            entry.PhoneNumber = String(stored.phone.c_str());
            entry.DeviceName = String(stored.device.c_str());
            entry.UserName = String(stored.user.c_str());
            entry.Password = stored.sealed_password.empty() ? String() : String(kPasswordMask);
            return 0;
        }
    return ErrorString(388, entry.EntryName);
}

ErrorID DCInternetConnection::WritePhonebookEntry(const DialUpEntry& entry)
{
    if (IsNoEntry(entry.EntryName))
        return 0;
    const std::string name = Narrow(entry.EntryName);
    if (name.empty() || !FitsOneField(name, 20))
        return ErrorString(389, entry.EntryName);
    const std::string phone = Narrow(entry.PhoneNumber), device = Narrow(entry.DeviceName),
                      user = Narrow(entry.UserName), password = Narrow(entry.Password);
    if (!FitsOneField(phone, 128) || !FitsOneField(device, 128) || !FitsOneField(user, 256) ||
        password.size() > 256)
        return ErrorString(359, entry.EntryName);
    auto entries = LoadPhonebook();
    StoredEntry* existing = nullptr;
    for (auto& stored : entries)
        if (stored.name == name)
            existing = &stored;
    StoredEntry updated{name, device, phone, user, {}};
    if (existing && existing->user == user && !existing->sealed_password.empty() &&
        (password.empty() || entry.Password == String(kPasswordMask)))
        updated.sealed_password = existing->sealed_password; // the mask is never stored
    else if (!password.empty() && !SecretStore::Protect(password, updated.sealed_password))
        return ErrorString(359, entry.EntryName);
    if (existing)
        *existing = updated;
    else
        entries.push_back(updated);
    return SavePhonebook(entries) ? 0 : ErrorString(359, entry.EntryName);
}

ErrorID DCInternetConnection::DeletePhonebookEntry(const String& entry_name)
{
    if (IsNoEntry(entry_name))
        return 0;
    const std::string name = Narrow(entry_name);
    auto entries = LoadPhonebook();
    const auto before = entries.size();
    std::erase_if(entries, [&](const StoredEntry& e) { return e.name == name; });
    if (entries.size() == before || !SavePhonebook(entries))
        return ErrorString(48, entry_name);
    return 0;
}

ErrorID DCInternetConnection::GetLineDeviceConfig(uint32_t, std::vector<uint8_t>*& block)
{
    block = nullptr;
    return ErrorString(388, L"The modem line keeps no configuration block here");
}

ErrorID DCInternetConnection::SetLineDeviceConfig(uint32_t, const std::vector<uint8_t>* block, uint32_t)
{
    if (!block)
        return ErrorString(20);
    return ErrorString(388, L"The modem line keeps no configuration block here");
}
