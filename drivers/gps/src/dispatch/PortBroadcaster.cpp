#include <basekit/DebugLog.h>
#include <devcore/ports/IPort.h>
#include <devcore/ports/SocketPort.h>
#include <gps/dispatch/PortBroadcaster.h>
#include <string>

namespace
{
constexpr DebugFilter kLog = static_cast<DebugFilter>(BASE_SERVER_LOG);

void Log(const char* text)
{
    if (g_debug->IsDebugLoggingOn(kLog))
        g_debug->WriteDebugComment(kLog, "%s", text);
}

void Log(const char* format, const char* value)
{
    if (g_debug->IsDebugLoggingOn(kLog))
        g_debug->WriteDebugComment(kLog, format, value);
}

// Asks the thread to stop and waits for it a while; a thread that does not
// end in time is left to end by itself.
void StopThread(Thread& thread, bool created)
{
    thread.Stop();
    if (created)
        thread.Join(3000);
}
} // namespace

PortBroadcaster::PortBroadcaster(IPort* source, bool owns_clients)
    : m_source_port(source), m_owns_clients(owns_clients)
{
}

PortBroadcaster::~PortBroadcaster()
{
    Stop();
}

ErrorID PortBroadcaster::Start(StatusReport* report)
{
    Log("PortBroadcaster::Start");
    if (m_running)
        return 0;
    if (m_source_port == nullptr)
        return ErrorString(21, L"m_source_port in PortBroadcaster::Start");
    if (!m_source_port->IsOpen())
    {
        if (ErrorID e = m_source_port->Open(report))
            return e;
    }
    if (!Create(nullptr, 0, this, "PortBroadcaster"))
        return ErrorString(161);
    m_thread_created = true;
    SetPriority(5);
    m_running = true;
    Resume();
    Log("PortBroadcaster::Start done");
    return 0;
}

ErrorID PortBroadcaster::Stop()
{
    StopThread(*this, m_thread_created);
    if (!m_owns_clients)
        return 0;
    std::lock_guard<std::mutex> guard(m_clients_lock);
    for (IPort* client : m_clients)
    {
        Log("Deleting %s", std::string(client->GetLocalName().c_char_str()).c_str());
        client->Close();
        client->Release();
    }
    m_clients.clear();
    // Released once: forgotten at once, so a second Stop releases nothing.
    if (m_source_port != nullptr)
    {
        m_source_port->Release();
        m_source_port = nullptr;
    }
    return 0;
}

ErrorID PortBroadcaster::Add(IPort* port)
{
    std::lock_guard<std::mutex> guard(m_clients_lock);
    m_clients.push_back(port);
    return 0;
}

bool PortBroadcaster::IsValid() const
{
    return m_source_port != nullptr && m_source_port->IsOpen();
}

int PortBroadcaster::ConnectedCount() const
{
    std::lock_guard<std::mutex> guard(m_clients_lock);
    return static_cast<int>(m_clients.size());
}

long PortBroadcaster::GetPortInactiveMS() const
{
    const uint32_t last = m_last_data_time;
    if (last == 0)
        return -1;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    return static_cast<long>(now >= last ? now - last : last - now);
}

void PortBroadcaster::Entry()
{
    unsigned char buffer[4096];
    while (!TestStop())
    {
        if (m_source_port->Receive(buffer, sizeof buffer, 0, nullptr) != 0 ||
            m_source_port->GetReadCount() == 0)
        {
            Usleep(50);
            continue;
        }
        const uint32_t now = static_cast<uint32_t>(Uclock());
        m_last_data_time = now == 0 ? 1 : now;
        if (ConnectedCount() == 0)
        {
            Usleep(500);
            continue;
        }
        Broadcast(buffer, m_source_port->GetReadCount());
    }
    m_running = false;
}

void PortBroadcaster::Broadcast(const unsigned char* data, unsigned int length)
{
    Log("PortBroadcaster Calling Send");
    const unsigned long timeout = m_owns_clients ? kOwnedClientSendTimeout : kClientSendTimeout;
    std::lock_guard<std::mutex> guard(m_clients_lock);
    for (auto client = m_clients.begin(); client != m_clients.end();)
    {
        if ((*client)->Send(data, length, timeout, nullptr) == 0)
        {
            ++client;
            continue;
        }
        Log("Send Failed!");
        if (!m_owns_clients)
        {
            ++client;
            continue;
        }
        Log("PortBroadcaster::Start Removing port");
        (*client)->Close();
        (*client)->Release();
        Log("calling erase");
        client = m_clients.erase(client);
        Log("erase done");
    }
    Log("done with for loop");
}

DCIBaseServer::DCIBaseServer(IPort* source, int tcp_port, const String& host)
    : m_socket(new SocketPort()), m_tcp_port(tcp_port), m_host(host), m_broadcaster(source, true)
{
}

DCIBaseServer::~DCIBaseServer()
{
    Stop();
    m_broadcaster.Stop();
    m_socket->Release();
}

ErrorID DCIBaseServer::Start(StatusReport* report)
{
    Log("DCIBaseServer::Start");
    if (m_running)
        return 0;
    if (!m_socket->IsOpen())
    {
        const std::string settings = std::string(m_host.c_char_str()) + ":" + std::to_string(m_tcp_port);
        Log("Server socket Port %s", settings.c_str());
        if (ErrorID e = m_socket->SetSettings(String(settings.c_str())))
            return e;
        if (ErrorID e = m_socket->Open(report))
            return e;
    }
    if (ErrorID e = m_broadcaster.Start(report))
        return e;
    if (!Create(nullptr, 0, this, "DCIBaseServer"))
        return ErrorString(161);
    m_thread_created = true;
    SetPriority(5);
    m_running = true;
    Resume();
    return 0;
}

ErrorID DCIBaseServer::Stop()
{
    StopThread(*this, m_thread_created);
    m_socket->Close();
    return 0;
}

bool DCIBaseServer::IsValid() const
{
    return m_socket->IsOpen() && m_broadcaster.IsValid();
}

int DCIBaseServer::ConnectedCount() const
{
    return m_broadcaster.ConnectedCount();
}

long DCIBaseServer::GetPortInactiveMS() const
{
    return m_broadcaster.GetPortInactiveMS();
}

void DCIBaseServer::Entry()
{
    m_running = true;
    while (!TestStop())
    {
        IPort* client = nullptr;
        if (m_socket->AcceptNewPort(client, 1000) != 0 || client == nullptr)
            continue;
        if (m_broadcaster.ConnectedCount() >= kMaxClients)
        {
            Log("DCIBaseServer refusing %s: too many clients",
                std::string(client->GetRemoteName().c_char_str()).c_str());
            client->Close();
            client->Release();
            continue;
        }
        m_broadcaster.Add(client);
    }
    m_running = false;
}

DCIPhoneServer::DCIPhoneServer(IPort* source, IPort* output)
    : m_output_port(output), m_source_port(source), m_broadcaster(source, false)
{
    m_broadcaster.Add(output);
}

DCIPhoneServer::~DCIPhoneServer()
{
    Stop();
}

ErrorID DCIPhoneServer::Start(StatusReport* report)
{
    Log("DCIPhoneServer::Start");
    if (m_running)
        return 0;
    if (ErrorID e = m_broadcaster.Start(report))
        return e;
    m_running = true;
    return 0;
}

ErrorID DCIPhoneServer::Stop()
{
    if (m_output_port != nullptr)
        m_output_port->Close();
    m_running = false;
    return 0;
}
