// The data-collector side of receiver logging in GPSDriver: where the log
// files lie, their status, their list and their deletion. Receivers that
// cannot log themselves write their log files into this folder.

#include <basekit/BufferSearch.h>
#include <basekit/DebugLog.h>
#include <basekit/KorvaneTime.h>
#include <cstring>
#include <devcore/drivers/FileEntryList.h>
#include <devcore/drivers/GPSDriver.h>
#include <filesystem>
#include <platform/Files.h>
#include <system_error>

namespace
{
// The folder as the file system names it; an empty folder is the current one.
std::filesystem::path SystemFolder(const String& folder)
{
    const std::string path = Files::ToSystemPath(std::wstring_view(folder.c_str(), folder.Length()));
    return path.empty() ? std::filesystem::path(".") : std::filesystem::path(path);
}

// Whether name ends with extension, letters compared without case as the
// program's file names are.
bool HasExtension(const String& name, const String& extension)
{
    if (name.Length() <= extension.Length())
        return false;
    return name.Right(extension.Length()).IsSameNoCase(extension);
}

// A name that stays inside the log folder: no separator and no step upward.
bool IsPlainFileName(const char* name)
{
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Kilobytes (1000 bytes) in a signed 32-bit count; larger volumes report the
// largest count rather than a wrapped one.
int64_t Kilobytes(uintmax_t bytes)
{
    const uintmax_t kilobytes = bytes / 1000;
    return kilobytes > static_cast<uintmax_t>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(kilobytes);
}
} // namespace

ErrorID GPSDriver::SetLogPath(const wchar_t* folder)
{
    if (folder == nullptr)
        return ErrorString(20);
    m_log_path = folder;
    if (m_log_path.IsEmpty() || m_log_path[m_log_path.Length() - 1] != L'\\')
        m_log_path = m_log_path + L"\\";
    return 0;
}

ErrorID GPSDriver::GetDCLogStatus(long& total, long& free_space, bool& logging, bool& second,
                                  StatusReport* /*report*/)
{
    second = false;
    logging = m_dc_log.IsStarted();
    const String folder = m_log_path.IsEmpty() ? String(L"\\") : m_log_path;
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(SystemFolder(folder), error);
    if (error)
        return ErrorString(128);
    total = static_cast<long>(Kilobytes(space.capacity));
    free_space = static_cast<long>(Kilobytes(space.available));
    return 0;
}

ErrorID GPSDriver::GetDCLogFiles(FileEntryList& list, StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit scope(DRIVER, "GPSDriver::GetDCLogFiles", &result);

    long total = 0;
    long free_space = 0;
    bool logging = false;
    bool second = false;
    result = GetLogStatus(total, free_space, logging, second, report);
    if (result != 0)
        return result;
    list.m_total_space = static_cast<int32_t>(total);
    list.m_free_space = static_cast<int32_t>(free_space);
    list.m_logging = logging;
    list.m_second_flag = second;

    // What is written so far belongs in the listing.
    list.m_current_file[0] = '\0';
    if (m_dc_log.IsStarted())
    {
        m_dc_log.FlushToFile();
        safe_strcpy(list.m_current_file, m_dc_log.GetFileName().c_char_str(), sizeof list.m_current_file);
    }

    std::error_code error;
    std::filesystem::directory_iterator files(SystemFolder(m_log_path), error);
    if (error)
        return result; // no folder holds no log files
    for (const std::filesystem::directory_entry& file : files)
    {
        std::error_code entry_error;
        if (!file.is_regular_file(entry_error))
            continue;
        String name;
        if (!name.AssignUTF8(file.path().filename().string().c_str()) || !HasExtension(name, m_log_extension))
            continue;
        const std::string path = file.path().string();
        FileTimes times;
        int64_t size = 0;
        if (!Files::GetTimes(path, false, times) || !Files::GetSize(path, size))
            continue;
        const KorvaneTime created(static_cast<long>(times.creation.seconds), 0);
        const KorvaneTime written(static_cast<long>(times.modification.seconds), 0);
        const String created_date = created.FormatDate();
        const String created_time = created.FormatTime(false);
        const String written_date = written.FormatDate();
        const String written_time = written.FormatTime(false);
        // Each narrow text is taken before the next conversion replaces it.
        const std::string narrow_name = name.c_char_str();
        const std::string start_date = created_date.c_char_str();
        const std::string start_time = created_time.c_char_str();
        const std::string end_date = written_date.c_char_str();
        const std::string end_time = written_time.c_char_str();
        list.Add(narrow_name.c_str(), start_date.c_str(), start_time.c_str(), end_date.c_str(),
                 end_time.c_str(), static_cast<int32_t>(Kilobytes(static_cast<uintmax_t>(size))));
    }
    return result;
}

ErrorID GPSDriver::DeleteDCLogFile(const char* name, StatusReport* /*report*/)
{
    if (name == nullptr || *name == '\0')
        return ErrorString(90);
    // A name from outside never reaches a file beyond the log folder.
    if (!IsPlainFileName(name))
        return ErrorString(90);
    const String path = m_log_path + String(name);
    if (!Files::RemoveFile(Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()))))
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER, "GPSDriver::DeleteDCLogFile could not delete %s",
                                       path.c_char_str());
        return ErrorString(30, String(L"Could not delete log file ") + path);
    }
    return 0;
}
