#include <atomic>
#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/String.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <platform/SerialPort.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entries of a log text: each begins with CR LF.
std::vector<std::string> Entries(const std::string& text)
{
    std::vector<std::string> entries;
    size_t pos = 0;
    while ((pos = text.find("\r\n", pos)) != std::string::npos)
    {
        size_t next = text.find("\r\n", pos + 2);
        entries.push_back(
            text.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2));
        pos = next;
    }
    return entries;
}

// Matches text against a pattern in which "#" stands for one digit and "*"
// for any run of characters.
bool Like(const char* text, const char* pattern)
{
    if (*pattern == 0)
        return *text == 0;
    if (*pattern == '*')
        return Like(text, pattern + 1) || (*text && Like(text + 1, pattern));
    if (*text == 0)
        return false;
    if (*pattern == '#' ? (*text >= '0' && *text <= '9') : *text == *pattern)
        return Like(text + 1, pattern + 1);
    return false;
}

bool Like(const std::string& text, const char* pattern)
{
    return Like(text.c_str(), pattern);
}

std::string Stamp(long seconds, long ms)
{
    return KorvaneTime(seconds, ms).FormatTime(true).c_char_str();
}

// A file log whose time stamps the test sets.
class ClockedLogFile : public DebugLogFile
{
public:
    void SetTime(long seconds, long ms) { m_now = KorvaneTime(seconds, ms); }

protected:
    KorvaneTime GetTimeStamp() override { return m_now; }

private:
    KorvaneTime m_now{1000, 0};
};

// A manager whose perpetual session can be aged without waiting.
class AgingManager : public DebugLogManager
{
public:
    void AgeSession(uint32_t ms) { m_sessionStart -= ms; }
};

class DebugLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/debuglogXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "debug.txt").string();
        g_errors->FlushErrors();
    }
    void TearDown() override
    {
        g_debug->AssignDebugLog(nullptr, true);
        g_errors->FlushErrors();
        fs::remove_all(m_dir);
    }

    // Turns the log on at m_path with the cache, without adaptive flushing.
    void TurnOn(DebugLog& log, bool close_every_write = false, bool adaptive = false,
                unsigned filter = 0xFFFFF)
    {
        ASSERT_EQ(log.TurnDebugLoggingOn(String(m_path.c_str()), true, close_every_write, true, adaptive,
                                         false, filter),
                  0);
    }
    // The entries written after the four header entries.
    std::vector<std::string> Body() const
    {
        std::vector<std::string> entries = Entries(ReadFile(m_path));
        size_t start = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].rfind("Filter is ", 0) == 0)
                start = i + 1;
        return std::vector<std::string>(entries.begin() + long(start), entries.end());
    }

    fs::path m_dir;
    std::string m_path;
};

} // namespace

TEST_F(DebugLogTest, HeaderAndCommentLayout)
{
    ClockedLogFile log;
    TurnOn(log);
    EXPECT_TRUE(log.IsDebugLoggingOn(DRIVER));
    EXPECT_FALSE(log.IsDebugLoggingOn(RECORD_UI));
    EXPECT_EQ(log.WriteDebugComment("abc", DRIVER), 0);
    EXPECT_EQ(log.WriteDebugComment("outside the mask", RECORD_UI), 0);
    EXPECT_EQ(log.WriteDebugComment(nullptr, PROTOCOL), 0);
    std::string text = ReadFile(m_path);
    EXPECT_EQ(text.rfind("\r\n\r\nStarted Logging ", 0), 0u);
    std::vector<std::string> entries = Entries(text);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_TRUE(entries[0].empty());
    EXPECT_TRUE(Like(entries[1], "Started Logging ##/##/#### ##:##:##.###")) << entries[1];
    EXPECT_EQ(entries[2], "Writing to " + m_path);
    EXPECT_EQ(entries[3], "Close every write is off");
    EXPECT_EQ(entries[4], "Filter is FFFFF");
    EXPECT_EQ(entries[5], Stamp(1000, 0) + " Filter DRIVER: 3 abc");
    EXPECT_EQ(entries[6], Stamp(1000, 0) + " Filter PROTOCOL: 0 ");
    EXPECT_TRUE(Like(entries[5], "##:##:##.### *"));

    // Turning off writes a closing comment with Basekit's mask, whose bits
    // together carry the label of index 31.
    ASSERT_EQ(log.TurnDebugLoggingOff(), 0);
    EXPECT_FALSE(log.IsDebugLoggingOn(DRIVER));
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 3u);
    EXPECT_NE(body[2].find(" Filter TMP_TEST3: "), std::string::npos);
    EXPECT_NE(body[2].find("TurnDebugLoggingOff: Closing file"), std::string::npos);
}

