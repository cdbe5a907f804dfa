#pragma once
// The data collector's own internet link, used when corrections or the cloud
// come through the data collector. The system keeps its network connections
// itself: the collector counts as connected while one of its interfaces has
// an address other than a loopback address (the probe never resolves a host
// name). The dial-up entries the correction screens edit are our own records
// ("phonebook.txt" in the configuration folder, one entry a line); their
// passwords are sealed by the secret store and never written in the clear.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <vector>

// One dial-up entry as the screens edit it. Password reads back as
// "********" when a password is stored.
struct DialUpEntry
{
    String PhoneNumber;
    String UserName;
    String Password;
    String EntryName;
    String DeviceName;
};

// One name of the entry list.
struct PhonebookEntryName
{
    String name;
};

class DCInternetConnection
{
public:
    // The name that stands for no entry at all.
    static const wchar_t* const kNoEntryName;
    // What a stored password is shown as.
    static const wchar_t* const kPasswordMask;

    DCInternetConnection() = default;
    virtual ~DCInternetConnection();

    virtual bool HasNetworkAddress();
    // The IPv4 addresses as "%.3d.%.3d.%.3d.%.3d " each; false (text left
    // alone) without an address other than a loopback address.
    bool GetLocalAddressText(String& text);
    // 0 when the collector has a network address, else 63.
    ErrorID StartConnMgrConnection();
    ErrorID StartConnection() { return StartConnMgrConnection(); }
    // Waits, once a second, until the collector is connected or the user
    // cancels (234). A refused request returns 0 at once, its error on the
    // error stack.
    ErrorID Connect(int ignored, StatusReport* report);
    ErrorID Disconnect();
    bool IsConnected();
    bool IsDisconnected();
    // 0 not connected, 1 connected, 2 in progress.
    int GetConnectionStatusText(String& text);
    int GetRasStatusText(String& text);
    // No modem connection is kept here: the handle is 0 and the name empty.
    ErrorID FindModemConnection(intptr_t& handle, String& entry_name);
    int GetRasConnectionState(String& entry_name, uint32_t& state);
    ErrorID HangUpModemConnection();

    // At most 20 names.
    ErrorID ListPhonebookEntries(std::vector<PhonebookEntryName>& entries, uint32_t& count);
    ErrorID IsModemEntry(const String& entry_name, bool& modem);
    ErrorID ReadPhonebookEntry(DialUpEntry& entry);
    ErrorID WritePhonebookEntry(const DialUpEntry& entry);
    ErrorID DeletePhonebookEntry(const String& entry_name);
    // The modem line's configuration block; the caller frees it.
    ErrorID GetLineDeviceConfig(uint32_t device, std::vector<uint8_t>*& block);
    ErrorID SetLineDeviceConfig(uint32_t device, const std::vector<uint8_t>* block, uint32_t size);

    // The file the entries are kept in.
    static std::string PhonebookPath();

private:
    // Whether a connection was asked for and not released.
    intptr_t m_connection_handle = 0;
};
