#pragma once
// The program's telephone calls for corrections ("Data Collector Phone"): it
// opens the modem's line, dials with retries and waits, answers incoming
// calls at a base, hangs up, and hands the data call's serial descriptor to
// the correction relay. Status texts go to the caller's status window.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <core/instruments/CTapiConnection.h>
#include <functional>

class TapiWrapper
{
public:
    TapiWrapper();
    virtual ~TapiWrapper();
    TapiWrapper(const TapiWrapper&) = delete;
    TapiWrapper& operator=(const TapiWrapper&) = delete;

    // 0, or 436 when the line did not open. value: 4 to dial, 6 to answer.
    ErrorID InitializeTapi(unsigned long value, StatusReport* report);
    // Opens the line to answer after one ring.
    ErrorID SetAutoAnswer(StatusReport* report);
    // 0, 234 cancelled, 282 no call in five attempts or no port for the call,
    // or the line's error.
    ErrorID DialPhone(const String& number, StatusReport* report);
    // 0 at once when a call is connected.
    ErrorID DialIfNotConnected(const String& number, StatusReport* report);
    ErrorID WaitForConnect(StatusReport* report);
    ErrorID DisconnectDial(StatusReport* report);
    int AnswerLine(StatusReport* report) { return m_tapi_connection.AnswerLine(report); }
    bool IsCallOnLine() { return m_tapi_connection.IsCallOnLine() == 1; }
    intptr_t GetComHandle() const { return m_tapi_connection.GetComHandle(); }
    // For the screens: 1 idle, 2 line open, 0 otherwise (connected).
    int GetTapiStatus() const;
    const String& GetPortName() const { return m_port_name; }
    CTapiConnection& GetConnection() { return m_tapi_connection; }

    // The pause between steps (milliseconds); replaceable so that a scripted
    // modem need not wait.
    void SetWaitFunction(std::function<void(unsigned long)> wait) { m_wait = std::move(wait); }

private:
    void Show(StatusReport* report, const String& text);
    void Wait(unsigned long ms) { m_wait(ms); }

    CTapiConnection m_tapi_connection;
    String m_phone_number;
    String m_port_name;
    std::function<void(unsigned long)> m_wait;
};

// The number of the dial-up correction source chosen in the correction
// settings (empty when none is chosen). The log shows only its last two
// digits.
void GetTapiPhoneNumber(String& number);
