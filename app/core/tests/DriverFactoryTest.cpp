#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverFactory.h>
#include <core/instruments/InstrumentModelTable.h>
#include <core/instruments/SimulatedEntry.h>
#include <devcore/drivers/SimpleTSSimulationDriver.h>
#include <devcore/protocols/Protocol.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/Registry.h>
#include <platform/Resources.h>
#include <set>
#include <string>
#include <unistd.h>

namespace
{
struct Expected
{
    int32_t make;
    uint32_t index;
    const char* driver; // "" for no row or no driver
    uint32_t name_id;
    const char* protocol;
    const wchar_t* argument;
};

class ScopedHome
{
public:
    ScopedHome()
    {
        path_ = std::filesystem::temp_directory_path() /
                ("zyvant-factory-" + std::to_string(getpid()) + "-" + std::to_string(++counter_));
        std::filesystem::create_directories(path_);
        setenv("ZYVANT_HOME", path_.c_str(), 1);
    }
    ~ScopedHome()
    {
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

void SetBuiltInGNSSName(const wchar_t* name)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"Drivers\\BuiltIn\\GPS", 0, nullptr, 0, KEY_READ, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, L"GNSSname", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                            static_cast<DWORD>((std::wcslen(name) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}
} // namespace

TEST(InstrumentModelTable, LookupFallsBackToTheMakesOtherRow)
{
    const Expected cases[] = {
        {75, 0, "GeoMaxZenith1020", 8641, "GeoElectronProtocol", L""},
        {75, 46, "GeoMaxZenith1020", 8641, "GeoElectronProtocol", L""},
        {75, 1000, "GeoMaxZenith1020", 8641, "GeoElectronProtocol", L""},
        {52, 12, "SouthS82T", 8566, "TrimbleGPSProtocol", L""},
        {52, 26, "SouthS82T", 8628, "TrimbleGPSProtocol", L""},
        {54, 53, "HiTargetQBox8Dispatch", 27229, "", L""},
        {54, 46, "HiTargetQBox8", 27229, "NovatelOEM4Protocol", L"Novatel OEM4 Protocol"},
        {54, 0, "NovatelOEM3", 6005, "NovatelOEM3Protocol", L""},
        {54, 14, "", 8577, "", L""},
        {54, 27, "", 8653, "", L""},
        {60, 6, "HemisphereTechGeoZeniteTwo", 27074, "AshtechProtocol", L"1"},
        {60, 5, "NMEADispatchDriver", 395, "", L""},
        {60, 7, "NMEADispatchDriver", 395, "", L""},
        {40, 0, "SeptentrioPolaRx", 8441, "SeptentrioProtocol", L""},
        {40, 1000, "SeptentrioPolaRx", 8441, "SeptentrioProtocol", L""},
        {40, 14, "PentaxSMT888_V3", 12545, "SeptentrioAsterProtocol", L""},
        {50, 0, "SokkiaSet1WayDriver", 4217, "SokkiaTSProtocol", L"10"},
        {50, 7, "SokkiaTSDriver2Way", 4191, "SokkiaTSProtocol", L"10"},
        {50, 45, "ChampionT2Driver", 27132, "StonexR2PlusW_TSProtocol", L"10"},
        {64, 26, "TopconMSDriver", 12569, "SokkiaTSProtocol", L"10"},
        {71, 13, "HuaceOEMVX90F", 6327, "Huace_OEM4Protocol", L"Huace OEM4 Protocol"},
        {71, 14, "HuaceTrimbleX90D", 6326, "Huace_TrimbleGPSProtocol", L""},
        {35, 3, "NavComSF3050", 6214, "SapphireProtocol", L"Sapphire Protocol"},
        {70, 0, "SimpleGPSSimulation", 385, "Protocol", L"Protocol"},
        {91, 5, "SimpleTSSimulationDriver", 27237, "SimpleProtocol", L""},
        {93, 0, "SimpleRTSSimulation", 8787, "SimpleProtocol", L""},
        {85, 2, "NVSArcher2_RTCM|UBloxFendrel2_RTCM", 27164, "NVSBINRProtocol", L""},
        {95, 3, "V2GPS::V2GPSDriver", 27291, "", L""},
    };
    for (const Expected& e : cases)
    {
        SCOPED_TRACE(std::to_string(e.make) + "/" + std::to_string(e.index));
        const InstrumentModelRow* row = FindInstrumentModel(e.make, e.index);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->driver, e.driver);
        EXPECT_EQ(row->name_id, e.name_id);
        EXPECT_STREQ(row->protocol, e.protocol);
        EXPECT_STREQ(row->argument, e.argument);
    }
    // Makes without a row for other indexes, and codes the table does not hold.
    for (auto [make, index] : {std::pair<int32_t, uint32_t>{35, 1}, {53, 11}, {53, 99}, {85, 4}})
    {
        const InstrumentModelRow* row = FindInstrumentModel(make, index);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->driver, "");
    }
    for (int32_t make : {0, 34, 74, int('J'), int('X'), 96, 127, -1})
        EXPECT_EQ(FindInstrumentModel(make, 0), nullptr) << make;
}

TEST(InstrumentModelTable, ShapeOfTheTable)
{
    unsigned count = 0;
    const InstrumentModelRow* rows = GetInstrumentModelRows(count);
    std::set<int32_t> makes;
    unsigned listed = 0, withoutDriver = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        makes.insert(rows[i].make);
        if (rows[i].index >= 0)
        {
            ++listed;
            if (!*rows[i].driver)
                ++withoutDriver;
            // A listed index appears once per make.
            EXPECT_EQ(FindInstrumentModel(rows[i].make, static_cast<uint32_t>(rows[i].index)), &rows[i]);
        }
    }
    EXPECT_EQ(makes.size(), 44u);
    EXPECT_EQ(listed, 480u);
    EXPECT_EQ(withoutDriver, 2u);
}

