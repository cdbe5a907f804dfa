#pragma once
// One received, framed message: its bytes, where its identifier and payload
// lie within them, and the millisecond clock (Uclock) when it was taken from
// the port.

#include <devcore/protocols/BinaryBuffer.h>

class ParsedMessage
{
public:
    // Empty, received now.
    ParsedMessage();
    explicit ParsedMessage(unsigned long received);
    ParsedMessage(const BinaryBuffer& message, unsigned int id_offset, unsigned int id_length,
                  unsigned int payload_offset, unsigned int payload_length, unsigned long received);
    ParsedMessage(const unsigned char* bytes, unsigned int count, unsigned int id_offset,
                  unsigned int id_length, unsigned int payload_offset, unsigned int payload_length,
                  unsigned long received);
    ParsedMessage(const ParsedMessage& other) = default;
    ParsedMessage& operator=(const ParsedMessage& other) = default;

    // Sets the message and the four positions (a payload length above count
    // is stored as 0); the time received stays.
    void Assign(const unsigned char* bytes, unsigned int count, unsigned int id_offset,
                unsigned int id_length, unsigned int payload_offset, unsigned int payload_length);

    const BinaryBuffer* MessagePtr() const { return &m_message; }
    BinaryBuffer* MessagePtr() { return &m_message; }
    unsigned int Size() const { return m_message.Size(); }
    unsigned long Received() const { return m_received; }

    // Copies of the identifier and payload bytes; a range that reaches past
    // the message is cut at its end.
    BinaryBuffer Id() const;
    BinaryBuffer Payload() const;

    bool operator==(const ParsedMessage& other) const;
    bool operator!=(const ParsedMessage& other) const { return !(*this == other); }

    unsigned int IdOffset() const { return m_idOffset; }
    unsigned int IdLength() const { return m_idLength; }
    unsigned int PayloadOffset() const { return m_payloadOffset; }
    unsigned int PayloadLength() const { return m_payloadLength; }

private:
    BinaryBuffer Range(unsigned int offset, unsigned int length) const;

    BinaryBuffer m_message;
    unsigned int m_idOffset = 0;
    unsigned int m_idLength = 0;
    unsigned int m_payloadOffset = 0;
    unsigned int m_payloadLength = 0;
    unsigned long m_received = 0;
};
