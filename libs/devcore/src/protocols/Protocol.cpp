#include "Elapsed.h"

#include <basekit/BufferSearch.h>
#include <basekit/Checksum.h>
#include <basekit/DebugLog.h>
#include <cstdio>
#include <cstring>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/Protocol.h>

namespace
{
unsigned int TextLength(const unsigned char* text)
{
    return text == nullptr ? 0u : static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(text)));
}

// True when the first length bytes of the received bytes equal pattern, '?'
// in the pattern matching any byte. Fewer received bytes never match.
bool MatchesAtStart(const unsigned char* buffer, unsigned int received, const unsigned char* pattern,
                    unsigned int length)
{
    if (buffer == nullptr || pattern == nullptr || received < length)
        return false;
    for (unsigned int i = 0; i < length; ++i)
        if (pattern[i] != '?' && pattern[i] != buffer[i])
            return false;
    return true;
}
} // namespace

Protocol::Protocol() : m_name(L"Protocol") {}

Protocol::Protocol(const String& name) : m_name(name) {}

Protocol::Protocol(const Protocol& other)
    : IProtocol(other), m_connection(other.m_connection), m_name(other.m_name), m_ownsConnection(false)
{
}

Protocol& Protocol::operator=(const Protocol& other)
{
    if (this == &other)
        return *this;
    if (m_connection != other.m_connection)
    {
        if (m_connection != nullptr && m_ownsConnection)
            m_connection->Release();
        m_connection = other.m_connection;
        m_ownsConnection = false;
    }
    m_name = other.m_name;
    return *this;
}

Protocol::~Protocol()
{
    if (m_connection != nullptr && m_ownsConnection)
        m_connection->Release();
    m_connection = nullptr;
}

void Protocol::Release()
{
    delete this;
}

ErrorID Protocol::CheckConnection(const wchar_t* text) const
{
    return m_connection == nullptr ? ErrorString(21, text) : 0;
}

ErrorID Protocol::Assign(IConnection* conn)
{
    if (conn == nullptr)
        return ErrorString(21, L"conn in Protocol::Assign");
    if (conn != m_connection)
    {
        if (m_connection != nullptr && m_ownsConnection)
            m_connection->Release();
        m_connection = conn;
        m_ownsConnection = true;
    }
    return 0;
}

void Protocol::ReleaseConnection()
{
    m_connection = nullptr;
    m_ownsConnection = true;
}

IPort* Protocol::GetPort() const
{
    return m_connection == nullptr ? nullptr : m_connection->GetPort();
}

IConnection* Protocol::GetConnection() const
{
    return m_connection;
}

ErrorID Protocol::EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in Protocol::EstablishLink"))
        return e;
    return m_connection->EstablishLink(bauds, ping, report);
}

ErrorID Protocol::Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in Protocol::Send"))
        return e;
    return m_connection->Send(data, count, timeout, report);
}

ErrorID Protocol::SendAndCheckAck(const BinaryBuffer&, const MessageDescription&, const MessageDescription&,
                                  unsigned long, StatusReport*)
{
    return 29;
}

