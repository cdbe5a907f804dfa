#include "Elapsed.h"

#include <atomic>
#include <basekit/BufferSearch.h>
#include <basekit/DebugLog.h>
#include <cstring>
#include <devcore/ports/IPort.h>
#include <devcore/ports/Port.h>
#include <devcore/protocols/HuaceCommonProtocol.h>
#include <devcore/protocols/IProtocol.h>
#include <devcore/protocols/Protocol.h>

namespace
{
// When a reopen of a silent Bluetooth link last failed; shared by every Huace
// driver so that they do not hammer the stack.
std::atomic<unsigned long> s_lastFailedReopen{0};

constexpr unsigned long ECHO_TIMEOUT = 500;
constexpr unsigned long REOPEN_INTERVAL = 5000;
constexpr unsigned long GAP_TIMEOUT = 50;

template <class... Args> void Log(const char* format, Args... args)
{
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(PROTOCOL, format, args...);
}

void Log(const char* text)
{
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(PROTOCOL, "%s", text);
}

// Waits up to 500 ms each for the echo of a frame of type: "$$" and the type,
// then CR LF.
ErrorID WaitForEcho(IProtocol* protocol, const char* header, StatusReport* report)
{
    unsigned int received = 0;
    ErrorID result = protocol->ReceiveSequence(nullptr, 0, reinterpret_cast<const unsigned char*>(header), 4,
                                               received, ECHO_TIMEOUT, report);
    if (result == 0)
        result = protocol->ReceiveSequence(nullptr, 0, reinterpret_cast<const unsigned char*>("\r\n"), 2,
                                           received, ECHO_TIMEOUT, report);
    return result;
}
} // namespace

unsigned int HuaceCommonProtocol::MakeFrame(unsigned char* frame, const char* type, unsigned char channel,
                                            const unsigned char* payload, unsigned int count)
{
    if (count > MAX_PAYLOAD)
        count = MAX_PAYLOAD;
    frame[0] = '$';
    frame[1] = '$';
    frame[2] = static_cast<unsigned char>(type[0]);
    frame[3] = static_cast<unsigned char>(type[1]);
    frame[4] = channel;
    frame[5] = static_cast<unsigned char>(count);
    if (count != 0)
        std::memcpy(frame + 6, payload, count);
    frame[6 + count] = Protocol::CalcXORChecksum(frame, 6 + count);
    frame[7 + count] = '\r';
    frame[8 + count] = '\n';
    return count + FRAME_OVERHEAD;
}

ErrorID HuaceCommonProtocol::Huace_SendAndCheckAck(IProtocol* protocol, const void* data, unsigned int count,
                                                   unsigned long timeout, StatusReport* report)
{
    if (protocol == nullptr)
        return ErrorString(21, L"connection in HuaceCommonProtocol::Huace_SendAndCheckAck");
    IPort* port = protocol->GetPort();
    if (port == nullptr)
        return ErrorString(21, L"port in HuaceCommonProtocol::Huace_SendAndCheckAck");
    const ErrorID result = port->ClearRcvr();
    if (result != 0)
        return result;
    return protocol->Send(data, count, timeout, report);
}

ErrorID HuaceCommonProtocol::SendRZMessage(IProtocol* protocol, const void* data, unsigned int count,
                                           unsigned long timeout, StatusReport* report)
{
    if (protocol == nullptr)
        return ErrorString(21, L"protocol in HuaceCommonProtocol::SendRZMessage");
    IPort* port = protocol->GetPort();
    if (port == nullptr)
        return ErrorString(21, L"port in HuaceCommonProtocol::SendRZMessage");
    if (count >= MAX_COMMAND)
        return ErrorString(235);
    if (data == nullptr && count != 0)
        return ErrorString(21, L"data in HuaceCommonProtocol::SendRZMessage");

    const bool bluetooth = port->IsBluetooth();
    const unsigned char channel = bluetooth ? 0x38 : 0x18;
    unsigned char frame[MAX_PAYLOAD + FRAME_OVERHEAD];
    const unsigned char wake_payload = 0xFF;
    unsigned int length = MakeFrame(frame, "RG", channel, &wake_payload, 1);
    ErrorID result = port->Send(frame, length, timeout, report);
    if (result == 234)
        return result;
    ErrorID echo = 0;
    if (result == 0)
    {
        echo = WaitForEcho(protocol, "$$RG", report);
        if (echo == 234)
            return echo;
    }
    if (bluetooth &&
        (result == 4 || (echo == 41 && ElapsedSince(s_lastFailedReopen.load()) > REOPEN_INTERVAL)))
    {
        // The link went silent: rebuild it.
        Log("HuaceCommonProtocol::SendRZMessage reopening the Bluetooth link");
        port->Close();
        const ErrorID reopened = port->Open(report);
        if (reopened == 234)
            return reopened;
        if (reopened != 0)
            s_lastFailedReopen.store(Uclock());
    }

    result = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    unsigned int offset = 0;
    do
    {
        const unsigned int remaining = count - offset;
        const unsigned int n = remaining < MAX_PAYLOAD ? remaining : MAX_PAYLOAD;
        length = MakeFrame(frame, "RZ", channel, bytes == nullptr ? nullptr : bytes + offset, n);
        result = port->Send(frame, length, timeout, report);
        if (result != 0)
            break;
        if (WaitForEcho(protocol, "$$RZ", report) == 234)
        {
            result = 234;
            break;
        }
        offset += n;
    } while (offset < count);
    return AddErrorIfNotOKorUserCancelled(result, 8);
}

