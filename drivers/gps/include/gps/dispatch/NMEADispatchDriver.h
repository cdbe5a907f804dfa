#pragma once
// Drivers of GNSS receivers that stream NMEA 0183 and take no commands.
//
// NMEADispatchDriver listens, parses and reports positions and satellites
// through the dispatch base: a sentence's type is the three characters after
// the talker (so any talker is accepted), GGA completes a position, the last
// GSV of a group completes the satellite information, GSA, GST, ZDA and the
// high-precision sentences refine the reading. The receiver streams whatever
// it was set to, so the streams are always on; the driver counts as linked
// while data arrives, and the link search settles on the rate at which it
// does. NMEADGPSDispatchDriver also forwards RTK corrections to the
// receiver's data port.
//
// Sentences are framed with their checksum checked; a GGA with fewer fields
// than the altitude is dropped rather than read as a position.

#include <devcore/protocols/MessageDescription.h>
#include <gps/dispatch/GPSDispatchDriver.h>

class NMEADispatchDriver : public GPSDispatchDriver
{
public:
    explicit NMEADispatchDriver(const DoDynObjectInfo& info);
    ~NMEADispatchDriver() override;

    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID StopStream(MessageType type, StatusReport* report) override;
    ErrorID GetHeartbeat(StatusReport* report) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    ErrorID SetAsRover(StatusReport* report) override;
    bool ParseMessage(const ParsedMessage& message) override;

    bool m_gsa_marks_used = true;
    bool m_gsv_svid_to_prn = true;
    bool m_gsa_svid_to_prn = false;

private:
    void AddMessageTrackers();
    void RegisterCallbackMessages();
};

class NMEADGPSDispatchDriver : public NMEADispatchDriver
{
public:
    explicit NMEADGPSDispatchDriver(const DoDynObjectInfo& info);
    ~NMEADGPSDispatchDriver() override;

    bool AcceptsCommand(CommandType type) override;
};

// NovAtel OEM4 binary logs: sync AA 44 12, header length 28, a 16-bit
// message id, a 16-bit payload length, the rest of the header, the payload
// and a CRC-32 over everything before it. A non-empty id becomes the only
// identifier accepted.
void ConfigureNovatelBinaryMessage(MessageDescription& description, const BinaryBuffer& id);
