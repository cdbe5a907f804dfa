#include <atomic>
#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <platform/Sync.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Texts of the codes for the tests: 25 and 26 take arguments, every other
// code reads "E<code>".
bool TestErrorText(ErrorID code, String& text)
{
    if (code == 25)
        text = L"Cannot open %s";
    else if (code == 26)
        text = L"Value %d of %s";
    else if (code == 24)
        // A translated text that asks for more than the callers pass.
        text = L"PIN %s refused by %s (%d tries, %n)";
    else
        text = String::Format(L"E%d", static_cast<int>(code));
    return true;
}

struct ReportCall
{
    String title;
    StringList errors;
};
std::vector<ReportCall> g_reports;

ErrorID RecordingReport(const String& title, const StringList& errors)
{
    g_reports.push_back({title, errors});
    // The report runs without the stack's lock: it may record errors itself.
    ErrorString(77);
    return 99;
}

ErrorID SilentReport(const String&, const StringList&)
{
    return 0;
}

// A debug log that keeps the comments written to it.
class CaptureLog : public DebugLog
{
public:
    bool IsDebugLoggingOn(unsigned filter) const override { return (filter & mask) != 0; }
    ErrorID WriteDebugComment(const char* text, DebugFilter filter) override
    {
        if (onComment)
            onComment();
        std::lock_guard<std::mutex> hold(lock);
        comments.emplace_back(filter, text != nullptr ? text : "");
        return 0;
    }
    std::vector<std::pair<unsigned, std::string>> Comments()
    {
        std::lock_guard<std::mutex> hold(lock);
        return comments;
    }

    std::atomic<unsigned> mask{0};
    std::function<void()> onComment;

protected:
    void CloseFile() override {}
    ErrorID OpenFile() override { return 0; }
    void Write(const void*, unsigned) override {}

private:
    std::mutex lock;
    std::vector<std::pair<unsigned, std::string>> comments;
};

std::vector<String> Entries()
{
    StringList list;
    g_errors->PeekErrors(list);
    return std::vector<String>(list.begin(), list.end());
}

class ErrorsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedTextFunction = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&TestErrorText);
        g_errors->AssignReportFunction(&SilentReport);
        g_errors->EnableErrors();
        g_errors->FlushErrors();
        g_reports.clear();
    }
    void TearDown() override
    {
        g_debug->AssignDebugLog(nullptr, true);
        g_errors->UnRegisterThreadToIgnore(CurrentThreadId());
        g_errors->EnableErrors();
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(m_savedTextFunction);
        g_errors->AssignReportFunction(&SilentReport);
    }
    GetErrorStringFunction m_savedTextFunction = nullptr;
};
} // namespace

TEST_F(ErrorsFixture, RecordsNewestFirstAndReturnsTheCode)
{
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"OK"));
    EXPECT_EQ(ErrorString(7), 7);
    EXPECT_EQ(ErrorString(25, String(L"a.txt")), 25);
    EXPECT_EQ(ErrorString(26, 3, L"x"), 26);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 26);
    EXPECT_EQ(Entries(), (std::vector<String>{L"Value 3 of x", L"Cannot open a.txt", L"E7"}));
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"Value 3 of x"));

    // Through the object as well.
    EXPECT_EQ(g_errors->ErrorString(8), 8);
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"E8"));
}

TEST_F(ErrorsFixture, ConversionsBeyondTheArgumentsArePrintedLiterally)
{
    // Each call passes fewer (or other) arguments than the text asks for: the
    // missing ones must never be read from the stack.
    ErrorString(24);
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"PIN %s refused by %s (%d tries, %n)"));
    ErrorString(24, L"modem");
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"PIN modem refused by %s (%d tries, %n)"));
    // A number where the text wants a text, a text where it wants a number.
    ErrorString(26, L"x", 3);
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"Value %d of %s"));
    ErrorString(25, 42);
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"Cannot open %s"));
    // Extra arguments are ignored.
    ErrorString(25, L"a", L"b", 1.5);
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"Cannot open a"));
}

TEST_F(ErrorsFixture, ZeroSetsTheCodeAndStoresNothing)
{
    ErrorString(7);
    EXPECT_EQ(ErrorString(0), 0);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ErrorsFixture, SameTextTwiceInARowIsStoredOnce)
{
    ErrorString(7);
    g_errors->FlushLastError();
    ErrorString(7);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 7);
    ErrorString(8);
    ErrorString(7);
    EXPECT_EQ(Entries(), (std::vector<String>{L"E7", L"E8", L"E7"}));
}

