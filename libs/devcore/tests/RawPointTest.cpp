#include <cstddef>
#include <cstring>
#include <devcore/GPSOptionTexts.h>
#include <devcore/RawPoint.h>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace
{
const double kUnset = 98765432.1;

void ExpectDefaultReading(const GPSReading& r)
{
    EXPECT_EQ(r.m_first_word, 0);
    EXPECT_EQ(r.m_latitude, 0.0);
    EXPECT_EQ(r.m_longitude, 0.0);
    EXPECT_EQ(r.m_ground_elevation, 0.0);
    EXPECT_EQ(r.m_phase_center_elevation, 0.0);
    EXPECT_EQ(r.m_raw_elevation, 0.0);
    EXPECT_EQ(r.m_raw_elevation_type, 0);
    EXPECT_EQ(r.m_hdop, 0.0);
    EXPECT_EQ(r.m_vdop, 0.0);
    EXPECT_EQ(r.m_gdop, 0.0);
    EXPECT_EQ(r.m_correction_age, 999.0);
    EXPECT_EQ(r.m_spare_value, 0.0);
    EXPECT_EQ(r.m_horizontal_precision, -1.0);
    EXPECT_EQ(r.m_north_precision, -1.0);
    EXPECT_EQ(r.m_east_precision, -1.0);
    EXPECT_EQ(r.m_vertical_precision, -1.0);
    EXPECT_EQ(r.m_sats_tracked, 0);
    EXPECT_EQ(r.m_sats_used, 0);
    EXPECT_EQ(r.m_word_after_counts, 1);
    EXPECT_EQ(r.m_solution_type, GPS_SOLUTION_NONE);
    EXPECT_EQ(r.m_word_after_solution_type, 0);
    EXPECT_EQ(r.m_vector_x, 0.0);
    EXPECT_EQ(r.m_vector_y, 0.0);
    EXPECT_EQ(r.m_vector_z, 0.0);
    EXPECT_EQ(r.m_vector_word, 0);
    for (double v : r.m_vector_covariance)
        EXPECT_EQ(v, 0.0);
    EXPECT_STREQ(r.m_base_station_id, "");
    EXPECT_EQ(r.m_base_latitude, 0.0);
    EXPECT_EQ(r.m_base_longitude, 0.0);
    EXPECT_EQ(r.m_base_height, 0.0);
    EXPECT_EQ(r.m_base_height_type, 0);
    for (int32_t w : r.m_words)
        EXPECT_EQ(w, 0);
    for (double t : r.m_tilt)
        EXPECT_EQ(t, -3.15);
    EXPECT_EQ(r.m_tilt_companion, 0.0);
    EXPECT_EQ(r.m_error_type, GPS_ERROR_NONE);
    EXPECT_EQ(r.m_error_type, 4);
}

// A reading with a distinct value in every field.
GPSReading FilledReading()
{
    GPSReading r;
    Initialize(r);
    r.m_first_word = 11;
    r.m_latitude = 0.7;
    r.m_longitude = -1.9;
    r.m_ground_elevation = 101.5;
    r.m_phase_center_elevation = 103.5;
    r.m_raw_elevation = 104.0;
    r.m_raw_elevation_type = ELEVATION_APC_ELLIPSOIDAL;
    r.m_hdop = 0.8;
    r.m_vdop = 1.2;
    r.m_gdop = 1.9;
    r.m_correction_age = 2.0;
    r.m_horizontal_precision = 0.011;
    r.m_north_precision = 0.008;
    r.m_east_precision = 0.007;
    r.m_vertical_precision = 0.02;
    r.m_sats_tracked = 21;
    r.m_sats_used = 17;
    r.m_solution_type = GPS_SOLUTION_FIXED;
    r.m_vector_x = 1200.5;
    r.m_vector_y = -300.25;
    r.m_vector_z = 55.0;
    r.m_vector_covariance[5] = 1e-6;
    std::strcpy(r.m_base_station_id, "BASE-0042");
    r.m_base_latitude = 0.69;
    r.m_base_longitude = -1.89;
    r.m_base_height = 88.0;
    r.m_base_height_type = ELEVATION_ELLIPSOIDAL;
    r.m_words[2] = 3;
    r.m_tilt[0] = 0.05;
    r.m_tilt_companion = 0.5;
    r.m_error_type = GPS_ERROR_SIG;
    return r;
}
} // namespace

