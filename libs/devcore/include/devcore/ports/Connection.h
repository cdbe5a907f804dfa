#pragma once
// The common connection: forwards to its port under a lock and implements
// the framing primitives by reading one byte at a time through its own
// Receive. It owns its port unless told otherwise.
//
// Open, Close, IsOpen, Receive, ReceiveExact and ReceiveUntilTimeout hold the
// lock while they call the port, ReceiveStartStop holds it for its whole
// run; Send and the other forwarding operations take no lock, so a sending
// thread is never blocked by a receiving one. Without a port the operations
// record and return 20.

#include <basekit/CriticalSection.h>
#include <cstdint>
#include <devcore/ports/IConnection.h>

class Connection : public IConnection
{
public:
    explicit Connection(const String& name);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Release() override;
    ErrorID Open(StatusReport* report) override;
    ErrorID Assign(IDriver* driver) override;
    ErrorID Assign(IPort* port, bool owns) override;
    IPort* GetPort() override;
    void SetConnectionType(int type, int subtype) override;
    void GetConnectionType(int* type, int* subtype) override;
    String GetName() override;
    String GetLocalName() override;
    ErrorID Close() override;
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() override;
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID Receive(void* buffer, unsigned int size, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                         StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    ErrorID ReceiveStartStop(unsigned char* buffer, unsigned int size, unsigned char start,
                             unsigned char stop, unsigned int& received, unsigned long timeout,
                             StatusReport* report) override;
    ErrorID ReceiveSequence(unsigned char* buffer, unsigned int size, const unsigned char* sequence,
                            unsigned int length, unsigned int& received, unsigned long timeout,
                            StatusReport* report) override;
    unsigned int GetSendCount() override;
    unsigned int GetReadCount() override;
    ErrorID AcceptNewConnection(IConnection*& connection, unsigned long timeout) override;
    ErrorID BreakXmit(unsigned long duration) override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) override;
    ErrorID GetSendTimeout(unsigned long& timeout) override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;

    // Releases the port when it is owned.
    virtual ~Connection();

protected:
    CriticalSection m_lock;
    String m_name;
    IPort* m_port;
    bool m_owns_port;
    int32_t m_connection_type;
    int32_t m_connection_subtype;
};
