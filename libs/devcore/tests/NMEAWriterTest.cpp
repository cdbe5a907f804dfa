#include "DevcoreTestSupport.h"
#include "TPSTestSupport.h"

#include <basekit/SimpleCache.h>
#include <basekit/VisibleSat.h>
#include <bit>
#include <cmath>
#include <devcore/GPSSettings.h>
#include <devcore/NMEASentenceBuilders.h>
#include <devcore/drivers/NMEAWriter.h>
#include <gtest/gtest.h>
#include <map>

namespace
{
constexpr long kStart = 1700000000; // a UTC second of 2023

GPSRawPoint MakeReading(long seconds, long ms)
{
    GPSRawPoint point;
    ::Initialize(point.m_reading);
    point.m_time = KorvaneTime(seconds, ms);
    GPSReading& r = point.m_reading;
    r.m_latitude = 0.8;   // 45.8366... degrees
    r.m_longitude = -1.9; // -108.8617... degrees
    r.m_ground_elevation = 250.0;
    r.m_phase_center_elevation = 252.0;
    r.m_hdop = 0.9;
    r.m_vdop = 1.2;
    r.m_gdop = 2.0;
    r.m_sats_used = 9;
    r.m_solution_type = GPS_SOLUTION_FIXED;
    r.m_correction_age = 1.0;
    std::strcpy(r.m_base_station_id, "17");
    return point;
}

VisibleSatList MakeSatellites()
{
    VisibleSatList list;
    for (int prn : {5, 12})
    {
        VisibleSat sat;
        sat.prn = prn;
        sat.system = SatGPS;
        sat.elevation = 0.6;
        sat.azimuth = 1.0;
        sat.use = 1;
        sat.signalToNoise[0] = 44;
        list.push_back(sat);
    }
    return list;
}

struct Rates
{
    Rates() { std::fill(std::begin(values), std::end(values), NMEA_RATE_OFF); }
    Rates& Set(NMEAMessage bit, NMEAOutputRate rate)
    {
        values[std::countr_zero(static_cast<uint32_t>(bit))] = rate;
        return *this;
    }
    Rates& All(NMEAOutputRate rate)
    {
        std::fill(std::begin(values), std::end(values), rate);
        return *this;
    }
    NMEAOutputRate values[NMEA_MSG_COUNT];
};

// The sentences sent since the last call, each checked for form and checksum.
std::vector<NMEASentence> Taken(RecordingPort& port)
{
    const auto sentences = ReadNMEA(port.TakeSent());
    for (const auto& sentence : sentences)
        EXPECT_TRUE(sentence.valid) << sentence.address;
    return sentences;
}

std::multiset<std::string> Types(const std::vector<NMEASentence>& sentences)
{
    std::multiset<std::string> types;
    for (const auto& sentence : sentences)
        types.insert(SentenceType(sentence));
    return types;
}

NMEAData NavigationRecord(const KorvaneTime& time)
{
    NMEAData nav;
    nav.m_kind = NMEA_MSG_VTG;
    nav.m_time = time;
    nav.m_latitude = 0.81;
    nav.m_longitude = -1.91;
    nav.m_value_a = 0.5;
    nav.m_value_b = 1.25;
    nav.m_time_to_go = 754;
    nav.m_distance = 1852.0;
    nav.m_cross_track_error = 12.5;
    nav.m_variation = 0.1;
    nav.m_speed = 20.0;
    std::strcpy(nav.m_waypoint_name, "WP17");
    return nav;
}

class NMEAWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_port = new RecordingPort();
        m_settings = {};
        m_settings.m_rcvr_source_datum = SOURCE_DATUM_PZ90_02;
        m_settings.m_nmea_talkerIDNum = 7;
    }
    void TearDown() override { m_port->Release(); }

    ErrorID Update(const NMEAData* data, const Rates& rates, const GPSRawPoint* reading, VisibleSatList* sats,
                   uint32_t own_mask = 0, bool driver_logs = false)
    {
        return m_writer.Update(m_port, nullptr, data, rates.values, own_mask, driver_logs, reading, sats,
                               reading != nullptr ? &m_settings : nullptr);
    }

    NMEAWriter m_writer;
    RecordingPort* m_port = nullptr;
    GPSSettings m_settings;
};
} // namespace

