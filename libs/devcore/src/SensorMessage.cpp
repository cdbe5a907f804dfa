#include <basekit/Thread.h>
#include <cstring>
#include <devcore/SensorMessage.h>
#include <new>

namespace
{
// The missing-value marker.
constexpr double kUnset = 98765432.1;

uint32_t Now()
{
    return static_cast<uint32_t>(Uclock());
}
} // namespace

SensorMessage::SensorMessage(MessageType type, const String& sensorName)
    : m_messageType(type), m_sensorName(sensorName), m_timeCreated(Now())
{
}

SensorMessage::SensorMessage(const SensorMessage& other)
    : m_messageType(other.m_messageType), m_sensorName(other.m_sensorName), m_timeCreated(Now())
{
}

SensorMessage::~SensorMessage() = default;

void SensorMessage::Release()
{
    delete this;
}

MessageType SensorMessage::GetMessageType() const
{
    return m_messageType;
}

void SensorMessage::SetMessageType(MessageType type)
{
    m_messageType = type;
}

String SensorMessage::GetSensorName() const
{
    return m_sensorName;
}

void SensorMessage::AssignMessage(const SensorMessage& other)
{
    m_messageType = other.m_messageType;
    m_sensorName = other.m_sensorName;
    m_timeCreated = other.m_timeCreated;
}

// ---------------------------------------------------------------------------

SatInfoMessage::SatInfoMessage() : SensorMessage(MSG_TYPE_SAT_INFO, String()) {}

SatInfoMessage::SatInfoMessage(const VisibleSatList& satellites, const String& sensorName)
    : SensorMessage(MSG_TYPE_SAT_INFO, sensorName), m_satellites(satellites)
{
}

SatInfoMessage::SatInfoMessage(const SatInfoMessage& other) : SensorMessage(other)
{
    CriticalSectionLocker lock(other.m_lock);
    m_satellites = other.m_satellites;
}

String SatInfoMessage::GetSensorType() const
{
    return String(L"GPS");
}

SensorMessage* SatInfoMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) SatInfoMessage(*this);
}

ErrorID SatInfoMessage::GetInfo(VisibleSatList& satellites) const
{
    {
        CriticalSectionLocker lock(m_lock);
        if (!m_satellites.empty())
        {
            satellites = m_satellites;
            return ERR_OK;
        }
    }
    // Recorded outside the message's lock: the error stack takes its own.
    return ErrorString(44);
}

// ---------------------------------------------------------------------------

ForecastMessage::ForecastMessage() : SensorMessage(MSG_TYPE_FORECAST, String()) {}

ForecastMessage::ForecastMessage(const Ephemeris& ephemeris, const String& sensorName)
    : SensorMessage(MSG_TYPE_FORECAST, sensorName), m_ephemeris(ephemeris)
{
}

ForecastMessage::ForecastMessage(const ForecastMessage& other) : SensorMessage(other)
{
    CriticalSectionLocker lock(other.m_lock);
    m_ephemeris = other.m_ephemeris;
}

String ForecastMessage::GetSensorType() const
{
    return String(L"GPS");
}

SensorMessage* ForecastMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) ForecastMessage(*this);
}

ErrorID ForecastMessage::GetInfo(Ephemeris& ephemeris) const
{
    CriticalSectionLocker lock(m_lock);
    ephemeris = m_ephemeris;
    return ERR_OK;
}

// ---------------------------------------------------------------------------

HeadingMessage::HeadingMessage()
    : SensorMessage(MSG_TYPE_HEADING, String()), m_heading(0.0), m_pitch(kUnset), m_roll(kUnset),
      m_fourth_value(kUnset), m_first_flag(true), m_second_flag(false)
{
}

HeadingMessage::HeadingMessage(double heading, bool secondFlag, const String& sensorName, bool firstFlag)
    : SensorMessage(MSG_TYPE_HEADING, sensorName), m_heading(heading), m_pitch(kUnset), m_roll(kUnset),
      m_fourth_value(kUnset), m_first_flag(firstFlag), m_second_flag(secondFlag)
{
}

