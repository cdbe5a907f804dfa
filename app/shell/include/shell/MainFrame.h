#pragma once
// CMainFrame: the program's only frame window, full screen below the
// system bar. It holds the accelerator table, the main screen's timers
// (8, the interval-store timer, and 26, the frame timer of streaming
// instruments), the wake-up registration of the power helper and the
// start-up signal to the launcher. Its message filter is the first place
// every keyboard and posted message of the user-interface thread passes:
// accelerators, the wake-up message, the worker-event message and the
// cancel message.
#include <atomic>
#include <memory>
#include <platform/Shell.h>
#include <platform/Sync.h>
#include <platform/framework/FrameWnd.h>
#include <string>
#include <ui/layout/ScreenPlacement.h>

constexpr UINT WM_ZYVANT_WAKEUP = 0x401;       // posted by the power helper after the device wakes
constexpr UINT WM_ZYVANT_WORKER_EVENT = 0x405; // wakes the measuring code's worker waits
constexpr UINT WM_ZYVANT_CANCEL = 0x406;       // asks the long loops to stop
constexpr UINT_PTR INTERVAL_GPS_TIMER_ID_CE = 8;
constexpr UINT_PTR TIMER_MAINFRAME = 26;
constexpr UINT kMainAccelerators = 936;
constexpr UINT kFramePaneId = 0xE900;

// The cancel flag the long loops poll; the cancel message sets it to 1 once.
extern std::atomic<long> g_cancelRequested;
// The two events the measuring code waits on with a short timeout.
SyncEvent& GetWorkerEvent(int which);
// Waits on the "SleepEvent" for at most milliseconds: 1, or -1 at once when
// there is no such event (no main frame).
int WaitOnSleepEvent(unsigned long milliseconds);

class CMainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetFrameTitle(const char* jobName);
    const std::wstring& GetFrameTitle() const { return m_frameTitle; }
    RECT ComputeFrameRect(unsigned flags, bool keepFullHeight) const;
    void SetFullScreenLayout(unsigned flags, bool keepFullHeight);
    void SendFrameToBack();
    // Lays out the main screen once, after the view's first layout.
    void ShowMainScreen();

    // The frame timer: one of timers 8 and 26 runs at a time.
    void StartFrameTimer(UINT_PTR id, int periodMs);
    void StopFrameTimer();
    UINT_PTR RunningTimer() const { return m_runningTimer; }
    int TimerPeriod() const { return m_timerPeriod; }

    // The pending-command register the main view reads: mode 2 stores the
    // id, 1 saves and clears it, 3 restores the saved one, any other mode
    // clears it.
    void SetPendingCommand(int mode, int id);
    int PendingCommand() const { return m_pendingCommand; }

    int m_mapShown = 0;
    int m_activeWritten = 0;
    int m_tickRunning = 0;

    int OnCreate(CREATESTRUCT* lpcs);
    void OnDestroy();
    void OnClose();
    BOOL OnEraseBkgnd(HDC hdc);
    void OnTimer(UINT_PTR id);
    LRESULT OnGPSPositionMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_frameTitle;
    std::shared_ptr<SharedNamedEvent> m_splashEvent;
    UINT_PTR m_runningTimer = 0;
    int m_timerPeriod = 500;
    bool m_mainScreenShown = false;
    int m_pendingCommand = 0;
    int m_savedPendingCommand = 0;
};

void RegisterWakeupProgram();
void UnregisterWakeupProgram();
