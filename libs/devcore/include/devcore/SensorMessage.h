#pragma once

// The messages through which drivers hand their results to the rest of the
// program: the SensorMessage base and the messages of satellites in view,
// almanac forecasts, headings, raw log records, received projections and tilt
// sensor samples. Position messages are in PositionMessage.h.
//
// A driver creates a message with new on its worker thread and hands it over
// as SensorMessage*; whoever receives it owns it and frees it with Release.
// Every message has its own lock: the accessors that copy measured data and
// Clone take it; the plain getters of type, name and creation time do not.
// Each message is stamped at construction with the millisecond tick (Uclock),
// copies and clones included, so its age can be told.

#include <basekit/CriticalSection.h>
#include <basekit/Ephemeris.h>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/VisibleSat.h>
#include <cstdint>
#include <devcore/MessageType.h>
#include <geoshift/ProjectionParameters.h>
#include <tiltwise/PoseSensorData.h>

class SensorMessage
{
public:
    SensorMessage(MessageType type, const String& sensorName);
    // Type and name of other; a lock and a creation time of its own.
    SensorMessage(const SensorMessage& other);
    SensorMessage& operator=(const SensorMessage&) = delete;
    virtual ~SensorMessage();

    // Deletes the message; the pointer must not be used afterwards.
    virtual void Release();
    virtual MessageType GetMessageType() const;
    virtual void SetMessageType(MessageType type);
    virtual String GetSensorName() const;
    // "TPS" for a total-station measurement, "GPS" for everything else.
    virtual String GetSensorType() const = 0;
    // A new, independent copy with its own creation time; the caller owns it.
    // Null when memory runs out.
    virtual SensorMessage* Clone() const = 0;

    // The Uclock tick, in milliseconds, at which the message was made.
    uint32_t TimeCreated() const { return m_timeCreated; }

protected:
    // Type, name and creation time of other (not the lock).
    void AssignMessage(const SensorMessage& other);

    mutable CriticalSection m_lock;
    MessageType m_messageType;
    String m_sensorName;
    uint32_t m_timeCreated;
};

// The satellites in view.
class SatInfoMessage : public SensorMessage
{
public:
    SatInfoMessage();
    SatInfoMessage(const VisibleSatList& satellites, const String& sensorName);
    SatInfoMessage(const SatInfoMessage& other);

    String GetSensorType() const override;
    SensorMessage* Clone() const override;
    // Copies the satellites; 44 (recorded) when the list is empty.
    virtual ErrorID GetInfo(VisibleSatList& satellites) const;

private:
    VisibleSatList m_satellites;
};

// The almanac of one satellite.
class ForecastMessage : public SensorMessage
{
public:
    ForecastMessage();
    ForecastMessage(const Ephemeris& ephemeris, const String& sensorName);
    ForecastMessage(const ForecastMessage& other);

    String GetSensorType() const override;
    SensorMessage* Clone() const override;
    // Copies the almanac; always 0.
    virtual ErrorID GetInfo(Ephemeris& ephemeris) const;

private:
    Ephemeris m_ephemeris;
};

// A heading with up to three further values and two flags. Values that were
// not given hold the missing-value marker 98765432.1. The receiving code reads
// the members directly.
class HeadingMessage : public SensorMessage
{
public:
    double m_heading;
    double m_pitch;
    double m_roll;
    double m_fourth_value;
    bool m_first_flag;
    bool m_second_flag;

    // Heading 0, the rest missing; first flag true, second false.
    HeadingMessage();
    // In each form the last bool is the first flag and the bool before the
    // name the second flag.
    HeadingMessage(double heading, bool secondFlag, const String& sensorName, bool firstFlag);
    HeadingMessage(double heading, double pitch, double roll, bool secondFlag, const String& sensorName,
                   bool firstFlag);
    HeadingMessage(double heading, double pitch, double roll, double fourthValue, bool secondFlag,
                   const String& sensorName, bool firstFlag);
    HeadingMessage(const HeadingMessage& other);

    String GetSensorType() const override;
    SensorMessage* Clone() const override;
};

// A raw record from the instrument, of any message type. The message owns a
// copy of the bytes; m_data is null when there are none.
class LogMessage : public SensorMessage
{
public:
    unsigned char* m_data;
    uint32_t m_length;

    // Copies length bytes (none when bytes is null or length is 0).
    LogMessage(MessageType type, const unsigned char* bytes, unsigned int length, const String& sensorName);
    LogMessage(const LogMessage& other);
    ~LogMessage() override;

    String GetSensorType() const override;
    SensorMessage* Clone() const override;

private:
    void CopyBytes(const unsigned char* bytes, unsigned int length);
};

// A coordinate system received from a receiver, with the counts and flag that
// the sending driver attaches. Sensor name "Projection Parameters".
class ProjectionMessage : public SensorMessage
{
public:
    ProjectionParameters m_parameters;
    uint32_t m_messages_used;
    uint32_t m_messages_ignored;
    bool m_projection_changed;

    ProjectionMessage();
    ProjectionMessage(const ProjectionParameters& parameters, unsigned int messagesUsed,
                      unsigned int messagesIgnored, bool projectionChanged);
    ProjectionMessage(const ProjectionMessage& other);

    String GetSensorType() const override;
    SensorMessage* Clone() const override;
};

// One sample of the pole's tilt sensor.
class CalibrationMessage : public SensorMessage
{
public:
    PoseSensorData m_data;

    CalibrationMessage();
    explicit CalibrationMessage(const String& sensorName);
    CalibrationMessage(const PoseSensorData& data, const String& sensorName);
    CalibrationMessage(const CalibrationMessage& other);

    String GetSensorType() const override;
    SensorMessage* Clone() const override;
};
