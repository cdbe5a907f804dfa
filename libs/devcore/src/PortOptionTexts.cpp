#include "OptionListStore.h"

#include <cstdint>
#include <devcore/PortOptionTexts.h>

static const OptionText kPortCategoryTexts[] = {
    {1, L"Serial Port"},
    {2, L"Bluetooth"},
    {4, L"USB"},
    {8, L"Socket"},
    {16, L"File"},
    {32, L"CAN"},
    {64, L"Digital I/O"},
    {128, L"Internal"},
    {256, L"Radio"},
    {512, L"Radio (Bluetooth)"},
    {1024, L"RC Only (Bluetooth)"},
    {2048, L"RC Only (cable)"},
    {4096, L"Y-Cable"},
    {8192, L"Do Nothing"},
    {16384, L"Virtual COM"},
    {32768, L"Callback"},
    {0x40000000, L"Not Set"},
};

static const OptionText kPortNamesTexts[] = {
    {0, L"None"},
    {1, L"COM 1"},
    {2, L"COM 2"},
    {4, L"COM 3"},
    {8, L"COM 4"},
    {16, L"COM 5"},
    {32, L"COM 6"},
    {64, L"COM 7"},
    {128, L"COM 8"},
    {256, L"COM 9"},
    {512, L"A"},
    {1024, L"B"},
    {2048, L"C"},
    {4096, L"D"},
    {8192, L"E"},
    {16384, L"F"},
    {0x8000, L"Internal"},
    {0x10000, L"Bluetooth"},
    {0x20000, L"USB"},
    {0x40000, L"ClipOn"},
    {0x80000, L"1 (serial)"},
    {0x100000, L"H"},
    {0x200000, L"3 (Bluetooth)"},
    {0x400000, L"Digital I/O"},
    {0x800000, L"CAN-232"},
    {0x1000000, L"Built-In CAN"},
    {0x1000058, L"Network CAN"},
    {0x2000000, L"PEAK CAN"},
    {0x4000000, L"IXXAT CAN"},
    {0x8000000, L"Data"},
    {0x10000000, L"XCOM2"},
    {0x20000000, L"XCOM3"},
    {PORT_COM_NUMBERED, L"COM "},
};

static const OptionText kBaudRateTexts[] = {
    {1, L"300"},        {2, L"600"},       {4, L"1200"},       {8, L"2400"},    {16, L"4800"},
    {32, L"7600"},      {64, L"9600"},     {128, L"19200"},    {256, L"38400"}, {512, L"57600"},
    {1024, L"115200"},  {2048, L"230400"}, {4096, L"150"},     {8192, L"8000"}, {16384, L"16000"},
    {32768, L"460800"}, {65536, L"14400"}, {131072, L"28800"},
};

static const OptionText kDataBitsTexts[] = {{1, L"7"}, {2, L"8"}};

static const OptionText kStopBitsTexts[] = {{1, L"1"}, {2, L"2"}, {4, L"1.5"}};

static const OptionText kParitiesTexts[] = {
    {1, L"None"}, {2, L"Even"}, {4, L"Odd"}, {8, L"Mark"}, {16, L"Space"},
};

static const OptionText kFlowControlTexts[] = {
    {1, L"None"},
    {2, L"Xon/Xoff"},
    {4, L"Rts/Cts"},
    {8, L"Dsr/Dtr"},
};

// The CAN port bits; a CAN port value carries its channel in the low 8 bits.
static constexpr uint32_t kCanPortMask = 0x7800000;
static constexpr uint32_t kChannelMask = 0xFF;

// ---------------------------------------------------------------------------
// Port category

OptionStringMap& GetPortCategoryStringMap(bool ui)
{
    return PairOptionList(ui, SLOT_PORT_CATEGORY_UI, SLOT_PORT_CATEGORY_INI, kPortCategoryTexts,
                          CountOf(kPortCategoryTexts), kPortCategoryTexts, CountOf(kPortCategoryTexts));
}

String GetPortCategoryUIString(PortCategory value)
{
    return OptionTextOf(GetPortCategoryStringMap(true), value);
}

String GetPortCategoryINIString(PortCategory value)
{
    return OptionTextOf(GetPortCategoryStringMap(false), value);
}

PortCategory GetPortCategoryFromString(const String& text, bool ui)
{
    return static_cast<PortCategory>(OptionValueOf(GetPortCategoryStringMap(ui), text, PORT_CATEGORY_SERIAL));
}

