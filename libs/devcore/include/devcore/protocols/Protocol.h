#pragma once
// The base implementation of IProtocol from which every concrete protocol
// derives.
//
// It forwards sends and receives unchanged to its connection, waits for
// messages that begin with a pattern or carry one of a set of identifier
// characters, and provides the checksums of the text protocols: the NMEA 0183
// checksum (8-bit XOR of the characters between '$' and '*', written as two
// upper-case hexadecimal digits), the 8-bit byte sum and the reflected CRC-32
// of IEEE 802.3 (polynomial 0xEDB88320) as a bare register started from 0
// without final inversion.
//
// The protocol owns the connection it was assigned. A copy of a protocol uses
// the same connection but does not own it: only the original releases it.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/protocols/IProtocol.h>

class Protocol : public IProtocol
{
public:
    Protocol();
    explicit Protocol(const String& name);
    Protocol(const Protocol& other);
    Protocol& operator=(const Protocol& other);

    void Release() override;
    ErrorID Assign(IConnection* conn) override;
    void ReleaseConnection() override;
    IPort* GetPort() const override;
    IConnection* GetConnection() const override;
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID SendAndCheckAck(const BinaryBuffer& data, const MessageDescription& message,
                            const MessageDescription& ack, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID SendAndReceiveWithAck(const BinaryBuffer& data, const MessageDescription& message,
                                  const MessageDescription& ack, const MessageDescription& answer,
                                  ParsedMessage* out, unsigned long ack_timeout, unsigned long timeout,
                                  StatusReport* report) override;
    ErrorID SendAndWaitForAck(const void* data, unsigned int count, unsigned long timeout,
                              StatusReport* report) override;
    ErrorID SendAndReceive(const BinaryBuffer& data, const MessageDescription& answer, ParsedMessage* out,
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
    String GetName() const override;

protected:
    ErrorID ReceiveStartStop(unsigned char* buffer, unsigned int size, unsigned char start,
                             unsigned char stop, unsigned int& received, unsigned long timeout,
                             StatusReport* report) override;
    ErrorID ReceiveSequence(unsigned char* buffer, unsigned int size, const unsigned char* sequence,
                            unsigned int length, unsigned int& received, unsigned long timeout,
                            StatusReport* report) override;

public:
    ErrorID Reset() override;
    ErrorID ClearRcvr() override;
    ErrorID ClearXmit() override;
    ErrorID SendRaw(const void* data, unsigned int count, unsigned long timeout,
                    StatusReport* report) override;
    ErrorID ReceiveRaw(void* buffer, unsigned int size, unsigned int& received, char stop,
                       unsigned long timeout, StatusReport* report) override;
    ErrorID DeleteConnection() override;
    unsigned long RegisterCallbackMessage(const MessageDescription& message, void* context,
                                          ProtocolMessageCallback callback) override;
    ErrorID UnRegisterMessage(unsigned long id) override;

    // Releases the connection when this protocol owns it.
    virtual ~Protocol();

protected:
    // Waits for a message whose byte at index is one of the first ids_length
    // (at most 31) characters of ids.
    virtual ErrorID ReceiveMatchingID(unsigned char* ids, unsigned int ids_length, unsigned char* buffer,
                                      unsigned int size, int index, unsigned int& received,
                                      unsigned long timeout, StatusReport* report);

public:
    // 8-bit XOR of the bytes.
    static unsigned char CalcXORChecksum(const unsigned char* data, unsigned int count);
    // 8-bit sum of the bytes, modulo 256.
    static unsigned char CalcSumChecksum(const unsigned char* data, unsigned int count);
    // Reflected CRC-32 register (polynomial 0xEDB88320) from 0, not inverted:
    // no bytes give 0.
    static uint32_t CalculateCRC32(const unsigned char* data, int count);
    // sentence: a zero-terminated text that begins with its start character
    // and ends with '*'. Appends the two upper-case hexadecimal digits of the
    // XOR of the characters between them, CR and LF; the text must have room
    // for 4 more characters and its NUL.
    static void AppendNMEAChecksumCRLF(char* sentence);
    // message: length bytes from the start character up to and including the
    // two checksum digits (no CR LF). True when the digits equal the XOR of
    // the characters between the start character and the '*'.
    static bool VerifyNMEAChecksum(const unsigned char* message, unsigned int length);

protected:
    // Reads the text (at most 11 characters used) as one hexadecimal number;
    // false when it holds none.
    static bool ParseAsciiHex(const unsigned char* text, unsigned int length, unsigned int& value);
    static bool IsHex(unsigned char c);
    // length: the received bytes including the final CR LF. Finds the first
    // later '$' sentence whose checksum verifies, moves it to the start and
    // shortens length; false (buffer unchanged) when there is none.
    bool AttemptNMEAMessageRecovery(unsigned char* message, unsigned int& length) const;

    // Receives one NMEA 0183 sentence, '$' to LF, skipping sentences whose
    // checksum fails (unless a later sentence inside verifies) and, when
    // checksum_required, sentences without one; 41 or 57 after the time-out.
    ErrorID ReceiveNMEASentence(unsigned char* buffer, unsigned int size, unsigned int& received,
                                unsigned long timeout, StatusReport* report, bool checksum_required);

    // Without a connection records 21 with text (the missing member and the
    // operation) and returns 21; 0 otherwise.
    ErrorID CheckConnection(const wchar_t* text) const;

    IConnection* m_connection = nullptr;
    String m_name;

private:
    bool m_ownsConnection = true;
};
