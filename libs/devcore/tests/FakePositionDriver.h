#pragma once
// A small scripted position driver for the tests of the driver contracts, the
// queued commands and the worker thread. It records what it is asked, streams
// numbered messages when told to, and offers three commands with known
// bodies:
// - FAKE_RECORD (int value): records the value.
// - FAKE_ADD (int a, int b, int* sum, StatusReport*): *sum := a + b.
// - FAKE_BLOCK (StatusReport* report, int* out): waits until the gate opens or
//   the report says cancel, then writes 42 to *out; 234 when cancelled.
// Every wait here has a generous bound, so a fault shows as a failure, never a
// hang.

#include <atomic>
#include <basekit/Thread.h>
#include <chrono>
#include <condition_variable>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/IPositionDriver.h>
#include <devcore/drivers/QueuedCommand.h>
#include <devcore/ports/DoNothingPort.h>
#include <functional>
#include <map>
#include <mutex>
#include <platform/Sync.h>
#include <thread>
#include <vector>

constexpr CommandType FAKE_RECORD = CMD_POWER_ON;
constexpr CommandType FAKE_ADD = CMD_RESET;
constexpr CommandType FAKE_BLOCK = CMD_POWER_OFF;

// Waits until the condition holds or the bound passes; the condition's last
// answer.
inline bool WaitUntil(const std::function<bool()>& condition, unsigned long bound_ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A port that is open until told otherwise.
class SwitchablePort : public DoNothingPort
{
public:
    bool IsOpen() const override { return m_open.load(); }
    std::atomic<bool> m_open{true};
};

// A command whose only argument is the worker's report, as the plain queued
// command passes it.
class PlainCommand : public QueuedCommand
{
public:
    explicit PlainCommand(CommandType type) : QueuedCommand(type) {}
    SimpleElement* NewCopy() const override { return new PlainCommand(*this); }
};

class FakePositionDriver : public IPositionDriver
{
public:
    FakePositionDriver() : m_port(new SwitchablePort) {}
    virtual ~FakePositionDriver() { m_port->Release(); }

    // --- what the tests read and script ---
    std::vector<int> Recorded()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_recorded;
    }
    int Starts(MessageType type)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_starts[type];
    }
    int Stops(MessageType type)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stops[type];
    }
    void OpenGate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gate_open = true;
        m_gate.notify_all();
    }

    SwitchablePort* m_port;
    std::atomic<int> m_heartbeats{0};
    std::atomic<ErrorID> m_heartbeat_result{0};
    std::atomic<bool> m_constant_heartbeat{false};
    std::atomic<bool> m_emit{false};
    std::atomic<int> m_emit_type{MSG_TYPE_POSITION};
    std::atomic<int> m_produced{0};
    std::atomic<bool> m_block_running{false};
    std::atomic<bool> m_block_finished{false};
    std::atomic<uint32_t> m_last_command_thread{0};
    std::atomic<int> m_last_type{CMD_NONE};
    std::atomic<intptr_t> m_last_first_word{0};

    // --- IDriver ---
    void Release() override { delete this; }
    ErrorID Assign(IConnection*&) override { return 0; }
    ErrorID EstablishLink(StatusReport*) override { return 0; }
    ErrorID Ping(StatusReport*) override { return m_ping_result.load(); }
    String GetName() override { return String(L"Fake"); }
    String GetType() override { return String(L"GPS"); }
    ErrorID Initialize(StatusReport*) override { return 0; }
    bool AcceptsCommand(CommandType type) override
    {
        return type == CMD_CONSTANT_HEARTBEAT ? m_constant_heartbeat.load() : true;
    }
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override
    {
        m_last_command_thread = CurrentThreadId();
        m_last_type = type;
        m_last_first_word = list != nullptr ? list[0] : 0;
        CommandArgumentReader args(list);
        switch (type)
        {
        case CMD_GET_HEARTBEAT:
            ++m_heartbeats;
            return m_heartbeat_result.load();
        case FAKE_RECORD:
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_recorded.push_back(args.Next<int>());
            return 0;
        }
        case FAKE_ADD:
        {
            const int a = args.Next<int>();
            const int b = args.Next<int>();
            int* sum = args.Next<int*>();
            if (sum == nullptr)
                return 21;
            *sum = a + b;
            return 0;
        }
        case FAKE_BLOCK:
        {
            StatusReport* report = args.Next<StatusReport*>();
            int* out = args.Next<int*>();
            m_block_running = true;
            bool cancelled = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!m_gate_open && std::chrono::steady_clock::now() < end)
                {
                    if (report != nullptr && report->UserCancelled())
                    {
                        cancelled = true;
                        break;
                    }
                    m_gate.wait_for(lock, std::chrono::milliseconds(5));
                }
            }
            // Give a waiter that does not wait for us time to leave.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (out != nullptr)
                *out = 42;
            m_block_finished = true;
            return cancelled ? 234 : 0;
        }
        default:
            return 0;
        }
    }
    ErrorID Send(const void*, unsigned int, unsigned long, StatusReport*) override { return 0; }
    ErrorID Receive(void*, unsigned int, unsigned int& received, unsigned long, StatusReport*) override
    {
        received = 0;
        return 0;
    }
    ErrorID GetPassThruData(void*, unsigned int, unsigned int& received, unsigned long,
                            StatusReport*) override
    {
        received = 0;
        return 0;
    }
    ErrorID SendPassThruData(const void*, unsigned int, unsigned long, StatusReport*) override { return 0; }
    ErrorID InitPassThru(StatusReport*) override { return 0; }
    ErrorID StopPassThru(StatusReport*) override { return 0; }
    ErrorID ClearPassThru() override { return 0; }

    // --- IPositionDriver ---
    bool IsGPS() override { return true; }
    IPort* GetPort() override { return m_port; }
    IConnection* GetConnection() override { return nullptr; }
    ErrorID StartStream(MessageType type, StatusReport*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_starts[type];
        return m_start_result.load();
    }
    ErrorID StopStream(MessageType type, StatusReport*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_stops[type];
        return 0;
    }
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool, MessageType,
                             StatusReport*) override
    {
        message = nullptr;
        if (!m_emit)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout < 10 ? timeout : 10));
            return 41;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_emit_gap_ms.load()));
        const unsigned char number = static_cast<unsigned char>(++m_produced);
        message = new LogMessage(static_cast<MessageType>(m_emit_type.load()), &number, 1, String(L"Fake"));
        return 0;
    }
    ErrorID GetMessageW(MessageType, SensorMessage*& message, unsigned long, StatusReport*) override
    {
        message = nullptr;
        return 29;
    }
    ErrorID SendSettings(StatusReport*) override { return 0; }
    bool IsBestQuality(PositionQuality quality) override { return quality == POSITION_QUALITY_HIGH; }
    ErrorID GetActualBaud(unsigned long& baud) override
    {
        baud = 9600;
        return 0;
    }
    unsigned long GetDefaultStreamTimeout() override { return 200; }

    std::atomic<ErrorID> m_ping_result{0};
    std::atomic<ErrorID> m_start_result{0};
    std::atomic<unsigned> m_emit_gap_ms{20};

private:
    std::mutex m_mutex;
    std::condition_variable m_gate;
    bool m_gate_open = false;
    std::vector<int> m_recorded;
    std::map<int, int> m_starts;
    std::map<int, int> m_stops;
};
