#include <algorithm>
#include <arpa/inet.h>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/ports/PortSettingsClass.h>
#include <devcore/ports/SocketPort.h>
#include <fcntl.h>
#include <netdb.h>
#include <new>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{

constexpr int kInvalidSocket = -1;
constexpr unsigned long kNoLimit = 4294967295ul;
constexpr unsigned long kWaitSlice = 1000;
constexpr unsigned kScratchSize = 1024;
constexpr unsigned long kClearRcvrMs = 50;
constexpr int kListenBacklog = 5;

int PollTimeout(unsigned long timeout)
{
    if (timeout >= kNoLimit)
        return -1;
    return timeout > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(timeout);
}

uint32_t Now()
{
    return static_cast<uint32_t>(Uclock());
}

String Dotted(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address, text, sizeof text) == nullptr)
        return String();
    return String(text);
}

// A decimal number at the start of text, 0 without digits, saturating.
unsigned long LeadingNumber(const String& text)
{
    const wchar_t* p = text.c_str();
    while (*p == L' ')
        ++p;
    unsigned long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
        value = value > 0xFFFFFFFFul ? value : value * 10 + static_cast<unsigned long>(*p - L'0');
    return value;
}

bool IsAnyHost(const String& host)
{
    return host.IsEmpty() || host == L"0.0.0.0";
}

// The address a server or listener binds to, in network byte order: the one
// its settings give. "0.0.0.0" asks for every address of the machine; a port
// without a host listens on the loopback address only, so that nothing
// outside the machine reaches it unless the settings say so.
uint32_t ListenAddress(const String& host)
{
    return host == L"0.0.0.0" ? htonl(INADDR_ANY) : htonl(INADDR_LOOPBACK);
}

// The host read as a dotted address in network byte order; 0 or
// 255.255.255.255 when it is none.
uint32_t DottedAddress(const String& host)
{
    in_addr address{};
    if (::inet_aton(host.c_char_str(), &address) == 0)
        return INADDR_NONE;
    return address.s_addr;
}

} // namespace

uint32_t ResolveHostAddress(const String& host, int& error)
{
    error = 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string name = host.c_char_str();
    error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (error != 0 || found == nullptr)
        return 0;
    uint32_t address = 0;
    for (addrinfo* a = found; a != nullptr && address == 0; a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addr != nullptr)
            address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

String GetLocalSocketAddress(int socket)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (socket < 0 || ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET || local.sin_addr.s_addr == 0)
        return String();
    return Dotted(local.sin_addr);
}

// ---------------------------------------------------------------------------

