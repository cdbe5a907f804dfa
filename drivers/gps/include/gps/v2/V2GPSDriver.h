#pragma once
// Driver of the V2 receivers over CCI sentences.
//
// The receiver streams "POS" (position), "ACC" (precisions) and "SAT" (one
// satellite per sentence) replies, which the dispatch thread frames and this
// driver parses; commands go out as queries, stream requests and updates,
// each answered by a reply or acknowledgement whose result code is checked
// ("0" success, anything else 294). Settings take effect only after
// ApplySettings, which then empties the receive side for three seconds while
// the receiver restarts its outputs. RTK corrections go to the receiver as
// base64 in "DCI" updates. Setting values that would end or split a sentence
// are refused (31) before anything is sent.

#include <devcore/protocols/MessageDescription.h>
#include <gps/dispatch/GPSDispatchDriver.h>

namespace V2GPS
{
class V2GPSDriver : public GPSDispatchDriver
{
public:
    explicit V2GPSDriver(const DoDynObjectInfo& info);
    ~V2GPSDriver() override;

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
    ErrorID SendRTKToRover(const unsigned char* data, unsigned int length) override;
    ErrorID SendProcessedRTKToRover(const unsigned char* data, unsigned int length) override;
    ErrorID SetAsRover(StatusReport* report) override;
    ErrorID SetBasePosition(double latitude, double longitude, double height, StatusReport* report) override;
    bool ParseMessage(const ParsedMessage& message) override;

    virtual ErrorID QueryAndReceive(const BinaryBuffer& id, const BinaryBuffer& payload, ParsedMessage& reply,
                                    unsigned long timeout, StatusReport* report);
    virtual int RegisterCallbackTemporary(const BinaryBuffer& id);
    virtual ErrorID UnregisterTemporaryCallback(int id);

    ErrorID StreamAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload, unsigned long timeout,
                              StatusReport* report);
    ErrorID UpdateAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload, unsigned long timeout,
                              StatusReport* report);
    ErrorID UpdateSettingAndCheckAck(const BinaryBuffer& setting, unsigned long timeout,
                                     StatusReport* report);
    ErrorID ApplySettings(unsigned long timeout, StatusReport* report);
    ErrorID SendAndReceive(const BinaryBuffer& sentence, const MessageDescription& answer,
                           ParsedMessage* reply, unsigned long timeout, StatusReport* report);

    // How long ApplySettings empties the receive side, ms.
    unsigned long m_apply_drain_ms = 3000;

protected:
    virtual void SetSolutionStatus(int status);
    virtual ErrorID SetRoverMode(StatusReport* report);
    virtual ErrorID ParsePos(const ParsedMessage& message);
    virtual ErrorID ParseSats(const ParsedMessage& message);
    virtual ErrorID ParseAcc(const ParsedMessage& message);
    virtual ErrorID SendGeneralSettings(StatusReport* report);
    void base64_encode(const unsigned char* data, unsigned int length, char* out);

private:
    void InitDriverVariables();
    void AddMessageTrackers();
    void RegisterCallbackMessages();
};
} // namespace V2GPS
