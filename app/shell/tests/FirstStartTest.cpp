// The first start on a fresh machine and the instrument messages that reach
// the main window from the driver thread.
#include "ShellTestSupport.h"

#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <devcore/SensorMessage.h>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/Window.h>
#include <shell/FirstStart.h>
#include <shell/InstrumentMessages.h>
#include <shell/MainFrame.h>
#include <shell/ProgramFolders.h>
#include <shell/ZyvantApp.h>
#include <ui/framework/AppWindowList.h>
#include <view/ZyvantView.h>

namespace
{
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

using FirstStart = ShellHome;

TEST_F(FirstStart, AFreshMachineGetsTheDefaultJobAndAStreamingSimulatedReceiver)
{
    ComputeProgramAndDataFolders();
    ASSERT_TRUE(IsFirstStart());
    CZyvantApp app;
    SetUserInterfaceThread(CurrentThreadId());
    MessageBoxScript boxes;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(IsFirstStart());

    // The default job's files, written by the job's own writers.
    const std::string root = Folders::DataRoot();
    ASSERT_NE(nullptr, GetOpenJob());
    EXPECT_EQ(root + "/NewJob.crd", std::string(GetOpenJob()->GetCoordinateFilePath()));
    EXPECT_TRUE(std::filesystem::exists(root + "/NewJob.crd"));
    EXPECT_FALSE(ReadWhole(root + "/NewJob.inf").empty());
    EXPECT_NE(std::string::npos, ReadWhole(root + "/zyvant.ini").find("g_inst_type="));

    // The simulated receiver the defaults select, connected and streaming.
    DeviceManager& devices = DeviceManager::Instance();
    ASSERT_TRUE(devices.HasGPSController());
    GPSDriverController* gps = devices.GetGPSController();
    EXPECT_TRUE(gps->HasDriver());
    EXPECT_TRUE(gps->IsGPSSimulation());
    EXPECT_TRUE(gps->IsRover());
    StreamCommunicator* communicator = GetStreamCommunicator(gps);
    EXPECT_TRUE(communicator->IsThreadRunning());
    EXPECT_TRUE(communicator->IsStreaming(MSG_TYPE_POSITION));

    // Positions posted from the driver thread reach the view's read-out.
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    auto* view = dynamic_cast<CZyvantView*>(frame->GetActiveView());
    ASSERT_NE(nullptr, view);
    MSG msg{};
    while (view->PositionUpdates() == 0 && GetMessageW(&msg, nullptr, 0, 0))
        if (!app.PreTranslateMessage(&msg))
            DispatchMessageW(&msg);
    EXPECT_GT(communicator->GetTracker().MessageCount(), 0u);
    EXPECT_EQ(std::wstring::npos, std::wstring(view->PositionText().c_str()).find(L"Waiting"));
    EXPECT_NE(std::wstring::npos, std::wstring(view->PositionText().c_str()).find(L"Latitude "));

    PostMessageW(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    app.Run();
    EXPECT_EQ(nullptr, GetOpenJob());
    // The job's files stay for the next start.
    EXPECT_TRUE(std::filesystem::exists(root + "/NewJob.crd"));
}

TEST_F(FirstStart, ALaterStartLeavesTheUsersFilesAlone)
{
    ComputeProgramAndDataFolders();
    std::filesystem::create_directories(Folders::DataRoot());
    WriteFile(Folders::DataRoot() + "/zyvant.ini", "kept\n");
    ASSERT_FALSE(IsFirstStart());
    CZyvantApp app;
    SetUserInterfaceThread(CurrentThreadId());
    MessageBoxScript boxes;
    if (app.InitInstance())
    {
        // The main view sets up the last job; it creates none of its files.
        ASSERT_NE(nullptr, GetOpenJob());
        // The selected receiver still comes up on every start.
        ASSERT_TRUE(DeviceManager::Instance().HasGPSController());
        EXPECT_TRUE(GetStreamCommunicator(DeviceManager::Instance().GetGPSController())
                        ->IsStreaming(MSG_TYPE_POSITION));
        PostMessageW(app.m_pMainWnd->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
        app.Run();
    }
    else
        app.ExitInstance();
    EXPECT_FALSE(std::filesystem::exists(Folders::DataRoot() + "/NewJob.crd"));
    EXPECT_EQ("kept\n", ReadWhole(Folders::DataRoot() + "/zyvant.ini"));
}

// A driver thread without a window to post to logs and posts nothing; the
// null message of a stopped stream is never posted.
TEST_F(FirstStart, PositionCallbacksPostOnlyRealMessagesToAListedWindow)
{
    IPositionDriver* none = nullptr;
    StreamCommunicator communicator(none);
    ClearAppWindowList();
    GPSPositionMessageCallback(nullptr, nullptr, 0); // null context: nothing happens

    struct Probe : SensorMessage
    {
        Probe() : SensorMessage(MSG_TYPE_POSITION, L"probe") {}
        String GetSensorType() const override { return L"GPS"; }
        SensorMessage* Clone() const override { return new Probe(); }
    } message;

    GPSPositionMessageCallback(&communicator, &message, 0);
    EXPECT_EQ(1u, communicator.GetTracker().MessageCount());
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_MESSAGE_GPS_POSITION_CALLBACK,
                              WM_MESSAGE_TPS_POSITION_CALLBACK, PM_REMOVE));

    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = L"ProbeTarget";
    RegisterClassW(&wc);
    HWND target =
        CreateWindowExW(0, L"ProbeTarget", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, target);
    RegisterAppWindow(target, kMainFrameTemplateId, TRUE);
    SetMainFrameWindow(target);

    GPSPositionMessageCallback(&communicator, nullptr, 0);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_MESSAGE_GPS_POSITION_CALLBACK,
                              WM_MESSAGE_TPS_POSITION_CALLBACK, PM_REMOVE));
    GPSPositionMessageCallback(&communicator, &message, 0);
    TPSPositionMessageCallback(&communicator, &message, 0);
    TPSAnglesMessageCallback(&communicator, &message, 0);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_MESSAGE_GPS_POSITION_CALLBACK,
                             WM_MESSAGE_TPS_POSITION_CALLBACK, PM_REMOVE));
    EXPECT_EQ(target, msg.hwnd);
    EXPECT_EQ(WM_MESSAGE_GPS_POSITION_CALLBACK, msg.message);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_MESSAGE_GPS_POSITION_CALLBACK,
                             WM_MESSAGE_TPS_POSITION_CALLBACK, PM_REMOVE));
    EXPECT_EQ(WM_MESSAGE_TPS_POSITION_CALLBACK, msg.message);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "the angle stream posts nothing";
    EXPECT_EQ(4u, communicator.GetTracker().MessageCount());

    SetMainFrameWindow(nullptr);
    ClearAppWindowList();
    DestroyWindow(target);
    UnregisterClassW(L"ProbeTarget", nullptr);
}
