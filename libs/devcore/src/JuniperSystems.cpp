#include <algorithm>
#include <cstring>
#include <devcore/JuniperSystems.h>
#include <string>

namespace
{
// The library's name as the hand-held knows it; the dynamic loader maps it to
// the name of a shared library here.
constexpr const wchar_t* kJSLibraryName = L"JSApi.dll";

constexpr const char* kEntryNames[JuniperSystems::JS_ENTRY_COUNT] = {
    "JSGetAmbientTemp",
    "JSGetBatteryStatus",
    "JSGetDisplayType",
    "JSGetPlatformName",
    "JSGetRadioInfo",
    "JSGetSerialNumber",
    "JSSetPower",
    "JSGetBacklightBrightness",
    "JSSetBacklightBrightness",
    "JSGetBacklightState",
    "JSSetBacklightState",
    "JSGetBluetoothOverrideState",
    "JSSetBluetoothOverrideState",
    "JSGetContrast",
    "JSSetContrast",
    "JSGetExpansionPower",
    "JSSetExpansionPower",
    "JSGetExp2GPIOWakeSource",
    "JSSetExp2GPIOWakeSource",
    "JSGetGPIO",
    "JSSetGPIO",
    "JSGetGPIODirection",
    "JSSetGPIODirection",
    "JSGetKeyboardCustomMode",
    "JSSetKeyboardCustomMode",
    "JSGetLEDStatus",
    "JSSetLEDStatus",
    "JSGetPort",
    "JSSetPort",
    "JSGetProcessorSpeed",
    "JSSetProcessorSpeed",
    "JSGetRingInPower",
    "JSSetRingInPower",
    "JSGetStickyKeyBrightness",
    "JSSetStickyKeyBrightness",
    "JSGetTouchScreenState",
    "JSSetTouchScreenState",
    "JSGetWifiPower",
    "JSSetWifiPower",
    "JSFormatVolume",
};

constexpr size_t kTK6000RecordSize = 22;
constexpr size_t kAllegroRecordSize = 12;
constexpr uint32_t kNameCapacity = 128;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t S16(const uint8_t* p)
{
    return static_cast<int16_t>(U16(p));
}

String Text(const char* text)
{
    return String(text);
}

template <class F> F EntryPoint(JuniperSystems::Entry entry)
{
    return reinterpret_cast<F>(JuniperSystems::s_entry_points[entry]);
}

// The battery's state and time left from its current, capacity and charge.
void SetLoad(Battery& battery, int16_t current, uint16_t capacity)
{
    if (current < 0)
    {
        battery.m_state = 1;
        battery.m_hours_left = battery.m_percent * 0.01 * capacity / -static_cast<double>(current);
    }
}
} // namespace

void* JuniperSystems::s_entry_points[JS_ENTRY_COUNT] = {};
bool JuniperSystems::s_first_attempt = true;

JuniperSystems::JuniperSystems() = default;
JuniperSystems::JuniperSystems(const JuniperSystems&) {}
JuniperSystems& JuniperSystems::operator=(const JuniperSystems&)
{
    return *this;
}
JuniperSystems::~JuniperSystems() = default;

ErrorID JuniperSystems::Initialize()
{
    if (s_js_lib.IsLoaded())
        return 0;
    if (!s_js_lib.Load(kJSLibraryName))
        return ErrorString(370);
    for (int i = 0; i < JS_ENTRY_COUNT; ++i)
    {
        const std::string name = kEntryNames[i];
        s_entry_points[i] = s_js_lib.GetSymbol(std::wstring(name.begin(), name.end()).c_str());
    }
    if (VerifySymbols() != 0)
        return ErrorString(30, Text("Check JSApi.dll version!"));
    return 0;
}

ErrorID JuniperSystems::VerifySymbols()
{
    ErrorID result = 0;
    for (int i = 0; i < JS_ENTRY_COUNT; ++i)
        if (s_entry_points[i] == nullptr)
            result = ErrorString(30, Text((std::string(kEntryNames[i]) + " symbol not loaded.").c_str()));
    return result;
}

bool JuniperSystems::IsInitialized()
{
    return s_js_lib.IsLoaded();
}

bool JuniperSystems::IsAvailable()
{
    if (!s_js_lib.IsLoaded() && s_first_attempt)
    {
        s_first_attempt = false;
        Initialize();
    }
    return s_js_lib.IsLoaded();
}

ErrorID JuniperSystems::CheckJSSymbol(Entry entry, const char* function)
{
    if (s_entry_points[entry] != nullptr)
        return 0;
    if (!s_js_lib.IsLoaded())
        return ErrorString(30, Text("DLL not loaded."));
    return ErrorString(30, Text((std::string(function) + " symbol not loaded.  Check DLL version.").c_str()));
}