TEST(RawPointTest, DefaultGPSRawPoint)
{
    GPSRawPoint p;
    EXPECT_EQ(p.m_quality, POSITION_QUALITY_NONE);
    EXPECT_FALSE(p.m_time.IsValid());
    EXPECT_EQ(p.m_latency, 0.0);
    EXPECT_TRUE(p.m_position == Point::null);
    EXPECT_TRUE(p.m_status.IsEmpty());
    ExpectDefaultReading(p.m_reading);

    // Two defaults are the same bytes, so whole-record copies compare clean.
    GPSRawPoint q;
    EXPECT_EQ(std::memcmp(&p.m_reading, &q.m_reading, sizeof(GPSReading)), 0);
}

TEST(RawPointTest, DefaultTotalStationReading)
{
    TPSRawPoint p;
    EXPECT_EQ(p.m_quality, POSITION_QUALITY_NONE);
    const TotalStationReading& r = p.m_reading;
    // Zero, not -1: a default reading counts as an observation.
    EXPECT_EQ(r.m_horizontal_angle, 0.0);
    EXPECT_EQ(r.m_vertical_angle, 0.0);
    EXPECT_EQ(r.m_slope_distance, 0.0);
    for (int32_t w : r.m_measurement_words)
        EXPECT_EQ(w, 0);
    EXPECT_EQ(r.m_measurement_byte, 0);
    EXPECT_EQ(r.m_first_extra_value, kUnset);
    EXPECT_EQ(r.m_second_extra_value, kUnset);
}

// The readings cross library boundaries as whole records: their fields keep
// the order and widths that every library was built with.
TEST(RawPointTest, ReadingFieldOrderAndWidths)
{
    struct Field
    {
        const char* name;
        size_t offset;
        size_t size;
    };
#define FIELD(T, f)                                                                                          \
    {                                                                                                        \
#f, offsetof(T, f), sizeof(T::f)                                                                     \
    }
    const Field gps[] = {
        FIELD(GPSReading, m_first_word),
        FIELD(GPSReading, m_latitude),
        FIELD(GPSReading, m_longitude),
        FIELD(GPSReading, m_ground_elevation),
        FIELD(GPSReading, m_phase_center_elevation),
        FIELD(GPSReading, m_raw_elevation),
        FIELD(GPSReading, m_raw_elevation_type),
        FIELD(GPSReading, m_hdop),
        FIELD(GPSReading, m_vdop),
        FIELD(GPSReading, m_gdop),
        FIELD(GPSReading, m_correction_age),
        FIELD(GPSReading, m_spare_value),
        FIELD(GPSReading, m_horizontal_precision),
        FIELD(GPSReading, m_north_precision),
        FIELD(GPSReading, m_east_precision),
        FIELD(GPSReading, m_vertical_precision),
        FIELD(GPSReading, m_sats_tracked),
        FIELD(GPSReading, m_sats_used),
        FIELD(GPSReading, m_word_after_counts),
        FIELD(GPSReading, m_solution_type),
        FIELD(GPSReading, m_word_after_solution_type),
        FIELD(GPSReading, m_vector_x),
        FIELD(GPSReading, m_vector_y),
        FIELD(GPSReading, m_vector_z),
        FIELD(GPSReading, m_vector_word),
        FIELD(GPSReading, m_vector_covariance),
        FIELD(GPSReading, m_base_station_id),
        FIELD(GPSReading, m_base_latitude),
        FIELD(GPSReading, m_base_longitude),
        FIELD(GPSReading, m_base_height),
        FIELD(GPSReading, m_base_height_type),
        FIELD(GPSReading, m_words),
        FIELD(GPSReading, m_tilt),
        FIELD(GPSReading, m_tilt_companion),
        FIELD(GPSReading, m_error_type),
    };
    const size_t gpsSizes[] = {4, 8, 8, 8, 8, 8, 4, 8,  8,  8, 8, 8, 8, 8,  8,  8, 4, 4,
                               4, 4, 4, 8, 8, 8, 4, 48, 32, 8, 8, 8, 4, 12, 24, 8, 4};
    static_assert(sizeof gps / sizeof gps[0] == sizeof gpsSizes / sizeof gpsSizes[0]);
    for (size_t i = 0; i < sizeof gps / sizeof gps[0]; ++i)
    {
        EXPECT_EQ(gps[i].size, gpsSizes[i]) << gps[i].name;
        if (i > 0)
        {
            EXPECT_GE(gps[i].offset, gps[i - 1].offset + gps[i - 1].size) << gps[i].name;
        }
    }

    const Field ts[] = {
        FIELD(TotalStationReading, m_horizontal_angle),   FIELD(TotalStationReading, m_vertical_angle),
        FIELD(TotalStationReading, m_slope_distance),     FIELD(TotalStationReading, m_measurement_words),
        FIELD(TotalStationReading, m_measurement_byte),   FIELD(TotalStationReading, m_first_extra_value),
        FIELD(TotalStationReading, m_second_extra_value),
    };
#undef FIELD
    const size_t tsSizes[] = {8, 8, 8, 12, 1, 8, 8};
    for (size_t i = 0; i < sizeof ts / sizeof ts[0]; ++i)
    {
        EXPECT_EQ(ts[i].size, tsSizes[i]) << ts[i].name;
        if (i > 0)
        {
            EXPECT_GE(ts[i].offset, ts[i - 1].offset + ts[i - 1].size) << ts[i].name;
        }
    }
}

