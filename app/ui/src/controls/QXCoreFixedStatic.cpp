#include <basekit/String.h>
#include <chrono>
#include <core/util/FullTextPopup.h>
#include <platform/GdiText.h>
#include <platform/controls/Static.h>
#include <thread>
#include <ui/controls/QXCoreFixedStatic.h>

BEGIN_MESSAGE_MAP(QXCoreFixedStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
// A device context of the window with the window's font selected; empty
// when the window has no font.
class WindowTextContext
{
public:
    explicit WindowTextContext(HWND window, HFONT font = nullptr) : window_(window)
    {
        if (window_ == nullptr)
            return;
        if (font == nullptr)
            font = reinterpret_cast<HFONT>(::SendMessageW(window_, WM_GETFONT, 0, 0));
        if (font == nullptr)
            return;
        dc_ = ::GetDC(window_);
        if (dc_ != nullptr)
            previous_ = ::SelectObject(dc_, font);
    }
    ~WindowTextContext()
    {
        if (dc_ == nullptr)
            return;
        ::SelectObject(dc_, previous_);
        ::ReleaseDC(window_, dc_);
    }
    WindowTextContext(const WindowTextContext&) = delete;
    WindowTextContext& operator=(const WindowTextContext&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

RECT MeasureLine(HDC dc, const CString& text)
{
    RECT rect{0, 0, 0, 0};
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &rect, DT_CALCRECT | DT_SINGLELINE);
    return rect;
}
} // namespace

void DeleteOwnedGdiObject(CGdiObject*& object)
{
    if (object == nullptr)
        return;
    object->DeleteObject();
    delete object;
    object = nullptr;
}

QXCoreFixedStatic::QXCoreFixedStatic() = default;

QXCoreFixedStatic::~QXCoreFixedStatic()
{
    if (m_font)
        m_font->DeleteObject();
}

void QXCoreFixedStatic::SetFont(int mode, CFont* font, int bold)
{
    m_mode = mode;
    if (font == nullptr)
        return;
    LOGFONTW description{};
    if (!font->GetLogFont(&description))
        return;
    description.lfWeight = bold != 0 ? 700 : 400;
    if (!m_font)
        m_font = std::make_unique<CFont>();
    else
        m_font->DeleteObject();
    if (!m_font->CreateFontIndirect(&description))
        return;
    if (mode != kModeLinks && m_hWnd != nullptr)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font->m_hObject), TRUE);
}

void QXCoreFixedStatic::SetClickable(int on)
{
    if (m_hWnd == nullptr)
        return;
    ModifyStyle(0, SS_NOTIFY);
    if (!(on != 0 && m_mode == kModeLinks))
    {
        if (on != 0)
            ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
        else
            ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    }
    Invalidate(FALSE);
}

void QXCoreFixedStatic::SetPressedBrush(CBrush* brush)
{
    m_clickable = 1;
    m_pressed_brush = brush;
}

