#include "GNSSTestDriver.h"

#include <basekit/Errors.h>
#include <cmath>
#include <ctime>
#include <devcore/drivers/GPSSentenceParsing.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
constexpr double kDeg = 0.017453292519943295;

class GNSSSentenceParsing : public ::testing::Test
{
protected:
    void SetUp() override { g_errors->FlushErrors(); }
    void TearDown() override
    {
        driver->Release();
        g_errors->FlushErrors();
    }
    const GPSReading& reading() const { return driver->m_cached_raw.m_reading; }
    const RawPoint& raw() const { return driver->m_cached_raw; }
    std::wstring status() const { return raw().m_status.c_str(); }
    tm Utc() const
    {
        tm t{};
        raw().m_time.GetUtcTime(t);
        return t;
    }

    TestGNSSDriver* driver = new TestGNSSDriver();
};

const char* const kGGA = "$GPGGA,123519.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*4A";

TEST_F(GNSSSentenceParsing, GGAFillsPositionHeightsAndStatus)
{
    GPSAntennaHeight antenna;
    antenna.SetGroundToARPHeight(1.8, false);
    driver->m_antenna = antenna;
    for (const char* talker : {"GP", "GN"})
    {
        SCOPED_TRACE(talker);
        std::string sentence = kGGA;
        sentence.replace(1, 2, talker);
        EXPECT_TRUE(driver->ParseGGA(sentence.c_str()));
        EXPECT_NEAR(48.1173 * kDeg, reading().m_latitude, 1e-12);
        EXPECT_NEAR(11.516666666666667 * kDeg, reading().m_longitude, 1e-12);
        EXPECT_NEAR(592.3, reading().m_raw_elevation, 1e-9);
        EXPECT_EQ(ELEVATION_APC_ELLIPSOIDAL, reading().m_raw_elevation_type);
        EXPECT_NEAR(592.3, reading().m_phase_center_elevation, 1e-9);
        EXPECT_NEAR(592.3 - antenna.APCToGround(), reading().m_ground_elevation, 1e-9);
        EXPECT_EQ(8, reading().m_sats_used);
        EXPECT_DOUBLE_EQ(0.9, reading().m_hdop);
        EXPECT_DOUBLE_EQ(999.0, reading().m_correction_age);
        EXPECT_EQ(POSITION_QUALITY_LOW, raw().m_quality);
        EXPECT_EQ(GPS_SOLUTION_AUTONOMOUS, reading().m_solution_type);
        EXPECT_EQ(L"Stand Alone", status());
        EXPECT_STREQ("", reading().m_base_station_id);
        const tm t = Utc();
        EXPECT_EQ(12, t.tm_hour);
        EXPECT_EQ(35, t.tm_min);
        EXPECT_EQ(19, t.tm_sec);
        EXPECT_EQ(0, raw().m_time.GetMS());
        // A time never set takes today's date.
        EXPECT_GT(t.tm_year, 70);
    }
}

