#pragma once
// Small steps shared by the ports over Bluetooth modules: the link to the
// module, command texts, answer lines, waits and the PIN command that must
// never be shown.

#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/ModemProtocol.h>
#include <new>
#include <string>
#include <thread>

namespace lrbt
{

// Opens the module's serial port and, over a direct connection to it, the
// protocol makeProtocol() gives. Returns false when the port cannot be had,
// or, with port and protocol left null, when either object cannot be made.
template <class ProtocolT, class MakeProtocol>
bool OpenModuleLink(IPort*& port, ProtocolT*& protocol, MakeProtocol makeProtocol)
{
    port = NewCom232Port();
    if (port == nullptr)
        return false;
    DirectConnection* connection = new (std::nothrow) DirectConnection();
    protocol = makeProtocol();
    if (connection == nullptr || protocol == nullptr)
    {
        delete protocol;
        protocol = nullptr;
        if (connection != nullptr)
            connection->Release();
        DeleteIPort(port);
        return false;
    }
    connection->Assign(port, true);
    protocol->Assign(connection);
    return true;
}

inline void Wait(unsigned long ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

inline unsigned long Elapsed(unsigned long start)
{
    const unsigned long now = Uclock();
    return now >= start ? now - start : start - now;
}

inline bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

inline bool Holds(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

inline std::string TrimRight(std::string text)
{
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// A command formatted as printf does, cut to 63 characters.
inline std::string Command(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Command(const char* format, ...)
{
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The 8-bit text of a wide one.
inline std::string Narrow(const String& text)
{
    const char* narrow = text.c_char_str();
    return narrow != nullptr ? narrow : "";
}

// Splits "address|PIN|name" at its first two bars; missing parts are empty.
inline void SplitModuleSettings(const String& text, String& address, String& pin, String& name)
{
    const unsigned first = text.Find(L'|');
    address = first == String::npos ? text : text.Left(first);
    pin = String();
    name = String();
    if (first == String::npos)
        return;
    const unsigned second = text.Find(L'|', first + 1);
    pin = second == String::npos ? text.Mid(first + 1) : text.Mid(first + 1, second - first - 1);
    if (second != String::npos)
        name = text.Mid(second + 1);
}

// One answer line (at most size - 1 bytes) through the protocol; the result
// of the receive, the line (empty on failure) in line.
inline ErrorID ReceiveLine(ModemProtocol* protocol, std::string& line, unsigned size, unsigned long timeout,
                           StatusReport* report)
{
    line.clear();
    if (protocol == nullptr)
        return 20;
    std::string buffer(size, '\0');
    unsigned received = 0;
    const ErrorID e = protocol->Receive(buffer.data(), size - 1, received, timeout, report);
    if (e == 0)
        line.assign(buffer.data(), std::min<size_t>(received, size - 1));
    return e;
}

// Sends a command that carries a PIN and checks for "OK" on the first or
// second line, recording nothing: a refusal recorded with its command would
// put the PIN on the error stack. 272 when refused.
inline ErrorID SendSecretAndCheckAck(ModemProtocol* protocol, const std::string& command,
                                     unsigned long timeout, StatusReport* report)
{
    if (protocol == nullptr)
        return 20;
    ErrorID e = protocol->Send(command.c_str(), static_cast<unsigned>(command.size()), timeout, report);
    if (e != 0)
        return e;
    std::string line;
    for (int i = 0; i < 2; ++i)
    {
        e = ReceiveLine(protocol, line, 512, timeout, report);
        if (e != 0)
            return e;
        if (StartsWith(line, "OK"))
            return 0;
    }
    return 272;
}

} // namespace lrbt
