#include <devcore/RawPoint.h>
#include <new>

RawPoint::RawPoint()
{
    Initialize();
}

RawPoint::RawPoint(const RawPoint& other)
    : m_time(other.m_time), m_latency(other.m_latency), m_position(other.m_position),
      m_quality(other.m_quality), m_status(other.m_status)
{
}

RawPoint& RawPoint::operator=(const RawPoint& other)
{
    return Copy(other);
}

RawPoint::~RawPoint() = default;

RawPoint* RawPoint::Clone() const
{
    return new (std::nothrow) RawPoint(*this);
}

RawPoint& RawPoint::Copy(const RawPoint& other)
{
    if (this != &other)
    {
        m_time = other.m_time;
        m_latency = other.m_latency;
        m_position = other.m_position;
        m_quality = other.m_quality;
        m_status = other.m_status;
    }
    return *this;
}

void RawPoint::Initialize()
{
    m_latency = 0.0;
    m_position = Point::null;
    m_quality = POSITION_QUALITY_NONE;
    m_status = String();
}

// ---------------------------------------------------------------------------

GPSRawPoint::GPSRawPoint()
{
    ::Initialize(m_reading);
}

GPSRawPoint::GPSRawPoint(const GPSReading& reading) : m_reading(reading) {}

GPSRawPoint::GPSRawPoint(const GPSRawPoint& other) : RawPoint(other), m_reading(other.m_reading) {}

GPSRawPoint& GPSRawPoint::operator=(const GPSRawPoint& other)
{
    return Copy(other);
}

GPSRawPoint::~GPSRawPoint() = default;

GPSRawPoint* GPSRawPoint::Clone() const
{
    return new (std::nothrow) GPSRawPoint(*this);
}

GPSRawPoint& GPSRawPoint::Copy(const GPSRawPoint& other)
{
    if (this != &other)
    {
        RawPoint::Copy(other);
        m_reading = other.m_reading;
    }
    return *this;
}

void GPSRawPoint::Initialize()
{
    RawPoint::Initialize();
    ::Initialize(m_reading);
}

// ---------------------------------------------------------------------------

TPSRawPoint::TPSRawPoint()
{
    ::Initialize(m_reading);
}

TPSRawPoint::TPSRawPoint(const TotalStationReading& reading) : m_reading(reading) {}

TPSRawPoint::TPSRawPoint(const TPSRawPoint& other) : RawPoint(other), m_reading(other.m_reading) {}

TPSRawPoint& TPSRawPoint::operator=(const TPSRawPoint& other)
{
    return Copy(other);
}

TPSRawPoint::~TPSRawPoint() = default;

TPSRawPoint* TPSRawPoint::Clone() const
{
    return new (std::nothrow) TPSRawPoint(*this);
}

TPSRawPoint& TPSRawPoint::Copy(const TPSRawPoint& other)
{
    if (this != &other)
    {
        RawPoint::Copy(other);
        m_reading = other.m_reading;
    }
    return *this;
}

void TPSRawPoint::Initialize()
{
    RawPoint::Initialize();
    ::Initialize(m_reading);
}
