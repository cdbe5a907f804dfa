#include <algorithm>
#include <basekit/DebugLog.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/PositionDriverController.h>
#include <devcore/GNSSConversions.h>
#include <shell/InstrumentMessages.h>
#include <shell/InstrumentStreams.h>
#include <vector>

namespace
{
DriverStreamState* g_streamState = nullptr;

constexpr unsigned long kStreamInterval = 1000;
constexpr unsigned long kRestartTime = 4000;
constexpr unsigned long kGNSSSatelliteRestartTime = 15000;

int& RecordedKind(DriverStreamState& state, PositionDriverController& controller)
{
    return controller.IsGPS() ? state.gps_kind : state.ts_kind;
}

// The GNSS position stream runs at the receiver's position rate.
unsigned long PositionInterval(PositionDriverController& controller)
{
    auto* gps = dynamic_cast<GPSDriverController*>(&controller);
    int hertz = gps ? PosRateToHertz(gps->GetGPSSettings().m_pos_rate) : 1;
    return hertz > 0 ? kStreamInterval / static_cast<unsigned long>(hertz) : kStreamInterval;
}

// Starts the position stream with the controller's callback unless it runs.
ErrorID StartPositionStream(PositionDriverController& controller, StreamCommunicator& communicator)
{
    if (ErrorID result = communicator.GuaranteeCommunicationsActive())
        return result;
    if (communicator.IsStreaming(MSG_TYPE_POSITION))
        return 0;
    if (controller.IsGPS())
        return communicator.StartStream(MSG_TYPE_POSITION, PositionInterval(controller),
                                        &GPSPositionMessageCallback, 0, kRestartTime);
    return communicator.StartStream(MSG_TYPE_POSITION, kStreamInterval, &TPSPositionMessageCallback, 0,
                                    kRestartTime);
}

bool IsActiveType(StreamCommunicator& communicator, MessageType type)
{
    std::vector<MessageType> active;
    communicator.GetActiveMessageTypes(active);
    return std::find(active.begin(), active.end(), type) != active.end();
}
} // namespace

void SetDriverStreamState(DriverStreamState* state)
{
    g_streamState = state;
}

DriverStreamState* GetDriverStreamState()
{
    return g_streamState;
}

MessageType StreamKindMessageType(int kind, bool gps)
{
    switch (kind)
    {
    case 1:
    case 2:
    case 4:
        return MSG_TYPE_POSITION;
    case 3:
        return MSG_TYPE_SAT_INFO;
    case 5:
        return gps ? MSG_TYPE_POSITION : MSG_TYPE_ANGLES;
    case 6:
        return static_cast<MessageType>(11);
    default:
        return static_cast<MessageType>(0);
    }
}

void SwitchInstrumentStream(PositionDriverController* controller, int kind)
{
    DriverStreamState* state = g_streamState;
    if (state == nullptr || controller == nullptr)
        return;
    int& recorded = RecordedKind(*state, *controller);
    if (recorded != kind && controller->HasDriver())
    {
        const bool gps = controller->IsGPS();
        const MessageType oldType = StreamKindMessageType(recorded, gps);
        const MessageType newType = StreamKindMessageType(kind, gps);
        StreamCommunicator* communicator = GetStreamCommunicator(controller);
        if (oldType != newType)
        {
            if (gps)
            {
                if (oldType != 0)
                    communicator->StopStream(oldType);
                if (newType == MSG_TYPE_POSITION)
                    StartPositionStream(*controller, *communicator);
                else if (newType != 0)
                    communicator->StartStream(newType, kStreamInterval, nullptr, 0,
                                              newType == MSG_TYPE_SAT_INFO ? kGNSSSatelliteRestartTime
                                                                           : kRestartTime);
            }
            else
            {
                communicator->StopStream(MSG_TYPE_ALL);
                communicator->SetHeartbeatBad();
                if (newType == MSG_TYPE_POSITION)
                    StartPositionStream(*controller, *communicator);
                else if (newType != 0)
                    communicator->StartStream(newType, kStreamInterval, nullptr, 0, kRestartTime);
            }
        }
    }
    // The kind is recorded also when nothing had to be restarted.
    recorded = kind;
}

