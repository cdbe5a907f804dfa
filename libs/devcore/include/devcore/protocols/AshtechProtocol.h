#pragma once
// The "$PASH" command dialect: commands are sent as NMEA 0183 sentences with
// their computed checksum, the receiver answers "ACK" or "NAK", queries are
// answered by "PASHR," sentences that echo the query's first field, and
// commands are retried. Received sentences must carry a valid checksum.

#include <devcore/protocols/Protocol.h>

class AshtechProtocol : public Protocol
{
public:
    explicit AshtechProtocol(unsigned int retries = 1);
    AshtechProtocol(const AshtechProtocol& other) = default;
    AshtechProtocol& operator=(const AshtechProtocol& other) = default;

    // Sends "$" (unless the data begins with it), the data, '*', the checksum
    // of the data after its '$' and CR LF. count 0: a zero-ended text.
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    // One sentence with a valid checksum.
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;
    ErrorID SendAndReceive(const void* data, unsigned int count, void* buffer, unsigned int size,
                           unsigned int& received, unsigned long timeout, StatusReport* report) override;
    using Protocol::SendAndReceive;
    ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    using Protocol::SendAndCheckAck;

    unsigned int GetRetries() const { return m_retries; }

protected:
    // Waits for a sentence holding "ACK" or "NAK"; NAK gives 294.
    ErrorID ReceiveAck(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                       StatusReport* report);
    // Waits for a sentence holding pattern; "PASHR,NAK" gives 294.
    ErrorID ReceiveAshtechMatching(const char* pattern, void* buffer, unsigned int size,
                                   unsigned int& received, unsigned long timeout, StatusReport* report);
    // Sends a query up to retries times until its "PASHR,<first field>"
    // answer arrives.
    ErrorID SendAndReceiveRetry(const void* data, unsigned int count, void* buffer, unsigned int size,
                                unsigned int& received, unsigned long timeout, unsigned int retries,
                                StatusReport* report);
    // Sends a command up to retries times until it is acknowledged; NAK
    // gives 42.
    ErrorID SendAndCheckAckRetry(const void* data, unsigned int count, unsigned long timeout,
                                 unsigned int retries, bool clear, StatusReport* report);

private:
    uint32_t m_retries;
};
