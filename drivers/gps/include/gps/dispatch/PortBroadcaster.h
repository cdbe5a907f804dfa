#pragma once
// Relays of a base receiver's output to rovers that reach the data collector
// instead of a radio.
//
// PortBroadcaster is a thread that reads a source port and writes every chunk
// (at most 4096 bytes) to each port of its client list. DCIBaseServer is a
// TCP server that adds each accepted client to a broadcaster of the base's
// port; DCIPhoneServer relays the base's port to one output port (an answered
// phone line).
//
// The TCP server listens on the address its creator gives (the loopback
// address when none is given, every address for "0.0.0.0") and serves at most
// DCIBaseServer::kMaxClients clients; further connections are closed at once.
// A client that cannot take a chunk within kOwnedClientSendTimeout ms is too
// slow for a correction stream: it is dropped, so that one stalled client
// never holds up the others. The phone line, the only client of its relay,
// is given a second and kept when a send fails.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/Thread.h>
#include <cstdint>
#include <list>
#include <mutex>

class IPort;
class SocketPort;

// Debug class of the base-station servers.
constexpr uint32_t BASE_SERVER_LOG = 0x100;

class PortBroadcaster : public Thread
{
public:
    static constexpr unsigned long kOwnedClientSendTimeout = 50;
    static constexpr unsigned long kClientSendTimeout = 1000;

    PortBroadcaster(IPort* source, bool owns_clients);
    ~PortBroadcaster() override;

    ErrorID Start(StatusReport* report);
    ErrorID Stop();
    ErrorID Add(IPort* port);
    bool IsValid() const;
    int ConnectedCount() const;
    long GetPortInactiveMS() const;

protected:
    void Entry() override;

private:
    // Sends one chunk to every client, dropping owned clients that fail.
    void Broadcast(const unsigned char* data, unsigned int length);

    std::atomic<bool> m_running{false};
    IPort* m_source_port;
    std::list<IPort*> m_clients;
    std::atomic<uint32_t> m_last_data_time{0};
    bool m_owns_clients;
    mutable std::mutex m_clients_lock;
    bool m_thread_created = false;
};

class DCIBaseServer : public Thread
{
public:
    static constexpr int kMaxClients = 32;

    // host: the address to listen on; empty for the loopback address.
    DCIBaseServer(IPort* source, int tcp_port, const String& host = String());
    ~DCIBaseServer() override;

    ErrorID Start(StatusReport* report);
    ErrorID Stop();
    bool IsValid() const;
    int ConnectedCount() const;
    long GetPortInactiveMS() const;

protected:
    void Entry() override;

private:
    std::atomic<bool> m_running{false};
    SocketPort* m_socket;
    int m_tcp_port;
    String m_host;
    PortBroadcaster m_broadcaster;
    bool m_thread_created = false;
};

class DCIPhoneServer : public Thread
{
public:
    DCIPhoneServer(IPort* source, IPort* output);
    ~DCIPhoneServer() override;

    ErrorID Start(StatusReport* report);
    ErrorID Stop();
    bool IsRunning() const { return m_running; }
    IPort* GetOutputPort() const { return m_output_port; }
    IPort* GetSourcePort() const { return m_source_port; }
    long GetPortInactiveMS() const { return m_broadcaster.GetPortInactiveMS(); }

protected:
    void Entry() override {}

private:
    std::atomic<bool> m_running{false};
    IPort* m_output_port;
    IPort* m_source_port;
    PortBroadcaster m_broadcaster;
};
