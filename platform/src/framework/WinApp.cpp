#include <atomic>
#include <platform/MessageBox.h>
#include <platform/Sync.h>
#include <platform/framework/DocTemplate.h>
#include <platform/framework/Document.h>
#include <platform/framework/IdleHook.h>
#include <platform/framework/WinApp.h>

namespace
{
std::atomic<CWinApp*> g_app{nullptr};
std::atomic<HINSTANCE> g_resourceHandle{nullptr};
thread_local MSG t_lastMessage{};
} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCWSTR lpszAppName)
{
    if (lpszAppName)
        m_pszAppName = lpszAppName;
    g_app = this;
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* t : m_templates)
        delete t;
    m_templates.clear();
    CWinApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

int CWinApp::ExitInstance()
{
    return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0;
}

int CWinApp::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    for (;;)
    {
        while (idle && !PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (!OnIdle(idleCount++))
            {
                idle = false;
                RunMessageLoopIdleHook();
            }
        }
        do
        {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur))
            {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage()
{
    BOOL got = GetMessageW(&m_msgCur, nullptr, 0, 0);
    t_lastMessage = m_msgCur;
    if (!got)
        return FALSE;
    if (got == -1)
        return TRUE;
    if (!PreTranslateMessage(&m_msgCur))
    {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0)
        CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE)
    {
        // Only a move to a new place counts as new input.
        if (pMsg->pt.x == m_lastMousePoint.x && pMsg->pt.y == m_lastMousePoint.y)
            return FALSE;
        m_lastMousePoint = pMsg->pt;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !pMsg->hwnd)
        return FALSE;
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(main, pMsg))
        return TRUE;
    // A window outside the main window's family (a modeless window without
    // owner) still gets the main window's filter.
    if (main && m_pMainWnd)
    {
        HWND h = pMsg->hwnd;
        while (h && h != main)
            h = ::GetParent(h);
        if (!h)
            return m_pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.push_back(pTemplate);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CDocument* CWinApp::OpenDocumentFile(LPCWSTR lpszFileName)
{
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

CWinApp* AfxGetApp()
{
    return g_app.load();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE h = g_resourceHandle.load();
    return h ? h : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstance)
{
    g_resourceHandle = hInstance;
}

BOOL AfxPumpMessage()
{
    if (CWinApp* app = AfxGetApp())
        return app->PumpMessage();
    MSG msg;
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    t_lastMessage = msg;
    if (!got)
        return FALSE;
    if (got == -1)
        return TRUE;
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return TRUE;
}

const MSG* AfxGetLastMessage()
{
    return &t_lastMessage;
}

int AfxWinMain(HINSTANCE hInstance, LPCWSTR lpCmdLine, int nCmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine ? lpCmdLine : L"";
    app->m_nCmdShow = nCmdShow;
    // The thread that runs the application's loop is the one that shows
    // windows; message boxes asked for by other threads are refused.
    SetUserInterfaceThread(CurrentThreadId());
    if (!app->InitInstance())
    {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
