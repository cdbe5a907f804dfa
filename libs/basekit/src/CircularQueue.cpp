#include <basekit/BufferSearch.h>
#include <basekit/CircularQueue.h>
#include <basekit/DebugLog.h>
#include <cstring>
#include <new>

// Raw-port traffic is logged only while the log is on for the library's mask.
#define QUEUE_LOG(...)                                                                                       \
    do                                                                                                       \
    {                                                                                                        \
        if (g_debug->IsDebugLoggingOn(0xFFFFF))                                                              \
            g_debug->WriteDebugComment(RAW_PORT, __VA_ARGS__);                                               \
    } while (0)

CircularQueue::CircularQueue(unsigned char* buffer, unsigned size, bool overflow_replaces_oldest)
    : m_read_index(0), m_write_index(0), m_buffer(buffer), m_queue_size(buffer ? size : 0),
      m_overflow_replaces_oldest(overflow_replaces_oldest)
{
}

bool CircularQueue::IsFull() const
{
    if (m_queue_size == 0)
        return true;
    return (m_write_index + 1) % m_queue_size == m_read_index;
}

unsigned CircularQueue::GetAvailableMemory() const
{
    if (m_queue_size == 0)
        return 0;
    unsigned free = m_read_index - m_write_index - 1;
    if (m_write_index >= m_read_index)
        free += m_queue_size;
    return free;
}

unsigned CircularQueue::GetAvailableData() const
{
    unsigned queued = m_write_index - m_read_index;
    if (m_write_index < m_read_index)
        queued += m_queue_size;
    return queued;
}

unsigned char CircularQueue::ByteAt(unsigned logical) const
{
    return m_buffer[(m_read_index + static_cast<unsigned long long>(logical)) % m_queue_size];
}

void CircularQueue::Flush()
{
    const unsigned queued = GetAvailableData();
    if (queued > 0)
        QUEUE_LOG("CircularQueue::Flush dumping %d bytes", static_cast<int>(queued));
    m_read_index = 0;
    m_write_index = 0;
    if (m_buffer && m_queue_size)
        memset(m_buffer, 0, m_queue_size);
}

unsigned CircularQueue::Write(const unsigned char* data, unsigned n)
{
    if (n == 0 || !data || m_queue_size == 0)
        return 0;
    unsigned c = n < m_queue_size ? n : m_queue_size;
    const unsigned free = GetAvailableMemory();
    bool dropOldest = false;
    if (c > free)
    {
        if (m_overflow_replaces_oldest)
        {
            QUEUE_LOG("CircularQueue::Write discarding oldest data: %d bytes!!", static_cast<int>(c - free));
            dropOldest = true;
        }
        else
        {
            QUEUE_LOG("CircularQueue::Write discarding newest data: %d bytes!!", static_cast<int>(c - free));
            c = free;
        }
    }
    if (c == 0)
        return 0;

    const unsigned toEnd = m_queue_size - m_write_index;
    const unsigned first = c < toEnd ? c : toEnd;
    memcpy(m_buffer + m_write_index, data, first);
    m_write_index = (m_write_index + first) % m_queue_size;
    unsigned taken = first;

    const unsigned remaining = c - first;
    if (remaining > 0)
    {
        QUEUE_LOG("CircularQueue::Write wrapping to front %d", static_cast<int>(remaining));
        unsigned room = m_read_index;
        if (m_overflow_replaces_oldest)
        {
            room = m_queue_size;
            QUEUE_LOG("CircularQueue::Write front_buf_capacity = %d m_queue_size = %d",
                      static_cast<int>(m_read_index), static_cast<int>(m_queue_size));
        }
        const unsigned k = remaining < room ? remaining : room;
        memcpy(m_buffer, data + first, k);
        m_write_index = k % m_queue_size;
        taken += k;
    }

    if (dropOldest)
        m_read_index = (m_write_index + 1) % m_queue_size;

    if (taken == n)
        QUEUE_LOG("CircularQueue::Wrote %d bytes", static_cast<int>(taken));
    else
        QUEUE_LOG("CircularQueue::Wrote %d of %d bytes!!", static_cast<int>(taken), static_cast<int>(n));
    return taken;
}

unsigned CircularQueue::Read(unsigned char* out, unsigned n)
{
    return Read(out, n, true);
}

