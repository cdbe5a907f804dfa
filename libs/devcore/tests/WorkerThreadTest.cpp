// The driver worker thread: queued and waited commands, message streams and
// their callbacks, the heartbeat, pausing and shutting down. Every wait has a
// generous bound; the tests check outcomes, never speed.

#include "FakePositionDriver.h"

#include <devcore/drivers/LibraryDriverThread.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{
// What the stream callbacks heard.
struct CallbackLog
{
    std::mutex mutex;
    std::vector<int> numbers; // the message's own number; -1 for a null message
    std::vector<unsigned long> ages;
    std::vector<void*> contexts;

    void Add(void* context, const SensorMessage* message, unsigned long age)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto* log = dynamic_cast<const LogMessage*>(message);
        numbers.push_back(log != nullptr && log->m_data != nullptr ? log->m_data[0] : -1);
        ages.push_back(age);
        contexts.push_back(context);
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(numbers.size());
    }
    int Nulls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(numbers.begin(), numbers.end(), -1));
    }
};

CallbackLog* g_first_log = nullptr;
CallbackLog* g_second_log = nullptr;
void FirstCallback(void* context, const SensorMessage* message, unsigned long age)
{
    g_first_log->Add(context, message, age);
}
void SecondCallback(void* context, const SensorMessage* message, unsigned long age)
{
    g_second_log->Add(context, message, age);
}

std::atomic<int> g_status_calls{0};
std::atomic<void*> g_status_context{nullptr};
void StatusTick(void* context)
{
    g_status_context = context;
    ++g_status_calls;
}

// A report whose user cancels when told.
class UserReport : public StatusReport
{
public:
    bool UserCancelled() override { return m_cancel.load(); }
    bool PulseUserCancelled() override { return m_cancel.load(); }
    bool ShowProgress(int) override { return m_cancel.load(); }
    std::atomic<bool> m_cancel{false};
};

class WorkerThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first_log = std::make_unique<CallbackLog>();
        second_log = std::make_unique<CallbackLog>();
        g_first_log = first_log.get();
        g_second_log = second_log.get();
        g_status_calls = 0;
        g_status_context = nullptr;
        driver = fake = new FakePositionDriver;
        thread = std::make_unique<LibraryDriverThread>(driver);
    }
    void TearDown() override
    {
        fake->OpenGate();
        thread.reset();
        fake->Release();
        g_errors->FlushErrors();
    }

    std::unique_ptr<CallbackLog> first_log;
    std::unique_ptr<CallbackLog> second_log;
    FakePositionDriver* fake = nullptr;
    IPositionDriver* driver = nullptr;
    std::unique_ptr<LibraryDriverThread> thread;
};
} // namespace

TEST_F(WorkerThread, CommandsRunInOrderAndAreWaitedFor)
{
    ASSERT_EQ(0, thread->StartThread(0));
    ASSERT_TRUE(thread->IsThreadRunning());

    // A closed port keeps the commands in the queue, so that they pile up.
    fake->m_port->m_open = false;

    // The lists outlive the commands: the last wait below ends after them.
    int sums[5] = {};
    std::vector<PackedCommandArguments<1>> records;
    std::vector<PackedCommandArguments<3>> adds;
    for (int i = 0; i < 5; ++i)
    {
        records.push_back(PackCommandArguments(i + 1));
        adds.push_back(PackCommandArguments(i, 100, &sums[i]));
    }
    const auto six = PackCommandArguments(6);
    const auto seven = PackCommandArguments(7);
    for (int i = 0; i < 5; ++i)
    {
        thread->QueueCommand(new QueuedCommandWithArguments(FAKE_RECORD, records[i].data()));
        thread->QueueCommand(new QueuedCommandWithArguments(FAKE_ADD, adds[i].data()));
    }
    // A command of the type just queued replaces that one.
    thread->QueueCommand(new QueuedCommandWithArguments(FAKE_RECORD, six.data()));
    thread->QueueCommand(new QueuedCommandWithArguments(FAKE_RECORD, seven.data()));
    fake->m_port->m_open = true;

    int sum = 0;
    EXPECT_EQ(0, thread->WaitForCommand(nullptr, 5000, FAKE_ADD, 20, 22, &sum));
    EXPECT_EQ(42, sum);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 7}), fake->Recorded());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i + 100, sums[i]);
    // The worker, not the caller, talked to the driver.
    EXPECT_NE(CurrentThreadId(), fake->m_last_command_thread.load());

    // A failing command gives its result and is freed by the wait.
    EXPECT_EQ(21, thread->WaitForCommand(nullptr, 5000, FAKE_ADD, 1, 2, static_cast<int*>(nullptr)));
}

