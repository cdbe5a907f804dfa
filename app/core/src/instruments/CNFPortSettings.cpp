#include <core/instruments/CNFPortSettings.h>
#include <cstring>
#include <devcore/PortBitMaps.h>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/PortSettingsClass.h>
#include <iterator>

namespace
{
const unsigned long kBaudSeries[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
const int32_t kDefaultBaudIndex = 3; // 9600

struct CategoryCode
{
    int32_t category;
    int32_t code;
};
const CategoryCode kCategories[] = {
    {PORT_CATEGORY_BLUETOOTH, 1},
    {PORT_CATEGORY_RADIO, 2},
    {PORT_CATEGORY_RADIO_BLUETOOTH, 3},
    {PORT_CATEGORY_RC_ONLY_BLUETOOTH, 4},
    {PORT_CATEGORY_RC_ONLY_CABLE, 5},
    {PORT_CATEGORY_Y_CABLE, 6},
    {PORT_CATEGORY_USB, 7},
    {PORT_CATEGORY_VIRTUAL_COM, 8},
};

struct ClassCode
{
    const char* name;
    int32_t code;
};
// Class names by code; the first name of a code is the one written back.
const ClassCode kClasses[] = {
    {"RS-232", 0},       {"Virtual BT COM", 4}, {"Other Bluetooth", 6},      {"Virtual COM", 8},
    {"MS Bluetooth", 9}, {"CTR16 Radio", 12},   {"Getac Long Range BT", 13}, {"Getac336 Long Range BT", 13},
    {"Socket Port", 14}, {"HC1 LRBT", 15},      {"Parani LRBT", 16},
};

const char* ClassNameOfCode(int32_t code)
{
    if (code == 4)
        return "Virtual COM";
    for (const ClassCode& c : kClasses)
        if (c.code == code)
            return c.name;
    return "RS-232";
}

bool IsBluetoothClass(const char* name)
{
    return std::strstr(name, "Bluetooth") || std::strstr(name, "BT") || std::strstr(name, "LRBT");
}
} // namespace

bool CNFPortSettings::IsSet() const
{
    if (comport || baud_index || parity_index || stopbit_index || charlen_index || serialport_type ||
        connection_type)
        return true;
    for (char c : bluetooth_address)
        if (c)
            return true;
    return false;
}

VariableList* BuildCNFPortList(CNFPortSettings& s)
{
    auto* list = new VariableList;
    list->Add(new intVariable("comport", &s.comport));
    list->Add(new enumVariable("serialport_type", &s.serialport_type));
    list->Add(new intVariable("baud_index", &s.baud_index));
    list->Add(new intVariable("charlen_index", &s.charlen_index));
    list->Add(new intVariable("parity_index", &s.parity_index));
    list->Add(new intVariable("stopbit_index", &s.stopbit_index));
    list->Add(new enumVariable("connection_type", &s.connection_type));
    list->Add(new charArrayVariable("bluetooth_address", s.bluetooth_address, sizeof(s.bluetooth_address)));
    return list;
}

CNFPortSettings PortSettingsToCNFPort(const PortSettings& p)
{
    CNFPortSettings c;
    c.comport = MapComBitEncodedIntToComNum(static_cast<unsigned>(p.m_port));
    unsigned long rate = MapBaudBitEncodedIntToBaudNum(static_cast<unsigned>(p.m_baud));
    c.baud_index = kDefaultBaudIndex;
    for (std::size_t i = 0; i < std::size(kBaudSeries); ++i)
        if (kBaudSeries[i] == rate)
            c.baud_index = static_cast<int32_t>(i);
    c.parity_index = BitToIndex(static_cast<unsigned>(p.m_parity));
    c.charlen_index = BitToIndex(static_cast<unsigned>(p.m_data_bits));
    c.stopbit_index = BitToIndex(static_cast<unsigned>(p.m_stop_bits));
    c.connection_type = 0;
    for (const CategoryCode& cc : kCategories)
        if (cc.category == p.m_category)
            c.connection_type = cc.code;
    c.serialport_type = 0;
    for (const ClassCode& cl : kClasses)
        if (std::strncmp(cl.name, p.m_port_class, sizeof(p.m_port_class)) == 0)
            c.serialport_type = cl.code;
    if (p.m_bt_address != 0)
    {
        String text;
        if (BluetoothList::ConvertBtAddressToStr(p.m_bt_address, text))
        {
            std::strncpy(c.bluetooth_address, text.c_char_str(), sizeof(c.bluetooth_address) - 1);
            c.bluetooth_address[sizeof(c.bluetooth_address) - 1] = 0;
        }
    }
    return c;
}

PortSettings CNFPortToPortSettings(const CNFPortSettings& c)
{
    PortSettingsClass defaults;
    PortSettings p = defaults.Get();
    p.m_port = static_cast<PortNames>(MapComNumToComBitEncodedInt(c.comport));
    int32_t baudIndex = (c.baud_index >= 0 && c.baud_index < static_cast<int32_t>(std::size(kBaudSeries)))
                            ? c.baud_index
                            : kDefaultBaudIndex;
    p.m_baud = static_cast<BaudRate>(MapBaudNumToBaudBitEncodedInt(kBaudSeries[baudIndex]));
    // Bit positions beyond the codes' widths would shift out of range.
    auto bit = [](int32_t index, int32_t fallback)
    { return (index >= 0 && index < 31) ? static_cast<int32_t>(IndexToBit(index)) : fallback; };
    p.m_parity = static_cast<Parities>(bit(c.parity_index, p.m_parity));
    p.m_data_bits = static_cast<DataBits>(bit(c.charlen_index, p.m_data_bits));
    p.m_stop_bits = static_cast<StopBits>(bit(c.stopbit_index, p.m_stop_bits));
    p.m_category = PORT_CATEGORY_SERIAL;
    for (const CategoryCode& cc : kCategories)
        if (cc.code == c.connection_type)
            p.m_category = static_cast<PortCategory>(cc.category);
    const char* name = ClassNameOfCode(c.serialport_type);
    std::memset(p.m_port_class, 0, sizeof(p.m_port_class));
    std::strncpy(p.m_port_class, name, sizeof(p.m_port_class) - 1);
    char address[sizeof(c.bluetooth_address) + 1] = {};
    std::memcpy(address, c.bluetooth_address, sizeof(c.bluetooth_address));
    if (address[0] && IsBluetoothClass(name))
    {
        uint64_t value = 0;
        if (BluetoothList::ConvertStrToBtAddress(String(address), value))
            p.m_bt_address = value;
    }
    return p;
}
