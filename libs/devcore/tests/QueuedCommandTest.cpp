// Queued commands and the command queue, driven by hand without a worker
// thread.

#include "FakePositionDriver.h"

#include <cstring>
#include <devcore/drivers/QueuedCommand.h>
#include <gtest/gtest.h>

namespace
{
// Records every command it runs, with the arguments it was given.
class CommandRecorder : public FakePositionDriver
{
public:
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override
    {
        CommandArgumentReader args(list);
        std::lock_guard<std::mutex> lock(m_log_mutex);
        m_types.push_back(type);
        switch (type)
        {
        case CMD_TURN_TO_ANGLE_ABS:
            m_doubles.push_back(args.Next<double>());
            m_doubles.push_back(args.Next<double>());
            return 0;
        case CMD_SEND_RTK_TO_ROVER:
        {
            const auto* data = args.Next<const unsigned char*>();
            const auto size = args.Next<unsigned int>();
            m_bytes.emplace_back(data, data + size);
            return 0;
        }
        case CMD_GET_BASE_POSITION_FROM_ROVER:
        {
            *args.Next<double*>() = 1.5;
            *args.Next<double*>() = -2.5;
            args.Next<TypedElevation*>()->value = 100.25;
            std::memcpy(args.Next<char*>(), "BASE-STATION-NAME", 18);
            return 0;
        }
        case CMD_START_SEARCH:
            m_search_word = args.Next<int>();
            m_search_report = args.Next<StatusReport*>();
            return 0;
        default:
            return FakePositionDriver::DoProcessCommand(type, list);
        }
    }
    std::mutex m_log_mutex;
    std::vector<CommandType> m_types;
    std::vector<double> m_doubles;
    std::vector<std::vector<unsigned char>> m_bytes;
    int m_search_word = 0;
    StatusReport* m_search_report = nullptr;
};

struct RecorderHolder
{
    CommandRecorder* driver = new CommandRecorder;
    ~RecorderHolder() { driver->Release(); }
};

void RunAll(CommandQueue& queue, IPositionDriver* driver, NoUIStatusReport& report)
{
    while (queue.ExecuteFirst(driver, &report))
    {
    }
}
} // namespace

TEST(QueuedCommand, TurnAngleReplacesTheLastOneNotStarted)
{
    RecorderHolder holder;
    NoUIStatusReport report;
    CommandQueue queue;
    queue.Add(new SendTurnAngleCommand(0.1, 1.0));
    queue.Add(new SendTurnAngleCommand(0.2, 1.1));
    EXPECT_EQ(1, queue.Count());
    RunAll(queue, holder.driver, report);
    ASSERT_EQ(2u, holder.driver->m_doubles.size());
    EXPECT_DOUBLE_EQ(0.2, holder.driver->m_doubles[0]);
    EXPECT_DOUBLE_EQ(1.1, holder.driver->m_doubles[1]);
}

TEST(QueuedCommand, EveryCorrectionIsSentInOrderFromItsOwnCopy)
{
    RecorderHolder holder;
    NoUIStatusReport report;
    CommandQueue queue;
    unsigned char bytes[3] = {1, 2, 3};
    queue.Add(new SendRTKToRoverCommand(bytes, 3));
    bytes[0] = 9; // the command holds its own copy
    queue.Add(new SendRTKToRoverCommand(bytes, 2));
    EXPECT_EQ(2, queue.Count());
    RunAll(queue, holder.driver, report);
    ASSERT_EQ(2u, holder.driver->m_bytes.size());
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3}), holder.driver->m_bytes[0]);
    EXPECT_EQ((std::vector<unsigned char>{9, 2}), holder.driver->m_bytes[1]);

    SendRTKToRoverCommand empty(nullptr, 0);
    EXPECT_EQ(20, empty.RunCommand(holder.driver, &report));
}

TEST(QueuedCommand, WaitedCommandIsNeverReplaced)
{
    // A replaced command used to be freed even when a caller was waiting for
    // it; the waiter then read freed memory.
    RecorderHolder holder;
    NoUIStatusReport report;
    CommandQueue queue;
    auto* waited = new SendTurnAngleCommand(0.1, 1.0);
    waited->SetToWait(nullptr);
    queue.Add(waited);
    queue.Add(new SendTurnAngleCommand(0.2, 1.1));
    EXPECT_EQ(2, queue.Count());
    EXPECT_TRUE(waited->IsWaitCommand());

    // The worker hands the waited command back instead of freeing it.
    EXPECT_TRUE(queue.ExecuteFirst(holder.driver, &report));
    EXPECT_EQ(0, waited->GetResults());
    EXPECT_TRUE(waited->WaitForCompletion(1000, report));
    delete waited;
    RunAll(queue, holder.driver, report);
    EXPECT_EQ(4u, holder.driver->m_doubles.size());
}

