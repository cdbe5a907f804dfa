#pragma once
// The protocol of receivers whose traffic is read continuously by a dispatch
// thread instead of on demand.
//
// A driver does not receive bytes through it; it registers what it expects:
// a callback for every frame of a kind, or, for a command, the frame that
// answers it. The protocol registers the answer before the command goes out
// (so an answer that comes at once is not missed), sends the command and
// waits in slices of at most 500 ms until the thread has delivered the
// answer, the time-out has passed or the user cancelled. The byte-level
// receive operations of the protocol interface are refused (29).
//
// The connection's port is handed out only inside a DispatchPortWrapper,
// which takes the thread off the connection around every port operation that
// would disturb its reading (closing, settings, rates, modem lines).
//
// The SendAndCheckAck and SendAndReceiveWithAck operations take, after the
// command, the description of the acknowledgement and the description of
// the negative acknowledgement: a frame framed as the acknowledgement that
// carries one of the negative acknowledgement's identifiers is answered 294.

#include <devcore/protocols/DispatchThread.h>
#include <devcore/protocols/MessageDescription.h>
#include <devcore/protocols/Protocol.h>
#include <vector>

class DispatchPortWrapper;

class DispatchProtocol : public Protocol
{
public:
    // Named "DispatchProtocol", with a thread of its own.
    DispatchProtocol();
    // Without a thread the protocol creates one that follows its connection,
    // and stops and deletes it when it goes.
    DispatchProtocol(DispatchThread* thread, const String& name);
    // A copy would share the thread and the port wrapper with its original.
    DispatchProtocol(const DispatchProtocol&) = delete;
    DispatchProtocol& operator=(const DispatchProtocol&) = delete;