HeadingMessage::HeadingMessage(double heading, double pitch, double roll, bool secondFlag,
                               const String& sensorName, bool firstFlag)
    : SensorMessage(MSG_TYPE_HEADING, sensorName), m_heading(heading), m_pitch(pitch), m_roll(roll),
      m_fourth_value(kUnset), m_first_flag(firstFlag), m_second_flag(secondFlag)
{
}

HeadingMessage::HeadingMessage(double heading, double pitch, double roll, double fourthValue, bool secondFlag,
                               const String& sensorName, bool firstFlag)
    : SensorMessage(MSG_TYPE_HEADING, sensorName), m_heading(heading), m_pitch(pitch), m_roll(roll),
      m_fourth_value(fourthValue), m_first_flag(firstFlag), m_second_flag(secondFlag)
{
}

HeadingMessage::HeadingMessage(const HeadingMessage& other)
    : SensorMessage(other), m_heading(other.m_heading), m_pitch(other.m_pitch), m_roll(other.m_roll),
      m_fourth_value(other.m_fourth_value), m_first_flag(other.m_first_flag),
      m_second_flag(other.m_second_flag)
{
}

String HeadingMessage::GetSensorType() const
{
    return String(L"GPS");
}

SensorMessage* HeadingMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) HeadingMessage(*this);
}

// ---------------------------------------------------------------------------

LogMessage::LogMessage(MessageType type, const unsigned char* bytes, unsigned int length,
                       const String& sensorName)
    : SensorMessage(type, sensorName), m_data(nullptr), m_length(0)
{
    CopyBytes(bytes, length);
}

LogMessage::LogMessage(const LogMessage& other) : SensorMessage(other), m_data(nullptr), m_length(0)
{
    CriticalSectionLocker lock(other.m_lock);
    CopyBytes(other.m_data, other.m_length);
}

LogMessage::~LogMessage()
{
    delete[] m_data;
}

void LogMessage::CopyBytes(const unsigned char* bytes, unsigned int length)
{
    // A null source holds nothing to copy, whatever length came with it.
    if (bytes == nullptr || length == 0)
        return;
    m_data = new (std::nothrow) unsigned char[length];
    if (m_data == nullptr)
        return;
    std::memcpy(m_data, bytes, length);
    m_length = length;
}

String LogMessage::GetSensorType() const
{
    return String(L"GPS");
}

SensorMessage* LogMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) LogMessage(*this);
}

// ---------------------------------------------------------------------------

ProjectionMessage::ProjectionMessage()
    : SensorMessage(MSG_TYPE_PROJECTION, String(L"Projection Parameters")), m_messages_used(0),
      m_messages_ignored(0), m_projection_changed(false)
{
}

ProjectionMessage::ProjectionMessage(const ProjectionParameters& parameters, unsigned int messagesUsed,
                                     unsigned int messagesIgnored, bool projectionChanged)
    : SensorMessage(MSG_TYPE_PROJECTION, String(L"Projection Parameters")), m_parameters(parameters),
      m_messages_used(messagesUsed), m_messages_ignored(messagesIgnored),
      m_projection_changed(projectionChanged)
{
}

ProjectionMessage::ProjectionMessage(const ProjectionMessage& other)
    : SensorMessage(other), m_parameters(other.m_parameters), m_messages_used(other.m_messages_used),
      m_messages_ignored(other.m_messages_ignored), m_projection_changed(other.m_projection_changed)
{
}

String ProjectionMessage::GetSensorType() const
{
    return String(L"GPS");
}

SensorMessage* ProjectionMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) ProjectionMessage(*this);
}

// ---------------------------------------------------------------------------

CalibrationMessage::CalibrationMessage() : SensorMessage(MSG_TYPE_CALIBRATION, String()) {}

CalibrationMessage::CalibrationMessage(const String& sensorName)
    : SensorMessage(MSG_TYPE_CALIBRATION, sensorName)
{
}

CalibrationMessage::CalibrationMessage(const PoseSensorData& data, const String& sensorName)
    : SensorMessage(MSG_TYPE_CALIBRATION, sensorName), m_data(data)
{
}

CalibrationMessage::CalibrationMessage(const CalibrationMessage& other)
    : SensorMessage(other), m_data(other.m_data)
{
}

String CalibrationMessage::GetSensorType() const
{
    return String(L"GPS");
}

SensorMessage* CalibrationMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) CalibrationMessage(*this);
}