bool IsBluetooth(PortCategory category)
{
    return category == PORT_CATEGORY_BLUETOOTH || category == PORT_CATEGORY_RADIO_BLUETOOTH ||
           category == PORT_CATEGORY_RC_ONLY_BLUETOOTH;
}

// ---------------------------------------------------------------------------
// Port names

OptionStringMap& GetPortNamesStringMap(bool ui)
{
    return PairOptionList(ui, SLOT_PORT_NAMES_UI, SLOT_PORT_NAMES_INI, kPortNamesTexts,
                          CountOf(kPortNamesTexts), kPortNamesTexts, CountOf(kPortNamesTexts));
}

// The text of a port name before the settings form removes its blanks:
// numbered COM ports as "COM n", CAN ports with their channel.
static String PortNameText(const OptionStringMap& list, PortNames value, bool network_can_by_name)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    if (value < 0)
    {
        return String::Format(L"%s%d", OptionTextOf(list, PORT_COM_NUMBERED).c_str(),
                              static_cast<int>(bits & kChannelMask));
    }
    if ((bits & kCanPortMask) != 0 && !(network_can_by_name && value == PORT_NETWORK_CAN))
    {
        String text = OptionTextOf(list, static_cast<int>(bits & ~kChannelMask));
        if ((bits & kChannelMask) != 0)
            text = String::Format(L"%s (Channel %d)", text.c_str(), static_cast<int>(bits & kChannelMask));
        return text;
    }
    return OptionTextOf(list, value);
}

String GetPortNamesUIString(PortNames value)
{
    return PortNameText(GetPortNamesStringMap(true), value, true);
}

String GetPortNamesINIString(PortNames value)
{
    String text = PortNameText(GetPortNamesStringMap(false), value, false);
    if ((static_cast<uint32_t>(value) & kCanPortMask) == 0)
        text.Remove(L' ');
    return text;
}

// The number written from the last blank of text on: leading blanks skipped,
// then decimal digits up to the first other character (0 when there are
// none). Saturates instead of overflowing.
static uint32_t NumberAfterLastBlank(const String& text)
{
    const unsigned blank = text.ReverseFind(L' ');
    if (blank == String::npos)
        return 0;
    unsigned i = blank;
    const unsigned length = text.Length();
    while (i < length && text[i] == L' ')
        ++i;
    uint64_t number = 0;
    for (; i < length && text[i] >= L'0' && text[i] <= L'9'; ++i)
    {
        number = number * 10 + static_cast<uint64_t>(text[i] - L'0');
        if (number > UINT32_MAX)
            number = UINT32_MAX;
    }
    return static_cast<uint32_t>(number);
}

PortNames GetPortNamesFromString(const String& text, bool ui)
{
    const OptionStringMap& list = GetPortNamesStringMap(ui);

    // The settings form drops the blank of COM and Digital names; put it back.
    String name(text);
    if (name.Contains(L"COM") && !name.Contains(L"XCOM") && !name.Contains(L"COM "))
        name.Insert(3, L' ');
    if (name.Contains(L"Digital") && !name.Contains(L"Digital "))
        name.Insert(7, L' ');

    bool found = false;
    const int value = OptionValueOf(list, name, PORT_NONE, found);
    if (found)
        return static_cast<PortNames>(value);

    const String com_prefix = OptionTextOf(list, PORT_COM_NUMBERED);
    if (!com_prefix.IsEmpty() && name.Contains(com_prefix))
        return static_cast<PortNames>(static_cast<uint32_t>(PORT_COM_NUMBERED) | NumberAfterLastBlank(name));

    const String network_can = OptionTextOf(list, PORT_NETWORK_CAN);
    if (!network_can.IsEmpty() && name.Contains(network_can))
        return PORT_NETWORK_CAN;

    static const PortNames kCanPorts[] = {PORT_CAN_232, PORT_BUILTIN_CAN, PORT_PEAK_CAN, PORT_IXXAT_CAN};
    for (PortNames can : kCanPorts)
    {
        const String can_name = OptionTextOf(list, can);
        if (can_name.IsEmpty() || !name.Contains(can_name))
            continue;
        const unsigned bracket = name.ReverseFind(L" (");
        const String port = bracket == String::npos ? name : name.Left(bracket);
        const uint32_t port_bits = static_cast<uint32_t>(OptionValueOf(list, port, PORT_NONE));
        return static_cast<PortNames>(port_bits | NumberAfterLastBlank(name));
    }

    // Every other settings text was written with its blanks removed
    // ("1(serial)", "3(Bluetooth)"): match against the list's texts so
    // written, so that every port name written reads back as itself.
    for (const auto& [key, entry] : list)
    {
        String compact(entry);
        compact.Remove(L' ');
        if (!compact.IsEmpty() && compact.IsSameNoCase(name))
            return static_cast<PortNames>(key);
    }
    return PORT_NONE;
}

