#include "Elapsed.h"

#include <basekit/DebugLog.h>
#include <cstring>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/ModemProtocol.h>
#include <string>

namespace
{
bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The command as it may be shown: the values of the commands that carry a
// SIM PIN, PUK or password are replaced by asterisks.
std::string MaskedCommand(const char* command)
{
    std::string text = command;
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    static const char* const secret_commands[] = {"+CPIN", "+CPWD", "+CLCK", "^CPIN", "+CPIN2"};
    for (const char* secret : secret_commands)
    {
        if (upper.find(secret) == std::string::npos)
            continue;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            text = text.substr(0, equals + 1) + "****";
        break;
    }
    return text;
}

void TrimLineEnd(std::string& text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}
} // namespace

ModemProtocol::ModemProtocol(char terminator, bool confirm_echo)
    : Protocol(String(L"Modem Protocol")), m_confirmEcho(confirm_echo), m_terminator(terminator)
{
}

ErrorID ModemProtocol::Send(const void* command, unsigned int /*count*/, unsigned long timeout,
                            StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in ModemProtocol::Send"))
        return e;
    if (command == nullptr)
        return ErrorString(21, L"command in ModemProtocol::Send");
    const char* text = static_cast<const char*>(command);
    const size_t length = ::strnlen(text, MAX_COMMAND + 1);
    if (length > MAX_COMMAND)
        return ErrorString(235);
    char line[MAX_COMMAND + 2];
    std::memcpy(line, text, length);
    line[length] = '\r';
    ErrorID result = m_connection->ClearRcvr();
    if (result != 0)
        return result;
    result = m_connection->Send(line, static_cast<unsigned int>(length + 1), timeout, report);
    return AddErrorIfNotOKorUserCancelled(result, 8);
}

ErrorID ModemProtocol::Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                               StatusReport* report)
{
    received = 0;
    if (ErrorID e = CheckConnection(L"m_connection in ModemProtocol::Receive"))
        return e;
    const ErrorID result =
        Protocol::ReceiveStartStop(static_cast<unsigned char*>(buffer), size, 0,
                                   static_cast<unsigned char>(m_terminator), received, timeout, report);
    if (result == 0 || result == 234)
        return result;
    return ErrorString(received != 0 ? 56 : 41);
}

ErrorID ModemProtocol::SendAndConfirmEcho(const char* command, unsigned long timeout, StatusReport* report)
{
    ErrorID result = Send(command, 0, timeout, report);
    if (result != 0 || !m_confirmEcho)
        return result;
    std::string echo = command;
    echo += '\r';
    unsigned int received = 0;
    return Protocol::ReceiveSequence(nullptr, 0, reinterpret_cast<const unsigned char*>(echo.data()),
                                     static_cast<unsigned int>(echo.size()), received, timeout, report);
}

ErrorID ModemProtocol::SendAndReceive(const void* command, unsigned int /*count*/, void* buffer,
                                      unsigned int size, unsigned int& received, unsigned long timeout,
                                      StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit log(PROTOCOL, "ModemProtocol::SendAndReceive", &result);
    received = 0;
    if (buffer == nullptr || size == 0)
        return result = ErrorString(21, L"buffer in ModemProtocol::SendAndReceive");
    const unsigned long start = Uclock();
    result = SendAndConfirmEcho(static_cast<const char*>(command), timeout, report);
    if (result != 0 && result != 31)
        return result;
    // The last byte stays zero so the line can be read as text.
    char line[256] = {};
    unsigned int count = 0;
    result = Receive(line, sizeof line - 1, count, timeout, report);
    if (result != 0)
        return result;
    while (StartsWith(line, "\r\n") || StartsWith(line, "OK"))
    {
        // A device that keeps sending blank or OK lines ends with the time-out.
        if (timeout != NO_TIME_LIMIT && ElapsedSince(start) > timeout)
            return result = ErrorString(4);
        std::memset(line, 0, sizeof line);
        result = Receive(line, sizeof line - 1, count, timeout, report);
        if (result != 0)
            return result;
    }
    const size_t length = std::strlen(line);
    const size_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, line, copied);
    static_cast<char*>(buffer)[copied] = 0;
    received = static_cast<unsigned int>(copied);
    if (std::strstr(line, "ERROR\r\n") != nullptr)
        return result = 0;
    // Drop what follows the answer (the blank line and "OK").
    char rest[256] = {};
    unsigned int rest_count = 0;
    if (Receive(rest, sizeof rest - 1, rest_count, 500, nullptr) == 0)
        Receive(rest, sizeof rest - 1, rest_count, 500, nullptr);
    return result = 0;
}

ErrorID ModemProtocol::SendAndCheckAck(const void* command, unsigned int /*count*/, unsigned long timeout,
                                       StatusReport* report)
{
    const char* text = static_cast<const char*>(command);
    ErrorID result = SendAndConfirmEcho(text, timeout, report);
    if (result != 0 && result != 31)
        return result;
    char line[512] = {};
    unsigned int count = 0;
    result = Receive(line, sizeof line - 1, count, timeout, report);
    if (result != 0)
        return result;
    if (StartsWith(line, "OK"))
        return 0;
    std::memset(line, 0, sizeof line);
    Receive(line, sizeof line - 1, count, timeout, report);
    if (StartsWith(line, "OK"))
        return 0;
    std::string refused = MaskedCommand(text) + ": " + line;
    TrimLineEnd(refused);
    return ErrorString(272, String(refused.c_str()));
}