TEST_F(ErrorsFixture, KeepsAtMostFiftyTexts)
{
    for (int code = 1000; code < 1051; ++code)
        ErrorString(code);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries.front(), String(L"E1050"));
    EXPECT_EQ(entries.back(), String(L"E1001")); // the oldest one was dropped
}

TEST_F(ErrorsFixture, ErrorLineAttachesToTheNextErrorOnly)
{
    EXPECT_EQ(ErrorLine(L"Parser.cpp", 42), 5);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0); // records nothing
    EXPECT_TRUE(Entries().empty());
    ErrorString(7);
    ErrorString(8);
    EXPECT_EQ(Entries(), (std::vector<String>{L"E8", L"E7  On line 42 in Parser.cpp"}));
}

TEST_F(ErrorsFixture, LongTextsAreCut)
{
    std::wstring longText(5000, L'x');
    ErrorLine(L"File.cpp", 1);
    ErrorString(25, longText.c_str());
    String stored = g_errors->GetLastErrorString();
    EXPECT_EQ(stored.Length(), 4095u);
    EXPECT_EQ(stored.c_str()[0], L'C');
}

TEST_F(ErrorsFixture, DisabledStoresNothingAndKeepsTheCode)
{
    ErrorString(7);
    g_errors->DisableErrors();
    EXPECT_EQ(ErrorString(8), 8);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 7);
    EXPECT_EQ(Entries().size(), 1u);
    g_errors->EnableErrors();
    ErrorString(8);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(ErrorsFixture, IgnoredThreadsStoreNothing)
{
    CaptureLog* log = new CaptureLog;
    g_debug->AssignDebugLog(log, false);

    ErrorString(7);
    const uint32_t self = CurrentThreadId();
    g_errors->RegisterThreadToIgnore(self);
    EXPECT_EQ(ErrorString(8), 8);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 7);
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(log->Comments().empty());

    // Another thread is not ignored.
    std::thread([] { ErrorString(9); }).join();
    EXPECT_EQ(g_errors->GetLastErrorCode(), 9);

    // With the log on for ERRORS the text is logged, still not stored.
    log->mask = 0xFFFFFFFF;
    ErrorString(25, L"b.txt");
    EXPECT_EQ(g_errors->GetLastErrorCode(), 9);
    EXPECT_EQ(Entries().size(), 2u);
    auto comments = log->Comments();
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].first, static_cast<unsigned>(ERRORS));
    EXPECT_EQ(comments[0].second,
              "Ignored in Thread " + std::to_string(static_cast<int>(self)) + " Error: Cannot open b.txt");

    g_errors->UnRegisterThreadToIgnore(self);
    g_errors->UnRegisterThreadToIgnore(self); // not there: nothing happens
    ErrorString(8);
    EXPECT_EQ(Entries().front(), String(L"E8"));
    comments = log->Comments();
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[1].second, "Error: E8");
}

TEST_F(ErrorsFixture, WritesTheLogOnlyAfterReleasingItsLock)
{
    CaptureLog* log = new CaptureLog;
    log->mask = 0xFFFFFFFF;
    // While the comment is written, another thread must be able to use the
    // error stack.
    std::atomic<bool> otherGotThrough{false};
    log->onComment = [&]
    {
        auto done = std::make_shared<std::promise<void>>();
        auto through = done->get_future();
        std::thread(
            [done]
            {
                StringList list;
                g_errors->PeekErrors(list);
                done->set_value();
            })
            .detach();
        // Were the lock still held, the other thread would get through only
        // after this comment returns.
        otherGotThrough = through.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    };
    g_debug->AssignDebugLog(log, false);
    ErrorString(7);
    EXPECT_TRUE(otherGotThrough);
}