TEST(RawPointTest, ClearVectorDataTouchesOnlyTheVector)
{
    GPSReading r = FilledReading();
    ClearVectorData(r);

    GPSReading expected = FilledReading();
    expected.m_vector_x = expected.m_vector_y = expected.m_vector_z = 0.0;
    expected.m_vector_word = 0;
    for (double& v : expected.m_vector_covariance)
        v = 0.0;
    std::memset(expected.m_base_station_id, 0, sizeof expected.m_base_station_id);
    expected.m_base_latitude = expected.m_base_longitude = expected.m_base_height = 0.0;
    expected.m_base_height_type = ELEVATION_NONE;

    EXPECT_STREQ(r.m_base_station_id, "");
    // Only the first character of the id is cleared; the rest is not compared.
    std::memset(r.m_base_station_id, 0, sizeof r.m_base_station_id);
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0);
}

TEST(RawPointTest, ClearTiltData)
{
    GPSReading r = FilledReading();
    r.m_tilt[1] = 0.1;
    r.m_tilt[2] = 0.2;
    ClearTiltData(r);
    for (double t : r.m_tilt)
        EXPECT_EQ(t, -3.15);
    EXPECT_EQ(r.m_tilt_companion, 0.0);
    EXPECT_EQ(r.m_sats_used, 17);
    EXPECT_STREQ(r.m_base_station_id, "BASE-0042");
}

TEST(RawPointTest, InitializeKeepsTheTime)
{
    GPSRawPoint g(FilledReading());
    g.m_time.SetTime(1700000000, 250);
    g.m_latency = 1.5;
    g.m_position = Point(1.0, 2.0, 3.0);
    g.m_quality = POSITION_QUALITY_HIGH;
    g.m_status = L"RTK Fixed";
    g.Initialize();
    EXPECT_EQ(g.m_time.GetTicks(), 1700000000);
    EXPECT_EQ(g.m_time.GetMS(), 250);
    EXPECT_EQ(g.m_latency, 0.0);
    EXPECT_TRUE(g.m_position == Point::null);
    EXPECT_EQ(g.m_quality, POSITION_QUALITY_NONE);
    EXPECT_TRUE(g.m_status.IsEmpty());
    ExpectDefaultReading(g.m_reading);

    TPSRawPoint t;
    t.m_time.SetTime(1700000100, 0);
    t.m_reading.m_slope_distance = 12.3;
    t.m_quality = POSITION_QUALITY_LOW;
    t.Initialize();
    EXPECT_EQ(t.m_time.GetTicks(), 1700000100);
    EXPECT_EQ(t.m_reading.m_slope_distance, 0.0);
    EXPECT_EQ(t.m_reading.m_second_extra_value, kUnset);
    EXPECT_EQ(t.m_quality, POSITION_QUALITY_NONE);
}

