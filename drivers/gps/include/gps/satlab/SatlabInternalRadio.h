#pragma once
// The UHF radio inside a Satlab or HiTarget receiver. It has no port of its
// own: its state is read and written with the receiver's "DLK" and "CFG"
// commands, sent through the driver that created it (not owned; the radio
// must not outlive it).
//
// The channel table is read once, channel by channel; a receiver that does
// not answer a frequency query ends the reading there instead of being asked
// for every further channel.

#include <devcore/drivers/RadioDriver.h>
#include <vector>

namespace SatlabGPS
{
class SatlabGPSDriver;

class SatlabInternalRadio : public RadioDriver
{
public:
    explicit SatlabInternalRadio(SatlabGPSDriver* driver);
    ~SatlabInternalRadio() override;

    ErrorID Initialize(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    ErrorID DoEndSession(bool apply, StatusReport* report) override;
    ErrorID GetRadioOptions(RadioOptions* options) override;

    virtual ErrorID WriteFrequency(StatusReport* report);
    virtual int32_t ProtocolFromCode(int code);
    virtual int CodeFromProtocol(int32_t protocol);
    virtual void FillProtocolOptions(RadioOptions* options);
    virtual void AddChannels(RadioOptions* options);

    // Read access for the radio screens and tests.
    int32_t Channel() const { return m_radio_channel; }
    int32_t RadioProtocolValue() const { return m_radio_protocol; }
    const std::vector<String>& ChannelList() const { return m_channels; }

    SatlabGPSDriver* m_driver;
    String m_radio_model;
    int m_channel_count = 116;
    int m_first_channel = 0;
    // How long a radio or frequency query may take, ms.
    unsigned long m_query_timeout = 10000;

private:
    std::vector<String> m_channels;
    bool m_channels_read = false;
};
} // namespace SatlabGPS
