#include <devcore/drivers/RadioOptions.h>

namespace
{
bool EntryAt(const StringList& list, int index, String& text)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return false;
    auto it = list.begin();
    std::advance(it, index);
    text = *it;
    return true;
}
} // namespace

RadioOptions::RadioOptions()
    : m_radio_modes(0), m_radio_configurations(0), m_squelches(0), m_sensitivities(0), m_air_bauds(0),
      m_frequency_entry(false), m_powers(0), m_base_sn(false), m_radio_protocols(0), m_radio_locations(0),
      m_power_management_schemes(0), m_power_status(false), m_idle_statuses(0), m_modulation_types(0),
      m_forward_error_correction(false), m_forward_error_correction_selections(0), m_scrambling(false),
      m_ext_rtk_antenna(false), m_channel_spacings(0), m_others_to_defaults(false), m_network_id(false),
      m_repeaters(false), m_network_id_spectra(false), m_repeater_modes(0), m_hopping_regions(0),
      m_hopping_tables(0)
{
}

RadioOptions::RadioOptions(const RadioOptions& other) : RadioOptions()
{
    Copy(other);
}

RadioOptions& RadioOptions::operator=(const RadioOptions& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

RadioOptions::~RadioOptions() = default;

void RadioOptions::Copy(const RadioOptions& other)
{
    if (this == &other)
        return;
    m_radio_modes = other.m_radio_modes;
    m_radio_configurations = other.m_radio_configurations;
    m_squelches = other.m_squelches;
    m_sensitivities = other.m_sensitivities;
    m_air_bauds = other.m_air_bauds;
    m_frequency_entry = other.m_frequency_entry;
    m_powers = other.m_powers;
    m_base_sn = other.m_base_sn;
    m_radio_protocols = other.m_radio_protocols;
    m_radio_locations = other.m_radio_locations;
    m_power_management_schemes = other.m_power_management_schemes;
    m_power_status = other.m_power_status;
    m_idle_statuses = other.m_idle_statuses;
    m_modulation_types = other.m_modulation_types;
    m_forward_error_correction = other.m_forward_error_correction;
    m_forward_error_correction_selections = other.m_forward_error_correction_selections;
    m_scrambling = other.m_scrambling;
    m_ext_rtk_antenna = other.m_ext_rtk_antenna;
    m_channel_spacings = other.m_channel_spacings;
    m_others_to_defaults = other.m_others_to_defaults;
    m_network_id = other.m_network_id;
    m_repeaters = other.m_repeaters;
    m_network_id_spectra = other.m_network_id_spectra;
    m_repeater_modes = other.m_repeater_modes;
    m_hopping_regions = other.m_hopping_regions;
    m_hopping_tables = other.m_hopping_tables;
    m_channels = other.m_channels;
    m_rc_channels = other.m_rc_channels;
    m_station_addresses = other.m_station_addresses;
    m_remote_addresses = other.m_remote_addresses;
    m_custom_powers = other.m_custom_powers;
}

bool RadioOptions::AddChannel(const String& text)
{
    m_channels.push_back(text);
    return true;
}

bool RadioOptions::AddRCChannel(const String& text)
{
    m_rc_channels.push_back(text);
    return true;
}

bool RadioOptions::AddStationAddress(const String& text)
{
    m_station_addresses.push_back(text);
    return true;
}

bool RadioOptions::AddRemoteAddress(const String& text)
{
    m_remote_addresses.push_back(text);
    return true;
}

bool RadioOptions::AddCustomPower(const String& text)
{
    m_custom_powers.push_back(text);
    return true;
}

bool RadioOptions::GetChannel(int index, String& text) const
{
    return EntryAt(m_channels, index, text);
}

bool RadioOptions::GetRCChannel(int index, String& text) const
{
    return EntryAt(m_rc_channels, index, text);
}

bool RadioOptions::GetStationAddress(int index, String& text) const
{
    return EntryAt(m_station_addresses, index, text);
}

bool RadioOptions::GetRemoteAddress(int index, String& text) const
{
    return EntryAt(m_remote_addresses, index, text);
}

bool RadioOptions::GetCustomPower(int index, String& text) const
{
    return EntryAt(m_custom_powers, index, text);
}

int RadioOptions::GetChannelCount() const
{
    return static_cast<int>(m_channels.size());
}

int RadioOptions::GetRCChannelCount() const
{
    return static_cast<int>(m_rc_channels.size());
}

int RadioOptions::GetStationAddressCount() const
{
    return static_cast<int>(m_station_addresses.size());
}

int RadioOptions::GetRemoteAddressCount() const
{
    return static_cast<int>(m_remote_addresses.size());
}

int RadioOptions::GetCustomPowersCount() const
{
    return static_cast<int>(m_custom_powers.size());
}

bool RadioOptions::AddGenericChannels(int first, int count, bool clear)
{
    if (clear)
        m_channels.clear();
    if (count <= 0)
        return false;
    for (int i = 0; i < count; ++i)
        m_channels.push_back(String::Format(L"%d", first + i));
    return true;
}
