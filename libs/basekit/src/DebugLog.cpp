#include <algorithm>
#include <atomic>
#include <basekit/DebugLog.h>
#include <basekit/StringList.h>
#include <basekit/Thread.h>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <new>
#include <platform/DebugOutput.h>
#include <platform/Files.h>
#include <string>
#include <thread>

namespace
{

// Error codes of the debug log.
constexpr ErrorID kErrPortSettings = 10;
constexpr ErrorID kErrNoLog = 20;
constexpr ErrorID kErrOpen = 25;
constexpr ErrorID kErrPortText = 30;

// Basekit's own mask; also the filter of the log's own comments.
constexpr unsigned kAllBasekit = 0xFFFFF;

constexpr uint32_t kSessionLengthMs = 120000;
constexpr int32_t kLastSessionNumber = 30;
constexpr unsigned long kCacheMaxAgeMs = 250;
constexpr int kCommentBufferSize = 1024;
constexpr int kEntryBufferSize = 4096;

const char* const kFilterLabels[32] = {
    "NOT_SPECIFIED",   "DRIVER_THREAD",   "PROTOCOL",   "DRIVER",
    "DIALOG",          "DCI_PORT",        "DCI_SOCKET", "INSTRUMENT_PORT",
    "PORT_CONNECTOR1", "PORT_CONNECTOR2", "RADIO",      "ERRORS",
    "UNUSED0",         "CLOUD",           "FILE",       "CAN",
    "HYBRID",          "UNUSED1",         "UNUSED2",    "UNUSED3",
    "RECORD_UI",       "EXTRA_TIMING",    "BIT_22",     "SDK",
    "RAW_PORT",        "BIT_25",          "BIT_26",     "BIT_27",
    "BIT_28",          "TMP_TEST1",       "TMP_TEST2",  "TMP_TEST3",
};

// The label of a filter value: the bit number of a single bit; a value of
// several bits gets the label of the index its bits form together.
const char* FilterLabel(unsigned filter)
{
    unsigned index = 0;
    if (filter & 0xAAAAAAAAu)
        index += 1;
    if (filter & 0xCCCCCCCCu)
        index += 2;
    if (filter & 0xF0F0F0F0u)
        index += 4;
    if (filter & 0xFF00FF00u)
        index += 8;
    if (filter & 0xFFFF0000u)
        index += 16;
    return kFilterLabels[index];
}

std::string SystemPath(const String& path)
{
    return Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
}

// Errors of the log wait here until this thread has left every lock of the
// debug log: the error stack may write to the debug log itself, so it must
// never be called with the log's locks held. Each public entry point holds a
// DeferredErrors (declared before its lock guards, so it ends after them); the
// outermost one records what was collected.
struct PendingError
{
    ErrorID code;
    bool hasText;
    std::wstring text;
};

thread_local std::vector<PendingError> t_pendingErrors;
thread_local int t_depth = 0;
// Set while the collected errors are recorded: the error stack may log them,
// and a log that cannot write must not report that again and again.
thread_local bool t_reporting = false;

class DeferredErrors
{
public:
    DeferredErrors() { ++t_depth; }
    ~DeferredErrors()
    {
        if (--t_depth == 0 && !t_pendingErrors.empty())
            Report();
    }
    DeferredErrors(const DeferredErrors&) = delete;
    DeferredErrors& operator=(const DeferredErrors&) = delete;

    static void Report()
    {
        std::vector<PendingError> errors;
        errors.swap(t_pendingErrors);
        t_reporting = true;
        for (const PendingError& e : errors)
        {
            if (e.hasText)
                ErrorString(e.code, e.text.c_str());
            else
                ErrorString(e.code);
        }
        t_reporting = false;
    }
};

ErrorID Post(ErrorID code, const wchar_t* text)
{
    if (t_reporting)
        return code;
    t_pendingErrors.push_back(
        PendingError{code, text != nullptr, text ? std::wstring(text) : std::wstring()});
    if (t_depth == 0)
        DeferredErrors::Report();
    return code;
}

} // namespace

// ---------------------------------------------------------------------------
// DebugLog

DebugLog::DebugLog() : m_targetName(L"$debug.log") {}

DebugLog::~DebugLog() = default;

ErrorID DebugLog::PostError(ErrorID code)
{
    return Post(code, nullptr);
}

