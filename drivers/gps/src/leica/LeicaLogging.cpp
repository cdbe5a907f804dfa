#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaMessages.h>
#include <string>
#include <vector>

// Raw-data logging on the Leica receiver's own storage: log files,
// occupations, memory, the file list, downloads and RINEX logs.

namespace LeicaGPS
{
namespace
{
const char* const kLogFolder = "DBX/_Owi_LogSession/";

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::vector<std::string> MessageFields(const ParsedMessage& message)
{
    std::string text(message.MessagePtr()->c_char_str(), message.Size());
    const size_t star = text.rfind('*');
    if (star != std::string::npos)
        text.erase(star);
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

std::string Field(const std::vector<std::string>& f, size_t i)
{
    return i < f.size() ? f[i] : std::string();
}

void Log(const char* text)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "%s", text);
}

ErrorID BadName()
{
    return ErrorString(31,
                       L"LeicaGPSDriver: the file name holds a path or a character the receiver cannot take");
}
} // namespace

bool LeicaGPSDriver::IsReceiverFileName(const std::string& name)
{
    return !name.empty() && IsOWIText(name) && name.find_first_of("/\\") == std::string::npos &&
           name != "." && name != "..";
}

ErrorID LeicaGPSDriver::GetDynamics(bool& dynamic, StatusReport* report)
{
    ParsedMessage reply;
    const ErrorID result = QueryAndReceiveOWI(Bytes("DYN"), Bytes("0,200"), reply, m_default_timeout, report);
    if (result == 0)
        dynamic = std::atof(reply.Payload().c_char_str()) != 1.0;
    return result;
}

