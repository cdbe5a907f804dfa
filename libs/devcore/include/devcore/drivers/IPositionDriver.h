#pragma once
// What an instrument that produces positions or angles offers beyond IDriver:
// its port and connection, message streams, single messages, settings,
// position quality, the baud rate it really runs at and the time the worker
// thread waits in one GetStreamMessage.

#include <devcore/MessageType.h>
#include <devcore/PositionQuality.h>
#include <devcore/drivers/IDriver.h>

class IPort;
class IConnection;
class SensorMessage;

class IPositionDriver : public IDriver
{
public:
    IPositionDriver() = default;
    IPositionDriver(const IPositionDriver&) = default;
    IPositionDriver& operator=(const IPositionDriver&) = default;

    // True for GNSS drivers, false for total stations.
    virtual bool IsGPS() = 0;
    // The port under the connection, or null.
    virtual IPort* GetPort() = 0;
    // The connection, or null.
    virtual IConnection* GetConnection() = 0;
    // Makes the instrument send messages of the kind continuously.
    virtual ErrorID StartStream(MessageType type, StatusReport* report) = 0;
    // Stops them; MSG_TYPE_ALL stops every kind.
    virtual ErrorID StopStream(MessageType type, StatusReport* report) = 0;
    // Reads and parses traffic until one streamed message of the kind (any
    // kind for MSG_TYPE_ALL) is complete; the new message is the caller's.
    // With dont_wait_on_empty the driver may read the port only when bytes
    // are already waiting.
    virtual ErrorID GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool dont_wait_on_empty,
                                     MessageType type, StatusReport* report) = 0;
    // Asks for one message of the kind and waits for it; the message is the
    // caller's.
    virtual ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                                StatusReport* report) = 0;
    virtual ErrorID SendSettings(StatusReport* report) = 0;
    // Whether the quality is the best this instrument reports.
    virtual bool IsBestQuality(PositionQuality quality) = 0;
    virtual ErrorID GetActualBaud(unsigned long& baud) = 0;
    // Milliseconds the worker thread waits in one GetStreamMessage.
    virtual unsigned long GetDefaultStreamTimeout() = 0;

protected:
    ~IPositionDriver() = default;
};
