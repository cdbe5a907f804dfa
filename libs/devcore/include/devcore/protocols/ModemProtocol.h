#pragma once
// Hayes AT commands: a command is sent ended by CR, optionally its echo is
// awaited, then the answer line, "OK" or "ERROR" follow, one line each ended
// by the terminator character.

#include <devcore/protocols/Protocol.h>

class ModemProtocol : public Protocol
{
public:
    explicit ModemProtocol(char terminator = '\n', bool confirm_echo = false);
    ModemProtocol(const ModemProtocol& other) = default;
    ModemProtocol& operator=(const ModemProtocol& other) = default;

    // command: a zero-ended text of at most 1022 characters (count is not
    // used); sent with CR after the receive side was emptied.
    ErrorID Send(const void* command, unsigned int count, unsigned long timeout,
                 StatusReport* report) override;
    // One answer line; 56 after part of a line, 41 when nothing came.
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;
    // Sends the command and returns its answer line (blank and "OK" lines
    // skipped); an "ERROR" line is returned in the buffer with result 0.
    ErrorID SendAndReceive(const void* command, unsigned int count, void* buffer, unsigned int size,
                           unsigned int& received, unsigned long timeout, StatusReport* report) override;
    using Protocol::SendAndReceive;
    // Sends the command and expects "OK" on the first or second line; 272
    // otherwise.
    ErrorID SendAndCheckAck(const void* command, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    using Protocol::SendAndCheckAck;

    bool GetConfirmEcho() const { return m_confirmEcho; }
    char GetTerminator() const { return m_terminator; }

    // Longest command text.
    static constexpr unsigned int MAX_COMMAND = 1022;

protected:
    // Sends the command and, with confirm echo on, waits for the command and
    // CR to come back.
    virtual ErrorID SendAndConfirmEcho(const char* command, unsigned long timeout, StatusReport* report);

private:
    bool m_confirmEcho;
    char m_terminator;
};