ErrorID LeicaGPSDriver::SendPointOccupationBegin(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("POB"), BinaryBuffer(), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::SendPointOccupationEnd(StatusReport* report)
{
    if (!IsOWIText(m_log_tag_name))
        return ErrorString(31, L"LeicaGPSDriver: the point name holds a character the receiver cannot take");
    char payload[128];
    std::snprintf(payload, sizeof payload, "%s,%.3lf,%d", m_log_tag_name, m_log_tag_rod_height,
                  m_log_tag_rod_flag ? 1 : 0);
    return SetAndCheckAckOWI(Bytes("POE"), Bytes(payload), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::OpenLogFile(const char* name, GPSAntennaHeight*, bool, StatusReport* report)
{
    if (name == nullptr)
        return ErrorString(20);
    std::string base(name);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
    if (!IsReceiverFileName(base))
        return BadName();
    CriticalSectionLocker lock(m_lock);
    bool dynamic = true;
    const ErrorID dynamics = GetDynamics(dynamic, report);
    if (dynamics == 234)
        return dynamics;
    if (m_set_as_base)
    {
        SetConfigurationSet(false, report);
        m_set_as_base = false;
    }
    if (dynamics == 0 && !dynamic)
    {
        Log("StartLogTag called so stopping previous occupation");
        if (SetAndCheckAckOWI(Bytes("POE"), Bytes("ABC,0,0"), m_default_timeout, report) == 234)
            return 234;
    }
    const BinaryBuffer rate = IntervalToOWIRate(static_cast<unsigned long>(m_log_interval * 1000.0));
    const std::string payload = std::string(rate.c_char_str()) + ",0,0,0,0," + base + ",0,0.0,0";
    return SetAndCheckAckOWI(Bytes("LOG"), Bytes(payload), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::CloseLogFile(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    bool dynamic = true;
    const ErrorID dynamics = GetDynamics(dynamic, report);
    if (dynamics == 234)
        return dynamics;
    if (dynamics == 0 && !dynamic && SendPointOccupationEnd(report) == 234)
        return 234;
    bool logging = false;
    BinaryBuffer name;
    if (GetCurrentLogFile(logging, name, report) == 234)
        return 234;
    const std::string current(name.c_char_str(), name.Size());
    return SetAndCheckAckOWI(Bytes("LOG"), Bytes("0,0,0,0,0," + current + ",0,0.0,0"), m_default_timeout,
                             report);
}

ErrorID LeicaGPSDriver::StartLogTag(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    bool dynamic = true;
    const ErrorID dynamics = GetDynamics(dynamic, report);
    if (dynamics == 234)
        return dynamics;
    if (dynamics == 0 && !dynamic)
    {
        Log("StartLogTag called so stopping previous occupation");
        if (SendPointOccupationEnd(report) == 234)
            return 234;
    }
    return SendPointOccupationBegin(report);
}

ErrorID LeicaGPSDriver::EndLogTag(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    bool dynamic = true;
    const ErrorID dynamics = GetDynamics(dynamic, report);
    if (dynamics == 234)
        return dynamics;
    if (dynamics != 0 || !dynamic)
        return SendPointOccupationEnd(report);
    Log("EndLogTag called but already in dynamic mode");
    return 0;
}

ErrorID LeicaGPSDriver::GetCurrentLogFile(bool& logging, BinaryBuffer& name, StatusReport* report)
{
    logging = false;
    ParsedMessage reply;
    if (ErrorID e = QueryAndReceiveOWI(Bytes("LOG"), Bytes("0,200"), reply, m_default_timeout, report))
        return e;
    const std::vector<std::string> f = MessageFields(reply);
    if (std::atoi(Field(f, 2).c_str()) > 0)
    {
        logging = true;
        name = Bytes(Field(f, 7));
    }
    return 0;
}

ErrorID LeicaGPSDriver::GetLogMemory(long& first, long& second, StatusReport* report)
{
    first = second = 0;
    ParsedMessage reply;
    if (ErrorID e = QueryAndReceiveOWI(Bytes("MST"), Bytes("0,200"), reply, m_default_timeout, report))
        return e;
    const std::vector<std::string> f = MessageFields(reply);
    const int mask = std::atoi(Field(f, 2).c_str());
    const size_t at = 3 + 2 * (mask & 1) + (mask & 2);
    first = std::atol(Field(f, at).c_str());
    second = first - std::atol(Field(f, at + 1).c_str());
    return 0;
}

ErrorID LeicaGPSDriver::GetLogStatus(long& free_space, long& total_space, bool& logging, bool& card,
                                     StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_protocol == nullptr)
        return ErrorString(47);
    logging = false;
    card = false;
    ErrorID result = 0;
    if (CheckUserCancelled(GetLogMemory(free_space, total_space, report), result))
        return result;
    BinaryBuffer name;
    CheckUserCancelled(GetCurrentLogFile(logging, name, report), result);
    return result;
}

ErrorID LeicaGPSDriver::GetFileList(int storage, const BinaryBuffer& folder, FileEntryList& list,
                                    StatusReport* report)
{
    const std::string where(folder.c_char_str(), folder.Size());
    auto query = [&](int mode, ParsedMessage& reply)
    {
        const std::string payload =
            "0,200," + std::to_string(storage) + ",200," + std::to_string(mode) + "," + where;
        return QueryAndReceiveOWI(Bytes("DIR"), Bytes(payload), reply, m_default_timeout, report);
    };
    ParsedMessage reply;
    ErrorID result = query(0, reply);
    while (result == 0)
    {
        const std::vector<std::string> f = MessageFields(reply);
        const bool last = std::atoi(Field(f, 2).c_str()) > 0;
        const int n = std::atoi(Field(f, 3).c_str());
        for (int i = 0; i < n && 5 + 5 * static_cast<size_t>(i) + 4 < f.size(); ++i)
        {
            const size_t at = 5 + 5 * static_cast<size_t>(i);
            // A name that is not a plain file name of the log folder is not
            // listed: it could not be downloaded or deleted safely.
            if (!IsReceiverFileName(f[at]))
                continue;
            list.Add(f[at].c_str(), "", "", f[at + 3].c_str(), f[at + 2].c_str(),
                     static_cast<int32_t>(std::atol(f[at + 1].c_str()) / 1000));
        }
        if (last)
            return 0;
        reply = ParsedMessage();
        result = query(1, reply);
    }
    // The listing is ended on the receiver; its failure is what is reported.
    ParsedMessage end;
    query(3, end);
    return result;
}

ErrorID LeicaGPSDriver::GetLogFiles(FileEntryList& list, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    list.Clear();
    ErrorID result = 0;
    long first = 0;
    long second = 0;
    if (CheckUserCancelled(GetLogMemory(first, second, report), result))
        return result;
    list.m_total_space = static_cast<int32_t>(first);
    list.m_free_space = static_cast<int32_t>(second);
    bool logging = false;
    BinaryBuffer name;
    if (CheckUserCancelled(GetCurrentLogFile(logging, name, report), result))
        return result;
    list.m_logging = logging;
    std::strncpy(list.m_current_file, name.c_char_str(), sizeof list.m_current_file - 1);
    list.m_current_file[sizeof list.m_current_file - 1] = '\0';
    if (CheckUserCancelled(GetFileList(4, Bytes(std::string(kLogFolder) + "|.m00"), list, report), result))
        return result;
    if (list.Count() > 0)
    {
        g_errors->FlushErrors();
        return 0;
    }
    return result;
}

ErrorID LeicaGPSDriver::DownloadLogFile(char* name, char* destination, int, StatusReport* report)
{
    if (name == nullptr || destination == nullptr)
        return ErrorString(20);
    if (!IsReceiverFileName(name))
        return BadName();
    CriticalSectionLocker lock(m_lock);
    if (report != nullptr && report->ShowProgress(0))
        return ErrorString(234);
    std::string path(destination);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Written beside the destination and put in place only when complete, so
    // a failed download leaves an older copy untouched.
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return ErrorString(92, String(destination));
    ErrorID result = 0;
    bool written = true;
    for (int block = 1;; ++block)
    {
        ParsedMessage reply;
        char payload[160];
        std::snprintf(payload, sizeof payload, "0,200,%d,200,%s%s,%d,%d", 4, kLogFolder, name, 1024, block);
        result = QueryAndReceiveFileDownload(Bytes("DLF"), Bytes(payload), reply, m_default_timeout, report);
        int total = 0;
        int this_block = 0;
        if (result == 0)
        {
            const std::vector<std::string> f = MessageFields(reply);
            total = std::atoi(Field(f, 2).c_str());
            this_block = std::atoi(Field(f, 3).c_str());
            const BinaryBuffer data = reply.Payload();
            written = written && std::fwrite(data.c_char_str(), 1, data.Size(), file) == data.Size();
        }
        Usleep(m_download_pause_ms);
        if (result != 0 || this_block == 0 || this_block >= total)
            break;
    }
    written = std::fclose(file) == 0 && written;
    if (result == 0 && !written)
        result = ErrorString(302);
    if (result != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return result != 0 ? result : ErrorString(92, String(destination));
    }
    return 0;
}

ErrorID LeicaGPSDriver::DeleteLogFile(const char* name, StatusReport* report)
{
    if (name == nullptr)
        return ErrorString(90);
    if (!IsReceiverFileName(name))
        return BadName();
    CriticalSectionLocker lock(m_lock);
    return SetAndCheckAckOWI(Bytes("DEL"), Bytes(std::string("4,200,0,") + kLogFolder + name),
                             m_default_timeout, report);
}

ErrorID LeicaGPSDriver::FormatCard(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("FMT"), Bytes("4,"), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::OpenRinexFile(StatusReport* report)
{
    if (!IsOWIText(m_rinex_observer) || !IsOWIText(m_rinex_agency))
        return ErrorString(
            31, L"LeicaGPSDriver: the observer or agency holds a character the receiver cannot take");
    const BinaryBuffer rate = IntervalToOWIRate(static_cast<unsigned long>(m_log_interval * 1000.0));
    char payload[200];
    std::snprintf(payload, sizeof payload, "1,%s,%d,%d,%s,%s,", rate.c_char_str(), 1,
                  m_gps_settings.m_reserved_flag ? 1 : 0, m_rinex_observer, m_rinex_agency);
    return SetAndCheckAckOWI(Bytes("ROL"), Bytes(payload), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::CloseRinexFile(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("ROL"), Bytes("0,200,1"), m_default_timeout, report);
}
} // namespace LeicaGPS