ErrorID DebugLog::PostError(ErrorID code, const String& text)
{
    return Post(code, text.c_str());
}

bool DebugLog::IsDebugLoggingOn(unsigned filter) const
{
    return m_on.load(std::memory_order_relaxed) &&
           (filter & m_filterMask.load(std::memory_order_relaxed)) != 0;
}

ErrorID DebugLog::TurnDebugLoggingOn(const String& target, bool delete_existing, bool close_every_write,
                                     bool use_cache, bool adaptive_flush, bool data_writes_off,
                                     unsigned filter)
{
    DeferredErrors deferred;
    TurnDebugLoggingOff();
    CriticalSectionLocker lock(m_lock);
    m_on = true;
    m_targetName = target;
    m_closeEveryWrite = close_every_write;
    m_cacheOn = use_cache && !close_every_write;
    m_adaptiveFlush = adaptive_flush && m_cacheOn;
    m_filterMask = filter;
    m_dataWritesOff = data_writes_off;
    if (delete_existing)
        Files::RemoveFile(SystemPath(m_targetName));
    return BeginFile();
}

ErrorID DebugLog::BeginFile()
{
    ErrorID e = OpenFile();
    if (e != 0)
        return e;
    m_terminatorKnown = false;
    WriteHeader();
    CloseFile();
    return 0;
}

void DebugLog::WriteHeader()
{
    KorvaneTime now = KorvaneTime::Now();
    String date = now.FormatDate();
    String time = now.FormatTime(true);
    std::string target = m_targetName.c_char_str();
    FPrintF("\r\n\r\nStarted Logging %s %s", date.c_char_str(), time.c_char_str());
    FPrintF("\r\nWriting to %s", target.c_str());
    FPrintF("\r\nClose every write is %s", m_closeEveryWrite ? "on" : "off");
    FPrintF("\r\nFilter is %X", unsigned(m_filterMask));
}

ErrorID DebugLog::TurnDebugLoggingOff()
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    if (m_on)
    {
        WriteDebugComment("************************************ TurnDebugLoggingOff: Closing file "
                          "************************************",
                          DebugFilter(kAllBasekit));
        m_on = false;
        CloseFile();
    }
    return 0;
}

ErrorID DebugLog::WriteDebugComment(const char* text, DebugFilter filter)
{
    if (m_paused || !m_on || (filter & m_filterMask) == 0)
        return 0;
    if (!text)
        text = "";
    char label[48];
    std::snprintf(label, sizeof label, "Filter %s:", FilterLabel(filter));
    return WriteDebugLog(label, text, unsigned(std::strlen(text)), false);
}

ErrorID DebugLog::WriteDebugLog(const char* label, const void* data, unsigned length, bool cacheable)
{
    if (m_paused || !m_on)
        return 0;
    if (!data)
        return kErrNoLog;
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    if (!label)
        label = "";
    ErrorID e = OpenFile();
    if (e != 0)
        return e;
    if (cacheable && m_cacheOn)
    {
        KorvaneTime t = GetTimeStamp();
        if (!IsCacheEmpty() && (m_cacheLabel != String(label) || IsCacheTooOld(t, kCacheMaxAgeMs)))
            FlushCache();
        Cache(t, label, data, length);
    }
    else
    {
        FlushCache();
        KorvaneTime t = GetTimeStamp();
        WriteToFile(t, label, data, length);
    }
    return 0;
}

void DebugLog::PauseDebugLogging()
{
    m_paused = true;
}

void DebugLog::ResumeDebugLogging()
{
    m_paused = false;
}

ErrorID DebugLog::StartNewSession(String& target)
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    WriteDebugComment(
        "*******************Perpetual Logging session complete - increment file name****************",
        DebugFilter(kAllBasekit));
    TurnDebugLoggingOff();
    Files::RemoveFile(SystemPath(target));
    m_targetName = target;
    m_on = true;
    return BeginFile();
}