TEST_F(DebugLogTest, FilterLabels)
{
    ClockedLogFile log;
    TurnOn(log, false, false, 0xFFFFFFFFu);
    struct Case
    {
        unsigned filter;
        const char* label;
    };
    const Case cases[] = {{NOT_SPECIFIED, "NOT_SPECIFIED"},
                          {DRIVER_THREAD, "DRIVER_THREAD"},
                          {DEBUG_FILE, "FILE"},
                          {ERRORS, "ERRORS"},
                          {BIT_22, "BIT_22"},
                          {RAW_PORT, "RAW_PORT"},
                          {TMP_TEST3, "TMP_TEST3"},
                          {DRIVER | PROTOCOL, "DRIVER"},
                          {0xFFFFF, "TMP_TEST3"}};
    for (const Case& c : cases)
        log.WriteDebugComment("x", DebugFilter(c.filter));
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), std::size(cases));
    for (size_t i = 0; i < body.size(); ++i)
        EXPECT_EQ(body[i], Stamp(1000, 0) + " Filter " + cases[i].label + ": 1 x");
}

TEST_F(DebugLogTest, DataRecords)
{
    ClockedLogFile log;
    TurnOn(log);
    const unsigned char crlf[] = {0x0D, 0x0A};
    EXPECT_EQ(log.WriteDebugLog("RX", crlf, 2, false), 0);
    EXPECT_EQ(log.WriteDebugLog(nullptr, "a\\b~\x7f", 5, false), 0);
    EXPECT_EQ(log.WriteDebugLog("RX", nullptr, 3, false), 20);
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0], Stamp(1000, 0) + " RX 2 \\0D\\0A");
    EXPECT_EQ(body[1], Stamp(1000, 0) + " 5 a\\b~\\7F");
}

TEST_F(DebugLogTest, CacheGathersBursts)
{
    ClockedLogFile log;
    TurnOn(log);
    log.SetTime(1000, 0);
    log.WriteDebugLog("RX", "ab", 2, true);
    log.SetTime(1000, 100);
    log.WriteDebugLog("RX", "cd", 2, true);
    log.SetTime(1000, 200);
    log.WriteDebugLog("RX", "ef", 2, true);
    EXPECT_TRUE(Body().empty()); // still in the cache
    // Another label starts a new record.
    log.SetTime(1000, 300);
    log.WriteDebugLog("TX", "g", 1, true);
    // 251 ms after the last write starts a new record too.
    log.SetTime(1000, 551);
    log.WriteDebugLog("TX", "h", 1, true);
    // 250 ms later still belongs to it.
    log.SetTime(1000, 801);
    log.WriteDebugLog("TX", "i", 1, true);
    log.FlushCache();
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 5u);
    EXPECT_EQ(body[0], Stamp(1000, 0) + " RX 6 abcdef");
    EXPECT_EQ(body[1], Stamp(1000, 200));
    EXPECT_EQ(body[2], Stamp(1000, 300) + " TX 1 g");
    EXPECT_EQ(body[3], Stamp(1000, 551) + " TX 2 hi");
    EXPECT_EQ(body[4], Stamp(1000, 801));
}

