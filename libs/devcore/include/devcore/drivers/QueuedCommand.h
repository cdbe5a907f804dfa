#pragma once
// Driver commands carried from any thread to a driver's worker thread, which
// runs them one after another between its stream and heartbeat work, so that
// no two threads talk to the instrument at once.
//
// A caller either hands a command to the queue and forgets it (the worker runs
// it once and frees it) or waits for its result. Ownership of a waited command
// passes between the waiter and the worker and is decided under the command's
// own lock, so that neither ever touches a command the other has freed:
// - completed in time: the worker hands it back to the waiter;
// - given up (time-out or cancel) before it started: it is marked cancelled and
//   stays with the worker, which frees it without running it;
// - given up while it runs: the waiter asks it to stop through the worker's
//   report and waits until it has ended, so the arguments and results it
//   points to (often in the waiter's stack frame) stay valid for as long as the
//   worker uses them; the command then goes back to the waiter.

#include <atomic>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/Point.h>
#include <basekit/SimpleList.h>
#include <cstdint>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/MessageType.h>
#include <devcore/TypedElevation.h>
#include <devcore/drivers/IPositionDriver.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <memory>

class SyncEvent;
class SensorMessage;

class QueuedCommand : public SimpleElement
{
public:
    explicit QueuedCommand(CommandType type);
    // Same command and replacement rule; no waiter, not cancelled, results 0.
    QueuedCommand(const QueuedCommand& other);
    QueuedCommand& operator=(const QueuedCommand&) = delete;
    ~QueuedCommand() override;

    SimpleElement* NewCopy() const override = 0;
    virtual CommandType GetType() const;
    // Whether this command, when added, replaces the last queued command of
    // its type.
    virtual bool NewReplacesLast() const;
    // Makes the command a waited one: it replaces nothing, and a completion
    // event is made for the waiter.
    virtual void SetToWait(StatusReport* report);
    // Whether a waiter holds the command (a completion event exists).
    virtual bool IsWaitCommand() const;
    virtual bool Cancelled() const;
    // The waiter gives the command up: no completion event from then on, and
    // the worker does not run it.
    virtual void Cancel();
    // Waits for the worker to complete the command. True: the command is the
    // caller's again and GetResults holds its result (GaveUp tells whether the
    // wait had ended by time-out or cancel while the command ran, in which case
    // the caller waited until it stopped). False: the command had not started
    // and is now cancelled; it belongs to the worker and must not be touched.
    virtual bool WaitForCompletion(unsigned long timeout, NoUIStatusReport& worker_report);
    virtual ErrorID GetResults() const;
    // The class's call of the driver; 20 (not recorded) without a driver.
    virtual ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report);
    // Stores the result; false when no waiter holds the command (the worker
    // then frees it), else signals the waiter and answers true.
    virtual bool SignalCompletion(ErrorID result);

    // Set when a wait ended early while the command ran (see WaitForCompletion).
    bool GaveUp() const;

    // For the worker: marks the command as running unless it was cancelled;
    // false for a cancelled command, which is not run.
    bool BeginRun();
    // The worker runs the command now.
    bool IsRunning() const;

protected:
    // The wait loop of WaitForCompletion. still_moving, when given, is asked on
    // every pass of a wait with a waiter report; true ends the wait with the
    // text "GPS Still Moving".
    bool WaitLoop(unsigned long timeout, NoUIStatusReport& worker_report, bool (*still_moving)(void*),
                  void* context);
    // Shows text on the waiter's report when it can show texts.
    void ShowOnWaiter(const String& text);

    CommandType m_type;
    bool m_replaces_last;

private:
    // Ends a wait that gives up: cancels a command that has not started, or
    // stops a running one and waits for its end. Answers as WaitForCompletion.
    bool GiveUp(NoUIStatusReport& worker_report);

    std::shared_ptr<SyncEvent> m_completion_event;
    ErrorID m_results;
    bool m_cancelled;
    mutable CriticalSection m_lock;
    StatusReport* m_waiter_report;
    bool m_running;
    bool m_finished;
    bool m_gave_up;
};

// A command with a caller's argument list, run through DoProcessCommand
// directly. The list (and whatever it points to) must stay valid until the
// command is done: a waiting caller's frame does, since the wait does not end
// while the worker uses the list.
class QueuedCommandWithArguments : public QueuedCommand
{
public:
    QueuedCommandWithArguments(CommandType type, const CommandArgument* arguments);
    QueuedCommandWithArguments(const QueuedCommandWithArguments& other);
    ~QueuedCommandWithArguments() override;

    SimpleElement* NewCopy() const override;
    ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report) override;

protected:
    const CommandArgument* m_arguments;
};