TEST_F(GNSSSentenceParsing, GGACases)
{
    struct Case
    {
        const char* name;
        const char* sentence;
        PositionQuality quality;
        GPSSolutionType solution;
        const wchar_t* status;
        double latitude_deg;
        double longitude_deg;
        double height;
        const char* station;
        int ms;
    };
    const Case cases[] = {
        {"south and west",
         "$GNGGA,014500.25,4404.1306024,S,12118.8446777,W,2,12,0.49,1129.913,M,-21.350,M,1.5,0278*4C",
         POSITION_QUALITY_LOW, GPS_SOLUTION_DGPS, L"Code Differential", -(44 + 4.1306024 / 60),
         -(121 + 18.8446777 / 60), 1108.563, "0278", 250},
        {"fixed", "$GPGGA,000000,0100.0,N,00100.0,E,4,10,0.5,10.0,M,0.0,M,1.0,1*00", POSITION_QUALITY_HIGH,
         GPS_SOLUTION_FIXED, L"RTK Fixed", 1.0, 1.0, 10.0, "1", 0},
        {"float", "$GPGGA,000000,0100.0,N,00100.0,E,5,10,0.5,10.0,M,0.0,M,1.0,1*00", POSITION_QUALITY_MEDIUM,
         GPS_SOLUTION_FLOAT, L"RTK Float", 1.0, 1.0, 10.0, "1", 0},
        {"dual frequency stand-alone", "$GPGGA,000000,0100.0,N,00100.0,E,3,10,0.5,10.0,M,0.0,M,,*00",
         POSITION_QUALITY_LOW, GPS_SOLUTION_AUTONOMOUS, L"L1/L2 Stand Alone", 1.0, 1.0, 10.0, "", 0},
        {"unknown quality", "$GPGGA,000000,0100.0,N,00100.0,E,9,10,0.5,10.0,M,,M,,*00", POSITION_QUALITY_LOW,
         GPS_SOLUTION_DGPS, L"Unrecognized Status: 9", 1.0, 1.0, 10.0, "", 0},
        {"station cut to 31 characters",
         "$GPGGA,000000,0100.0,N,00100.0,E,1,10,0.5,10.0,M,0.0,M,,0123456789012345678901234567890123456789*"
         "00",
         POSITION_QUALITY_LOW, GPS_SOLUTION_AUTONOMOUS, L"Stand Alone", 1.0, 1.0, 10.0,
         "0123456789012345678901234567890", 0},
        {"2D position", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,M,,M,,*00", POSITION_QUALITY_NONE,
         GPS_SOLUTION_NONE, L"2D Position", 0, 0, 0, "", 0},
        {"no fix", "$GPGGA,,,,,,0,00,99.99,,,,,,*48", POSITION_QUALITY_NONE, GPS_SOLUTION_NONE,
         L"No Position", 0, 0, 0, "", 0},
        {"cut after the time", "$GPGGA,123519", POSITION_QUALITY_NONE, GPS_SOLUTION_NONE, L"No Position", 0,
         0, 0, "", 0},
        {"only the address", "$GPGGA", POSITION_QUALITY_NONE, GPS_SOLUTION_NONE, L"No Position", 0, 0, 0, "",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(driver->ParseGGA(c.sentence));
        EXPECT_EQ(c.quality, raw().m_quality);
        EXPECT_EQ(c.solution, reading().m_solution_type);
        EXPECT_EQ(std::wstring(c.status), status());
        EXPECT_NEAR(c.latitude_deg * kDeg, reading().m_latitude, 1e-12);
        EXPECT_NEAR(c.longitude_deg * kDeg, reading().m_longitude, 1e-12);
        EXPECT_NEAR(c.height, reading().m_phase_center_elevation, 1e-9);
        EXPECT_STREQ(c.station, reading().m_base_station_id);
        if (c.quality != POSITION_QUALITY_NONE)
        {
            EXPECT_EQ(c.ms, raw().m_time.GetMS());
        }
        else
        {
            EXPECT_DOUBLE_EQ(999.0, reading().m_correction_age);
            EXPECT_DOUBLE_EQ(0.0, reading().m_hdop);
            EXPECT_EQ(ELEVATION_NONE, reading().m_raw_elevation_type);
        }
    }
}

TEST_F(GNSSSentenceParsing, GGAWithoutGeoidSeparationKeepsTheHeightAboveTheGeoid)
{
    GPSAntennaHeight antenna;
    antenna.SetGroundToARPHeight(1.8, false);
    driver->m_antenna = antenna;
    ASSERT_TRUE(driver->ParseGGA("$GPGGA,123519.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,,M,,*4A"));
    EXPECT_NEAR(545.4, reading().m_raw_elevation, 1e-9);
    EXPECT_EQ(ELEVATION_APC | ELEVATION_ORTHOMETRIC, reading().m_raw_elevation_type);
    EXPECT_NEAR(545.4 - antenna.APCToGround(), reading().m_ground_elevation, 1e-9);

    // A separation of zero is a separation: the height is ellipsoidal.
    ASSERT_TRUE(driver->ParseGGA("$GPGGA,123519.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,0.0,M,,*4A"));
    EXPECT_EQ(ELEVATION_APC_ELLIPSOIDAL, reading().m_raw_elevation_type);
}

TEST_F(GNSSSentenceParsing, TimeOfDayOutsideADayLeavesTheTimeAlone)
{
    ASSERT_TRUE(driver->ParseGGA(kGGA));
    const KorvaneTime before = raw().m_time;
    EXPECT_TRUE(driver->ParseGGA("$GPGGA,993519.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*00"));
    EXPECT_EQ(before, raw().m_time);
    EXPECT_TRUE(driver->ParseGGA("$GPGGA,1e300,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*00"));
    EXPECT_EQ(before, raw().m_time);
}

TEST_F(GNSSSentenceParsing, SolutionLimitsDowngradeTheBestQuality)
{
    struct Case
    {
        const char* name;
        const char* before; // a sentence parsed first
        double limits[4];
        const char* status;
    };
    const char* const fixed = "$GPGGA,000000,0100.0,N,00100.0,E,4,10,0.8,10.0,M,0.0,M,1.0,1*00";
    const Case cases[] = {
        {"HDOP", nullptr, {1.0, 1.0, 0.5, 10.0}, "0.800 HDOP exceeds 0.500 limit"},
        {"within limits", nullptr, {1.0, 1.0, 10.0, 10.0}, "RTK Fixed"},
        {"horizontal error first",
         "$GPGST,000000,,,,,0.03,0.04,0.2*00",
         {0.04, 0.1, 0.5, 10.0},
         "0.050 HSDV exceeds 0.040 limit"},
        {"vertical error",
         "$GPGST,000000,,,,,0.03,0.04,0.2*00",
         {1.0, 0.1, 10.0, 10.0},
         "0.200 VSDV exceeds 0.100 limit"},
        {"VDOP",
         "$GPGSA,A,3,01,02,03,04,,,,,,,,,1.1,0.8,0.75*00",
         {1.0, 1.0, 10.0, 0.7},
         "0.750 VDOP exceeds 0.700 limit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestGNSSDriver* d = new TestGNSSDriver();
        for (int i = 0; i < 4; ++i)
            d->m_gps_settings.m_reserved_values[i] = c.limits[i];
        if (c.before != nullptr)
        {
            if (std::string(c.before).find("GSA") != std::string::npos)
                d->ParseDOP(c.before);
            else
                d->ParseRMS(c.before);
        }
        d->ParseGGA(fixed);
        const bool limited = std::string(c.status) != "RTK Fixed";
        EXPECT_EQ(limited ? POSITION_QUALITY_LOW : POSITION_QUALITY_HIGH, d->m_cached_raw.m_quality);
        EXPECT_EQ(String(c.status), d->m_cached_raw.m_status);
        d->Release();
    }
    // A quality below the best is never checked.
    driver->m_gps_settings.m_reserved_values[2] = 0.5;
    driver->ParseGGA("$GPGGA,000000,0100.0,N,00100.0,E,5,10,0.8,10.0,M,0.0,M,1.0,1*00");
    EXPECT_EQ(L"RTK Float", status());
}

TEST_F(GNSSSentenceParsing, GSAStoresOnlyMatchingDilutions)
{
    struct Case
    {
        const char* name;
        const char* sentence;
        bool stored;
        double hdop;
        double vdop;
    };
    const Case cases[] = {
        {"disagreeing values", "$GPGSA,A,3,01,02,03,04,,,,,,,,,2.0,1.0,1.0*00", false, 0, 0},
        {"agreeing values", "$GPGSA,A,3,01,02,03,04,,,,,,,,,1.5,1.0,1.0*00", true, 1.0, 1.0},
        {"system identifier field", "$GNGSA,A,3,21,30,46,13,17,51,14,44,15,19,07,01,0.98,0.49,0.84,1*0C",
         true, 0.49, 0.84},
        {"short list", "$GPGSA,A,3,01,02,1.5,1.2,0.9*00", true, 1.2, 0.9},
        {"empty VDOP", "$GPGSA,A,3,01,02,03,04,,,,,,,,,1.5,1.0,*00", false, 0, 0},
        {"no fix", "$GPGSA,A,1,,,,,,,,,,,,,,,*1E", false, 0, 0},
        {"too short", "$GPGSA", false, 0, 0},
        {"one comma", "$GPGSA,A*00", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        driver->m_cached_raw.m_reading.m_hdop = 7.0;
        driver->m_cached_raw.m_reading.m_vdop = 7.0;
        driver->ParseDOP(c.sentence);
        EXPECT_DOUBLE_EQ(c.stored ? c.hdop : 7.0, reading().m_hdop);
        EXPECT_DOUBLE_EQ(c.stored ? c.vdop : 7.0, reading().m_vdop);
    }
}

TEST_F(GNSSSentenceParsing, GSTAndTheQualitySentences)
{
    // A fresh reading carries no statistics: GGQ gives the RMS error.
    driver->m_cached_raw.m_reading.m_error_type = GPS_ERROR_NONE;
    EXPECT_TRUE(driver->Parse_errh_FromGGQorLLQ(
        "$GPGGQ,015454.00,041006,4807.03,N,01131.00,E,3,09,0.025,EHT1.0,M*00"));
    EXPECT_DOUBLE_EQ(0.025, reading().m_horizontal_precision);
    EXPECT_EQ(GPS_ERROR_RMS, reading().m_error_type);

    EXPECT_TRUE(driver->ParseRMS("$GPGST,172814.0,0.006,0.023,0.020,273.6,0.030,0.040,0.031*6A"));
    EXPECT_EQ(GPS_ERROR_SDV, reading().m_error_type);
    EXPECT_DOUBLE_EQ(0.030, reading().m_north_precision);
    EXPECT_DOUBLE_EQ(0.040, reading().m_east_precision);
    EXPECT_NEAR(0.05, reading().m_horizontal_precision, 1e-15);
    EXPECT_DOUBLE_EQ(0.031, reading().m_vertical_precision);

    // After GST the standard deviations stay.
    EXPECT_FALSE(driver->Parse_errh_FromGGQorLLQ("$GPLLQ,015454.00,041006,1.0,M,2.0,M,3,09,0.125,1.0,M*00"));
    EXPECT_NEAR(0.05, reading().m_horizontal_precision, 1e-15);

    EXPECT_TRUE(
        driver->ParseGDOPFromGGKorLLK("$GPGGK,102939.00,051910,5000.97323841,N,00827.62010742,E,5,09,1.9,"
                                      "EHT150.790,M*73"));
    EXPECT_DOUBLE_EQ(1.9, reading().m_gdop);
    // A sentence with fewer fields reads as 0.
    EXPECT_TRUE(driver->ParseGDOPFromGGKorLLK("$GPGGK,1,2*00"));
    EXPECT_DOUBLE_EQ(0.0, reading().m_gdop);
}

TEST_F(GNSSSentenceParsing, ZDAReplacesTheDateAndKeepsTheTimeOfDay)
{
    ASSERT_TRUE(driver->ParseGGA(kGGA));
    EXPECT_TRUE(driver->ParseUTC("$GPZDA,123519.00,26,05,2014,,*5D"));
    tm t = Utc();
    EXPECT_EQ(2014 - 1900, t.tm_year);
    EXPECT_EQ(4, t.tm_mon);
    EXPECT_EQ(26, t.tm_mday);
    EXPECT_EQ(12, t.tm_hour);
    EXPECT_EQ(35, t.tm_min);
    EXPECT_EQ(19, t.tm_sec);
    // The next GGA keeps the date.
    ASSERT_TRUE(driver->ParseGGA("$GPGGA,123520.50,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*00"));
    t = Utc();
    EXPECT_EQ(26, t.tm_mday);
    EXPECT_EQ(20, t.tm_sec);
    EXPECT_EQ(500, raw().m_time.GetMS());

    // Receivers without a fix send empty dates: the date stays.
    for (const char* empty : {"$GPZDA,,,,,,*48", "$GPZDA,123519.00,32,13,2014,,*00", "$GPZDA"})
    {
        SCOPED_TRACE(empty);
        EXPECT_TRUE(driver->ParseUTC(empty));
        EXPECT_EQ(26, Utc().tm_mday);
        EXPECT_EQ(2014 - 1900, Utc().tm_year);
    }
}

TEST_F(GNSSSentenceParsing, BasePositionFromPTNLBPQ)
{
    EXPECT_TRUE(driver->ParsePTNL_BPQ(
        "$PTNL,BPQ,224445.06,021207,3723.09383914,S,12200.32620132,W,EHT-5.923,M,5*00"));
    EXPECT_TRUE(driver->m_base_known);
    EXPECT_NEAR(-(37 + 23.09383914 / 60) * kDeg, driver->m_base_latitude, 1e-12);
    EXPECT_NEAR(-(122 + 0.32620132 / 60) * kDeg, driver->m_base_longitude, 1e-12);
    EXPECT_DOUBLE_EQ(-5.923, driver->m_base_elevation.value);
    EXPECT_EQ(ELEVATION_APC_ELLIPSOIDAL, driver->m_base_elevation.type);

    driver->m_base_known = false;
    EXPECT_TRUE(driver->ParsePTNL_BPQ("$PTNL,BPQ,224445.06,021207,3723.0,N,12200.0,E,EH*00"));
    EXPECT_TRUE(driver->m_base_known);
    EXPECT_DOUBLE_EQ(0.0, driver->m_base_elevation.value);
    EXPECT_GT(driver->m_base_latitude, 0.0);
}

TEST_F(GNSSSentenceParsing, BestPosA)
{
    const std::string header = "#BESTPOSA,COM1,0,55.0,FINESTEERING,1419,340033.000,00000040,2d4d,1984;";
    const std::string good =
        header + "SOL_COMPUTED,NARROW_INT,51.11636937989,-114.03825348307,1064.533,-16.9000,WGS84,"
                 "0.0138,0.0136,0.0257,\"AAAA\",1.000,0.000,12,11,0,0,0,06,0,03*6d5ca2b7";
    driver->m_gps_settings.m_reserved_values[0] = 1.0;
    driver->m_gps_settings.m_reserved_values[1] = 1.0;
    EXPECT_EQ(0, driver->ParseBestPOSA(good.c_str()));
    EXPECT_EQ(POSITION_QUALITY_HIGH, raw().m_quality);
    EXPECT_EQ(GPS_SOLUTION_FIXED, reading().m_solution_type);
    EXPECT_EQ(L"RTK Fixed (NL)", status());
    EXPECT_NEAR(51.11636937989 * kDeg, reading().m_latitude, 1e-14);
    EXPECT_NEAR(-114.03825348307 * kDeg, reading().m_longitude, 1e-14);
    EXPECT_NEAR(1064.533 - 16.9, reading().m_phase_center_elevation, 1e-9);
    EXPECT_EQ(GPS_ERROR_SDV, reading().m_error_type);
    EXPECT_NEAR(std::hypot(0.0138, 0.0136), reading().m_horizontal_precision, 1e-12);
    EXPECT_DOUBLE_EQ(0.0257, reading().m_vertical_precision);
    EXPECT_DOUBLE_EQ(1.0, reading().m_correction_age);
    EXPECT_EQ(11, reading().m_sats_used);
    EXPECT_NEAR(51.11636937989 * kDeg, raw().m_position.x, 1e-14);
    EXPECT_NEAR(-114.03825348307 * kDeg, raw().m_position.y, 1e-14);
    EXPECT_DOUBLE_EQ(1064.533, raw().m_position.z);
    EXPECT_GT(Utc().tm_year, 70);

    struct Case
    {
        const char* name;
        std::string text;
        ErrorID result;
        PositionQuality quality;
        const wchar_t* status;
    };
    const std::string rest =
        ",51.1,-114.0,1064.533,-16.9000,WGS84,0.0138,0.0136,0.0257,\"\",1.0,0.0,12,11*00";
    const Case cases[] = {
        {"cold start keeps the fixed quality", header + "COLD_START,NARROW_INT" + rest, 0,
         POSITION_QUALITY_HIGH, L"Cold Start"},
        {"float", header + "SOL_COMPUTED,L1_FLOAT" + rest, 0, POSITION_QUALITY_MEDIUM, L"RTK Float (L1)"},
        {"none", header + "INSUFFICIENT_OBS,NONE" + rest, 0, POSITION_QUALITY_NONE,
         L"Insuffient Observations"},
        {"unknown position type", header + "SOL_COMPUTED,PPP" + rest, 0, POSITION_QUALITY_LOW, L"Autonomous"},
        {"no header end", "#BESTPOSA,COM1 SOL_COMPUTED,SINGLE" + rest, 39, POSITION_QUALITY_NONE, L""},
        {"cut after the position type", header + "SOL_COMPUTED,WIDE_INT*00", 39, POSITION_QUALITY_HIGH,
         L"RTK Fixed (WL)"},
        {"cut before the satellites",
         header + "SOL_COMPUTED,SINGLE,51.1,-114.0,1.0,0.0,WGS84,0.1,0.1,0.1,\"\",0,0*00", 39,
         POSITION_QUALITY_LOW, L"Autonomous"},
        {"height out of range",
         header + "SOL_COMPUTED,SINGLE,51.1,-114.0,123456.0,0,WGS84,0.1,0.1,0.1,\"\",0,0,9,9*00", 43,
         POSITION_QUALITY_LOW, L"Autonomous"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestGNSSDriver* d = new TestGNSSDriver();
        d->m_gps_settings.m_reserved_values[0] = 1.0;
        d->m_gps_settings.m_reserved_values[1] = 1.0;
        d->m_cached_raw.m_position = Point(1, 2, 3);
        g_errors->FlushErrors();
        EXPECT_EQ(c.result, d->ParseBestPOSA(c.text.c_str()));
        EXPECT_EQ(c.result, g_errors->GetLastErrorCode() == c.result ? c.result : 0);
        EXPECT_EQ(c.quality, d->m_cached_raw.m_quality);
        EXPECT_EQ(String(c.status), d->m_cached_raw.m_status);
        // A failed log keeps the raw point's own position.
        if (c.result != 0)
        {
            EXPECT_DOUBLE_EQ(3.0, d->m_cached_raw.m_position.z);
        }
        d->Release();
    }
}

TEST(SetElevationsFromRaw, ReducesByTheAntennaPoint)
{
    GPSAntennaHeight antenna;
    antenna.SetGroundToARPHeight(2.0, false);
    struct Case
    {
        const char* name;
        ElevationType type;
        double phase_centre;
        double ground;
    };
    const double h = 100.0;
    const Case cases[] = {
        {"phase centre", ELEVATION_APC_ELLIPSOIDAL, h, h - antenna.APCToGround()},
        {"reference point", static_cast<ElevationType>(ELEVATION_ARP | ELEVATION_ELLIPSOIDAL),
         h + antenna.L1Offset(), h - antenna.VerticalARPToGround()},
        {"ground", static_cast<ElevationType>(ELEVATION_GROUND | ELEVATION_ORTHOMETRIC),
         h + antenna.APCToGround(), h},
        {"no point", ELEVATION_ELLIPSOIDAL, -1.0, -2.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GPSReading reading;
        Initialize(reading);
        reading.m_phase_center_elevation = -1.0;
        reading.m_ground_elevation = -2.0;
        SetElevationsFromRaw(reading, h, c.type, antenna);
        EXPECT_DOUBLE_EQ(h, reading.m_raw_elevation);
        EXPECT_EQ(c.type, reading.m_raw_elevation_type);
        EXPECT_DOUBLE_EQ(c.phase_centre, reading.m_phase_center_elevation);
        EXPECT_DOUBLE_EQ(c.ground, reading.m_ground_elevation);
    }
}

TEST_F(GNSSSentenceParsing, GSVGroupFillsTheSatelliteList)
{
    driver->m_gps_settings.m_elv_mask = 15 * kDeg;
    EXPECT_FALSE(
        driver->ParseSAT("$GPGSV,2,1,05,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75", true, true));
    EXPECT_EQ(0, driver->m_visible_sats.flag);
    EXPECT_TRUE(driver->ParseSAT("$GPGSV,2,2,05,20,80,100,30*4A", true, true));
    EXPECT_EQ(5u, driver->m_visible_sats.size());
    EXPECT_EQ(5, reading().m_sats_tracked);
    EXPECT_EQ(1, driver->m_visible_sats.flag);
    EXPECT_DOUBLE_EQ(15 * kDeg, driver->m_visible_sats.elevationMask);
    const VisibleSat* low = driver->m_visible_sats.FindSatPtr(12, SatGPS);
    ASSERT_NE(nullptr, low);
    EXPECT_EQ(4, low->use);
    EXPECT_FALSE(driver->ParseSAT("$GPGSV,1,1,00", true, true));
    EXPECT_FALSE(driver->ParseSAT(nullptr, true, true));
}
} // namespace