TEST_F(DebugLogTest, OversizedAndUncachedWrites)
{
    ClockedLogFile log;
    TurnOn(log);
    log.WriteDebugLog("RX", "a", 1, true);
    std::string big(129, 'z');
    log.SetTime(1000, 10);
    log.WriteDebugLog("RX", big.data(), 129, true);
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0], Stamp(1000, 0) + " RX 1 a");
    EXPECT_EQ(body[1], Stamp(1000, 10) + " RX 129 " + big);
    log.TurnDebugLoggingOff();

    // With close every write the cache is off: each write is its own record
    // and is in the file at once.
    ClockedLogFile each;
    TurnOn(each, true);
    each.WriteDebugLog("RX", "a", 1, true);
    each.WriteDebugLog("RX", "b", 1, true);
    body = Body();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[1], Stamp(1000, 0) + " RX 1 b");
    EXPECT_NE(ReadFile(m_path).find("Close every write is on"), std::string::npos);
}

TEST_F(DebugLogTest, AdaptiveFlushLearnsTheTerminator)
{
    ClockedLogFile log;
    TurnOn(log, false, true);
    // The first flush takes the last byte of the burst as the terminator.
    log.WriteDebugLog("RX", "$A*", 3, true);
    log.WriteDebugLog("RX", "1\r", 2, true);
    log.FlushCache();
    ASSERT_EQ(Body().size(), 2u);
    // From now on a piece ending in CR writes the burst at once.
    log.WriteDebugLog("RX", "$B", 2, true);
    log.WriteDebugLog("RX", "*2\r", 3, true);
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[2], Stamp(1000, 0) + " RX 5 $B*2\\0D");
    // Two flushes in a row ending in LF replace the terminator.
    for (int i = 0; i < 2; ++i)
    {
        log.WriteDebugLog("RX", "x\n", 2, true);
        log.FlushCache();
    }
    size_t before = Body().size();
    log.WriteDebugLog("RX", "y\n", 2, true);
    EXPECT_EQ(Body().size(), before + 2);
}

TEST_F(DebugLogTest, PausedLogDropsWritesAndKeepsTheCache)
{
    ClockedLogFile log;
    TurnOn(log);
    log.WriteDebugLog("RX", "ab", 2, true);
    log.PauseDebugLogging();
    EXPECT_TRUE(log.IsDebugLoggingOn(DRIVER));
    EXPECT_EQ(log.WriteDebugComment("dropped", DRIVER), 0);
    EXPECT_EQ(log.WriteDebugLog("RX", "cd", 2, true), 0);
    log.ResumeDebugLogging();
    log.FlushCache();
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0], Stamp(1000, 0) + " RX 2 ab");
}

TEST_F(DebugLogTest, OverlongTextsAreCut)
{
    ClockedLogFile log;
    TurnOn(log);
    g_debug->AssignDebugLog(&log, true);
    std::string text(2000, 'c');
    g_debug->WriteDebugComment(DRIVER, "%s", text.c_str());
    std::string big(2000, '\x01'); // each byte becomes three characters
    g_debug->WriteDebugLog("RX", big.data(), unsigned(big.size()), false);
    g_debug->AssignDebugLog(nullptr, true);
    std::vector<std::string> body = Body();
    ASSERT_GE(body.size(), 4u);
    EXPECT_EQ(body[0], Stamp(1000, 0) + " Filter DRIVER: 1023 " + std::string(1023, 'c'));
    EXPECT_EQ(body[1], "DebugLog::FPrintF formatting error on next line. _vsnprintf returned " +
                           std::to_string(Stamp(1000, 0).size() + 11 + 6000) + ".  Max is 4096");
    EXPECT_EQ(body[2].size(), 4095u - 2u);
}

