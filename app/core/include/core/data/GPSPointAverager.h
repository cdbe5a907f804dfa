#pragma once
// The arithmetic of averaging GNSS readings into one point: the quality
// classification of each reading, the sums, extremes and running spreads of
// the accepted ones, and the averaged position handed back to the hub. The
// readings themselves are taken by Data::AverageGPSPoints, which paces them
// one a second; this class never waits.

#include <core/data/RunningStatistics.h>
#include <vector>

class Data;

// Why a reading was not used.
enum AveragingRejectCode : int
{
    AVERAGING_ACCEPTED = 0,
    AVERAGING_NO_READING = 1,
    AVERAGING_SOLUTION_NOT_FIXED = 2,
    AVERAGING_FIXED_NOT_ACCEPTABLE = 3,
    AVERAGING_PRECISION = 4,
    AVERAGING_PRECISION_MISSING = 5,
    AVERAGING_PDOP = 6,
    AVERAGING_TILT = 7,
};

// The receiver's storing tolerances (metres; PDOP unitless).
struct AveragingTolerances
{
    double cep = 0.0;
    double sep = 0.0;
    double pdop = 0.0;
};

struct AveragingExtremes
{
    double min = 98765432.1;
    double max = -98765432.1;
    void Add(double value)
    {
        if (value < min)
            min = value;
        if (value > max)
            max = value;
    }
};

class GPSPointAverager
{
public:
    // averagingKind 0 and 1 average grid coordinates; 2 only latitude,
    // longitude and height, and accepts every reading.
    GPSPointAverager(int readingCapacity, int averagingKind);

    // Forgets every accepted reading (the user restarts the average).
    void Reset();

    // The reject code of the hub's current reading. spreadExceeded is set
    // when the readings accepted so far spread beyond the tolerances; the
    // reading is then rejected and the caller asks whether to restart.
    int Classify(const Data& hub, const AveragingTolerances& tolerances, bool rawOnly,
                 bool noPrecisionReceiver, bool& spreadExceeded) const;
    // Adds the hub's current reading to the average.
    void Accept(const Data& hub);

    int ValidCount() const { return m_valid; }
    double HorizontalSpread() const { return m_horizontal_spread; }
    double VerticalSpread() const { return m_vertical_spread; }
    // Whether the reading equals the last accepted one in latitude,
    // longitude and storage height.
    bool RepeatsLast(const Data& hub) const;

    // Sets the average in the hub: its raw position, geodetic position and
    // grid storage point. Nothing without an accepted reading.
    void Finish(Data& hub) const;

    // Means and population deviations of the averaged quantities: east,
    // north and elevation, or for a geodetic average latitude, longitude and
    // height (in that order).
    void Statistics(double mean[3], double deviation[3]) const;
    // Means of the quality values of the accepted readings.
    double MeanHDOP() const { return m_valid ? m_sum_hdop / m_valid : 0.0; }
    double MeanVDOP() const { return m_valid ? m_sum_vdop / m_valid : 0.0; }
    double MeanPDOP() const { return m_valid ? m_sum_pdop / m_valid : 0.0; }
    double MeanAge() const { return m_valid ? m_sum_age / m_valid : 0.0; }
    int MeanSatellites() const { return m_valid ? m_sum_satellites / m_valid : 0; }
    int Kind() const { return m_kind; }

    // Solution counts of the accepted readings.
    int fixed = 0, floating = 0, dgps = 0, rtx = 0, autonomous = 0;
    RunningStatistics hrms, vrms, northError, eastError;
    AveragingExtremes east, north, elevation, latitude, longitude, storageHeight, hdop, vdop, pdop, age;
    int satellitesMin = 200, satellitesMax = -200;

private:
    int m_kind;
    int m_valid = 0;
    std::vector<double> m_latitude, m_longitude, m_storage_height, m_east, m_north, m_elevation;
    double m_sum_block_latitude = 0, m_sum_block_longitude = 0, m_sum_antenna = 0, m_sum_ground = 0;
    double m_horizontal_spread = 0, m_vertical_spread = 0;
    double m_sum_hdop = 0, m_sum_vdop = 0, m_sum_pdop = 0, m_sum_age = 0;
    int m_sum_satellites = 0;
};
