#include "DevcoreTestSupport.h"
#include "TPSTestSupport.h"

#include <basekit/Errors.h>
#include <cmath>
#include <devcore/DriverEnvironment.h>
#include <devcore/TSTargetInfo.h>
#include <devcore/drivers/NMEAData.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace
{
class TPSDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_port = new RecordingPort();
        m_driver.reset(new TestTPSDriver(m_port));
        m_plain.reset(new PlainTPSDriver());
        // The drivers are made without a protocol, which is recorded.
        g_errors->FlushErrors();
    }

    ErrorID LastRecorded() const { return g_errors->GetLastErrorCode(); }

    RecordingPort* m_port = nullptr;
    TPSDriverPtr<TestTPSDriver> m_driver;
    TPSDriverPtr<PlainTPSDriver> m_plain;
};

struct NeedToSendCase
{
    const char* name;
    bool (TPSDriver::*test)() const;
    std::function<void(TSOptions&)> offer; // empty: sent without a capability
};

const std::vector<NeedToSendCase>& NeedToSendCases()
{
    static const std::vector<NeedToSendCase> cases = {
        {"PrismOffset", &TPSDriver::NeedToSend_PrismOffset, [](TSOptions& o) { o.m_prism_ids = 1; }},
        {"Compensator", &TPSDriver::NeedToSend_Compensator, [](TSOptions& o) { o.m_compensators = 4; }},
        {"VertObsMode", &TPSDriver::NeedToSend_VertObsMode, nullptr},
        {"Tracklights", &TPSDriver::NeedToSend_Tracklights, [](TSOptions& o) { o.m_tracklights = 1; }},
        {"TargetType", &TPSDriver::NeedToSend_TargetType, [](TSOptions& o) { o.m_target_types = 1; }},
        {"TrackSpeed", &TPSDriver::NeedToSend_TrackSpeed, [](TSOptions& o) { o.m_track_speeds = 2; }},
        {"SearchRange window", &TPSDriver::NeedToSend_SearchRange,
         [](TSOptions& o) { o.m_search_limits = true; }},
        {"SearchRange range", &TPSDriver::NeedToSend_SearchRange,
         [](TSOptions& o) { o.m_search_ranges = 8; }},
        {"SearchPattern", &TPSDriver::NeedToSend_SearchPattern,
         [](TSOptions& o) { o.m_search_patterns = 1; }},
        {"EDMMode", &TPSDriver::NeedToSend_EDMMode, [](TSOptions& o) { o.m_edm_modes = EDM_STANDARD; }},
        {"EDMCutoff", &TPSDriver::NeedToSend_EDMCutoff, [](TSOptions& o) { o.m_edm_cutoffs = 1; }},
        {"AutoPowerOff", &TPSDriver::NeedToSend_AutoPowerOff, [](TSOptions& o) { o.m_auto_power_offs = 3; }},
        {"EGLIntensity", &TPSDriver::NeedToSend_EGLIntensity, [](TSOptions& o) { o.m_egl_intensities = 2; }},
        {"SearchMethod fs", &TPSDriver::NeedToSend_SearchMethod,
         [](TSOptions& o) { o.m_fs_search_methods = 1; }},
        {"SearchMethod bs", &TPSDriver::NeedToSend_SearchMethod,
         [](TSOptions& o) { o.m_bs_search_methods = 1; }},
        {"RCUnit", &TPSDriver::NeedToSend_RCUnit, [](TSOptions& o) { o.m_remote_control = true; }},
        {"AutomationMode", &TPSDriver::NeedToSend_AutomationMode,
         [](TSOptions& o) { o.m_automation_modes = 1; }},
        {"Temperature", &TPSDriver::NeedToSend_Temperature,
         [](TSOptions& o) { o.m_temperature_sensor = true; }},
        {"Pressure", &TPSDriver::NeedToSend_Pressure, [](TSOptions& o) { o.m_pressure_sensor = true; }},
        {"LaserPointer", &TPSDriver::NeedToSend_LaserPointer, [](TSOptions& o) { o.m_laser_pointers = 1; }},
        {"DistUnits", &TPSDriver::NeedToSend_DistUnits, nullptr},
        {"AngleUnits", &TPSDriver::NeedToSend_AngleUnits, nullptr},
        {"CurvRefrac", &TPSDriver::NeedToSend_CurvRefrac, nullptr},
        {"WorkArea", &TPSDriver::NeedToSend_WorkArea, nullptr},
        {"TempUnits", &TPSDriver::NeedToSend_TempUnits, [](TSOptions& o) { o.m_temperature_units = 2; }},
        {"PressureUnits", &TPSDriver::NeedToSend_PressureUnits, [](TSOptions& o) { o.m_pressure_units = 2; }},
        {"ReticleIllum", &TPSDriver::NeedToSend_ReticleIllum, [](TSOptions& o) { o.m_reticle_illums = 1; }},
        {"AtmosCorr", &TPSDriver::NeedToSend_AtmosCorr, [](TSOptions& o) { o.m_atmosphere_corrections = 1; }},
    };
    return cases;
}
} // namespace

