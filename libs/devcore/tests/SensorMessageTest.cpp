#include <basekit/Errors.h>
#include <chrono>
#include <cstring>
#include <devcore/GPSOptionTexts.h>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <gtest/gtest.h>
#include <thread>

namespace
{
const double kUnset = 98765432.1;

// Releases a message handed over as SensorMessage*.
struct Releaser
{
    void operator()(SensorMessage* m) const
    {
        if (m != nullptr)
            m->Release();
    }
};
using MessagePtr = std::unique_ptr<SensorMessage, Releaser>;

GPSRawPoint MeasuredGPS()
{
    GPSRawPoint p;
    p.m_time.SetTime(1700000000, 500);
    p.m_latency = 0.25;
    p.m_position = Point(4500.0, 3200.0, 120.0);
    p.m_quality = POSITION_QUALITY_HIGH;
    p.m_status = L"RTK Fixed";
    p.m_reading.m_latitude = 0.82;
    p.m_reading.m_longitude = -1.4;
    p.m_reading.m_ground_elevation = 118.0;
    p.m_reading.m_hdop = 0.9;
    p.m_reading.m_vdop = 1.4;
    p.m_reading.m_gdop = 2.1;
    p.m_reading.m_horizontal_precision = 0.012;
    p.m_reading.m_north_precision = 0.009;
    p.m_reading.m_east_precision = 0.008;
    p.m_reading.m_vertical_precision = 0.021;
    p.m_reading.m_sats_tracked = 24;
    p.m_reading.m_sats_used = 19;
    return p;
}

class SensorMessageTest : public ::testing::Test
{
protected:
    void SetUp() override { g_errors->FlushErrors(); }
    void TearDown() override { g_errors->FlushErrors(); }
};
} // namespace

TEST_F(SensorMessageTest, TypesAndSensorTypes)
{
    VisibleSatList sats;
    sats.push_back(VisibleSat());
    unsigned char bytes[] = {1, 2, 3};
    struct Case
    {
        const char* what;
        MessagePtr message;
        MessageType type;
        const wchar_t* sensorType;
        const wchar_t* name;
    };
    Case cases[] = {
        {"gps", MessagePtr(new GPSPositionMessage(GPSRawPoint(), L"Rover", false)), MSG_TYPE_POSITION, L"GPS",
         L"Rover"},
        {"gps alternate", MessagePtr(new GPSPositionMessage(GPSRawPoint(), L"Rover", true)),
         MSG_TYPE_POSITION_ALTERNATE, L"GPS", L"Rover"},
        {"gps default", MessagePtr(new GPSPositionMessage()), MSG_TYPE_POSITION, L"GPS", L""},
        {"tps", MessagePtr(new TPSPositionMessage(TPSRawPoint(), L"Robot")), MSG_TYPE_POSITION, L"TPS",
         L"Robot"},
        {"tps default", MessagePtr(new TPSPositionMessage()), MSG_TYPE_POSITION, L"TPS", L""},
        {"sat info", MessagePtr(new SatInfoMessage(sats, L"Rover")), MSG_TYPE_SAT_INFO, L"GPS", L"Rover"},
        {"forecast", MessagePtr(new ForecastMessage(Ephemeris(), L"Rover")), MSG_TYPE_FORECAST, L"GPS",
         L"Rover"},
        {"heading", MessagePtr(new HeadingMessage()), MSG_TYPE_HEADING, L"GPS", L""},
        {"log", MessagePtr(new LogMessage(static_cast<MessageType>(20), bytes, 3, L"Rover")),
         static_cast<MessageType>(20), L"GPS", L"Rover"},
        {"projection", MessagePtr(new ProjectionMessage()), MSG_TYPE_PROJECTION, L"GPS",
         L"Projection Parameters"},
        {"calibration", MessagePtr(new CalibrationMessage(L"Pole")), MSG_TYPE_CALIBRATION, L"GPS", L"Pole"},
    };
    for (Case& c : cases)
    {
        EXPECT_EQ(c.message->GetMessageType(), c.type) << c.what;
        EXPECT_TRUE(c.message->GetSensorType() == c.sensorType) << c.what;
        EXPECT_TRUE(c.message->GetSensorName() == c.name) << c.what;

        // A clone has the same kind and name and is released on its own.
        MessagePtr clone(c.message->Clone());
        ASSERT_NE(clone, nullptr) << c.what;
        EXPECT_EQ(typeid(*clone), typeid(*c.message)) << c.what;
        EXPECT_EQ(clone->GetMessageType(), c.type) << c.what;
        EXPECT_TRUE(clone->GetSensorName() == c.name) << c.what;
    }
}

