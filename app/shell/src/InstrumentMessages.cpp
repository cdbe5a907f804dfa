#include "TextConvert.h"

#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <devcore/GNSSConversions.h>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/NMEAData.h>
#include <map>
#include <memory>
#include <mutex>
#include <shell/ErrorReporting.h>
#include <shell/FirstStart.h>
#include <shell/InstrumentMessages.h>
#include <shell/PendingServices.h>
#include <ui/framework/AppWindowList.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/InstrumentMessageServices.h>
#include <ui/status/DialogStatusReport.h>
#include <view/ZyvantView.h>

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

void UpdateNMEAWriterGeoidSeparation(PositionDriverController* controller)
{
    CZyvantView* view = GetFirstView();
    Data* hub = view ? view->m_data : nullptr;
    Job* job = GetOpenJob();
    if (!controller || !hub || !controller->AcceptsCommand(CMD_UPDATE_NMEA_WRITER))
        return;
    NMEAData record;
    double separation = 0.0;
    if (job)
    {
        if (controller->IsGPS())
        {
            double latitude = 0.0, longitude = 0.0, elevation = 0.0;
            StreamCommunicator* communicator = GetStreamCommunicator(controller);
            SensorMessage* message = nullptr;
            if (communicator)
                communicator->GetCachedMessage(MSG_TYPE_POSITION, message);
            if (message)
            {
                if (auto* position = dynamic_cast<GPSPositionMessage*>(message))
                    position->GetLatLonElv(latitude, longitude, elevation);
                message->Release();
            }
            separation =
                GetGeoidSeparationForJob(job, latitude * 57.29577951308232, longitude * 57.29577951308232, 0);
        }
        else
            separation =
                GetGeoidSeparationForJob(job, hub->GetLatitudeDegrees(), hub->GetLongitudeDegrees(), 0);
    }
    record.m_kind = 1;
    record.m_geoid_separation = separation;
    controller->ProcessCommand(CMD_UPDATE_NMEA_WRITER, &record);
}

int HandleReconnectRTK(CWnd* window)
{
    CZyvantView* view = GetFirstView();
    if (!view || !view->m_job)
        return 0;
    if (!window)
        window = CWnd::FromHandle(GetMainFrameWindow());
    DialogStatusReport status(window, 8374);
    ErrorID result =
        ConnectToRTKNetwork(window, view->m_data, 0, &status, DeviceManager::Instance().GetGPSController());
    if (result != ERR_OK)
        ReportPendingErrors(result);
    return 1;
}

int OnChatMessage(WPARAM wParam, CWnd*)
{
    std::unique_ptr<ChatMessage> message(reinterpret_cast<ChatMessage*>(wParam));
    if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(1)))
    {
        std::string sender = message ? Utf8FromWide(message->m_sender.c_str()) : std::string("null");
        std::string text = message ? Utf8FromWide(message->m_text.c_str()) : std::string("null");
        g_debug->WriteDebugComment(static_cast<DebugFilter>(1), "OnMsgChatReceived: %s: %s", sender.c_str(),
                                   text.c_str());
    }
    // The chat screen comes with the cloud client; until then the message is
    // only logged, and always freed.
    Log(1, "OnMsgChatReceived: the chat screen is not in this build");
    return 1;
}

void RegisterInstrumentMessageServices()
{
    InstrumentMessageServices& services = GetInstrumentMessageServices();
    services.reconnectRtk = [](CWnd* host) { HandleReconnectRTK(host); };
    services.chatReceived = [](WPARAM wParam, LPARAM, CSimpleDialog* screen)
    { OnChatMessage(wParam, screen); };
}