TEST_F(WorkerThread, AddingWaitsForTheRunningCommand)
{
    ASSERT_EQ(0, thread->StartThread(0));
    int blocked_out = 0;
    std::thread blocker(
        [&] {
            thread->WaitForCommand(nullptr, 20000, FAKE_BLOCK, static_cast<StatusReport*>(nullptr),
                                   &blocked_out);
        });
    ASSERT_TRUE(WaitUntil([&] { return fake->m_block_running.load(); }));
    std::atomic<bool> queued{false};
    unsigned char bytes[2] = {1, 2};
    std::thread queuer(
        [&]
        {
            thread->QueueCommand(new SendRTKToRoverCommand(bytes, 2));
            queued = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(queued.load()); // still inside the running command
    fake->OpenGate();
    blocker.join();
    queuer.join();
    EXPECT_EQ(42, blocked_out);
    EXPECT_TRUE(WaitUntil([&] { return fake->m_last_type.load() == CMD_SEND_RTK_TO_ROVER; }));
}

TEST_F(WorkerThread, WithoutThreadTheCommandRunsOnTheCallersThread)
{
    int sum = 0;
    EXPECT_EQ(0, thread->WaitForCommand(nullptr, 1000, FAKE_ADD, 2, 3, &sum));
    EXPECT_EQ(5, sum);
    EXPECT_EQ(CurrentThreadId(), fake->m_last_command_thread.load());

    // A failing command stays the caller's in the object form.
    auto* command = new GetBasePositionFromRoverCommand;
    driver = nullptr;
    EXPECT_EQ(20, thread->WaitForCommand(command, 1000, nullptr));
    delete command;
    driver = fake;
}

TEST_F(WorkerThread, TimeOutBeforeTheCommandStartsCancelsIt)
{
    ASSERT_EQ(0, thread->StartThread(0));
    // A closed port keeps commands in the queue.
    fake->m_port->m_open = false;
    g_errors->FlushErrors();
    EXPECT_EQ(4, thread->WaitForCommand(nullptr, 100, FAKE_RECORD, 7));
    EXPECT_EQ(4, g_errors->GetLastErrorCode());
    fake->m_port->m_open = true;
    // Run something after it, so that the cancelled command had its turn.
    int sum = 0;
    EXPECT_EQ(0, thread->WaitForCommand(nullptr, 5000, FAKE_ADD, 1, 1, &sum));
    EXPECT_TRUE(fake->Recorded().empty()); // never run
}

TEST_F(WorkerThread, TimeOutWhileRunningWaitsUntilTheWorkerLeavesTheArguments)
{
    // The arguments lie in the waiter's frame. A waiter that returned at its
    // time-out while the worker still ran the command left the worker writing
    // into a dead frame; the wait now returns only after the command ended.
    ASSERT_EQ(0, thread->StartThread(0));
    std::thread opener(
        [&]
        {
            WaitUntil([&] { return fake->m_block_running.load(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // well past the time-out
            fake->OpenGate();
        });
    int out = 0;
    g_errors->FlushErrors();
    EXPECT_EQ(4, thread->WaitForCommand(nullptr, 100, FAKE_BLOCK, static_cast<StatusReport*>(nullptr), &out));
    EXPECT_TRUE(fake->m_block_finished.load());
    EXPECT_EQ(42, out);
    EXPECT_EQ(4, g_errors->GetLastErrorCode());
    opener.join();
    // The thread goes on with other work.
    int sum = 0;
    EXPECT_EQ(0, thread->WaitForCommand(nullptr, 5000, FAKE_ADD, 1, 2, &sum));
    EXPECT_EQ(3, sum);
}

TEST_F(WorkerThread, UserCancelReachesTheRunningCommand)
{
    ASSERT_EQ(0, thread->StartThread(0));
    UserReport report;
    std::thread canceller(
        [&]
        {
            WaitUntil([&] { return fake->m_block_running.load(); });
            report.m_cancel = true;
        });
    // The command runs with the worker's report, which turns cancelled.
    EXPECT_EQ(234, thread->WaitForCommand(new PlainCommand(FAKE_BLOCK), 1000, &report));
    canceller.join();
    EXPECT_TRUE(fake->m_block_finished.load());

    // Already cancelled before queuing: 234 at once, nothing run.
    fake->m_last_type = CMD_NONE;
    EXPECT_EQ(234, thread->WaitForCommand(&report, 1000, FAKE_RECORD, 1));
    EXPECT_EQ(CMD_NONE, fake->m_last_type.load());
}

TEST_F(WorkerThread, MovementTestCancelsASearch)
{
    ASSERT_EQ(0, thread->StartThread(0));
    fake->m_port->m_open = false; // the search waits in the queue
    NoUIStatusReport waiter_report;
    static std::atomic<int> calls{0};
    calls = 0;
    auto* search = new SendSearchWithMovementCancelCommand(
        [](Point& start, double first, double) { return ++calls >= 2 && start.x == 5.0 && first == 1.0; },
        Point(5, 6, 0), 1.0, 2.0);
    EXPECT_EQ(4, thread->WaitForCommand(search, 0, &waiter_report));
    EXPECT_EQ(String(L"GPS Still Moving"), waiter_report.GetText());
    fake->m_port->m_open = true;
    int sum = 0;
    EXPECT_EQ(0, thread->WaitForCommand(nullptr, 5000, FAKE_ADD, 1, 1, &sum));
    EXPECT_NE(CMD_START_SEARCH, fake->m_last_type.load());
}

TEST_F(WorkerThread, ShutdownWithCommandsPendingEndsEveryWait)
{
    ASSERT_EQ(0, thread->StartThread(0));
    // A command that runs until its report (the worker's) says cancel.
    thread->QueueCommand(new PlainCommand(FAKE_BLOCK));
    ASSERT_TRUE(WaitUntil([&] { return fake->m_block_running.load(); }));

    // Behind it: commands nobody waits for, and one waited for with a report
    // (such a wait has no time-out of its own). Adding waits for the running
    // command, so they come from threads of their own.
    UserReport report;
    ErrorID waited_result = -1;
    std::thread waiter([&] { waited_result = thread->WaitForCommand(&report, 0, FAKE_RECORD, 9); });
    std::thread queuer(
        [&]
        {
            for (int i = 0; i < 3; ++i)
                thread->QueueCommand(new SendTurnAngleCommand(i, i));
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // Stopping cancels the running command through the worker's report and
    // ends the waited one; the rest are freed.
    EXPECT_EQ(0, thread->StopThread());
    waiter.join();
    queuer.join();
    EXPECT_FALSE(thread->IsThreadRunning());
    EXPECT_TRUE(fake->m_block_finished.load());
    EXPECT_EQ(234, waited_result);
    EXPECT_TRUE(fake->Recorded().empty());
}

TEST_F(WorkerThread, ClosedPortKeepsCommandsQueued)
{
    ASSERT_EQ(0, thread->StartThread(0));
    fake->m_port->m_open = false;
    thread->QueueCommand(new SendTurnAngleCommand(1, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_NE(CMD_TURN_TO_ANGLE_ABS, fake->m_last_type.load());
    fake->m_port->m_open = true;
    EXPECT_TRUE(WaitUntil([&] { return fake->m_last_type.load() == CMD_TURN_TO_ANGLE_ABS; }));
}

TEST_F(WorkerThread, StreamDeliversMessagesToItsCallbackWithTheirAge)
{
    fake->m_emit = true;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 0));
    EXPECT_TRUE(thread->IsThreadRunning()); // started by the stream
    ASSERT_TRUE(WaitUntil([&] { return first_log->Count() >= 5; }));
    EXPECT_TRUE(thread->IsStreaming(MSG_TYPE_POSITION));
    EXPECT_TRUE(thread->IsStreaming(MSG_TYPE_ALL));
    EXPECT_FALSE(thread->IsStreaming(MSG_TYPE_HEADING));
    EXPECT_EQ(1, fake->Starts(MSG_TYPE_POSITION));
    EXPECT_TRUE(thread->IsHeartbeatOK());
    {
        std::lock_guard<std::mutex> lock(first_log->mutex);
        for (size_t i = 0; i < first_log->numbers.size(); ++i)
        {
            EXPECT_EQ(static_cast<int>(i) + 1, first_log->numbers[i]); // every message, in order
            EXPECT_LT(first_log->ages[i], 1000ul);                     // just arrived
            EXPECT_EQ(thread.get(), first_log->contexts[i]);
        }
    }

    SensorMessage* cached = nullptr;
    EXPECT_LT(thread->GetCachedMessage(MSG_TYPE_POSITION, cached), 5000ul);
    ASSERT_NE(nullptr, cached);
    EXPECT_EQ(MSG_TYPE_POSITION, cached->GetMessageType());
    cached->Release();
    EXPECT_EQ(0xFFFFFFFFul, thread->GetCachedMessage(MSG_TYPE_HEADING, cached));
    EXPECT_EQ(nullptr, cached);

    SensorMessage* next = nullptr;
    EXPECT_EQ(0, thread->GetNextMessage(MSG_TYPE_POSITION, next));
    ASSERT_NE(nullptr, next);
    next->Release();
    SensorMessage* recent = nullptr;
    EXPECT_TRUE(thread->GetRecentMessage(MSG_TYPE_POSITION, recent, 10000, 0));
    ASSERT_NE(nullptr, recent);
    recent->Release();
    EXPECT_EQ(30, thread->GetNextMessage(MSG_TYPE_HEADING, next));

    std::vector<MessageType> types;
    EXPECT_EQ(0, thread->GetActiveMessageTypes(types));
    EXPECT_EQ((std::vector<MessageType>{MSG_TYPE_POSITION}), types);

    // Stopping tells the callback once, with a null message, and stops the
    // driver's stream.
    EXPECT_EQ(0, thread->StopStream(MSG_TYPE_POSITION));
    EXPECT_EQ(1, first_log->Nulls());
    EXPECT_EQ(1, fake->Stops(MSG_TYPE_POSITION));
    EXPECT_FALSE(thread->IsStreaming(MSG_TYPE_POSITION));
}

TEST_F(WorkerThread, SecondStartReplacesTheCallbackWithoutRestartingTheDriver)
{
    fake->m_emit = true;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return first_log->Count() >= 1; }));
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, SecondCallback, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return second_log->Count() >= 3; }));
    EXPECT_EQ(1, fake->Starts(MSG_TYPE_POSITION));

    // One stop leaves the second start in force: the driver's stream goes on
    // and the stop is not confirmed (4, after its bounded wait).
    EXPECT_EQ(4, thread->StopStream(MSG_TYPE_POSITION));
    EXPECT_EQ(0, fake->Stops(MSG_TYPE_POSITION));
    EXPECT_EQ(1, second_log->Nulls());
    EXPECT_TRUE(thread->IsStreaming(MSG_TYPE_POSITION));
}

TEST_F(WorkerThread, StopAllClearsTheListAndTellsEveryCallback)
{
    fake->m_emit = true;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 0));
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_HEADING, 100, SecondCallback, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return first_log->Count() >= 2; }));
    EXPECT_EQ(0, thread->StopStream(MSG_TYPE_ALL));
    EXPECT_EQ(1, first_log->Nulls());
    EXPECT_EQ(1, second_log->Nulls());
    EXPECT_GE(fake->Stops(MSG_TYPE_ALL), 1);
    std::vector<MessageType> types;
    thread->GetActiveMessageTypes(types);
    EXPECT_TRUE(types.empty());
    EXPECT_FALSE(thread->IsStreaming(MSG_TYPE_ALL));
    // The thread stays and answers commands.
    int sum = 0;
    EXPECT_EQ(0, thread->WaitForCommand(nullptr, 5000, FAKE_ADD, 3, 4, &sum));
    EXPECT_EQ(7, sum);
}