ErrorID Protocol::SendAndCheckAck(const void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID Protocol::SendAndReceiveWithAck(const BinaryBuffer&, const MessageDescription&,
                                        const MessageDescription&, const MessageDescription&, ParsedMessage*,
                                        unsigned long, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID Protocol::SendAndWaitForAck(const void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID Protocol::SendAndReceive(const BinaryBuffer&, const MessageDescription&, ParsedMessage*,
                                 unsigned long, StatusReport*)
{
    return 29;
}

ErrorID Protocol::SendAndReceive(const void*, unsigned int, void*, unsigned int, unsigned int&, unsigned long,
                                 StatusReport*)
{
    return ErrorString(29);
}

ErrorID Protocol::Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                          StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in Protocol::Receive"))
        return e;
    const ErrorID result = m_connection->Receive(buffer, size, timeout, report);
    received = m_connection->GetReadCount();
    if (received > size)
        received = size;
    return result;
}

ErrorID Protocol::ReceiveMatching(const unsigned char* pattern, unsigned int pattern_length,
                                  unsigned char* buffer, unsigned int size, unsigned int& received,
                                  unsigned long timeout, StatusReport* report)
{
    if (pattern_length == 0)
        pattern_length = TextLength(pattern);
    const unsigned long start = Uclock();
    while (ElapsedSince(start) < timeout)
    {
        const ErrorID result = Receive(buffer, size, received, timeout, report);
        if (result != 0)
        {
            if (m_connection != nullptr && result != 234 && !m_connection->IsOpen())
                return ErrorString(6);
            return result;
        }
        if (MatchesAtStart(buffer, received, pattern, pattern_length))
            return 0;
    }
    return ErrorString(4);
}

ErrorID Protocol::ReceiveMatchingArray(const unsigned char** patterns, unsigned int pattern_length,
                                       unsigned char* buffer, unsigned int size, unsigned int& received,
                                       unsigned long timeout, StatusReport* report)
{
    const unsigned long start = Uclock();
    for (;;)
    {
        if (ElapsedSince(start) >= timeout)
            return ErrorString(4);
        const ErrorID result = Receive(buffer, size, received, timeout, report);
        if (result != 0)
        {
            if (m_connection != nullptr && result != 234 && !m_connection->IsOpen())
                return ErrorString(6);
            return result;
        }
        if (patterns == nullptr || buffer == nullptr)
            continue;
        for (const unsigned char** p = patterns; *p != nullptr; ++p)
        {
            if (pattern_length == 0xFFFFFFFFu)
            {
                if (FindSequence(buffer, received, *p, TextLength(*p)) != nullptr)
                    return 0;
            }
            else if (MatchesAtStart(buffer, received, *p,
                                    pattern_length != 0 ? pattern_length : TextLength(*p)))
                return 0;
        }
    }
}

String Protocol::GetName() const
{
    return m_name;
}

ErrorID Protocol::ReceiveStartStop(unsigned char* buffer, unsigned int size, unsigned char start,
                                   unsigned char stop, unsigned int& received, unsigned long timeout,
                                   StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in Protocol::ReceiveStartStop"))
        return e;
    return m_connection->ReceiveStartStop(buffer, size, start, stop, received, timeout, report);
}

ErrorID Protocol::ReceiveSequence(unsigned char* buffer, unsigned int size, const unsigned char* sequence,
                                  unsigned int length, unsigned int& received, unsigned long timeout,
                                  StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in Protocol::ReceiveSequence"))
        return e;
    return m_connection->ReceiveSequence(buffer, size, sequence, length, received, timeout, report);
}

ErrorID Protocol::Reset()
{
    return 0;
}

ErrorID Protocol::ClearRcvr()
{
    return m_connection == nullptr ? 0 : m_connection->ClearRcvr();
}

ErrorID Protocol::ClearXmit()
{
    return m_connection == nullptr ? 0 : m_connection->ClearXmit();
}

ErrorID Protocol::SendRaw(const void* data, unsigned int count, unsigned long timeout, StatusReport* report)
{
    return Protocol::Send(data, count, timeout, report);
}

ErrorID Protocol::ReceiveRaw(void* buffer, unsigned int size, unsigned int& received, char stop,
                             unsigned long timeout, StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in Protocol::ReceiveRaw"))
        return e;
    if (stop == 0)
        return Protocol::Receive(buffer, size, received, timeout, report);
    return Protocol::ReceiveStartStop(static_cast<unsigned char*>(buffer), size, 0,
                                      static_cast<unsigned char>(stop), received, timeout, report);
}

ErrorID Protocol::DeleteConnection()
{
    if (m_connection != nullptr && m_ownsConnection)
        m_connection->Release();
    m_connection = nullptr;
    m_ownsConnection = true;
    return 0;
}

unsigned long Protocol::RegisterCallbackMessage(const MessageDescription&, void*, ProtocolMessageCallback)
{
    return 0;
}

ErrorID Protocol::UnRegisterMessage(unsigned long)
{
    return 29;
}

ErrorID Protocol::ReceiveMatchingID(unsigned char* ids, unsigned int ids_length, unsigned char* buffer,
                                    unsigned int size, int index, unsigned int& received,
                                    unsigned long timeout, StatusReport* report)
{
    unsigned char set[32] = {};
    const unsigned int set_size = ids == nullptr ? 0u : (ids_length < 31u ? ids_length : 31u);
    if (set_size != 0)
        std::memcpy(set, ids, set_size);
    received = 0;
    if (buffer != nullptr && size != 0)
        buffer[0] = 0;
    const unsigned long start = Uclock();
    for (;;)
    {
        unsigned long remaining = timeout;
        if (timeout != NO_TIME_LIMIT)
        {
            const unsigned long elapsed = ElapsedSince(start);
            if (elapsed > timeout)
            {
                ErrorString(56);
                return ErrorString(4);
            }
            remaining = timeout - elapsed;
        }
        const ErrorID result = Receive(buffer, size, received, remaining, report);
        if (result == 234)
            return result;
        if (result != 0)
        {
            // Without a connection nothing can ever arrive.
            if (m_connection == nullptr)
                return result;
            if (!m_connection->IsOpen())
                return ErrorString(6);
            g_errors->FlushErrors();
            continue;
        }
        // The identifier must lie within what was received.
        if (buffer != nullptr && index >= 0 && static_cast<unsigned int>(index) < received &&
            std::memchr(set, buffer[index], set_size) != nullptr)
            return 0;
    }
}

unsigned char Protocol::CalcXORChecksum(const unsigned char* data, unsigned int count)
{
    unsigned char sum = 0;
    if (data != nullptr)
        for (unsigned int i = 0; i < count; ++i)
            sum ^= data[i];
    return sum;
}

unsigned char Protocol::CalcSumChecksum(const unsigned char* data, unsigned int count)
{
    unsigned char sum = 0;
    if (data != nullptr)
        for (unsigned int i = 0; i < count; ++i)
            sum = static_cast<unsigned char>(sum + data[i]);
    return sum;
}

uint32_t Protocol::CalculateCRC32(const unsigned char* data, int count)
{
    if (data == nullptr || count <= 0)
        return 0;
    return CRC32CharBuffer(data, static_cast<unsigned int>(count), 0);
}

void Protocol::AppendNMEAChecksumCRLF(char* sentence)
{
    if (sentence == nullptr)
        return;
    const size_t length = std::strlen(sentence);
    const unsigned char checksum = length < 2
                                       ? 0
                                       : CalcXORChecksum(reinterpret_cast<const unsigned char*>(sentence) + 1,
                                                         static_cast<unsigned int>(length - 2));
    std::snprintf(sentence + length, 5, "%02X\r\n", static_cast<unsigned int>(checksum));
}

bool Protocol::VerifyNMEAChecksum(const unsigned char* message, unsigned int length)
{
    if (message == nullptr || length <= 3)
        return false;
    const unsigned char checksum = CalcXORChecksum(message + 1, length - 4);
    unsigned int stated = 0;
    if (!ParseAsciiHex(message + length - 2, 2, stated))
    {
        if (g_debug->IsDebugLoggingOn(0xFFFFF))
            g_debug->WriteDebugComment(PROTOCOL, "VerifyNMEAChecksum failed to parse checksum!");
        return false;
    }
    if (stated != checksum)
    {
        if (g_debug->IsDebugLoggingOn(0xFFFFF))
            g_debug->WriteDebugComment(PROTOCOL, "VerifyNMEAChecksum failed; incorrect checksum!");
        return false;
    }
    return true;
}

bool Protocol::IsHex(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool Protocol::ParseAsciiHex(const unsigned char* text, unsigned int length, unsigned int& value)
{
    if (text == nullptr)
        return false;
    if (length > 11)
        length = 11;
    unsigned int i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i + 1 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < length &&
        IsHex(text[i + 2]))
        i += 2;
    unsigned int result = 0;
    unsigned int digits = 0;
    for (; i < length && IsHex(text[i]); ++i, ++digits)
    {
        const unsigned char c = text[i];
        const unsigned int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        result = result << 4 | digit;
    }
    if (digits == 0)
        return false;
    value = result;
    return true;
}

bool Protocol::AttemptNMEAMessageRecovery(unsigned char* message, unsigned int& length) const
{
    if (message == nullptr)
        return false;
    for (unsigned int n = 1; n + 2 < length; ++n)
    {
        if (message[n] != '$')
            continue;
        if (VerifyNMEAChecksum(message + n, length - n - 2))
        {
            std::memmove(message, message + n, length - n);
            length -= n;
            // The tail of the old sentence lies inside the old length.
            message[length] = 0;
            return true;
        }
    }
    return false;
}

ErrorID Protocol::ReceiveNMEASentence(unsigned char* buffer, unsigned int size, unsigned int& received,
                                      unsigned long timeout, StatusReport* report, bool checksum_required)
{
    const unsigned long start = Uclock();
    received = 0;
    if (buffer == nullptr || size == 0)
        return ErrorString(235);
    unsigned long remaining = timeout;
    for (;;)
    {
        const ErrorID result =
            Protocol::ReceiveStartStop(buffer, size, '$', '\n', received, remaining, report);
        if (result != 0)
            return result;
        if (received > size)
            received = size;
        if (timeout != NO_TIME_LIMIT)
        {
            const unsigned long elapsed = ElapsedSince(start);
            if (elapsed > timeout)
                return ErrorString(received == 0 ? 41 : 57);
            remaining = timeout - elapsed;
        }
        bool accepted = false;
        if (received >= 5 && buffer[received - 5] == '*')
            accepted =
                VerifyNMEAChecksum(buffer, received - 2) || AttemptNMEAMessageRecovery(buffer, received);
        else if (!checksum_required)
            accepted = received >= 2 && buffer[received - 2] == '\r';
        if (accepted)
            return 0;
    }
}