TEST_F(TPSDriverTest, AFreshDriverNeedsToSendWhatTheInstrumentOffers)
{
    // Without capabilities only the settings every instrument takes.
    for (const auto& c : NeedToSendCases())
        EXPECT_EQ((m_plain.get()->*c.test)(), !c.offer) << c.name;
    for (auto test : {&TPSDriver::NeedToSend_WaitTime, &TPSDriver::NeedToSend_StandardDeviation,
                      &TPSDriver::NeedToSend_AllowWeakSignal, &TPSDriver::NeedToSend_RLMinMaxDistance,
                      &TPSDriver::NeedToSend_Humidity, &TPSDriver::NeedToSend_LockOnFly,
                      &TPSDriver::NeedToSend_LostLockBehavior})
        EXPECT_FALSE((m_plain.get()->*test)());

    // Each capability alone opens its setting.
    for (const auto& c : NeedToSendCases())
    {
        if (!c.offer)
            continue;
        ::Initialize(m_plain->m_ts_options);
        c.offer(m_plain->m_ts_options);
        EXPECT_TRUE((m_plain.get()->*c.test)()) << c.name;
    }
}

TEST_F(TPSDriverTest, SettingsAreSentAgainOnlyWhenChangedOrRefreshed)
{
    m_driver->m_offered.m_edm_modes = EDM_STANDARD | EDM_FINE;
    TSOptions options{};
    ASSERT_EQ(m_driver->ProcessCommand(CMD_GET_TS_OPTIONS, &options, 1, nullptr), 0);
    EXPECT_EQ(options.m_edm_modes, EDM_STANDARD | EDM_FINE);

    TSSettings settings;
    ::Initialize(settings);
    settings.m_edm_mode = EDM_STANDARD;
    settings.m_dist_units = 2;
    ASSERT_EQ(m_driver->ProcessCommand(CMD_SET_TS_SETTINGS, &settings), 0);
    EXPECT_TRUE(m_port->TakeSent().empty()); // given, not yet sent

    m_port->AddAnswer("OK");
    m_port->AddAnswer("OK");
    ASSERT_EQ(m_driver->ProcessCommand(CMD_SEND_TS_SETTINGS, nullptr), 0);
    EXPECT_EQ(m_port->TakeSent(), "EDM=128\r\nDU=2\r\n");
    EXPECT_FALSE(m_driver->NeedToSend_EDMMode());

    // Nothing changed: nothing is sent.
    ASSERT_EQ(m_driver->ProcessCommand(CMD_INIT_TS_READ, nullptr), 0);
    EXPECT_TRUE(m_port->TakeSent().empty());

    // Changed in place through the settings pointer: only that one.
    TSSettings* current = nullptr;
    ASSERT_EQ(m_driver->ProcessCommand(CMD_GET_TS_SETTINGS_POINTER, &current), 0);
    ASSERT_EQ(current, &m_driver->m_ts_settings);
    current->m_edm_mode = EDM_FINE;
    EXPECT_TRUE(m_driver->NeedToSend_EDMMode());
    m_port->AddAnswer("OK");
    ASSERT_EQ(m_driver->ProcessCommand(CMD_SEND_TS_SETTINGS, nullptr), 0);
    EXPECT_EQ(m_port->TakeSent(), "EDM=4\r\n");

    // Refused by the instrument: still to send.
    ASSERT_EQ(m_driver->ProcessCommand(CMD_REFRESH_TS_SETTINGS), 0);
    EXPECT_TRUE(m_driver->NeedToSend_EDMMode());
    m_port->AddAnswer("ERR");
    EXPECT_EQ(m_driver->ProcessCommand(CMD_SEND_TS_SETTINGS, nullptr), 6);
    EXPECT_TRUE(m_driver->NeedToSend_EDMMode());

    // After the refresh everything supported goes again.
    m_port->TakeSent();
    m_port->AddAnswer("OK");
    m_port->AddAnswer("OK");
    ASSERT_EQ(m_driver->ProcessCommand(CMD_SEND_TS_SETTINGS, nullptr), 0);
    EXPECT_EQ(m_port->TakeSent(), "EDM=4\r\nDU=2\r\n");
    EXPECT_EQ(m_driver->m_ts_sent.m_fs_target.m_offset, TPSDriver::TS_VALUE_NOT_SENT);

    EXPECT_EQ(m_driver->ProcessCommand(CMD_SET_TS_SETTINGS, nullptr), 20);
    EXPECT_EQ(m_driver->ProcessCommand(CMD_GET_TS_SETTINGS_POINTER, nullptr), 20);
}

