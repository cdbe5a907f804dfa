#include <atomic>
#include <cerrno>
#include <platform/BluetoothStack.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

std::atomic<BluetoothStack*> g_installed{nullptr};

int WaitFor(unsigned socket, short events, int timeout_ms, int& error)
{
    pollfd p{};
    p.fd = static_cast<int>(socket);
    p.events = events;
    for (;;)
    {
        int n = ::poll(&p, 1, timeout_ms < 0 ? -1 : timeout_ms);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = errno;
            return -1;
        }
        if (n == 0)
            return 0;
        if (p.revents & POLLNVAL)
        {
            error = EBADF;
            return -1;
        }
        // A hang-up or an error counts as readable: the next receive reports it.
        return 1;
    }
}

} // namespace

BluetoothStack::~BluetoothStack() = default;

int BluetoothStack::WaitReadable(unsigned socket, int timeout_ms, int& error)
{
    return WaitFor(socket, POLLIN, timeout_ms, error);
}

int BluetoothStack::WaitWritable(unsigned socket, int timeout_ms, int& error)
{
    return WaitFor(socket, POLLOUT, timeout_ms, error);
}

long BluetoothStack::Receive(unsigned socket, void* buffer, unsigned long count, int& error)
{
    for (;;)
    {
        ssize_t n = ::recv(static_cast<int>(socket), buffer, count, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        return static_cast<long>(n);
    }
}

long BluetoothStack::Send(unsigned socket, const void* data, unsigned long count, int& error)
{
    for (;;)
    {
        ssize_t n = ::send(static_cast<int>(socket), data, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        return static_cast<long>(n);
    }
}

int BluetoothStack::Shutdown(unsigned socket)
{
    return ::shutdown(static_cast<int>(socket), SHUT_RDWR) == 0 ? 0 : errno;
}

int BluetoothStack::CloseSocket(unsigned socket)
{
    return ::close(static_cast<int>(socket)) == 0 ? 0 : errno;
}

// Scripted stack.

ScriptedBluetoothStack::ScriptedBluetoothStack() = default;

ScriptedBluetoothStack::~ScriptedBluetoothStack()
{
    for (auto& pair : m_pairs)
        ::close(pair.second);
    for (auto& peer : m_peers)
        ::close(peer.second);
}

void ScriptedBluetoothStack::AddDevice(const Device& device)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_devices.push_back(device);
}

void ScriptedBluetoothStack::SetHardwareStatus(int status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_status = status;
}

void ScriptedBluetoothStack::SetStartupError(int error)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_startup_error = error;
}

void ScriptedBluetoothStack::SetInquiryError(int error)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_inquiry_error = error;
}

void ScriptedBluetoothStack::SetSocketError(int error)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_socket_error = error;
}

int ScriptedBluetoothStack::StartupCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_startups;
}

int ScriptedBluetoothStack::CleanupCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_cleanups;
}

std::string ScriptedBluetoothStack::StackPIN(uint64_t address) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_stack_pins.find(address);
    return it == m_stack_pins.end() ? std::string() : it->second;
}

std::string ScriptedBluetoothStack::LastSocketPIN() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_last_socket_pin;
}

uint8_t ScriptedBluetoothStack::LastConnectChannel() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_last_channel;
}

int ScriptedBluetoothStack::ConnectCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connects;
}

int ScriptedBluetoothStack::TakePeer(uint64_t address)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_peers.find(address);
    if (it == m_peers.end())
        return -1;
    int fd = it->second;
    m_peers.erase(it);
    return fd;
}

const ScriptedBluetoothStack::Device* ScriptedBluetoothStack::Find(uint64_t address) const
{
    for (const Device& device : m_devices)
        if (device.address == address)
            return &device;
    return nullptr;
}

bool ScriptedBluetoothStack::GetHardwareStatus(int& status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_status < 0)
        return false;
    status = m_status;
    return true;
}

int ScriptedBluetoothStack::Startup()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_startup_error)
        return m_startup_error;
    ++m_startups;
    return 0;
}

void ScriptedBluetoothStack::Cleanup()
{
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_cleanups;
}

int ScriptedBluetoothStack::Inquiry(std::vector<BluetoothInquiryResult>& devices)
{
    std::lock_guard<std::mutex> lock(m_lock);
    devices.clear();
    if (m_inquiry_error)
        return m_inquiry_error;
    for (const Device& device : m_devices)
        devices.push_back({device.address, device.name});
    return 0;
}

int ScriptedBluetoothStack::ServiceSearch(uint64_t address, uint16_t, uint16_t, uint16_t,
                                          std::vector<uint8_t>& answer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    answer.clear();
    const Device* device = Find(address);
    if (!device)
        return EHOSTUNREACH;
    if (device->sdp_error)
        return device->sdp_error;
    answer = device->sdp_answer;
    return 0;
}

bool ScriptedBluetoothStack::SetPIN(uint64_t address, const std::string& pin)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stack_pins[address] = pin;
    return true;
}

unsigned ScriptedBluetoothStack::CreateRfcommSocket(int& error)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_socket_error)
    {
        error = m_socket_error;
        return kInvalidSocket;
    }
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    {
        error = errno;
        return kInvalidSocket;
    }
    m_pairs[static_cast<unsigned>(fds[0])] = fds[1];
    return static_cast<unsigned>(fds[0]);
}

int ScriptedBluetoothStack::SetSocketPIN(unsigned socket, const std::string& pin)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_pairs.count(socket))
        return EBADF;
    m_socket_pins[socket] = pin;
    m_last_socket_pin = pin;
    return 0;
}

int ScriptedBluetoothStack::Connect(unsigned socket, uint64_t address, uint8_t channel)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto pair = m_pairs.find(socket);
    if (pair == m_pairs.end() || pair->second < 0)
        return EBADF;
    m_last_channel = channel;
    const Device* device = Find(address);
    if (!device)
        return EHOSTUNREACH;
    if (device->channel != channel)
        return ECONNREFUSED;
    if (!device->pin.empty())
    {
        auto socket_pin = m_socket_pins.find(socket);
        auto stack_pin = m_stack_pins.find(address);
        bool matches = (socket_pin != m_socket_pins.end() && socket_pin->second == device->pin) ||
                       (stack_pin != m_stack_pins.end() && stack_pin->second == device->pin);
        if (!matches)
            return EACCES;
    }
    ++m_connects;
    auto old = m_peers.find(address);
    if (old != m_peers.end())
        ::close(old->second);
    m_peers[address] = pair->second;
    pair->second = -1;
    return 0;
}

int ScriptedBluetoothStack::CloseSocket(unsigned socket)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto pair = m_pairs.find(socket);
        if (pair != m_pairs.end())
        {
            if (pair->second >= 0)
                ::close(pair->second);
            m_pairs.erase(pair);
        }
        m_socket_pins.erase(socket);
    }
    return BluetoothStack::CloseSocket(socket);
}

BluetoothStack& GetBluetoothStack()
{
    static SystemBluetoothStack system_stack;
    BluetoothStack* stack = g_installed.load(std::memory_order_acquire);
    return stack ? *stack : system_stack;
}

void SetBluetoothStack(BluetoothStack* stack)
{
    g_installed.store(stack, std::memory_order_release);
}
