#pragma once
// Helpers of the GPS library tests: a receiver simulated on a serial pair of
// the platform (the driver opens one port, the test plays the receiver on the
// other), a clock the tests move by hand, NMEA sentence building and waits
// that end by themselves.

#include <atomic>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <chrono>
#include <cstdio>
#include <devcore/drivers/PositionDriver.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/IProtocol.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <platform/PseudoTerminalPairs.h>
#include <platform/SerialPort.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace gps_test
{
inline std::atomic<unsigned long> g_now{100000};
inline unsigned long FakeClock()
{
    return g_now.load();
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "$" body "*hh\r\n".
inline std::string Sentence(const std::string& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// Waits up to five seconds for the condition.
inline bool WaitUntil(const std::function<bool()>& condition, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 5)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

class NoCancel : public StatusReport
{
public:
    bool UserCancelled() override { return cancel; }
    bool PulseUserCancelled() override { return cancel; }
    bool ShowProgress(int) override { return cancel; }
    std::atomic<bool> cancel{false};
};

// A receiver at the far end of a serial pair. The driver's side is
// DriverPortName(); the test writes what the receiver sends and reads what
// the driver sent. An optional responder answers each line the driver sends.
class SimulatedReceiver
{
public:
    SimulatedReceiver()
    {
        static std::atomic<int> next{0};
        const int n = next++;
        m_driver_name = "COM" + std::to_string(50 + 2 * n);
        m_receiver_name = "COM" + std::to_string(51 + 2 * n);
        m_ok = CreatePseudoTerminalPair(m_driver_name, m_receiver_name) && m_port.Open(m_receiver_name);
        if (m_ok)
        {
            SerialTimeouts timeouts;
            timeouts.readIntervalTimeout = 5;
            timeouts.readTotalTimeoutConstant = 20;
            m_port.SetTimeouts(timeouts);
            m_reader = std::thread([this] { ReadLoop(); });
        }
    }
    ~SimulatedReceiver()
    {
        m_stop = true;
        if (m_reader.joinable())
            m_reader.join();
        m_port.Close();
        DeletePseudoTerminalPair(m_driver_name);
    }
    bool Ok() const { return m_ok; }
    String DriverSettings() const { return String((m_driver_name + ",115200,None,8,1").c_str()); }

    void Write(const std::string& bytes)
    {
        std::lock_guard<std::mutex> guard(m_write_lock);
        m_port.Write(bytes.data(), bytes.size());
    }
    // Answers each line (up to "\n") that the driver sends; empty: no answer.
    void SetResponder(std::function<std::string(const std::string&)> responder)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_responder = std::move(responder);
    }
    std::vector<std::string> Received()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    std::string ReceivedBytes()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_all;
    }

private:
    void ReadLoop()
    {
        std::string pending;
        while (!m_stop)
        {
            char buffer[512];
            size_t received = 0;
            if (!m_port.Read(buffer, sizeof buffer, &received) || received == 0)
                continue;
            std::function<std::string(const std::string&)> responder;
            std::vector<std::string> complete;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_all.append(buffer, received);
                pending.append(buffer, received);
                size_t end;
                while ((end = pending.find('\n')) != std::string::npos)
                {
                    complete.push_back(pending.substr(0, end + 1));
                    pending.erase(0, end + 1);
                }
                for (const auto& line : complete)
                    m_lines.push_back(line);
                responder = m_responder;
            }
            if (responder)
                for (const auto& line : complete)
                {
                    const std::string answer = responder(line);
                    if (!answer.empty())
                        Write(answer);
                }
        }
    }

    std::string m_driver_name;
    std::string m_receiver_name;
    bool m_ok = false;
    SerialPort m_port;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::mutex m_write_lock;
    std::function<std::string(const std::string&)> m_responder;
    std::vector<std::string> m_lines;
    std::string m_all;
};

// Connects a driver to the simulated receiver's serial port and opens it.
inline ErrorID Connect(PositionDriver* driver, SimulatedReceiver& receiver)
{
    Com232Port* serial = new Com232Port();
    DirectConnection* direct = new DirectConnection();
    direct->Assign(serial, true);
    IConnection* connection = direct;
    if (ErrorID e = driver->Assign(connection))
        return e;
    IPort* port = driver->GetPort();
    if (port == nullptr)
        return 21;
    if (ErrorID e = port->SetSettings(receiver.DriverSettings()))
        return e;
    return port->Open(nullptr);
}

// A paced stream: sends the sentences once each, period ms apart, from its
// own thread until stopped or done.
class PacedStream
{
public:
    PacedStream(SimulatedReceiver& receiver, std::vector<std::string> items, int period_ms, bool repeat)
    {
        m_thread = std::thread(
            [this, &receiver, items = std::move(items), period_ms, repeat]
            {
                do
                {
                    for (const auto& item : items)
                    {
                        if (m_stop)
                            return;
                        receiver.Write(item);
                        ++sent;
                        std::this_thread::sleep_for(std::chrono::milliseconds(period_ms));
                    }
                } while (repeat && !m_stop);
                done = true;
            });
    }
    ~PacedStream() { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::atomic<int> sent{0};
    std::atomic<bool> done{false};

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
} // namespace gps_test
