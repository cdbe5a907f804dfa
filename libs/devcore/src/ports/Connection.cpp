#include <basekit/Thread.h>
#include <cstdint>
#include <devcore/ports/Connection.h>
#include <devcore/ports/IPort.h>
#include <vector>

namespace
{
constexpr unsigned long kNoLimit = 0xFFFFFFFFul;

// Milliseconds since start on the 32-bit tick; unsigned, so the wrap of the
// tick does no harm.
unsigned long ElapsedSince(uint32_t start)
{
    return static_cast<uint32_t>(static_cast<uint32_t>(Uclock()) - start);
}
} // namespace

Connection::Connection(const String& name)
    : m_name(name), m_port(nullptr), m_owns_port(true), m_connection_type(0), m_connection_subtype(19)
{
}

Connection::~Connection()
{
    if (m_port != nullptr && m_owns_port)
        m_port->Release();
    m_port = nullptr;
}

void Connection::Release()
{
    delete this;
}

ErrorID Connection::Open(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->Open(report);
}

ErrorID Connection::Assign(IDriver*)
{
    return ErrorString(29);
}

ErrorID Connection::Assign(IPort* port, bool owns)
{
    CriticalSectionLocker lock(m_lock);
    if (port == m_port)
        return 0;
    if (m_port != nullptr && m_owns_port)
        m_port->Release();
    m_port = port;
    m_owns_port = owns;
    return 0;
}

IPort* Connection::GetPort()
{
    return m_port;
}

void Connection::SetConnectionType(int type, int subtype)
{
    m_connection_type = type;
    m_connection_subtype = subtype;
}

void Connection::GetConnectionType(int* type, int* subtype)
{
    if (type != nullptr)
        *type = m_connection_type;
    if (subtype != nullptr)
        *subtype = m_connection_subtype;
}

String Connection::GetName()
{
    return m_name;
}

String Connection::GetLocalName()
{
    return m_port != nullptr ? m_port->GetLocalName() : String();
}

ErrorID Connection::Close()
{
    CriticalSectionLocker lock(m_lock);
    return m_port != nullptr ? m_port->Close() : 0;
}

ErrorID Connection::SetSettings(const String&)
{
    return 0;
}

bool Connection::IsOpen()
{
    CriticalSectionLocker lock(m_lock);
    if (m_port == nullptr)
    {
        ErrorString(20);
        return false;
    }
    return m_port->IsOpen();
}

ErrorID Connection::EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report)
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->EstablishLink(bauds, ping, report);
}

ErrorID Connection::Receive(void* buffer, unsigned int size, unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->Receive(buffer, size, timeout, report);
}

ErrorID Connection::Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report)
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->Send(data, count, timeout, report);
}

ErrorID Connection::ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                                 StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->ReceiveExact(buffer, count, timeout, gap, report);
}

ErrorID Connection::ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                        unsigned long gap, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->ReceiveUntilTimeout(buffer, count, first, gap, report);
}

ErrorID Connection::ReceiveStartStop(unsigned char* buffer, unsigned int size, unsigned char start,
                                     unsigned char stop, unsigned int& received, unsigned long timeout,
                                     StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    received = 0;
    if (m_port == nullptr || buffer == nullptr)
        return ErrorString(20);
    if (size == 0)
        return ErrorString(235);
    buffer[0] = 0;
    const uint32_t begin = static_cast<uint32_t>(Uclock());

    if (start != 0)
    {
        bool seen = false;
        for (;;)
        {
            if (timeout != kNoLimit && ElapsedSince(begin) >= timeout)
                return ErrorString(seen ? 57 : 41);
            const ErrorID e = Receive(buffer, 1, timeout, report);
            if (e == 234 || e == 6 || e == 263)
                return e;
            if (e != 0 || GetReadCount() == 0)
                continue;
            seen = true;
            if (buffer[0] == start)
                break;
        }
        received = 1;
    }

    while (received < size)
    {
        if (timeout != kNoLimit && ElapsedSince(begin) > timeout)
            return ErrorString(received != 0 ? 56 : 41);
        const ErrorID e = Receive(buffer + received, 1, timeout, report);
        if (e == 234)
            return e;
        if (e != 0)
        {
            if (!IsOpen())
                return ErrorString(6);
            continue;
        }
        if (GetReadCount() == 0)
            continue;
        ++received;
        if (buffer[received - 1] == stop)
        {
            if (received < size)
                buffer[received] = 0;
            break;
        }
    }

    if (received == size)
        return ErrorString(235);
    if (received != 0 && buffer[received - 1] != stop)
        return ErrorString(56);
    return 0;
}

