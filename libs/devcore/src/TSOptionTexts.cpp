#include "OptionListStore.h"

#include <devcore/TSOptionTexts.h>
#include <iterator>

static const OptionText kTSRadioTexts[] = {
    {1, L"None"},      {2, L"PacificCrest PDL"}, {4, L"PacificCrest RFM"},
    {8, L"AT-RXM500"}, {16, L"Satelline 2ASx"},  {32, L"Satelline 2ASxe"},
    {64, L"IFR-300L"}, {128, L"Internal Radio"}, {256, L"GFU23"},
    {512, L"TCPS27"},  {1024, L"RH1200"},        {2048, L"Machine Control Radio"},
};

static const OptionText kLowMedHighTexts[] = {
    {1, L"Off"}, {2, L"Low"}, {4, L"Medium"}, {8, L"High"}, {16, L"On"}, {32, L"Auto"}, {64, L"User Defined"},
};

static const OptionText kEdmModesTexts[] = {
    {1, L"Coarse"},
    {2, L"Tracking"},
    {4, L"Fine"},
    {8, L"Tracking (10mm)"},
    {16, L"Tracking (1mm)"},
    {32, L"Fine (1mm)"},
    {64, L"Fine (0.2mm)"},
    {128, L"Standard"},
    {256, L"Fast"},
    {512, L"Reflectorless"},
    {1024, L"User Defined"},
    {2048, L"Long Range Reflectorless"},
    {4096, L"Rapid"},
    {8192, L"Super Fine"},
    {16384, L"Continuous Fast"},
    {32768, L"Average"},
    {0x10000, L"Rapid Tracking"},
    {0x20000, L"Reflectorless Tracking"},
    {0x40000, L"IR Tape"},
    {0x80000, L"Reflectorless Average"},
    {0x100000, L"Reflectorless Avg Long"},
};

static const OptionText kSearchPatternsTexts[] = {
    {1, L"Scan"}, {2, L"Reverse Spiral"}, {4, L"Spiral"}, {8, L"Normal"}, {16, L"High"},
};

static const OptionText kCalibrationsTexts[] = {
    {1, L"H & V Angle Calibration"},
    {2, L"ATR Calibration"},
    {4, L"Tilt Calibration"},
};

static const OptionText kTrackSpeedsTexts[] = {
    {1, L"Survey"}, {2, L"Machine"}, {4, L"Low"}, {8, L"Middle"}, {16, L"High"},
};

static const OptionText kSearchRangeTexts[] = {
    {1, L"Narrow"},  {2, L"Middle"}, {4, L"Wide"},   {8, L"Sight"},
    {16, L"HVWide"}, {32, L"VWide"}, {64, L"HWide"},
};

static const OptionText kTargetTypeTexts[] = {
    {1, L"Prism"},
    {2, L"Target Sheet"},
    {4, L"Reflectorless"},
    {8, L"Long Range Reflectorless"},
    {16, L"Long Range Prism"},
};

static const OptionText kPrismOffsetTexts[] = {
    {1, L"Leica 360"},
    {2, L"Leica Mini 360"},
    {4, L"Leica 0mm"},
    {8, L"Leica Circle"},
    {16, L"Leica Mini"},
    {32, L"ReflTape"},
    {64, L"-30mm"},
    {128, L"-40mm"},
    {512, L"0.0mm"},
    {1024, L"MPR122 (360)"},
    {2048, L"Sokkia 360"},
    {4096, L"GRZ121"},
    {8192, L"MT900"},
    {16384, L"A6 360"},
    {32768, L"A7 360"},
    {0x10000, L"User Defined"},
    {0x20000, L"Sokkia Std"},
    {0x40000, L"MT1000"},
    {0x80000, L"Korvane 7mm"},
    {0x8000000, L"Prism"},
    {0x10000000, L"360 w/ SR-ID"},
    {0x40000000, L"Custom"},
};

static const OptionText kTrackLightsTexts[] = {
    {1, L"Off"}, {2, L"On"}, {4, L"Auto"}, {8, L"Low"}, {32, L"High"}};

static const OptionText kDistanceReadingsTexts[] = {{1, L"One"}, {2, L"Two"}, {4, L"Three"}, {8, L"Five"}};

static const OptionText kRemoteCommunicationTexts[] = {
    {1, L"Satelline 2AS"},        {2, L"Satelline 3AS"}, {4, L"Cable"},     {8, L"RC"},
    {16, L"PDL (Pacific Crest)"}, {32, L"RM730"},        {64, L"FC200-SS"}, {128, L"Bluetooth"},
};

