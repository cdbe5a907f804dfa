#include <basekit/BufferSearch.h>
#include <cstring>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/SimpleProtocol.h>

namespace
{
void CopyText(char (&destination)[32], const char* text)
{
    safe_strcpy(destination, text != nullptr ? text : "\n", sizeof destination);
}
} // namespace

SimpleProtocol::SimpleProtocol(const char* send_terminator, const char* receive_terminator,
                               const char* acknowledgement)
    : Protocol(String(L"SimpleProtocol"))
{
    CopyText(m_sendTerminator, send_terminator);
    CopyText(m_receiveTerminator, receive_terminator);
    CopyText(m_acknowledgement, acknowledgement);
}

ErrorID SimpleProtocol::Send(const void* data, unsigned int count, unsigned long timeout,
                             StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in SimpleProtocol::Send"))
        return e;
    if (data == nullptr)
        return ErrorString(21, L"data in SimpleProtocol::Send");
    m_connection->ClearRcvr();
    if (count == 0)
        count = static_cast<unsigned int>(std::strlen(static_cast<const char*>(data)));
    if (count > MAX_DATA)
        count = MAX_DATA;
    unsigned char message[MAX_DATA + 2];
    std::memcpy(message, data, count);
    message[count] = '\r';
    message[count + 1] = '\n';
    return m_connection->Send(message, count + 2, timeout, report);
}

ErrorID SimpleProtocol::Receive(void* buffer, unsigned int size, unsigned int& received,
                                unsigned long timeout, StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in SimpleProtocol::Receive"))
        return e;
    return Protocol::ReceiveSequence(static_cast<unsigned char*>(buffer), size,
                                     reinterpret_cast<const unsigned char*>(m_receiveTerminator),
                                     static_cast<unsigned int>(std::strlen(m_receiveTerminator)), received,
                                     timeout, report);
}

ErrorID SimpleProtocol::SendAndReceive(const void* data, unsigned int count, void* buffer, unsigned int size,
                                       unsigned int& received, unsigned long timeout, StatusReport* report)
{
    received = 0;
    const ErrorID result = Send(data, count, timeout, nullptr);
    if (result != 0)
        return result;
    return Receive(buffer, size, received, timeout, report);
}

ErrorID SimpleProtocol::SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                                        StatusReport* report)
{
    ErrorID result = Send(data, count, timeout, nullptr);
    if (result != 0)
        return result;
    // The last byte stays zero so the answer can be searched as text.
    unsigned char answer[1024] = {};
    unsigned int received = 0;
    result = Receive(answer, sizeof answer - 1, received, timeout, report);
    if (result != 0)
        return result;
    const unsigned int length = static_cast<unsigned int>(std::strlen(m_acknowledgement));
    if (FindSequence(answer, received, reinterpret_cast<const unsigned char*>(m_acknowledgement), length) ==
        nullptr)
        return ErrorString(42);
    return 0;
}