TEST_F(SensorMessageTest, RecognisesPositionMessages)
{
    GPSPositionMessage gps(GPSRawPoint(), L"R", false);
    GPSPositionMessage alternate(GPSRawPoint(), L"R", true);
    TPSPositionMessage tps;
    TPSPositionMessage angles;
    angles.SetMessageType(MSG_TYPE_ANGLES);
    LogMessage logOfTypeTwo(MSG_TYPE_POSITION, nullptr, 0, L"R");
    HeadingMessage heading;

    struct Case
    {
        const char* what;
        const SensorMessage* message;
        bool gps;
        bool tps;
    };
    const Case cases[] = {
        {"null", nullptr, false, false},
        {"gps", &gps, true, false},
        {"gps alternate", &alternate, false, false},
        {"tps", &tps, false, true},
        {"tps angles only", &angles, false, false},
        {"log carrying type 2", &logOfTypeTwo, false, false},
        {"heading", &heading, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsGPSPositionMessage(c.message), c.gps) << c.what;
        EXPECT_EQ(IsTPSPositionMessage(c.message), c.tps) << c.what;
    }
    EXPECT_EQ(gps.GetPositionType(), POSITION_TYPE_GPS);
    EXPECT_EQ(tps.GetPositionType(), POSITION_TYPE_TPS);
}

TEST_F(SensorMessageTest, NoMeasurementGives34AndLeavesOutputs)
{
    GPSPositionMessage empty; // quality 0
    EXPECT_EQ(empty.GetQuality(), POSITION_QUALITY_NONE);
    EXPECT_TRUE(empty.GetStatus().IsEmpty());

    KorvaneTime time(1234, 5);
    Point position(7.0, 8.0, 9.0);
    double latency = 42.0;
    EXPECT_EQ(empty.GetUTC(time), 34);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 34);
    g_errors->FlushErrors();
    EXPECT_EQ(empty.GetPosition(position), 34);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 34);
    EXPECT_EQ(empty.GetLatency(latency), 34);
    EXPECT_EQ(time.GetTicks(), 1234);
    EXPECT_TRUE(position == Point(7.0, 8.0, 9.0));
    EXPECT_EQ(latency, 42.0);

    // The GNSS raw point is not copied; the common members are.
    GPSRawPoint out = MeasuredGPS();
    EXPECT_EQ(empty.GetRawPoint(out), 34);
    EXPECT_EQ(out.m_quality, POSITION_QUALITY_HIGH);
    RawPoint common;
    common.m_status = L"before";
    common.m_quality = POSITION_QUALITY_LOW;
    EXPECT_EQ(empty.GetRawPoint(common), 34);
    EXPECT_TRUE(common.m_status.IsEmpty());
    EXPECT_EQ(common.m_quality, POSITION_QUALITY_NONE);

    // The total-station raw point is copied before the answer.
    TPSPositionMessage emptyTps;
    TPSRawPoint tout;
    tout.m_reading.m_slope_distance = 99.0;
    tout.m_quality = POSITION_QUALITY_HIGH;
    EXPECT_EQ(emptyTps.GetRawPoint(tout), 34);
    EXPECT_EQ(tout.m_reading.m_slope_distance, 0.0);
    EXPECT_EQ(tout.m_quality, POSITION_QUALITY_NONE);
}

