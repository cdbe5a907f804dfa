#pragma once
// Inside of the option-text store: the list slots, the fill rules of the three
// kinds of list getter, and the lookups shared by every text function and
// parser.

#include <cstddef>
#include <devcore/OptionTextStore.h>

// One entry of a list's fixed table.
struct OptionText
{
    int key;
    const wchar_t* text;
};

// The slots of the store: a pair getter owns two (display, settings), a shared
// getter one.
enum OptionListSlot
{
    SLOT_PORT_CATEGORY_UI,
    SLOT_PORT_CATEGORY_INI,
    SLOT_PORT_NAMES_UI,
    SLOT_PORT_NAMES_INI,
    SLOT_BAUD_RATE,
    SLOT_DATA_BITS,
    SLOT_STOP_BITS,
    SLOT_PARITIES_UI,
    SLOT_PARITIES_INI,
    SLOT_FLOW_CONTROL_UI,
    SLOT_FLOW_CONTROL_INI,

    SLOT_NETWORK_TYPE_UI,
    SLOT_NETWORK_TYPE_INI,
    SLOT_RADIO_TYPE_UI,
    SLOT_RADIO_TYPE_INI,
    SLOT_INTERNAL_RADIO_UI,
    SLOT_INTERNAL_RADIO_INI,
    SLOT_RTK_TYPE,
    SLOT_RTK_CALCULATION_UI,
    SLOT_RTK_CALCULATION_INI,
    SLOT_POS_RATE_UI,
    SLOT_POS_RATE_INI,
    SLOT_NMEA_OUTPUT_RATE_UI,
    SLOT_NMEA_OUTPUT_RATE_INI,
    SLOT_NMEA_MSGS,
    SLOT_MULTIPATH_UI,
    SLOT_MULTIPATH_INI,
    SLOT_AMBIGUITY_UI,
    SLOT_AMBIGUITY_INI,
    SLOT_DYNAMICS_UI,
    SLOT_DYNAMICS_INI,
    SLOT_DGPS_OPTIONS_UI,
    SLOT_DGPS_OPTIONS_INI,
    SLOT_OMNISTAR_REGIONS_UI,
    SLOT_OMNISTAR_REGIONS_INI,
    SLOT_CDGPS_ZONES_UI,
    SLOT_CDGPS_ZONES_INI,
    SLOT_RACAL_REGIONS_UI,
    SLOT_RACAL_REGIONS_INI,
    SLOT_VERIPOS_REGIONS_UI,
    SLOT_VERIPOS_REGIONS_INI,
    SLOT_NETWORK_PROVIDER_UI,
    SLOT_NETWORK_PROVIDER_INI,
    SLOT_QUALITY_OPTIONS_UI,
    SLOT_QUALITY_OPTIONS_INI,
    SLOT_DGPS_TYPE_UI,
    SLOT_DGPS_TYPE_INI,
    SLOT_NETWORK_SOLUTION_TYPE_UI,
    SLOT_NETWORK_SOLUTION_TYPE_INI,

    SLOT_TS_RADIO_UI,
    SLOT_TS_RADIO_INI,
    SLOT_LOW_MED_HIGH_UI,
    SLOT_LOW_MED_HIGH_INI,
    SLOT_EDM_MODES_UI,
    SLOT_EDM_MODES_INI,
    SLOT_SEARCH_PATTERNS_UI,
    SLOT_SEARCH_PATTERNS_INI,
    SLOT_CALIBRATIONS_UI,
    SLOT_CALIBRATIONS_INI,
    SLOT_TRACK_SPEEDS_UI,
    SLOT_TRACK_SPEEDS_INI,
    SLOT_SEARCH_RANGE_UI,
    SLOT_SEARCH_RANGE_INI,
    SLOT_TARGET_TYPE_UI,
    SLOT_TARGET_TYPE_INI,
    SLOT_PRISM_OFFSET_UI,
    SLOT_PRISM_OFFSET_INI,
    SLOT_TRACK_LIGHTS_UI,
    SLOT_TRACK_LIGHTS_INI,
    SLOT_DISTANCE_READINGS_UI,
    SLOT_DISTANCE_READINGS_INI,
    SLOT_REMOTE_COMMUNICATION_UI,
    SLOT_REMOTE_COMMUNICATION_INI,
    SLOT_RC_TYPE,
    SLOT_RC2_CONNECT_UI,
    SLOT_RC2_CONNECT_INI,
    SLOT_JOYSTICK_SPEEDS,
    SLOT_ATR_FIELD_OF_VIEW,
    SLOT_ATR_OPTIONS_UI,
    SLOT_ATR_OPTIONS_INI,
    SLOT_COMPENSATOR_UI,
    SLOT_COMPENSATOR_INI,
    SLOT_AUTO_POWER_UI,
    SLOT_AUTO_POWER_INI,
    SLOT_ATMOSPHERIC_UNIT_UI,
    SLOT_ATMOSPHERIC_UNIT_INI,
    SLOT_TEMP_UNIT_UI,
    SLOT_TEMP_UNIT_INI,
    SLOT_ATMOS_CORRECT_UI,
    SLOT_ATMOS_CORRECT_INI,
    SLOT_MISC_SETTING2_UI,
    SLOT_MISC_SETTING2_INI,
    SLOT_SEARCH_METHOD_UI,
    SLOT_SEARCH_METHOD_INI,
    SLOT_MOTOR_AUTOMATION_UI,
    SLOT_MOTOR_AUTOMATION_INI,

    OPTION_LIST_COUNT
};

static_assert(OPTION_LIST_COUNT == 96, "the store holds 96 lists");

template <size_t N> constexpr size_t CountOf(const OptionText (&)[N])
{
    return N;
}

// Assigns every entry of the table by key (insert or overwrite).
void AssignOptionTexts(OptionStringMap& list, const OptionText* entries, size_t count);

// Getter of a pair kind: the display list (ui) or the settings list, filled
// from its table when still empty.
OptionStringMap& PairOptionList(bool ui, OptionListSlot ui_slot, OptionListSlot ini_slot,
                                const OptionText* ui_entries, size_t ui_count, const OptionText* ini_entries,
                                size_t ini_count);
// Getter of the shared kind: one list for both forms, filled when empty.
OptionStringMap& SharedOptionList(OptionListSlot slot, const OptionText* entries, size_t count);
// Getter of the shared, refilled kind: every entry assigned again on each call.
OptionStringMap& RefilledOptionList(OptionListSlot slot, const OptionText* entries, size_t count);

// The text of key; empty when the list has no entry for it.
String OptionTextOf(const OptionStringMap& list, int key);
// The lowest key whose text equals text ignoring case (whole text, no
// trimming); fallback when none does.
int OptionValueOf(const OptionStringMap& list, const String& text, int fallback);
// As OptionValueOf; found tells whether a text matched.
int OptionValueOf(const OptionStringMap& list, const String& text, int fallback, bool& found);

// Getter of a pair kind whose display and settings lists hold the same texts.
template <size_t N>
OptionStringMap& SameTextsPairList(bool ui, OptionListSlot ui_slot, OptionListSlot ini_slot,
                                   const OptionText (&table)[N])
{
    return PairOptionList(ui, ui_slot, ini_slot, table, N, table, N);
}