void SocketPort::Construct()
{
    m_settings.m_category = PORT_CATEGORY_SOCKET;
    if (::pipe2(m_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake_pipe[0] = m_wake_pipe[1] = -1;
}

SocketPort::SocketPort()
    : Port(L"Socket Port"), m_socket(kInvalidSocket), m_port_number(0), m_wsa_started(false), m_waiters(0)
{
    Construct();
}

SocketPort::SocketPort(const String& host, int ip_port)
    : Port(L"Socket Port"), m_socket(kInvalidSocket), m_port_number(static_cast<unsigned short>(ip_port)),
      m_host_name(host), m_wsa_started(false), m_waiters(0)
{
    Construct();
}

SocketPort::SocketPort(int socket, const String& remote)
    : Port(L"Socket Port"), m_socket(socket), m_port_number(0), m_wsa_started(false), m_waiters(0)
{
    Construct();
    m_remote_name = remote;
    m_local_name = String(L"Client ") + remote;
    LogComment("SocketPort Constructor for %s", std::string(m_local_name.c_char_str()).c_str());
}

SocketPort::~SocketPort()
{
    SocketPort::Close();
    PerformWSACleanupIfNeeded();
    for (int fd : m_wake_pipe)
        if (fd >= 0)
            ::close(fd);
}

void SocketPort::PortComment(const char* format, ...)
{
    if (m_debug_filter == 0 || !g_debug.exists() || !g_debug->IsDebugLoggingOn(m_debug_filter))
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteDebugComment(line);
}

void SocketPort::LogComment(const char* format, ...)
{
    if (!g_debug.exists() || !g_debug->IsDebugLoggingOn(0xFFFFFFFFu))
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_debug->WriteDebugComment(INSTRUMENT_PORT, "%s", line);
}

String SocketPort::GetRemoteName()
{
    return m_remote_name;
}

bool SocketPort::IsOpen() const
{
    return m_socket.load() != kInvalidSocket;
}

ErrorID SocketPort::SetIP(const String& host, unsigned short ip_port)
{
    m_host_name = host;
    m_port_number = ip_port;
    return 0;
}

ErrorID SocketPort::GetIP(String& host, unsigned short& ip_port)
{
    host = m_host_name;
    ip_port = m_port_number;
    return 0;
}

ErrorID SocketPort::SetSettings(const String& settings)
{
    const unsigned colon = settings.Find(L':');
    if (colon == String::npos)
        return ErrorString(40, settings);
    unsigned next = 0;
    const String port = settings.Token(colon + 1, L':', next);
    m_host_name = settings.Left(colon);
    m_port_number = static_cast<unsigned short>(LeadingNumber(port) & 0xFFFF);
    return 0;
}

ErrorID SocketPort::SetSettings(const PortSettings& settings)
{
    const size_t length = strnlen(settings.m_host, sizeof settings.m_host);
    if (length == 0)
        return ErrorString(488);
    m_settings = settings;
    m_host_name = String(std::string(settings.m_host, length).c_str());
    m_port_number = static_cast<unsigned short>(settings.m_ip_port & 0xFFFF);
    return 0;
}

ErrorID SocketPort::GuaranteeWSAStarted()
{
    m_wsa_started = true;
    return 0;
}

ErrorID SocketPort::PerformWSACleanupIfNeeded()
{
    m_wsa_started = false;
    return 0;
}

ErrorID SocketPort::ReportSocketError(int os_error)
{
    if (os_error == ETIMEDOUT)
        ErrorString(488);
    else if (os_error == EHOSTUNREACH)
        ErrorString(489);
    return ErrorString(265, os_error);
}

ErrorID SocketPort::Open(StatusReport* report)
{
    // From here on a Close from another thread aborts the connect.
    {
        std::lock_guard<std::mutex> wait_lock(m_wait_lock);
        m_abort_connect = false;
        m_connecting = true;
    }
    struct OpenEnds
    {
        SocketPort& port;
        ~OpenEnds()
        {
            std::lock_guard<std::mutex> wait_lock(port.m_wait_lock);
            port.m_connecting = false;
        }
    } open_ends{*this};
    CriticalSectionLocker lock(m_lock);
    const std::string host = m_host_name.c_char_str();
    LogComment("SocketPort::Open %s:%d", host.c_str(), static_cast<int>(m_port_number));
    ErrorID e = GuaranteeWSAStarted();
    if (e != 0)
        return e;
    if (report != nullptr && report->PulseUserCancelled())
        return ErrorString(234);
    if (IsOpen())
        CloseSocket(false);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ErrorString(263);

    if (IsAnyHost(m_host_name))
    {
        // A port closed a moment ago must open again although connections
        // of its last session still linger.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ListenAddress(m_host_name);
        address.sin_port = htons(m_port_number);
        m_socket = fd;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            const int error = errno;
            CloseSocket(false);
            PortComment("Error: SocketPort bind() failed, closed socket, OS error: %d", error);
            return ErrorString(266, error);
        }
        if (::listen(fd, kListenBacklog) != 0)
        {
            const int error = errno;
            CloseSocket(false);
            PortComment("Error: listen() failed, closed socket, OS error: %d", error);
            return ErrorString(267, error);
        }
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        if (m_port_number == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
            m_port_number = ntohs(bound.sin_port);
        m_local_name = String::Format(L"Server Port %d", static_cast<int>(m_port_number));
    }
    else
    {
        int lookup_error = 0;
        uint32_t address = ResolveHostAddress(m_host_name, lookup_error);
        if (address == 0)
            address = DottedAddress(m_host_name);
        if (address == 0 || address == INADDR_NONE)
        {
            const int error = lookup_error != 0 ? lookup_error : errno;
            PortComment("Error: Failed to get address by URL and IP, closed socket, OS error: %d", error);
            if (::close(fd) != 0)
                PortComment("Error: SocketPort closesocket() failed, OS error: %d", errno);
            return ReportSocketError(error);
        }
        LogComment("SocketPort::Open - Connect %s:%hu", host.c_str(), m_port_number);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = address;
        target.sin_port = htons(m_port_number);
        // The connect runs non-blocking under a deadline, so that neither a
        // host that never answers nor a full accept queue can hold the port
        // lock for minutes; the user's cancel and Close end it too.
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int error = 0;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0)
        {
            error = errno;
            if (error == EINPROGRESS || error == EINTR)
                error = WaitForConnect(fd, report);
        }
        ::fcntl(fd, F_SETFL, flags);
        if (error == -1 || error == ECANCELED)
        {
            LogComment("SocketPort::Connect Failed %s", host.c_str());
            ::close(fd);
            return ErrorString(error == -1 ? 234 : 263);
        }
        if (error != 0)
        {
            LogComment("SocketPort::Connect Failed %s", host.c_str());
            PortComment("Error: SocketPort connect() failed, closed socket, OS error: %d", error);
            if (::close(fd) != 0)
                PortComment("Error: SocketPort closesocket() failed, OS error: %d", errno);
            return ReportSocketError(error);
        }
        m_socket = fd;
        const String local = GetLocalSocketAddress(fd);
        if (!local.IsEmpty())
            m_local_name = local;
    }
    {
        // A wake-up left from an earlier session must not end the next wait.
        std::lock_guard<std::mutex> wait_lock(m_wait_lock);
        char scratch[64];
        while (m_wake_pipe[0] >= 0 && ::read(m_wake_pipe[0], scratch, sizeof scratch) > 0)
        {
        }
    }
    // The port is open even when its traffic log cannot be made: that failure
    // is recorded and logged, and Open still reports the open port.
    if (OpenLog(false) != 0)
        PortComment("Error: the port log could not be created");
    return 0;
}

int SocketPort::WaitForConnect(int fd, StatusReport* report)
{
    const uint32_t start = Now();
    int error = ETIMEDOUT;
    for (;;)
    {
        if (m_abort_connect)
        {
            error = ECANCELED;
            break;
        }
        if (report != nullptr && report->PulseUserCancelled())
        {
            error = -1;
            break;
        }
        const unsigned long elapsed = Now() - start;
        if (elapsed >= m_connect_timeout)
            break;
        // Short slices keep the cancel test of the report lively.
        const unsigned long slice = std::min(m_connect_timeout - elapsed, 250ul);
        pollfd p[2] = {{fd, POLLOUT, 0}, {m_wake_pipe[0], POLLIN, 0}};
        const int r = ::poll(p, m_wake_pipe[0] >= 0 ? 2 : 1, static_cast<int>(slice));
        if (r < 0 && errno != EINTR)
        {
            error = errno;
            break;
        }
        if (r > 0 && (p[1].revents & POLLIN) != 0)
        {
            // A wake-up left from an earlier abort; a new one sets the flag
            // before it writes.
            char scratch[64];
            while (::read(m_wake_pipe[0], scratch, sizeof scratch) > 0)
            {
            }
        }
        if (r > 0 && (p[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0)
        {
            int so_error = 0;
            socklen_t length = sizeof so_error;
            error = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &length) != 0 ? errno : so_error;
            break;
        }
    }
    return error;
}

ErrorID SocketPort::Close()
{
    {
        // An Open in progress holds the port lock: wake its connect first,
        // so that it ends and the close can go on.
        std::lock_guard<std::mutex> wait_lock(m_wait_lock);
        if (m_connecting)
        {
            m_abort_connect = true;
            if (m_wake_pipe[1] >= 0)
            {
                const char wake = 1;
                ssize_t ignored = ::write(m_wake_pipe[1], &wake, 1);
                (void)ignored;
            }
        }
    }
    CriticalSectionLocker lock(m_lock);
    LogComment("SocketPort::Close %s", std::string(m_host_name.c_char_str()).c_str());
    CloseLog();
    return CloseSocket(true);
}

ErrorID SocketPort::CloseSocket(bool report_errors)
{
    int fd = kInvalidSocket;
    {
        // Take the socket away first, wake any reader blocked on it and let
        // it leave before the descriptor is closed.
        std::unique_lock<std::mutex> wait_lock(m_wait_lock);
        fd = m_socket.exchange(kInvalidSocket);
        if (fd == kInvalidSocket)
            return 0;
        while (m_waiters > 0)
        {
            if (m_wake_pipe[1] >= 0)
            {
                const char wake = 1;
                ssize_t ignored = ::write(m_wake_pipe[1], &wake, 1);
                (void)ignored;
            }
            m_waiter_left.wait_for(wait_lock, std::chrono::milliseconds(20));
        }
        char scratch[64];
        while (m_wake_pipe[0] >= 0 && ::read(m_wake_pipe[0], scratch, sizeof scratch) > 0)
        {
        }
    }
    PortComment("SocketPort::CloseSocket");
    ErrorID result = 0;
    // A listening or unconnected socket has no sending side to shut down.
    if (::shutdown(fd, SHUT_WR) != 0 && errno != ENOTCONN)
    {
        const int error = errno;
        PortComment("Error: SocketPort shutdown() failed, OS error: %d", error);
        if (report_errors)
            result = ErrorString(30, String::Format(L"Unable to shutdown socket.  OS returned %d", error));
    }
    if (::close(fd) != 0)
    {
        const int error = errno;
        PortComment("Error: SocketPort closesocket() failed, OS error: %d", error);
        if (report_errors)
            result = ErrorString(268, error);
    }
    return report_errors ? result : 0;
}

ErrorID SocketPort::AcceptNewPort(IPort*& port, unsigned long timeout)
{
    CriticalSectionLocker lock(m_lock);
    const int fd = m_socket;
    if (fd == kInvalidSocket)
        return ErrorString(6);
    if (timeout != kNoLimit)
    {
        pollfd p{fd, POLLIN, 0};
        int r;
        do
            r = ::poll(&p, 1, PollTimeout(timeout));
        while (r < 0 && errno == EINTR);
        if (r <= 0)
            return 4;
    }
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int accepted;
    do
        accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    while (accepted < 0 && errno == EINTR);
    if (accepted < 0)
        return ErrorString(269, errno);
    SocketPort* client = new (std::nothrow) SocketPort(accepted, Dotted(peer.sin_addr));
    if (client == nullptr)
    {
        ::close(accepted);
        return ErrorString(20);
    }
    port = client;
    return 0;
}

ErrorID SocketPort::WaitForData(int timeout)
{
    const int fd = m_socket;
    if (fd == kInvalidSocket)
        return 263;
    pollfd p{fd, POLLIN, 0};
    int r;
    do
        r = ::poll(&p, 1, timeout < 0 ? 0 : timeout);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return 4;
    if (r < 0 || (p.revents & POLLNVAL))
    {
        const int error = r < 0 ? errno : EBADF;
        PortComment("SocketPort::WaitForData select SOCKET_ERROR = %d", error);
        CloseSocket(false);
        ErrorString(262, error);
        return 263;
    }
    // As select reports it: readable also when the peer closed or failed,
    // which the following receive then tells.
    return 0;
}

ErrorID SocketPort::WaitForDataStatus(unsigned long timeout, StatusReport* report)
{
    const uint32_t start = Now();
    unsigned long elapsed = 0;
    for (;;)
    {
        const unsigned long slice = std::min(timeout - elapsed, kWaitSlice);
        const ErrorID r = WaitForData(static_cast<int>(slice));
        if (r == 0 || r == 263)
            return r;
        elapsed = Now() - start;
        if (report != nullptr && report->PulseUserCancelled())
            return ErrorString(234);
        if (timeout == 0 || elapsed >= timeout)
            return 4;
    }
}

int SocketPort::SocketSend(const void* data, unsigned int count)
{
    const ssize_t n = ::send(m_socket, data, count, MSG_NOSIGNAL);
    return n < 0 ? -1 : static_cast<int>(n);
}

int SocketPort::SocketReceive(void* buffer, unsigned int count)
{
    ssize_t n;
    do
        n = ::recv(m_socket, buffer, count, 0);
    while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<int>(n);
}

ErrorID SocketPort::Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (report != nullptr && report->PulseUserCancelled())
        return ErrorString(234);
    const int fd = m_socket;
    if (fd == kInvalidSocket)
        return 263;
    if (data == nullptr && count != 0)
        return ErrorString(20);
    m_send_count = 0;

    // A stream socket may take fewer bytes than offered; the rest is sent in
    // further passes within the same time-out, so no caller ever has to
    // resend a tail.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const uint32_t start = Now();
    unsigned int sent = 0;
    do
    {
        unsigned long left = timeout;
        if (timeout != 0 && timeout < kNoLimit)
        {
            const unsigned long elapsed = Now() - start;
            left = elapsed >= timeout ? 0 : timeout - elapsed;
        }
        pollfd p{fd, POLLOUT, 0};
        int r;
        do
            r = ::poll(&p, 1, PollTimeout(left));
        while (r < 0 && errno == EINTR);
        if (r == 0)
        {
            if (sent == 0)
            {
                PortComment("Error: SocketPort::Send() select() timeout");
                return ErrorString(4);
            }
            break;
        }
        if (r < 0)
        {
            const int error = errno;
            PortComment("Error: SocketPort::Send select() failed, OS error: %d", error);
            return ErrorString(261, error);
        }
        // One send call may block for buffer space no longer than what is
        // left of the caller's time-out.
        if (left != 0 && left < kNoLimit)
        {
            timeval limit{static_cast<time_t>(left / 1000), static_cast<suseconds_t>((left % 1000) * 1000)};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        }
        const int n = SocketSend(bytes + sent, count - sent);
        if (n < 0)
        {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)
                continue;
            CloseSocket(false);
            PortComment("Error: SocketPort send() failed, OS error: %d", error);
            return ErrorString(261, error);
        }
        if (n > 0)
            WriteDebugLog("Socket Sent", bytes + sent, static_cast<unsigned>(n), false);
        sent += static_cast<unsigned>(n);
        m_send_count = sent;
        if (n == 0)
            break;
    } while (sent < count);
    if (sent == count)
        return 0;
    PortComment("Error: Writing SocketPort, count mismatch: %d of %d", static_cast<int>(sent),
                static_cast<int>(count));
    return ErrorString(8);
}

