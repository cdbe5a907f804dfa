#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <devcore/GNSSConversions.h>
#include <devcore/SatOnOffStatusFunctions.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(SatOnOffStatusTest, DefaultsSwitchEverythingButQZSSOn)
{
    SatOnOffStatus status;
    Initialize(status);
    SatOnOffStatusFunctions sats(&status);
    EXPECT_TRUE(sats.IsOn(1, SatGPS));
    EXPECT_TRUE(sats.IsOn(32, SatGPS));
    EXPECT_TRUE(sats.IsOn(38, SatGLONASS)); // bit 0 of the GLONASS word
    EXPECT_TRUE(sats.IsOn(71, SatGalileo));
    EXPECT_TRUE(sats.IsOn(120, SatSBAS));
    EXPECT_TRUE(sats.IsOn(161, SatBeiDou));
    for (int prn = 193; prn <= 224; ++prn)
        EXPECT_FALSE(sats.IsOn(prn, SatQZSS)) << prn;
    EXPECT_EQ(status.m_glonass_base, 37);
    EXPECT_EQ(status.m_galileo_base, 70);
    EXPECT_EQ(status.m_other_base, 119);
    EXPECT_EQ(status.m_beidou_base, 160);
    EXPECT_EQ(status.m_qzss_base, 192);
}

TEST(SatOnOffStatusTest, IndexAndWordPerConstellation)
{
    SatOnOffStatus status;
    Initialize(status);
    SatOnOffStatusFunctions sats(&status);
    struct Case
    {
        int number;
        SatType type;
        unsigned int* word;
        int index;
    };
    const Case cases[] = {
        {1, SatGPS, &status.m_gps_mask, 0},
        {32, SatGPS, &status.m_gps_mask, 31},
        {38, SatGLONASS, &status.m_glonass_mask, 0},
        {71, SatGalileo, &status.m_galileo_mask, 0},
        {193, SatQZSS, &status.m_qzss_mask, 0},
        {192, SatBeiDou, &status.m_beidou_mask, 31},
        {120, SatSBAS, &status.m_other_mask, 0},
        {130, SatStarFire, &status.m_other_mask, 10},
        {150, SatNone, &status.m_other_mask, 30},
        // No range check: the index simply leaves 0 to 31.
        {40, SatGPS, &status.m_gps_mask, 39},
        {37, SatGLONASS, &status.m_glonass_mask, -1},
    };
    for (const Case& c : cases)
    {
        int index = 1000;
        EXPECT_EQ(sats.GetIndexAndOnOff(c.number, c.type, index), c.word) << c.number;
        EXPECT_EQ(index, c.index) << c.number;
    }
}

TEST(SatOnOffStatusTest, SwitchingChangesOnlyTheSatellitesBit)
{
    SatOnOffStatus status;
    Initialize(status);
    SatOnOffStatusFunctions sats(&status);
    sats.SetSatStatus(40, SatGLONASS, false);
    EXPECT_EQ(status.m_glonass_mask, 0xFFFFFFFFu & ~(1u << 2));
    EXPECT_FALSE(sats.IsOn(40, SatGLONASS));
    EXPECT_TRUE(sats.IsOn(39, SatGLONASS));
    EXPECT_EQ(status.m_gps_mask, 0xFFFFFFFFu);

    sats.SetSatStatus(200, SatQZSS, true);
    EXPECT_EQ(status.m_qzss_mask, 1u << 7);

    // A copy works on the same record.
    SatOnOffStatusFunctions copy(sats);
    copy.SetSatStatus(40, SatGLONASS, true);
    EXPECT_TRUE(sats.IsOn(40, SatGLONASS));
}

TEST(SatOnOffStatusTest, SatellitesWithoutABitChangeNothing)
{
    SatOnOffStatus status;
    Initialize(status);
    const SatOnOffStatus before = status;
    SatOnOffStatusFunctions sats(&status);
    for (int number : {0, 33, -5, 1000, INT32_MIN, INT32_MAX})
    {
        sats.SetSatStatus(number, SatGPS, false);
        sats.SetSatStatus(number, SatQZSS, true);
        EXPECT_FALSE(sats.IsOn(number, SatQZSS)) << number;
    }
    EXPECT_EQ(std::memcmp(&before, &status, sizeof status), 0);
}

TEST(SatOnOffStatusTest, SetConstellationOnFillsTheWord)
{
    SatOnOffStatus status;
    Initialize(status);
    SatOnOffStatusFunctions sats(&status);
    sats.SetConstellationOn(SatQZSS);
    EXPECT_EQ(status.m_qzss_mask, 0xFFFFFFFFu);
    status.m_other_mask = 0;
    sats.SetConstellationOn(SatStarFire);
    EXPECT_EQ(status.m_other_mask, 0xFFFFFFFFu);
}

TEST(SatOnOffStatusTest, WithoutARecordNothingIsOn)
{
    SatOnOffStatusFunctions sats(nullptr);
    int index = 0;
    EXPECT_EQ(sats.GetIndexAndOnOff(1, SatGPS, index), nullptr);
    EXPECT_FALSE(sats.IsOn(1, SatGPS));
    sats.SetSatStatus(1, SatGPS, true);
    sats.SetConstellationOn(SatGPS);
}

TEST(SatTypeFromPRNTest, RangesGiveTheirSystem)
{
    struct Case
    {
        int first, last;
        SatType type;
    };
    const Case cases[] = {
        {1, 32, SatGPS},       {33, 99, SatGLONASS}, {100, 119, SatBeiDou}, {120, 160, SatSBAS},
        {161, 192, SatBeiDou}, {193, 200, SatQZSS},  {201, 235, SatBeiDou},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SatTypeFromPRN(c.first), c.type) << c.first;
        EXPECT_EQ(SatTypeFromPRN(c.last), c.type) << c.last;
    }
}

TEST(SatTypeFromPRNTest, UnknownNumbersAreLogged)
{
    char pattern[] = "/tmp/sattypeXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "debug.txt").string();
    ASSERT_EQ(g_debug->TurnDebugLoggingOn(String(path.c_str()), true, true, false, false, false, 0xFFFFFFFFu,
                                          false),
              0);
    for (int number : {0, 236, -1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(SatTypeFromPRN(number), SatNone) << number;
    g_debug->TurnDebugLoggingOff();

    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("SatTypeFromPRN unrecognized PRN 0!"), std::string::npos);
    EXPECT_NE(text.find("SatTypeFromPRN unrecognized PRN 236!"), std::string::npos);
    EXPECT_NE(text.find("SatTypeFromPRN unrecognized PRN -2147483648!"), std::string::npos);
    fs::remove_all(dir);
}