static const OptionText kRCTypeTexts[] = {{1, L"None"}, {2, L"RC2"}, {4, L"RC3"}, {8, L"RC4"}};

static const OptionText kRC2ConnectTexts[] = {
    {1, L"None"}, {2, L"Y-Cable"}, {4, L"Bluetooth"}, {8, L"Cable"}};

static const OptionText kJoystickSpeedsTexts[] = {
    {1, L"1"},  {2, L"2"},    {4, L"3"},        {8, L"4"},      {16, L"5"},
    {32, L"6"}, {64, L"Low"}, {128, L"Medium"}, {256, L"High"},
};

static const OptionText kATRFieldOfViewTexts[] = {{1, L"Reduced"}, {2, L"Normal"}, {4, L""}};

static const OptionText kATROptionsTexts[] = {
    {1, L"Normal"},        {2, L"Low Visibility"},          {4, L"Low Visibility (always)"},
    {8, L"High Reflect."}, {16, L"High Reflect. (always)"}, {32, L""},
};

static const OptionText kCompensatorTexts[] = {
    {1, L"Disable"}, {2, L"One axis"}, {4, L"Two axis"}, {8, L"Three axis"}, {16, L"Enable"},
};

static const OptionText kAutoPowerTexts[] = {
    {1, L"Disabled"},   {2, L"3 minutes"},   {4, L"5 minutes"},
    {8, L"10 minutes"}, {16, L"20 minutes"}, {32, L"30 minutes"},
};

static const OptionText kAtmosphericUnitTexts[] = {{1, L"Auto"}, {2, L"hPa"}, {4, L"mmHg"}, {8, L"inHg"}};

static const OptionText kTempUnitTexts[] = {{1, L"Auto"}, {2, L"Celsius"}, {4, L"Fahrenheit"}};

static const OptionText kAtmosCorrectTexts[] = {{1, L"Auto"}, {2, L"Manual"}};

static const OptionText kMiscSetting2Texts[] = {{1, L"Coarse"}, {4, L"Fine"}};

static const OptionText kSearchMethodTexts[] = {
    {1, L"Standard"},     {2, L"RC Search"},    {4, L"None"},       {8, L"Super Left"},
    {16, L"Super Right"}, {32, L"Super Adv"},   {64, L"RC Search"}, {128, L"Power Search"},
    {256, L"ATR Search"}, {512, L"GPS Search"},
};

static const OptionText kMotorAutomationTexts[] = {{1, L"Search"}, {2, L"Track"}, {4, L"None"}};

OptionStringMap& GetTSRadioStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_TS_RADIO_UI, SLOT_TS_RADIO_INI, kTSRadioTexts);
}

// ---------------------------------------------------------------------------
// Lists with text functions

OptionStringMap& GetLowMedHighStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_LOW_MED_HIGH_UI, SLOT_LOW_MED_HIGH_INI, kLowMedHighTexts);
}

String GetLowMedHighINIString(LowMedHigh value)
{
    return OptionTextOf(GetLowMedHighStringMap(false), value);
}

LowMedHigh GetLowMedHighFromString(const String& text, bool ui)
{
    return static_cast<LowMedHigh>(OptionValueOf(GetLowMedHighStringMap(ui), text, LMH_AUTO));
}

OptionStringMap& GetEdmModesStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_EDM_MODES_UI, SLOT_EDM_MODES_INI, kEdmModesTexts);
}

String GetEdmModesINIString(EdmModes value)
{
    return OptionTextOf(GetEdmModesStringMap(false), value);
}

EdmModes GetEdmModesFromString(const String& text, bool ui)
{
    return static_cast<EdmModes>(OptionValueOf(GetEdmModesStringMap(ui), text, EDM_FINE_1MM));
}

OptionStringMap& GetTargetTypeStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_TARGET_TYPE_UI, SLOT_TARGET_TYPE_INI, kTargetTypeTexts);
}

String GetTargetTypeINIString(TargetType value)
{
    return OptionTextOf(GetTargetTypeStringMap(false), value);
}

TargetType GetTargetTypeFromString(const String& text, bool ui)
{
    return static_cast<TargetType>(OptionValueOf(GetTargetTypeStringMap(ui), text, TARGET_TYPE_PRISM));
}

bool IsTypeReflectorless(const TargetType& type)
{
    return (type & 0xC) != 0;
}

OptionStringMap& GetPrismOffsetStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_PRISM_OFFSET_UI, SLOT_PRISM_OFFSET_INI, kPrismOffsetTexts);
}

String GetPrismOffsetINIString(PrismOffset value)
{
    return OptionTextOf(GetPrismOffsetStringMap(false), value);
}