TEST(RawPointTest, CopiesAndClones)
{
    GPSRawPoint a(FilledReading());
    a.m_time.SetTime(1700000000, 5);
    a.m_latency = 0.4;
    a.m_position = Point(10.0, 20.0, 30.0);
    a.m_quality = POSITION_QUALITY_MEDIUM;
    a.m_status = L"DGPS";

    GPSRawPoint b(a);
    GPSRawPoint c;
    c = a;
    GPSRawPoint d;
    d.Copy(a);
    std::unique_ptr<RawPoint> e(static_cast<const RawPoint&>(a).Clone());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(typeid(*e), typeid(GPSRawPoint));
    const GPSRawPoint* copies[] = {&b, &c, &d, static_cast<const GPSRawPoint*>(e.get())};
    for (const GPSRawPoint* p : copies)
    {
        EXPECT_TRUE(p->m_time == a.m_time);
        EXPECT_EQ(p->m_latency, 0.4);
        EXPECT_TRUE(p->m_position == a.m_position);
        EXPECT_EQ(p->m_quality, POSITION_QUALITY_MEDIUM);
        EXPECT_TRUE(p->m_status == L"DGPS");
        EXPECT_EQ(std::memcmp(&p->m_reading, &a.m_reading, sizeof(GPSReading)), 0);
    }

    // Copies are independent of their source.
    a.m_status = L"changed";
    a.m_reading.m_sats_used = 3;
    EXPECT_TRUE(b.m_status == L"DGPS");
    EXPECT_EQ(b.m_reading.m_sats_used, 17);

    c.Copy(c);
    c = c;
    EXPECT_TRUE(c.m_status == L"DGPS");

    // Through the base, only the common members are copied.
    RawPoint common;
    common.Copy(a);
    EXPECT_TRUE(common.m_status == L"changed");
    GPSRawPoint g;
    g.Copy(static_cast<const RawPoint&>(a));
    EXPECT_TRUE(g.m_status == L"changed");
    ExpectDefaultReading(g.m_reading);

    TPSRawPoint t;
    t.m_reading.m_horizontal_angle = 1.25;
    t.m_reading.m_measurement_byte = 7;
    t.m_quality = POSITION_QUALITY_HIGH;
    std::unique_ptr<RawPoint> tc(static_cast<const RawPoint&>(t).Clone());
    ASSERT_NE(tc, nullptr);
    ASSERT_EQ(typeid(*tc), typeid(TPSRawPoint));
    const auto& tcopy = static_cast<const TPSRawPoint&>(*tc);
    EXPECT_EQ(tcopy.m_reading.m_horizontal_angle, 1.25);
    EXPECT_EQ(tcopy.m_reading.m_measurement_byte, 7);
    EXPECT_EQ(tcopy.m_quality, POSITION_QUALITY_HIGH);

    std::unique_ptr<RawPoint> plain(common.Clone());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(typeid(*plain), typeid(RawPoint));
}

TEST(RawPointTest, ErrorTypeNames)
{
    struct Row
    {
        int type;
        const wchar_t* n;
        const wchar_t* e;
        const wchar_t* h;
        const wchar_t* z;
    };
    const Row rows[] = {
        {0, L"NRMS", L"ERMS", L"HRMS", L"VRMS"},
        {1, L"NSDV", L"ESDV", L"HSDV", L"VSDV"},
        {2, L"NSIG", L"ESIG", L"HSIG", L"VSIG"},
        {3, L"NEP", L"EEP", L"CEP", L"SEP"},
        {4, L"None", L"None", L"None", L"None"},
        {5, L"NEHE", L"EEHE", L"EHE", L"EPE"},
        // Values outside the table are named as the first row.
        {6, L"NRMS", L"ERMS", L"HRMS", L"VRMS"},
        {7, L"NRMS", L"ERMS", L"HRMS", L"VRMS"},
        {-1, L"NRMS", L"ERMS", L"HRMS", L"VRMS"},
    };
    for (const Row& row : rows)
    {
        const auto type = static_cast<GPSErrorType>(row.type);
        EXPECT_TRUE(GetNErrorType(type) == row.n) << row.type;
        EXPECT_TRUE(GetEErrorType(type) == row.e) << row.type;
        EXPECT_TRUE(GetHErrorType(type) == row.h) << row.type;
        EXPECT_TRUE(GetZErrorType(type) == row.z) << row.type;
    }
}