TEST_F(NMEAWriterTest, GGAAtOneHertzFollowsTheTimeOfTheReading)
{
    VisibleSatList sats = MakeSatellites();
    NMEAData geoid;
    geoid.m_kind = NMEA_MSG_GGA;
    geoid.m_geoid_separation = 30.0;
    const Rates rates = Rates().Set(NMEA_MSG_GGA, NMEA_RATE_1HZ);

    std::vector<double> sentTimes;
    for (int step = 0; step <= 30; ++step)
    {
        const GPSRawPoint reading = MakeReading(kStart + step / 10, (step % 10) * 100);
        EXPECT_EQ(Update(step == 0 ? &geoid : nullptr, rates, &reading, &sats), 0);
        for (const auto& sentence : Taken(*m_port))
        {
            ASSERT_EQ(sentence.address, "GPGGA");
            ASSERT_GE(sentence.fields.size(), 14u);
            sentTimes.push_back(NMEASecondsOfDay(sentence.fields[0]));
            EXPECT_NEAR(NMEADegrees(sentence.fields[1], sentence.fields[2]), 0.8 * 180.0 / M_PI, 1e-7);
            EXPECT_NEAR(NMEADegrees(sentence.fields[3], sentence.fields[4]), -1.9 * 180.0 / M_PI, 1e-7);
            EXPECT_EQ(sentence.fields[6], "09");
            // The altitude is the ellipsoidal height less the geoid separation.
            EXPECT_NEAR(std::atof(sentence.fields[8].c_str()), 220.0, 1e-9);
            EXPECT_EQ(std::atoi(sentence.fields[13].c_str()), 17);
        }
    }
    ASSERT_EQ(sentTimes.size(), 4u);
    for (size_t i = 1; i < sentTimes.size(); ++i)
        EXPECT_NEAR(sentTimes[i] - sentTimes[i - 1], 1.0, 1e-6);

    // 95 % of the interval is enough; less is not.
    const GPSRawPoint due = MakeReading(kStart + 3, 950);
    const GPSRawPoint tooEarly = MakeReading(kStart + 3, 949);
    Update(nullptr, rates, &tooEarly, &sats);
    EXPECT_TRUE(Taken(*m_port).empty());
    Update(nullptr, rates, &due, &sats);
    EXPECT_EQ(Taken(*m_port).size(), 1u);
}

TEST_F(NMEAWriterTest, ImmediateSendsOnEveryUpdateAndOffSendsNothing)
{
    VisibleSatList sats = MakeSatellites();
    const GPSRawPoint reading = MakeReading(kStart, 0);
    const Rates rates = Rates().Set(NMEA_MSG_GLL, NMEA_RATE_IMMEDIATE).Set(NMEA_MSG_ZDA, NMEA_RATE_60SEC);
    for (int i = 0; i < 5; ++i)
        Update(nullptr, rates, &reading, &sats);
    const auto types = Types(Taken(*m_port));
    EXPECT_EQ(types.count("GLL"), 5u);
    EXPECT_EQ(types.count("ZDA"), 1u);
    EXPECT_EQ(types.size(), 6u);
}

TEST_F(NMEAWriterTest, NavigationSentencesNeedFreshNavigationData)
{
    struct Case
    {
        long offset; // navigation time minus reading time, seconds
        bool rmc;
        bool vtg;
    };
    const Case cases[] = {
        {0, true, true},     {-2, true, true}, {-3, false, false},
        {-10, false, false}, {2, true, true},  {5, true, false}, // a newer navigation record still serves RMC
    };
    const Rates rates = Rates().Set(NMEA_MSG_RMC, NMEA_RATE_IMMEDIATE).Set(NMEA_MSG_VTG, NMEA_RATE_IMMEDIATE);
    for (const Case& c : cases)
    {
        NMEAWriter writer;
        VisibleSatList sats = MakeSatellites();
        const GPSRawPoint reading = MakeReading(kStart + 100, 0);
        const NMEAData nav = NavigationRecord(KorvaneTime(kStart + 100 + c.offset, 0));
        writer.Update(m_port, nullptr, &nav, rates.values, 0, false, &reading, &sats, &m_settings);
        const auto types = Types(Taken(*m_port));
        EXPECT_EQ(types.count("RMC"), c.rmc ? 1u : 0u) << "offset " << c.offset;
        EXPECT_EQ(types.count("VTG"), c.vtg ? 1u : 0u) << "offset " << c.offset;
    }

    // Without any navigation data nothing of it is sent, and a slot that
    // built nothing is due as soon as fresh data comes.
    NMEAWriter writer;
    VisibleSatList sats = MakeSatellites();
    const Rates hourly = Rates().Set(NMEA_MSG_RMC, NMEA_RATE_60SEC);
    const GPSRawPoint first = MakeReading(kStart + 100, 0);
    writer.Update(m_port, nullptr, nullptr, hourly.values, 0, false, &first, &sats, &m_settings);
    EXPECT_TRUE(Taken(*m_port).empty());
    const GPSRawPoint second = MakeReading(kStart + 100, 200);
    const NMEAData nav = NavigationRecord(KorvaneTime(kStart + 100, 100));
    writer.Update(m_port, nullptr, &nav, hourly.values, 0, false, &second, &sats, &m_settings);
    EXPECT_EQ(Types(Taken(*m_port)).count("RMC"), 1u);
}