TEST_F(ErrorsFixture, ReportErrors)
{
    g_errors->AssignReportFunction(&RecordingReport);
    EXPECT_EQ(g_errors->ReportErrors(false), 0);
    EXPECT_TRUE(g_reports.empty()); // empty list: not called

    ErrorString(7);
    ErrorString(8);
    g_errors->FlushLastError();
    EXPECT_EQ(g_errors->ReportErrors(false), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_TRUE(g_reports[0].title.IsEmpty());
    EXPECT_EQ(g_reports[0].errors.size(), 2u);
    // The report function recorded 77 itself, without a deadlock.
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"E77"));

    g_errors->FlushErrors();
    g_errors->AssignReportFunction(&SilentReport);
    ErrorString(7);
    ErrorString(8);
    g_errors->AssignReportFunction(&RecordingReport);
    g_reports.clear();
    EXPECT_EQ(g_errors->ReportAndFlushErrors(), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].title, String(L"E8"));
    EXPECT_EQ(g_reports[0].errors.size(), 2u);
    EXPECT_EQ(Entries(), (std::vector<String>{L"E77"})); // only what the report added after the flush

    g_errors->AssignReportFunction(nullptr);
    EXPECT_EQ(g_errors->ReportErrors(true), 0); // no function: nothing called
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
}

TEST_F(ErrorsFixture, ReportLastErrorKeepsTheList)
{
    ErrorString(7);
    ErrorString(8);
    g_errors->AssignReportFunction(&RecordingReport);
    EXPECT_EQ(g_errors->ReportAndFlushLastError(), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].title, String(L"E8"));
    EXPECT_TRUE(g_reports[0].errors.empty());
    // The code was reset (then set again by the report's own error), the list kept.
    EXPECT_EQ(Entries(), (std::vector<String>{L"E77", L"E8", L"E7"}));

    g_errors->AssignReportFunction(&SilentReport);
    g_errors->ReportLastError(true);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
    EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(ErrorsFixture, RemoveLastError)
{
    EXPECT_EQ(g_errors->RemoveLastError(), 0);
    ErrorString(7);
    EXPECT_EQ(g_errors->RemoveLastError(), 0);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
    ErrorString(7);
    ErrorString(8);
    EXPECT_EQ(g_errors->RemoveLastError(), 5);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 5);
    EXPECT_EQ(Entries(), (std::vector<String>{L"E7"}));
}

TEST_F(ErrorsFixture, BuiltInTextFunctionWithoutATable)
{
    g_errors->AssignGetStringFunction(m_savedTextFunction);
    ErrorString(25, L"ignored.txt");
    EXPECT_EQ(g_errors->GetLastErrorString(), String(L"errtbl not initialized!!"));
    String text;
    EXPECT_FALSE(m_savedTextFunction(25, text));

    // A table with only its first entry filled is never read past its end.
    errtbl[0] = L"first";
    text = L"";
    EXPECT_TRUE(m_savedTextFunction(0, text));
    EXPECT_EQ(text, String(L"first"));
    text = L"";
    EXPECT_FALSE(m_savedTextFunction(7, text));
    EXPECT_FALSE(m_savedTextFunction(600, text));
    EXPECT_FALSE(m_savedTextFunction(-3, text));
    EXPECT_TRUE(text.IsEmpty());
    errtbl[0] = L"";

    EXPECT_EQ(Errors::LoadErrorString(7), String(L"errtbl not initialized!!"));
}

TEST_F(ErrorsFixture, AddLastOSError)
{
    errno = ENOENT;
    g_errors->AssignGetStringFunction(
        [](ErrorID code, String& text)
        {
            text = code == 251 ? L"System: %s" : L"?";
            return true;
        });
    AddLastOSError();
    EXPECT_EQ(g_errors->GetLastErrorCode(), 251);
    String stored = g_errors->GetLastErrorString();
    EXPECT_EQ(std::wstring(stored.c_str()).rfind(L"System: ", 0), 0u);
}

TEST_F(ErrorsFixture, LogDebugErrorsWritesEveryEntry)
{
    ErrorString(25, L"100%s%d"); // the entry is written as text, never as a format
    ErrorString(7);
    g_errors->LogDebugErrors();
    EXPECT_EQ(Entries().size(), 2u);
}

namespace
{
class FakeReport : public StatusReport
{
public:
    bool UserCancelled() override
    {
        ++asked;
        return cancel;
    }
    bool PulseUserCancelled() override
    {
        ++pulses;
        return cancel;
    }
    bool ShowProgress(int) override { return false; }
    bool cancel = false;
    int asked = 0;
    int pulses = 0;
};
} // namespace

