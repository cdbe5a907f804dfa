#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <platform/framework/DataExchange.h>
#include <platform/framework/DialogManager.h>

namespace
{
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E;

std::wstring ControlText(HWND control)
{
    std::wstring text;
    CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

// The text without blanks at both ends.
std::wstring Trimmed(const std::wstring& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::iswspace(text[b]))
        ++b;
    while (e > b && std::iswspace(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

bool ParseInteger(const std::wstring& text, long long low, long long high, long long& out)
{
    std::wstring t = Trimmed(text);
    if (t.empty())
        return false;
    errno = 0;
    wchar_t* end = nullptr;
    long long v = std::wcstoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != L'\0' || v < low || v > high)
        return false;
    out = v;
    return true;
}

template <class T> void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long low, long long high)
{
    if (pDX->m_bFailed)
        return;
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
    {
        long long v = 0;
        if (!ParseInteger(ControlText(control), low, high, v))
        {
            pDX->Fail();
            return;
        }
        value = static_cast<T>(v);
    }
    else
    {
        wchar_t text[32];
        std::swprintf(text, 32, L"%lld", static_cast<long long>(value));
        ::SetWindowTextW(control, text);
    }
}

// The buttons of the radio group that starts at first.
template <class F> void ForEachRadio(HWND first, F f)
{
    int index = 0;
    for (HWND b = first; b; b = GetWindow(b, GW_HWNDNEXT))
    {
        if (b != first && (GetWindowLongW(b, GWL_STYLE) & static_cast<LONG>(WS_GROUP)))
            break;
        if (SendMessageW(b, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            f(b, index++);
    }
}
} // namespace

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (control)
        m_hWndLastControl = control;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    return PrepareCtrl(nIDC);
}

void CDataExchange::Fail()
{
    m_bFailed = TRUE;
    if (m_hWndLastControl && IsWindow(m_hWndLastControl))
    {
        ::SetFocus(m_hWndLastControl);
        ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::wstring& value)
{
    if (pDX->m_bFailed)
        return;
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = ControlText(control);
    else
        ::SetWindowTextW(control, value.c_str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    if (pDX->m_bFailed)
        return;
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
    {
        std::wstring t = Trimmed(ControlText(control));
        wchar_t* end = nullptr;
        errno = 0;
        double v = t.empty() ? 0.0 : std::wcstod(t.c_str(), &end);
        if (t.empty() || errno != 0 || *end != L'\0' || !std::isfinite(v))
        {
            pDX->Fail();
            return;
        }
        value = v;
    }
    else
    {
        wchar_t text[64];
        std::swprintf(text, 64, L"%.15g", value);
        ::SetWindowTextW(control, text);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->m_bFailed)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value >= 0 && value <= 2 ? value : 0), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->m_bFailed)
        return;
    HWND first = pDX->PrepareCtrl(nIDC);
    if (!first)
        return;
    if (pDX->m_bSaveAndValidate)
    {
        int checked = -1;
        ForEachRadio(first,
                     [&](HWND b, int index)
                     {
                         if (checked < 0 && SendMessageW(b, BM_GETCHECK, 0, 0) == 1)
                             checked = index;
                     });
        value = checked;
    }
    else
        ForEachRadio(first,
                     [&](HWND b, int index) { SendMessageW(b, BM_SETCHECK, index == value ? 1 : 0, 0); });
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    if (pDX->m_bFailed)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    else
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control)
{
    if (control.m_hWnd || pDX->m_bFailed)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h)
        control.SubclassWindow(h);
}