namespace
{
LibraryDriverThread* g_stopping_thread = nullptr;
std::atomic<int> g_stop_calls{0};
void StopEverythingCallback(void* context, const SensorMessage* message, unsigned long age)
{
    g_first_log->Add(context, message, age);
    if (message != nullptr && ++g_stop_calls == 1)
        g_stopping_thread->StopStream(MSG_TYPE_ALL);
}
void StopOwnStreamCallback(void* context, const SensorMessage* message, unsigned long age)
{
    g_second_log->Add(context, message, age);
    if (message != nullptr)
        g_stopping_thread->StopStream(MSG_TYPE_HEADING);
}
} // namespace

TEST_F(WorkerThread, CallbackMayStopStreamsWhileTheThreadWalksThem)
{
    g_stopping_thread = thread.get();
    g_stop_calls = 0;
    fake->m_emit = true;
    // A per-message callback (called while a message is handed over) and a
    // periodic one (called while the schedules are walked) clear the list.
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, StopEverythingCallback, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return first_log->Nulls() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return !thread->IsStreaming(MSG_TYPE_ALL); }));

    fake->m_emit_type = MSG_TYPE_HEADING;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_HEADING, 100, StopOwnStreamCallback, 50, 0));
    ASSERT_TRUE(WaitUntil([&] { return second_log->Nulls() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return fake->Stops(MSG_TYPE_HEADING) == 1; }));
    EXPECT_FALSE(thread->IsStreaming(MSG_TYPE_HEADING));

    g_stop_calls = 0;
    fake->m_emit_type = MSG_TYPE_POSITION;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, StopEverythingCallback, 50, 0));
    EXPECT_TRUE(WaitUntil([&] { return first_log->Nulls() == 2 && !thread->IsStreaming(MSG_TYPE_ALL); }));
}

