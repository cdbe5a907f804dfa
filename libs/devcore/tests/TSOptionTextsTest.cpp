#include <devcore/TSOptionTexts.h>
#include <gtest/gtest.h>

namespace
{

class TSOptionTexts : public ::testing::Test
{
protected:
    void TearDown() override { ClearAllLists(); }
};

TEST_F(TSOptionTexts, ParsersAndTheirDefaults)
{
    EXPECT_EQ(GetEdmModesFromString(L"no such mode", true), EDM_FINE_1MM);
    EXPECT_EQ(GetEdmModesFromString(L"reflectorless", false), EDM_REFLECTORLESS);
    EXPECT_EQ(GetPrismOffsetFromString(L"no such prism", false), PRISM_MPR122_360);
    EXPECT_EQ(GetTargetIDFromString(L"no such prism", false), PRISM_CUSTOM);
    EXPECT_EQ(GetTargetIDFromString(L"mt900", true), PRISM_MT900);
    EXPECT_EQ(GetLowMedHighFromString(L"auto", true), LMH_AUTO);
    EXPECT_EQ(GetLowMedHighFromString(L"User defined", false), LMH_USER_DEFINED);
    EXPECT_EQ(GetTargetTypeFromString(L"TARGET SHEET", false), TARGET_TYPE_TARGET_SHEET);
}

TEST_F(TSOptionTexts, PrismOffsetSettingsTexts)
{
    EXPECT_EQ(GetPrismOffsetINIString(PRISM_MT1000), String(L"MT1000"));
    EXPECT_EQ(GetPrismOffsetFromString(L"MT1000", true), PRISM_MT1000);
    EXPECT_EQ(GetPrismOffsetFromString(L"MT1000", false), PRISM_MT1000);
    EXPECT_TRUE(GetPrismOffsetINIString(static_cast<PrismOffset>(256)).IsEmpty());
    EXPECT_TRUE(GetPrismOffsetINIString(static_cast<PrismOffset>(0x20000000)).IsEmpty());
    EXPECT_EQ(GetPrismOffsetINIString(PRISM_CUSTOM), String(L"Custom"));
}

TEST_F(TSOptionTexts, ReflectorlessTargetTypes)
{
    for (int type : {4, 8, 12})
        EXPECT_TRUE(IsTypeReflectorless(static_cast<TargetType>(type))) << type;
    for (int type : {0, 1, 2, 16, 3})
        EXPECT_FALSE(IsTypeReflectorless(static_cast<TargetType>(type))) << type;
}

TEST_F(TSOptionTexts, TrackingStatusTexts)
{
    EXPECT_EQ(GetTrackStatusAsString(TS_TRACKING_STANDBY), String(L"Standby"));
    EXPECT_EQ(GetTrackStatusAsString(TS_TRACKING_WAITING_FOR_READING), String(L"Waiting for Reading"));
    EXPECT_EQ(GetTrackStatusAsString(TS_TRACKING_OUT_OF_LEVEL), String(L"Out of Level"));
    EXPECT_EQ(GetTrackStatusAsString(static_cast<TSTrackingStatus>(10)), String(L"Unknown"));
    EXPECT_EQ(GetTrackStatusAsString(static_cast<TSTrackingStatus>(-1)), String(L"Unknown"));
}

TEST_F(TSOptionTexts, ListsReadWholeByTheirUsers)
{
    // Duplicate and empty texts stand as the lists give them.
    EXPECT_EQ(GetSearchMethodStringMap(true).at(64), String(L"RC Search"));
    EXPECT_TRUE(GetATRFieldOfViewStringMap(true).at(4).IsEmpty());
    EXPECT_TRUE(GetATROptionsStringMap(false).at(32).IsEmpty());
    EXPECT_EQ(GetTrackLightsStringMap(true).count(16), 0u);
    EXPECT_EQ(GetMiscSetting2StringMap(false).count(2), 0u);
    EXPECT_EQ(GetCalibrationsStringMap(true).at(1), String(L"H & V Angle Calibration"));

    // Refilled lists get their entries back on the next call.
    GetJoystickSpeedsStringMap(true).erase(256);
    EXPECT_EQ(GetJoystickSpeedsStringMap(false).at(256), String(L"High"));
    GetRCTypeStringMap(true)[2] = L"changed";
    EXPECT_EQ(GetRCTypeStringMap(true).at(2), String(L"RC2"));
}

} // namespace
