#include "DevcoreTestSupport.h"

#include <basekit/DebugLog.h>
#include <cstring>
#include <devcore/PortBitMaps.h>
#include <devcore/ports/PortSettingsClass.h>
#include <string>

namespace
{

constexpr uint64_t kAddress = 0x001122334455ull; // 73588229205

std::wstring W(const String& text)
{
    return std::wstring(text.c_str());
}

void Set(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}
#define SET(field, text) Set(field, sizeof(field), text)

PortSettings Defaults()
{
    PortSettings s;
    Initialize(s);
    return s;
}

// Every text field of the record still ends inside its bounds.
void ExpectTerminated(const PortSettings& s)
{
    EXPECT_LT(strnlen(s.m_port_class, sizeof s.m_port_class), sizeof s.m_port_class);
    EXPECT_LT(strnlen(s.m_host, sizeof s.m_host), sizeof s.m_host);
    EXPECT_LT(strnlen(s.m_bt_name, sizeof s.m_bt_name), PORT_SETTINGS_BT_NAME_LENGTH);
    EXPECT_LT(strnlen(s.m_bt_pin, sizeof s.m_bt_pin), sizeof s.m_bt_pin);
    EXPECT_LT(strnlen(s.m_bt_address_text, sizeof s.m_bt_address_text), sizeof s.m_bt_address_text);
    EXPECT_LT(strnlen(s.m_port_text, sizeof s.m_port_text), sizeof s.m_port_text);
}

} // namespace

TEST(PortSettingsClassTest, DefaultRecordLineAndBack)
{
    PortSettingsClass settings;
    EXPECT_EQ(W(settings.GetIniString()), L"Serial Port,RS-232,COM1,9600,None,8,1,None");

    PortSettingsClass read;
    ASSERT_TRUE(read.ParseIni(L"Serial Port,RS-232,COM1,9600,None,8,1,None"));
    const PortSettings& s = read.Get();
    EXPECT_EQ(s.m_category, PORT_CATEGORY_SERIAL);
    EXPECT_STREQ(s.m_port_class, "RS-232");
    EXPECT_EQ(s.m_port, GetPortNamesFromString(L"COM1", false));
    EXPECT_EQ(s.m_baud, BAUD_9600);
    EXPECT_EQ(s.m_parity, PARITY_NONE);
    EXPECT_EQ(s.m_data_bits, DATA_BITS_8);
    EXPECT_EQ(s.m_stop_bits, STOP_BITS_1);
    EXPECT_EQ(s.m_flow_control, FLOW_CONTROL_NONE);
    EXPECT_STREQ(s.m_port_text, "COM1");
}

TEST(PortSettingsClassTest, SerialFieldsAreReadOnlyWhenPresent)
{
    PortSettings s = Defaults();
    s.m_baud = BAUD_57600;
    s.m_flow_control = FLOW_CONTROL_RTS_CTS;
    ASSERT_TRUE(PortSettingsClass::PortSettingsFromSettingsString(L"COM12,115200,Odd", s));
    EXPECT_EQ(MapComBitEncodedIntToComNum(static_cast<uint32_t>(s.m_port)), 12);
    EXPECT_EQ(s.m_baud, BAUD_115200);
    EXPECT_EQ(s.m_parity, PARITY_ODD);
    EXPECT_EQ(s.m_flow_control, FLOW_CONTROL_RTS_CTS);
    EXPECT_EQ(W(PortSettingsClass::PortSettingsString(s)), L"COM12,115200,Odd,8,1,Rts/Cts");

    // A port that is no COM number keeps its literal text.
    PortSettings device = Defaults();
    device.m_port = PORT_INTERNAL;
    SET(device.m_port_text, "/dev/ttyUSB0");
    EXPECT_EQ(W(PortSettingsClass::PortSettingsString(device)), L"/dev/ttyUSB0,9600,None,8,1,None");
}

