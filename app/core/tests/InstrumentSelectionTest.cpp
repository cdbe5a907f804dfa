#include <core/instruments/InstrumentSelection.h>
#include <gtest/gtest.h>

namespace
{
InstrumentSelection WithMode(int32_t mode)
{
    InstrumentSelection s;
    s.mode = mode;
    s.rover = {53, 2, 0};
    s.base = {35, 3, 0};
    s.raw_only = {87, 5, 0};
    s.total_station = {50, 7, 0};
    s.robotic = true;
    return s;
}
} // namespace

TEST(InstrumentSelection, AccessorsFollowTheMode)
{
    struct Case
    {
        int32_t mode;
        int32_t make, model;
        bool rover, base, gnss, ts, robotic, tsSimulation;
        const wchar_t* suffix;
    } cases[] = {
        {0, 53, 2, true, false, true, false, false, false, L"_rover"},
        {1, 35, 3, false, true, true, false, false, false, L"_base"},
        {2, 50, 7, false, false, false, true, true, false, L""},
        {3, 91, 0, false, false, false, true, false, true, L""},
        {4, 70, 0, true, false, true, false, false, false, L"_rover"},
        {5, 87, 5, false, false, true, false, false, false, L"_raw"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        InstrumentSelection s = WithMode(c.mode);
        EXPECT_EQ(s.GetInstrumentType(), c.make);
        EXPECT_EQ(s.GetTypeCode(), c.make);
        EXPECT_EQ(s.GetSubType(), c.model);
        EXPECT_EQ(s.IsRover(), c.rover);
        EXPECT_EQ(s.IsBase(), c.base);
        EXPECT_EQ(s.IsGNSSMode(), c.gnss);
        EXPECT_EQ(s.IsTotalStationMode(), c.ts);
        EXPECT_EQ(s.IsRoboticTotalStation(), c.robotic);
        EXPECT_EQ(s.IsTSSimulation(), c.tsSimulation);
        EXPECT_STREQ(s.GetRoleSuffix().c_str(), c.suffix);
    }
    InstrumentSelection s = WithMode(2);
    s.total_station.make = 91;
    EXPECT_TRUE(s.IsTSSimulation());
}

TEST(InstrumentSelection, ControllerInstrumentPicksTheSlotOfItsKind)
{
    ControllerInstrument c = WithMode(2).GetControllerInstrument(ControllerKind::GNSS);
    EXPECT_EQ(c.make, 53);
    EXPECT_EQ(c.model, 2);
    EXPECT_EQ(c.role, ROLE_ROVER);
    EXPECT_FALSE(c.matched);

    c = WithMode(1).GetControllerInstrument(ControllerKind::TotalStation);
    EXPECT_EQ(c.make, 50);
    EXPECT_EQ(c.role, ROLE_TOTAL_STATION);
    EXPECT_FALSE(c.matched);

    c = WithMode(4).GetControllerInstrument(ControllerKind::GNSS);
    EXPECT_EQ(c.make, 70);
    EXPECT_EQ(c.model, 0);
    EXPECT_EQ(c.role, ROLE_ROVER);
    EXPECT_TRUE(c.matched);

    c = WithMode(3).GetControllerInstrument(ControllerKind::TotalStation);
    EXPECT_EQ(c.make, 91);
    EXPECT_EQ(c.role, ROLE_TOTAL_STATION);
    EXPECT_TRUE(c.matched);

    EXPECT_EQ(WithMode(5).GetControllerInstrument(ControllerKind::GNSS).role, ROLE_RAW_ONLY);
    EXPECT_EQ(WithMode(1).GetControllerInstrument(ControllerKind::GNSS).role, ROLE_BASE);
}

TEST(InstrumentSelection, GroupNames)
{
    EXPECT_STREQ(GetInstrumentGroupName(70, 0).c_str(), L"simulationgpslib");
    EXPECT_STREQ(GetInstrumentGroupName(53, 2).c_str(), L"topcongpslib2");
    EXPECT_STREQ(GetInstrumentGroupName(96, 0).c_str(), L"default");
    EXPECT_STREQ(GetInstrumentGroupName(-1, 0).c_str(), L"default");
    EXPECT_STREQ(GetInstrumentGroupName(96, 3).c_str(), L"default3");
    EXPECT_STREQ(GetInstrumentGroupName(95, 0).c_str(), L"vikinggps");
}

TEST(InstrumentSelection, SetRoleChecksTheKindOfTheMake)
{
    InstrumentSelection s;
    InstrumentSelection::SetRole(s, 50, ROLE_ROVER, 4, true); // a total station as rover
    EXPECT_EQ(s.mode, InstrumentSelection::MODE_ROVER);
    EXPECT_EQ(s.rover.make, 70);
    EXPECT_EQ(s.rover.model, 0);
    EXPECT_EQ(s.rover.list_entry, 385);

    InstrumentSelection::SetRole(s, 70, ROLE_BASE, 0, false);
    EXPECT_EQ(s.mode, InstrumentSelection::MODE_GNSS_SIMULATION);

    InstrumentSelection::SetRole(s, 64, ROLE_TOTAL_STATION, 9, true);
    EXPECT_EQ(s.mode, InstrumentSelection::MODE_TOTAL_STATION);
    EXPECT_TRUE(s.IsRoboticTotalStation());
    EXPECT_EQ(s.GetSubType(), 9);

    InstrumentSelection::SetRole(s, 91, ROLE_TOTAL_STATION, 0, false);
    EXPECT_EQ(s.mode, InstrumentSelection::MODE_TS_SIMULATION);
    EXPECT_FALSE(s.IsRoboticTotalStation());

    InstrumentSelection::SetRole(s, 87, ROLE_RAW_ONLY, 5, false);
    EXPECT_EQ(s.mode, InstrumentSelection::MODE_RAW_ONLY);
    EXPECT_EQ(s.raw_only.make, 87);
}

TEST(InstrumentSelection, SettingsLineReadsBackWhatWasWritten)
{
    InstrumentSelection s = WithMode(5);
    String line = s.Write();
    EXPECT_EQ(line[line.Length() - 1], L'\n');
    InstrumentSelection r;
    ASSERT_EQ(r.Read(line), 1);
    EXPECT_EQ(r.mode, 5);
    EXPECT_EQ(r.raw_only.make, 87);
    EXPECT_EQ(r.raw_only.model, 5);
    EXPECT_EQ(r.rover.make, 53);
    EXPECT_EQ(r.total_station.model, 7);
    EXPECT_TRUE(r.robotic);

    // The line holds every field even when each is as long as it can be.
    s.rover.model = -2147483647 - 1;
    s.base.model = 2147483647;
    EXPECT_GT(s.Write().Length(), 144u);
}

TEST(InstrumentSelection, SettingsLineOlderFormsAndBadValues)
{
    InstrumentSelection r;
    ASSERT_EQ(
        r.Read(L" mode=2 rover=53 base=35 total_station=64 ts_is_robotic=1 rover_subtype=1 base_subtype=2 "
               L"ts_subtype=3\n"),
        1);
    EXPECT_EQ(r.raw_only.make, 0);
    EXPECT_EQ(r.total_station.model, 3);
    ASSERT_EQ(r.Read(L" mode=1 rover=53 base=35 total_station=50 ts_is_robotic=0 m_alt_total_station=1 "
                     L"m_alt_ts_is_robotic=0 m_last_ts=3 rover_subtype=4 base_subtype=5 ts_subtype=6 "
                     L"m_alt_ts_subtype=7\n"),
              1);
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.rover.model, 4);
    EXPECT_EQ(r.base.model, 5);
    EXPECT_EQ(r.total_station.model, 6);

    // Makes of the wrong kind fall back to the simulations.
    ASSERT_EQ(
        r.Read(L" mode=0 rover=50 base=4 total_station=70 ts_is_robotic=1 rover_subtype=9 base_subtype=9 "
               L"ts_subtype=9\n"),
        1);
    EXPECT_EQ(r.rover.make, 70);
    EXPECT_EQ(r.rover.model, 0);
    EXPECT_EQ(r.rover.list_entry, 385);
    EXPECT_EQ(r.base.make, 70);
    EXPECT_EQ(r.total_station.make, 91);
    EXPECT_EQ(r.total_station.list_entry, 391);
    EXPECT_FALSE(r.robotic);

    const InstrumentSelection before = r;
    const wchar_t* refused[] = {
        L" mode=6 rover=53 base=35 total_station=50 ts_is_robotic=0 rover_subtype=1 base_subtype=2 "
        L"ts_subtype=3",
        L" mode=0 rover=97 base=35 total_station=50 ts_is_robotic=0 rover_subtype=1 base_subtype=2 "
        L"ts_subtype=3",
        L" mode=0 rover=53 base=35 total_station=50 ts_is_robotic=0 rover_subtype=-1 base_subtype=2 "
        L"ts_subtype=3",
        L" mode=0 rover=53 base=35 total_station=50 ts_is_robotic=0 rover_subtype=99999999999 base_subtype=2 "
        L"ts_subtype=3",
        L" mode=0 rover=53",
        L"",
        L"garbage",
    };
    for (const wchar_t* text : refused)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(r.Read(text), 0);
        EXPECT_EQ(r.Write().c_str(), std::wstring(before.Write().c_str()));
    }
    std::wstring huge(10000, L'9');
    EXPECT_EQ(r.Read((L" mode=0 rover=" + huge).c_str()), 0);
}

