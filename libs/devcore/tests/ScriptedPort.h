#pragma once
// A port that plays a script instead of talking to hardware: each step is a
// burst of bytes that one receive may take (a receive never runs past the
// end of a burst) or an error that one receive returns. With the script
// spent, a receive waits a few milliseconds and reports 41 (nothing
// received), so time-outs run their course without a device.

#include <algorithm>
#include <basekit/Thread.h>
#include <cstring>
#include <deque>
#include <devcore/ports/Port.h>
#include <string>

class ScriptedPort : public Port
{
public:
    struct Step
    {
        std::string bytes;
        ErrorID error = 0;
    };

    explicit ScriptedPort(const wchar_t* name = L"COM1") : Port(String(name)) {}

    void AddBytes(const std::string& bytes) { m_script.push_back({bytes, 0}); }
    // Each byte as a burst of its own.
    void AddEachByte(const std::string& bytes)
    {
        for (char c : bytes)
            m_script.push_back({std::string(1, c), 0});
    }
    void AddError(ErrorID error) { m_script.push_back({std::string(), error}); }
    size_t StepsLeft() const { return m_script.size(); }

    ErrorID WaitForReadEvent() override { return 0; }
    void AbortReadEvent() override {}
    ErrorID Open(StatusReport*) override
    {
        m_open = true;
        return OpenLog(false);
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
        CriticalSectionLocker lock(m_lock);
        m_read_count = 0;
        ++m_receives;
        if (!m_open)
            return ErrorString(6);
        if (m_script.empty())
        {
            Usleep(std::clamp<unsigned long>(timeout, 1, 2));
            return 41;
        }
        Step& step = m_script.front();
        if (step.error != 0)
        {
            const ErrorID e = step.error;
            m_script.pop_front();
            return ErrorString(e);
        }
        const unsigned int n = static_cast<unsigned int>(std::min<size_t>(count, step.bytes.size()));
        std::memcpy(buffer, step.bytes.data(), n);
        step.bytes.erase(0, n);
        if (step.bytes.empty())
            m_script.pop_front();
        m_read_count = n;
        WriteLog(buffer, n);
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
        m_sent.append(static_cast<const char*>(data), count);
        m_send_count = count;
        return 0;
    }
    ErrorID ClearErrs() override { return 0; }
    ErrorID ClearXmit() override { return 0; }
    ErrorID ClearRcvr() override
    {
        ++m_clears;
        return m_clear_result;
    }
    ErrorID Flush() override { return 0; }
    ErrorID GetReceiveTimeout(unsigned long&) const override { return 0; }
    ErrorID GetSendTimeout(unsigned long&) const override { return 0; }
    ErrorID SetReceiveTimeout(unsigned long, unsigned long, unsigned long) override { return 0; }
    ErrorID SetSendTimeout(unsigned long, unsigned long) override { return 0; }

    using Port::CloseLog;
    using Port::OpenLog;
    using Port::WriteLog;

    bool m_open = true;
    int m_receives = 0;
    int m_clears = 0;
    ErrorID m_clear_result = 0;
    std::string m_sent;

private:
    std::deque<Step> m_script;
};
