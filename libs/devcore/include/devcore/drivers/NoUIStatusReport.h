#pragma once
// A status report that shows nothing: what a driver's worker thread hands to
// every command and stream operation it runs. It keeps the last text shown,
// so that a caller waiting for a command can show it on its own report, and it
// reports a cancel when its owner's stop flag or its own cancel flag is set.
// The flags are read and written from several threads.

#include <atomic>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/String.h>

class NoUIStatusReport : public StatusReport
{
public:
    // stop_flag: the owner's stop flag (may be null), read by the cancel test.
    explicit NoUIStatusReport(std::atomic<bool>* stop_flag = nullptr);
    NoUIStatusReport(const NoUIStatusReport&) = delete;
    NoUIStatusReport& operator=(const NoUIStatusReport&) = delete;
    ~NoUIStatusReport() override;

    // The cancel test: the outside stop flag or the own cancel flag is set.
    bool UserCancelled() override;
    bool PulseUserCancelled() override;
    bool ShowProgress(int seconds) override;

    // Keeps the text; answers the cancel test.
    virtual bool ShowProgress(int percent, const String& text);
    virtual bool ShowStatus(const String& text);
    virtual void Refresh();

    // The own cancel flag.
    void Cancel();
    void ResetUserCancelled();
    bool IsCancelFlagSet() const;

    // The last text shown (empty when none).
    String GetText() const;
    // The last text shown, emptied in the same step.
    String TakeText();

    // Sets the outside stop flag.
    virtual void SetStopFlag();

private:
    std::atomic<bool>* m_stop_flag;
    std::atomic<bool> m_cancelled{false};
    mutable CriticalSection m_text_lock;
    String m_text;
};