TEST_F(TPSDriverTest, DefaultsAreInitializedWithTheStandardEDMMode)
{
    TSSettings defaults;
    std::memset(&defaults, 0x5A, sizeof defaults);
    ASSERT_EQ(m_plain->ProcessCommand(CMD_GET_TS_DEFAULTS, &defaults), 0);
    EXPECT_EQ(defaults.m_edm_mode, EDM_STANDARD);
    EXPECT_EQ(defaults.m_edm_cutoff, 1);
    EXPECT_EQ(defaults.m_baud, 0);
    EXPECT_EQ(defaults.m_fs_target.m_aperture, -1.0);
    EXPECT_EQ(defaults.m_dc_nmea_virtual_port_num, -1);
    EXPECT_EQ(defaults.m_dc_nmea_output[0], NMEA_RATE_OFF);

    EXPECT_EQ(m_plain->ProcessCommand(CMD_GET_TS_DEFAULTS, nullptr), 20);
    EXPECT_EQ(LastRecorded(), 20);
}

TEST_F(TPSDriverTest, OperationsTheInstrumentDoesNotOfferAnswer29)
{
    bool flag = false;
    double value = 0.0;
    EdmModes edm{};
    LowMedHigh level{};
    TargetType target_type{};
    SensorMessage* message = nullptr;
    TSTarget raw_target;
    ::Initialize(raw_target);
    TSTargetInfo target(raw_target);
    struct Case
    {
        const char* name;
        std::function<ErrorID(TPSDriver&)> run;
        bool recorded;
    };
    const Case cases[] = {
        {"send station setup",
         [](TPSDriver& d) { return d.ProcessCommand(CMD_SEND_STATION_SETUP, 1.0, 2.0, 3.0, 4.0, nullptr); },
         true},
        {"get station setup",
         [&](TPSDriver& d)
         { return d.ProcessCommand(CMD_GET_STATION_SETUP, &value, &value, &value, &value, nullptr); },
         true},
        {"move left", [](TPSDriver& d) { return d.ProcessCommand(CMD_MOVE_LEFT, nullptr); }, true},
        {"move right", [](TPSDriver& d) { return d.ProcessCommand(CMD_MOVE_RIGHT, nullptr); }, true},
        {"move up", [](TPSDriver& d) { return d.ProcessCommand(CMD_MOVE_UP, nullptr); }, true},
        {"move down", [](TPSDriver& d) { return d.ProcessCommand(CMD_MOVE_DOWN, nullptr); }, true},
        {"change face", [](TPSDriver& d) { return d.ProcessCommand(CMD_CHANGE_FACE, 1, nullptr); }, true},
        {"set ha", [](TPSDriver& d) { return d.ProcessCommand(CMD_SET_HA, 1.0); }, false},
        {"set ha fine",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_SET_HA_FINE_ADJUST, 1.0, &value, nullptr); }, false},
        {"zero ha", [](TPSDriver& d) { return d.ProcessCommand(CMD_ZERO_HA); }, false},
        {"turn abs", [](TPSDriver& d) { return d.ProcessCommand(CMD_TURN_TO_ANGLE_ABS, 1.0, 1.5, nullptr); },
         true},
        {"turn rel", [](TPSDriver& d) { return d.ProcessCommand(CMD_TURN_ANGLE_REL, 1.0, 0.0, nullptr); },
         false},
        {"stop turn", [](TPSDriver& d) { return d.ProcessCommand(CMD_STOP_TURN); }, true},
        {"lock on target", [](TPSDriver& d) { return d.ProcessCommand(CMD_LOCK_ON_TARGET, nullptr); }, false},
        {"fine adjust", [](TPSDriver& d) { return d.ProcessCommand(CMD_TS_SET_FINE_ADJUST, 1, nullptr); },
         true},
        {"query fine", [&](TPSDriver& d) { return d.ProcessCommand(CMD_QUERY_FINE_ADJUST, &flag, nullptr); },
         true},
        {"set edm", [](TPSDriver& d) { return d.ProcessCommand(CMD_SET_EDM_MODE, EDM_FINE, nullptr); }, true},
        {"query edm", [&](TPSDriver& d) { return d.ProcessCommand(CMD_QUERY_EDM_MODE, &edm, nullptr); },
         true},
        {"set laser", [](TPSDriver& d) { return d.ProcessCommand(CMD_SET_LASER_POINTER, LMH_HIGH, nullptr); },
         true},
        {"query laser",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_QUERY_LASER_POINTER, &level, nullptr); }, true},
        {"plummet", [](TPSDriver& d) { return d.ProcessCommand(CMD_TOGGLE_LASER_PLUM, LMH_ON, nullptr); },
         true},
        {"query plummet",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_QUERY_LASER_PLUM, &level, nullptr); }, true},
        {"track light",
         [](TPSDriver& d) { return d.ProcessCommand(CMD_SET_TRACK_LIGHT, 2, LMH_LOW, nullptr); }, true},
        {"query track light",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_QUERY_TRACK_LIGHT, &edm, &level, nullptr); }, true},
        {"start search", [](TPSDriver& d) { return d.ProcessCommand(CMD_START_SEARCH, 1, nullptr); }, true},
        {"stop search", [](TPSDriver& d) { return d.ProcessCommand(CMD_STOP_SEARCH); }, true},
        {"search window",
         [&](TPSDriver& d)
         { return d.ProcessCommand(CMD_GET_SEARCH_WINDOW, &value, &value, &value, &value, &flag); },
         true},
        {"in view", [&](TPSDriver& d) { return d.ProcessCommand(CMD_IS_TARGET_IN_VIEW, &flag, nullptr); },
         true},
        {"standby", [](TPSDriver& d) { return d.ProcessCommand(CMD_GOTO_STANDBY, nullptr); }, true},
        {"optical standby", [](TPSDriver& d) { return d.ProcessCommand(CMD_GOTO_OPTICAL_STANDBY, nullptr); },
         true},
        {"auto focus", [](TPSDriver& d) { return d.ProcessCommand(CMD_AUTO_FOCUS, nullptr); }, true},
        {"measure position",
         [&](TPSDriver& d) {
             return d.ProcessCommand(CMD_GET_TS_MEASUREMENT, MSG_TYPE_POSITION, &message, 1000UL, nullptr,
                                     1U);
         },
         false},
        {"start tracking", [](TPSDriver& d) { return d.ProcessCommand(CMD_START_TRACKING, 1, nullptr); },
         true},
        {"stop tracking", [](TPSDriver& d) { return d.ProcessCommand(CMD_STOP_TRACKING, nullptr); }, true},
        {"is locked", [&](TPSDriver& d) { return d.ProcessCommand(CMD_TS_GET_IS_LOCKED, &flag, nullptr); },
         false},
        {"target type",
         [](TPSDriver& d) { return d.ProcessCommand(CMD_TS_SET_TARGET_TYPE, TARGET_TYPE_PRISM, nullptr); },
         true},
        {"query target type",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_TS_QUERY_TARGET_TYPE, &target_type, nullptr); },
         true},
        {"prism offset",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_TS_SET_PRISM_OFFSET, &target, nullptr); }, true},
        {"query prism offset",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_TS_QUERY_PRISM_OFFSET, &target, nullptr); }, true},
        {"radio bridge",
         [](TPSDriver& d) { return d.ProcessCommand(CMD_SET_RADIOBRIDGE_COMPORT_SPECTRA, 3); }, false},
        {"slant offsets",
         [&](TPSDriver& d)
         { return d.ProcessCommand(CMD_SLANT_INST_HEIGHT_OFFSETS, &value, &value, nullptr); },
         false},
        {"level status",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_GET_LEVEL_STATUS, &value, &value, nullptr); }, true},
        {"compensator", [](TPSDriver& d) { return d.ProcessCommand(CMD_SET_COMPENSATOR, 4, nullptr); }, true},
        {"query compensator",
         [&](TPSDriver& d) { return d.ProcessCommand(CMD_QUERY_COMPENSATOR, &edm, nullptr); }, true},
    };
    for (const Case& c : cases)
    {
        g_errors->FlushErrors();
        EXPECT_EQ(c.run(*m_plain), 29) << c.name;
        EXPECT_EQ(LastRecorded(), c.recorded ? 29 : 0) << c.name;
    }
    EXPECT_EQ(message, nullptr);

    // The set-commands keep the value in the settings even so.
    EXPECT_EQ(m_plain->m_ts_settings.m_edm_mode, EDM_FINE);
    EXPECT_EQ(m_plain->m_ts_settings.m_laser_pointer, LMH_HIGH);
    EXPECT_EQ(m_plain->m_ts_settings.m_tracklights, 2);
    EXPECT_EQ(m_plain->m_ts_settings.m_egl_intensity, LMH_LOW);
    EXPECT_EQ(m_plain->m_ts_settings.m_compensator, 4);

    // An out argument that is missing is refused, not written through.
    g_errors->FlushErrors();
    EXPECT_EQ(m_plain->ProcessCommand(CMD_QUERY_EDM_MODE, nullptr, nullptr), 20);
    EXPECT_EQ(m_plain->ProcessCommand(CMD_SET_HA_FINE_ADJUST, 1.0, nullptr, nullptr), 20);
    EXPECT_EQ(
        m_plain->ProcessCommand(CMD_GET_TS_MEASUREMENT, MSG_TYPE_POSITION, nullptr, 1000UL, nullptr, 1U), 20);
}

