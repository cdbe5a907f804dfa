#include <algorithm>
#include <arpa/inet.h>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cstring>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/ports/LocalRTKSocketPort.h>
#include <vector>

namespace
{
constexpr unsigned int kHeaderSize = 15;
constexpr unsigned int kSendBufferSize = 511;
constexpr unsigned int kControlBufferSize = 64;
constexpr unsigned int kReplyScratchSize = 2047;
constexpr unsigned long kControlSendTimeout = 500;
constexpr unsigned long kReplyTimeout = 5000;
constexpr unsigned long kFirstGap = 10;
constexpr unsigned long kRestGap = 20;
constexpr unsigned long kHelloInterval = 1000;
constexpr int kHelloCount = 5;
constexpr unsigned int kLargestPayload = 0xFFFF;
// Room for the largest message a server may send (its header and the
// longest payload its length field can give) and a terminator.
constexpr unsigned int kWorkSize = kHeaderSize + kLargestPayload + 1;
// A reply code from which on an L reply carries a status, not a port.
constexpr unsigned int kFirstStatusCode = 400;
constexpr ErrorID kNoUsableMessage = 40;

const unsigned char kLoginPayload[] = {0x01, 0x90, 0x01};
const unsigned char kHelloPayload[] = {0x01, 0x90, 0x01, 0x00, 0x00};

unsigned char Xor(const unsigned char* bytes, unsigned int count)
{
    unsigned char check = 0;
    for (unsigned int i = 0; i < count; ++i)
        check ^= bytes[i];
    return check;
}

void PutBigEndian32(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

unsigned int BigEndian16(const unsigned char* in)
{
    return (static_cast<unsigned int>(in[0]) << 8) | in[1];
}

// The result of a status that the server sent in a log-in or hello reply.
ErrorID StatusResult(unsigned int status)
{
    struct Refusal
    {
        unsigned int status;
        const wchar_t* text;
    };
    static const Refusal kRefusals[] = {
        {332, L"Must login again"},
        {500, L"Command is invalid"},
        {505, L"Unsupported prototol version"},
        {506, L"Unsupported prototol version"},
        {530, L"Must login"},
        {570, L"Group number already used by base"},
        {571, L"No Base corrections available"},
        {572, L"Receiver not authorized for group"},
        {573, L"Receiver not authorized for server"},
        {574, L"Serial Number out of range"},
        {575, L"Login time expired"},
        {576, L"Online time exceeded"},
    };
    if (status == 200 || status == 230)
        return 0;
    for (const Refusal& refusal : kRefusals)
        if (refusal.status == status)
            return ErrorString(272, refusal.text);
    return ErrorString(2, static_cast<int>(status));
}

// Sends one control message (log-in or hello) straight to the socket, not
// wrapped as a data message, and reads the server's reply.
ErrorID SendControlAndReceive(LocalRTKSocketPort& port, const char* tag, const unsigned char* payload,
                              unsigned int count, StatusReport* report)
{
    unsigned char message[kControlBufferSize];
    unsigned int length = 0;
    ErrorID e = port.CreateMessage(message, sizeof message, tag, payload, count, length);
    if (e == 0)
        e = port.SocketPort::Send(message, length, kControlSendTimeout, report);
    if (e != 0)
        return e;
    unsigned char scratch[kReplyScratchSize];
    return port.Receive(scratch, sizeof scratch, kReplyTimeout, report);
}

} // namespace

LocalRTKSocketPort::LocalRTKSocketPort(int serial_number)
    : UdpSocketPort(), m_serial_number(serial_number), m_assigned_port(0), m_area(0), m_station(0),
      m_hello_interval(kHelloInterval)
{
}

LocalRTKSocketPort::LocalRTKSocketPort()
    : UdpSocketPort(), m_serial_number(0), m_assigned_port(0), m_area(0), m_station(0),
      m_hello_interval(kHelloInterval)
{
}

LocalRTKSocketPort::~LocalRTKSocketPort() = default;

ErrorID LocalRTKSocketPort::CreateMessage(unsigned char* buffer, unsigned int capacity, const char* const tag,
                                          const void* payload, unsigned int count, unsigned int& length)
{
    length = 0;
    if (buffer == nullptr)
        return ErrorString(20);
    std::memset(buffer, 0, std::min(capacity, kHeaderSize));
    if (capacity < kHeaderSize || count > capacity - kHeaderSize || count > kLargestPayload)
        return ErrorString(235);
    if (tag == nullptr || strnlen(tag, 3) < 3 || (payload == nullptr && count != 0))
        return ErrorString(20);
    std::memcpy(buffer, tag, 3);
    PutBigEndian32(buffer + 3, static_cast<uint32_t>(m_serial_number));
    const int64_t group = static_cast<int64_t>(m_area) * 1000 + m_station;
    PutBigEndian32(buffer + 7, static_cast<uint32_t>(group));
    buffer[11] = static_cast<unsigned char>(count >> 8);
    buffer[12] = static_cast<unsigned char>(count);
    buffer[13] = Xor(buffer, 13);
    if (count != 0)
        std::memcpy(buffer + kHeaderSize, payload, count);
    buffer[14] = Xor(buffer + kHeaderSize, count);
    length = count + kHeaderSize;
    return 0;
}

ErrorID LocalRTKSocketPort::Send(const void* data, unsigned int count, unsigned long timeout,
                                 StatusReport* report)
{
    unsigned char message[kSendBufferSize];
    unsigned int length = 0;
    m_send_count = 0;
    const ErrorID e = CreateMessage(message, sizeof message, "$GM", data, count, length);
    if (e != 0)
        return e;
    const ErrorID result = SocketPort::Send(message, length, timeout, report);
    // The caller counts its own bytes, not the wrapping.
    if (result == 0)
        m_send_count = count;
    return result;
}

ErrorID LocalRTKSocketPort::SendAndReceiveGL(StatusReport* report)
{
    return SendControlAndReceive(*this, "$GL", kLoginPayload, sizeof kLoginPayload, report);
}

ErrorID LocalRTKSocketPort::SendAndReceiveGH(StatusReport* report)
{
    return SendControlAndReceive(*this, "$GH", kHelloPayload, sizeof kHelloPayload, report);
}

ErrorID LocalRTKSocketPort::Open(const String& host, int port, int area, int station, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    m_assigned_port = 0;
    m_area = area;
    m_station = station;
    SetIP(host, static_cast<unsigned short>(port));
    ErrorID e = UdpSocketPort::Open(report);
    if (e != 0)
    {
        LogComment("ConnectLocalRTK Open failed!");
        return e;
    }

    e = SendAndReceiveGL(report);
    if (m_assigned_port != 0)
    {
        Close();
        if (e != 0)
        {
            ErrorString(308);
            return e;
        }
        if (auto* status = dynamic_cast<NoUIStatusReport*>(report))
            status->ShowStatus(String::Format(L"Port %d assigned by server. Connecting...",
                                              static_cast<int>(m_assigned_port)));
        SetIP(host, static_cast<unsigned short>(m_assigned_port));
        e = UdpSocketPort::Open(report);
        if (e != 0)
            return e;
    }
    else if (e != 0)
        return e;

    for (int hello = 0; hello < kHelloCount && e == 0; ++hello)
    {
        Usleep(m_hello_interval);
        e = SendAndReceiveGH(report);
    }
    LogComment("LocalRTKSocketPort::Open got reply from server");
    return e;
}

int LocalRTKSocketPort::SocketReceive(void* buffer, unsigned int count)
{
    const int n = UdpSocketPort::SocketReceive(buffer, count);
    if (n <= 0 || m_to_address.sin_addr.s_addr == htonl(INADDR_ANY))
        return n;
    if (m_from_address.sin_addr.s_addr == m_to_address.sin_addr.s_addr &&
        m_from_address.sin_port == m_to_address.sin_port)
        return n;
    // Only the server this port logged in to may feed the receiver.
    char from[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &m_from_address.sin_addr, from, sizeof from);
    PortComment("LocalRTKSocketPort::Receive dropped %d bytes from %s:%d", n, from,
                static_cast<int>(ntohs(m_from_address.sin_port)));
    std::memset(buffer, 0, static_cast<size_t>(n));
    return 0;
}

ErrorID LocalRTKSocketPort::Receive(void* buffer, unsigned int size, unsigned long timeout,
                                    StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    std::vector<unsigned char> buffer_space(kWorkSize);
    unsigned char* work = buffer_space.data();
    ErrorID e = SocketPort::ReceiveUntilTimeout(work, kWorkSize - 1, timeout, kFirstGap, report);
    if (e != 0)
        return e;
    unsigned int received = std::min(m_read_count, kWorkSize - 1);
    unsigned int delivered = 0;
    auto* out = static_cast<unsigned char*>(buffer);

    if (received >= 2 && out != nullptr)
    {
        unsigned int position = 0;
        while (delivered < size)
        {
            unsigned int start = position;
            while (start + kHeaderSize <= received && !(work[start] == '$' && work[start + 1] == 'G'))
                ++start;
            if (start + kHeaderSize > received)
            {
                PortComment("LocalRTKSocketPort::Receive skipping %d bytes!",
                            static_cast<int>(received - position));
                break;
            }
            const unsigned char* header = work + start;
            const unsigned char header_check = Xor(header, 13);
            if (header_check != header[13])
            {
                PortComment("LocalRTKSocketPort::Receive bad checksum (%xh != %xh)!", header_check,
                            header[13]);
                position = start + 1;
                continue;
            }
            const unsigned char letter = header[2];
            unsigned int length = BigEndian16(header + 11);
            if (letter == 'L')
            {
                if (length == 0)
                {
                    // No room for the one byte that an L message leaves out.
                    PortComment("LocalRTKSocketPort::Receive bad length of message $GL!");
                    position = start + 1;
                    continue;
                }
                --length;
            }
            const unsigned int end = start + kHeaderSize + length;
            if (end > received)
            {
                if (end > kWorkSize)
                {
                    PortComment("LocalRTKSocketPort::Receive didn't get end of message! Buffer too small");
                    break;
                }
                const ErrorID rest = SocketPort::ReceiveUntilTimeout(work + received, end - received, timeout,
                                                                     kRestGap, report);
                const unsigned int got = std::min(m_read_count, end - received);
                if (rest != 0 || got == 0)
                {
                    PortComment("LocalRTKSocketPort::Receive didn't get end of message!");
                    break;
                }
                received += got;
                position = start;
                continue;
            }
            const unsigned char* payload = header + kHeaderSize;
            const unsigned char payload_check = Xor(payload, length);
            if (payload_check != header[14])
            {
                PortComment(
                    "LocalRTKSocketPort::Receive bad checksum2 (%xh != %xh) bytes_left=%d hdr->data_len=%d!",
                    payload_check, header[14], static_cast<int>(received - start), static_cast<int>(length));
                position = start + 1;
                continue;
            }
            // A reply too short to hold a code and a value is data only.
            if ((letter == 'L' || letter == 'H') && length >= 5)
            {
                const unsigned int code = BigEndian16(payload);
                const unsigned int value = BigEndian16(payload + 3);
                if (letter == 'L' && code < kFirstStatusCode)
                    m_assigned_port = value;
                else
                {
                    PortComment("LocalRTKSocketPort::Receive GL_status = %d", static_cast<int>(value));
                    const ErrorID refused = StatusResult(value);
                    if (refused != 0)
                    {
                        m_read_count = delivered;
                        return refused;
                    }
                }
            }
            const unsigned int copied = std::min(length, size - delivered);
            std::memcpy(out + delivered, payload, copied);
            delivered += copied;
            PortComment("LocalRTKSocketPort::Receive copied %d bytes from message $G%c",
                        static_cast<int>(copied), static_cast<char>(letter));
            position = end;
            if (position >= received)
                break;
        }
    }

    m_read_count = delivered;
    if (delivered != 0)
        return 0;
    PortComment("LocalRTKSocketPort::Receive unable to parse!");
    return kNoUsableMessage;
}
