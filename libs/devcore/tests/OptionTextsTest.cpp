#include <climits>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/PortOptionTexts.h>
#include <devcore/TSOptionTexts.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// One option enumeration with its list getter, text functions and parser.
// A missing display-text function means that users read the display list.
struct Enumeration
{
    const char* name;
    std::function<OptionStringMap&(bool)> list;
    std::function<String(int)> ui;
    std::function<String(int)> ini;
    std::function<int(const String&, bool)> parse;
    int fallback;
};

template <class E> std::function<String(int)> TextFn(String (*f)(E))
{
    return [f](int v) { return f(static_cast<E>(v)); };
}

template <class E> std::function<int(const String&, bool)> ParseFn(E (*f)(const String&, bool))
{
    return [f](const String& t, bool ui) { return static_cast<int>(f(t, ui)); };
}

const std::vector<Enumeration>& Enumerations()
{
    static const std::vector<Enumeration> all = {
        {"PortCategory", GetPortCategoryStringMap, TextFn(GetPortCategoryUIString),
         TextFn(GetPortCategoryINIString), ParseFn(GetPortCategoryFromString), 1},
        {"BaudRate", GetBaudRateStringMap, TextFn(GetBaudRateUIString), TextFn(GetBaudRateINIString),
         ParseFn(GetBaudRateFromString), 128},
        {"DataBits", GetDataBitsStringMap, TextFn(GetDataBitsUIString), TextFn(GetDataBitsINIString),
         ParseFn(GetDataBitsFromString), 2},
        {"StopBits", GetStopBitsStringMap, TextFn(GetStopBitsUIString), TextFn(GetStopBitsINIString),
         ParseFn(GetStopBitsFromString), 1},
        {"StopBits (GetStopUIString)", GetStopBitsStringMap, TextFn(GetStopUIString),
         TextFn(GetStopBitsINIString), ParseFn(GetStopBitsFromString), 1},
        {"Parities", GetParitiesStringMap, TextFn(GetParitiesUIString), TextFn(GetParitiesINIString),
         ParseFn(GetParitiesFromString), 1},
        {"FlowControl", GetFlowControlStringMap, TextFn(GetFlowControlUIString),
         TextFn(GetFlowControlINIString), ParseFn(GetFlowControlFromString), 1},
        {"NetworkType", GetNetworkTypeStringMap, TextFn(GetNetworkTypeUIString),
         TextFn(GetNetworkTypeINIString), ParseFn(GetNetworkTypeFromString), 1},
        {"RadioType", GetRadioTypeStringMap, TextFn(GetRadioTypeUIString), TextFn(GetRadioTypeINIString),
         ParseFn(GetRadioTypeFromString), 0},
        {"RtkType", GetRtkTypeStringMap, TextFn(GetRtkTypeUIString), TextFn(GetRtkTypeINIString),
         ParseFn(GetRtkTypeFromString), 12},
        {"RTKCalculation", GetRTKCalculationStringMap, TextFn(GetRtkCalculationUIString),
         TextFn(GetRtkCalculationINIString), ParseFn(GetRtkCalculationFromString), 2},
        {"PosRate", GetPosRateStringMap, TextFn(GetPosRateUIString), TextFn(GetPosRateINIString),
         ParseFn(GetPosRateFromString), 1},
        {"NMEAOutputRate", GetNMEAOutputRateStringMap, TextFn(GetNMEAOutputRateUIString),
         TextFn(GetNMEAOutputRateINIString), ParseFn(GetNMEAOutputRateFromString), 16},
        {"MultipathReduction", GetMultipathReductionStringMap, TextFn(GetMultipathUIString),
         TextFn(GetMultipathINIString), ParseFn(GetMultipathReductionFromString), 1},
        {"AmbiguityFixing", GetAmbiguityFixingStringMap, TextFn(GetAmbiguityFixingUIString),
         TextFn(GetAmbiguityFixingINIString), ParseFn(GetAmbiguityFixingFromString), 4},
        {"Dynamics", GetDynamicsStringMap, TextFn(GetDynamicsUIString), TextFn(GetDynamicsINIString),
         ParseFn(GetDynamicsFromString), 4},
        {"DGPSOptions", GetDGPSOptionsStringMap, TextFn(GetDGPSOptionUIString),
         TextFn(GetDGPSOptionINIString), ParseFn(GetDGPSOptionFromString), 0x4000},
        {"LowMedHigh", GetLowMedHighStringMap, nullptr, TextFn(GetLowMedHighINIString),
         ParseFn(GetLowMedHighFromString), 32},
        {"EdmModes", GetEdmModesStringMap, nullptr, TextFn(GetEdmModesINIString),
         ParseFn(GetEdmModesFromString), 32},
        {"TargetType", GetTargetTypeStringMap, nullptr, TextFn(GetTargetTypeINIString),
         ParseFn(GetTargetTypeFromString), 1},
        {"PrismOffset", GetPrismOffsetStringMap, nullptr, TextFn(GetPrismOffsetINIString),
         ParseFn(GetPrismOffsetFromString), 1024},
        {"PrismOffset (GetTargetIDFromString)", GetPrismOffsetStringMap, nullptr,
         TextFn(GetPrismOffsetINIString), ParseFn(GetTargetIDFromString), 0x40000000},
    };
    return all;
}

