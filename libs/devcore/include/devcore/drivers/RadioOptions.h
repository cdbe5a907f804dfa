#pragma once
// What a radio can do: the choices that a radio configuration screen offers.
// Masks are sets of the bit values of the matching enumeration (0: not
// offered); flags say whether a value can be changed at all; the lists hold
// the texts of channels, addresses and custom powers, where the index into a
// list is the value sent to the radio.

#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdint>

class RadioOptions
{
public:
    RadioOptions();
    RadioOptions(const RadioOptions& other);
    RadioOptions& operator=(const RadioOptions& other);
    virtual ~RadioOptions();

    // Copies every field and list of other.
    void Copy(const RadioOptions& other);

    bool AddChannel(const String& text);
    bool AddRCChannel(const String& text);
    bool AddStationAddress(const String& text);
    bool AddRemoteAddress(const String& text);
    bool AddCustomPower(const String& text);

    // The entry at index; false (text unchanged) when there is none.
    bool GetChannel(int index, String& text) const;
    bool GetRCChannel(int index, String& text) const;
    bool GetStationAddress(int index, String& text) const;
    bool GetRemoteAddress(int index, String& text) const;
    bool GetCustomPower(int index, String& text) const;

    int GetChannelCount() const;
    int GetRCChannelCount() const;
    int GetStationAddressCount() const;
    int GetRemoteAddressCount() const;
    int GetCustomPowersCount() const;

    // Appends the decimal texts of first .. first + count - 1 to the channel
    // list, after emptying it when clear is set; false when count is 0 or
    // less.
    bool AddGenericChannels(int first, int count, bool clear);

    uint32_t m_radio_modes;
    uint32_t m_radio_configurations;
    uint32_t m_squelches;
    uint32_t m_sensitivities;
    uint32_t m_air_bauds;
    bool m_frequency_entry;
    // 0x400000 alone: the powers are the custom power list.
    uint32_t m_powers;
    bool m_base_sn;
    uint32_t m_radio_protocols;
    uint32_t m_radio_locations;
    uint32_t m_power_management_schemes;
    bool m_power_status;
    uint32_t m_idle_statuses;
    uint32_t m_modulation_types;
    bool m_forward_error_correction;
    uint32_t m_forward_error_correction_selections;
    bool m_scrambling;
    bool m_ext_rtk_antenna;
    uint32_t m_channel_spacings;
    bool m_others_to_defaults;
    bool m_network_id;
    bool m_repeaters;
    bool m_network_id_spectra;
    uint32_t m_repeater_modes;
    uint32_t m_hopping_regions;
    uint32_t m_hopping_tables;

    StringList m_channels;
    StringList m_rc_channels;
    StringList m_station_addresses;
    StringList m_remote_addresses;
    StringList m_custom_powers;
};
