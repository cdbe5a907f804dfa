#include "BasekitGlobals.h"

#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <iterator>
#include <platform/Sync.h>

namespace
{
constexpr unsigned MAX_ERRORS = 50;
// One error text holds at most this many characters (a buffer of 4096 with its
// terminator); longer texts are cut.
constexpr unsigned MAX_ERROR_TEXT = 4095;
constexpr unsigned ERROR_TABLE_SIZE = 546;

bool DefaultGetErrorString(ErrorID code, String& text)
{
    if (errtbl[0].IsEmpty())
    {
        text = L"errtbl not initialized!!";
        return false;
    }
    // Only entries that the table really has are read: a code beyond its end
    // (or below 0) is not known.
    const size_t entries = std::size(errtbl);
    if (code >= 0 && static_cast<unsigned>(code) < ERROR_TABLE_SIZE)
    {
        if (static_cast<size_t>(code) >= entries)
            return false;
        text = errtbl[code];
        return true;
    }
    if (text.IsEmpty() && code != 2 && entries > 2)
        text = String(FormatArguments(errtbl[2].c_str(), {static_cast<int>(code)}).c_str());
    return false;
}

ErrorID DefaultReportErrors(const String&, const StringList&)
{
    return 0;
}

void CutToLimit(String& text)
{
    if (text.Length() > MAX_ERROR_TEXT)
        text = String(text.c_str(), MAX_ERROR_TEXT);
}
} // namespace

GetErrorStringFunction Errors::m_getStringFunction = &DefaultGetErrorString;

Errors::Errors() : m_reportFunction(&DefaultReportErrors) {}

Errors::~Errors() = default;

ErrorID Errors::RecordError(ErrorID code, const FormatArgument* arguments, std::size_t count)
{
    UpdateError(code, arguments, count);
    return code;
}

void Errors::UpdateError(ErrorID code, const FormatArgument* arguments, std::size_t count)
{
    if (m_disabled.load(std::memory_order_relaxed))
        return;

    String text;
    const uint32_t thread = CurrentThreadId();
    bool ignored = false;
    {
        CriticalSectionLocker hold(m_lock);
        if (m_ignoredThreads.count(thread) != 0)
        {
            if (!g_debug->IsDebugLoggingOn(ERRORS))
                return;
            ignored = true;
        }
        if (!ignored)
            m_lastError.store(code, std::memory_order_relaxed);
        if (code == 0)
            return;

        String format = LoadErrorString(code);
        text = String(FormatArguments(format.c_str(), arguments, count).c_str());
        CutToLimit(text);
        if (!m_pendingFile.IsEmpty())
        {
            text.Append(L"  ");
            text.Append(String::Format(L"On line %d in", static_cast<int>(m_pendingLine)));
            text.Append(L" ");
            text.Append(m_pendingFile);
            CutToLimit(text);
            m_pendingFile.Clear();
            m_pendingLine = 0;
        }

        if (!ignored)
        {
            while (m_errors.size() >= MAX_ERRORS)
                m_errors.pop_back();
            const bool same = m_errors.empty() ? text == String(L"OK") : text == m_errors.front();
            if (!same)
                m_errors.push_front(text);
        }
    }

    // The debug log is written only after the error stack's lock is released.
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
    {
        if (ignored)
            g_debug->WriteDebugComment(ERRORS, "Ignored in Thread %d Error: %s", static_cast<int>(thread),
                                       text.c_char_str());
        else
            g_debug->WriteDebugComment(ERRORS, "Error: %s", text.c_char_str());
    }
}

void Errors::UpdateError(const wchar_t* file, int line)
{
    CriticalSectionLocker hold(m_lock);
    m_pendingFile = file != nullptr ? file : L"";
    m_pendingLine = line;
}

String Errors::GetLastErrorString()
{
    CriticalSectionLocker hold(m_lock);
    if (m_errors.empty())
        return String(L"OK");
    return m_errors.front();
}

void Errors::PeekErrors(StringList& list) const
{
    CriticalSectionLocker hold(m_lock);
    list = m_errors;
}

void Errors::FlushLastError()
{
    CriticalSectionLocker hold(m_lock);
    m_lastError.store(0, std::memory_order_relaxed);
}

