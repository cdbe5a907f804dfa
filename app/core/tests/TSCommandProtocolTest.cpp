#include <cmath>
#include <core/data/TSCommandProtocol.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(TSCommandProtocol, AnglesBetweenPackedDMSAndUnits)
{
    struct Case
    {
        double packed;
        int unit;
        double expected;
    };
    const Case cases[] = {
        {90.3015, 0, 90.3015},           // packed stays packed
        {90.3000, 1, 100.5555555555556}, // gons
        {0.0300, 2, 180.0},              // seconds of arc
        {180.0, 3, M_PI},                // radians
        {360.0, 3, 2 * M_PI},            // a full circle is not above 2π
        {45.3000, 4, 45.5},              // decimal degrees
        {90.0, 9, 1600.0},               // mils
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(PackedDMSToUnitAngle(c.packed, c.unit), c.expected, 1e-9) << c.packed << " " << c.unit;
        if (c.packed < 360.0)
            EXPECT_NEAR(UnitAngleToPackedDMS(c.expected, c.unit), c.packed, 1e-9)
                << c.packed << " " << c.unit;
    }
    // Gons to mils through packed DMS.
    EXPECT_NEAR(ConvertAngleUnits(100.0, 1, 9), 1600.0, 1e-6);
}

TEST(TSCommandProtocol, GSIWordValues)
{
    struct Case
    {
        const char* word;
        bool tenfold;
        int unitKind;
        double expected;
    };
    const Case cases[] = {
        {"21.323+45000000", false, 1, 90.0},            // decimal degrees, 450 reduced to 90
        {"21.322+10000000", false, 1, 90.0},            // gons: 100 gon
        {"21.324+09030150", false, 1, 90.3015},         // packed DMS stays packed
        {"31..00+00012345", false, 1, 12.345},          // metres, metric job
        {"31..01+00012345", false, 1, 12.345 * 0.3048}, // feet in a metric job
        {"31..01+00012345", false, 0, 12.345},          // feet in a feet job
        {"31..01+00012345", true, 0, 123.45},           // tenfold
        {"31..06+00123456", false, 1, 12.3456},         // tenths of millimetres
        {"31..0", false, 1, 0.0},                       // too short to carry a value
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DecodeGSIWordValue(c.word, c.tenfold, c.unitKind), c.expected, 1e-9) << c.word;
}

TEST(TSCommandProtocol, ChecksummedFrames)
{
    EXPECT_EQ(XorChecksum("abc"), 96);
    EXPECT_EQ(XorChecksum(""), 0);
    char frame[32];
    BuildChecksummedFrame("abc", frame, sizeof frame);
    EXPECT_EQ(std::string(frame), std::string("abc096\x03"));
}
