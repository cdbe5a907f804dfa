#pragma once
// The listing of a receiver's log files: one FileEntry per file with its
// times and size, and the log status that came with the listing (room on the
// log storage, whether a file is being written and its name, the antenna of
// the logging). Receivers fill it from their own storage; receivers that log
// to the data collector fill it from the log folder there.
//
// LogRateToInterval turns a log-interval choice into seconds per record.

#include <basekit/SimpleList.h>
#include <cstdint>
#include <devcore/GPSAntennaHeight.h>

// Log intervals a receiver offers, one bit each.
enum LogRate : int32_t
{
    LOG_RATE_0_02_S = 1,
    LOG_RATE_0_04_S = 2,
    LOG_RATE_0_05_S = 4,
    LOG_RATE_0_1_S = 8,
    LOG_RATE_0_2_S = 16,
    LOG_RATE_0_5_S = 32,
    LOG_RATE_1_S = 64,
    LOG_RATE_2_S = 128,
    LOG_RATE_3_S = 256,
    LOG_RATE_4_S = 512,
    LOG_RATE_5_S = 1024,
    LOG_RATE_6_S = 2048,
    LOG_RATE_10_S = 4096,
    LOG_RATE_12_S = 8192,
    LOG_RATE_15_S = 16384,
    LOG_RATE_20_S = 32768,
    LOG_RATE_30_S = 65536,
    LOG_RATE_60_S = 131072,
    LOG_RATE_NONE = 262144
};

// Seconds between records: -1 for no interval, 1.0 for any value that names
// no interval.
double LogRateToInterval(LogRate rate);

// One log file. The five texts are the entry's own copies (null stays null).
class FileEntry : public SimpleElement
{
public:
    FileEntry(const char* name, const char* start_date, const char* start_time, const char* end_date,
              const char* end_time, int32_t size);
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry() override;

    SimpleElement* NewCopy() const override;

    const char* Name() const { return m_name; }
    const char* StartDate() const { return m_start_date; }
    const char* StartTime() const { return m_start_time; }
    const char* EndDate() const { return m_end_date; }
    const char* EndTime() const { return m_end_time; }
    // Kilobytes of 1000 bytes.
    int32_t Size() const { return m_size; }

private:
    void Assign(const FileEntry& other);
    void Free();

    char* m_name = nullptr;
    char* m_start_date = nullptr;
    char* m_start_time = nullptr;
    char* m_end_date = nullptr;
    char* m_end_time = nullptr;
    int32_t m_size = 0;
};

// The log files of one listing, in the order found, with the log status.
// Emptying the list (SimpleList::Clear) keeps the status members.
class FileEntryList : public SimpleList
{
public:
    FileEntryList();
    FileEntryList(const FileEntryList& other);
    FileEntryList& operator=(const FileEntryList& other);
    ~FileEntryList() override;

    using SimpleList::Add;
    // Appends a new entry; nothing is added when it cannot be made.
    bool Add(const char* name, const char* start_date, const char* start_time, const char* end_date,
             const char* end_time, int32_t size);
    FileEntry* GetEntry(int index) const { return static_cast<FileEntry*>(Get(index)); }

    int32_t m_total_space = 0;    // kilobytes of the log storage
    int32_t m_free_space = 0;     // kilobytes free
    int32_t m_open_file_size = 0; // the concrete driver's own count
    bool m_logging = false;       // a log file is open
    bool m_second_flag = false;   // the fourth output of the log status
    char m_current_file[32] = {}; // name of the file being written
    GPSAntennaHeight m_log_antenna;
    int32_t m_file_management = 1;       // the concrete driver's own setting
    int32_t m_max_file_name_length = 16; // the concrete driver's own setting

private:
    void CopyStatus(const FileEntryList& other);
};