TEST(DriverFactory, SimulationsAreCreatedWithTheirNames)
{
    ScopedHome home;
    static const ResourceText texts[] = {{385, L"GNSS simulation"}, {27237, L"Total station simulation"}};
    HINSTANCE module = RegisterResourceModule(texts, 2);
    HINSTANCE previous = String::GetDefaultResource();
    String::SetDefaultResource(module);

    IPositionDriver* gnss = CreatePositionDriver(70, 0);
    ASSERT_NE(gnss, nullptr);
    EXPECT_STREQ(gnss->GetName().c_str(), L"GNSS simulation");
    gnss->Release();

    IPositionDriver* ts = CreatePositionDriver(91, 3);
    ASSERT_NE(ts, nullptr);
    EXPECT_STREQ(ts->GetName().c_str(), L"Total station simulation");
    ts->Release();

    IPositionDriver* rts = CreatePositionDriver(93, 0);
    ASSERT_NE(rts, nullptr);
    rts->Release();

    String::SetDefaultResource(previous);
    UnregisterResourceModule(module);
}

TEST(DriverFactory, NoDriverWithoutARowOrItsLibrary)
{
    ScopedHome home;
    EXPECT_EQ(CreatePositionDriver(0, 0), nullptr); // no make in the table
    EXPECT_EQ(CreatePositionDriver('X', 0), nullptr);
    EXPECT_EQ(CreatePositionDriver(127, 0), nullptr);
    EXPECT_EQ(CreatePositionDriver(35, 1), nullptr);  // no row for the index
    EXPECT_EQ(CreatePositionDriver(54, 14), nullptr); // listed without a driver
    EXPECT_EQ(CreatePositionDriver(53, 11), nullptr);
    if (!IsDriverClassRegistered("SeptentrioPolaRx"))
        EXPECT_EQ(CreatePositionDriver(40, 0), nullptr); // its library is not linked
}

namespace
{
int g_protocolsMade = 0;
int g_protocolsReleased = 0;
String g_lastArgument;
bool g_lastHadProtocol = false;

class CountingProtocol : public Protocol
{
public:
    explicit CountingProtocol(const String& name) : Protocol(name) { ++g_protocolsMade; }
    void Release() override
    {
        ++g_protocolsReleased;
        Protocol::Release();
    }
};

IProtocol* MakeCountingProtocol(const String& argument)
{
    g_lastArgument = argument;
    return new CountingProtocol(argument);
}

IPositionDriver* FailingDriver(const DoDynObjectInfo&, IProtocol*)
{
    return nullptr;
}

IPositionDriver* RecordingDriver(const DoDynObjectInfo& info, IProtocol* protocol)
{
    g_lastHadProtocol = protocol != nullptr;
    return new SimpleTSSimulationDriver(info, protocol, nullptr, nullptr);
}
} // namespace

