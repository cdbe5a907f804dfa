#pragma once
// CFrameWnd: the frame window of the single-document program.
//
// The frame holds the active view. Command routing: a command that reaches
// the frame (OnCmdMsg) goes to the active view first (which passes it to
// its document), then to the frame's own message map, then to the
// application; the first handler found ends the routing.
//
// Message filter: PreTranslateMessage translates accelerator keys with the
// frame's table (m_hAccelTable) into commands. The application's loop
// offers every message of the thread to the windows from the message's
// window up to the main frame, so the frame's filter sees the messages of
// its screens and the messages posted to itself.
//
// The frame is made from a creation context that names the view's class
// and the document; WM_CREATE makes the view (pane id AFX_IDW_PANE_FIRST)
// filling the client area, and the frame keeps the view fitted on WM_SIZE.
// The frame deletes itself after its window is gone; closing the main
// frame closes the document and ends the application's loop.
#include <platform/framework/Wnd.h>

class CView;
class CDocument;
class CDocTemplate;

struct CCreateContext
{
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame style: the title shows the document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    HACCEL m_hAccelTable = nullptr;

    // Title from the resource text nIDResource.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    using CWnd::Create;
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, LPCWSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual BOOL OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext);
    // Runs OnInitialUpdate of the frame's views, activates the view and
    // shows the frame.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    int OnCreate(CREATESTRUCT* lpcs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()

private:
    friend class CView;
    CView* m_pViewActive = nullptr;
    CCreateContext* m_pCreatingContext = nullptr;
};