ErrorID HuaceCommonProtocol::Huace_Receive(IProtocol* protocol, void* buffer, unsigned int size,
                                           HuaceBoard board, unsigned int& received, unsigned long timeout,
                                           StatusReport* report)
{
    received = 0;
    if (protocol == nullptr)
        return ErrorString(21, L"protocol in HuaceCommonProtocol::Huace_Receive");
    IPort* port = protocol->GetPort();
    if (port == nullptr)
        return ErrorString(21, L"port in HuaceCommonProtocol::Huace_Receive");
    if (buffer == nullptr)
        return ErrorString(21, L"buffer in HuaceCommonProtocol::Huace_Receive");
    unsigned char* out = static_cast<unsigned char*>(buffer);
    const unsigned long start = Uclock();
    // One frame: "$$", type, channel, N, payload, checksum, CR LF.
    unsigned char frame[MAX_PAYLOAD + FRAME_OVERHEAD];
    for (;;)
    {
        unsigned long remaining = timeout;
        if (timeout != NO_TIME_LIMIT)
        {
            const unsigned long elapsed = ElapsedSince(start);
            if (elapsed >= timeout)
            {
                Log("HuaceCommonProtocol::Huace_Receive Timeout(1): in_count = %d, buf_count = %d!", 0,
                    static_cast<int>(received));
                Log("timeout = %lu, elapsed = %lu", timeout, elapsed);
                return ErrorString(4);
            }
            remaining = timeout - elapsed;
        }

        unsigned int skipped = 0;
        ErrorID result = protocol->ReceiveSequence(nullptr, 0, reinterpret_cast<const unsigned char*>("$$"),
                                                   2, skipped, remaining, report);
        if (result != 0)
        {
            Log("HuaceCommonProtocol::Huace_Receive Timeout(2): in_count = %d, buf_count = %d!", 0,
                static_cast<int>(received));
            return result;
        }
        Log("Received $$");
        frame[0] = '$';
        frame[1] = '$';
        result = port->ReceiveExact(frame + 2, 4, remaining, GAP_TIMEOUT, report);
        if (result != 0)
        {
            Log("HuaceCommonProtocol::Huace_Receive Timeout(3): in_count = %d, buf_count = %d!",
                static_cast<int>(port->GetReadCount()), static_cast<int>(received));
            received = 0;
            return result;
        }
        Log("Received next 4");
        const unsigned int n = frame[5];
        Log("SizeOfMessage = %d", static_cast<int>(n));
        if (n > MAX_PAYLOAD)
        {
            // Not a frame: hunt for the next "$$".
            received = 0;
            continue;
        }
        if (received + n + FRAME_OVERHEAD > size)
        {
            Log("HuaceCommonProtocol::Huace_Receive Error Message too Large!");
            Log("in_count = %d, SizeOfMessage = %d, maxlen = %d!", static_cast<int>(received),
                static_cast<int>(n), static_cast<int>(size));
            ErrorString(235);
            received = 0;
            continue;
        }
        result = port->ReceiveExact(frame + 6, n + 3, remaining, GAP_TIMEOUT, report);
        if (result != 0)
        {
            Log("HuaceCommonProtocol::Huace_Receive Error Couldn't get rest of message!");
            received = 0;
            if (result == 234)
                return result;
            continue;
        }
        if (frame[6 + n] != Protocol::CalcXORChecksum(frame, 6 + n))
        {
            Log("HuaceCommonProtocol::Huace_Receive Error Bad Huace Checksum!");
            if (Port* logging_port = dynamic_cast<Port*>(port))
                logging_port->WriteDebugLog("Huace: ", frame, n + FRAME_OVERHEAD, false);
            received = 0;
            return ErrorString(3);
        }
        if (n == 0)
        {
            Log("Skipping Acknowledgement!");
            received = 0;
            continue;
        }
        if (received == 0)
        {
            std::memcpy(out, frame, n + FRAME_OVERHEAD);
            received = n + FRAME_OVERHEAD;
        }
        else if (frame[2] == out[2] && frame[3] == out[3])
        {
            // The payload continues the answer; its checksum and CR LF take
            // the place of the previous ones.
            std::memcpy(out + received - 3, frame + 6, n + 3);
            received += n;
        }
        Log("buf_count = %d", static_cast<int>(received));
        if (n < MAX_PAYLOAD)
        {
            Log("returning from Huace_Receive here");
            return 0;
        }
        if (out[2] != 'R' || out[3] != 'G')
            continue;
        unsigned char* payload = out + 6;
        unsigned int collected = received - FRAME_OVERHEAD;
        if (board == BOARD_TRIMBLE && collected >= 4 && payload[0] == 0x02)
        {
            const unsigned int packet = payload[3] + 6u;
            if (packet == collected)
                return 0;
            if (packet < collected)
            {
                Log("HuaceCommonProtocol::Huace_Receive Error Huace msg larger than trimble msg!");
                static const unsigned char boundary[2] = {0x03, 0x02};
                const unsigned char* found = FindSequence(payload + 2, collected - 2, boundary, 2);
                if (found != nullptr)
                {
                    // Drop everything up to and including the ETX: the
                    // payload then begins with the next packet's STX.
                    const unsigned int drop = static_cast<unsigned int>(found - payload) + 1;
                    std::memmove(payload, payload + drop, received - 6 - drop);
                    received -= drop;
                }
            }
        }
        else if (board == BOARD_NOVATEL && collected >= 10 && payload[0] == 0xAA && payload[1] == 0x44 &&
                 payload[2] == 0x12)
        {
            const unsigned int header = payload[3];
            const unsigned int message = payload[8] | static_cast<unsigned int>(payload[9]) << 8;
            if (header + message == collected)
                return 0;
        }
    }
}
