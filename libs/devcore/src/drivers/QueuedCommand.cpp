#include <basekit/DebugLog.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <devcore/drivers/QueuedCommand.h>
#include <platform/Sync.h>

namespace
{
// How long one wait for the completion event lasts before the waiter's report
// is asked again.
constexpr unsigned long WAIT_SLICE_MS = 500;
} // namespace

// ---------------------------------------------------------------------------
// QueuedCommand

QueuedCommand::QueuedCommand(CommandType type)
    : m_type(type), m_replaces_last(true), m_results(0), m_cancelled(false), m_waiter_report(nullptr),
      m_running(false), m_finished(false), m_gave_up(false)
{
}

QueuedCommand::QueuedCommand(const QueuedCommand& other)
    : SimpleElement(other), m_type(other.m_type), m_replaces_last(other.m_replaces_last), m_results(0),
      m_cancelled(false), m_waiter_report(nullptr), m_running(false), m_finished(false), m_gave_up(false)
{
}

QueuedCommand::~QueuedCommand() = default;

CommandType QueuedCommand::GetType() const
{
    return m_type;
}

bool QueuedCommand::NewReplacesLast() const
{
    return m_replaces_last;
}

void QueuedCommand::SetToWait(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    m_replaces_last = false;
    m_waiter_report = report;
    m_completion_event = std::make_shared<SyncEvent>(false, false);
}

bool QueuedCommand::IsWaitCommand() const
{
    CriticalSectionLocker lock(m_lock);
    return m_completion_event != nullptr;
}

bool QueuedCommand::Cancelled() const
{
    CriticalSectionLocker lock(m_lock);
    return m_cancelled;
}

void QueuedCommand::Cancel()
{
    CriticalSectionLocker lock(m_lock);
    m_completion_event.reset();
    m_cancelled = true;
}

ErrorID QueuedCommand::GetResults() const
{
    CriticalSectionLocker lock(m_lock);
    return m_results;
}

bool QueuedCommand::GaveUp() const
{
    CriticalSectionLocker lock(m_lock);
    return m_gave_up;
}

bool QueuedCommand::BeginRun()
{
    CriticalSectionLocker lock(m_lock);
    if (m_cancelled)
        return false;
    m_running = true;
    return true;
}

bool QueuedCommand::IsRunning() const
{
    CriticalSectionLocker lock(m_lock);
    return m_running;
}

bool QueuedCommand::SignalCompletion(ErrorID result)
{
    CriticalSectionLocker lock(m_lock);
    m_results = result;
    m_running = false;
    m_finished = true;
    if (!m_completion_event)
        return false;
    m_completion_event->Set();
    return true;
}

ErrorID QueuedCommand::RunCommand(IPositionDriver* driver, NoUIStatusReport* report)
{
    if (driver == nullptr)
        return 20;
    return driver->ProcessCommand(m_type, static_cast<StatusReport*>(report));
}

void QueuedCommand::ShowOnWaiter(const String& text)
{
    // Only a report that keeps texts can show one; the plain StatusReport
    // interface has no text display.
    if (auto* texts = dynamic_cast<NoUIStatusReport*>(m_waiter_report))
        texts->ShowStatus(text);
}

bool QueuedCommand::GiveUp(NoUIStatusReport& worker_report)
{
    std::shared_ptr<SyncEvent> event;
    {
        CriticalSectionLocker lock(m_lock);
        if (m_finished)
            return true; // completed just as the wait ended: the result is there
        if (!m_running)
        {
            // Not started: the worker will skip and free it.
            m_completion_event.reset();
            m_cancelled = true;
            return false;
        }
        // Running: the worker still reads the arguments and writes the
        // results, so the command must not be left to a caller that returns
        // now. Ask it to stop and wait for its end. The request is made under
        // the lock, before the worker can signal the end and go on to another
        // command, so that it reaches this command only.
        m_gave_up = true;
        event = m_completion_event;
        worker_report.Cancel();
    }
    if (event)
        event->Wait(INFINITE);
    return true;
}

