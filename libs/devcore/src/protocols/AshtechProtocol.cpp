#include "Elapsed.h"

#include <basekit/BufferSearch.h>
#include <cstdio>
#include <cstring>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/AshtechProtocol.h>
#include <string>

namespace
{
// Whether the received bytes hold text.
bool Holds(const void* buffer, unsigned int received, const char* text)
{
    return buffer != nullptr && FindSequence(static_cast<const unsigned char*>(buffer), received,
                                             reinterpret_cast<const unsigned char*>(text),
                                             static_cast<unsigned int>(std::strlen(text))) != nullptr;
}

// A sentence receive that ran out of the time left: the wait as a whole
// timed out.
bool IsReceiveTimeout(ErrorID result)
{
    return result == 41 || result == 56 || result == 57;
}

// The time left of timeout since start; false once more than the time-out
// has passed. No limit leaves the whole time-out.
bool TimeLeft(unsigned long start, unsigned long timeout, unsigned long& remaining)
{
    remaining = timeout;
    if (timeout == NO_TIME_LIMIT)
        return true;
    const unsigned long elapsed = ElapsedSince(start);
    if (elapsed > timeout)
        return false;
    remaining = timeout - elapsed;
    return true;
}
} // namespace

AshtechProtocol::AshtechProtocol(unsigned int retries)
    : Protocol(String(L"NMEA Protocol")), m_retries(retries)
{
}

ErrorID AshtechProtocol::Send(const void* data, unsigned int count, unsigned long timeout,
                              StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in AshtechProtocol::Send"))
        return e;
    if (data == nullptr)
        return ErrorString(21, L"data in AshtechProtocol::Send");
    const char* text = static_cast<const char*>(data);
    if (count == 0)
        count = static_cast<unsigned int>(std::strlen(text));
    const bool has_dollar = count > 0 && text[0] == '$';
    const unsigned char* body = reinterpret_cast<const unsigned char*>(text) + (has_dollar ? 1 : 0);
    const unsigned int body_length = has_dollar ? count - 1 : count;
    // "$", the body, '*', two digits, CR LF and the NUL must fit the frame.
    constexpr unsigned int FRAME = 1024;
    if (body_length + 6 + 1 > FRAME)
        return ErrorString(235);
    char sentence[FRAME];
    sentence[0] = '$';
    std::memcpy(sentence + 1, body, body_length);
    const int tail = std::snprintf(sentence + 1 + body_length, FRAME - 1 - body_length, "*%.2X\r\n",
                                   static_cast<unsigned int>(CalcXORChecksum(body, body_length)));
    ErrorID result =
        m_connection->Send(sentence, 1 + body_length + static_cast<unsigned int>(tail), timeout, report);
    return AddErrorIfNotOKorUserCancelled(result, 8);
}

ErrorID AshtechProtocol::Receive(void* buffer, unsigned int size, unsigned int& received,
                                 unsigned long timeout, StatusReport* report)
{
    return ReceiveNMEASentence(static_cast<unsigned char*>(buffer), size, received, timeout, report, true);
}

ErrorID AshtechProtocol::SendAndReceive(const void* data, unsigned int count, void* buffer, unsigned int size,
                                        unsigned int& received, unsigned long timeout, StatusReport* report)
{
    return SendAndReceiveRetry(data, count, buffer, size, received, timeout, m_retries, report);
}

ErrorID AshtechProtocol::SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                                         StatusReport* report)
{
    return SendAndCheckAckRetry(data, count, timeout, m_retries, true, report);
}

ErrorID AshtechProtocol::ReceiveAck(void* buffer, unsigned int size, unsigned int& received,
                                    unsigned long timeout, StatusReport* /*report*/)
{
    const unsigned long start = Uclock();
    received = 0;
    for (;;)
    {
        unsigned long remaining = 0;
        if (!TimeLeft(start, timeout, remaining))
            return ErrorString(4);
        const ErrorID result = Receive(buffer, size, received, remaining, nullptr);
        if (IsReceiveTimeout(result))
            return ErrorString(4);
        if (result != 0)
            return result;
        if (Holds(buffer, received, "ACK") || Holds(buffer, received, "NAK"))
            break;
    }
    if (Holds(buffer, received, "NAK"))
        return ErrorString(294);
    return 0;
}

ErrorID AshtechProtocol::ReceiveAshtechMatching(const char* pattern, void* buffer, unsigned int size,
                                                unsigned int& received, unsigned long timeout,
                                                StatusReport* report)
{
    received = 0;
    if (buffer != nullptr && size != 0)
        static_cast<unsigned char*>(buffer)[0] = 0;
    const unsigned long start = Uclock();
    for (;;)
    {
        unsigned long remaining = 0;
        if (!TimeLeft(start, timeout, remaining))
            return ErrorString(4);
        const ErrorID result = Receive(buffer, size, received, remaining, report);
        if (IsReceiveTimeout(result))
            return ErrorString(4);
        if (result != 0 || Holds(buffer, received, pattern))
            return result;
        if (Holds(buffer, received, "PASHR,NAK"))
            return ErrorString(294);
    }
}

ErrorID AshtechProtocol::SendAndReceiveRetry(const void* data, unsigned int count, void* buffer,
                                             unsigned int size, unsigned int& received, unsigned long timeout,
                                             unsigned int retries, StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in AshtechProtocol::SendAndReceiveRetry"))
        return e;
    if (data == nullptr)
        return ErrorString(21, L"data in AshtechProtocol::SendAndReceiveRetry");
    const char* command = static_cast<const char*>(data);
    const unsigned int length = count != 0 ? count : static_cast<unsigned int>(std::strlen(command));
    // The answer to a query echoes its first field after the command word.
    std::string pattern = "PASHR,";
    const char* comma = static_cast<const char*>(std::memchr(command, ',', length));
    if (comma != nullptr)
    {
        const char* field = comma + 1;
        const char* end = command + length;
        for (const char* p = field; p < end && *p != ',' && *p != 0 && p - field < 249; ++p)
            pattern += *p;
    }
    ErrorID result = 0;
    for (unsigned int attempt = 0; attempt < retries; ++attempt)
    {
        result = m_connection->ClearRcvr();
        if (result != 0)
            return result;
        result = Send(data, count, timeout, report);
        if (result != 0)
            return result;
        result = ReceiveAshtechMatching(pattern.c_str(), buffer, size, received, timeout, report);
        if (result == 0 || result == 294 || result == 234)
            return result;
    }
    return result;
}

ErrorID AshtechProtocol::SendAndCheckAckRetry(const void* data, unsigned int count, unsigned long timeout,
                                              unsigned int retries, bool clear, StatusReport* report)
{
    ErrorID result = 0;
    for (unsigned int attempt = 0; attempt < retries; ++attempt)
    {
        if (clear)
            ClearRcvr();
        result = Send(data, count, timeout, nullptr);
        if (result != 0)
            return result;
        unsigned char answer[512] = {};
        unsigned int received = 0;
        result = ReceiveAck(answer, sizeof answer - 1, received, timeout, report);
        if (result == 294)
            return ErrorString(42);
        if (result == 0 || result == 234)
            return result;
    }
    return result;
}