TEST_F(NMEAWriterTest, EachSentenceTakesItsArgumentsFromTheRightFields)
{
    VisibleSatList sats = MakeSatellites();
    const GPSRawPoint reading = MakeReading(kStart, 0);
    const NMEAData nav = NavigationRecord(KorvaneTime(kStart - 1, 500));
    const GPSSolutionType sol = reading.m_reading.m_solution_type;
    const char* wp = nav.m_waypoint_name;
    char buffer[512];
    int length = sizeof buffer;
    auto built = [&](ErrorID e)
    {
        EXPECT_EQ(e, 0);
        return std::string(buffer);
    };

    std::map<NMEAMessage, std::string> expected;
    expected[NMEA_MSG_RMC] =
        built(CreateRMCMessage(nav.m_time, nav.m_latitude, nav.m_longitude, nav.m_speed, nav.m_value_a,
                               nav.m_variation, sol, 'P', buffer, length));
    expected[NMEA_MSG_VTG] =
        built(CreateVTGMessage(nav.m_value_a, nav.m_variation, nav.m_speed, sol, 'P', buffer, length));
    expected[NMEA_MSG_APA] =
        built(CreateAPAMessage(wp, nav.m_cross_track_error, nav.m_value_a, buffer, length));
    expected[NMEA_MSG_APB] =
        built(CreateAPBMessage(wp, nav.m_cross_track_error, nav.m_value_a + nav.m_variation,
                               nav.m_value_b + nav.m_variation, sol, buffer, length));
    expected[NMEA_MSG_BWC] =
        built(CreateBWCMessage(nav.m_time, wp, nav.m_latitude, nav.m_longitude, nav.m_value_b,
                               nav.m_variation, nav.m_distance, sol, buffer, length));
    expected[NMEA_MSG_RMA] = built(CreateRMAMessage(nav.m_latitude, nav.m_longitude, nav.m_speed,
                                                    nav.m_value_b, nav.m_variation, sol, buffer, length));
    expected[NMEA_MSG_RMB] =
        built(CreateRMBMessage(wp, nav.m_latitude, nav.m_longitude, nav.m_cross_track_error, nav.m_speed,
                               nav.m_value_b, nav.m_distance, sol, buffer, length));
    expected[NMEA_MSG_RTE] = built(CreateRTEMessage(wp, buffer, length));
    expected[NMEA_MSG_WCV] = built(CreateWCVMessage(wp, nav.m_speed, sol, buffer, length));
    expected[NMEA_MSG_WNC] = built(CreateWNCMessage(wp, nav.m_distance, buffer, length));
    expected[NMEA_MSG_WPL] = built(CreateWPLMessage(wp, nav.m_latitude, nav.m_longitude, buffer, length));
    expected[NMEA_MSG_XTE] = built(CreateXTEMessage(nav.m_cross_track_error, sol, buffer, length));
    expected[NMEA_MSG_ZTG] = built(CreateZTGMessage(wp, nav.m_time, nav.m_time_to_go, buffer, length));
    expected[NMEA_MSG_DTM] = built(CreateDTMMessage(SOURCE_DATUM_PZ90_02, buffer, length));
    expected[NMEA_MSG_STN] = built(CreateSTNMessage(7, buffer, length));
    length = sizeof buffer;
    expected[NMEA_MSG_GLL] = built(CreateGLLMessage(reading.m_time, 0.8, -1.9, sol, 'P', buffer, length));

    m_writer.Update(m_port, nullptr, &nav, Rates().values, 0, false, &reading, &sats, &m_settings);
    for (const auto& [bit, sentence] : expected)
    {
        Update(nullptr, Rates().Set(bit, NMEA_RATE_IMMEDIATE), &reading, &sats);
        const std::string sent = m_port->TakeSent();
        EXPECT_EQ(sent, sentence) << "bit " << bit;
        for (const auto& read : ReadNMEA(sent))
            EXPECT_TRUE(read.valid) << read.address;
    }
}

