#pragma once
// The make driver of the Leica and GeoMax receivers commanded with OWI
// sentences, on the dispatch base.
//
// Every exchange is a query ("$PLEIQ,", answered by a "$PLEIR," reply of the
// same identifier, or refused by an acknowledgement) or a set ("$PLEIS,",
// answered by an acknowledgement whose code is judged: 0 accepted, anything
// else ErrorID 55 with the reason). The receiver's unasked replies and NMEA
// sentences are framed by the dispatch thread and handed to ParseOWIMessage.
// Commands typed by the user reach the receiver through Send, which seals
// them with the NMEA checksum; a command that holds a line end or a further
// "$" is refused, so one line cannot carry a second command.

#include <basekit/String.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/drivers/FileEntryList.h>
#include <gps/dispatch/GPSDispatchDriver.h>

namespace LeicaGPS
{
// The constellation numbers of the receiver's satellite selection.
enum LeicaConstellation
{
    LEICA_GPS = 0,
    LEICA_GLONASS = 1,
    LEICA_GALILEO = 2,
    LEICA_BEIDOU = 3,
};

class LeicaGPSDriver : public GPSDispatchDriver
{
public:
    explicit LeicaGPSDriver(const DoDynObjectInfo& info);
    ~LeicaGPSDriver() override;

    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID Send(const void* data, unsigned int length, unsigned long timeout, StatusReport* report) override;
    ErrorID GetHeartbeat(StatusReport* report) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID HardReset(StatusReport* report) override;
    ErrorID ResetFactoryDefaults(StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    ErrorID GetModelInfo(StatusReport* report) override;
    ErrorID SetGPSSettings(const GPSSettings* settings) override;
    ErrorID ResetRTK(StatusReport* report) override;
    bool ParseMessage(const ParsedMessage& message) override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID StopStream(MessageType type, StatusReport* report) override;
    ErrorID GetBatteryStatus(BatteryStatus* status, StatusReport* report) override;
    ErrorID GetCachedBatteryStatus(BatteryStatus* status) override;
    ErrorID SetProjectionLogging(ProjectionParameters* projection) override;

    ErrorID SendSettings(StatusReport* report) override;
    ErrorID GetBasePositionFromRover(double* latitude, double* longitude, TypedElevation* elevation, char* id,
                                     StatusReport* report) override;
    ErrorID GetBaseAntFromRover(GPSAntennaInfo* antenna, StatusReport* report) override;
    ErrorID GetBaseRodHeightFromRover(double* height, StatusReport* report) override;
    ErrorID SetGPSAntenna(GPSAntennaHeight* antenna, StatusReport* report) override;
    ErrorID StartNMEA(PortNames port, BaudRate baud, NMEAOutputRate* rates, StatusReport* report) override;
    // The satellites switched on in GPS, GLONASS, Galileo and BeiDou, and
    // whether each of them is tracked at all; and the same written back.
    ErrorID GetSatOnOff(SatOnOffStatus* status, StatusReport* report) override;
    ErrorID SetSatOnOff(SatOnOffStatus* status, StatusReport* report) override;

    ErrorID SelectRadio(RadioType type, InternalRadio radio, StatusReport* report) override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
    bool SupportsExternalRadio(RadioType type) override;
    ErrorID ConfigureBaseRTKPort(StatusReport* report) override;
    ErrorID ConfigureRoverRTKPort(StatusReport* report) override;
    ErrorID SetAsBase(StatusReport* report) override;
    ErrorID SetAsRover(StatusReport* report) override;
    ErrorID SetBasePosition(double latitude, double longitude, double height, StatusReport* report) override;
    ErrorID QueryRuntimeBaseOptions(StatusReport* report) override;
    ErrorID QueryRuntimeRoverOptions(StatusReport* report) override;

    virtual ErrorID SetCurrentDeviceIfNecessary(StatusReport* report);
    virtual ErrorID SetConfigurationSet(bool base, StatusReport* report);
    virtual BinaryBuffer MakeRTKCommandToRTCMField(int port);
    virtual ErrorID SetRoverRTKMode(StatusReport* report);
    virtual ErrorID SelectLeicaExternalDevice(StatusReport* report);
    virtual ErrorID SelectLeicaRadio(StatusReport* report);
    virtual ErrorID SelectLeicaModem(StatusReport* report);
    bool IsLeicaFirmwareModem(InternalRadio radio) const;
    int GetRTKInterface() const;
    BinaryBuffer GetRTKDeviceName(RadioType type, InternalRadio radio);
    BinaryBuffer QueryCurrentDeviceName(int port, StatusReport* report);
    ErrorID SetCurrentDeviceIfNecessary(int port, RadioType type, InternalRadio radio, StatusReport* report);
    static void GetRTKFormatAndVersion(RtkType type, int& format, int& version, bool& rtcm2);

    ErrorID OpenLogFile(const char* name, GPSAntennaHeight* antenna, bool append,
                        StatusReport* report) override;
    ErrorID CloseLogFile(StatusReport* report) override;
    ErrorID StartLogTag(StatusReport* report) override;
    ErrorID EndLogTag(StatusReport* report) override;
    ErrorID FormatCard(StatusReport* report) override;
    ErrorID GetLogStatus(long& free_space, long& total_space, bool& logging, bool& card,
                         StatusReport* report) override;
    ErrorID GetLogFiles(FileEntryList& list, StatusReport* report) override;
    ErrorID DownloadLogFile(char* name, char* destination, int flags, StatusReport* report) override;
    ErrorID DeleteLogFile(const char* name, StatusReport* report) override;
    virtual ErrorID OpenRinexFile(StatusReport* report);
    virtual ErrorID CloseRinexFile(StatusReport* report);
    ErrorID SendPointOccupationBegin(StatusReport* report);
    ErrorID SendPointOccupationEnd(StatusReport* report);
    ErrorID GetDynamics(bool& dynamic, StatusReport* report);
    ErrorID GetLogMemory(long& first, long& second, StatusReport* report);
    ErrorID GetCurrentLogFile(bool& logging, BinaryBuffer& name, StatusReport* report);
    ErrorID GetFileList(int storage, const BinaryBuffer& folder, FileEntryList& list, StatusReport* report);
    // A receiver file name as one field of a sentence and one name inside the
    // log folder: printable, no separators, no path.
    static bool IsReceiverFileName(const std::string& name);

    // Rod height (metres) and rod flag of the occupation being logged.
    double m_log_tag_rod_height = 0;
    bool m_log_tag_rod_flag = false;
    // The pause after each downloaded block, ms.
    unsigned long m_download_pause_ms = 500;

    virtual bool ParseRTP(const ParsedMessage& message);
    virtual bool ParseRTK(const ParsedMessage& message);
    virtual bool ParseANT(const ParsedMessage& message);
    virtual bool ParseAHT(const ParsedMessage& message);
    virtual ErrorID SetConstellations(StatusReport* report);
    // Clears in mask the bit (number - 1) of every satellite that the receiver
    // has switched off in the constellation.
    virtual ErrorID GetConstellationOnOff(uint32_t& mask, LeicaConstellation constellation,
                                          StatusReport* report);
    // Switches satellites 1 to count of the constellation on or off by mask;
    // satellites above 32 have no bit and are switched off.
    virtual ErrorID SetConstellationOnOff(int count, uint32_t mask, LeicaConstellation constellation,
                                          StatusReport* report);
    virtual bool ParsePOS(const ParsedMessage& message);
    virtual bool ParseTPV(const ParsedMessage& message);
    virtual bool ParseGGK(const ParsedMessage& message);
    virtual bool ParseSVP(const ParsedMessage& message);
    virtual bool ParseRTD(const ParsedMessage& message);
    virtual bool ParseMSG(const ParsedMessage& message);
    virtual bool ParseBAT(const ParsedMessage& message);
    virtual bool ParseRTM(const ParsedMessage& message);
    virtual void SetSolutionStatus(int code, long age_ms);
    virtual int GetGSVPrn(int number, SatType system);
    virtual bool GetRecentStatus(String& text, unsigned long window_ms);

    virtual int GetRTKPortNumber();
    virtual bool ParseOWIMessage(const ParsedMessage& message);
    virtual ErrorID CheckExtendedOWI(StatusReport* report);
    virtual int PortNamesToLeicaPort(PortNames port);
    virtual int GetInternalPortNumber();
    virtual int GetInternalRadioPortNumber();
    virtual int GetInternalModemPortNumber();
    virtual ErrorID SetPortBaud(PortNames port, unsigned long baud, StatusReport* report);
    virtual ErrorID GetModelInfo(unsigned int timeout, StatusReport* report);
    virtual ErrorID DisableInternet(StatusReport* report);
    virtual ErrorID StopRTKOnAllPorts(StatusReport* report);
    virtual ErrorID QueryRoverConnectionStatus(bool& connected, StatusReport* report);
    virtual ErrorID ConnectRTKRover(StatusReport* report);
    virtual ErrorID DisconnectRTKRover(StatusReport* report);

    ErrorID QueryAndReceiveOWI(const BinaryBuffer& id, const BinaryBuffer& payload, ParsedMessage& reply,
                               unsigned long timeout, StatusReport* report);
    ErrorID SetAndCheckAckOWI(const BinaryBuffer& id, const BinaryBuffer& payload, unsigned long timeout,
                              StatusReport* report);
    ErrorID QueryAndReceiveFileDownload(const BinaryBuffer& id, const BinaryBuffer& payload,
                                        ParsedMessage& reply, unsigned long timeout, StatusReport* report);
    ErrorID CheckAck(const ParsedMessage& ack, unsigned int field);
    ErrorID StopAllMessagesOnCurrentPort(StatusReport* report);
    ErrorID StopAllMessagesOnAllPorts(StatusReport* report);

    unsigned long m_status_time = 0;
    String m_status_text;
    double m_battery_a = 0;
    double m_battery_b = 0;
    double m_battery_ext = 0;
    bool m_set_as_base = false;
    VisibleSatList m_gsv_satellites;
    unsigned long m_rtd_received_time = 0;
    double m_rtd_age = -1;
    GPSAntennaHeight m_base_antenna;
    bool m_base_antenna_known = false;
    double m_base_rod_height = 0;
    // Tick of the last battery sentence or answer; 0 when none came.
    uint32_t m_last_battery_reply = 0;

protected:
    BinaryBuffer IntervalToOWIRate(unsigned long interval_ms);
    ErrorID LogOWI(const BinaryBuffer& id, unsigned long interval_ms, const BinaryBuffer& parameters,
                   StatusReport* report);

private:
    void AddMessageTrackers();
    void RegisterCallbackMessages();
};

// The system of a satellite number of an SVP sentence.
SatType SatTypeFromLeicaPRN(int number);
// The used and tracked flags of an SVP status code.
void LeicaSatStatusFlags(int code, bool& used, bool& tracked);
// The base's format parameters of a correction format.
std::string GetBaseRTKFormatParameters(RtkType type);
// The receiver's code of a baud rate.
int BaudRateToLeicaCode(BaudRate baud);
// The reason text of an acknowledgement code.
String AckResultText(int code);
// The model name of a model code.
String LeicaModelName(int code);
} // namespace LeicaGPS
