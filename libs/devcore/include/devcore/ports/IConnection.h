#pragma once
// What a protocol talks to: a connection stands between the protocol and a
// port, serialises access to the port and adds the two byte-level framing
// primitives the protocols rely on (a message from a start byte to a stop
// byte, and everything up to a terminating byte sequence). What lies
// underneath can be swapped: a real port, or another driver that tunnels the
// bytes to a device behind it.
//
// The interface holds no data. A connection is destroyed only through
// Release, never by delete through this interface. Time-outs are
// milliseconds; 0xFFFFFFFF means no limit. A report may be null.

#include <basekit/Errors.h>
#include <basekit/String.h>

class IDriver;
class IPort;
class PingBase;

class IConnection
{
public:
    // Destroys the connection (and the port it owns).
    virtual void Release() = 0;
    virtual ErrorID Open(StatusReport* report) = 0;
    // Tunnels through driver; 29 where the connection cannot.
    virtual ErrorID Assign(IDriver* driver) = 0;
    // Replaces the port; the old one is released when it was owned.
    virtual ErrorID Assign(IPort* port, bool owns) = 0;
    virtual IPort* GetPort() = 0;
    virtual void SetConnectionType(int type, int subtype) = 0;
    virtual void GetConnectionType(int* type, int* subtype) = 0;
    virtual String GetName() = 0;
    virtual String GetLocalName() = 0;
    virtual ErrorID Close() = 0;
    virtual ErrorID SetSettings(const String& settings) = 0;
    virtual bool IsOpen() = 0;
    virtual ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) = 0;
    virtual ErrorID Receive(void* buffer, unsigned int size, unsigned long timeout, StatusReport* report) = 0;
    virtual ErrorID Send(const void* data, unsigned int count, unsigned long timeout,
                         StatusReport* report) = 0;
    virtual ErrorID ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                                 StatusReport* report) = 0;
    virtual ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                        unsigned long gap, StatusReport* report) = 0;
    // Reads one message that begins with start (0: no start byte) and ends
    // with stop, both kept in buffer; received is its length.
    virtual ErrorID ReceiveStartStop(unsigned char* buffer, unsigned int size, unsigned char start,
                                     unsigned char stop, unsigned int& received, unsigned long timeout,
                                     StatusReport* report) = 0;
    // Reads until sequence has arrived; buffer (may be null) receives
    // everything read, ending with the sequence.
    virtual ErrorID ReceiveSequence(unsigned char* buffer, unsigned int size, const unsigned char* sequence,
                                    unsigned int length, unsigned int& received, unsigned long timeout,
                                    StatusReport* report) = 0;
    virtual unsigned int GetSendCount() = 0;
    virtual unsigned int GetReadCount() = 0;
    virtual ErrorID AcceptNewConnection(IConnection*& connection, unsigned long timeout) = 0;
    virtual ErrorID BreakXmit(unsigned long duration) = 0;
    virtual ErrorID ClearErrs() = 0;
    virtual ErrorID ClearXmit() = 0;
    virtual ErrorID ClearRcvr() = 0;
    virtual ErrorID Flush() = 0;
    virtual ErrorID GetReceiveTimeout(unsigned long& timeout) = 0;
    virtual ErrorID GetSendTimeout(unsigned long& timeout) = 0;
    virtual ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval,
                                      unsigned long multiplier) = 0;
    virtual ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) = 0;

protected:
    IConnection() = default;
    IConnection(const IConnection&) = default;
    IConnection& operator=(const IConnection&) = default;
    ~IConnection() = default;
};
