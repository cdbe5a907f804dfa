#include <basekit/Thread.h>
#include <devcore/protocols/ParsedMessage.h>

ParsedMessage::ParsedMessage() : m_received(Uclock()) {}

ParsedMessage::ParsedMessage(unsigned long received) : m_received(received) {}

ParsedMessage::ParsedMessage(const BinaryBuffer& message, unsigned int id_offset, unsigned int id_length,
                             unsigned int payload_offset, unsigned int payload_length, unsigned long received)
    : m_message(message), m_idOffset(id_offset), m_idLength(id_length), m_payloadOffset(payload_offset),
      m_payloadLength(payload_length), m_received(received)
{
}

ParsedMessage::ParsedMessage(const unsigned char* bytes, unsigned int count, unsigned int id_offset,
                             unsigned int id_length, unsigned int payload_offset, unsigned int payload_length,
                             unsigned long received)
    : m_message(bytes, count), m_idOffset(id_offset), m_idLength(id_length), m_payloadOffset(payload_offset),
      m_payloadLength(payload_length), m_received(received)
{
}

void ParsedMessage::Assign(const unsigned char* bytes, unsigned int count, unsigned int id_offset,
                           unsigned int id_length, unsigned int payload_offset, unsigned int payload_length)
{
    m_message.Assign(bytes, count);
    m_idOffset = id_offset;
    m_idLength = id_length;
    m_payloadOffset = payload_offset;
    m_payloadLength = payload_length > count ? 0 : payload_length;
}

BinaryBuffer ParsedMessage::Range(unsigned int offset, unsigned int length) const
{
    const unsigned int size = m_message.Size();
    if (size == 0 || length == 0)
        return BinaryBuffer();
    // An offset past the end starts at the last byte; the positions come from
    // the wire, so a length reaching past the message is cut at its end.
    const unsigned int start = offset < size ? offset : size - 1;
    const unsigned int available = size - start;
    return BinaryBuffer(&m_message[start], length < available ? length : available);
}

BinaryBuffer ParsedMessage::Id() const
{
    return Range(m_idOffset, m_idLength);
}

BinaryBuffer ParsedMessage::Payload() const
{
    return Range(m_payloadOffset, m_payloadLength);
}

bool ParsedMessage::operator==(const ParsedMessage& other) const
{
    return m_message == other.m_message && m_idOffset == other.m_idOffset && m_idLength == other.m_idLength &&
           m_payloadOffset == other.m_payloadOffset && m_payloadLength == other.m_payloadLength &&
           m_received == other.m_received;
}
