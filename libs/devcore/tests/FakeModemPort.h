#pragma once
// A port that plays a modem or radio in AT-command mode. Each command line
// (ended by CR) that the driver sends is echoed back when echo is on and then
// handed to the test's answer function, whose bytes the driver receives next;
// an empty answer is silence. "ATE0" and "ATE1" switch the echo and answer
// "OK" unless the test refuses them. A receive that finds nothing waits two
// milliseconds at most and delivers nothing, so every time-out runs its
// course quickly.
//
// What a real port would log is recorded: the bytes received (the traffic
// log, also written to a file once TurnLoggingOn is called) and the port's
// debug output of sent and received bytes, which follows the port's debug
// filter.

#include <algorithm>
#include <basekit/Thread.h>
#include <cstring>
#include <deque>
#include <devcore/ports/Port.h>
#include <functional>
#include <string>
#include <vector>

class FakeModemPort : public Port
{
public:
    typedef std::function<std::string(const std::string& command)> Answer;

    explicit FakeModemPort(Answer answer = nullptr) : Port(String(L"COM7")), m_answer(std::move(answer)) {}

    ErrorID WaitForReadEvent() override { return 0; }
    void AbortReadEvent() override {}
    ErrorID Open(StatusReport*) override
    {
        if (m_refuse_open)
            return ErrorString(6);
        m_open = true;
        return 0;
    }
    ErrorID Close() override
    {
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

    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport*) override
    {
        {
            CriticalSectionLocker lock(m_lock);
            m_read_count = 0;
            if (!m_open)
                return ErrorString(6);
            if (!m_pending.empty())
            {
                const unsigned int n = static_cast<unsigned int>(std::min<size_t>(count, m_pending.size()));
                std::memcpy(buffer, m_pending.data(), n);
                const std::string bytes = m_pending.substr(0, n);
                m_pending.erase(0, n);
                m_read_count = n;
                m_traffic_log += bytes;
                if (m_debug_filter != 0)
                    m_debug_output += "Rcvd " + bytes;
                WriteLog(buffer, n);
                return 0;
            }
        }
        Usleep(std::clamp<unsigned long>(timeout, 1, 2));
        return 0;
    }
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long,
                                StatusReport* report) override
    {
        return Receive(buffer, count, first, report);
    }
    ErrorID Send(const void* data, unsigned int count, unsigned long, StatusReport*) override
    {
        CriticalSectionLocker lock(m_lock);
        if (!m_open)
            return ErrorString(6);
        const std::string bytes(static_cast<const char*>(data), count);
        m_sent += bytes;
        m_send_count = count;
        if (m_debug_filter != 0)
            m_debug_output += "Sent " + bytes;
        if (bytes == "+++")
        {
            m_commands.push_back(bytes);
            Reply(bytes);
            return 0;
        }
        for (char c : bytes)
        {
            if (c == 0)
                continue;
            if (c != '\r')
            {
                m_line += c;
                continue;
            }
            const std::string command = m_line;
            m_line.clear();
            m_commands.push_back(command);
            if (m_echo)
                m_pending += command + "\r";
            if ((command == "ATE0" || command == "ATE1") && !m_refuse_echo_change)
            {
                m_echo = command == "ATE1" || m_echo_stuck;
                m_pending += "\r\nOK\r\n";
                continue;
            }
            Reply(command);
        }
        return 0;
    }
    ErrorID ClearErrs() override { return 0; }
    ErrorID ClearXmit() override { return 0; }
    ErrorID ClearRcvr() override
    {
        CriticalSectionLocker lock(m_lock);
        m_pending.clear();
        return 0;
    }
    ErrorID Flush() override { return 0; }
    ErrorID GetReceiveTimeout(unsigned long&) const override { return 0; }
    ErrorID GetSendTimeout(unsigned long&) const override { return 0; }
    ErrorID SetReceiveTimeout(unsigned long, unsigned long, unsigned long) override { return 0; }
    ErrorID SetSendTimeout(unsigned long, unsigned long) override { return 0; }

    // The commands received so far (lines without their CR).
    std::vector<std::string> Commands() const
    {
        CriticalSectionLocker lock(m_lock);
        return m_commands;
    }
    size_t CountOf(const std::string& command) const
    {
        const auto commands = Commands();
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
    // Bytes the device sends by itself, as an unsolicited result does.
    void Push(const std::string& bytes)
    {
        CriticalSectionLocker lock(m_lock);
        m_pending += bytes;
    }

    bool m_open = false;
    bool m_refuse_open = false;
    bool m_echo = false;
    bool m_refuse_echo_change = false;
    // Acknowledges ATE0 but goes on echoing.
    bool m_echo_stuck = false;
    std::string m_sent;
    std::string m_traffic_log;
    std::string m_debug_output;

private:
    void Reply(const std::string& command)
    {
        if (m_answer)
            m_pending += m_answer(command);
    }

    Answer m_answer;
    std::string m_line;
    std::string m_pending;
    std::vector<std::string> m_commands;
};