void DebugLog::FlushCache()
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    if (IsCacheEmpty())
        return;
    UpdateAdaptiveFlush();
    // The cache is emptied before it is written, so a write that comes back
    // here (closing the file flushes) finds nothing to do.
    unsigned char bytes[kCacheSize];
    const uint32_t fill = m_cacheFill;
    std::memcpy(bytes, m_cache, fill);
    m_cacheFill = 0;
    const std::string label = m_cacheLabel.c_char_str();
    const KorvaneTime first = m_firstCachedTime;
    const KorvaneTime last = m_lastCachedTime;
    WriteToFile(first, label.c_str(), bytes, fill);
    if (fill > 1)
        WriteToFile(last, nullptr, nullptr, 0);
}

void DebugLog::WriteToFile(const KorvaneTime& t, const char* label, const void* data, unsigned length)
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    if (OpenFile() != 0)
        return;
    std::string rendered;
    if (data)
    {
        String binary;
        binary.AssignBinary(static_cast<const unsigned char*>(data), length, false);
        rendered = binary.c_char_str();
    }
    const std::string stamp = GetTimeStampString(t).c_char_str();
    const bool hasLabel = label && *label;
    if (data && hasLabel)
        FPrintF("\r\n%s %s %u %s", stamp.c_str(), label, length, rendered.c_str());
    else if (data)
        FPrintF("\r\n%s %u %s", stamp.c_str(), length, rendered.c_str());
    else if (hasLabel)
        FPrintF("\r\n%s %s", stamp.c_str(), label);
    else
        FPrintF("\r\n%s", stamp.c_str());
    if (m_closeEveryWrite)
        CloseFile();
}

void DebugLog::FPrintF(const char* format, ...)
{
    char buffer[kEntryBufferSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0 || n >= kEntryBufferSize)
    {
        char message[160];
        int m = std::snprintf(message, sizeof message,
                              "\r\nDebugLog::FPrintF formatting error on next line. _vsnprintf returned %d.  "
                              "Max is %d",
                              n, kEntryBufferSize);
        if (m > 0)
            Write(message, unsigned(m));
    }
    unsigned length = n < 0 ? 0u : unsigned(n < kEntryBufferSize ? n : kEntryBufferSize - 1);
    Write(buffer, length);
}

void DebugLog::Cache(const KorvaneTime& t, const char* label, const void* data, unsigned length)
{
    if (length > RemainingCacheSize())
        FlushCache();
    if (length > RemainingCacheSize())
    {
        WriteToFile(t, label, data, length);
        return;
    }
    if (IsCacheEmpty())
    {
        m_cacheLabel = String(label ? label : "");
        m_firstCachedTime = t;
    }
    if (length)
        std::memcpy(m_cache + m_cacheFill, data, length);
    m_cacheFill += length;
    m_lastCachedTime = t;
    if (IsAdaptiveFlushTerminator(static_cast<const unsigned char*>(data), length))
        FlushCache();
}

KorvaneTime DebugLog::GetTimeStamp()
{
    const uint32_t tick = uint32_t(Uclock());
    return KorvaneTime(long(tick / 1000), long(tick % 1000));
}

String DebugLog::GetTimeStampString(const KorvaneTime& t)
{
    KorvaneTime copy(t);
    return copy.FormatTime(true);
}

bool DebugLog::IsCacheEmpty() const
{
    return m_cacheFill == 0;
}

unsigned DebugLog::RemainingCacheSize() const
{
    return kCacheSize - m_cacheFill;
}

bool DebugLog::IsCacheTooOld(const KorvaneTime& t, unsigned long max_age_ms) const
{
    KorvaneTime now(t), last(m_lastCachedTime);
    const uint32_t n = now.GetAsMilliSeconds();
    const uint32_t l = last.GetAsMilliSeconds();
    return n < l || n - l > max_age_ms;
}

bool DebugLog::IsAdaptiveFlushTerminator(const unsigned char* data, unsigned length) const
{
    return m_adaptiveFlush && m_terminatorKnown && data && length >= 1 && data[length - 1] == m_terminator;
}

void DebugLog::UpdateAdaptiveFlush()
{
    if (!m_adaptiveFlush || RemainingCacheSize() == 0 || IsCacheEmpty())
        return;
    const uint8_t b = m_cache[m_cacheFill - 1];
    if (m_terminatorKnown && b == m_terminator)
        return;
    if (!m_terminatorKnown)
        m_terminator = b;
    if (m_candidateCount == 0)
        m_candidate = b;
    if (b != m_candidate)
    {
        m_candidateCount = 0;
        m_candidate = b;
    }
    if (++m_candidateCount >= 2)
        m_terminator = m_candidate;
    m_terminatorKnown = true;
}

