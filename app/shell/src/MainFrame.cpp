#include "TextConvert.h"

#include <basekit/DebugLog.h>
#include <cwctype>
#include <filesystem>
#include <platform/Files.h>
#include <platform/Gdi.h>
#include <platform/ResourcesModule.h>
#include <shell/Language.h>
#include <shell/MainFrame.h>
#include <shell/ProgramFolders.h>
#include <shell/ZyvantApp.h>
#include <ui/framework/AppWindowList.h>
#include <ui/layout/ScreenPlacement.h>
#include <view/ZyvantView.h>

std::atomic<long> g_cancelRequested{0};

namespace
{
// The pause the measuring routines wait on; it exists while the frame does.
std::shared_ptr<SyncEvent> g_sleepEvent;
SyncEvent g_workerEvents[2] = {SyncEvent(false, false), SyncEvent(false, false)};
constexpr const wchar_t* kWakeupProgram = L"WAKEWARD.EXE";

void ClearWakeupNotifications(const std::wstring& name)
{
    DWORD needed = 0;
    CeGetUserNotificationHandles(nullptr, 0, &needed);
    if (needed == 0)
        return;
    std::vector<HANDLE> handles(needed);
    if (!CeGetUserNotificationHandles(handles.data(), needed, &needed))
        return;
    for (DWORD i = 0; i < needed && i < handles.size(); ++i)
    {
        std::wstring app = UserNotificationApplication(handles[i]);
        if (app.size() < name.size())
            continue;
        bool match = true;
        for (std::size_t k = 0; k < name.size() && match; ++k)
            match = std::towupper(app[app.size() - name.size() + k]) == std::towupper(name[k]);
        if (match)
            CeClearUserNotification(handles[i]);
    }
}
} // namespace

SyncEvent& GetWorkerEvent(int which)
{
    return g_workerEvents[which == 0 ? 0 : 1];
}

int WaitOnSleepEvent(unsigned long milliseconds)
{
    std::shared_ptr<SyncEvent> event = g_sleepEvent;
    if (!event)
        return -1;
    event->Wait(milliseconds);
    return 1;
}

void RegisterWakeupProgram()
{
    std::wstring program = kWakeupProgram;
    bool present = ResolveInProgramFolder(program);
    ClearWakeupNotifications(kWakeupProgram);
    CeRunAppAtEvent(program.c_str(), NOTIFICATION_EVENT_NONE);
    if (present)
        CeRunAppAtEvent(program.c_str(), NOTIFICATION_EVENT_WAKEUP);
}

void UnregisterWakeupProgram()
{
    std::wstring program = kWakeupProgram;
    ResolveInProgramFolder(program);
    ClearWakeupNotifications(kWakeupProgram);
    CeRunAppAtEvent(program.c_str(), NOTIFICATION_EVENT_NONE);
}

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(WM_MESSAGE_GPS_POSITION_CALLBACK, &CMainFrame::OnGPSPositionMessage)
END_MESSAGE_MAP()

LRESULT CMainFrame::OnGPSPositionMessage(WPARAM, LPARAM)
{
    // The driver thread only announced the position; the view reads the
    // latest one itself.
    if (auto* view = dynamic_cast<CZyvantView*>(GetActiveView()))
        view->OnGPSPosition();
    return 0;
}