// The value a text must parse to: the lowest key whose text is the same
// ignoring case.
int LowestKeyOf(const OptionStringMap& list, const String& text)
{
    for (const auto& [key, entry] : list)
    {
        if (entry.IsSameNoCase(text))
            return key;
    }
    return INT_MIN;
}

String Upper(const String& s)
{
    String u(s);
    u.MakeUpper();
    return u;
}

String Lower(const String& s)
{
    String l(s);
    l.MakeLower();
    return l;
}

class OptionTexts : public ::testing::Test
{
protected:
    void TearDown() override { ClearAllLists(); }
};

TEST_F(OptionTexts, EveryValueRoundTripsThroughBothTextsBlindToCase)
{
    for (const Enumeration& e : Enumerations())
    {
        for (bool ui : {true, false})
        {
            const OptionStringMap list = e.list(ui);
            ASSERT_FALSE(list.empty()) << e.name;
            for (const auto& [key, text] : list)
            {
                const auto& text_of = ui ? e.ui : e.ini;
                if (text_of)
                {
                    EXPECT_EQ(text_of(key), text) << e.name << " " << key;
                }
                const int expected = LowestKeyOf(list, text);
                EXPECT_EQ(e.parse(text, ui), expected) << e.name << " " << key;
                EXPECT_EQ(e.parse(Upper(text), ui), expected) << e.name << " " << key;
                EXPECT_EQ(e.parse(Lower(text), ui), expected) << e.name << " " << key;
            }
        }
    }
}

TEST_F(OptionTexts, MalformedAndUnknownTextsGiveTheDefault)
{
    const String long_text(std::wstring(20000, L'x').c_str());
    const String odd[] = {
        String(),
        long_text,
        String(L"\u00c4\u00d6\u00dc\u00df"),
        String(L"\U0001F600"),
        String(L"\u00a0None"),
        String(L"\t"),
        String(L"None\n"),
    };
    for (const Enumeration& e : Enumerations())
    {
        for (bool ui : {true, false})
        {
            for (const String& text : odd)
                EXPECT_EQ(e.parse(text, ui), e.fallback) << e.name;
            // A listed text with a leading blank or a trailing character is
            // no match: the whole text counts and nothing is trimmed.
            for (const auto& [key, text] : e.list(ui))
            {
                EXPECT_EQ(e.parse(String(L" ") + text, ui), e.fallback) << e.name << " " << key;
                EXPECT_EQ(e.parse(text + L"~", ui), e.fallback) << e.name << " " << key;
            }
        }
    }
}

TEST_F(OptionTexts, ValuesWithoutAnEntryGiveAnEmptyTextAndLeaveTheListAlone)
{
    const int probes[] = {INT_MIN, -1, 3, 29, 68, 0x100000, 0x3FFFFFFF, INT_MAX};
    for (const Enumeration& e : Enumerations())
    {
        for (bool ui : {true, false})
        {
            const auto& text_of = ui ? e.ui : e.ini;
            if (!text_of)
                continue;
            const size_t size = e.list(ui).size();
            for (int probe : probes)
            {
                if (e.list(ui).count(probe) != 0)
                    continue;
                EXPECT_TRUE(text_of(probe).IsEmpty()) << e.name << " " << probe;
            }
            EXPECT_EQ(e.list(ui).size(), size) << e.name;
        }
    }
}

