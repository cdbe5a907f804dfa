// The process-wide debug log: diagnostic comments and raw instrument traffic,
// filtered by message class and written to a file (appended, optionally in a
// rotating series of files) or to a serial port.
//
// Calling convention: ask g_debug->IsDebugLoggingOn(filter) and only then
// format and write with g_debug->WriteDebugComment(filter, format, ...).
//
// Everything written is 8-bit text; each entry begins with CR LF and a time
// stamp HH:MM:SS.mmm. Raw traffic written in small pieces is gathered in a
// 128-byte cache so that one burst becomes one record; the cache learns the
// byte that ends a message and writes the record when it arrives.
//
// Locks: the manager's lock is taken before a log's lock. The log records its
// own failures on the error stack only after this thread has left both.
#pragma once

#include <atomic>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/String.h>
#include <cstdint>
#include <cstdio>
#include <platform/SerialPort.h>
#include <vector>

// Message classes of the debug log, one bit each; the names are the labels
// written into the log.
enum DebugFilter : uint32_t
{
    NOT_SPECIFIED = 0x1,
    DRIVER_THREAD = 0x2,
    PROTOCOL = 0x4,
    DRIVER = 0x8,
    DIALOG = 0x10,
    DCI_PORT = 0x20,
    DCI_SOCKET = 0x40,
    INSTRUMENT_PORT = 0x80,
    PORT_CONNECTOR1 = 0x100,
    PORT_CONNECTOR2 = 0x200,
    RADIO = 0x400,
    ERRORS = 0x800,
    UNUSED0 = 0x1000,
    CLOUD = 0x2000,
    // Labelled FILE in the log; the identifier FILE belongs to <cstdio>.
    DEBUG_FILE = 0x4000,
    CAN = 0x8000,
    HYBRID = 0x10000,
    UNUSED1 = 0x20000,
    UNUSED2 = 0x40000,
    UNUSED3 = 0x80000,
    RECORD_UI = 0x100000,
    EXTRA_TIMING = 0x200000,
    BIT_22 = 0x400000,
    SDK = 0x800000,
    RAW_PORT = 0x1000000,
    BIT_25 = 0x2000000,
    BIT_26 = 0x4000000,
    BIT_27 = 0x8000000,
    BIT_28 = 0x10000000,
    TMP_TEST1 = 0x20000000,
    TMP_TEST2 = 0x40000000,
    TMP_TEST3 = 0x80000000u,
};

// One log target. Derived classes open, write and close the target.
class DebugLog
{
public:
    DebugLog();
    virtual ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // On, and filter shares a bit with the mask. Pausing does not change it.
    virtual bool IsDebugLoggingOn(unsigned filter) const;
    virtual ErrorID TurnDebugLoggingOn(const String& target, bool delete_existing, bool close_every_write,
                                       bool use_cache, bool adaptive_flush, bool data_writes_off,
                                       unsigned filter);
    virtual ErrorID TurnDebugLoggingOff();
    // Writes text (never used as a format) labelled with its filter.
    virtual ErrorID WriteDebugComment(const char* text, DebugFilter filter);
    // Writes length bytes of data; cacheable pieces are gathered into bursts.
    virtual ErrorID WriteDebugLog(const char* label, const void* data, unsigned length, bool cacheable);
    virtual void PauseDebugLogging();
    virtual void ResumeDebugLogging();
    // Closes the current file and goes on in the file target, emptied first.
    virtual ErrorID StartNewSession(String& target);
    virtual void FlushCache();

    bool AreDataWritesOff() const { return m_dataWritesOff; }

protected:
    virtual void CloseFile() = 0;
    virtual ErrorID OpenFile() = 0;
    virtual void WriteToFile(const KorvaneTime& t, const char* label, const void* data, unsigned length);
    virtual void FPrintF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void Write(const void* data, unsigned length) = 0;
    virtual void Cache(const KorvaneTime& t, const char* label, const void* data, unsigned length);
    // The millisecond tick as a time: counts up from the start of the device.
    virtual KorvaneTime GetTimeStamp();
    virtual String GetTimeStampString(const KorvaneTime& t);
    virtual bool IsCacheEmpty() const;
    virtual unsigned RemainingCacheSize() const;
    virtual bool IsCacheTooOld(const KorvaneTime& t, unsigned long max_age_ms) const;
    virtual bool IsAdaptiveFlushTerminator(const unsigned char* data, unsigned length) const;
    virtual void UpdateAdaptiveFlush();

    // The four header entries that open a file.
    void WriteHeader();
    // Opens the target afresh and writes the header into it.
    ErrorID BeginFile();
    // Records code (with text) on the error stack once this thread has left
    // the locks of the debug log; returns code.
    static ErrorID PostError(ErrorID code);
    static ErrorID PostError(ErrorID code, const String& text);

    static constexpr unsigned kCacheSize = 128;