TEST_F(DebugLogTest, ManagerForwardsAndFilters)
{
    EXPECT_FALSE(g_debug->IsDebugLoggingOn(0xFFFFF));
    EXPECT_EQ(g_debug->WriteDebugLog("RX", "a", 1, false), 20);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
    EXPECT_EQ(g_debug->TurnDebugLoggingOff(), 0);

    auto* log = new ClockedLogFile;
    ASSERT_EQ(log->TurnDebugLoggingOn(String(m_path.c_str()), true, false, true, false, true, 0xFFFFF), 0);
    g_debug->AssignDebugLog(log, false);
    EXPECT_EQ(g_debug->GetDebugLog(), log);
    EXPECT_TRUE(g_debug->IsDebugLoggingOn(DRIVER));
    // Data writes are off: comments still go out.
    EXPECT_EQ(g_debug->WriteDebugLog("RX", "a", 1, false), 0);
    g_debug->WriteDebugComment(DRIVER, "n=%d %s", 5, "%s");
    g_debug->PauseDebugLogging();
    g_debug->WriteDebugComment(DRIVER, "paused");
    g_debug->ResumeDebugLogging();
    LogAndOutputDebugString("narrow %s");
    LogAndOutputDebugString(L"wide");
    EXPECT_EQ(g_debug->TurnDebugLoggingOff(), 0);
    EXPECT_FALSE(g_debug->IsDebugLoggingOn(DRIVER));
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[0], Stamp(1000, 0) + " Filter DRIVER: 6 n=5 %s");
    EXPECT_EQ(body[1], Stamp(1000, 0) + " Filter NOT_SPECIFIED: 9 narrow %s");
    EXPECT_EQ(body[2], Stamp(1000, 0) + " Filter NOT_SPECIFIED: 4 wide");
}

TEST_F(DebugLogTest, FunctionEntryExit)
{
    ClockedLogFile log;
    TurnOn(log);
    g_debug->AssignDebugLog(&log, true);
    {
        ErrorID e = 7;
        LogFunctionEntryExit scope(DRIVER, "Class::Ok %s", &e);
        e = 0;
    }
    {
        ErrorID e = 0;
        LogFunctionEntryExit scope(DRIVER, "Class::Fails", &e);
        e = 25;
        LogFunctionEntryExit copy(scope);
    }
    {
        LogFunctionEntryExit scope(DRIVER, "Class::NoResult");
        LogFunctionEntryExit quiet(RECORD_UI, "Class::Quiet");
    }
    g_debug->AssignDebugLog(nullptr, true);
    std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 8u);
    const std::string prefix = Stamp(1000, 0) + " Filter DRIVER: ";
    EXPECT_EQ(body[0], prefix + "12 Class::Ok %s");
    EXPECT_TRUE(Like(body[1], "* Class::Ok %s elapsed:#* returning ERR_OK")) << body[1];
    EXPECT_EQ(body[2], prefix + "12 Class::Fails");
    // The copy and the original both end with the result.
    EXPECT_TRUE(Like(body[3], "* Class::Fails elapsed:#* returning ErrorID=25"));
    EXPECT_TRUE(Like(body[4], "* Class::Fails elapsed:#* returning ErrorID=25"));
    EXPECT_EQ(body[5], prefix + "15 Class::NoResult");
    EXPECT_TRUE(Like(body[6], "* Class::NoResult elapsed:#*")) << body[6];
}

TEST_F(DebugLogTest, TargetsChosenByName)
{
    // "DEBUG:" logs to "$debug.log" in the working folder.
    fs::path old = fs::current_path();
    fs::current_path(m_dir);
    ASSERT_EQ(g_debug->TurnDebugLoggingOn(String(L"DEBUG:"), true, true, false, false, false, 0xFFFFF, false),
              0);
    g_debug->WriteDebugComment(DRIVER, "to the default file");
    g_debug->TurnDebugLoggingOff();
    fs::current_path(old);
    EXPECT_NE(ReadFile(m_dir / "$debug.log").find("Filter DRIVER: 19 to the default file"),
              std::string::npos);

    // A file that cannot be opened turns the log off and records 25 once
    // the log has left its locks.
    std::string bad = (m_dir / "missing" / "x.log").string();
    EXPECT_EQ(
        g_debug->TurnDebugLoggingOn(String(bad.c_str()), false, true, true, true, false, 0xFFFFF, false), 25);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 25);
    EXPECT_FALSE(g_debug->IsDebugLoggingOn(0xFFFFF));
}

