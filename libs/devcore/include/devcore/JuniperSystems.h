#pragma once
// Access to the hardware library of Juniper Systems hand-helds ("JSApi.dll"):
// battery, temperature, platform name, the power switches of Wi-Fi,
// Bluetooth override and expansion pack, backlight, touch screen and the
// expansion port's GPIO lines. The library is loaded by name once, when a
// driver first asks IsAvailable; on any other device it is absent and the
// drivers skip these features.
//
// Every entry point answers 0 or a system error code; the operations turn
// the codes into ErrorIDs (29 for "not supported", 235 for "buffer too
// small", 30 with a text otherwise). A missing entry point disables only its
// own operation. Texts from the library are 16-bit and converted here.
//
// The state is process-wide and written only while the library is loaded;
// the library stays loaded for the life of the process.

#include <basekit/BatteryStatus.h>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>

class JuniperSystems
{
public:
    // The entry points of the library, in the order they are resolved.
    enum Entry
    {
        JS_GET_AMBIENT_TEMP,
        JS_GET_BATTERY_STATUS,
        JS_GET_DISPLAY_TYPE,
        JS_GET_PLATFORM_NAME,
        JS_GET_RADIO_INFO,
        JS_GET_SERIAL_NUMBER,
        JS_SET_POWER,
        JS_GET_BACKLIGHT_BRIGHTNESS,
        JS_SET_BACKLIGHT_BRIGHTNESS,
        JS_GET_BACKLIGHT_STATE,
        JS_SET_BACKLIGHT_STATE,
        JS_GET_BLUETOOTH_OVERRIDE_STATE,
        JS_SET_BLUETOOTH_OVERRIDE_STATE,
        JS_GET_CONTRAST,
        JS_SET_CONTRAST,
        JS_GET_EXPANSION_POWER,
        JS_SET_EXPANSION_POWER,
        JS_GET_EXP2_GPIO_WAKE_SOURCE,
        JS_SET_EXP2_GPIO_WAKE_SOURCE,
        JS_GET_GPIO,
        JS_SET_GPIO,
        JS_GET_GPIO_DIRECTION,
        JS_SET_GPIO_DIRECTION,
        JS_GET_KEYBOARD_CUSTOM_MODE,
        JS_SET_KEYBOARD_CUSTOM_MODE,
        JS_GET_LED_STATUS,
        JS_SET_LED_STATUS,
        JS_GET_PORT,
        JS_SET_PORT,
        JS_GET_PROCESSOR_SPEED,
        JS_SET_PROCESSOR_SPEED,
        JS_GET_RING_IN_POWER,
        JS_SET_RING_IN_POWER,
        JS_GET_STICKY_KEY_BRIGHTNESS,
        JS_SET_STICKY_KEY_BRIGHTNESS,
        JS_GET_TOUCH_SCREEN_STATE,
        JS_SET_TOUCH_SCREEN_STATE,
        JS_GET_WIFI_POWER,
        JS_SET_WIFI_POWER,
        JS_FORMAT_VOLUME,
        JS_ENTRY_COUNT
    };

    // The forms of the entry points the operations call.
    using IntOut = uint32_t (*)(int32_t* value);
    using IntIn = uint32_t (*)(int32_t value);
    using GPIOSet = uint32_t (*)(uint32_t line, uint32_t value);
    using NameOut = uint32_t (*)(char16_t* buffer, uint32_t* length);
    using RecordOut = uint32_t (*)(void* record, uint32_t* size);

    JuniperSystems();
    JuniperSystems(const JuniperSystems& other);
    JuniperSystems& operator=(const JuniperSystems& other);
    virtual ~JuniperSystems();

    // 0 when the library is loaded (now or before) with every entry point;
    // 370 when it cannot be loaded; 30 ("Check JSApi.dll version!") when an
    // entry point is missing (the others stay usable).
    static ErrorID Initialize();
    // Records 30 "<name> symbol not loaded." for each missing entry point;
    // 30 when any is missing, else 0.
    static ErrorID VerifySymbols();
    // Whether the library is loaded.
    static bool IsInitialized();
    // Loads the library on the first call of the process only; whether it is
    // loaded.
    static bool IsAvailable();

    // Degrees Celsius.
    ErrorID GetAmbientTemperature(double& temperature);
    ErrorID GetPlatformName(String& name);
    ErrorID GetBacklightState(bool& on);
    ErrorID SetBacklightState(bool on);
    ErrorID GetBluetoothOverrideState(bool& on);
    ErrorID SetBluetoothOverrideState(bool& on);
    ErrorID GetExpansionPowerState(bool& on);
    ErrorID SetExpansionPowerState(bool& on);
    ErrorID SetGPIO(unsigned int line, unsigned int value);
    ErrorID GetTouchScreenState(bool& on);
    ErrorID SetTouchScreenState(bool& on);
    ErrorID GetWifiPowerState(bool& on);
    ErrorID SetWifiPowerState(bool& on);
    // The batteries of the TK6000 (A and B) and Allegro MX (A) platforms;
    // 430 for any other platform or a failed reading.
    ErrorID GetBatteryStatus(BatteryStatus& status);

    // One battery of a TK6000 record (22 bytes; battery A or B); an empty
    // reading when the battery is absent.
    static Battery DecodeTK6000Battery(const uint8_t* record, bool battery_a);
    // The battery of an Allegro MX record (12 bytes).
    static Battery DecodeAllegroBattery(const uint8_t* record);
    // Maps a library result: 0 stays 0; any other code is recorded and
    // answered as 30, 29 (code 50) or 235 (code 122).
    static ErrorID ReportJSResult(uint32_t code, const char* function);

    static DynamicLibrary s_js_lib;
    // The resolved entry points, null until resolved. A hand-held whose
    // library is reached another way, and the tests, may fill them directly.
    static void* s_entry_points[JS_ENTRY_COUNT];

private:
    // 0 when the entry point is there; otherwise records why it is not.
    static ErrorID CheckJSSymbol(Entry entry, const char* function);
    static bool s_first_attempt;
};