TEST(DriverFactory, RegisteredLibrariesAndFailedConstruction)
{
    ScopedHome home;
    EXPECT_FALSE(RegisterDriverClass("", &FailingDriver));
    EXPECT_FALSE(RegisterDriverClass("X", nullptr));

    // A driver that cannot be made does not leave its protocol behind.
    ASSERT_TRUE(RegisterProtocolClass("NavComProtocol", &MakeCountingProtocol));
    ASSERT_TRUE(RegisterDriverClass("StarFire", &FailingDriver));
    g_protocolsMade = g_protocolsReleased = 0;
    EXPECT_EQ(CreatePositionDriver(35, 0), nullptr);
    EXPECT_EQ(g_protocolsMade, 1);
    EXPECT_EQ(g_protocolsReleased, 1);
    EXPECT_STREQ(g_lastArgument.c_str(), L"NavCom Protocol");

    // Built-in receivers: the module's name picks the family.
    ASSERT_TRUE(RegisterProtocolClass("NVSBINRProtocol", &MakeCountingProtocol));
    ASSERT_TRUE(RegisterDriverClass("NVSArcher2", &RecordingDriver));
    ASSERT_TRUE(RegisterDriverClass("UBloxFendrel2", &RecordingDriver));
    EXPECT_FALSE(IsBuiltInGNSSUBlox()); // no registry key
    IPositionDriver* driver = CreatePositionDriver(85, 0);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(g_lastHadProtocol);
    driver->Release();

    SetBuiltInGNSSName(L"u-blox NEO-M8");
    EXPECT_STREQ(GetJuniperBuiltInGPS().c_str(), L"u-blox NEO-M8");
    EXPECT_TRUE(IsBuiltInGNSSUBlox());
    driver = CreatePositionDriver(85, 1);
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(g_lastHadProtocol);
    driver->Release();
    EXPECT_EQ(CreatePositionDriver(85, 4), nullptr);

    SetBuiltInGNSSName(L"NVS NV08C");
    EXPECT_FALSE(IsBuiltInGNSSUBlox());
}

TEST(DriverFactory, ManualSimulationAsksThePrompts)
{
    double h = 0, v = 0, d = 0;
    SetSimulatedEntryPrompts(nullptr, nullptr);
    EXPECT_EQ(AskSimulatedMeasurement(h, v, d), SIMULATED_ENTRY_CANCELLED);
    SetSimulatedEntryPrompts(
        [](double& hz, double& vt, double& sd)
        {
            hz = 1.0, vt = 1.5, sd = 12.5;
            return ErrorID(0);
        },
        [](double&, double&) { return ErrorID(7); });
    EXPECT_EQ(AskSimulatedMeasurement(h, v, d), 0);
    EXPECT_DOUBLE_EQ(d, 12.5);
    EXPECT_EQ(AskSimulatedAngles(h, v), SIMULATED_ENTRY_CANCELLED);
    SetSimulatedEntryPrompts(nullptr, nullptr);
}

TEST(DriverFactory, ReceiversOfTheGPSLibrary)
{
    ScopedHome home;
    static const ResourceText texts[] = {{27241, L"Emlid Reach"}, {27034, L"GS14"}};
    HINSTANCE module = RegisterResourceModule(texts, 2);
    HINSTANCE previous = String::GetDefaultResource();
    String::SetDefaultResource(module);

    // A plain NMEA model takes the protocol the model table names.
    IPositionDriver* emlid = CreatePositionDriver(60, 8);
    ASSERT_NE(emlid, nullptr);
    EXPECT_STREQ(emlid->GetName().c_str(), L"Emlid Reach");
    emlid->Release();
    // A dispatch model, written with its namespace in the table.
    IPositionDriver* leica = CreatePositionDriver(81, 6);
    ASSERT_NE(leica, nullptr);
    EXPECT_STREQ(leica->GetName().c_str(), L"GS14");
    leica->Release();
    EXPECT_TRUE(IsDriverClassRegistered("LeicaGPS::LeicaGPSGS14"));
    EXPECT_EQ(CreatePositionDriver(81, 5), nullptr); // a Leica index without a model

    String::SetDefaultResource(previous);
    UnregisterResourceModule(module);
}
