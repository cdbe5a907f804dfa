#pragma once
// The interface through which a driver talks to its instrument.
//
// A protocol frames what the driver sends, cuts the incoming byte stream into
// messages, waits for acknowledgements and recognises answers. It owns the
// connection through which the bytes flow (from Assign until ReleaseConnection,
// DeleteConnection or its destruction); the connection in turn holds the port.
// Time-outs are in milliseconds; where an operation says so, 0xFFFFFFFF stands
// for no limit. Every operation answers an ErrorID (0 is success) unless its
// result is plainly something else.
//
// The interface is released only through Release, never deleted directly.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/ParsedMessage.h>

class IConnection;
class IPort;
class PingBase;
class MessageDescription;

// The callback that a message registration calls with each matching message;
// true when it took the message.
typedef bool (*ProtocolMessageCallback)(void* context, const ParsedMessage& message);

class IProtocol
{
public:
    // Destroys the protocol (and the connection it owns).
    virtual void Release() = 0;
    // Takes ownership of conn; a different current connection is released.
    virtual ErrorID Assign(IConnection* conn) = 0;
    // Gives the connection back to the caller without releasing it.
    virtual void ReleaseConnection() = 0;
    virtual IPort* GetPort() const = 0;
    virtual IConnection* GetConnection() const = 0;
    // Searches for the baud rate at which the instrument answers the link test.
    virtual ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) = 0;
    // Sends data in the protocol's framing.
    virtual ErrorID Send(const void* data, unsigned int count, unsigned long timeout,
                         StatusReport* report) = 0;
    // Sends a described message and waits for the described acknowledgement.
    virtual ErrorID SendAndCheckAck(const BinaryBuffer& data, const MessageDescription& message,
                                    const MessageDescription& ack, unsigned long timeout,
                                    StatusReport* report) = 0;
    // Sends data and waits for the protocol's acknowledgement.
    virtual ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                                    StatusReport* report) = 0;
    // Sends a described message, waits for its acknowledgement, then for the
    // described answer, which is copied to out.
    virtual ErrorID SendAndReceiveWithAck(const BinaryBuffer& data, const MessageDescription& message,
                                          const MessageDescription& ack, const MessageDescription& answer,
                                          ParsedMessage* out, unsigned long ack_timeout,
                                          unsigned long timeout, StatusReport* report) = 0;
    virtual ErrorID SendAndWaitForAck(const void* data, unsigned int count, unsigned long timeout,
                                      StatusReport* report) = 0;
    // Sends data and waits for the described answer, copied to out.
    virtual ErrorID SendAndReceive(const BinaryBuffer& data, const MessageDescription& answer,
                                   ParsedMessage* out, unsigned long timeout, StatusReport* report) = 0;
    // Sends data and receives one answer into buffer.
    virtual ErrorID SendAndReceive(const void* data, unsigned int count, void* buffer, unsigned int size,
                                   unsigned int& received, unsigned long timeout, StatusReport* report) = 0;
    // Receives one message in the protocol's framing.
    virtual ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                            StatusReport* report) = 0;
    // Receives until a message begins with pattern ('?' matches any byte).
    virtual ErrorID ReceiveMatching(const unsigned char* pattern, unsigned int pattern_length,
                                    unsigned char* buffer, unsigned int size, unsigned int& received,
                                    unsigned long timeout, StatusReport* report) = 0;
    // Receives until a message matches one of the null-ended list of patterns.
    virtual ErrorID ReceiveMatchingArray(const unsigned char** patterns, unsigned int pattern_length,
                                         unsigned char* buffer, unsigned int size, unsigned int& received,
                                         unsigned long timeout, StatusReport* report) = 0;
    virtual String GetName() const = 0;
    // Receives one message from the start byte (0: none) to the stop byte.
    virtual ErrorID ReceiveStartStop(unsigned char* buffer, unsigned int size, unsigned char start,
                                     unsigned char stop, unsigned int& received, unsigned long timeout,
                                     StatusReport* report) = 0;
    // Receives up to and including a terminating byte sequence; buffer may be
    // null (the bytes are then only consumed).
    virtual ErrorID ReceiveSequence(unsigned char* buffer, unsigned int size, const unsigned char* sequence,
                                    unsigned int length, unsigned int& received, unsigned long timeout,
                                    StatusReport* report) = 0;
    virtual ErrorID Reset() = 0;
    virtual ErrorID ClearRcvr() = 0;
    virtual ErrorID ClearXmit() = 0;
    // Sends the bytes unframed.
    virtual ErrorID SendRaw(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport* report) = 0;
    // Receives unframed bytes: what arrives (stop 0) or up to the stop byte.
    virtual ErrorID ReceiveRaw(void* buffer, unsigned int size, unsigned int& received, char stop,
                               unsigned long timeout, StatusReport* report) = 0;
    // Releases the connection and forgets it.
    virtual ErrorID DeleteConnection() = 0;
    // Registers a callback for described messages; returns the registration
    // id, 0 when nothing was registered.
    virtual unsigned long RegisterCallbackMessage(const MessageDescription& message, void* context,
                                                  ProtocolMessageCallback callback) = 0;
    virtual ErrorID UnRegisterMessage(unsigned long id) = 0;

protected:
    IProtocol() = default;
    IProtocol(const IProtocol&) = default;
    IProtocol& operator=(const IProtocol&) = default;
    ~IProtocol() = default;
};
