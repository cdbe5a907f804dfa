#pragma once
// The generic driver of a GNSS receiver that only talks NMEA 0183.
//
// It configures nothing in the receiver: it listens to the sentences the
// receiver already sends, hands each one to the parser of its kind (GGA, GSA,
// GST, ZDA, GSV, HDT, the proprietary PTNL,BPQ, GGK/LLK, GGQ/LLQ and XXX
// identification sentences) and decides when a position, satellite or
// heading message is complete enough to hand out. The NMEA-based receiver
// drivers derive from it and replace single parsers or operations.
//
// A message of a kind is due when its sentence arrived and was not yet handed
// out (a pending stamp, the Uclock tick of its arrival) and the stamp is
// fresh: later than the moment the caller began waiting, or older than that
// by less than two stream intervals. A stream interval of 0 (stream stopped)
// makes nothing of that kind due.

#include <cstdint>
#include <devcore/drivers/GPSDriver.h>

class NMEABase : public GPSDriver
{
public:
    NMEABase(const DoDynObjectInfo& info, IProtocol* protocol);
    NMEABase(const NMEABase&) = delete;
    NMEABase& operator=(const NMEABase&) = delete;
    ~NMEABase() override;

    ErrorID EstablishLink(StatusReport* report) override;
    // Any sentence received within the default time-out answers the ping.
    ErrorID Ping(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID StopStream(MessageType type, StatusReport* report) override;
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool dont_wait_on_empty,
                             MessageType type, StatusReport* report) override;
    // Starts the kind's stream, waits for one message of it and stops the
    // stream again; MSG_TYPE_ALL is refused (39).
    ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                        StatusReport* report) override;
    // The receiver is not configured: these do nothing.
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID SetAsRover(StatusReport* report) override;
    // The receiver's baud rate cannot be changed (29).
    ErrorID SetBaud(unsigned long baud) override;

    // Operations that NMEABase adds, in slot order.

    // Creates the message of the kind (any kind for MSG_TYPE_ALL: position,
    // then satellites, then heading) when one is due against start, the tick
    // at which the caller began waiting; true when one was created.
    virtual bool CreateMessage(MessageType type, unsigned long start, SensorMessage*& message);
    // Dispatches one sentence of length characters to its parser; true when
    // the sentence was recognised. Longer sentences than a receive buffer
    // holds are refused.
    virtual bool ParseMessage(const char* sentence, unsigned int length);
    // HDT: the heading in degrees.
    virtual bool ParseHDT(const char* sentence);
    // The receiver's identification: serial number and firmware version.
    virtual bool ParseGPXXX(const char* sentence);
    // A new position message from the cached reading; null when allocation
    // fails.
    virtual void CreatePositionMessage(SensorMessage*& message);

    // Pending stamps (0: nothing pending), Uclock ticks.
    uint32_t m_unsent_position = 0;
    uint32_t m_unsent_satinfo = 0;
    uint32_t m_unsent_heading = 0;
    // Stream intervals in milliseconds (0: stream stopped).
    uint32_t m_position_interval = 0;
    uint32_t m_satinfo_interval = 0;
    uint32_t m_forecast_interval = 0;
    uint32_t m_heading_interval = 0;
    // Degrees; pitch and roll are set only by derived drivers.
    double m_heading = 0.0;
    double m_pitch = 0.0;
    double m_roll = 0.0;
    // Ticks of the last dispatched sentence of each kind (GSV: of the last
    // complete group).
    uint32_t m_last_gga_tick = 0;
    uint32_t m_last_gsv_tick = 0;
    uint32_t m_last_gst_tick = 0;
    uint32_t m_last_gsa_tick = 0;

    // The longest sentence that a receive takes, terminator excluded.
    static constexpr unsigned int MAX_SENTENCE_LENGTH = 1023;
};
