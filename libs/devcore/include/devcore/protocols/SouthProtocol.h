#pragma once
// The text protocol of South receivers: lines sent with CR LF, received up to
// LF, and a command acknowledged by a reply line that begins with "SOUTH,".

#include <devcore/protocols/SimpleProtocol.h>

class SouthProtocol : public SimpleProtocol
{
public:
    SouthProtocol();
    SouthProtocol(const SouthProtocol& other) = default;
    SouthProtocol& operator=(const SouthProtocol& other) = default;

    // Sends, then skips lines until one begins with "SOUTH," (4 after the
    // time-out).
    ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    using SimpleProtocol::SendAndCheckAck;
};