int GetInstrumentStreamType(PositionDriverController* controller)
{
    if (g_streamState == nullptr || controller == nullptr)
        return -1;
    return RecordedKind(*g_streamState, *controller);
}

ErrorID StopAllStreams(PositionDriverController* controller)
{
    if (g_streamState == nullptr || controller == nullptr)
        return 20;
    ErrorID result = GetStreamCommunicator(controller)->StopStream(MSG_TYPE_ALL);
    if (result == 0)
        RecordedKind(*g_streamState, *controller) = 0;
    return result;
}

ErrorID StopStreamAndPauseComms(PositionDriverController* controller)
{
    if (g_streamState == nullptr || controller == nullptr)
        return 20;
    StreamCommunicator* communicator = GetStreamCommunicator(controller);
    if (communicator->StopStream(MSG_TYPE_ALL) == 0)
        RecordedKind(*g_streamState, *controller) = 0;
    return communicator->PauseCommunications();
}

ErrorID StreamSingleMessageType(PositionDriverController* controller, MessageType type,
                                MessageType* previousFirst)
{
    if (g_streamState == nullptr || controller == nullptr)
        return 20;
    if (!controller->HasDriver())
    {
        if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(0xFFFFF)))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(2),
                                       "StreamSingleMessageType controller.IsCreated() false!!");
        return ErrorString(30, L"Controller not created");
    }
    StreamCommunicator* communicator = GetStreamCommunicator(controller);
    std::vector<MessageType> active;
    communicator->GetActiveMessageTypes(active);
    if (previousFirst != nullptr && !active.empty())
        *previousFirst = active.front();
    if (std::find(active.begin(), active.end(), type) == active.end())
    {
        if (!active.empty())
            communicator->StopStream(MSG_TYPE_ALL);
        return StartSingleStream(controller, type);
    }
    return communicator->GuaranteeCommunicationsActive();
}

ErrorID StartSingleStream(PositionDriverController* controller, MessageType type)
{
    if (g_streamState == nullptr || controller == nullptr)
        return 20;
    StreamCommunicator* communicator = GetStreamCommunicator(controller);
    if (IsActiveType(*communicator, type))
        return 0;
    const bool gps = controller->IsGPS();
    if (!gps)
        communicator->SetHeartbeatBad();
    if (type == 0)
        return 0;
    if (type == MSG_TYPE_POSITION || (gps && type == MSG_TYPE_ANGLES))
        return StartPositionStream(*controller, *communicator);
    if (ErrorID result = communicator->GuaranteeCommunicationsActive())
        return result;
    if (!gps && (type == MSG_TYPE_ANGLES || type == static_cast<MessageType>(19)))
        return communicator->StartStream(type, kStreamInterval, &TPSAnglesMessageCallback, 0, kRestartTime);
    return communicator->StartStream(type, kStreamInterval, nullptr, 0, kRestartTime);
}

MessageType GetFirstActiveMessageType(PositionDriverController* controller)
{
    if (g_streamState == nullptr || controller == nullptr)
        return static_cast<MessageType>(0);
    std::vector<MessageType> active;
    GetStreamCommunicator(controller)->GetActiveMessageTypes(active);
    return active.empty() ? static_cast<MessageType>(0) : active.front();
}

bool StreamsTSAngles(PositionDriverController* controller)
{
    if (controller == nullptr || controller->IsGPS() || !controller->AcceptsCommand(CMD_START_ANGLE_STREAM))
        return false;
    // No measuring routine exists in this build, so only a robotic make
    // streams its angles continuously.
    return IsRoboticMake(controller->GetControllerSettings().instrument_type);
}

bool StreamsContinuously(PositionDriverController* controller)
{
    return controller != nullptr && (controller->IsGPS() || StreamsTSAngles(controller));
}