TEST(PortSettingsClassTest, SocketTextRoundTrip)
{
    PortSettings s = Defaults();
    s.m_category = PORT_CATEGORY_SOCKET;
    s.m_port_class[0] = '\0';
    SET(s.m_host, "192.168.0.5");
    s.m_ip_port = 5017;
    EXPECT_EQ(W(PortSettingsClass::PortSettingsString(s)), L"192.168.0.5:5017");
    EXPECT_EQ(W(PortSettingsClass(s).GetIniString()), L"Socket,Socket Port,192.168.0.5:5017");

    PortSettingsClass read;
    ASSERT_TRUE(read.ParseIni(L"Socket,Socket Port,192.168.0.5:5017"));
    EXPECT_STREQ(read.Get().m_host, "192.168.0.5");
    EXPECT_EQ(read.Get().m_ip_port, 5017u);

    PortSettings no_port = Defaults();
    no_port.m_category = PORT_CATEGORY_SOCKET;
    EXPECT_FALSE(PortSettingsClass::PortSettingsFromSettingsString(L"192.168.0.5", no_port));
    EXPECT_STREQ(no_port.m_host, "192.168.0.5");
}

TEST(PortSettingsClassTest, BluetoothTextRoundTrip)
{
    PortSettings s = Defaults();
    s.m_category = PORT_CATEGORY_BLUETOOTH;
    SET(s.m_port_class, "MS Bluetooth");
    s.m_bt_address = kAddress | 0xABCD000000000000ull; // only the low 48 bits count
    SET(s.m_bt_pin, "1234");
    SET(s.m_bt_name, "GNSS|3");
    EXPECT_EQ(W(PortSettingsClass::PortSettingsString(s)), L"73588229205~1234|GNSS|3");

    PortSettingsClass read;
    ASSERT_TRUE(read.ParseIni(PortSettingsClass(s).GetIniString()));
    EXPECT_EQ(read.Get().m_bt_address, kAddress);
    EXPECT_STREQ(read.Get().m_bt_pin, "1234");
    EXPECT_STREQ(read.Get().m_bt_name, "GNSS|3");
    EXPECT_EQ(read.Get().m_port, static_cast<PortNames>(0x10000));

    // Without a name there is no separator; without an address no text.
    SET(s.m_bt_name, "");
    EXPECT_EQ(W(PortSettingsClass::PortSettingsString(s)), L"73588229205~1234");
    s.m_bt_address = 0;
    EXPECT_EQ(W(PortSettingsClass::PortSettingsString(s)), L"");
}

TEST(PortSettingsClassTest, LongRangeBluetoothTextRoundTrip)
{
    PortSettings s = Defaults();
    s.m_category = PORT_CATEGORY_BLUETOOTH;
    SET(s.m_port_class, "HC1 LRBT");
    s.m_bt_address = kAddress;
    SET(s.m_bt_pin, "0000");
    SET(s.m_bt_name, "Rover");
    SET(s.m_bt_address_text, "00:11:22:33:44:66");
    s.m_bt_address_text_set = true;
    const String text = PortSettingsClass::PortSettingsString(s);
    EXPECT_EQ(W(text), L"73588229205~0000|Rover~true~00:11:22:33:44:66");

    PortSettings read = Defaults();
    SET(read.m_port_class, "HC1 LRBT");
    ASSERT_TRUE(PortSettingsClass::PortSettingsFromSettingsString(text, read));
    EXPECT_EQ(read.m_bt_address, kAddress);
    EXPECT_STREQ(read.m_bt_pin, "0000");
    EXPECT_STREQ(read.m_bt_name, "Rover");
    EXPECT_TRUE(read.m_bt_address_text_set);
    EXPECT_STREQ(read.m_bt_address_text, "00:11:22:33:44:66");

    // Any flag but "true" clears the mark and keeps the old address text.
    ASSERT_TRUE(PortSettingsClass::PortSettingsFromSettingsString(L"73588229205~0000~false~11:22", read));
    EXPECT_FALSE(read.m_bt_address_text_set);
    EXPECT_STREQ(read.m_bt_address_text, "00:11:22:33:44:66");
}