TEST_F(NMEAWriterTest, GSAGivesTheFixAndTheDilutionsOfTheReading)
{
    const Rates rates = Rates().Set(NMEA_MSG_GSA, NMEA_RATE_IMMEDIATE);
    for (GPSSolutionType solution : {GPS_SOLUTION_FIXED, GPS_SOLUTION_NONE})
    {
        VisibleSatList sats = MakeSatellites();
        GPSRawPoint reading = MakeReading(kStart, 0);
        reading.m_reading.m_solution_type = solution;
        Update(nullptr, rates, &reading, &sats);
        const auto sentences = Taken(*m_port);
        ASSERT_EQ(sentences.size(), 1u);
        const auto& f = sentences[0].fields;
        ASSERT_EQ(f.size(), 17u);
        EXPECT_EQ(f[1], solution == GPS_SOLUTION_FIXED ? "3" : "1");
        EXPECT_EQ(f[2], "5");
        EXPECT_EQ(f[3], "12");
        EXPECT_NEAR(std::atof(f[14].c_str()), 1.5, 1e-9); // sqrt(0.9^2 + 1.2^2)
        EXPECT_NEAR(std::atof(f[15].c_str()), 0.9, 1e-9);
        EXPECT_NEAR(std::atof(f[16].c_str()), 1.2, 1e-9);
    }
}

TEST_F(NMEAWriterTest, SatelliteSentencesNeedAList)
{
    const GPSRawPoint reading = MakeReading(kStart, 0);
    const Rates rates = Rates().Set(NMEA_MSG_GSV, NMEA_RATE_IMMEDIATE).Set(NMEA_MSG_GSA, NMEA_RATE_IMMEDIATE);
    Update(nullptr, rates, &reading, nullptr);
    EXPECT_TRUE(Taken(*m_port).empty());

    VisibleSatList sats = MakeSatellites();
    Update(nullptr, rates, &reading, &sats);
    const auto sentences = Taken(*m_port);
    const auto types = Types(sentences);
    EXPECT_EQ(types.count("GSV"), 1u);
    EXPECT_EQ(types.count("GSA"), 1u);
    for (const auto& sentence : sentences)
        if (SentenceType(sentence) == "GSV")
            EXPECT_EQ(std::atoi(sentence.fields[2].c_str()), 2);
}

TEST_F(NMEAWriterTest, SentencesTheReceiverSendsItselfAreSkipped)
{
    VisibleSatList sats = MakeSatellites();
    const GPSRawPoint reading = MakeReading(kStart, 0);
    const Rates rates = Rates().Set(NMEA_MSG_GGA, NMEA_RATE_IMMEDIATE).Set(NMEA_MSG_GLL, NMEA_RATE_IMMEDIATE);
    Update(nullptr, rates, &reading, &sats, NMEA_MSG_GGA, true);
    EXPECT_EQ(Types(Taken(*m_port)), (std::multiset<std::string>{"GLL"}));
    // A driver that cannot log NMEA itself sends it all.
    Update(nullptr, rates, &reading, &sats, NMEA_MSG_GGA, false);
    EXPECT_EQ(Types(Taken(*m_port)), (std::multiset<std::string>{"GGA", "GLL"}));
}

