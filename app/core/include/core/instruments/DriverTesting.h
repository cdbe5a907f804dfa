#pragma once
// The choices behind the field-diagnosis screens of an instrument link: the
// debug log's targets and filter, the options of the port and driver tests
// and the names of their report files.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>

class Job;

// The version the test reports and log names carry.
constexpr const wchar_t* kDiagnosisVersionText = L"6.08.11";

// What the debug-log screen holds.
struct DebugLogChoice
{
    bool log_thread = true;
    bool log_port = true;
    bool log_port_io = true;
    bool log_others = true;
    bool safer = false;     // close the file after every write
    bool perpetual = false; // keep logging across program starts
    int number = 0;         // a preset (1 to 5) or a filter mask; 0 uses the check boxes
};

// The filter mask of the choice.
unsigned DebugLogFilterMask(const DebugLogChoice& choice);
// Turns the debug log on to the target (a file or "COM1:") and writes the
// job's name and point count into it.
ErrorID StartDebugLogging(const String& target, const DebugLogChoice& choice, Job* job);
ErrorID StopDebugLogging();
// "$<driver>_<device>_<version>.txt" (a legal file name) in the data folder,
// "$default_debug_log.txt" without a driver.
String ProposedDebugLogFileName(const String& driver_name, const String& device_model);

// The options of the test options screen, as bits of the tester flags.
struct DriverTestOptions
{
    bool html_report = true;
    bool save_log = true;       // 4
    bool safer_logging = false; // 8
    bool list_errors = true;    // 1
    bool not_connected = false; // 2
    bool repeat = false;
    bool comments_only = false; // 64

    // The options a flags word holds (report format and repeat come from
    // the caller).
    static DriverTestOptions FromFlags(uint32_t flags, bool html_report, bool repeat);
    // The flags word with the options' bits set or cleared; other bits stay.
    uint32_t ApplyTo(uint32_t flags) const;
};

// "<tested>_<device>_<version>" made a legal file name, ".html" or ".csv",
// in the data folder.
String TestReportFileName(const String& tested, const String& device_model, bool html);
// "Zyvant Port6.08.11 <build date>" or "Zyvant 6.08.11 <build date>".
String TestReportTitle(bool port_test, const String& build_date);