// ---------------------------------------------------------------------------
// Baud rate, data bits, stop bits

OptionStringMap& GetBaudRateStringMap(bool)
{
    return SharedOptionList(SLOT_BAUD_RATE, kBaudRateTexts, CountOf(kBaudRateTexts));
}

String GetBaudRateUIString(BaudRate value)
{
    return OptionTextOf(GetBaudRateStringMap(true), value);
}

String GetBaudRateINIString(BaudRate value)
{
    return OptionTextOf(GetBaudRateStringMap(false), value);
}

BaudRate GetBaudRateFromString(const String& text, bool ui)
{
    return static_cast<BaudRate>(OptionValueOf(GetBaudRateStringMap(ui), text, BAUD_19200));
}

OptionStringMap& GetDataBitsStringMap(bool)
{
    return SharedOptionList(SLOT_DATA_BITS, kDataBitsTexts, CountOf(kDataBitsTexts));
}

String GetDataBitsUIString(DataBits value)
{
    return OptionTextOf(GetDataBitsStringMap(true), value);
}

String GetDataBitsINIString(DataBits value)
{
    return OptionTextOf(GetDataBitsStringMap(false), value);
}

DataBits GetDataBitsFromString(const String& text, bool ui)
{
    return static_cast<DataBits>(OptionValueOf(GetDataBitsStringMap(ui), text, DATA_BITS_8));
}

OptionStringMap& GetStopBitsStringMap(bool)
{
    return SharedOptionList(SLOT_STOP_BITS, kStopBitsTexts, CountOf(kStopBitsTexts));
}

String GetStopBitsUIString(StopBits value)
{
    return OptionTextOf(GetStopBitsStringMap(true), value);
}

String GetStopUIString(StopBits value)
{
    return GetStopBitsUIString(value);
}

String GetStopBitsINIString(StopBits value)
{
    return OptionTextOf(GetStopBitsStringMap(false), value);
}

StopBits GetStopBitsFromString(const String& text, bool ui)
{
    return static_cast<StopBits>(OptionValueOf(GetStopBitsStringMap(ui), text, STOP_BITS_1));
}

// ---------------------------------------------------------------------------
// Parity, flow control

OptionStringMap& GetParitiesStringMap(bool ui)
{
    return PairOptionList(ui, SLOT_PARITIES_UI, SLOT_PARITIES_INI, kParitiesTexts, CountOf(kParitiesTexts),
                          kParitiesTexts, CountOf(kParitiesTexts));
}

String GetParitiesUIString(Parities value)
{
    return OptionTextOf(GetParitiesStringMap(true), value);
}

String GetParitiesINIString(Parities value)
{
    return OptionTextOf(GetParitiesStringMap(false), value);
}

Parities GetParitiesFromString(const String& text, bool ui)
{
    return static_cast<Parities>(OptionValueOf(GetParitiesStringMap(ui), text, PARITY_NONE));
}

OptionStringMap& GetFlowControlStringMap(bool ui)
{
    return PairOptionList(ui, SLOT_FLOW_CONTROL_UI, SLOT_FLOW_CONTROL_INI, kFlowControlTexts,
                          CountOf(kFlowControlTexts), kFlowControlTexts, CountOf(kFlowControlTexts));
}

String GetFlowControlUIString(FlowControl value)
{
    return OptionTextOf(GetFlowControlStringMap(true), value);
}

String GetFlowControlINIString(FlowControl value)
{
    return OptionTextOf(GetFlowControlStringMap(false), value);
}

FlowControl GetFlowControlFromString(const String& text, bool ui)
{
    return static_cast<FlowControl>(OptionValueOf(GetFlowControlStringMap(ui), text, FLOW_CONTROL_NONE));
}