namespace
{

// The device end of a pseudo-terminal pair.
class PtyMaster
{
public:
    PtyMaster()
    {
        m_fd = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_fd >= 0 && grantpt(m_fd) == 0 && unlockpt(m_fd) == 0)
            m_slave = ptsname(m_fd);
        termios tio{};
        if (m_fd >= 0 && tcgetattr(m_fd, &tio) == 0)
        {
            cfmakeraw(&tio);
            tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~PtyMaster()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    const std::string& slave() const { return m_slave; }
    // Reads until text appears or nothing more arrives.
    std::string ReadUntil(const std::string& text)
    {
        while (m_received.find(text) == std::string::npos)
        {
            pollfd pfd{m_fd, POLLIN, 0};
            if (poll(&pfd, 1, 5000) <= 0)
                break;
            char buf[512];
            ssize_t n = read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            m_received.append(buf, size_t(n));
        }
        return m_received;
    }

private:
    int m_fd = -1;
    std::string m_slave;
    std::string m_received;
};

} // namespace

TEST_F(DebugLogTest, SerialPortTarget)
{
    PtyMaster pty;
    ASSERT_FALSE(pty.slave().empty());
    SerialPort::MapPortName("COM3:", pty.slave());
    ASSERT_EQ(g_debug->TurnDebugLoggingOn(String(L"COM3:"), true, true, true, true, false, 0xFFFFF, false),
              0);
    g_debug->WriteDebugComment(DRIVER, "over the wire");
    std::string text = pty.ReadUntil("over the wire");
    EXPECT_EQ(text.rfind("\r\n\r\nStarted Logging ", 0), 0u);
    EXPECT_NE(text.find("\r\nWriting to COM3:"), std::string::npos);
    // The port never closes after each write.
    EXPECT_NE(text.find("\r\nClose every write is off"), std::string::npos);
    EXPECT_NE(text.find(" Filter DRIVER: 13 over the wire"), std::string::npos);
    g_debug->TurnDebugLoggingOff();
    SerialPort::MapPortName("COM3:", "");
}

TEST_F(DebugLogTest, MissingSerialPortReportsWithoutLooping)
{
    SerialPort::MapPortName("COM8:", (m_dir / "no-such-tty").string());
    // The error stack logs every error it records; a port that stays
    // unavailable must not make that an endless chain.
    ASSERT_EQ(
        g_debug->TurnDebugLoggingOn(String(L"COM8:"), false, false, true, true, false, 0xFFFFFFFF, false),
        25);
    EXPECT_TRUE(g_debug->IsDebugLoggingOn(ERRORS));
    g_errors->FlushErrors();
    g_debug->WriteDebugComment(DRIVER, "lost");
    EXPECT_EQ(g_errors->GetLastErrorCode(), 25);
    g_debug->TurnDebugLoggingOff();
    SerialPort::MapPortName("COM8:", "");
}

TEST_F(DebugLogTest, PerpetualLoggingRotatesThroughThirtyOneFiles)
{
    AgingManager manager;
    const fs::path base = m_dir / "log.txt";
    ASSERT_EQ(manager.TurnDebugLoggingOn(String(base.string().c_str()), true, true, false, false, false,
                                         0xFFFFF, true),
              0);
    manager.WriteDebugComment(DRIVER, "first session");
    EXPECT_FALSE(fs::exists(m_dir / "log_1.txt"));
    manager.AgeSession(120001);
    manager.WriteDebugComment(DRIVER, "second session");
    std::string first = ReadFile(base);
    EXPECT_NE(first.find("first session"), std::string::npos);
    EXPECT_NE(first.find("Perpetual Logging session complete - increment file name"), std::string::npos);
    std::string second = ReadFile(m_dir / "log_1.txt");
    EXPECT_EQ(second.rfind("\r\n\r\nStarted Logging", 0), 0u);
    EXPECT_NE(second.find("Writing to " + (m_dir / "log_1.txt").string()), std::string::npos);
    EXPECT_NE(second.find("second session"), std::string::npos);

    // Files 2 to 30 follow, then 0, 1, ... again, each emptied first.
    for (int i = 2; i <= 32; ++i)
    {
        manager.AgeSession(120001);
        manager.WriteDebugComment(DRIVER, "session %d", i);
    }
    for (int n = 0; n <= 30; ++n)
        EXPECT_TRUE(fs::exists(m_dir / ("log_" + std::to_string(n) + ".txt"))) << n;
    EXPECT_FALSE(fs::exists(m_dir / "log_31.txt"));
    std::string reused = ReadFile(m_dir / "log_1.txt");
    EXPECT_NE(reused.find("session 32"), std::string::npos);
    EXPECT_EQ(reused.find("second session"), std::string::npos);
    manager.TurnDebugLoggingOff();

    // A later log that is not perpetual stays in its own file.
    const fs::path plain = m_dir / "plain.txt";
    ASSERT_EQ(manager.TurnDebugLoggingOn(String(plain.string().c_str()), true, true, false, false, false,
                                         0xFFFFF, false),
              0);
    manager.AgeSession(120001);
    manager.WriteDebugComment(DRIVER, "stays");
    EXPECT_NE(ReadFile(plain).find("stays"), std::string::npos);
}

TEST_F(DebugLogTest, ErrorsAreRecordedAfterTheLocksAreLeft)
{
    // The error-text function runs while an error is recorded; another
    // thread logging at that moment must not wait for this one.
    static std::atomic<bool> otherThreadLogged{false};
    auto textFunction = [](ErrorID, String& text) -> bool
    {
        auto other =
            std::async(std::launch::async, [] { g_debug->WriteDebugComment(DRIVER, "other thread"); });
        otherThreadLogged = other.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        text = L"failed";
        return true;
    };
    GetErrorStringFunction old = Errors::m_getStringFunction;
    g_errors->AssignGetStringFunction(textFunction);
    // The manager's lock is held while the log fails to open its file.
    std::string path = (m_dir / "missing" / "x.log").string();
    EXPECT_EQ(
        g_debug->TurnDebugLoggingOn(String(path.c_str()), false, false, true, true, false, 0xFFFFF, false),
        25);
    g_errors->AssignGetStringFunction(old);
    EXPECT_TRUE(otherThreadLogged);
}

TEST_F(DebugLogTest, LoggingWhileTheLogIsReplaced)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back(
            [&stop]
            {
                while (!stop)
                    if (g_debug->IsDebugLoggingOn(DRIVER))
                        g_debug->WriteDebugComment(DRIVER, "busy");
            });
    for (int i = 0; i < 50; ++i)
    {
        std::string path = (m_dir / ("log" + std::to_string(i % 3) + ".txt")).string();
        ASSERT_EQ(g_debug->TurnDebugLoggingOn(String(path.c_str()), false, i % 2 == 0, true, true, false,
                                              0xFFFFF, false),
                  0);
        if (i % 5 == 0)
            g_debug->TurnDebugLoggingOff();
    }
    stop = true;
    for (std::thread& t : writers)
        t.join();
    g_debug->TurnDebugLoggingOff();
}