// ---------------------------------------------------------------------------
// DebugLogFile

namespace
{
std::atomic<uint64_t> g_maxFileBytes{16u * 1024 * 1024};
std::atomic<uint64_t> g_maxTotalBytes{64u * 1024 * 1024};
} // namespace

void DebugLogFile::SetSizeLimits(uint64_t max_file_bytes, uint64_t max_total_bytes)
{
    g_maxFileBytes.store(max_file_bytes > 0 ? max_file_bytes : 1);
    g_maxTotalBytes.store(max_total_bytes);
}

DebugLogFile::DebugLogFile() = default;

DebugLogFile::~DebugLogFile()
{
    if (m_file)
        std::fclose(m_file);
}

ErrorID DebugLogFile::OpenFile()
{
    if (m_file)
        return 0;
    m_file = Files::Open(SystemPath(m_targetName), "ab");
    if (!m_file)
    {
        m_on = false;
        return PostError(kErrOpen, m_targetName);
    }
    m_fileBytes = 0;
    if (std::fseek(m_file, 0, SEEK_END) == 0)
    {
        const long end = std::ftell(m_file);
        if (end > 0)
            m_fileBytes = uint64_t(end);
    }
    return 0;
}

void DebugLogFile::Rotate()
{
    std::fclose(m_file);
    m_file = nullptr;
    const std::string path = SystemPath(m_targetName);
    const uint64_t perFile = g_maxFileBytes.load();
    const uint64_t total = g_maxTotalBytes.load();
    const uint64_t kept = total > perFile ? std::min<uint64_t>(total / perFile - 1, 99) : 0;
    // Drops the oldest, then moves each older file one number up.
    Files::RemoveFile(path + "." + std::to_string(kept + 1));
    if (kept == 0)
        Files::RemoveFile(path);
    for (uint64_t n = kept; n >= 1; --n)
    {
        const std::string from = n == 1 ? path : path + "." + std::to_string(n - 1);
        if (Files::FileExists(from))
            Files::Rename(from, path + "." + std::to_string(n));
    }
    m_file = Files::Open(path, "ab");
    m_fileBytes = 0;
    if (!m_file)
        m_on = false;
}

void DebugLogFile::CloseFile()
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    if (m_file)
    {
        FlushCache();
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void DebugLogFile::Write(const void* data, unsigned length)
{
    if (!m_file || length == 0)
        return;
    if (m_fileBytes > 0 && m_fileBytes + length > g_maxFileBytes.load())
    {
        Rotate();
        if (!m_file)
            return;
    }
    m_fileBytes += std::fwrite(data, 1, length, m_file);
    // Each entry reaches the file at once, so a crash keeps what led up to it.
    std::fflush(m_file);
}

// ---------------------------------------------------------------------------
// DebugLogPort

DebugLogPort::DebugLogPort() = default;

DebugLogPort::~DebugLogPort()
{
    m_port.Close();
}

ErrorID DebugLogPort::TurnDebugLoggingOn(const String& target, bool, bool, bool use_cache,
                                         bool adaptive_flush, bool data_writes_off, unsigned filter)
{
    return DebugLog::TurnDebugLoggingOn(target, false, false, use_cache, adaptive_flush, data_writes_off,
                                        filter);
}

ErrorID DebugLogPort::OpenFile()
{
    if (m_port.IsOpen())
        return 0;
    if (!m_port.Open(m_targetName.c_char_str(), SerialPort::Access::Write))
        return PostError(kErrOpen, m_targetName);
    SerialSettings settings;
    if (!m_port.GetSettings(settings))
        return PostError(kErrPortSettings);
    settings.baudRate = 115200;
    settings.dataBits = 8;
    settings.parity = SerialParity::None;
    settings.stopBits = SerialStopBits::One;
    settings.parityCheck = true;
    settings.rtsCtsFlow = false;
    settings.xonXoffOut = false;
    settings.xonXoffIn = false;
    settings.dtr = true;
    settings.rts = true;
    if (!m_port.SetSettings(settings))
    {
        PostError(kErrPortText, String(L"DebugLogPort SetCommState failed"));
        return PostError(kErrPortSettings);
    }
    // A port that stops taking bytes must not hold up every thread that logs.
    SerialTimeouts timeouts;
    timeouts.writeTotalTimeoutConstant = 2000;
    m_port.SetTimeouts(timeouts);
    return 0;
}

void DebugLogPort::CloseFile()
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    FlushCache();
}

