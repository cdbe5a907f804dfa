#pragma once
// NMEA 0183 sentences: each received message runs from '$' to LF and is
// accepted when its checksum (the XOR of the characters between '$' and '*',
// as two hexadecimal digits) is right, when a later sentence inside it
// verifies (garbage before it is dropped), or when it carries no checksum and
// ends in CR LF. Sentences that fail are skipped. Sending is SimpleProtocol's.

#include <devcore/protocols/SimpleProtocol.h>

class NMEAProtocol : public SimpleProtocol
{
public:
    NMEAProtocol();
    NMEAProtocol(const NMEAProtocol& other) = default;
    NMEAProtocol& operator=(const NMEAProtocol& other) = default;

    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;
};