TEST_F(OptionTexts, PortCategoryEdgeCases)
{
    EXPECT_TRUE(GetPortCategoryUIString(static_cast<PortCategory>(3)).IsEmpty());
    EXPECT_EQ(GetPortCategoryStringMap(true).size(), 17u);
    EXPECT_EQ(GetPortCategoryINIString(PORT_CATEGORY_NOT_SET), String(L"Not Set"));
    EXPECT_EQ(GetPortCategoryFromString(L"radio (bluetooth)", false), PORT_CATEGORY_RADIO_BLUETOOTH);

    const PortCategory bluetooth[] = {PORT_CATEGORY_BLUETOOTH, PORT_CATEGORY_RADIO_BLUETOOTH,
                                      PORT_CATEGORY_RC_ONLY_BLUETOOTH};
    for (const auto& [key, text] : GetPortCategoryStringMap(true))
    {
        const PortCategory category = static_cast<PortCategory>(key);
        const bool expected =
            std::find(std::begin(bluetooth), std::end(bluetooth), category) != std::end(bluetooth);
        EXPECT_EQ(IsBluetooth(category), expected) << key;
    }
}

TEST_F(OptionTexts, SerialSettingsEdgeCases)
{
    EXPECT_EQ(GetBaudRateINIString(BAUD_9600), String(L"9600"));
    EXPECT_EQ(GetBaudRateFromString(L"9600", true), BAUD_9600);
    EXPECT_EQ(GetBaudRateFromString(L"9600", false), BAUD_9600);
    EXPECT_EQ(GetBaudRateFromString(L"9601", false), BAUD_19200);
    EXPECT_EQ(GetBaudRateUIString(BAUD_7600), String(L"7600"));
    EXPECT_EQ(GetParitiesFromString(L"even", true), PARITY_EVEN);
    EXPECT_EQ(GetParitiesFromString(L" Even", true), PARITY_NONE);
    EXPECT_EQ(GetStopBitsINIString(STOP_BITS_1_5), String(L"1.5"));
    EXPECT_EQ(GetFlowControlFromString(L"RTS/CTS", false), FLOW_CONTROL_RTS_CTS);
}

// ---------------------------------------------------------------------------
// Port names

TEST_F(OptionTexts, EveryPortNameReadsBackFromBothTexts)
{
    std::vector<uint32_t> values;
    for (const auto& [key, text] : GetPortNamesStringMap(true))
        values.push_back(static_cast<uint32_t>(key));
    // Numbered COM ports and CAN ports with a channel.
    const uint32_t encoded[] = {0x8000000A, 0x8000000C, 0x800000FF, 0x800001,
                                0x1000001,  0x2000002,  0x40000FF};
    values.insert(values.end(), std::begin(encoded), std::end(encoded));

    for (uint32_t value : values)
    {
        const PortNames port = static_cast<PortNames>(value);
        EXPECT_EQ(GetPortNamesFromString(GetPortNamesUIString(port), true), port) << std::hex << value;
        EXPECT_EQ(GetPortNamesFromString(GetPortNamesINIString(port), false), port) << std::hex << value;
        // COM numbers and CAN channels are recognised by their own spelling;
        // the names of the list read back in any case.
        if (value < 0x80000000u && (value & 0x7800000u) == 0)
        {
            EXPECT_EQ(GetPortNamesFromString(Lower(GetPortNamesINIString(port)), false), port)
                << std::hex << value;
            EXPECT_EQ(GetPortNamesFromString(Upper(GetPortNamesUIString(port)), true), port)
                << std::hex << value;
        }
    }
}

TEST_F(OptionTexts, PortNamesSettingsTextsLoseTheirBlanksExceptOnCanPorts)
{
    struct Case
    {
        uint32_t value;
        const wchar_t* ui;
        const wchar_t* ini;
    };
    const Case cases[] = {
        {0, L"None", L"None"},
        {4, L"COM 3", L"COM3"},
        {0x80000001, L"COM 1", L"COM1"},
        {0x8000000C, L"COM 12", L"COM12"},
        {0x8000012C, L"COM 44", L"COM44"},
        {0x400000, L"Digital I/O", L"DigitalI/O"},
        {0x80000, L"1 (serial)", L"1(serial)"},
        {0x200000, L"3 (Bluetooth)", L"3(Bluetooth)"},
        {0x2000000, L"PEAK CAN", L"PEAK CAN"},
        {0x2000002, L"PEAK CAN (Channel 2)", L"PEAK CAN (Channel 2)"},
        {0x1000058, L"Network CAN", L"Built-In CAN (Channel 88)"},
        {0x1000000, L"Built-In CAN", L"Built-In CAN"},
        {0x10000000, L"XCOM2", L"XCOM2"},
        {0x40, L"COM 7", L"COM7"},
        {0x3, L"", L""},
    };
    for (const Case& c : cases)
    {
        const PortNames port = static_cast<PortNames>(c.value);
        EXPECT_EQ(GetPortNamesUIString(port), String(c.ui)) << std::hex << c.value;
        EXPECT_EQ(GetPortNamesINIString(port), String(c.ini)) << std::hex << c.value;
    }
}

