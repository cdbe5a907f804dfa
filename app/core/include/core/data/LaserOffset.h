#pragma once
// A point that the GNSS antenna cannot occupy, measured with a laser
// rangefinder on the hub's laser port: one or two laser measurements (slope
// distance, zenith or inclination, and on some models an azimuth) turned into
// the offset point by a polar shot, an intersection of two distances, or a
// distance along a reference line.

#include <core/entry/PointRecords.h>
#include <cstdint>

class Data;
class Job;
class SerialPort;

constexpr double LASER_UNSET = -98765432.1;

// One laser measurement. Distances in job units, angles in radians.
struct LaserReading
{
    double distance = 0.0;
    double horizontal = 0.0;
    double vertical = 0.0;
    double verticalOffset = 0.0;
    double azimuth = 0.0;
    double direction = 0.0;
    double referenceAzimuth = 0.0;
    double laserConstant = 0.0;
    double zenith = 0.0;
    int32_t noAngle = 0;
    int32_t level = 0;
    int32_t state = 1; // 1 constructed, 2 read
    // Unit of the sentence: 0 feet, 1 metres, 3 yards, 254 unrecognised, -1
    // not given.
    int8_t unit = -1;

    // Back to the state of a new reading.
    void Reset();
};

// A point of the offset methods: east, north, elevation and the height of the
// instrument over it.
struct LaserOffsetPoint
{
    double east = LASER_UNSET, north = LASER_UNSET, elevation = LASER_UNSET, height = LASER_UNSET;
};

class LaserOffset
{
public:
    explicit LaserOffset(Data& hub);
    virtual ~LaserOffset() = default;
    LaserOffset(const LaserOffset&) = delete;
    LaserOffset& operator=(const LaserOffset&) = delete;

    // Reads one sentence from the laser port and parses it into reading: 1
    // read, 0 nothing or an unusable sentence, -1 malformed or an azimuth
    // beyond 4π, -2 no job, no laser settings, laser not used or no output,
    // -4 a port error, -5 an unknown distance unit.
    int ReadLaser(LaserReading* reading, SerialPort& port);
    // Parses one sentence of the model type into the reading (the reduction
    // to components included); the results of ReadLaser.
    int ParseSentence(const char* sentence, int modelType, LaserReading& reading) const;
    // Computes the target by the method: 1 polar, 2 two distances, 3 along a
    // reference line; 1 when the result was set.
    int ComputeOffset();
    // The first reading's reference azimuth from the occupied point to a job
    // point: 1, -2 not found, 0 without an id or a job.
    int SetReferenceFromPoint(const char* pointId);
    // A new instrument height keeps elevation + height; 1, or 0 when unset.
    static int RebaseHeight(LaserOffsetPoint& point, double height);

    LaserOffsetPoint points[2];
    LaserReading readings[2];
    double result[3] = {LASER_UNSET, LASER_UNSET, LASER_UNSET};
    double alternative[3] = {LASER_UNSET, LASER_UNSET, LASER_UNSET};
    int32_t resultValid = 0;
    // 1 polar, 2 two distances, 3 reference line.
    int32_t method = 1;
    // Reference kind of the two-distance and reference-line methods (1 to 3).
    int32_t referenceKind = 1;
    // Takes the second intersection of two distances.
    int32_t otherSide = 0;
    // Added to the azimuth of every reading read.
    double laserConstant = 0.0;
    int32_t reads = 0;

private:
    Data& m_hub;
};