ErrorID SocketPort::Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    m_read_count = 0;
    if (!IsOpen())
        return 263;
    if (report != nullptr && report->UserCancelled())
        return ErrorString(234);
    if (buffer == nullptr && count != 0)
        return ErrorString(20);

    const ErrorID r = WaitForDataStatus(timeout, report);
    if (r == 4)
        return ErrorString(4);
    if (r != 0)
        return r;
    ErrorID refused = 0;
    if (!DatagramFits(count, false, refused))
        return refused;
    const int n = SocketReceive(buffer, count);
    if (n < 0)
    {
        const int error = errno;
        CloseSocket(false);
        PortComment("Error: SocketPort recv() failed, OS error: %d", error);
        return ErrorString(262, error);
    }
    if (n == 0 && IsStream())
    {
        CloseSocket(false);
        PortComment("Error: SocketPort::Receive no data, socket closed gracefully");
        return ErrorString(280);
    }
    m_read_count = static_cast<uint32_t>(n);
    WriteLog(buffer, m_read_count);
    WriteDebugLog("Socket Rcvd", buffer, m_read_count, true);
    if (m_read_count < count)
        static_cast<unsigned char*>(buffer)[m_read_count] = 0;
    return 0;
}

ErrorID SocketPort::ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                        unsigned long gap, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (count == 0)
        return 0;
    m_read_count = 0;
    if (!IsOpen())
    {
        PortComment("Error: SocketPort::ReceiveUntilTimeout () INVALID_SOCKET");
        return 263;
    }
    if (report != nullptr && report->UserCancelled())
        return ErrorString(234);
    if (buffer == nullptr)
        return ErrorString(20);
    auto* bytes = static_cast<unsigned char*>(buffer);

    uint32_t mark = Now();
    unsigned long wait = first;
    unsigned long elapsed = 0;
    do
    {
        bool arrived = false;
        const ErrorID r = WaitForDataStatus(wait - elapsed, report);
        if (r == 263)
            return 263;
        if (r != 0)
        {
            if (first == 0)
                return 0;
            PortComment("SocketPort::ReceiveUntilTimeout() select() timeout %d",
                        static_cast<int>(wait - elapsed));
        }
        else
        {
            ErrorID refused = 0;
            if (!DatagramFits(count - m_read_count, m_read_count > 0, refused))
            {
                if (refused != 0)
                    return refused;
                break;
            }
            const int n = SocketReceive(bytes + m_read_count, count - m_read_count);
            if (n < 0)
            {
                const int error = errno;
                CloseSocket(false);
                PortComment("Error: SocketPort recv() failed, OS error: %d", error);
                return ErrorString(262, error);
            }
            if (n == 0 && IsStream())
            {
                CloseSocket(false);
                PortComment("Error: SocketPort::ReceiveUntilTimeout no data, socket closed gracefully");
                return ErrorString(280);
            }
            WriteDebugLog("Socket Rcvd", bytes + m_read_count, static_cast<unsigned>(n), false);
            m_read_count += static_cast<uint32_t>(n);
            arrived = n > 0;
            if (first == 0)
                break;
        }
        if (m_read_count > 0)
            wait = gap;
        if (arrived)
            mark = Now();
        elapsed = Now() - mark;
        if (report != nullptr && report->PulseUserCancelled())
            return ErrorString(234);
    } while (m_read_count < count && wait != 0 && wait > elapsed);

    WriteLog(bytes, m_read_count);
    if (m_read_count < count)
        bytes[m_read_count] = 0;
    if (m_read_count == count)
        return 0;
    if (first != 0 && m_read_count == 0)
    {
        PortComment("SocketPort::ReceiveUntilTimeout no data");
        return ErrorString(41);
    }
    return 0;
}

