#pragma once
// The link test that a port, connection or protocol uses while it searches for
// the baud rate at which an instrument answers: a ping, a request to the
// instrument to change its baud rate, and a name for the status text.

#include <basekit/Errors.h>
#include <basekit/String.h>

class PingBase
{
public:
    // 0 when the instrument answered at the port's current baud rate.
    virtual ErrorID DoPing(StatusReport* report) = 0;
    // Asks the instrument to switch to the baud rate; 29 or 45 mean that it
    // cannot be switched.
    virtual ErrorID SetBaud(unsigned long baud) = 0;
    // The name shown in "Connecting to %s".
    virtual String Name() = 0;
    virtual ~PingBase() = default;
};
