// Almanac sentences: GPS ALM and GLONASS MLA sentences become almanac
// records, and their numbering tells where a sequence stands.

#include "RecordingGNSSDriver.h"

#include <basekit/Ephemeris.h>
#include <basekit/KorvaneTime.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{
struct DriverDeleter
{
    void operator()(GPSDriver* driver) const { driver->Release(); }
};
using Driver = std::unique_ptr<MinimalGNSSDriver, DriverDeleter>;
constexpr double PI = 3.141592653589793;

std::string ALM(int total, int number, const std::string& inclination = "0000",
                const std::string& af0 = "000")
{
    return "$GPALM," + std::to_string(total) + "," + std::to_string(number) + ",15,1100,00,441d,90," +
           inclination + ",fd5e,a10c9f,4a2da4,686e81,58cbe1," + af0 + ",001*5B";
}
} // namespace

TEST(GPSAlmanacSentences, SequenceState)
{
    Driver driver(new MinimalGNSSDriver);
    int total = 0, number = 0;
    Ephemeris out;
    for (int n = 1; n <= 31; ++n)
    {
        EXPECT_TRUE(driver->ParseALM(ALM(31, n).c_str(), total, number, out)) << n;
        EXPECT_EQ(31, total);
        EXPECT_EQ(n, number);
        EXPECT_EQ(n == 31, driver->m_almanac_complete);
    }

    // A single sentence sets both; without a first sentence nothing starts,
    // yet the record is filled.
    driver->m_almanac_started = driver->m_almanac_complete = false;
    EXPECT_TRUE(driver->ParseALM(ALM(1, 1).c_str(), total, number, out));
    EXPECT_TRUE(driver->m_almanac_complete);
    driver->m_almanac_started = driver->m_almanac_complete = false;
    EXPECT_FALSE(driver->ParseALM(ALM(3, 3).c_str(), total, number, out));
    EXPECT_FALSE(driver->m_almanac_complete);
    EXPECT_EQ(15, out.prn);
}

TEST(GPSAlmanacSentences, GPSFieldsAndScaling)
{
    Driver driver(new MinimalGNSSDriver);
    int total = 0, number = 0;
    Ephemeris out;
    driver->ParseALM(ALM(1, 1).c_str(), total, number, out);
    EXPECT_EQ(15, out.prn);
    EXPECT_EQ(76, out.week); // 1100 modulo 1024
    EXPECT_EQ(SatGPS, out.system);
    EXPECT_EQ(589824.0, out.timeOfApplicability); // 0x90 * 4096 s
    EXPECT_DOUBLE_EQ(0x441d / 2097152.0, out.eccentricity);
    EXPECT_DOUBLE_EQ(0.9424777960769379, out.orbitalInclination);
    EXPECT_DOUBLE_EQ(0xa10c9f / 2048.0, out.sqrtA);
    EXPECT_DOUBLE_EQ((0xfd5e - 65536) / std::ldexp(1.0, 38) * PI, out.rateOfRightAscension);
    EXPECT_DOUBLE_EQ(0x4a2da4 / std::ldexp(1.0, 23) * PI, out.argumentOfPerigee);
    EXPECT_DOUBLE_EQ(1 / std::ldexp(1.0, 38), out.af1);

    // Signed fields take their width from the digits present.
    const std::vector<std::tuple<std::string, std::string, double, double>> cases = {
        {"FFFF", "FFF", 0.3 * PI - PI / 524288.0, -1.0 / 1048576.0},
        {"7FFF", "7FF", 0.3 * PI + 32767 * PI / 524288.0, 2047.0 / 1048576.0},
        {"", "", 0.3 * PI, 0.0},
    };
    for (const auto& [inclination, af0, expected_inclination, expected_af0] : cases)
    {
        driver->ParseALM(ALM(1, 1, inclination, af0).c_str(), total, number, out);
        EXPECT_DOUBLE_EQ(expected_inclination, out.orbitalInclination) << inclination;
        EXPECT_DOUBLE_EQ(expected_af0, out.af0) << af0;
    }
}

TEST(GPSAlmanacSentences, GLONASSFieldsGoToTheConversion)
{
    Driver driver(new MinimalGNSSDriver);
    const KorvaneTime time(1765000000L, 0);
    int total = 0, number = 0;
    Ephemeris out;
    const std::string sentence =
        "$GPMLA,24,3,07,1234,0D,1a2b,fff0,8a1c,0000,ffe2,3c5a1,1234a,0ff,0000,ffe0*5A";
    EXPECT_FALSE(driver->ParseMLA(sentence.c_str(), &time, total, number, out));
    EXPECT_EQ(24, total);
    EXPECT_EQ(3, number);

    Ephemeris expected;
    expected.ConvertFromGLONASSAlmanac(&time, 7, 5, 1, 1234, 0x1234a / 1048576.0, 0x3c5a1 / 32.0,
                                       0xff / 1048576.0, -30 / 512.0, -16 / 16384.0, 0x1a2b / 1048576.0,
                                       (0x8a1c - 65536) / 32768.0, -32 / 262144.0);
    EXPECT_EQ(expected.prn, out.prn);
    EXPECT_EQ(expected.system, out.system);
    EXPECT_EQ(expected.health, out.health);
    EXPECT_DOUBLE_EQ(expected.eccentricity, out.eccentricity);
    EXPECT_DOUBLE_EQ(expected.sqrtA, out.sqrtA);
    EXPECT_DOUBLE_EQ(expected.rightAscensionAtWeek, out.rightAscensionAtWeek);
    EXPECT_DOUBLE_EQ(expected.argumentOfPerigee, out.argumentOfPerigee);
    EXPECT_DOUBLE_EQ(expected.meanAnomaly, out.meanAnomaly);
    EXPECT_DOUBLE_EQ(expected.timeOfApplicability, out.timeOfApplicability);
}

TEST(GPSAlmanacSentences, BrokenSentencesNeverReadPastTheirEnd)
{
    Driver driver(new MinimalGNSSDriver);
    int total = 0, number = 0;
    Ephemeris out;
    const KorvaneTime time(1765000000L, 0);
    const std::vector<std::string> cases = {
        "",
        "$GPALM",
        "$GPALM,",
        "$GPALM,2,1,",
        "$GPALM,,,,,,,,,,,,,,,,,,,,,",
        std::string("$GPALM,1,1,\x01\xff\x80zz,FFFFFFFFFFFFFFFFFFFFFFFF*")};
    for (const std::string& s : cases)
    {
        driver->ParseALM(s.c_str(), total, number, out);
        driver->ParseMLA(s.c_str(), &time, total, number, out);
    }
    driver->ParseALM(nullptr, total, number, out);
    driver->ParseMLA(nullptr, nullptr, total, number, out);
    EXPECT_EQ(0, total);
}