TEST_F(OptionTexts, PortNamesParser)
{
    struct Case
    {
        const wchar_t* text;
        bool ui;
        uint32_t value;
    };
    const Case cases[] = {
        {L"COM12", false, 0x8000000C},
        {L"COM 12", true, 0x8000000C},
        {L"COM1", false, 1},
        {L"COM3", false, 4},
        {L"Network CAN", true, 0x1000058},
        {L"Network CAN", false, 0x1000058},
        {L"Built-In CAN (Channel 88)", false, 0x1000058},
        {L"PEAK CAN (Channel 2)", true, 0x2000002},
        {L"DigitalI/O", false, 0x400000},
        {L"digital i/o", true, 0x400000},
        // The two names that hold a blank but are no COM or Digital names.
        {L"1(serial)", false, 0x80000},
        {L"3(Bluetooth)", false, 0x200000},
        {L"3(BLUETOOTH)", true, 0x200000},
        {L"XCOM3", false, 0x20000000},
        {L"None", false, 0},
        // Malformed texts: the default, or the number found after the blank.
        {L"", false, 0},
        {L"COM", false, 0x80000000},
        {L"COMx", false, 0x80000000},
        {L"COM 99999999999999999999", false, 0xFFFFFFFF},
        {L"PEAK CAN (Channel", true, 0x2000000},
        {L"xPEAK CAN", true, 0},
        {L"Bluetooth Port", true, 0},
        {L"\u00c4COM", true, 0},
        {L"Digital", true, 0},
        {L"( )", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(GetPortNamesFromString(c.text, c.ui)), c.value)
            << String(c.text).c_char_str();

    const String long_text(std::wstring(5000, L'C').append(L"OM ").append(3000, L'9').c_str());
    EXPECT_EQ(static_cast<uint32_t>(GetPortNamesFromString(long_text, false)), 0xFFFFFFFFu);
    EXPECT_EQ(GetPortNamesFromString(String(std::wstring(10000, L' ').c_str()), false), PORT_NONE);
}

// ---------------------------------------------------------------------------
// The store

TEST_F(OptionTexts, ClearAllListsGivesFreshlyFilledLists)
{
    OptionStringMap& baud = GetBaudRateStringMap(true);
    EXPECT_EQ(baud.size(), 18u);
    baud.erase(BAUD_9600);
    EXPECT_TRUE(GetBaudRateINIString(BAUD_9600).IsEmpty());
    ClearAllLists();
    ClearAllLists(); // harmless without a store
    EXPECT_EQ(GetBaudRateStringMap(false).size(), 18u);
    EXPECT_EQ(GetBaudRateINIString(BAUD_9600), String(L"9600"));
}

TEST_F(OptionTexts, GetterKindsFillTheirListsAsTheySay)
{
    // Shared: one list for both forms, filled once.
    EXPECT_EQ(&GetBaudRateStringMap(true), &GetBaudRateStringMap(false));
    GetBaudRateStringMap(true)[BAUD_300] = L"changed";
    EXPECT_EQ(GetBaudRateUIString(BAUD_300), String(L"changed"));

    // Pair: two lists; a list is filled only while it is empty.
    EXPECT_NE(&GetParitiesStringMap(true), &GetParitiesStringMap(false));
    GetParitiesStringMap(true).erase(PARITY_EVEN);
    EXPECT_TRUE(GetParitiesUIString(PARITY_EVEN).IsEmpty());
    EXPECT_EQ(GetParitiesINIString(PARITY_EVEN), String(L"Even"));
    GetParitiesStringMap(true).clear();
    EXPECT_EQ(GetParitiesUIString(PARITY_EVEN), String(L"Even"));

    // Refilled: every entry assigned again on each call, nothing removed.
    OptionStringMap& rtk = GetRtkTypeStringMap(true);
    rtk.erase(RTK_CMR_PLUS);
    rtk[RTK_CMR] = L"changed";
    rtk[RTK_TYPE_END] = L"extra";
    EXPECT_EQ(&GetRtkTypeStringMap(false), &rtk);
    EXPECT_EQ(rtk.at(RTK_CMR_PLUS), String(L"CMR+"));
    EXPECT_EQ(rtk.at(RTK_CMR), String(L"CMR"));
    EXPECT_EQ(rtk.at(RTK_TYPE_END), String(L"extra"));
}

// Every getter with its expected entry counts and whether its two forms hold
// the same texts.
TEST_F(OptionTexts, EveryListHasItsEntries)
{
    struct List
    {
        const char* name;
        OptionStringMap& (*getter)(bool);
        size_t size;
        bool same_texts;
    };
    const List lists[] = {
        {"PortCategory", GetPortCategoryStringMap, 17, true},
        {"PortNames", GetPortNamesStringMap, 33, true},
        {"BaudRate", GetBaudRateStringMap, 18, true},
        {"DataBits", GetDataBitsStringMap, 2, true},
        {"StopBits", GetStopBitsStringMap, 3, true},
        {"Parities", GetParitiesStringMap, 5, true},
        {"FlowControl", GetFlowControlStringMap, 4, true},
        {"NetworkType", GetNetworkTypeStringMap, 15, true},
        {"RadioType", GetRadioTypeStringMap, 34, false},
        {"InternalRadio", GetInternalRadioStringMap, 73, false},
        {"RtkType", GetRtkTypeStringMap, 69, true},
        {"RTKCalculation", GetRTKCalculationStringMap, 2, true},
        {"PosRate", GetPosRateStringMap, 6, true},
        {"NMEAOutputRate", GetNMEAOutputRateStringMap, 21, true},
        {"NMEAMsgs", GetNMEAMsgsStringMap, 27, true},
        {"MultipathReduction", GetMultipathReductionStringMap, 9, true},
        {"AmbiguityFixing", GetAmbiguityFixingStringMap, 7, true},
        {"Dynamics", GetDynamicsStringMap, 5, true},
        {"DGPSOptions", GetDGPSOptionsStringMap, 15, true},
        {"OmnistarRegions", GetOmnistarRegionsStringMap, 8, true},
        {"CDGPSZones", GetCDGPSZonesStringMap, 4, true},
        {"RacalRegions", GetRacalRegionsStringMap, 3, true},
        {"VeriposRegions", GetVeriposRegionsStringMap, 7, true},
        {"NetworkProvider", GetNetworkProviderStringMap, 10, true},
        {"QualityOptions", GetQualityOptionsStringMap, 4, true},
        {"DGPSType", GetDGPSTypeStringMap, 39, false},
        {"NetworkSolutionType", GetNetworkSolutionTypeStringMap, 7, true},
        {"TSRadio", GetTSRadioStringMap, 12, true},
        {"LowMedHigh", GetLowMedHighStringMap, 7, true},
        {"EdmModes", GetEdmModesStringMap, 21, true},
        {"SearchPatterns", GetSearchPatternsStringMap, 5, true},
        {"Calibrations", GetCalibrationsStringMap, 3, true},
        {"TrackSpeeds", GetTrackSpeedsStringMap, 5, true},
        {"SearchRangeList", GetSearchRangeListStringMap, 7, true},
        {"TargetType", GetTargetTypeStringMap, 5, true},
        {"PrismOffset", GetPrismOffsetStringMap, 22, true},
        {"TrackLights", GetTrackLightsStringMap, 5, true},
        {"DistanceReadings", GetDistanceReadingsStringMap, 4, true},
        {"RemoteCommunication", GetRemoteCommunicationStringMap, 8, true},
        {"RCType", GetRCTypeStringMap, 4, true},
        {"RC2Connect", GetRC2ConnectStringMap, 4, true},
        {"JoystickSpeeds", GetJoystickSpeedsStringMap, 9, true},
        {"ATRFieldOfView", GetATRFieldOfViewStringMap, 3, true},
        {"ATROptions", GetATROptionsStringMap, 6, true},
        {"CompensatorOptions", GetCompensatorOptionsStringMap, 5, true},
        {"AutoPowerOptions", GetAutoPowerOptionsStringMap, 6, true},
        {"AtmosphericUnitOptions", GetAtmosphericUnitOptionsStringMap, 4, true},
        {"TempUnitOptions", GetTempUnitOptionsStringMap, 3, true},
        {"AtmosCorrect", GetAtmosCorrectStringMap, 2, true},
        {"MiscSetting2", GetMiscSetting2StringMap, 2, true},
        {"SearchMethod", GetSearchMethodStringMap, 10, true},
        {"MotorAutomation", GetMotorAutomationStringMap, 3, true},
    };
    for (const List& l : lists)
    {
        const OptionStringMap& display = l.getter(true);
        const OptionStringMap& settings = l.getter(false);
        EXPECT_EQ(display.size(), l.size) << l.name;
        EXPECT_EQ(settings.size(), l.size) << l.name;
        EXPECT_EQ(display == settings, l.same_texts) << l.name;
    }
}

} // namespace
