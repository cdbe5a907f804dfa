#pragma once
// The UHF radio built into a Leica or GeoMax receiver. It has no port of its
// own: its configuration is read and written with OWI sentences that the
// receiver driver that created it sends (not owned; the radio must not
// outlive it). The channel table is written back whole, with the protocol as
// it was read unless the user changed it.

#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/SimpleRadios.h>
#include <string>

namespace LeicaGPS
{
class LeicaGPSDriver;

class LeicaInternalRadio : public FirmwareInternalRadio
{
public:
    struct Channel
    {
        int number = 0;
        double first_mhz = 0;
        double second_mhz = 0;
        int spacing = 0;
        int power_mw = 0;
    };
    static constexpr int kMaxChannels = 40;

    LeicaInternalRadio(LeicaGPSDriver* driver, InternalRadio radio);
    ~LeicaInternalRadio() override;

    ErrorID Initialize(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoEndSession(bool apply, StatusReport* report) override;
    ErrorID GetRadioOptions(RadioOptions* options) override;

    virtual bool UsesChannelTable(int type_code);
    virtual void SetProtocolFromCode(int code);
    virtual void SetChannelParameters(int spacing_code, int power_mw);
    virtual void FillProtocolOptions(RadioOptions* options);
    virtual ErrorID WriteChannelTable(int spacing_code, int power_mw, StatusReport* report);
    virtual ChannelSpacings SpacingFromCode(int code);
    virtual int CodeFromSpacing(ChannelSpacings spacing);
    // The protocol code of the current protocol and modulation: the inverse
    // of SetProtocolFromCode.
    int CodeFromProtocol() const;

    // Read access for the radio screens and tests.
    int32_t ChannelIndex() const { return m_radio_channel; }
    int32_t ProtocolValue() const { return m_radio_protocol; }

    LeicaGPSDriver* m_driver;
    InternalRadio m_internal_radio;
    int m_lowest_channel = 0;
    int m_highest_channel = 15;
    bool m_has_channel_table = false;
    int m_radio_type_code = 22;
    int m_cfg_field2 = 2;
    int m_protocol_code = 0;
    int m_fec_code = 0;
    int m_channel_count = 0;
    Channel m_channels[kMaxChannels];
    bool m_ext_rtk_antenna_available = false;

protected:
    std::string ChannelTablePayload() const;
};

class LeicaGS14InternalRadio : public LeicaInternalRadio
{
public:
    LeicaGS14InternalRadio(LeicaGPSDriver* driver, InternalRadio radio);
};

class LeicaGS15InternalRadio : public LeicaInternalRadio
{
public:
    LeicaGS15InternalRadio(LeicaGPSDriver* driver, InternalRadio radio);
};

class GeomaxZenith25InternalRadio : public LeicaInternalRadio
{
public:
    GeomaxZenith25InternalRadio(LeicaGPSDriver* driver, InternalRadio radio);
};
} // namespace LeicaGPS
