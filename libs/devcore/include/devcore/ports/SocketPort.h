#pragma once
// Ports over IPv4 sockets.
//
// SocketPort is a TCP port in one of three roles: a client that connects to a
// host and IP port, a server that listens on an IP port (empty host or
// "0.0.0.0") and hands out one new SocketPort per accepted connection, and
// such an accepted connection. UdpSocketPort is the same port over UDP: a
// listener bound to an IP port, or a sender aimed at a host and IP port with
// broadcast allowed. A server or listener binds to the address its host
// gives: "0.0.0.0" is every address of the machine, an empty host the
// loopback address only.
//
// Send hands the socket every byte, in as many passes as it takes within the
// time-out; a short send (8) means the time-out ran out part way.
//
// A failed transfer, the peer's closing or an aborted wait leaves the port
// closed; the caller opens it again. Transfers take the port lock; the waits
// poll the status report for a cancel at least once a second.
// WaitForReadEvent takes no lock and blocks until bytes arrive or another
// thread calls AbortReadEvent (which closes the port).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <devcore/ports/Port.h>
#include <mutex>
#include <netinet/in.h>

class SocketPort : public Port
{
public:
    SocketPort();
    SocketPort(const String& host, int ip_port);
    // An accepted connection: the socket and the peer's dotted address.
    SocketPort(int socket, const String& remote);
    ~SocketPort() override;

    String GetRemoteName() override;
    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    // Connects (client) or listens (server); a listener bound to IP port 0
    // takes the port the system chose (GetIP tells it).
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    // Takes the host and IP port of the record; 488 without a host.
    ErrorID SetSettings(const PortSettings& settings) override;
    // "host:port"; 40 without ":".
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    // Waits for a connection (4294967295: without a limit); 4 when none came.
    ErrorID AcceptNewPort(IPort*& port, unsigned long timeout) override;
    // One read of what arrives within the time-out.
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    // 1 when bytes are waiting (not how many), 0 when none, -1 on failure.
    int PeekReceiveBuffer() override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;

    // Host and IP port for the next Open; the settings record is not changed.
    virtual ErrorID SetIP(const String& host, unsigned short ip_port);
    virtual ErrorID GetIP(String& host, unsigned short& ip_port);
    virtual ErrorID ChangeSettings();
    virtual ErrorID SetQueueSizes(unsigned long input, unsigned long output);
    // How long a client's Open waits for the connection (ms, 20000 unless
    // set); the wait also ends on the report's cancel and on Close.
    void SetConnectTimeout(unsigned long timeout) { m_connect_timeout = timeout; }

protected:
    // Socket start-up and clean-up of the hand-held's socket library; the
    // sockets here need none, the flag keeps the bookkeeping.
    virtual ErrorID GuaranteeWSAStarted();
    virtual ErrorID PerformWSACleanupIfNeeded();
    // Closes the socket; with report_errors a failure is recorded and
    // returned, else 0.
    virtual ErrorID CloseSocket(bool report_errors);
    // Waits up to timeout for bytes, a second at a time, asking the report
    // for a cancel in between: 0 readable, 4 time-out, 263 no socket, 234.
    virtual ErrorID WaitForDataStatus(unsigned long timeout, StatusReport* report);
    // One send or receive: the byte count, 0 when the peer closed, -1.
    virtual int SocketSend(const void* data, unsigned int count);
    virtual int SocketReceive(void* buffer, unsigned int count);

    // One wait for readable bytes: 0, 4 (not recorded), 263.
    ErrorID WaitForData(int timeout);
    // Records 488 (time-out) or 489 (host unreachable) when they apply, then
    // 265 with the OS error; returns 265.
    ErrorID ReportSocketError(int os_error);
    // Whether an empty read means the peer closed (streams) rather than an
    // empty datagram.
    virtual bool IsStream() const { return true; }
    // The size of the datagram waiting to be read; -1 for a stream (or when
    // none is waiting).
    virtual int NextDatagramSize() { return -1; }
    // Whether the waiting datagram fits room bytes. One that does not is
    // left queued when bytes were read before it (already_read), else it is
    // dropped and ErrorID 262 (EMSGSIZE) recorded: a datagram is never cut.
    bool DatagramFits(unsigned int room, bool already_read, ErrorID& refused);
    // "Name: text" as a port comment, formatted as printf does.
    void PortComment(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A comment straight to the debug log (filter 128) when it is on.
    static void LogComment(const char* format, ...) __attribute__((format(printf, 1, 2)));

    std::atomic<int> m_socket;
    unsigned short m_port_number;
    String m_host_name;
    bool m_wsa_started;

private:
    void Construct();
    // Waits for a non-blocking connect of fd: 0, or the OS error (ETIMEDOUT
    // at the deadline, ECANCELED when Close aborted it), or -1 when the
    // report was cancelled.
    int WaitForConnect(int fd, StatusReport* report);

    unsigned long m_connect_timeout = 20000;
    // An Open is under way; Close sets the abort flag and wakes its connect
    // through the pipe.
    bool m_connecting = false;
    std::atomic<bool> m_abort_connect{false};

    // A reader blocked in WaitForReadEvent is woken through this pipe before
    // its socket is closed.
    std::mutex m_wait_lock;
    std::condition_variable m_waiter_left;
    int m_waiters;
    int m_wake_pipe[2];
};

class UdpSocketPort : public SocketPort
{
public:
    UdpSocketPort();
    UdpSocketPort(const String& host, int ip_port);
    UdpSocketPort(int socket, const String& remote);
    ~UdpSocketPort() override;

    // Sender (a host) or listener (no host, or "0.0.0.0").
    ErrorID Open(StatusReport* report) override;
    // The dotted address of the sender of the last datagram read.
    virtual String GetFromIP();

protected:
    int SocketSend(const void* data, unsigned int count) override;
    int SocketReceive(void* buffer, unsigned int count) override;
    bool IsStream() const override { return false; }
    int NextDatagramSize() override;

    sockaddr_in m_to_address;
    sockaddr_in m_from_address;
};

// The first IPv4 address of a name lookup of host (network byte order), or 0;
// error receives the lookup's failure code.
uint32_t ResolveHostAddress(const String& host, int& error);
// The dotted local address of a socket; empty when it cannot be read.
String GetLocalSocketAddress(int socket);
