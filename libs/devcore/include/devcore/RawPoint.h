#pragma once

// A raw point: the measured content of one position message. RawPoint holds
// what every instrument shares (when, how good, where, the driver's status
// text); GPSRawPoint adds a GPSReading and TPSRawPoint a TotalStationReading.
//
// Drivers keep one raw point per instrument, initialise it before each
// measurement, fill it from the instrument's answer and hand it to a position
// message, which copies it. A quality of POSITION_QUALITY_NONE is the single
// sign that nothing was measured.

#include <basekit/KorvaneTime.h>
#include <basekit/Point.h>
#include <basekit/String.h>
#include <devcore/GPSReading.h>
#include <devcore/PositionQuality.h>
#include <devcore/TotalStationReading.h>

class RawPoint
{
public:
    KorvaneTime m_time;        // UTC of the measurement; not valid until a driver sets it
    double m_latency;          // seconds
    Point m_position;          // the measured position
    PositionQuality m_quality; // POSITION_QUALITY_NONE: nothing measured
    String m_status;           // free text from the driver, e.g. "2D Position"

    RawPoint();
    RawPoint(const RawPoint& other);
    RawPoint& operator=(const RawPoint& other);
    virtual ~RawPoint();

    // A new copy of this raw point, or null when memory runs out.
    virtual RawPoint* Clone() const;

    // Copies time, latency, position, quality and status.
    RawPoint& Copy(const RawPoint& other);
    // Latency 0, the null position, no quality and no status; the time stays.
    void Initialize();
};

class GPSRawPoint : public RawPoint
{
public:
    GPSReading m_reading;

    GPSRawPoint();
    GPSRawPoint(const GPSReading& reading);
    GPSRawPoint(const GPSRawPoint& other);
    GPSRawPoint& operator=(const GPSRawPoint& other);
    ~GPSRawPoint() override;

    GPSRawPoint* Clone() const override;

    using RawPoint::Copy;
    // The common members and the whole reading.
    GPSRawPoint& Copy(const GPSRawPoint& other);
    // The common members and the reading to their defaults; the time stays.
    void Initialize();
};

class TPSRawPoint : public RawPoint
{
public:
    TotalStationReading m_reading;

    TPSRawPoint();
    TPSRawPoint(const TotalStationReading& reading);
    TPSRawPoint(const TPSRawPoint& other);
    TPSRawPoint& operator=(const TPSRawPoint& other);
    ~TPSRawPoint() override;

    TPSRawPoint* Clone() const override;

    using RawPoint::Copy;
    // The common members and the whole reading.
    TPSRawPoint& Copy(const TPSRawPoint& other);
    // The common members and the reading to their defaults; the time stays.
    void Initialize();
};