TEST_F(WorkerThread, SilentStreamIsRestartedAfterItsTimeOut)
{
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 500));
    ASSERT_TRUE(WaitUntil([&] { return fake->Starts(MSG_TYPE_POSITION) >= 3; }));
    EXPECT_TRUE(thread->IsStreaming(MSG_TYPE_POSITION));

    // With messages flowing, the restart stops.
    fake->m_emit = true;
    ASSERT_TRUE(WaitUntil([&] { return first_log->Count() >= 3; }));
    const int starts = fake->Starts(MSG_TYPE_POSITION);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(starts, fake->Starts(MSG_TYPE_POSITION));
}

TEST_F(WorkerThread, PeriodicCallbackStopsWhenMessagesDoNot)
{
    fake->m_emit = true;
    fake->m_emit_gap_ms = 10;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 150, 0));
    ASSERT_TRUE(WaitUntil([&] { return first_log->Count() >= 3; }));
    {
        std::lock_guard<std::mutex> lock(first_log->mutex);
        for (unsigned long age : first_log->ages)
            EXPECT_LT(age, 200ul); // never older than two stream intervals
    }
    fake->m_emit = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int after_silence = first_log->Count();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(after_silence, first_log->Count());
}

TEST_F(WorkerThread, HeartbeatWatchesTheLink)
{
    ASSERT_EQ(0, thread->StartThread(50));
    ASSERT_TRUE(WaitUntil([&] { return fake->m_heartbeats.load() >= 2; }));
    EXPECT_TRUE(thread->IsHeartbeatOK());

    fake->m_heartbeat_result = 41;
    ASSERT_TRUE(WaitUntil([&] { return !thread->IsHeartbeatOK(); }));
    fake->m_heartbeat_result = 0;
    ASSERT_TRUE(WaitUntil([&] { return thread->IsHeartbeatOK(); }));

    thread->SetHeartbeatBad();
    EXPECT_TRUE(WaitUntil([&] { return thread->IsHeartbeatOK(); })); // the next heartbeat restores it
}

