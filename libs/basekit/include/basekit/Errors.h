// Error results and the process-wide error stack.
//
// Almost every operation returns an ErrorID: 0 (ERR_OK) for success, 234 when
// the user cancelled, any other value a failure. A failing operation records its
// code, with a text made from the code and optional arguments, on the one error
// list of the process (g_errors) and returns the code; the caller later shows,
// logs or drops what was collected. The texts of the codes come from an
// error-text function that the main program installs at start-up.
//
// The list keeps at most 50 texts, newest first, and never the same text twice
// in a row. Errors raised on threads registered with RegisterThreadToIgnore are
// not stored (only logged when the debug log asks for ERRORS).
#pragma once

#include <atomic>
#include <basekit/CriticalSection.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <platform/CheckedFormat.h>
#include <set>
#include <type_traits>

// The result of an operation: 0 success, 234 cancelled by the user, any other
// value a failure code.
typedef int32_t ErrorID;
constexpr ErrorID ERR_OK = 0;

// Fills text with the text of a code; the answer says whether the code was known.
typedef bool (*GetErrorStringFunction)(ErrorID code, String& text);
// Shows errors to the user: a title (may be empty) and the texts, newest first.
typedef ErrorID (*ReportErrorsFunction)(const String& title, const StringList& errors);

// The printf arguments of an error text, typed and counted. Text objects
// (String, qxString, std::wstring...) are passed as their character pointer;
// everything else must be a plain number, character or pointer. The text of a
// code is formatted with the checked formatter, so a text that asks for more
// (or other) arguments than a call passes prints those conversions literally
// instead of reading what was never passed.
template <class T> inline FormatArgument ErrorArgument(const T& value)
{
    if constexpr (requires { value.c_str(); })
        return FormatArgument(value.c_str());
    else if constexpr (std::is_array_v<T>)
        return FormatArgument(static_cast<const std::remove_extent_t<T>*>(value));
    else
    {
        static_assert(std::is_trivially_copyable_v<std::decay_t<T>>,
                      "error text arguments must be plain values or text objects");
        return FormatArgument(value);
    }
}

// Holder of one object created on first use, exactly once even when several
// threads reach it at the same moment, and deleted when the holder dies (at
// unload for the process-wide holders). Its constructor is constant, so a
// global holder is usable before any dynamic initialisation runs.
template <class T> class autocreate_ptr
{
public:
    constexpr autocreate_ptr() noexcept = default;
    virtual ~autocreate_ptr()
    {
        T* object = m_object.exchange(nullptr, std::memory_order_acq_rel);
        delete object;
    }
    autocreate_ptr(const autocreate_ptr&) = delete;
    autocreate_ptr& operator=(const autocreate_ptr&) = delete;

    T* get()
    {
        T* object = m_object.load(std::memory_order_acquire);
        if (object == nullptr)
        {
            std::lock_guard<std::mutex> lock(m_create);
            object = m_object.load(std::memory_order_relaxed);
            if (object == nullptr)
            {
                object = new T();
                m_object.store(object, std::memory_order_release);
            }
        }
        return object;
    }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }

    // Whether the object has been created (nothing is created by asking).
    bool exists() const { return m_object.load(std::memory_order_acquire) != nullptr; }

    // Deletes the object, if any; the next use creates a new one. The caller
    // makes sure that no other thread is using the object meanwhile.
    void reset()
    {
        std::lock_guard<std::mutex> lock(m_create);
        delete m_object.exchange(nullptr, std::memory_order_acq_rel);
    }

private:
    std::atomic<T*> m_object{nullptr};
    std::mutex m_create;
};

// The progress and cancel interface that long operations take as their last
// argument; the main program implements it with its status window.
class StatusReport
{
public:
    virtual ~StatusReport() = default;
    // True when the user has asked to cancel.
    virtual bool UserCancelled() = 0;
    // Shows that work goes on (a pulse of the display) and answers as
    // UserCancelled. Used inside waiting loops.
    virtual bool PulseUserCancelled() = 0;
    // Told the time-out of a wait, in whole seconds, before the wait begins.
    virtual bool ShowProgress(int seconds) = 0;
};

class Errors
{
public:
    Errors();
    virtual ~Errors();
    Errors(const Errors&) = delete;
    Errors& operator=(const Errors&) = delete;