ErrorID JuniperSystems::ReportJSResult(uint32_t code, const char* function)
{
    if (code == 0)
        return 0;
    const std::string name = function != nullptr ? function : "Unspecified_function";
    ErrorID result = ErrorString(
        30, Text((name + " failed (" + std::to_string(static_cast<int32_t>(code)) + ")").c_str()));
    switch (code)
    {
    case 4:
        result = ErrorString(30, Text("Unable to power off expansion - COM ports are still open"));
        break;
    case 13:
        result = ErrorString(30, Text("A NULL or bad parameter was used."));
        break;
    case 31:
        result = ErrorString(30, Text("An internal problem occurred."));
        break;
    case 50:
        result = ErrorString(29);
        break;
    case 55:
        result = ErrorString(30, Text("No expansion pack attached."));
        break;
    case 122:
        result = ErrorString(235);
        break;
    default:
        break;
    }
    return result;
}

namespace
{
ErrorID GetFlag(JuniperSystems::Entry entry, const char* function, bool& on)
{
    int32_t value = 0;
    const ErrorID e =
        JuniperSystems::ReportJSResult(EntryPoint<JuniperSystems::IntOut>(entry)(&value), function);
    if (e == 0)
        on = value != 0;
    return e;
}

ErrorID SetFlag(JuniperSystems::Entry entry, const char* function, bool on)
{
    return JuniperSystems::ReportJSResult(EntryPoint<JuniperSystems::IntIn>(entry)(on ? 1 : 0), function);
}
} // namespace

ErrorID JuniperSystems::GetAmbientTemperature(double& temperature)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_AMBIENT_TEMP, "JS_GetAmbientTemp"))
        return e;
    int32_t tenths = 0;
    const ErrorID e = ReportJSResult(EntryPoint<IntOut>(JS_GET_AMBIENT_TEMP)(&tenths), "JS_GetAmbientTemp");
    if (e == 0)
        temperature = tenths * 0.1;
    return e;
}

ErrorID JuniperSystems::GetPlatformName(String& name)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_PLATFORM_NAME, "JS_GetPlatformName"))
        return e;
    name = String();
    char16_t buffer[kNameCapacity] = {};
    uint32_t length = kNameCapacity;
    const ErrorID e =
        ReportJSResult(EntryPoint<NameOut>(JS_GET_PLATFORM_NAME)(buffer, &length), "JS_GetPlatformName");
    if (e != 0)
        return e;
    std::wstring text;
    for (uint32_t i = 0; i < std::min(length, kNameCapacity); ++i)
        text += static_cast<wchar_t>(buffer[i]);
    const size_t first = text.find_first_not_of(L' ');
    const size_t last = text.find_last_not_of(L' ');
    name = first == std::wstring::npos ? String() : String(text.substr(first, last - first + 1).c_str());
    return 0;
}

ErrorID JuniperSystems::GetBacklightState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_BACKLIGHT_STATE, "JS_GetBacklightState"))
        return e;
    return GetFlag(JS_GET_BACKLIGHT_STATE, "JS_GetBacklightState", on);
}

ErrorID JuniperSystems::SetBacklightState(bool on)
{
    if (ErrorID e = CheckJSSymbol(JS_SET_BACKLIGHT_STATE, "JS_SetBacklightState"))
        return e;
    return SetFlag(JS_SET_BACKLIGHT_STATE, "JS_SetBacklightState", on);
}

ErrorID JuniperSystems::GetBluetoothOverrideState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_BLUETOOTH_OVERRIDE_STATE, "JS_GetBluetoothOverrideState"))
        return e;
    return GetFlag(JS_GET_BLUETOOTH_OVERRIDE_STATE, "JS_GetBluetoothOverrideState", on);
}

ErrorID JuniperSystems::SetBluetoothOverrideState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_SET_BLUETOOTH_OVERRIDE_STATE, "JS_SetBluetoothOverrideState"))
        return e;
    return SetFlag(JS_SET_BLUETOOTH_OVERRIDE_STATE, "JS_SetBluetoothOverrideState", on);
}

ErrorID JuniperSystems::GetExpansionPowerState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_EXPANSION_POWER, "JS_GetExpansionPower"))
        return e;
    return GetFlag(JS_GET_EXPANSION_POWER, "JS_GetExpansionPower", on);
}

