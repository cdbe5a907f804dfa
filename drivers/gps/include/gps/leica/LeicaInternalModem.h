#pragma once
// The cellular modem built into a Leica or GeoMax receiver. It has no port of
// its own: the receiver connects to the correction source by itself, set up
// with OWI sentences that the receiver driver that created it sends (not
// owned; the modem must not outlive it). A source table is built from the
// receiver's mountpoint lists and written through a temporary file. Values
// the user typed (APN, user, password, host, mountpoint, number) become
// fields of a sentence and are refused (31) when they hold a ",", "*", "$"
// or a line end.

#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/ModemDriver.h>
#include <string>
#include <vector>

namespace LeicaGPS
{
class LeicaGPSDriver;

class LeicaInternalModem : public FirmwareInternalModem
{
public:
    LeicaInternalModem(LeicaGPSDriver* driver, InternalRadio radio);
    ~LeicaInternalModem() override;

    ErrorID Initialize(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoEndSession(bool apply, StatusReport* report) override;
    ErrorID GetRadioOptions(RadioOptions* options) override;
    ErrorID GetModemOptions(ModemOptions& options) override;
    ErrorID ConnectDirectDial(const char* number, StatusReport* report) override;
    ErrorID ConnectIP(NetworkType type, const char* host, int port, StatusReport* report) override;
    ErrorID DisconnectDial(StatusReport* report) override;
    ErrorID DisconnectIP(StatusReport* report) override;
    ErrorID StartNTRIPStream(const char* host, int port, const char* mount_point, const char* user,
                             const char* password, bool flag, RtkType rtk_type,
                             StatusReport* report) override;
    ErrorID StartSpiderStream(const char* host, int port, const char* user, const char* password,
                              StatusReport* report) override;
    ErrorID GetSourceTable(const wchar_t* path, const char* host, int port, const char* user,
                           const char* password, StatusReport* report) override;

    virtual ErrorID InitializeModem(StatusReport* report);
    virtual ErrorID SelectDevice(StatusReport* report);
    virtual ErrorID ConnectToNTRIPCaster(const char* host, int port, const char* mount_point,
                                         const char* user, const char* password, StatusReport* report);
    virtual ErrorID QueryCTL(StatusReport* report);
    virtual ErrorID QueryGPRSSettings(StatusReport* report);
    virtual ErrorID QueryDCF(StatusReport* report);
    virtual ErrorID QueryDCT(CSDMode& mode, StatusReport* report);
    virtual bool IsMobileDataType(int type);
    virtual ErrorID SetAPN(StatusReport* report);
    virtual ErrorID SetDCF(StatusReport* report);
    virtual ErrorID SetNET100(StatusReport* report);
    virtual ErrorID SetPRT(const char* host, int port, StatusReport* report);
    virtual ErrorID SetNET102(const char* mount_point, const char* user, const char* password,
                              StatusReport* report);
    virtual ErrorID WaitForConnection(const char* first, const char* second, unsigned long timeout,
                                      StatusReport* report);
    virtual ErrorID SetRTK(int port, const char* user, const char* password, StatusReport* report);
    virtual ErrorID GetMountpoints(std::vector<std::string>& list, StatusReport* report);
    virtual ErrorID GetMountpointRecord(const std::string& name, std::vector<std::string>& record,
                                        StatusReport* report);
    virtual ErrorID WriteSourceTable(const wchar_t* path, const char* host, int port, StatusReport* report);
    virtual bool IsCDMA();

    // Device type and subtype of the modem.
    void DeviceTypeCodes(int& type, int& subtype);

    LeicaGPSDriver* m_driver;
    InternalRadio m_internal_radio;
    // How long WaitForConnection and the source-table pause wait, ms.
    unsigned long m_connect_timeout = 30000;
    unsigned long m_table_pause_ms = 5000;
};

class LeicaGS14InternalModem : public LeicaInternalModem
{
public:
    LeicaGS14InternalModem(LeicaGPSDriver* driver, InternalRadio radio);
    ErrorID GetRadioOptions(RadioOptions* options) override;
    ErrorID GetModemOptions(ModemOptions& options) override;
};

class LeicaGS15InternalModem : public LeicaInternalModem
{
public:
    LeicaGS15InternalModem(LeicaGPSDriver* driver, InternalRadio radio);
    ErrorID GetRadioOptions(RadioOptions* options) override;
};
} // namespace LeicaGPS