void Errors::FlushErrors()
{
    CriticalSectionLocker hold(m_lock);
    m_lastError.store(0, std::memory_order_relaxed);
    m_errors.clear();
}

ErrorID Errors::RemoveLastError()
{
    CriticalSectionLocker hold(m_lock);
    if (m_errors.empty())
        return 0;
    m_errors.pop_front();
    ErrorID code = m_errors.empty() ? 0 : 5;
    m_lastError.store(code, std::memory_order_relaxed);
    return code;
}

ErrorID Errors::Report(bool flush, bool titleOnly)
{
    String title;
    StringList errors;
    ReportErrorsFunction report = nullptr;
    {
        CriticalSectionLocker hold(m_lock);
        if (m_errors.empty())
            return 0;
        if (m_lastError.load(std::memory_order_relaxed) != 0)
            title = m_errors.front();
        if (!titleOnly)
            errors = m_errors;
        if (flush)
        {
            if (titleOnly)
                FlushLastError();
            else
                FlushErrors();
        }
        report = m_reportFunction;
    }
    // Without the lock, so that the report function may record errors itself.
    if (report != nullptr)
        report(title, errors);
    return 0;
}

ErrorID Errors::ReportErrors(bool flush)
{
    return Report(flush, false);
}

ErrorID Errors::ReportLastError(bool flush)
{
    return Report(flush, true);
}

void Errors::LogDebugErrors() const
{
    StringList copy;
    PeekErrors(copy);
    for (const String& entry : copy)
        LogDebug(L"%s", entry.c_str());
}

void Errors::AssignReportFunction(ReportErrorsFunction function)
{
    CriticalSectionLocker hold(m_lock);
    m_reportFunction = function;
}

void Errors::AssignGetStringFunction(GetErrorStringFunction function)
{
    CriticalSectionLocker hold(m_lock);
    m_getStringFunction = function;
}

void Errors::RegisterThreadToIgnore(unsigned long thread_id)
{
    CriticalSectionLocker hold(m_lock);
    m_ignoredThreads.insert(static_cast<uint32_t>(thread_id));
}

void Errors::UnRegisterThreadToIgnore(unsigned long thread_id)
{
    CriticalSectionLocker hold(m_lock);
    m_ignoredThreads.erase(static_cast<uint32_t>(thread_id));
}

String Errors::LoadErrorString(ErrorID code)
{
    String text;
    GetErrorStringFunction function = m_getStringFunction;
    if (function != nullptr)
        function(code, text);
    return text;
}

// ---------------------------------------------------------------------------

ErrorID ErrorLine(const wchar_t* file, int line)
{
    g_errors->UpdateError(file, line);
    return 5;
}

void AddLastOSError()
{
    String text;
    GetLastOSErrorString(text, nullptr);
    ErrorString(251, text);
}

bool CheckUserCancelled(ErrorID result, ErrorID& out)
{
    if (result == 0)
        return false;
    if (result == 234)
        return true;
    out = result;
    return false;
}

bool CheckUserCancelled(ErrorID result, ErrorID& out, ErrorID substitute)
{
    if (result == 0)
        return false;
    if (result == 234)
        return true;
    out = ErrorString(substitute);
    return false;
}

namespace
{
// e already 234, or the report's question (plain or pulsed) answers yes: records 234.
bool CheckCancelledWith(StatusReport* report, ErrorID& e, bool (StatusReport::*cancelled)())
{
    if (e == 234)
        return true;
    if (report == nullptr)
        return false;
    if (!(report->*cancelled)())
        return false;
    e = ErrorString(234);
    return true;
}
} // namespace

bool CheckUserCancelled(StatusReport* report, ErrorID& e)
{
    return CheckCancelledWith(report, e, &StatusReport::UserCancelled);
}

bool PulseCheckUserCancelled(StatusReport* report, ErrorID& e)
{
    return CheckCancelledWith(report, e, &StatusReport::PulseUserCancelled);
}

ErrorID AddErrorIfNotOKorUserCancelled(ErrorID& e, ErrorID substitute)
{
    if (e != 0 && e != 234)
        e = ErrorString(substitute);
    return e;
}