TEST_F(WorkerThread, NoHeartbeatWithPeriodZero)
{
    ASSERT_EQ(0, thread->StartThread(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(0, fake->m_heartbeats.load());
    EXPECT_FALSE(thread->ShouldTryHeartbeat(false));
}

TEST_F(WorkerThread, PausedCommunicationsStillRunCommands)
{
    fake->m_emit = true;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return first_log->Count() >= 2; }));
    EXPECT_EQ(0, thread->PauseCommunications());
    EXPECT_TRUE(thread->IsCommunicationsPaused());
    EXPECT_FALSE(thread->IsCommunicationsActive());
    EXPECT_GE(fake->Stops(MSG_TYPE_ALL), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a pumped message may still land
    const int produced = fake->m_produced.load();

    int sum = 0;
    EXPECT_EQ(0, thread->WaitForCommand(nullptr, 5000, FAKE_ADD, 5, 6, &sum));
    EXPECT_EQ(11, sum);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(produced, fake->m_produced.load()); // no stream traffic

    EXPECT_EQ(0, thread->ResumeCommunications());
    EXPECT_TRUE(WaitUntil([&] { return fake->Starts(MSG_TYPE_POSITION) == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return fake->m_produced.load() > produced; }));
}

TEST_F(WorkerThread, PauseThreadKeepsStreamsAndResumeRestartsThem)
{
    fake->m_emit = true;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return first_log->Count() >= 1; }));
    EXPECT_EQ(0, thread->PauseThread());
    EXPECT_TRUE(thread->IsThreadPaused());
    EXPECT_FALSE(thread->IsThreadRunning());
    EXPECT_EQ(0, first_log->Nulls()); // the stream is kept
    EXPECT_EQ(0, thread->GuaranteeCommunicationsActive());
    EXPECT_TRUE(thread->IsThreadRunning());
    EXPECT_TRUE(WaitUntil([&] { return fake->Starts(MSG_TYPE_POSITION) == 2; }));
    const int before = first_log->Count();
    EXPECT_TRUE(WaitUntil([&] { return first_log->Count() > before; }));
}