ErrorID JuniperSystems::SetExpansionPowerState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_SET_EXPANSION_POWER, "JS_SetExpansionPower"))
        return e;
    return SetFlag(JS_SET_EXPANSION_POWER, "JS_SetExpansionPower", on);
}

ErrorID JuniperSystems::SetGPIO(unsigned int line, unsigned int value)
{
    if (ErrorID e = CheckJSSymbol(JS_SET_GPIO, "JS_SetGPIO"))
        return e;
    return ReportJSResult(EntryPoint<GPIOSet>(JS_SET_GPIO)(line, value), "JS_SetGPIO");
}

ErrorID JuniperSystems::GetTouchScreenState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_TOUCH_SCREEN_STATE, "JS_GetTouchScreenState"))
        return e;
    return GetFlag(JS_GET_TOUCH_SCREEN_STATE, "JS_GetTouchScreenState", on);
}

ErrorID JuniperSystems::SetTouchScreenState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_SET_TOUCH_SCREEN_STATE, "JS_SetTouchScreenState"))
        return e;
    return SetFlag(JS_SET_TOUCH_SCREEN_STATE, "JS_SetTouchScreenState", on);
}

ErrorID JuniperSystems::GetWifiPowerState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_WIFI_POWER, "JS_GetWifiPower"))
        return e;
    return GetFlag(JS_GET_WIFI_POWER, "JS_GetWifiPower", on);
}

ErrorID JuniperSystems::SetWifiPowerState(bool& on)
{
    if (ErrorID e = CheckJSSymbol(JS_SET_WIFI_POWER, "JS_SetWifiPower"))
        return e;
    return SetFlag(JS_SET_WIFI_POWER, "JS_SetWifiPower", on);
}

Battery JuniperSystems::DecodeTK6000Battery(const uint8_t* record, bool battery_a)
{
    Battery battery;
    const uint8_t flags = record[20];
    const uint8_t present = battery_a ? 0x0C : 0x03;
    const uint8_t charging = battery_a ? 0x04 : 0x01;
    if ((flags & present) == 0)
        return battery;
    const int offset = battery_a ? 0 : 2;
    const uint16_t capacity = U16(record + 0 + offset);
    const uint16_t millivolts = U16(record + 4 + offset);
    const int16_t current = S16(record + 8 + offset);
    battery.m_valid = true;
    battery.m_voltage = millivolts * 0.001;
    battery.m_percent = record[battery_a ? 18 : 19];
    battery.m_state = (flags & charging) != 0 ? 4 : -1;
    SetLoad(battery, current, capacity);
    battery.m_kind = battery_a ? 1 : 0;
    return battery;
}

Battery JuniperSystems::DecodeAllegroBattery(const uint8_t* record)
{
    Battery battery;
    const uint16_t millivolts = U16(record);
    const int16_t current = S16(record + 2);
    const uint16_t capacity = U16(record + 8);
    const uint8_t flags = record[11];
    battery.m_valid = true;
    battery.m_voltage = millivolts * 0.001;
    battery.m_percent = record[10];
    battery.m_state = -1;
    if ((flags & 0x08) == 0)
        battery.m_state = 0;
    if ((flags & 0x04) != 0)
        battery.m_state = 4;
    SetLoad(battery, current, capacity);
    return battery;
}

ErrorID JuniperSystems::GetBatteryStatus(BatteryStatus& status)
{
    if (ErrorID e = CheckJSSymbol(JS_GET_BATTERY_STATUS, "JS_GetBatteryStatus"))
        return e;
    String platform;
    if (ErrorID e = GetPlatformName(platform))
        return e;
    const auto read = [](uint8_t* record, size_t size)
    {
        uint32_t length = static_cast<uint32_t>(size);
        return ReportJSResult(EntryPoint<RecordOut>(JS_GET_BATTERY_STATUS)(record, &length),
                              "JS_GetBatteryStatus");
    };
    if (platform.ContainsNoCase(L"TK6000"))
    {
        uint8_t record[kTK6000RecordSize] = {};
        if (read(record, sizeof record) != 0)
            return ErrorString(430);
        const Battery a = DecodeTK6000Battery(record, true);
        if (a.m_valid)
            status.SetBatteryStatus_A(a);
        const Battery b = DecodeTK6000Battery(record, false);
        if (b.m_valid)
            status.SetBatteryStatus_B(b);
        return 0;
    }
    if (platform.ContainsNoCase(L"Allegro MX"))
    {
        uint8_t record[kAllegroRecordSize] = {};
        if (read(record, sizeof record) != 0)
            return ErrorString(430);
        status.SetBatteryStatus_A(DecodeAllegroBattery(record));
        return 0;
    }
    return ErrorString(430);
}