bool SocketPort::DatagramFits(unsigned int room, bool already_read, ErrorID& refused)
{
    refused = 0;
    const int size = NextDatagramSize();
    if (size < 0 || static_cast<unsigned int>(size) <= room)
        return true;
    if (already_read)
        return false;
    char scratch[1];
    const ssize_t ignored = ::recv(m_socket, scratch, 0, MSG_DONTWAIT);
    (void)ignored;
    PortComment("Error: SocketPort datagram of %d bytes dropped, room for %u", size, room);
    refused = ErrorString(262, EMSGSIZE);
    return false;
}

ErrorID SocketPort::WaitForReadEvent()
{
    int fd;
    {
        std::lock_guard<std::mutex> wait_lock(m_wait_lock);
        fd = m_socket;
        if (fd != kInvalidSocket)
            ++m_waiters;
    }
    if (fd == kInvalidSocket)
    {
        PortComment("SocketPort::WaitForReadEvent INVALID_SOCKET sleeping for 500 ms");
        Usleep(500);
        return 263;
    }
    pollfd p[2] = {{fd, POLLIN, 0}, {m_wake_pipe[0], POLLIN, 0}};
    int r;
    do
        r = ::poll(p, 2, -1);
    while (r < 0 && errno == EINTR);
    {
        std::lock_guard<std::mutex> wait_lock(m_wait_lock);
        --m_waiters;
        m_waiter_left.notify_all();
    }
    if (r < 0 || (p[1].revents & POLLIN) || (p[0].revents & POLLNVAL))
    {
        PortComment("SocketPort::WaitForReadEvent SOCKET_ERROR sleeping for 500 ms");
        Usleep(500);
        return 263;
    }
    if (p[0].revents == 0)
    {
        PortComment("SocketPort::WaitForReadEvent ERR_TIMEOUT");
        return 4;
    }
    return 0;
}

