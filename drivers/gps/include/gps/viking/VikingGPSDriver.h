#pragma once
// Driver of the Viking receivers: JSON request lines ({"id":...}, one object
// per line) and answers, the "HSET"/"HLOG" text commands, and the receiver's
// NMEA sentences through the NMEA dispatch base.
//
// The receiver streams JSON position and satellite answers, which this
// driver parses; settings are written as "settings-update" requests and take
// effect with "settings-apply". The link test is a battery request. JSON is
// built and read with cJSON and printed unformatted, so values keep their
// blanks and any character a user typed is escaped inside its string.

#include <basekit/StringList.h>
#include <gps/dispatch/NMEADispatchDriver.h>

struct cJSON;

namespace VikingGPS
{
class VikingGPSDriver : public NMEADGPSDispatchDriver
{
public:
    explicit VikingGPSDriver(const DoDynObjectInfo& info);
    ~VikingGPSDriver() override;

    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID StopStream(MessageType type, StatusReport* report) override;
    ErrorID SendSettings(StatusReport* report) override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
    ErrorID SelectRadio(RadioType type, InternalRadio radio, StatusReport* report) override;
    ErrorID GetBatteryStatus(BatteryStatus* status, StatusReport* report) override;
    ErrorID GetHeartbeat(StatusReport* report) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID GetInstrumentInfo(char* out, int size, StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    ErrorID GetModelInfo(StatusReport* report) override;
    ErrorID SendProcessedRTKToRover(const unsigned char* data, unsigned int length) override;
    ErrorID SetAsRover(StatusReport* report) override;
    ErrorID SetBasePosition(double latitude, double longitude, double height, StatusReport* report) override;
    bool ParseMessage(const ParsedMessage& message) override;

    virtual ErrorID StartMessage(const BinaryBuffer& name, double rate, String& text, StatusReport* report);
    virtual ErrorID GetSettingsJson(StringList& keys, ParsedMessage& answer, StatusReport* report);
    // Takes ownership of settings.
    virtual ErrorID SendJSONSettings(cJSON* settings, StatusReport* report);
    virtual ErrorID ApplyJSONSettings(StatusReport* report);
    virtual void ConfigureJSONReplyMessage(MessageDescription& description, const BinaryBuffer& id);
    virtual void ConfigureJSONReplyMessageWithEcho(MessageDescription& description, const BinaryBuffer& id);
    virtual void ConfigureJSONReplyMessageNoEcho(MessageDescription& description, const BinaryBuffer& id);
    virtual ErrorID SendAndReceiveJSONSimple(cJSON* request, String& id, ParsedMessage& answer,
                                             StatusReport* report);
    virtual ErrorID SendAndReceiveJSONSimpleWithEcho(cJSON* request, String& id, ParsedMessage& answer,
                                                     StatusReport* report);
    virtual ErrorID SetRoverMode(StatusReport* report);
    virtual bool CJson_IsTrue(cJSON* item);
    virtual ErrorID SendSettings(cJSON* settings, StatusReport* report);
    virtual ErrorID GetPositionJSON(StatusReport* report);
    virtual ErrorID GetSatsJSON(StatusReport* report);
    virtual ErrorID EnableDisableSetting(String key, bool on, StatusReport* report);
    virtual ErrorID IsSettingOnOff(String key, bool& on, StatusReport* report);
    virtual ErrorID SendSingleStringSetting(String key, String value, StatusReport* report);
    virtual ErrorID ParseJSONPos(const ParsedMessage& message);
    virtual ErrorID ParseJSONSats(const ParsedMessage& message);
    virtual ErrorID SendGeneralSettings(StatusReport* report);

    ErrorID SetAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload, unsigned long timeout,
                           StatusReport* report);
    ErrorID StartLogAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload, unsigned long timeout,
                                StatusReport* report);
    ErrorID SendAndReceive(const BinaryBuffer& id, const BinaryBuffer& payload, ParsedMessage& answer,
                           unsigned long timeout, StatusReport* report);

private:
    void InitDriverVariables();
    void AddMessageTrackers();
    void RegisterCallbackMessages();
    // Sends a request line and waits for the answer named id.
    ErrorID Exchange(const std::string& line, const MessageDescription& reply, ParsedMessage& answer,
                     unsigned long timeout, StatusReport* report);
    ErrorID TextExchange(const BinaryBuffer& command, const MessageDescription& reply, ParsedMessage& answer,
                         unsigned long timeout, StatusReport* report);
};

// One request line: the object printed without formatting, then "\n".
std::string PrintRequest(cJSON* request);
} // namespace VikingGPS