TEST_F(TPSDriverTest, AcceptsOnlyWhatTheBaseCarriesOut)
{
    for (CommandType type :
         {CMD_SUPPORTS_EXTERNAL_RADIO, CMD_MARK_FOLLOW_ME_TIMESTAMP, CMD_GET_TS_OPTIONS, CMD_SET_TS_SETTINGS,
          CMD_GET_TS_SETTINGS_POINTER, CMD_GET_TS_DEFAULTS, CMD_SEND_TS_SETTINGS, CMD_REFRESH_TS_SETTINGS,
          CMD_GET_TS_MEASUREMENT, CMD_GET_TS_ANGLE_READING, CMD_POWER_ON})
        EXPECT_TRUE(m_plain->AcceptsCommand(type)) << type;
    for (CommandType type :
         {CMD_START_POSITION_STREAM, CMD_START_ANGLE_STREAM, CMD_GET_STREAM_STATE,
          static_cast<CommandType>(35), CMD_GET_SESSION_ID, CMD_MOVE_LEFT, CMD_SET_HA, CMD_SET_HA_FINE_ADJUST,
          CMD_ZERO_HA, CMD_TURN_TO_ANGLE_ABS, CMD_START_SEARCH, CMD_QUERY_TS_OPTIONS, CMD_TS_SET_TARGET,
          CMD_START_TILT_STREAM, CMD_SET_COMPENSATOR, CMD_SET_OPTICAL_COMMUNICATION,
          CMD_GET_OPTICAL_COMMUNICATION})
        EXPECT_FALSE(m_plain->AcceptsCommand(type)) << type;

    // Setting or zeroing the angle finely goes with setting it.
    m_driver->m_accepted.insert(CMD_SET_HA);
    EXPECT_TRUE(m_driver->AcceptsCommand(CMD_SET_HA_FINE_ADJUST));
    EXPECT_TRUE(m_driver->AcceptsCommand(CMD_ZERO_HA));

    for (int radio : {0, 1, 3, 21})
        EXPECT_TRUE(m_plain->SupportsExternalRadio(static_cast<RadioType>(radio))) << radio;
    for (int radio : {2, 4, 20, 22})
        EXPECT_FALSE(m_plain->SupportsExternalRadio(static_cast<RadioType>(radio))) << radio;
    EXPECT_EQ(std::wstring(m_plain->GetType().c_str()), L"TPS");
    EXPECT_FALSE(m_plain->IsGPS());
}

