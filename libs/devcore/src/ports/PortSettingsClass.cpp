#include <basekit/DebugLog.h>
#include <cstring>
#include <cwctype>
#include <devcore/PortBitMaps.h>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/PortSettingsClass.h>
#include <platform/SecretStore.h>
#include <string>

namespace
{

// The Bluetooth device port name in the settings record.
constexpr int32_t kBluetoothPort = 0x10000;
// Only the low 48 bits of a Bluetooth address are used.
constexpr uint64_t kBtAddressMask = 0xFFFFFFFFFFFFull;
// The settings text of a line is read up to this many characters.
// Room for a Bluetooth text whose PIN is stored sealed (a sealed PIN takes
// about three times the characters of the PIN) besides a full device name.
constexpr unsigned kMaxIniSettingsText = 511;

// Copies text as 8-bit text into a fixed field of size bytes, cutting it to
// size - 1 characters.
void CopyToField(char* field, unsigned size, const String& text)
{
    if (size == 0)
        return;
    const char* narrow = text.c_char_str();
    std::size_t n = narrow ? std::strlen(narrow) : 0;
    if (n > size - 1)
        n = size - 1;
    if (n)
        std::memcpy(field, narrow, n);
    field[n] = '\0';
}

// A fixed 8-bit field as text; a field without its terminator is read only
// up to its size.
String FieldText(const char* field, unsigned size)
{
    std::size_t n = strnlen(field, size);
    std::string copy(field, n);
    return String(copy.c_str());
}

#define FIELD_TEXT(field) FieldText(field, sizeof(field))
#define COPY_TO_FIELD(field, text) CopyToField(field, sizeof(field), text)

enum class TextForm
{
    Serial,
    PortText,
    Socket,
    Bluetooth,
    LongRangeBluetooth,
    NullPort,
    None
};

// The form in which a port class writes its settings text.
TextForm WrittenForm(const String& port_class)
{
    static const struct
    {
        const wchar_t* name;
        TextForm form;
    } kClasses[] = {
        {L"RS-232", TextForm::Serial},
        {L"Always Open COM", TextForm::Serial},
        {L"Virtual COM", TextForm::Serial},
        {L"Virtual BT COM", TextForm::Serial},
        {L"RX1250 COM", TextForm::Serial},
        {L"Other Bluetooth", TextForm::Serial},
        {L"USB", TextForm::PortText},
        {L"Replay", TextForm::PortText},
        {L"Socket Port", TextForm::Socket},
        {L"UDP Socket Port", TextForm::Socket},
        {L"MS Bluetooth", TextForm::Bluetooth},
        {L"Toshiba Bluetooth", TextForm::Bluetooth},
        {L"Qmini Bluetooth", TextForm::Bluetooth},
        {L"CTR16 Radio", TextForm::Bluetooth},
        {L"Getac Long Range BT", TextForm::Bluetooth},
        {L"Getac336 Long Range BT", TextForm::Bluetooth},
        {L"Callback Port", TextForm::Bluetooth},
        {L"HC1 LRBT", TextForm::LongRangeBluetooth},
        {L"Parani LRBT", TextForm::LongRangeBluetooth},
        {L"Null Port", TextForm::NullPort},
    };
    for (const auto& entry : kClasses)
        if (port_class == entry.name)
            return entry.form;
    return TextForm::None;
}

// The form in which a category's settings text is read when the port class
// does not decide it.
TextForm ReadFormOfCategory(PortCategory category)
{
    switch (category)
    {
    case PORT_CATEGORY_SERIAL:
    case PORT_CATEGORY_RADIO:
    case PORT_CATEGORY_RC_ONLY_CABLE:
    case PORT_CATEGORY_Y_CABLE:
    case PORT_CATEGORY_VIRTUAL_COM:
        return TextForm::Serial;
    case PORT_CATEGORY_BLUETOOTH:
    case PORT_CATEGORY_RADIO_BLUETOOTH:
    case PORT_CATEGORY_RC_ONLY_BLUETOOTH:
        return TextForm::Bluetooth;
    case PORT_CATEGORY_SOCKET:
        return TextForm::Socket;
    case PORT_CATEGORY_USB:
    case PORT_CATEGORY_FILE:
    case PORT_CATEGORY_CAN:
    case PORT_CATEGORY_DIGITAL_IO:
    case PORT_CATEGORY_INTERNAL:
    case PORT_CATEGORY_DO_NOTHING:
    case PORT_CATEGORY_NOT_SET:
        return TextForm::PortText;
    default:
        return TextForm::None;
    }
}

// The port as written in the serial and null-port forms: the port name when
// it is a numbered port, else the literal port text.
String PortFieldText(const PortSettings& settings, bool fall_back_to_name)
{
    if (MapComBitEncodedIntToComNum(static_cast<uint32_t>(settings.m_port)) != -1)
        return GetPortNamesINIString(settings.m_port);
    String text = FIELD_TEXT(settings.m_port_text);
    if (text.IsEmpty() && fall_back_to_name)
        return GetPortNamesINIString(settings.m_port);
    return text;
}

String Decimal(uint64_t value)
{
    return String(std::to_wstring(value).c_str());
}

// An unsigned decimal number as a C conversion reads it: leading blanks, an
// optional "+", then digits up to the first other character. False without
// digits or when the number does not fit.
bool ReadUnsigned64(const String& text, uint64_t& value)
{
    value = 0;
    const wchar_t* p = text.c_str();
    while (*p && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    if (*p == L'+')
        ++p;
    if (*p < L'0' || *p > L'9')
        return false;
    for (; *p >= L'0' && *p <= L'9'; ++p)
    {
        const uint64_t digit = static_cast<uint64_t>(*p - L'0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

// A decimal number for a field that has no error path of its own: digits up to
// the first other character, 0 without digits, saturating.
uint32_t ReadUnsigned32(const String& text)
{
    uint64_t value = 0;
    if (!ReadUnsigned64(text, value))
        return 0;
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

// As a C integer conversion reads the start of a text (blanks, sign, digits);
// only whether the number is zero matters to the caller, so it saturates.
long long LeadingInteger(const wchar_t* p)
{
    while (*p && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
        if (value < 1000000000000LL)
            value = value * 10 + (*p - L'0');
    return negative ? -value : value;
}

// The Bluetooth form: the 48-bit address in decimal, "~", the PIN and, with a
// name, "|" and the name. Address 0 gives the empty text.
String BluetoothSettingsText(const PortSettings& settings, const std::string* sealedPin = nullptr);

// The settings text with the PIN replaced by its sealed form (empty: none).
String SealedPinText(const PortSettings& settings, const std::string& sealed);

String BluetoothSettingsText(const PortSettings& settings, const std::string* sealedPin)
{
    const uint64_t address = settings.m_bt_address & kBtAddressMask;
    if (address == 0)
        return String();
    String text = Decimal(address);
    text += L'~';
    text += sealedPin != nullptr ? String(sealedPin->c_str()) : FIELD_TEXT(settings.m_bt_pin);
    String name = FIELD_TEXT(settings.m_bt_name);
    if (!name.IsEmpty())
    {
        text += L'|';
        text += name;
    }
    return text;
}

bool ReadSerialText(const String& text, PortSettings& settings)
{
    if (!text.Contains(L','))
        return false;
    unsigned next = 0;
    String port = text.Token(0, L',', next);
    settings.m_port = GetPortNamesFromString(port, false);
    COPY_TO_FIELD(settings.m_port_text, port);

    // Fields 2 to 6, each read only when the text has it.
    String fields[5];
    bool present[5] = {};
    for (int i = 0; i < 5 && next != String::npos; ++i)
    {
        fields[i] = text.Token(next + 1, L',', next);
        present[i] = true;
    }
    if (present[0])
        settings.m_baud = GetBaudRateFromString(fields[0], false);
    if (present[1])
        settings.m_parity = GetParitiesFromString(fields[1], false);
    if (present[2])
        settings.m_data_bits = GetDataBitsFromString(fields[2], false);
    if (present[3])
        settings.m_stop_bits = GetStopBitsFromString(fields[3], false);
    if (present[4])
        settings.m_flow_control = GetFlowControlFromString(fields[4], false);
    return true;
}

bool ReadSocketText(const String& text, PortSettings& settings)
{
    unsigned colon = text.Find(L':');
    COPY_TO_FIELD(settings.m_host, colon == String::npos ? text : text.Left(colon));
    if (colon == String::npos)
        return false;
    settings.m_ip_port = ReadUnsigned32(text.Mid(colon + 1));
    return true;
}

bool ReadLongRangeBluetoothText(const String& text, PortSettings& settings)
{
    settings.m_port = static_cast<PortNames>(kBluetoothPort);
    String address_text;
    String flag;
    String bluetooth;
    const unsigned last = text.ReverseFind(L'~');
    if (last == String::npos)
    {
        // No flag and no Bluetooth part: the address below cannot be read.
        address_text = text;
    }
    else
    {
        address_text = text.Mid(last + 1);
        const String front = text.Left(last);
        const unsigned before = front.ReverseFind(L'~');
        if (before == String::npos)
            flag = front;
        else
        {
            flag = front.Mid(before + 1);
            bluetooth = front.Left(before);
        }
    }
    if (flag == L"true")
    {
        settings.m_bt_address_text_set = true;
        COPY_TO_FIELD(settings.m_bt_address_text, address_text);
    }
    else
        settings.m_bt_address_text_set = false;

    String pin;
    String name;
    if (ParseBluetoothSettings(bluetooth, settings.m_bt_address, pin, name) != 0)
        return false;
    COPY_TO_FIELD(settings.m_bt_pin, pin);
    CopyToField(settings.m_bt_name, PORT_SETTINGS_BT_NAME_LENGTH, name);
    return true;
}

bool ReadNullPortText(const String& text, PortSettings& settings)
{
    unsigned next = 0;
    const String first = text.Token(0, L',', next);
    const bool has_second = next != String::npos;
    const String second = has_second ? text.Mid(next + 1) : String();
    if (first == L"USB")
        settings.m_category = PORT_CATEGORY_USB;
    else if (first == L"RADIO_BT")
    {
        settings.m_category = PORT_CATEGORY_RADIO_BLUETOOTH;
        if (has_second)
            settings.m_port = GetPortNamesFromString(second, false);
    }
    else if (first == L"RADIO")
        settings.m_category = PORT_CATEGORY_RADIO;
    else if (first == L"BLUETOOTH")
    {
        settings.m_category = PORT_CATEGORY_BLUETOOTH;
        if (has_second)
            settings.m_port = GetPortNamesFromString(second, false);
    }
    else
        return false;
    return true;
}

} // namespace

PortSettingsClass::PortSettingsClass()
{
    Initialize(m_settings);
}

PortSettingsClass::PortSettingsClass(const PortSettings& settings) : m_settings(settings)
{
    Standardize(m_settings);
}

String PortSettingsClass::PortClassFromPortCategory(PortCategory category)
{
    switch (category)
    {
    case PORT_CATEGORY_BLUETOOTH:
    case PORT_CATEGORY_RADIO_BLUETOOTH:
    case PORT_CATEGORY_RC_ONLY_BLUETOOTH:
        return L"MS Bluetooth";
    case PORT_CATEGORY_USB:
        return L"USB";
    case PORT_CATEGORY_SOCKET:
        return L"Socket Port";
    case PORT_CATEGORY_FILE:
        return L"Replay";
    case PORT_CATEGORY_DO_NOTHING:
        return L"Null Port";
    case PORT_CATEGORY_VIRTUAL_COM:
        return L"Virtual COM";
    case PORT_CATEGORY_CALLBACK:
        return L"Callback Port";
    case PORT_CATEGORY_NOT_SET:
        return String();
    default:
        return L"RS-232";
    }
}

void PortSettingsClass::Standardize(PortSettings& settings)
{
    if (settings.m_port_class[0] == '\0')
        COPY_TO_FIELD(settings.m_port_class, PortClassFromPortCategory(settings.m_category));
}

String PortSettingsClass::PortSettingsString(const PortSettings& settings)
{
    String port_class = FIELD_TEXT(settings.m_port_class);
    if (port_class.IsEmpty())
        port_class = PortClassFromPortCategory(settings.m_category);

    switch (WrittenForm(port_class))
    {
    case TextForm::Serial:
        return PortFieldText(settings, true) + L"," + GetBaudRateINIString(settings.m_baud) + L"," +
               GetParitiesINIString(settings.m_parity) + L"," + GetDataBitsINIString(settings.m_data_bits) +
               L"," + GetStopBitsINIString(settings.m_stop_bits) + L"," +
               GetFlowControlINIString(settings.m_flow_control);
    case TextForm::PortText:
        return FIELD_TEXT(settings.m_port_text);
    case TextForm::Socket:
        return FIELD_TEXT(settings.m_host) + L":" + Decimal(settings.m_ip_port);
    case TextForm::Bluetooth:
        return BluetoothSettingsText(settings);
    case TextForm::LongRangeBluetooth:
        return BluetoothSettingsText(settings) + L"~" +
               (settings.m_bt_address_text_set ? L"true" : L"false") + L"~" +
               FIELD_TEXT(settings.m_bt_address_text);
    case TextForm::NullPort:
        switch (settings.m_category)
        {
        case PORT_CATEGORY_DO_NOTHING:
            return String();
        case PORT_CATEGORY_USB:
            return L"USB";
        case PORT_CATEGORY_RADIO_BLUETOOTH:
            return String(L"RADIO_BT,") + PortFieldText(settings, false);
        case PORT_CATEGORY_RADIO:
            return L"RADIO,Internal";
        case PORT_CATEGORY_BLUETOOTH:
            return String(L"BLUETOOTH,") + PortFieldText(settings, false);
        default:
            return L"INVALID";
        }
    case TextForm::None:
        break;
    }
    return String();
}

namespace
{
String SealedPinText(const PortSettings& settings, const std::string& sealed)
{
    String port_class = FIELD_TEXT(settings.m_port_class);
    if (port_class.IsEmpty())
        port_class = PortSettingsClass::PortClassFromPortCategory(settings.m_category);
    switch (WrittenForm(port_class))
    {
    case TextForm::Bluetooth:
        return BluetoothSettingsText(settings, &sealed);
    case TextForm::LongRangeBluetooth:
        return BluetoothSettingsText(settings, &sealed) + L"~" +
               (settings.m_bt_address_text_set ? L"true" : L"false") + L"~" +
               FIELD_TEXT(settings.m_bt_address_text);
    default:
        return PortSettingsClass::PortSettingsString(settings);
    }
}
} // namespace

bool PortSettingsClass::PortSettingsFromSettingsString(const String& text, PortSettings& settings)
{
    const String port_class = FIELD_TEXT(settings.m_port_class);
    TextForm form;
    if (port_class == L"Null Port")
        form = TextForm::NullPort;
    else if (port_class == L"Other Bluetooth")
        form = TextForm::Serial;
    else if (port_class == L"HC1 LRBT" || port_class == L"Parani LRBT")
        form = TextForm::LongRangeBluetooth;
    else
        form = ReadFormOfCategory(settings.m_category);

    switch (form)
    {
    case TextForm::Serial:
        return ReadSerialText(text, settings);
    case TextForm::PortText:
        COPY_TO_FIELD(settings.m_port_text, text);
        return true;
    case TextForm::Socket:
        return ReadSocketText(text, settings);
    case TextForm::Bluetooth:
        return BluetoothPort_ParseSettings(text, settings);
    case TextForm::LongRangeBluetooth:
        return ReadLongRangeBluetoothText(text, settings);
    case TextForm::NullPort:
        return ReadNullPortText(text, settings);
    case TextForm::None:
        break;
    }
    return false;
}

String PortSettingsClass::GetIniString() const
{
    // The line is stored in the settings file: the Bluetooth PIN goes there
    // sealed, never in the clear (ParseBluetoothSettings opens it again).
    // When it cannot be sealed the line carries no PIN at all.
    PortSettings stored = m_settings;
    if (stored.m_bt_pin[0] != '\0')
    {
        std::string sealed;
        const std::string pin(stored.m_bt_pin, strnlen(stored.m_bt_pin, sizeof(stored.m_bt_pin)));
        if (!SecretStore::Protect(pin, sealed))
        {
            sealed.clear();
            if (g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
                g_debug->WriteDebugComment(
                    INSTRUMENT_PORT, "%s",
                    "PortSettingsClass::GetIniString the PIN cannot be sealed; left out");
        }
        return GetPortCategoryINIString(stored.m_category) + L"," + FIELD_TEXT(stored.m_port_class) + L"," +
               SealedPinText(stored, sealed);
    }
    return GetPortCategoryINIString(stored.m_category) + L"," + FIELD_TEXT(stored.m_port_class) + L"," +
           PortSettingsString(stored);
}

String PortSettingsClass::GetIniStringForLog() const
{
    PortSettings masked = m_settings;
    if (masked.m_bt_pin[0] != '\0')
        COPY_TO_FIELD(masked.m_bt_pin, String(L"****"));
    return GetPortCategoryINIString(masked.m_category) + L"," + FIELD_TEXT(masked.m_port_class) + L"," +
           PortSettingsString(masked);
}

bool PortSettingsClass::ParseIni(const String& line)
{
    Initialize(m_settings);
    unsigned first = line.Find(L',');
    if (first == String::npos)
        return false;
    m_settings.m_category = GetPortCategoryFromString(line.Left(first), false);
    unsigned second = String::npos;
    String port_class = line.Token(first + 1, L',', second);
    COPY_TO_FIELD(m_settings.m_port_class, port_class);
    String settings_text;
    if (second != String::npos)
        settings_text = line.Mid(second + 1, kMaxIniSettingsText);
    return PortSettingsFromSettingsString(settings_text, m_settings);
}

ErrorID ParseBluetoothSettings(const String& text, uint64_t& address, String& pin, String& name)
{
    address = 0;
    pin.Clear();
    name.Clear();
    String address_part;
    String rest;
    const unsigned tilde = text.Find(L'~');
    if (tilde != String::npos)
    {
        address_part = text.Left(tilde);
        pin = text.Mid(tilde + 1);
        const unsigned bar = pin.Find(L'|');
        if (bar != String::npos)
        {
            rest = pin.Mid(bar + 1);
            pin.TruncateAt(bar);
        }
    }
    else
    {
        const unsigned bar = text.Find(L'|');
        if (bar != String::npos)
        {
            rest = text.Mid(bar + 1);
            address_part = text.Left(bar);
        }
        else
            address_part = text;
    }
    name = CombineBTDeviceNameAndSPP_service_instance(ExtractBTDeviceNameFromCombinedName(rest),
                                                      ExtractSPP_service_instanceFromCombinedName(rest));
    if (SecretStore::IsProtected(pin.c_char_str()))
    {
        std::string open;
        if (!SecretStore::Unprotect(pin.c_char_str(), open) && g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
            g_debug->WriteDebugComment(INSTRUMENT_PORT, "%s",
                                       "ParseBluetoothSettings a stored PIN could not be opened");
        pin = String(open.c_str());
    }

    if (g_debug->IsDebugLoggingOn(0xFFFFFFFFu))
    {
        // The PIN is a secret: the log shows only whether there is one.
        String line = String(L"address_str=") + address_part + L" pin=" + (pin.IsEmpty() ? L"" : L"****") +
                      L" combined name=" + name;
        g_debug->WriteDebugComment(INSTRUMENT_PORT, "%s", line.c_char_str());
    }

    bool read = address_part.Contains(L':') ? BluetoothList::ConvertStrToBtAddress(address_part, address)
                                            : ReadUnsigned64(address_part, address);
    if (!read)
    {
        address = 0;
        return ErrorString(32);
    }
    return 0;
}

bool BluetoothPort_ParseSettings(const String& text, PortSettings& settings)
{
    settings.m_port = static_cast<PortNames>(kBluetoothPort);
    String pin;
    String name;
    if (ParseBluetoothSettings(text, settings.m_bt_address, pin, name) != 0)
        return false;
    CopyToField(settings.m_bt_name, PORT_SETTINGS_BT_NAME_LENGTH, name);
    COPY_TO_FIELD(settings.m_bt_pin, pin);
    return true;
}

String CombineBTDeviceNameAndSPP_service_instance(const String& device_name, const String& instance)
{
    if (instance.IsEmpty())
        return device_name;
    return device_name + L"|" + instance;
}

String ExtractBTDeviceNameFromCombinedName(const String& combined)
{
    const unsigned bar = combined.Find(L'|');
    return bar == String::npos ? combined : combined.Left(bar);
}

String ExtractSPP_service_instanceFromCombinedName(const String& combined)
{
    const unsigned bar = combined.Find(L'|');
    return bar == String::npos ? String() : combined.Mid(bar + 1);
}

bool IsIPAddress(const String& text)
{
    if (LeadingInteger(text.c_str()) == 0)
        return false;
    unsigned dot = String::npos;
    unsigned from = 0;
    for (int i = 0; i < 3; ++i)
    {
        dot = text.Find(L'.', from);
        if (dot == String::npos)
            return false;
        from = dot + 1;
    }
    return LeadingInteger(text.c_str() + from) != 0;
}
