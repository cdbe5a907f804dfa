#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/BaseFromRoverList.h>
#include <core/job/Job.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace
{
GPSPositionMessage MakeMessage(double lat, double lon, double ground, double antenna)
{
    GPSRawPoint raw;
    Initialize(raw.m_reading);
    raw.m_quality = POSITION_QUALITY_MEDIUM;
    raw.m_time.SetTime(1700000000, 250);
    raw.m_status = String("RTK Fixed");
    raw.m_position = Point();
    raw.m_position.x = 1000.0;
    raw.m_position.y = 2000.0;
    raw.m_position.z = 30.0;
    raw.m_reading.m_latitude = lat;
    raw.m_reading.m_longitude = lon;
    raw.m_reading.m_ground_elevation = ground;
    raw.m_reading.m_phase_center_elevation = antenna;
    raw.m_reading.m_hdop = 0.6;
    raw.m_reading.m_vdop = 0.8;
    raw.m_reading.m_gdop = 2.0;
    raw.m_reading.m_north_precision = 0.3048006096;
    raw.m_reading.m_error_type = GPS_ERROR_RMS;
    raw.m_reading.m_vector_x = 10.0;
    raw.m_reading.m_vector_y = 20.0;
    raw.m_reading.m_vector_z = 30.0;
    std::strcpy(raw.m_reading.m_base_station_id, "BASE2");
    return GPSPositionMessage(raw, String("rover"), false);
}
} // namespace

TEST(DataHubTest, WithoutJobReadingIsKeptInMetresAndNoVector)
{
    Job* none = nullptr;
    Data hub(&none);
    EXPECT_EQ(hub.HasPosition(), 0.0);
    EXPECT_EQ(hub.CorrectionAge(), 999.0);
    EXPECT_EQ(hub.TiltX(), GPS_TILT_MISSING);
    EXPECT_EQ(hub.NorthError(), -1.0);
    EXPECT_EQ(hub.TDOP(), 0.0);
    EXPECT_EQ(hub.TSBlock().readingIndex, -1);

    hub.SetRawGPSMessage(MakeMessage(0.7, -1.5, 100.0, 102.0));
    EXPECT_EQ(hub.HasPosition(), 1.0);
    EXPECT_DOUBLE_EQ(hub.GetLatitude(), 0.7);
    EXPECT_DOUBLE_EQ(hub.GetHeightInJobUnits(), 100.0);
    EXPECT_DOUBLE_EQ(hub.NorthError(), 0.3048006096);
    EXPECT_DOUBLE_EQ(hub.PDOP(), 1.0);
    EXPECT_DOUBLE_EQ(hub.TDOP(), std::sqrt(3.0));
    EXPECT_FALSE(hub.GetVector().HasData());
    EXPECT_EQ(hub.GetErrorType(), GPS_ERROR_RMS);
    EXPECT_DOUBLE_EQ(hub.GetCurrentPoint().x, 1000.0);
    double lat, lon, h;
    hub.GetStoragePosition(lat, lon, h);
    EXPECT_DOUBLE_EQ(h, 102.0);

    hub.ClearGPSPositionData();
    EXPECT_EQ(hub.HasPosition(), 0.0);
    EXPECT_EQ(hub.GetLatitude(), 0.0);
    EXPECT_FALSE(hub.IsGPSPointSet());
}

TEST(DataHubTest, JobUnitsAndVectorMarker)
{
    auto job = std::make_unique<Job>();
    job->is_metric = 0; // US survey feet
    job->store_gps_vectors = 1;
    std::strcpy(job->m_base_info.base_id, "BASE1");
    Job* current = job.get();
    Data hub(&current);
    hub.SetRawGPSMessage(MakeMessage(0.7, -1.5, 100.0, 102.0));
    EXPECT_NEAR(hub.NorthError(), 1.0, 1e-9);
    EXPECT_NEAR(hub.GetHeightInJobUnits(), 100.0 / 0.3048006096, 1e-6);
    ASSERT_TRUE(hub.GetVector().HasData());
    EXPECT_STREQ(hub.GetVector().base_id, "BASE2");
    EXPECT_EQ(hub.GetVector().marker, 1);

    // The same base as the job's leaves the vector unmarked.
    std::strcpy(job->m_base_info.base_id, "BASE2");
    hub.SetRawGPSMessage(MakeMessage(0.7, -1.5, 100.0, 102.0));
    EXPECT_EQ(hub.GetVector().marker, 0);
}