TEST_F(TPSDriverTest, RelativeTurnsWrapOnceAroundTheCircle)
{
    struct Case
    {
        const char* answer;
        double dh, dv;
        double h, v;
    };
    const double circle = 2.0 * std::numbers::pi;
    const Case cases[] = {
        {"ANG,6.0,1.5", 0.5, 0.0, 6.5 - circle, 1.5},
        {"ANG,0.1,0.2", -0.3, -0.4, circle - 0.2, circle - 0.2},
        {"ANG,1.0,1.5", 0.25, 0.1, 1.25, 1.6},
    };
    for (const Case& c : cases)
    {
        m_port->AddAnswer(c.answer);
        ASSERT_EQ(m_driver->ProcessCommand(CMD_TURN_ANGLE_REL, c.dh, c.dv, nullptr), 0) << c.answer;
        EXPECT_NEAR(m_driver->m_turn_h, c.h, 1e-12) << c.answer;
        EXPECT_NEAR(m_driver->m_turn_v, c.v, 1e-12) << c.answer;
    }
    EXPECT_NEAR(m_driver->m_turn_h, 1.25, 1e-12);
    ASSERT_EQ(m_driver->m_turns, 3);

    // A failed angle reading turns nothing.
    m_port->AddAnswer("ERR");
    EXPECT_EQ(m_driver->ProcessCommand(CMD_TURN_ANGLE_REL, 0.5, 0.0, nullptr), 6);
    EXPECT_EQ(m_driver->ProcessCommand(CMD_TURN_ANGLE_REL, 0.5, 0.0, nullptr), 7); // no answer at all
    EXPECT_EQ(m_driver->m_turns, 3);
}

TEST_F(TPSDriverTest, MessagesArePositionsOrAnglesOnly)
{
    SensorMessage* message = reinterpret_cast<SensorMessage*>(&m_port); // stale value is cleared
    EXPECT_EQ(m_driver->GetMessageW(MSG_TYPE_ALL, message, 100, nullptr), 39);
    EXPECT_EQ(LastRecorded(), 39);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(m_driver->GetStreamMessage(message, 100, false, MSG_TYPE_SAT_INFO, nullptr), 39);

    ASSERT_EQ(m_driver->GetMessageW(MSG_TYPE_POSITION, message, 100, nullptr), 0);
    ASSERT_NE(message, nullptr);
    message->Release();
    m_port->AddAnswer("ANG,1.0,2.0");
    ASSERT_EQ(m_driver->GetStreamMessage(message, 100, true, MSG_TYPE_ANGLES, nullptr), 0);
    ASSERT_NE(message, nullptr);
    message->Release();
    EXPECT_EQ(m_driver->m_positions, 1);

    message = nullptr;
    EXPECT_EQ(m_driver->ProcessCommand(CMD_GET_TS_MEASUREMENT, static_cast<MessageType>(1), &message, 100UL,
                                       nullptr, 1U),
              39);
}