TEST(PortSettingsClassTest, NullPortForms)
{
    struct Case
    {
        PortCategory category;
        const wchar_t* text;
    };
    const Case cases[] = {
        {PORT_CATEGORY_RADIO_BLUETOOTH, L"RADIO_BT,COM2"},
        {PORT_CATEGORY_DO_NOTHING, L""},
        {PORT_CATEGORY_USB, L"USB"},
        {PORT_CATEGORY_RADIO, L"RADIO,Internal"},
        {PORT_CATEGORY_BLUETOOTH, L"BLUETOOTH,COM2"},
        {PORT_CATEGORY_SOCKET, L"INVALID"},
    };
    for (const Case& c : cases)
    {
        PortSettings s = Defaults();
        SET(s.m_port_class, "Null Port");
        s.m_category = c.category;
        s.m_port = PORT_COM2;
        EXPECT_EQ(W(PortSettingsClass::PortSettingsString(s)), c.text) << c.category;

        if (c.category == PORT_CATEGORY_DO_NOTHING || c.category == PORT_CATEGORY_SOCKET)
            continue;
        PortSettings read = Defaults();
        SET(read.m_port_class, "Null Port");
        ASSERT_TRUE(PortSettingsClass::PortSettingsFromSettingsString(c.text, read)) << c.category;
        EXPECT_EQ(read.m_category, c.category);
        if (c.category != PORT_CATEGORY_USB && c.category != PORT_CATEGORY_RADIO)
        {
            EXPECT_EQ(read.m_port, PORT_COM2);
        }
    }
}

TEST(PortSettingsClassTest, ParseIniOfTwoFieldsKeepsDefaults)
{
    PortSettingsClass read;
    EXPECT_FALSE(read.ParseIni(L"Serial Port,RS-232"));
    EXPECT_EQ(read.Get().m_category, PORT_CATEGORY_SERIAL);
    EXPECT_STREQ(read.Get().m_port_class, "RS-232");
    EXPECT_EQ(read.Get().m_baud, BAUD_9600);
}

TEST(PortSettingsClassTest, StandardizeFillsTheCategoryClass)
{
    PortSettings s = Defaults();
    s.m_category = PORT_CATEGORY_FILE;
    s.m_port_class[0] = '\0';
    PortSettingsClass::Standardize(s);
    EXPECT_STREQ(s.m_port_class, "Replay");
    s.m_category = PORT_CATEGORY_SOCKET;
    PortSettingsClass::Standardize(s);
    EXPECT_STREQ(s.m_port_class, "Replay");
    EXPECT_EQ(W(PortSettingsClass::PortClassFromPortCategory(PORT_CATEGORY_NOT_SET)), L"");
    EXPECT_EQ(W(PortSettingsClass::PortClassFromPortCategory(static_cast<PortCategory>(3))), L"RS-232");
}

