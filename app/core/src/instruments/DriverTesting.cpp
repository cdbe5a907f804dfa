#include <basekit/DebugLog.h>
#include <basekit/StringList.h>
#include <core/instruments/DriverTesting.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <platform/Folders.h>

namespace
{
constexpr uint32_t kListErrors = 1, kNotConnected = 2, kSaveLog = 4, kSaferLogging = 8, kCommentsOnly = 64;

String InDataFolder(const String& name)
{
    return String((Folders::DataRoot() + "/").c_str()) + name;
}

void SetBit(uint32_t& flags, uint32_t bit, bool on)
{
    flags = on ? (flags | bit) : (flags & ~bit);
}
} // namespace

unsigned DebugLogFilterMask(const DebugLogChoice& choice)
{
    switch (choice.number)
    {
    case 0:
        break;
    case 1:
        return 0x2FFFFF;
    case 2:
        return 0xE02FFFFF;
    case 3:
        return 0xFFBFFFFF;
    case 4:
        return 0xE0000000;
    case 5:
        return 0xE00FFFFF;
    default:
        return static_cast<unsigned>(choice.number);
    }
    unsigned mask = 0xE000040C;
    if (choice.log_thread)
        mask |= 0x2;
    if (choice.log_port)
        mask |= 0x3E0;
    if (choice.log_others)
        mask |= 0xE18FF811;
    return mask;
}

ErrorID StartDebugLogging(const String& target, const DebugLogChoice& choice, Job* job)
{
    const ErrorID result =
        g_debug->TurnDebugLoggingOn(target, true, choice.safer, true, true, !choice.log_port_io,
                                    DebugLogFilterMask(choice), choice.perpetual);
    if (result != 0)
        return result;
    const DebugFilter filter = static_cast<DebugFilter>(1);
    if (!job)
    {
        g_debug->WriteDebugComment(filter, "Unable to write version. No Job pointer");
        return 0;
    }
    g_debug->WriteDebugComment(filter, "Job: %s, Num Points: %d", job->GetJobName(),
                               static_cast<int>(job->GetCrdFile().CountListedPoints()));
    return 0;
}

ErrorID StopDebugLogging()
{
    return g_debug->TurnDebugLoggingOff();
}

String ProposedDebugLogFileName(const String& driver_name, const String& device_model)
{
    if (driver_name.IsEmpty())
        return InDataFolder(L"$default_debug_log.txt");
    return InDataFolder(String(L"$") +
                        MakeLegalFilename(driver_name + L"_" + device_model + L"_" + kDiagnosisVersionText) +
                        L".txt");
}

DriverTestOptions DriverTestOptions::FromFlags(uint32_t flags, bool html_report, bool repeat)
{
    DriverTestOptions options;
    options.html_report = html_report;
    options.repeat = repeat;
    options.list_errors = (flags & kListErrors) != 0;
    options.not_connected = (flags & kNotConnected) != 0;
    options.save_log = (flags & kSaveLog) != 0;
    options.safer_logging = (flags & kSaferLogging) != 0;
    options.comments_only = (flags & kCommentsOnly) != 0;
    return options;
}

uint32_t DriverTestOptions::ApplyTo(uint32_t flags) const
{
    SetBit(flags, kListErrors, list_errors);
    SetBit(flags, kNotConnected, not_connected);
    SetBit(flags, kSaveLog, save_log);
    SetBit(flags, kSaferLogging, safer_logging);
    SetBit(flags, kCommentsOnly, comments_only);
    return flags;
}

String TestReportFileName(const String& tested, const String& device_model, bool html)
{
    return InDataFolder(MakeLegalFilename(tested + L"_" + device_model + L"_" + kDiagnosisVersionText) +
                        (html ? L".html" : L".csv"));
}

String TestReportTitle(bool port_test, const String& build_date)
{
    return String(port_test ? L"Zyvant Port" : L"Zyvant ") + kDiagnosisVersionText + L" " + build_date;
}
