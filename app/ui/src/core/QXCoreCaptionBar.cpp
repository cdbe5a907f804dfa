// The caption bar of the core dialog: the title text operations and the
// painting of the bar background (cached once per dialog) with the title
// composed over it in an overlay and copied to the screen in one step.
#include <algorithm>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/framework/WinApp.h>
#include <ui/core/QXCoreSimpleDialog.h>
#include <wctype.h>

namespace
{
constexpr COLORREF kDarkCaptionBack = RGB(21, 58, 101);
constexpr COLORREF kDarkCaptionText = RGB(213, 244, 255);

BOOL IsButtonWindow(HWND window)
{
    wchar_t buffer[64] = {};
    return window != nullptr && ::GetClassNameW(window, buffer, 64) > 0 &&
           ::wcscasecmp(buffer, L"button") == 0;
}

// A memory surface compatible with reference, of the rectangle's size. On
// failure nothing is kept.
BOOL CreateSurface(HDC reference, const RECT& rect, HDC* dc, HBITMAP* bitmap, HGDIOBJ* previous)
{
    *dc = ::CreateCompatibleDC(reference);
    if (*dc == nullptr)
        return FALSE;
    *bitmap = ::CreateCompatibleBitmap(reference, rect.right - rect.left, rect.bottom - rect.top);
    if (*bitmap == nullptr)
    {
        ::DeleteDC(*dc);
        *dc = nullptr;
        return FALSE;
    }
    *previous = ::SelectObject(*dc, *bitmap);
    return TRUE;
}

void ReleaseSurface(HDC* dc, HBITMAP* bitmap, HGDIOBJ* previous)
{
    if (*dc != nullptr)
    {
        if (*previous != nullptr)
            ::SelectObject(*dc, *previous);
        ::DeleteDC(*dc);
    }
    if (*bitmap != nullptr)
        ::DeleteObject(*bitmap);
    *dc = nullptr;
    *bitmap = nullptr;
    *previous = nullptr;
}

COLOR16 Channel16(int value)
{
    return static_cast<COLOR16>(value << 8);
}
} // namespace

void QXCoreSimpleDialog::SetCaptionFromResource(UINT stringId, BOOL lock, BOOL barOnly)
{
    CString text;
    if (text.LoadString(stringId))
    {
        m_strCaption = text;
        if (lock)
            m_bCaptionLocked = 1;
    }
    else if (text.LoadString(m_nCaptionStringId))
    {
        m_strCaption = text;
    }
    InvalidateCaption(barOnly);
}

void QXCoreSimpleDialog::SetCaptionText(const CString& text, BOOL lock, BOOL barOnly)
{
    if (!text.IsEmpty())
    {
        m_strCaption = text;
        if (lock)
            m_bCaptionLocked = 1;
    }
    else
    {
        CString fallback;
        if (fallback.LoadString(m_nCaptionStringId))
            m_strCaption = fallback;
    }
    InvalidateCaption(barOnly);
}

void QXCoreSimpleDialog::SetCaptionTextOrResource(UINT stringId, const CString& text)
{
    if (stringId == 0 && !text.IsEmpty())
    {
        m_strCaption = text;
        return;
    }
    CString loaded;
    if (loaded.LoadString(stringId))
        m_strCaption = loaded;
}

void QXCoreSimpleDialog::SetCaptionWithState(const CString& text, int state)
{
    if (!m_bCaptionLocked)
        m_strCaption = text;
    m_nCaptionIconState = state;
    RelayoutBarButtons(FALSE, 0, 0);
}

void QXCoreSimpleDialog::SetCaptionFromResourceWithState(UINT stringId, int state)
{
    if (!m_bCaptionLocked)
    {
        CString loaded;
        if (!loaded.LoadString(stringId))
            loaded.Empty();
        m_strCaption = loaded;
    }
    m_nCaptionIconState = state;
    RelayoutBarButtons(FALSE, 0, 0);
}

void QXCoreSimpleDialog::InvalidateCaption(BOOL barOnly)
{
    if (m_hWnd == nullptr)
        return;
    RECT bar{}, text{};
    int rowHeight = 0, hasDropList = 0;
    if (barOnly && m_bHasBars && m_hCaptionOverlayDC != nullptr &&
        ComputeCaptionBarRects(m_hWnd, &bar, &text, &rowHeight, &hasDropList))
    {
        InvalidateRect(&text, FALSE);
        return;
    }
    Invalidate(FALSE);
}