void DebugLogPort::Write(const void* data, unsigned length)
{
    if (!m_port.IsOpen() || length == 0)
        return;
    if (!m_port.Write(data, length))
        m_port.ClearError();
}

// ---------------------------------------------------------------------------
// DebugLogManager

DebugLogManager::DebugLogManager() = default;

DebugLogManager::~DebugLogManager()
{
    DeleteDebugLog();
    for (DebugLog* log : m_retired)
        delete log;
    m_retired.clear();
}

void DebugLogManager::Retire(DebugLog* log, bool owned)
{
    if (log && owned)
        m_retired.push_back(log);
    // A reader counts itself before it loads the pointer, so once the count
    // is 0 no reader can still hold a log taken out of use before this point.
    if (m_readers.load(std::memory_order_seq_cst) != 0)
    {
        if (!log || owned)
            return; // freed on a later replacement or with the manager
        // The caller deletes its own log after this returns: wait for the
        // few instructions a reader needs.
        while (m_readers.load(std::memory_order_seq_cst) != 0)
            std::this_thread::yield();
    }
    for (DebugLog* retired : m_retired)
        delete retired;
    m_retired.clear();
}

ErrorID DebugLogManager::TurnDebugLoggingOn(const String& target, bool delete_existing,
                                            bool close_every_write, bool use_cache, bool adaptive_flush,
                                            bool data_writes_off, unsigned filter, bool perpetual)
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    DeleteDebugLog();
    m_ownsLog = true;
    String name(target);
    DebugLog* log = nullptr;
    if (name.Contains(L"COM") && name.Contains(L':'))
        log = new (std::nothrow) DebugLogPort;
    else
    {
        if (name.Contains(L"DEBUG:"))
            name = L"$debug.log";
        log = new (std::nothrow) DebugLogFile;
    }
    if (!log)
        return Post(kErrNoLog, nullptr);
    m_log.store(log, std::memory_order_seq_cst);
    // A log that is not perpetual must not go on rotating under the name of
    // an earlier perpetual one.
    m_perpetualLogging = perpetual;
    if (perpetual)
    {
        if (m_sessionStart == 0)
            m_sessionStart = uint32_t(Uclock());
        m_sessionNumber = 1;
        std::snprintf(m_perpetualBaseName, sizeof m_perpetualBaseName, "%s", name.c_char_str());
    }
    return log->TurnDebugLoggingOn(name, delete_existing, close_every_write, use_cache, adaptive_flush,
                                   data_writes_off, filter);
}

void DebugLogManager::AssignDebugLog(DebugLog* log, bool caller_keeps_it)
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    DeleteDebugLog();
    m_ownsLog = !caller_keeps_it;
    m_log.store(log, std::memory_order_seq_cst);
}

DebugLog* DebugLogManager::GetDebugLog()
{
    return m_log.load(std::memory_order_acquire);
}

void DebugLogManager::DeleteDebugLog()
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    DebugLog* log = m_log.load(std::memory_order_seq_cst);
    if (!log)
        return;
    log->TurnDebugLoggingOff();
    m_log.store(nullptr, std::memory_order_seq_cst);
    Retire(log, m_ownsLog);
}

ErrorID DebugLogManager::TurnDebugLoggingOff()
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    DebugLog* log = m_log.load();
    if (!log)
        return 0;
    m_perpetualLogging = false;
    return log->TurnDebugLoggingOff();
}

void DebugLogManager::PauseDebugLogging()
{
    CriticalSectionLocker lock(m_lock);
    if (DebugLog* log = m_log.load())
        log->PauseDebugLogging();
}

void DebugLogManager::ResumeDebugLogging()
{
    CriticalSectionLocker lock(m_lock);
    if (DebugLog* log = m_log.load())
        log->ResumeDebugLogging();
}