TEST(InstrumentSelectionRoles, WrongKindsFallBackToTheSimulationsInTheCallersVariables)
{
    InstrumentSelection selection;
    EXPECT_EQ(selection.RoleSuffix(), String(L"_rover"));
    int32_t make = MAKE_TS_SIMULATION, model = 3, type = 0;
    EXPECT_FALSE(selection.SetRover(make, model, type));
    EXPECT_EQ(make, MAKE_GNSS_SIMULATION);
    EXPECT_EQ(model, 0);
    EXPECT_EQ(type, 385);
    EXPECT_EQ(selection.rover.make, MAKE_GNSS_SIMULATION);

    make = MAKE_GNSS_SIMULATION;
    model = 2;
    EXPECT_FALSE(selection.SetTotalStation(make, model, type));
    EXPECT_EQ(make, MAKE_TS_SIMULATION);
    EXPECT_EQ(type, 391);
    EXPECT_EQ(selection.RoleSuffix(), String(L"_ts"));
    EXPECT_TRUE(selection.IsNotRoboticTotalStation());

    make = MAKE_RTS_SIMULATION;
    model = 0;
    EXPECT_TRUE(selection.SetTotalStation(make, model, type));
    EXPECT_FALSE(selection.IsNotRoboticTotalStation());

    make = MAKE_GNSS_SIMULATION;
    EXPECT_TRUE(selection.SetRawOnly(make, model, type));
    EXPECT_EQ(selection.RoleSuffix(), String(L"_raw"));
    EXPECT_TRUE(selection.SetBase(make, model, type));
    EXPECT_EQ(selection.RoleSuffix(), String(L"_base"));
}

TEST(InstrumentSelectionRoles, TotalStationModelNames)
{
    struct Case
    {
        int32_t make;
        const char* name;
        int32_t make_after, model_after;
        int result;
    } cases[] = {
        {50, "SRX5", 51, 2, 0},          {51, "SETX 230", 50, 10, 0},    {50, "Series 230RM", 50, 4, 0},
        {51, "Other", 50, 1, 1},         {66, "PowerTracker", 66, 7, 0}, {67, "PowerTracker", 67, 3, 0},
        {66, "PowerTracker2", 66, 9, 1}, {12, "SRX", 12, 9, 1},
    };
    for (const Case& c : cases)
    {
        int32_t make = c.make, model = 9;
        EXPECT_EQ(MapTotalStationModel(c.name, make, model), c.result) << c.name;
        EXPECT_EQ(make, c.make_after) << c.name;
        EXPECT_EQ(model, c.model_after) << c.name;
    }
    int32_t make = 50, model = 9;
    EXPECT_EQ(MapTotalStationModel(nullptr, make, model), 0);
    EXPECT_EQ(model, 0);
}
