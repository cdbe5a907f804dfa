// Receiver log files kept on the data collector: the listing records, the
// log folder's status, listing and deletion, and a driver that goes while it
// is still logging.

#include "DevcoreTestSupport.h"
#include "RecordingGNSSDriver.h"

#include <cstring>
#include <devcore/drivers/FileEntryList.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace
{
struct DriverDeleter
{
    void operator()(GPSDriver* driver) const { driver->Release(); }
};

// A receiver that logs to the data collector: its log status is the folder's.
class DCLoggingDriver : public MinimalGNSSDriver
{
public:
    ErrorID GetLogStatus(long& total, long& free_space, bool& logging, bool& second, StatusReport* r) override
    {
        if (m_status_result != 0)
            return ErrorString(m_status_result);
        return GetDCLogStatus(total, free_space, logging, second, r);
    }
    ErrorID m_status_result = 0;
};
using Driver = std::unique_ptr<DCLoggingDriver, DriverDeleter>;
} // namespace

TEST(ReceiverLogFiles, EntriesOwnTheirTexts)
{
    std::string name = "a.log";
    FileEntry entry(name.c_str(), "12/01/2026", nullptr, "12/02/2026", "10:00:00", 1234);
    name[0] = 'x';
    EXPECT_STREQ("a.log", entry.Name());
    EXPECT_EQ(nullptr, entry.StartTime());

    FileEntry copy(entry);
    FileEntry assigned(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    assigned = entry;
    std::unique_ptr<SimpleElement> made(entry.NewCopy());
    auto* again = static_cast<FileEntry*>(made.get());
    for (const FileEntry* e : {static_cast<const FileEntry*>(&copy), static_cast<const FileEntry*>(&assigned),
                               static_cast<const FileEntry*>(again)})
    {
        EXPECT_STREQ("a.log", e->Name());
        EXPECT_NE(entry.Name(), e->Name()); // never a shared text
        EXPECT_STREQ("10:00:00", e->EndTime());
        EXPECT_EQ(1234, e->Size());
    }
}

TEST(ReceiverLogFiles, ListKeepsItsStatusWhenEmptied)
{
    FileEntryList list;
    EXPECT_EQ(1, list.m_file_management);
    EXPECT_EQ(16, list.m_max_file_name_length);
    EXPECT_EQ(1, static_cast<int>(list.m_log_antenna.m_offset_type));
    EXPECT_TRUE(list.Add("a.log", "", "", "", "", 1));
    EXPECT_TRUE(list.Add("b.log", "", "", "", "", 2));
    list.m_free_space = 500;
    std::strcpy(list.m_current_file, "a.log");

    FileEntryList copy;
    copy = list;
    EXPECT_EQ(2, copy.Count());
    EXPECT_STREQ("b.log", copy.GetEntry(1)->Name());
    EXPECT_NE(list.GetEntry(1), copy.GetEntry(1));
    EXPECT_EQ(500, copy.m_free_space);
    EXPECT_STREQ("a.log", copy.m_current_file);

    list.SimpleList::Clear();
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(500, list.m_free_space);
}

TEST(ReceiverLogFiles, LogRateIntervals)
{
    const std::vector<std::pair<int, double>> cases = {
        {1, 0.02},  {2, 0.04},   {4, 0.05},   {8, 0.1},    {16, 0.2},    {32, 0.5},    {64, 1.0},
        {3, 1.0},   {128, 2},    {256, 3},    {512, 4},    {1024, 5},    {2048, 6},    {4096, 10},
        {8192, 12}, {16384, 15}, {32768, 20}, {65536, 30}, {131072, 60}, {262144, -1}, {0, 1.0}};
    for (const auto& [rate, seconds] : cases)
        EXPECT_EQ(seconds, LogRateToInterval(static_cast<LogRate>(rate))) << rate;
}

TEST(ReceiverLogFiles, LogPathEndsWithOneSeparator)
{
    Driver driver(new DCLoggingDriver);
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"\\Storage\\Logs", L"\\Storage\\Logs\\"},
        {L"\\Storage\\Logs\\", L"\\Storage\\Logs\\"},
        {L"", L"\\"}};
    for (const auto& [in, out] : cases)
    {
        EXPECT_EQ(0, driver->SetLogPath(in.c_str()));
        EXPECT_EQ(out, std::wstring(driver->m_log_path.c_str()));
    }
    EXPECT_EQ(20, driver->SetLogPath(nullptr));
}

