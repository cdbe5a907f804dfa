#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <platform/PseudoTerminalPairs.h>
#include <platform/SerialPort.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

// "COM97:" and "com97" name the same port.
std::string PortKey(const std::string& name)
{
    std::string key = name;
    while (!key.empty() && key.back() == ':')
        key.pop_back();
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// One pseudo-terminal: the master side the relay uses, the slave's path the
// port opens, and a slave descriptor held open so that the master never sees
// a hang-up while no program has the port open.
struct Terminal
{
    int master = -1;
    int held_slave = -1;
    std::string path;

    bool Make()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return false;
        char name[128] = {};
        if (::ptsname_r(master, name, sizeof name) != 0)
            return false;
        path = name;
        held_slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (held_slave < 0)
            return false;
        termios tio{};
        if (::tcgetattr(held_slave, &tio) == 0)
        {
            ::cfmakeraw(&tio);
            ::tcsetattr(held_slave, TCSANOW, &tio);
        }
        const int flags = ::fcntl(master, F_GETFL);
        ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
        return true;
    }

    void Release()
    {
        if (held_slave >= 0)
            ::close(held_slave);
        if (master >= 0)
            ::close(master);
        held_slave = master = -1;
    }
};

class Pair
{
public:
    std::string first;
    std::string second;
    Terminal a;
    Terminal b;

    bool Start()
    {
        m_stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_stop < 0 || !a.Make() || !b.Make())
            return false;
        m_relay = std::thread([this] { Relay(); });
        return true;
    }

    ~Pair()
    {
        if (m_relay.joinable())
        {
            const uint64_t one = 1;
            ssize_t ignored = ::write(m_stop, &one, sizeof one);
            (void)ignored;
            m_relay.join();
        }
        a.Release();
        b.Release();
        if (m_stop >= 0)
            ::close(m_stop);
    }

private:
    // Copies what one side's program wrote to the other side's input.
    static void Move(int from, int to)
    {
        char buffer[4096];
        for (;;)
        {
            const ssize_t n = ::read(from, buffer, sizeof buffer);
            if (n <= 0)
                return;
            ssize_t done = 0;
            while (done < n)
            {
                const ssize_t w = ::write(to, buffer + done, static_cast<size_t>(n - done));
                if (w <= 0)
                    break; // the far end's input queue is full
                done += w;
            }
        }
    }

    void Relay()
    {
        for (;;)
        {
            pollfd p[3] = {{a.master, POLLIN, 0}, {b.master, POLLIN, 0}, {m_stop, POLLIN, 0}};
            const int r = ::poll(p, 3, -1);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 || (p[2].revents & POLLIN) != 0)
                return;
            if ((p[0].revents & POLLIN) != 0)
                Move(a.master, b.master);
            if ((p[1].revents & POLLIN) != 0)
                Move(b.master, a.master);
            // A hang-up cannot happen while the slaves are held; anything
            // else unexpected ends the relay rather than spinning.
            if (((p[0].revents | p[1].revents) & (POLLERR | POLLNVAL)) != 0)
                return;
        }
    }

    int m_stop = -1;
    std::thread m_relay;
};

std::mutex g_lock;
std::vector<std::unique_ptr<Pair>>& Pairs()
{
    static std::vector<std::unique_ptr<Pair>> pairs;
    return pairs;
}

bool InPair(const std::string& key)
{
    for (const auto& pair : Pairs())
        if (pair->first == key || pair->second == key)
            return true;
    return false;
}

void Unmap(const Pair& pair)
{
    SerialPort::MapPortName(pair.first, "");
    SerialPort::MapPortName(pair.second, "");
}

} // namespace

bool PseudoTerminalPairsAvailable()
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool CreatePseudoTerminalPair(const std::string& first, const std::string& second)
{
    const std::string one = PortKey(first);
    const std::string two = PortKey(second);
    if (one.empty() || two.empty() || one == two)
        return false;
    std::lock_guard<std::mutex> lock(g_lock);
    if (InPair(one) || InPair(two))
        return false;
    auto pair = std::make_unique<Pair>();
    pair->first = one;
    pair->second = two;
    if (!pair->Start())
        return false;
    SerialPort::MapPortName(one, pair->a.path);
    SerialPort::MapPortName(two, pair->b.path);
    Pairs().push_back(std::move(pair));
    return true;
}

bool DeletePseudoTerminalPair(const std::string& name)
{
    const std::string key = PortKey(name);
    std::unique_ptr<Pair> gone;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto& pairs = Pairs();
        auto it = std::find_if(pairs.begin(), pairs.end(),
                               [&](const auto& pair) { return pair->first == key || pair->second == key; });
        if (it == pairs.end())
            return false;
        Unmap(**it);
        gone = std::move(*it);
        pairs.erase(it);
    }
    return true;
}

bool DeleteAllPseudoTerminalPairs()
{
    std::vector<std::unique_ptr<Pair>> gone;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (const auto& pair : Pairs())
            Unmap(*pair);
        gone.swap(Pairs());
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> ListPseudoTerminalPairPorts()
{
    std::lock_guard<std::mutex> lock(g_lock);
    std::vector<std::pair<std::string, std::string>> ports;
    for (const auto& pair : Pairs())
    {
        ports.emplace_back(pair->first, pair->a.path);
        ports.emplace_back(pair->second, pair->b.path);
    }
    return ports;
}