// Malformed, truncated and overlong lines: each gives its result, every field
// stays inside its bounds, and a Bluetooth address that cannot be read is 32.
TEST(PortSettingsClassTest, MalformedLines)
{
    ErrorTextCapture errors;
    const std::wstring long_host(600, L'h');
    const std::wstring long_pin(100, L'9');
    const std::wstring long_name(200, L'n');
    struct Case
    {
        std::wstring line;
        bool result;
    };
    const Case cases[] = {
        {L"", false},
        {L",", false},
        {L",,", false},
        {L"Serial Port,RS-232,COM1", false},
        {L"Serial Port,RS-232,COM1,", true},
        {L"Serial Port,RS-232,,,,,,,,,,", true},
        {L"Socket,Socket Port,", false},
        {L"Socket,Socket Port,:", true},
        {L"Socket,Socket Port,host:notanumber", true},
        {L"Socket,Socket Port,host:99999999999999999999", true},
        {L"Socket,Socket Port," + long_host + L":1", false}, // the port is cut off at 511
        {L"Bluetooth,MS Bluetooth,", false},
        {L"Bluetooth,MS Bluetooth,~", false},
        {L"Bluetooth,MS Bluetooth,||||", false},
        {L"Bluetooth,MS Bluetooth,hello~1234", false},
        {L"Bluetooth,MS Bluetooth,99999999999999999999999~1", false},
        {L"Bluetooth,MS Bluetooth,zz:zz:zz:zz:zz:zz", false},
        {L"Bluetooth,MS Bluetooth,00:00:00:00:00:00", false},
        {L"Bluetooth,MS Bluetooth,1~" + long_pin + L"|" + long_name, true},
        {L"Bluetooth,HC1 LRBT,", false},
        {L"Bluetooth,HC1 LRBT,~", false},
        {L"Bluetooth,HC1 LRBT,~~", false},
        {L"Bluetooth,Parani LRBT,123~true~" + long_host, true},
        {L"Bluetooth,Parani LRBT,123~~true~" + long_host, true},
        {L"Do Nothing,Null Port,FOO", false},
        {L"Do Nothing,Null Port,RADIO_BT", true},
        {L"Callback,Callback Port,anything", false},
        {L"No Such Category,,COM3,9600", true},
        {L"File,Replay," + long_host, true},
    };
    for (const Case& c : cases)
    {
        PortSettingsClass read;
        EXPECT_EQ(read.ParseIni(String(c.line.c_str())), c.result)
            << std::string(c.line.begin(), c.line.end());
        ExpectTerminated(read.Get());
    }
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E32"));

    PortSettingsClass overlong;
    ASSERT_TRUE(
        overlong.ParseIni(String((L"Bluetooth,MS Bluetooth,1~" + long_pin + L"|" + long_name).c_str())));
    EXPECT_EQ(strlen(overlong.Get().m_bt_pin), sizeof overlong.Get().m_bt_pin - 1);
    // The settings text is read up to 511 characters (room for a sealed PIN);
    // the name is then cut to its field.
    EXPECT_EQ(strlen(overlong.Get().m_bt_name), PORT_SETTINGS_BT_NAME_LENGTH - 1);
}

TEST(PortSettingsClassTest, ParseBluetoothSettingsForms)
{
    ErrorTextCapture errors;
    struct Case
    {
        const wchar_t* text;
        ErrorID result;
        uint64_t address;
        const wchar_t* pin;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"00:11:22:33:44:55", 0, kAddress, L"", L""},
        {L"73588229205~1234", 0, kAddress, L"1234", L""},
        {L"73588229205~~", 0, kAddress, L"~", L""},
        {L"73588229205~1234|GNSS|3", 0, kAddress, L"1234", L"GNSS|3"},
        {L"73588229205|GNSS", 0, kAddress, L"", L"GNSS"},
        {L"73588229205~1234|GNSS|", 0, kAddress, L"1234", L"GNSS"},
        {L"0:11:22:33:44:55", 0, kAddress, L"", L""},
        {L"hello~1234", 32, 0, L"1234", L""},
        {L"", 32, 0, L"", L""},
        {L"zz:11:22:33:44:55", 32, 0, L"", L""},
    };
    for (const Case& c : cases)
    {
        uint64_t address = 7;
        String pin = L"old";
        String name = L"old";
        EXPECT_EQ(ParseBluetoothSettings(c.text, address, pin, name), c.result) << c.text;
        EXPECT_EQ(address, c.address) << c.text;
        EXPECT_EQ(W(pin), c.pin) << c.text;
        EXPECT_EQ(W(name), c.name) << c.text;
    }
}