void QXCoreFixedStatic::SetHighlighted(int on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

int QXCoreFixedStatic::IsHighlightShown() const
{
    if (m_pressed_brush != nullptr && (m_pressed != 0 || m_highlighted != 0))
        return m_clickable;
    return 0;
}

void QXCoreFixedStatic::SetLinkMarkers(const CString& start, const CString& end)
{
    m_link_start = start;
    m_link_end = end;
    m_links_enabled = 1;
}

void QXCoreFixedStatic::UpdateFitWidth()
{
    if (m_hWnd == nullptr)
        return;
    RECT rect{};
    GetWindowRect(&rect);
    m_fit_width = rect.right - rect.left;
}

void QXCoreFixedStatic::SetText(const CString& text)
{
    if (m_refit_on_size)
        m_source_text = text;
    m_full_text = text;
    FitAndShowText(text);
}

void QXCoreFixedStatic::SetTextA(const char* text)
{
    SetText(text != nullptr ? CString(text) : CString());
}

void QXCoreFixedStatic::SetTextString(const String& text)
{
    SetText(CString(text.c_str()));
}

void QXCoreFixedStatic::SetTextFromResource(UINT id)
{
    CString text;
    if (id == 0 || !text.LoadString(id))
        text.Empty();
    SetText(text);
}

bool QXCoreFixedStatic::Measure(const CString& text, int* width)
{
    if (text.IsEmpty() || m_fit_width <= 0 || m_hWnd == nullptr)
        return false;
    WindowTextContext context(m_hWnd);
    if (context.Get() == nullptr)
        return false;
    SIZE size{0, 0};
    int fit = 0;
    if (!::GetTextExtentExPointW(context.Get(), text.GetString(), text.GetLength(), 0, &fit, nullptr, &size))
        return false;
    *width = size.cx;
    return true;
}

bool QXCoreFixedStatic::Fits(const CString& text)
{
    int width = 0;
    return Measure(text, &width) && width < m_fit_width;
}

int QXCoreFixedStatic::GetTextWidth(const CString& text)
{
    int width = 0;
    if (!Measure(text, &width))
        return -1;
    return width + 2 * m_margin;
}

CString QXCoreFixedStatic::ShortenMiddle(const CString& text, int headLength, int tailStart)
{
    const CString head = text.Left(headLength);
    CString tail = text.Mid(tailStart);
    CString candidate = head + L".." + tail;
    while (tail.GetLength() > 1)
    {
        if (Fits(candidate))
            break;
        tail = tail.Mid(1);
        candidate = head + L".." + tail;
    }
    return candidate;
}

void QXCoreFixedStatic::FitAndShowText(const CString& text)
{
    if (m_mode == kModeLinks)
    {
        m_clicked_link.Empty();
        CloseLinkPopup();
    }
    if (m_hWnd == nullptr)
        return;
    int width = 0;
    if (!Measure(text, &width))
    {
        SetWindowText(text.GetString());
        return;
    }
    if (width < m_fit_width)
    {
        if (m_mode == kModeLinks)
            LayoutLinks(text);
        SetWindowText(text.GetString());
        return;
    }
    CString shown = text;
    const int length = text.GetLength();
    if (m_mode == kModeMiddle)
    {
        if (length >= 10)
            shown = ShortenMiddle(text, 6, 8);
    }
    else if (m_mode == kModeEnd)
    {
        if (length >= 4)
        {
            int k = length - 4;
            shown = text.Left(k) + L"...";
            int candidateWidth = 0;
            bool taken = Measure(shown, &candidateWidth) && candidateWidth <= m_fit_width;
            while (!taken && k > 2)
            {
                --k;
                shown = text.Left(k) + L"...";
                taken = Fits(shown);
            }
        }
    }
    else if (m_mode == kModeLinks)
        LayoutLinks(text);
    SetWindowText(shown.GetString());
}

void QXCoreFixedStatic::FitText(CString& text)
{
    int width = 0;
    if (!Measure(text, &width) || width < m_fit_width)
        return;
    const int length = text.GetLength();
    if (m_mode == kModeMiddle || m_mode == kModeHeadAware)
    {
        if (length < 10)
            return;
        int head = 6;
        int tailStart = 8;
        if (m_mode == kModeHeadAware)
        {
            const int backslash = text.Find(L'\\');
            if (text[0] == L'<' && text[length - 1] == L'>')
                head = tailStart = 4;
            else if (backslash >= 0 && backslash + 4 < length)
                head = tailStart = backslash + 4;
        }
        text = ShortenMiddle(text, head, tailStart);
    }
    else if (m_mode == kModeEnd)
    {
        if (length < 4)
            return;
        CString candidate = text.Left(length - 4) + L"...";
        int candidateWidth = 0;
        bool taken = Measure(candidate, &candidateWidth) && candidateWidth <= m_fit_width;
        for (int k = length - 4; !taken && k >= 3; --k)
        {
            candidate = text.Left(k) + L"..";
            taken = Fits(candidate);
        }
        text = candidate;
    }
}

void QXCoreFixedStatic::LayoutLinks(const CString& text)
{
    m_link_rects.clear();
    m_link_texts.clear();
    if (!m_links_enabled || m_link_start.IsEmpty())
        return;
    const int start = text.Find(m_link_start.GetString());
    if (start < 0)
        return;
    CString leadIn = text.Left(start + m_link_start.GetLength());
    CString rest = text.Mid(start + m_link_start.GetLength());
    WindowTextContext context(m_hWnd);
    if (context.Get() == nullptr)
        return;
    int x = MeasureLine(context.Get(), leadIn).right;
    while (!m_link_end.IsEmpty())
    {
        const int end = rest.Find(m_link_end.GetString());
        if (end < 0)
            break;
        const CString option = rest.Left(end);
        rest = rest.Mid(end + m_link_end.GetLength());
        // The marker stays in the shown text even without an option before
        // it, so the options after it keep their places.
        leadIn += option + m_link_end;
        if (option.IsEmpty())
        {
            x = MeasureLine(context.Get(), leadIn).right;
            continue;
        }
        m_link_texts.push_back(option);
        RECT rect = MeasureLine(context.Get(), leadIn);
        rect.left = x;
        rect.top = 0;
        m_link_rects.push_back(rect);
        x = rect.right;
    }
}

int QXCoreFixedStatic::FindLinkAt(POINT point, CString& text, RECT* rect) const
{
    text.Empty();
    for (size_t i = 0; i < m_link_rects.size() && i < m_link_texts.size(); ++i)
    {
        RECT r = m_link_rects[i];
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        if (::PtInRect(&r, point))
        {
            if (rect)
                *rect = r;
            text = m_link_texts[i];
            return 1;
        }
    }
    return 0;
}

void QXCoreFixedStatic::CloseLinkPopup()
{
    if (m_link_popup != nullptr)
    {
        // The window deletes its own object when it is destroyed.
        FullTextPopup* popup = m_link_popup;
        m_link_popup = nullptr;
        if (popup->m_hWnd != nullptr)
            popup->DestroyWindow();
        else
            delete popup;
    }
    m_popup_shown = 0;
    if (m_popup_timer != 0)
    {
        if (m_hWnd != nullptr)
            KillTimer(kPopupTimerId);
        m_popup_timer = 0;
    }
    m_popup_ticks = -1;
    m_popup_active = 0;
}

void QXCoreFixedStatic::PreSubclassWindow()
{
    UpdateFitWidth();
    CStatic::PreSubclassWindow();
}

HBRUSH QXCoreFixedStatic::CtlColor(HDC dc, UINT type)
{
    (void)type;
    if (m_mode == kModePlain || !IsHighlightShown())
        return nullptr;
    ::SetTextColor(dc, m_pressed_text_colour);
    ::SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(m_pressed_brush->m_hObject);
}

void QXCoreFixedStatic::OnDestroy()
{
    if (m_mode != kModePlain)
        CloseLinkPopup();
    CStatic::OnDestroy();
}

void QXCoreFixedStatic::OnTimer(UINT_PTR id)
{
    if (m_mode == kModePlain || id != kPopupTimerId || m_popup_ticks < 0)
        return;
    if (m_popup_ticks >= 2)
        CloseLinkPopup();
    else
        ++m_popup_ticks;
}

void QXCoreFixedStatic::OnLButtonDown(UINT flags, POINT point)
{
    if (m_mode == kModePlain)
    {
        CStatic::OnLButtonDown(flags, point);
        return;
    }
    if (m_mode == kModeLinks)
    {
        m_clicked_link.Empty();
        CloseLinkPopup();
        CString option;
        RECT rect{};
        if (m_link_popup == nullptr && FindLinkAt(point, option, &rect))
        {
            auto* popup = new FullTextPopup(m_font.get());
            m_link_popup = popup;
            m_popup_shown = 1;
            ClientToScreen(&rect);
            RECT window{};
            GetWindowRect(&window);
            const int height = rect.bottom - rect.top;
            rect.bottom = window.top + m_popup_offset;
            rect.top = rect.bottom - height;
            {
                WindowTextContext context(m_hWnd, m_font ? static_cast<HFONT>(m_font->m_hObject) : nullptr);
                if (context.Get() != nullptr)
                {
                    const RECT measured = MeasureLine(context.Get(), option + L"w");
                    if (measured.right - measured.left > rect.right - rect.left)
                        rect.right = rect.left + (measured.right - measured.left);
                }
            }
            if (popup->Create(option.GetString(), WS_VISIBLE, rect, this, 0))
                popup->Refresh();
            m_popup_ticks = 0;
            if (m_popup_timer == 0)
                m_popup_timer = SetTimer(kPopupTimerId, m_popup_period_ms);
            m_popup_active = 1;
        }
    }
    const bool pressable = m_clickable != 0 && m_pressed_brush != nullptr;
    if (pressable)
        m_pressed = 1;
    Invalidate(FALSE);
    int cookie = -1;
    const bool told = pressable || m_mode == kModeLinks;
    if (told)
        cookie = OnStaticPressed(1, -1);
    CStatic::OnLButtonDown(flags, point);
    if (m_release_mode == 0)
    {
        m_release_mode = 1;
        return;
    }
    m_pressed = 0;
    Invalidate(FALSE);
    if (told)
        OnStaticPressed(0, cookie);
}

void QXCoreFixedStatic::OnLButtonUp(UINT flags, POINT point)
{
    if (m_mode == kModePlain)
    {
        CStatic::OnLButtonUp(flags, point);
        return;
    }
    if (m_mode == kModeLinks)
    {
        if (m_link_popup != nullptr)
        {
            m_link_popup->Refresh();
            // The option's text stays readable for a moment after the tap.
            std::this_thread::sleep_for(std::chrono::milliseconds(m_popup_period_ms));
        }
        CloseLinkPopup();
        FindLinkAt(point, m_clicked_link, nullptr);
    }
    const bool wasPressed = m_pressed != 0;
    m_release_mode = -1;
    m_pressed = 0;
    Invalidate(FALSE);
    CStatic::OnLButtonUp(flags, point);
    if ((wasPressed && m_clickable != 0 && m_pressed_brush != nullptr) || m_mode == kModeLinks)
        OnStaticClicked();
}

void QXCoreFixedStatic::OnSize(UINT type, int cx, int cy)
{
    CStatic::OnSize(type, cx, cy);
    if (m_mode == kModePlain)
        return;
    m_fit_width = cx;
    if (m_refit_on_size)
        SetText(m_source_text);
}