TEST_F(ErrorsFixture, CheckUserCancelledWithResults)
{
    struct Case
    {
        ErrorID result;
        bool cancelled;
        ErrorID out;
    };
    for (Case c : {Case{0, false, -1}, Case{234, true, -1}, Case{17, false, 17}})
    {
        ErrorID out = -1;
        EXPECT_EQ(CheckUserCancelled(c.result, out), c.cancelled) << c.result;
        EXPECT_EQ(out, c.out) << c.result;
    }
    EXPECT_TRUE(Entries().empty());

    for (Case c : {Case{0, false, -1}, Case{234, true, -1}, Case{17, false, 40}})
    {
        ErrorID out = -1;
        EXPECT_EQ(CheckUserCancelled(c.result, out, 40), c.cancelled) << c.result;
        EXPECT_EQ(out, c.out) << c.result;
    }
    EXPECT_EQ(Entries(), (std::vector<String>{L"E40"}));

    for (Case c : {Case{0, false, 0}, Case{234, false, 234}, Case{17, false, 41}})
    {
        ErrorID e = c.result;
        EXPECT_EQ(AddErrorIfNotOKorUserCancelled(e, 41), c.out);
        EXPECT_EQ(e, c.out);
    }
    EXPECT_EQ(Entries().front(), String(L"E41"));
}

TEST_F(ErrorsFixture, CheckUserCancelledWithAReport)
{
    FakeReport report;
    ErrorID e = 234;
    EXPECT_TRUE(CheckUserCancelled(&report, e));
    EXPECT_TRUE(PulseCheckUserCancelled(&report, e));
    EXPECT_EQ(report.asked + report.pulses, 0);

    e = 0;
    EXPECT_FALSE(CheckUserCancelled(nullptr, e));
    EXPECT_FALSE(PulseCheckUserCancelled(nullptr, e));
    EXPECT_FALSE(CheckUserCancelled(&report, e));
    EXPECT_FALSE(PulseCheckUserCancelled(&report, e));
    EXPECT_EQ(report.asked, 1);
    EXPECT_EQ(report.pulses, 1);
    EXPECT_EQ(e, 0);
    EXPECT_TRUE(Entries().empty());

    report.cancel = true;
    EXPECT_TRUE(CheckUserCancelled(&report, e));
    EXPECT_EQ(e, 234);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 234);
    e = 5;
    EXPECT_TRUE(PulseCheckUserCancelled(&report, e));
    EXPECT_EQ(e, 234);
    EXPECT_EQ(report.pulses, 2);
}

namespace
{
std::atomic<int> g_constructed{0};
std::atomic<int> g_destroyed{0};

struct Counted
{
    Counted()
    {
        ++g_constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // widen the race
    }
    virtual ~Counted() { ++g_destroyed; }
    int value = 5;
};
} // namespace

TEST(ErrorsAutocreatePtr, CreatesExactlyOnceUnderConcurrentFirstUse)
{
    g_constructed = 0;
    g_destroyed = 0;
    {
        autocreate_ptr<Counted> unused;
        EXPECT_FALSE(unused.exists());
    }
    EXPECT_EQ(g_constructed.load(), 0);
    EXPECT_EQ(g_destroyed.load(), 0);

    {
        autocreate_ptr<Counted> holder;
        std::atomic<int> ready{0};
        std::vector<Counted*> seen(16, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < 16; ++i)
            threads.emplace_back(
                [&, i]
                {
                    ++ready;
                    while (ready.load() < 16)
                        std::this_thread::yield();
                    seen[i] = holder.get();
                });
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(g_constructed.load(), 1);
        for (Counted* p : seen)
            EXPECT_EQ(p, seen[0]);
        EXPECT_EQ(holder->value, 5);
        EXPECT_EQ((*holder).value, 5);
        EXPECT_TRUE(holder.exists());
    }
    EXPECT_EQ(g_destroyed.load(), 1);
}

TEST(ErrorsAutocreatePtr, ResetFreesTheObjectAndTheNextUseCreatesAnother)
{
    g_constructed = 0;
    g_destroyed = 0;
    autocreate_ptr<Counted> holder;
    holder.reset();
    EXPECT_EQ(g_destroyed.load(), 0);
    holder->value = 7;
    holder.reset();
    EXPECT_FALSE(holder.exists());
    EXPECT_EQ(g_destroyed.load(), 1);
    EXPECT_EQ(holder->value, 5);
    EXPECT_EQ(g_constructed.load(), 2);
}

TEST_F(ErrorsFixture, ManyThreadsRecordOnOneList)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    ErrorString(1000 + t * 1000 + i);
                    StringList list;
                    g_errors->PeekErrors(list);
                    g_errors->GetLastErrorString();
                }
            });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Entries().size(), 50u);
}