TEST_F(NMEAWriterTest, TotalStationOutputComesFromTheRecordsAlone)
{
    const Rates rates = Rates().All(NMEA_RATE_IMMEDIATE);
    ASSERT_EQ(Update(nullptr, rates, nullptr, nullptr), 0);
    // No grid data yet: no LLQ or LLK at the grid origin.
    EXPECT_EQ(Types(Taken(*m_port)), (std::multiset<std::string>{"RTE"}));

    NMEAData grid;
    grid.m_kind = NMEA_MSG_LLQ;
    grid.m_time = KorvaneTime(kStart, 0);
    grid.m_easting = 500123.456;
    grid.m_northing = 4200456.789;
    grid.m_height = 101.5;
    grid.m_satellites = 0;
    grid.m_solution_type = GPS_SOLUTION_FIXED;
    grid.m_sigma1 = 0.03;
    grid.m_sigma2 = 0.04;
    ASSERT_EQ(Update(&grid, rates, nullptr, nullptr), 0);
    const auto gridSentences = Taken(*m_port);
    EXPECT_EQ(Types(gridSentences), (std::multiset<std::string>{"LLQ", "LLK", "RTE"}));
    for (const auto& sentence : gridSentences)
    {
        if (sentence.address != "GPLLQ")
            continue;
        ASSERT_GE(sentence.fields.size(), 11u);
        EXPECT_NEAR(std::atof(sentence.fields[2].c_str()), 500123.456, 1e-3);
        EXPECT_NEAR(std::atof(sentence.fields[4].c_str()), 4200456.789, 1e-3);
        EXPECT_NEAR(std::atof(sentence.fields[8].c_str()), 0.05, 0.051); // written with one decimal
        EXPECT_NEAR(std::atof(sentence.fields[9].c_str()), 101.5, 1e-3);
    }

    NMEAData own;
    own.m_kind = NMEA_MSG_GGA;
    own.m_own_point_flag = true;
    own.m_time = KorvaneTime(kStart, 0);
    ::Initialize(own.m_own_point.m_reading);
    own.m_own_point.m_reading.m_latitude = -0.5;
    own.m_own_point.m_reading.m_longitude = 2.5;
    own.m_own_point.m_reading.m_ground_elevation = 12.0;
    ASSERT_EQ(Update(&own, rates, nullptr, nullptr), 0);
    const auto ownSentences = Taken(*m_port);
    EXPECT_EQ(Types(ownSentences), (std::multiset<std::string>{"GGA", "LLQ", "LLK", "RTE"}));
    for (const auto& sentence : ownSentences)
    {
        if (sentence.address != "GPGGA")
            continue;
        EXPECT_NEAR(NMEADegrees(sentence.fields[1], sentence.fields[2]), -0.5 * 180.0 / M_PI, 1e-7);
        EXPECT_NEAR(NMEADegrees(sentence.fields[3], sentence.fields[4]), 2.5 * 180.0 / M_PI, 1e-7);
        EXPECT_EQ(sentence.fields[5], "4");
        EXPECT_EQ(sentence.fields[6], "00");
        EXPECT_NEAR(std::atof(sentence.fields[8].c_str()), 12.0, 1e-9);
    }
}

TEST_F(NMEAWriterTest, WaypointNamesAreCutToTheirRoom)
{
    const Rates rates = Rates().Set(NMEA_MSG_RTE, NMEA_RATE_IMMEDIATE);
    NMEAData nav;
    nav.m_kind = NMEA_MSG_VTG;
    std::memset(nav.m_waypoint_name, 'W', sizeof nav.m_waypoint_name); // no terminator
    Update(&nav, rates, nullptr, nullptr);
    const std::string sent = m_port->TakeSent();
    EXPECT_NE(sent.find(std::string(31, 'W')), std::string::npos);
    EXPECT_EQ(sent.find(std::string(32, 'W')), std::string::npos);
}

TEST_F(NMEAWriterTest, PortFailureLosesTheSentenceButTheLogKeepsIt)
{
    ScratchFolder folder;
    SimpleFileCache log;
    ASSERT_EQ(log.Start(folder.WideFile("out.nmea")), 0);
    const char text[] = "$GPTXT,01*00\r\n";
    const unsigned length = sizeof text - 1;

    EXPECT_EQ(m_writer.SendNMEAToDCPort(m_port, &log, text, length, nullptr), 0);
    EXPECT_EQ(m_port->m_last_timeout, 500u);
    m_port->m_send_result = 7;
    // With a log the log's result counts; without one the port's.
    EXPECT_EQ(m_writer.SendNMEAToDCPort(m_port, &log, text, length, nullptr), 0);
    EXPECT_EQ(m_writer.SendNMEAToDCPort(m_port, nullptr, text, length, nullptr), 7);
    EXPECT_EQ(m_writer.SendNMEAToDCPort(nullptr, nullptr, text, length, nullptr), 0);
    ASSERT_EQ(log.End(), 0);
    EXPECT_EQ(m_port->m_sent, std::string(text));
    EXPECT_EQ(ReadBytes(folder.File("out.nmea")), std::string(text) + text);
}
