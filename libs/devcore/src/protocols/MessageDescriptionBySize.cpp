#include <devcore/protocols/MessageDescriptionBySize.h>

MessageDescriptionBySize::MessageDescriptionBySize() = default;

MessageDescriptionBySize::MessageDescriptionBySize(unsigned int size) : m_size(size) {}

MessageDescriptionBySize::MessageDescriptionBySize(const MessageDescriptionBySize& other)
    : MessageDescription(other), m_size(other.m_size)
{
}

MessageDescriptionBySize& MessageDescriptionBySize::operator=(const MessageDescriptionBySize& other)
{
    MessageDescription::operator=(other);
    m_size = other.m_size;
    return *this;
}

MessageDescriptionBySize::~MessageDescriptionBySize() = default;

ErrorID MessageDescriptionBySize::ValidateMessage(const unsigned char* bytes, unsigned int count,
                                                  ParsedMessage& out)
{
    if (bytes == nullptr || count == 0)
        return 57;
    // A message of a fixed size is taken only once all of it is at hand.
    if (m_size > count)
        return 235;
    const unsigned int length = m_size != 0 ? m_size : count;
    out.Assign(bytes, length, 0, 0, 0, length);
    return 0;
}

ErrorID MessageDescriptionBySize::FindValidMessage(const unsigned char* bytes, unsigned int count,
                                                   ParsedMessage& out, unsigned int& skipped)
{
    skipped = 0;
    return ValidateMessage(bytes, count, out);
}

BinaryBuffer MessageDescriptionBySize::CreateMessage(const BinaryBuffer& header, const BinaryBuffer& body)
{
    return header + body;
}

MessageDescriptionByTime::MessageDescriptionByTime() = default;

MessageDescriptionByTime::MessageDescriptionByTime(unsigned int size, unsigned long /*time*/)
    : MessageDescriptionBySize(size)
{
}

MessageDescriptionByTime::~MessageDescriptionByTime() = default;
