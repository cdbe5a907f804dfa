#include <cmath>
#include <core/raw/NgsDatasheet.h>
#include <gtest/gtest.h>
#include <string>

// The datasheets under tests/data/ngs are written by hand in the layout of published NGS
// datasheets (the starred block of current control values, the geoid height line below it).
namespace
{
constexpr double kDeg = 3.14159265358979323846 / 180.0;

TEST(NgsDatasheetTest, AnglesByHemisphere)
{
    struct Case
    {
        const char* text;
        double degrees;
    } cases[] = {
        {"N390512.34567", 39.0 + 5.0 / 60.0 + 12.34567 / 3600.0},
        {"W0771234.56789", -(77.0 + 12.0 / 60.0 + 34.56789 / 3600.0)},
        {"S123000", -12.5},
        {"E0010000.0", 1.0},
        {"n390512.34567", 0.0},
        {"3905", 0.0},
        {"N3", 0.0},
        {"", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParseNgsAngle(c.text), c.degrees * kDeg, 1e-12) << c.text;
    EXPECT_EQ(ParseNgsAngle(nullptr), 0.0);
}

TEST(NgsDatasheetTest, StationLinesAndDatasheetPaths)
{
    NgsStation s;
    ASSERT_TRUE(ParseNgsStationLine("TT1234,TEST MARK ONE,N390808.66429,W0771308.01325,Yes", "Yes", s));
    EXPECT_EQ(s.m_Pid, "TT1234");
    EXPECT_EQ(s.m_Designation, "TEST MARK ONE");
    EXPECT_NEAR(s.m_Latitude / kDeg, 39.0 + 8.0 / 60.0 + 8.66429 / 3600.0, 1e-12);
    EXPECT_TRUE(s.m_HasPublishedHeight);
    ASSERT_TRUE(ParseNgsStationLine("TT1,X,N1,W1,No", "Yes", s));
    EXPECT_FALSE(s.m_HasPublishedHeight);
    EXPECT_FALSE(ParseNgsStationLine("TT1,X,N1", "Yes", s));

    EXPECT_EQ(NgsDatasheetPath("C:\\ngs\\list.txt", "TT1234"), "C:/ngs/TT1234.htm");
    EXPECT_EQ(NgsDatasheetPath("/data/list.txt", "../../etc/passwd"), "");
    EXPECT_EQ(NgsDatasheetPath("", "TT1234"), "");
}

TEST(NgsDatasheetTest, EllipsoidHeightFromTheDatasheet)
{
    const std::string folder = std::string(ZYVANT_TEST_DATA) + "/ngs/";
    struct Case
    {
        const char* file;
        const char* pid;
        bool found;
        double height;
    } cases[] = {
        {"TT1234.htm", "TT1234", true, 85.204},          // the ellipsoid height line
        {"TT5678.htm", "TT5678", true, 25.431 - 32.712}, // orthometric plus geoid height
        {"TT5678.htm", "TT9999", false, -1.0},           // no height in its block
        {"TT5678.htm", "ZZ0000", false, -1.0},           // not on the sheet
        {"missing.htm", "TT1234", false, -1.0},
    };
    for (const Case& c : cases)
    {
        double height = -1.0;
        bool found = true;
        ReadNgsDatasheetHeight(folder + c.file, c.pid, height, found);
        EXPECT_EQ(found, c.found) << c.pid;
        EXPECT_NEAR(height, c.height, 1e-9) << c.pid;
    }
}
} // namespace