TEST(DataHubTest, StoragePointsAndTheirFlag)
{
    Job* none = nullptr;
    Data hub(&none);
    hub.SetForGPSPointStorage_xyz(1.0, 2.0, 3.0);
    EXPECT_TRUE(hub.IsGPSPointSet());
    hub.ClearGPSPositionData();
    hub.SetForGPSPointStorage_z(0.0); // unchanged z keeps the flag clear
    EXPECT_FALSE(hub.IsGPSPointSet());
    hub.SetForGPSPointStorage_z(5.0);
    EXPECT_TRUE(hub.IsGPSPointSet());

    hub.SetForPointStorage_xyz(false, 7.0, 8.0, 9.0);
    hub.SetForTSPointStorage_z(10.0);
    const Point a = hub.GetForPointStorage_xyz(false);
    const Point b = hub.GetForTSPointStorage_xyz();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.z, 10.0);

    hub.TSBlock().slopeDistance = 12.5;
    hub.TSBlock().backsightReference = 45.0;
    hub.TSBlock().readingIndex = 3;
    Data copy(&none);
    copy.CopyTSPart(hub);
    copy.CopyGPSPart(hub);
    EXPECT_EQ(copy.TSBlock().slopeDistance, 12.5);
    EXPECT_EQ(copy.GetForTSPointStorage_xyz().y, 8.0);
    EXPECT_EQ(copy.GetCurrentPoint().z, 5.0);

    hub.ClearTSPositionData();
    EXPECT_EQ(hub.TSBlock().slopeDistance, 0.0);
    EXPECT_EQ(hub.TSBlock().readingIndex, -1);
    EXPECT_EQ(hub.TSBlock().backsightReference, 45.0); // survives the clear
}

TEST(DataHubTest, SetGPSLLHAndSaveReadingReferToTheGround)
{
    Job* none = nullptr;
    Data hub(&none);
    hub.SetRawGPSMessage(MakeMessage(0.1, 0.2, 50.0, 52.0));
    hub.SetGPSLLH(45.0, -90.0, 60.0, 1.5, 0.25);
    EXPECT_DOUBLE_EQ(hub.GetLatitudeDegrees(), 45.0);
    double lat, lon, h;
    hub.GetStoragePosition(lat, lon, h);
    EXPECT_DOUBLE_EQ(lon, -90.0 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(h, 61.75);

    GPSReading saved;
    KorvaneTime when;
    int32_t has = 0;
    hub.SaveGPSReading(&saved, &when, &has);
    EXPECT_EQ(has, 1);
    EXPECT_DOUBLE_EQ(saved.m_ground_elevation, 60.0);
    EXPECT_DOUBLE_EQ(saved.m_phase_center_elevation, 62.0); // kept height plus the 2 m antenna offset
    EXPECT_EQ(static_cast<int32_t>(saved.m_raw_elevation_type), 0x10001);
    hub.SaveGPSReading(nullptr, &when, &has); // no record: nothing happens
}

TEST(DataHubTest, TotalStationObservationToCoordinatesAndBack)
{
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    job->insthgt = 1.5;
    job->m_setup_mode = 1; // backsight given by azimuth
    job->m_job_info.backsight_azi = 0.0;
    Job* current = job.get();
    Data hub(&current);
    hub.TSBlock().occupiedX = 1000.0;
    hub.TSBlock().occupiedY = 5000.0;
    hub.TSBlock().occupiedZ = 100.0;
    hub.TSBlock().backsightReference = 0.0;

    struct Case
    {
        double horizontal, zenith, slope; // packed DMS, metres
        double x, y, z;
    };
    const Case cases[] = {
        {0.0, 90.0, 100.0, 1000.0, 5100.0, 101.5}, // north, level
        {90.0, 90.0, 50.0, 1050.0, 5000.0, 101.5}, // east
        {180.0, 60.0, 20.0, 1000.0, 5000.0 - 20.0 * std::sin(M_PI / 3), 101.5 + 10.0},
        {45.0, 90.0, std::sqrt(2.0) * 10.0, 1010.0, 5010.0, 101.5},
    };
    for (const Case& c : cases)
    {
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(hub.ReadingToCoordinates(current, c.horizontal, c.zenith, c.slope, x, y, z), 0);
        EXPECT_NEAR(x, c.x, 1e-6) << c.horizontal;
        EXPECT_NEAR(y, c.y, 1e-6) << c.horizontal;
        EXPECT_NEAR(z, c.z, 1e-6) << c.horizontal;

        // The inverse gives the observation back.
        hub.SetForTSPointStorage_xyz(x, y, z);
        double zenith = 0, horizontal = 0, slope = 0;
        ASSERT_EQ(hub.ReadingFromStoredPoint(&zenith, &horizontal, &slope), 1);
        EXPECT_NEAR(horizontal, c.horizontal, 1e-6);
        EXPECT_NEAR(zenith, c.zenith, 1e-6);
        EXPECT_NEAR(slope, c.slope, 1e-6);
    }
    double zenith = 0, horizontal = 0;
    EXPECT_EQ(hub.ReadingFromStoredPoint(&zenith, &horizontal, nullptr), 0);

    // A temporary setup is put back as it was.
    double savedOccupied[3], savedBacksight[3];
    const double other[3] = {1.0, 2.0, 3.0};
    const double reference = 12.3456;
    hub.SwapStationSetup(savedOccupied, other, savedBacksight, &reference);
    EXPECT_EQ(hub.TSBlock().occupiedX, 1.0);
    EXPECT_EQ(hub.TSBlock().backsightReference, reference);
    hub.RestoreStationSetup(savedOccupied, savedBacksight);
    EXPECT_EQ(hub.TSBlock().occupiedX, 1000.0);
    EXPECT_EQ(hub.TSBlock().backsightReference, 0.0);
}