TEST_F(DebugLogTest, FilesRotateBySizeWithinATotalLimit)
{
    struct Case
    {
        uint64_t perFile, total;
        size_t keptFiles; // files beside the current one
    };
    for (const Case c : {Case{2000, 7000, 2}, Case{2000, 1000, 0}, Case{100000, 400000, 0}})
    {
        DebugLogFile::SetSizeLimits(c.perFile, c.total);
        {
            ClockedLogFile log;
            TurnOn(log, false, false);
            for (int i = 0; i < 400; ++i)
                log.WriteDebugComment(("hostile input line " + std::to_string(i)).c_str(), DRIVER);
            log.TurnDebugLoggingOff();
        }
        DebugLogFile::SetSizeLimits(16u * 1024 * 1024, 64u * 1024 * 1024);

        uint64_t sum = 0;
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(m_dir))
        {
            ++files;
            sum += entry.file_size();
            // One entry may start a file just below its limit.
            EXPECT_LE(entry.file_size(), c.perFile + 200) << entry.path();
        }
        EXPECT_EQ(files, 1 + c.keptFiles) << c.perFile;
        if (c.keptFiles > 0)
            EXPECT_LE(sum, c.total + 200);
        // The newest entry is in the current file, the oldest kept in the highest number.
        EXPECT_NE(ReadFile(m_path).find("hostile input line 399"), std::string::npos);
        if (c.keptFiles > 0)
            EXPECT_TRUE(fs::exists(m_path + "." + std::to_string(c.keptFiles)));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
}
