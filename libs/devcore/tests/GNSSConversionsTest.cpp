#include <devcore/GNSSConversions.h>
#include <gtest/gtest.h>
#include <numbers>

TEST(GNSSConversionsTest, Rates)
{
    const std::pair<PosRate, int> rates[] = {{POS_RATE_1HZ, 1},   {POS_RATE_2HZ, 2},   {POS_RATE_5HZ, 5},
                                             {POS_RATE_10HZ, 10}, {POS_RATE_25HZ, 25}, {POS_RATE_20HZ, 20}};
    for (const auto& [rate, hertz] : rates)
    {
        EXPECT_EQ(PosRateToHertz(rate), hertz);
        EXPECT_EQ(HertzToPosRate(hertz), rate);
    }
    EXPECT_EQ(PosRateToHertz(static_cast<PosRate>(64)), 1);
    EXPECT_EQ(HertzToPosRate(3), POS_RATE_1HZ);

    const std::pair<int, double> intervals[] = {
        {0, 0},  {0x80000, 0}, {1, 0.05},  {2, 0.1},    {4, 0.2},      {8, 0.5}, {16, 1.0},
        {32, 2}, {512, 6},     {8192, 10}, {16384, 20}, {0x40000, 60}, {3, 1.0}, {0x100000, 1.0}};
    for (const auto& [rate, seconds] : intervals)
        EXPECT_DOUBLE_EQ(NMEAOutputRateToSeconds(static_cast<NMEAOutputRate>(rate)), seconds) << rate;
}

TEST(GNSSConversionsTest, PositionQualityNames)
{
    EXPECT_EQ(PositionQualityBitsToEnum(QUALITY_OPTION_LOW), POSITION_QUALITY_LOW);
    EXPECT_EQ(PositionQualityBitsToEnum(QUALITY_OPTION_MEDIUM_SW), POSITION_QUALITY_MEDIUM_SW);
    EXPECT_EQ(PositionQualityBitsToEnum(QUALITY_OPTION_HIGH), POSITION_QUALITY_HIGH);
    EXPECT_EQ(PositionQualityBitsToEnum(static_cast<QualityOptions>(3)), POSITION_QUALITY_NONE);

    EXPECT_EQ(GetPositionQualityStringMap(true).size(), 6u);
    EXPECT_EQ(GetPositionQualityUIString(POSITION_QUALITY_PNT_I), L"PNT-I");
    EXPECT_EQ(GetPositionQualityINIString(POSITION_QUALITY_MEDIUM_SW), L"Medium SW");
    EXPECT_TRUE(GetPositionQualityString(static_cast<PositionQuality>(9), true).IsEmpty());
    EXPECT_EQ(GetPositionQualityFromString(L"medium sw", false), POSITION_QUALITY_MEDIUM_SW);
    EXPECT_EQ(GetPositionQualityFromString(L"NONE", true), POSITION_QUALITY_NONE);
    EXPECT_EQ(GetPositionQualityFromString(L"", true), POSITION_QUALITY_HIGH);
}

TEST(GNSSConversionsTest, NMEANumbers)
{
    const std::pair<int, int> numbers[] = {{1, 1},   {32, 32}, {33, 120}, {64, 151},
                                           {65, 38}, {96, 69}, {97, 97}};
    for (const auto& [id, prn] : numbers)
        EXPECT_EQ(PRNFromNMEASVID(id), prn) << id;
    EXPECT_EQ(SatTypeFromNMEASVID(40), SatSBAS);
    EXPECT_EQ(SatTypeFromNMEASVID(70), SatGLONASS);
    EXPECT_EQ(SatTypeFromNMEASVID(5), SatGPS);
}

TEST(GNSSConversionsTest, OrientationOfATiltedPole)
{
    constexpr double pi = std::numbers::pi;
    struct Case
    {
        double length, xTilt, yTilt, heading, orientation;
    };
    const Case cases[] = {
        {2, 0, 0.1, 0, 0},                // leaning north
        {2, 0.1, 0, 0, 3 * pi / 2},       // x tilt leans west
        {2, 0, 0, 1, 3 * pi / 2},         // no lean at all
        {2, -0.1, 0, 0, pi / 2},          // east
        {2, 0, -0.1, 0, pi},              // south
        {2, 0, 0.1, pi / 2, pi / 2},      // north in the sensor, sensor facing east
        {2, 0, 0.1, -pi / 2, 3 * pi / 2}, // negative heading brought into range
        {2, 0, 0.1, 2 * pi + 0.5, 0.5},   // heading beyond a full turn
        {2, -0.1, 0.1, 0, pi / 4},        // north-east
    };
    for (const Case& c : cases)
    {
        const double result = CalcOrientationFromHeading(c.length, c.xTilt, c.yTilt, c.heading);
        EXPECT_NEAR(result, c.orientation, 1e-12) << c.xTilt << " " << c.yTilt << " " << c.heading;
        EXPECT_GE(result, 0.0);
        EXPECT_LT(result, 2 * pi);
    }
}
