#pragma once
// CWinApp: the application object and its message loop.
//
// One application object exists per program (its constructor registers
// it; AfxGetApp returns it). AfxWinMain runs InitInstance, then Run, then
// ExitInstance. Run is the user-interface thread's message loop: each
// message is offered to PreTranslateMessage first - which walks from the
// message's window up through its parents and owners to the main window
// (so the main frame filters every message of its screens), and then
// gives the main window a last look - and is otherwise translated and
// dispatched. Whenever the queue runs empty, OnIdle is called with a
// rising count until it returns FALSE (count 0 frees the temporary window
// objects), and then the thread's idle hook runs; the loop then waits.
// WM_QUIT ends Run with ExitInstance's result.
//
// When the main window is destroyed the loop is asked to end.
#include <platform/framework/Wnd.h>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    CWnd* m_pMainWnd = nullptr;
    std::wstring m_pszAppName;
    HINSTANCE m_hInstance = nullptr;
    std::wstring m_lpCmdLine;
    int m_nCmdShow = SW_SHOWNORMAL;
    MSG m_msgCur{};

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    virtual int Run();
    // One message: FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // TRUE while more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // ---- Documents ----
    void AddDocTemplate(CDocTemplate* pTemplate);
    // The first template's new document (the single-document program's
    // start-up); the command ID_FILE_NEW.
    void OnFileNew();
    // ID_APP_EXIT: asks the main window to close.
    void OnAppExit();
    virtual CDocument* OpenDocumentFile(LPCWSTR lpszFileName);
    // Closes the documents of every template (their frames close too).
    void CloseAllDocuments(BOOL bEndSession);
    std::size_t GetDocTemplateCount() const { return m_templates.size(); }
    CDocTemplate* GetDocTemplate(std::size_t index) const
    {
        return index < m_templates.size() ? m_templates[index] : nullptr;
    }

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CDocTemplate*> m_templates; // owned
    POINT m_lastMousePoint{-1, -1};
};

constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_APP_EXIT = 0xE141;

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module that templates, texts and accelerators come from.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstance);
// One message of the calling thread through the application's pump (or,
// without an application, through the window tree's PreTranslateMessage);
// FALSE on WM_QUIT, whose exit code is then AfxGetLastMessage()->wParam.
BOOL AfxPumpMessage();
const MSG* AfxGetLastMessage();
// InitInstance, Run, ExitInstance of the application object.
int AfxWinMain(HINSTANCE hInstance, LPCWSTR lpCmdLine, int nCmdShow);