TEST_F(SensorMessageTest, MeasuredGPSAccessors)
{
    GPSPositionMessage m(MeasuredGPS(), L"Rover", false);
    EXPECT_EQ(m.GetQuality(), POSITION_QUALITY_HIGH);
    EXPECT_TRUE(m.GetStatus() == L"RTK Fixed");

    KorvaneTime time;
    EXPECT_EQ(m.GetUTC(time), 0);
    EXPECT_EQ(time.GetTicks(), 1700000000);
    Point position;
    EXPECT_EQ(m.GetPosition(position), 0);
    EXPECT_TRUE(position == Point(4500.0, 3200.0, 120.0));
    double latency = 0.0;
    EXPECT_EQ(m.GetLatency(latency), 0);
    EXPECT_EQ(latency, 0.25);

    GPSRawPoint raw;
    EXPECT_EQ(m.GetRawPoint(raw), 0);
    EXPECT_EQ(raw.m_reading.m_sats_used, 19);
    EXPECT_TRUE(raw.m_status == L"RTK Fixed");

    double lat = 0, lon = 0, elv = 0;
    EXPECT_EQ(m.GetLatLonElv(lat, lon, elv), 0);
    EXPECT_EQ(lat, 0.82);
    EXPECT_EQ(lon, -1.4);
    EXPECT_EQ(elv, 118.0);
    int tracked = 0, used = 0;
    EXPECT_EQ(m.GetSats(tracked, used), 0);
    EXPECT_EQ(tracked, 24);
    EXPECT_EQ(used, 19);
    double h = 0, v = 0, g = 0;
    EXPECT_EQ(m.GetDOP(h, v, g), 0);
    EXPECT_EQ(h, 0.9);
    EXPECT_EQ(v, 1.4);
    EXPECT_EQ(g, 2.1);
    double n = 0, e = 0, hz = 0, z = 0;
    EXPECT_EQ(m.GetRMS(n, e, hz, z), 0);
    EXPECT_EQ(n, 0.009);
    EXPECT_EQ(e, 0.008);
    EXPECT_EQ(hz, 0.012);
    EXPECT_EQ(z, 0.021);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
}

TEST_F(SensorMessageTest, MissingValuesInGPSAccessors)
{
    struct Case
    {
        const char* what;
        void (*change)(GPSReading&);
        ErrorID latLonElv;
        ErrorID dop;
        ErrorID rms;
    };
    const Case cases[] = {
        {"elevation just within the marker", [](GPSReading& r) { r.m_ground_elevation = 98765432.1000005; },
         34, 0, 0},
        {"elevation just outside the marker", [](GPSReading& r) { r.m_ground_elevation = 98765432.1000011; },
         0, 0, 0},
        {"latitude unset", [](GPSReading& r) { r.m_latitude = kUnset; }, 34, 0, 0},
        {"longitude unset", [](GPSReading& r) { r.m_longitude = kUnset; }, 34, 0, 0},
        {"gdop unset", [](GPSReading& r) { r.m_gdop = kUnset; }, 0, 34, 0},
        {"hdop unset", [](GPSReading& r) { r.m_hdop = kUnset; }, 0, 34, 0},
        // North and east are not tested.
        {"north unset", [](GPSReading& r) { r.m_north_precision = kUnset; }, 0, 0, 0},
        {"east unset", [](GPSReading& r) { r.m_east_precision = kUnset; }, 0, 0, 0},
        {"horizontal unset", [](GPSReading& r) { r.m_horizontal_precision = kUnset; }, 0, 0, 34},
        {"vertical unset", [](GPSReading& r) { r.m_vertical_precision = kUnset; }, 0, 0, 34},
    };
    for (const Case& c : cases)
    {
        GPSRawPoint p = MeasuredGPS();
        c.change(p.m_reading);
        GPSPositionMessage m(p, L"Rover", false);

        double a = -7, b = -7, d = -7, f = -7;
        EXPECT_EQ(m.GetLatLonElv(a, b, d), c.latLonElv) << c.what;
        if (c.latLonElv != 0)
        {
            EXPECT_EQ(a + b + d, -21.0) << c.what;
        }
        else
        {
            EXPECT_EQ(d, p.m_reading.m_ground_elevation) << c.what;
        }

        a = b = d = -7;
        EXPECT_EQ(m.GetDOP(a, b, d), c.dop) << c.what;
        if (c.dop != 0)
        {
            EXPECT_EQ(a + b + d, -21.0) << c.what;
        }

        a = b = d = f = -7;
        EXPECT_EQ(m.GetRMS(a, b, d, f), c.rms) << c.what;
        if (c.rms != 0)
        {
            EXPECT_EQ(a + b + d + f, -28.0) << c.what;
        }
        else
        {
            EXPECT_EQ(a, p.m_reading.m_north_precision) << c.what;
        }
    }
}

