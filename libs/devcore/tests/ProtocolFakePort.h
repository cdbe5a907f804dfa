#pragma once
// A port for the protocol tests: bytes fed by the test arrive in order, each
// send is recorded and may be answered by the next queued reply (and echoed
// when asked). With nothing to read, a receive waits a moment and reports 41,
// so the protocols' time-outs run their course without a device.

#include <algorithm>
#include <chrono>
#include <deque>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/Port.h>
#include <devcore/protocols/Protocol.h>
#include <string>
#include <thread>
#include <vector>

class ProtocolFakePort : public Port
{
public:
    explicit ProtocolFakePort(bool bluetooth = false) : Port(String(L"COM9")), m_bluetooth(bluetooth) {}

    // Bytes that arrive now.
    void Feed(const std::string& bytes) { m_input.insert(m_input.end(), bytes.begin(), bytes.end()); }
    // Bytes that arrive after the next send (one reply per send, in order).
    void ReplyToNextSend(const std::string& bytes) { m_replies.push_back(bytes); }
    void SetEcho(bool echo) { m_echo = echo; }
    // Bytes that keep arriving whenever nothing else is waiting (empty: none).
    void SetIdleChatter(const std::string& bytes) { m_chatter = bytes; }
    size_t Pending() const { return m_input.size(); }

    std::vector<std::string> sent;
    int opens = 0;
    int closes = 0;
    int clears = 0;
    ErrorID openResult = 0;
    ErrorID sendResult = 0;

    ErrorID WaitForReadEvent() override { return 0; }
    void AbortReadEvent() override {}
    ErrorID Open(StatusReport*) override
    {
        ++opens;
        m_open = openResult == 0;
        return openResult;
    }
    ErrorID Close() override
    {
        ++closes;
        m_open = false;
        return 0;
    }
    ErrorID SetSettings(const PortSettings& settings) override
    {
        m_settings = settings;
        return 0;
    }
    using Port::SetSettings;
    bool IsOpen() const override { return m_open; }
    bool IsBluetooth() const override { return m_bluetooth; }

    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport*) override
    {
        m_read_count = 0;
        if (!m_open)
            return ErrorString(6);
        if (m_input.empty() && !m_chatter.empty())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Feed(m_chatter);
        }
        if (m_input.empty())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<unsigned long>(timeout, 2)));
            return 41;
        }
        const size_t n = std::min<size_t>(count, m_input.size());
        std::copy_n(m_input.begin(), n, static_cast<unsigned char*>(buffer));
        m_input.erase(m_input.begin(), m_input.begin() + static_cast<long>(n));
        m_read_count = static_cast<uint32_t>(n);
        return 0;
    }
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long,
                                StatusReport* report) override
    {
        return Receive(buffer, count, first, report);
    }
    ErrorID Send(const void* data, unsigned int count, unsigned long, StatusReport*) override
    {
        m_send_count = count;
        sent.emplace_back(static_cast<const char*>(data), count);
        if (sendResult != 0)
            return sendResult;
        if (m_echo)
            Feed(sent.back());
        if (!m_replies.empty())
        {
            Feed(m_replies.front());
            m_replies.pop_front();
        }
        return 0;
    }
    ErrorID ClearErrs() override { return 0; }
    ErrorID ClearXmit() override { return 0; }
    ErrorID ClearRcvr() override
    {
        ++clears;
        m_input.clear();
        return 0;
    }
    ErrorID Flush() override { return 0; }
    ErrorID GetReceiveTimeout(unsigned long&) const override { return 0; }
    ErrorID GetSendTimeout(unsigned long&) const override { return 0; }
    ErrorID SetReceiveTimeout(unsigned long, unsigned long, unsigned long) override { return 0; }
    ErrorID SetSendTimeout(unsigned long, unsigned long) override { return 0; }

private:
    std::deque<unsigned char> m_input;
    std::deque<std::string> m_replies;
    std::string m_chatter;
    bool m_open = true;
    bool m_echo = false;
    bool m_bluetooth;
};

// Gives protocol a direct connection over a new fake port (owned by the
// connection, which the protocol owns) and returns the port.
inline ProtocolFakePort* AttachFakePort(IProtocol& protocol, bool bluetooth = false)
{
    auto* port = new ProtocolFakePort(bluetooth);
    auto* connection = new DirectConnection();
    connection->Assign(port, true);
    protocol.Assign(connection);
    return port;
}

inline std::string Text(const unsigned char* bytes, unsigned int count)
{
    return std::string(reinterpret_cast<const char*>(bytes), count);
}