    ErrorID Assign(IConnection* conn) override;
    // Takes the thread off the connection before giving it back.
    void ReleaseConnection() override;
    // The port wrapper around the connection's current port.
    IPort* GetPort() const override;
    // Not to be used: the connection is read by the thread (null).
    IConnection* GetConnection() const override;
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID SendAndCheckAck(const BinaryBuffer& command, const MessageDescription& ack,
                            const MessageDescription& nak, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID SendAndReceiveWithAck(const BinaryBuffer& command, const MessageDescription& ack,
                                  const MessageDescription& nak, const MessageDescription& answer,
                                  ParsedMessage* out, unsigned long ack_timeout, unsigned long timeout,
                                  StatusReport* report) override;
    ErrorID SendAndWaitForAck(const void* data, unsigned int count, unsigned long timeout,
                              StatusReport* report) override;
    ErrorID SendAndReceive(const BinaryBuffer& command, const MessageDescription& answer, ParsedMessage* out,
                           unsigned long timeout, StatusReport* report) override;
    ErrorID SendAndReceive(const void* data, unsigned int count, void* buffer, unsigned int size,
                           unsigned int& received, unsigned long timeout, StatusReport* report) override;
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;
    ErrorID ReceiveMatching(const unsigned char* pattern, unsigned int pattern_length, unsigned char* buffer,
                            unsigned int size, unsigned int& received, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID ReceiveMatchingArray(const unsigned char** patterns, unsigned int pattern_length,
                                 unsigned char* buffer, unsigned int size, unsigned int& received,
                                 unsigned long timeout, StatusReport* report) override;

protected:
    ErrorID ReceiveStartStop(unsigned char* buffer, unsigned int size, unsigned char start,
                             unsigned char stop, unsigned int& received, unsigned long timeout,
                             StatusReport* report) override;
    ErrorID ReceiveSequence(unsigned char* buffer, unsigned int size, const unsigned char* sequence,
                            unsigned int length, unsigned int& received, unsigned long timeout,
                            StatusReport* report) override;

public:
    // Discards the bytes the thread holds and the port's receive queue.
    ErrorID ClearRcvr() override;
    ErrorID ReceiveRaw(void* buffer, unsigned int size, unsigned int& received, char stop,
                       unsigned long timeout, StatusReport* report) override;
    ErrorID DeleteConnection() override;
    unsigned long RegisterCallbackMessage(const MessageDescription& message, void* context,
                                          ProtocolMessageCallback callback) override;
    // Ends a callback registration made through this protocol; other
    // identifiers are ignored. Always 0.
    ErrorID UnRegisterMessage(unsigned long id) override;

    ~DispatchProtocol() override;

protected:
    ErrorID ReceiveMatchingID(unsigned char* ids, unsigned int ids_length, unsigned char* buffer,
                              unsigned int size, int index, unsigned int& received, unsigned long timeout,
                              StatusReport* report) override;

    // Waits in slices for the answer of registration id, the time counted
    // from start.
    ErrorID WaitForAnswer(unsigned long id, uint32_t start, unsigned long timeout, StatusReport* report);
    // Replaces the connection pointer so that the thread never reads it
    // half-changed.
    void SetConnectionPointer(IConnection* conn);

    DispatchThread* m_thread = nullptr;
    bool m_owns_thread = false;
    mutable DispatchPortWrapper* m_port_wrapper = nullptr;
    std::vector<unsigned long> m_callback_ids;
};

// The same protocol with a stored default acknowledgement description.
class DispatchProtocolLegacy : public DispatchProtocol
{
public:
    // Named "DispatchProtocolLegacy", with a thread of its own.
    DispatchProtocolLegacy();
    DispatchProtocolLegacy(DispatchThread* thread, const String& name);

    ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    using DispatchProtocol::SendAndCheckAck;
    ErrorID SendAndWaitForAck(const void* data, unsigned int count, unsigned long timeout,
                              StatusReport* report) override;
    ErrorID SendAndReceive(const void* data, unsigned int count, void* buffer, unsigned int size,
                           unsigned int& received, unsigned long timeout, StatusReport* report) override;
    using DispatchProtocol::SendAndReceive;
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;
    ErrorID ReceiveMatching(const unsigned char* pattern, unsigned int pattern_length, unsigned char* buffer,
                            unsigned int size, unsigned int& received, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID ReceiveMatchingArray(const unsigned char** patterns, unsigned int pattern_length,
                                 unsigned char* buffer, unsigned int size, unsigned int& received,
                                 unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveRaw(void* buffer, unsigned int size, unsigned int& received, char stop,
                       unsigned long timeout, StatusReport* report) override;

protected:
    void SetDefaultAck(const MessageDescription& ack);

    MessageDescription m_default_ack;
};

// The port of a dispatch protocol's connection as drivers see it: operations
// that would disturb the thread's reading take the thread off the connection
// first (and put it back afterwards where the port stays usable); the
// receive operations are refused, since the thread owns the incoming bytes.
class DispatchPortWrapper : public IPort
{
public:
    DispatchPortWrapper(DispatchThread* thread, IPort* port);
    DispatchPortWrapper(const DispatchPortWrapper& other) = default;
    DispatchPortWrapper& operator=(const DispatchPortWrapper& other) = default;

    // Releases the wrapped port (after taking the thread off it).
    void Release() override;
    PortCategory GetPortCategory() override;
    String GetName() override;
    String GetLocalName() override;
    String GetRemoteName() override;
    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    ErrorID SetSettings(const String& settings) override;
    const PortSettings& GetCurrentSettings() override;
    bool IsOpen() const override;
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID AcceptNewPort(IPort*& port, unsigned long timeout) override;
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                         StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    unsigned int GetSendCount() const override;
    unsigned int GetReadCount() const override;
    void UseGlobalDebugLog(DebugFilter filter) override;
    int PeekReceiveBuffer() override;
    ErrorID BreakXmit(unsigned long duration) override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;
    ErrorID GetBaud(unsigned long& baud) override;
    ErrorID SetBaud(unsigned long baud) override;
    bool CheckDSR() const override;
    bool CheckCTS() const override;
    ErrorID SetDTRState(bool on) override;
    bool IsHardwareAvailable() const override;
    bool IsBluetooth() const override;
    ErrorID SearchForDevices(BluetoothList* list, StatusReport* report) override;
    void NoQueue() override;

    // Releases nothing.
    virtual ~DispatchPortWrapper();
    bool PortPointerIsSame(IPort* port) const { return port == m_port; }

private:
    // Runs operation with the thread off the connection and puts it back
    // afterwards.
    template <class Operation> auto Bracketed(Operation operation) const;

    DispatchThread* m_thread;
    IPort* m_port;
};