// Sets the GNSS antenna from a copy of the caller's record.
class SetGPSAntennaCommand : public QueuedCommand
{
public:
    explicit SetGPSAntennaCommand(const GPSAntennaHeight& antenna);
    SetGPSAntennaCommand(const SetGPSAntennaCommand& other);
    ~SetGPSAntennaCommand() override;

    SimpleElement* NewCopy() const override;
    ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report) override;

protected:
    GPSAntennaHeight m_antenna;
};

// Hands correction bytes to a rover receiver; the bytes are copied. Every
// such command is sent: none replaces another.
class SendRTKToRoverCommand : public QueuedCommand
{
public:
    SendRTKToRoverCommand(const void* data, unsigned int size);
    SendRTKToRoverCommand(const SendRTKToRoverCommand& other);
    ~SendRTKToRoverCommand() override;

    SimpleElement* NewCopy() const override;
    // 20 when the copy of the bytes could not be made.
    ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report) override;

protected:
    unsigned char* m_rtk_data;
    unsigned int m_size;
};

// Turns a total station to a horizontal and a zenith angle (radians).
class SendTurnAngleCommand : public QueuedCommand
{
public:
    SendTurnAngleCommand(double horizontal, double zenith);
    SendTurnAngleCommand(const SendTurnAngleCommand& other);
    ~SendTurnAngleCommand() override;

    SimpleElement* NewCopy() const override;
    ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report) override;

protected:
    double m_horizontal;
    double m_zenith;
};

// Tells whether the pole moved away from the start point, given the two
// limits of the caller.
typedef bool (*MovementTest)(Point& start, double first, double second);

// Starts a robotic search; the waiter cancels it as soon as the movement test
// says that the pole has moved away from where the search began.
class SendSearchWithMovementCancelCommand : public QueuedCommand
{
public:
    SendSearchWithMovementCancelCommand(MovementTest test, const Point& start, double first, double second);
    SendSearchWithMovementCancelCommand(const SendSearchWithMovementCancelCommand& other);
    ~SendSearchWithMovementCancelCommand() override;

    SimpleElement* NewCopy() const override;
    ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report) override;
    bool WaitForCompletion(unsigned long timeout, NoUIStatusReport& worker_report) override;

protected:
    static bool StillMoving(void* context);

    MovementTest m_test;
    Point m_start;
    double m_first;
    double m_second;
};

// Reads the base position that a rover receiver holds.
class GetBasePositionFromRoverCommand : public QueuedCommand
{
public:
    GetBasePositionFromRoverCommand();
    // Copies the results too.
    GetBasePositionFromRoverCommand(const GetBasePositionFromRoverCommand& other);
    ~GetBasePositionFromRoverCommand() override;

    // A copy with its results at zero.
    SimpleElement* NewCopy() const override;
    ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report) override;
    using QueuedCommand::GetResults;
    // Copies the two values and the typed elevation, and the text with at most
    // size characters (terminated); returns the command's result.
    virtual ErrorID GetResults(double& first, double& second, TypedElevation& elevation, char* text,
                               unsigned int size);

protected:
    double m_first;
    double m_second;
    TypedElevation m_elevation;
    char m_text[64];
};

// Takes a total-station measurement into the caller's message pointer, which
// must outlive the command.
class GetTSMeasurementCommand : public QueuedCommand
{
public:
    GetTSMeasurementCommand(MessageType type, SensorMessage*& message, unsigned long timeout,
                            unsigned int value);
    GetTSMeasurementCommand(const GetTSMeasurementCommand& other);
    ~GetTSMeasurementCommand() override;

    SimpleElement* NewCopy() const override;
    ErrorID RunCommand(IPositionDriver* driver, NoUIStatusReport* report) override;

protected:
    MessageType m_message_type;
    SensorMessage** m_message;
    unsigned long m_timeout;
    unsigned int m_value;
};

// The command queue of a worker thread, first in first out. The queue's lock
// is held while one command runs, so adding a command waits for the running
// one to finish.
class CommandQueue : public SimpleList
{
public:
    CommandQueue();
    ~CommandQueue() override;

    // Appends a QueuedCommand, which the queue then owns. A command that
    // replaces the last one of its type frees that one first, unless someone
    // waits for it or it is running.
    bool Add(SimpleElement* command) override;

    // The worker's step: runs the first command (unless cancelled) with the
    // driver and the report, then frees it or hands it back to its waiter.
    // False when the queue was empty.
    bool ExecuteFirst(IPositionDriver* driver, NoUIStatusReport* report);
    // Ends every queued command without running it: a waited one goes back
    // to its waiter with the result, the others are freed.
    void EndAll(ErrorID result);

private:
    CriticalSection m_queue_lock;
};