TEST_F(SensorMessageTest, DefaultReadingIsNotMissing)
{
    // The defaults are real values, not the marker: -1 precision, zero DOP.
    GPSPositionMessage m;
    double n = 0, e = 0, h = 0, z = 0;
    EXPECT_EQ(m.GetRMS(n, e, h, z), 0);
    EXPECT_EQ(n, -1.0);
    EXPECT_EQ(e, -1.0);
    EXPECT_EQ(h, -1.0);
    EXPECT_EQ(z, -1.0);
    double hd = 5, vd = 5, gd = 5;
    EXPECT_EQ(m.GetDOP(hd, vd, gd), 0);
    EXPECT_EQ(hd + vd + gd, 0.0);
}

TEST_F(SensorMessageTest, TotalStationAngles)
{
    struct Case
    {
        const char* what;
        double ha, va, sd;
        ErrorID result;
    };
    const Case cases[] = {
        {"no observation", -1.0, -1.0, -1.0, 34},
        {"angle of -1 with a distance", -1.0, 1.5, 25.0, 0},
        {"distance of -1", 0.5, 1.5, -1.0, 0},
        {"default reading", 0.0, 0.0, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        TPSRawPoint p;
        p.m_reading.m_horizontal_angle = c.ha;
        p.m_reading.m_vertical_angle = c.va;
        p.m_reading.m_slope_distance = c.sd;
        TPSPositionMessage m(p, L"Robot");
        double ha = 9, va = 9, sd = 9;
        EXPECT_EQ(m.GetHaVaSd(ha, va, sd), c.result) << c.what;
        if (c.result == 0)
        {
            EXPECT_EQ(ha, c.ha) << c.what;
            EXPECT_EQ(va, c.va) << c.what;
            EXPECT_EQ(sd, c.sd) << c.what;
        }
        else
        {
            EXPECT_EQ(ha + va + sd, 27.0) << c.what;
        }
    }
}

TEST_F(SensorMessageTest, ClonesAndCopiesOwnTheirRawPoint)
{
    GPSPositionMessage original(MeasuredGPS(), L"Rover", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MessagePtr clone(original.Clone());
    ASSERT_NE(clone, nullptr);
    // The clone is stamped when it is made.
    EXPECT_GE(clone->TimeCreated() - original.TimeCreated(), 10u);
    EXPECT_EQ(clone->GetMessageType(), MSG_TYPE_POSITION_ALTERNATE);

    // Assignment takes everything, the source's creation time included.
    GPSPositionMessage assigned;
    assigned = original;
    EXPECT_EQ(assigned.TimeCreated(), original.TimeCreated());
    EXPECT_EQ(assigned.GetMessageType(), MSG_TYPE_POSITION_ALTERNATE);
    EXPECT_TRUE(assigned.GetSensorName() == L"Rover");
    assigned = assigned;
    EXPECT_EQ(assigned.GetQuality(), POSITION_QUALITY_HIGH);

    // Changing the original changes neither the clone nor the copy.
    original = GPSPositionMessage();
    EXPECT_EQ(original.GetQuality(), POSITION_QUALITY_NONE);
    auto* cloned = static_cast<GPSPositionMessage*>(clone.get());
    EXPECT_EQ(cloned->GetQuality(), POSITION_QUALITY_HIGH);
    EXPECT_EQ(assigned.GetQuality(), POSITION_QUALITY_HIGH);
    int tracked = 0, used = 0;
    cloned->GetSats(tracked, used);
    EXPECT_EQ(used, 19);

    GPSPositionMessage copied(assigned);
    assigned = GPSPositionMessage();
    EXPECT_TRUE(copied.GetStatus() == L"RTK Fixed");

    TPSRawPoint tp;
    tp.m_quality = POSITION_QUALITY_HIGH;
    tp.m_reading.m_slope_distance = 55.5;
    TPSPositionMessage tps(tp, L"Robot");
    TPSPositionMessage tcopy;
    tcopy = tps;
    tps = TPSPositionMessage();
    double ha, va, sd;
    EXPECT_EQ(tcopy.GetHaVaSd(ha, va, sd), 0);
    EXPECT_EQ(sd, 55.5);
    EXPECT_TRUE(tcopy.GetSensorName() == L"Robot");
}

TEST_F(SensorMessageTest, SatelliteInfo)
{
    SatInfoMessage empty(VisibleSatList(), L"Rover");
    VisibleSatList out;
    out.hdop = 3.0;
    EXPECT_EQ(empty.GetInfo(out), 44);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 44);
    EXPECT_EQ(out.hdop, 3.0);
    EXPECT_EQ(SatInfoMessage().GetInfo(out), 44);

    VisibleSatList sats;
    VisibleSat s;
    s.prn = 12;
    s.elevation = 0.5;
    sats.push_back(s);
    s.prn = 25;
    sats.push_back(s);
    sats.hdop = 0.8;
    SatInfoMessage m(sats, L"Rover");
    MessagePtr clone(m.Clone());
    ASSERT_EQ(static_cast<SatInfoMessage*>(clone.get())->GetInfo(out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.front().prn, 12);
    EXPECT_EQ(out.back().prn, 25);
    EXPECT_EQ(out.hdop, 0.8);
}

TEST_F(SensorMessageTest, Forecast)
{
    Ephemeris eph;
    eph.prn = 7;
    eph.sqrtA = 5153.6;
    ForecastMessage m(eph, L"Rover");
    Ephemeris out;
    EXPECT_EQ(m.GetInfo(out), 0);
    EXPECT_EQ(out.prn, 7);
    EXPECT_EQ(out.sqrtA, 5153.6);
    ForecastMessage empty;
    EXPECT_EQ(empty.GetInfo(out), 0);
    EXPECT_EQ(out.prn, -1);
}

TEST_F(SensorMessageTest, HeadingForms)
{
    struct Case
    {
        const char* what;
        HeadingMessage message;
        double values[4];
        bool first;
        bool second;
    };
    // The last bool is the first flag, the bool before the name the second.
    const Case cases[] = {
        {"default", HeadingMessage(), {0.0, kUnset, kUnset, kUnset}, true, false},
        {"heading", HeadingMessage(1.5, true, L"C", false), {1.5, kUnset, kUnset, kUnset}, false, true},
        {"three", HeadingMessage(1.5, 0.1, -0.2, false, L"C", true), {1.5, 0.1, -0.2, kUnset}, true, false},
        {"four", HeadingMessage(1.5, 0.1, -0.2, 3.0, true, L"C", true), {1.5, 0.1, -0.2, 3.0}, true, true},
    };
    for (const Case& c : cases)
    {
        const HeadingMessage copy(c.message);
        for (const HeadingMessage* m : {&c.message, &copy})
        {
            EXPECT_EQ(m->m_heading, c.values[0]) << c.what;
            EXPECT_EQ(m->m_pitch, c.values[1]) << c.what;
            EXPECT_EQ(m->m_roll, c.values[2]) << c.what;
            EXPECT_EQ(m->m_fourth_value, c.values[3]) << c.what;
            EXPECT_EQ(m->m_first_flag, c.first) << c.what;
            EXPECT_EQ(m->m_second_flag, c.second) << c.what;
            EXPECT_EQ(m->GetMessageType(), MSG_TYPE_HEADING) << c.what;
        }
    }
}

TEST_F(SensorMessageTest, LogBytes)
{
    unsigned char bytes[] = {0xB5, 0x62, 0x01, 0x07};
    LogMessage m(static_cast<MessageType>(20), bytes, sizeof bytes, L"Rover");
    bytes[0] = 0; // the message holds its own copy
    ASSERT_EQ(m.m_length, 4u);
    ASSERT_NE(m.m_data, nullptr);
    EXPECT_EQ(m.m_data[0], 0xB5);
    EXPECT_EQ(m.m_data[3], 0x07);

    MessagePtr clone(m.Clone());
    auto* copy = static_cast<LogMessage*>(clone.get());
    ASSERT_EQ(copy->m_length, 4u);
    EXPECT_NE(copy->m_data, m.m_data);
    EXPECT_EQ(std::memcmp(copy->m_data, m.m_data, 4), 0);
    EXPECT_EQ(copy->GetMessageType(), 20);

    struct Case
    {
        const char* what;
        const unsigned char* bytes;
        unsigned int length;
    };
    const Case empties[] = {
        {"no bytes", nullptr, 0},
        {"length 0", bytes, 0},
        {"null bytes with a length", nullptr, 16},
    };
    for (const Case& c : empties)
    {
        MessagePtr e(new LogMessage(static_cast<MessageType>(20), c.bytes, c.length, L"R"));
        auto* log = static_cast<LogMessage*>(e.get());
        EXPECT_EQ(log->m_data, nullptr) << c.what;
        EXPECT_EQ(log->m_length, 0u) << c.what;
        MessagePtr ec(e->Clone());
        auto* logClone = static_cast<LogMessage*>(ec.get());
        EXPECT_EQ(logClone->m_data, nullptr) << c.what;
        EXPECT_EQ(logClone->m_length, 0u) << c.what;
    }
}

TEST_F(SensorMessageTest, ProjectionAndCalibration)
{
    ProjectionMessage empty;
    EXPECT_EQ(empty.m_messages_used, 0u);
    EXPECT_EQ(empty.m_messages_ignored, 0u);
    EXPECT_FALSE(empty.m_projection_changed);
    EXPECT_TRUE(empty.m_parameters == ProjectionParameters());

    ProjectionParameters p;
    std::strcpy(p.m_szDatumName, "ETRS89");
    p.SetProjection_TransverseMercator(0.0, 9.0, 0.9996, 6.0, 0.0, 500000.0);
    ProjectionMessage m(p, 12, 3, true);
    std::strcpy(p.m_szDatumName, "changed");
    MessagePtr clone(m.Clone());
    auto* copy = static_cast<ProjectionMessage*>(clone.get());
    const ProjectionMessage* both[] = {&m, copy};
    for (const ProjectionMessage* x : both)
    {
        EXPECT_STREQ(x->m_parameters.m_szDatumName, "ETRS89");
        EXPECT_EQ(x->m_parameters.m_dFalseEastings, 500000.0);
        EXPECT_EQ(x->m_messages_used, 12u);
        EXPECT_EQ(x->m_messages_ignored, 3u);
        EXPECT_TRUE(x->m_projection_changed);
        EXPECT_TRUE(x->GetSensorName() == L"Projection Parameters");
    }

    CalibrationMessage calibration;
    const PoseSensorData& d = calibration.m_data;
    EXPECT_EQ(d.hour + d.minute + d.second, 0);
    EXPECT_EQ(d.pitch, 0.0);
    EXPECT_EQ(d.magBZ, 0.0);
    EXPECT_EQ(d.yawAAdjusted, 0.0);
    EXPECT_EQ(d.spareAngle, 90.0);
    EXPECT_EQ(d.azimuth, 0.0);
    EXPECT_EQ(d.advanced, 1);
    EXPECT_TRUE(calibration.GetSensorName().IsEmpty());

    PoseSensorData sample;
    sample.hour = 13;
    sample.second = 59;
    sample.magAX = -211.5;
    sample.advanced = 0;
    CalibrationMessage withSample(sample, L"Pole");
    MessagePtr sampleClone(withSample.Clone());
    const PoseSensorData& c = static_cast<CalibrationMessage*>(sampleClone.get())->m_data;
    EXPECT_EQ(c.hour, 13);
    EXPECT_EQ(c.second, 59);
    EXPECT_EQ(c.magAX, -211.5);
    EXPECT_EQ(c.advanced, 0);
    EXPECT_EQ(c.spareAngle, 90.0);
    EXPECT_TRUE(sampleClone->GetSensorName() == L"Pole");
}
