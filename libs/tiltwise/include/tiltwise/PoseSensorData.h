#pragma once

// One sample of the pole's tilt sensor: its time of day, inclination,
// gyroscope, accelerometer and two three-axis magnetometers, plus the headings
// and azimuth that the tilt computations derive from it.
//
// A plain record with no owned memory: the receiver drivers, the main program
// and the tilt library copy it whole between each other, so the field order
// and widths below are shared by all of them and must not change.

#include <cstdint>

// The UTC time of day at which the receiver driver stamped a sample.
struct PoseSensorTime
{
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

struct PoseSensorData : PoseSensorTime
{
    double pitch = 0.0;    // degrees
    double roll = 0.0;     // degrees
    double rotation = 0.0; // the sensor's own rotation angle, as reported
    double gyroX = 0.0;    // gyroscope, as reported
    double gyroY = 0.0;
    double gyroZ = 0.0;
    double accX = 0.0; // accelerometer, as reported
    double accY = 0.0;
    double accZ = 0.0;
    double magAX = 0.0; // magnetometer A, in the sensor's own units
    double magAY = 0.0;
    double magAZ = 0.0;
    double magBX = 0.0; // magnetometer B, same units
    double magBY = 0.0;
    double magBZ = 0.0;
    double yawA = 0.0;         // heading from magnetometer A, degrees
    double yawB = 0.0;         // heading from magnetometer B, degrees
    double yawAAdjusted = 0.0; // second heading derived from yawA, degrees
    double spareAngle = 90.0;  // degrees; carried, not interpreted by the filters
    double azimuth = 0.0;      // azimuth around the centre of the spin, degrees
    // 1 when the azimuth rose by at least 0.000001 over the sample compared
    // with it; 0 for a repeated or falling azimuth.
    int32_t advanced = 1;
};
