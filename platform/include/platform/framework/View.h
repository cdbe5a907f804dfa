#pragma once
// CView: a child window of a frame that shows a document.
//
// The frame makes the view (through its run-time class) with the document
// it belongs to in the creation context; the view adds itself to that
// document on WM_CREATE and leaves it when destroyed, and deletes itself
// after its window is gone. A command routed to the view goes through the
// view's own message map, then its document's. WM_PAINT calls OnDraw with
// the paint context. OnInitialUpdate runs once after the frame is made
// (the default calls OnUpdate, which repaints).
#include <platform/framework/Wnd.h>

class CDocument;
class CFrameWnd;

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)

public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(HDC hdc) = 0;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The frame activates and deactivates its view.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    int OnCreate(CREATESTRUCT* lpcs);
    void OnDestroy();
    void OnPaint();

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()
};