    bool m_dataWritesOff = false;
    CriticalSection m_lock;
    String m_targetName;
    std::atomic<bool> m_on{false};
    std::atomic<bool> m_paused{false};
    bool m_closeEveryWrite = true;
    bool m_cacheOn = true;
    unsigned char m_cache[kCacheSize] = {};
    uint32_t m_cacheFill = 0;
    String m_cacheLabel;
    KorvaneTime m_firstCachedTime;
    KorvaneTime m_lastCachedTime;
    bool m_adaptiveFlush = true;
    bool m_terminatorKnown = false;
    uint8_t m_terminator = 0;
    uint8_t m_candidate = 0;
    int32_t m_candidateCount = 0;
    std::atomic<uint32_t> m_filterMask{0xFFFFF};
};

// A log in a file, appended to. The file cannot grow without bound: when an
// entry would take it past the size limit it is moved aside as "<file>.1"
// (an older "<file>.1" becomes "<file>.2", and so on) and a new file begins;
// of the moved files only as many are kept as fit, with the current file,
// into the total limit.
class DebugLogFile : public DebugLog
{
public:
    DebugLogFile();
    ~DebugLogFile() override;

    // Limits of every file log from now on, in bytes; a total below the file
    // size keeps no older file. Defaults: 16 MB a file, 64 MB in all.
    static void SetSizeLimits(uint64_t max_file_bytes, uint64_t max_total_bytes);

protected:
    void CloseFile() override;
    ErrorID OpenFile() override;
    void Write(const void* data, unsigned length) override;
    // Moves the full file aside and opens a new one.
    void Rotate();

    FILE* m_file = nullptr;
    uint64_t m_fileBytes = 0;
};

// A log sent out of a serial port at 115200 baud, 8 data bits, no parity, one
// stop bit, without handshake.
class DebugLogPort : public DebugLog
{
public:
    DebugLogPort();
    ~DebugLogPort() override;
    // As the base, never deleting a file and never closing after each write.
    ErrorID TurnDebugLoggingOn(const String& target, bool delete_existing, bool close_every_write,
                               bool use_cache, bool adaptive_flush, bool data_writes_off,
                               unsigned filter) override;

protected:
    // Flushes the cache; the port stays open until the log is destroyed.
    void CloseFile() override;
    ErrorID OpenFile() override;
    void Write(const void* data, unsigned length) override;

    SerialPort m_port;
};

// Owner of the one current log of the process (see g_debug).
class DebugLogManager
{
public:
    DebugLogManager();
    virtual ~DebugLogManager();
    DebugLogManager(const DebugLogManager&) = delete;
    DebugLogManager& operator=(const DebugLogManager&) = delete;

    // Replaces the current log by a new one on target: a serial port for a
    // target holding "COM" and ":", "$debug.log" for one holding "DEBUG:",
    // else the file target. With perpetual, the log moves every two minutes
    // to the next of 31 files named after the target.
    virtual ErrorID TurnDebugLoggingOn(const String& target, bool delete_existing, bool close_every_write,
                                       bool use_cache, bool adaptive_flush, bool data_writes_off,
                                       unsigned filter, bool perpetual);
    // Puts in a log made by the caller, who deletes it after replacing it
    // when caller_keeps_it.
    virtual void AssignDebugLog(DebugLog* log, bool caller_keeps_it);
    virtual DebugLog* GetDebugLog();
    virtual ErrorID TurnDebugLoggingOff();
    virtual void PauseDebugLogging();
    virtual void ResumeDebugLogging();
    // Cheap and safe from any thread at any moment.
    virtual bool IsDebugLoggingOn(unsigned filter) const;
    // Formats (at most 1023 characters) and writes a comment with filter.
    virtual void WriteDebugComment(DebugFilter filter, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    virtual ErrorID WriteDebugLog(const char* label, const void* data, unsigned length, bool cacheable);
    virtual ErrorID IncrementSessionIfNecessary();
    void DeleteDebugLog();

protected:
    // Takes log out of use; it is deleted (when owned) once no thread can
    // still be reading it.
    void Retire(DebugLog* log, bool owned);

    CriticalSection m_lock;
    std::atomic<DebugLog*> m_log{nullptr};
    bool m_ownsLog = false;
    uint32_t m_sessionStart = 0;
    bool m_perpetualLogging = false;
    char m_perpetualBaseName[128] = {};
    int32_t m_sessionNumber = 0;

private:
    mutable std::atomic<int> m_readers{0};
    std::vector<DebugLog*> m_retired;
};

// The debug log of the process; every library reaches it only through here.
extern autocreate_ptr<DebugLogManager> g_debug;

// Logs entry to a scope and, on leaving it, the elapsed milliseconds and the
// result that result points to.
class LogFunctionEntryExit
{
public:
    LogFunctionEntryExit(DebugFilter filter, const char* name, ErrorID* result = nullptr);
    LogFunctionEntryExit(const LogFunctionEntryExit& other);
    LogFunctionEntryExit& operator=(const LogFunctionEntryExit& other);
    virtual ~LogFunctionEntryExit();

private:
    char m_name[128];
    DebugFilter m_filter;
    uint32_t m_startTick;
    ErrorID* m_result;
};

// Writes text as a comment with filter NOT_SPECIFIED.
void LogAndOutputDebugString(const char* text);
// Sends text to the debugger output and writes it as a comment with filter
// NOT_SPECIFIED.
void LogAndOutputDebugString(const wchar_t* text);