TEST_F(TPSDriverTest, MeasurementSearchesFirstWhenAskedAndOffered)
{
    m_driver->m_accepted.insert(CMD_START_SEARCH);
    m_driver->m_ts_settings.m_fs_search_method = 1;
    m_driver->m_ts_settings.m_bs_search_method = 2;
    struct Case
    {
        unsigned kind;
        int32_t fs_offered, bs_offered, bs_method;
        ErrorID search_result;
        std::vector<int32_t> searches;
    };
    const Case cases[] = {
        {1, 1, 0, 2, 0, {1}}, {1, 0, 1, 2, 0, {}}, // foresight search not offered
        {2, 0, 2, 2, 0, {2}},                      // backsight
        {2, 0, 2, 4, 0, {}},                       // method "None"
        {2, 0, 2, 0, 0, {}},                       // no method
        {3, 1, 2, 2, 0, {}},                       // neither foresight nor backsight
        {1, 1, 0, 2, 7, {1}},                      // a failed search still measures
    };
    for (const Case& c : cases)
    {
        m_driver->m_searches.clear();
        m_driver->m_positions = 0;
        m_driver->m_ts_options.m_fs_search_methods = c.fs_offered;
        m_driver->m_ts_options.m_bs_search_methods = c.bs_offered;
        m_driver->m_ts_settings.m_bs_search_method = c.bs_method;
        m_driver->m_search_result = c.search_result;
        SensorMessage* message = nullptr;
        NoUIStatusReport report;
        ASSERT_EQ(m_driver->ProcessCommand(CMD_GET_TS_MEASUREMENT, MSG_TYPE_POSITION, &message, 1000UL,
                                           &report, c.kind),
                  0);
        EXPECT_EQ(m_driver->m_searches, c.searches) << "kind " << c.kind;
        EXPECT_EQ(m_driver->m_positions, 1);
        EXPECT_EQ(std::wstring(report.GetText().c_str()), L"Reading");
        ASSERT_NE(message, nullptr);
        message->Release();
    }

    // Without the search command no search is tried.
    m_driver->m_accepted.clear();
    m_driver->m_searches.clear();
    SensorMessage* message = nullptr;
    ASSERT_EQ(m_driver->GetTSMeasurement(MSG_TYPE_POSITION, message, 1000, nullptr, 1), 0);
    message->Release();
    EXPECT_TRUE(m_driver->m_searches.empty());
}

TEST_F(TPSDriverTest, OptionsAreAskedOnceUntilAskedAgain)
{
    m_driver->m_offered.m_edm_modes = EDM_FINE;
    TSOptions options{};
    ASSERT_EQ(m_driver->ProcessCommand(CMD_GET_TS_OPTIONS, &options, 0, nullptr), 0);
    EXPECT_EQ(m_driver->m_option_queries, 0);
    EXPECT_EQ(options.m_edm_modes, 0);

    m_driver->m_query_result = 7;
    EXPECT_EQ(m_driver->ProcessCommand(CMD_GET_TS_OPTIONS, &options, 1, nullptr), 7);
    EXPECT_TRUE(m_driver->m_lock_held_in_query);
    // A failed query counts as asked.
    EXPECT_EQ(m_driver->ProcessCommand(CMD_GET_TS_OPTIONS, &options, 1, nullptr), 0);
    EXPECT_EQ(m_driver->m_option_queries, 1);
    EXPECT_EQ(options.m_edm_modes, EDM_FINE);

    m_driver->m_query_result = 0;
    m_driver->m_offered.m_edm_modes = EDM_COARSE;
    ASSERT_EQ(m_driver->ProcessCommand(CMD_QUERY_TS_OPTIONS, &options, nullptr), 0);
    EXPECT_EQ(m_driver->m_option_queries, 2);
    EXPECT_EQ(options.m_edm_modes, EDM_COARSE);

    EXPECT_EQ(m_driver->ProcessCommand(CMD_GET_TS_OPTIONS, nullptr, 1, nullptr), 20);
    EXPECT_EQ(m_driver->ProcessCommand(CMD_QUERY_TS_OPTIONS, nullptr, nullptr), 20);
    EXPECT_EQ(m_driver->m_option_queries, 2);
}

TEST_F(TPSDriverTest, PrismConstantIsSentOnlyWhenItChanged)
{
    m_driver->m_accepted.insert(CMD_TS_SET_PRISM_OFFSET);
    TSTarget raw;
    ::Initialize(raw);
    std::strcpy(raw.m_name, "Mini");
    raw.m_type = TARGET_TYPE_PRISM;
    raw.m_offset = -17.5;
    TSTargetInfo target(raw);

    m_port->AddAnswer("OK");
    ASSERT_EQ(m_driver->ProcessCommand(CMD_TS_SET_PRISM_OFFSET, &target, nullptr), 0);
    ASSERT_EQ(m_driver->ProcessCommand(CMD_TS_SET_PRISM_OFFSET, &target, nullptr), 0);
    EXPECT_EQ(m_port->TakeSent(), "PC=-17.5000\r\n");

    // Same name, new constant: sent again.
    target.m_target.m_offset = -30.0;
    m_port->AddAnswer("OK");
    ASSERT_EQ(m_driver->ProcessCommand(CMD_TS_SET_PRISM_OFFSET, &target, nullptr), 0);
    EXPECT_EQ(m_port->TakeSent(), "PC=-30.0000\r\n");

    // After a refresh the constant goes again.
    ASSERT_EQ(m_driver->ProcessCommand(CMD_REFRESH_TS_SETTINGS), 0);
    m_port->AddAnswer("OK");
    ASSERT_EQ(m_driver->ProcessCommand(CMD_TS_SET_PRISM_OFFSET, &target, nullptr), 0);
    EXPECT_EQ(m_port->TakeSent(), "PC=-30.0000\r\n");

    // A whole target: its type, then its constant.
    m_driver->m_accepted.insert(CMD_TS_SET_TARGET_TYPE);
    m_port->AddAnswer("OK");
    m_port->AddAnswer("OK");
    target.m_target.m_offset = 0.0;
    ASSERT_EQ(m_driver->ProcessCommand(CMD_TS_SET_TARGET, &target, nullptr), 0);
    EXPECT_EQ(m_port->TakeSent(), "TT=1\r\nPC=0.0000\r\n");
    m_port->AddAnswer("ERR");
    EXPECT_EQ(m_driver->ProcessCommand(CMD_TS_SET_TARGET, &target, nullptr), 6);
    EXPECT_EQ(m_port->TakeSent(), "TT=1\r\n");

    ErrorTextCapture texts;
    for (CommandType type : {CMD_TS_SET_PRISM_OFFSET, CMD_TS_QUERY_PRISM_OFFSET, CMD_TS_SET_TARGET})
        EXPECT_EQ(m_driver->ProcessCommand(type, nullptr, nullptr), 21);
    EXPECT_EQ(LastRecorded(), 21);
}

