#pragma once
// What a link keeper remembers about its last attempt to make a link: the
// outcome, when it happened and whether the next attempt must rebuild the
// link from the port up. The instrument link and the correction link each
// have a keeper (DriverCommunication, RTKCommunication).
//
// The flags and the time are read without waiting by the watchdogs on the
// driver thread while the user-interface thread changes them, so each is an
// atomic of its own; a stale read only shifts a watchdog by one run.

#include <atomic>
#include <basekit/Errors.h>
#include <cstdint>

class Communication
{
public:
    Communication() = default;
    virtual ~Communication();
    Communication(const Communication&) = delete;
    Communication& operator=(const Communication&) = delete;

    virtual bool HasCommunication() = 0;
    // No link and either no failure on record or a reset pending.
    virtual bool NeedsGuarantee();
    virtual uint32_t GetLastChangeTime() const { return m_last_change_time.load(); }
    // The guarantee of each keeper takes its own arguments.
    virtual void Reset();
    virtual void SetEstablished(ErrorID result);
    virtual void SetFailed();
    virtual bool HasFailed() const { return m_failed.load(); }
    virtual void SetFailedFlag() { m_failed = true; }
    virtual void ClearFailedFlag() { m_failed = false; }

    bool NeedsCheck() const { return m_needs_check.load(); }
    ErrorID GetLastResult() const { return m_last_result.load(); }

protected:
    static uint32_t Now();

    std::atomic<uint32_t> m_last_change_time{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_has_communication{false};
    std::atomic<bool> m_needs_check{true};
    std::atomic<ErrorID> m_last_result{0};
};