TEST(PortSettingsClassTest, CombinedBluetoothNames)
{
    EXPECT_EQ(W(CombineBTDeviceNameAndSPP_service_instance(L"", L"")), L"");
    EXPECT_EQ(W(CombineBTDeviceNameAndSPP_service_instance(L"GNSS", L"")), L"GNSS");
    EXPECT_EQ(W(CombineBTDeviceNameAndSPP_service_instance(L"", L"3")), L"|3");
    EXPECT_EQ(W(CombineBTDeviceNameAndSPP_service_instance(L"GNSS", L"3")), L"GNSS|3");
    EXPECT_EQ(W(ExtractBTDeviceNameFromCombinedName(L"GNSS|3|x")), L"GNSS");
    EXPECT_EQ(W(ExtractBTDeviceNameFromCombinedName(L"GNSS")), L"GNSS");
    EXPECT_EQ(W(ExtractSPP_service_instanceFromCombinedName(L"GNSS|3|x")), L"3|x");
    EXPECT_EQ(W(ExtractSPP_service_instanceFromCombinedName(L"GNSS")), L"");
}

TEST(PortSettingsClassTest, IsIPAddress)
{
    struct Case
    {
        const wchar_t* text;
        bool address;
    };
    const Case cases[] = {
        {L"10.0.0.1", true},  {L"192.168.1.20", true},
        {L"1.2.3.4.5", true}, {L"01.2.3.4", true},
        {L"0.1.2.3", false},  {L"10.0.0.0", false},
        {L"10.1.2", false},   {L"caster.example.com", false},
        {L"", false},         {L"...", false},
        {L"1...", false},     {L"1...7", true},
        {L" 7.x.y.9z", true}, {L"99999999999999999999.1.1.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIPAddress(c.text), c.address) << c.text;
}

TEST(PortSettingsClassTest, PinNeverReachesTheDebugLog)
{
    ScratchFolder folder;
    const std::string path = folder.File("debug.txt");
    ASSERT_EQ(g_debug->TurnDebugLoggingOn(String(path.c_str()), true, true, false, false, false, 0xFFFFFFFFu,
                                          false),
              0);
    PortSettingsClass read;
    ASSERT_TRUE(read.ParseIni(L"Bluetooth,MS Bluetooth,73588229205~Zq81pin|GNSS"));
    uint64_t address = 0;
    String pin, name;
    ParseBluetoothSettings(L"00:11:22:33:44:55~Zq81pin", address, pin, name);
    const String logged = read.GetIniStringForLog();
    g_debug->TurnDebugLoggingOff();

    EXPECT_EQ(W(logged), L"Bluetooth,MS Bluetooth,73588229205~****|GNSS");
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("address_str=73588229205"), std::string::npos);
    EXPECT_EQ(text.find("Zq81"), std::string::npos);
}

// Random lines over the characters that carry meaning in the texts, under
// every port class: nothing reads or writes out of bounds.
TEST(PortSettingsClassTest, RandomLinesStayInBounds)
{
    ErrorTextCapture errors;
    const wchar_t alphabet[] = L",:~|.0123456789abfxCOM truePINname";
    const wchar_t* const heads[] = {L"Serial Port,RS-232,",
                                    L"Socket,Socket Port,",
                                    L"Bluetooth,MS Bluetooth,",
                                    L"Bluetooth,HC1 LRBT,",
                                    L"Bluetooth,Parani LRBT,",
                                    L"Do Nothing,Null Port,",
                                    L"USB,USB,",
                                    L"Radio,,",
                                    L"Virtual COM,Other Bluetooth,"};
    uint32_t state = 12345;
    auto next = [&state]
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int i = 0; i < 3000; ++i)
    {
        std::wstring line = heads[next() % (sizeof heads / sizeof heads[0])];
        const unsigned length = next() % 300;
        for (unsigned k = 0; k < length; ++k)
            line += alphabet[next() % (sizeof alphabet / sizeof alphabet[0] - 1)];
        PortSettingsClass read;
        read.ParseIni(String(line.c_str()));
        ExpectTerminated(read.Get());
        // Whatever was read can be written again.
        PortSettingsClass::PortSettingsString(read.Get());
    }
}
