#include <cmath>
#include <core/data/Data.h>
#include <core/data/LaserOffset.h>
#include <core/instruments/DeviceManager.h>
#include <core/job/Job.h>
#include <gtest/gtest.h>
#include <memory>
#include <platform/PseudoTerminalPairs.h>
#include <platform/SerialPort.h>
#include <string>

namespace
{
struct LaserJob
{
    LaserJob()
    {
        job->is_metric = 1;
        job->use_laser = 1;
        job->EnsureLaserSettings();
    }
    std::unique_ptr<Job> job = std::make_unique<Job>();
    Job* current = job.get();
};
} // namespace

TEST(LaserOffset, SentencesOfEveryFamily)
{
    LaserJob setup;
    Data hub(&setup.current);
    LaserOffset laser(hub);
    struct Case
    {
        int model;
        const char* sentence;
        int result;
        double distance, horizontal, vertical, azimuthDegrees;
    };
    const Case cases[] = {
        // A: distance, unit, azimuth, ..., angle from which zenith = 180 - angle.
        {0, "$LA,10.0,M,45.0,x,x,90.0\r\n", 1, 10.0, 10.0, 0.0, 45.0},
        {0, "$la,10.0,F,0.0,x,x,120.0\r\n", 1, 10.0 * 1200.0 / 3937.0,
         10.0 * 1200.0 / 3937.0 * std::sin(M_PI / 3), 10.0 * 1200.0 / 3937.0 * std::cos(M_PI / 3), 0.0},
        {0, "$LA,A10.0,M,45.0,x,x,90.0\r\n", -1, 0, 0, 0, 0}, // distance beginning with a letter
        {0, "$LA,10.0,K,45.0,x,x,90.0\r\n", -5, 0, 0, 0, 0},  // unknown unit
        {0, "$LA,10.0,M,800.0,x,x,90.0\r\n", -1, 0, 0, 0, 0}, // azimuth beyond 4 pi
        {0, "$XX,10.0,M,45.0,x,x,90.0\r\n", 0, 0, 0, 0, 0},
        {5, "$PLTIT,10.0,M,45.0,x,x,90.0\r\n", 1, 10.0, 10.0, 0.0, 45.0},
        {5, "$LA,10.0,M,45.0,x,x,90.0\r\n", -1, 0, 0, 0, 0},
        // B, form "B": distance, inclination, azimuth.
        {3, "$B,x,20.0,30.0,90.0\r\n", 1, 20.0, 20.0 * std::cos(M_PI / 6), 20.0 * std::sin(M_PI / 6), 90.0},
        // D: level without an angle, along the angle with one.
        {1, "000012.500\r\n", 1, 12.5, 12.5, 0.0, 0.0},
        {1, "22.1240900000+000012.500\r\n", 1, 12.5, 12.5, 0.0, 0.0},
        {1, "22.124600000 +0000012.500\r\n", 1, 12.5, 12.5 * std::sin(60.0 * M_PI / 180),
         12.5 * std::cos(60.0 * M_PI / 180), 0.0},
        {1, "000000.000\r\n", -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        LaserReading reading;
        EXPECT_EQ(laser.ParseSentence(c.sentence, c.model, reading), c.result) << c.sentence;
        if (c.result != 1)
            continue;
        EXPECT_NEAR(reading.distance, c.distance, 1e-9) << c.sentence;
        EXPECT_NEAR(reading.horizontal, c.horizontal, 1e-9) << c.sentence;
        EXPECT_NEAR(reading.vertical, c.vertical, 1e-9) << c.sentence;
        EXPECT_NEAR(reading.azimuth, c.azimuthDegrees * M_PI / 180, 1e-12) << c.sentence;
        EXPECT_EQ(reading.state, 2);
    }
}

TEST(LaserOffset, PolarAndReferenceLineOffsets)
{
    LaserJob setup;
    Data hub(&setup.current);
    LaserOffset laser(hub);
    laser.points[0] = {1000.0, 2000.0, 50.0, 1.8};
    laser.readings[0].horizontal = 10.0;
    laser.readings[0].vertical = -1.0;
    laser.readings[0].azimuth = M_PI / 2; // east
    laser.method = 1;
    ASSERT_EQ(laser.ComputeOffset(), 1);
    EXPECT_NEAR(laser.result[0], 1010.0, 1e-9);
    EXPECT_NEAR(laser.result[1], 2000.0, 1e-9);
    EXPECT_NEAR(laser.result[2], 49.0, 1e-9);
    EXPECT_NEAR(laser.readings[0].distance, std::hypot(10.0, 1.0), 1e-12);

    // Along the line from the first point through the second.
    laser.method = 3;
    laser.referenceKind = 1;
    laser.points[1] = {1000.0, 2010.0, 50.0, 0.0};
    laser.readings[0].distance = 5.0;
    ASSERT_EQ(laser.ComputeOffset(), 1);
    EXPECT_NEAR(laser.result[1], 2015.0, 1e-9);
    // Square to the line, to the right.
    laser.referenceKind = 3;
    ASSERT_EQ(laser.ComputeOffset(), 1);
    EXPECT_NEAR(laser.result[0], 1005.0, 1e-9);
    EXPECT_NEAR(laser.result[1], 2010.0, 1e-9);
    // Two identical points give no line.
    laser.resultValid = 0;
    laser.points[1] = laser.points[0];
    EXPECT_EQ(laser.ComputeOffset(), 0);
    EXPECT_EQ(laser.resultValid, 0);

    LaserOffsetPoint point{0.0, 0.0, 100.0, 2.0};
    EXPECT_EQ(LaserOffset::RebaseHeight(point, 1.5), 1);
    EXPECT_NEAR(point.elevation + point.height, 102.0, 1e-12);
    LaserOffsetPoint unset;
    EXPECT_EQ(LaserOffset::RebaseHeight(unset, 1.5), 0);
}

TEST(LaserOffset, EncoderZeroedOnlyWhenTheDeviceSaysSo)
{
    if (!PseudoTerminalPairsAvailable())
        GTEST_SKIP() << "no pseudo-terminals";
    ASSERT_TRUE(CreatePseudoTerminalPair("COM61", "COM62"));
    LaserJob setup;
    setup.job->GetLaserSettings()->laser_type_index = 6;
    setup.job->GetLaserSettings()->laser_port_num = 61;
    Data hub(&setup.current);
    EXPECT_EQ(hub.ZeroLaserEncoder(nullptr), 20);
    ASSERT_TRUE(hub.OpenLaserPort());
    SerialPort device;
    ASSERT_TRUE(device.Open("COM62"));

    auto answer = [&](const std::string& bytes) { device.Write(bytes.data(), bytes.size()); };
    // The external-mode acknowledgement, then the encoder's answer.
    answer("\x06\r");
    answer("\x02"
           "Encoder zeroed\r");
    EXPECT_EQ(hub.ZeroLaserEncoder(&hub.GetLaserPort()), 0);
    EXPECT_EQ(setup.job->GetLaserSettings()->laser_external_mode, 1);
    answer("Encoder zeroed\r"); // the leading byte is missing
    EXPECT_EQ(hub.ZeroLaserEncoder(&hub.GetLaserPort()), 1);
    // A silent device is not zeroed either.
    EXPECT_EQ(hub.ZeroLaserEncoder(&hub.GetLaserPort()), 1);

    // A sentence read from the port, its constant added once.
    setup.job->GetLaserSettings()->laser_type_index = 0;
    hub.GetLaserOffset().laserConstant = 0.01;
    answer("$LA,10.0,M,45.0,x,x,90.0\r\n");
    LaserReading reading;
    EXPECT_EQ(hub.ReadLaser(reading), 1);
    EXPECT_NEAR(reading.azimuth, M_PI / 4 + 0.01, 1e-12);
    EXPECT_EQ(hub.ReadLaser(reading), 0); // nothing more came

    device.Close();
    hub.GetLaserPort().Close();
    DeletePseudoTerminalPair("COM61");
    DeviceManager::Release();
}
