#pragma once
// The base of nearly every screen of the program. On top of the core dialog
// it ties a screen to the rest of the program: it registers the screen on
// the window stack (so instrument, correction and cloud threads post to
// it), handles the instrument messages they post, runs the common
// initialisation sequence and keeps the screen's control objects by id.
//
// Instrument readings arrive at up to 25 per second. While the user types
// or taps, a reading is skipped and one queued duplicate of its message is
// removed, so readings never pile up behind the user's input.
#include <functional>
#include <map>
#include <ui/core/QXCoreSimpleDialog.h>
#include <ui/framework/ControlBindings.h>

class CSimpleDialog : public QXCoreSimpleDialog
{
    DECLARE_DYNAMIC(CSimpleDialog)

public:
    CSimpleDialog(UINT templateId, CWnd* parent = nullptr);
    CSimpleDialog();
    ~CSimpleDialog() override;

    // ---- Initialisation sequence ----
    // Records caption style, option and bar flags on the first call only,
    // runs OnInitDialog's common steps, sets the caption and marks it ready
    // (instrument messages are handled from then on).
    BOOL InitDialogWithTitle(UINT captionId, int captionStyle = 0, int captionOption = 0, int barFlags = 0);
    BOOL InitDialogWithTitleText(const CString& caption, int captionStyle = 0, int captionOption = 0,
                                 int barFlags = 0);
    void FinishInitDialog();
    BOOL OnInitDialog() override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

    // The last step of a screen's initialisation: in the high-density mode a
    // tall top-level screen is stretched to the area below the top bar, and
    // a screen that nearly covers that area switches to its full-screen
    // layout (one screen at a time holds it).
    void FitToScreen();
    void SwitchToFullScreenLayout();
    // The screen lays its controls out again for the full-screen rectangle.
    virtual void OnFullScreenLayout() {}
    static CSimpleDialog* GetFullScreenLayoutHolder();
    BOOL m_bSkipFitOnce = FALSE;
    BOOL m_bFullScreenLayout = FALSE;
    HWND GetRegisteredWindow() const { return m_hRegisteredWindow; }

    // ---- Control objects by id ----
    // Inserts (id, object) unless either is null; an id already present
    // keeps its object, which is returned. The objects are attached to the
    // screen's controls during initialisation.
    CWnd* AddControlObject(UINT id, CWnd* object) { return InsertControlObject(3, id, object); }
    CWnd* AddControlObject2(UINT id, CWnd* object) { return InsertControlObject(0, id, object); }
    CWnd* AddControlObject3(UINT id, CWnd* object) { return InsertControlObject(8, id, object); }
    CWnd* AddControlObject4(UINT id, CWnd* object) { return InsertControlObject(1, id, object); }
    CWnd* AddControlObject5(UINT id, CWnd* object) { return InsertControlObject(2, id, object); }
    CWnd* AddControlObject6(UINT id, CWnd* object) { return InsertControlObject(5, id, object); }
    CWnd* AddControlObject7(UINT id, CWnd* object) { return InsertControlObject(6, id, object); }
    CWnd* AddControlObject8(UINT id, CWnd* object) { return InsertControlObject(4, id, object); }

    // ---- Hooks of screens ----
    virtual void OnScreenDestroy() {}
    // Non-zero answers a control or instrument message before the screen's
    // own handling.
    virtual LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        (void)message, (void)wParam, (void)lParam;
        return 0;
    }
    // The screen work of the instrument messages; a screen with an
    // instrument bar refreshes its status button here.
    virtual void RefreshInstrumentStatus(UINT message) { (void)message; }
    // TRUE while a bar-button command of this screen runs.
    virtual BOOL IsBarCommandRunning() const { return m_bBarCommandRunning; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Bound variables (registered before OnInitDialog attaches them) ----
    BOOL BindCheckBox(int id, BoundInt& variable) { return m_bindings.BindCheckBox(id, variable); }
    BOOL BindRadioGroup(int id, int firstId, int lastId, BoundInt& variable)
    {
        return m_bindings.BindRadioGroup(id, firstId, lastId, variable);
    }
    BOOL BindText(int id, BoundString& variable) { return m_bindings.BindText(id, variable); }
    void AttachBindingControls() { m_bindings.AttachBindingControls(); }
    void TakeControlState(int id) { m_bindings.TakeControlState(id); }
    void RefreshBinding(void* variable) { m_bindings.RefreshBinding(variable); }
    void DeleteBindings() { m_bindings.DeleteBindings(); }
    ControlBindings m_bindings{this, kBindingHostDialog};
    // The screen's key handling: registered key handlers first, then Enter,
    // the arrows and Escape, then the dialog manager.
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- Instrument message handlers (1 handled, 0 refused) ----
    LRESULT OnMsgGPSPositionCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTPSPositionCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgGPSDriverStatusCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTPSDriverStatusCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgReconnectRTK(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgProjectionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgUnprocessedRTCM3(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgChatReceived(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCloudMessageReceived(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgAutoConnectStarfire(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTitleIconState(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgProjectionNotUpdated(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgShowDeferredMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgReportRTCM3_1029(WPARAM wParam, LPARAM lParam);

    // The window that program-level work of a screen runs with: the screen,
    // its parent for an embedded page, the main frame without a screen.
    CWnd* GetHostWindow();
    // Sets the caption indicator at position to state (255: worked out by
    // the screen); FALSE when the screen has no caption indicators.
    virtual BOOL SetIndicatorState(int position, int state)
    {
        (void)position, (void)state;
        return FALSE;
    }
    // The deferred-message pending flag: the poster of 1547 sets it and
    // posts no second message while it is set; the handler clears it.
    static void SetDeferredMessagePending(BOOL pending);
    static BOOL IsDeferredMessagePending();
    // The last type-1029 text logged.
    static String GetLastRTCM3_1029Text();

    // Program-wide: set once at exit; instrument messages are then ignored.
    static void SetInstrumentMessagesOff(BOOL off);
    // The job gate: a main view exists and a job is open. The main view
    // reports it; until then the gate is closed.
    static void SetJobGateOpen(BOOL open);
    static BOOL IsJobGateOpen();

    int m_nCaptionStyleFirst = 0;
    int m_nCaptionOption = 0;
    int m_nBarFlags = 0;
    BOOL m_bInitRecorded = FALSE;
    BOOL m_bCaptionReady = FALSE;
    BOOL m_bInitialised = FALSE;
    BOOL m_bBarCommandRunning = FALSE;

    DECLARE_MESSAGE_MAP()

protected:
    void OnDestroy();
    // Pattern of 1543 to 1546: TRUE when the screen work may run now. When
    // user input waits, one queued duplicate of message is removed.
    BOOL ScreenWorkAllowed(UINT message);
    void UnregisterFromStack();

private:
    CWnd* InsertControlObject(int map, UINT id, CWnd* object);
    LRESULT RunInstrumentHandler(UINT message);
    // Job gate closed or re-entered: 0; otherwise runs work and answers 1.
    LRESULT RunGuardedHandler(UINT message, const std::function<void()>& work);

    static constexpr int kControlMapCount = 9;
    std::map<UINT, CWnd*> m_controlMaps[kControlMapCount];
    HWND m_hRegisteredWindow = nullptr;
};