void SocketPort::AbortReadEvent()
{
    if (!IsOpen())
    {
        PortComment("SocketPort::AbortReadEvent INVALID_SOCKET");
        return;
    }
    PortComment("SocketPort::AbortReadEvent calling close");
    Close();
    PortComment("SocketPort::AbortReadEvent done");
}

ErrorID SocketPort::ClearRcvr()
{
    const uint32_t start = Now();
    unsigned char scratch[kScratchSize];
    unsigned long total = 0;
    unsigned read = 0;
    do
    {
        ReceiveUntilTimeout(scratch, sizeof scratch, 0, 0, nullptr);
        read = m_read_count;
        total += read;
    } while (read == sizeof scratch && Now() - start < kClearRcvrMs);
    PortComment("ClearRcvr duration: %u, read: %d", static_cast<unsigned>(Now() - start),
                static_cast<int>(total));
    return 0;
}

int SocketPort::PeekReceiveBuffer()
{
    const ErrorID r = WaitForDataStatus(0, nullptr);
    return r == 0 ? 1 : r == 4 ? 0 : -1;
}

ErrorID SocketPort::ClearErrs()
{
    return 0;
}

ErrorID SocketPort::ClearXmit()
{
    return 0;
}

ErrorID SocketPort::Flush()
{
    return 0;
}

