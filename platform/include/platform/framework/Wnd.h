#pragma once
// CWnd: the framework object of one window.
//
// A CWnd is attached to a window handle; messages of the window reach its
// WindowProc, which looks them up in the message maps (OnWndMsg) and gives
// what nobody handles to DefWindowProc: the procedure the window had before
// the object took it over (subclassing), or the system default.
//
// Windows are attached in three ways:
// - created through CreateEx, from any registered class: a creation hook
//   (WH_CBT, HCBT_CREATEWND) of the creating thread attaches the object and
//   subclasses the window before its first message (PreSubclassWindow runs
//   first), so the object's message map sees WM_NCCREATE, WM_CREATE and
//   everything after; what it leaves goes to the class procedure;
// - created from a dialog template: the object is attached before the
//   window's first message, so it sees WM_INITDIALOG;
// - taken over later with SubclassWindow or SubclassDlgItem (the object's
//   PreSubclassWindow runs first), or merely named with Attach (no
//   messages reach the object).
//
// Commands and notifications. WM_COMMAND goes to OnCommand and WM_NOTIFY to
// OnNotify. A notification from a control is first offered back to the
// control's own object (OnChildNotify, reflection): when that takes it, the
// parent sees nothing; otherwise it is routed through the parent's OnCmdMsg.
// WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM, the colour
// messages and scroll-bar messages are reflected the same way by the
// default handlers. A command without a control (menu, accelerator) goes
// through OnCmdMsg at once; frames route it on to their view, document and
// the application.
//
// FromHandle of a window without an object gives a temporary object that
// lives until the thread's next idle time; FromHandlePermanent gives only
// attached objects. The handle map is process-wide; every window is used on
// its own thread.
#include <platform/Window.h>
#include <platform/framework/CmdTarget.h>
#include <string>

class CDataExchange;
class CFrameWnd;

// m_nFlags bits
constexpr UINT WF_CONTINUEMODAL = 0x0001; // the modal loop goes on while set
constexpr UINT WF_MODALLOOP = 0x0002;     // a modal loop is running
constexpr UINT WF_TEMPHIDE = 0x0004;

// RunModalLoop flags
constexpr DWORD MLF_NOIDLEMSG = 0x0001;  // no WM_ENTERIDLE to the owner
constexpr DWORD MLF_NOKICKIDLE = 0x0002; // no idle work while the queue is empty
constexpr DWORD MLF_SHOWONIDLE = 0x0004; // show the window when the queue first empties

// The pane id of the frame's first view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    explicit CWnd(HWND hWnd); // attaches
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }

    // ---- Handle map and subclassing ----
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Frees the temporary objects of the calling thread.
    static void DeleteTempMap();
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow() {}

    // ---- Creation and destruction ----
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    // FALSE when the window was not made or its creation failed (-1 from
    // WM_CREATE, FALSE from WM_NCCREATE, a hook refused it); PostNcDestroy
    // has then run, so an object that deletes itself there is gone.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    // Called after the window's last message; objects that own themselves
    // (frames, views) delete themselves here.
    virtual void PostNcDestroy() {}

    // ---- Message handling ----
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Calls PreTranslateMessage of the windows from pMsg->hwnd up through
    // parents and owners, stopping after hWndStop; true when one took it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The control's side of reflection; the default looks the message up in
    // the control's reflection entries.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers the message now being handled to the object of hWndChild.
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    // The default handling of the message now being handled.
    LRESULT Default();
    // The message now being handled on this thread.
    static const MSG* GetCurrentMessage();

    // ---- Modal loop ----
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);
    UINT m_nFlags = 0;
    int m_nModalResult = -1;

    // ---- Data exchange ----
    virtual void DoDataExchange(CDataExchange* pDX);
    // Controls to members (FALSE) or members from controls (TRUE); FALSE
    // when a value did not convert (the control then has the focus).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // ---- Family ----
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* GetWindow(UINT nCmd) const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    // The window that owns a dialog opened over hParent: the top-level
    // window of hParent, or the application's main window.
    static HWND GetSafeOwner_(HWND hParent);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

    // ---- State ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int maxCount) const;
    void GetWindowText(std::wstring& text) const;
    int GetWindowTextLength() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT nFlags = 0);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    void BringWindowToTop();
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL bErase = TRUE);
    void UpdateWindow();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // ---- Dialog items ----
    void SetDlgItemText(int nID, LPCWSTR text);
    int GetDlgItemText(int nID, LPWSTR buffer, int maxCount) const;
    int GetDlgItemText(int nID, std::wstring& text) const;
    void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* pTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;
    void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck);
    int GetCheckedRadioButton(int nIDFirst, int nIDLast);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // ---- Default handlers (each gives the message its default handling) ----
    int OnCreate(CREATESTRUCT* lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(HDC hdc);
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnLButtonDown(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnLButtonDblClk(UINT nFlags, POINT point);
    void OnMouseMove(UINT nFlags, POINT point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // These four offer the message to the control first (reflection).
    void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);
    void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
    HBRUSH OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor);
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()

protected:
    WNDPROC m_pfnSuper = nullptr; // the procedure before subclassing

private:
    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend BOOL AfxAttachCreatingWindow(HWND hWnd);
    friend LRESULT AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam);
    bool m_bTemporary = false;
};

// CTLCOLOR_ codes passed to OnCtlColor (message - WM_CTLCOLORMSGBOX).
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// The procedure of framework windows.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers (once) and names a window class with AfxWndProc, the class
// style, cursor, background brush and icon given.
LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
// Attaches the object waiting to be attached on this thread, if any, to
// the window now being created (used by the dialog manager's procedure);
// TRUE when it did, the window's procedure is then AfxWndProc.
BOOL AfxAttachCreatingWindow(HWND hWnd);
// Names the object that the next window created on this thread from a
// framework or dialog class is attached to; returns the previous one.
CWnd* AfxSetCreatingWindow(CWnd* pWnd);
// The creation hook CreateEx installs on its thread while it makes the
// window: attaches CreateEx's object to the new window and passes the call
// on.
LRESULT AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam);