bool DebugLogManager::IsDebugLoggingOn(unsigned filter) const
{
    if (m_log.load(std::memory_order_relaxed) == nullptr)
        return false;
    m_readers.fetch_add(1, std::memory_order_seq_cst);
    DebugLog* log = m_log.load(std::memory_order_seq_cst);
    bool on = log && log->IsDebugLoggingOn(filter);
    m_readers.fetch_sub(1, std::memory_order_seq_cst);
    return on;
}

void DebugLogManager::WriteDebugComment(DebugFilter filter, const char* format, ...)
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    DebugLog* log = m_log.load();
    if (!log || !log->IsDebugLoggingOn(filter))
        return;
    IncrementSessionIfNecessary();
    char buffer[kCommentBufferSize];
    buffer[0] = 0;
    if (format)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
    }
    log->WriteDebugComment(buffer, filter);
}

ErrorID DebugLogManager::WriteDebugLog(const char* label, const void* data, unsigned length, bool cacheable)
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    DebugLog* log = m_log.load();
    if (!log)
        return kErrNoLog;
    if (log->AreDataWritesOff())
        return 0;
    IncrementSessionIfNecessary();
    return log->WriteDebugLog(label, data, length, cacheable);
}

ErrorID DebugLogManager::IncrementSessionIfNecessary()
{
    DeferredErrors deferred;
    CriticalSectionLocker lock(m_lock);
    if (!m_perpetualLogging)
        return 0;
    const uint32_t now = uint32_t(Uclock());
    if (uint32_t(now - m_sessionStart) > kSessionLengthMs)
    {
        m_sessionStart = now;
        if (m_sessionNumber > kLastSessionNumber)
            m_sessionNumber = 0;
        const size_t length = std::strlen(m_perpetualBaseName);
        const int keep = int(length >= 4 ? length - 4 : 0);
        char name[sizeof m_perpetualBaseName + 16];
        std::snprintf(name, sizeof name, "%.*s_%d.txt", keep, m_perpetualBaseName, int(m_sessionNumber));
        ++m_sessionNumber;
        if (DebugLog* log = m_log.load())
        {
            String target(name);
            log->StartNewSession(target);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// LogFunctionEntryExit

LogFunctionEntryExit::LogFunctionEntryExit(DebugFilter filter, const char* name, ErrorID* result)
    : m_filter(filter), m_startTick(uint32_t(Uclock())), m_result(result)
{
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
    if (g_debug->IsDebugLoggingOn(m_filter))
        g_debug->WriteDebugComment(m_filter, "%s", m_name);
}

LogFunctionEntryExit::LogFunctionEntryExit(const LogFunctionEntryExit& other)
    : m_filter(other.m_filter), m_startTick(other.m_startTick), m_result(other.m_result)
{
    std::memcpy(m_name, other.m_name, sizeof m_name);
}

LogFunctionEntryExit& LogFunctionEntryExit::operator=(const LogFunctionEntryExit& other)
{
    if (this != &other)
    {
        std::memcpy(m_name, other.m_name, sizeof m_name);
        m_filter = other.m_filter;
        m_startTick = other.m_startTick;
        m_result = other.m_result;
    }
    return *this;
}

LogFunctionEntryExit::~LogFunctionEntryExit()
{
    if (!g_debug->IsDebugLoggingOn(m_filter))
        return;
    const unsigned long elapsed = uint32_t(uint32_t(Uclock()) - m_startTick);
    char text[256];
    int n = std::snprintf(text, sizeof text, "%s elapsed:%lu", m_name, elapsed);
    if (m_result && n > 0 && size_t(n) < sizeof text)
    {
        if (*m_result != 0)
            std::snprintf(text + n, sizeof text - size_t(n), " returning ErrorID=%d", int(*m_result));
        else
            std::snprintf(text + n, sizeof text - size_t(n), " returning ERR_OK");
    }
    g_debug->WriteDebugComment(m_filter, "%s", text);
}

// ---------------------------------------------------------------------------

void LogAndOutputDebugString(const char* text)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "%s", text ? text : "");
}

void LogAndOutputDebugString(const wchar_t* text)
{
    if (!text)
        text = L"";
    OutputDebugText(text);
    counted_str_ptr<char> narrow = CovertWCharToChar(text, unsigned(std::wcslen(text)));
    g_debug->WriteDebugComment(NOT_SPECIFIED, "%s", narrow.get() ? narrow.get() : "");
}
