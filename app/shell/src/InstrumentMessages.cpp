#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <devcore/GNSSConversions.h>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <map>
#include <memory>
#include <mutex>
#include <shell/InstrumentMessages.h>
#include <ui/framework/AppWindowList.h>

namespace
{
constexpr unsigned long kAnyFilter = 0xFFFFF;

void Log(unsigned long filter, const char* text)
{
    if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(kAnyFilter)))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(filter), text);
}

std::mutex g_communicatorsLock;
std::map<PositionDriverController*, std::unique_ptr<StreamCommunicator>> g_communicators;

// The shared body of the two position callbacks: the tracker takes the
// message, and a real message is announced to the window the list names.
void PositionCallback(void* context, const SensorMessage* message, unsigned long age, UINT windowMessage,
                      const char* nullText, const char* postText, const char* noWindowText)
{
    if (context == nullptr)
    {
        Log(8, nullText);
        return;
    }
    auto* communicator = static_cast<StreamCommunicator*>(context);
    communicator->GetTracker().PositionMessageCallback(message, age);
    if (message == nullptr)
        return;
    HWND window = GetAnyAppWndFromThread();
    if (window == nullptr)
    {
        Log(1, noWindowText);
        return;
    }
    Log(8, postText);
    PostMessageW(window, windowMessage, 0, 0);
}
} // namespace

int StreamMessageStamp::PositionMessageCallback(const SensorMessage* message, unsigned long)
{
    if (message == nullptr)
        return 0;
    m_last_tick.store(static_cast<uint32_t>(Uclock()));
    m_count.fetch_add(1);
    return 1;
}

StreamCommunicator::StreamCommunicator(IPositionDriver* driver) : LibraryDriverThread(m_driver_slot)
{
    m_driver_slot = driver;
}

StreamCommunicator::~StreamCommunicator()
{
    // The callbacks use the tracker, so the thread ends before it goes.
    StopThread();
}

StreamCommunicator* GetStreamCommunicator(PositionDriverController* controller)
{
    if (controller == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_communicatorsLock);
    auto& slot = g_communicators[controller];
    if (!slot)
        slot = std::make_unique<StreamCommunicator>(controller->GetDriver());
    else if (slot->GetDriver() != controller->GetDriver())
    {
        // A new instrument: the streams of the old driver end with it.
        slot->StopThread();
        slot->SetDriver(controller->GetDriver());
    }
    return slot.get();
}

void ReleaseStreamCommunicators()
{
    std::map<PositionDriverController*, std::unique_ptr<StreamCommunicator>> gone;
    {
        std::lock_guard<std::mutex> lock(g_communicatorsLock);
        gone.swap(g_communicators);
    }
    gone.clear();
}

void GPSPositionMessageCallback(void* context, const SensorMessage* message, unsigned long age)
{
    PositionCallback(
        context, message, age, WM_MESSAGE_GPS_POSITION_CALLBACK, "GPSPositionMessageCallback null pointer!!",
        "PostMessage: WM_MESSAGE_GPS_POSITION_CALLBACK", "ERROR: GetAnyAppWndFromThread is NULL");
}

void TPSPositionMessageCallback(void* context, const SensorMessage* message, unsigned long age)
{
    Log(0x200000, "TPSPositionMessageCallback");
    PositionCallback(
        context, message, age, WM_MESSAGE_TPS_POSITION_CALLBACK, "TPSPositionMessageCallback null pointer!!",
        "PostMessage: WM_MESSAGE_TPS_POSITION_CALLBACK", "ERROR: GetAnyAppWndFromThread is NULL!!");
}

void TPSAnglesMessageCallback(void* context, const SensorMessage* message, unsigned long age)
{
    Log(0x200000, "TPSAnglesMessageCallback");
    if (context == nullptr)
    {
        Log(8, "TPSAnglesMessageCallback null pointer!!");
        return;
    }
    static_cast<StreamCommunicator*>(context)->GetTracker().PositionMessageCallback(message, age);
}

ErrorID ConnectSelectedGNSSReceiver(StatusReport* report)
{
    LogFunctionEntryExit scope(static_cast<DebugFilter>(8), "ConnectSelectedGNSSReceiver");
    GPSDriverController* controller = DeviceManager::Instance().GetGPSController();
    if (controller == nullptr)
        return ErrorString(494);
    if (!controller->HasDriver())
    {
        const InstrumentSelection& selection = InstrumentSelection::Current();
        ControllerSettings settings;
        ControllerInstrument instrument = selection.GetControllerInstrument(ControllerKind::GNSS);
        settings.instrument_type = instrument.make;
        settings.model = instrument.model;
        settings.mode = instrument.role > 0 ? instrument.role : ROLE_ROVER;
        if (ErrorID result = controller->Select(settings))
            return result;
    }
    if (ErrorID result = controller->GuaranteePortOpened(report))
        return result;
    StreamCommunicator* communicator = GetStreamCommunicator(controller);
    if (ErrorID result = communicator->GuaranteeCommunicationsActive())
        return result;
    if (communicator->IsStreaming(MSG_TYPE_POSITION))
        return 0;
    int hertz = PosRateToHertz(controller->GetGPSSettings().m_pos_rate);
    unsigned long interval = hertz > 0 ? 1000UL / static_cast<unsigned long>(hertz) : 1000UL;
    return communicator->StartStream(MSG_TYPE_POSITION, interval, &GPSPositionMessageCallback, 0, 4000);
}

bool GetLatestGNSSPosition(double& latitude, double& longitude, double& elevation)
{
    if (!DeviceManager::Instance().HasGPSController())
        return false;
    StreamCommunicator* communicator = GetStreamCommunicator(DeviceManager::Instance().GetGPSController());
    SensorMessage* message = nullptr;
    communicator->GetCachedMessage(MSG_TYPE_POSITION, message);
    if (message == nullptr)
        return false;
    auto* position = dynamic_cast<GPSPositionMessage*>(message);
    bool ok = position != nullptr && position->GetLatLonElv(latitude, longitude, elevation) == 0;
    message->Release();
    return ok;
}
