#include <devcore/GPSOptionTexts.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class GPSOptionTexts : public ::testing::Test
{
protected:
    void TearDown() override { ClearAllLists(); }
};

TEST_F(GPSOptionTexts, CorrectionFormatParsesBlindToCaseWithCMRAsDefault)
{
    EXPECT_EQ(GetRtkTypeFromString(L"cmr+", true), RTK_CMR_PLUS);
    EXPECT_EQ(GetRtkTypeFromString(L"cmr+", false), RTK_CMR_PLUS);
    EXPECT_EQ(GetRtkTypeFromString(L"RTCM 4", false), RTK_CMR);
    EXPECT_EQ(GetRtkTypeINIString(RTK_RTCM_RTK), String(L"RTCM RTK"));
    EXPECT_TRUE(GetRtkTypeUIString(RTK_TYPE_END).IsEmpty());
    EXPECT_EQ(GetRtkTypeUIString(RTK_NONE), String(L"None"));
}

TEST_F(GPSOptionTexts, RadioTypeDisplayAndSettingsTextsDifferForDoNotConfigure)
{
    EXPECT_EQ(GetRadioTypeINIString(RADIO_DO_NOT_CONFIGURE), String(L"Use Current"));
    EXPECT_EQ(GetRadioTypeUIString(RADIO_DO_NOT_CONFIGURE), String(L"Do not configure"));
    EXPECT_EQ(GetRadioTypeFromString(L"Use Current", false), RADIO_DO_NOT_CONFIGURE);
    EXPECT_EQ(GetRadioTypeFromString(L"Use Current", true), RADIO_INTERNAL);
    for (int missing : {29, 30, 31})
        EXPECT_TRUE(GetRadioTypeUIString(static_cast<RadioType>(missing)).IsEmpty());

    // The copies belong to the caller.
    OptionStringMap copy = GetRadioMap(false);
    EXPECT_EQ(copy.at(RADIO_DO_NOT_CONFIGURE), String(L"Use Current"));
    copy.clear();
    EXPECT_EQ(GetRadioTypeStringMap(false).size(), 34u);
    EXPECT_EQ(GetNetworkMap(true).at(NETWORK_NTRIP), String(L"NTRIP"));
}

TEST_F(GPSOptionTexts, InternalRadioTexts)
{
    EXPECT_EQ(GetInternalRadioINIString(INTERNAL_RADIO_SATEL_TR1_SLR5), String(L"|Satel TR1(SLR5)"));
    EXPECT_EQ(GetRadioTypeOrInternalUIString(RADIO_INTERNAL, INTERNAL_RADIO_SATEL_TR1_SLR5),
              String(L"Satel TR1(SLR5)"));
    EXPECT_EQ(GetRadioTypeOrInternalUIString(RADIO_SATEL_3AS, INTERNAL_RADIO_SATEL_TR1_SLR5),
              String(L"Satel 3AS"));
    EXPECT_TRUE(GetRadioTypeOrInternalUIString(RADIO_INTERNAL, static_cast<InternalRadio>(80)).IsEmpty());
    EXPECT_TRUE(GetInternalRadioINIString(INTERNAL_RADIO_END).IsEmpty());

    // Eleven settings texts carry a leading bar, the others equal the display texts.
    const OptionStringMap& display = GetInternalRadioStringMap(true);
    const OptionStringMap& settings = GetInternalRadioStringMap(false);
    int barred = 0;
    for (const auto& [key, text] : display)
    {
        const bool bar = (key >= 39 && key <= 48) || key == 72;
        EXPECT_EQ(settings.at(key), bar ? String(L"|") + text : text) << key;
        barred += bar;
    }
    EXPECT_EQ(barred, 11);
}

TEST_F(GPSOptionTexts, ModemsAndTheEndMark)
{
    EXPECT_TRUE(IsModem(INTERNAL_RADIO_INTERNAL_GSM));
    EXPECT_FALSE(IsModem(INTERNAL_RADIO_LEICA_1100_REMOTE));
    int modems = 0;
    for (int radio = 0; radio <= INTERNAL_RADIO_END; ++radio)
        modems += IsModem(static_cast<InternalRadio>(radio));
    EXPECT_EQ(modems, 8 + 13);
    EXPECT_TRUE(IsModem(INTERNAL_RADIO_CINTERION_PHS8));
    EXPECT_FALSE(IsModem(INTERNAL_RADIO_VX6_INTERNAL_RADIO));

    const InternalRadio stops[] = {INTERNAL_RADIO_LEICA_1100_REMOTE, INTERNAL_RADIO_END,
                                   INTERNAL_RADIO_INTERNAL_GSM};
    EXPECT_FALSE(IsModem(stops, 3));
    const InternalRadio has[] = {INTERNAL_RADIO_LEICA_1100_REMOTE, INTERNAL_RADIO_INTERNAL_CDMA};
    EXPECT_TRUE(IsModem(has, 2));
    EXPECT_FALSE(IsModem(has, 1));
    EXPECT_FALSE(IsModem(nullptr, 5));
}

