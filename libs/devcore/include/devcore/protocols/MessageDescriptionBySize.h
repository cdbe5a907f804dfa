#pragma once
// Message descriptions that take a run of bytes as one message without
// looking for markers, length fields or checksums: the first size bytes, or
// every byte passed when the size is 0. Used for raw receiver data that has
// no frame of its own.

#include <devcore/protocols/MessageDescription.h>

class MessageDescriptionBySize : public MessageDescription
{
public:
    MessageDescriptionBySize();
    explicit MessageDescriptionBySize(unsigned int size);
    MessageDescriptionBySize(const MessageDescriptionBySize& other);
    MessageDescriptionBySize& operator=(const MessageDescriptionBySize& other);
    ~MessageDescriptionBySize() override;

    // 57 for no bytes; otherwise the message is the fixed size (or count when
    // the size is 0) of bytes from the first one, identifier length 0 and the
    // whole message as payload. 235 when fewer than the fixed size are at
    // hand: the message is not complete yet.
    ErrorID ValidateMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out) override;
    // The message always starts at the first byte: skipped is 0.
    ErrorID FindValidMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out,
                             unsigned int& skipped) override;
    // header followed by body.
    BinaryBuffer CreateMessage(const BinaryBuffer& header, const BinaryBuffer& body) override;

    unsigned int MessageSize() const { return m_size; }

protected:
    uint32_t m_size = 0;
};

// The same as MessageDescriptionBySize, as a type of its own for the drivers
// that register it; the time is not used.
class MessageDescriptionByTime : public MessageDescriptionBySize
{
public:
    MessageDescriptionByTime();
    MessageDescriptionByTime(unsigned int size, unsigned long time);
    MessageDescriptionByTime(const MessageDescriptionByTime& other) = default;
    MessageDescriptionByTime& operator=(const MessageDescriptionByTime& other) = default;
    ~MessageDescriptionByTime() override;
};