TEST_F(TPSDriverTest, DriverStateCommands)
{
    uint8_t optical = 7;
    ASSERT_EQ(m_plain->ProcessCommand(CMD_SET_OPTICAL_COMMUNICATION, 5), 0);
    ASSERT_EQ(m_plain->ProcessCommand(CMD_GET_OPTICAL_COMMUNICATION, &optical), 0);
    EXPECT_EQ(optical, 1);
    ASSERT_EQ(m_plain->ProcessCommand(CMD_SET_OPTICAL_COMMUNICATION, 0), 0);
    ASSERT_EQ(m_plain->ProcessCommand(CMD_GET_OPTICAL_COMMUNICATION, &optical), 0);
    EXPECT_EQ(optical, 0);
    EXPECT_EQ(m_plain->ProcessCommand(CMD_GET_OPTICAL_COMMUNICATION, nullptr), 20);

    MessageType state = MSG_TYPE_ALL;
    ASSERT_EQ(m_plain->ProcessCommand(CMD_GET_STREAM_STATE, &state), 0);
    EXPECT_EQ(state, 0);
    m_plain->m_stream_state = MSG_TYPE_ANGLES;
    ASSERT_EQ(m_plain->ProcessCommand(CMD_GET_STREAM_STATE, &state), 0);
    EXPECT_EQ(state, MSG_TYPE_ANGLES);
    EXPECT_EQ(m_plain->ProcessCommand(CMD_GET_STREAM_STATE, nullptr), 20);

    ASSERT_EQ(m_plain->ProcessCommand(CMD_MARK_FOLLOW_ME_TIMESTAMP), 0);
    EXPECT_NE(m_plain->m_follow_me_tick.load(), 0u);

    // Collimation: the record and the minimum number of readings.
    int record = 0;
    m_plain->m_collimation = &record;
    m_plain->m_min_optical_readings = 3;
    void* out = nullptr;
    int32_t readings = 0;
    g_errors->FlushErrors();
    EXPECT_EQ(m_plain->ProcessCommand(CMD_TS_COLLIMATION, 1, nullptr, 1, nullptr, nullptr), 20);
    EXPECT_EQ(LastRecorded(), 0);
    ASSERT_EQ(m_plain->ProcessCommand(CMD_TS_COLLIMATION, 1, &out, 1, nullptr, nullptr), 0);
    EXPECT_EQ(out, &record);
    ASSERT_EQ(m_plain->ProcessCommand(CMD_TS_COLLIMATION, 512, &readings, 1, nullptr, nullptr), 0);
    EXPECT_EQ(readings, 3);
    double first = 0.0;
    double second = 0.0;
    for (int step : {2, 4, 8, 16, 32, 64, 128, 256})
        EXPECT_EQ(m_plain->ProcessCommand(CMD_TS_COLLIMATION, step, nullptr, 1, &first, &second), 29) << step;
    EXPECT_EQ(LastRecorded(), 0);
}

TEST_F(TPSDriverTest, InstrumentCommandsRunUnderTheDriverLock)
{
    m_port->AddAnswer("OK");
    ASSERT_EQ(m_driver->ProcessCommand(CMD_SET_EDM_MODE, EDM_FINE, nullptr), 0);
    EXPECT_TRUE(m_driver->m_lock_held_in_set);
    EXPECT_EQ(m_driver->m_ts_settings.m_edm_mode, EDM_FINE);
    // Direct calls take it too, re-entrantly.
    m_driver->m_lock_held_in_set = false;
    m_port->AddAnswer("OK");
    {
        CriticalSectionLocker outer(m_driver->m_lock);
        ASSERT_EQ(m_driver->ProcessCommand(CMD_SET_EDM_MODE, EDM_COARSE, nullptr), 0);
    }
    EXPECT_TRUE(m_driver->m_lock_held_in_set);
}