ErrorID SocketPort::GetReceiveTimeout(unsigned long&) const
{
    return ErrorString(29);
}

ErrorID SocketPort::GetSendTimeout(unsigned long&) const
{
    return ErrorString(29);
}

ErrorID SocketPort::SetReceiveTimeout(unsigned long, unsigned long, unsigned long)
{
    return ErrorString(29);
}

ErrorID SocketPort::SetSendTimeout(unsigned long, unsigned long)
{
    return ErrorString(29);
}

ErrorID SocketPort::SetQueueSizes(unsigned long, unsigned long)
{
    return ErrorString(29);
}

ErrorID SocketPort::ChangeSettings()
{
    return ErrorString(29);
}

// ---------------------------------------------------------------------------

UdpSocketPort::UdpSocketPort() : SocketPort(), m_to_address{}, m_from_address{} {}

UdpSocketPort::UdpSocketPort(const String& host, int ip_port)
    : SocketPort(host, ip_port), m_to_address{}, m_from_address{}
{
}

UdpSocketPort::UdpSocketPort(int socket, const String&)
    : SocketPort(socket, String()), m_to_address{}, m_from_address{}
{
}

UdpSocketPort::~UdpSocketPort() = default;

ErrorID UdpSocketPort::Open(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    const std::string host = m_host_name.c_char_str();
    LogComment("UdpSocketPort::Open %s:%d", host.c_str(), static_cast<int>(m_port_number));
    ErrorID e = GuaranteeWSAStarted();
    if (e != 0)
        return e;
    if (report != nullptr && report->PulseUserCancelled())
        return ErrorString(234);
    if (IsOpen())
        CloseSocket(false);

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ErrorString(263);
    m_socket = fd;
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    {
        CloseSocket(false);
        return ErrorString(263);
    }
    m_to_address = sockaddr_in{};
    m_to_address.sin_family = AF_INET;
    m_to_address.sin_addr.s_addr = ListenAddress(m_host_name);
    m_to_address.sin_port = htons(m_port_number);

    if (!IsAnyHost(m_host_name))
    {
        if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        {
            CloseSocket(false);
            return ErrorString(263);
        }
        uint32_t address = 0;
        if (IsIPAddress(m_host_name))
            address = DottedAddress(m_host_name);
        else
        {
            int lookup_error = 0;
            address = ResolveHostAddress(m_host_name, lookup_error);
            if (address == 0)
            {
                CloseSocket(false);
                ReportSocketError(lookup_error);
                return ErrorString(264);
            }
        }
        m_to_address.sin_addr.s_addr = address;
        // A client talks to one peer: connected, it receives nothing from
        // any other sender. A broadcast has no one peer to connect to.
        if (address != htonl(INADDR_BROADCAST) &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&m_to_address), sizeof m_to_address) != 0)
        {
            const int error = errno;
            CloseSocket(false);
            return ReportSocketError(error);
        }
        const String local = GetLocalSocketAddress(fd);
        if (!local.IsEmpty())
            m_local_name = local;
    }
    else
    {
        if (::bind(fd, reinterpret_cast<sockaddr*>(&m_to_address), sizeof m_to_address) != 0)
        {
            const int error = errno;
            CloseSocket(false);
            return ErrorString(266, error);
        }
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        if (m_port_number == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        {
            m_port_number = ntohs(bound.sin_port);
            m_to_address.sin_port = bound.sin_port;
        }
    }
    // The port is open even when its traffic log cannot be made: that failure
    // is recorded and logged, and Open still reports the open port.
    if (OpenLog(false) != 0)
        PortComment("Error: the port log could not be created");
    return 0;
}

int UdpSocketPort::SocketSend(const void* data, unsigned int count)
{
    const ssize_t n = ::sendto(m_socket, data, count, MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&m_to_address), sizeof m_to_address);
    return n < 0 ? -1 : static_cast<int>(n);
}

int UdpSocketPort::SocketReceive(void* buffer, unsigned int count)
{
    socklen_t length = sizeof m_from_address;
    ssize_t n;
    do
        n = ::recvfrom(m_socket, buffer, count, 0, reinterpret_cast<sockaddr*>(&m_from_address), &length);
    while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<int>(n);
}

int UdpSocketPort::NextDatagramSize()
{
    char scratch[1];
    const ssize_t n = ::recv(m_socket, scratch, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    return n < 0 ? -1 : static_cast<int>(std::min<ssize_t>(n, INT_MAX));
}

String UdpSocketPort::GetFromIP()
{
    return Dotted(m_from_address.sin_addr);
}