PrismOffset GetPrismOffsetFromString(const String& text, bool ui)
{
    return static_cast<PrismOffset>(OptionValueOf(GetPrismOffsetStringMap(ui), text, PRISM_MPR122_360));
}

PrismOffset GetTargetIDFromString(const String& text, bool ui)
{
    return static_cast<PrismOffset>(OptionValueOf(GetPrismOffsetStringMap(ui), text, PRISM_CUSTOM));
}

// ---------------------------------------------------------------------------
// Lists read whole by their users

OptionStringMap& GetSearchPatternsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_SEARCH_PATTERNS_UI, SLOT_SEARCH_PATTERNS_INI, kSearchPatternsTexts);
}

OptionStringMap& GetCalibrationsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_CALIBRATIONS_UI, SLOT_CALIBRATIONS_INI, kCalibrationsTexts);
}

OptionStringMap& GetTrackSpeedsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_TRACK_SPEEDS_UI, SLOT_TRACK_SPEEDS_INI, kTrackSpeedsTexts);
}

OptionStringMap& GetSearchRangeListStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_SEARCH_RANGE_UI, SLOT_SEARCH_RANGE_INI, kSearchRangeTexts);
}

OptionStringMap& GetTrackLightsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_TRACK_LIGHTS_UI, SLOT_TRACK_LIGHTS_INI, kTrackLightsTexts);
}

OptionStringMap& GetDistanceReadingsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_DISTANCE_READINGS_UI, SLOT_DISTANCE_READINGS_INI,
                             kDistanceReadingsTexts);
}

OptionStringMap& GetRemoteCommunicationStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_REMOTE_COMMUNICATION_UI, SLOT_REMOTE_COMMUNICATION_INI,
                             kRemoteCommunicationTexts);
}

OptionStringMap& GetRCTypeStringMap(bool)
{
    return RefilledOptionList(SLOT_RC_TYPE, kRCTypeTexts, CountOf(kRCTypeTexts));
}

OptionStringMap& GetRC2ConnectStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_RC2_CONNECT_UI, SLOT_RC2_CONNECT_INI, kRC2ConnectTexts);
}

OptionStringMap& GetJoystickSpeedsStringMap(bool)
{
    return RefilledOptionList(SLOT_JOYSTICK_SPEEDS, kJoystickSpeedsTexts, CountOf(kJoystickSpeedsTexts));
}

OptionStringMap& GetATRFieldOfViewStringMap(bool)
{
    return RefilledOptionList(SLOT_ATR_FIELD_OF_VIEW, kATRFieldOfViewTexts, CountOf(kATRFieldOfViewTexts));
}

OptionStringMap& GetATROptionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_ATR_OPTIONS_UI, SLOT_ATR_OPTIONS_INI, kATROptionsTexts);
}

OptionStringMap& GetCompensatorOptionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_COMPENSATOR_UI, SLOT_COMPENSATOR_INI, kCompensatorTexts);
}

OptionStringMap& GetAutoPowerOptionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_AUTO_POWER_UI, SLOT_AUTO_POWER_INI, kAutoPowerTexts);
}

OptionStringMap& GetAtmosphericUnitOptionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_ATMOSPHERIC_UNIT_UI, SLOT_ATMOSPHERIC_UNIT_INI, kAtmosphericUnitTexts);
}

OptionStringMap& GetTempUnitOptionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_TEMP_UNIT_UI, SLOT_TEMP_UNIT_INI, kTempUnitTexts);
}

OptionStringMap& GetAtmosCorrectStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_ATMOS_CORRECT_UI, SLOT_ATMOS_CORRECT_INI, kAtmosCorrectTexts);
}

OptionStringMap& GetMiscSetting2StringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_MISC_SETTING2_UI, SLOT_MISC_SETTING2_INI, kMiscSetting2Texts);
}

OptionStringMap& GetSearchMethodStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_SEARCH_METHOD_UI, SLOT_SEARCH_METHOD_INI, kSearchMethodTexts);
}

OptionStringMap& GetMotorAutomationStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_MOTOR_AUTOMATION_UI, SLOT_MOTOR_AUTOMATION_INI, kMotorAutomationTexts);
}

// ---------------------------------------------------------------------------
// Tracking status

String GetTrackStatusAsString(TSTrackingStatus status)
{
    static const wchar_t* const kTexts[] = {
        L"Standby",  L"Tracking",     L"Searching",           L"Waiting",      L"Rotating", L"Locked",
        L"No Diode", L"Lock on Read", L"Waiting for Reading", L"Out of Level",
    };
    if (status < 0 || status >= static_cast<int>(std::size(kTexts)))
        return String(L"Unknown");
    return String(kTexts[status]);
}
