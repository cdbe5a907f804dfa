#pragma once
// The total-station option enumerations (EDM mode, target and prism, search
// and tracking, remote control, radios, automatic target recognition,
// compensator, power and atmosphere units) with their display and settings
// texts, and the text of the robotic tracking status.
//
// The lists live in the option-text store (OptionTextStore.h) and follow its
// rules: Get...INIString gives an empty text for a value without an entry,
// Get...FromString the lowest value whose text equals the given one ignoring
// case, else the enumeration's default. Display texts are read from the
// display list of the getter.

#include <cstdint>
#include <devcore/OptionTextStore.h>

enum LowMedHigh : int32_t
{
    LMH_OFF = 1,
    LMH_LOW = 2,
    LMH_MEDIUM = 4,
    LMH_HIGH = 8,
    LMH_ON = 16,
    LMH_AUTO = 32,
    LMH_USER_DEFINED = 64
};

enum EdmModes : int32_t
{
    EDM_COARSE = 1,
    EDM_TRACKING = 2,
    EDM_FINE = 4,
    EDM_TRACKING_10MM = 8,
    EDM_TRACKING_1MM = 16,
    EDM_FINE_1MM = 32,
    EDM_FINE_0_2MM = 64,
    EDM_STANDARD = 128,
    EDM_FAST = 256,
    EDM_REFLECTORLESS = 512,
    EDM_USER_DEFINED = 1024,
    EDM_LONG_RANGE_REFLECTORLESS = 2048,
    EDM_RAPID = 4096,
    EDM_SUPER_FINE = 8192,
    EDM_CONTINUOUS_FAST = 16384,
    EDM_AVERAGE = 32768,
    EDM_RAPID_TRACKING = 0x10000,
    EDM_REFLECTORLESS_TRACKING = 0x20000,
    EDM_IR_TAPE = 0x40000,
    EDM_REFLECTORLESS_AVERAGE = 0x80000,
    EDM_REFLECTORLESS_AVG_LONG = 0x100000
};

enum TargetType : int32_t
{
    TARGET_TYPE_PRISM = 1,
    TARGET_TYPE_TARGET_SHEET = 2,
    TARGET_TYPE_REFLECTORLESS = 4,
    TARGET_TYPE_LONG_RANGE_REFLECTORLESS = 8,
    TARGET_TYPE_LONG_RANGE_PRISM = 16
};

enum PrismOffset : int32_t
{
    PRISM_LEICA_360 = 1,
    PRISM_LEICA_MINI_360 = 2,
    PRISM_LEICA_0MM = 4,
    PRISM_LEICA_CIRCLE = 8,
    PRISM_LEICA_MINI = 16,
    PRISM_REFLTAPE = 32,
    PRISM_MINUS_30MM = 64,
    PRISM_MINUS_40MM = 128,
    PRISM_0_0MM = 512,
    PRISM_MPR122_360 = 1024,
    PRISM_SOKKIA_360 = 2048,
    PRISM_GRZ121 = 4096,
    PRISM_MT900 = 8192,
    PRISM_A6_360 = 16384,
    PRISM_A7_360 = 32768,
    PRISM_USER_DEFINED = 0x10000,
    PRISM_SOKKIA_STD = 0x20000,
    PRISM_MT1000 = 0x40000,
    PRISM_KORVANE_7MM = 0x80000,
    PRISM_PRISM = 0x8000000,
    PRISM_360_W_SR_ID = 0x10000000,
    PRISM_CUSTOM = 0x40000000
};

// State of a robotic instrument's target tracking.
enum TSTrackingStatus : int32_t
{
    TS_TRACKING_STANDBY = 0,
    TS_TRACKING_TRACKING = 1,
    TS_TRACKING_SEARCHING = 2,
    TS_TRACKING_WAITING = 3,
    TS_TRACKING_ROTATING = 4,
    TS_TRACKING_LOCKED = 5,
    TS_TRACKING_NO_DIODE = 6,
    TS_TRACKING_LOCK_ON_READ = 7,
    TS_TRACKING_WAITING_FOR_READING = 8,
    TS_TRACKING_OUT_OF_LEVEL = 9
};

OptionStringMap& GetTSRadioStringMap(bool ui);

OptionStringMap& GetLowMedHighStringMap(bool ui);
String GetLowMedHighINIString(LowMedHigh value);
LowMedHigh GetLowMedHighFromString(const String& text, bool ui);

OptionStringMap& GetEdmModesStringMap(bool ui);
String GetEdmModesINIString(EdmModes value);
EdmModes GetEdmModesFromString(const String& text, bool ui);

OptionStringMap& GetSearchPatternsStringMap(bool ui);
OptionStringMap& GetCalibrationsStringMap(bool ui);
OptionStringMap& GetTrackSpeedsStringMap(bool ui);
OptionStringMap& GetSearchRangeListStringMap(bool ui);

OptionStringMap& GetTargetTypeStringMap(bool ui);
String GetTargetTypeINIString(TargetType value);
TargetType GetTargetTypeFromString(const String& text, bool ui);
// True for the reflectorless target types (4 and 8).
bool IsTypeReflectorless(const TargetType& type);

OptionStringMap& GetPrismOffsetStringMap(bool ui);
String GetPrismOffsetINIString(PrismOffset value);
PrismOffset GetPrismOffsetFromString(const String& text, bool ui);
// As GetPrismOffsetFromString, with PRISM_CUSTOM when nothing matches.
PrismOffset GetTargetIDFromString(const String& text, bool ui);

OptionStringMap& GetTrackLightsStringMap(bool ui);
OptionStringMap& GetDistanceReadingsStringMap(bool ui);
OptionStringMap& GetRemoteCommunicationStringMap(bool ui);
OptionStringMap& GetRCTypeStringMap(bool ui);
OptionStringMap& GetRC2ConnectStringMap(bool ui);
OptionStringMap& GetJoystickSpeedsStringMap(bool ui);
OptionStringMap& GetATRFieldOfViewStringMap(bool ui);
OptionStringMap& GetATROptionsStringMap(bool ui);
OptionStringMap& GetCompensatorOptionsStringMap(bool ui);
OptionStringMap& GetAutoPowerOptionsStringMap(bool ui);
OptionStringMap& GetAtmosphericUnitOptionsStringMap(bool ui);
OptionStringMap& GetTempUnitOptionsStringMap(bool ui);
OptionStringMap& GetAtmosCorrectStringMap(bool ui);
OptionStringMap& GetMiscSetting2StringMap(bool ui);
OptionStringMap& GetSearchMethodStringMap(bool ui);
OptionStringMap& GetMotorAutomationStringMap(bool ui);

String GetTrackStatusAsString(TSTrackingStatus status);
