// The value field's operations that involve the screen it sits on.
#include <atomic>
#include <platform/framework/WinApp.h>
#include <ui/controls/CEButtonDlgBar.h>
#include <ui/controls/CPrecisionEdit.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>

namespace
{
std::atomic<int> g_fieldOperation{0};
std::atomic<int> g_barButtonValidation{0};

// Marks a field operation for as long as it runs, nested ones included.
struct FieldOperationScope
{
    FieldOperationScope() { ++g_fieldOperation; }
    ~FieldOperationScope() { --g_fieldOperation; }
    FieldOperationScope(const FieldOperationScope&) = delete;
    FieldOperationScope& operator=(const FieldOperationScope&) = delete;
};

CWnd* HostWindow(CWnd& field)
{
    HWND parent = field.m_hWnd != nullptr ? ::GetParent(field.m_hWnd) : nullptr;
    return parent != nullptr ? CWnd::FromHandlePermanent(parent) : nullptr;
}

// The host's answer to a value given from outside; 0 without a host.
int AskHost(CWnd& field, UINT id, int option)
{
    CWnd* host = HostWindow(field);
    if (auto* dialog = dynamic_cast<CSimpleDialog*>(host))
        return dialog->OnFieldChanged(id, option);
    if (auto* page = dynamic_cast<CSimplePropertyPage*>(host))
        return page->OnFieldChanged(id, option);
    return 0;
}

void LetPendingMessagesRun()
{
    MSG msg;
    int budget = 256; // never spin on a queue that keeps refilling
    while (budget-- > 0 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
} // namespace

int CPrecisionEdit::FieldOperationActive()
{
    return g_fieldOperation.load();
}

void CPrecisionEdit::SetBarButtonValidation(BOOL on)
{
    g_barButtonValidation = on ? 1 : 0;
}

int CPrecisionEdit::NeedsValidation(CWnd* newFocus, int* toBar)
{
    if (toBar)
        *toBar = 0;
    if (newFocus == nullptr || newFocus->m_hWnd == nullptr)
        return 0;
    CWnd* host = HostWindow(*this);
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && newFocus->m_hWnd == main->m_hWnd &&
        (host == nullptr || host->m_hWnd != main->m_hWnd))
        return 1;
    if (g_barButtonValidation && dynamic_cast<CEButtonDlgBar*>(CWnd::FromHandlePermanent(newFocus->m_hWnd)))
    {
        if (toBar)
            *toBar = 1;
        return 1;
    }
    if (newFocus->m_hWnd == m_hWnd)
    {
        const CString text = WindowText();
        if (!m_nRememberedMark)
        {
            m_strRemembered = text;
            m_nRememberedMark = 1;
            return 0;
        }
        if (text == m_strRemembered)
            return 0;
        m_nRememberedMark = 0;
        return 1;
    }
    return 0;
}

void CPrecisionEdit::SetValueAndNotify(const CString& text, CString* savedText, int* savedMark, BOOL commit,
                                       double value)
{
    FieldOperationScope operation;
    if (commit)
    {
        const int answer = AskHost(*this, static_cast<UINT>(m_ctrlId), m_nOption);
        if (answer == 2)
            LetPendingMessagesRun();
        if (CWnd* host = HostWindow(*this))
            ::SetActiveWindow(host->m_hWnd);
        if (m_hWnd != nullptr)
        {
            SetFocus();
            SetSel(0, -1);
        }
        return;
    }
    const CString oldText = WindowText();
    const int oldMark = m_modified;
    const double oldValue = m_value;
    if (savedText)
        *savedText = oldText;
    if (savedMark)
        *savedMark = oldMark;
    m_value = value;
    m_displayText = text;
    ShowText(text);
    m_modified = 1;
    const int answer = AskHost(*this, static_cast<UINT>(m_ctrlId), 0);
    if (answer == 1)
    {
        m_value = oldValue;
        m_displayText = oldText;
        ShowText(oldText);
        m_modified = oldMark;
    }
    if (answer != 0)
    {
        LetPendingMessagesRun();
        m_nLastAnswer = answer == -1 ? 0 : answer;
    }
}

void CPrecisionEdit::ShowOrEnableCompanion(UINT companionId, int on, int kind)
{
    CWnd* host = HostWindow(*this);
    auto* dialog = dynamic_cast<CSimpleDialog*>(host);
    auto* page = dynamic_cast<CSimplePropertyPage*>(host);
    if (dialog == nullptr && page == nullptr)
        return;
    if (kind == 0)
    {
        if (dialog)
            dialog->ShowControl(companionId, on == 1 ? TRUE : FALSE);
        else
            page->ShowControl(companionId, on == 1 ? TRUE : FALSE);
        return;
    }
    if (kind != 1 && kind != 2)
        return;
    const UINT fieldId = static_cast<UINT>(m_ctrlId);
    CWnd* companion = dialog ? dialog->GetCompanionControl(fieldId, 0, nullptr)
                             : page->GetCompanionControl(fieldId, 0, nullptr);
    if (companion == nullptr || companion->m_hWnd == nullptr)
        return;
    const BOOL enable = kind == 1 ? (on == 1) : (on != 1);
    companion->EnableWindow(enable);
}
