#include "DevcoreTestSupport.h"
#include "GNSSTestDriver.h"

#include <devcore/DriverEnvironment.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSDriver.h>
#include <devcore/JuniperSystems.h>
#include <gtest/gtest.h>

namespace
{
const char* const kAntennaList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Antennas>"
    "<Antenna><Model>BASE1</Model><Manufacturer>Maker</Manufacturer><Description/>"
    "<Radius>0</Radius><SHMPOffset>0</SHMPOffset>"
    "<Absolute><Source>NGS</Source><L1Offset>91.2</L1Offset><L2Offset>120.1</L2Offset></Absolute></Antenna>"
    "<Antenna><Model>ALIASED</Model><Manufacturer>Maker</Manufacturer><Description/>"
    "<Alias>BASE1</Alias></Antenna>"
    "</Antennas>";

class DriverGlobalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_config = g_environment->ConfigPath();
        WriteBytes(m_folder.File("antinfo.xml"), kAntennaList);
        g_environment->SetConfigPath(String((m_folder.Path().string() + "/").c_str()));
    }
    void TearDown() override { g_environment->SetConfigPath(m_saved_config); }

    ErrorTextCapture m_errors;
    ScratchFolder m_folder;
    String m_saved_config;
};
} // namespace

TEST(DriverEnvironmentTest, FreshAndSetValues)
{
    DriverEnvironment environment;
    EXPECT_TRUE(environment.ConfigPath().IsEmpty());
    EXPECT_TRUE(environment.DataPath().IsEmpty());
    EXPECT_TRUE(environment.JobName().IsEmpty());
    EXPECT_TRUE(environment.NMEALogPath().IsEmpty());
    environment.SetDataPath(L"/data/");
    environment.SetJobName(L"Job 1");
    environment.SetNMEALogPath(L"/logs");
    DriverEnvironment copy(environment);
    EXPECT_EQ(copy.DataPath(), String(L"/data/"));
    EXPECT_EQ(copy.JobName(), String(L"Job 1"));
    EXPECT_EQ(copy.NMEALogPath(), String(L"/logs"));
}

TEST_F(DriverGlobalsTest, FindAntennaLoadsSharedDatabaseOnDemand)
{
    TestGNSSDriver driver;
    GPSAntennaInfo out(L"unchanged", L"unchanged");
    ASSERT_EQ(GPSDriver::FindAntenna(L"MAKER", L"aliased", out), 0);
    EXPECT_EQ(out.m_model, String(L"ALIASED"));
    EXPECT_TRUE(out.m_has_absolute); // aliases were resolved
    EXPECT_NEAR(out.m_absolute_l1, 0.0912, 1e-12);

    GPSAntennaInfo untouched(L"keep", L"keep");
    EXPECT_EQ(GPSDriver::FindAntenna(L"Maker", L"NOPE", untouched), 329);
    EXPECT_EQ(untouched.m_model, String(L"keep"));
    EXPECT_EQ(GPSDriver::FindAntenna(nullptr, nullptr, untouched), 328);
}

TEST_F(DriverGlobalsTest, SharedDatabaseLivesUntilLastDriverGoes)
{
    {
        TestGNSSDriver first;
        auto second = std::make_unique<TestGNSSDriver>();
        GPSAntennaInfo out;
        ASSERT_EQ(GPSDriver::FindAntenna(L"Maker", L"BASE1", out), 0);
        GPSAntennas* shared = GPSDriver::GetGPSAntennas();

        // Another driver going away leaves the database to the one still there.
        second.reset();
        EXPECT_TRUE(GPSDriver::m_antennas.exists());
        EXPECT_EQ(GPSDriver::GetGPSAntennas(), shared);
        EXPECT_FALSE(shared->IsEmpty());
        EXPECT_EQ(GPSDriver::FindAntenna(L"Maker", L"BASE1", out), 0);
    }
    // The last driver frees it; the next use loads a fresh one.
    EXPECT_FALSE(GPSDriver::m_antennas.exists());
    std::filesystem::remove(m_folder.File("antinfo.xml"));
    TestGNSSDriver later;
    GPSAntennaInfo out;
    EXPECT_NE(GPSDriver::FindAntenna(L"Maker", L"BASE1", out), 0);
    EXPECT_TRUE(GPSDriver::m_antennas.exists());
}

TEST_F(DriverGlobalsTest, ReferenceStationAntennaRemembersOffset)
{
    TestGNSSDriver driver;
    // An empty name keeps whatever was known (0 at the start of the process).
    double const start = driver.ReferenceStationAntenna(L"", ANTENNA_OFFSET_ABSOLUTE);
    EXPECT_NEAR(driver.ReferenceStationAntenna(L"BASE1", ANTENNA_OFFSET_ABSOLUTE), 0.0912, 1e-12);
    EXPECT_NEAR(driver.ReferenceStationAntenna(L"BASE1", ANTENNA_OFFSET_RELATIVE), 0.1100, 1e-12);
    // An unknown model keeps the last offset.
    EXPECT_NEAR(driver.ReferenceStationAntenna(L"UNKNOWN", ANTENNA_OFFSET_RELATIVE), 0.1100, 1e-12);
    EXPECT_NEAR(driver.ReferenceStationAntenna(L"", ANTENNA_OFFSET_RELATIVE), 0.1100, 1e-12);
    (void)start;
}

TEST(JuniperSystemsTest, AbsentLibraryReportsNotLoaded)
{
    ErrorTextCapture errors;
    EXPECT_FALSE(JuniperSystems::IsInitialized());
    EXPECT_EQ(JuniperSystems::Initialize(), 370);
    EXPECT_FALSE(JuniperSystems::IsInitialized());
    EXPECT_FALSE(JuniperSystems::s_js_lib.IsLoaded());
    EXPECT_EQ(JuniperSystems::Initialize(), 370);
}
