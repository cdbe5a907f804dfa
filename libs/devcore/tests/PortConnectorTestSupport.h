#pragma once
// Test ports for the port connectors: a port fed by the test whose read wait
// blocks like a device's until bytes arrive, the wait is aborted, the port
// closes or the test makes waits fail; and a pseudo-terminal pair whose
// master side plays the device at the far end of a serial port.

#include <algorithm>
#include <atomic>
#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <devcore/ports/Port.h>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>

// Runs f on another thread and tells whether it ended within the limit.
template <class F> bool EndsWithinSeconds(F f, int seconds)
{
    auto done = std::async(std::launch::async, f);
    return done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
}

// Records errors as "E<code>" with the text argument of the codes that carry
// one here (21 and 272 a text, 2 a number), so that tests see what was said.
class PortErrorCapture
{
public:
    PortErrorCapture()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&Text);
        g_errors->FlushErrors();
    }
    ~PortErrorCapture()
    {
        g_errors->AssignGetStringFunction(m_previous);
        g_errors->FlushErrors();
    }
    PortErrorCapture(const PortErrorCapture&) = delete;
    PortErrorCapture& operator=(const PortErrorCapture&) = delete;

    static bool Contains(const std::wstring& text)
    {
        StringList list;
        g_errors->PeekErrors(list);
        for (const auto& recorded : list)
            if (std::wstring(recorded.c_str()) == text)
                return true;
        return false;
    }

private:
    static bool Text(ErrorID code, String& text)
    {
        if (code == 21 || code == 272)
            text = String::Format(L"E%d %%s", code);
        else if (code == 2)
            text = String::Format(L"E%d %%d", code);
        else
            text = String::Format(L"E%d", code);
        return true;
    }
    GetErrorStringFunction m_previous;
};

class QueuePort : public Port
{
public:
    explicit QueuePort(const wchar_t* name = L"COM1", bool* released = nullptr)
        : Port(String(name)), m_released(released)
    {
    }
    ~QueuePort() override
    {
        if (m_released != nullptr)
            *m_released = true;
    }

    void Feed(const std::string& bytes)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_incoming += bytes;
        m_changed.notify_all();
    }
    // While set, every wait for data fails at once.
    void FailWaits(bool fail)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_fail_waits = fail;
        m_changed.notify_all();
    }
    std::string Sent()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_sent;
    }
    // Waits up to ms until at least count bytes were sent to the port.
    std::string WaitForSent(size_t count, int ms = 5000)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_changed.wait_for(hold, std::chrono::milliseconds(ms), [&] { return m_sent.size() >= count; });
        return m_sent;
    }

    ErrorID WaitForReadEvent() override
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_changed.wait(hold, [&] { return !m_incoming.empty() || m_aborted || m_fail_waits || !m_open; });
        if (m_aborted || m_fail_waits)
        {
            m_aborted = false;
            return 377;
        }
        return m_open ? 0 : 6;
    }
    void AbortReadEvent() override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_aborted = true;
        m_changed.notify_all();
    }
    ErrorID Open(StatusReport*) override
    {
        if (m_open_result != 0)
            return ErrorString(m_open_result);
        std::lock_guard<std::mutex> hold(m_mutex);
        m_open = true;
        ++m_opens;
        m_changed.notify_all();
        return 0;
    }
    ErrorID Close() override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_open = false;
        m_changed.notify_all();
        return 0;
    }
    ErrorID SetSettings(const PortSettings&) override { return 0; }
    using Port::SetSettings;
    bool IsOpen() const override { return m_open; }
    ErrorID Receive(void* buffer, unsigned int count, unsigned long, StatusReport*) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_read_count = 0;
        ++m_receives;
        if (!m_open)
            return ErrorString(6);
        const size_t n = std::min<size_t>(count, m_incoming.size());
        std::memcpy(buffer, m_incoming.data(), n);
        m_incoming.erase(0, n);
        m_read_count = static_cast<uint32_t>(n);
        return n != 0 ? 0 : 41;
    }
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long,
                                StatusReport* report) override
    {
        return Receive(buffer, count, first, report);
    }
    ErrorID Send(const void* data, unsigned int count, unsigned long, StatusReport*) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_send_count = 0;
        if (!m_open)
            return ErrorString(6);
        m_sent.append(static_cast<const char*>(data), count);
        m_send_count = count;
        m_changed.notify_all();
        return 0;
    }
    ErrorID ClearErrs() override { return 0; }
    ErrorID ClearXmit() override { return 0; }
    ErrorID ClearRcvr() override { return 0; }
    ErrorID Flush() override { return 0; }
    ErrorID GetReceiveTimeout(unsigned long&) const override { return 0; }
    ErrorID GetSendTimeout(unsigned long&) const override { return 0; }
    ErrorID SetReceiveTimeout(unsigned long, unsigned long, unsigned long) override { return 0; }
    ErrorID SetSendTimeout(unsigned long, unsigned long) override { return 0; }

    std::atomic<bool> m_open{true};
    ErrorID m_open_result = 0;
    int m_opens = 0;
    std::atomic<int> m_receives{0};

private:
    bool* m_released;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_incoming;
    std::string m_sent;
    bool m_aborted = false;
    bool m_fail_waits = false;
};

// A pseudo-terminal pair; the serial port under test opens the slave side.
class PtyPair
{
public:
    PtyPair()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slave = ptsname(m_master);
        termios tio{};
        if (m_master >= 0 && tcgetattr(m_master, &tio) == 0)
        {
            cfmakeraw(&tio);
            tcsetattr(m_master, TCSANOW, &tio);
        }
    }
    ~PtyPair() { Hangup(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    void Hangup()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }
    bool Valid() const { return m_master >= 0 && !m_slave.empty(); }
    String Settings() const { return String((m_slave + ",9600,None,8,1").c_str()); }
    bool Write(const std::string& bytes)
    {
        return write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // What the far end receives until expected bytes are in or 5 s pass.
    std::string Read(size_t expected)
    {
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (out.size() < expected && std::chrono::steady_clock::now() < deadline)
        {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int m_master = -1;
    std::string m_slave;
};
