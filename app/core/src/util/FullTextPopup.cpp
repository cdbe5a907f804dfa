#include "core/util/FullTextPopup.h"

#include <platform/framework/DC.h>

BEGIN_MESSAGE_MAP(FullTextPopup, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CREATE()
END_MESSAGE_MAP()

FullTextPopup::FullTextPopup(CFont* font) : pen_(PS_SOLID, 3, RGB(0, 0, 0)), font_(font) {}

FullTextPopup::~FullTextPopup() = default;

BOOL FullTextPopup::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                           UINT_PTR creationParameter)
{
    const LPCWSTR windowClass = AfxRegisterWndClass(
        0, nullptr, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(SYS_COLOR_INDEX_FLAG | 25)));
    return CWnd::CreateEx(0, windowClass, text, style | WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                          nullptr, reinterpret_cast<LPVOID>(creationParameter));
}

void FullTextPopup::PostNcDestroy()
{
    delete this;
}

int FullTextPopup::OnCreate(CREATESTRUCT* createStruct)
{
    return CWnd::OnCreate(createStruct) == -1 ? -1 : 0;
}

BOOL FullTextPopup::OnEraseBkgnd(HDC hdc)
{
    const BOOL erased = CWnd::OnEraseBkgnd(hdc);
    if (pen_.GetSafeHandle() != nullptr)
    {
        // Plain handles: the previous pen needs no wrapper object of its own.
        const HGDIOBJ previous = ::SelectObject(hdc, pen_.GetSafeHandle());
        RECT r{};
        GetClientRect(&r);
        const POINT frame[5] = {
            {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
        ::Polyline(hdc, frame, 5);
        ::SelectObject(hdc, previous);
    }
    return erased;
}

void FullTextPopup::OnPaint()
{
    CPaintDC dc(this);
    if (font_ == nullptr)
        return;
    RECT r{};
    GetClientRect(&r);
    const HGDIOBJ previousPen = dc.SelectObject(pen_.GetSafeHandle());
    std::wstring text;
    GetWindowText(text);
    const HGDIOBJ previousFont = dc.SelectObject(font_->GetSafeHandle());
    const CString shown(text.c_str());
    const int height = dc.GetTextExtent(shown).cy;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.SetTextAlign(TA_CENTER);
    const int width = r.right - r.left;
    const int clientHeight = r.bottom - r.top;
    dc.ExtTextOut(width / 2, clientHeight / 2 - height / 2, ETO_CLIPPED, &r, shown);
    dc.SelectObject(previousFont);
    dc.SelectObject(previousPen);
}

void FullTextPopup::Refresh()
{
    Invalidate(TRUE);
    UpdateWindow();
}
