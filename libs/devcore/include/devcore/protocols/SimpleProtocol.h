#pragma once
// A line-oriented text protocol: each message sent is the data followed by
// CR LF, each message received runs up to and including the receive
// terminator, and an acknowledgement is any received line that contains the
// acknowledgement text.

#include <devcore/protocols/Protocol.h>

class SimpleProtocol : public Protocol
{
public:
    // A null text stands for LF; each text is cut to 31 characters.
    SimpleProtocol(const char* send_terminator = nullptr, const char* receive_terminator = nullptr,
                   const char* acknowledgement = nullptr);
    SimpleProtocol(const SimpleProtocol& other) = default;
    SimpleProtocol& operator=(const SimpleProtocol& other) = default;

    // Empties the receive side, then sends the data (count 0: a zero-ended
    // text; at most 509 bytes) and CR LF in one write.
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    // Sends, then waits for a line that contains the acknowledgement (42 when
    // the line does not).
    ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    using Protocol::SendAndCheckAck;
    ErrorID SendAndReceive(const void* data, unsigned int count, void* buffer, unsigned int size,
                           unsigned int& received, unsigned long timeout, StatusReport* report) override;
    using Protocol::SendAndReceive;
    // Everything up to and including the receive terminator, zero-ended when
    // there is room.
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;

    const char* SendTerminator() const { return m_sendTerminator; }
    const char* ReceiveTerminator() const { return m_receiveTerminator; }
    const char* Acknowledgement() const { return m_acknowledgement; }

    // Longest data of one message.
    static constexpr unsigned int MAX_DATA = 509;

private:
    char m_sendTerminator[32];
    char m_receiveTerminator[32];
    char m_acknowledgement[32];
};