bool QueuedCommand::WaitLoop(unsigned long timeout, NoUIStatusReport& worker_report,
                             bool (*still_moving)(void*), void* context)
{
    std::shared_ptr<SyncEvent> event;
    StatusReport* waiter = nullptr;
    {
        CriticalSectionLocker lock(m_lock);
        event = m_completion_event;
        waiter = m_waiter_report;
    }
    if (!event)
    {
        Cancel();
        return false;
    }
    if (waiter != nullptr)
    {
        for (;;)
        {
            if (waiter->UserCancelled())
            {
                ShowOnWaiter(String(L"User Cancelled"));
                break;
            }
            if (still_moving != nullptr && still_moving(context))
            {
                ShowOnWaiter(String(L"GPS Still Moving"));
                break;
            }
            String text = worker_report.TakeText();
            if (!text.IsEmpty())
                ShowOnWaiter(text);
            if (event->Wait(WAIT_SLICE_MS) == WAIT_OBJECT_0)
                return true;
        }
        return GiveUp(worker_report);
    }
    if (event->Wait(timeout) == WAIT_OBJECT_0)
        return true;
    return GiveUp(worker_report);
}

bool QueuedCommand::WaitForCompletion(unsigned long timeout, NoUIStatusReport& worker_report)
{
    return WaitLoop(timeout, worker_report, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// QueuedCommandWithArguments

QueuedCommandWithArguments::QueuedCommandWithArguments(CommandType type, const CommandArgument* arguments)
    : QueuedCommand(type), m_arguments(arguments)
{
}

QueuedCommandWithArguments::QueuedCommandWithArguments(const QueuedCommandWithArguments& other) = default;

QueuedCommandWithArguments::~QueuedCommandWithArguments() = default;

SimpleElement* QueuedCommandWithArguments::NewCopy() const
{
    return new QueuedCommandWithArguments(*this);
}

ErrorID QueuedCommandWithArguments::RunCommand(IPositionDriver* driver, NoUIStatusReport* /*report*/)
{
    if (driver == nullptr)
        return 20;
    return driver->DoProcessCommand(m_type, m_arguments);
}

// ---------------------------------------------------------------------------
// SetGPSAntennaCommand

SetGPSAntennaCommand::SetGPSAntennaCommand(const GPSAntennaHeight& antenna)
    : QueuedCommand(CMD_SET_GPS_ANTENNA), m_antenna(antenna)
{
}

SetGPSAntennaCommand::SetGPSAntennaCommand(const SetGPSAntennaCommand& other) = default;

SetGPSAntennaCommand::~SetGPSAntennaCommand() = default;

SimpleElement* SetGPSAntennaCommand::NewCopy() const
{
    return new SetGPSAntennaCommand(*this);
}

ErrorID SetGPSAntennaCommand::RunCommand(IPositionDriver* driver, NoUIStatusReport* report)
{
    if (driver == nullptr)
        return 20;
    return driver->ProcessCommand(m_type, &m_antenna, static_cast<StatusReport*>(report));
}

// ---------------------------------------------------------------------------
// SendRTKToRoverCommand

SendRTKToRoverCommand::SendRTKToRoverCommand(const void* data, unsigned int size)
    : QueuedCommand(CMD_SEND_RTK_TO_ROVER), m_rtk_data(nullptr), m_size(size)
{
    m_replaces_last = false;
    if (data != nullptr && size > 0)
    {
        m_rtk_data = static_cast<unsigned char*>(std::malloc(size));
        if (m_rtk_data != nullptr)
            std::memcpy(m_rtk_data, data, size);
    }
}

SendRTKToRoverCommand::SendRTKToRoverCommand(const SendRTKToRoverCommand& other)
    : QueuedCommand(other), m_rtk_data(nullptr), m_size(other.m_size)
{
    if (other.m_rtk_data != nullptr && m_size > 0)
    {
        m_rtk_data = static_cast<unsigned char*>(std::malloc(m_size));
        if (m_rtk_data != nullptr)
            std::memcpy(m_rtk_data, other.m_rtk_data, m_size);
    }
}

SendRTKToRoverCommand::~SendRTKToRoverCommand()
{
    std::free(m_rtk_data);
}

SimpleElement* SendRTKToRoverCommand::NewCopy() const
{
    return new SendRTKToRoverCommand(*this);
}

ErrorID SendRTKToRoverCommand::RunCommand(IPositionDriver* driver, NoUIStatusReport* /*report*/)
{
    if (driver == nullptr || m_rtk_data == nullptr)
        return 20;
    return driver->ProcessCommand(m_type, static_cast<const unsigned char*>(m_rtk_data), m_size);
}

// ---------------------------------------------------------------------------
// SendTurnAngleCommand

SendTurnAngleCommand::SendTurnAngleCommand(double horizontal, double zenith)
    : QueuedCommand(CMD_TURN_TO_ANGLE_ABS), m_horizontal(horizontal), m_zenith(zenith)
{
}

SendTurnAngleCommand::SendTurnAngleCommand(const SendTurnAngleCommand& other) = default;

SendTurnAngleCommand::~SendTurnAngleCommand() = default;

SimpleElement* SendTurnAngleCommand::NewCopy() const
{
    return new SendTurnAngleCommand(*this);
}

ErrorID SendTurnAngleCommand::RunCommand(IPositionDriver* driver, NoUIStatusReport* report)
{
    if (driver == nullptr)
        return 20;
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER, "SendTurnAngleCommand::RunCommand horizontal %.3f zenith %.3f",
                                   m_horizontal * 180.0 / M_PI, m_zenith * 180.0 / M_PI);
    return driver->ProcessCommand(m_type, m_horizontal, m_zenith, static_cast<StatusReport*>(report));
}

// ---------------------------------------------------------------------------
// SendSearchWithMovementCancelCommand

SendSearchWithMovementCancelCommand::SendSearchWithMovementCancelCommand(MovementTest test,
                                                                         const Point& start, double first,
                                                                         double second)
    : QueuedCommand(CMD_START_SEARCH), m_test(test), m_start(start), m_first(first), m_second(second)
{
}

SendSearchWithMovementCancelCommand::SendSearchWithMovementCancelCommand(
    const SendSearchWithMovementCancelCommand& other) = default;

SendSearchWithMovementCancelCommand::~SendSearchWithMovementCancelCommand() = default;

SimpleElement* SendSearchWithMovementCancelCommand::NewCopy() const
{
    return new SendSearchWithMovementCancelCommand(*this);
}

ErrorID SendSearchWithMovementCancelCommand::RunCommand(IPositionDriver* driver, NoUIStatusReport* report)
{
    if (driver == nullptr)
        return 20;
    return driver->ProcessCommand(m_type, 1, static_cast<StatusReport*>(report));
}

bool SendSearchWithMovementCancelCommand::StillMoving(void* context)
{
    auto* self = static_cast<SendSearchWithMovementCancelCommand*>(context);
    return self->m_test != nullptr && self->m_test(self->m_start, self->m_first, self->m_second);
}

bool SendSearchWithMovementCancelCommand::WaitForCompletion(unsigned long timeout,
                                                            NoUIStatusReport& worker_report)
{
    return WaitLoop(timeout, worker_report, &SendSearchWithMovementCancelCommand::StillMoving, this);
}

// ---------------------------------------------------------------------------
// GetBasePositionFromRoverCommand

GetBasePositionFromRoverCommand::GetBasePositionFromRoverCommand()
    : QueuedCommand(CMD_GET_BASE_POSITION_FROM_ROVER), m_first(0.0), m_second(0.0), m_elevation{}, m_text{}
{
}

GetBasePositionFromRoverCommand::GetBasePositionFromRoverCommand(const GetBasePositionFromRoverCommand& other)
    : QueuedCommand(other), m_first(other.m_first), m_second(other.m_second), m_elevation(other.m_elevation)
{
    std::memcpy(m_text, other.m_text, sizeof m_text);
}

GetBasePositionFromRoverCommand::~GetBasePositionFromRoverCommand() = default;

SimpleElement* GetBasePositionFromRoverCommand::NewCopy() const
{
    return new GetBasePositionFromRoverCommand();
}

ErrorID GetBasePositionFromRoverCommand::RunCommand(IPositionDriver* driver, NoUIStatusReport* report)
{
    if (driver == nullptr)
        return 20;
    return driver->ProcessCommand(m_type, &m_first, &m_second, &m_elevation, static_cast<char*>(m_text),
                                  static_cast<StatusReport*>(report));
}

ErrorID GetBasePositionFromRoverCommand::GetResults(double& first, double& second, TypedElevation& elevation,
                                                    char* text, unsigned int size)
{
    first = m_first;
    second = m_second;
    elevation = m_elevation;
    if (text != nullptr && size > 0)
    {
        // The driver may have filled the buffer to its end without a
        // terminator; never read past it.
        size_t length = strnlen(m_text, sizeof m_text);
        if (length > size - 1)
            length = size - 1;
        std::memcpy(text, m_text, length);
        text[length] = '\0';
    }
    return QueuedCommand::GetResults();
}

// ---------------------------------------------------------------------------
// GetTSMeasurementCommand

GetTSMeasurementCommand::GetTSMeasurementCommand(MessageType type, SensorMessage*& message,
                                                 unsigned long timeout, unsigned int value)
    : QueuedCommand(CMD_GET_TS_MEASUREMENT), m_message_type(type), m_message(&message), m_timeout(timeout),
      m_value(value)
{
}

GetTSMeasurementCommand::GetTSMeasurementCommand(const GetTSMeasurementCommand& other) = default;

GetTSMeasurementCommand::~GetTSMeasurementCommand() = default;

SimpleElement* GetTSMeasurementCommand::NewCopy() const
{
    return new GetTSMeasurementCommand(*this);
}

ErrorID GetTSMeasurementCommand::RunCommand(IPositionDriver* driver, NoUIStatusReport* report)
{
    if (driver == nullptr)
        return 20;
    return driver->ProcessCommand(m_type, m_message_type, m_message, m_timeout,
                                  static_cast<StatusReport*>(report), m_value);
}

// ---------------------------------------------------------------------------
// CommandQueue

CommandQueue::CommandQueue() = default;

CommandQueue::~CommandQueue() = default;

bool CommandQueue::Add(SimpleElement* element)
{
    auto* command = dynamic_cast<QueuedCommand*>(element);
    if (command == nullptr)
        return false;
    CriticalSectionLocker lock(m_queue_lock);
    if (command->NewReplacesLast())
    {
        auto* last = dynamic_cast<QueuedCommand*>(Last());
        // A waited command is its waiter's to collect, and a running one is
        // in use: neither is freed here; the new command then simply follows.
        if (last != nullptr && last->GetType() == command->GetType() && !last->IsWaitCommand() &&
            !last->IsRunning())
            Delete(Count() - 1);
    }
    return SimpleList::Add(command);
}

bool CommandQueue::ExecuteFirst(IPositionDriver* driver, NoUIStatusReport* report)
{
    CriticalSectionLocker lock(m_queue_lock);
    auto* first = dynamic_cast<QueuedCommand*>(Get(0));
    if (first == nullptr)
        return false;
    ErrorID result = 0;
    if (first->BeginRun())
        result = first->RunCommand(driver, report);
    Remove(GetIndex(first));
    if (!first->SignalCompletion(result))
        delete first;
    return true;
}

void CommandQueue::EndAll(ErrorID result)
{
    CriticalSectionLocker lock(m_queue_lock);
    while (auto* command = dynamic_cast<QueuedCommand*>(Remove(0)))
    {
        // A cancelled command's waiter is gone; its result does not matter.
        if (!command->SignalCompletion(result))
            delete command;
    }
}