BOOL QXCoreSimpleDialog::ComputeCaptionBarRects(HWND dialog, RECT* barRect, RECT* textRect, int* rowHeight,
                                                int* hasDropList)
{
    if (dialog == nullptr || barRect == nullptr || textRect == nullptr || rowHeight == nullptr ||
        hasDropList == nullptr)
        return FALSE;
    *rowHeight = 0;
    *hasDropList = 0;
    for (int id : {5010, 5011})
    {
        HWND list = ::GetDlgItem(dialog, id);
        if (list != nullptr && ::IsWindowVisible(list))
            *hasDropList = 1;
    }

    static const int kOrder[] = {5013, 2, 5000, 5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008};
    std::vector<std::pair<int, int>> examined; // (id, position)
    if (::GetDlgItem(dialog, 5009) != nullptr)
        examined.emplace_back(5009, 0);
    else
        for (int i = 0; i < 11; ++i)
            examined.emplace_back(kOrder[i], i);

    const int unit = m_nPixelUnit;
    int minTop = INT32_MAX, height = 0, maxRight = 0, minLeft = 1000, bottomEdge = 0;
    bool crowded = false;
    std::vector<std::pair<RECT, int>> buttons; // rectangle, position
    for (const auto& [id, position] : examined)
    {
        HWND button = ::GetDlgItem(dialog, id);
        if (!IsButtonWindow(button))
            continue;
        RECT r{};
        ::GetWindowRect(button, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ::ScreenToClient(dialog, &corners[0]);
        ::ScreenToClient(dialog, &corners[1]);
        r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        const bool visible = ::IsWindowVisible(button) != FALSE;
        if (position < 8)
        {
            minTop = std::min<int>(minTop, r.top);
            height = r.bottom - r.top;
            if (visible)
                maxRight = std::max<int>(maxRight, r.right);
        }
        if (visible)
            buttons.emplace_back(r, position);
    }
    for (const auto& [r, position] : buttons)
    {
        if (r.top < height)
        {
            if (r.left < minLeft)
            {
                if (r.left < 1)
                    minLeft = 0;
                else if (!(m_nScreenMode == 2 && (position == 8 || position == 9)))
                    minLeft = r.left;
                if (position >= 8)
                    crowded = true;
            }
        }
        else if (position < 8)
        {
            bottomEdge = r.top + height;
        }
    }
    if (height == 0)
        return FALSE;

    RECT client{};
    ::GetClientRect(dialog, &client);
    const int clientWidth = client.right - client.left;
    *textRect = RECT{0, 0, clientWidth, height};
    int barWidth = clientWidth;
    if ((minTop < height && maxRight > 0) || crowded)
    {
        barWidth = 2 * unit - client.left + maxRight;
        if (minLeft != 1000)
            textRect->right = minLeft < 1 ? 0 : minLeft;
    }
    *rowHeight = height;
    if (bottomEdge != 0)
        height = bottomEdge;
    *barRect = RECT{0, 0, barWidth, m_nBarTop + height};
    if (textRect->right > 4 * unit)
        textRect->right -= 4 * unit;
    textRect->left = AdjustBarLeft(3 * unit + textRect->left + 22 * m_nPixelUnitY);
    return TRUE;
}

CString QXCoreSimpleDialog::ShortenCaptionTitle(const CString& text, int width,
                                                const std::function<int(const CString&)>& measure)
{
    const int length = text.GetLength();
    if (length < 4 || width <= 0 || measure(text) <= width)
        return text;
    const int head = length < 10 ? 1 : 6;
    int tail = length - head - 2;
    CString shortened = text.Left(head) + L".." + text.Right(tail);
    while (tail > 1 && measure(shortened) >= width)
    {
        --tail;
        shortened = text.Left(head) + L".." + text.Right(tail);
    }
    return shortened;
}

void QXCoreSimpleDialog::DrawCaptionTitle(HWND dialog, const RECT& cacheRect, HDC screen, HDC background,
                                          HDC overlay, int titleRight, int titleLeft)
{
    if (dialog == nullptr || screen == nullptr || m_pCaptionFont == nullptr)
        return;
    RECT bar{}, title{};
    int rowHeight = 0, hasDropList = 0;
    if (!ComputeCaptionBarRects(dialog, &bar, &title, &rowHeight, &hasDropList))
        return;
    const int unit = m_nPixelUnit;
    if (titleRight != 0 || titleLeft != 0)
    {
        if (titleRight != 0)
            title.right = titleRight;
        title.left -= 2 * unit;
        if (titleLeft != 0)
            title.left = titleLeft;
    }
    CString text = m_bUseAltCaption ? m_strAltCaption : m_strCaption;
    const COLORREF backColour = m_bDarkCaption ? kDarkCaptionBack : ::GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF textColour = m_bDarkCaption ? kDarkCaptionText : ::GetSysColor(COLOR_CAPTIONTEXT);

    HDC target = overlay != nullptr ? overlay : screen;
    const int barWidth = bar.right - bar.left, barHeight = bar.bottom - bar.top;
    if (background != nullptr && barWidth <= cacheRect.right - cacheRect.left &&
        barHeight <= cacheRect.bottom - cacheRect.top)
    {
        ::BitBlt(target, bar.left, bar.top, barWidth, barHeight, background, 0, 0, SRCCOPY);
    }
    else
    {
        HBRUSH brush = ::CreateSolidBrush(backColour);
        ::FillRect(target, &bar, brush);
        ::DeleteObject(brush);
    }

    HGDIOBJ previousFont = ::SelectObject(target, HFONT(*m_pCaptionFont));
    const int previousMode = ::SetBkMode(target, TRANSPARENT);
    const COLORREF previousColour = ::SetTextColor(target, textColour);

    int width = title.right - title.left;
    if (text.GetLength() >= 4 && width > 0)
    {
        width += 2 * unit;
        text = ShortenCaptionTitle(text, width,
                                   [target](const CString& candidate)
                                   {
                                       SIZE size{};
                                       int fit = 0;
                                       ::GetTextExtentExPoint(target, candidate.GetString(),
                                                              candidate.GetLength(), 0, &fit, nullptr, &size);
                                       return static_cast<int>(size.cx);
                                   });
    }
    RECT measured = title;
    ::DrawText(target, text.GetString(), text.GetLength(), &measured, DT_CALCRECT | DT_SINGLELINE);
    int y = (rowHeight - (measured.bottom - measured.top)) / 2;
    if (y <= 0)
        y = 3;
    if (measured.right - measured.left > width)
        text.Empty();
    if (width > 0 && !text.IsEmpty() && !hasDropList)
        ::ExtTextOut(target, title.left, y, ETO_CLIPPED, &title, text.GetString(),
                     static_cast<UINT>(text.GetLength()), nullptr);

    ::SetBkMode(target, previousMode);
    ::SetTextColor(target, previousColour);
    ::SelectObject(target, previousFont);
    if (target == overlay)
        ::BitBlt(screen, bar.left, bar.top, barWidth, barHeight, overlay, bar.left, bar.top, SRCCOPY);
}

void QXCoreSimpleDialog::PaintCaptionBar()
{
    if (m_pCaptionFont == nullptr && m_nCaptionIconState == 0)
    {
        CWnd::OnPaint();
        return;
    }
    CPaintDC paint(this);
    if (m_pCaptionFont == nullptr)
    {
        PaintCaptionExtras(paint);
        return;
    }
    RECT bar{}, title{};
    int rowHeight = 0, hasDropList = 0;
    if (m_hCaptionBackDC == nullptr && ComputeCaptionBarRects(m_hWnd, &bar, &title, &rowHeight, &hasDropList))
    {
        m_rcCaption = RECT{0, 0, bar.right, bar.bottom};
        if (CreateSurface(paint.m_hDC, m_rcCaption, &m_hCaptionBackDC, &m_hCaptionBackBitmap,
                          &m_hCaptionBackPrevious))
        {
            const COLORREF colour = m_bDarkCaption         ? kDarkCaptionBack
                                    : m_nCaptionStyle == 2 ? ::GetSysColor(COLOR_3DDKSHADOW)
                                                           : ::GetSysColor(COLOR_ACTIVECAPTION);
            if (m_nCaptionStyle == 2 || m_bDarkCaption)
            {
                HBRUSH brush = ::CreateSolidBrush(colour);
                ::FillRect(m_hCaptionBackDC, &m_rcCaption, brush);
                ::DeleteObject(brush);
            }
            else
            {
                // The gradient ends at the colour blended half way toward white.
                auto toWhite = [](int c) { return static_cast<int>((c + 255) * 0.5); };
                TRIVERTEX vertices[2] = {
                    {0, 0, Channel16(GetRValue(colour)), Channel16(GetGValue(colour)),
                     Channel16(GetBValue(colour)), 0},
                    {m_rcCaption.right, m_rcCaption.bottom, Channel16(toWhite(GetRValue(colour))),
                     Channel16(toWhite(GetGValue(colour))), Channel16(toWhite(GetBValue(colour))), 0}};
                GRADIENT_RECT mesh{0, 1};
                ::GradientFill(m_hCaptionBackDC, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
            }
            if (m_nCaptionStyle != 2)
                MakeCaptionBrushes(paint.m_hDC);
            if (m_hCaptionOverlayDC == nullptr)
                CreateSurface(paint.m_hDC, m_rcCaption, &m_hCaptionOverlayDC, &m_hCaptionOverlayBitmap,
                              &m_hCaptionOverlayPrevious);
        }
    }
    if (m_hCaptionBackDC != nullptr)
        PrepareBarButtons();
    if (m_bDrawCaptionTitle)
    {
        if (m_bCaptionNoLimits)
        {
            DrawCaptionTitle(m_hWnd, m_rcCaption, paint.m_hDC, m_hCaptionBackDC, m_hCaptionOverlayDC, 0, 0);
        }
        else if (m_bStackedScreen || m_bHasCaptionButton == 1)
        {
            PaintCaptionItems();
            if (m_nCaptionIconState != 0)
                PaintCaptionExtras(paint);
            DrawCaptionTitle(m_hWnd, m_rcCaption, paint.m_hDC, m_hCaptionBackDC, m_hCaptionOverlayDC,
                             m_nTitleRight, m_nTitleLeft);
            return;
        }
        else
        {
            DrawCaptionTitle(m_hWnd, m_rcCaption, paint.m_hDC, m_hCaptionBackDC, m_hCaptionOverlayDC, 0, 0);
        }
    }
    if (m_nCaptionIconState != 0)
        PaintCaptionExtras(paint);
}

void QXCoreSimpleDialog::MakeCaptionBrushes(HDC reference)
{
    const int count = std::min<int>(m_nCaptionBrushCount, static_cast<int>(m_pCaptionBrushIds.size()));
    m_pCaptionBrushes.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
    for (int i = 0; i < count; ++i)
    {
        RECT r{};
        if (!GetControlRect(m_pCaptionBrushIds[static_cast<size_t>(i)], &r, TRUE) || r.right <= r.left ||
            r.bottom <= r.top)
            continue;
        HDC copy = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
        if (!CreateSurface(reference, r, &copy, &bitmap, &previous))
            continue;
        ::BitBlt(copy, 0, 0, r.right - r.left, r.bottom - r.top, m_hCaptionBackDC, r.left, r.top, SRCCOPY);
        ::SelectObject(copy, previous);
        ::DeleteDC(copy);
        m_pCaptionBrushes[static_cast<size_t>(i)] = ::CreatePatternBrush(bitmap);
        ::DeleteObject(bitmap);
    }
}

void QXCoreSimpleDialog::ReleaseCaptionCache()
{
    ReleaseSurface(&m_hCaptionBackDC, &m_hCaptionBackBitmap, &m_hCaptionBackPrevious);
    ReleaseSurface(&m_hCaptionOverlayDC, &m_hCaptionOverlayBitmap, &m_hCaptionOverlayPrevious);
    for (HBRUSH& brush : m_pCaptionBrushes)
        if (brush != nullptr)
        {
            ::DeleteObject(brush);
            brush = nullptr;
        }
    m_pCaptionBrushes.clear();
}

void QXCoreSimpleDialog::OnPaint()
{
    PaintCaptionBar();
}