namespace
{
// Points the NMEA log folder somewhere for one test.
class NMEALogFolder
{
public:
    explicit NMEALogFolder(const String& path) : m_previous(g_environment->NMEALogPath())
    {
        g_environment->SetNMEALogPath(path);
    }
    ~NMEALogFolder() { g_environment->SetNMEALogPath(m_previous); }

private:
    String m_previous;
};

NMEAData GridRecord()
{
    NMEAData grid;
    grid.m_kind = NMEA_MSG_LLK;
    grid.m_time = KorvaneTime(1700000000, 0);
    grid.m_easting = 1000.0;
    grid.m_northing = 2000.0;
    grid.m_height = 30.0;
    grid.m_solution_type = GPS_SOLUTION_FIXED;
    std::strcpy(grid.m_waypoint_name, "P1");
    return grid;
}

void OutputRtAndLlk(TPSDriver& driver)
{
    std::fill(std::begin(driver.m_ts_settings.m_dc_nmea_output),
              std::end(driver.m_ts_settings.m_dc_nmea_output), NMEA_RATE_OFF);
    driver.m_ts_settings.m_dc_nmea_output[19] = NMEA_RATE_IMMEDIATE; // RTE
    driver.m_ts_settings.m_dc_nmea_output[26] = NMEA_RATE_IMMEDIATE; // LLK
    driver.m_ts_settings.m_dc_nmea_output[8] = NMEA_RATE_IMMEDIATE;  // GSV: never for a total station
}
} // namespace

TEST_F(TPSDriverTest, NMEAOutputGoesToThePortAndTheLogFile)
{
    ScratchFolder folder;
    NMEALogFolder logFolder(String((folder.Path().string() + "/").c_str()));
    OutputRtAndLlk(*m_plain);
    PortSettings none;
    ::Initialize(none);
    none.m_port = static_cast<PortNames>(0);
    ASSERT_EQ(m_plain->LogNMEAToDCPort(none, String(L"tps.nmea"), nullptr, nullptr), 0);
    auto* port = new RecordingPort();
    m_plain->m_nmea_port = port;

    NMEAData grid = GridRecord();
    ASSERT_EQ(m_plain->ProcessCommand(CMD_UPDATE_NMEA_WRITER, &grid), 0);
    ASSERT_EQ(m_plain->ProcessCommand(CMD_UPDATE_NMEA_WRITER, nullptr), 0);
    const std::string sent = port->m_sent;
    EXPECT_EQ(port->m_last_timeout, 500u);

    // Ending the log writes it whole under its name in the NMEA log folder.
    m_plain->m_nmea_port = nullptr;
    ASSERT_EQ(m_plain->LogNMEAToDCPort(none, String(L""), nullptr, nullptr), 0);
    const std::string logged = ReadBytes(folder.File("tps.nmea"));
    EXPECT_EQ(logged, sent);
    const auto sentences = ReadNMEA(logged);
    std::vector<std::string> types;
    for (const auto& sentence : sentences)
    {
        EXPECT_TRUE(sentence.valid);
        types.push_back(sentence.address);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"GPRTE", "GPLLK", "GPRTE", "GPLLK"}));
    port->Release();
}

TEST_F(TPSDriverTest, ALogThatCannotBeWrittenIsReportedAndTheOutputGoesOn)
{
    ScratchFolder folder;
    OutputRtAndLlk(*m_plain);
    PortSettings none;
    ::Initialize(none);
    none.m_port = static_cast<PortNames>(0);
    NMEAData grid = GridRecord();

    {
        // The folder is missing: reported when the log is started.
        NMEALogFolder logFolder(String((folder.Path().string() + "/missing/").c_str()));
        EXPECT_NE(m_plain->LogNMEAToDCPort(none, String(L"tps.nmea"), nullptr, nullptr), 0);
        EXPECT_NE(LastRecorded(), 0);
        auto* port = new RecordingPort();
        m_plain->m_nmea_port = port;
        EXPECT_EQ(m_plain->ProcessCommand(CMD_UPDATE_NMEA_WRITER, &grid), 0);
        EXPECT_EQ(ReadNMEA(port->m_sent).size(), 2u);
    }

    // The folder goes away while logging: the failure comes back from the
    // update and the port still gets every sentence.
    NMEALogFolder logFolder(String((folder.Path().string() + "/gone/").c_str()));
    std::filesystem::create_directories(folder.Path() / "gone");
    ASSERT_EQ(m_plain->LogNMEAToDCPort(none, String(L"tps.nmea"), nullptr, nullptr), 0);
    auto* port = new RecordingPort();
    m_plain->m_nmea_port = port;
    std::filesystem::remove_all(folder.Path() / "gone");
    int updates = 0;
    ErrorID failure = 0;
    while (failure == 0 && updates < 20000)
    {
        failure = m_plain->ProcessCommand(CMD_UPDATE_NMEA_WRITER, &grid);
        ++updates;
    }
    EXPECT_NE(failure, 0);
    m_plain->ProcessCommand(CMD_UPDATE_NMEA_WRITER, &grid);
    ++updates;
    EXPECT_EQ(ReadNMEA(port->m_sent).size(), 2u * updates);
}
