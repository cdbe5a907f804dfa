#include "basekit/RunExe.h"

#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cerrno>
#include <platform/Files.h>
#include <string>
#include <vector>

namespace
{

constexpr unsigned kBasekitLogMask = 0xFFFFF;
constexpr unsigned long kWaitSliceMs = 1000;

std::wstring Wide(String const& s)
{
    wchar_t const* p = s.c_str();
    return p != nullptr ? std::wstring(p, s.Length()) : std::wstring();
}

} // namespace

RunExe::RunExe(String const& program, String const& second)
    : m_program(program), m_second(second), m_running(false)
{
}

RunExe::~RunExe() = default;

ErrorID RunExe::Start(String const& arguments)
{
    m_running = false;
    char const* const utf8 = arguments.c_utf8_str();
    std::vector<std::string> const args = Process::SplitCommandLine(utf8 != nullptr ? utf8 : "");
    int err = 0;
    Process::StartResult const result =
        m_process.Start(Files::ToSystemPath(std::wstring_view(Wide(m_program))), args, &err);
    if (result == Process::StartResult::Started)
    {
        if (g_debug->IsDebugLoggingOn(kBasekitLogMask))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "RunExe::Start %s started successfully",
                                       m_program.c_char_str());
        m_running = true;
        return 0;
    }

    errno = err;
    AddLastOSError();
    switch (result)
    {
    case Process::StartResult::NotFound:
    case Process::StartResult::AccessDenied:
        return ErrorString(484, m_program);
    case Process::StartResult::OutOfMemory:
        return ErrorString(161);
    default:
        return ErrorString(30, L"Unknown OS error in RunEXE");
    }
}

ErrorID RunExe::WaitForExit(unsigned long timeout_ms, StatusReport* status)
{
    if (!m_running)
        return 0;
    PCStopWatch watch(Uclock());
    if (status != nullptr)
        (void)status->ShowProgress(static_cast<int>(timeout_ms / 1000));

    bool ended = false;
    for (;;)
    {
        if (!watch.TimeLessThan(timeout_ms))
            break;
        if (status != nullptr && status->PulseUserCancelled())
            break;
        Process::WaitResult const r = m_process.Wait(kWaitSliceMs);
        if (r == Process::WaitResult::Exited)
        {
            if (g_debug->IsDebugLoggingOn(kBasekitLogMask))
                g_debug->WriteDebugComment(NOT_SPECIFIED, "RunExe::WaitForExit closed");
            m_running = false;
            ended = true;
            break;
        }
        if (r != Process::WaitResult::TimedOut)
            break;
    }

    if (!ended)
    {
        if (g_debug->IsDebugLoggingOn(kBasekitLogMask))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "RunExe::WaitForExit timed out");
        m_process.Terminate();
        m_running = false;
        return 4;
    }
    if (status != nullptr && status->UserCancelled())
        return ErrorString(234);
    return 0;
}
