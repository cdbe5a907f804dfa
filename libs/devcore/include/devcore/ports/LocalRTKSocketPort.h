#pragma once
// The rover's side of a local RTK server: a UDP port that logs in to the
// server when it opens, wraps everything it sends in the server's message
// format and unwraps the correction bytes from what it receives.
//
// Message format, both directions; one or more messages per datagram;
// numbers most significant byte first:
//   0  3  tag "$G" and a letter: L (log-in), H (hello), M (data)
//   3  4  receiver serial number
//   7  4  area number * 1000 + station number
//   11 2  payload length N (an L message carries N - 1 payload bytes)
//   13 1  header check: XOR of bytes 0 to 12
//   14 1  payload check: XOR of the payload bytes
//   15 N  payload
// In an L or H reply payload bytes 0-1 are a reply code and bytes 3-4 a
// value: an L reply with a code below 400 assigns the UDP port on which the
// exchange continues; otherwise the value is the server's status (200 and
// 230 accept; other known statuses give 272 with the server's reason, any
// other 2).
//
// Once a server address is set, datagrams from any other sender (another
// address or another port) are dropped unread.

#include <cstdint>
#include <devcore/ports/SocketPort.h>

class LocalRTKSocketPort : public UdpSocketPort
{
public:
    // A closed port that writes serial_number into every message.
    explicit LocalRTKSocketPort(int serial_number);
    ~LocalRTKSocketPort() override;

    using UdpSocketPort::Open;
    // Opens the socket towards host and port, logs in (moving to the port
    // the server assigns, if any) and exchanges five hellos one second
    // apart. 0 once all hellos were accepted, else the first failure.
    virtual ErrorID Open(const String& host, int port, int area, int station, StatusReport* report);
    // One "$GM" message of the data (at most 496 bytes; more gives 235).
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    // The payloads of the messages of what arrives within the time-out, in
    // order, as much as fits; 40 (not recorded) when no message was usable,
    // 272 or 2 when the server refused.
    ErrorID Receive(void* buffer, unsigned int size, unsigned long timeout, StatusReport* report) override;

    // Send the log-in (hello) and read the reply.
    ErrorID SendAndReceiveGL(StatusReport* report);
    ErrorID SendAndReceiveGH(StatusReport* report);
    // Writes one message with tag ("$GL", "$GH", "$GM") and payload into
    // buffer; length receives its size. 235 when it does not fit.
    ErrorID CreateMessage(unsigned char* buffer, unsigned int capacity, const char* const tag,
                          const void* payload, unsigned int count, unsigned int& length);

    // The UDP port that the last log-in reply assigned; 0 when none.
    unsigned int GetAssignedPort() const { return m_assigned_port; }

protected:
    // Drops datagrams that do not come from the server.
    int SocketReceive(void* buffer, unsigned int count) override;

    int32_t m_serial_number;
    uint32_t m_assigned_port;
    int32_t m_area;
    int32_t m_station;
    // Pause before each hello, milliseconds.
    unsigned long m_hello_interval;

private:
    LocalRTKSocketPort();
};
