#pragma once
// The data collector's telephone line: a Hayes-compatible modem on a serial
// port, driven with AT commands (ITU-T V.250). It opens the line, places and
// answers data calls, hangs up and hands the connected call's serial
// descriptor to whoever relays the data.
//
// The modem's port is the one named in the settings (a device name or
// "COMn"); without one the line cannot be created. Numbers are checked
// against the dialling characters of V.250 before they reach the modem, so a
// typed number can never carry a second command.

#include <basekit/String.h>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class SerialDevice;
class StatusReport;

// The capabilities of the line device; allocated for the caller, who frees
// it with delete.
struct linedevcaps
{
    uint32_t dwTotalSize = sizeof(linedevcaps);
    uint32_t dwLineDeviceID = 0;
};

class CTapiConnection
{
public:
    // The value GetComHandle answers when no call is connected.
    static constexpr intptr_t kInvalidHandle = -1;

    CTapiConnection();
    virtual ~CTapiConnection();
    CTapiConnection(const CTapiConnection&) = delete;
    CTapiConnection& operator=(const CTapiConnection&) = delete;

    // The modem's serial port and its rate (bits per second).
    void SetModemPort(const String& device, unsigned long baud);

    // Non-zero when a modem port is configured.
    int Create(StatusReport* report);
    // The line device; null without Create.
    linedevcaps* GetDeviceLine(unsigned long* device_id, linedevcaps* caps, StatusReport* report);
    // Opens the port and checks that the modem answers "AT"; 0 on success.
    long OpenLine(unsigned long value, StatusReport* report);
    // Places a data call; 1 when the modem reports CONNECT.
    int DialCall(const wchar_t* number, StatusReport* report);
    // 0 once dialling has finished (calls are placed synchronously).
    int CheckDialResult();
    // Leaves data mode and hangs up; 1 on success.
    int HangupCall(bool drop, StatusReport* report);
    void ShutdownTAPI();
    // Answers a ringing line; 1 when the modem reports CONNECT.
    int AnswerLine(StatusReport* report);
    // 1 when the modem has reported RING since the line opened.
    int IsCallOnLine();
    // The connected call's serial descriptor, or kInvalidHandle.
    intptr_t GetComHandle() const;
    // The serial port name of the data call; empty without a call.
    void GetPortName(String& name) const;
    void SetStatusPointer(StatusReport* report) { m_report = report; }
    // 0 idle, 1 connected, 2 line open without a call.
    int GetTapiStatus() const;
    // Sets the number of rings after which the modem answers by itself; 0 on
    // success.
    long SetNumRings(unsigned rings);

    // A number the modem may be asked to dial: V.250 dialling characters
    // only (digits, "*#+,ABCDPTW!@" and blanks), 1 to 40 characters; no ";",
    // which would hand the rest of the line back to the command interpreter.
    static bool IsDiallableNumber(const std::string& number);

private:
    bool SendCommand(const std::string& command);
    // Reads lines until one of the final results arrives; the result line,
    // or empty after the time-out.
    std::string WaitForResult(unsigned long timeout_ms, std::initializer_list<const char*> finals);
    bool ReadLine(std::string& line, unsigned long timeout_ms);

    std::unique_ptr<SerialDevice> m_device;
    String m_device_name;
    unsigned long m_baud = 9600;
    bool m_created = false;
    bool m_connected = false;
    bool m_ringing = false;
    StatusReport* m_report = nullptr;
    std::string m_pending;
};