    // Records code with the wide printf arguments of its text and returns code.
    template <class... Args> ErrorID ErrorString(ErrorID code, const Args&... args)
    {
        const FormatArgument arguments[] = {ErrorArgument(args)..., FormatArgument(0)};
        return RecordError(code, arguments, sizeof...(Args));
    }

    ErrorID GetLastErrorCode() const { return m_lastError.load(std::memory_order_relaxed); }
    // The newest text, or "OK" when the list is empty.
    String GetLastErrorString();
    // A copy of the list, newest first.
    void PeekErrors(StringList& list) const;
    // Resets the last error code; the list stays.
    void FlushLastError();
    // Resets the last error code and empties the list.
    void FlushErrors();
    // Removes the newest text. Returns (and sets as the last error code) 5 when
    // texts remain, 0 when none remain or the list was empty.
    ErrorID RemoveLastError();

    // Hands the collected errors to the report function (outside the lock) and
    // returns 0. Nothing is reported when the list is empty.
    ErrorID ReportErrors(bool flush);
    ErrorID ReportAndFlushErrors() { return ReportErrors(true); }
    // As ReportErrors with the title only; flush resets the code, the list stays.
    ErrorID ReportLastError(bool flush);
    ErrorID ReportAndFlushLastError() { return ReportLastError(true); }

    // Writes every text, newest first, to the debugger output.
    void LogDebugErrors() const;

    void AssignReportFunction(ReportErrorsFunction function);
    void AssignGetStringFunction(GetErrorStringFunction function);

    void RegisterThreadToIgnore(unsigned long thread_id);
    void UnRegisterThreadToIgnore(unsigned long thread_id);

    void DisableErrors() { m_disabled.store(true, std::memory_order_relaxed); }
    void EnableErrors() { m_disabled.store(false, std::memory_order_relaxed); }

    // The text of code from the error-text function, whatever it answers.
    static String LoadErrorString(ErrorID code);

    // Records code with count typed arguments for the code's text; the form
    // that ErrorString reaches.
    ErrorID RecordError(ErrorID code, const FormatArgument* arguments, std::size_t count);

    // The error-text function shared by all Errors objects.
    static GetErrorStringFunction m_getStringFunction;

protected:
    void UpdateError(ErrorID code, const FormatArgument* arguments, std::size_t count);
    void UpdateError(const wchar_t* file, int line);

    friend ErrorID ErrorLine(const wchar_t* file, int line);

private:
    // Hands the title, and the whole list unless titleOnly, to the report function.
    ErrorID Report(bool flush, bool titleOnly);

    mutable CriticalSection m_lock;
    ReportErrorsFunction m_reportFunction;
    std::atomic<ErrorID> m_lastError{0};
    StringList m_errors; // newest first
    String m_pendingFile;
    int32_t m_pendingLine = 0;
    std::atomic<bool> m_disabled{false};
    std::set<uint32_t> m_ignoredThreads;
};

// The error-text table of the built-in error-text function: one empty entry.
extern String errtbl[];

// The error stack of the process.
extern autocreate_ptr<Errors> g_errors;

// Records code on g_errors with the wide printf arguments of its text; returns
// code.
template <class... Args> inline ErrorID ErrorString(ErrorID code, const Args&... args)
{
    return g_errors->ErrorString(code, args...);
}

// Attaches file and line to the next error recorded on any thread; returns 5.
ErrorID ErrorLine(const wchar_t* file, int line);

// Records 251 with the system's text of its last error.
void AddLastOSError();

// Cancellation checks: the user's cancel (234) passes up unchanged and is never
// shown as an error.
// result 0: false; 234: true; other: out = result, false.
bool CheckUserCancelled(ErrorID result, ErrorID& out);
// result 0: false; 234: true; other: records substitute, out = substitute, false.
bool CheckUserCancelled(ErrorID result, ErrorID& out, ErrorID substitute);
// e already 234: true. Asks report->UserCancelled(); when true records 234,
// e = 234, true.
bool CheckUserCancelled(StatusReport* report, ErrorID& e);
// As above with report->PulseUserCancelled().
bool PulseCheckUserCancelled(StatusReport* report, ErrorID& e);
// e neither 0 nor 234: records substitute and e = substitute. Returns e.
ErrorID AddErrorIfNotOKorUserCancelled(ErrorID& e, ErrorID substitute);