CMainFrame::CMainFrame()
{
    g_sleepEvent = std::make_shared<SyncEvent>(false, false);
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = WS_POPUP | WS_VISIBLE | WS_BORDER;
    cs.x = 0;
    cs.y = 0;
    cs.cx = GetSystemMetrics(SM_CXSCREEN);
    cs.cy = GetSystemMetrics(SM_CYSCREEN) - ScaledBarHeight();
    cs.lpszClass = kZyvantWindowClass;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(CREATESTRUCT* lpcs)
{
    // The launcher waits on this event to take its splash down.
    m_splashEvent = SharedNamedEvent::Open(L"ZYVANT_SPLASH_EVENT", false, false);
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    m_mapShown = 0;
    SetFrameTitle(nullptr);
    SetMainFrameWindow(m_hWnd);
    m_hAccelTable = LoadResourceAccelerators(AfxGetResourceHandle(), kMainAccelerators);
    RegisterAppWindow(m_hWnd, kMainFrameTemplateId, TRUE);
    RegisterWakeupProgram();
    if (m_splashEvent)
        m_splashEvent->Set();
    return 0;
}

void CMainFrame::OnClose()
{
    StopFrameTimer();
    g_sleepEvent.reset();
    CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    UnregisterWakeupProgram();
    UnregisterAppWindow(m_hWnd);
    SetMainFrameWindow(nullptr);
    StopFrameTimer();
    CFrameWnd::OnDestroy();
    if (m_hAccelTable)
    {
        DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
}

BOOL CMainFrame::OnEraseBkgnd(HDC hdc)
{
    RECT rc{};
    GetClientRect(&rc);
    COLORREF colour = GetSysColor(COLOR_APPWORKSPACE);
    if (auto* view = dynamic_cast<CZyvantView*>(GetActiveView()))
        colour = view->BackgroundColour();
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
    return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    int translated = m_hAccelTable ? TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg) : 0;
    switch (pMsg->message)
    {
    case WM_ZYVANT_WAKEUP:
        if (auto* view = dynamic_cast<CZyvantView*>(GetActiveView()))
            view->ReconnectWhenWakeup();
        return FALSE;
    case WM_ZYVANT_WORKER_EVENT:
        g_workerEvents[0].Set();
        g_workerEvents[1].Set();
        return FALSE;
    case WM_ZYVANT_CANCEL:
    {
        long expected = 0;
        g_cancelRequested.compare_exchange_strong(expected, 1);
        return FALSE;
    }
    default:
        break;
    }
    if (translated)
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::SetFrameTitle(const char* jobName)
{
    m_frameTitle.clear();
    if (!jobName)
        return;
    for (wchar_t c : WideFromUtf8(jobName))
        m_frameTitle.push_back(static_cast<wchar_t>(std::towupper(c)));
}

RECT CMainFrame::ComputeFrameRect(unsigned flags, bool keepFullHeight) const
{
    int bar = ScaledBarHeight();
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    if (!((flags & 1) && keepFullHeight))
        height -= bar;
    return RECT{0, bar, width, bar + height};
}

void CMainFrame::SetFullScreenLayout(unsigned flags, bool keepFullHeight)
{
    SHSipPreference(m_hWnd, SIP_FORCEDOWN);
    ::SetForegroundWindow(m_hWnd);
    RECT rc = ComputeFrameRect(flags, keepFullHeight);
    MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    SHFullScreen(m_hWnd, SHFS_HIDESIPBUTTON);
}

void CMainFrame::SendFrameToBack()
{
    ShowWindow(SW_HIDE);
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_activeWritten = 0;
}

void CMainFrame::ShowMainScreen()
{
    if (m_mainScreenShown)
        return;
    m_mainScreenShown = true;
    SetFullScreenLayout(15, true);
    RECT client{};
    GetClientRect(&client);
    if (CWnd* pane = GetDlgItem(kFramePaneId))
    {
        pane->MoveWindow(0, 0, client.right, client.bottom, TRUE);
        pane->ShowWindow(SW_SHOW);
    }
    auto* view = dynamic_cast<CZyvantView*>(GetActiveView());
    if (!view || !view->StartRoutineScreen())
        PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void CMainFrame::SetPendingCommand(int mode, int id)
{
    switch (mode)
    {
    case 2:
        m_pendingCommand = id;
        break;
    case 1:
        m_savedPendingCommand = m_pendingCommand;
        m_pendingCommand = 0;
        break;
    case 3:
        m_pendingCommand = m_savedPendingCommand;
        break;
    default:
        m_pendingCommand = 0;
        break;
    }
}

void CMainFrame::StartFrameTimer(UINT_PTR id, int periodMs)
{
    if (m_runningTimer != 0 || (id != INTERVAL_GPS_TIMER_ID_CE && id != TIMER_MAINFRAME))
        return;
    m_timerPeriod = periodMs > 0 ? periodMs : 500;
    if (::SetTimer(m_hWnd, id, static_cast<UINT>(m_timerPeriod), nullptr))
        m_runningTimer = id;
}

void CMainFrame::StopFrameTimer()
{
    if (m_runningTimer == 0)
        return;
    ::KillTimer(m_hWnd, m_runningTimer);
    m_runningTimer = 0;
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id == INTERVAL_GPS_TIMER_ID_CE)
    {
        if (g_debug->IsDebugLoggingOn(0x20000000))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(0x20000000), "INTERVAL_GPS_TIMER_ID_CE");
        // Timer 8 stores by interval through the main view's measuring
        // routine; without the view's routine a tick has nothing to do.
        if (m_tickRunning)
            return;
        m_tickRunning = 1;
        if (auto* view = dynamic_cast<CZyvantView*>(GetActiveView()))
            view->OnFrameTick(id);
        m_tickRunning = 0;
    }
    else if (id == TIMER_MAINFRAME)
    {
        if (g_debug->IsDebugLoggingOn(0x20000000))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(0x20000000), "TIMER_MAINFRAME");
        if (auto* view = dynamic_cast<CZyvantView*>(GetActiveView()))
            view->OnFrameTick(id);
    }
    Default();
}