TEST(ReceiverLogFiles, FolderIsListedWithSizesInKilobytes)
{
    ScratchFolder folder;
    WriteBytes(folder.File("base.log"), std::string(1234567, 'x'));
    WriteBytes(folder.File("SECOND.LOG"), "abc");
    WriteBytes(folder.File("notes.txt"), "not a log");
    std::filesystem::create_directories(folder.Path() / "sub.log");

    Driver driver(new DCLoggingDriver);
    driver->SetLogPath(folder.WideFile("").c_str());
    ASSERT_EQ(0, driver->m_dc_log.Start(folder.WideFile("current.log")));
    const std::string written = "$GPGGA,written\r\n";
    driver->m_dc_log.Write(reinterpret_cast<const unsigned char*>(written.data()), written.size());

    FileEntryList list;
    ASSERT_EQ(0, driver->GetDCLogFiles(list, nullptr));
    EXPECT_TRUE(list.m_logging);
    EXPECT_FALSE(list.m_second_flag);
    EXPECT_GT(list.m_total_space, 0);
    EXPECT_STREQ("current.log", list.m_current_file);
    std::map<std::string, int32_t> sizes;
    for (int i = 0; i < list.Count(); ++i)
    {
        const FileEntry* entry = list.GetEntry(i);
        sizes[entry->Name()] = entry->Size();
        EXPECT_GT(std::strlen(entry->StartDate()), 0u);
        EXPECT_GT(std::strlen(entry->EndTime()), 0u);
    }
    EXPECT_EQ((std::map<std::string, int32_t>{{"SECOND.LOG", 0}, {"base.log", 1234}, {"current.log", 0}}),
              sizes);
    driver->m_dc_log.End();

    // A status that cannot be read lists nothing.
    driver->m_status_result = 128;
    FileEntryList none;
    EXPECT_EQ(128, driver->GetDCLogFiles(none, nullptr));
    EXPECT_EQ(0, none.Count());
}

TEST(ReceiverLogFiles, StatusOfAMissingFolderIsReported)
{
    ErrorTextCapture errors;
    Driver driver(new DCLoggingDriver);
    driver->SetLogPath(L"/no/such/folder/anywhere");
    long total = -1, free_space = -1;
    bool logging = true, second = true;
    EXPECT_EQ(128, driver->GetDCLogStatus(total, free_space, logging, second, nullptr));
    EXPECT_FALSE(logging);
    EXPECT_FALSE(second);
}

TEST(ReceiverLogFiles, DeleteReportsWhatItCouldNotDo)
{
    ErrorTextCapture errors;
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "logs");
    WriteBytes(folder.File("logs/old.log"), "data");
    WriteBytes(folder.File("outside.log"), "keep");
    Driver driver(new DCLoggingDriver);
    driver->SetLogPath(folder.WideFile("logs").c_str());

    EXPECT_EQ(90, driver->DeleteDCLogFile("", nullptr));
    EXPECT_EQ(90, driver->DeleteDCLogFile(nullptr, nullptr));
    // A name never reaches outside the log folder.
    EXPECT_EQ(90, driver->DeleteDCLogFile("..\\outside.log", nullptr));
    EXPECT_EQ(90, driver->DeleteDCLogFile("../outside.log", nullptr));
    EXPECT_TRUE(std::filesystem::exists(folder.File("outside.log")));

    EXPECT_EQ(0, driver->DeleteDCLogFile("old.log", nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.File("logs/old.log")));
    // A failed delete is not a success.
    g_errors->FlushErrors();
    EXPECT_EQ(30, driver->DeleteDCLogFile("old.log", nullptr));
    EXPECT_EQ(30, g_errors->GetLastErrorCode());
}

TEST(ReceiverLogFiles, DriverDestroyedWhileLoggingLosesNothing)
{
    ScratchFolder folder;
    const std::string path = folder.File("open.log");
    std::string written;
    {
        Driver driver(new DCLoggingDriver);
        ASSERT_EQ(0, driver->m_dc_log.Start(String(path.c_str())));
        for (int i = 0; i < 50; ++i)
        {
            const std::string line = "$GPGGA," + std::to_string(i) + "\r\n";
            written += line;
            driver->m_dc_log.Write(reinterpret_cast<const unsigned char*>(line.data()), line.size());
        }
        bool logging = false;
        EXPECT_EQ(0, driver->ProcessCommand(CMD_IS_GPS_LOGGING_TO_DATA_COLLECTOR, &logging));
        EXPECT_TRUE(logging);
    }
    EXPECT_EQ(written, ReadBytes(path));
}