TEST(QueuedCommand, CancelledCommandIsFreedWithoutRunning)
{
    RecorderHolder holder;
    NoUIStatusReport report;
    CommandQueue queue;
    auto* command = new SendTurnAngleCommand(0.1, 1.0);
    command->SetToWait(nullptr);
    queue.Add(command);
    // Nobody runs the queue: the wait times out before the command starts.
    EXPECT_FALSE(command->WaitForCompletion(20, report));
    RunAll(queue, holder.driver, report); // frees it
    EXPECT_TRUE(holder.driver->m_types.empty());
}

TEST(QueuedCommand, WithoutDriverGives20)
{
    NoUIStatusReport report;
    int sum = 0;
    const auto list = PackCommandArguments(1, 2, &sum);
    QueuedCommandWithArguments with_arguments(FAKE_ADD, list.data());
    SetGPSAntennaCommand antenna{GPSAntennaHeight()};
    GetBasePositionFromRoverCommand base;
    EXPECT_EQ(20, with_arguments.RunCommand(nullptr, &report));
    EXPECT_EQ(20, antenna.RunCommand(nullptr, &report));
    EXPECT_EQ(20, base.RunCommand(nullptr, &report));
}

TEST(QueuedCommand, BasePositionResultsAreCopiedWithinTheCallersSize)
{
    RecorderHolder holder;
    NoUIStatusReport report;
    GetBasePositionFromRoverCommand command;
    EXPECT_EQ(0, command.RunCommand(holder.driver, &report));

    double first = 0, second = 0;
    TypedElevation elevation{};
    char text[5];
    EXPECT_EQ(0, command.GetResults(first, second, elevation, text, sizeof text));
    EXPECT_DOUBLE_EQ(1.5, first);
    EXPECT_DOUBLE_EQ(-2.5, second);
    EXPECT_DOUBLE_EQ(100.25, elevation.value);
    EXPECT_STREQ("BASE", text);

    // The copy constructor keeps the results; NewCopy starts from zero.
    GetBasePositionFromRoverCommand copy(command);
    copy.GetResults(first, second, elevation, text, sizeof text);
    EXPECT_DOUBLE_EQ(1.5, first);
    std::unique_ptr<GetBasePositionFromRoverCommand> fresh(
        static_cast<GetBasePositionFromRoverCommand*>(command.NewCopy()));
    fresh->GetResults(first, second, elevation, text, sizeof text);
    EXPECT_DOUBLE_EQ(0.0, first);
    EXPECT_STREQ("", text);
}

TEST(QueuedCommand, SearchRunsWithOneAndTheWorkersReport)
{
    RecorderHolder holder;
    NoUIStatusReport report;
    SendSearchWithMovementCancelCommand command([](Point&, double, double) { return false; }, Point(1, 2, 3),
                                                1.0, 2.0);
    EXPECT_EQ(0, command.RunCommand(holder.driver, &report));
    EXPECT_EQ(1, holder.driver->m_search_word);
    EXPECT_EQ(static_cast<StatusReport*>(&report), holder.driver->m_search_report);
}

TEST(NoUIStatusReport, CancelFollowsOwnFlagAndOutsideStopFlag)
{
    std::atomic<bool> stop{false};
    NoUIStatusReport report(&stop);
    EXPECT_FALSE(report.UserCancelled());
    EXPECT_FALSE(report.ShowStatus(String(L"Working")));
    EXPECT_EQ(String(L"Working"), report.TakeText());
    EXPECT_TRUE(report.GetText().IsEmpty());
    report.Cancel();
    EXPECT_TRUE(report.PulseUserCancelled());
    report.ResetUserCancelled();
    EXPECT_FALSE(report.ShowProgress(5));
    report.SetStopFlag();
    EXPECT_TRUE(stop.load());
    EXPECT_TRUE(report.UserCancelled());
}
