#pragma once
// The NMEA receiver driver on a scripted port, as the tests of the driver,
// its bad-input handling and the replay of receiver logs use it: port,
// connection, NMEA framing and driver, owned by the driver.

#include "ScriptedPort.h"

#include <cstdio>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/NMEABase.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/protocols/NMEAProtocol.h>
#include <limits>
#include <string>

// A scripted port that tells, as a serial port does, whether bytes wait.
class WaitingScriptedPort : public ScriptedPort
{
public:
    int PeekReceiveBuffer() override
    {
        CriticalSectionLocker lock(m_lock);
        return StepsLeft() > 0 ? 1 : 0;
    }
};

inline DoDynObjectInfo NMEAReceiverInfo()
{
    DoDynObjectInfo info;
    info.name = L"NMEA receiver";
    return info;
}

// The driver over port, connection and NMEA framing; Release frees them all.
struct NMEAReceiverChain
{
    NMEAReceiverChain()
    {
        auto* connection = new DirectConnection();
        connection->Assign(port, true);
        auto* protocol = new NMEAProtocol();
        protocol->Assign(connection);
        driver = new NMEABase(NMEAReceiverInfo(), protocol);
    }
    ~NMEAReceiverChain() { driver->Release(); }
    NMEAReceiverChain(const NMEAReceiverChain&) = delete;
    NMEAReceiverChain& operator=(const NMEAReceiverChain&) = delete;

    WaitingScriptedPort* port = new WaitingScriptedPort();
    NMEABase* driver = nullptr;
};

// "$" + body + "*hh\r\n" with the body's NMEA checksum.
inline std::string NMEASentence(const std::string& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// The latitude, radians, of a position message; NaN for anything else.
inline double MessageLatitude(const SensorMessage* message)
{
    const auto* position = dynamic_cast<const GPSPositionMessage*>(message);
    if (position == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    GPSRawPoint raw;
    if (position->GetRawPoint(raw) != 0)
        return std::numeric_limits<double>::quiet_NaN();
    return raw.m_reading.m_latitude;
}
