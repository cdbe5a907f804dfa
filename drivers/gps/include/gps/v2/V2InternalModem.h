#pragma once
// The cellular modem built into a V2 receiver. It has no port of its own:
// its operations become CCI settings of the receiver, sent through the driver
// that created it (not owned; the modem must not outlive it). The receiver
// connects to the NTRIP caster by itself.
//
// A source table fetched through the receiver is written as a caster's own
// answer would be: "SOURCETABLE 200 OK", then the table lines, then
// "ENDSOURCETABLE" on a line of its own, replacing the file at the path
// through a temporary file.

#include <devcore/drivers/ModemDriver.h>

namespace V2GPS
{
class V2GPSDriver;

class V2InternalModem : public ModemDriver
{
public:
    explicit V2InternalModem(V2GPSDriver* driver);
    ~V2InternalModem() override;

    ErrorID Initialize(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    ErrorID DoEndSession(bool save, StatusReport* report) override;
    ErrorID GetModemOptions(ModemOptions& options) override;
    ErrorID ConnectIP(NetworkType type, const char* host, int port, StatusReport* report) override;
    ErrorID StartNTRIPStream(const char* host, int port, const char* mount_point, const char* user,
                             const char* password, bool flag, RtkType rtk_type,
                             StatusReport* report) override;
    ErrorID GetSourceTable(const wchar_t* path, const char* host, int port, const char* user,
                           const char* password, StatusReport* report) override;

    virtual ErrorID QueryModemOn(bool& on, StatusReport* report);
    virtual ErrorID SetNtripCaster(const char* host, int port, StatusReport* report);

    // How long the receiver may take to deliver a source table, ms.
    unsigned long m_source_table_timeout = 30000;

    V2GPSDriver* m_driver;
};
} // namespace V2GPS