ErrorID Connection::ReceiveSequence(unsigned char* buffer, unsigned int size, const unsigned char* sequence,
                                    unsigned int length, unsigned int& received, unsigned long timeout,
                                    StatusReport* report)
{
    received = 0;
    if (m_port == nullptr)
        return ErrorString(20);
    if (buffer != nullptr && size != 0)
        buffer[0] = 0;
    if (length == 0)
        return 0;
    if (sequence == nullptr)
        return ErrorString(20);

    // fallback[i]: length of the longest proper prefix of the first i + 1
    // bytes of the sequence that is also their suffix.
    std::vector<unsigned int> fallback(length, 0);
    for (unsigned int i = 1, k = 0; i < length; ++i)
    {
        while (k != 0 && sequence[i] != sequence[k])
            k = fallback[k - 1];
        if (sequence[i] == sequence[k])
            ++k;
        fallback[i] = k;
    }

    const uint32_t begin = static_cast<uint32_t>(Uclock());
    bool any = false;
    unsigned int matched = 0;
    while (matched < length)
    {
        unsigned long wait = timeout;
        if (timeout != kNoLimit)
        {
            const unsigned long elapsed = ElapsedSince(begin);
            if (elapsed > timeout)
                return ErrorString(any ? 57 : 41);
            wait = (timeout - elapsed) / 100 * 100;
        }
        unsigned char byte = 0;
        const ErrorID e = Receive(&byte, 1, wait, report);
        if (e == 234)
            return e;
        if (e != 0)
        {
            if (!IsOpen())
                return ErrorString(6);
            continue;
        }
        if (GetReadCount() == 0)
            continue;
        any = true;
        if (buffer != nullptr)
        {
            if (received >= size)
            {
                ErrorString(235);
                return ErrorString(7);
            }
            buffer[received++] = byte;
        }
        // On a mismatch fall back to the longest part of the sequence that
        // still ends here, so an occurrence that overlaps a false start
        // ("aab" in "aaab") is not missed.
        while (matched != 0 && byte != sequence[matched])
            matched = fallback[matched - 1];
        if (byte == sequence[matched])
            ++matched;
    }
    if (buffer != nullptr && received < size)
        buffer[received] = 0;
    return 0;
}

unsigned int Connection::GetSendCount()
{
    if (m_port == nullptr)
        return static_cast<unsigned int>(ErrorString(20));
    return m_port->GetSendCount();
}

unsigned int Connection::GetReadCount()
{
    if (m_port == nullptr)
        return static_cast<unsigned int>(ErrorString(20));
    return m_port->GetReadCount();
}

ErrorID Connection::AcceptNewConnection(IConnection*&, unsigned long)
{
    return ErrorString(29);
}

ErrorID Connection::BreakXmit(unsigned long duration)
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->BreakXmit(duration);
}

ErrorID Connection::ClearErrs()
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->ClearErrs();
}

ErrorID Connection::ClearXmit()
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->ClearXmit();
}

ErrorID Connection::ClearRcvr()
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->ClearRcvr();
}

ErrorID Connection::Flush()
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->Flush();
}

ErrorID Connection::GetReceiveTimeout(unsigned long& timeout)
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->GetReceiveTimeout(timeout);
}

ErrorID Connection::GetSendTimeout(unsigned long& timeout)
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->GetSendTimeout(timeout);
}

ErrorID Connection::SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier)
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->SetReceiveTimeout(total, interval, multiplier);
}

ErrorID Connection::SetSendTimeout(unsigned long total, unsigned long multiplier)
{
    if (m_port == nullptr)
        return ErrorString(20);
    return m_port->SetSendTimeout(total, multiplier);
}
