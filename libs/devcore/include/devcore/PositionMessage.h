#pragma once

// Position messages: a GNSS position (GPSPositionMessage, carrying a
// GPSRawPoint) or a total-station measurement (TPSPositionMessage, carrying a
// TPSRawPoint), with accessors that copy parts of the measurement under the
// message's lock.
//
// The accessors answer 34, recorded on the error stack, when the message holds
// no measurement (quality POSITION_QUALITY_NONE) or the asked values are
// missing (98765432.1, within 0.000001); their outputs are then left as they
// were, except for GetRawPoint of the base and of TPSPositionMessage, which
// copy before they answer.

#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/Point.h>
#include <cstdint>
#include <devcore/RawPoint.h>
#include <devcore/SensorMessage.h>

// What a position message measured.
enum PositionType : int32_t
{
    POSITION_TYPE_GPS = 1, // GNSS position
    POSITION_TYPE_TPS = 2, // total-station measurement
};

class PositionMessage : public SensorMessage
{
public:
    // Message type MSG_TYPE_POSITION.
    explicit PositionMessage(PositionType positionType);
    PositionMessage(PositionType positionType, const String& sensorName);
    // Type, name and position type of other; a lock and creation time of its
    // own, and no raw point until the concrete class sets its own.
    PositionMessage(const PositionMessage& other);

    virtual PositionType GetPositionType() const;
    virtual PositionQuality GetQuality() const;
    virtual String GetStatus() const;
    virtual ErrorID GetUTC(KorvaneTime& time) const;
    virtual ErrorID GetPosition(Point& position) const;
    virtual ErrorID GetLatency(double& latency) const;

    // Copies the common raw-point members in every case; 34 when nothing was
    // measured.
    ErrorID GetRawPoint(RawPoint& rawPoint) const;

protected:
    // Type, name, creation time and position type of other.
    void AssignPosition(const PositionMessage& other);

    PositionType m_positionType;
    // The raw point that the concrete class embeds; never another object's.
    RawPoint* m_rawPoint;
};

class GPSPositionMessage : public PositionMessage
{
public:
    GPSPositionMessage();
    // Message type MSG_TYPE_POSITION, or MSG_TYPE_POSITION_ALTERNATE when
    // alternate is true.
    GPSPositionMessage(const GPSRawPoint& rawPoint, const String& sensorName, bool alternate);
    GPSPositionMessage(const GPSPositionMessage& other);
    // Copies type, name, creation time (other's), position type and raw point;
    // takes no lock.
    GPSPositionMessage& operator=(const GPSPositionMessage& other);

    String GetSensorType() const override;
    SensorMessage* Clone() const override;

    using PositionMessage::GetRawPoint;
    // 34 and no copy when nothing was measured.
    virtual ErrorID GetRawPoint(GPSRawPoint& rawPoint) const;
    // Latitude, longitude (radians) and ground elevation; 34 when any is
    // missing.
    virtual ErrorID GetLatLonElv(double& latitude, double& longitude, double& elevation) const;
    // Satellites tracked and used; always 0.
    virtual ErrorID GetSats(int& tracked, int& used) const;
    // 34 when any of the three is missing.
    virtual ErrorID GetDOP(double& hdop, double& vdop, double& gdop) const;
    // North, east, horizontal and vertical precision; 34 when the horizontal
    // or vertical value is missing.
    virtual ErrorID GetRMS(double& north, double& east, double& horizontal, double& vertical) const;

private:
    friend class ThreadSafeGPSPositionMessage;
    GPSRawPoint m_gpsRawPoint;
};

class TPSPositionMessage : public PositionMessage
{
public:
    TPSPositionMessage();
    TPSPositionMessage(const TPSRawPoint& rawPoint, const String& sensorName);
    TPSPositionMessage(const TPSPositionMessage& other);
    // Copies type, name, creation time (other's), position type and raw point;
    // takes no lock.
    TPSPositionMessage& operator=(const TPSPositionMessage& other);

    String GetSensorType() const override;
    SensorMessage* Clone() const override;

    using PositionMessage::GetRawPoint;
    // Copies in every case; 34 when nothing was measured.
    virtual ErrorID GetRawPoint(TPSRawPoint& rawPoint) const;
    // Horizontal angle, zenith angle and slope distance; 34 when all three are
    // exactly -1.
    virtual ErrorID GetHaVaSd(double& horizontalAngle, double& verticalAngle, double& slopeDistance) const;

private:
    friend class ThreadSafeTPSPositionMessage;
    TPSRawPoint m_tpsRawPoint;
};

// True for a GNSS (total-station) position message of type MSG_TYPE_POSITION;
// false for null and for a message whose type was changed.
bool IsGPSPositionMessage(const SensorMessage* message);
bool IsTPSPositionMessage(const SensorMessage* message);