TEST_F(GPSOptionTexts, OmnistarFrequencies)
{
    struct Case
    {
        unsigned int region;
        OmniFreq frequency;
        unsigned int back;
    };
    const Case cases[] = {
        {1, 15578450, 1},  {2, 15578350, 2},   {4, 15578550, 4},   {8, 15399325, 8},
        {16, 15399325, 8}, {32, 15399125, 32}, {64, 15399125, 32}, {128, 15399625, 128},
        {0, 0, 256},       {256, 0, 256},      {3, 0, 256},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MapRegionBitEncodedIntToOmniFreq(c.region), c.frequency) << c.region;
        EXPECT_EQ(MapOmniFreqToRegionBEI(c.frequency), c.back) << c.region;
    }
    EXPECT_EQ(MapOmniFreqToRegionBEI(-1), 256u);
}

TEST_F(GPSOptionTexts, DuplicateTextsParseToTheLowerValue)
{
    EXPECT_EQ(GetMultipathReductionFromString(L"High", true), MULTIPATH_HIGH);
    EXPECT_EQ(GetMultipathReductionFromString(L"HIGH", false), MULTIPATH_HIGH);
    EXPECT_EQ(GetMultipathUIString(MULTIPATH_HIGH_2), String(L"High"));
    EXPECT_EQ(GetNMEAOutputRateFromString(L" ", false), NMEA_RATE_OFF);
    EXPECT_EQ(GetNMEAOutputRateFromString(L"", false), NMEA_RATE_1HZ);
    EXPECT_EQ(GetPosRateINIString(POS_RATE_20HZ), String(L"20 Hz"));
    EXPECT_EQ(GetDGPSOptionFromString(L"omnistar hp", true), DGPS_OMNISTAR_HP);
    EXPECT_TRUE(GetDGPSOptionUIString(static_cast<DGPSOptions>(16)).IsEmpty());
    EXPECT_TRUE(GetDGPSOptionUIString(static_cast<DGPSOptions>(8192)).IsEmpty());
}

TEST_F(GPSOptionTexts, DGPSSolutionTypeTexts)
{
    const OptionStringMap& display = GetDGPSTypeStringMap(true);
    const OptionStringMap& settings = GetDGPSTypeStringMap(false);
    EXPECT_EQ(display.at(24), String(L"StarFire Dual GNSS)"));
    EXPECT_EQ(settings.at(24), String(L"StarFire Dual GNSS"));
    int differing = 0;
    for (const auto& [key, text] : display)
        differing += !(settings.at(key) == text);
    EXPECT_EQ(differing, 6);
}

TEST_F(GPSOptionTexts, TextsOutsideTheLists)
{
    EXPECT_EQ(GetGPSSolutionTypeString(GPS_SOLUTION_FIXED), String(L"Fixed"));
    EXPECT_EQ(GetGPSSolutionTypeString(GPS_SOLUTION_NONE), String(L"None"));
    EXPECT_EQ(GetGPSSolutionTypeString(static_cast<GPSSolutionType>(9)), String(L"None"));
    for (int type = 0; type <= 4; ++type)
    {
        const GPSSolutionType t = static_cast<GPSSolutionType>(type);
        EXPECT_EQ(GetGPSSolutionTypeFromString(GetGPSSolutionTypeString(t)), t);
    }
    EXPECT_EQ(GetGPSSolutionTypeFromString(L"fixed"), GPS_SOLUTION_AUTONOMOUS);
    EXPECT_EQ(GetGPSSolutionTypeFromString(L""), GPS_SOLUTION_AUTONOMOUS);

    EXPECT_EQ(SourceDatumTypeString(SOURCE_DATUM_PZ90_02), String(L"PZ90.02"));
    EXPECT_EQ(SourceDatumTypeString(SOURCE_DATUM_ITRF08), String(L"ITRF08"));
    EXPECT_EQ(SourceDatumTypeString(static_cast<SourceDatumType>(0)), String(L"Unknown"));
    EXPECT_EQ(SourceDatumTypeString(static_cast<SourceDatumType>(3)), String(L"Unknown"));

    EXPECT_STREQ(GetElevationTypeOffset(static_cast<ElevationType>(0x40001)), "APC");
    EXPECT_STREQ(GetElevationTypeOffset(static_cast<ElevationType>(0x20002)), "ARP");
    EXPECT_STREQ(GetElevationTypeOffset(ELEVATION_GROUND), "GND");
    EXPECT_STREQ(GetElevationTypeOffset(static_cast<ElevationType>(0x60001)), "UNK");
    EXPECT_STREQ(GetElevationTypeOffset(ELEVATION_ELLIPSOIDAL), "UNK");
}

TEST_F(GPSOptionTexts, SimulationSourceListBelongsToTheCaller)
{
    std::unique_ptr<OptionStringMap> sources(NewGPSSimulationSourceStringMap(true));
    ASSERT_EQ(sources->size(), 3u);
    EXPECT_EQ(sources->at(2), String(L"RW5 Simulator"));
    ClearAllLists();
    EXPECT_EQ(sources->at(0), String(L"Start from this position"));
}

} // namespace