unsigned CircularQueue::Peek(unsigned char* out, unsigned n)
{
    return Read(out, n, false);
}

unsigned CircularQueue::Read(unsigned char* out, unsigned n, bool remove)
{
    if (IsEmpty() || n == 0 || !out)
        return 0;
    const unsigned asked = n;
    const unsigned queued = GetAvailableData();
    if (n > queued)
    {
        QUEUE_LOG("CircularQueue::Read unable to get %d bytes!!", static_cast<int>(n - queued));
        n = queued;
    }

    unsigned total = 0;
    if (m_read_index < m_write_index)
    {
        memcpy(out, m_buffer + m_read_index, n);
        if (remove)
            m_read_index += n;
        total = n;
    }
    else
    {
        const unsigned toEnd = m_queue_size - m_read_index;
        const unsigned first = n < toEnd ? n : toEnd;
        memcpy(out, m_buffer + m_read_index, first);
        if (remove)
            m_read_index = (m_read_index + first) % m_queue_size;
        total = first;
        const unsigned rest = n - first;
        if (rest > 0)
        {
            QUEUE_LOG("CircularQueue::Read wrapping to front %d", static_cast<int>(rest));
            if (m_read_index != 0)
                QUEUE_LOG("m_read_index = %d. should be 0!!", static_cast<int>(m_read_index));
            const unsigned k = rest < m_write_index ? rest : m_write_index;
            memcpy(out + first, m_buffer, k);
            if (remove)
                m_read_index = k;
            total += k;
        }
        if (total != asked)
            QUEUE_LOG("CircularQueue::Read %d of %d bytes!!", static_cast<int>(total),
                      static_cast<int>(asked));
    }

    if (m_read_index == m_write_index)
    {
        m_read_index = 0;
        m_write_index = 0;
    }
    return total;
}

bool CircularQueue::ReadExactly(unsigned char* out, unsigned n, unsigned offset, bool remove)
{
    if (n == 0 || !out)
        return true;
    const unsigned queued = GetAvailableData();
    if (static_cast<unsigned long long>(offset) + n > queued)
    {
        QUEUE_LOG("CircularQueue::ReadExactly unable to get %d of %d bytes starting at %d!!",
                  static_cast<int>(n), static_cast<int>(queued), static_cast<int>(offset));
        return false;
    }
    for (unsigned i = 0; i < n; ++i)
        out[i] = ByteAt(offset + i);
    if (remove)
    {
        // The bytes before the taken ones move up against them, keeping
        // their order, and the front of the queue moves by n.
        for (unsigned j = offset; j-- > 0;)
            m_buffer[(m_read_index + static_cast<unsigned long long>(j) + n) % m_queue_size] = ByteAt(j);
        m_read_index =
            static_cast<uint32_t>((m_read_index + static_cast<unsigned long long>(n)) % m_queue_size);
        if (m_read_index == m_write_index)
        {
            m_read_index = 0;
            m_write_index = 0;
        }
    }
    return true;
}

int CircularQueue::Find(unsigned offset, unsigned char* pattern, unsigned m)
{
    const unsigned queued = GetAvailableData();
    if (static_cast<unsigned long long>(offset) + m > queued)
        return -1;
    if (!pattern || m == 0)
        return -1;
    const unsigned n = queued - offset;
    const unsigned start =
        static_cast<unsigned>((m_read_index + static_cast<unsigned long long>(offset)) % m_queue_size);
    if (start + static_cast<unsigned long long>(n) <= m_queue_size)
    {
        const unsigned char* hit = FindSequence(m_buffer + start, n, pattern, m);
        return hit ? static_cast<int>(hit - (m_buffer + start)) : -1;
    }
    // The bytes wrap round the end of the buffer: search a straight copy.
    unsigned char* copy = new (std::nothrow) unsigned char[n];
    if (!copy)
        return -1;
    const unsigned toEnd = m_queue_size - start;
    memcpy(copy, m_buffer + start, toEnd);
    memcpy(copy + toEnd, m_buffer, n - toEnd);
    const unsigned char* hit = FindSequence(copy, n, pattern, m);
    const int result = hit ? static_cast<int>(hit - copy) : -1;
    delete[] copy;
    return result;
}
