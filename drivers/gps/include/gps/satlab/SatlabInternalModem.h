#pragma once
// The cellular modem inside a Satlab or HiTarget receiver: its settings are
// the user's network provider settings, sent to the receiver as its "APN"
// setting; NTRIP and local RTK connections are "DLK" settings, so the
// receiver connects by itself. Values typed by the user become words of a
// blank-separated command and are refused (31) when they hold a blank, a
// quote, "#" or a line end.

#include <devcore/drivers/ModemDriver.h>

namespace SatlabGPS
{
class SatlabGPSDriver;

class SatlabInternalModem : public ModemDriver
{
public:
    explicit SatlabInternalModem(SatlabGPSDriver* driver);
    ~SatlabInternalModem() override;

    ErrorID Initialize(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    ErrorID DoEndSession(bool apply, StatusReport* report) override;
    ErrorID GetModemOptions(ModemOptions& options) override;
    ErrorID ConnectIP(NetworkType type, const char* host, int port, StatusReport* report) override;
    ErrorID ConnectLocalRTK(NetworkType type, const char* host, int port, int value2, int value3,
                            StatusReport* report) override;
    ErrorID StartNTRIPStream(const char* host, int port, const char* mount_point, const char* user,
                             const char* password, bool flag, RtkType rtk_type,
                             StatusReport* report) override;
    ErrorID GetSourceTable(const wchar_t* path, const char* host, int port, const char* user,
                           const char* password, StatusReport* report) override;

    SatlabGPSDriver* m_driver;
};
} // namespace SatlabGPS