TEST_F(WorkerThread, StatusCallbackTicksWithTheThreadAsContext)
{
    thread->SetStatusCallback(StatusTick, 50);
    ASSERT_EQ(0, thread->StartThread(0));
    ASSERT_TRUE(WaitUntil([] { return g_status_calls.load() >= 3; }));
    EXPECT_EQ(static_cast<void*>(thread.get()), g_status_context.load());
}

TEST_F(WorkerThread, MissingDriverMarksTheLinkBadUntilItIsBack)
{
    ASSERT_EQ(0, thread->StartThread(0));
    driver = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return !thread->IsHeartbeatOK(); }));
    EXPECT_FALSE(thread->IsStreaming(MSG_TYPE_ALL));
    EXPECT_EQ(30, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 0));
    EXPECT_EQ(20, thread->GuaranteeCommunicationsActive());
    driver = fake;
    fake->m_emit = true;
    ASSERT_EQ(0, thread->StartStream(MSG_TYPE_POSITION, 100, FirstCallback, 0, 0));
    EXPECT_TRUE(WaitUntil([&] { return thread->IsHeartbeatOK() && first_log->Count() >= 1; }));
}

TEST_F(WorkerThread, StopStreamWithoutThread)
{
    EXPECT_EQ(30, thread->StopStream(MSG_TYPE_POSITION)); // nothing active
    driver = nullptr;
    EXPECT_EQ(20, thread->StopStream(MSG_TYPE_POSITION));
    driver = fake;
}
