#pragma once
// The cellular modem built into a Viking receiver. It has no port of its
// own: its operations become JSON settings of the receiver, sent through the
// driver that created it (not owned; the modem must not outlive it).
//
// The receiver hands out no source table, so GetSourceTable asks the
// receiver to connect to the caster and then reports that no table was
// written, rather than leaving the caller to read a file that is not there.

#include <devcore/drivers/ModemDriver.h>

namespace VikingGPS
{
class VikingGPSDriver;

class VikingInternalModem : public ModemDriver
{
public:
    explicit VikingInternalModem(VikingGPSDriver* driver);
    ~VikingInternalModem() override;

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

    virtual ErrorID SetNtripCaster(const char* host, int port, StatusReport* report);
    virtual ErrorID SetNtripLogin(const char* user, const char* password, const char* mount_point,
                                  StatusReport* report);

    VikingGPSDriver* m_driver;
};
} // namespace VikingGPS
