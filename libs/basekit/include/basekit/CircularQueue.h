#pragma once
// CircularQueue: a fixed-size ring buffer of bytes over a buffer that the
// caller owns, for instrument protocols and port readers. One byte always
// stays free, so a buffer of size n holds at most n - 1 bytes. When it is full
// a write either drops the newest bytes (the default) or replaces the oldest.
//
// Copies share the caller's buffer, which neither copy owns.

#include <cstdint>

class CircularQueue
{
public:
    CircularQueue(unsigned char* buffer, unsigned size, bool overflow_replaces_oldest);
    virtual ~CircularQueue() {}

    bool OverflowReplacesOldest() const { return m_overflow_replaces_oldest; }
    bool IsEmpty() const { return m_read_index == m_write_index; }
    bool IsFull() const;
    // Free bytes and queued bytes.
    unsigned GetAvailableMemory() const;
    unsigned GetAvailableData() const;

    // Drops everything and clears the buffer.
    void Flush();
    // Queues up to n bytes; returns the count taken.
    unsigned Write(const unsigned char* data, unsigned n);
    // Takes up to n bytes, oldest first; Peek leaves them queued.
    unsigned Read(unsigned char* out, unsigned n);
    unsigned Peek(unsigned char* out, unsigned n);
    // Exactly the n bytes that start offset bytes after the oldest, or false
    // and nothing copied. With remove, only those n bytes leave the queue.
    bool ReadExactly(unsigned char* out, unsigned n, unsigned offset, bool remove);
    // Position (counted from offset) of the first occurrence of the m-byte
    // pattern in the queued bytes from offset on, or -1.
    int Find(unsigned offset, unsigned char* pattern, unsigned m);

protected:
    uint32_t m_read_index;
    uint32_t m_write_index;
    unsigned char* m_buffer;
    uint32_t m_queue_size;
    bool m_overflow_replaces_oldest;

private:
    unsigned Read(unsigned char* out, unsigned n, bool remove);
    unsigned char ByteAt(unsigned logical) const;
};
